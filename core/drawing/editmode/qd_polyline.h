// Drawing a polyline point by point (interaction mode 4).
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Flags of qd_poly_draw_ex.
enum : uint32_t { QD_POLY_CLOSED = 1, QD_POLY_WIDTH_RIGHT = 2, QD_POLY_WIDTH_LEFT = 4 };

// qd_poly_draw_ex with QD_POLY_CLOSED when closed is not 0.
KESTRUM_CAPI int qd_poly_draw(qd_handle_type* h, int maxPoints, double width, int closed);
// Ends the view tools and starts drawing at most maxPoints points (code 121). -1 for a bad handle,
// another mode running or the host's refusal; else 0.
KESTRUM_CAPI int qd_poly_draw_ex(qd_handle_type* h, int maxPoints, double width, uint32_t flags);
// Copies the first min(count, max) points of the drawn polyline; returns that number.
KESTRUM_CAPI int qd_poly_get_last(qd_handle_type* h, gm_point* points, int max);

KESTRUM_CAPI void qd_poly_mouse_move(qd_handle_type* h, int px, int py);
// A click: appends the current point, moves the last point along its segment, or refuses it.
KESTRUM_CAPI void qd_poly_add_point(qd_handle_type* h);
KESTRUM_CAPI void qd_poly_end(qd_handle_type* h);
KESTRUM_CAPI void qd_poly_close(qd_handle_type* h);
KESTRUM_CAPI void qd_poly_undo(qd_handle_type* h);
KESTRUM_CAPI void qd_poly_cancel(qd_handle_type* h);
// Erases the rubber segment when shown and releases the mouse.
KESTRUM_CAPI void qd_poly_hide(qd_handle_type* h);
