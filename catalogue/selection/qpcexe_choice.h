// Applying a user's choice in a host's combo box or list box to a
// configuration.
#pragma once

#include <windows.h>

#include "config/qpcexe_record.h"
#include "tavduv_api.h"

// Applies the current entry of the combo to its parameter (extended when
// extfirst is not 0 and id is at least extfirst, else base), then
// qpcexe_fill_dlg with the same ids; its result. A symbol takes the value
// the entry stands for; a number takes the entry's text, and an entry that
// begins with "-" or does not read as a number clears it.
TAVDUV_CAPI int qpcexe_cb_selected(HWND dlg, int id, int basefirst, int extfirst, int acclist, qpcexetype* c,
                                   int msgflag);
// Applies entry index (negative: the current selection) of the list box
// id to base parameter id - basefirst. A number text that begins with a
// digit is read as a number, one that begins with "-" clears the value, and
// any other text is evaluated as a formula over the current values. The
// lists are not rebuilt. 0; -1 for no such parameter or entry, or a formula
// that cannot be evaluated (the value unchanged).
TAVDUV_CAPI int qpcexe_lb_selected(HWND dlg, int id, int basefirst, int index, qpcexetype* c);
// Applies the current entry of the CAD-export combo id, then
// qpcexe_fill_magicad_dlg; its result.
TAVDUV_CAPI int qpcexe_magicad_cb_selected(HWND dlg, int id, int magicadfirst, qpcexetype* c, int msgflag);
