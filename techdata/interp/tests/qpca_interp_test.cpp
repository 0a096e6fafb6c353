// Interpolation rules: their worked values, the coincident-abscissa rule,
// extrapolation, the table forms, and monotone data giving monotone results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "interp/qpca_interp.h"

namespace {

using Rule = float (*)(float, float, float, float, float);
using TableRule = float (*)(const float*, const float*, int32_t, float);

// Ties a two-point rule to its table form, so that one loop can put all three kinds through the
// same checks; the name only marks which one failed.
struct RuleCase {
    const char* name;
    Rule rule;
    TableRule table;
};

const RuleCase kRules[] = {
    {"lin-lin", qpca_linlin_interp, qpca_linlin_interp_array},
    {"lin-log", qpca_linlog_interp, qpca_linlog_interp_array},
    {"log-lin", qpca_loglin_interp, qpca_loglin_interp_array},
};

} // namespace

TEST(Interpolation, WorkedValues)
{
    struct Case {
        Rule rule;
        float x0, x1, x, y0, y1, y;
    };
    // In the fourth row log10(y) falls from 2 to 1 over 100, so at 150 it is 0.5 and y = 3.1623.
    // Its x0 of 0 also shows that the coincidence limit, which scales with x0, does not catch a
    // pair starting at zero.
    const Case cases[] = {
        {qpca_linlin_interp, 0, 10, 2.5f, 100, 200, 125},
        {qpca_linlin_interp, 0, 1, 2, 0, 10, 20},          // extrapolates
        {qpca_linlog_interp, 1, 2, 1.5f, 10, 1000, 100},   // log10(y) halfway
        {qpca_linlog_interp, 0, 100, 150, 100, 10, 3.1623f},
        {qpca_loglin_interp, 10, 1000, 100, 0, 2, 1},      // log10(x) halfway
        {qpca_loglin_interp, 20, 40, 80, 30, 40, 50},      // extrapolates one doubling further
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.rule(c.x0, c.x1, c.x, c.y0, c.y1), c.y, 1e-4f * std::fabs(c.y) + 1e-5f)
            << c.x0 << ", " << c.x1 << ", " << c.x << ", " << c.y0 << ", " << c.y1;
}

TEST(Interpolation, CoincidentAbscissasGiveTheFirstOrdinate)
{
    for (const RuleCase& r : kRules) {
        EXPECT_EQ(r.rule(3, 3, 7, 5, 5), 5.0f) << r.name;
        // Different ordinates show which one is returned; the line before uses equal ones with an
        // x away from the pair.
        EXPECT_EQ(r.rule(3, 3, 3, 6, 9), 6.0f) << r.name;
    }
    // Abscissas closer than 1e-6 count as one.
    EXPECT_EQ(qpca_linlin_interp(1, 1 + 5e-7f, 9, 2, 3), 2.0f);
}

TEST(Interpolation, TableFormsPickTheEnclosingSegment)
{
    // The ordinates are ten times the abscissas, so the linear rule must return 10 x in whichever
    // segment it works, inside the table or beyond it.
    const float xs[] = {1, 2, 4, 8};
    const float ys[] = {10, 20, 40, 80};
    struct Case {
        int32_t count;
        float x, y;
    };
    const Case cases[] = {
        {4, 5, 50},    // segment (4, 8)
        {4, 0.5f, 5},  // extrapolates the first segment
        {4, 9, 90},    // extrapolates the last segment
        {4, 2, 20},
        {4, 8, 80},
        {2, 9, 90},    // two entries: always the one segment
        {1, 1, 0},     // no segment
        {0, 1, 0},
    };
    // The smaller counts use only the front of the same arrays: with count 2, x = 9 is
    // extrapolated from (1, 10) and (2, 20) to 90.
    for (const Case& c : cases)
        EXPECT_NEAR(qpca_linlin_interp_array(xs, ys, c.count, c.x), c.y, 1e-4f) << "count " << c.count << ", x " << c.x;
    // x = 3 lies midway between 2 and 4, so log10(y) is the mean of the two logarithms, which
    // makes y the geometric mean of 20 and 40.
    EXPECT_NEAR(qpca_linlog_interp_array(xs, ys, 4, 3), std::sqrt(20.0f * 40.0f), 1e-3f);
    // The square root of 8 is the geometric mean of 2 and 4, hence halfway in log10(x), and y is
    // the plain mean, 30.
    EXPECT_NEAR(qpca_loglin_interp_array(xs, ys, 4, std::sqrt(8.0f)), 30.0f, 1e-4f);
}

TEST(Interpolation, TablesReproduceTheirPoints)
{
    const float xs[] = {0.5f, 1, 3, 10, 40};
    const float ys[] = {2, 3, 9, 30, 35};
    for (const RuleCase& r : kRules) {
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(r.table(xs, ys, 5, xs[i]), ys[i], 1e-4f * ys[i]) << r.name << ", point " << i;
    }
}

TEST(Interpolation, MonotoneTablesGiveMonotoneResults)
{
    // A fixed seed repeats the same tables on each run, so a failing round can be reproduced.
    std::mt19937 random(1038);
    // Steps of at least 0.05 keep both columns positive, as the logarithms need, and strictly
    // rising, with abscissas too far apart to count as coincident.
    std::uniform_real_distribution<float> step(0.05f, 5.0f);
    for (const RuleCase& r : kRules) {
        for (int round = 0; round < 50; ++round) {
            // Table sizes run from 2 to 10 entries, so the single-segment case is covered too.
            const int n = 2 + round % 9;
            std::vector<float> xs(n);
            std::vector<float> ys(n);
            xs[0] = step(random);
            ys[0] = step(random);
            for (int i = 1; i < n; ++i) {
                xs[i] = xs[i - 1] + step(random);
                ys[i] = ys[i - 1] + step(random);
            }
            // Inside the table the results never fall; each lies within its
            // segment's ordinates.
            float previous = -1e30f;
            for (int k = 0; k <= 400; ++k) {
                const float x = xs[0] + (xs[n - 1] - xs[0]) * k / 400.0f;
                const float y = r.table(xs.data(), ys.data(), n, x);
                // The small relative slack absorbs float rounding between neighbouring samples;
                // the start value of -1e30 lets the first sample pass.
                ASSERT_GE(y, previous - 1e-4f * std::fabs(previous)) << r.name << ", round " << round << ", x " << x;
                ASSERT_GE(y, ys[0] - 1e-4f * ys[0]) << r.name;
                ASSERT_LE(y, ys[n - 1] * (1 + 1e-4f)) << r.name;
                previous = y;
            }
        }
    }
}
