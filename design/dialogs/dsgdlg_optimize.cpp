// The Optimize dialog (211 with four variables, 212 with two).
#include "dialogs/dsgdlg_small.h"

#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_ids.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"

namespace dsgdlg_optimize_detail {

// The radio ids are consecutive and give variables 1 to 4 by subtracting 161, so 164 is variable
// 3. Both init and command depend on this offset.
enum { kFirstRadio = 162, kLastRadio = 165 };

// Kept between calls: the last variable chosen.
struct Remembered {
    // False until the first opening and again after dsgdlg_optimize_forget; the next opening then
    // starts from variable 1.
    bool used = false;
    int variable = 1;
};
Remembered remembered;

// State of the open dialog. It is filled before the window is created because init already reads
// the flags and the variable.
struct Working {
    int flags = 0;
    int variable = 1;
    int busy = 0;
};
Working working;

void init(HWND dlg)
{
    const bool four = (working.flags & DSGDLG_OPT_FOUR) != 0;
    dsgdlg_set_caption(dlg, 20802);
    qlg_setdlgitemname_wsz_def(dlg, 52, 20804, "VARIABLE");
    qlg_setdlgitemname_wsz_def(dlg, 162, 20806, "&Airflow");
    qlg_setdlgitemname_wsz_def(dlg, 163, 20808, "Airflow &temperature");
    qlg_setdlgitemname_wsz_def(dlg, IDOK, 2001, "&Ok");
    qlg_setdlgitemname_wsz_def(dlg, IDCANCEL, 2002, "Cancel");
    if (four) {
        qlg_setdlgitemname_wsz_def(dlg, 164, 20810, "&Inlet water temperature");
        qlg_setdlgitemname_wsz_def(dlg, 165, 20812, "&Water massflow");
    }
    // Lowest and highest radio ids that bound the choice; each missing flag disables its button
    // and moves a bound where that button lies at an end.
    int first = 162, last = 163;
    if (!(working.flags & DSGDLG_OPT_AIRFLOW)) {
        gwdlg_enable(dlg, 162, 0);
        first = 163;
    }
    if (!(working.flags & DSGDLG_OPT_SUPPLY_TEMP)) {
        gwdlg_enable(dlg, 163, 0);
        last = 162;
        if (first == 163)
            first = 164;
    }
    if (four) {
        if (working.flags & DSGDLG_OPT_INLET_TEMP) {
            last = 164;
        } else {
            gwdlg_enable(dlg, 164, 0);
            if (first >= 164)
                first = 165;
        }
        if (working.flags & DSGDLG_OPT_MASSFLOW)
            last = 165;
        else
            gwdlg_enable(dlg, 165, 0);
    }
    // A remembered variable outside the bounds falls back to the lowest one. With only the supply
    // temperature flag set, both bounds are 163, so a remembered 1 (id 162) becomes 163 - 161 = 2.
    if (working.variable + 161 < first || working.variable + 161 > last)
        working.variable = first - 161;
    CheckRadioButton(dlg, kFirstRadio, four ? kLastRadio : 163, working.variable + 161);
    gwwnd_center(dlg);
}

void command(HWND dlg, int id, int code)
{
    if (id >= kFirstRadio && id <= kLastRadio && code == BN_CLICKED)
        working.variable = id - 161;
    else if (id == IDOK)
        EndDialog(dlg, 1);
    else if (id == IDCANCEL)
        EndDialog(dlg, 2);
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dsgdlg_handle(dlg, msg, wp, working.busy, init, command);
}

} // namespace dsgdlg_optimize_detail

int dsgdlg_optimize_dlg(HWND parent, int flags, int* variable)
{
    using namespace dsgdlg_optimize_detail;
    if (!remembered.used)
        remembered = Remembered{true, 1};
    working = Working{flags, remembered.variable, 0};
    const int resource = (flags & DSGDLG_OPT_FOUR) ? IDD_DSGDLG_OPTIMIZE4 : IDD_DSGDLG_OPTIMIZE2;
    if (gwdlg_modalw(parent, resource, proc) != 1)
        return -1;
    // Reached only after OK, so a cancelled dialog changes neither the remembered choice nor the
    // caller's variable.
    remembered.variable = working.variable;
    *variable = working.variable;
    return 0;
}

void dsgdlg_optimize_forget(void)
{
    dsgdlg_optimize_detail::remembered = dsgdlg_optimize_detail::Remembered{};
}
