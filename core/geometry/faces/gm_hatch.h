// Hatching: the faces of one pen replaced by parallel lines and their outline.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Replaces every polyface whose start node has facePen, and every circular face (2011 with its two
// nodes) whose normal node has facePen, by hatch lines spacing apart in hatchPen and, unless
// outlinePen is 99, its outline in outlinePen; every other node stays, in order. The lines run along
// direction projected into the face's plane, or along the default normal of the face's normal when
// direction is null or within 10 degrees of it. A face that is malformed (no end node, fewer than three
// corners) or with a spacing below the point tolerance is removed without lines. 0, or -2 with the
// model unchanged when memory runs out.
KESTRUM_CAPI int gm_model_hatch_faces(gm_model* model, const gm_point* direction, double spacing, uint16_t facePen,
                                      uint16_t hatchPen, uint16_t outlinePen);
