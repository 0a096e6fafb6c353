// Times the quotation document as it grows: building, saving, reopening,
// merging and finding rows by identifier, each reported per row. Run from
// the program folder (TAVTAV.DDQ) with a scratch folder and, optionally,
// the largest row count as arguments.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_settings.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_row.h"

namespace ord_file_bench_detail {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// 99 positions; every tenth row gets a sub-product in the next position.
void build(ord_documenttype* doc, int rows)
{
    ord_new(doc);
    for (int p = 1; p < 99; ++p) {
        ord_positiontype pos;
        ord_pos_init(&pos);
        ord_pos_name(p, pos.name, sizeof pos.name);
        ord_pos_append(doc, &pos);
    }
    const int perPos = (rows + 98) / 99;
    int made = 0;
    for (int p = 0; p < 99 && made < rows; ++p) {
        ord_pos_select(doc, p);
        for (int r = 0; r < perPos && made < rows; ++r, ++made) {
            ord_rowtype row;
            ord_row_init(&row);
            std::snprintf(row.code[0], sizeof row.code[0], "TCB-%d", made);
            std::strcpy(row.code[1], "L=1200");
            std::wcscpy(row.description, L"Active beam");
            row.quantity = 2;
            row.price.listprice = 1000;
            ord_row_set_partext(&row, "DSG=1|MST=1");
            row.id = ord_new_row_id(doc);
            ord_cur_append_row(doc, &row);
            ord_row_release(&row);
        }
    }
    // Sub-products in the next position, linked both ways.
    for (int p = 0; p + 1 < 99; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        ord_positiontype* next = ord_pos_at(doc, p + 1);
        for (int32_t r = 0; r < pos->rows.count && r < next->rows.count; r += 10) {
            ord_rowtype& main = ord_pos_rows(pos)[r];
            ord_rowtype& sub = ord_pos_rows(next)[r + 1 < next->rows.count ? r + 1 : r];
            if (sub.parent > 0 || sub.nsub > 0 || main.parent > 0)
                continue;
            sub.parent = main.id;
            ord_row_add_subproduct(&main, sub.id);
        }
    }
    ord_pos_select(doc, 0);
}

} // namespace ord_file_bench_detail

int main(int argc, char** argv)
{
    namespace b = ord_file_bench_detail;
    char folder[MAX_PATH];
    GetModuleFileNameA(nullptr, folder, MAX_PATH);
    *std::strrchr(folder, '\\') = '\0';
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, folder);
    std::string scratch = argc > 1 ? argv[1] : ".";
    const int largest = argc > 2 ? std::atoi(argv[2]) : 100000;
    std::printf("%8s %12s %12s %12s %12s %12s  (microseconds per row)\n", "rows", "build", "save", "open", "merge",
                "find");
    for (int rows : {1000, 10000, 30000, 100000}) {
        if (rows > largest)
            break;
        ord_documenttype doc, other;
        ord_init(&doc);
        ord_init(&other);
        auto t = b::Clock::now();
        b::build(&doc, rows);
        double build = b::seconds(t);
        std::string file = scratch + "\\BENCH.TAV";
        t = b::Clock::now();
        ord_save(nullptr, &doc, file.c_str());
        double save = b::seconds(t);
        t = b::Clock::now();
        ord_read(nullptr, &other, file.c_str());
        double open = b::seconds(t);
        t = b::Clock::now();
        ord_merge(nullptr, &doc, &other);
        double merge = b::seconds(t);
        t = b::Clock::now();
        const int lookups = 1000;
        int32_t p, r;
        for (int i = 0; i < lookups; ++i)
            ord_find_row(&doc, 1 + (i * 7919) % (2 * rows), &p, &r);
        double find = b::seconds(t) / lookups;
        const double us = 1e6 / rows;
        std::printf("%8d %12.2f %12.2f %12.2f %12.2f %12.4f\n", rows, build * us, save * us, open * us, merge * us,
                    find * us);
        ord_release(&other);
        ord_release(&doc);
        DeleteFileA(file.c_str());
    }
    return 0;
}
