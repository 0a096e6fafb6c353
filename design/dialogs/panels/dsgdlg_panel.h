// The panel design dialog (209): radiant ceiling panels without supply air
// in one room, with the room page, the location and installation, the
// parallel groups and serial chains of the water circuit and the water
// side, showing the water power of the room and of one panel, the water
// mass flow, outlet temperature and pressure drop.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

// Runs dialog 209 on the state: 0 after OK, -1 otherwise.
int dsgdlg_panel_open(dsgdlg_statetype* state, HWND owner);
// The dispatcher's opener of single-type panels.
int16_t dsgdlg_panel_opener(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_panel_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Recalculates and shows the results; report 1 at opening, 2 otherwise.
// 0; -1 when a field or the calculation failed; or the given water field
// (105, 107) after the serial group or water pressure check.
int dsgdlg_panel_update_results(HWND dialog, int unused, int report);
// Reads and checks the fields: 0 or the first refused field.
int dsgdlg_panel_check_fields(HWND dialog, int report);
