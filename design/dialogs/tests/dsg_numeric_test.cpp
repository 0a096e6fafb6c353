/*
 * Checks the jet throw, jet factor, weighting, table and air mode functions of dsg_numeric. The
 * two throws are compared with precomputed results that a small reader parses from a data file;
 * the other tests state their expected values in place. The inputs sit mainly at the edges where a
 * function passes from one rule to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/dsg_numeric.h"
#include "tav_test_support.h"

namespace {

// The cases of jet_throw_cases.txt, written by jet_throw_cases.py.
struct ThrowCase {
    float q, s, n, k;
    double a, b;
};

std::vector<ThrowCase> readThrowCases()
{
    std::vector<ThrowCase> cases;
    std::istringstream in(tavtest::readFileBytes(
        tavtest::sourcePath(L"design/dialogs/tests/data/jet_throw_cases.txt")));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        ThrowCase c{};
        row >> c.q >> c.s >> c.n >> c.k >> c.a >> c.b;
        // A row counts only when all six numbers parse; a short or malformed one is dropped
        // silently and shows up as a count other than 360 in the grid test.
        if (row)
            cases.push_back(c);
    }
    return cases;
}

} // namespace

TEST(DsgNumeric, JetThrowsMatchTheFormulasOverAGrid)
{
    const auto cases = readThrowCases();
    ASSERT_EQ(cases.size(), 360u);
    int zeroA = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.q << " " << c.s << " " << c.n << " " << c.k);
        const float a = layout_jet_throw_a(c.q, c.s, c.n, c.k);
        const float b = layout_jet_throw_b(c.q, c.s, c.n, c.k);
        EXPECT_FALSE(std::isnan(a));
        // The tolerance is relative above 1 and absolute below: 1e-3 for an expected 100, 1e-5 for
        // 0.2.
        EXPECT_NEAR(a, c.a, 1e-5 * std::max(1.0, std::fabs(c.a)));
        EXPECT_NEAR(b, c.b, 1e-5 * std::max(1.0, std::fabs(c.b)));
        zeroA += c.a == 0.0 && c.b != 0.0;
    }
    // The grid holds throws whose velocity term is too small for the first formula.
    EXPECT_GT(zeroA, 0);
}

TEST(DsgNumeric, JetThrowsAreZeroWithoutOutletsOrConstant)
{
    EXPECT_EQ(layout_jet_throw_a(50.0f, 4.0f, 0.0f, 2.5f), 0.0f);
    EXPECT_EQ(layout_jet_throw_b(50.0f, 4.0f, 0.0f, 2.5f), 0.0f);
    EXPECT_EQ(layout_jet_throw_a(50.0f, 4.0f, -2.0f, 2.5f), 0.0f);
    EXPECT_EQ(layout_jet_throw_a(50.0f, 4.0f, 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(layout_jet_throw_b(50.0f, 4.0f, 2.0f, -1.0f), 0.0f);
    EXPECT_EQ(layout_jet_throw_a(0.049f, 4.0f, 2.0f, 2.5f), 0.0f);
    EXPECT_EQ(layout_jet_throw_b(50.0f, 0.049f, 2.0f, 2.5f), 0.0f);
}

TEST(DsgNumeric, JetFactorIsCappedFromSeven)
{
    EXPECT_FLOAT_EQ(layout_jet_factor(0.5f, 1.0f), 2.6f);   // t = 7.5
    EXPECT_FLOAT_EQ(layout_jet_factor(7.0f, 15.0f), 2.6f);  // t = 7
    const double t = 6.99;
    // t is 15 times the first argument over the second. The quadratic gives about 2.60283 here,
    // slightly above the cap, so the check fails if 2.6 is applied below 7.
    EXPECT_NEAR(layout_jet_factor(static_cast<float>(t), 15.0f), 0.6941 * t - 0.0498 * t * t + 0.1843, 1e-5);
    EXPECT_NEAR(layout_jet_factor(0.0f, 1.0f), 0.1843, 1e-6);
}

TEST(DsgNumeric, InterpWeight)
{
    EXPECT_FLOAT_EQ(dsg_interp_weight(10.0f, 20.0f, 1.0f, 4.0f), (3.0f * 10.0f + 20.0f) / 4.0f);
    EXPECT_FLOAT_EQ(dsg_interp_weight(10.0f, 20.0f, 4.0f, 4.0f), 20.0f);
    // Linear extrapolation would give 22.5; past the fourth argument the result has to stay at the
    // second value.
    EXPECT_FLOAT_EQ(dsg_interp_weight(10.0f, 20.0f, 5.0f, 4.0f), 20.0f);
}

TEST(DsgNumeric, TableInterpAtEveryRangeEdge)
{
    // The expected values form steps with inclusive upper edges: 73 still gives 2.5 but 73.5 gives
    // 2.38, and 140 gives 1.96 but 140.5 gives 2.17.
    struct Case {
        float x, value;
    } cases[] = {
        {-1.0f, 2.5f}, {0.0f, 2.5f},    {0.01f, 2.5f},  {61.0f, 2.5f},   {68.0f, 2.5f},   {73.0f, 2.5f},
        {73.5f, 2.38f}, {75.0f, 2.38f}, {78.0f, 2.38f}, {80.0f, 2.38f},  {80.5f, 1.96f},  {85.0f, 1.96f},
        {100.0f, 1.96f}, {140.0f, 1.96f}, {140.5f, 2.17f}, {999.0f, 2.17f}, {999.5f, 2.5f}, {1000.0f, 2.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dsg_table_interp(c.x), c.value) << c.x;
}

TEST(DsgNumeric, AirModeIndex)
{
    EXPECT_EQ(dsg_airmode_index(0), 1);
    EXPECT_EQ(dsg_airmode_index(10), 0);
    EXPECT_EQ(dsg_airmode_index(20), 2);
    EXPECT_EQ(dsg_airmode_index(5), -1);
}
