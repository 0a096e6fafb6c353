// Hood modulation: the total length of a kitchen hood group divided into
// modules of the hood family, shown as a plan drawing in dialog 510 and
// added to the quotation as a new position with one row per module.
#pragma once

#include <windows.h>

#include <stdint.h>

struct qd_handle_type;

enum {
    HOODMOD_CMD_MOVE = 801,
    HOODMOD_CMD_ZOOM_ALL = 802,
    HOODMOD_CMD_ZOOM_WINDOW = 803,
};

// The drawing's host callback: a popup with pan and zoom; 1 when it handled
// the code, 0 to leave it to the control.
extern "C" int32_t WINAPI mhd_brenno_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
// Shows the drawing's popup at the screen point with the owner; a test puts
// its own in place of TrackPopupMenu's wait.
typedef void (*hoodmod_trackfn)(HMENU menu, POINT at, HWND owner);
extern hoodmod_trackfn hoodmod_track_popup;
void hoodmod_track_default(HMENU menu, POINT at, HWND owner);
