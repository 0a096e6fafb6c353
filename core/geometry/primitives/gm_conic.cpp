// Ellipses in a plane: points by normal and polar angle, tangents and curvature.
#include "geometry/primitives/gm_conic.h"

#include <cmath>

#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

// Points on an ellipse are found from the direction of the outward normal or from the ray out of
// the centre, and the tangent searches are built on these two. gm_conic_init fills the conic that
// the other functions read; nothing is kept between calls. A search takes the rim point for a
// normal direction, checks how far the resulting line is from square to that normal, and corrects
// the direction. Directions pass between two conics as vectors in space, because each conic
// measures angles in its own frame.
constexpr double kAxisSnap = 0.0017453292519943279;   // 0.1 degree
constexpr double kParallel = 0.008726646259971639;    // 0.5 degree
constexpr double kQuarterTurn = 0.7853981633974475;   // 45 degrees
constexpr double kRimMargin = 0.01;                    // model units
constexpr int kTangentIterations = 500;
constexpr int kCommonTangentIterations = 20;

// Brings a finite angle into -pi .. pi by whole turns, as the quadrant tests of the callers need;
// 270 degrees becomes -90.
double wrapAngle(double a)
{
    while (a > GM_PI) {
        a -= GM_2PI;
    }
    while (a < -GM_PI) {
        a += GM_2PI;
    }
    return a;
}

gm_point unit(const gm_point& v)
{
    gm_point u = v;
    gm_vector_normalize(&u);
    return u;
}

gm_point onConic(const gm_conic& e, double x, double y)
{
    return addScaled(addScaled(e.c, e.u, x), e.v, y);
}

// The signed angle of the direction d in the conic's frame.
double frameAngle(const gm_conic& e, const gm_point& d)
{
    return std::atan2(dot(d, e.v), dot(d, e.u));
}

// The angle phi0 in the frame of e as a unit vector.
gm_point frameDirection(const gm_conic& e, double phi)
{
    return unit(add(scale(e.u, 1000 * std::cos(phi)), scale(e.v, 1000 * std::sin(phi))));
}

// The point of e2 whose outward normal points along the normal angle phi of e1's frame: the two
// frames differ when the rims are projected from differently tilted circles.
int pointAtSharedNormal(const gm_conic& e1, const gm_conic& e2, double phi, gm_point* out)
{
    const gm_point d = frameDirection(e1, phi);
    return gm_conic_point_with_normal(&e2, &d, out);
}

// The point of e2 on the ray from its centre along the polar angle theta of e1's frame.
void pointAtSharedPolar(const gm_conic& e1, const gm_conic& e2, double theta, gm_point* out)
{
    gm_conic_point_at_polar_angle(&e2, frameAngle(e2, frameDirection(e1, theta)), out);
}

// One outer tangent (k = 1 right of the line of centres, k = 2 left), searched by the normal angle
// at which the contact points' chord stands at right angles to the normal.
int searchTangent(const gm_conic& e1, const gm_conic& e2, double psi, int k, gm_point* t1, gm_point* t2,
                  double* phiOut)
{
    // The search starts square to the line of centres. For circles of radius 2 and 1 with centres
    // 4 apart along u, k = 1 starts at -90 degrees; the chord (4, 1) makes 104 degrees with e, so
    // next is -76, close to the exact -75.5.
    const double phi0 = k == 1 ? psi - GM_PI_2 : psi + GM_PI_2;
    const gm_point e = frameDirection(e1, phi0);
    double phi = phi0;
    for (int i = 0; i < kCommonTangentIterations; ++i) {
        if (gm_conic_point_at_normal_angle(&e1, phi, t1) != 0 || pointAtSharedNormal(e1, e2, phi, t2) != 0) {
            return -1;
        }
        const gm_point chord = unit(sub(*t2, *t1));
        const double beta = gm_unitvector_angle(&e, &chord);
        const double next = k == 1 ? beta + phi0 - GM_PI_2 : phi0 - beta + GM_PI_2;
        // The angle may only rise for k = 1 and only fall for k = 2. The first step that does
        // neither ends the search, with t1 and t2 belonging to phi.
        if (k == 1 ? phi >= next : next >= phi) {
            break;
        }
        phi = next;
    }
    *phiOut = phi;
    return 0;
}

} // namespace

void gm_conic_init(gm_conic* conic, const gm_point* centre, const gm_point* a, const gm_point* b)
{
    conic->c = *centre;
    conic->a = gm_unitvector_build(centre, a, &conic->u);
    conic->b = gm_unitvector_build(centre, b, &conic->v);
}

int gm_conic_point_at_normal_angle(const gm_conic* conic, double phi, gm_point* out)
{
    const gm_conic& e = *conic;
    phi = wrapAngle(phi);
    // Near the four axis points the tangent is close to zero or grows without bound, so within 0.1
    // degree the axis point itself is the result.
    if (std::fabs(phi) < kAxisSnap) {
        *out = onConic(e, e.a, 0);
        return 0;
    }
    if (std::fabs(phi) > GM_PI - kAxisSnap) {
        *out = onConic(e, -e.a, 0);
        return 0;
    }
    if (std::fabs(phi - GM_PI_2) < kAxisSnap) {
        *out = onConic(e, 0, e.b);
        return 0;
    }
    if (std::fabs(phi + GM_PI_2) < kAxisSnap) {
        *out = onConic(e, 0, -e.b);
        return 0;
    }
    const double tn = std::tan(phi);
    // The normal at (x, y) runs along (x / a^2, y / b^2), so tan phi = y a^2 / (x b^2); the
    // ellipse equation then gives x^2. With a = 2, b = 1 and phi = 45 degrees, x^2 = 1 / (1/16 +
    // 1/4) = 3.2 and the point is (1.79, 0.45).
    const double x2 = 1 / (tn * tn * e.b * e.b / (e.a * e.a * e.a * e.a) + 1 / (e.a * e.a));
    // Written as a negation so that NaN fails too.
    if (!(x2 > 0)) {
        return -1;
    }
    double x = std::sqrt(x2);
    if (x > e.a) {
        return -1;
    }
    double y = std::sqrt(std::max(0.0, (1 - x2 / (e.a * e.a)) * e.b * e.b));
    // The roots give the first quadrant only; the signs come from phi.
    if (std::fabs(phi) > GM_PI_2) {
        x = -x;
    }
    if (phi < 0) {
        y = -y;
    }
    *out = onConic(e, x, y);
    return 0;
}

void gm_conic_point_at_polar_angle(const gm_conic* conic, double theta, gm_point* out)
{
    const gm_conic& e = *conic;
    double t = theta;
    if (std::fabs(std::cos(theta)) >= 1e-7) {
        // The angle of the ray is not the parameter: tan t = (a / b) tan theta. With a = 2, b = 1
        // and theta = 45 degrees, t is 63.4 degrees and the point (0.89, 0.89). On the v axis both
        // angles agree, so t stays theta there.
        t = std::atan(std::tan(theta) * e.a / e.b);
        const double w = wrapAngle(theta);
        // atan answers for the right half only; a ray into the left half needs half a turn more.
        if (w > GM_PI_2) {
            t += GM_PI;
        } else if (w < -GM_PI_2) {
            t -= GM_PI;
        }
    }
    *out = onConic(e, e.a * std::cos(t), e.b * std::sin(t));
}

int gm_conic_point_with_normal(const gm_conic* conic, const gm_point* direction, gm_point* out)
{
    return gm_conic_point_at_normal_angle(conic, gm_angle_around(&conic->u, &conic->v, direction), out);
}

int gm_conic_tangent_from_point(const gm_conic* conic, const gm_point* q, gm_point* x)
{
    const gm_point w1 = unit(sub(*x, conic->c));
    gm_point w2 = unit(sub(*x, *q));
    const double between = gm_unitvector_angle(&w1, &w2);
    // With x nearly in line with q and the centre, w1 and w2 span no usable plane, so x stays as
    // passed and the result is still 0.
    if (between < kParallel || between > GM_PI - kParallel) {
        return 0;
    }
    const gm_point n = crossNormalized(w1, w2);
    for (int i = 0; i < kTangentIterations; ++i) {
        // d is the part of w1 square to the line from q, so it points outwards on the side where x
        // began. Keeping n fixed holds the search to that one of the two tangents.
        const gm_point d = crossNormalized(w2, n);
        gm_point moved;
        if (gm_conic_point_with_normal(conic, &d, &moved) != 0) {
            break;
        }
        *x = moved;
        w2 = unit(sub(*x, *q));
        if (std::fabs(gm_unitvector_angle(&w2, &d) - GM_PI_2) < kParallel) {
            break;
        }
    }
    return 0;
}

int gm_conic_classify_point(const gm_conic* conic, const gm_point* q)
{
    const gm_point toQ = sub(*q, conic->c);
    const double d = std::sqrt(dot(toQ, toQ));
    const gm_point w = unit(toQ);
    gm_point rim;
    // The angle has no sign, which is enough because the ellipse is symmetrical about u. The
    // distances are compared along this ray, not square to the rim.
    gm_conic_point_at_polar_angle(conic, gm_unitvector_angle(&w, &conic->u), &rim);
    const gm_point toRim = sub(rim, conic->c);
    const double e = d - std::sqrt(dot(toRim, toRim));
    if (e > kRimMargin) {
        return 0;
    }
    return e >= 0 ? 1 : 2;
}

int gm_conic_outer_tangents(const gm_conic* e1, const gm_conic* e2, gm_point* t1a, gm_point* t2a, gm_point* t1b,
                            gm_point* t2b)
{
    const gm_point w = unit(sub(e2->c, e1->c));
    const double fromU = gm_unitvector_angle(&e1->u, &w);
    const double psi = gm_unitvector_angle(&e1->v, &w) > GM_PI_2 ? -fromU : fromU;

    gm_point far;
    pointAtSharedPolar(*e1, *e2, psi, &far);
    const gm_point toFar = sub(far, e1->c);
    gm_point rim;
    gm_conic_point_at_polar_angle(e1, frameAngle(*e1, toFar), &rim);
    const gm_point toRim = sub(rim, e1->c);
    // When the point of e2 in the direction of the centres does not clear e1, the points 45
    // degrees to either side decide; one of them outside is enough to go on.
    if (std::sqrt(dot(toFar, toFar)) - std::sqrt(dot(toRim, toRim)) <= kRimMargin) {
        gm_point p1, p2;
        pointAtSharedPolar(*e1, *e2, psi + kQuarterTurn, &p1);
        pointAtSharedPolar(*e1, *e2, psi - kQuarterTurn, &p2);
        if (gm_conic_classify_point(e1, &p1) != 0 && gm_conic_classify_point(e1, &p2) != 0) {
            return -1;
        }
    }

    double phi1 = 0;
    if (searchTangent(*e1, *e2, psi, 1, t1a, t2a, &phi1) != 0) {
        return -1;
    }
    // With the centres in line along v, the second tangent is the mirror image of the first about
    // v: a normal at 14 degrees gives one at 166.
    if (std::fabs(fromU - GM_PI_2) < kParallel) {
        if (gm_conic_point_at_normal_angle(e1, GM_PI - phi1, t1b) != 0 ||
            pointAtSharedNormal(*e1, *e2, GM_PI - phi1, t2b) != 0) {
            return -1;
        }
        return 0;
    }
    double phi2 = 0;
    // The right angle rises and the left one falls towards it, so a left angle below the right one
    // means the searches have crossed. The first pair of points is already written when this
    // fails.
    if (searchTangent(*e1, *e2, psi, 2, t1b, t2b, &phi2) != 0 || phi2 < phi1) {
        return -1;
    }
    return 0;
}

double gm_ellipse_curvature_radius(double a, double b, double t)
{
    if (t > GM_PI_2) {
        t = GM_PI - t;
    } else if (t < -GM_PI_2) {
        t += GM_PI;
    }
    if (t < 0) {
        t = -t;
    }
    // For a = 2 and b = 1 the radius is 1 / 2 = 0.5 at t = 0 and 8 / 2 = 4 at a quarter turn.
    const double s = std::sin(t) * a, c = std::cos(t) * b;
    const double q = s * s + c * c;
    if (q < 1e-14) {
        return 0;
    }
    return std::pow(q, 1.5) / (a * b);
}
