// Flow-data points between their stored form (whole-dB band bytes) and the
// form the calculations use (float bands).
#pragma once

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Expands a stored point: each band byte becomes a float (255 stays 255.0,
// the "no level" mark).
TAVQTD_INTERNAL void qpca_point_expand(const qpca_storedpointtype* stored, qpca_qvdplwpointtype* point);
// Packs a point for storing: each band is cut to a whole dB (63.9 becomes
// 63); bands below 0 become 0, bands of 255 and more or not a number become
// the "no level" mark 255.
TAVQTD_INTERNAL void qpca_point_pack(const qpca_qvdplwpointtype* point, qpca_storedpointtype* stored);
// Expands n stored points into out, which holds capacity points. Returns n,
// or -1 when n is negative or more than capacity (out is then unchanged).
TAVQTD_INTERNAL int qpca_points_expand(const qpca_storedpointtype* stored, int n, qpca_qvdplwpointtype* out,
                                       int capacity);
