// Times the browser control: loading, layout and painting of a large product
// page and of generated table pages of 1,250 to 5,000 rows, each the best of
// five runs. Aims: the product page under 50 ms, 5,000 rows under 1 s, the
// table times growing linearly with the rows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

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

// Best time of five loads (reading, parsing, layout) with a full paint.
double time_page(HWND control, const std::wstring& path)
{
    LARGE_INTEGER freq, from, to;
    QueryPerformanceFrequency(&freq);
    const std::string address(path.begin(), path.end());
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        QueryPerformanceCounter(&from);
        WebBCtrl_openUrl(control, address.c_str());
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        QueryPerformanceCounter(&to);
        best = std::min(best, 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart));
    }
    return best;
}

} // namespace

int main()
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
    const std::wstring product = temp_file(L"zorbrowser_bench_product.html");
    const std::string page = product_page();
    if (!write_file(product, page))
        return 1;
    std::printf("product page (%zu KB): %.1f ms (aim 50 ms)\n", page.size() / 1024, time_page(control, product));
    DeleteFileW(product.c_str());
    for (int rows : {1250, 2500, 5000}) {
        const std::wstring path = temp_file(L"zorbrowser_bench_table.html");
        if (!write_file(path, table_page(rows)))
            return 1;
        const double ms = time_page(control, path);
        std::printf("table of %d rows: %.1f ms, %.1f us a row%s\n", rows, ms, 1000.0 * ms / rows,
                    rows == 5000 ? " (aim 1 s)" : "");
        DeleteFileW(path.c_str());
    }
    DestroyWindow(top);
    return 0;
}
