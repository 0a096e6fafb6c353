// The curve model on small flow-data records of the tests' own, against
// values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "plg_dpdata.h"

namespace {

struct Point {
    float qv, dp, level;
};

// Builds a record whose counts start at zero through make_unique, so each append lands in the next
// free slot. One level fills all bands, which lets a test check any band against the same number.
std::unique_ptr<qpca_flowdatatype> record(int16_t type, std::initializer_list<Point> points)
{
    auto fd = std::make_unique<qpca_flowdatatype>();
    fd->conntype = type;
    // With exponent 2 the pressure follows the square of the flow: doubling 10 to 20 l/s turns 40
    // Pa into 160 Pa, the pair used in many tests below.
    fd->dpexponent = 2.0f;
    fd->duct = {type, 0, 0, 5.0f, 50.0f, 10.0f, 500.0f};
    for (const Point& p : points) {
        qpca_qvdplwpointtype pt = {p.qv, p.dp, {}};
        for (int band = 0; band < QPCA_BANDS; ++band)
            pt.lw[band] = p.level;
        fd->points[fd->npoints++] = pt;
    }
    return fd;
}

// The bytes are copied as they are, so the order here, flow before pressure, must match the layout
// of adjpoint.
void setReference(qpca_flowdatatype& fd, float qv, float dp)
{
    const float point[2] = {qv, dp};
    std::memcpy(fd.adjpoint, point, sizeof point);
    fd.nadjpoint = 1;
}

// Appends without a bounds check; the caller keeps ndamper below the table's size. The order in
// which rows are added is the order the model sees.
void addRow(qpca_flowdatatype& fd, float position, float qv, float dp)
{
    const float row[3] = {position, qv, dp};
    std::memcpy(fd.dampertable[fd.ndamper++], row, sizeof row);
}

class CurveModel : public ::testing::Test {
protected:
    // The choice of point set is global and outlives a test, so it is reset here; otherwise the
    // test that turns it on would affect those run after it.
    void SetUp() override { dpdata_use_second_set(false); }
};

TEST_F(CurveModel, ReferenceCurveGivesPressureAndInterpolatedSound)
{
    auto fd = record(DPDATA_REFERENCE, {{10, 40, 40}, {20, 160, 60}});
    setReference(*fd, 10, 40);
    dpdata_load(fd.get(), 0, 0);
    float lo = 0, hi = 0;
    ASSERT_EQ(dpdata_dp_range(20, &lo, &hi), 0);
    EXPECT_FLOAT_EQ(lo, 160.0f);
    EXPECT_FLOAT_EQ(hi, 160.0f);
    // At sqrt(200) l/s the pressure is 80 Pa: halfway between 40 and 160 Pa
    // in the logarithm, so halfway between 40 and 60 dB.
    float lw[QPCA_BANDS];
    ASSERT_EQ(dpdata_lw(std::sqrt(200.0f), 0, lw), 0);
    for (float l : lw)
        EXPECT_NEAR(l, 50.0f, 1e-3f);
}

TEST_F(CurveModel, FallingDamperPositionsInterpolateAndClamp)
{
    auto fd = record(DPDATA_DAMPER, {});
    addRow(*fd, 10, 10, 100);
    addRow(*fd, 5, 10, 50);
    addRow(*fd, 0, 10, 20);
    dpdata_load(fd.get(), 0, 0);
    ASSERT_FALSE(dpdata.notloaded);
    // Between rows the pressure is interpolated in the logarithm, which halfway gives the
    // geometric mean: 7.5 lies between 100 and 50 Pa and yields about 70.7, not 75. Positions 20
    // and -5 lie outside the table and take the end rows' values.
    const struct {
        float position, pressure;
    } cases[] = {
        {10, 100}, {7.5f, std::sqrt(100.0f * 50)}, {5, 50}, {2.5f, std::sqrt(50.0f * 20)}, {0, 20},
        {20, 100}, {-5, 20},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dpdata_dp_at_position(10, c.position), c.pressure, 1e-3f) << c.position;
    float lo = 0, hi = 0;
    // The rows hold for 10 l/s, so at 20 l/s the extremes of 100 and 20 Pa are both multiplied by
    // four.
    ASSERT_EQ(dpdata_dp_range(20, &lo, &hi), 0);
    EXPECT_FLOAT_EQ(hi, 400.0f);
    EXPECT_FLOAT_EQ(lo, 80.0f);
}

TEST_F(CurveModel, RisingDamperPositionsInterpolate)
{
    auto fd = record(DPDATA_DAMPER, {});
    addRow(*fd, 0, 10, 20);
    addRow(*fd, 10, 10, 80);
    dpdata_load(fd.get(), 0, 0);
    // The geometric mean again, now with rows in rising order: sqrt(20 x 80) = 40.
    EXPECT_NEAR(dpdata_dp_at_position(10, 5), 40.0f, 1e-3f);
    EXPECT_NEAR(dpdata_dp_at_position(10, 30), 80.0f, 1e-3f);
}

TEST_F(CurveModel, SizedCurvesLoseTheDuctSizeStep)
{
    // 200 mm round with 3 dB per doubling: log2(0.0314) x 3 = -14.98, c = -15.
    auto fd = record(DPDATA_REFERENCE_SIZED, {{10, 40, 60.7f}, {20, 160, 70.2f}});
    const float factor = 3.0f;
    std::memcpy(&fd->soundslope, &factor, sizeof factor);
    setReference(*fd, 10, 40);
    dpdata_load(fd.get(), 200, 0);
    // The fraction is dropped, not rounded: 60.7 - 15 = 45.7 becomes 45, and 70.2 - 15 = 55.2
    // becomes 55.
    EXPECT_FLOAT_EQ(dpdata.points[0].lw[0], 45.0f);
    EXPECT_FLOAT_EQ(dpdata.points[1].lw[7], 55.0f);
    // Without a size the levels stay as stored.
    dpdata_load(fd.get(), 0, 0);
    EXPECT_FLOAT_EQ(dpdata.points[0].lw[0], 60.7f);
}

TEST_F(CurveModel, BadLimitsOrCountsLeaveTheModelNotLoaded)
{
    float lw[QPCA_BANDS];
    auto fd = record(DPDATA_REFERENCE, {{10, 40, 40}, {20, 160, 60}});
    setReference(*fd, 10, 40);
    // Equal limits leave an empty flow range, which is enough to refuse the record.
    fd->duct.qvmax = fd->duct.qvmin;
    dpdata_load(fd.get(), 0, 0);
    EXPECT_TRUE(dpdata.notloaded);
    EXPECT_EQ(dpdata_lw(15, 0, lw), -1);
    float lo, hi;
    EXPECT_EQ(dpdata_dp_range(15, &lo, &hi), -9);
    EXPECT_EQ(dpdata_dp_min(15), 0.0f);

    // Each fault is undone before the next is set, so every refusal has a single cause. The counts
    // go just one past the array sizes, and no entry is written there.
    fd->duct.qvmax = 50;
    fd->npoints = QPCA_MAX_POINTS + 1;
    dpdata_load(fd.get(), 0, 0);
    EXPECT_TRUE(dpdata.notloaded);
    fd->npoints = 2;
    fd->ndamper = QPCA_MAX_DAMPER_ROWS + 1;
    dpdata_load(fd.get(), 0, 0);
    EXPECT_TRUE(dpdata.notloaded);
}

TEST_F(CurveModel, SecondPointSetIsTakenWhenAsked)
{
    auto fd = record(DPDATA_REFERENCE, {{10, 40, 40}, {20, 160, 60}});
    setReference(*fd, 10, 40);
    std::memcpy(&fd->points2[0], &fd->points[0], sizeof fd->points[0]);
    fd->npoints2 = 1;
    // The switch has to be set before the load, which is when the points are picked.
    dpdata_use_second_set(true);
    dpdata_load(fd.get(), 0, 0);
    EXPECT_EQ(dpdata.npoints, 1);
    float lw[QPCA_BANDS];
    // The first set's two points would give a level at this flow; the error for too few points
    // shows that the single copied point was used.
    EXPECT_EQ(dpdata_lw(15, 0, lw), -4);
}

// Type 30: two airflow groups with points at 20 and 100 Pa.
std::unique_ptr<qpca_flowdatatype> rangeRecord(float low, float high)
{
    auto fd = record(DPDATA_RANGE, {{10, 20, low}, {10, 100, high}, {20, 20, low}, {20, 100, high}});
    fd->duct.dpmin = 20;
    fd->duct.dpmax = 100;
    return fd;
}

TEST_F(CurveModel, RangeAboveItsMaximumAddsThirtyLogOfTheRatioWithinThreeAndNinetyNine)
{
    auto fd = rangeRecord(30, 50);
    dpdata_load(fd.get(), 0, 0);
    EXPECT_EQ(dpdata_dp_at_position(15, 0), 20.0f);
    float atMax[QPCA_BANDS], above[QPCA_BANDS];
    ASSERT_EQ(dpdata_lw(15, 100, atMax), 0);
    ASSERT_EQ(dpdata_lw(15, 200, above), 0);
    EXPECT_NEAR(atMax[0], 50.0f, 1e-3f);
    // Doubling the maximum of 100 Pa adds 30 x log10(2), about 9.03 dB.
    EXPECT_NEAR(above[0] - atMax[0], 30.0 * std::log10(2.0), 1e-3);

    // At 400 Pa the sum would be 98 + 30 x log10(4), about 116 dB, so the upper limit of 99
    // applies.
    fd = rangeRecord(95, 98);
    dpdata_load(fd.get(), 0, 0);
    ASSERT_EQ(dpdata_lw(15, 400, above), 0);
    for (float l : above)
        EXPECT_EQ(l, 99.0f);
    // 1 Pa is far below the lowest stored 20 Pa, and the level drops below the stored 4 dB until
    // the lower limit of 3 stops it.
    fd = rangeRecord(4, 5);
    dpdata_load(fd.get(), 0, 0);
    ASSERT_EQ(dpdata_lw(15, 1, above), 0);
    for (float l : above)
        EXPECT_EQ(l, 3.0f);
}

TEST_F(CurveModel, EachSoundErrorHasItsCause)
{
    // Makes count points that cannot share a curve or a flow group: falling gives one flow with a
    // different pressure each time, otherwise each flow is 1.3 times the one before.
    auto many = [](int16_t type, int count, bool falling) {
        auto fd = record(type, {});
        for (int i = 0; i < count; ++i) {
            const float qv = falling ? 10.0f : 5.0f * std::pow(1.3f, static_cast<float>(i));
            fd->points[fd->npoints++] = {qv, falling ? 400.0f - 10.0f * i : 50.0f, {}};
        }
        return fd;
    };
    // The damper cases turn on which points share a square-law curve. For -23, 160 Pa at 20 l/s
    // scales to 40 Pa at 10 l/s, so both points lie on one curve. For -24 and -25 the first two
    // points share the 100 Pa curve, and the third stands alone on a higher one (50 Pa at 1 l/s
    // scales to 5000) or a lower one (20). The range cases group by flow instead: -33 has a single
    // flow, and -34 has only one point at 20 l/s.
    const struct {
        std::unique_ptr<qpca_flowdatatype> fd;
        float q, p;
        int16_t result;
    } cases[] = {
        {record(DPDATA_REFERENCE, {{10, 40, 40}, {20, 160, 60}}), 0.0005f, 0, -1},
        {record(DPDATA_REFERENCE, {{10, 40, 40}}), 10, 0, -4},
        {record(40, {{10, 40, 40}, {20, 160, 60}}), 10, 0, -9},
        {record(DPDATA_NO_PRESSURE, {{10, 40, 40}, {20, 160, 60}}), 10, 0, -11},
        {many(DPDATA_DAMPER, 21, true), 10, 100, -21},
        {record(DPDATA_DAMPER, {{10, 40, 40}, {20, 0, 60}}), 10, 100, -22},
        {record(DPDATA_DAMPER, {{10, 40, 40}, {20, 160, 60}}), 10, 100, -23},
        {record(DPDATA_DAMPER, {{10, 100, 40}, {20, 400, 60}, {1, 50, 40}}), 10, 100, -24},
        {record(DPDATA_DAMPER, {{10, 100, 40}, {20, 400, 60}, {10, 20, 40}}), 10, 100, -25},
        {many(DPDATA_RANGE, 21, false), 10, 50, -31},
        {record(DPDATA_RANGE, {{0, 40, 40}, {20, 160, 60}}), 10, 50, -32},
        {record(DPDATA_RANGE, {{10, 40, 40}, {10, 160, 60}}), 10, 50, -33},
        {record(DPDATA_RANGE, {{10, 40, 40}, {10, 160, 60}, {20, 40, 40}}), 15, 50, -34},
    };
    for (const auto& c : cases) {
        // The reference point and damper rows go into every record, whatever its type, so that
        // loading succeeds and the error comes from the sound calculation. A const unique_ptr
        // still allows changes to the record it owns.
        setReference(*c.fd, 10, 40);
        addRow(*c.fd, 0, 10, 200);
        addRow(*c.fd, 10, 10, 20);
        dpdata_load(c.fd.get(), 0, 0);
        ASSERT_FALSE(dpdata.notloaded) << c.result;
        // Filled with ones so that the zeros checked below must have been written by the failing
        // call.
        float lw[QPCA_BANDS] = {1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(dpdata_lw(c.q, c.p, lw), c.result);
        for (float l : lw)
            EXPECT_EQ(l, 0.0f) << c.result;
    }
}

TEST_F(CurveModel, TwoPointChoiceFindsTheNeighboursOrTheOutermostPair)
{
    // A value equal to x counts as a neighbour: 30 pairs with 20, not with 40. With x = 5 below
    // all values, the two lowest are taken.
    const struct {
        float x;
        float a, b;
    } cases[] = {{25, 20, 30}, {5, 10, 20}, {30, 20, 30}};
    for (const auto& c : cases) {
        dpdata_pairchoice pair(c.x);
        int index = 0;
        // The values come unsorted, so the pair cannot depend on the order of the visits.
        for (float v : {40.0f, 10.0f, 30.0f, 50.0f, 20.0f})
            pair.visit(v, index++);
        ASSERT_TRUE(pair.found());
        EXPECT_EQ(pair.a, c.a) << c.x;
        EXPECT_EQ(pair.b, c.b) << c.x;
    }
}

} // namespace
