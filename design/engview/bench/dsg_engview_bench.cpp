// Times the engineering view's CHECK on the sample data (bin\data beside
// the program): 50 rows and a growth table of 250 to 2,000 rows doubling,
// of one beam and of six mixed sample rows, as time per row (the least of
// a few runs and the range). The first product row pays for the readers'
// caches, the coil data and the flow-data buffers; the rest should cost a
// small fraction of it, the same at every size.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/qtd_database.h"
#include "engview/engview_calc.h"
#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"
#include "tests/dsg_sample_block.h"

namespace dsg_engview_bench_detail {

using Clock = std::chrono::steady_clock;

struct Sample {
    int16_t method;
    const char* code;
    const char* params;
};

const Sample kSamples[] = {
    {111, "JEN/A-125-2400", "S=A|D=125|L=2400"},
    {111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y"},
    {411, "JEN/A-125-2400", "S=A|D=125|L=2400|TC=C"},
    {111, "QOK/A-125-2400", "S=A|D=125|L=2400"},
    {112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C"},
    {211, "JEN/A-125-2400", "S=A|D=125|L=2400"},
};

std::string ebDataFolder()
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path(exe);
    path.erase(path.find_last_of("\\/") + 1);
    return path + "data";
}

// A row designed by the method entry, with a room and an installation.
std::unique_ptr<ombr_methoddatatype> ebRow(const Sample& s)
{
    auto block = dsgtest::sampleBlock(s.method, s.code, s.params);
    ombr_entry(block.get());  // no pictures without device contexts; the row is designed
    block->room.status = 3;
    block->layout.status = 1;
    return block;
}

double ebCheck(const std::vector<std::unique_ptr<ombr_methoddatatype>>& kinds, int rows)
{
    gwarray array;
    gwarray_init(&array, sizeof(ombr_methoddatatype));
    for (int i = 0; i < rows; ++i)
        gwarray_append(&array, kinds[static_cast<size_t>(i) % kinds.size()].get());
    gwarray messages;
    gwptrarray_init(&messages);
    const Clock::time_point from = Clock::now();
    engview_calc(nullptr, &array, "CHECK", L"", 0, &messages);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    gwszarray_release(&messages);
    gwarray_release(&array);
    return seconds;
}

constexpr double kAimPerRow = 0.3;  // ms
constexpr int kRuns = 3;

struct Range {
    double low = 0, high = 0;
};

// The least and the most per-row time of the runs, in ms.
Range ebRuns(const std::vector<std::unique_ptr<ombr_methoddatatype>>& kinds, int rows)
{
    Range r;
    for (int run = 0; run < kRuns; ++run) {
        const double ms = 1000.0 * ebCheck(kinds, rows) / rows;
        r.low = run == 0 || ms < r.low ? ms : r.low;
        r.high = run == 0 || ms > r.high ? ms : r.high;
    }
    return r;
}


} // namespace dsg_engview_bench_detail

int main()
{
    namespace b = dsg_engview_bench_detail;
    const std::string data = b::ebDataFolder();
    qa_init_paths("TavBench", data.c_str(), data.c_str(), data.c_str(), "");
    std::vector<std::unique_ptr<ombr_methoddatatype>> one, mixed;
    one.push_back(b::ebRow(b::kSamples[0]));
    for (const b::Sample& s : b::kSamples)
        mixed.push_back(b::ebRow(s));
    const double first = b::ebCheck(one, 1);
    std::printf("CHECK, first row of a product: %.3f ms\n", 1000.0 * first);
    std::fflush(stdout);
    std::printf("aim: linear, about %.1f ms a row; best of %d runs (range)\n", b::kAimPerRow, b::kRuns);
    std::printf("%6s %26s %26s %14s\n", "rows", "one beam ms/row", "six mixed ms/row", "growth (mixed)");
    double base = 0;
    for (int rows : {50, 250, 500, 1000, 2000}) {
        const b::Range r1 = b::ebRuns(one, rows);
        const b::Range r6 = b::ebRuns(mixed, rows);
        if (rows == 250)
            base = r6.low;
        char growth[32] = "";
        if (rows >= 250)
            std::snprintf(growth, sizeof growth, "x%d: %.2f", rows / 250, r6.low / base);
        std::printf("%6d %9.3f (%.3f-%.3f) %9.3f (%.3f-%.3f) %14s\n", rows, r1.low, r1.low, r1.high, r6.low, r6.low,
                    r6.high, growth);
        std::fflush(stdout);
    }
    std::printf("growth: the per-row time at x2, x4, x8 rows over that at 250 rows (1.00 is linear)\n");
    qtd_close();
    return 0;
}
