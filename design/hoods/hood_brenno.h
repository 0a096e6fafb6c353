// The drawing-control calls of the group tools' preview popup, reached
// through a table a test can replace.
#pragma once

#include <windows.h>

#include <stdint.h>

struct qd_handle_type;

enum {
    HOOD_BRENNO_RBUTTON = 106,   // right button pressed
    HOOD_BRENNO_COMMAND = 101,   // menu command, first word its id
    HOOD_CMD_MOVE = 801,
    HOOD_CMD_ZOOM_ALL = 802,
    HOOD_CMD_ZOOM_WINDOW = 803,
};

typedef struct hood_brennocalls {
    int (*pan)(qd_handle_type* h);           // interactive panning
    int (*zoom_all)(qd_handle_type* h);      // whole drawing into the window
    int (*zoom_window)(qd_handle_type* h);   // zoom-window mode
    // Shows the popup at the point (screen) with the owner; the menu is the
    // caller's.
    void (*track)(HMENU menu, POINT at, HWND owner);
} hood_brennocalls;

extern hood_brennocalls hood_brenno_calls;
// hood_brenno_cb in the drawing control's own calling convention, for the
// controls this module binds itself.
int32_t hood_brenno_control_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
const hood_brennocalls& hood_brenno_defaults();
// A drawing control bound to hood_brenno_control_cb in place of the dialog's
// frame control id (which the control takes over), above the group box
// around it; null when it cannot be made.
qd_handle_type* hood_brenno_preview_control(HWND dlg, int id);
