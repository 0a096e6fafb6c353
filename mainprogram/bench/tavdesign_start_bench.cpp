// Times TavDesign's start-up on the sample data of its own bin/: from the
// process start to a main window that has drawn itself and answers, over a
// few runs (the first one with cold file caches). Each run is closed as a
// user closes it and must end with exit code 0. Not a test: it prints.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "program_process.h"

namespace tavdesign_start_bench_detail {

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

} // namespace tavdesign_start_bench_detail

int main(int argc, char** argv)
{
    namespace d = tavdesign_start_bench_detail;
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::wstring program = d::program_folder() + L"\\TavDesign.exe";
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("TavDesign.exe is not beside the benchmark\n");
        return 1;
    }
    std::printf("TavDesign start-up on the sample data (aim: under 2000 ms to the main window)\n");
    double best = 0, sum = 0;
    for (int run = 1; run <= runs; ++run) {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        progrun::RunningProgram tav(program, L"");
        HWND wnd = tav.started() ? tav.waitForWindow(L"TAVDESIGN", 60000) : nullptr;
        if (!wnd || !progrun::waitIdle(wnd, 60000)) {
            HWND box = tav.waitForWindow(L"#32770", 0);
            std::printf("run %d: no main window%s%s\n", run, box ? "; the program says: " : "",
                        box ? progrun::narrow(progrun::staticTexts(box)).c_str() : "");
            return 1;
        }
        const double ms = d::milliseconds_since(start);
        std::printf("run %d: main window after %8.1f ms\n", run, ms);
        best = run == 1 || ms < best ? ms : best;
        sum += ms;
        PostMessageW(wnd, WM_CLOSE, 0, 0);
        const int code = tav.exitCode(30000);
        if (code != 0) {
            std::printf("run %d: the program ended with %d\n", run, code);
            return 1;
        }
    }
    std::printf("main window: best %.1f ms, mean %.1f ms over %d runs\n", best, sum / runs, runs);
    std::printf("design calculation: not timed, the design dialog's calculation is not reachable from the "
                "program yet\n");
    return 0;
}
