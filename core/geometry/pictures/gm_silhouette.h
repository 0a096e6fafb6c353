// Silhouette arcs of the circles that the primitives' edge pictures draw.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

// Writes the visible pieces of the circle (centre, normal, radius r) into m as
// arcs, counter-clockwise about normal, from the angles a and b that the start
// and end points make about the unit silhouette axis: the silhouette points are
// centre + axis * r and centre - axis * r.
KESTRUM_CAPI void gm_emit_silhouette_arcs(gm_model* m, const gm_point* centre, const gm_point* normal, double r,
                                          const gm_point* start, const gm_point* end, double a, double b,
                                          const gm_point* axis, uint16_t pen);
