// Helpers of the drawing-control tests.
#include "qd_test_support.h"

namespace qdtest {

namespace {

// The callbacks are plain functions without a context argument, so what they record lives at file
// scope and is shared by all tests of the program. Nothing here empties g_calls; a test does that
// through the reference from calls().
std::vector<std::string> g_warnings;
std::vector<Call> g_calls;

void recordWarning(const char* text)
{
    // A null text is kept as an empty string, since building a std::string from null is undefined.
    g_warnings.emplace_back(text ? text : "");
}

void* failRealloc(void*, size_t)
{
    return nullptr;
}

LRESULT CALLBACK hostProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcW(wnd, message, wparam, lparam);
}

const wchar_t* hostClass()
{
    // The static registers the class once per process, at the first host window. If that fails the
    // atom is 0, and the system class STATIC serves instead.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = hostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = L"QdTestHost";
        return RegisterClassW(&wc);
    }();
    return atom ? L"QdTestHost" : L"STATIC";
}

} // namespace

Warnings::Warnings()
{
    // Texts left by an earlier object are dropped here, while the destructor leaves them in place.
    // The destructor sets the callback to null, not to a former one, so only one object should
    // live at a time.
    g_warnings.clear();
    qd_set_warning_callback_fnc(recordWarning);
}

Warnings::~Warnings()
{
    qd_set_warning_callback_fnc(nullptr);
}

const std::vector<std::string>& Warnings::texts() const
{
    return g_warnings;
}

void Warnings::clear()
{
    g_warnings.clear();
}

int32_t recordingCallback(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2)
{
    // The live check must come first: h->tag may be read only when the handle still belongs to an
    // instance.
    const bool valid = qd_instance_is_live(h) && h->tag == QD_TAG;
    g_calls.push_back({h, code, p1, p2, valid});
    return 0;
}

std::vector<Call>& calls()
{
    return g_calls;
}

Instance windowless(int width, int height)
{
    return Instance(qd_create_without_wnd(0, 0, width, height));
}

HostWindow::HostWindow(int width, int height)
{
    // A bare popup has no caption or border, so its client area has the full width and height
    // asked for.
    wnd_ = CreateWindowExW(0, hostClass(), L"Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    pumpMessages();
}

HostWindow::~HostWindow()
{
    DestroyWindow(wnd_);
    pumpMessages();
}

namespace {

BOOL CALLBACK countChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

} // namespace

int HostWindow::childCount() const
{
    int n = 0;
    // EnumChildWindows also visits children of children, so they count too.
    EnumChildWindows(wnd_, countChild, reinterpret_cast<LPARAM>(&n));
    return n;
}

FailingAllocations::FailingAllocations() : previous_(qd_mem_set_realloc_fnc(failRealloc)) {}

FailingAllocations::~FailingAllocations()
{
    qd_mem_set_realloc_fnc(previous_);
}

std::vector<int32_t> selectedIds(qd_handle_type* h)
{
    // The vector is sized from the set's own count, so the ids fit exactly; an empty set gives an
    // empty vector.
    std::vector<int32_t> ids(static_cast<size_t>(qd_selset_get_n(h)));
    qd_selset_get_ids(h, ids.data(), static_cast<int>(ids.size()));
    return ids;
}

void pumpMessages()
{
    MSG msg;
    // PeekMessageW does not wait, so the loop ends as soon as the queue is empty. A null window
    // takes the messages of all windows of this thread.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace qdtest

namespace {

void setKeyState(int key, bool down)
{
    BYTE state[256]{};
    // The whole table is read first so that the other keys keep their state. The high bit 0x80
    // means down; writing 0 on release also clears the key's toggle bit.
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

} // namespace

qdtest::HeldKey::HeldKey(int key) : key_(key)
{
    setKeyState(key_, true);
}

qdtest::HeldKey::~HeldKey()
{
    setKeyState(key_, false);
}
