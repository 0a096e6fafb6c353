// The interaction machine: what the window's mouse, key and command handlers do while a mode runs,
// dispatched by the mode to point asking, the selection edits or the polyline, and the popup menus
// of the modes and of the selected objects.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Installs the operations below as the window's mode operations (qd_mode_set_hooks).
KESTRUM_CAPI void qd_mode_install_hooks(void);

KESTRUM_CAPI void qd_mode_mouse_move(qd_handle_type* h);
// Does nothing while the feedback is hidden.
KESTRUM_CAPI void qd_mode_accept(qd_handle_type* h);
KESTRUM_CAPI void qd_mode_cancel(qd_handle_type* h);
// Hides the running mode's feedback before the window repaints; the next mouse move shows it.
KESTRUM_CAPI void qd_mode_suspend(qd_handle_type* h);
KESTRUM_CAPI void qd_mode_right_press(qd_handle_type* h);
// The edit commands (751, 752, 754, 761 to 763, 766 to 768).
KESTRUM_CAPI void qd_mode_command(qd_handle_type* h, int id);
// A left drag of the selection from the press pixel (keys: the MK_ flags of the mouse move) starts a move,
// vertical move or copy, or hands the drag to the host at a snap mark (code 135).
KESTRUM_CAPI void qd_mode_drag_start(qd_handle_type* h, unsigned keys);
