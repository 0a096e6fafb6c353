// Sound power at an operating point: the paths of each connection type,
// their level limits and error codes, and the duct-size correction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "acoustics/qpca_lw.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flat;
using qtdtest::flowData;
using qtdtest::PointSpec;

namespace {

// A sound power law L_b = 10 + 2 b + 12 log10(qv) + 10 log10(dp): linear in
// the logarithms of airflow and pressure, so every path, which interpolates
// linearly in those logarithms, must give it back exactly.
double lawLevel(int band, double qv, double dp)
{
    return 10.0 + 2.0 * band + 12.0 * std::log10(qv) + 10.0 * std::log10(dp);
}

PointSpec lawPoint(float qv, float dp)
{
    PointSpec point = {qv, dp, {}};
    for (int b = 0; b < QPCA_BANDS; ++b)
        point.lw.lw[b] = static_cast<float>(lawLevel(b, qv, dp));
    return point;
}

// Points of the square law dp = c qv^2 at the given airflows.
void addCurve(std::vector<PointSpec>& points, float c, std::initializer_list<float> airflows)
{
    for (const float qv : airflows)
        points.push_back(lawPoint(qv, c * qv * qv));
}

void setPoints(qpca_flowdatatype& fd, const std::vector<PointSpec>& points)
{
    for (size_t i = 0; i < points.size(); ++i)
        qtdtest::setPoint(fd, static_cast<int>(i), points[i]);
    fd.npoints = static_cast<int16_t>(points.size());
}

struct Result {
    int16_t code;
    qpca_lwspectrumtype lw;
};

Result evaluate(const qpca_flowdatatype& fd, float qv, float dp, bool limits = true,
                const qpca_ductsizetype* duct = nullptr)
{
    Result r;
    r.lw = flat(-77.0f); // every failure must leave zeros
    r.code = qpca_lw_eval(&fd, qv, dp, &r.lw, duct, limits ? 1 : 0);
    return r;
}

// Three damper curves of coefficients 4, 1 and 0.25 with the damper table
// that spans them.
qpca_flowdatatype damperRecord(int16_t conntype = 20)
{
    qpca_flowdatatype fd = flowData(conntype);
    qtdtest::setDamperTable(fd, {{0, 10, 400}, {50, 10, 100}, {100, 10, 25}});
    std::vector<PointSpec> points;
    addCurve(points, 4.0f, {8, 15, 30});
    addCurve(points, 1.0f, {10, 20, 45});
    addCurve(points, 0.25f, {12, 25, 60});
    setPoints(fd, points);
    return fd;
}

// Airflow groups at 20, 40 and 80 l/s, each measured at three pressures.
qpca_flowdatatype rangeRecord()
{
    qpca_flowdatatype fd = flowData(30);
    fd.duct.dpmin = 10;
    fd.duct.dpmax = 100;
    fd.duct.qvmin = 20;
    fd.duct.qvmax = 80;
    std::vector<PointSpec> points;
    for (const float qv : {20.0f, 40.0f, 80.0f}) {
        for (const float dp : {10.0f, 40.0f, 100.0f})
            points.push_back(lawPoint(qv, dp));
    }
    setPoints(fd, points);
    return fd;
}

} // namespace

TEST(SoundPower, EveryPathReproducesALogarithmicLaw)
{
    qpca_flowdatatype point = flowData(10);
    qtdtest::setAdjPoint(point, 20, 50);
    std::vector<PointSpec> pointCurve;
    addCurve(pointCurve, 50.0f / 400.0f, {15, 25, 40, 70});
    setPoints(point, pointCurve);
    qpca_flowdatatype floating = flowData(12);
    qtdtest::setAdjCurve(floating, {{10, 5}, {20, 20}, {40, 60}});
    setPoints(floating, {lawPoint(10, 5), lawPoint(20, 20), lawPoint(40, 60)});
    const qpca_flowdatatype damper = damperRecord();
    const qpca_flowdatatype damperNoDuct = damperRecord(22);
    const qpca_flowdatatype range = rangeRecord();

    // Each path with the operating pressures to try (r: a random number in
    // 0 .. 1) and the pressure its result follows the law at.
    struct Case {
        const char* name;
        const qpca_flowdatatype* fd;
        float qvLow, qvHigh;
        std::function<float(float qv, float r)> given;
        std::function<float(float qv, float given)> read;
    };
    const auto asGiven = [](float, float dp) { return dp; };
    // Between the most closed and the most open damper position.
    const auto betweenPositions = [](float qv, float r) { return qv * qv * (0.3f + 3.5f * r); };
    const Case cases[] = {
        // The fixed curves ignore the given pressure and read their own.
        {"adjustment point", &point, 12, 70, [](float, float) { return 1.0f; },
         [](float qv, float) { return 50.0f * qv * qv / 400.0f; }},
        {"floating curve", &floating, 12, 38, [](float, float) { return 1.0f; },
         [&](float qv, float) { return qpca_floating_dp(&floating, qv); }},
        {"damper curves", &damper, 12, 40, betweenPositions, asGiven},
        {"damper curves, no duct", &damperNoDuct, 12, 40, betweenPositions, asGiven},
        {"pressure and airflow range", &range, 21, 79, [](float, float r) { return 11.0f + 88.0f * r; }, asGiven},
    };
    std::mt19937 random(3805);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const Case& c : cases) {
        for (int round = 0; round < 60; ++round) {
            const float qv = c.qvLow + (c.qvHigh - c.qvLow) * unit(random);
            const float dp = c.given(qv, unit(random));
            const Result r = evaluate(*c.fd, qv, dp);
            ASSERT_EQ(r.code, QPCA_LW_DONE) << c.name;
            const float lawDp = c.read(qv, dp);
            for (int b = 0; b < QPCA_BANDS; ++b)
                EXPECT_NEAR(r.lw.lw[b], lawLevel(b, qv, lawDp), 2e-3) << c.name << ", " << qv << " l/s, " << dp << " Pa";
        }
    }
}

TEST(SoundPower, FixedCurveBetweenAndBeyondItsPoints)
{
    // Points at 20 and 40 l/s on the curve of the adjustment point; the
    // levels are read by pressure at the curve's pressure for the airflow.
    qpca_flowdatatype fd = flowData(10);
    qtdtest::setAdjPoint(fd, 20, 50);
    qtdtest::setPoints(fd, {{20, 50, flat(30)}, {40, 200, flat(40)}});
    struct Case {
        float qv;
        double level;
    };
    const Case cases[] = {
        {30, 30 + 10 * std::log10(112.5 / 50) / std::log10(4.0)}, // 35.85 dB at 112.5 Pa
        {50, 30 + 10 * std::log10(312.5 / 50) / std::log10(4.0)}, // extrapolated from the same two points
        {20, 30},
        {40, 40},
    };
    for (const Case& c : cases) {
        const Result r = evaluate(fd, c.qv, 999);
        EXPECT_EQ(r.code, QPCA_LW_DONE);
        for (int b = 0; b < QPCA_BANDS; ++b)
            EXPECT_NEAR(r.lw.lw[b], c.level, 1e-4) << c.qv << " l/s, band " << b;
    }
}

TEST(SoundPower, LevelLimits)
{
    qpca_flowdatatype loud = flowData(12);
    qtdtest::setAdjCurve(loud, {{20, 50}, {40, 200}});
    qtdtest::setPoints(loud, {{20, 50, flat(90)}, {40, 200, flat(95)}});
    qpca_flowdatatype quiet = loud;
    qtdtest::setPoints(quiet, {{20, 50, flat(10)}, {40, 200, flat(5)}});
    // At 640 l/s, four doublings past the last point.
    const Result loudLimited = evaluate(loud, 640, 0, true);
    const Result loudRaw = evaluate(loud, 640, 0, false);
    const Result quietLimited = evaluate(quiet, 640, 0, true);
    const Result quietRaw = evaluate(quiet, 640, 0, false);
    for (int b = 0; b < QPCA_BANDS; ++b) {
        EXPECT_EQ(loudLimited.lw.lw[b], 99.0f);
        EXPECT_NEAR(loudRaw.lw.lw[b], 115.0f, 1e-4f);
        EXPECT_EQ(quietLimited.lw.lw[b], 3.0f);
        EXPECT_NEAR(quietRaw.lw.lw[b], -15.0f, 1e-4f);
    }
    // The exported form keeps the limits.
    qpca_lwspectrumtype lw;
    EXPECT_EQ(qpca_lw(&loud, 640, 0, &lw, nullptr), QPCA_LW_DONE);
    EXPECT_EQ(lw.lw[0], 99.0f);
}

TEST(SoundPower, RangeDataGrowsBeyondItsRanges)
{
    const qpca_flowdatatype fd = rangeRecord();
    const Result atMax = evaluate(fd, 40, 100);
    const Result twice = evaluate(fd, 40, 200);
    const Result atMin = evaluate(fd, 40, 10);
    const Result half = evaluate(fd, 40, 5);
    const Result fastest = evaluate(fd, 80, 40);
    const Result faster = evaluate(fd, 160, 40);
    const Result slowest = evaluate(fd, 20, 40);
    const Result slower = evaluate(fd, 10, 40);
    for (int b = 0; b < QPCA_BANDS; ++b) {
        EXPECT_NEAR(twice.lw.lw[b] - atMax.lw.lw[b], 30 * std::log10(2.0), 1e-3) << "band " << b; // 9.03 dB
        EXPECT_NEAR(half.lw.lw[b] - atMin.lw.lw[b], -30 * std::log10(2.0), 1e-3) << "band " << b;
        EXPECT_NEAR(faster.lw.lw[b] - fastest.lw.lw[b], 30 * std::log10(2.0), 1e-3) << "band " << b;
        EXPECT_NEAR(slower.lw.lw[b] - slowest.lw.lw[b], -30 * std::log10(2.0), 1e-3) << "band " << b;
    }
}

TEST(SoundPower, DamperCurvesChooseTheCurvesAroundTheOperatingPoint)
{
    // Coefficients 4, 1 and 0.25 with levels that tell the curves apart.
    qpca_flowdatatype fd = flowData(20);
    qtdtest::setDamperTable(fd, {{0, 10, 400}, {50, 10, 100}, {100, 10, 25}});
    qtdtest::setPoints(fd, {{10, 400, flat(50)}, {20, 1600, flat(60)}, {10, 100, flat(40)}, {20, 400, flat(50)},
                            {10, 25, flat(20)}, {20, 100, flat(40)}});
    // k = 0.5 at 20 l/s and 200 Pa: curves 1 and 2. The airflows giving
    // 200 Pa on them are 14.14 (45 dB) and 28.28 l/s (50 dB); 20 l/s lies
    // halfway in log airflow.
    Result r = evaluate(fd, 20, 200);
    EXPECT_EQ(r.code, QPCA_LW_DONE);
    EXPECT_NEAR(r.lw.lw[0], 47.5f, 1e-3f);
    // k = 2 at 20 l/s and 800 Pa: curves 0 and 1, both 55 dB there.
    r = evaluate(fd, 20, 800);
    EXPECT_NEAR(r.lw.lw[0], 55.0f, 1e-3f);
    // A pressure above the most closed position is read at that position.
    const Result closed = evaluate(fd, 20, 1600);
    r = evaluate(fd, 20, 5000);
    EXPECT_NEAR(r.lw.lw[0], closed.lw.lw[0], 1e-4f);
    EXPECT_NEAR(closed.lw.lw[0], 60.0f, 1e-3f);
}

TEST(SoundPower, PressureKindOfTheInput)
{
    // A static record of a converting class: 15 Pa dynamic at 10 l/s.
    qpca_flowdatatype fd = flowData(20, "NEJ");
    fd.connarea = 0.002f;
    qtdtest::setDamperTable(fd, {{0, 10, 400}, {100, 10, 25}});
    qtdtest::setPoints(fd, {{10, 400, flat(50)}, {20, 1600, flat(60)}, {10, 25, flat(20)}, {20, 100, flat(40)}});
    qpca_lwspectrumtype own;
    qpca_lwspectrumtype total;
    qpca_lwspectrumtype stat;
    ASSERT_EQ(qpca_lw(&fd, 10, 100, &own, nullptr), QPCA_LW_DONE);
    ASSERT_EQ(qpca_lw_ptot(&fd, 10, 115, &total, nullptr), QPCA_LW_DONE);
    ASSERT_EQ(qpca_lw_pst(&fd, 10, 100, &stat, nullptr), QPCA_LW_DONE);
    for (int b = 0; b < QPCA_BANDS; ++b) {
        EXPECT_NEAR(total.lw[b], own.lw[b], 1e-3f);
        EXPECT_EQ(stat.lw[b], own.lw[b]);
    }
    fd.duct.type = 120; // the table now holds total pressures
    ASSERT_EQ(qpca_lw_pst(&fd, 10, 85, &stat, nullptr), QPCA_LW_DONE);
    ASSERT_EQ(qpca_lw_ptot(&fd, 10, 100, &total, nullptr), QPCA_LW_DONE);
    for (int b = 0; b < QPCA_BANDS; ++b) {
        EXPECT_NEAR(stat.lw[b], own.lw[b], 1e-3f);
        EXPECT_EQ(total.lw[b], own.lw[b]);
    }
}

TEST(SoundPower, DuctSizeCorrection)
{
    qpca_flowdatatype fd = rangeRecord();
    const Result plain = evaluate(fd, 40, 40);
    struct Case {
        float slope;
        qpca_ductsizetype duct;
        double gain;
    };
    const Case cases[] = {
        {3.0f, {0, 1000, 1000}, 10 * std::log10(0.785398163375)}, // -1.05 dB
        {3.0f, {1, 500, 400}, 10 * std::log10(0.2)},
        {-1.5f, {1, 500, 400}, -5 * std::log10(0.2)},
        {6.0f, {0, 2000, 0}, 20 * std::log10(3.14159265)},       // round: the second size is not used
        {0.05f, {0, 1000, 1000}, 0},                             // a slope of 0.1 or less adds nothing
        {3.0f, {1, 0, 400}, 0},                                  // no area
    };
    for (const Case& c : cases) {
        fd.soundslope = c.slope;
        const Result r = evaluate(fd, 40, 40, true, &c.duct);
        for (int b = 0; b < QPCA_BANDS; ++b)
            EXPECT_NEAR(r.lw.lw[b] - plain.lw.lw[b], c.gain, 1e-4) << "slope " << c.slope << ", band " << b;
    }
    // The correction comes after the limits.
    qpca_flowdatatype loud = flowData(12);
    qtdtest::setAdjCurve(loud, {{20, 50}, {40, 200}});
    qtdtest::setPoints(loud, {{20, 50, flat(90)}, {40, 200, flat(95)}});
    loud.soundslope = 3.0f;
    const qpca_ductsizetype wide = {1, 2000, 2000};
    const Result r = evaluate(loud, 640, 0, true, &wide);
    EXPECT_NEAR(r.lw.lw[3], 99 + 10 * std::log10(4.0), 1e-4);
}

TEST(SoundPower, ErrorCodesLeaveAZeroSpectrum)
{
    const qpca_flowdatatype damper = damperRecord();
    const qpca_flowdatatype range = rangeRecord();
    qpca_flowdatatype noData = damper;
    noData.nduct = 0;
    qpca_flowdatatype onePoint = damper;
    onePoint.npoints = 1;
    qpca_flowdatatype tooManyPoints = damper;
    tooManyPoints.npoints = QPCA_MAX_POINTS + 1;
    qpca_flowdatatype twoDampers = damper;
    twoDampers.conntype = 24;
    qpca_flowdatatype noAdjustment = flowData(10);
    qtdtest::setPoints(noAdjustment, {{20, 50, flat(30)}, {40, 200, flat(40)}});

    qpca_flowdatatype manyCurves = damper;
    qpca_flowdatatype zeroPoint = damper;
    zeroPoint.points[4].dp = 0.0005f;
    qpca_flowdatatype oneCurve = damper;
    qtdtest::setPoints(oneCurve, {{10, 100, flat(40)}, {20, 400, flat(50)}, {30, 900, flat(55)}});
    qpca_flowdatatype risingCoefficient = damper;
    // The second curve (10, 200) starts above the first one's coefficient.
    qtdtest::setPoints(risingCoefficient,
                       {{10, 100, flat(40)}, {20, 400, flat(50)}, {10, 200, flat(20)}, {20, 800, flat(40)}});
    qpca_flowdatatype loneCurvePoint = damper;
    qtdtest::setPoints(loneCurvePoint, {{10, 400, flat(50)}, {20, 1600, flat(60)}, {10, 100, flat(40)}});

    qpca_flowdatatype manyGroups = range;
    qpca_flowdatatype groupPoint = range;
    groupPoint.points[2].qv = 0.0005f;
    qpca_flowdatatype oneGroup = range;
    qtdtest::setPoints(oneGroup, {{40, 10, flat(40)}, {41, 40, flat(45)}, {39, 100, flat(50)}});
    qpca_flowdatatype loneGroupPoint = range;
    qtdtest::setPoints(loneGroupPoint, {{20, 10, flat(40)}, {20, 100, flat(45)}, {40, 40, flat(50)}});
    // Twenty-one curves (each point below its predecessor starts one) and
    // twenty-one airflow groups.
    for (int i = 0; i < 21; ++i) {
        qtdtest::setPoint(manyCurves, i, {10, 2100.0f - 100.0f * i, flat(40)});
        qtdtest::setPoint(manyGroups, i, {static_cast<float>(10.0 * std::pow(1.2, i)), 50, flat(40)});
    }
    manyCurves.npoints = 21;
    manyGroups.npoints = 21;

    struct Case {
        const char* name;
        const qpca_flowdatatype* fd;
        float qv;
        int16_t code;
    };
    const Case cases[] = {
        {"airflow below 0.001", &damper, 0.0005f, QPCA_LW_QV_TOO_SMALL},
        {"no flow data", &noData, 20, QPCA_LW_NO_DATA},
        {"point count past its room", &tooManyPoints, 20, QPCA_LW_NO_DATA},
        {"one point", &onePoint, 20, QPCA_LW_FEW_POINTS},
        {"two-damper type", &twoDampers, 20, QPCA_LW_NO_SOUND},
        {"no minimum pressure", &noAdjustment, 20, QPCA_LW_NO_PRESSURE},
        {"more than 20 curves", &manyCurves, 20, QPCA_LW_MANY_CURVES},
        {"curve point at 0", &zeroPoint, 20, QPCA_LW_CURVE_POINT},
        {"one curve", &oneCurve, 20, QPCA_LW_FEW_CURVES},
        {"coefficients rising", &risingCoefficient, 20, QPCA_LW_CURVE_ORDER},
        {"a curve of one point", &loneCurvePoint, 20, QPCA_LW_CURVE_BRACKET},
        {"more than 20 groups", &manyGroups, 40, QPCA_LW_MANY_GROUPS},
        {"group point at 0", &groupPoint, 40, QPCA_LW_GROUP_POINT},
        {"one group", &oneGroup, 40, QPCA_LW_FEW_GROUPS},
        {"a group of one point", &loneGroupPoint, 40, QPCA_LW_GROUP_BRACKET},
    };
    for (const Case& c : cases) {
        const Result r = evaluate(*c.fd, c.qv, 800);
        EXPECT_EQ(r.code, c.code) << c.name;
        for (int b = 0; b < QPCA_BANDS; ++b)
            EXPECT_EQ(r.lw.lw[b], 0.0f) << c.name << ", band " << b;
    }
}

TEST(SoundPower, BracketIsTheTightestOrNearestPair)
{
    std::mt19937 random(38105);
    std::uniform_real_distribution<float> value(0.0f, 100.0f);
    for (int round = 0; round < 2000; ++round) {
        const int n = 2 + round % 9;
        std::vector<float> keys(n);
        for (float& k : keys)
            k = value(random);
        const float x = round % 5 == 0 ? keys[round % n] : value(random) * 1.4f - 20.0f;
        int low = -1;
        int high = -1;
        ASSERT_TRUE(qpca_bracket(keys.data(), n, x, &low, &high));
        ASSERT_NE(low, high);
        const float lo = keys[low];
        const float hi = keys[high];
        ASSERT_LE(lo, hi);
        std::vector<float> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        if (x < sorted[0]) {
            EXPECT_EQ(lo, sorted[0]) << "round " << round;
            EXPECT_EQ(hi, sorted[1]) << "round " << round;
        } else if (x > sorted[n - 1]) {
            EXPECT_EQ(lo, sorted[n - 2]) << "round " << round;
            EXPECT_EQ(hi, sorted[n - 1]) << "round " << round;
        } else {
            // x inside the pair, and no other key strictly inside it.
            EXPECT_LE(lo, x) << "round " << round;
            EXPECT_GE(hi, x) << "round " << round;
            for (int i = 0; i < n; ++i) {
                if (i != low && i != high) {
                    EXPECT_FALSE(keys[i] > lo && keys[i] < hi) << "round " << round << ", key " << keys[i];
                }
            }
        }
    }
    int low = 0;
    int high = 0;
    const float one = 5.0f;
    EXPECT_FALSE(qpca_bracket(&one, 1, 5.0f, &low, &high));
}

TEST(SoundPower, AirflowAtACoefficient)
{
    // Two curves: (10, 100), (20, 300); then (15, 45), (30, 90); n = 2.
    qpca_flowdatatype fd = flowData(20);
    qtdtest::setPoints(fd, {{10, 100, flat(0)}, {20, 300, flat(0)}, {15, 45, flat(0)}, {30, 90, flat(0)}});
    struct Case {
        double k;
        float qv;
    };
    const Case cases[] = {
        {1.5, 10},    // above the first point's coefficient: its airflow
        {0.8, 10},    // above a point inside the first curve
        {0.5, 13.125f}, // between the curves: linear in the coefficient
        {0.15, 15},
        {0.05, 15},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qpca_qv_at_coefficient(&fd, c.k), c.qv, 1e-4f) << "k " << c.k;
    fd.npoints = 1;
    EXPECT_EQ(qpca_qv_at_coefficient(&fd, 0.5), -1.0f);
}
