// Selecting the objects inside or crossing the rectangle of a window selection.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// 1 when the segment a-b (x and y) meets the closed polygon of n corners: crosses one of its edges
// or has an end inside it.
KESTRUM_CAPI int qd_segment_crosses_polygon(const gm_point* a, const gm_point* b, const gm_point* corners, int n);
// 1 when a counted segment, face edge or box edge of the object's picture meets the view rectangle
// (x min, y min, x max, y max).
KESTRUM_CAPI int qd_object_crosses_rect(const qd_handle_type* h, const qd_object* o, const double rect[4]);
// 1 when every counted point of the object's picture lies inside the view rectangle (borders
// included) and there is at least one.
KESTRUM_CAPI int qd_object_inside_rect(const qd_handle_type* h, const qd_object* o, const double rect[4]);
// Selects, with redraw, the objects of the rectangle of selectionRect (start and end pixels). In the
// line pictures: objects lying fully inside it, and with crossing those that meet it as well;
// crossing is off only with QD_FNC_WINDOW_INSIDE and a drag from left to right. In the rendered
// picture an area pick of the rectangle (at least 4 pixels when under 3 pixels wide).
KESTRUM_CAPI void qd_select_in_window(qd_handle_type* h);
