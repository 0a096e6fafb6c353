// The view direction of an instance: the view system from a view point and an up vector, the plan
// view, the hidden-line marker, and the exported view-point operations.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Sets the view from the unit view point n (towards the eye) and the up vector u: X = u x n
// normalised, Z = n, Y = Z x X; the view direction -n, the up vector kept as given; plan view when
// n.z > 0.999999 and view-is-world when also X.x > 0.999999; the hidden-line marker again, and
// outside picture mode 1 the pictures stale. -1 and nothing changed when u is parallel to n.
KESTRUM_CAPI int qd_view_set(qd_handle_type* h, const gm_point* n, const gm_point* u);
// 98 for hidden-line mode 1, or mode 0 in a plan view; else 99.
KESTRUM_CAPI void qd_hiddenline_marker_update(qd_handle_type* h);

// The view direction and the up vector; (0, 0, -1) and (0, 1, 0) for a bad handle (then -1).
KESTRUM_CAPI int qd_viewdir_get(qd_handle_type* h, gm_point* dir, gm_point* up);
// Ends the view tools; refused (-1) while an interaction mode runs; clears the selection; sets the
// view from the negated, normalised direction and the up vector.
KESTRUM_CAPI int qd_viewdir_set(qd_handle_type* h, const gm_point* dir, const gm_point* up);
KESTRUM_CAPI int qd_vpoint_get(qd_handle_type* h, gm_point* point);
// Looks from the point (x, y, z) towards the origin: up is (0, 1, 0) from straight above, (0, -1, 0)
// from straight below, else the default normal of the view point. Ends the view tools; refused (-1)
// while an interaction mode other than polyline drawing or point asking runs, and for (0, 0, 0);
// clears the selection and places the snap marks again.
KESTRUM_CAPI int qd_vpoint_set(qd_handle_type* h, double x, double y, double z);
// qd_vpoint_set with the point of a code: 710 above, 711 front, 712 back, 713 left, 714 right,
// 716 to 719 front left, front right, back left, back right from above; -1 for another code.
KESTRUM_CAPI int qd_vpoint_set_code(qd_handle_type* h, int code);
// Turns the view point about the world Z axis by degrees; afterwards the centre (null: the
// drawing-plane point at the view's centre, which so keeps its place) is shown at the view's
// centre. -1 in a plan view.
KESTRUM_CAPI int qd_vpoint_rotate_by_z(qd_handle_type* h, double degrees, const gm_point* centre);
// Ten doubles: zoom centre x, y; scale x, y; view point x, y, z; up vector x, y, z.
KESTRUM_CAPI int qd_viewinfo_get(qd_handle_type* h, double info[10]);
// Sets the view from the ten doubles of qd_viewinfo_get; -1 when the up vector is parallel to the
// view point.
KESTRUM_CAPI int qd_viewinfo_set(qd_handle_type* h, const double info[10]);
