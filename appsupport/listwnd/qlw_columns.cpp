// Columns of a list window: definitions, titles, header heights and the
// boundaries fitted to the client width.
#include "qlw_record.h"

#include <cwchar>

#include "fonts/qa_textconv.h"
#include "gwdlg.h"
#include "gwshown.h"

namespace qlw_columns_detail {

// Narrow titles are converted up to 98 characters, then cut to the field.
constexpr int32_t kNarrowTitleChars = 99;

// Copies at most 79 characters and always terminates the field, which must hold QLW_TITLE_SIZE
// characters. A null title becomes an empty one; the empty literal stands in for it because
// wmemcpy needs a valid source even for length 0.
void set_title(wchar_t* field, const wchar_t* title)
{
    const size_t length = title ? wcsnlen(title, QLW_TITLE_SIZE - 1) : 0;
    std::wmemcpy(field, title ? title : L"", length);
    field[length] = L'\0';
}

void set_column(qlw_column& column, int32_t width, int32_t parent, const wchar_t* title1, const wchar_t* title2,
                uint32_t flags)
{
    // Clearing the whole slot first leaves zeros behind a short title, which matters because
    // qlw_get_column_info_wc copies the full field and not just the text.
    column = qlw_column{};
    column.width = width;
    column.parent = parent;
    column.flags = flags;
    set_title(column.titles[0], title1);
    set_title(column.titles[1], title2);
    gwshown_record_w("list", column.titles[0]);
    gwshown_record_w("list", column.titles[1]);
}

// Looks at the displayed columns only; a single second title among them is enough to make the
// header two lines high for all columns.
bool any_second_title(qlw_wndtype* lw)
{
    const qlw_column* columns = qlw_columns(lw);
    for (int32_t i = 0; i < lw->ncol; ++i)
        if (columns[i].titles[1][0])
            return true;
    return false;
}

// Derives the heights from the dialog base unit, not from the header fonts. With a base of 16 a
// one-line header is 21 pixels and a two-line one 34; with QLW_SUBCOLUMNS the second row gets the
// same height again, so 42 or 68 in total.
void header_heights(qlw_wndtype* lw)
{
    if (lw->style & QLW_NOHEADER) {
        lw->headerheight = 0;
        lw->headerheight2 = 0;
        return;
    }
    int base = 0;
    gwdlg_baseunits(nullptr, &base);
    lw->twoline = any_second_title(lw) ? 1 : 0;
    lw->headerheight = lw->twoline ? 2 * base + 2 : base + 5;
    lw->headerheight2 = (lw->style & QLW_SUBCOLUMNS) ? lw->headerheight : 0;
}

} // namespace qlw_columns_detail

// A vertical base unit of 16 gives rows of 18 pixels, or 36 with QLW_DOUBLEHEIGHT.
int32_t qlw_default_rowheight(uint32_t style)
{
    int vertical = 0;
    gwdlg_baseunits(nullptr, &vertical);
    return (vertical + 2) * ((style & QLW_DOUBLEHEIGHT) ? 2 : 1);
}

// Recomputes the pixel boundaries in two passes: natural widths are summed up, then stretched or
// shrunk to the client width. Column i lies between bounds[i] and bounds[i + 1]. Without displayed
// columns the old boundaries stay.
void qlw_fit_columns(qlw_wndtype* lw)
{
    if (lw->ncol <= 0)
        return;
    RECT client{};
    GetClientRect(lw->wnd, &client);
    const int32_t width = client.right;
    int hbase = 0;
    gwdlg_baseunits(&hbase, nullptr);
    const qlw_column* columns = qlw_columns(lw);
    const bool all = lw->firstvis == 0 && lw->lastvis == lw->ncol - 1;
    const int32_t first = all ? 0 : lw->firstvis;
    const int32_t last = all ? lw->ncol - 1 : lw->lastvis;
    lw->bounds[first] = 0;
    // Widths 10 and 30 with a horizontal unit of 8 and a margin of 2 give the boundaries 0, 84 and
    // 328.
    for (int32_t i = first; i <= last; ++i)
        lw->bounds[i + 1] = lw->bounds[i] + columns[i].width * hbase + 2 * lw->margin;
    const int32_t right = lw->bounds[last + 1];
    // Scales the boundaries rather than the widths, so neighbours share an edge and rounding
    // errors do not add up. In a client 656 wide, 84 becomes 84 * 656 / 328 = 168. The test avoids
    // a division by zero.
    if (right > 0)
        for (int32_t i = first; i <= last; ++i)
            lw->bounds[i] = static_cast<int32_t>(static_cast<double>(lw->bounds[i]) * width / right + 0.5);
    // The loop above leaves out the last edge; setting it directly makes the columns end exactly
    // at the client's right side.
    lw->bounds[last + 1] = width;
}

// Header heights must come first, since the row count is taken from what they leave. A client
// height of 200 with a header of 34 and rows of 18 gives 166 / 18 = 9 whole rows; a partly visible
// row is not counted, and visrows never drops below 1.
void qlw_layout(qlw_wndtype* lw)
{
    qlw_columns_detail::header_heights(lw);
    qlw_fit_columns(lw);
    RECT client{};
    GetClientRect(lw->wnd, &client);
    const int32_t rows = (client.bottom - lw->headerheight - lw->headerheight2) / (lw->rowheight > 0 ? lw->rowheight : 1);
    lw->visrows = rows > 1 ? rows : 1;
}

int qlw_init_column(HWND list, int32_t width, const char* title1, const char* title2, uint32_t flags)
{
    wchar_t wide1[qlw_columns_detail::kNarrowTitleChars];
    wchar_t wide2[qlw_columns_detail::kNarrowTitleChars];
    qa_ansi_to_wide(CP_ACP, title1, wide1, qlw_columns_detail::kNarrowTitleChars);
    qa_ansi_to_wide(CP_ACP, title2, wide2, qlw_columns_detail::kNarrowTitleChars);
    return qlw_init_column_wc(list, width, wide1, wide2, flags);
}

// Only the top column count grows here; ncol, the displayed count, is left alone. Parent 0 marks a
// top column.
int qlw_init_column_wc(HWND list, int32_t width, const wchar_t* title1, const wchar_t* title2, uint32_t flags)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || lw->ntopcol >= QLW_MAXCOLUMNS)
        return -1;
    qlw_columns_detail::set_column(lw->topcols[lw->ntopcol++], width, 0, title1, title2, flags);
    return 0;
}

// The parent is counted from 1, so its top column must be appended before. Unlike a top column, a
// sub-column counts as displayed at once.
int qlw_init_subcolumn_wc(HWND list, int32_t width, int32_t parent, const wchar_t* title1, const wchar_t* title2,
                          uint32_t flags)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || lw->nsubcol >= QLW_MAXCOLUMNS || parent < 1 || parent > lw->ntopcol)
        return -1;
    qlw_columns_detail::set_column(lw->subcols[lw->nsubcol++], width, parent, title1, title2, flags);
    lw->ncol = lw->nsubcol;
    return 0;
}

int qlw_delete_columns(HWND list)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    lw->ncol = 0;
    return 0;
}

int qlw_get_nmb_of_columns(HWND list)
{
    const qlw_wndtype* lw = qlw_record(list);
    return lw ? lw->ncol : -1;
}

// Each output pointer may be null when the caller does not need that value. The index refers to
// top columns even in a list with sub-columns.
int qlw_get_column_info_wc(HWND list, int32_t column, int32_t* width, wchar_t* title1, wchar_t* title2,
                           uint32_t* flags)
{
    const qlw_wndtype* lw = qlw_record(list);
    if (!lw || column < 0 || column >= lw->ntopcol)
        return -1;
    const qlw_column& c = lw->topcols[column];
    if (width)
        *width = c.width;
    if (flags)
        *flags = c.flags;
    if (title1)
        std::wmemcpy(title1, c.titles[0], QLW_TITLE_SIZE);
    if (title2)
        std::wmemcpy(title2, c.titles[1], QLW_TITLE_SIZE);
    return 0;
}

int qlw_get_column_info(HWND list, int32_t column, int32_t* width, char* title1, char* title2, uint32_t* flags)
{
    wchar_t wide1[QLW_TITLE_SIZE];
    wchar_t wide2[QLW_TITLE_SIZE];
    if (qlw_get_column_info_wc(list, column, width, wide1, wide2, flags) != 0)
        return -1;
    if (title1)
        qa_wide_to_ansi(CP_ACP, wide1, title1, 100);
    if (title2)
        qa_wide_to_ansi(CP_ACP, wide2, title2, 200);
    return 0;
}

// Stores the range 0 to n - 1, so a view starting at a later column returns to the first. The
// boundaries follow at the next qlw_fit_columns.
int qlw_set_showed_ncol(HWND list, int32_t n)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || n < 1 || n > lw->ncol)
        return -1;
    lw->firstvis = 0;
    lw->lastvis = n - 1;
    return 0;
}

// A null font keeps the present one and still returns 0. Only the handle is stored.
int qlw_set_header_font(HWND list, HFONT font)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    if (font)
        lw->headerfont = font;
    return 0;
}

int qlw_set_header_font2(HWND list, HFONT font)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    if (font)
        lw->headerfont2 = font;
    return 0;
}

int qlw_set_rowheight(HWND list, int32_t height)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    lw->rowheight = height < 1 ? qlw_default_rowheight(lw->style) : height;
    return 0;
}

int qlw_set_sort_column(HWND list, int32_t column, int32_t ascending)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    // The sign holds the direction and the offset of 1 keeps column 0 apart from "no marker":
    // column 2 is stored as 3 ascending or -3 descending.
    lw->sortmarker = column < 0 ? 0 : (ascending ? column + 1 : -(column + 1));
    return 0;
}

int qlw_regen_columns(HWND list)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    qlw_layout(lw);
    const qlw_column* columns = qlw_columns(lw);
    // Puts the current column on the first one that is not skipped; if all are skipped it stays as
    // it was.
    for (int32_t i = 0; i < lw->ncol; ++i)
        if (!(columns[i].flags & QLW_COL_SKIP)) {
            lw->curcol = i;
            break;
        }
    return 0;
}
