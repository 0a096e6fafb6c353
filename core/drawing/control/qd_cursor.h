// The control's cursors: loading them from the library's cursor resources and choosing the one that
// shows the running view tool or interaction mode.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Cursor resources of the library, in the order of the instance's cursors.
enum : int {
    QD_CURSOR_CROSS_SQUARE = 11,  // thin cross-hair with a small open square
    QD_CURSOR_ZOOM = 13,          // magnifier with a plus
    QD_CURSOR_HAND_OPEN = 15,
    QD_CURSOR_HAND_CLOSED = 16,
    QD_CURSOR_ZOOMWIN_FIRST = 17, // magnifier with a rectangle
    QD_CURSOR_ZOOMWIN_SECOND = 18, // magnifier with a rectangle and an arrow
    QD_CURSOR_ROTATE_OPEN = 19,   // open hand with left and right arrows
    QD_CURSOR_ROTATE_CLOSED = 20, // closed hand with left and right arrows
    QD_CURSOR_ZOOM_DRAG = 21,     // vertical bar with cross strokes
    QD_CURSOR_MOVE = 22,          // cross-hair with arrows in four directions
    QD_CURSOR_COPY = 23,          // cross-hair with double arrows
    QD_CURSOR_ROTATE_PLAN = 24,   // arc with arrowheads
    QD_CURSOR_MOVE_VERTICAL = 25, // vertical double arrow
    QD_CURSOR_ROTATE_TILT = 26,   // closed hand with up and down arrows
    QD_CURSOR_SNAP_DRAG = 27,     // square with arrows to its four corners
};

// Loads the 15 cursors (a window's instance only); a missing resource leaves its slot null.
void qd_cursors_load(qd_handle_type* h);
// Destroys the cursors that were loaded.
void qd_cursors_destroy(qd_handle_type* h);
// The loaded cursor of a resource id, or null.
KESTRUM_CAPI HCURSOR qd_cursor_of_resource(const qd_handle_type* h, int resource);
// The loaded cursor of a host cursor code 1 to 11, or null.
KESTRUM_CAPI HCURSOR qd_cursor_of_code(const qd_handle_type* h, int code);

// The cursor that shows the instance's state: 1 with *cursor set (null: no cursor), or 0 when the
// cursor is to stay as it is (its cursor was not loaded). insideClient tells whether the mouse is
// inside the client area less 2 pixels at the right and bottom. A null instance gives the arrow.
KESTRUM_CAPI int qd_mode_cursor(const qd_handle_type* h, int insideClient, HCURSOR* cursor);
// Sets the cursor that qd_mode_cursor chooses for the mouse's position; nothing for a window-less instance.
KESTRUM_CAPI void qd_set_mode_cursor(qd_handle_type* h);
