// The framed static control: class, record, text and painting.
#include "gwext/gwstatic.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "gwstate.h"

namespace gwstatic_detail {

constexpr char kClassName[] = "GWSTATIC";
// Wide characters a text set through WM_SETTEXT is converted into first.
constexpr int kSetTextSize = 300;

// Null before WM_CREATE, after WM_DESTROY and when the allocation failed. The window must be a
// GWSTATIC, since another class may keep something else in this slot.
gwstatictype* recordOf(HWND wnd)
{
    return reinterpret_cast<gwstatictype*>(GetWindowLongPtrA(wnd, 0));
}

void setText(HWND wnd, gwstatictype* record, const wchar_t* text)
{
    // wcsncpy adds no terminator when the source fills the field. Of 250 characters 200 are
    // copied, and the next line turns the last into the terminator, leaving 199.
    std::wcsncpy(record->text, text, GWSTATIC_TEXT_SIZE);
    record->text[GWSTATIC_TEXT_SIZE - 1] = L'\0';
    // Erasing is needed because the text is drawn transparently and would otherwise lie over the
    // old one.
    InvalidateRect(wnd, nullptr, TRUE);
}

void paint(HWND wnd)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a record; otherwise the area would stay invalid and
    // WM_PAINT would keep coming.
    HDC dc = BeginPaint(wnd, &ps);
    const gwstatictype* record = recordOf(wnd);
    if (record != nullptr) {
        const int saved = SaveDC(dc);
        RECT rc;
        GetClientRect(wnd, &rc);
        if (record->brush != nullptr)
            FillRect(dc, &rc, record->brush);
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        SelectObject(dc, shadow);
        // The frame is one path from the bottom-left corner round and back. LineTo leaves out its
        // end pixel, so the next line draws that corner: top right gets the highlight, while
        // bottom left keeps the shadow.
        MoveToEx(dc, rc.left, rc.bottom - 1, nullptr);
        LineTo(dc, rc.left, rc.top);
        LineTo(dc, rc.right - 1, rc.top);
        SelectObject(dc, light);
        LineTo(dc, rc.right - 1, rc.bottom - 1);
        LineTo(dc, rc.left, rc.bottom - 1);
        const int length = static_cast<int>(std::wcslen(record->text));
        if (length > 0) {
            SelectObject(dc, record->font != nullptr ? static_cast<HGDIOBJ>(record->font) : GetStockObject(DEFAULT_GUI_FONT));
            SetTextAlign(dc, TA_LEFT | TA_TOP);
            SetTextColor(dc, record->color);
            SetBkMode(dc, TRANSPARENT);
            SIZE extent{};
            GetTextExtentPoint32W(dc, record->text, length, &extent);
            // Centred in height: a 24-pixel control with 16-pixel text starts at 4. Long text runs
            // on one line and is clipped at the window's edge.
            TextOutW(dc, 4, (rc.bottom - extent.cy - rc.top) / 2, record->text, length);
        }
        // Takes the pens and the font out of the DC first, as a pen still selected cannot be
        // deleted.
        RestoreDC(dc, saved);
        DeleteObject(shadow);
        DeleteObject(light);
    }
    EndPaint(wnd, &ps);
}

// The class is registered with the ANSI call, so text messages arrive here as char strings and
// Windows converts for wide callers. The record lives from WM_CREATE to WM_DESTROY.
LRESULT CALLBACK wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // The record starts zeroed: black, no font or brush, empty text. A caption given at creation
    // is not taken over.
    case WM_CREATE:
        // Without a record the control draws nothing and ignores texts.
        SetWindowLongPtrA(wnd, 0, reinterpret_cast<LONG_PTR>(new (std::nothrow) gwstatictype{}));
        return 0;
    case WM_DESTROY: {
        gwstatictype* record = recordOf(wnd);
        if (record != nullptr) {
            // Font and brush go with the record, so a handle stored there must not be in use
            // elsewhere.
            gwdeleteobject(record->font);
            gwdeleteobject(record->brush);
            delete record;
            // Later messages then find no record instead of a freed one.
            SetWindowLongPtrA(wnd, 0, 0);
        }
        return 0;
    }
    case WM_SETTEXT: {
        gwstatictype* record = recordOf(wnd);
        if (record == nullptr)
            return FALSE;
        wchar_t wide[kSetTextSize] = L"";
        const char* text = reinterpret_cast<const char*>(lp);
        // A null text clears the control. If the conversion fails, for example because the text
        // exceeds the buffer, what was written is kept and terminated.
        if (text != nullptr && MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kSetTextSize) == 0)
            wide[kSetTextSize - 1] = L'\0';
        setText(wnd, record, wide);
        return TRUE;
    }
    // The text shown is the record's, so reading the window text gives it
    // (also to other processes, which cannot reach the record).
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        const gwstatictype* record = recordOf(wnd);
        // Room for four bytes per wide character, so multi-byte code pages fit too.
        char ansi[4 * GWSTATIC_TEXT_SIZE] = "";
        if (record != nullptr &&
            WideCharToMultiByte(CP_ACP, 0, record->text, -1, ansi, sizeof ansi, nullptr, nullptr) == 0)
            ansi[0] = '\0';
        const size_t length = std::strlen(ansi);
        if (msg == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(length);
        if (wp == 0 || lp == 0)
            return 0;
        // wp counts the terminator: a buffer of 4 takes 3 characters. The test for 0 above must
        // come first, as wp - 1 would wrap round.
        const size_t copied = length < wp - 1 ? length : wp - 1;
        std::memcpy(reinterpret_cast<char*>(lp), ansi, copied);
        reinterpret_cast<char*>(lp)[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_PAINT:
        paint(wnd);
        return 0;
    default:
        return DefWindowProcA(wnd, msg, wp, lp);
    }
}

} // namespace gwstatic_detail

int gwstatic_registerclass(void)
{
    WNDCLASSA wc{};
    // A size change repaints the whole control, because frame and text position depend on it.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = gwstatic_detail::wndproc;
    // The record's pointer (the 32-bit build has the 4 bytes of the original).
    wc.cbWndExtra = sizeof(gwstatictype*);
    wc.hInstance = gwst.instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = gwstatic_detail::kClassName;
    // Registering the same class twice for one instance fails, so a second call gives -1.
    return RegisterClassA(&wc) != 0 ? 0 : -1;
}

gwstatictype* gwstatic_get(HWND wnd)
{
    char name[100];
    if (wnd == nullptr || GetClassNameA(wnd, name, sizeof name) == 0)
        return nullptr;
    // The name is compared before the slot is read, ignoring case as Windows does for class names.
    if (lstrcmpiA(name, gwstatic_detail::kClassName) != 0)
        return nullptr;
    return gwstatic_detail::recordOf(wnd);
}

gwstatictype* gwstatic_get_item(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? gwstatic_get(item) : nullptr;
}

gwstatictype* gwstatic_set_color(HWND dialog, int id, COLORREF color)
{
    gwstatictype* record = gwstatic_get_item(dialog, id);
    if (record != nullptr)
        record->color = color;
    return record;
}

int gwstatic_set_textw(HWND dialog, int id, const wchar_t* text)
{
    HWND item = GetDlgItem(dialog, id);
    gwstatictype* record = item != nullptr ? gwstatic_get(item) : nullptr;
    if (record == nullptr)
        return 0;
    // Writes to the record directly, so characters outside the ANSI code page survive. A null text
    // clears the item and still counts as success.
    gwstatic_detail::setText(item, record, text != nullptr ? text : L"");
    return 1;
}
