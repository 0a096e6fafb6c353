// Times the 3-D model view of the product view's model tab on the sample
// models of bin\data beside the program: for each model, by its number of
// elements, the first picture (reading the model, configuring and building
// its picture, and the control's first rendered paint); then, on the model
// of the most elements, rotation steps as a user drags the view with the
// left button, each step until the turned view is painted. The empty view
// and the model painted again unchanged show the paint's own share. Not a
// test: it prints.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "config/qpcexe_record.h"
#include "drawing/view/qd_view_direction.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_handle.h"
#include "modelview.h"
#include "psel_product.h"

namespace modelview_bench_detail {

using Clock = std::chrono::steady_clock;

constexpr double kFirstAim = 300.0;  // ms
constexpr double kStepAim = 50.0;    // ms
constexpr int kRuns = 5;
constexpr int kSteps = 24;
constexpr int kStepPixels = 8;
constexpr int kWidth = 640, kHeight = 480;  // the view area of the model tab at 1280 x 1024

double ms_since(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}


std::wstring data_folder()
{
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"data";
}

struct ModelFile {
    std::wstring path;
    std::wstring name;
    int elements = 0;
};

int element_count(qm_handle model)
{
    int n = 0;
    if (const pyrrin_datatype* m = qm_checked(model))
        for (const qm_elemtype* e = m->elements; e != nullptr; e = e->next)
            ++n;
    return n;
}

// The sample models by their number of elements, the most last.
std::vector<ModelFile> sample_models(const std::wstring& folder)
{
    std::vector<ModelFile> files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*.qmd").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        ModelFile f;
        f.name = found.cFileName;
        f.path = folder + L"\\" + f.name;
        int16_t error = 0;
        qm_handle model = qm_readw(nullptr, f.path.c_str(), &error);
        if (model == nullptr)
            continue;
        f.elements = element_count(model);
        qm_release(model);
        files.push_back(f);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::stable_sort(files.begin(), files.end(),
                     [](const ModelFile& a, const ModelFile& b) { return a.elements < b.elements; });
    return files;
}

void pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

struct Model {
    qm_handle h = nullptr;
    ~Model() { qm_release(h); }
};

// The first picture of the file in the view: ms, or a negative value when
// the model cannot be read or shown.
double first_picture(const ModelFile& f, const qpcexetype* config, std::unique_ptr<Model>& kept)
{
    HWND view = modelview_window();
    InvalidateRect(view, nullptr, FALSE);
    pump();
    const Clock::time_point from = Clock::now();
    auto model = std::make_unique<Model>();
    int16_t error = 0;
    model->h = qm_readw(nullptr, f.path.c_str(), &error);
    if (model->h == nullptr || modelview_show(model->h, config, nullptr, 1) != 0)
        return -1.0;
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const double ms = ms_since(from);
    kept = std::move(model);
    return ms;
}

struct Drag {
    std::vector<double> times;  // ms a step
    int painted = 0;            // steps whose move left the view to paint
    double degrees = 0.0;       // between the view points before and after
};

// The steps of a left-button drag across the view, each until it is
// painted.
Drag drag_steps(int dx, int dy)
{
    HWND view = modelview_window();
    qd_handle_type* h = modelview_handle();
    RECT r{};
    GetClientRect(view, &r);
    int x = r.right / 2 - dx * kSteps / 2, y = r.bottom / 2 - dy * kSteps / 2;
    POINT screen{x, y};
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
    gm_point before{}, after{};
    qd_vpoint_get(h, &before);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    RedrawWindow(view, nullptr, nullptr, RDW_UPDATENOW);
    Drag drag;
    for (int step = 0; step < kSteps; ++step) {
        x += dx;
        y += dy;
        const Clock::time_point from = Clock::now();
        SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        drag.painted += GetUpdateRect(view, nullptr, FALSE) ? 1 : 0;
        RedrawWindow(view, nullptr, nullptr, RDW_UPDATENOW);
        drag.times.push_back(ms_since(from));
    }
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pump();
    qd_vpoint_get(h, &after);
    const double dot = before.x * after.x + before.y * after.y + before.z * after.z;
    const double lengths = std::sqrt((before.x * before.x + before.y * before.y + before.z * before.z) *
                                     (after.x * after.x + after.y * after.y + after.z * after.z));
    drag.degrees = lengths > 0.0 ? std::acos(std::max(-1.0, std::min(1.0, dot / lengths))) * 180.0 / 3.14159265358979 : 0.0;
    return drag;
}

// The view painted again as it is, without a change: the least and the
// median of n paints, in ms.
std::pair<double, double> repaints(int n)
{
    HWND view = modelview_window();
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        const Clock::time_point from = Clock::now();
        RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        times.push_back(ms_since(from));
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

LRESULT CALLBACK host_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace modelview_bench_detail

int main()
{
    namespace b = modelview_bench_detail;
    const std::vector<b::ModelFile> models = b::sample_models(b::data_folder());
    if (models.empty()) {
        std::printf("no sample models in the data folder\n");
        return 1;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = b::host_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"ModelViewBenchHost";
    RegisterClassW(&wc);
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, b::kWidth + 40,
                                b::kHeight + 40, nullptr, nullptr, wc.hInstance, nullptr);
    if (host == nullptr || modelview_create(host, 20, 20, b::kWidth, b::kHeight) == nullptr) {
        std::printf("the view cannot be made\n");
        return 1;
    }
    b::pump();
    psel_content_mode() = PSEL_MODE_MODEL;
    auto config = std::make_unique<qpcexetype>();
    std::printf("view %d x %d; aims: first picture under %.0f ms, a rotation step under %.0f ms\n", b::kWidth,
                b::kHeight, b::kFirstAim, b::kStepAim);
    const std::pair<double, double> empty = b::repaints(20);
    std::printf("the empty view painted again: least %.2f ms, median %.2f ms\n", empty.first, empty.second);
    std::printf("first picture, best of %d (range), by the model's elements:\n", b::kRuns);
    std::unique_ptr<b::Model> shown;
    double largest = 0.0;
    for (const b::ModelFile& f : models) {
        double low = 0.0, high = 0.0;
        for (int run = 0; run < b::kRuns; ++run) {
            const double ms = b::first_picture(f, config.get(), shown);
            if (ms < 0.0) {
                std::printf("%ls cannot be shown\n", f.name.c_str());
                return 1;
            }
            low = run == 0 || ms < low ? ms : low;
            high = run == 0 || ms > high ? ms : high;
        }
        std::printf("  %-32ls %4d elements %8.2f ms (%.2f-%.2f)\n", f.name.c_str(), f.elements, low, low, high);
        largest = low;
    }
    const b::ModelFile& big = models.back();
    std::printf("largest model %ls (%d elements): first picture %.2f ms (aim under %.0f ms: %s)\n", big.name.c_str(),
                big.elements, largest, b::kFirstAim, largest < b::kFirstAim ? "met" : "missed");
    const std::pair<double, double> still = b::repaints(20);
    std::printf("the largest model painted again unturned: least %.2f ms, median %.2f ms\n", still.first,
                still.second);
    std::fflush(stdout);
    std::vector<double> steps;
    int painted = 0;
    double turned = 0.0;
    for (int run = 0; run < b::kRuns; ++run)
        for (const auto& move : {std::pair<int, int>{b::kStepPixels, 0}, {0, b::kStepPixels}}) {
            const b::Drag drag = b::drag_steps(move.first, move.second);
            steps.insert(steps.end(), drag.times.begin(), drag.times.end());
            painted += drag.painted;
            turned += drag.degrees;
        }
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2], tail = steps[steps.size() * 95 / 100], worst = steps.back();
    std::printf("rotation, %zu drag steps of %d px sideways and up: %.2f-%.2f ms, median %.2f ms, 95 %% under %.2f ms "
                "(aim under %.0f ms each: %s)\n",
                steps.size(), b::kStepPixels, steps.front(), worst, median, tail, b::kStepAim,
                worst < b::kStepAim ? "met" : (tail < b::kStepAim ? "met by 95 % of the steps" : "missed"));
    std::printf("  %d of the steps painted a turned view; the drags turned the view point by %.0f degrees in all\n",
                painted, turned);
    modelview_close();
    shown.reset();
    DestroyWindow(host);
    return 0;
}
