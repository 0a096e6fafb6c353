// Option corrections of flow-data records: additions to sound, the curve
// extension of the energetic addition, and pressure and airflow factors.
#include <gtest/gtest.h>

#include <cmath>

#include "acoustics/qpca_flowcorr.h"
#include "acoustics/qpca_lw.h"
#include "damper/qpca_damper.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flat;
using qtdtest::flowData;

namespace {

double powerSum(double a, double b)
{
    return 10.0 * std::log10(std::pow(10.0, a / 10.0) + std::pow(10.0, b / 10.0));
}

// Type 10: adjustment point (20 l/s, 50 Pa) and points at 20 and 40 l/s;
// the airflow range starts at 10 l/s.
qpca_flowdatatype pointRecord()
{
    qpca_flowdatatype fd = flowData(10);
    qtdtest::setAdjPoint(fd, 20, 50);
    qtdtest::setPoints(fd, {{20, 50, flat(40)}, {40, 200, flat(50)}});
    fd.duct.qvmin = 10;
    return fd;
}

// Type 20: two damper positions, one curve of two points each.
qpca_flowdatatype damperRecord()
{
    qpca_flowdatatype fd = flowData(20);
    qtdtest::setDamperTable(fd, {{0, 20, 400}, {100, 20, 100}});
    qtdtest::setPoints(fd, {{20, 400, flat(50)}, {40, 1600, flat(60)}, {20, 100, flat(40)}, {40, 400, flat(50)}});
    fd.duct.qvmin = 10;
    return fd;
}

struct PointValues {
    float qv, dp, lw0;
};

PointValues pointAt(const qpca_flowdatatype& fd, int i)
{
    return {fd.points[i].qv, fd.points[i].dp, fd.points[i].lw[0]};
}

} // namespace

TEST(FlowDataCorrections, DuctSize)
{
    qpca_flowdatatype fd = flowData(10);
    fd.duct.size1 = 300;
    fd.duct.size2 = 150;
    qpca_ductsizetype duct = {9, 9, 9};
    EXPECT_EQ(qpca_flowdata_ductsize(&fd, &duct), 0);
    EXPECT_EQ(int(duct.shape), 1);
    EXPECT_EQ(int(duct.d1), 300);
    EXPECT_EQ(int(duct.d2), 150);
    fd.duct.size2 = 0;
    EXPECT_EQ(qpca_flowdata_ductsize(&fd, &duct), 0);
    EXPECT_EQ(int(duct.shape), 0);
    EXPECT_EQ(int(duct.d1), 300);
    EXPECT_EQ(int(duct.d2), 300);
}

TEST(FlowDataCorrections, AdditionsStayWithinLimits)
{
    qpca_flowdatatype fd = pointRecord();
    qpca_lwspectrumtype add = flat(3.5f);
    add.lw[0] = -200;
    add.lw[1] = 200;
    EXPECT_EQ(qpca_flowdata_add_lw(&fd, &add), 0);
    const qpca_lwspectrumtype lw = qtdtest::pointLw(fd, 1);
    EXPECT_EQ(lw.lw[0], 0.0f);
    EXPECT_EQ(lw.lw[1], 150.0f);
    EXPECT_EQ(lw.lw[2], 53.5f);

    for (int b = 0; b < QPCA_BANDS; ++b)
        fd.soundcorr[b] = 10;
    EXPECT_EQ(int(fd.nsoundcorr), 0);
    add.lw[2] = 5.7f;
    EXPECT_EQ(qpca_flowdata_add_attenuation(&fd, &add), 0);
    EXPECT_EQ(int(fd.nsoundcorr), 1);
    const uint8_t b0 = fd.soundcorr[0];
    const uint8_t b1 = fd.soundcorr[1];
    const uint8_t b2 = fd.soundcorr[2];
    EXPECT_EQ(b0, 0);
    EXPECT_EQ(b1, 150);
    EXPECT_EQ(b2, 15); // whole dB, cut
}

TEST(FlowDataCorrections, EnergeticAdditionExtendsTheCurveToTheMinimumAirflow)
{
    qpca_flowdatatype fd = pointRecord();
    const qpca_lwspectrumtype add = flat(20);
    ASSERT_EQ(qpca_flowdata_add_log_lw(&fd, &add), QPCA_EXTEND_DONE);
    ASSERT_EQ(int(fd.npoints), 3);
    // The old points carry the sums.
    const double low = powerSum(40, 20);
    const double high = powerSum(50, 20);
    EXPECT_NEAR(pointAt(fd, 1).lw0, low, 1e-4);
    EXPECT_NEAR(pointAt(fd, 2).lw0, high, 1e-4);
    // The new first point: 12.5 Pa at 10 l/s, its sound extrapolated along
    // the curve (a quarter of 50 Pa: one step of 4 below the first point).
    const PointValues first = pointAt(fd, 0);
    EXPECT_EQ(first.qv, 10.0f);
    EXPECT_NEAR(first.dp, 12.5f, 1e-5f);
    EXPECT_NEAR(first.lw0, low - (high - low), 1e-3);

    // A louder addition is the floor of the new point.
    fd = pointRecord();
    const qpca_lwspectrumtype loud = flat(35);
    ASSERT_EQ(qpca_flowdata_add_log_lw(&fd, &loud), QPCA_EXTEND_DONE);
    EXPECT_EQ(pointAt(fd, 0).lw0, 35.0f);
}

TEST(FlowDataCorrections, EnergeticAdditionWithoutExtension)
{
    const qpca_lwspectrumtype add = flat(20);
    // The curve already starts at the minimum airflow.
    qpca_flowdatatype atMinimum = pointRecord();
    atMinimum.duct.qvmin = 20;
    EXPECT_EQ(qpca_flowdata_add_log_lw(&atMinimum, &add), QPCA_EXTEND_DONE);
    EXPECT_EQ(int(atMinimum.npoints), 2);
    EXPECT_NEAR(pointAt(atMinimum, 0).lw0, powerSum(40, 20), 1e-4);
    // No adjustment point and no damper table: only the sums.
    qpca_flowdatatype curve = flowData(12);
    qtdtest::setAdjCurve(curve, {{20, 50}, {40, 200}});
    qtdtest::setPoints(curve, {{20, 50, flat(40)}, {40, 200, flat(50)}});
    curve.duct.qvmin = 10;
    EXPECT_EQ(qpca_flowdata_add_log_lw(&curve, &add), QPCA_EXTEND_DONE);
    EXPECT_EQ(int(curve.npoints), 2);
    // No points: nothing at all.
    qpca_flowdatatype empty = pointRecord();
    empty.npoints = 0;
    EXPECT_EQ(qpca_flowdata_add_log_lw(&empty, &add), QPCA_EXTEND_DONE);
    EXPECT_EQ(int(empty.npoints), 0);
}

TEST(FlowDataCorrections, EnergeticAdditionExtendsEveryDamperCurve)
{
    qpca_flowdatatype fd = damperRecord();
    const qpca_lwspectrumtype add = flat(10);
    ASSERT_EQ(qpca_flowdata_add_log_lw(&fd, &add), QPCA_EXTEND_DONE);
    ASSERT_EQ(int(fd.npoints), 6);
    const qpca_flowdatatype original = damperRecord();
    const PointValues closedStart = pointAt(fd, 0);
    const PointValues openStart = pointAt(fd, 3);
    EXPECT_EQ(closedStart.qv, 10.0f);
    EXPECT_NEAR(closedStart.dp, qpca_dp_damperpos(&original, 10, 0), 1e-4f); // 100 Pa
    EXPECT_NEAR(closedStart.dp, 100.0f, 1e-4f);
    EXPECT_EQ(openStart.qv, 10.0f);
    EXPECT_NEAR(openStart.dp, 25.0f, 1e-4f);
    EXPECT_EQ(pointAt(fd, 1).qv, 20.0f);
    EXPECT_EQ(pointAt(fd, 4).qv, 20.0f);
    // The extended record still reads as two curves of falling coefficient.
    qpca_lwspectrumtype lw;
    EXPECT_EQ(qpca_lw(&fd, 15, 100, &lw, nullptr), QPCA_LW_DONE);
}

TEST(FlowDataCorrections, FailedExtensionsKeepOnlyTheSums)
{
    const qpca_lwspectrumtype add = flat(10);
    const double sum = powerSum(50, 10);

    // A third damper entry without a third curve.
    qpca_flowdatatype missingCurve = damperRecord();
    qtdtest::setDamperTable(missingCurve, {{0, 20, 400}, {50, 20, 200}, {100, 20, 100}});
    // No room for the new points.
    qpca_flowdatatype full = damperRecord();
    for (int i = 4; i < QPCA_MAX_POINTS; ++i)
        qtdtest::setPoint(full, i, {40.0f + i, 400.0f + i, flat(50)});
    full.npoints = QPCA_MAX_POINTS;
    // No duct data: no pressure for a new point.
    qpca_flowdatatype noData = damperRecord();
    noData.nduct = 0;

    struct Case {
        const char* name;
        qpca_flowdatatype* fd;
        int16_t code;
    };
    const Case cases[] = {
        {"damper entry without a curve", &missingCurve, QPCA_EXTEND_NO_CURVE},
        {"point list full", &full, QPCA_EXTEND_FULL},
        {"no flow data", &noData, QPCA_EXTEND_NO_DATA},
    };
    for (const Case& c : cases) {
        const int16_t before = c.fd->npoints;
        EXPECT_EQ(qpca_flowdata_add_log_lw(c.fd, &add), c.code) << c.name;
        EXPECT_EQ(int(c.fd->npoints), before) << c.name;
        EXPECT_EQ(pointAt(*c.fd, 0).qv, 20.0f) << c.name;
        EXPECT_NEAR(pointAt(*c.fd, 0).lw0, sum, 1e-4) << c.name;
    }

    // A count past its table changes nothing.
    qpca_flowdatatype pastRoom = damperRecord();
    pastRoom.npoints = QPCA_MAX_POINTS + 1;
    EXPECT_EQ(qpca_flowdata_add_log_lw(&pastRoom, &add), QPCA_EXTEND_NO_DATA);
    EXPECT_EQ(qpca_flowdata_add_lw(&pastRoom, &add), -1);
    EXPECT_EQ(qpca_flowdata_scale_qv(&pastRoom, 2), -1);
    EXPECT_EQ(pointAt(pastRoom, 0).lw0, 50.0f);
    EXPECT_EQ(pointAt(pastRoom, 0).qv, 20.0f);
}

TEST(FlowDataCorrections, ExtensionOfAStaticRecordStoresStaticPressure)
{
    // The points of a static record hold static pressures; the new point's
    // pressure is of the same kind.
    qpca_flowdatatype fd = pointRecord();
    std::strcpy(fd.classid, "NEJ");
    fd.connarea = 0.002f; // 5 m/s at 10 l/s: 15 Pa dynamic
    const qpca_lwspectrumtype add = flat(20);
    ASSERT_EQ(qpca_flowdata_add_log_lw(&fd, &add), QPCA_EXTEND_DONE);
    EXPECT_NEAR(pointAt(fd, 0).dp, 12.5f, 1e-4f);
}

TEST(FlowDataCorrections, Scaling)
{
    qpca_flowdatatype point = pointRecord();
    EXPECT_EQ(qpca_flowdata_scale_qv(&point, 2), 0);
    const float adjQv = point.adjpoint[0];
    const float adjDp = point.adjpoint[1];
    EXPECT_EQ(adjQv, 40.0f);
    EXPECT_EQ(adjDp, 50.0f);
    EXPECT_EQ(pointAt(point, 1).qv, 80.0f);
    EXPECT_EQ(pointAt(point, 1).dp, 200.0f);

    qpca_flowdatatype curve = flowData(12);
    qtdtest::setAdjCurve(curve, {{10, 5}, {20, 20}});
    EXPECT_EQ(qpca_flowdata_scale_dp(&curve, 3), 0);
    const float curveDp = curve.adjcurve[1][1];
    const float curveQv = curve.adjcurve[1][0];
    EXPECT_EQ(curveDp, 60.0f);
    EXPECT_EQ(curveQv, 20.0f);

    // Airflows by f and pressures by f2 keep every coefficient dp / qv2, so
    // the damper positions stay where they were.
    qpca_flowdatatype damper = damperRecord();
    const qpca_flowdatatype original = damper;
    EXPECT_EQ(qpca_flowdata_scale_qv(&damper, 1.5f), 0);
    EXPECT_EQ(qpca_flowdata_scale_dp(&damper, 2.25f), 0);
    const float tableQv = damper.dampertable[1][1];
    const float tableDp = damper.dampertable[1][2];
    EXPECT_EQ(tableQv, 30.0f);
    EXPECT_EQ(tableDp, 225.0f);
    float before = 0;
    float after = 0;
    EXPECT_EQ(qpca_damper_pos(&original, 25, 300, &before), 0);
    EXPECT_EQ(qpca_damper_pos(&damper, 25, 300, &after), 0);
    EXPECT_NEAR(after, before, 1e-3f);
    // Airflows alone change the coefficients.
    qpca_flowdatatype airflowOnly = original;
    qpca_flowdata_scale_qv(&airflowOnly, 1.5f);
    EXPECT_EQ(qpca_damper_pos(&original, 25, 218.75f, &before), 0);
    EXPECT_EQ(qpca_damper_pos(&airflowOnly, 25, 218.75f, &after), 0);
    EXPECT_GT(std::fabs(after - before), 10.0f);
}
