// Conversions between world, view and pixel coordinates of an instance, and the snapping of points.
//
// View coordinates are world coordinates in the view system: origin at the world origin, Z along the
// view point (towards the eye), X along up x view point. A pixel (px, py) of the client area (y
// downwards) shows the view point vx = (px - px0) / sx + cx, vy = (py0 - py) / sy + cy, with
// (cx, cy) the zoom centre, (px0, py0) the centre pixel and sx, sy the scale.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The world point in view coordinates (x, y and depth z).
KESTRUM_CAPI gm_point qd_world_to_view(const qd_handle_type* h, const gm_point* p);
// The view point (vx, vy, vz) in world coordinates.
KESTRUM_CAPI gm_point qd_view_to_world(const qd_handle_type* h, const gm_point* v);
// View x and y of a world point.
KESTRUM_CAPI void qd_world_to_view_xy(const qd_handle_type* h, const gm_point* p, double* vx, double* vy);
// The pixel of a world point, rounded: floor((vx - cx) sx + px0 + 0.5), floor(py0 - (vy - cy) sy + 0.5).
KESTRUM_CAPI POINT qd_world_to_pixel(const qd_handle_type* h, const gm_point* p);
// The same without rounding, as (x, y, 0).
KESTRUM_CAPI gm_point qd_world_to_pixel_d(const qd_handle_type* h, const gm_point* p);
// The view x and y that a pixel shows.
KESTRUM_CAPI void qd_pixel_to_view(const qd_handle_type* h, int px, int py, double* vx, double* vy);
// The world point where the line through the view point (vx, vy, 0) along the view direction meets
// the plane z = elevation; in a side view (the direction within 0.1 degree of that plane) the world
// point of (vx, vy, 0) itself.
KESTRUM_CAPI gm_point qd_view_to_plane(const qd_handle_type* h, double vx, double vy);
KESTRUM_CAPI gm_point qd_pixel_to_plane(const qd_handle_type* h, int px, int py);
// The world length that 25 pixels cover on the drawing plane (mean of the two axes from pixel 0, 0).
KESTRUM_CAPI double qd_pixels_to_length(const qd_handle_type* h);
// With snap on, x and y to the nearest multiples of the snap step; z unchanged.
KESTRUM_CAPI void qd_grid_snap(const qd_handle_type* h, gm_point* p);
// Keys that the point constraints and the rotation drag read.
enum : int { QD_KEY_X = 1, QD_KEY_Y = 2, QD_KEY_Z = 4 };
// Which of the X, Y and Z keys are held now.
KESTRUM_CAPI int qd_keys_held(void);
// Grid snap; then, with keys allowed, the X key keeps the reference's y, the Y key its x; otherwise,
// with ortho on, the coordinate that differs less from the reference takes the reference's value.
KESTRUM_CAPI void qd_constrain_point(const qd_handle_type* h, const gm_point* reference, gm_point* p, int keys);
// The point of the line through base along the unit direction that is nearest to the view ray
// through p, its distance from base rounded to whole snap steps.
KESTRUM_CAPI gm_point qd_snap_along_line(const qd_handle_type* h, const gm_point* base, const gm_point* direction,
                                         const gm_point* p);
// The viewport in pixels, right and bottom one past the last pixel: a window's client rectangle, or
// (x, y, x + width, y + height) of a window-less instance; width and height are right - left and
// bottom - top for both.
KESTRUM_CAPI RECT qd_viewport_rect(const qd_handle_type* h);
// View x min, y min, x max, y max of the viewport (at least 10 pixels each way, about its middle).
KESTRUM_CAPI void qd_visible_rect(const qd_handle_type* h, double bounds[4]);
