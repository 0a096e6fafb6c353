// The room data dialog (251) of the design dialogs without a room page:
// the room's code and name, dimensions, occupied zone, temperatures,
// humidities and required powers of both cases, room type and absorption,
// and the user's default room.
#pragma once

#include <windows.h>

#include "dialogs/dsgdlg_state.h"

// Edits the state's room and case data: 0 after OK (written back), -1
// otherwise (the state unchanged).
int dsgdlg_room_dlg(HWND parent, dsgdlg_statetype* state);
// Shows the dialog's room copy in the controls.
void dsgdlg_room_fill(HWND dialog);
// Takes the controls into the room copy: 0, or the id of the first refused
// control (nothing taken).
int dsgdlg_room_read(HWND dialog);
