// The clip rectangle of a paint pass, line clipping, and the mapping of picture points (view
// coordinates) to pixels.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Sets the clip rectangle to the viewport, widened by 500 pixels on every side for an instance with
// a window (lines just outside it keep their true ends); a window-less one clips at its viewport.
KESTRUM_CAPI void qd_clip_rect_update(qd_handle_type* h);
// Clips the pixel segment from *previous to next to the clip rectangle and rounds the ends into
// x1, y1, x2, y2; false when it misses the rectangle. With keep, next becomes *previous.
KESTRUM_CAPI int qd_clip_segment(const qd_handle_type* h, POINT* previous, POINT next, int* x1, int* y1, int* x2,
                                 int* y2, int keep);
// The same on unrounded pixel points.
KESTRUM_CAPI int qd_clip_segment_d(const qd_handle_type* h, const gm_point* a, const gm_point* b, int* x1, int* y1,
                                   int* x2, int* y2);
// Draws the clipped segment with MoveToEx and LineTo; ends on one pixel draw that pixel.
KESTRUM_CAPI void qd_paint_clipped_line(const qd_handle_type* h, HDC dc, POINT* previous, POINT next, int keep);
// 1 when the pixel (edges included) or the point lies inside the clip rectangle, else 0.
KESTRUM_CAPI int qd_pixel_in_clip(const qd_handle_type* h, int x, int y);
KESTRUM_CAPI int qd_point_in_clip(const qd_handle_type* h, double x, double y);

// The unrounded pixel of a point in view coordinates (only x and y are used), as (x, y, 0).
KESTRUM_CAPI gm_point qd_view_to_pixel_d(const qd_handle_type* h, const gm_point* v);
// The same rounded with floor(v + 0.5), held to the range of GDI coordinates.
KESTRUM_CAPI POINT qd_view_to_pixel(const qd_handle_type* h, const gm_point* v);
// A pixel coordinate rounded and held to the range of GDI coordinates.
KESTRUM_CAPI LONG qd_round_pixel(double v);
