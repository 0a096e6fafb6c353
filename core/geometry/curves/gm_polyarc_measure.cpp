// Lengths along a route: the whole length, the point at a length and the length to a point.
#include <cmath>

#include "geometry/curves/gm_polyarc.h"
#include "geometry/curves/gm_polyarc_walk.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_module.h"

using gmroute::Arc;
using gmroute::pointOf;

namespace {

// Largest angle behind the base axis at which a point still counts as lying just before the arc's
// start.
constexpr double kThirtyDegrees = 0.5235987755982984;

// The length along the arc to p when p lies on the arc's circle and plane within D: 0 at the start,
// else -1 when it is not on the arc itself.
double arcLengthTo(const Arc& a, const gm_point& p, double D)
{
    const double dr = std::fabs(gm_distance(&p, &a.centre) - a.R);
    // Both tests are needed: a point above or below the arc's plane can still be R away from the
    // centre. Written with !(x < D), they also refuse a distance that is not a number.
    if (!(dr < D) || !(gm_distance_p_plane(&p, &a.centre, &a.normal) < D)) {
        return -1;
    }
    gm_point u;
    gm_unitvector_build(&a.centre, &p, &u);
    double phi = gm_vector_angle(&a.axis, &u);
    const gm_point side = a.side();
    // The angle to the axis has no sign, so the side direction tells the two halves of the circle
    // apart. Behind the axis, 100 degrees becomes 260, while 20 degrees becomes -20 and is left to
    // the start test below.
    if (gm_vector_angle(&side, &u) > GM_PI_2) {
        // Behind the base axis: just before the start, or past half a turn.
        phi = phi <= kThirtyDegrees ? -phi : GM_2PI - phi;
    }
    if (phi <= 0) {
        const gm_point start = gmv::add(a.centre, a.axis);
        return gm_distance(&p, &start) < D ? 0.0 : -1.0;
    }
    return phi <= a.a2 ? phi * a.R : -1.0;
}

} // namespace

double gm_polyarc_length(const gm_model* m)
{
    double run = 0;
    gmroute::walk(
        m,
        [&](int j) {
            const gm_point a = pointOf(m, j - 1), b = pointOf(m, j);
            run += gm_distance(&a, &b);
            return false;
        },
        [&](const Arc& a) {
            run += a.length();
            return false;
        });
    return run;
}

int gm_polyarc_point_at_len(const gm_model* m, gm_point* out, double len)
{
    double run = 0;
    // The first element whose end reaches len takes it. With elements of 10 and 5 and len 12, the
    // first only raises run to 10 and the second is entered by 2.
    const bool found = gmroute::walk(
        m,
        [&](int j) {
            const gm_point a = pointOf(m, j - 1), b = pointOf(m, j);
            const double L = gm_distance(&a, &b);
            if (run + L >= len) {
                gm_point_move_p(out, &a, &b, len - run);
                return true;
            }
            run += L;
            return false;
        },
        [&](const Arc& a) {
            const double L = a.length();
            if (run + L >= len) {
                *out = a.pointAt(a.a1 + (len - run) / a.R);
                return true;
            }
            run += L;
            return false;
        });
    // Reached when len is beyond the whole length or the route has no elements.
    if (!found) {
        *out = {0, 0, 0};
        return -1;
    }
    return 0;
}

double gm_lineseg_length_to_point(const gm_point* a, const gm_point* b, const gm_point* p, double D, double t)
{
    gm_point u;
    const double L = gm_unitvector_build(a, b, &u);
    const double da = gm_distance(p, a);
    // So short a segment gives no dependable direction for the line test, so only the distance to
    // a decides.
    if (L < t) {
        return da <= t ? da : -1.0;
    }
    if (gm_distance_p_line(p, a, &u) > D) {
        return -1;
    }
    const double db = gm_distance(p, b);
    // Being near the endless line is not enough: da bounds p past b, db bounds it before a.
    if (da > L + t || db > L + D) {
        return -1;
    }
    // A point up to D before a counts as the start. With L 10, t 0.01 and D 0.05, a point 0.03
    // before a has db 10.03 and gives 0.
    return (db > L - t || da < t) ? 0.0 : da;
}

double gm_polyarc_length_to_point(const gm_model* m, const gm_point* p)
{
    const double tol = gm_equpoint_tolerance();
    const double D = 5 * tol;
    const gm_point q = *p;
    double run = 0, result = -1;
    // The first element that accepts the point ends the walk, so where the route meets itself the
    // smaller length wins.
    gmroute::walk(
        m,
        [&](int j) {
            const gm_point a = pointOf(m, j - 1), b = pointOf(m, j);
            const double r = gm_lineseg_length_to_point(&a, &b, &q, D, tol);
            // Misses are exactly -1 and hits are 0 or more, so any bound between them separates
            // the two.
            if (r > -0.1) {
                result = run + r;
                return true;
            }
            run += gm_distance(&a, &b);
            return false;
        },
        [&](const Arc& a) {
            const double r = arcLengthTo(a, q, D);
            if (r > -0.1) {
                result = run + r;
                return true;
            }
            run += a.length();
            return false;
        });
    return result;
}
