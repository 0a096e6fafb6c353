// The curve smoother: a smooth polyline through a few measured points by
// recursive subdivision, optionally on logarithmic axes. One curve at a time:
// start it, take its points, end it.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Smooths n points (x, y pairs) with 2^resolution parts per segment
// (resolution limited to 2 ... 6; below 2, two parts). A logarithmic axis
// works on the logarithms of its values, which must be above 0. 0, or -1 for
// fewer than 2 points, a value of 0 or less on a logarithmic axis, or no
// memory.
TAVQTD_INTERNAL int qpdg_curve_start(int n, const float* points, bool logx, bool logy, int resolution);
// The first point of the curve (the first point given): 1, or 0 when there
// is no curve.
TAVQTD_INTERNAL int qpdg_curve_first(float* x, float* y);
// The next point of the curve: 1, or 0 at its end.
TAVQTD_INTERNAL int qpdg_curve_next(float* x, float* y);
// Frees the curve.
TAVQTD_INTERNAL void qpdg_curve_end(void);
