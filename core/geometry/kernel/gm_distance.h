// Distances between points, lines, segments, planes and polylines with the kernel's cut-offs.
#pragma once

#include "geometry/kernel/gm_point.h"

// |b - a|, 0 when the squared distance is at most 1e-10.
KESTRUM_CAPI double gm_distance(const gm_point* a, const gm_point* b);
KESTRUM_CAPI double gm_distance_xy(const gm_point* a, const gm_point* b);
// Distance of p from the line through q along unit u. The zero cut-off is relative:
// a point within about 1e-5 radians of the line's direction seen from q counts as on it.
KESTRUM_CAPI double gm_distance_p_line(const gm_point* p, const gm_point* q, const gm_point* u);
KESTRUM_CAPI double gm_distance_p_line_xy(const gm_point* p, const gm_point* q, const gm_point* u);
KESTRUM_CAPI double gm_distance_p_lineseg(const gm_point* p, const gm_point* a, const gm_point* b);
KESTRUM_CAPI double gm_distance_p_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b);
// |n . (p - q)| and n . (p - q) for the plane through q with unit normal n.
KESTRUM_CAPI double gm_distance_p_plane(const gm_point* p, const gm_point* q, const gm_point* n);
KESTRUM_CAPI double gm_signed_distance_p_plane(const gm_point* p, const gm_point* q, const gm_point* n);
KESTRUM_CAPI double gm_distance_line_line(const gm_point* p1, const gm_point* u1, const gm_point* p2,
                                          const gm_point* u2);
KESTRUM_CAPI double gm_distance_lineseg_line(const gm_point* a, const gm_point* b, const gm_point* p,
                                             const gm_point* u);
KESTRUM_CAPI double gm_distance_lineseg_lineseg(const gm_point* a1, const gm_point* a2, const gm_point* b1,
                                                const gm_point* b2);
// Distance of p from the open polyline of n points; -1.0 when n is below 1.
KESTRUM_CAPI double gm_distance_poly_p(const gm_point* points, int n, const gm_point* p);
