// Rebuilding the selection lists of a configuration and showing them in the
// combo boxes and list boxes of a host's dialog. The dialog and its control
// ids belong to the host, which passes the first id of each group.
#pragma once

#include <windows.h>

#include "config/qpcexe_record.h"
#include "tavduv_api.h"

// Rebuilds the lists of the base parameters (when basefirst is not 0; base
// valid tells whether all could be built) and of the extended parameters
// (extended valid), marks the accessory values whose conditions hold,
// clearing the choice of the others, and rebuilds the code texts. With
// basefirst above 0 the base lists fill the combos basefirst + i; with
// extfirst above 0 the extended lists fill the combos extfirst + j, system
// parameters excepted; with acclist above 0 unavailable accessories are
// deselected in that list box. With msgflag 0 formula errors are reported
// to no window. 0; -(index + 1) of the first parameter whose list failed;
// -1 without a product.
TAVDUV_CAPI int qpcexe_fill_dlg(HWND dlg, int basefirst, int extfirst, int acclist, qpcexetype* c, int msgflag);
// qpcexe_fill_dlg without controls, then the lists of the CAD-export
// parameters, into the combos magicadfirst + k when it is above 0. 0;
// -(index + 1) of the first parameter whose list failed; -1 without a
// product.
TAVDUV_CAPI int qpcexe_fill_magicad_dlg(HWND dlg, int magicadfirst, qpcexetype* c, int msgflag);
// Fills the combo box with the entries (each with its entry data), selects
// the selected entry, and enables the combo unless it holds exactly one.
TAVDUV_CAPI void qpcexe_fill_ss_cb(HWND dlg, int id, const qpcexe_sstype* ss);
// Adds each entry (with its entry data) to the list box unless it already
// holds exactly that text; the number of entries of the list.
TAVDUV_CAPI int qpcexe_add_ss_lb(HWND dlg, int id, const qpcexe_sstype* ss);
// qpcexe_check_active_params_ex in mode 0.
TAVDUV_CAPI int qpcexe_check_active_params(HWND dlg, qpcexetype* c, int msgflag);
// Rebuilds every list without controls and reports the first parameter
// whose value the rebuild changed: its index + 1, or 0 when none changed.
// Mode 1 leaves the functional parameters out of the comparison. The
// negative result of the rebuild when a list failed.
TAVDUV_CAPI int qpcexe_check_active_params_ex(HWND dlg, qpcexetype* c, int msgflag, int mode);
