// The small pieces of space geometry that point asking and the edit modes use: lines against the
// viewing ray, points carried onto planes, and the edit systems that move models.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_cs.h"

// The point of the line through base along dir nearest to the ray through rayPoint along rayDir;
// base when the two are parallel or dir is zero.
KESTRUM_CAPI gm_point qd_line_nearest_to_ray(const gm_point* base, const gm_point* dir, const gm_point* rayPoint,
                                             const gm_point* rayDir);
// The distance between the line and the ray as above (the distance of rayPoint from the line when
// they are parallel).
KESTRUM_CAPI double qd_line_ray_distance(const gm_point* base, const gm_point* dir, const gm_point* rayPoint,
                                         const gm_point* rayDir);
// Moves *p along along onto the plane through planePoint with the normal; unchanged when along
// lies in the plane. 0, or -1 when unchanged.
KESTRUM_CAPI int qd_point_onto_plane(const gm_point* planePoint, const gm_point* normal, const gm_point* along,
                                     gm_point* p);
// The edit system that moves a model by d when it is taken into it (gm_model_trans_to_cs): the
// identity axes with the origin at -d.
KESTRUM_CAPI void qd_translation_cs(gm_cs* cs, const gm_point* d);
