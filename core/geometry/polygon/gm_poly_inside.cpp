// Point, segment, orientation and overlap tests of polygons in XY.
#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"

using namespace gmv;

int gm_poly_point_inside_xy(const gm_point* p, const gm_point* poly, int n)
{
    if (n < 3) {
        return 0;
    }
    const gm_point q = *p;
    const double tol2 = gm_module_state_ptr()->pointTolSq;
    double sum = 0, prevAlpha = 0;
    // Winding angle: the directions from q to the vertices turn by 2 pi around an inside point.
    for (int j = 0; j <= n; ++j) {
        const gm_point& v = poly[j % n];
        const double d2 = dist2xy(q, v);
        if (d2 <= tol2) {
            return 1;
        }
        // A vertex (or the point) without a finite place, or farther than a square can hold, gives
        // no angles to add up: the point counts as outside.
        if (!std::isfinite(d2)) {
            return 0;
        }
        double alpha = gm_direction_angle_xy(&q, &v);
        if (j > 0) {
            if (gm_lineseg_p_position_xy(&poly[j - 1], &v, &q) != 0) {
                return 1;
            }
            sum += gm_angle_diff(alpha, prevAlpha);
        }
        prevAlpha = alpha;
    }
    return std::fabs(sum) > GM_PI ? 2 : 0;
}

int gm_poly_orientation_xy(const gm_point* poly, int n, gm_point* normal)
{
    constexpr double kReversal = 1.745329251994328e-6; // 0.0001 degree
    *normal = {0, 0, 1};
    if (n < 3) {
        return -1;
    }
    double beta = gm_direction_angle_xy(&poly[n - 1], &poly[0]), sum = 0;
    for (int i = 0; i < n; ++i) {
        double alpha = gm_direction_angle_xy(&poly[i], &poly[(i + 1) % n]);
        double turn = gm_angle_diff(alpha, beta);
        if (std::fabs(turn - GM_PI) < kReversal || std::fabs(turn + GM_PI) < kReversal) {
            return -1;
        }
        sum += turn;
        beta = alpha;
    }
    // Points that are not numbers give no turns to add up.
    if (std::isnan(sum)) {
        return -1;
    }
    if (sum < 0) {
        *normal = {0, 0, -1};
    }
    return 0;
}

int gm_poly_overlaps_xy(const gm_point* a, int na, const gm_point* b, int nb)
{
    gm_point minA, maxA, minB, maxB;
    gm_poly_bounding_box(a, na, &minA, &maxA);
    gm_poly_bounding_box(b, nb, &minB, &maxB);
    if (minA.x > maxB.x || minB.x > maxA.x || minA.y > maxB.y || minB.y > maxA.y) {
        return 0;
    }
    for (int i = 0; i < na; ++i) {
        if (gm_poly_point_inside_xy(&a[i], b, nb) == 2) {
            return 1;
        }
    }
    for (int i = 0; i < nb; ++i) {
        if (gm_poly_point_inside_xy(&b[i], a, na) == 2) {
            return 1;
        }
    }
    for (int i = 0; i < na; ++i) {
        for (int j = 0; j < nb; ++j) {
            gm_point x;
            if (gm_lineseg_intersection_xy_ex(&a[i], &a[(i + 1) % na], &b[j], &b[(j + 1) % nb], &x, 0, nullptr,
                                              nullptr) == 0) {
                return 1;
            }
        }
    }
    return 0;
}

int gm_poly_lineseg_inside_xy(const gm_point* a, const gm_point* b, const gm_point* poly, int n, double* length)
{
    return gm_poly_lineseg_inside_part_xy(a, b, poly, n, length, nullptr, nullptr);
}

int gm_poly_lineseg_inside_part_xy(const gm_point* a, const gm_point* b, const gm_point* poly, int n,
                                   double* length, gm_point* firstStart, gm_point* firstEnd)
{
    const gm_point pa = *a, pb = *b;
    const double tol = gm_module_state_ptr()->pointTol;
    *length = 0;
    if (gm_distance_xy(&pa, &pb) < tol) {
        if (gm_poly_point_inside_xy(&pa, poly, n) == 0) {
            return 0;
        }
        *length = gm_distance(&pa, &pb);
        if (firstStart && firstEnd) {
            *firstStart = pa;
            *firstEnd = pb;
        }
        return 1;
    }
    // The segment's ends and every crossing with the border, ordered by distance from a. The list
    // grows as needed: a border that the segment meets very often still gets the true length.
    struct Stop {
        double dist;
        gm_point p;
    };
    std::vector<Stop> stops{{0.0, pa}, {gm_distance(&pa, &pb), pb}};
    for (int j = 0; j < n; ++j) {
        gm_point x;
        if (gm_lineseg_intersection_xy(&pa, &pb, &poly[j], &poly[(j + 1) % n], &x) != 0) {
            continue;
        }
        double d = gm_distance(&pa, &x);
        size_t at = 0;
        bool known = false;
        for (; at < stops.size() && !known; ++at) {
            known = std::fabs(stops[at].dist - d) < tol;
            if (stops[at].dist > d) {
                break;
            }
        }
        if (!known) {
            stops.insert(stops.begin() + static_cast<std::ptrdiff_t>(at), Stop{d, x});
        }
    }
    bool any = false;
    for (size_t i = 1; i < stops.size(); ++i) {
        const gm_point& s = stops[i - 1].p;
        const gm_point& e = stops[i].p;
        gm_point mid{(s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2};
        if (gm_poly_point_inside_xy(&mid, poly, n) == 0) {
            continue;
        }
        *length += gm_distance(&s, &e);
        if (!any && firstStart && firstEnd) {
            *firstStart = s;
            *firstEnd = e;
        }
        any = true;
    }
    return any ? 1 : 0;
}
