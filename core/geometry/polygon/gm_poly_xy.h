// Tests and common regions of polygons held as point arrays, in the XY plane.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_point.h"

// Inside codes: 0 outside, 1 on the border (within the point tolerance), 2 strictly inside; 0 also
// when a coordinate is not finite or so large that squared distances overflow.
KESTRUM_CAPI int gm_poly_point_inside_xy(const gm_point* p, const gm_point* poly, int n);
// normal = +Z for a counter-clockwise polygon, -Z for a clockwise one; 0, or -1 (normal +Z)
// when n is below 3, the outline turns back on itself or a point is not a number.
KESTRUM_CAPI int gm_poly_orientation_xy(const gm_point* poly, int n, gm_point* normal);
// 1 when the polygons share interior area or touch, else 0.
KESTRUM_CAPI int gm_poly_overlaps_xy(const gm_point* a, int na, const gm_point* b, int nb);
// 1 when some part of segment a-b lies inside the polygon (border included), with the total
// length of those parts in *length; else 0 and length 0.
KESTRUM_CAPI int gm_poly_lineseg_inside_xy(const gm_point* a, const gm_point* b, const gm_point* poly, int n,
                                           double* length);
// The same, and the first inside part from a towards b when both outputs are given.
KESTRUM_CAPI int gm_poly_lineseg_inside_part_xy(const gm_point* a, const gm_point* b, const gm_point* poly, int n,
                                                double* length, gm_point* firstStart, gm_point* firstEnd);
// The polygon edges within the point tolerance of p: the first in e1, a later one in e2 (both -1
// when none); at a vertex shared by two consecutive edges e1 is the edge that starts there. 1 when found.
KESTRUM_CAPI int gm_poly_edges_at_point_xy(const gm_point* p, const gm_point* poly, int n, int* e1, int* e2);
// One step of the common-region walk along p0 -> p1 against poly (mode 1 start, 0 walk): 1 with the
// point P, its kind (1 p0 inside, 2 a crossing, 3 p1 inside or on the border) and poly's edge there;
// 0 when the step meets nothing; -1 when the tested point is on the border but no edge is found.
KESTRUM_CAPI int gm_poly_edge_crossing_xy(const gm_point* p0, const gm_point* p1, const gm_point* poly, int n,
                                          int mode, gm_point* P, int* kind, int* edge);
// The outline of the region both polygons cover, in a's orientation. out needs room for max and
// for nb points; returns the number of points, 0 when they do not overlap or no outline is traced.
KESTRUM_CAPI int gm_poly_union_xy(const gm_point* a, int na, const gm_point* b, int nb, gm_point* out, int max);

// Common areas through triangulations: both polygons are cut into triangles (pen, height 0) and
// the common region of every triangle of a with every triangle of b is formed, so that regions in
// several pieces are measured whole.

// Clears m and writes each common region into it as a polyline with the pen, their total area in
// *area. 0, or the non-zero result of a triangulation (gm_pface_triangles_xy) or of the forming.
KESTRUM_CAPI int gm_poly_union_triangles_xy(const gm_point* a, int na, const gm_point* b, int nb, gm_model* m,
                                            uint16_t pen, double* area);
// The area both polygons cover; a triangulation's non-zero result code as a double on failure.
KESTRUM_CAPI double gm_poly_unionarea_xy(const gm_point* a, int na, const gm_point* b, int nb);
// The region both polygons cover as polylines in m (cleared first); 0 or the non-zero result code.
KESTRUM_CAPI int gm_poly_unionpic_xy(const gm_point* a, int na, const gm_point* b, int nb, gm_model* m, int pen);
// 0 when the polygon can be triangulated; -1 for fewer than 3 points, else the triangulation's code.
KESTRUM_CAPI int gm_poly_check_area_xy(const gm_point* poly, int n);
