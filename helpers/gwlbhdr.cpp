// The list-box header control GWLBHDR: its window class, set-up and refit of
// the columns, painting of the titles, and drawing of list items in columns.
#include "gwlbhdr.h"

#include "gwdlg.h"
#include "gwmem.h"
#include "gwstate.h"
#include "gwstr.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

// Implements a header window that shows column titles and lends its column layout to the
// owner-drawn list box paired with it. The class must be registered before a dialog creates the
// control; WM_CREATE then hangs a heap record on the window and WM_NCDESTROY frees it.
// gwLBheader_init_ext fills the record with title, font, positions and fractions, and a
// GW_LBHDR_REFIT message recomputes positions and font for a new width. gwLBheader_drawitem
// fetches the layout through gwLBheader_getinfo, so it finds the header only when its id is one
// above the list's.
const wchar_t headerClass[] = L"GWLBHDR";

// Longest title of one column, and longest field of a list item, in
// characters.
enum { TITLE_FIELD_CHARS = 127, ITEM_FIELD_CHARS = 201, ANSI_ITEM_CHARS = 300 };

// Courier New is fixed-pitch, so a column of weight w holds about w characters at this width; the
// cell is twice as high as wide.
HFONT fittedFont(int charWidth)
{
    return CreateFontW(2 * charWidth, charWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                       L"Courier New");
}

HFONT drawingFont(const gwlbheader* h)
{
    if (h->guifont == 0 && h->font)
        return h->font;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Deletes the old font, so a handle obtained earlier from gwLBheader_getinfo must not be used
// after a refit.
void refitFont(gwlbheader* h, int32_t width)
{
    if (h->font) {
        DeleteObject(h->font);
        h->font = nullptr;
    }
    if (h->guifont == 0)
        h->font = fittedFont(gwLBheader_charwidth(h, width));
}

int clientWidth(HWND wnd)
{
    RECT r{};
    GetClientRect(wnd, &r);
    return r.right - r.left;
}

int textHeight(HDC dc)
{
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm.tmHeight;
}

void textOut(HDC dc, int x, int y, UINT align, const wchar_t* text)
{
    SetTextAlign(dc, align);
    TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
}

// Field n of text split by separator, at most chars characters; empty when
// the text has no such field.
template <size_t Chars>
struct Field {
    wchar_t text[Chars + 1];
    bool found;
    // The buffer size is passed in bytes: 127 characters and a terminator make 256.
    Field(const wchar_t* source, wchar_t separator, int n)
        : found(gwstr_fieldw(text, source, separator, n, static_cast<int32_t>(sizeof text)) != nullptr)
    {
    }
};

// Next column's position, or the right edge for the last column.
int columnEnd(const int32_t* positions, int32_t count, int i, int right)
{
    return i + 1 < count ? positions[i + 1] : right;
}

void paintHeader(HWND wnd, const gwlbheader* h)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    // RestoreDC puts back the original pen and font before EndPaint, so none of the header's
    // objects stays selected.
    const int saved = SaveDC(dc);
    RECT r;
    GetClientRect(wnd, &r);

    // Light left and top edges and dark right and bottom ones give a raised look; each LineTo goes
    // on from the last point.
    SelectObject(dc, gwsyspen(COLOR_BTNHIGHLIGHT));
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    for (int i = 1; i < h->ncolumns; ++i) {
        const int x = h->positions[i];
        SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
        gwdraw_line(dc, x - 1, r.top, x - 1, r.bottom);
        gwdraw_line(dc, x, r.top, x, r.bottom);
        SelectObject(dc, gwsyspen(COLOR_BTNHIGHLIGHT));
        gwdraw_line(dc, x + 1, r.top, x + 1, r.bottom);
    }

    SelectObject(dc, drawingFont(h));
    SetBkMode(dc, TRANSPARENT);
    const int middle = (r.top + r.bottom) / 2;
    const int height = textHeight(dc);
    for (int i = 0; i < h->ncolumns; ++i) {
        const Field<TITLE_FIELD_CHARS> title(h->title, L'|', i);
        // A backslash splits a title in two lines: Part|Unit\price gives column 1 the lines Unit
        // and price.
        const Field<TITLE_FIELD_CHARS> first(title.text, L'\\', 0);
        const Field<TITLE_FIELD_CHARS> second(title.text, L'\\', 1);
        const int centre = (h->positions[i] + columnEnd(h->positions, h->ncolumns, i, r.right)) / 2;
        if (second.text[0]) {
            textOut(dc, centre, middle, TA_CENTER | TA_BOTTOM, first.text);
            textOut(dc, centre, middle, TA_CENTER | TA_TOP, second.text);
        } else {
            // Bottom alignment half a text height below the middle centres a single line: middle
            // 10 and height 16 give 2 to 18.
            textOut(dc, centre, middle + height / 2, TA_CENTER | TA_BOTTOM, first.text);
        }
    }
    RestoreDC(dc, saved);
    EndPaint(wnd, &ps);
}

void releaseRecord(HWND wnd)
{
    auto* h = reinterpret_cast<gwlbheader*>(GetWindowLongPtrW(wnd, 0));
    if (!h)
        return;
    // The slot is cleared before the record is freed, so a later lookup finds null and not freed
    // memory.
    SetWindowLongPtrW(wnd, 0, 0);
    gwdeleteobject(h->font);
    gwGfree(h);
}

LRESULT CALLBACK headerProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        HGLOBAL handle;
        void* record = gwGmallocH(sizeof(gwlbheader), &handle);
        // Returning -1 from WM_CREATE makes the window's creation fail.
        if (!record)
            return -1;
        SetWindowLongPtrW(wnd, 0, reinterpret_cast<LONG_PTR>(record));
        return 0;
    }
    case WM_NCDESTROY:
        releaseRecord(wnd);
        break;
    case WM_PAINT:
        if (const gwlbheader* h = gwLBheader_record(wnd)) {
            paintHeader(wnd, h);
            return 0;
        }
        break;
    case GW_LBHDR_REFIT:
        if (gwlbheader* h = gwLBheader_record(wnd)) {
            const auto width = static_cast<int32_t>(wp);
            // Positions come from the fractions stored at set-up, not from the previous positions,
            // so repeated refits gather no rounding error. A fraction of 0.25 at width 402 gives
            // 100.5, stored as 101; column 0 stays at 0.
            for (int i = 1; i < h->ncolumns; ++i)
                h->positions[i] = static_cast<int32_t>(std::floor(h->fractions[i] * static_cast<double>(width) + 0.5));
            refitFont(h, width);
            InvalidateRect(wnd, nullptr, TRUE);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

bool isHeader(HWND wnd)
{
    wchar_t name[16] = {};
    // Window class names ignore case, and a longer name cut to 15 characters still cannot match.
    return GetClassNameW(wnd, name, 16) > 0 && lstrcmpiW(name, headerClass) == 0;
}

// Record of a header control; null for a missing control or one without a
// record, and for a control of another class after reporting it.
gwlbheader* headerOf(HWND wnd, const char* otherClassReport)
{
    if (!wnd)
        return nullptr;
    if (!isHeader(wnd)) {
        gwerror(-99, otherClassReport);
        return nullptr;
    }
    return reinterpret_cast<gwlbheader*>(GetWindowLongPtrW(wnd, 0));
}

// Text of a list item, read wide or as ANSI text in the system code page.
std::wstring itemText(HWND list, UINT index, bool wide)
{
    // An empty list box sends an item with index -1 to have its focus drawn.
    if (index == static_cast<UINT>(-1))
        return {};
    if (wide) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
        if (length < 0)
            return {};
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        const LRESULT n = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        // LB_GETTEXTLEN may report more than the text holds, so the count LB_GETTEXT returns
        // decides; the resize also drops the terminator.
        text.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), static_cast<size_t>(length)));
        return text;
    }
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length < 0)
        return {};
    std::string ansi(static_cast<size_t>(length) + 1, '\0');
    LRESULT n = SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(ansi.data()));
    n = n < 0 ? 0 : std::min<LRESULT>(std::min<LRESULT>(n, length), ANSI_ITEM_CHARS);
    // One wide character per byte is enough room; double-byte characters need fewer, and the text
    // is then cut to the number converted.
    std::wstring text(static_cast<size_t>(n), L'\0');
    const int converted = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(n), text.data(), static_cast<int>(n));
    text.resize(static_cast<size_t>(std::max(converted, 0)));
    return text;
}

} // namespace

int gwLBheader_registerclass(void)
{
    WNDCLASSW wc = {};
    // A class registered earlier counts as success, so the function may be called again.
    if (GetClassInfoW(gwst.instance, headerClass, &wc))
        return 0;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = headerProc;
    wc.cbWndExtra = sizeof(gwlbheader*);
    wc.hInstance = gwst.instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = headerClass;
    return RegisterClassW(&wc) ? 0 : -1;
}

gwlbheader* gwLBheader_record(HWND header)
{
    if (!header || !isHeader(header))
        return nullptr;
    return reinterpret_cast<gwlbheader*>(GetWindowLongPtrW(header, 0));
}

int gwLBheader_charwidth(const gwlbheader* header, int32_t width)
{
    int baseUnit = 0;
    gwdlg_baseunits(&baseUnit, nullptr);
    if (!header || header->totalweight <= 0)
        return std::max(baseUnit, 1);
    // Each column gives up 4 pixels before the rest is shared. Width 270 with 5 columns and total
    // weight 50 gives 250 / 50 = 5, used unless the base unit is smaller; the result is at least
    // 1.
    const int fitted = (width - 4 * header->ncolumns) / header->totalweight;
    return std::max(std::min(baseUnit, fitted), 1);
}

int gwLBheader_init_ext(HWND dlg, int id, const wchar_t* title, const uint8_t* weights, int32_t count,
                        int guifont, int widetext)
{
    if (count > GW_LBHDR_MAX_COLUMNS) {
        gwerror(-99, "Too many listboxheadercolumns in gwLBheader_init_ext()");
        return -1;
    }
    if (count < 0 || (count > 0 && !weights))
        return -1;
    HWND wnd = GetDlgItem(dlg, id);
    gwlbheader* h = headerOf(wnd, "Non-compatible listboxheaderclass in gwLBheader_init_ext()");
    if (!h)
        return -1;

    h->guifont = guifont ? 1 : 0;
    h->widetext = widetext ? 1 : 0;
    h->ncolumns = count;
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += weights[i];
    h->totalweight = static_cast<int16_t>(total);

    const int width = clientWidth(wnd);
    // Comes after ncolumns and totalweight, because the font's character width is worked out from
    // both.
    refitFont(h, width);

    const double unit = total > 0 ? static_cast<double>(width - 4 * count) / total : 0.0;
    double sum = 0;
    h->positions[0] = 0;
    h->fractions[0] = 0;
    for (int i = 1; i < count; ++i) {
        // The sum stays unrounded and only the stored position is rounded. Weights 10, 20, 20 at
        // width 262 give unit 5 and positions 0, 54 and 158.
        sum += weights[i - 1] * unit + 4;
        h->positions[i] = static_cast<int32_t>(std::floor(sum + 0.5));
        h->fractions[i] = width > 0 ? static_cast<float>(sum / width) : 0.0f;
    }
    // Zeroing all of the title keeps a terminator after the longest copy, and a null title shows
    // none.
    std::wmemset(h->title, 0, GW_LBHDR_TITLE_SIZE);
    if (title)
        std::wcsncpy(h->title, title, GW_LBHDR_TITLE_SIZE - 1);
    InvalidateRect(wnd, nullptr, TRUE);
    return 0;
}

int gwLBheader_init(HWND dlg, int id, const wchar_t* title, const uint8_t* weights, int32_t count)
{
    return gwLBheader_init_ext(dlg, id, title, weights, count, 1, 1);
}

int gwLBheader_getinfo(HWND dlg, int id, int32_t* positions, int32_t* count, HFONT* font, int32_t* wide)
{
    // Outputs are emptied first, so a failed call leaves no columns; positions must have room for
    // GW_LBHDR_MAX_COLUMNS entries.
    if (positions)
        std::fill(positions, positions + GW_LBHDR_MAX_COLUMNS, 0);
    if (count)
        *count = 0;
    if (font)
        *font = nullptr;
    if (wide)
        *wide = 0;
    HWND wnd = GetDlgItem(dlg, id);
    const gwlbheader* h = headerOf(wnd, "Non-compatible listboxheaderclass in gwLBheader_getinfo()");
    if (!h)
        return -1;

    // The list box's items are drawn in its client area, one border pixel
    // inside its window.
    int shift = 0;
    RECT header, list;
    // The list box is expected under the id just below the header's; without one the positions
    // stay unshifted.
    if (HWND box = GetDlgItem(dlg, id - 1); box && GetWindowRect(box, &list) && GetWindowRect(wnd, &header))
        shift = header.left - list.left - 1;
    if (positions)
        for (int i = 0; i < h->ncolumns; ++i)
            positions[i] = i == 0 ? h->positions[0] : h->positions[i] + shift;
    if (count)
        *count = h->ncolumns;
    if (font)
        *font = drawingFont(h);
    if (wide)
        *wide = h->widetext;
    return 0;
}

void gwLBheader_drawitem(HWND dlg, const DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_LISTBOX)
        return;
    HDC dc = item->hDC;
    const RECT r = item->rcItem;
    // The inversion and focus frame at the end work on the pixels already there, so each call
    // starts from a plain background.
    FillRect(dc, &r, gwsysbrush(COLOR_WINDOW));

    int32_t positions[GW_LBHDR_MAX_COLUMNS];
    int32_t count = 0, wide = 0;
    HFONT font = nullptr;
    // Without a header count stays 0, and only the background, row lines and state marks are
    // drawn.
    gwLBheader_getinfo(dlg, static_cast<int>(item->CtlID) + 1, positions, &count, &font, &wide);
    const std::wstring text = itemText(item->hwndItem, item->itemID, wide != 0);

    const int saved = SaveDC(dc);
    gwselectobject(dc, font);
    SelectObject(dc, gwsyspen(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    const int height = textHeight(dc);
    // One separator anywhere puts every column in two-line layout, so first lines share one height
    // across the row.
    const bool twoLines = text.find(static_cast<wchar_t>(GW_LBHDR_LINE_SEP)) != std::wstring::npos;
    // Equal space above, between and below the two lines: a row of 40 with height 14 leaves 4.
    const int gap = (r.bottom - r.top - 2 * height) / 3;
    const int single = (r.top + r.bottom) / 2 - height / 2;

    for (int i = 0; i < count; ++i) {
        const int x = positions[i];
        if (i > 0)
            gwdraw_line(dc, x, r.top - 1, x, r.bottom + 1);
        Field<ITEM_FIELD_CHARS> field(text.c_str(), GW_LBHDR_FIELD_SEP, i);
        Field<ITEM_FIELD_CHARS> first(field.text, GW_LBHDR_LINE_SEP, 0);
        Field<ITEM_FIELD_CHARS> second(field.text, GW_LBHDR_LINE_SEP, 1);
        const int width = columnEnd(positions, count, i, r.right) - x - 2;
        gwtext_fit(dc, first.text, width);
        gwtext_fit(dc, second.text, width);
        if (twoLines) {
            textOut(dc, x + 2, r.top + gap, TA_LEFT | TA_TOP, first.text);
            textOut(dc, x + 2, r.bottom - gap, TA_LEFT | TA_BOTTOM, second.text);
        } else {
            textOut(dc, x + 2, single, TA_LEFT | TA_TOP, first.text);
        }
    }
    gwdraw_line(dc, r.left, r.top, r.right, r.top);
    gwdraw_line(dc, r.left, r.bottom, r.right, r.bottom);
    RestoreDC(dc, saved);

    if (item->itemState & ODS_SELECTED) {
        const RECT inverted{r.left + 1, r.top + 2, r.right - 1, r.bottom - 1};
        InvertRect(dc, &inverted);
    }
    if (item->itemState & ODS_FOCUS) {
        const RECT focus{r.left, r.top + 1, r.right, r.bottom};
        DrawFocusRect(dc, &focus);
    }
}

void gwtext_fit(HDC dc, wchar_t* text, int32_t width)
{
    if (!text)
        return;
    int n = static_cast<int>(std::wcslen(text));
    if (n < 3)
        return;
    const int length = n;
    SIZE size{};
    // Stops at two characters however narrow the column, or when measuring fails.
    while (n > 2 && GetTextExtentPoint32W(dc, text, n, &size) && size.cx >= width)
        --n;
    if (n < length) {
        // The last character kept gives way to the mark: Quantity with room for five becomes
        // Quan>.
        text[n] = 0;
        text[n - 1] = L'>';
    }
}
