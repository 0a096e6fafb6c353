// Times two of a user's waits on the sample data of its own bin/. First
// TavDesign's start-up: from the process start to a main window that has
// drawn itself and answers, over a few runs (the first one with cold file
// caches); each run is closed as a user closes it and must end with exit
// code 0. Then the beam design dialog's "Update results": the design module
// TavDsg.dll is called as the method page's "Design data..." calls it, with
// the call block of the sample beam's cooling design, and the dialog it
// opens recalculates for a changed room length, each time until its results
// are drawn. Not a test: it prints.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "env/qa_appenv.h"
#include "ombr_methoddata.h"
#include "program_process.h"
#include "tests/dsg_sample_block.h"

namespace tavdesign_start_bench_detail {

constexpr double kStartAim = 500.0;   // ms to the main window
constexpr double kUpdateAim = 100.0;  // ms from "Update results" to the results drawn
constexpr int kUpdateResultsId = 203, kRoomLengthId = 505, kWallDistanceId = 509, kTotalPowerId = 163;

std::wstring program_folder()
{
    wchar_t module[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

double milliseconds_since(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}


void print_range(const char* what, const std::vector<double>& ms, double aim)
{
    if (ms.empty())
        return;
    const auto [low, high] = std::minmax_element(ms.begin(), ms.end());
    double sum = 0;
    for (double t : ms)
        sum += t;
    std::printf("%s: %.1f-%.1f ms, mean %.1f ms over %zu runs (aim under %.0f ms: %s)\n", what, *low, *high,
                sum / static_cast<double>(ms.size()), ms.size(), aim, *low < aim ? "met" : "missed");
}

// Wine's own share of a start: this program started again with "noop",
// which ends at once; the least of the runs, in ms.
double empty_process_start(int runs)
{
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    double best = -1.0;
    for (int run = 0; run < runs; ++run) {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        progrun::RunningProgram empty(self, L"noop");
        if (!empty.started() || empty.exitCode(30000) != 0)
            return -1.0;
        const double ms = milliseconds_since(start);
        best = best < 0.0 || ms < best ? ms : best;
    }
    return best;
}

// Start-up runs: false when a run failed.
bool time_start_up(const std::wstring& program, int runs)
{
    std::vector<double> times;
    for (int run = 1; run <= runs; ++run) {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        progrun::RunningProgram tav(program, L"");
        HWND wnd = tav.started() ? tav.waitForWindow(L"TAVDESIGN", 60000) : nullptr;
        if (!wnd || !progrun::waitIdle(wnd, 60000)) {
            HWND box = tav.waitForWindow(L"#32770", 0);
            std::printf("run %d: no main window%s%s\n", run, box ? "; the program says: " : "",
                        box ? progrun::narrow(progrun::staticTexts(box)).c_str() : "");
            return false;
        }
        const double ms = milliseconds_since(start);
        std::printf("run %d: main window after %8.1f ms\n", run, ms);
        times.push_back(ms);
        PostMessageW(wnd, WM_CLOSE, 0, 0);
        const int code = tav.exitCode(30000);
        if (code != 0) {
            std::printf("run %d: the program ended with %d\n", run, code);
            return false;
        }
    }
    print_range("main window", times, kStartAim);
    return true;
}

// The design dialog's session: run from a timer of the dialog's own modal
// loop, so each click is handled as the user's click is.
struct DesignSession {
    int runs = 0;
    bool done = false;
    std::vector<double> times;
    std::vector<double> drawing;  // of the times, the paint after the click's handling
    std::wstring power;
};
DesignSession g_session;

BOOL CALLBACK find_dialog(HWND wnd, LPARAM found)
{
    wchar_t cls[16] = L"";
    GetClassNameW(wnd, cls, 16);
    if (IsWindowVisible(wnd) && std::wstring(cls) == L"#32770" && GetDlgItem(wnd, kUpdateResultsId)) {
        *reinterpret_cast<HWND*>(found) = wnd;
        return FALSE;
    }
    return TRUE;
}

std::wstring item_text(HWND dialog, int id)
{
    wchar_t text[100] = L"";
    GetDlgItemTextW(dialog, id, text, 100);
    return text;
}

void CALLBACK drive_dialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    DesignSession& s = g_session;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_dialog, reinterpret_cast<LPARAM>(&dialog));
    if (s.done || dialog == nullptr)
        return;
    s.done = true;
    KillTimer(nullptr, timer);
    HWND button = GetDlgItem(dialog, kUpdateResultsId);
    // The occupied zone 0.5 m from the walls, as the design's range asks.
    SetDlgItemTextW(dialog, kWallDistanceId, L"0.5");
    for (int run = 0; run < s.runs; ++run) {
        // A room length changed each time, so each click works out a new design.
        SetDlgItemTextW(dialog, kRoomLengthId, run % 2 == 0 ? L"8.0" : L"7.0");
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kUpdateResultsId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        const double handled = milliseconds_since(start);
        RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        s.times.push_back(milliseconds_since(start));
        s.drawing.push_back(s.times.back() - handled);
    }
    s.power = item_text(dialog, kTotalPowerId);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The dialog's runs: false when the module or its dialog failed.
bool time_update_results(const std::wstring& folder, int runs)
{
    const std::string data = progrun::narrow(folder + L"\\data");
    qa_init_paths("TavBench", data.c_str(), data.c_str(), data.c_str(), "");
    HMODULE module = LoadLibraryW((folder + L"\\TavDsg.dll").c_str());
    using Entry = int16_t(WINAPI*)(ombr_methoddatatype*);
    const auto entry =
        module ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "_ombr_entry@4"))) : nullptr;
    if (entry == nullptr) {
        std::printf("design dialog: TavDsg.dll or its entry cannot be loaded\n");
        return false;
    }
    HWND owner = CreateWindowExW(0, L"STATIC", L"TavDesign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    // The method page's call block: the cooling design of the sample beam,
    // run once without the dialog as the method page runs it first (without
    // the page's pictures here, so its result is not looked at).
    auto block = dsgtest::sampleBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->parent = owner;
    entry(block.get());
    block->interactive = 1;
    g_session = DesignSession{};
    g_session.runs = runs;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, drive_dialog);
    const int16_t result = entry(block.get());
    KillTimer(nullptr, timer);
    block->interactive = 0;
    DestroyWindow(owner);
    FreeLibrary(module);
    if (g_session.times.empty()) {
        std::printf("design dialog: not timed (the entry answered %d)\n", result);
        return false;
    }
    std::printf("beam design dialog JEN/A-125-2400, total power shown %ls W\n", g_session.power.c_str());
    print_range("\"Update results\" to the results drawn", g_session.times, kUpdateAim);
    print_range("  of which the dialog's paint", g_session.drawing, kUpdateAim);
    return true;
}

} // namespace tavdesign_start_bench_detail

int main(int argc, char** argv)
{
    namespace d = tavdesign_start_bench_detail;
    if (argc > 1 && std::string(argv[1]) == "noop")
        return 0;
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::wstring folder = d::program_folder();
    const std::wstring program = folder + L"\\TavDesign.exe";
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("TavDesign.exe is not beside the benchmark\n");
        return 1;
    }
    std::printf("TavDesign start-up on the sample data (aim: under %.0f ms to the main window)\n", d::kStartAim);
    if (!d::time_start_up(program, runs))
        return 1;
    std::printf("for comparison, a program that ends at once: %.1f ms from its start to its end\n",
                d::empty_process_start(runs));
    std::printf("beam design dialog, \"Update results\" (aim: under %.0f ms)\n", d::kUpdateAim);
    if (!d::time_update_results(folder, 4 * runs))
        return 1;
    return 0;
}
