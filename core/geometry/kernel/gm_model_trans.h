// Node models between coordinate systems, and the bounding box of a model: every node is treated
// by its role (point, direction, arc run, circle run or unchanged).
#pragma once

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"

// Expresses every node of m in cs (to) or brings it from cs into world coordinates (from), in place.
// Points and directions by their node types; an arc (1011 and its three nodes) and a circle (1021 and
// its two nodes) as whole runs, so that ratios and radii follow the transform. Hiding-face records,
// markers, sizes and texts stay as they are. Always 0.
KESTRUM_CAPI int gm_model_trans_to_cs(gm_model* m, const gm_cs* cs);
KESTRUM_CAPI int gm_model_trans_from_cs(gm_model* m, const gm_cs* cs);

// The box of every point that the model's elements draw: polyline, face, mesh and snap points, arcs
// through their tessellation, circles, text-line boxes and external references. 0, or -1 with min
// and max untouched when no node contributes.
KESTRUM_CAPI int gm_model_get_bounding_box(const gm_model* m, gm_point* min, gm_point* max);
