// The mouse handlers of the control's window: presses and releases of the three buttons and the
// mouse move. Each takes the client pixel of the message and its key flags (MK_ bits); they do
// nothing while the callback guard is set. The presses also do nothing without a host callback.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

KESTRUM_CAPI void qd_left_press(qd_handle_type* h, int px, int py, WPARAM keys, int doubleClick);
KESTRUM_CAPI void qd_left_release(qd_handle_type* h);
KESTRUM_CAPI void qd_middle_press(qd_handle_type* h, int px, int py, WPARAM keys);
KESTRUM_CAPI void qd_middle_release(qd_handle_type* h);
KESTRUM_CAPI void qd_right_press(qd_handle_type* h, int px, int py);
KESTRUM_CAPI void qd_right_release(qd_handle_type* h);
KESTRUM_CAPI void qd_mouse_move(qd_handle_type* h, int px, int py, WPARAM keys);

// 1 when the mouse code guarded by the QD_RMOUSE_ bit reaches the host: always outside picture
// mode 1, else when the rendered mouse mode has the bit.
KESTRUM_CAPI int qd_rendered_sends(const qd_handle_type* h, uint16_t bit);
// Ends panning (marks placed again, 152) and starts rotating the view at the pixel with the
// rotate flags (state 2).
KESTRUM_CAPI void qd_rotation_start_at(qd_handle_type* h, uint16_t flags, int px, int py);
