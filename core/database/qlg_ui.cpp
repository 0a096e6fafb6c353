// CQlg: language texts written into dialog items, menus and window titles.
#include "database/qlg.h"

// The setters look the text up first and touch the dialog or menu only when it was found;
// setWndHeader alone writes in either case. Results of the Windows calls are not passed on.
bool CQlg::setDlgItemText(HWND dialog, int itemId, long textId)
{
    CWsz text;
    if (!getText(textId, text))
        return false;
    SetDlgItemTextW(dialog, itemId, text.wsz());
    return true;
}

// One stretch of quick read mode opens the data file once for the whole batch.
bool CQlg::setDlgItemTexts(HWND dialog, idPairType* pairs, int n)
{
    openDiskfile();
    bool all = true;
    // The call stands before "&& all" so that items after a missing text are still set.
    for (int i = 0; pairs && i < n; ++i)
        all = setDlgItemText(dialog, pairs[i].itemId, pairs[i].textId) && all;
    closeDiskfile();
    return all;
}

bool CQlg::setMenuItemText(HMENU menu, int commandId, long textId)
{
    CWsz text;
    if (!getText(textId, text))
        return false;
    // ModifyMenuW replaces the item's id too, so the same command id is passed again.
    ModifyMenuW(menu, static_cast<UINT>(commandId), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(commandId),
                text.wsz());
    return true;
}

bool CQlg::setSubMenuText(HMENU menu, int position, long textId)
{
    CWsz text;
    if (!getText(textId, text))
        return false;
    // With MF_POPUP the submenu handle is part of the item and must be handed back with the new
    // text.
    HMENU sub = GetSubMenu(menu, position);
    ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                reinterpret_cast<UINT_PTR>(sub), text.wsz());
    return true;
}

bool CQlg::setSubSubMenuText(HMENU menu, int position, int subPosition, long textId)
{
    HMENU sub = GetSubMenu(menu, position);
    return sub && setSubMenuText(sub, subPosition, textId);
}

bool CQlg::setWndHeader(HWND window, const wchar_t* prefix, long textId)
{
    CWsz title(prefix);
    CWsz text;
    bool found = getText(textId, text);
    if (found) {
        // Prefix "App" and text "Options" give "App - Options".
        title.cat(L" - ");
        title.cat(text);
    }
    SetWindowTextW(window, title.wsz());
    return found;
}
