// Two-point interpolation rules and their table forms: linear, logarithmic
// in y (lin-log) and logarithmic in x (log-lin). None clamps x to the pair;
// outside it each rule extrapolates.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// y linear in x through (x0, y0) and (x1, y1); y0 when x0 and x1 lie closer
// than 1e-6.
TAVQTD_CAPI float qpca_linlin_interp(float x0, float x1, float x, float y0, float y1);
// y with log10(y) linear in x; y0 when |x0 - x1| < x0 / 99999999.9. The
// ordinates must be positive.
TAVQTD_CAPI float qpca_linlog_interp(float x0, float x1, float x, float y0, float y1);
// y linear in log10(x); y0 when |x0 - x1| < x0 / 99999999.9. The abscissas
// must be positive.
TAVQTD_CAPI float qpca_loglin_interp(float x0, float x1, float x, float y0, float y1);

// The table forms: the rule applied to the segment of the x table (ascending,
// count entries) that encloses x, the first or last segment when x lies
// outside the table. 0 when count < 2 or the table is not ascending.
TAVQTD_CAPI float qpca_linlin_interp_array(const float* xs, const float* ys, int32_t count, float x);
TAVQTD_CAPI float qpca_linlog_interp_array(const float* xs, const float* ys, int32_t count, float x);
TAVQTD_CAPI float qpca_loglin_interp_array(const float* xs, const float* ys, int32_t count, float x);
