// Random frames and rotations for the tests of the geometry classes.
#pragma once

#include <cmath>
#include <random>

#include "geometry/kernel/gm_point_vector.h"

// A random unit vector, uniform on the sphere.
inline CGmVector randomUnit(std::mt19937& rng)
{
    std::normal_distribution<double> g;
    for (;;) {
        const double x = g(rng), y = g(rng), z = g(rng);
        const double len = std::sqrt(x * x + y * y + z * z);
        if (len > 1e-3) {
            return CGmVector(x / len, y / len, z / len);
        }
    }
}

// A random unit vector perpendicular to the unit vector u.
inline CGmVector randomPerpendicular(std::mt19937& rng, const CGmVector& u)
{
    for (;;) {
        const CGmVector r = randomUnit(rng);
        const double d = r.x * u.x + r.y * u.y + r.z * u.z;
        CGmVector p(r.x - d * u.x, r.y - d * u.y, r.z - d * u.z);
        const double len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0.1) {
            return CGmVector(p.x / len, p.y / len, p.z / len);
        }
    }
}

inline CGmPoint randomPoint(std::mt19937& rng, double range = 100)
{
    std::uniform_real_distribution<double> u(-range, range);
    const double x = u(rng), y = u(rng), z = u(rng);
    return CGmPoint(x, y, z);
}

// v turned by angle (radians) about the unit axis k, counter-clockwise seen from its tip (Rodrigues).
inline CGmVector rotated(const CGmVector& v, const CGmVector& k, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double d = k.x * v.x + k.y * v.y + k.z * v.z;
    const CGmVector kxv(k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x);
    return CGmVector(v.x * c + kxv.x * s + k.x * d * (1 - c), v.y * c + kxv.y * s + k.y * d * (1 - c),
                     v.z * c + kxv.z * s + k.z * d * (1 - c));
}
