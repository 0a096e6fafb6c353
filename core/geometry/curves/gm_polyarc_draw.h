// Drawing treatments of a route in its line form (lines and arcs along the centre line): pens that
// change at lengths along the route, and the raster, a band of parallel lines across a width.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Rewrites the route so that pens[i] applies from length dist[i] on (dist ascending): segments and arcs
// are split at those lengths. A list pen 0 means invisible (99), 1 the element's own pen, any other
// value that pen; entries within 2.2 point tolerances of each other act as one (the last one's pen
// wins). Every arc is written whole, however many changes fall on it. Nothing happens for n below 1;
// memory running out leaves the route as it was.
KESTRUM_CAPI void gm_polyarc_adjust_linetype(gm_model* route, const double* dist, const uint16_t* pens, int n);

// Clears out and writes the raster of the route seen along axis: ceil(width / spacing) + 1 lines at
// even spacing across width for every segment (mitred where two segments meet at a corner) and as
// many arcs for every arc. A single centre line or arc when that gives fewer than 2 steps; at most
// 1001 lines per piece.
KESTRUM_CAPI void gm_polyarc_raster(const gm_model* route, gm_model* out, double width, double spacing,
                                    const gm_point* axis);

// Parts of the two, exported for tests.

// From entry i: pen = pens[i], then the pens of the entries after it whose length is below limit;
// a pen 0 becomes 99 and 1 becomes 0 (keep the element's own). Returns the first entry not taken;
// i itself, with pen unchanged, when i is not below n.
KESTRUM_CAPI int gm_polyarc_pen_scan(const double* dist, const uint16_t* pens, uint16_t* pen, int i, int n,
                                     double limit);
// The neighbour after the segment that ends at node j (next) or before the one that starts at node j
// (prev): 0 none, 1 a straight segment (pt = its far end), 2 an arc (pt = its centre). A neighbour
// that lies along the unit axis from node j does not count.
KESTRUM_CAPI int gm_polyarc_next_neighbour(const gm_model* route, int j, const gm_point* axis, gm_point* pt);
KESTRUM_CAPI int gm_polyarc_prev_neighbour(const gm_model* route, int j, const gm_point* axis, gm_point* pt);
// The k + 1 raster lines of the segment p1-p2 (width across, mitred at straight neighbours).
KESTRUM_CAPI void gm_polyarc_raster_segment(gm_model* out, uint16_t pen, const gm_point* p1, const gm_point* p2,
                                            const gm_point* axis, int prevKind, const gm_point* prevPt, int nextKind,
                                            const gm_point* nextPt, double width, int k);
// The k + 1 raster arcs of an arc: concentric when it faces along axis, else stacked along its normal.
KESTRUM_CAPI void gm_polyarc_raster_arc(gm_model* out, uint16_t pen, const gm_point* centre, const gm_point* normal,
                                        const gm_point* A, double a1, double a2, double ratio, const gm_point* axis,
                                        double half, double step, int k);
