// Point arrays of the geometry kernel: discretising curves, outlines, offsets, sampling and measures.
#pragma once

#include "geometry/kernel/gm_point.h"

// A point array is n gm_point stored contiguously with the count passed beside the pointer.
// Polygons are the same arrays read as closed rings (the first point is not repeated).
// Every function writes into caller arrays whose room the caller guarantees (stated per function).

// Discretisation.

// The arc from start to end counter-clockwise about the unit normal at the step angle (radians;
// 0.1 degree or less, or not a number, means 22.5 degrees). Writes at most ceil(sweep/step - 0.01) + 1 points
// (17 for a full turn at 22.5 degrees); returns the number written. End equal to start is a full turn;
// a start at the centre, or a coordinate that is not a number, gives [start, end] and 2.
KESTRUM_CAPI int gm_poly_arc(const gm_point* centre, const gm_point* normal, const gm_point* start,
                             const gm_point* end, double step, gm_point* out);
// The arc through start, through (or about centre the short way when through is null) and end;
// [start, end] and 2 when the points give no circle. centre may be null when through is given.
KESTRUM_CAPI int gm_poly_arc_3p(const gm_point* centre, const gm_point* start, const gm_point* through,
                                const gm_point* end, double step, gm_point* out);
// Exactly n points (n >= 2) of the arc, the first start and the last end; nothing for n below 1.
KESTRUM_CAPI void gm_poly_arc_n(const gm_point* centre, const gm_point* normal, const gm_point* start,
                                const gm_point* end, int n, gm_point* out);
// n points of the circle counter-clockwise about normal from startAxis (null: the default normal of normal).
KESTRUM_CAPI void gm_poly_circle(const gm_point* centre, double r, const gm_point* normal,
                                 const gm_point* startAxis, gm_point* out, int n);
// n points of the circle in the XY plane from angle 0; z is 0.
KESTRUM_CAPI void gm_poly_circle_xy(const gm_point* centre, double r, gm_point* out, int n);
// The elliptic arc from parameter angle a1 to a2 (majorAxis's length is the major radius, ratio
// the minor to the major) with at most nmax points; returns the count, 0 when nmax is below 3 or
// an angle is not a finite number.
KESTRUM_CAPI int gm_poly_ellipse_nmax(const gm_point* centre, const gm_point* normal, const gm_point* majorAxis,
                                      double a1, double a2, double ratio, double step, gm_point* out, int nmax);
// gm_poly_ellipse_nmax with nmax 64.
KESTRUM_CAPI int gm_poly_ellipse(const gm_point* centre, const gm_point* normal, const gm_point* majorAxis,
                                 double a1, double a2, double ratio, double step, gm_point* out);
// Exactly n points of the elliptic arc, the last at a2; nothing for n below 1.
KESTRUM_CAPI void gm_poly_ellipse_n(const gm_point* centre, const gm_point* normal, const gm_point* majorAxis,
                                    double a1, double a2, double ratio, int n, gm_point* out);
// Inserts midpoints alternately near both ends until the array holds target points (room for
// target points required); returns the new count.
KESTRUM_CAPI int gm_poly_densify(gm_point* points, int count, int target);

// Widened outlines and offsets in XY.

// The points width/2 left and right of the polyline at cur, mitred at a corner; prev or next may be null.
KESTRUM_CAPI void gm_poly_corner_points_xy(const gm_point* prev, const gm_point* cur, const gm_point* next,
                                           double width, gm_point* left, gm_point* right);
// The closed counter-clockwise outline of the polyline widened to width: right-hand points
// first, then the left-hand ones backwards. Room for 2n; returns 2n, or 0 when n is below 2.
KESTRUM_CAPI int gm_poly_edgepoints_xy(const gm_point* points, int n, double width, gm_point* out);
// The polyline offset by d to the left (right); room for n; returns n, or 0 when n is below 2.
// d negative or below half the point tolerance copies the points.
KESTRUM_CAPI int gm_poly_left_offset_xy(const gm_point* points, int n, double d, gm_point* out);
KESTRUM_CAPI int gm_poly_right_offset_xy(const gm_point* points, int n, double d, gm_point* out);
// The polyline offset by d in the plane of normal towards side, corners where the offset lines
// meet; room for n points; 0, or -1 when n is below 2 (*outCount 0).
KESTRUM_CAPI int gm_poly_build_offset(gm_point* out, int* outCount, const gm_point* in, int n,
                                      const gm_point* normal, const gm_point* side, double d);

// Sampling and measures.

// Length of the open polyline; 0 when n is below 2.
KESTRUM_CAPI double gm_poly_distance(const gm_point* points, int n);
// The point at length s along the polyline: 0, or -1 when s lies beyond the end (out = the last
// point) or n is below 2 (out = 0).
KESTRUM_CAPI int gm_poly_point_at_dist(const gm_point* points, int n, double s, gm_point* out);
// The same with the unit direction there (the bisector at a vertex).
KESTRUM_CAPI int gm_poly_point_and_dir_at_dist(const gm_point* points, int n, double s, gm_point* out,
                                               gm_point* dir);
// The point of the polyline nearest to p and its segment's unit direction; -1 when n is below 1.
KESTRUM_CAPI int gm_poly_p_nearest_to_p(const gm_point* points, int n, const gm_point* p, gm_point* out,
                                        gm_point* dir);
KESTRUM_CAPI void gm_poly_bounding_box(const gm_point* points, int n, gm_point* min, gm_point* max);
// Area of the closed ring in XY; 0 for n <= 0.
KESTRUM_CAPI double gm_poly_area_xy(const gm_point* points, int n);
// The same signed: positive for a counter-clockwise polygon.
KESTRUM_CAPI double gm_poly_signed_area_xy(const gm_point* points, int n);
// out = (mean x, mean y, 0), each rounded to single precision; -1 when n is below 1.
KESTRUM_CAPI int gm_poly_mean_xy(gm_point* out, const gm_point* points, int n);
// A point of the polygon's plane (the second point) and its unit normal; -1 (0 and +Z) when none.
KESTRUM_CAPI int gm_poly_plane(const gm_point* points, int n, gm_point* pointOut, gm_point* normal);
// Direction of a -> b in XY in radians, 0..2pi (a segment straight down gives -pi/2).
KESTRUM_CAPI double gm_direction_angle_xy(const gm_point* a, const gm_point* b);

// Editing.

KESTRUM_CAPI void gm_poly_copy(gm_point* dst, const gm_point* src, int n);
// Removes points[index]; -1 when index is out of range.
KESTRUM_CAPI int gm_poly_remove_point_at(int index, gm_point* points, int* n);
// Removes repeated, turning-back and straight-through points of a polygon in place; 0, or -1
// when fewer than 3 points remain (*n updated in both cases).
KESTRUM_CAPI int gm_poly_area_remove_dummy_points_xy(gm_point* points, int* n);
