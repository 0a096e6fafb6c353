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
    RECT page{};
    GetWindowRect(child, &page);
    TabCtrl_AdjustRect(child, FALSE, &page);
    if (!PtInRect(&page, search->centre))
        return TRUE;
    search->tab = child;
    return FALSE;
}

} // namespace dsgdlg_tabpage_detail

INT_PTR dsgdlg_tabpage_ctlcolor(HWND dialog, HDC dc, HWND control)
{
    using namespace dsgdlg_tabpage_detail;
    if (control == nullptr || !isClass(control, WC_STATICW))
        return 0;
    RECT rc{};
    GetWindowRect(control, &rc);
    Search search{dialog, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, nullptr};
    EnumChildWindows(dialog, findTab, reinterpret_cast<LPARAM>(&search));
    if (search.tab == nullptr)
        return 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}
