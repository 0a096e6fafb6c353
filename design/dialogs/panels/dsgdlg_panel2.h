// The panel design dialog with supply and exhaust air (210): radiant
// panels of which some carry supply air and some exhaust air, with plain
// water panels, in one room. Beside what dialog 209 does it sizes the air
// side of the supply and the exhaust panels (shown one at a time) and
// shows the air capacity, the airflow per device and its sound.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

// Runs dialog 210 on the state: 0 after OK, -1 otherwise.
int dsgdlg_panel2_open(dsgdlg_statetype* state, HWND owner);
// The dispatcher's opener of panels with supply and exhaust air.
int16_t dsgdlg_panel2_opener(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_panel2_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Recalculates and shows the results; report 1 at opening, 2 otherwise.
// Results as those of dialog 209.
int dsgdlg_panel2_update_results(HWND dialog, int unused, int report);
// The place (client coordinates) a control of the rearranged rows had at
// opening: 0, or -1 when it is not recorded.
int dsgdlg_panel2_recorded_rect(int id, RECT* out);
// Reads and checks the fields: 0 or the first refused field (-134 for a
// pressure out of its side's range).
int dsgdlg_panel2_check_fields(HWND dialog, int report);
