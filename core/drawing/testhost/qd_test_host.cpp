// The test host of drawing controls.
#include "qd_test_host.h"

#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_transform.h"

namespace qdhost {
namespace {

// Drives drawing controls through the thread's real message queue: each input method posts its
// message and pumps until the queue is empty, so the control has handled it, and sent its
// callbacks, before the method returns. Callbacks arrive in one static function that finds its
// host through the pointer below, records the call, runs the step set for the code and returns the
// scripted answer. With no active host it returns 0. The helpers for views and lines call the
// drawing functions directly and post nothing.
TestHost* g_active = nullptr;

const wchar_t* hostClass()
{
    // The class is registered once per process; a failed registration leaves the atom 0, so the
    // next host tries again.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"QdTestHost";
        atom = RegisterClassW(&wc);
    }
    return L"QdTestHost";
}

LPARAM pixel(int x, int y)
{
    // Going through int16_t keeps negative coordinates: -5 becomes the word 0xFFFB, which a signed
    // reader of the message gets back as -5.
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

} // namespace

TestHost::TestHost(int width, int height)
{
    qd_register_wndclasses(nullptr);
    window_ = CreateWindowExW(0, hostClass(), L"Drawing control test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              0, 0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Set before a control can be added, so callbacks sent while addControl is still creating one
    // are already recorded.
    g_active = this;
    pump();
}

TestHost::~TestHost()
{
    // The pointer to the active host is cleared last, so a callback sent during this teardown
    // still finds a host whose members exist.
    for (qd_handle_type* h : windowless_)
        qd_release(h);
    DestroyWindow(window_);
    pump();
    // A host made later has already replaced the pointer and must keep receiving its callbacks.
    if (g_active == this)
        g_active = nullptr;
}

qd_handle_type* TestHost::addControl(int x, int y, int width, int height)
{
    HWND control = nullptr;
    qd_handle_type* h = qd_create_wnd_ex(window_, &control, x, y, width, height, callback, 0);
    pump();
    return h;
}

qd_handle_type* TestHost::addWindowless(int width, int height)
{
    qd_handle_type* h = qd_create_without_wnd(0, 0, width, height);
    if (h) {
        // The creation call takes no callback, unlike the one in addControl, so it is stored in
        // the instance afterwards.
        h->callback = callback;
        windowless_.push_back(h);
    }
    return h;
}

void TestHost::pixelView(qd_handle_type* h)
{
    h->scale[0] = h->scale[1] = 1.0;
    h->zoomCentre[0] = h->centrePixel[0];
    h->zoomCentre[1] = h->centrePixel[1];
    // At scale 1 a distance in units equals the distance in pixels.
    h->searchUnits = h->searchPixels;
    // Comes last because the marks have to be placed with the new scale and centre.
    qd_osnap_project(h);
}

gm_point TestHost::worldAt(qd_handle_type* h, int x, int y)
{
    double vx = 0, vy = 0;
    qd_pixel_to_view(h, x, y, &vx, &vy);
    const gm_point v{vx, vy, 0.0};
    return qd_view_to_world(h, &v);
}

int32_t TestHost::addLine(qd_handle_type* h, int x1, int y1, int x2, int y2, uint32_t flags, uint16_t snapType)
{
    const gm_point a = worldAt(h, x1, y1), b = worldAt(h, x2, y2);
    gm_model m;
    gm_model_init(&m);
    gm_model_append_node3(&m, GMNODE_PLINE_STARTPOINT, 1, &a);
    gm_model_append_node3(&m, GMNODE_PLINE_ENDPOINT, 0, &b);
    // The snap nodes reuse the end points of the line, so a mark falls exactly on each end.
    if (snapType) {
        gm_model_append_node3(&m, snapType, 0, &a);
        gm_model_append_node3(&m, snapType, 0, &b);
    }
    const int32_t id = qd_obj_add(h, 0, nullptr, nullptr, nullptr, &m, flags);
    gm_model_release(&m);
    return id;
}

void TestHost::answer(int32_t code, int32_t result)
{
    answers_[code] = result;
}

void TestHost::during(int32_t code, std::function<void(qd_handle_type*)> step)
{
    steps_[code] = std::move(step);
}

std::vector<int32_t> TestHost::codes() const
{
    std::vector<int32_t> out;
    for (const Call& c : calls_)
        out.push_back(c.code);
    return out;
}

int32_t TestHost::callback(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2)
{
    TestHost* host = g_active;
    if (!host)
        return 0;
    // Recorded before the step runs, so callbacks that the step itself causes follow this one in
    // the list.
    host->calls_.push_back({h, code, p1, p2});
    auto step = host->steps_.find(code);
    if (step != host->steps_.end() && step->second)
        step->second(h);
    // Looked up after the step, so a step that calls answer() for this code decides the reply to
    // this very call.
    auto a = host->answers_.find(code);
    return a == host->answers_.end() ? 0 : a->second;
}

void TestHost::post(qd_handle_type* h, UINT message, WPARAM wparam, LPARAM lparam)
{
    PostMessageW(qd_hwnd(h), message, wparam, lparam);
    pump();
}

void TestHost::settle()
{
    Sleep(50);
    pump();
}

void TestHost::pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Can add a WM_CHAR behind a posted key press; the loop delivers it too, so keyDown may
        // bring the control a character as well.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TestHost::leftPress(qd_handle_type* h, int x, int y, WPARAM keys)
{
    post(h, WM_LBUTTONDOWN, keys | MK_LBUTTON, pixel(x, y));
}

void TestHost::leftRelease(qd_handle_type* h, int x, int y, WPARAM keys)
{
    post(h, WM_LBUTTONUP, keys & ~static_cast<WPARAM>(MK_LBUTTON), pixel(x, y));
}

void TestHost::leftClick(qd_handle_type* h, int x, int y, WPARAM keys)
{
    leftPress(h, x, y, keys);
    leftRelease(h, x, y, keys);
}

void TestHost::leftDoubleClick(qd_handle_type* h, int x, int y, WPARAM keys)
{
    leftClick(h, x, y, keys);
    // Windows replaces the second press of a double click by this message, so the sequence is
    // press, release, double click, release.
    post(h, WM_LBUTTONDBLCLK, keys | MK_LBUTTON, pixel(x, y));
    leftRelease(h, x, y, keys);
}

void TestHost::rightPress(qd_handle_type* h, int x, int y, WPARAM keys)
{
    post(h, WM_RBUTTONDOWN, keys | MK_RBUTTON, pixel(x, y));
}

void TestHost::rightRelease(qd_handle_type* h, int x, int y, WPARAM keys)
{
    post(h, WM_RBUTTONUP, keys & ~static_cast<WPARAM>(MK_RBUTTON), pixel(x, y));
}

void TestHost::middlePress(qd_handle_type* h, int x, int y, WPARAM keys)
{
    post(h, WM_MBUTTONDOWN, keys | MK_MBUTTON, pixel(x, y));
}

void TestHost::middleRelease(qd_handle_type* h, int x, int y, WPARAM keys)
{
    post(h, WM_MBUTTONUP, keys & ~static_cast<WPARAM>(MK_MBUTTON), pixel(x, y));
}

void TestHost::move(qd_handle_type* h, int x, int y, WPARAM keys)
{
    post(h, WM_MOUSEMOVE, keys, pixel(x, y));
}

void TestHost::leftDrag(qd_handle_type* h, int x1, int y1, int x2, int y2)
{
    leftPress(h, x1, y1);
    constexpr int kSteps = 4;
    // Multiplying before dividing makes the last move land on the end point: from 0 to 10 the
    // steps are 2, 5, 7, 10, while dividing first would give 2, 4, 6, 8.
    for (int i = 1; i <= kSteps; ++i)
        move(h, x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps, MK_LBUTTON);
    leftRelease(h, x2, y2);
}

void TestHost::keyDown(qd_handle_type* h, WPARAM key)
{
    post(h, WM_KEYDOWN, key, 1);
}

void TestHost::keyUp(qd_handle_type* h, WPARAM key)
{
    // Bits 30 and 31 say that the key was down and is now going up; the low word is a repeat count
    // of 1.
    post(h, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void TestHost::character(qd_handle_type* h, wchar_t c)
{
    post(h, WM_CHAR, c, 1);
}

void TestHost::wheel(qd_handle_type* h, int delta, int x, int y)
{
    POINT p{x, y};
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages posted here.
    ClientToScreen(qd_hwnd(h), &p);
    post(h, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<int16_t>(delta))), pixel(p.x, p.y));
}

void TestHost::command(qd_handle_type* h, int id)
{
    post(h, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

} // namespace qdhost
