// Points and vectors: temporary points, setting, moving, rotating, measuring, normalising and comparing.
#include "geometry/kernel/gm_point.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/kernel/gm_vecmath.h"

namespace {

using gmv::cross;
using gmv::dot;
using gmv::scale;
using gmv::sub;

using gmv::snapToAxis;

// Calculates with points and vectors passed by address: temporary points, moves, rotations,
// lengths, unit vectors, angles and the circle through three points. The normalising functions
// lead to gm_vector_set_len, which answers -1 when a vector has no usable direction. The arc
// functions first pass their points through one shared test of chord and height and give a
// substitute result when it fails. Some limits come from the module's tolerances at each call,
// others are fixed numbers in the code. The ring of temporary points is the only state kept here
// between calls.
gm_point g_ring[100];
int g_ringIndex = 0;

} // namespace

gm_point* gm_point_t(double x, double y, double z)
{
    // Points and vectors share the ring, and the slot after 99 is 0. A returned pointer keeps its
    // value for the next 99 calls; the hundredth overwrites it, so anything needed longer must be
    // copied. The caller never frees it.
    g_ringIndex = g_ringIndex == 99 ? 0 : g_ringIndex + 1;
    gm_point* p = &g_ring[g_ringIndex];
    *p = {x, y, z};
    return p;
}

gm_point* gm_vector_t(double x, double y, double z)
{
    return gm_point_t(x, y, z);
}

void gm_point_set(gm_point* p, double x, double y, double z)
{
    *p = {x, y, z};
}

void gm_vector_set(gm_point* p, double x, double y, double z)
{
    gm_point_set(p, x, y, z);
}

void gm_point_copy(gm_point* dst, const gm_point* src)
{
    *dst = *src;
}

void gm_vector_copy(gm_point* dst, const gm_point* src)
{
    *dst = *src;
}

void gm_point_copy_mid(gm_point* dst, const gm_point* a, const gm_point* b)
{
    *dst = {(a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5};
}

void gm_point_copy_sum(gm_point* dst, const gm_point* p, const gm_point* v)
{
    *dst = {p->x + v->x, p->y + v->y, p->z + v->z};
}

void gm_point_copy_xy(gm_point* dst, const gm_point* src)
{
    *dst = {src->x, src->y, 0};
}

void gm_point_move_p(gm_point* dst, const gm_point* p, const gm_point* q, double d)
{
    double dist = gm_distance(p, q);
    // Points this close give no direction to move in, so the result is p itself, whatever d is.
    if (dist < gm_module_state_ptr()->pointTol) {
        *dst = *p;
        return;
    }
    // The distance counts from p towards q; a negative d moves away from q, and one above dist
    // goes past it. From (0, 0, 0) towards (4, 0, 0) with d = 1, f is 0.25 and the result (1, 0,
    // 0).
    double f = d / dist;
    *dst = {p->x + (q->x - p->x) * f, p->y + (q->y - p->y) * f, p->z + (q->z - p->z) * f};
}

// The length of u is not checked: with a u of length 2 the point moves by 2d. gm_point_move_v is
// the one that divides by the length.
void gm_point_move_unitv(gm_point* dst, const gm_point* p, const gm_point* u, double d)
{
    *dst = {p->x + u->x * d, p->y + u->y * d, p->z + u->z * d};
}

void gm_point_move_v(gm_point* dst, const gm_point* p, const gm_point* v, double d)
{
    double len2 = dot(*v, *v);
    if (len2 < gm_module_state_ptr()->pointTolSq) {
        *dst = *p;
        return;
    }
    double f = d / std::sqrt(len2);
    *dst = {p->x + v->x * f, p->y + v->y * f, p->z + v->z * f};
}

// Turns the coordinate pair (a, b) by angle, right-handed about the third axis.
static void rotatePair(double& a, double& b, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    // Both results need the old a and b, so neither is written back until both are known. A
    // quarter turn takes (1, 0) to (0, 1).
    double na = a * c - b * s;
    double nb = a * s + b * c;
    a = na;
    b = nb;
}

void gm_point_rotate_by_x(gm_point* p, double a)
{
    rotatePair(p->y, p->z, a);
}

void gm_point_rotate_by_y(gm_point* p, double a)
{
    // Z comes before X because a right-handed turn about Y carries Z towards X; the other order
    // would turn backwards.
    rotatePair(p->z, p->x, a);
}

void gm_point_rotate_by_z(gm_point* p, double a)
{
    rotatePair(p->x, p->y, a);
}

void gm_point_sort_by_z(gm_point* a, gm_point* b)
{
    if (a->z > b->z) {
        gm_point_swap(a, b);
    }
}

void gm_point_swap(gm_point* a, gm_point* b)
{
    gm_point t = *a;
    *a = *b;
    *b = t;
}

double gm_vector_dotproduct(const gm_point* a, const gm_point* b)
{
    return dot(*a, *b);
}

void gm_vector_crossproduct(const gm_point* a, const gm_point* b, gm_point* out)
{
    // out is written while a and b are still being read, so it must be a different point from
    // both.
    out->x = a->y * b->z - a->z * b->y;
    out->y = a->z * b->x - a->x * b->z;
    out->z = a->x * b->y - a->y * b->x;
}

void gm_vector_crossproduct_normalized(const gm_point* a, const gm_point* b, gm_point* out)
{
    *out = gmv::crossNormalized(*a, *b);
}

double gm_vector_get_len(const gm_point* v)
{
    double len2 = dot(*v, *v);
    // The limit is on the square, so every length below 1e-4 is reported as exactly 0.
    return len2 < 1e-8 ? 0.0 : std::sqrt(len2);
}

int gm_vector_set_len(gm_point* v, double L)
{
    double len2 = dot(*v, *v);
    // A vector such as (1e200, 0, 0) is finite although its square overflows; divided by its
    // largest component it becomes (1, 0, 0), and the new square lies between 1 and 3.
    if (std::isinf(len2) && gmv::finitePoint(*v)) {
        // Components past the root of the largest double: scaled down first, which keeps the direction.
        const double big = std::max({std::fabs(v->x), std::fabs(v->y), std::fabs(v->z)});
        *v = {v->x / big, v->y / big, v->z / big};
        len2 = dot(*v, *v);
    }
    // No length, or components that are not finite numbers, give no direction.
    if (!(len2 >= 1e-20) || !std::isfinite(len2)) {
        // v still has its old components here, since a vector scaled down above always passes the
        // test. The limit 1e-20 on the square means a length of 1e-10.
        return -1;
    }
    double f = L / std::sqrt(len2);
    *v = {v->x * f, v->y * f, v->z * f};
    if (std::fabs(L - 1.0) < 1e-10) {
        snapToAxis(*v);
    }
    return 0;
}

int gm_vector_normalize(gm_point* v)
{
    return gm_vector_set_len(v, 1.0);
}

int gm_vector_normalcopy(gm_point* dst, const gm_point* v)
{
    *dst = *v;
    // On -1, dst is left holding the plain copy of v, not a unit vector.
    return gm_vector_set_len(dst, 1.0);
}

int gm_vector_normalcopy_xy(gm_point* dst, const gm_point* v)
{
    *dst = {v->x, v->y, 0};
    // A vector along Z has nothing left in the plane: (0, 0, 5) gives -1 and dst (0, 0, 0).
    return gm_vector_set_len(dst, 1.0);
}

void gm_vector_negacopy(gm_point* dst, const gm_point* v)
{
    *dst = {-v->x, -v->y, -v->z};
}

void gm_vector_negation(gm_point* v)
{
    *v = {-v->x, -v->y, -v->z};
}

int gm_vector_normalized_midway(const gm_point* a, const gm_point* b, gm_point* out)
{
    gm_point ua = *a, ub = *b;
    // Both are brought to length 1 first, so the longer one does not pull the middle towards
    // itself: (10, 0, 0) and (0, 1, 0) give the direction at 45 degrees. Opposite vectors cancel
    // out, and the last normalising then returns -1.
    gm_vector_normalize(&ua);
    gm_vector_normalize(&ub);
    *out = {(ua.x + ub.x) * 0.5, (ua.y + ub.y) * 0.5, (ua.z + ub.z) * 0.5};
    return gm_vector_normalize(out);
}

double gm_unitvector_build(const gm_point* p, const gm_point* q, gm_point* u)
{
    gm_point d = sub(*q, *p);
    double len2 = dot(d, d);
    // Points closer than 1e-5 give the X direction as a stand-by, so callers must look at the
    // returned 0 to know that u means nothing.
    if (len2 < 1e-10) {
        *u = {1, 0, 0};
        return 0.0;
    }
    double len = std::sqrt(len2);
    *u = {d.x / len, d.y / len, d.z / len};
    snapToAxis(*u);
    return len;
}

double gm_unitvector_build_xy(const gm_point* p, const gm_point* q, gm_point* u)
{
    return gmv::unitXy(*p, *q, *u);
}

double gm_unitvector_angle(const gm_point* a, const gm_point* b)
{
    double c = dot(*a, *b);
    // Rounding can carry the product of two unit vectors slightly past 1 or -1, where acos gives
    // no number.
    if (c > 1.0) {
        return 0.0;
    }
    if (c < -1.0) {
        return GM_PI;
    }
    return std::acos(c);
}

double gm_vector_angle(const gm_point* a, const gm_point* b)
{
    double a2 = dot(*a, *a), b2 = dot(*b, *b);
    // A vector shorter than 1e-5 gets the angle 0 to everything, so the tests below call it
    // parallel to any vector, but neither against nor perpendicular for small tolerances.
    if (a2 < 1e-10 || b2 < 1e-10) {
        return 0.0;
    }
    double c = dot(*a, *b) / (std::sqrt(a2) * std::sqrt(b2));
    if (c >= 1.0) {
        return 0.0;
    }
    if (c <= -1.0) {
        return GM_PI;
    }
    return std::acos(c);
}

double gm_vector_angle_at_plane(const gm_point* v, const gm_point* x, const gm_point* y)
{
    gm_point u = *v;
    gm_vector_set_len(&u, 1.0);
    double c = dot(*x, u);
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    double a = std::acos(c);
    // acos covers only half a turn; the side of y selects the other half. With x = (1, 0, 0) and y
    // = (0, 1, 0), the vector (0, -1, 0) gives 90 degrees first and then 270. x and y are used as
    // unit vectors without a check.
    return dot(*y, u) < 0 ? GM_2PI - a : a;
}

int gm_vector_are_parallel(const gm_point* a, const gm_point* b, double tol)
{
    double angle = gm_vector_angle(a, b);
    return (angle <= tol || angle >= GM_PI - tol) ? 1 : 0;
}

int gm_vector_are_against(const gm_point* a, const gm_point* b, double tol)
{
    return gm_vector_angle(a, b) >= GM_PI - tol ? 1 : 0;
}

int gm_vector_are_perpendicular(const gm_point* a, const gm_point* b, double tol)
{
    return std::fabs(gm_vector_angle(a, b) - GM_PI_2) <= tol ? 1 : 0;
}

int gm_vector_is_horizontal(const gm_point* v, double tol)
{
    const gm_point origin{0, 0, 0};
    return gm_lineseg_is_horizontal(&origin, v, tol);
}

int gm_vector_is_vertical(const gm_point* v, double tol)
{
    const gm_point origin{0, 0, 0};
    return gm_lineseg_is_vertical(&origin, v, tol);
}

void gm_vector_default_normal(const gm_point* v, gm_point* n)
{
    gm_point u = *v;
    gm_vector_normalize(&u);
    gm_point result;
    // Near the Z axis the cross product with Z becomes too short to give a steady direction, so
    // beyond 0.99, about 8 degrees from the axis, Y takes its place. (1, 0, 0) gives (0, 0, 1),
    // and (0, 0, 1) gives (-1, 0, 0).
    if (u.z >= -0.99 && u.z <= 0.99) {
        const gm_point zAxis{0, 0, 1};
        gm_point w = cross(u, zAxis);
        gm_vector_crossproduct_normalized(&w, &u, &result);
        if (result.z < 0) {
            result = {-result.x, -result.y, -result.z};
        }
    } else {
        const gm_point yAxis{0, 1, 0};
        gm_vector_crossproduct_normalized(&u, &yAxis, &result);
    }
    *n = result;
}

// Steps shared by the circle and the normal through three points: the chord p1-p3 and
// the height of p2 above it must both exceed the point tolerance. Past that test the
// plane's normal and the height are taken from the cross product of the two edges from p1:
// a nearly straight arc (or a through point close to the end) leaves the cross product of
// unit directions too short for the normalised cross product to scale, and the distance
// function's 1 - cos^2 carries too few digits of a small height for the centre far off.
static bool arcChordHeightNormal(const gm_point& p1, const gm_point& p2, const gm_point& p3, gm_point& u13,
                                 double& d13, double& h, gm_point& nn)
{
    // d13 is set even when the function fails, and gm_arc_circlecenter uses it to tell coinciding
    // ends from a straight line.
    d13 = gm_unitvector_build(&p1, &p3, &u13);
    if (d13 <= gm_module_state_ptr()->pointTol) {
        h = 0;
        return false;
    }
    h = gm_distance_p_line(&p2, &p1, &u13);
    // Written as a negated comparison so that a height that is not a number is refused too.
    if (!(h > gm_module_state_ptr()->pointTol)) {
        return false;
    }
    nn = cross(sub(p2, p1), sub(p3, p1));
    const double twiceArea = std::sqrt(dot(nn, nn));
    if (!(twiceArea > 0)) {
        return false;
    }
    // The cross product's length is chord times height. For (0, 0, 0), (1, 1, 0), (2, 0, 0) it is
    // 2, and with the chord 2 the height is 1.
    h = twiceArea / d13;
    // Dividing by its own length comes first because gm_vector_normalize refuses vectors shorter
    // than 1e-10.
    nn = scale(nn, 1 / twiceArea);
    gm_vector_normalize(&nn);
    return true;
}

int gm_arc_circlecenter(const gm_point* p1, const gm_point* p2, const gm_point* p3, gm_point* centre,
                        gm_point* normal)
{
    // Working on copies lets centre or normal be the same object as one of the three points.
    const gm_point a = *p1, b = *p2, c = *p3;
    gm_point u13, nn;
    double d13, h;
    if (!arcChordHeightNormal(a, b, c, u13, d13, h, nn)) {
        // Even without a circle the outputs are filled: coinciding ends give the start point, a
        // straight line the middle of the chord, and the normal is Z.
        if (d13 <= gm_module_state_ptr()->pointTol) {
            *centre = a;
        } else {
            gm_point_copy_mid(centre, &a, &c);
        }
        if (normal) {
            *normal = {0, 0, 1};
        }
        return -1;
    }
    gm_point w, m;
    // w lies in the arc's plane, across the chord, and points to the side of p2, so a positive t
    // moves the centre towards p2.
    gm_vector_crossproduct_normalized(&u13, &nn, &w);
    gm_point_copy_mid(&m, &a, &c);
    double e = gm_distance_p_line(&b, &m, &w);
    // Solves t² + (d13/2)² = e² + (h - t)², the equal distance of the centre from the ends and
    // from p2, where e is p2's offset along the chord. With half chord 2, h = 1 and e = 0, t is
    // -1.5: the centre lies beyond the chord and the radius is 2.5.
    double t = (e * e + h * h - (d13 / 2) * (d13 / 2)) / (2 * h);
    *centre = {m.x + w.x * t, m.y + w.y * t, m.z + w.z * t};
    if (normal) {
        *normal = nn;
    }
    return 0;
}

int gm_arc_normal(const gm_point* p1, const gm_point* p2, const gm_point* p3, gm_point* normal)
{
    const gm_point a = *p1, b = *p2, c = *p3;
    gm_point u13, nn;
    double d13, h;
    if (!arcChordHeightNormal(a, b, c, u13, d13, h, nn)) {
        *normal = {0, 0, 1};
        return -1;
    }
    *normal = nn;
    return 0;
}

int gm_arc_center_normal(const gm_point* centre, const gm_point* start, const gm_point* through,
                         const gm_point* end, gm_point* centreOut, gm_point* normalOut)
{
    const gm_module_state* s = gm_module_state_ptr();
    const gm_point a = *start, b = *end;
    gm_point ab = sub(a, b);
    // Written as what must hold, so that points that are not numbers give no arc either.
    if (!(dot(ab, ab) > s->pointTolSq)) {
        *centreOut = a;
        *normalOut = {0, 0, 1};
        return -1;
    }
    // A through point takes precedence, and centre is then not read at all.
    if (through) {
        return gm_arc_circlecenter(&a, through, &b, centreOut, normalOut);
    }
    const gm_point c = *centre;
    *centreOut = c;
    gm_point ca = sub(a, c), cb = sub(b, c);
    // Both radii need a length, and their angle must stay clear of a half turn, where start,
    // centre and end lie on one line and fix no plane. The centre has already been handed out when
    // this fails.
    if (!(dot(ca, ca) > s->pointTolSq) || !(dot(cb, cb) > s->pointTolSq) ||
        !(gm_vector_angle(&ca, &cb) <= 3.139847324337796)) {
        *normalOut = {0, 0, 1};
        return -1;
    }
    // The order start, end makes the arc run right-handed about the normal, the short way round.
    gm_vector_crossproduct_normalized(&ca, &cb, normalOut);
    return 0;
}

double gm_angle_delta(double a, double b)
{
    double d = b - a;
    // Only one full turn is corrected, so both angles should lie within the same turn. From 350 to
    // 10 degrees the difference is -340, which becomes 20; a difference of exactly half a turn
    // keeps its sign.
    if (b > a && d > GM_PI) {
        d -= GM_2PI;
    } else if (a > b && d < -GM_PI) {
        d += GM_2PI;
    }
    return d;
}

double gm_angle_around(const gm_point* v, const gm_point* side, const gm_point* ref)
{
    double theta = gm_vector_angle(ref, v);
    // theta alone cannot tell the two sides of ref apart, so side decides: with theta 30 degrees
    // and side 120 degrees from ref, the result is 330.
    return gm_vector_angle(ref, side) > GM_PI_2 ? GM_2PI - theta : theta;
}

int gm_point_plane_side(const gm_point* planePoint, const gm_point* p, const gm_point* normal)
{
    // s is the distance from the plane, positive on the side the normal points to, provided the
    // normal has unit length. That side is answered with -1, the one behind with 1: the point (0,
    // 0, 5) over the plane z = 0 with normal (0, 0, 1) gives -1.
    double s = dot(*normal, sub(*p, *planePoint));
    double tol = gm_module_state_ptr()->lineTol;
    if (s > tol) {
        return -1;
    }
    if (s < -tol) {
        return 1;
    }
    return 0;
}
