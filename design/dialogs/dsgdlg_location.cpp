// The Location dialog (260): the room preview in a resizable dialog, in the
// view mode in which clicks pick devices and rows.
#include "dialogs/dsgdlg_small.h"

#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_ids.h"
#include "gwdlgpos.h"
#include "language/qlg_dialog.h"
#include "location/locwnd.h"

namespace dsgdlg_location_detail {

enum { kPreview = 202, kLocationViewMode = 7 };

// Kept while the module is loaded: the dialog's last place and size.
struct Placement {
    bool ready = false;
    gwdlgpos pos{};
};
Placement placement;

dsgdlg_statetype* shown = nullptr;
int busy = 0;

void init(HWND dlg)
{
    gwdlgpos_initdialog(&placement.pos, dlg);
    dsgdlg_set_caption(dlg, 24902);
    qlg_setdlgitemname_wsz_def(dlg, IDOK, 2005, "Close");
    locwnd_set_data(GetDlgItem(dlg, kPreview), shown);
}

void command(HWND dlg, int id, int)
{
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dlg, 1);
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_MOVE || msg == WM_SIZE || msg == WM_GETMINMAXINFO) {
        gwdlgpos_msg(&placement.pos, dlg, msg, lp);
        return msg == WM_GETMINMAXINFO ? TRUE : FALSE;
    }
    return dsgdlg_handle(dlg, msg, wp, busy, init, command);
}

} // namespace dsgdlg_location_detail

int dsgdlg_location_dlg(HWND parent, dsgdlg_statetype* state)
{
    using namespace dsgdlg_location_detail;
    if (!placement.ready) {
        gwdlgpos_init(&placement.pos, 50, 500, 50, 500);
        gwdlgpos_init_ctl(&placement.pos, kPreview, GW_DLGPOS_GROW_X | GW_DLGPOS_GROW_Y);
        gwdlgpos_init_ctl(&placement.pos, IDOK, GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y);
        placement.ready = true;
    }
    const int16_t saved = state->view_mode;
    state->view_mode = kLocationViewMode;
    shown = state;
    gwdlg_modalw(parent, IDD_DSGDLG_LOCATION, proc);
    shown = nullptr;
    state->view_mode = saved;
    return 0;
}
