/*
 * Checks one bisection step on its own, both bounds and the returned midpoint, then a loop that
 * feeds each returned value back in as the next trial.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plg_bisect.h"

TEST(BisectStep, TheErrorsSignMovesOneBoundByDirection)
{
    const struct {
        int16_t direction;
        float error;
        float lo, hi;  // after the step from [0, 8] at q = 4
    } cases[] = {{0, -1.0f, 0, 4}, {0, 1.0f, 4, 8}, {0, 0.0f, 4, 8},
                 {1, -1.0f, 4, 8}, {1, 1.0f, 0, 4}, {1, 0.0f, 4, 8}};
    for (const auto& c : cases) {
        float lo = 0, hi = 8;
        const float next = bisect_step(c.direction, c.error, &lo, &hi, 4);
        EXPECT_EQ(lo, c.lo) << c.direction << " " << c.error;
        EXPECT_EQ(hi, c.hi) << c.direction << " " << c.error;
        EXPECT_EQ(next, c.lo + (c.hi - c.lo) / 2);
    }
}

TEST(BisectStep, StepsFindTheRootOfAFallingError)
{
    // target - q^2 with target 2: the root is the square root of two.
    float lo = 0, hi = 4, q = 2;
    int steps = 0;
    // The width of 4 halves with each step and falls below 1e-4 after 16, as 4/65536 is about
    // 6e-5; the cap of 60 ends a loop that fails to narrow.
    while (hi - lo >= 1e-4f && steps < 60) {
        q = bisect_step(0, 2.0f - q * q, &lo, &hi, q);
        ++steps;
    }
    EXPECT_NEAR(q, std::sqrt(2.0f), 1e-4f);
    EXPECT_LT(steps, 20);
}
