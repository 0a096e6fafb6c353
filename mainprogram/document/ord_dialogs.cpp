/*
 * Runs two modal dialogs that hand back their results in different ways. The copies dialog ends
 * with the number itself as its result and keeps it as the start value of the next run. The
 * position dialog ends with IDOK or IDCANCEL and returns the index through a structure on its
 * caller's stack, which the dialog procedure reaches through the window's user data.
 */
#include "ord_dialogs.h"

#include <cstdio>
#include <cwchar>

#include "app_dialogs.h"
#include "gwdlg.h"
#include "gwlbhdr.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "ord_document.h"

namespace ord_dialogs_detail {

// first and last are document indexes, both included in the list. chosen stays -1 until a position
// is accepted.
struct positionchoicetype {
    int32_t first;
    int32_t last;
    int32_t refused;
    int32_t chosen;
};

// Both dialogs ignore commands that arrive while one of theirs runs (a
// message box of the range check pumps messages).
bool& busy()
{
    static bool flag = false;
    return flag;
}

INT_PTR CALLBACK copies_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        qlg_setdlgname_wsz(dlg, 2902);
        app_dlg_item_text(dlg, 163, 2904, "Nmb of copies:");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        gwdlg_set_short(dlg, 101, ord_copies_kept(), 0);
        return TRUE;
    case WM_COMMAND:
        if (busy())
            return TRUE;
        if (LOWORD(wp) == IDOK) {
            busy() = true;
            // The label is read back from the dialog so that the range check can name the field in
            // the language shown.
            int16_t value = 0;
            char label[100] = "";
            gwdlg_get_text(dlg, 163, label, sizeof label);
            const int rc = gwdlg_get_short_named(dlg, 101, label, &value, 1, 100);
            busy() = false;
            if (rc == 0) {
                ord_copies_kept() = value;
                // The accepted value is 1 to 100, so it cannot be mistaken for the -1 of Cancel or
                // for a dialog that failed to open.
                EndDialog(dlg, value);
            }
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, -1);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

void take_position(HWND dlg, positionchoicetype* choice)
{
    const LRESULT item = SendDlgItemMessageW(dlg, 101, LB_GETCURSEL, 0, 0);
    // List items count from 0 at position first: with first 3, item 2 is index 5, shown as P6.
    // This holds as long as the list keeps the order in which the items were added.
    const int32_t index = item == LB_ERR ? -1 : choice->first + static_cast<int32_t>(item);
    // With nothing selected, or the refused position selected, the dialog stays open and the focus
    // returns to the list.
    if (index < 0 || index == choice->refused) {
        SetFocus(GetDlgItem(dlg, 101));
        return;
    }
    choice->chosen = index;
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK position_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, so a message that comes earlier must not
    // use it.
    auto* choice = reinterpret_cast<positionchoicetype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        choice = reinterpret_cast<positionchoicetype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        qlg_setdlgname_wsz(dlg, 2912);
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        wchar_t title[200] = L"";
        qlg_copy_wsz_def(title, 2914, sizeof title, "Code|Description");
        const uint8_t weights[2] = {6, 30};
        gwLBheader_init(dlg, 102, title, weights, 2);
        ord_documenttype* doc = ord_document();
        for (int32_t i = choice->first; i <= choice->last; ++i) {
            const ord_positiontype* pos = ord_pos_at(doc, i);
            wchar_t name[64] = L"";
            if (pos)
                MultiByteToWideChar(CP_ACP, 0, pos->name, -1, name, 64);
            wchar_t item[128];
            std::swprintf(item, 128, L"P%d%lc%ls", i + 1, static_cast<wint_t>(GW_LBHDR_FIELD_SEP), name);
            SendDlgItemMessageW(dlg, 101, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // OK stays disabled until the first selection change, as the list starts with nothing
        // selected.
        EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
        return TRUE;
    }
    // Windows sends this before WM_INITDIALOG for an owner-drawn list, so the height comes from
    // the dialog base units and not from choice.
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        m->itemHeight = HIWORD(GetDialogBaseUnits()) + 2;
        return TRUE;
    }
    case WM_DRAWITEM:
        gwLBheader_drawitem(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (busy() || !choice)
            return TRUE;
        if (LOWORD(wp) == 101 && HIWORD(wp) == LBN_SELCHANGE) {
            EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
            return TRUE;
        }
        if (LOWORD(wp) == IDOK || (LOWORD(wp) == 101 && HIWORD(wp) == LBN_DBLCLK)) {
            take_position(dlg, choice);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace ord_dialogs_detail

int16_t& ord_copies_kept()
{
    static int16_t copies = 1;
    return copies;
}

int ord_copies_dialog(HWND owner)
{
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(270), owner,
                                       ord_dialogs_detail::copies_proc, 0);
    // Cancel and a dialog that could not be made both come out as -1.
    return rc > 0 ? static_cast<int>(rc) : -1;
}

int32_t ord_select_position_dlg(HWND owner, int32_t first, int32_t last, int32_t refused)
{
    // The structure may live on the stack because DialogBoxParamW returns only after the dialog
    // has ended.
    ord_dialogs_detail::positionchoicetype choice = {first, last, refused, -1};
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(275), owner,
                                       ord_dialogs_detail::position_proc, reinterpret_cast<LPARAM>(&choice));
    return rc == IDOK ? choice.chosen : -1;
}
