// The builders of polyarc routes (curves/gm_polyarc.h describes the routes): circular ducts and
// elbows along a polyline (solid form), lines and arcs along its centre line (line form), or polylines
// with bevelled corners.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Builders. Each clears m first; -1 with m empty for fewer than 2 points, two consecutive points
// within the point tolerance or a point that is not finite; -2 with m empty when memory ran out;
// else 0. A corner that cannot take a bend (a leg shorter than twice the point tolerance, a turn
// below 1 degree) stays sharp.

// The route through n points: the bend radius at inner point i is radii[i] (or radius without radii);
// a radius below -0.1 asks for the largest bend that fits. diameter above the point tolerance builds
// ducts (ductPen) and elbows (elbowPen, radius at least 0.6 diameter), else lines and arcs.
KESTRUM_CAPI int gm_polyarc_build(gm_model* m, const gm_point* points, const double* radii, int n, double radius,
                                  double diameter, uint16_t ductPen, uint16_t elbowPen);
// The same with radiusH at corners that turn about axis (within angleTol) and radiusV at the others.
KESTRUM_CAPI int gm_polyarc_build_hv(gm_model* m, const gm_point* points, int n, double radiusH, double radiusV,
                                     const gm_point* axis, double angleTol, double diameter, uint16_t ductPen,
                                     uint16_t elbowPen);
// Polylines whose corners are cut straight, sizes[i] (or size) back along both legs (at most half of
// each); a size below the point tolerance leaves the corner sharp (the polyline ends and starts anew).
KESTRUM_CAPI int gm_polyarc_build_bevelled(gm_model* m, const gm_point* points, const double* sizes, int n,
                                           double size, uint16_t pen);
KESTRUM_CAPI int gm_polyarc_build_bevelled_hv(gm_model* m, const gm_point* points, int n, double sizeH, double sizeV,
                                              const gm_point* axis, double angleTol, uint16_t pen);

// Parts of the builders, exported for the model class and for tests.

// The bend of radius R at corner p between the legs to prev and next: tangent points t1 (towards
// prev) and t2, the centre and the normal about which the arc turns counter-clockwise from t1 to t2.
// The tangent length is limited to half the shorter leg (the radius shrinks with it). 0, or -1 for no
// bend: R between -0.1 and tol, a leg shorter than 2 tol or a turn below 1 degree.
KESTRUM_CAPI int gm_polyarc_corner(const gm_point* prev, const gm_point* p, const gm_point* next, double R,
                                   gm_point* centre, gm_point* normal, gm_point* t1, gm_point* t2, double tol);
// values[0] = values[n - 1] = a; at each inner point a when the turn there is about axis (its cross
// product parallel to axis within angleTol, a straight continuation included), else b.
KESTRUM_CAPI void gm_polyarc_corner_values(const gm_point* points, double* values, int n, double a, double b,
                                           const gm_point* axis, double angleTol);
