// Node models moved, mirrored and carried between coordinate systems in place: every node is treated
// by its role (point, direction, arc run, circle run or unchanged). Scaling, which reaches the solid
// primitives through the primitive table, is in registry/gm_model_scale.h; the bounding box, which
// tessellates arcs, in polygon/gm_model_box.h.
#pragma once

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"

// Expresses every node of m in cs (to) or brings it from cs into world coordinates (from), in place.
// Points and directions by their node types; an arc (1011 and its three nodes) and a circle (1021 and
// its two nodes) as whole runs, so that ratios and radii follow the transform. Hiding-face records,
// markers, sizes and texts stay as they are. Always 0.
KESTRUM_CAPI int gm_model_trans_to_cs(gm_model* m, const gm_cs* cs);
KESTRUM_CAPI int gm_model_trans_from_cs(gm_model* m, const gm_cs* cs);

// Adds the offset to every point node, to arc and circle centres and to the hiding-face records
// points and boxes (501, 503, 504, 505); directions and everything else stay. Always 0.
KESTRUM_CAPI int gm_model_move(gm_model* m, double dx, double dy, double dz);
// Mirrors in the plane through planePoint with the unit of planeNormal, node by node by role. Arc
// normals and the normals of sector, segment, arc and ring-sector faces are mirrored and negated, so
// their sweeps cover the mirrored region; an arc face also exchanges the pens of its centre and normal
// nodes. Sizes stay. 0, or -1 with the model unchanged for a zero normal, which gives no plane.
KESTRUM_CAPI int gm_model_mirror(gm_model* m, const gm_point* planePoint, const gm_point* planeNormal);
