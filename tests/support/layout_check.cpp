/*
 * Finds text that the controls of a Windows dialog have no room to show whole. layoutCheckChildren
 * gathers the windows under a parent and hands them one by one to layoutCheckControl, which picks
 * a checker by window class. The checker asks the control for its text, font and size, takes off
 * the room that frames, glyphs and gaps need, and measures the text with lc_measure in the device
 * context it was given. What doesn't fit is appended to the one fault vector that the caller
 * passes through all the calls, and describe turns such faults into lines for a test's message.
 */
#include "layout_check.h"

#include <commctrl.h>

#include "gwlbhdr.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tavtest {

namespace {

// A longer name is cut at 63 characters, and a failed call leaves the name empty, which matches no
// class in layoutCheckControl.
std::wstring lc_className(HWND wnd)
{
    wchar_t name[64] = L"";
    GetClassNameW(wnd, name, 64);
    return name;
}

std::wstring lc_windowText(HWND wnd)
{
    // The length Windows reports may be larger than the text really is, so it only sizes the
    // buffer, with one more place for the terminator. The resize at the first null then drops the
    // unused rest, which would otherwise be measured and compared as text.
    const int n = GetWindowTextLengthW(wnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(wnd, text.data(), n + 1);
    text.resize(wcslen(text.c_str()));
    return text;
}

HFONT lc_controlFont(HWND wnd)
{
    // A control that was never given a font answers WM_GETFONT with null and draws in the system
    // font, so that one is measured instead.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The rectangle DrawText needs for the text, wrapped at width when format
// holds DT_WORDBREAK (a word longer than the width makes it wider).
SIZE lc_measure(HDC dc, HFONT font, const std::wstring& text, UINT format, int width)
{
    // The old font goes back into the device context before the return, since the next measurement
    // may use another font and the context is released by layoutCheckControl.
    HGDIOBJ old = SelectObject(dc, font);
    RECT r = {0, 0, width, 0};
    // With DT_CALCRECT nothing is drawn and the rectangle is resized to the text: wrapped text
    // grows downwards, a single line to the right. That is why callers with DT_SINGLELINE can pass
    // a width of 0. Unless format holds DT_NOPREFIX, an ampersand marks the access key and takes
    // no width, so "&Open" measures as "Open".
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    return {r.right - r.left, r.bottom - r.top};
}

// Asks for an icon first and for a bitmap only when there is none. A button without either gives 0
// x 0, which lc_checkButton takes as no picture.
SIZE lc_imageSize(HWND button)
{
    SIZE size = {0, 0};
    if (HANDLE icon = reinterpret_cast<HANDLE>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0))) {
        ICONINFO info = {};
        // GetIconInfo makes new bitmaps for the caller, so both are deleted below; the icon itself
        // stays the button's and must not be destroyed here.
        if (GetIconInfo(static_cast<HICON>(icon), &info)) {
            BITMAP bm = {};
            GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
            // A black-and-white icon has no colour bitmap, and its mask holds two pictures one
            // above the other. A mask of 16 x 32 therefore means an icon of 16 x 16.
            size = {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
        }
    } else if (HANDLE bitmap = reinterpret_cast<HANDLE>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0))) {
        BITMAP bm = {};
        if (GetObjectW(bitmap, sizeof bm, &bm))
            size = {bm.bmWidth, bm.bmHeight};
    }
    return size;
}

// need and have are in the unit of the check: pixels, except for the rows of a drop-down.
void lc_add(std::vector<LayoutFault>& faults, HWND wnd, const wchar_t* kind, const std::wstring& text, int need, int have)
{
    LayoutFault f;
    f.id = GetDlgCtrlID(wnd);
    f.kind = kind;
    f.text = text;
    f.need = need;
    f.have = have;
    faults.push_back(std::move(f));
}

// Fits when the measured size lies within width x height.
void lc_fit(std::vector<LayoutFault>& faults, HWND wnd, const wchar_t* kind, const std::wstring& text, SIZE need,
         int width, int height)
{
    // Height is looked at only when the width fits, so one call adds one fault at most. An exact
    // fit passes: 100 px of text in 100 px is fine, 101 px is a fault.
    if (need.cx > width)
        lc_add(faults, wnd, kind, text, need.cx, width);
    else if (need.cy > height)
        lc_add(faults, wnd, kind, text + L" (height)", need.cy, height);
}

void lc_checkStatic(HWND wnd, HDC dc, std::vector<LayoutFault>& faults)
{
    const LONG style = GetWindowLongW(wnd, GWL_STYLE);
    // The type is a number in the low bits, not a set of flags, so it is masked out and compared
    // whole. Only the types that draw plain text go on; icons, frames and owner-drawn statics have
    // no text to measure here.
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
        return;
    // A path shortened with an ellipsis is meant to be.
    if ((style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS)
        return;
    const std::wstring text = lc_windowText(wnd);
    if (text.empty())
        return;
    RECT rc;
    GetClientRect(wnd, &rc);
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    // The format follows how the static draws. SS_CENTERIMAGE keeps text on one line, as SS_SIMPLE
    // does. SS_LEFTNOWORDWRAP gets neither flag, so its own line breaks still count towards the
    // height but no line is wrapped.
    if (type == SS_SIMPLE || (style & SS_CENTERIMAGE))
        format |= DT_SINGLELINE;
    else if (type != SS_LEFTNOWORDWRAP)
        format |= DT_WORDBREAK;
    // The client width is both the wrapping width and the limit. Wrapped text that is too long
    // thus shows up as a height fault, and as a width fault only when a single word is wider than
    // the control.
    lc_fit(faults, wnd, L"static", text, lc_measure(dc, lc_controlFont(wnd), text, format, rc.right), rc.right, rc.bottom);
}

void lc_checkButton(HWND wnd, HDC dc, std::vector<LayoutFault>& faults)
{
    const LONG style = GetWindowLongW(wnd, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    // Buttons the program paints itself, and those that show only a picture, have no text laid out
    // by Windows.
    if (type == BS_OWNERDRAW || type == BS_USERBUTTON || (style & (BS_BITMAP | BS_ICON)))
        return;
    const std::wstring text = lc_windowText(wnd);
    if (text.empty())
        return;
    RECT rc;
    GetClientRect(wnd, &rc);
    const HFONT font = lc_controlFont(wnd);
    // BS_PUSHLIKE is a flag beside the type: a check box or radio button with it looks like a push
    // button and has no glyph, so it must be measured as a push button.
    const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || (style & BS_PUSHLIKE) ||
                      type == BS_SPLITBUTTON || type == BS_DEFSPLITBUTTON;
    const UINT wrap = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    if (type == BS_GROUPBOX) {
        // The caption starts a little in from the frame's corner and keeps a gap
        // before the frame goes on.
        lc_fit(faults, wnd, L"group box", text, lc_measure(dc, font, text, DT_SINGLELINE, 0), rc.right - 16, rc.bottom);
    } else if (push) {
        // The frame, the focus rectangle and their gaps take 4 px a side; a
        // picture beside the text takes its width and a gap.
        const SIZE image = lc_imageSize(wnd);
        // A button 100 px wide leaves 92 px for text alone, and 100 - 8 - (16 + 4) = 72 px beside
        // a picture of 16 px.
        const int room = rc.right - 8 - (image.cx ? image.cx + 4 : 0);
        lc_fit(faults, wnd, L"button", text, lc_measure(dc, font, text, wrap, room), room, rc.bottom - 4);
    } else {
        // The check glyph (13 px at 96 dpi, as Windows draws it), its gap and the
        // focus rectangle.
        const int glyph = GetSystemMetrics(SM_CXMENUCHECK);
        // With a check mark metric of 15 px, a control 120 px wide leaves 100 px for its text. The
        // same room is the wrapping width for a BS_MULTILINE button.
        const int room = rc.right - glyph - 5;
        const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
        lc_fit(faults, wnd, radio ? L"radio button" : L"check box", text, lc_measure(dc, font, text, wrap, room), room,
            rc.bottom);
    }
}

void lc_checkHeader(HWND wnd, HDC dc, std::vector<LayoutFault>& faults)
{
    const int count = static_cast<int>(SendMessageW(wnd, HDM_GETITEMCOUNT, 0, 0));
    std::vector<std::wstring> texts;
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        wchar_t text[260] = L"";
        HDITEMW item = {};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = text;
        item.cchTextMax = 260;
        if (!SendMessageW(wnd, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
            continue;
        // A column hidden on purpose has no width.
        if (item.cxy <= 0)
            continue;
        // Text and width are added together, after both skips, so that the same index means the
        // same column in both vectors.
        texts.push_back(text);
        widths.push_back(item.cxy);
    }
    // The margin is per side: with an edge of 2 px it is 6, and a column of 100 px has 88 px for
    // its title.
    layoutCheckHeaderItems(dc, lc_controlFont(wnd), texts, widths, 3 * GetSystemMetrics(SM_CXEDGE), GetDlgCtrlID(wnd),
                           faults);
}

void lc_checkTab(HWND wnd, HDC dc, std::vector<LayoutFault>& faults)
{
    const int count = static_cast<int>(SendMessageW(wnd, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[260] = L"";
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 260;
        RECT r;
        // The rectangle is valid only once the second message has succeeded, so the order of these
        // tests matters. A tab without text is passed over.
        if (!SendMessageW(wnd, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) ||
            !SendMessageW(wnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) || !text[0])
            continue;
        // The tab's own padding: 6 px a side.
        lc_fit(faults, wnd, L"tab", text, lc_measure(dc, lc_controlFont(wnd), text, DT_SINGLELINE, 0), r.right - r.left - 12,
            r.bottom - r.top);
    }
}

void lc_checkCombo(HWND wnd, std::vector<LayoutFault>& faults)
{
    const LONG style = GetWindowLongW(wnd, GWL_STYLE);
    // The low two bits hold the combo box type. CBS_SIMPLE, whose list is always open, is left out
    // because it has nothing to drop.
    const LONG type = style & 3;
    if (type != CBS_DROPDOWN && type != CBS_DROPDOWNLIST)
        return;
    RECT dropped = {};
    SendMessageW(wnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    RECT field;
    GetWindowRect(wnd, &field);
    // Index 0 asks for the height of a row in the list, not of the field. The test below also
    // keeps the division from a zero height or an error answer of -1.
    const int itemHeight = static_cast<int>(SendMessageW(wnd, CB_GETITEMHEIGHT, 0, 0));
    if (itemHeight <= 0)
        return;
    // The list hangs below the field and has a border of a pixel a side.
    const int listHeight = (dropped.bottom - dropped.top) - (field.bottom - field.top) - 2;
    // Only whole rows count. A dropped height of 221 px with a field of 23 px leaves 196 px for
    // the list, and rows of 16 px make that 12.
    const int rows = listHeight / itemHeight;
    const int count = static_cast<int>(SendMessageW(wnd, CB_GETCOUNT, 0, 0));
    // A list with fewer items than kLayoutDropRows needs to show only those, while an empty one is
    // held to the full kLayoutDropRows.
    const int want = count > 0 ? std::min(count, kLayoutDropRows) : kLayoutDropRows;
    if (rows < want)
        lc_add(faults, wnd, L"drop-down", lc_windowText(wnd), want, rows);
}

// The list window QLISTWND of TavApi draws its own header: each column's
// title in the default GUI font (unless the program chose another) with
// 4 px a side; the titles of lists whose columns stand under group columns
// are left to their own tests. Every record's cells are written in the
// default GUI font from the column's left and cut at 4 px less than its
// width: a cell text wider than that loses its end.
void lc_checkListWindow(HWND wnd, HDC dc, std::vector<LayoutFault>& faults)
{
    // This only looks the DLL up, without loading it or taking a reference, so there is nothing to
    // free. If it is not in the process, the window is left unchecked.
    HMODULE api = GetModuleHandleW(L"TavApi.dll");
    if (!api)
        return;
    using Count = int (*)(HWND);
    using Info = int (*)(HWND, int32_t, int32_t*, wchar_t*, wchar_t*, uint32_t*);
    using Cell = int (*)(HWND, int32_t, int32_t, RECT*);
    using CellText = int (*)(HWND, int32_t, int32_t, int32_t, wchar_t*, int32_t);
    const auto count = reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(api, "qlw_get_nmb_of_columns")));
    const auto info = reinterpret_cast<Info>(reinterpret_cast<void*>(GetProcAddress(api, "qlw_get_column_info_wc")));
    const auto cell = reinterpret_cast<Cell>(reinterpret_cast<void*>(GetProcAddress(api, "qlw_get_cellrect")));
    const auto cellText =
        reinterpret_cast<CellText>(reinterpret_cast<void*>(GetProcAddress(api, "qlw_get_celltext_wc")));
    if (!count || !info || !cell || !cellText)
        return;
    // An answer of 0 from info means the index exists. With 5 columns shown, index 5 must be
    // refused and index 4 accepted for the titles to belong to the columns. If index 5 is accepted
    // the window is not checked at all; if index 4 is refused the titles are skipped and only
    // cells are checked.
    const int columns = count(wnd);
    if (columns <= 0 || info(wnd, columns, nullptr, nullptr, nullptr, nullptr) == 0)
        return;
    // Fewer top columns than shown ones: the titles are those of groups.
    const bool grouped = info(wnd, columns - 1, nullptr, nullptr, nullptr, nullptr) != 0;
    // The first record shown, found by any column shown: a list scrolled
    // sideways has no place for its first columns.
    int record = 0;
    RECT r;
    // Leaves the rectangle of the cell it found in r, which the loop over the columns below fills
    // anew for each column.
    auto shown = [&](int rec) {
        for (int c = 0; c < columns; ++c)
            if (cell(wnd, rec, c, &r) == 0)
                return true;
        return false;
    };
    // The limit keeps the search finite for a list that shows no record.
    while (record < 10000 && !shown(record))
        ++record;
    RECT client;
    GetClientRect(wnd, &client);
    std::vector<std::wstring> texts;
    std::vector<int> widths;
    std::vector<std::pair<int, int>> shownColumns;  // column, width
    for (int c = 0; c < columns; ++c) {
        wchar_t title1[80] = L"", title2[80] = L"";
        if ((!grouped && info(wnd, c, nullptr, title1, title2, nullptr) != 0) || cell(wnd, record, c, &r) != 0)
            continue;
        // Columns without width, or starting beyond the right edge of the window, are left out of
        // both the title and the cell checks.
        if (r.right <= r.left || r.left >= client.right)
            continue;
        shownColumns.emplace_back(c, r.right - r.left + 2);
        if (grouped)
            continue;
        // Both title lines go in as texts of their own under the same width; an empty one is
        // skipped in layoutCheckHeaderItems.
        for (const wchar_t* title : {title1, title2}) {
            texts.push_back(title);
            widths.push_back(r.right - r.left + 2);
        }
    }
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    layoutCheckHeaderItems(dc, font, texts, widths, 2, GetDlgCtrlID(wnd), faults);
    wchar_t text[260] = L"";
    // Reading column 0 serves as the test for the end: a negative answer means no such record. The
    // loop therefore also covers records that are scrolled out of view, using the column widths
    // found above.
    for (int rec = 0; rec < 10000 && cellText(wnd, rec, 0, 0, text, 260) >= 0; ++rec)
        for (const auto& [column, width] : shownColumns)
            for (int line = 0; line < 2; ++line) {
                if (cellText(wnd, rec, column, line, text, 260) != 0 || !text[0])
                    continue;
                const SIZE need = lc_measure(dc, font, text, DT_SINGLELINE | DT_NOPREFIX, 0);
                // A cell rectangle of 98 px was stored as a width of 100, which leaves 96 px: text
                // of 97 px is a fault.
                if (need.cx > width - 4)
                    lc_add(faults, wnd, L"cell", L"record " + std::to_wstring(rec) + L": " + text, need.cx, width - 4);
            }
}

// The index-th field of a text split at separator (empty past the last).
std::wstring lc_field(const std::wstring& text, wchar_t separator, int index)
{
    // For "a|b|c" and index 1, the start moves from 0 to 2 and the end is found at 3, which gives
    // "b"; index 3 runs out of separators and gives an empty text. After a separator at the very
    // end the start equals the length, which substr still accepts.
    size_t at = 0;
    for (int i = 0; i < index; ++i) {
        at = text.find(separator, at);
        if (at == std::wstring::npos)
            return {};
        ++at;
    }
    const size_t end = text.find(separator, at);
    return text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
}

// The list-box header GWLBHDR of the helpers: each column's title lines
// centred in the column, and every item of the owner-drawn list box under
// it (the header's id - 1), each field's lines written 2 px into its column
// and shortened with a closing mark unless narrower than the column less
// 2 px. Both in the header's font.
void lc_checkListBoxHeader(HWND wnd, HDC dc, std::vector<LayoutFault>& faults)
{
    // The header keeps a pointer to its data in its window memory. It is null until set, and the
    // column count is checked before it serves as an index into positions.
    const auto* h = reinterpret_cast<const gwlbheader*>(GetWindowLongPtrW(wnd, 0));
    if (!h || h->ncolumns <= 0 || h->ncolumns > GW_LBHDR_MAX_COLUMNS)
        return;
    const HFONT font = h->guifont || !h->font ? static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)) : h->font;
    RECT header;
    GetClientRect(wnd, &header);
    // The length is bounded by the size of the array, so a title that fills it without a
    // terminator is not read past its end.
    const std::wstring titles(h->title, wcsnlen(h->title, GW_LBHDR_TITLE_SIZE));
    // A column ends where the next begins, and the last one at the edge passed in. That edge
    // differs between header and list, as a scroll bar narrows the list's client area. Positions 0
    // and 80 with an edge at 200 give widths of 80 and 120.
    const auto columnEnd = [h](int i, int right) { return i + 1 < h->ncolumns ? h->positions[i + 1] : right; };
    for (int i = 0; i < h->ncolumns; ++i)
        for (int line = 0; line < 2; ++line) {
            // Split first by column, then by line: in Name|Size\KB, column 1 has the lines "Size"
            // and "KB".
            const std::wstring title = lc_field(lc_field(titles, L'|', i), L'\\', line);
            const int width = columnEnd(i, header.right) - h->positions[i];
            const SIZE need = lc_measure(dc, font, title, DT_SINGLELINE | DT_NOPREFIX, 0);
            if (!title.empty() && need.cx > width)
                lc_add(faults, wnd, L"header", title, need.cx, width);
        }
    HWND list = GetDlgItem(GetParent(wnd), GetDlgCtrlID(wnd) - 1);
    if (!list)
        return;
    RECT client;
    GetClientRect(list, &client);
    const int items = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int item = 0; item < items; ++item) {
        std::wstring text;
        const int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0));
        // Skips empty items and the error answer of -1, which would otherwise become a buffer
        // size.
        if (length <= 0)
            continue;
        // The header's flag tells how the items' text is stored. Narrow text is fetched as bytes
        // and converted from the ANSI code page; it never yields more wide characters than it had
        // bytes, so a buffer of the same count holds it.
        if (h->widetext) {
            text.assign(static_cast<size_t>(length) + 1, L'\0');
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
        } else {
            std::string narrow(static_cast<size_t>(length) + 1, '\0');
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(narrow.data()));
            text.assign(narrow.size(), L'\0');
            MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, text.data(), static_cast<int>(text.size()));
        }
        text.resize(wcslen(text.c_str()));
        for (int i = 0; i < h->ncolumns; ++i)
            for (int line = 0; line < 2; ++line) {
                const std::wstring field = lc_field(lc_field(text, GW_LBHDR_FIELD_SEP, i), GW_LBHDR_LINE_SEP, line);
                const int width = columnEnd(i, client.right) - h->positions[i] - 2;
                const SIZE need = lc_measure(dc, font, field, DT_SINGLELINE | DT_NOPREFIX, 0);
                // Unlike a title, a field must be strictly narrower than its room. A column of 80
                // px gives a width of 78: text of 77 px passes, and text of 78 px is reported as
                // having 77. Fields under three characters are not checked. The fault carries the
                // id of the list, not of the header.
                if (field.size() >= 3 && need.cx >= width)
                    lc_add(faults, list, L"cell", L"item " + std::to_wstring(item) + L": " + field, need.cx,
                           width - 1);
            }
    }
}

BOOL CALLBACK lc_collectChild(HWND wnd, LPARAM lp)
{
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
    // FALSE would end the enumeration after the first window.
    return TRUE;
}

} // namespace

// Works from texts and widths alone and asks no window, so it takes the id as a number and fills
// the fault itself instead of through lc_add. Where the vectors differ in length, the shorter one
// sets the end.
void layoutCheckHeaderItems(HDC dc, HFONT font, const std::vector<std::wstring>& texts, const std::vector<int>& widths,
                            int margin, int id, std::vector<LayoutFault>& faults)
{
    for (size_t i = 0; i < texts.size() && i < widths.size(); ++i) {
        if (texts[i].empty())
            continue;
        const SIZE need = lc_measure(dc, font, texts[i], DT_SINGLELINE | DT_NOPREFIX, 0);
        if (need.cx > widths[i] - 2 * margin) {
            LayoutFault f;
            f.id = id;
            f.kind = L"header";
            f.text = texts[i];
            f.need = need.cx;
            f.have = widths[i] - 2 * margin;
            faults.push_back(std::move(f));
        }
    }
}

void layoutCheckControl(HWND control, std::vector<LayoutFault>& faults)
{
    // One device context serves the whole check and is released here, so the checkers can return
    // early without releasing anything.
    HDC dc = GetDC(control);
    // Window class names are not case-sensitive, hence the comparison. A control of a class not
    // named below adds no fault.
    const std::wstring cls = lc_className(control);
    if (_wcsicmp(cls.c_str(), L"Static") == 0)
        lc_checkStatic(control, dc, faults);
    else if (_wcsicmp(cls.c_str(), L"Button") == 0)
        lc_checkButton(control, dc, faults);
    else if (_wcsicmp(cls.c_str(), WC_HEADERW) == 0)
        lc_checkHeader(control, dc, faults);
    else if (_wcsicmp(cls.c_str(), WC_TABCONTROLW) == 0)
        lc_checkTab(control, dc, faults);
    else if (_wcsicmp(cls.c_str(), L"ComboBox") == 0)
        lc_checkCombo(control, faults);
    else if (_wcsicmp(cls.c_str(), L"QLISTWND") == 0)
        lc_checkListWindow(control, dc, faults);
    else if (_wcsicmp(cls.c_str(), L"GWLBHDR") == 0)
        lc_checkListBoxHeader(control, dc, faults);
    ReleaseDC(control, dc);
}

std::vector<HWND> childWindows(HWND parent)
{
    std::vector<HWND> children;
    // EnumChildWindows also walks the children of children, so controls on nested pages are
    // included, but not the parent itself.
    EnumChildWindows(parent, lc_collectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// Visibility is not tested, so hidden controls are checked like the others.
std::vector<LayoutFault> layoutCheckChildren(HWND parent)
{
    std::vector<LayoutFault> faults;
    for (HWND child : childWindows(parent))
        layoutCheckControl(child, faults);
    return faults;
}

// A fault reads like: id 101 button "Open" needs 80 px, has 72.
std::string describe(const LayoutFault& fault)
{
    auto narrow = [](const std::wstring& w) {
        // The length of -1 makes the count include the terminator, which the resize below removes
        // so that it does not end up inside the joined text. If the conversion fails, n is 0 and
        // the one zero byte gives an empty string.
        const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string s(static_cast<size_t>(n > 0 ? n : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
        s.resize(strlen(s.c_str()));
        return s;
    };
    const char* unit = fault.kind == L"drop-down" ? " rows" : " px";
    return "id " + std::to_string(fault.id) + " " + narrow(fault.kind) + " \"" + narrow(fault.text) + "\" needs " +
           std::to_string(fault.need) + unit + ", has " + std::to_string(fault.have);
}

// One indented line per fault; without faults the text is empty.
std::string describe(const std::vector<LayoutFault>& faults)
{
    std::string text;
    for (const LayoutFault& f : faults)
        text += "  " + describe(f) + "\n";
    return text;
}

} // namespace tavtest
