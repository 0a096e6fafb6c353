// Discretising circular arcs, circles and elliptic arcs into point arrays.
#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_poly.h"

using namespace gmv;

namespace {

constexpr double kTenthDegree = 0.0017453292519943279;
constexpr double kHalfDegree = 0.008726646259971639;
constexpr double kStep22_5 = 0.39269908169872375;

// sin(k * 22.5 degrees), k = 0 to 16, to 13 decimals. The fast paths use these values so that
// the points of a quarter, half or full turn land exactly where drawings expect them.
constexpr double kSin16[17] = {0, 0.3826834323651, 0.7071067811865, 0.9238795325113, 1, 0.9238795325113,
                               0.7071067811865, 0.3826834323651, 0, -0.3826834323651, -0.7071067811865,
                               -0.9238795325113, -1, -0.9238795325113, -0.7071067811865, -0.3826834323651, 0};

// cos(k * 22.5 degrees) from the same table: a quarter turn ahead.
constexpr double cos16(int k)
{
    return kSin16[(k + 4) % 16];
}

// The index of the last tabled point of a half turn (8) or a quarter turn (4) within half a
// degree; 0 for any other sweep.
int tabledLast(double sweep)
{
    if (std::fabs(sweep - GM_PI) < kHalfDegree) {
        return 8;
    }
    return std::fabs(sweep - GM_PI_2) < kHalfDegree ? 4 : 0;
}

// A step of 0.1 degree or less, or one that is not a number, is drawn at 22.5 degrees.
double fixStep(double step)
{
    return step > kTenthDegree ? step : kStep22_5;
}

// centre + a*ca + b*cb
gm_point onPlane(const gm_point& centre, const gm_point& a, double ca, const gm_point& b, double cb)
{
    return {centre.x + ca * a.x + cb * b.x, centre.y + ca * a.y + cb * b.y, centre.z + ca * a.z + cb * b.z};
}

// The frame of an arc: us towards the start, w 90 degrees ahead about the normal; returns the
// counter-clockwise sweep to the end's direction, a full turn when that is under 0.1 degree.
double arcFrame(const gm_point& centre, const gm_point& normal, const gm_point& end, const gm_point& us, gm_point& w)
{
    gm_vector_crossproduct_normalized(&normal, &us, &w);
    gm_point ue;
    gm_unitvector_build(&centre, &end, &ue);
    double s = gm_unitvector_angle(&ue, &us);
    double sweep = gm_unitvector_angle(&ue, &w) > GM_PI_2 ? GM_2PI - s : s;
    while (sweep < kTenthDegree) {
        sweep += GM_2PI;
    }
    return sweep;
}

} // namespace

int gm_poly_arc(const gm_point* centre, const gm_point* normal, const gm_point* start, const gm_point* end,
                double step, gm_point* out)
{
    const gm_point c = *centre, n = *normal, a = *start, e = *end;
    step = fixStep(step);
    gm_point us, w;
    double r = gm_unitvector_build(&c, &a, &us);
    if (r < gm_module_state_ptr()->pointTol) {
        out[0] = a;
        out[1] = e;
        return 2;
    }
    double sweep = arcFrame(c, n, e, us, w);
    if (std::isnan(sweep)) {
        // A coordinate that is not a number: there is no circle to follow, only the chord.
        out[0] = a;
        out[1] = e;
        return 2;
    }
    gm_point ru = scale(us, r), rw = scale(w, r);
    if (std::fabs(step - kStep22_5) < kHalfDegree) {
        int last = tabledLast(sweep);
        if (last > 0) {
            out[0] = a;
            for (int k = 1; k < last; ++k) {
                out[k] = onPlane(c, ru, cos16(k), rw, kSin16[k]);
            }
            out[last] = e;
            return last + 1;
        }
    }
    int m = step >= sweep ? 1 : static_cast<int>(std::ceil(sweep / step - 0.01));
    double h = sweep / m;
    int count = 0;
    out[count++] = a;
    for (double t = h; t < sweep - h / 2; t += h) {
        out[count++] = onPlane(c, ru, std::cos(t), rw, std::sin(t));
    }
    out[count++] = e;
    return count;
}

int gm_poly_arc_3p(const gm_point* centre, const gm_point* start, const gm_point* through, const gm_point* end,
                   double step, gm_point* out)
{
    gm_point c, n;
    if (gm_arc_center_normal(centre, start, through, end, &c, &n) != 0) {
        const gm_point a = *start, e = *end;
        out[0] = a;
        out[1] = e;
        return 2;
    }
    return gm_poly_arc(&c, &n, start, end, step, out);
}

void gm_poly_arc_n(const gm_point* centre, const gm_point* normal, const gm_point* start, const gm_point* end, int n,
                   gm_point* out)
{
    if (n < 1) {
        return;
    }
    const gm_point c = *centre, nrm = *normal, a = *start, e = *end;
    gm_point us, w;
    double r = gm_unitvector_build(&c, &a, &us);
    if (r < gm_module_state_ptr()->pointTol) {
        for (int k = 0; k < n; ++k) {
            out[k] = c;
        }
        return;
    }
    double h = arcFrame(c, nrm, e, us, w) / (n - 1);
    gm_point ru = scale(us, r), rw = scale(w, r);
    out[0] = a;
    double t = h;
    for (int k = 1; k < n - 1; ++k, t += h) {
        out[k] = onPlane(c, ru, std::cos(t), rw, std::sin(t));
    }
    out[n - 1] = e;
}

void gm_poly_circle(const gm_point* centre, double r, const gm_point* normal, const gm_point* startAxis,
                    gm_point* out, int n)
{
    const gm_point c = *centre, nrm = *normal;
    gm_point a, b;
    if (startAxis) {
        gm_vector_normalcopy(&a, startAxis);
    } else {
        gm_vector_default_normal(&nrm, &a);
    }
    gm_vector_crossproduct_normalized(&nrm, &a, &b);
    gm_point ra = scale(a, r), rb = scale(b, r);
    if (n == 16) {
        for (int k = 0; k < 16; ++k) {
            out[k] = onPlane(c, ra, cos16(k), rb, kSin16[k]);
        }
        return;
    }
    double t = 0, h = GM_2PI / n;
    for (int k = 0; k < n; ++k, t += h) {
        out[k] = onPlane(c, ra, std::cos(t), rb, std::sin(t));
    }
}

void gm_poly_circle_xy(const gm_point* centre, double r, gm_point* out, int n)
{
    const double cx = centre->x, cy = centre->y;
    double t = 0, h = GM_2PI / n;
    for (int k = 0; k < n; ++k, t += h) {
        out[k] = {cx + r * std::cos(t), cy + r * std::sin(t), 0};
    }
}

namespace {

// The conjugate semi-axis W of an ellipse: perpendicular to A in the plane, |A| * ratio long.
gm_point ellipseMinor(const gm_point& normal, const gm_point& major, double ratio)
{
    gm_point w;
    gm_vector_crossproduct_normalized(&normal, &major, &w);
    gm_vector_set_len(&w, gm_vector_get_len(&major) * ratio);
    return w;
}

// a2 moved on by the fewest whole turns that take it at least a tenth of a degree past a1. The
// remainder is taken in one step, so an end far below the start costs no time.
double ellipseEndAfter(double a1, double a2)
{
    const double from = a1 + kTenthDegree;
    if (a2 < from) {
        const double r = std::fmod(a2 - from, GM_2PI);
        a2 = r < 0 ? (from + r) + GM_2PI : from;
    }
    return a2;
}

} // namespace

int gm_poly_ellipse_nmax(const gm_point* centre, const gm_point* normal, const gm_point* majorAxis, double a1,
                         double a2, double ratio, double step, gm_point* out, int nmax)
{
    if (nmax < 3 || !std::isfinite(a1) || !std::isfinite(a2)) {
        return 0;
    }
    const gm_point c = *centre, A = *majorAxis;
    const gm_point W = ellipseMinor(*normal, A, ratio);
    step = fixStep(step);
    a2 = ellipseEndAfter(a1, a2);
    if (std::fabs(a1) < kHalfDegree && std::fabs(step - kStep22_5) < kHalfDegree) {
        int last = tabledLast(a2);
        if (last > 0) {
            if (nmax < last + 1) {
                return 0;
            }
            for (int k = 0; k <= last; ++k) {
                out[k] = onPlane(c, A, cos16(k), W, kSin16[k]);
            }
            return last + 1;
        }
    }
    double sweep = a2 - a1;
    double g = sweep / (nmax - 1);
    double h = step >= sweep ? sweep : sweep / std::ceil(sweep / step - 0.01);
    h = std::max(std::min(h, sweep), g);
    int count = 0;
    for (double t = a1; t < a2 + h / 10 && count < nmax; t += h) {
        out[count++] = onPlane(c, A, std::cos(t), W, std::sin(t));
    }
    return count;
}

int gm_poly_ellipse(const gm_point* centre, const gm_point* normal, const gm_point* majorAxis, double a1, double a2,
                    double ratio, double step, gm_point* out)
{
    return gm_poly_ellipse_nmax(centre, normal, majorAxis, a1, a2, ratio, step, out, 64);
}

void gm_poly_ellipse_n(const gm_point* centre, const gm_point* normal, const gm_point* majorAxis, double a1,
                       double a2, double ratio, int n, gm_point* out)
{
    if (n < 1) {
        return;
    }
    const gm_point c = *centre, A = *majorAxis;
    const gm_point W = ellipseMinor(*normal, A, ratio);
    a2 = ellipseEndAfter(a1, a2);
    double h = n > 1 ? (a2 - a1) / (n - 1) : 0.0;
    double t = a1;
    for (int k = 0; k < n; ++k, t += h) {
        double angle = k == n - 1 ? a2 : t;
        out[k] = onPlane(c, A, std::cos(angle), W, std::sin(angle));
    }
}

namespace {

void insertMidpoint(gm_point* points, int& count, int at)
{
    for (int i = count; i > at; --i) {
        points[i] = points[i - 1];
    }
    points[at] = scale(add(points[at - 1], points[at + 1]), 0.5);
    ++count;
}

} // namespace

int gm_poly_densify(gm_point* points, int count, int target)
{
    if (count < 2) {
        return count;
    }
    while (count < target) {
        for (int k = 1; 2 * k <= count; k += 2) {
            insertMidpoint(points, count, k); // k-th segment from the start
            if (count >= target) {
                return count;
            }
            insertMidpoint(points, count, count - k); // k-th segment from the end
            if (count >= target) {
                return count;
            }
        }
    }
    return count;
}
