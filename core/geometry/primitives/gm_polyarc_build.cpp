// Building routes: the bend at a corner, the solid and line forms with their bends, and bevelled
// polylines.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/gm_polyarc_build.h"

using namespace gmv;

namespace {

// Builds a route through a list of points: straight pieces with bends at the corners, or polylines
// with the corners cut off. gm_polyarc_build walks the corners with cur marking the end of what is
// already laid, asks gm_polyarc_corner for the tangent points and lets Route choose ducts or lines
// by the diameter. The two-value forms fill one value per corner with gm_polyarc_corner_values and
// pass the array to the plain builders. Those empty the model before checking their points, so
// earlier contents are lost even when the points are refused.
constexpr double kLargestTurn = 3.124139361069847; // 179 degrees between the legs: no bend
constexpr double kLargestBend = -0.1;               // radii below it ask for the largest bend that fits

// Duct flags of the pieces by the neighbours they meet.
constexpr uint16_t kLoneDuct = 0;
constexpr uint16_t kFirstDuct = 10;
// Combines the bits of the first and last duct values (10 | 5), as an inner piece meets a
// neighbour at both ends.
constexpr uint16_t kInnerDuct = 15;
constexpr uint16_t kLastDuct = 5;
constexpr uint16_t kElbowFlags = 15;

// true when two consecutive points lie within the point tolerance, or a point has no finite place.
bool hasShortLeg(const gm_point* points, int n, double tol)
{
    for (int i = 0; i + 1 < n; ++i) {
        // The negated comparison makes a NaN distance count as a short leg.
        if (!(gm_distance(&points[i], &points[i + 1]) > tol) || !gmv::finitePoint(points[i])) {
            return true;
        }
    }
    // The loop tests the place of every point but the last. Reading points[n - 1] needs n of at
    // least 1, which callers ensure by testing n first.
    return !gmv::finitePoint(points[n - 1]);
}

// The appends of one route; the first failure for lack of memory is kept.
struct Route {
    gm_model* m;
    double diameter;
    double tol;
    int rc = 0;

    bool solid() const { return diameter > tol; }

    void keep(int r)
    {
        // Only -2 is remembered. Any other failure of a single piece is dropped, and the route
        // goes on without it.
        if (r == -2 && rc == 0) {
            rc = -2;
        }
    }

    // A straight piece: a duct (with the flags of the neighbours it meets) or a line.
    void piece(const gm_point& u, const gm_point& v, uint16_t pen, uint16_t flags)
    {
        if (!solid()) {
            keep(gm_line(m, pen, &u, &v));
            return;
        }
        gm_point mid, dir;
        gm_point_copy_mid(&mid, &u, &v);
        // A duct is given by its middle, direction and length: from (0,0,0) to (10,0,0) that is
        // (5,0,0), the x direction and 10.
        const double length = gm_unitvector_build(&u, &v, &dir);
        keep(gm_cduct(m, &mid, &dir, diameter, length, pen, flags));
    }

    // The route's result: a model that ran out of memory is left empty.
    int finish()
    {
        if (rc != 0) {
            gm_model_reset(m);
        }
        return rc;
    }
};

} // namespace

int gm_polyarc_corner(const gm_point* prev, const gm_point* p, const gm_point* next, double R, gm_point* centre,
                      gm_point* normal, gm_point* t1, gm_point* t2, double tol)
{
    // A radius too small to draw gives no bend, while one below kLargestBend passes on as the
    // request for the largest bend.
    if (R > kLargestBend && R < tol) {
        return -1;
    }
    gm_point a, b;
    const double La = gm_unitvector_build(p, prev, &a);
    const double Lb = gm_unitvector_build(p, next, &b);
    if (La < 2 * tol || Lb < 2 * tol) {
        return -1;
    }
    // Both directions lead away from p, so a route that runs straight on has an angle of 180
    // degrees and is refused as needing no bend.
    const double theta = gm_unitvector_angle(&a, &b);
    if (theta > kLargestTurn) {
        return -1;
    }
    const double h = theta / 2;
    const double tmax = std::min(La, Lb) / 2;
    // t is the distance from p to both tangent points. A right angle with R = 5 and legs of 10 and
    // 6 asks for 5 but gets 3, half the shorter leg, which shrinks the radius to 3. With this cap,
    // bends at both ends of a leg cannot overlap.
    const double t = R < kLargestBend ? tmax : std::min(R / std::tan(h), tmax);
    gm_point mid;
    gm_vector_normalized_midway(&a, &b, &mid);
    *t1 = addScaled(*p, a, t);
    *t2 = addScaled(*p, b, t);
    *centre = addScaled(*p, mid, t / std::cos(h));
    // In this order the arc from t1 to t2 runs counterclockwise about the normal.
    gm_vector_crossproduct_normalized(&b, &a, normal);
    return 0;
}

void gm_polyarc_corner_values(const gm_point* points, double* values, int n, double a, double b,
                              const gm_point* axis, double angleTol)
{
    if (n < 1) {
        return;
    }
    // The builders read values only at inner corners; the ends are filled so that the array has no
    // gaps.
    values[0] = a;
    values[n - 1] = a;
    for (int i = 1; i + 1 < n; ++i) {
        gm_point u1, u2, c;
        gm_unitvector_build(&points[i - 1], &points[i], &u1);
        gm_unitvector_build(&points[i], &points[i + 1], &u2);
        gm_vector_crossproduct(&u1, &u2, &c);
        // The cross product of the two legs is the normal of the corner's plane. With the axis
        // along z, a corner between x and y legs gets a, and one between x and z legs gets b.
        values[i] = gm_vector_are_parallel(&c, axis, angleTol) ? a : b;
    }
}

int gm_polyarc_build(gm_model* m, const gm_point* points, const double* radii, int n, double radius,
                     double diameter, uint16_t ductPen, uint16_t elbowPen)
{
    gm_model_reset(m);
    const double tol = gm_equpoint_tolerance();
    if (n < 2 || !points || hasShortLeg(points, n, tol)) {
        return -1;
    }
    Route route{m, diameter, tol};
    if (n == 2) {
        route.piece(points[0], points[1], ductPen, kLoneDuct);
        return route.finish();
    }
    gm_point cur = points[0];
    for (int i = 1; i + 1 < n; ++i) {
        const gm_point& p = points[i];
        double R = radii ? radii[i] : radius;
        gm_point centre, normal, t1 = p, t2 = p;
        bool bend = false;
        // Without a diameter, a radius of practically zero means plain corners. A solid route goes
        // on, because its radius is raised next.
        if (!(std::fabs(R) < 0.001 * tol && !route.solid())) {
            if (R > kLargestBend && route.solid()) {
                // With a diameter of 100 the radius asked for is at least 60, which leaves 10 on
                // the inner side of the bend. Negative requests for the largest bend are left
                // alone.
                R = std::max(R, 0.6 * diameter);
            }
            bend = gm_polyarc_corner(&points[i - 1], &p, &points[i + 1], R, &centre, &normal, &t1, &t2, tol) == 0;
        }
        if (!bend) {
            t1 = p;
        }
        // Two bends that each take half of the leg between them meet at its middle, so no straight
        // piece remains there.
        if (gm_distance(&t1, &cur) > tol) {
            route.piece(cur, t1, ductPen, i == 1 ? kFirstDuct : kInnerDuct);
        }
        if (!bend) {
            cur = p;
            continue;
        }
        // A bend too small to draw is left out, yet cur still moves on to t2.
        if (gm_distance(&t2, &t1) > tol && gm_distance(&t1, &centre) > tol) {
            if (route.solid()) {
                gm_point d1, d2;
                // The elbow is described from the corner point: directions to both tangent points
                // and the distance to them. The arc for a line route needs the centre and normal
                // instead.
                const double tangent = gm_unitvector_build(&p, &t1, &d1);
                gm_unitvector_build(&p, &t2, &d2);
                route.keep(gm_elbow(m, &p, &d1, &d2, diameter, tangent, elbowPen, kElbowFlags));
            } else {
                route.keep(gm_arc(m, elbowPen, &centre, &normal, &t1, &t2));
            }
        }
        cur = t2;
    }
    if (gm_distance(&cur, &points[n - 1]) > tol) {
        route.piece(cur, points[n - 1], ductPen, kLastDuct);
    }
    return route.finish();
}

int gm_polyarc_build_hv(gm_model* m, const gm_point* points, int n, double radiusH, double radiusV,
                        const gm_point* axis, double angleTol, double diameter, uint16_t ductPen, uint16_t elbowPen)
{
    if (n < 2 || !points) {
        return -1;
    }
    return gmk::guardMemory([&] {
        // The vector may throw std::bad_alloc, so it is created inside the callable given to
        // guardMemory.
        std::vector<double> radii(static_cast<size_t>(n));
        gm_polyarc_corner_values(points, radii.data(), n, radiusH, radiusV, axis, angleTol);
        // radiusH only fills the parameter here; with an array given, the builder takes every
        // radius from it.
        return gm_polyarc_build(m, points, radii.data(), n, radiusH, diameter, ductPen, elbowPen);
    });
}

int gm_polyarc_build_bevelled(gm_model* m, const gm_point* points, const double* sizes, int n, double size,
                              uint16_t pen)
{
    gm_model_reset(m);
    const double tol = gm_equpoint_tolerance();
    if (n < 2 || !points || hasShortLeg(points, n, tol)) {
        return -1;
    }
    // The zero diameter has no effect here: this route serves only to keep the first memory
    // failure and to empty the model at the end.
    Route route{m, 0.0, tol};
    if (n == 2) {
        route.keep(gm_line(m, pen, &points[0], &points[1]));
        return route.finish();
    }
    route.keep(gm_poly_startpoint(m, &points[0], pen));
    for (int i = 1; i + 1 < n; ++i) {
        const gm_point &p = points[i], &prev = points[i - 1], &next = points[i + 1];
        const double b = sizes ? sizes[i] : size;
        gm_point toPrev, toNext;
        const double dPrev = gm_unitvector_build(&p, &prev, &toPrev);
        const double dNext = gm_unitvector_build(&p, &next, &toNext);
        // A corner that cannot be cut ends the polyline at p and starts a new one there, which
        // keeps the corner sharp. A negative size also lands here; unlike a negative radius, it
        // does not ask for the largest cut.
        if (b < tol || dPrev < 2 * tol || dNext < 2 * tol) {
            route.keep(gm_poly_endpoint(m, &p));
            route.keep(gm_poly_startpoint(m, &p, pen));
            continue;
        }
        // A size of 5 between legs of 8 and 20 is cut to 4, so the cuts at both ends of a leg
        // cannot cross.
        const double t = std::min({b, dPrev / 2, dNext / 2});
        const gm_point q1 = addScaled(p, toPrev, t), q2 = addScaled(p, toNext, t);
        route.keep(gm_poly_midpoint(m, &q1, pen));
        route.keep(gm_poly_midpoint(m, &q2, pen));
    }
    // The end node takes no pen, since each edge is drawn in the pen of the node it leaves.
    route.keep(gm_poly_endpoint(m, &points[n - 1]));
    return route.finish();
}

int gm_polyarc_build_bevelled_hv(gm_model* m, const gm_point* points, int n, double sizeH, double sizeV,
                                 const gm_point* axis, double angleTol, uint16_t pen)
{
    // Tested here because gm_polyarc_corner_values reads the points before the builder makes its
    // own checks.
    if (n < 2 || !points) {
        return -1;
    }
    return gmk::guardMemory([&] {
        std::vector<double> sizes(static_cast<size_t>(n));
        gm_polyarc_corner_values(points, sizes.data(), n, sizeH, sizeV, axis, angleTol);
        return gm_polyarc_build_bevelled(m, points, sizes.data(), n, sizeH, pen);
    });
}
