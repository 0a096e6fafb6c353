// Comparisons of kernel points for the geometry tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_point.h"

// Compares points coordinate by coordinate and returns gtest assertion results, so that a failed
// check prints both points; one comparison allows a tolerance, the other none.
inline ::testing::AssertionResult pointNear(const gm_point& got, const gm_point& want, double tol = 1e-9)
{
    // The tolerance is inclusive and holds per axis, not for the distance; a NaN coordinate fails.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol && std::fabs(got.z - want.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

inline ::testing::AssertionResult pointExact(const gm_point& got, const gm_point& want)
{
    // With ==, 0.0 matches -0.0, and NaN matches nothing, not even NaN.
    if (got.x == want.x && got.y == want.y && got.z == want.z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want exactly ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}
