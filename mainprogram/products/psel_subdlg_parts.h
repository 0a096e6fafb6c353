// The parts that the accessories dialog (235) and the controller dialog
// (237) share: the extended-parameter labels, the owner-drawn accessory
// list and the special colour drop-down with its rule.
#pragma once

#include <windows.h>

#include "config/qpcexe_record.h"

// Labels of the extended parameters (system parameters passed over) from
// labelFirst; the labels and drop-downs past them emptied, disabled and
// hidden.
void psel_extended_labels(HWND dlg, const qpcexetype* c, int labelFirst, int paramFirst, int count);
// A parameter line of a dialog, its label and its drop-down, shown or
// hidden: a line without a parameter is not shown.
void psel_show_param_line(HWND dlg, int label, int param, bool shown);
// The accessory list's titles with the chosen ones selected.
void psel_accessory_list_fill(HWND dlg, int id, const qpcexetype* c);
// Accessories that are not available do not stay selected.
void psel_accessory_list_drop_unavailable(HWND dlg, int id, const qpcexetype* c);
// The list's selections into the configuration's chosen flags.
void psel_accessory_list_take(HWND dlg, int id, qpcexetype* c);
// A row of the accessory list: a box with a cross when selected, grey when
// the accessory is not available.
void psel_accessory_list_draw(const DRAWITEMSTRUCT* di, const qpcexetype* c);
// The colours that apply to the product text, each with its entry.
void psel_colour_fill(HWND dlg, int id, const char* product);
// The colour drop-down is enabled only while the parameter "CO" has the
// symbol "X", and then shows the colour code given.
void psel_colour_rule(HWND dlg, int id, const qpcexetype* c, const char* colour);
// The chosen colour's code (PSEL_COLOUR_SIZE bytes) when one is chosen.
void psel_colour_take(HWND dlg, int id, char* colour);
// False after "Select color" (focus on the drop-down) when the drop-down is
// enabled and nothing is chosen; else the colour taken (empty when the
// drop-down is disabled).
bool psel_colour_finish(HWND dlg, int id, char* colour);
