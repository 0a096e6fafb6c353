// Times the quotation document as it grows: building, saving, reopening,
// merging and finding rows by identifier. Run from the program folder
// (TAVTAV.DDQ) with a scratch folder and, optionally, the largest row count
// as arguments. The merge's closing box is refused before it is made, so
// the run needs no one at the screen and the merge figure is the merge's.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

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

// While it lives, every top-level dialog box of this thread is refused as
// its window is made, so MessageBox returns at once; the boxes are counted.
class BoxRefuser {
public:
    BoxRefuser() : hook_(SetWindowsHookExW(WH_CBT, hook, nullptr, GetCurrentThreadId())) { active_ = this; }
    ~BoxRefuser()
    {
        UnhookWindowsHookEx(hook_);
        active_ = nullptr;
    }
    BoxRefuser(const BoxRefuser&) = delete;
    BoxRefuser& operator=(const BoxRefuser&) = delete;
    int count() const { return count_; }

private:
    static LRESULT CALLBACK hook(int code, WPARAM wp, LPARAM lp)
    {
        if (code == HCBT_CREATEWND && active_) {
            const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
            wchar_t name[16] = {};
            GetClassNameW(reinterpret_cast<HWND>(wp), name, 16);
            if (!(cs->style & WS_CHILD) && std::wcscmp(name, L"#32770") == 0) {
                ++active_->count_;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static BoxRefuser* active_;
    HHOOK hook_;
    int count_ = 0;
};

BoxRefuser* BoxRefuser::active_ = nullptr;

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

struct Times {
    double build = 0, save = 0, open = 0, merge = 0, find = 0;
};

// The best of a few runs of each step (the machine may be busy).
Times measure(const std::string& file, int rows, int runs, int* boxes)
{
    Times best;
    for (int run = 0; run < runs; ++run) {
        ord_documenttype doc, other;
        ord_init(&doc);
        ord_init(&other);
        Times t;
        auto t0 = Clock::now();
        build(&doc, rows);
        t.build = seconds(t0);
        t0 = Clock::now();
        ord_save(nullptr, &doc, file.c_str());
        t.save = seconds(t0);
        t0 = Clock::now();
        ord_read(nullptr, &other, file.c_str());
        t.open = seconds(t0);
        BoxRefuser refuser;
        t0 = Clock::now();
        ord_merge(nullptr, &doc, &other);
        t.merge = seconds(t0);
        *boxes += refuser.count();
        const int lookups = 1000;
        int32_t p, r;
        t0 = Clock::now();
        for (int i = 0; i < lookups; ++i)
            ord_find_row(&doc, 1 + (i * 7919) % (2 * rows), &p, &r);
        t.find = seconds(t0) / lookups;
        ord_release(&other);
        ord_release(&doc);
        DeleteFileA(file.c_str());
        if (run == 0 || t.save < best.save)
            best.save = t.save;
        if (run == 0 || t.open < best.open)
            best.open = t.open;
        if (run == 0 || t.merge < best.merge)
            best.merge = t.merge;
        if (run == 0 || t.build < best.build)
            best.build = t.build;
        if (run == 0 || t.find < best.find)
            best.find = t.find;
    }
    return best;
}

} // namespace ord_file_bench_detail

int main(int argc, char** argv)
{
    namespace b = ord_file_bench_detail;
    char folder[MAX_PATH];
    GetModuleFileNameA(nullptr, folder, MAX_PATH);
    *std::strrchr(folder, '\\') = '\0';
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, folder);
    const std::string scratch = argc > 1 ? argv[1] : ".";
    const int largest = argc > 2 ? std::atoi(argv[2]) : 20000;
    const std::string file = scratch + "\\BENCH.TAV";
    // The sizes a user names (100, 1,000, 10,000 rows), then the growth
    // table: each size twice the one before.
    std::vector<int> sizes = {100, 1000};
    for (int rows = 1250; rows <= largest; rows *= 2)
        sizes.push_back(rows);
    std::printf("aim: open and save of 10,000 rows under 1 s each, merge likewise; time per row flat as rows "
                "double\n");
    std::printf("%7s %5s %9s %9s %9s %9s | %8s %8s %8s %8s  (ms in all | us per row; find: us per look-up)\n",
                "rows", "x", "save", "open", "merge", "build", "save", "open", "merge", "find");
    int boxes = 0;
    double save10k = -1, open10k = -1, merge10k = -1;
    for (int rows : sizes) {
        if (rows > largest)
            break;
        const b::Times t = b::measure(file, rows, rows <= 2500 ? 5 : 3, &boxes);
        const double us = 1e6 / rows;
        char scale[16] = "";
        if (rows >= 1250)
            std::snprintf(scale, sizeof scale, "x%d", rows / 1250);
        std::printf("%7d %5s %9.1f %9.1f %9.1f %9.1f | %8.1f %8.1f %8.1f %8.3f\n", rows, scale, t.save * 1e3,
                    t.open * 1e3, t.merge * 1e3, t.build * 1e3, t.save * us, t.open * us, t.merge * us, t.find * 1e6);
        if (rows == 10000) {
            save10k = t.save;
            open10k = t.open;
            merge10k = t.merge;
        }
    }
    if (save10k >= 0)
        std::printf("10,000 rows: save %.2f s, open %.2f s, merge %.2f s (aim under 1 s each): %s\n", save10k, open10k,
                    merge10k, save10k < 1 && open10k < 1 && merge10k < 1 ? "met" : "not met");
    std::printf("message boxes refused during merges: %d\n", boxes);
    return 0;
}
