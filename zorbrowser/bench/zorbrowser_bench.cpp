// Times the browser control: loading, layout and painting of the largest
// page of the sample offline folder (bin/../Offline, or the folder given), a
// generated product page, and generated table pages of 625 to 5,000 rows
// (x1, x2, x4, x8), each the best of nine runs; the worst pages the control
// accepts whole (at its word, tag, nesting, list, glued-run, table, text and
// picture bounds, and several at once) and hostile pages it shows
// simplified, each with whether the control showed it whole and the memory
// the process took at most, and the slowest page accepted whole. Aims: a
// sample page under 50 ms, 5,000 rows under 1 s, the table times growing
// linearly with the rows; any page within 2 s and 200 MB.
#include <windows.h>
#include <psapi.h>
#include <wchar.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "zorbrowser.h"

namespace {

std::wstring temp_file(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

bool write_file(const std::wstring& path, const std::string& bytes)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(f);
    return ok;
}

std::string read_file(const std::wstring& path)
{
    std::string bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return bytes;
    char block[64 * 1024];
    DWORD got = 0;
    while (ReadFile(f, block, sizeof block, &got, nullptr) && got > 0)
        bytes.append(block, got);
    CloseHandle(f);
    return bytes;
}

// A product page of the kind the program shows: a title band, text, and
// output tables of 40 sizes for each of 12 models.
std::string product_page()
{
    std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                       "<title>Panel radiators</title></head><body>"
                       "<table width=100% bgcolor=#1F4E79><tr><td><font color=white size=+2><b>Panel radiators"
                       "</b></font></td></tr></table>";
    for (int model = 0; model < 12; ++model) {
        page += "<h3>Model " + std::to_string(10 + model) + "</h3><p>A panel radiator with " +
                std::to_string(model % 3 + 1) + " convector rows, connections at the bottom, valve insert "
                "built in, for two-pipe heating systems.</p><table border=1 cellspacing=0 cellpadding=2>"
                "<tr bgcolor=#DDEBF7><th>Height</th><th>Length</th><th>75/65/20</th><th>55/45/20</th></tr>";
        for (int size = 0; size < 40; ++size)
            page += "<tr><td align=right>" + std::to_string(300 + 100 * (size % 6)) + "</td><td align=right>" +
                    std::to_string(400 + 100 * size) + "</td><td align=right>" + std::to_string(500 + 37 * size) +
                    "</td><td align=right>" + std::to_string(250 + 19 * size) + "</td></tr>";
        page += "</table>";
    }
    return page + "</body></html>";
}

std::string table_page(int rows)
{
    std::string page = "<html><body><table border=1 cellspacing=0><tr><th>Row</th><th>Room</th><th>Load W</th>"
                       "<th>Product</th></tr>";
    for (int r = 0; r < rows; ++r)
        page += "<tr><td>" + std::to_string(r + 1) + "</td><td>Room " + std::to_string(r % 97) +
                "</td><td align=right>" + std::to_string(400 + r % 1300) + "</td><td>JEN 22 600 x " +
                std::to_string(400 + 100 * (r % 25)) + "</td></tr>";
    return page + "</table></body></html>";
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Pages at the bounds the control keeps (zorbrowser/page_bounds.h): just
// within them, so they are shown whole. The tag budget is 60,000 units: an
// element 2, one that changes the font 6, a preformatted block 8, a link or
// a division 10, a map 12.
struct WorstPage {
    const char* name;
    std::string bytes;
};

std::string numbered(const std::string& before, const std::string& after, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += before + std::to_string(i) + after;
    return out;
}

// local: a picture beside the pages, named by its name (pictures come only
// from a page's folder and the program's).
std::vector<WorstPage> worst_pages(const std::string& local)
{
    const std::string words = repeated("word ", 190000);
    return {
        {"200,000 words", "<p>" + repeated("word ", 199990) + "</p>"},
        {"29,600 table cells", "<table border=1>" + repeated("<tr>" + repeated("<td>12.5</td>", 100) + "</tr>", 296) +
                                   "</table>"},
        {"nesting 95 deep, 79 times", repeated(repeated("<div><b> ", 47) + "deep" + repeated("</b></div> ", 47), 79)},
        {"spans of 999 x 250", "<table border=1><tr><td colspan=999 rowspan=250>span</td></tr>" +
                                   repeated("<tr><td>x</td></tr>", 249) + "</table>"},
        {"lists 4 deep, 200,000 words",
         repeated("<ol><li>", 4) + repeated("<li>" + repeated("word ", 10), 19990)},
        {"10,000 font changes in glued runs", repeated(repeated("<b>x</b>", 21) + " ", 476)},
        {"7,500 preformatted blocks", repeated("<pre>x</pre>\n", 7499)},
        {"6,000 links", repeated("<a href=x>x</a>\n", 5999)},
        {"5,000 maps", repeated("<map name=m>x</map>\n", 4999)},
        {"pictures of 2 million pixels", repeated("<img src=\"" + local + "\" width=1448 height=1448>", 4)},
        {"256 pictures", repeated("<img src=\"" + local + "\">\n", 256)},
        {"256 missing pictures", numbered("<img src=\"missing", ".png\">\n", 256)},
        {"4 MB of text, 2 long words a line",
         repeated(std::string(80, 'w') + " " + std::string(80, 'v') + "\n", 25800)},
        {"bounds at once: words, blocks, pictures",
         "<p>" + words + "</p>" + repeated("<pre>x</pre>\n", 7400) + repeated("<img src=\"" + local + "\">\n", 256)},
    };
}

// Pages beyond the bounds, or read two ways before: shown simplified, or
// whole without the tags whose names are not plain.
std::vector<WorstPage> hostile_pages()
{
    const std::string nul(1, '\0');
    return {
        {"NUL in a block's name x20", repeated("<pre>x<pre" + nul + "z></pre>", 20)},
        {"NUL in a table's name x3,000", repeated("<table>x<table" + nul + "z></table>", 3000)},
        {"form feed before '>' x20,000", repeated("<pre>x</pre\f>", 20000)},
        {"no-break space before '>' x20,000", repeated("<pre>x</pre\xc2\xa0>", 20000)},
        {"preformatted blocks x20,000", repeated("<pre>x</pre>", 20000)},
        {"maps x20,000", repeated("<map name=m>x</map>", 20000)},
        {"picture address of 100,000 chars", "<p>a<img src=\"" + std::string(100000, 'a') + "\">b</p>"},
        {"5,000 missing pictures", numbered("<img src=\"missing", ".png\">\n", 5000)},
    };
}

double peak_mb()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

struct Timing {
    double load = 1e9;   // reading, parsing and layout
    double paint = 1e9;  // one full paint of the window
};

double elapsed_ms(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

// The best of nine loads and of nine paints after each: on a loaded machine
// the best run is the one least disturbed.
Timing time_page(HWND control, const std::wstring& path, int runs = 9)
{
    const std::string address(path.begin(), path.end());
    Timing best;
    for (int run = 0; run < runs; ++run) {
        LARGE_INTEGER a, b, c;
        QueryPerformanceCounter(&a);
        WebBCtrl_openUrl(control, address.c_str());
        QueryPerformanceCounter(&b);
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        QueryPerformanceCounter(&c);
        best.load = std::min(best.load, elapsed_ms(a, b));
        best.paint = std::min(best.paint, elapsed_ms(b, c));
    }
    return best;
}

// True when the control shows its page without the note that it was
// simplified, read from the control's text as a user copies it.
bool shown_whole(HWND control)
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    if (WebBCtrl_selectAll(control) != 0 || WebBCtrl_copy(control) != 0 || !OpenClipboard(nullptr))
        return false;
    // A page without text leaves the clipboard empty: it has no note either.
    bool whole = true;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            whole = wcsstr(text, L"shown simplified") == nullptr;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return whole;
}

// The largest page of the offline folder (the sample installation's).
std::wstring largest_page(const std::wstring& folder, unsigned long long* bytes)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.html").c_str(), &found);
    std::wstring best;
    *bytes = 0;
    if (search == INVALID_HANDLE_VALUE)
        return best;
    do {
        const unsigned long long size = (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        if (size > *bytes) {
            *bytes = size;
            best = folder + L"\\" + found.cFileName;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return best;
}

// The offline folder beside the program folder, or the one named.
std::wstring offline_folder(int argc, char** argv)
{
    if (argc > 1) {
        const std::string given = argv[1];
        return std::wstring(given.begin(), given.end());
    }
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder = exe;
    folder.resize(folder.find_last_of(L"\\/"));
    return folder + L"\\..\\Offline";
}

} // namespace

int main(int argc, char** argv)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WebBCtrl_register(instance);
    HWND top = CreateWindowExW(0, L"STATIC", L"zorbrowser bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000,
                               800, nullptr, nullptr, instance, nullptr);
    HWND control = CreateWindowExW(0, L"WEBCTRL", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 800, top,
                                   nullptr, instance, nullptr);
    if (!control) {
        std::printf("the control could not be made\n");
        return 1;
    }
    unsigned long long bytes = 0;
    const std::wstring folder = offline_folder(argc, argv);
    const std::wstring sample = largest_page(folder, &bytes);
    if (sample.empty()) {
        std::printf("largest sample page: no offline folder (give its path)\n");
    } else {
        // The largest page, and the product page of JEN with its picture.
        for (const std::wstring& page : {sample, folder + L"\\JEN_1_UK.html"}) {
            const Timing t = time_page(control, page);
            std::printf("sample page %ls: load and layout %.1f ms, paint %.1f ms, together %.1f ms (aim 50 ms)\n",
                        page.substr(page.find_last_of(L'\\') + 1).c_str(), t.load, t.paint, t.load + t.paint);
        }
        std::printf("(the largest sample page is %llu bytes)\n", bytes);
    }
    const std::wstring product = temp_file(L"zorbrowser_bench_product.html");
    const std::string page = product_page();
    if (!write_file(product, page))
        return 1;
    const Timing p = time_page(control, product);
    std::printf("generated product page (%zu KB): load and layout %.1f ms, paint %.1f ms\n", page.size() / 1024,
                p.load, p.paint);
    DeleteFileW(product.c_str());
    // Growth: the same rows doubled three times; linear growth keeps the
    // time a row (and the ratio to the first size over the row ratio) level.
    std::printf("%8s %6s %12s %10s %10s %14s\n", "rows", "x", "load ms", "paint ms", "us a row", "time / x1 / x");
    double first = 0.0;
    for (int times : {1, 2, 4, 8}) {
        const int rows = 625 * times;
        const std::wstring path = temp_file(L"zorbrowser_bench_table.html");
        if (!write_file(path, table_page(rows)))
            return 1;
        const Timing t = time_page(control, path);
        const double all = t.load + t.paint;
        if (times == 1)
            first = all;
        std::printf("%8d %6d %12.1f %10.1f %10.1f %14.2f%s\n", rows, times, t.load, t.paint, 1000.0 * all / rows,
                    all / first / times, rows == 5000 ? "  (aim 1 s)" : "");
        DeleteFileW(path.c_str());
    }
    // A picture of the offline folder, copied beside the pages and drawn at
    // the largest size allowed.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.png").c_str(), &found);
    std::string pictureBytes;
    if (search != INVALID_HANDLE_VALUE) {
        pictureBytes = read_file(folder + L"\\" + found.cFileName);
        FindClose(search);
    }
    const std::wstring local = temp_file(L"zorbrowser_bench_picture.png");
    if (!write_file(local, pictureBytes))
        return 1;
    const std::pair<const char*, std::vector<WorstPage>> tables[] = {
        {"worst accepted page", worst_pages("zorbrowser_bench_picture.png")},
        {"hostile page", hostile_pages()},
    };
    const char* slowest = nullptr;
    double slowestMs = 0.0;
    for (const auto& table : tables) {
        std::printf("%-44s %10s %10s %10s %12s %11s\n", table.first, "KB", "load ms", "paint ms", "peak MB", "shown");
        for (const WorstPage& worst : table.second) {
            const std::wstring path = temp_file(L"zorbrowser_bench_worst.html");
            if (!write_file(path, worst.bytes))
                return 1;
            const Timing t = time_page(control, path, 3);
            const bool whole = shown_whole(control);
            std::printf("%-44s %10zu %10.1f %10.1f %12.1f %11s%s\n", worst.name, worst.bytes.size() / 1024, t.load,
                        t.paint, peak_mb(), whole ? "whole" : "simplified", "  (aim 2 s, 200 MB)");
            if (whole && t.load + t.paint > slowestMs) {
                slowest = worst.name;
                slowestMs = t.load + t.paint;
            }
            DeleteFileW(path.c_str());
        }
    }
    if (slowest)
        std::printf("slowest page shown whole: %s, %.1f ms (aim 2 s)\n", slowest, slowestMs);
    DeleteFileW(local.c_str());
    DestroyWindow(top);
    return 0;
}
