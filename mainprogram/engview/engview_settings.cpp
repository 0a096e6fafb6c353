// Dialog 550: view settings of the engineer view.
#include "engview_settings.h"

#include <stdint.h>

#include "app_dialogs.h"
#include "app_settings.h"
#include "app_statusbar.h"
#include "engview_view.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"

namespace engview_settings_detail {

// Edits a single number, how many columns the right list shows, in a modal dialog. Opening fills
// the field from the view; OK checks the entry, applies it to the view, stores it for the view's
// kind and closes, while a rejected entry keeps the dialog open. The calling function refreshes
// the status bar only after OK.
INT_PTR CALLBACK settings_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        qlg_setdlgname_wsz(dlg, 9402);
        app_dlg_item_text(dlg, 102, 9404, "Right list visible column count:");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        gwdlg_set_short(dlg, 101, static_cast<int16_t>(engview().visible_columns()), 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const int16_t most = static_cast<int16_t>(engview_list_columns(&engview().columns(), 1));
            int16_t value = 0;
            char label[100] = "";
            // The label is read back from the dialog so that the check gets the field's name as
            // the user sees it.
            gwdlg_get_text(dlg, 102, label, sizeof label);
            if (gwdlg_get_short_named(dlg, 101, label, &value, 2, most) != 0)
                return TRUE;
            engview().set_visible_columns(value);
            app_regset_engview_columns(engview().kind(), value);
            EndDialog(dlg, IDOK);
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

} // namespace engview_settings_detail

int engview_settings_dialog(HWND owner)
{
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(550), owner,
                                       engview_settings_detail::settings_proc, 0);
    // A dialog that could not be created returns 0 or -1, so it ends here like a cancel.
    if (rc != IDOK)
        return -1;
    app_update_statusbar(owner);
    return 0;
}
