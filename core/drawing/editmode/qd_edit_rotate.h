// Rotating the selection in plan (mode 2) and tilting it by 90 degrees (mode 7).
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Starts a rotation (tilt 0) or a tilt about centre (null: the host's point given during code 114,
// else the middle of the selection). -1 for a bad handle, an empty selection, another mode running
// or the host's refusal; else 0.
KESTRUM_CAPI int qd_rotate_begin(qd_handle_type* h, const gm_point* centre, int tilt, const wchar_t* prompt);
KESTRUM_CAPI int qd_selset_rotate(qd_handle_type* h);
KESTRUM_CAPI int qd_selset_rotateXy_p(qd_handle_type* h, const gm_point* centre);
KESTRUM_CAPI int qd_selset_rotate3d_p(qd_handle_type* h, const gm_point* centre);
// The tilt by 90 degrees about a horizontal axis through the centre chosen by the cursor point.
KESTRUM_CAPI void qd_tilt_cs(const gm_point* centre, const gm_point* cursor, gm_cs* cs);

KESTRUM_CAPI void qd_rotate_mouse_move(qd_handle_type* h, int px, int py);
KESTRUM_CAPI void qd_rotate_end(qd_handle_type* h);
KESTRUM_CAPI void qd_rotate_cancel(qd_handle_type* h);
// Erases the rotation handle and the picture when shown and releases the mouse.
KESTRUM_CAPI void qd_rotate_hide(qd_handle_type* h);
