// The snap points of a curve, which the shaped curves' paths are also made of.
#pragma once

#include <vector>

#include "model/curves/qm_curve.h"

// Polyline: every computed point. Circle or polygon: the centre, then the points of its circle
// (4, or one per corner). Rectangle: the centre and its four corners. Nothing when the shape lacks
// its points or has more corners than QM_CURVE_POINTS_MAX.
void qm_curve_snap_points(const qm_curve_elem* c, std::vector<gm_point>* out);
