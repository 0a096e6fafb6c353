// The raster of a route: a band of parallel lines across a width along every segment, mitred where two
// segments meet, and concentric or stacked arcs along every arc.
#include <algorithm>
#include <cmath>

#include "geometry/curves/gm_polyarc_draw.h"
#include "geometry/curves/gm_polyarc_walk.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_module.h"

using namespace gmv;
using gmroute::pointOf;

namespace {

constexpr double kTwoDegrees = 0.034906585039886556;
constexpr double kFiveDegrees = 0.08726646259971639;
constexpr double kRasterThirtyDegrees = 0.5235987755982984;
constexpr double kMitreLimit = 3.281218993749336; // 188 degrees
constexpr double kFortyFiveDegrees = 0.7853981633974475;
constexpr int kMostSteps = 1000;

bool isSegmentStart(uint16_t t)
{
    return t == GMNODE_PLINE_STARTPOINT || t == GMNODE_PLINE_MIDPOINT;
}

// A neighbour that lies along the axis from node j does not count.
int unlessAlongAxis(const gm_model* route, int j, const gm_point* axis, const gm_point& pt, int kind)
{
    const gm_point at = pointOf(route, j);
    return gm_distance_p_line(&pt, &at, axis) <= 10 * gm_equpoint_tolerance() ? 0 : kind;
}

// One end of a segment meeting a straight neighbour at the corner `at` (towards `other`): how far the
// lines are shortened there (q) and on which side the bend is inner.
struct Joint {
    bool on = false;
    double f = 0;       // lengthening per unit of offset
    bool fromS = false; // lines lengthen with their offset from the first side line
};

Joint jointAt(const gm_point& u, const gm_point& at, int kind, const gm_point* other, const gm_point& s,
              const gm_point* axis, double half, bool atEnd)
{
    Joint j;
    if (kind != 1 || gm_distance(other, &at) <= gm_equpoint_tolerance()) {
        return j;
    }
    gm_point d;
    gm_unitvector_build(&at, other, &d);
    const double angle = gm_unitvector_angle(&u, &d);
    const double beta = atEnd ? GM_PI - angle : angle;
    if (!(beta > kRasterThirtyDegrees && beta < kMitreLimit) || gm_vector_are_parallel(&d, axis, kFiveDegrees)) {
        return j;
    }
    const double q = std::tan(GM_PI_2 - beta / 2) * half;
    const gm_point inner = atEnd ? crossNormalized(cross(u, d), u) : crossNormalized(u, cross(d, u));
    j.on = true;
    j.f = q / half;
    j.fromS = dot(inner, s) < 0;
    return j;
}

} // namespace

int gm_polyarc_next_neighbour(const gm_model* route, int j, const gm_point* axis, gm_point* pt)
{
    if (!route || j < 0 || j >= route->count - 1) {
        return 0;
    }
    const uint16_t t = route->nodes[j].type;
    const uint16_t after = route->nodes[j + 1].type;
    int kind = 0;
    if (t == GMNODE_PLINE_MIDPOINT && gmroute::isPolylineNode(after)) {
        *pt = pointOf(route, j + 1);
        kind = 1;
    } else if (t == GMNODE_PLINE_ENDPOINT && after == GMNODE_PLINE_STARTPOINT) {
        const gm_point here = pointOf(route, j), start = pointOf(route, j + 1);
        if (dist2(here, start) <= gm_module_state_ptr()->pointTolSq && j + 2 < route->count &&
            gmroute::isPolylineNode(route->nodes[j + 2].type)) {
            *pt = pointOf(route, j + 2);
            kind = 1;
        }
    } else if (t == GMNODE_PLINE_ENDPOINT && after == GMNODE_ARC_CENTER) {
        *pt = pointOf(route, j + 1);
        kind = 2;
    }
    return kind ? unlessAlongAxis(route, j, axis, *pt, kind) : 0;
}

int gm_polyarc_prev_neighbour(const gm_model* route, int j, const gm_point* axis, gm_point* pt)
{
    if (!route || j < 1 || j >= route->count) {
        return 0;
    }
    const uint16_t t = route->nodes[j].type;
    const uint16_t before = route->nodes[j - 1].type;
    int kind = 0;
    if (t == GMNODE_PLINE_MIDPOINT && isSegmentStart(before)) {
        *pt = pointOf(route, j - 1);
        kind = 1;
    } else if (t == GMNODE_PLINE_STARTPOINT && before == GMNODE_PLINE_ENDPOINT && j >= 2 &&
               isSegmentStart(route->nodes[j - 2].type)) {
        const gm_point here = pointOf(route, j), end = pointOf(route, j - 1);
        if (gm_distance(&here, &end) <= gm_equpoint_tolerance()) {
            *pt = pointOf(route, j - 2);
            kind = 1;
        }
    }
    return kind ? unlessAlongAxis(route, j, axis, *pt, kind) : 0;
}

void gm_polyarc_raster_segment(gm_model* out, uint16_t pen, const gm_point* p1, const gm_point* p2,
                               const gm_point* axis, int prevKind, const gm_point* prevPt, int nextKind,
                               const gm_point* nextPt, double width, int k)
{
    const double tol = gm_equpoint_tolerance();
    gm_point u;
    if (gm_unitvector_build(p1, p2, &u) < tol) {
        return;
    }
    const double half = width / 2;
    if (half < tol || k < 2) {
        gm_line(out, pen, p1, p2);
        return;
    }
    // The side direction across the band: across the axis, or for a segment along the axis across the
    // plane it shares with a neighbour.
    gm_point s;
    if (!gm_vector_are_parallel(&u, axis, kTwoDegrees)) {
        s = crossNormalized(*axis, u);
    } else if (prevKind >= 1 || nextKind >= 1) {
        gm_point w;
        if (nextKind >= 1) {
            gm_unitvector_build(p2, nextPt, &w);
        } else {
            gm_unitvector_build(p1, prevPt, &w);
        }
        if (gm_vector_are_parallel(&w, &u, kTwoDegrees)) {
            gm_vector_default_normal(&u, &s);
        } else {
            s = crossNormalized(u, w);
        }
    } else {
        gm_vector_default_normal(&u, &s);
    }
    gm_point s1 = addScaled(*p1, s, -half), s2 = addScaled(*p1, s, half);
    gm_point e1 = addScaled(*p2, s, -half), e2 = addScaled(*p2, s, half);
    const Joint start = jointAt(u, *p1, prevKind, prevPt, s, axis, half, false);
    const Joint end = jointAt(u, *p2, nextKind, nextPt, s, axis, half, true);
    // Every line is first shortened by the full mitre and then lengthened again in proportion to its
    // offset from the inner side, so that the lines of two segments meet on their corner's bisector.
    if (start.on) {
        s1 = addScaled(s1, u, start.f * half);
        s2 = addScaled(s2, u, start.f * half);
    }
    if (end.on) {
        e1 = addScaled(e1, u, -end.f * half);
        e2 = addScaled(e2, u, -end.f * half);
    }
    const double limit = 10 * tol;
    double o = 0;
    for (int m = 0; m <= k; ++m, o += width / k) {
        gm_point a = s1, b = e1;
        if (m > 0) {
            gm_point_move_p(&a, &s1, &s2, o);
            gm_point_move_p(&b, &e1, &e2, o);
        }
        gm_line(out, pen, &a, &b);
        if (start.on) {
            const double x = (start.fromS ? o : width - o) * start.f;
            if (x > limit) {
                const gm_point back = addScaled(a, u, -x);
                gm_line(out, pen, &a, &back);
            }
        }
        if (end.on) {
            const double x = (end.fromS ? o : width - o) * end.f;
            if (x > limit) {
                const gm_point on = addScaled(b, u, x);
                gm_line(out, pen, &b, &on);
            }
        }
    }
}

void gm_polyarc_raster_arc(gm_model* out, uint16_t pen, const gm_point* centre, const gm_point* normal,
                           const gm_point* A, double a1, double a2, double ratio, const gm_point* axis, double half,
                           double step, int k)
{
    // Like a segment, an arc whose band has no room for two lines is drawn once along its centre line.
    if (half < gm_equpoint_tolerance() || k < 2) {
        gm_ellipse(out, pen, centre, normal, A, a1, a2, ratio);
        return;
    }
    const double beta = gm_vector_angle(normal, axis);
    const bool facing = std::fabs(GM_PI_2 - beta) > kFortyFiveDegrees;
    const double R = std::sqrt(dot(*A, *A));
    for (int m = 0; m <= k; ++m) {
        if (facing) {
            const double r = R - half + m * step;
            gm_point a = *A;
            if (r > gm_equpoint_tolerance() && gm_vector_set_len(&a, r) == 0) {
                gm_ellipse(out, pen, centre, normal, &a, a1, a2, ratio);
            }
        } else {
            const gm_point c = addScaled(addScaled(*centre, *normal, -half), *normal, m * step);
            gm_ellipse(out, pen, &c, normal, A, a1, a2, ratio);
        }
    }
}

void gm_polyarc_raster(const gm_model* route, gm_model* out, double width, double spacing, const gm_point* axis)
{
    gm_model_reset(out);
    if (!route || !axis) {
        return;
    }
    gm_point unitAxis{0, 0, 1};
    if (gm_vector_normalcopy(&unitAxis, axis) != 0) {
        unitAxis = {0, 0, 1};
    }
    // A spacing that gives no count (zero, negative, not a number) draws the centre line; a count past
    // the limit would only fill memory with lines closer than a pen can draw.
    const double steps = spacing > 0 ? std::ceil(width / spacing) : 0.0;
    const int k = steps >= 1 ? static_cast<int>(std::min<double>(steps, kMostSteps)) : 1;
    const double step = width / k, half = width / 2;
    gmroute::walk(
        route,
        [&](int j) {
            gm_point prevPt{0, 0, 0}, nextPt{0, 0, 0};
            const int prevKind = gm_polyarc_prev_neighbour(route, j - 1, &unitAxis, &prevPt);
            const int nextKind = gm_polyarc_next_neighbour(route, j, &unitAxis, &nextPt);
            const gm_point a = pointOf(route, j - 1), b = pointOf(route, j);
            gm_polyarc_raster_segment(out, route->nodes[j - 1].pen, &a, &b, &unitAxis, prevKind, &prevPt, nextKind,
                                      &nextPt, width, k);
            return false;
        },
        [&](const gmroute::Arc& a) {
            gm_polyarc_raster_arc(out, route->nodes[a.k].pen, &a.centre, &a.normal, &a.axis, a.a1, a.a2, a.ratio,
                                  &unitAxis, half, step, k);
            return false;
        });
}
