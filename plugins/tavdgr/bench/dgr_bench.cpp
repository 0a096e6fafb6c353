// Draws the pressure-drop diagram of each sample product 1,000 times into a
// 1000 by 1000 memory picture and prints the time per diagram over the first
// 10 and the last 10 drawings, and the GDI objects the process holds before
// and after: a growing time or count means leaked objects or growing caches.
// It also prints the LpA searches of a diagram (one per LpA mark or line
// crossing) and the rounds each took, which should stay few.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dgr_entry.h"
#include "env/qa_appenv.h"
#include "ombr_methoddata.h"
#include "plg_module.h"
#include "plg_ratings.h"

namespace dgr_bench_detail {

using Clock = std::chrono::steady_clock;

struct Picture {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Picture()
    {
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, 1000, 1000);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
    }
    ~Picture()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

double drawMs(int16_t method, const char* code, HDC dc)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    block->method = method;
    std::strcpy(block->productcode, code);
    block->dc[0] = dc;
    const auto from = Clock::now();
    const int16_t result = ombr_entry(block.get());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    return result == 0 ? ms : -1;
}

std::string dataFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + "data";
}

} // namespace dgr_bench_detail

int main()
{
    using namespace dgr_bench_detail;
    plg_module_attach(GetModuleHandleW(nullptr));
    const std::string data = dataFolder();
    qa_init_paths("TavBench", data.c_str(), data.c_str(), data.c_str(), "");
    const struct {
        int16_t method;
        const char* code;
    } products[] = {{2, "MIK-200"}, {0, "QUR-160"}, {10, "QUO-125"}};
    Picture picture;
    for (const auto& p : products) {
        const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        double first = 0, last = 0;
        dgr_lpa_search_count_reset();
        for (int i = 0; i < 1000; ++i) {
            const double ms = drawMs(p.method, p.code, picture.dc);
            if (ms < 0) {
                std::printf("%s: the entry failed\n", p.code);
                return 1;
            }
            if (i < 10)
                first += ms;
            if (i >= 990)
                last += ms;
        }
        const DWORD after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        const dgr_lpasearchcount searches = dgr_lpa_search_count();
        std::printf("%-8s method %3d: %.3f ms per diagram (first 10), %.3f ms (last 10); GDI objects %lu -> %lu; "
                    "%.1f LpA searches per diagram, %.1f rounds per search\n",
                    p.code, p.method, first / 10, last / 10, static_cast<unsigned long>(before),
                    static_cast<unsigned long>(after), searches.searches / 1000.0,
                    searches.searches > 0 ? static_cast<double>(searches.rounds) / searches.searches : 0.0);
    }
    plg_module_detach();
    return 0;
}
