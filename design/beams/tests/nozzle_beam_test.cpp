// The induction ratio of the older nozzle-beam model by outer adjustment
// position and QEZ position.
#include <gtest/gtest.h>

#include "beams/nozzle_beam.h"

TEST(NozzleBeamInduction, QuadraticAndLinearLawsByQezHalves)
{
    nozzle_beam_datatype quad = {};
    quad.quadratic[0] = 0.001f;
    quad.quadratic[1] = 0.02f;
    quad.quadratic[2] = 3.0f;
    quad.k1 = 0.25f;
    quad.k2 = 0.5f;
    nozzle_beam_datatype lin = quad;
    lin.linear = 1;
    lin.linear_law[0] = 0.1f;
    lin.linear_law[1] = 2.0f;
    struct Case {
        const nozzle_beam_datatype* data;
        double x, qez, law;
        int n;   // QEZ position in halves
    };
    const double q10 = 0.001 * 100 + 0.02 * 10 + 3.0;
    const Case cases[] = {
        {&quad, 10, 0, q10, 0},   {&quad, 10, 24, q10, 0}, {&quad, 10, 25, q10, 1},
        {&quad, 10, 100, q10, 2}, {&lin, 10, 50, 3.0, 1},  {&lin, 0, 74, 2.0, 1},
    };
    for (const Case& c : cases) {
        const double expected = c.law * ((3 - c.n) * 0.25 + 0.5);
        EXPECT_NEAR(nozzle_beam_induction(c.data, c.x, c.qez), expected, 1e-5) << c.x << " " << c.qez;
    }
}
