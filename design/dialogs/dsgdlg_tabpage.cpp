// Labels on a tab control's page show the page beneath their text.
#include "dialogs/dsgdlg_tabpage.h"

#include <commctrl.h>

#include <cwchar>

namespace dsgdlg_tabpage_detail {

bool isClass(HWND wnd, const wchar_t* name)
{
    wchar_t buffer[32] = L"";
    return GetClassNameW(wnd, buffer, 32) > 0 && _wcsicmp(buffer, name) == 0;
}

// The dialog's first visible tab control (in the order of its windows)
// whose page holds the point. Only the dialog's own tab controls are asked
// for: this runs for each label as it paints, and listing every window of
// a large dialog each time made one paint cost thousands of look-ups.
HWND tabUnder(HWND dialog, POINT centre)
{
    for (HWND tab = FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr); tab;
         tab = FindWindowExW(dialog, tab, WC_TABCONTROLW, nullptr)) {
        if (!IsWindowVisible(tab))
            continue;
        RECT page{};
        GetWindowRect(tab, &page);
        TabCtrl_AdjustRect(tab, FALSE, &page);
        if (PtInRect(&page, centre))
            return tab;
    }
    return nullptr;
}

} // namespace dsgdlg_tabpage_detail

INT_PTR dsgdlg_tabpage_ctlcolor(HWND dialog, HDC dc, HWND control)
{
    using namespace dsgdlg_tabpage_detail;
    if (control == nullptr || !isClass(control, WC_STATICW))
        return 0;
    RECT rc{};
    GetWindowRect(control, &rc);
    if (tabUnder(dialog, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}) == nullptr)
        return 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}
