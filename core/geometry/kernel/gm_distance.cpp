// Distances between points, lines, segments, planes and polylines.
#include "geometry/kernel/gm_distance.h"

#include <cmath>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"

namespace {

// A length from its square, with squares up to 1e-10 counting as zero.
double lengthOrZero(double len2)
{
    return len2 <= 1e-10 ? 0.0 : std::sqrt(len2);
}

// Steps of the point-to-line distance; the cut-offs are fixed, not the module's.
double pointLineDistance(const gm_point& p, const gm_point& q, const gm_point& u)
{
    gm_point w;
    double L = gm_unitvector_build(&q, &p, &w);
    if (L < 1e-10) {
        return 0.0;
    }
    double c = gmv::dot(u, w);
    // Here c is the cosine of the angle between u and the direction from q to p, so s2 is the
    // squared sine and L times the sine is the perpendicular distance. With q at the origin, u =
    // (1,0,0) and p = (3,4,0): L = 5, c = 0.6, s2 = 0.64, result 4.
    double s2 = 1.0 - c * c;
    // Rounding can make s2 slightly negative for a point on the line; this test stops it before
    // the square root.
    if (s2 < 1e-10) {
        return 0.0;
    }
    return L * std::sqrt(s2);
}

} // namespace

double gm_distance(const gm_point* a, const gm_point* b)
{
    return lengthOrZero(gmv::dist2(*a, *b));
}

double gm_distance_xy(const gm_point* a, const gm_point* b)
{
    return lengthOrZero(gmv::dist2xy(*a, *b));
}

double gm_distance_p_line(const gm_point* p, const gm_point* q, const gm_point* u)
{
    return pointLineDistance(*p, *q, *u);
}

double gm_distance_p_line_xy(const gm_point* p, const gm_point* q, const gm_point* u)
{
    // A vertical line is a single point in plan, and its flattened direction would be close to
    // zero length with nothing to normalize.
    if (gm_vector_is_vertical(u, gm_module_state_ptr()->angleTol)) {
        return gm_distance_xy(p, q);
    }
    gm_point flatU = gmv::flat(*u);
    gm_vector_normalize(&flatU);
    return pointLineDistance(gmv::flat(*p), gmv::flat(*q), flatU);
}

double gm_distance_p_lineseg(const gm_point* p, const gm_point* a, const gm_point* b)
{
    gm_point q;
    // The return code can be dropped because q is written on every path, a point-like segment
    // giving its start a.
    gm_lineseg_p_nearest_to_p(a, b, p, &q);
    return lengthOrZero(gmv::dist2(*p, q));
}

double gm_distance_p_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b)
{
    gm_point p0 = gmv::flat(*p), a0 = gmv::flat(*a), b0 = gmv::flat(*b);
    return gm_distance_p_lineseg(&p0, &a0, &b0);
}

double gm_distance_p_plane(const gm_point* p, const gm_point* q, const gm_point* n)
{
    return std::fabs(gm_signed_distance_p_plane(p, q, n));
}

double gm_signed_distance_p_plane(const gm_point* p, const gm_point* q, const gm_point* n)
{
    // Positive on the side n points to. n must have unit length, or the result is scaled by its
    // length.
    return gmv::dot(*n, gmv::sub(*p, *q));
}

double gm_distance_line_line(const gm_point* p1, const gm_point* u1, const gm_point* p2, const gm_point* u2)
{
    gm_point q;
    // For parallel lines q comes back as p1, which still gives the right distance because every
    // point of the first line is equally far from the second.
    gm_line_p_nearest_to_line(p1, u1, p2, u2, &q);
    return pointLineDistance(q, *p2, *u2);
}

double gm_distance_lineseg_line(const gm_point* a, const gm_point* b, const gm_point* p, const gm_point* u)
{
    gm_point q;
    gm_lineseg_p_nearest_to_line(a, b, p, u, &q);
    return pointLineDistance(q, *p, *u);
}

double gm_distance_lineseg_lineseg(const gm_point* a1, const gm_point* a2, const gm_point* b1, const gm_point* b2)
{
    gm_point q1, q2;
    if (gm_lineseg_p_nearest_to_lineseg(a1, a2, b1, b2, &q1) < 0) {
        // Parallel (or point-like) segments have no single nearest point;
        // measuring from the first start point alone would overstate the
        // distance of segments side by side, so every end is measured to the
        // other segment.
        const gm_point* ends[4][3] = {{a1, b1, b2}, {a2, b1, b2}, {b1, a1, a2}, {b2, a1, a2}};
        // A negative value means nothing has been measured yet, as squares cannot be negative. For
        // (0,0,0)-(10,0,0) beside (8,3,0)-(20,3,0) the squares are 73, 9, 9 and 109, giving 3.
        double best2 = -1.0;
        for (const auto& e : ends) {
            gm_lineseg_p_nearest_to_p(e[1], e[2], e[0], &q2);
            double d2 = gmv::dist2(*e[0], q2);
            if (best2 < 0.0 || d2 < best2) {
                best2 = d2;
            }
        }
        return lengthOrZero(best2);
    }
    gm_lineseg_p_nearest_to_p(b1, b2, &q1, &q2);
    return lengthOrZero(gmv::dist2(q1, q2));
}

double gm_distance_poly_p(const gm_point* points, int n, const gm_point* p)
{
    if (n < 1) {
        return -1.0;
    }
    // Starting from the first point gives a single point its answer without entering the loop.
    double d = gm_distance(&points[0], p);
    for (int i = 1; i < n; ++i) {
        gm_point q;
        gm_lineseg_p_nearest_to_p(&points[i - 1], &points[i], p, &q);
        double e = lengthOrZero(gmv::dist2(*p, q));
        if (e < d) {
            d = e;
        }
    }
    return d;
}
