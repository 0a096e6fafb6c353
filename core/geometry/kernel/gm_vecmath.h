// Inline vector arithmetic on gm_point for the kernel's own sources.
#pragma once

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_point.h"

namespace gmv {

inline bool finitePoint(const gm_point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// v as an int within lo..hi, truncated as a cast truncates; not a number gives ifNan. Counts and
// indexes made from coordinates or sizes go through here, so that no value an int cannot hold is
// converted.
inline int boundedInt(double v, int lo, int hi, int ifNan)
{
    if (std::isnan(v)) {
        return ifNan;
    }
    return v <= lo ? lo : v >= hi ? hi : static_cast<int>(v);
}

inline double dot(const gm_point& a, const gm_point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline gm_point sub(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline gm_point add(const gm_point& a, const gm_point& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline gm_point scale(const gm_point& a, double f)
{
    return {a.x * f, a.y * f, a.z * f};
}

// a + b*f
inline gm_point addScaled(const gm_point& a, const gm_point& b, double f)
{
    return {a.x + b.x * f, a.y + b.y * f, a.z + b.z * f};
}

inline gm_point cross(const gm_point& a, const gm_point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double dist2(const gm_point& a, const gm_point& b)
{
    gm_point d = sub(a, b);
    return dot(d, d);
}

// Squared distance in plan (XY); z is ignored.
inline double dist2xy(const gm_point& a, const gm_point& b)
{
    double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

inline gm_point flat(const gm_point& a)
{
    return {a.x, a.y, 0};
}

// Puts a unit vector exactly onto an axis when it lies on one within 1e-12; x, y, z in turn.
inline void snapToAxis(gm_point& v)
{
    constexpr double kSnap = 0.999999999999;
    if (v.x > kSnap || v.x < -kSnap) {
        v = {v.x > 0 ? 1.0 : -1.0, 0, 0};
    } else if (v.y > kSnap || v.y < -kSnap) {
        v = {0, v.y > 0 ? 1.0 : -1.0, 0};
    } else if (v.z > kSnap || v.z < -kSnap) {
        v = {0, 0, v.z > 0 ? 1.0 : -1.0};
    }
}

// The plan unit vector from p to q, axis-snapped, (1, 0, 0) when they coincide; returns the distance
// (gm_unitvector_build_xy, for the kernel's inner loops).
inline double unitXy(const gm_point& p, const gm_point& q, gm_point& u)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 < 1e-10) {
        u = {1, 0, 0};
        return 0.0;
    }
    const double len = std::sqrt(len2);
    u = {dx / len, dy / len, 0};
    snapToAxis(u);
    return len;
}

// a x b scaled to unit length and axis-snapped; left as it is when shorter than 1e-4
// (gm_vector_crossproduct_normalized).
inline gm_point crossNormalized(const gm_point& a, const gm_point& b)
{
    gm_point out = cross(a, b);
    const double len2 = dot(out, out);
    if (len2 >= 1e-8) {
        const double len = std::sqrt(len2);
        out = {out.x / len, out.y / len, out.z / len};
        snapToAxis(out);
    }
    return out;
}

// Widens the box lo-hi to take p; the first point (any still false) sets it.
inline void growBox(gm_point& lo, gm_point& hi, const gm_point& p, bool& any)
{
    if (!any) {
        lo = hi = p;
        any = true;
        return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

} // namespace gmv
