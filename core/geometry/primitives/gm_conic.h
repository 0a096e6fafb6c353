// Ellipses in a plane: the silhouettes, tangents and common tangents of projected circles that the
// edge pictures of the reductions, the torus and the elbow are drawn from.
//
// A conic is the ellipse C + a cos t u + b sin t v; u and v are used as given (callers pass
// perpendicular unit vectors). Angles on a conic are measured about C from u towards v, each conic in
// its own frame.
#pragma once

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

struct gm_conic {
    gm_point c;
    gm_point u, v;
    double a, b;
};
static_assert(sizeof(gm_conic) == 11 * sizeof(double), "a conic is eleven doubles");

// Centre C; u and a from C to A, v and b from C to B.
KESTRUM_CAPI void gm_conic_init(gm_conic* conic, const gm_point* centre, const gm_point* a, const gm_point* b);
// The point whose outward normal makes the angle phi with u: 0, or -1 when the conic gives none.
KESTRUM_CAPI int gm_conic_point_at_normal_angle(const gm_conic* conic, double phi, gm_point* out);
// The point on the ray from C at the angle theta.
KESTRUM_CAPI void gm_conic_point_at_polar_angle(const gm_conic* conic, double theta, gm_point* out);
// The point whose outward normal points along direction: 0 or -1 as the normal-angle search.
KESTRUM_CAPI int gm_conic_point_with_normal(const gm_conic* conic, const gm_point* direction, gm_point* out);
// Moves the rim point x (in and out) to where the tangent from the outside point q touches the conic;
// 0.
KESTRUM_CAPI int gm_conic_tangent_from_point(const gm_conic* conic, const gm_point* q, gm_point* x);
// 0 when q lies outside the rim, 1 on it (up to 0.01 model units outside), 2 inside.
KESTRUM_CAPI int gm_conic_classify_point(const gm_conic* conic, const gm_point* q);
// The contact points of the two outer common tangents of e1 (the larger) and e2: t1a and t2a on the
// first, t1b and t2b on the second. 0, or -1 when e2 lies within e1 or a search fails.
KESTRUM_CAPI int gm_conic_outer_tangents(const gm_conic* e1, const gm_conic* e2, gm_point* t1a, gm_point* t2a,
                                         gm_point* t1b, gm_point* t2b);
// The radius of curvature of the ellipse of semi-axes a and b at the parameter t.
KESTRUM_CAPI double gm_ellipse_curvature_radius(double a, double b, double t);
