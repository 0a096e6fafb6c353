// The collar distance dialog (402): one distance with an edit field and a
// slider over its limits.
#include <commctrl.h>

#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "hoods/hood_dialogs.h"
#include "hoods/hood_dlgshared.h"
#include "hoods/hood_ids.h"
#include "language/qlg_texts.h"

namespace hood_distance_detail {

// The limits and the value of one dialog run; the record lives on the stack of
// hood_collar_distance_dialog.
struct DistanceState {
    int16_t lower, upper, value;
};
// Points at the state of the open dialog. hood_dialog_run sets it before the dialog starts and
// puts the former pointer back afterwards.
DistanceState* distanceState = nullptr;

// If writing the field raises EN_CHANGE, editToSlider sets the slider to the same position.
// TBM_SETPOS sends no WM_HSCROLL, so the two do not keep calling one another.
void sliderToEdit(HWND dlg)
{
    const LRESULT pos = SendDlgItemMessageW(dlg, IDC_HD_SLIDER, TBM_GETPOS, 0, 0);
    gwdlg_set_short(dlg, IDC_HD_VALUE, static_cast<int16_t>(pos), 0);
}

void editToSlider(HWND dlg)
{
    int16_t v = 0;
    // The slider follows when the field reads as a number within the limits; a half-typed value
    // leaves it where it is.
    if (gwdlg_get_short(dlg, IDC_HD_VALUE, &v, distanceState->lower, distanceState->upper, 0) == 0)
        SendDlgItemMessageW(dlg, IDC_HD_SLIDER, TBM_SETPOS, TRUE, v);
}

void initDistance(HWND dlg)
{
    hood_dialog_caption(dlg, 21102, "Hood modules");
    eto_set_text(dlg, IDC_HD_LABEL, 21204, "Distance:");
    eto_set_text(dlg, IDOK, 2001, "OK");
    eto_set_text(dlg, IDCANCEL, 2002, "Cancel");
    // The range goes in before the position, because a trackbar limits the position to its current
    // range, 0 to 100 by default.
    SendDlgItemMessageW(dlg, IDC_HD_SLIDER, TBM_SETRANGEMIN, FALSE, distanceState->lower);
    SendDlgItemMessageW(dlg, IDC_HD_SLIDER, TBM_SETRANGEMAX, FALSE, distanceState->upper);
    SendDlgItemMessageW(dlg, IDC_HD_SLIDER, TBM_SETPOS, TRUE, distanceState->value);
    gwdlg_set_short(dlg, IDC_HD_VALUE, distanceState->value, 0);
    gwwnd_center_at_cursor(dlg);
}

INT_PTR CALLBACK distanceProc(HWND dlg, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        initDistance(dlg);
        return TRUE;
    case WM_HSCROLL:
        sliderToEdit(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_HD_VALUE:
            if (HIWORD(wparam) == EN_CHANGE) {
                editToSlider(dlg);
            }
            return TRUE;
        case IDOK: {
            int16_t v = 0;
            char label[100] = "";
            // The label's text is handed on as the name of the field for the check below. When
            // that check fails the dialog stays open and the state keeps its old value.
            gwdlg_get_text(dlg, IDC_HD_LABEL, label, sizeof label);
            if (gwdlg_get_short_named(dlg, IDC_HD_VALUE, label, &v, distanceState->lower, distanceState->upper) == 0) {
                distanceState->value = v;
                EndDialog(dlg, IDOK);
            }
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace hood_distance_detail

int hood_collar_distance_dialog(HWND parent, int16_t lower, int16_t upper, int16_t* value)
{
    using hood_distance_detail::distanceState;
    if (!value) {
        return -1;
    }
    // The dialog works on this copy, so *value changes after OK and stays as it was on cancel.
    hood_distance_detail::DistanceState state{lower, upper, *value};
    if (!hood_dialog_run(parent, IDD_HOOD_DISTANCE, hood_distance_detail::distanceProc, distanceState, &state)) {
        return -1;
    }
    *value = state.value;
    return 0;
}
