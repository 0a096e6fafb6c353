/*
 * Lets the user edit one number in a modal dialog and hands back a value that fits the parameter's
 * range and step. The caller's value is copied into a dialogtype on the stack, whose address
 * reaches the dialog procedure through lParam and is kept in DWLP_USER. On OK, take_value checks,
 * rounds and if needed confirms the entry. The caller's variable is written only after that
 * succeeds.
 */
#include "ord_paramdlg.h"

#include <cmath>
#include <cstdio>

#include "app_dialogs.h"
#include "gwdlg.h"
#include "gwmsg.h"
#include "language/qlg_dialog.h"

namespace ord_paramdlg_detail {

struct dialogtype {
    ord_paramrangetype range;
    double value;
    // Set while take_value runs: its message boxes pump messages, and a second OK must not start
    // another check.
    bool busy;
};

bool take_value(HWND dlg, dialogtype* d)
{
    // A value a little outside the range is taken and brought into it; the
    // refusal names the field and the range as the dialog shows it, not that
    // margin.
    double entered = 0;
    // For a range of 100 to 500, entries from 99 to 505 pass here, and ord_param_round brings them
    // back to the limits.
    if (gwdlg_get_double(dlg, 101, &entered, d->range.minimum * 0.99, d->range.maximum * 1.01, 0) != 0) {
        char name[100] = "", refusal[200];
        gwdlg_get_text(dlg, 78, name, sizeof name);
        std::snprintf(refusal, sizeof refusal, "%s %0.0lf ... %0.0lf !", name, d->range.minimum, d->range.maximum);
        gwdlg_tell_refused(dlg, 101, refusal);
        return false;
    }
    const double rounded = ord_param_round(d->range, entered);
    // Small corrections pass silently. With a step of 50, 130 becomes 150 and is asked about; on
    // cancel the dialog stays open with the entry unchanged.
    if (std::fabs(rounded - entered) > 0.6) {
        char question[80];
        std::snprintf(question, sizeof question, "%0.0lf -> %0.0lf", entered, rounded);
        if (gwmsg_okcancel(dlg, question) != IDOK)
            return false;
    }
    d->value = rounded;
    return true;
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<dialogtype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<dialogtype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        qlg_setdlgname_wsz(dlg, 3672);
        app_dlg_item_text(dlg, 77, 3674, "Range:");
        app_dlg_item_text(dlg, 78, 3676, "Value:");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        SetDlgItemTextA(dlg, 99, ord_param_range_text(d->range).c_str());
        gwdlg_set_double(dlg, 101, d->value, 0, 0);
        return TRUE;
    case WM_COMMAND:
        // Control notifications can arrive before WM_INITDIALOG has stored the pointer, so d may
        // still be null.
        if (!d || d->busy)
            return TRUE;
        if (LOWORD(wp) == IDOK) {
            d->busy = true;
            const bool taken = take_value(dlg, d);
            d->busy = false;
            if (taken)
                EndDialog(dlg, IDOK);
            else
                SetFocus(GetDlgItem(dlg, 101));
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

} // namespace ord_paramdlg_detail

std::string ord_param_range_text(const ord_paramrangetype& r)
{
    char part[64];
    std::snprintf(part, sizeof part, "%0.0lf", r.minimum);
    std::string text = part;
    // Half a step of distance keeps a value that practically equals the maximum from being listed
    // twice: 100 to 150 by 50 gives below = 125, so 150 appears only at the end, as "100...,150".
    const double below = r.maximum - r.step / 2;
    if (r.minimum + r.step < below) {
        std::snprintf(part, sizeof part, ",%0.0lf", r.minimum + r.step);
        text += part;
    }
    if (below > r.minimum + 2 * r.step) {
        std::snprintf(part, sizeof part, ",%0.0lf", r.minimum + 2 * r.step);
        text += part;
    }
    std::snprintf(part, sizeof part, "...,%0.0lf", r.maximum);
    return text + part;
}

double ord_param_round(const ord_paramrangetype& r, double value)
{
    if (value < r.minimum)
        value = r.minimum;
    if (value > r.maximum)
        value = r.maximum;
    // A step of 0 or less would divide by nothing: the value is only clamped.
    if (r.step <= 0)
        return value;
    // Multiples count from 0, not from the minimum, and halves go up: with step 50, 125 gives
    // floor(2.5 + 0.5) = 3, so 150.
    return std::floor(value / r.step + 0.5) * r.step;
}

int ord_param_value_dlg(HWND owner, const ord_paramrangetype& range, double* value)
{
    ord_paramdlg_detail::dialogtype d = {range, *value, false};
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(232), owner,
                                       ord_paramdlg_detail::proc, reinterpret_cast<LPARAM>(&d));
    // A dialog that could not be created ends here too, and *value keeps its old content.
    if (rc != IDOK)
        return -1;
    *value = d.value;
    return 0;
}
