// Coordinate systems of the geometry kernel: a 4x4 matrix and the transforms of points and vectors.
#pragma once

#include "geometry/kernel/gm_point.h"

// Row-major 4x4 matrix: element [row][column] at m[4*row + column]. Columns 0-2 hold
// the unit axes X, Y, Z, column 3 the origin; the bottom row is 0, 0, 0, 1.
struct gm_cs {
    double m[16];
};
static_assert(sizeof(gm_cs) == 128, "a coordinate system is 16 packed doubles");

// Builds a system from an origin and axes; at most one axis may be null and is then
// the normalised cross product of the two given ones. Axes are normalised, not made perpendicular.
KESTRUM_CAPI void gm_cs_init(gm_cs* cs, const gm_point* origin, const gm_point* x, const gm_point* y,
                             const gm_point* z);
KESTRUM_CAPI int gm_cs_identity(gm_cs* cs);
KESTRUM_CAPI void gm_cs_copy(gm_cs* dst, const gm_cs* src);
// out = cs^-1; -1 for a singular matrix, out untouched. out may be cs.
KESTRUM_CAPI int gm_cs_inverse(const gm_cs* cs, gm_cs* out);
// out = a*b (through b first, then a); out must differ from a and b.
KESTRUM_CAPI void gm_cs_multiply(const gm_cs* a, const gm_cs* b, gm_cs* out);

// Accessors; a null output or input is skipped.
KESTRUM_CAPI void gm_cs_get_origo(const gm_cs* cs, gm_point* o);
KESTRUM_CAPI void gm_cs_get_x(const gm_cs* cs, gm_point* v);
KESTRUM_CAPI void gm_cs_get_y(const gm_cs* cs, gm_point* v);
KESTRUM_CAPI void gm_cs_get_z(const gm_cs* cs, gm_point* v);
KESTRUM_CAPI void gm_cs_get_vectors(const gm_cs* cs, gm_point* origin, gm_point* x, gm_point* y, gm_point* z);
KESTRUM_CAPI void gm_cs_set_origo(gm_cs* cs, const gm_point* o);
// Stores the axis as given (not normalised).
KESTRUM_CAPI void gm_cs_set_x(gm_cs* cs, const gm_point* v);
KESTRUM_CAPI void gm_cs_set_y(gm_cs* cs, const gm_point* v);
KESTRUM_CAPI void gm_cs_set_z(gm_cs* cs, const gm_point* v);

// Local to world (from) and world to local by the transpose (to); out may be the input. Return 0.
KESTRUM_CAPI int gm_point_trans_from_cs(const gm_point* p, const gm_cs* cs, gm_point* out);
KESTRUM_CAPI int gm_point_trans_to_cs(const gm_point* p, const gm_cs* cs, gm_point* out);
KESTRUM_CAPI int gm_vector_trans_from_cs(const gm_point* v, const gm_cs* cs, gm_point* out);
KESTRUM_CAPI int gm_vector_trans_to_cs(const gm_point* v, const gm_cs* cs, gm_point* out);
// n points in place; n below 1 changes nothing. Return 0.
KESTRUM_CAPI int gm_poly_trans_from_cs(gm_point* points, int n, const gm_cs* cs);
KESTRUM_CAPI int gm_poly_trans_to_cs(gm_point* points, int n, const gm_cs* cs);
