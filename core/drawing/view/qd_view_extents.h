// Extents of the drawing in view coordinates, the picture centre and view radius, the limits, and
// the viewport size.
//
// Object pictures count with the box of their drawn points, widened by the texts of their dimension
// lines (qd_model_box_dimtext).
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Object extents: the box of every picture of lists 0 to 3 with its dimension texts (view
// coordinates; rendered pictures, which are in world coordinates, transformed first), or the
// limits' box when no picture has nodes. Drawing box: the object extents grown by the limits' box.
KESTRUM_CAPI void qd_extents_update(qd_handle_type* h);
// The picture centre (middle of the pictures' box in world coordinates; the origin of a 2000-unit
// cube without pictures) and the view radius (at least 1.0): in the line modes the distance from
// the centre to the box's upper corner, in the rendered mode qd_max_distance.
KESTRUM_CAPI void qd_centre_update(qd_handle_type* h);
// The largest distance from p to a point of the pictures of lists 0 to 3: polyline and surface
// points, 24 points round every circle, up to 65 points along every arc. -1.0 without such a point.
KESTRUM_CAPI double qd_max_distance(const qd_handle_type* h, const gm_point* p);

// Sets the limits in x and y (each maximum at least its minimum + 10), recomputes the extents and
// invalidates the window.
KESTRUM_CAPI int qd_limits_set(qd_handle_type* h, double xmin, double ymin, double xmax, double ymax);
KESTRUM_CAPI int qd_limits_set3d(qd_handle_type* h, double xmin, double ymin, double zmin, double xmax, double ymax,
                                 double zmax);
// The object extents in view coordinates, recomputed first; (0, 0, 0) and (1, 1, 1) for a bad handle.
KESTRUM_CAPI int qd_get_bbox_vcs(qd_handle_type* h, gm_point* min, gm_point* max);
// The viewport's width and height in pixels (0 and 0 for a bad handle): 400 x 300 for a window whose
// client area is 400 x 300 and for a window-less instance made with 400 x 300.
KESTRUM_CAPI int qd_get_viewport_size(qd_handle_type* h, int* width, int* height);
