// Curves: runs of point nodes (2070-2074) whose arc points bend the path through them on a circle,
// their builders, their reading into point lists and their generator handler.
//
// A curve is a header 2070 (pen field: GM_CURVE_CLOSED, GM_CURVE_FILLED), a start point 2071, any
// number of mid points 2072 (reached by a straight segment) and arc points 2073 (the circular arc from
// the point before to the point after passes through them), and an end point 2074. A curve without a
// header is read from its start point. The pen of a point applies to the segment that leaves it; an
// arc point's pen is not used.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

class CGmPointArray;

constexpr uint16_t GM_CURVE_CLOSED = 0x01;
constexpr uint16_t GM_CURVE_FILLED = 0x02;

// Appends the header (flags, point 0) and the start point after making room for 4 nodes; the result of
// the last append (0, or -2 when memory ran out).
KESTRUM_CAPI int gm_curve_startpoint(gm_model* m, uint16_t pen, const gm_point* p, uint16_t flags);
KESTRUM_CAPI int gm_curve_midpoint(gm_model* m, uint16_t pen, const gm_point* p);
KESTRUM_CAPI int gm_curve_arcpoint(gm_model* m, uint16_t pen, const gm_point* p);
KESTRUM_CAPI int gm_curve_endpoint(gm_model* m, uint16_t pen, const gm_point* p);

// Reads the curve at *index (its header or start point) into pts, every arc as points at the step
// angle, and *pen = the header's flags (0 without a header). true with *index after the end point;
// false with pts empty when the curve is damaged or an arc point lies on the line of its neighbours.
KESTRUM_API bool gm_curve_to_points(const gm_model* m, int* index, double step, CGmPointArray* pts, uint16_t* pen);

