// Points and vectors of the geometry kernel: the point type and its flat functions.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"

// A point, a direction or a displacement: three doubles.
struct gm_point {
    double x, y, z;
};
static_assert(sizeof(gm_point) == 24, "a point is three packed doubles");

// The kernel's pi and its multiples; every angle test of the kernel uses these.
constexpr double GM_PI = 3.14159265358979;
constexpr double GM_2PI = 6.28318530717958;
constexpr double GM_PI_2 = 1.570796326794895;

// A point in a ring of 100 slots (process-wide, unguarded), valid for the next 99 calls; for passing literal points.
KESTRUM_CAPI gm_point* gm_point_t(double x, double y, double z);
KESTRUM_CAPI gm_point* gm_vector_t(double x, double y, double z);

// Points. Outputs may be the same object as an input unless said otherwise.
KESTRUM_CAPI void gm_point_set(gm_point* p, double x, double y, double z);
KESTRUM_CAPI void gm_vector_set(gm_point* p, double x, double y, double z);
KESTRUM_CAPI void gm_point_copy(gm_point* dst, const gm_point* src);
KESTRUM_CAPI void gm_vector_copy(gm_point* dst, const gm_point* src);
KESTRUM_CAPI void gm_point_copy_mid(gm_point* dst, const gm_point* a, const gm_point* b);
KESTRUM_CAPI void gm_point_copy_sum(gm_point* dst, const gm_point* p, const gm_point* v);
KESTRUM_CAPI void gm_point_copy_xy(gm_point* dst, const gm_point* src);
// dst = p moved by d towards q; p itself when p and q are one point.
KESTRUM_CAPI void gm_point_move_p(gm_point* dst, const gm_point* p, const gm_point* q, double d);
// dst = p + u*d with u taken as it is.
KESTRUM_CAPI void gm_point_move_unitv(gm_point* dst, const gm_point* p, const gm_point* u, double d);
// dst = p moved by d along v; p itself when v is shorter than the point tolerance.
KESTRUM_CAPI void gm_point_move_v(gm_point* dst, const gm_point* p, const gm_point* v, double d);
KESTRUM_CAPI void gm_point_rotate_by_x(gm_point* p, double a);
KESTRUM_CAPI void gm_point_rotate_by_y(gm_point* p, double a);
KESTRUM_CAPI void gm_point_rotate_by_z(gm_point* p, double a);
// Orders a and b by z (stable: equal z keeps the order).
KESTRUM_CAPI void gm_point_sort_by_z(gm_point* a, gm_point* b);
KESTRUM_CAPI void gm_point_swap(gm_point* a, gm_point* b);

// Vectors.
KESTRUM_CAPI double gm_vector_dotproduct(const gm_point* a, const gm_point* b);
// out = a x b; out must differ from a and b.
KESTRUM_CAPI void gm_vector_crossproduct(const gm_point* a, const gm_point* b, gm_point* out);
// out = a x b, normalised and axis-snapped unless shorter than 1e-4; out must differ from a and b.
KESTRUM_CAPI void gm_vector_crossproduct_normalized(const gm_point* a, const gm_point* b, gm_point* out);
// |v|, 0 below 1e-4.
KESTRUM_CAPI double gm_vector_get_len(const gm_point* v);
// Scales v to length L; -1 and v unchanged for a zero vector. Unit results are axis-snapped.
KESTRUM_CAPI int gm_vector_set_len(gm_point* v, double L);
KESTRUM_CAPI int gm_vector_normalize(gm_point* v);
KESTRUM_CAPI int gm_vector_normalcopy(gm_point* dst, const gm_point* v);
KESTRUM_CAPI int gm_vector_normalcopy_xy(gm_point* dst, const gm_point* v);
KESTRUM_CAPI void gm_vector_negacopy(gm_point* dst, const gm_point* v);
KESTRUM_CAPI void gm_vector_negation(gm_point* v);
// Unit bisector of a and b; -1 when they point in opposite directions.
KESTRUM_CAPI int gm_vector_normalized_midway(const gm_point* a, const gm_point* b, gm_point* out);
// u = unit vector from p to q (axis-snapped), (1, 0, 0) when they coincide; returns the distance.
KESTRUM_CAPI double gm_unitvector_build(const gm_point* p, const gm_point* q, gm_point* u);
KESTRUM_CAPI double gm_unitvector_build_xy(const gm_point* p, const gm_point* q, gm_point* u);
KESTRUM_CAPI double gm_unitvector_angle(const gm_point* a, const gm_point* b);
// Angle 0..pi between any two vectors; 0 when one is zero.
KESTRUM_CAPI double gm_vector_angle(const gm_point* a, const gm_point* b);
// Angle 0..2pi of v in the plane of the unit axes x and y, from x towards y.
KESTRUM_CAPI double gm_vector_angle_at_plane(const gm_point* v, const gm_point* x, const gm_point* y);
KESTRUM_CAPI int gm_vector_are_parallel(const gm_point* a, const gm_point* b, double tol);
KESTRUM_CAPI int gm_vector_are_against(const gm_point* a, const gm_point* b, double tol);
KESTRUM_CAPI int gm_vector_are_perpendicular(const gm_point* a, const gm_point* b, double tol);
KESTRUM_CAPI int gm_vector_is_horizontal(const gm_point* v, double tol);
KESTRUM_CAPI int gm_vector_is_vertical(const gm_point* v, double tol);
// A unit vector perpendicular to v: upwards in v's vertical plane, or across Y when v is near vertical.
KESTRUM_CAPI void gm_vector_default_normal(const gm_point* v, gm_point* n);

// Arcs given by points. 0, or -1 for points that give no circle.
KESTRUM_CAPI int gm_arc_circlecenter(const gm_point* p1, const gm_point* p2, const gm_point* p3, gm_point* centre,
                                     gm_point* normal);
KESTRUM_CAPI int gm_arc_normal(const gm_point* p1, const gm_point* p2, const gm_point* p3, gm_point* normal);
KESTRUM_CAPI int gm_arc_center_normal(const gm_point* centre, const gm_point* start, const gm_point* through,
                                      const gm_point* end, gm_point* centreOut, gm_point* normalOut);

// Angle and plane helpers of the face and edge-picture handlers.
KESTRUM_CAPI double gm_angle_delta(double a, double b);
KESTRUM_CAPI double gm_angle_around(const gm_point* v, const gm_point* side, const gm_point* ref);
// -1 on the side the normal points to, 1 on the other, 0 within the line tolerance.
KESTRUM_CAPI int gm_point_plane_side(const gm_point* planePoint, const gm_point* p, const gm_point* normal);
