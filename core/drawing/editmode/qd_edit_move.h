// Moving, copying and lifting the selection interactively (interaction modes 1, 3 and 6): the
// selected objects are dragged as one XOR picture and change only when the host agrees.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Starts a move (code 111) or, with vertical, a vertical move, or a copy (code 117) from point
// (null: the host's start point given during the code, else the middle of the selection). -1 for
// a bad handle, an empty selection, another mode running or the host's refusal; else 0.
KESTRUM_CAPI int qd_drag_begin(qd_handle_type* h, int32_t code, const gm_point* point, int vertical);
// The host's starters.
KESTRUM_CAPI int qd_selset_move(qd_handle_type* h);
KESTRUM_CAPI int qd_selset_move_p(qd_handle_type* h, const gm_point* start);
KESTRUM_CAPI int qd_selset_zmove(qd_handle_type* h);
KESTRUM_CAPI int qd_selset_zmove_p(qd_handle_type* h, const gm_point* start);
KESTRUM_CAPI int qd_selset_copy(qd_handle_type* h);
KESTRUM_CAPI int qd_selset_copy_p(qd_handle_type* h, const gm_point* start);
// Turns the drag direction about Z by the angle from one vector to the other. 0.
KESTRUM_CAPI int qd_drag_rotate(qd_handle_type* h, const gm_point* from, const gm_point* to);
// The edit system of the running move: the displacement, after the turn of the drag direction
// about the vertical through the start point when it was turned.
KESTRUM_CAPI void qd_drag_cs(const qd_handle_type* h, gm_cs* cs);
// The dz of the running vertical move and 0; dz 0.0 and -1 outside mode 6.
KESTRUM_CAPI int qd_curpos_get_zmove_dz(qd_handle_type* h, double* dz);

// Handlers of the running move or copy.
KESTRUM_CAPI void qd_move_mouse_move(qd_handle_type* h, int px, int py);
KESTRUM_CAPI void qd_zmove_mouse_move(qd_handle_type* h, int px, int py);
KESTRUM_CAPI void qd_move_end(qd_handle_type* h);
KESTRUM_CAPI void qd_move_cancel(qd_handle_type* h);
KESTRUM_CAPI void qd_copy_end(qd_handle_type* h);
KESTRUM_CAPI void qd_copy_cancel(qd_handle_type* h);
// Erases the dragged picture when shown and releases the mouse.
KESTRUM_CAPI void qd_drag_hide(qd_handle_type* h);
