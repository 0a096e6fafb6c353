// Face models as a whole: the normals of their polyfaces and their distinct points.
#pragma once

#include "geometry/kernel/gm_model.h"

// The number of polyface start nodes (2001) less the number of normal nodes (2004), at least 0.
KESTRUM_CAPI int gm_facemodel_count_missing_normals(const gm_model* m);
// Gives every polyface a unit normal node (2004, pen 0) right before its start node: the right-hand
// normal of its corner order from the first two edges that are not parallel, (0, 0, 1) when it has
// none. A normal already in place is replaced, so a second call inserts nothing. 0, or -2 with the
// model unchanged when memory runs out.
KESTRUM_CAPI int gm_facemodel_add_normals(gm_model* m);
// Empties points and fills it with one node (type 0, pen 0) for every distinct point of the polyline,
// polyface, mesh and surface-point nodes of source (1001-1003, 2001-2003, 3001-3003, 3013), in source
// order; a point closer than the point tolerance to one already collected is skipped. 0 when a point
// was collected, -1 when none, -2 when memory runs out (points is then empty).
KESTRUM_CAPI int gm_model_get_face_points(const gm_model* source, gm_model* points);
