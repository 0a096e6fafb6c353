// Flow data adjusted for a CAD program's family database.
#include <gtest/gtest.h>

#include <string.h>

#include "cadadjust/qpca_magicad.h"
#include "tavqtd_flowdata_builder.h"

using qtdtest::flat;

namespace {

// A damper product whose rows have the coefficients k (exponent 2, rows at
// 10 l/s), each with a point group at 5 and 10 l/s.
qpca_flowdatatype dampers(std::initializer_list<float> ks)
{
    qpca_flowdatatype fd = qtdtest::flowData(20);
    int16_t row = 0, point = 0;
    for (float k : ks) {
        fd.dampertable[row][0] = row * 10.0f;
        fd.dampertable[row][1] = 10.0f;
        fd.dampertable[row][2] = k * 100.0f;
        ++row;
        qtdtest::setPoint(fd, point++, {5.0f, k * 25.0f, flat(20.0f + row)});
        qtdtest::setPoint(fd, point++, {10.0f, k * 100.0f, flat(30.0f + row)});
    }
    fd.ndamper = row;
    fd.npoints = point;
    return fd;
}

} // namespace

TEST(MagicadAdjust, SimilarDamperRowsMerge)
{
    // 10 % apart merge into one row, which becomes the adjustment point.
    qpca_flowdatatype fd = dampers({1.0f, 0.9f});
    qpca_merge_damper_rows(&fd, 11.0f, false);
    EXPECT_EQ(+fd.conntype, 10);
    EXPECT_EQ(+fd.duct.type, 10);
    EXPECT_EQ(+fd.ndamper, 0);
    ASSERT_EQ(+fd.nadjpoint, 1);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 90.0f);
    ASSERT_EQ(+fd.npoints, 2);
    EXPECT_FLOAT_EQ(+fd.points[1].dp, 90.0f); // the second row's group stays

    // 12 % apart both stay.
    fd = dampers({1.0f, 0.88f});
    qpca_merge_damper_rows(&fd, 11.0f, false);
    EXPECT_EQ(+fd.conntype, 20);
    EXPECT_EQ(+fd.ndamper, 2);
    EXPECT_EQ(+fd.npoints, 4);

    // The most closed row stays: with more than two rows, row 1 goes.
    fd = dampers({4.0f, 3.8f, 1.0f});
    qpca_merge_damper_rows(&fd, 11.0f, false);
    ASSERT_EQ(+fd.ndamper, 2);
    EXPECT_FLOAT_EQ(+fd.dampertable[0][2], 400.0f);
    EXPECT_FLOAT_EQ(+fd.dampertable[1][2], 100.0f);
    ASSERT_EQ(+fd.npoints, 4);
    EXPECT_FLOAT_EQ(+fd.points[1].dp, 400.0f);
    EXPECT_FLOAT_EQ(+fd.points[3].dp, 100.0f);

    // Keeping two rows stops the merging there.
    fd = dampers({1.0f, 0.95f, 0.9f});
    qpca_merge_damper_rows(&fd, 11.0f, true);
    EXPECT_EQ(+fd.ndamper, 2);
    fd = dampers({1.0f, 0.95f, 0.9f});
    qpca_merge_damper_rows(&fd, 11.0f, false);
    EXPECT_EQ(+fd.ndamper, 0);
    EXPECT_EQ(+fd.conntype, 10);
}

TEST(MagicadAdjust, GroupsExtendToTheAirflowRange)
{
    qpca_flowdatatype fd = qtdtest::flowData(10);
    fd.duct.qvmin = 10.0f;
    fd.duct.qvmax = 100.0f;
    qtdtest::setAdjPoint(fd, 40.0f, 16.0f);
    qtdtest::setPoints(fd, {{20.0f, 4.0f, flat(30.0f)}, {40.0f, 16.0f, flat(40.0f)}});
    ASSERT_EQ(qpca_extend_point_groups(&fd), 0);
    ASSERT_EQ(+fd.npoints, 4);
    EXPECT_FLOAT_EQ(+fd.points[0].qv, 10.0f);
    EXPECT_FLOAT_EQ(+fd.points[0].dp, 1.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].qv, 20.0f);
    EXPECT_FLOAT_EQ(+fd.points[3].qv, 100.0f);
    EXPECT_FLOAT_EQ(+fd.points[3].dp, 100.0f);
    for (int i = 0; i < fd.npoints; ++i)
        for (int b = 0; b < QPCA_BANDS; ++b)
            EXPECT_GE(+fd.points[i].lw[b], 1.1f) << "point " << i;

    // A quiet low end: the new point walks towards the middle of 10 and
    // 20 l/s until every band is audible.
    fd = qtdtest::flowData(10);
    fd.duct.qvmin = 10.0f;
    fd.duct.qvmax = 40.0f;
    qtdtest::setAdjPoint(fd, 40.0f, 16.0f);
    qtdtest::setPoints(fd, {{20.0f, 4.0f, flat(5.0f)}, {40.0f, 16.0f, flat(45.0f)}});
    ASSERT_EQ(qpca_extend_point_groups(&fd), 0);
    ASSERT_EQ(+fd.npoints, 3);
    EXPECT_GT(+fd.points[0].qv, 10.0f);
    EXPECT_LE(+fd.points[0].qv, 15.0f + 1e-3f);
    EXPECT_NEAR(+fd.points[0].dp, 0.01 * +fd.points[0].qv * +fd.points[0].qv, 1e-3);
}

TEST(MagicadAdjust, FullListFailsAndKeepsTheRecord)
{
    qpca_flowdatatype fd = qtdtest::flowData(10);
    fd.duct.qvmin = 1.0f;
    fd.duct.qvmax = 1000.0f;
    qtdtest::setAdjPoint(fd, 40.0f, 16.0f);
    for (int i = 0; i < QPCA_MAX_POINTS; ++i)
        qtdtest::setPoint(fd, i, {20.0f + i, 0.01f * (20.0f + i) * (20.0f + i), flat(i == 0 ? 0.5f : 30.0f)});
    fd.npoints = QPCA_MAX_POINTS;
    const qpca_flowdatatype before = fd;
    EXPECT_EQ(qpca_adjust_for_magicad(&fd), -1);
    EXPECT_EQ(memcmp(&before, &fd, sizeof fd), 0);

    // With room in the list the quiet bands are lifted to 1 dB.
    fd.npoints = 2;
    fd.duct.qvmin = 20.0f;
    fd.duct.qvmax = 21.0f;
    ASSERT_EQ(qpca_adjust_for_magicad(&fd), 0);
    EXPECT_FLOAT_EQ(+fd.points[0].lw[0], 1.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].lw[0], 30.0f);
}
