// The diffuser-on-plenum combination and fixing a damper at one position.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "combine/qpca_combine.h"
#include "finder/qpca_finder.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_flowdata_builder.h"
#include "tavqtd_test_support.h"

using qtdtest::flat;
using qtdtest::flowData;
using qtdtest::setAdjPoint;

namespace {

const float kFirstRow[8] = {-8, 2, 0, 6, 6, 5, -1, -9};

// A plenum of constant k with a rising curve of two points.
qpca_flowdatatype plenum()
{
    // The adjustment point and both curve points share k = 0.0075 (12 / 40², 3 / 20², 27 / 60²),
    // so the expected plenum pressure at an airflow is easy to work out by hand.
    qpca_flowdatatype fd = flowData(10);
    setAdjPoint(fd, 40, 12);
    fd.points[0] = {20, 3, {}};
    fd.points[1] = {60, 27, {}};
    for (int b = 0; b < 8; ++b) {
        fd.points[0].lw[b] = 20;
        fd.points[1].lw[b] = 40;
    }
    fd.npoints = 2;
    return fd;
}

// A damper diffuser: positions 0 (closed) and 100, one curve each.
qpca_flowdatatype damper()
{
    // The closed row has k = 90 / 30² = 0.1 and the open row 36 / 60² = 0.01. The points come in
    // pairs on these two curves, in row order.
    qpca_flowdatatype fd = flowData(20);
    fd.duct.qvmin = 10;
    fd.duct.qvmax = 200;
    fd.dampertable[0][0] = 0;
    fd.dampertable[0][1] = 30;
    fd.dampertable[0][2] = 90;
    fd.dampertable[1][0] = 100;
    fd.dampertable[1][1] = 60;
    fd.dampertable[1][2] = 36;
    fd.ndamper = 2;
    const float pts[4][2] = {{30, 90}, {60, 360}, {60, 36}, {120, 144}};
    for (int i = 0; i < 4; ++i) {
        fd.points[i] = {pts[i][0], pts[i][1], {}};
        // Gives 25 and 35 dB on the closed curve, 30 and 40 dB on the open one, so sound rises
        // with airflow within a pair.
        for (int b = 0; b < 8; ++b)
            fd.points[i].lw[b] = 25.0f + 10.0f * (i % 2) + 5.0f * (i / 2);
    }
    fd.npoints = 4;
    return fd;
}

} // namespace

TEST(Combination, CorrectionRowsByPressureRatio)
{
    // Expected corrections in dB by band, from the highest pressure ratio to the lowest. The ratio
    // 2.25 expects half of the first row, so band 0 is -4 instead of -8, and 3.0 expects no
    // correction.
    const float rows[4][8] = {{-8, 2, 0, 6, 6, 5, -1, -9},
                              {-2, 0, -1, 3, 3, 2, -1, -3},
                              {4, 0, 0, 2, 3, 2, -3, -5},
                              {-3, 2, 3, 7, 9, 5, 3, -1}};
    struct Case {
        float r;
        int row;     // -1: none
        float share; // of the row
    } cases[] = {{1.0f, 0, 1.0f}, {2.0f, 0, 1.0f},  {0.8f, 0, 1.0f}, {0.5f, 1, 1.0f}, {0.35f, 1, 1.0f},
                 {0.2f, 2, 1.0f}, {0.1f, 3, 1.0f}, {0.0f, 3, 1.0f}, {2.25f, 0, 0.5f}, {3.0f, -1, 0.0f}};
    for (const Case& c : cases)
        for (int b = 0; b < 8; ++b)
            EXPECT_NEAR(qpca_combination_correction(c.r, b), c.row < 0 ? 0.0f : rows[c.row][b] * c.share, 1e-5)
                << "r " << c.r << " band " << b;
}

TEST(Combination, DiffuserWithoutPointsAddsItsPressureLessTheDynamicPressure)
{
    // A diffuser with an adjustment point but no curve points, so the plenum's own two airflows
    // remain and just their pressures grow.
    qpca_flowdatatype diffuser = flowData(10);
    setAdjPoint(diffuser, 50, 20); // k = 0.008
    diffuser.connarea = 0.01f;
    struct Case {
        int16_t diffusertype;
        uint8_t direction;
        float sign;
    } cases[] = {{10, 0, -1.0f}, {110, 0, -2.0f}, {110, 1, 0.0f}};
    // The sign counts the dynamic pressures to add: one is taken off for type 10, two for type 110
    // with direction 0, none for 110 with direction 1. Before that term, the point at 20 is 3 +
    // 0.008 * 400 = 6.2 Pa.
    for (const Case& c : cases) {
        qpca_flowdatatype p = plenum(), d = diffuser;
        d.duct.type = c.diffusertype;
        d.direction = p.direction = c.direction;
        ASSERT_EQ(qpca_add_diffuserdata(&p, &d, ""), 0);
        for (int i = 0; i < 2; ++i) {
            const float qv = plenum().points[i].qv;
            const double expected = plenum().points[i].dp + 0.008 * qv * qv + c.sign * qpca_pdyn(qv, 0.01f, 0);
            EXPECT_NEAR(+p.points[i].dp, expected, 1e-3) << c.diffusertype << " point " << i;
        }
        // The adjustment point follows the same sum at its own airflow of 40, where 1600 is 40²:
        // 12 + 12.8 = 24.8 Pa before the dynamic pressure.
        EXPECT_NEAR(+p.adjpoint[1], 12 + 0.008 * 1600 + c.sign * qpca_pdyn(40, 0.01f, 0), 1e-3);
    }
}

TEST(Combination, DirectionsMustAgree)
{
    qpca_flowdatatype p = plenum(), d = damper();
    d.direction = 1;
    EXPECT_EQ(qpca_add_diffuserdata(&p, &d, ""), QPCA_COMBINE_DIRECTIONS_DIFFER);
}

TEST(Combination, DamperDiffuserDrivesThePointsAndLimits)
{
    // p is overwritten by the combination, so box keeps an untouched plenum for working out the
    // expected pressures.
    qpca_flowdatatype p = plenum(), d = damper();
    strcpy(d.name, "diffuser");
    strcpy(p.name, "plenum");
    const qpca_flowdatatype box = plenum();
    ASSERT_EQ(qpca_add_diffuserdata(&p, &d, ""), 0);
    EXPECT_STREQ(p.name, "diffuser + plenum");
    EXPECT_EQ(+p.conntype, 20);
    ASSERT_EQ(+p.ndamper, 2);
    // Each damper row gains the plenum's pressure at its airflow, less the
    // (zero) dynamic pressure.
    EXPECT_NEAR(+p.dampertable[1][2], 36 + qpca_dptotmin(&box, 60), 1e-3);
    ASSERT_EQ(+p.npoints, 4);
    // The points keep the diffuser's coefficient and rise within each curve.
    for (int i = 0; i < 4; ++i) {
        // The diffuser record is read only, so d still gives the original coefficients. They are
        // compared at the airflows of the combined points, which need not be those of the
        // diffuser.
        const double k = d.points[i].dp / (d.points[i].qv * d.points[i].qv);
        const float qv = +p.points[i].qv;
        EXPECT_NEAR(+p.points[i].dp, k * qv * qv + qpca_dptotmin(&box, qv), 1e-2) << i;
    }
    for (int b = 0; b < 8; ++b) {
        EXPECT_GT(+p.points[1].lw[b], +p.points[0].lw[b]) << b;
        EXPECT_GT(+p.points[3].lw[b], +p.points[2].lw[b]) << b;
    }
    // Airflow limits the narrower, pressure limits the wider of the two.
    EXPECT_FLOAT_EQ(+p.duct.qvmin, 0.0f);
    EXPECT_FLOAT_EQ(+p.duct.qvmax, 200.0f);
}

TEST(Combination, DamperFixedAtAPosition)
{
    // At position 100 the result has to lie on the open curve alone, which makes the expected
    // coefficient exact without interpolation.
    qpca_flowdatatype d = damper();
    ASSERT_EQ(qpca_fix_damper_position(&d, 100.0f), 0);
    EXPECT_EQ(+d.conntype, 10);
    EXPECT_EQ(+d.duct.type, 10);
    EXPECT_EQ(+d.ndamper, 0);
    ASSERT_EQ(+d.nadjpoint, 1);
    ASSERT_EQ(+d.npoints, 2);
    // The open curve: k = 36 / 60².
    EXPECT_NEAR(d.adjpoint[1] / (d.adjpoint[0] * d.adjpoint[0]), 0.01, 1e-5);
    EXPECT_FLOAT_EQ(+d.points[1].qv, 3 * d.points[0].qv);
    // The fixed points carry whole decibels; a value with a fraction would differ from its floor.
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(+d.points[0].lw[b], floorf(d.points[0].lw[b]));

    qpca_flowdatatype outside = damper();
    EXPECT_EQ(qpca_fix_damper_position(&outside, 150.0f), -1);
    // The position outside the table has to fail through the parameter text as well, not just in
    // the direct call.
    qpca_flowdatatype p = plenum(), d2 = damper();
    EXPECT_EQ(qpca_add_diffuserdata(&p, &d2, "$A=150"), -1);
    // The failed call leaves the plenum record undefined, so it is built anew; d2 was read only
    // and can be used again.
    p = plenum();
    ASSERT_EQ(qpca_add_diffuserdata(&p, &d2, "$A=100"), 0);
    // The adjustment point and connection type of the fixed diffuser.
    EXPECT_EQ(+p.conntype, 10);
    EXPECT_EQ(+p.nadjpoint, 1);
    EXPECT_EQ(+p.ndamper, 0);
}

TEST(CombinationSample, DiffuserOnItsPlenumBox)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    qpca_flowdatatype alone, plenumalone, both, total;
    // The diffuser by itself gives the lower bound for the check on the combined pressure below.
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "MIJ/S-100-300(R4)", nullptr, "", "", 0, 1, &alone), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "WOM", "NUK-100-300(R4)", nullptr, "", "", 0, 0, &plenumalone), 0);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "MIJ/S-100-300(R4)", "NUK-100-300(R4)", "$A=50", "", 0, 1,
                                 &both),
              0);
    EXPECT_STREQ(both.name, "MIJ 100 supply (50.0) + NUK 100 plenum");
    EXPECT_EQ(+both.conntype, 10);
    EXPECT_EQ(+both.nadjpoint, 1);
    // Compared at the same airflow, the plenum's share has to make the combined pressure strictly
    // larger than the diffuser's minimum.
    EXPECT_GT(+both.adjpoint[1], qpca_dpstmin(&alone, +both.adjpoint[0]));
    // The same combination with 1 instead of 0 as the argument before the last number; the
    // expected duct type then carries the total-pressure marker, 110 instead of 10.
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "MIJ/S-100-300(R4)", "NUK-100-300(R4)", "$A=50", "", 1, 1,
                                 &total),
              0);
    EXPECT_EQ(+total.duct.type, 110);
    // An exhaust diffuser on the supply plenum.
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "QUN", "MIJ/S-100-300(R4)", "NUK-100-300(R4)", "", "", 0, 2, &both),
              QPCA_FIND_DIRECTIONS_DIFFER);
    // A position outside the damper table.
    EXPECT_EQ(qpca_find_flowdata(db.handle(), "MEZ", "MIJ/S-100-300(R4)", "NUK-100-300(R4)", "$A=150", "", 0, 1,
                                 &both),
              QPCA_FIND_NOT_FOUND);
}
