// Times the scripted calculation on the sample data (bin\data beside the
// program): scripts of 5, 10 and 20 products with the same 20 airflows each, without
// throws, with throws (LD, L02) and with the minimum spacing (BMIN, up to 98
// room simulations a row). Prints the time per product and per row; both
// should stay flat as the products and the rows written grow.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "db/qtd_database.h"
#include "env/qa_appenv.h"
#include "script/tavspe_state.h"

namespace dsg_script_bench_detail {

using Clock = std::chrono::steady_clock;

struct Product {
    int16_t method;
    const char* code;
    const char* pairs[4][2];
    int npairs;
};

const Product kProducts[] = {
    {131, "MIJ/S-100-300(R4)", {{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}}, 4},
    {111, "JEN/A-125-2400", {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"", ""}}, 3},
};

std::string sbFolder()
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path(exe);
    path.erase(path.find_last_of("\\/") + 1);
    return path;
}

productrecordtype sbRecord(const Product& p)
{
    productrecordtype r{};
    std::snprintf(r.name, sizeof r.name, "%s", p.code);
    std::snprintf(r.code, sizeof r.code, "%s", p.code);
    for (int i = 0; i < p.npairs; ++i) {
        std::snprintf(r.params[i].key, sizeof r.params[i].key, "%s", p.pairs[i][0]);
        std::snprintf(r.params[i].value, sizeof r.params[i].value, "%s", p.pairs[i][1]);
    }
    r.nparams = static_cast<int16_t>(p.npairs);
    return r;
}

// Row lines of the result file: those that begin with a digit.
int sbRowsWritten(const std::string& target)
{
    FILE* f = std::fopen(target.c_str(), "r");
    if (f == nullptr)
        return 0;
    int rows = 0;
    char line[1024];
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (line[0] >= '0' && line[0] <= '9')
            ++rows;
    std::fclose(f);
    return rows;
}

// One script of n products of the kind: the seconds, and the rows written.
double sbScript(const Product& p, int products, const char* output, const std::string& target, int* rows)
{
    if (tavspe_init(nullptr, target.c_str()) != 0)
        return -1.0;
    char method[32];
    std::snprintf(method, sizeof method, "FNCNMB: %d", p.method);
    tavspe_command(method);
    tavspe_command("QVLIST: 20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39");
    tavspe_command("ROOMSIZE: 30,30,2.6");
    tavspe_command("INSTALLATION: 15,15,2.6");
    tavspe_command(output);
    const productrecordtype record = sbRecord(p);
    const auto start = Clock::now();
    for (int i = 0; i < products; ++i) {
        productrecordtype copy = record;
        int16_t w = 0, h = 0;
        tavspe_calc(nullptr, &copy, &w, &h);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    tavspe_release();
    *rows = sbRowsWritten(target);
    return seconds;
}

} // namespace dsg_script_bench_detail

int main()
{
    namespace sb = dsg_script_bench_detail;
    const std::string folder = sb::sbFolder();
    const std::string data = folder + "data";
    qa_init_paths("TavBench", data.c_str(), data.c_str(), data.c_str(), "");
    const std::string target = folder + "dsg_script_bench_out.txt";
    const char* outputs[] = {"OUTPUT: QV,DPT,LPA", "OUTPUT: QV,DPT,LPA,LD,L02", "OUTPUT: QV,BMIN"};
    std::printf("%-20s %-28s %8s %6s %12s %12s\n", "product", "outputs", "products", "rows", "ms/product",
                "ms/row");
    for (const sb::Product& p : sb::kProducts)
        for (const char* output : outputs)
            for (int n : {5, 10, 20}) {
                int rows = 0;
                const double s = sb::sbScript(p, n, output, target, &rows);
                std::printf("%-20s %-28s %8d %6d %12.2f %12.3f\n", p.code, output + 8, n, rows, 1000.0 * s / n,
                            rows > 0 ? 1000.0 * s / rows : 0.0);
            }
    DeleteFileA(target.c_str());
    qtd_close();
    return 0;
}
