// Rubber-band feedback of the interactive modes. In the line-picture modes figures are drawn in XOR
// with the dotted cyan pen straight into the window, so drawing one twice removes it; the caller
// knows whether a figure is on the screen. In the rendered mode the same figures go, in pen 1005,
// into the feedback objects of list 3 (21 the temporary picture, 22 the polyline being drawn, 23 the
// rubber band, the polyline cursor and the rotation line), which OpenGL draws with the rest.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Ids of the feedback objects of list 3.
constexpr uint32_t QD_FEEDBACK_TMPPIC = 21, QD_FEEDBACK_POLYLINE = 22, QD_FEEDBACK_BAND = 23;

// The rubber band of the running point asking, by its point kind. show matters only in the
// rendered mode; in the line modes each call toggles the figure.
KESTRUM_CAPI void qd_feedback_paint(qd_handle_type* h, int show);
// The polyline being drawn (interaction mode 4, two points or more), in green, or erased with the
// background pen; not XOR. dc null takes the window's.
KESTRUM_CAPI void qd_poly_feedback_paint(qd_handle_type* h, HDC dc, int erase);
// The cross at the polyline's current point and its last segment (XOR).
KESTRUM_CAPI void qd_poly_cursor_feedback(qd_handle_type* h, int show);
// The segment from the rotation centre to the rotation cursor point (XOR).
KESTRUM_CAPI void qd_rotation_line_feedback(qd_handle_type* h, int show);
// The rectangles of the pick window and the zoom window (XOR).
KESTRUM_CAPI void qd_pickwin_rect_xor(qd_handle_type* h);
KESTRUM_CAPI void qd_zoomwin_rect_xor(qd_handle_type* h);
