// One-digit rounding of limits.
#include <gtest/gtest.h>

#include "cadadjust/qpca_round.h"

// Pins the two roundings at the edges of their digit steps; down never gives less than 1, even for
// 0.
TEST(OneDigitRounding, DownAndUp)
{
    // Values just below a power of ten count as reaching it: 999 goes down to 1000, but 995 to
    // 900.
    struct Case {
        float value, down, up;
    } cases[] = {
        {0.0f, 1.0f, 0.0f},   {0.4f, 1.0f, 1.0f},       {4.2f, 4.0f, 5.0f},       {9.995f, 10.0f, 10.0f},
        {47.5f, 40.0f, 50.0f}, {99.95f, 100.0f, 100.0f}, {101.0f, 100.0f, 100.0f}, {150.0f, 100.0f, 200.0f},
        {995.0f, 900.0f, 1000.0f}, {999.0f, 1000.0f, 1000.0f}, {1234.0f, 1200.0f, 1300.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(qpca_round_down_1digit(c.value), c.down) << c.value;
        EXPECT_FLOAT_EQ(qpca_round_up_1digit(c.value), c.up) << c.value;
    }
}
