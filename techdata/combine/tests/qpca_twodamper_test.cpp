// Two-damper products: detection, adjustment limits with their kept
// answers, and the damper flow data built from the position tables.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "combine/qpca_twodamper.h"
#include "finder/qpca_finder.h"
#include "tavqtd_test_support.h"

namespace {

// Three inner positions at each of the outer positions 50 and 100, with
// sound for two points per inner position; one group of three; no position
// table; stored total pressures; a first group of eleven entries; an
// ordinary damper.
constexpr char kTable[] = R"(
[QEW TWD-*]
1501 = "two dampers"
1650 = {24, 160, 0, 20, 200, 5, 300}
3693 = {50, 0, 30, 120}, {50, 50, 40, 60}, {50, 100, 50, 25},
       {100, 0, 30, 60}, {100, 50, 40, 30}, {100, 100, 50, 12.5}
3694 = {0, 30, 120, 30 30 30 30 30 30 30 30},
       {0, 60, 480, 45 45 45 45 45 45 45 45},
       {0, 40, 60, 32 32 32 32 32 32 32 32},
       {0, 80, 240, 47 47 47 47 47 47 47 47},
       {0, 50, 25, 34 34 34 34 34 34 34 34},
       {0, 100, 100, 49 49 49 49 49 49 49 49},
       {0, 30, 60, 27 27 27 27 27 27 27 27},
       {0, 60, 240, 42 42 42 42 42 42 42 42},
       {0, 40, 30, 29 29 29 29 29 29 29 29},
       {0, 80, 120, 44 44 44 44 44 44 44 44},
       {0, 50, 12.5, 31 31 31 31 31 31 31 31},
       {0, 100, 50, 46 46 46 46 46 46 46 46}
[QEW TWO-*]
1650 = {24, 160, 0, 20, 200, 5, 300}
3693 = {50, 0, 30, 120}, {50, 50, 40, 60}, {50, 100, 50, 25}
[QEW TWN-*]
1650 = {24, 160, 0, 20, 200, 5, 300}
[QEW TWT-*]
1650 = {124, 160, 0, 20, 200, 5, 300}
3693 = {50, 0, 30, 120}, {50, 50, 40, 60}, {50, 100, 50, 25}
[QEW TWE-*]
1650 = {24, 160, 0, 20, 200, 5, 300}
3693 = {50, 0, 30, 120}, {50, 10, 31, 110}, {50, 20, 32, 100}, {50, 30, 33, 90},
       {50, 40, 34, 80}, {50, 50, 35, 70}, {50, 60, 36, 60}, {50, 70, 37, 50},
       {50, 80, 38, 40}, {50, 90, 39, 30}, {50, 100, 40, 20}
3694 = {0, 30, 120, 30 30 30 30 30 30 30 30},
       {0, 60, 480, 45 45 45 45 45 45 45 45}
[QEJ ONE-*]
1650 = {20, 160, 0, 20, 200, 5, 300}
1652 = {20, 30, 80}, {100, 100, 4.5}
)";

class TwoDampers : public qtdtest::TableTest<kTable> {};

} // namespace

TEST_F(TwoDampers, DuctTypeTellsWhetherAProductHasTwo)
{
    EXPECT_EQ(qpca_has_two_dampers(handle(), "QEW", "TWD-1", ""), 1);
    EXPECT_EQ(qpca_has_two_dampers(handle(), "QEW", "TWT-1", ""), 1); // 24 in total pressures
    EXPECT_EQ(qpca_has_two_dampers(handle(), "QEJ", "ONE-1", ""), 0);
    EXPECT_EQ(qpca_has_two_dampers(handle(), "QEJ", "NONE-1", ""), 0);
}

TEST_F(TwoDampers, LimitsOfOneGroupAndTheirKeptAnswers)
{
    float min = -1.0f, max = -1.0f;
    ASSERT_EQ(qpca_read_inner_adjustment_limits(handle(), "QEW", "TWO-1", "", &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 0.0f);
    EXPECT_FLOAT_EQ(max, 100.0f);
    ASSERT_EQ(qpca_read_outer_adjustment_limits(handle(), "QEW", "TWO-1", "", &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 50.0f);
    EXPECT_FLOAT_EQ(max, 50.0f);
    ASSERT_EQ(qpca_read_outer_adjustment_limits(handle(), "QEW", "TWD-1", "", &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 50.0f);
    EXPECT_FLOAT_EQ(max, 100.0f);
    // The same key again needs no database: an invalid handle still answers.
    min = max = -1.0f;
    ASSERT_EQ(qpca_read_inner_adjustment_limits(-1, "QEW", "TWO-1", "", &min, &max), 0);
    EXPECT_FLOAT_EQ(max, 100.0f);
    // Another parameter text reads (and fails without a database); the
    // first key is then read again.
    EXPECT_EQ(qpca_read_inner_adjustment_limits(-1, "QEW", "TWO-1", "X=1", &min, &max), -1);
    EXPECT_EQ(qpca_read_inner_adjustment_limits(-1, "QEW", "TWO-1", "", &min, &max), -1);
    // An ordinary damper's limits are its table's ends.
    ASSERT_EQ(qpca_read_inner_adjustment_limits(handle(), "QEJ", "ONE-1", "", &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 20.0f);
    EXPECT_FLOAT_EQ(max, 100.0f);
    EXPECT_EQ(qpca_read_outer_adjustment_limits(handle(), "QEJ", "NONE-1", "", &min, &max), -1);
}

TEST_F(TwoDampers, BuiltAsAnOrdinaryDamper)
{
    qpca_flowdatatype fd;
    // At the default inner position (100): one row per outer position.
    ASSERT_EQ(qpca_find_flowdata(handle(), "QEW", "TWD-1", nullptr, "", "", 0, 0, &fd), 0);
    EXPECT_EQ(+fd.conntype, 20);
    EXPECT_EQ(+fd.duct.type, 20);
    EXPECT_STREQ(fd.name, "two dampers");
    ASSERT_EQ(+fd.ndamper, 2);
    EXPECT_FLOAT_EQ(+fd.dampertable[0][0], 50.0f);
    EXPECT_FLOAT_EQ(+fd.dampertable[1][0], 100.0f);
    // The open inner damper of each group: k = 25 / 50² and 12.5 / 50².
    EXPECT_NEAR(fd.dampertable[0][2] / (fd.dampertable[0][1] * fd.dampertable[0][1]), 0.01, 1e-4);
    EXPECT_NEAR(fd.dampertable[1][2] / (fd.dampertable[1][1] * fd.dampertable[1][1]), 0.005, 1e-4);
    ASSERT_EQ(+fd.npoints, 4);
    EXPECT_FLOAT_EQ(+fd.points[1].qv, 3 * fd.points[0].qv);

    // The inner position named.
    ASSERT_EQ(qpca_find_flowdata(handle(), "QEW", "TWD-1", nullptr, "$A=50", "", 0, 0, &fd), 0);
    EXPECT_STREQ(fd.name, "two dampers (50.0)");
    EXPECT_NEAR(fd.dampertable[0][2] / (fd.dampertable[0][1] * fd.dampertable[0][1]), 60.0 / 1600, 1e-4);

    // At the outer position $F: one row per inner position, those closer
    // than 15 % merged.
    ASSERT_EQ(qpca_find_flowdata(handle(), "QEW", "TWD-1", nullptr, "$F=50", "", 0, 0, &fd), 0);
    EXPECT_STREQ(fd.name, "two dampers (50.0)");
    ASSERT_EQ(+fd.ndamper, 3);
    const double k[3] = {120.0 / 900, 60.0 / 1600, 25.0 / 2500};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(+fd.dampertable[i][0], i * 50.0f);
        EXPECT_NEAR(fd.dampertable[i][2] / (fd.dampertable[i][1] * fd.dampertable[i][1]), k[i], 1e-3 * k[i]) << i;
    }
    EXPECT_EQ(+fd.npoints, 6);

    // Eleven inner positions are more than a fixed outer position allows.
    EXPECT_EQ(qpca_find_flowdata(handle(), "QEW", "TWE-1", nullptr, "$F=50", "", 0, 0, &fd), QPCA_FIND_NOT_FOUND);
    // Without the position table there is nothing to build from.
    EXPECT_EQ(qpca_find_flowdata(handle(), "QEW", "TWN-1", nullptr, "", "", 0, 0, &fd), QPCA_FIND_NOT_FOUND);
}

TEST(TwoDampersSample, DoubleDamperOfTheSampleData)
{
    qtdtest::Database db;
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(qpca_has_two_dampers(db.handle(), "QEJ", "QED-160", ""), 1);
    EXPECT_EQ(qpca_has_two_dampers(db.handle(), "QEJ", "QEJ-160", ""), 0);
    float min = 0.0f, max = 0.0f;
    ASSERT_EQ(qpca_read_outer_adjustment_limits(db.handle(), "QEJ", "QED-160", "", &min, &max), 0);
    EXPECT_FLOAT_EQ(min, 20.0f);
    EXPECT_FLOAT_EQ(max, 100.0f);
    qpca_flowdatatype outer, inner;
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QEJ", "QED-160", nullptr, "$A=50", "", 0, 0, &outer), 0);
    EXPECT_STREQ(outer.name, "QED 160 double damper (50.0)");
    EXPECT_EQ(+outer.ndamper, 3);
    ASSERT_EQ(qpca_find_flowdata(db.handle(), "QEJ", "QED-160", nullptr, "$F=60", "", 0, 0, &inner), 0);
    ASSERT_EQ(+inner.ndamper, 3);
    // The inner blade at 50 with the outer one at 60: 54 Pa at 40 l/s.
    EXPECT_NEAR(inner.dampertable[1][2] / (inner.dampertable[1][1] * inner.dampertable[1][1]), 54.0 / 1600, 1e-4);
}
