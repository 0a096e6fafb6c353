// The generator handler of curves.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

// The generator handler of the curve at *index (header or start point): lines and arcs, or with the
// filled flag one closed polyline (end flags 0x300), or faces when fill is set. 0; -1 for a damaged
// curve (*index where the read stopped); -2 when memory ran out. Without dst only *index moves, by one.
KESTRUM_CAPI int gm_curve_generate(const gm_model* src, int* index, gm_model* dst, double step, int fill);
