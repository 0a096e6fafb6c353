/*
 * Lets the user edit the update reminder in a modal dialog working on a local copy of the profile.
 * The copy is loaded from the registry or from defaults, its address travels to the dialog
 * procedure through the init parameter, and the window keeps it for later messages. Only a
 * confirmed dialog leads to a new reminder date and a registry write, so cancelling drops the
 * changes.
 */
#include "app_updsettings.h"

#include <string>

#include "app_dialogs.h"
#include "app_settings.h"
#include "app_update.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"

namespace app_updsettings_detail {

struct SettingsState {
    upd_profiletype profile;
    bool filling;
};

void show_status(HWND dlg, const SettingsState& state)
{
    CheckDlgButton(dlg, 100, state.profile.status == 1 ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg, 101), state.profile.status == 1);
}

INT_PTR CALLBACK settings_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, hence the check under WM_COMMAND.
    SettingsState* state = reinterpret_cast<SettingsState*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<SettingsState*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        // Filling the number field sends EN_CHANGE just as typing does; the flag keeps that from
        // enabling OK before the user has changed anything.
        state->filling = true;
        app_dlg_caption(dlg, 3022, "Update Reminder");
        app_dlg_item_text(dlg, 161, 3024, "Use reminder:");
        app_dlg_item_text(dlg, 162, 3026, "Reminder interval:");
        app_dlg_item_text(dlg, 1, 2001, "OK");
        app_dlg_item_text(dlg, 2, 2002, "Cancel");
        gwdlg_limit_number(dlg, 101);
        SetDlgItemInt(dlg, 101, static_cast<UINT>(state->profile.daysBetween), FALSE);
        show_status(dlg, *state);
        EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
        state->filling = false;
        return TRUE;
    }
    case WM_COMMAND:
        if (!state)
            break;
        switch (LOWORD(wp)) {
        case 100:
            if (state->filling)
                return TRUE;
            // The profile, not the control, holds the truth: the click flips status and
            // show_status then sets the check mark and the interval field from it.
            state->profile.status = state->profile.status == 1 ? 0 : 1;
            show_status(dlg, *state);
            EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
            return TRUE;
        case 101:
            if (HIWORD(wp) == EN_CHANGE && !state->filling)
                EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
            return TRUE;
        case IDOK: {
            int16_t days = 0;
            char label[100] = "";
            gwdlg_get_text(dlg, 162, label, sizeof label);
            // A number outside 1 to 90 keeps the dialog open with the profile's interval
            // unchanged. This check also applies when the reminder is off.
            if (gwdlg_get_short_named(dlg, 101, label, &days, 1, 90) != 0)
                return TRUE;
            state->profile.daysBetween = days;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace app_updsettings_detail

int upd_settings_dialog(HWND owner)
{
    app_updsettings_detail::SettingsState state = {};
    if (upd_profile_read(&state.profile) != 0)
        upd_profile_defaults(&state.profile);
    // A dialog that could not be created returns something other than IDOK too, and so ends like a
    // cancel.
    if (DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(112), owner,
                        app_updsettings_detail::settings_proc, reinterpret_cast<LPARAM>(&state)) != IDOK)
        return 0;
    upd_profile_set_next(&state.profile, nullptr);
    upd_profile_write(&state.profile);
    return 1;
}
