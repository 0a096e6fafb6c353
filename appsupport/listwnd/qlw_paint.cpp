// Painting a list window from the host's answers: header, sort marker,
// separators, rows and their selection, grid lines and the focus.
#include "qlw_record.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "gwstate.h"

namespace qlw_paint_detail {

constexpr COLORREF kHeaderFill = RGB(252, 252, 252);
constexpr COLORREF kSortMark = RGB(0, 128, 0);

// LineTo leaves out the end point: a line from 0 to width covers 0 to width - 1.
void hline(HDC dc, int32_t x1, int32_t x2, int32_t y)
{
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
}

// y2 itself is not drawn, and y1 may be the lower end, as for the header's left edge.
void vline(HDC dc, int32_t x, int32_t y1, int32_t y2)
{
    MoveToEx(dc, x, y1, nullptr);
    LineTo(dc, x, y2);
}

// Extent of the first n characters.
int32_t extent(HDC dc, const char* text, int32_t n)
{
    // Starts at zero, so a failed measurement counts as no width.
    SIZE size{};
    GetTextExtentPoint32A(dc, text, n, &size);
    return size.cx;
}
// The narrow and wide overloads of extent and draw_text let the templates below serve both kinds
// of host text; the buffer's character type picks the function.
int32_t extent(HDC dc, const wchar_t* text, int32_t n)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text, n, &size);
    return size.cx;
}
void draw_text(HDC dc, int32_t x, int32_t y, const char* text, int32_t n)
{
    TextOutA(dc, x, y, text, n);
}
void draw_text(HDC dc, int32_t x, int32_t y, const wchar_t* text, int32_t n)
{
    TextOutW(dc, x, y, text, n);
}

// Drops characters from the end until the rest fits, without any mark to show it. Null text, or a
// width too small for the first character, draws nothing.
template <typename Char>
void write_cut(HDC dc, int32_t x, int32_t y, int32_t width, const Char* text)
{
    if (!text)
        return;
    int32_t n = static_cast<int32_t>(std::char_traits<Char>::length(text));
    while (n > 0 && extent(dc, text, n) > width)
        --n;
    if (n > 0)
        draw_text(dc, x, y, text, n);
}

// The text as it fits width: whole, or its longest start that fits with the
// closing mark (blanks before the mark dropped).
bool fit_text(HDC dc, const wchar_t* text, int32_t width, std::wstring& out)
{
    int32_t n = static_cast<int32_t>(std::wcslen(text));
    out.assign(text, static_cast<size_t>(n));
    // False means the text is whole; out already holds it, so callers can use out in either case.
    if (extent(dc, text, n) <= width)
        return false;
    static const wchar_t kMark[] = L"...";
    const int32_t mark = extent(dc, kMark, 3);
    // Room for the mark is set aside while cutting: with a width of 100 and a mark of 9 pixels,
    // the kept start may take 91.
    while (n > 0 && extent(dc, text, n) + mark > width)
        --n;
    // A cut after "Name " gives "Name..." and not "Name ...".
    while (n > 0 && text[n - 1] == L' ')
        --n;
    out.assign(text, static_cast<size_t>(n));
    // If not even the mark fits, the result is empty. If the mark fits but no character does, it
    // stands alone.
    out = mark <= width ? out + kMark : std::wstring();
    return true;
}

// A title line in its place: whole, or shortened with the closing mark.
void write_fitted(HDC dc, int32_t x, int32_t y, int32_t width, const wchar_t* text)
{
    std::wstring fitted;
    fit_text(dc, text, width, fitted);
    if (!fitted.empty())
        draw_text(dc, x, y, fitted.c_str(), static_cast<int32_t>(fitted.size()));
}

// The shown part of a top column's sub-columns: false when none is shown.
bool group_span(const qlw_wndtype* lw, int32_t top, int32_t* left, int32_t* right)
{
    // parent counts from 1, so top column 0 owns the sub-columns with parent 1, and parent 0
    // belongs to no group.
    const qlw_column* columns = lw->subcols;
    *left = -1;
    // The first match gives the left edge and each later one moves the right edge on. If the two
    // shown sub-columns of a group have the edges 100, 160 and 220, the span is 100 to 220.
    // Without a match, right is not written.
    for (int32_t c = lw->firstvis; c <= lw->lastvis && c < lw->ncol; ++c)
        if (columns[c].parent == top + 1) {
            if (*left < 0)
                *left = lw->bounds[c];
            *right = lw->bounds[c + 1];
        }
    return *left >= 0;
}

// The room a title has in its span.
int32_t title_room(int32_t left, int32_t right)
{
    // Shared by header painting and qlw_get_group_title_wc, so the text returned there is
    // shortened at the same width as the painted one. Change the 4 pixels here and both follow.
    return right - left - 4;
}

// The sort marker's place on a title: a green stem and a triangle at its
// upper (ascending) or lower (descending) end.
void draw_sort_mark(HDC dc, int32_t x, int32_t rowtop, bool ascending)
{
    HPEN pen = CreatePen(PS_SOLID, 1, kSortMark);
    HBRUSH brush = CreateSolidBrush(kSortMark);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    vline(dc, x, rowtop + 6, rowtop + 14);
    // The triangle lies within the stem's height: with rowtop 0, ascending has its tip at 6 and
    // descending at 14, both with the base at 10.
    const int32_t tip = ascending ? rowtop + 6 : rowtop + 14;
    const int32_t base = ascending ? tip + 4 : tip - 4;
    const POINT triangle[3] = {{x, tip}, {x - 2, base}, {x + 2, base}};
    Polygon(dc, triangle, 3);
    // The old pen and brush go back first, because GDI objects must not be deleted while selected
    // into a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// One header row: fill, frame, inner edges, and titles of the given spans.
struct TitleSpan {
    int32_t left;
    int32_t right;
    int32_t column; // index among the row's columns
    // Points into the list record's column arrays and is not owned; a span lives no longer than
    // the painting of the header.
    const qlw_column* definition;
};

// Font, pen and text colour stay changed in dc on return. qlw_paint restores the whole context at
// the end, and whatever is drawn next selects its own.
void draw_header_row(qlw_wndtype* lw, HDC dc, int32_t top, int32_t height, int32_t width, HFONT font,
                     const TitleSpan* spans, int32_t nspans, int32_t sortcolumn, bool ascending)
{
    RECT row = {0, top, width, top + height};
    HBRUSH fill = CreateSolidBrush(kHeaderFill);
    FillRect(dc, &row, fill);
    DeleteObject(fill);
    FrameRect(dc, &row, gwsysbrush(COLOR_BTNSHADOW));
    SelectObject(dc, gwsyspen(COLOR_BTNHIGHLIGHT));
    vline(dc, 1, top + height - 2, top + 1);
    hline(dc, 1, width - 1, top + 1);
    SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int32_t i = 0; i < nspans; ++i) {
        const TitleSpan& span = spans[i];
        int32_t x = span.left + lw->margin;
        // The marker takes its place before the title. With a margin of 4 it stands 6 pixels into
        // the span and the text moves from 4 to 12.
        if (span.column == sortcolumn) {
            draw_sort_mark(dc, span.left + (3 * lw->margin) / 2, top, ascending);
            x += 2 * lw->margin;
        }
        const int32_t room = title_room(span.left, span.right);
        // The first title hangs from the top edge and the second stands on the bottom edge, so the
        // row height alone decides the gap between them.
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        write_fitted(dc, x, top + 4, room, span.definition->titles[0]);
        SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
        write_fitted(dc, x, top + height - 4, room, span.definition->titles[1]);
        // A dark line left of the boundary and a light one right of it make the titles look
        // raised. A span starting at 0 has only the row's own frame on its left.
        if (span.left > 0) {
            SelectObject(dc, gwsyspen(COLOR_BTNHIGHLIGHT));
            vline(dc, span.left + 1, top + 1, top + height - 1);
            SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
            vline(dc, span.left - 1, top + 1, top + height - 1);
        }
    }
    // The titles leave bottom alignment set; text drawn afterwards would otherwise start from the
    // wrong edge.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

void draw_header(qlw_wndtype* lw, HDC dc, int32_t width)
{
    TitleSpan spans[QLW_MAXCOLUMNS];
    const qlw_column* columns = qlw_columns(lw);
    const bool ascending = lw->sortmarker > 0;
    // The sign of sortmarker is the direction and its size the column counted from 1: -3 is column
    // 2, descending. 0 gives -1, which matches no column.
    const int32_t sortcolumn = (lw->sortmarker > 0 ? lw->sortmarker : -lw->sortmarker) - 1;
    int32_t n = 0;
    if (lw->style & QLW_SUBCOLUMNS) {
        // Top columns span their shown sub-columns: a group scrolled in part
        // out of view has its title over the part still shown.
        for (int32_t top = 0; top < lw->ntopcol; ++top) {
            int32_t left = -1;
            int32_t right = -1;
            // Group titles carry column -2, which equals neither a real sort column nor the -1 for
            // none, so no marker is drawn on them.
            if (group_span(lw, top, &left, &right))
                spans[n++] = TitleSpan{left, right, -2, &lw->topcols[top]};
        }
        draw_header_row(lw, dc, 0, lw->headerheight, width, lw->headerfont, spans, n, -1, ascending);
        // The group row is already painted, so the same array is filled again for the sub-columns,
        // whose row alone carries the sort marker.
        n = 0;
    }
    for (int32_t c = lw->firstvis; c <= lw->lastvis && c < lw->ncol; ++c)
        spans[n++] = TitleSpan{lw->bounds[c], lw->bounds[c + 1], c, &columns[c]};
    if (lw->style & QLW_SUBCOLUMNS)
        draw_header_row(lw, dc, lw->headerheight, lw->headerheight2, width, lw->headerfont2, spans, n, sortcolumn,
                        ascending);
    else
        draw_header_row(lw, dc, 0, lw->headerheight, width, lw->headerfont, spans, n, sortcolumn, ascending);
}

void draw_separator(qlw_wndtype* lw, HDC dc, int32_t record, int32_t rowtop, int32_t width)
{
    // The line above a record is decided by the record before it, so the host is asked about
    // record - 1. Above record 0 there is none to ask about, and the plain line is used.
    const int32_t kind = record == 0 ? 0 : qlw_call(lw, QLW_SEPARATOR, record - 1, 0, nullptr);
    if (kind < 0)
        return;
    if (kind <= 1) {
        SelectObject(dc, kind == 0 ? gwsyspen(COLOR_BTNFACE) : GetStockObject(BLACK_PEN));
        hline(dc, 0, width, rowtop);
        return;
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // A thicker separator is built from single lines around the row's top: kind 3 at 100 draws 99,
    // 100 and 101, kind 2 draws 99 and 100.
    for (int32_t i = 0; i < kind; ++i)
        hline(dc, 0, width, rowtop - kind / 2 + i);
}

// Asks the host for a cell text (code 102 or 112) and terminates it.
template <typename Char>
void host_text(qlw_wndtype* lw, int32_t code, int32_t record, int32_t column, Char* buffer, int32_t size)
{
    // A host that writes nothing thus leaves an empty text, and one that fills the buffer is cut
    // by the last character set below.
    std::memset(buffer, 0, sizeof(Char) * static_cast<size_t>(size));
    qlw_call(lw, code, record, column, buffer);
    buffer[size - 1] = Char(0);
}

// Draws one line centred in the row, or two when the host gives a second text. The buffers come
// from the caller and are filled here, and their type selects narrow or wide calls.
template <typename Char>
void draw_cell_texts(qlw_wndtype* lw, HDC dc, int32_t record, int32_t column, int32_t rowtop, int32_t offset,
                     bool selected, Char* first, Char* second, int32_t size)
{
    const int32_t left = lw->bounds[column];
    const int32_t cut = lw->bounds[column + 1] - left - 4;
    lw->cellcolour = lw->rowcolour;
    // Must come before the host is asked: while answering, the host may call qlw_set_textcolor,
    // and its colour then replaces this one for the cell.
    SetTextColor(dc, lw->rowcolour);
    host_text(lw, QLW_GETTEXT, record, column, first, size);
    // Lists without double height never ask for a second text, and this empty one leads them to
    // the single-line branch.
    second[0] = Char(0);
    if (lw->style & QLW_DOUBLEHEIGHT)
        host_text(lw, QLW_GETTEXT2, record, column, second, size);
    // On a selected row the host's colour gives way to the highlight text colour, unless the list
    // has QLW_HOSTCOLOURS.
    if (selected && !(lw->style & QLW_HOSTCOLOURS))
        SetTextColor(dc, lw->rowcolour);
    const int32_t x = left + lw->margin;
    if (second[0]) {
        SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
        write_cut(dc, x, rowtop + lw->rowheight - 3, cut, second);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        write_cut(dc, x, rowtop + 3, cut, first);
    } else {
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        write_cut(dc, x, rowtop + offset, cut, first);
    }
    // A colour set for this cell must not carry over to the next.
    SetTextColor(dc, lw->rowcolour);
}

void draw_cell(qlw_wndtype* lw, HDC dc, int32_t record, int32_t column, int32_t rowtop, int32_t offset,
               bool selected)
{
    const qlw_column& definition = qlw_columns(lw)[column];
    if (definition.flags & QLW_COL_OWNERDRAW) {
        // The cell is passed one pixel inside its boundaries: columns at 80 and 200 give 81 and
        // 199. The structure lives in the list record, so the pointer handed to the host stays
        // good during the call.
        lw->celldraw = qlw_celldraw{dc, lw->bounds[column] + 1, rowtop + 1, lw->bounds[column + 1] - 1,
                                    rowtop + lw->rowheight - 3};
        // The host may select its own fonts, pens and clipping; saving and restoring the context
        // keeps them from the cells that follow.
        const int saved = SaveDC(dc);
        qlw_call(lw, QLW_DRAWCELL, record, column, &lw->celldraw);
        RestoreDC(dc, saved);
        return;
    }
    if (qlw_wide(lw)) {
        wchar_t first[QLW_CELLTEXTW_SIZE];
        wchar_t second[QLW_CELLTEXTW_SIZE];
        draw_cell_texts(lw, dc, record, column, rowtop, offset, selected, first, second, QLW_CELLTEXTW_SIZE);
    } else {
        char first[QLW_CELLTEXT_SIZE];
        char second[QLW_CELLTEXT_SIZE];
        draw_cell_texts(lw, dc, record, column, rowtop, offset, selected, first, second, QLW_CELLTEXT_SIZE);
    }
}

void paint_list(qlw_wndtype* lw, HDC dc)
{
    // The host's count is read anew at each painting. The selection has one flag per record, so it
    // is set up again before any row looks at it.
    const int32_t count = qlw_read_count(lw);
    if (count != lw->nrec) {
        lw->nrec = count;
        qlw_setup_selection(lw);
    }
    RECT client{};
    GetClientRect(lw->wnd, &client);
    const int32_t width = client.right;
    // Set only while rows and header are drawn; qlw_set_textcolor relies on it to know that a
    // painting is under way.
    lw->paintdc = dc;
    SelectObject(dc, lw->cellfont);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // Centres a single line: rows of 20 pixels and a font of 16 start the text 2 pixels down.
    const int32_t offset = (lw->rowheight - metrics.tmHeight) / 2;
    if (!(lw->style & QLW_NOHEADER))
        draw_header(lw, dc, width);

    const int32_t headerBottom = lw->headerheight + lw->headerheight2;
    const bool cellmode = (lw->style & QLW_CELLMODE) != 0;
    // One row more than the full ones, for the partly shown row. The limit below also leaves one
    // pass after the last record: with 5 records from top 0, the sixth pass draws the closing
    // separator and breaks.
    int32_t rows = lw->visrows + 1;
    if (rows > lw->nrec - lw->toprec + 1)
        rows = lw->nrec - lw->toprec + 1;
    int32_t bottom = headerBottom;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t record = lw->toprec + r;
        const int32_t rowtop = headerBottom + r * lw->rowheight;
        draw_separator(lw, dc, record, rowtop, width);
        if (record >= lw->nrec)
            break;
        bottom = rowtop + lw->rowheight;
        // Header painting leaves its own font selected, so the cell font is chosen again for the
        // rows.
        SelectObject(dc, lw->cellfont);
        const bool selected = qlw_is_selected(lw, record);
        lw->rowcolour = RGB(0, 0, 0);
        if (selected && !cellmode) {
            RECT fill = {0, rowtop + 1, width, rowtop + lw->rowheight};
            FillRect(dc, &fill, gwsysbrush(COLOR_HIGHLIGHT));
            lw->rowcolour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        for (int32_t c = lw->firstvis; c <= lw->lastvis && c < lw->ncol; ++c) {
            // In cell mode a selected record shows its highlight on the current column's cell
            // alone; otherwise the whole row has been filled above.
            const bool cellSelected = cellmode && selected && c == lw->curcol;
            const COLORREF rowColour = lw->rowcolour;
            if (cellSelected) {
                RECT fill = {lw->bounds[c] + 1, rowtop + 1, lw->bounds[c + 1], rowtop + lw->rowheight};
                FillRect(dc, &fill, gwsysbrush(COLOR_HIGHLIGHT));
                lw->rowcolour = GetSysColor(COLOR_HIGHLIGHTTEXT);
            }
            draw_cell(lw, dc, record, c, rowtop, offset, selected && (!cellmode || cellSelected));
            // The highlight text colour was for this cell; the next one in the row needs the
            // colour saved above.
            lw->rowcolour = rowColour;
        }
    }
    SelectObject(dc, gwsyspen(COLOR_BTNFACE));
    // Drawn after the rows so that selection fills do not cover the lines. They end below the last
    // record, and in an empty list bottom equals headerBottom and nothing is drawn.
    for (int32_t c = lw->firstvis + 1; c <= lw->lastvis && c < lw->ncol; ++c)
        vline(dc, lw->bounds[c], headerBottom, bottom);
    // The frame is drawn for full rows only; a current record on the partly shown row, or scrolled
    // out of view, gets none.
    if (GetFocus() == lw->wnd && lw->currec >= lw->toprec && lw->currec < lw->toprec + lw->visrows
        && lw->currec < lw->nrec) {
        const int32_t rowtop = headerBottom + (lw->currec - lw->toprec) * lw->rowheight;
        RECT focus = {0, rowtop + 1, width, rowtop + lw->rowheight};
        // In cell mode the frame shrinks from the row to the current cell. The range check guards
        // the bounds, as curcol is negative while there is no current column.
        if (cellmode && lw->curcol >= 0 && lw->curcol < lw->ncol) {
            focus.left = lw->bounds[lw->curcol] + 1;
            focus.right = lw->bounds[lw->curcol + 1];
        }
        SetTextColor(dc, RGB(0, 0, 0));
        DrawFocusRect(dc, &focus);
    }
    // From here on qlw_set_textcolor answers -1 again.
    lw->paintdc = nullptr;
    qlw_set_scrollbars(lw);
}

} // namespace qlw_paint_detail

void qlw_paint(qlw_wndtype* lw)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(lw->wnd, &ps);
    // Undoes in one step the fonts, pens, colours and alignment left selected by the drawing
    // functions. EndPaint must still follow, or Windows would go on sending paint messages.
    const int saved = SaveDC(dc);
    qlw_paint_detail::paint_list(lw, dc);
    RestoreDC(dc, saved);
    EndPaint(lw->wnd, &ps);
}

// Meant to be called by the host while it answers for a cell during painting. The colour lasts for
// that cell. At other times, as when qlw_get_celltext_wc asks for a text, it changes nothing and
// returns -1.
int qlw_set_textcolor(HWND list, COLORREF colour)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || !lw->paintdc)
        return -1;
    lw->cellcolour = colour;
    SetTextColor(lw->paintdc, colour);
    return 0;
}

// Cuts without a closing mark; qlw_fit_text_wc is the one that adds it. The font selected in dc
// decides how much fits.
void qlw_write_txt(HDC dc, int32_t x, int32_t y, int32_t width, const char* text)
{
    qlw_paint_detail::write_cut(dc, x, y, width, text);
}

void qlw_write_wtxt(HDC dc, int32_t x, int32_t y, int32_t width, const wchar_t* text)
{
    qlw_paint_detail::write_cut(dc, x, y, width, text);
}

int qlw_get_celltext_wc(HWND list, int32_t record, int32_t column, int32_t line, wchar_t* text, int32_t size)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || !text || size < 1 || record < 0 || record >= lw->nrec || column < 0 || column >= lw->ncol || line < 0 ||
        line > 1)
        return -1;
    text[0] = L'\0';
    if (qlw_columns(lw)[column].flags & QLW_COL_OWNERDRAW)
        return 1;
    // A list of single-height rows has no second line: the answer is success with an empty text,
    // and the host is not asked.
    if (line == 1 && !(lw->style & QLW_DOUBLEHEIGHT))
        return 0;
    const int32_t code = line == 1 ? QLW_GETTEXT2 : QLW_GETTEXT;
    wchar_t cell[QLW_CELLTEXT_SIZE] = L"";
    if (qlw_wide(lw)) {
        qlw_paint_detail::host_text(lw, code, record, column, cell, QLW_CELLTEXTW_SIZE);
    } else {
        char narrow[QLW_CELLTEXT_SIZE];
        qlw_paint_detail::host_text(lw, code, record, column, narrow, QLW_CELLTEXT_SIZE);
        // The length -1 converts up to and including the terminator. On failure the contents of
        // cell are not to be relied on, so it is emptied.
        if (MultiByteToWideChar(CP_ACP, 0, narrow, -1, cell, QLW_CELLTEXT_SIZE) == 0)
            cell[0] = L'\0';
    }
    std::wcsncpy(text, cell, static_cast<size_t>(size) - 1);
    // wcsncpy adds no terminator when the source fills the space. With size 1 nothing is copied
    // and the text is empty.
    text[size - 1] = L'\0';
    return 0;
}

// Measures with the font selected in dc, so the caller selects it first. The answer 1 or 0 speaks
// of the width alone: a text that fits but is cut by size still gives 0.
int qlw_fit_text_wc(HDC dc, const wchar_t* text, int32_t width, wchar_t* out, int32_t size)
{
    if (!text || !out || size < 1)
        return -1;
    std::wstring fitted;
    const bool shortened = qlw_paint_detail::fit_text(dc, text, width, fitted);
    std::wcsncpy(out, fitted.c_str(), static_cast<size_t>(size) - 1);
    out[size - 1] = L'\0';
    return shortened ? 1 : 0;
}

// Answers for columns now in view only; for others it returns -1 and leaves both edges unwritten.
// The values are client pixels and change with scrolling and resizing.
int qlw_get_column_edges(HWND list, int32_t column, int32_t* left, int32_t* right)
{
    const qlw_wndtype* lw = qlw_record(list);
    if (!lw || !left || !right || column < lw->firstvis || column > lw->lastvis || column >= lw->ncol)
        return -1;
    *left = lw->bounds[column];
    *right = lw->bounds[column + 1];
    return 0;
}

int qlw_get_group_title_wc(HWND list, int32_t column, wchar_t* text, int32_t size, int32_t* left, int32_t* right)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || !text || size < 1 || !left || !right || !(lw->style & QLW_SUBCOLUMNS) || column < lw->firstvis
        || column > lw->lastvis || column >= lw->ncol)
        return -1;
    // parent counts from 1, so a sub-column without a group gives -1 here and is turned down by
    // the next test.
    const int32_t top = lw->subcols[column].parent - 1;
    if (top < 0 || top >= lw->ntopcol || !qlw_paint_detail::group_span(lw, top, left, right))
        return -1;
    HDC dc = GetDC(list);
    // The width of a text depends on the selected font, so the header's must be in place for the
    // title to be shortened as it is when painted. The old font goes back before the context is
    // released.
    const HGDIOBJ old = SelectObject(dc, lw->headerfont);
    qlw_fit_text_wc(dc, lw->topcols[top].titles[0], qlw_paint_detail::title_room(*left, *right), text, size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return 0;
}
