// The floating curve, pressure ranges by connection type and the airflow
// range.
#include <gtest/gtest.h>

#include <cmath>

#include "modal_ui_harness.h"
#include "base/qpca_warning.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flowData;

namespace {

// Builds small flow-data records and checks the pressure they give at an airflow, for each
// connection type that has a range and for each failure code. The floating curve is tested first
// by itself, then through the range functions. Later tests add the conversion between static and
// total pressure on top of the range, and the last reads the airflow range from the duct data.
qpca_flowdatatype floatingRecord()
{
    qpca_flowdatatype fd = flowData(12);
    qtdtest::setAdjCurve(fd, {{10, 5}, {20, 20}, {40, 60}});
    return fd;
}

struct Range {
    int16_t code;
    float min, max;
};

Range totalRange(const qpca_flowdatatype& fd, float qv)
{
    // The limits are left unset because the call writes both outputs even when it fails.
    Range r;
    r.code = qpca_minmaxdptot(&fd, qv, &r.min, &r.max);
    return r;
}

} // namespace

TEST(PressureRange, FloatingCurve)
{
    const qpca_flowdatatype fd = floatingRecord();
    struct Case {
        float qv, dp;
    };
    const Case cases[] = {
        {5, 1.25f},   // below the curve: square law from the first point
        {10, 5},
        {15, 11.25f}, // (10, 5)-(20, 20) is itself a square law
        {30, 60 * std::pow(0.75f, 1.5849625f)}, // power law through (20, 20) and (40, 60): 38.03 Pa
        {40, 60},
        {80, 240},    // above: square law from the last point
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qpca_floating_dp(&fd, c.qv), c.dp, 1e-4f * c.dp) << c.qv << " l/s";
    // A plain number beside the formula in the table, so that a mistake in the formula would show.
    EXPECT_NEAR(qpca_floating_dp(&fd, 30), 38.03f, 0.005f);
}

TEST(PressureRange, FloatingCurveIsMonotone)
{
    const qpca_flowdatatype fd = floatingRecord();
    float previous = 0.0f;
    // Steps of 0.25 land exactly on 10, 20 and 40 l/s, so the joins between the square law and the
    // power law are crossed too.
    for (float qv = 1.0f; qv < 100.0f; qv += 0.25f) {
        const float dp = qpca_floating_dp(&fd, qv);
        ASSERT_GT(dp, previous) << qv << " l/s";
        previous = dp;
    }
}

TEST(PressureRange, FloatingCurveWarnsOfPointsThatAreNotPositive)
{
    // An empty curve gives 0 without a message, which is why three calls returning 0 leave only
    // two messages.
    qpca_flowdatatype empty = floatingRecord();
    empty.nadjcurve = 0;
    qpca_flowdatatype badEnd = floatingRecord();
    badEnd.adjcurve[2][1] = 0;
    qpca_flowdatatype badMiddle = floatingRecord();
    // At 30 l/s the search meets this point before it reaches the segment from 20 to 40, and stops
    // there.
    badMiddle.adjcurve[1][0] = -20;

    tavtest::ModalUiHarness harness({IDOK, IDOK});
    qpca_setwarningmode(nullptr, 1);
    EXPECT_EQ(qpca_floating_dp(&empty, 30), 0.0f);
    EXPECT_EQ(qpca_floating_dp(&badEnd, 30), 0.0f);
    EXPECT_EQ(qpca_floating_dp(&badMiddle, 30), 0.0f);
    // Outside the curve the middle points are not looked at.
    EXPECT_NEAR(qpca_floating_dp(&badMiddle, 80), 240.0f, 1e-3f);
    // The mode is put back before the assertion that can leave the test, so it does not stay on
    // for later tests.
    qpca_setwarningmode(nullptr, 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    // The two texts differ by one letter: "qvdppoints" comes from the check of the end points,
    // "qvdppoint" from a point met during the search.
    EXPECT_EQ(harness.seen()[0].text, L"Invalid value in qvdppoints attribute");
    EXPECT_EQ(harness.seen()[1].text, L"Invalid value in qvdppoint attribute");
}

TEST(PressureRange, ByConnectionType)
{
    qpca_flowdatatype point = flowData(10);
    qtdtest::setAdjPoint(point, 20, 50);
    // An exponent other than 2 shows that the record's own law is used.
    point.dpexponent = 1.8f;
    qpca_flowdatatype damper = flowData(20);
    // Each row holds position, airflow and pressure. At 20 l/s the first row gives 100 x (20/10)^2
    // = 400 and the last gives its own 40; the middle row plays no part in the range.
    qtdtest::setDamperTable(damper, {{0, 10, 100}, {50, 10, 40}, {100, 20, 40}});
    qpca_flowdatatype range = flowData(30);
    range.duct.dpmin = 20;
    range.duct.dpmax = 150;

    struct Case {
        const char* name;
        const qpca_flowdatatype* fd;
        float qv, min, max;
    };
    // 50 x 1.5^1.8 is about 103.7 Pa, and a single point gives the same minimum and maximum.
    const float pointDp = 50.0f * std::pow(30.0f / 20.0f, 1.8f);
    const Case cases[] = {
        {"adjustment point", &point, 30, pointDp, pointDp},
        {"damper table", &damper, 10, 10, 100}, // most closed entry gives the max at its own airflow
        {"damper table at 20 l/s", &damper, 20, 40, 400},
        {"range", &range, 300, 20, 150},
    };
    for (const Case& c : cases) {
        const Range r = totalRange(*c.fd, c.qv);
        EXPECT_EQ(r.code, 0) << c.name;
        EXPECT_NEAR(r.min, c.min, 1e-4f * c.min) << c.name;
        EXPECT_NEAR(r.max, c.max, 1e-4f * c.max) << c.name;
    }
    const qpca_flowdatatype floating = floatingRecord();
    EXPECT_NEAR(qpca_dptotmin(&floating, 30), 38.03f, 0.005f);
    EXPECT_NEAR(qpca_dptotmax(&floating, 30), 38.03f, 0.005f);
}

TEST(PressureRange, FailureCodesZeroTheOutputs)
{
    qpca_flowdatatype noData = flowData(10);
    noData.nduct = 0;
    qpca_flowdatatype noPoint = flowData(10);
    qpca_flowdatatype zeroPoint = flowData(11);
    qtdtest::setAdjPoint(zeroPoint, 0, 50);
    qpca_flowdatatype noTable = flowData(22);
    qpca_flowdatatype badTable = flowData(20);
    // Only the last row is bad, yet neither output may keep the maximum that the first row could
    // give.
    qtdtest::setDamperTable(badTable, {{0, 10, 100}, {100, 0, 10}});
    qpca_flowdatatype twoDampers = flowData(24);
    qpca_flowdatatype tooManyRows = flowData(20);
    qtdtest::setDamperTable(tooManyRows, {{0, 10, 100}});
    // The count is refused before the connection type is looked at, so the code is -2 and not -4.
    tooManyRows.ndamper = QPCA_MAX_DAMPER_ROWS + 1;

    struct Case {
        const char* name;
        const qpca_flowdatatype* fd;
        int16_t code;
    };
    const Case cases[] = {
        {"no flow data", &noData, -2},       {"no adjustment point", &noPoint, -3},
        {"zero adjustment airflow", &zeroPoint, -3}, {"empty damper table", &noTable, -4},
        {"zero damper airflow", &badTable, -4},      {"two-damper type", &twoDampers, -6},
        {"table count past its room", &tooManyRows, -2},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the zeros are written by the call.
        Range r = {0, -1, -1};
        r.code = qpca_minmaxdptot(c.fd, 30, &r.min, &r.max);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.min, 0.0f) << c.name;
        EXPECT_EQ(r.max, 0.0f) << c.name;
        // The static version passes the code on and leaves the zeros unconverted.
        EXPECT_EQ(qpca_minmaxdpst(c.fd, 30, &r.min, &r.max), c.code) << c.name;
        EXPECT_EQ(qpca_dptotmax(c.fd, 30), 0.0f) << c.name;
    }
}

TEST(PressureRange, StaticRecordsConvertTheirRange)
{
    qpca_flowdatatype fd = flowData(30, "NEJ");
    fd.connarea = 0.02f; // 15 Pa dynamic at 100 l/s
    fd.duct.dpmin = 20;
    fd.duct.dpmax = 150;
    Range r = totalRange(fd, 100);
    EXPECT_EQ(r.code, 0);
    EXPECT_NEAR(r.min, 35.0f, 1e-4f);
    EXPECT_NEAR(r.max, 165.0f, 1e-4f);
    EXPECT_EQ(qpca_minmaxdpst(&fd, 100, &r.min, &r.max), 0);
    EXPECT_NEAR(r.min, 20.0f, 1e-4f);
    EXPECT_NEAR(r.max, 150.0f, 1e-4f);
    EXPECT_NEAR(qpca_dpstmax(&fd, 100), 150.0f, 1e-4f);

    // Pressures already total stay as they are.
    fd.duct.type = 130;
    // The same 20 Pa now counts as total, so the static minimum is 20 - 15 = 5.
    r = totalRange(fd, 100);
    EXPECT_NEAR(r.min, 20.0f, 1e-4f);
    EXPECT_NEAR(qpca_dpstmin(&fd, 100), 5.0f, 1e-4f);
}

TEST(PressureRange, StaticMinimumOfARecordWithoutFlowData)
{
    qpca_flowdatatype converting = flowData(10, "NEJ");
    converting.nduct = 0;
    // The failed range gives 0; taking off the dynamic pressure cannot raise it, so the floor of
    // 0.01 applies. The plain record below does not convert and keeps the 0.
    EXPECT_EQ(qpca_dpstmin(&converting, 30), 0.01f);
    qpca_flowdatatype plain = flowData(10);
    plain.nduct = 0;
    EXPECT_EQ(qpca_dpstmin(&plain, 30), 0.0f);
}

TEST(PressureRange, AirflowRange)
{
    qpca_flowdatatype fd = flowData(10);
    fd.duct.qvmin = 12;
    fd.duct.qvmax = 480;
    float lo = -1;
    float hi = -1;
    EXPECT_EQ(qpca_qminqmax(&fd, &lo, &hi), 0);
    EXPECT_EQ(lo, 12.0f);
    EXPECT_EQ(hi, 480.0f);
    // The duct still holds 12 and 480, but without duct data in the count they must not be handed
    // out.
    fd.nduct = 0;
    EXPECT_EQ(qpca_qminqmax(&fd, &lo, &hi), -1);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 0.0f);
}
