// Labels on a tab control's page take the page's colour.
#include "dialogs/dsgdlg_tabpage.h"

#include <commctrl.h>

#include <cwchar>

namespace dsgdlg_tabpage_detail {

// One brush for the page colour in use; remade when the colour changes.
class PageBrush {
public:
    PageBrush() = default;
    PageBrush(const PageBrush&) = delete;
    PageBrush& operator=(const PageBrush&) = delete;
    ~PageBrush() { release(); }
    HBRUSH get(COLORREF color)
    {
        if (brush_ == nullptr || color != color_) {
            release();
            brush_ = CreateSolidBrush(color);
            color_ = color;
        }
        return brush_;
    }

private:
    void release()
    {
        if (brush_ != nullptr)
            DeleteObject(brush_);
        brush_ = nullptr;
    }
    HBRUSH brush_ = nullptr;
    COLORREF color_ = CLR_INVALID;
};

bool isClass(HWND wnd, const wchar_t* name)
{
    wchar_t buffer[32] = L"";
    return GetClassNameW(wnd, buffer, 32) > 0 && _wcsicmp(buffer, name) == 0;
}

// Static texts and group boxes: the controls that paint a background of
// their own around a label.
bool isLabel(HWND control)
{
    if (isClass(control, WC_STATICW))
        return true;
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    return isClass(control, WC_BUTTONW) && (style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The page of `tab` in screen coordinates.
RECT pageRect(HWND tab)
{
    RECT page{};
    GetWindowRect(tab, &page);
    TabCtrl_AdjustRect(tab, FALSE, &page);
    return page;
}

struct Search {
    HWND dialog;
    POINT centre;
    HWND tab;
};

BOOL CALLBACK findTab(HWND child, LPARAM lp)
{
    Search* search = reinterpret_cast<Search*>(lp);
    if (GetParent(child) != search->dialog || !IsWindowVisible(child) || !isClass(child, WC_TABCONTROLW))
        return TRUE;
    const RECT page = pageRect(child);
    if (!PtInRect(&page, search->centre))
        return TRUE;
    search->tab = child;
    return FALSE;
}

} // namespace dsgdlg_tabpage_detail

COLORREF dsgdlg_tabpage_color(HWND tab)
{
    RECT client{};
    GetClientRect(tab, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return CLR_INVALID;
    RECT page = client;
    TabCtrl_AdjustRect(tab, FALSE, &page);
    HDC screen = GetDC(tab);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(tab, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The control alone, drawn as it would be on screen: its background
    // first, then its tabs and page.
    SendMessageW(tab, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    SendMessageW(tab, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    // Just inside the page's frame, where no tab or picture reaches.
    const COLORREF color = GetPixel(memory, (page.left + page.right) / 2, page.top + (page.bottom - page.top) / 2);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return color;
}

INT_PTR dsgdlg_tabpage_ctlcolor(HWND dialog, HDC dc, HWND control)
{
    using namespace dsgdlg_tabpage_detail;
    if (control == nullptr || !isLabel(control))
        return 0;
    RECT rc{};
    GetWindowRect(control, &rc);
    Search search{dialog, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, nullptr};
    EnumChildWindows(dialog, findTab, reinterpret_cast<LPARAM>(&search));
    if (search.tab == nullptr)
        return 0;
    const COLORREF color = dsgdlg_tabpage_color(search.tab);
    if (color == CLR_INVALID)
        return 0;
    static PageBrush brush;
    SetBkColor(dc, color);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<INT_PTR>(brush.get(color));
}
