// The quick-selection result list's columns sized to their titles, and the
// dialog widened when the titles need more than its list has.
#include "dialogs/quickselect/qsel_columns.h"

#include <algorithm>
#include <cstdint>

#include "gwdlg.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"

namespace qsel_columns_detail {

// The list window puts 4 pixels beside each side of a column's width and
// draws its titles in the default GUI font; a sorted column's title moves
// right by 8 pixels for the sort mark.
const int kListMargin = 8;
const int kSortMark = 8;

int text_pixels(HDC dc, const std::wstring& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Moves an item of the dialog right by dx pixels and widens it by dw.
void shift(HWND dlg, int id, int dx, int dw)
{
    const HWND item = GetDlgItem(dlg, id);
    if (item == nullptr)
        return;
    RECT rc;
    GetWindowRect(item, &rc);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&rc), 2);
    SetWindowPos(item, nullptr, rc.left + dx, rc.top, rc.right - rc.left + dw, rc.bottom - rc.top, SWP_NOZORDER);
}

// The dialog keeps its middle where it was, within the work area.
void widen(HWND dlg, int by)
{
    for (int id : {30, 36, 105})
        shift(dlg, id, 0, by);
    for (int id : {202, 201, IDOK, IDCANCEL})
        shift(dlg, id, by, 0);
    RECT rc;
    GetWindowRect(dlg, &rc);
    const int width = rc.right - rc.left + by;
    int left = rc.left - by / 2;
    MONITORINFO monitor{};
    if (gwmonitor_info(dlg, MONITOR_DEFAULTTONEAREST, &monitor) == 0) {
        left = std::min<int>(left, monitor.rcWork.right - width);
        left = std::max<int>(left, monitor.rcWork.left);
    }
    SetWindowPos(dlg, nullptr, left, rc.top, width, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

int list_width(HWND list)
{
    RECT rc{};
    GetClientRect(list, &rc);
    return rc.right;
}

} // namespace qsel_columns_detail

int qsel_title_lines(HDC dc, const std::wstring& title, std::wstring* first, std::wstring* second)
{
    using namespace qsel_columns_detail;
    *first = title;
    second->clear();
    int need = text_pixels(dc, title);
    bool broken = false;
    for (size_t i = title.find(L' '); i != std::wstring::npos; i = title.find(L' ', i + 1)) {
        const std::wstring a = title.substr(0, i), b = title.substr(i + 1);
        const int longer = std::max(text_pixels(dc, a), text_pixels(dc, b));
        if (!broken || longer < need) {
            *first = a;
            *second = b;
            need = longer;
            broken = true;
        }
    }
    return need;
}

std::vector<int32_t> qsel_column_units(const std::vector<int>& needs, const std::vector<int32_t>& weights,
                                       int listwidth, int base, int margin)
{
    const size_t n = std::min(needs.size(), weights.size());
    if (base <= 0)
        return {};
    std::vector<int32_t> units(n);
    int used = 0;
    int64_t weight = 0;
    for (size_t i = 0; i < n; ++i) {
        units[i] = (std::max(needs[i], 0) + base - 1) / base;
        used += units[i] * base + margin;
        weight += std::max<int32_t>(weights[i], 0);
    }
    if (used > listwidth)
        return {};
    // The share of the spare pixels is rounded down, so the columns never
    // need more than the list has and the list widens them evenly.
    const int spare = listwidth - used;
    for (size_t i = 0; i < n && weight > 0; ++i)
        units[i] += static_cast<int32_t>(static_cast<int64_t>(spare) * std::max<int32_t>(weights[i], 0) / weight / base);
    return units;
}

void qsel_add_columns(HWND dlg, HWND list, const std::vector<qsel_columnspec>& columns)
{
    using namespace qsel_columns_detail;
    std::vector<std::wstring> firsts(columns.size()), seconds(columns.size());
    std::vector<int> needs(columns.size());
    std::vector<int32_t> weights(columns.size());
    HDC dc = GetDC(list);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (size_t i = 0; i < columns.size(); ++i) {
        wchar_t title[QLW_TITLE_SIZE];
        qlg_copy_wsz_def(title, columns[i].text, sizeof title, columns[i].deftext);
        needs[i] = qsel_title_lines(dc, title, &firsts[i], &seconds[i]) + kSortMark;
        weights[i] = columns[i].width;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    int base = 0;
    gwdlg_baseunits(&base, nullptr);
    // No column gets less than its given width would give it in the list as
    // the template makes it (in whole units, so that these shares together
    // fit that list): the product names keep their room.
    int64_t given = 0;
    for (int32_t weight : weights)
        given += static_cast<int64_t>(weight) * base + kListMargin;
    if (given > 0 && base > 0)
        for (size_t i = 0; i < columns.size(); ++i) {
            const int64_t share =
                (static_cast<int64_t>(weights[i]) * base + kListMargin) * list_width(list) / given - kListMargin;
            needs[i] = std::max<int>(needs[i], static_cast<int>(std::max<int64_t>(share, 0) / base * base));
        }
    std::vector<int32_t> units = qsel_column_units(needs, weights, list_width(list), base, kListMargin);
    if (units.empty() && !columns.empty()) {
        int total = 0;
        for (int need : needs)
            total += (need + base - 1) / std::max(base, 1) * base + kListMargin;
        widen(dlg, total - list_width(list));
        units = qsel_column_units(needs, weights, list_width(list), base, kListMargin);
    }
    for (size_t i = 0; i < columns.size(); ++i)
        qlw_init_column_wc(list, i < units.size() ? units[i] : columns[i].width, firsts[i].c_str(), seconds[i].c_str(),
                           0);
}
