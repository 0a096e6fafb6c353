// Inline vector arithmetic on gm_point for the kernel's own sources.
#pragma once

#include "geometry/kernel/gm_point.h"

namespace gmv {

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

} // namespace gmv
