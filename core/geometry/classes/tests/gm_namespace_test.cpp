// The namespace Gm: tolerances, warning mode and hidden-line defaults of the module, and the arc functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "geometry/classes/gm_namespace.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Drives the module's settings and arc functions through Gm and checks the outcome both through
// the getters and in the record behind gm_module_state_ptr, where derived values are kept next to
// the stored ones. The fixture resets that shared record around its tests, so the expected
// defaults hold whatever ran before. Exact comparison is used for stored or simply derived values,
// and a 1e-12 margin where points and angles are computed by trigonometry. The export check stands
// outside the fixture and needs the DLL to be loaded in the process already.
constexpr double kPi = 3.141592653589793;

// Every test here changes the process-wide module record: start and leave it at its defaults.
class GmNamespace : public ::testing::Test {
protected:
    void SetUp() override { Gm::initSarnelModule(); }
    void TearDown() override { Gm::initSarnelModule(); }
};

} // namespace

TEST_F(GmNamespace, PointToleranceMovesTheLineAndFourthWithIt)
{
    EXPECT_EQ(Gm::equPointTole(), 1e-5);
    const double angle = Gm::equFiiTole();
    EXPECT_EQ(angle, 0.0017453292519943279) << "0.1 degree, to the last bit";
    ASSERT_TRUE(Gm::setEquPointTole(0.001));
    EXPECT_EQ(Gm::equPointTole(), 0.001);
    // The angle was read before the point tolerance changed, so equality shows that the two
    // settings are independent.
    EXPECT_EQ(Gm::equFiiTole(), angle);
    gm_tolerances t;
    gm_tolerances_get(&t);
    // The line tolerance becomes five times the point tolerance, 5 * 0.001 = 0.005, while fourth
    // takes the point value itself.
    EXPECT_EQ(t.line, 0.005);
    EXPECT_EQ(t.fourth, 0.001);
    EXPECT_EQ(gm_module_state_ptr()->pointTolSq, 0.001 * 0.001) << "derived values refreshed";

    ASSERT_TRUE(Gm::setEquFiiTole(0.01));
    EXPECT_EQ(Gm::equFiiTole(), 0.01);
    EXPECT_EQ(Gm::equPointTole(), 0.001);
    EXPECT_EQ(gm_module_state_ptr()->angleTolCos, std::cos(0.01));
}

TEST_F(GmNamespace, WarningModeIsOnForAnyNonZeroValue)
{
    // 65536 is 0x10000, whose low 16 bits are all zero, so narrowing it to a short would store 0.
    Gm::setWarningMode(65536);
    EXPECT_NE(gm_module_state_ptr()->warningMode, 0) << "a value above 16 bits must not wrap round to off";
    Gm::setWarningMode(0);
    EXPECT_EQ(gm_module_state_ptr()->warningMode, 0);
    Gm::setWarningMode(-1);
    EXPECT_NE(gm_module_state_ptr()->warningMode, 0);
}

TEST_F(GmNamespace, HiddenLineDefaults)
{
    short linetype = 0, resolution = 0;
    double t1 = 0, t2 = 0;
    Gm::getDefaultHideOptions(linetype, resolution, t1, t2);
    EXPECT_EQ(linetype, 98);
    EXPECT_EQ(resolution, 16);
    EXPECT_EQ(t1, 1.0);
    EXPECT_EQ(t2, 1.0);

    struct Case {
        short resolution;
        bool taken;
    } cases[] = {{16, true}, {24, true}, {32, true}, {48, true}, {64, true},
                 {20, false}, {0, false}, {65, false}, {-16, false}, {128, false}};
    for (const Case& c : cases) {
        // Resolution 24 is put in place first, so a refused value shows up as 24 staying: 48 gives
        // 48, but 20 gives 24.
        Gm::setDefaultHideOptions(97, 24, 2.0, 3.0);
        Gm::setDefaultHideOptions(98, c.resolution, 0.5, 0.25);
        Gm::getDefaultHideOptions(linetype, resolution, t1, t2);
        const short want = c.taken ? c.resolution : 24;
        EXPECT_EQ(resolution, want) << c.resolution;
        // The step is a full turn over the resolution in force, so a refused 20 leaves
        // 6.28318530717958 / 24. The comparison is exact, and 2 * kPi differs from this shorter
        // literal in its last digits.
        EXPECT_EQ(gm_module_state_ptr()->hiddenStepAngle, 6.28318530717958 / want) << c.resolution;
        EXPECT_EQ(linetype, 98) << "the linetype is always taken";
        EXPECT_EQ(t1, 0.5);
        EXPECT_EQ(t2, 0.25);
    }

    gm_hide_options o;
    gm_edgepic_hide_get_default_options(&o);
    const uint16_t pen = o.hiddenLinetype;
    EXPECT_EQ(pen, 98);
}

TEST_F(GmNamespace, AngleDifference)
{
    // The result is the second angle minus the first, plus one turn if negative: 0.5 - 1.0 = -0.5
    // becomes a turn less 0.5. For 0.0 and -7.0 one turn still leaves about -0.72.
    EXPECT_EQ(Gm::arcFii(1.0, 0.5), 6.28318530717958 - 0.5);
    EXPECT_EQ(Gm::arcFii(0.5, 1.0), 0.5);
    EXPECT_EQ(Gm::arcFii(2.0, 2.0), 0.0);
    EXPECT_LT(Gm::arcFii(0.0, -7.0), 0.0) << "only one turn is added";
}

TEST_F(GmNamespace, AngleOfAPointOnAnArc)
{
    const CGmPoint centre(1, 1, 5), start(3, 1, 5);
    const CGmVector up(0, 0, 1), down(0, 0, -1);
    // Several points lie at another radius than the start, which is 2 from the centre, so only
    // their direction may count. Turning the normal over reverses the sense, and a quarter becomes
    // three quarters.
    struct Case {
        const char* what;
        CGmVector normal;
        CGmPoint p;
        double want;
    } cases[] = {
        {"at the start", up, CGmPoint(4, 1, 5), 0},
        {"a quarter on", up, CGmPoint(1, 2, 5), kPi / 2},
        {"half way", up, CGmPoint(-5, 1, 5), kPi},
        {"three quarters on", up, CGmPoint(1, -3, 5), 3 * kPi / 2},
        {"a quarter on, seen from below", down, CGmPoint(1, 2, 5), 3 * kPi / 2},
        {"an eighth on", up, CGmPoint(2, 2, 5), kPi / 4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Gm::arcFii(centre, c.normal, start, c.p), c.want, 1e-12) << c.what;
    }
}

TEST_F(GmNamespace, ArcEndPoint)
{
    const CGmPoint centre(1, 1, 0);
    const CGmVector up(0, 0, 1);
    CGmPoint end(9, 9, 9);
    ASSERT_TRUE(Gm::calcArcEndPoint(centre, CGmPoint(3, 1, 0), up, kPi / 2, end));
    EXPECT_TRUE(pointNear(end, {1, 3, 0}, 1e-12));
    ASSERT_TRUE(Gm::calcArcEndPoint(centre, CGmPoint(3, 1, 0), up, -kPi, end));
    EXPECT_TRUE(pointNear(end, {-1, 1, 0}, 1e-12));

    // The start is 5e-6 from the centre, under the default tolerance of 1e-5, so it gives no
    // usable radius direction. This case depends on the fixture having restored that default.
    const CGmPoint onCentre(1 + 5e-6, 1, 0);
    EXPECT_FALSE(Gm::calcArcEndPoint(centre, onCentre, up, 1.0, end)) << "within the point tolerance";
    EXPECT_TRUE(pointExact(end, onCentre)) << "end = start";
    EXPECT_FALSE(Gm::calcArcEndPoint(centre, centre, up, 1.0, end));
    EXPECT_TRUE(pointExact(end, centre));
}

TEST_F(GmNamespace, CircleThroughThreePoints)
{
    CGmPoint centre;
    CGmVector normal;
    // Taken in this order the points run counter-clockwise seen from above, which gives the normal
    // +z.
    ASSERT_TRUE(Gm::calcArcCenterAndNormal(CGmPoint(3, 0, 2), CGmPoint(0, 3, 2), CGmPoint(-3, 0, 2), centre, normal));
    EXPECT_TRUE(pointNear(centre, {0, 0, 2}, 1e-12));
    EXPECT_TRUE(pointNear(normal, {0, 0, 1}, 1e-12));
    ASSERT_TRUE(Gm::calcArcCenter(CGmPoint(0, 3, 0), CGmPoint(3, 0, 0), CGmPoint(0, -3, 0), centre));
    EXPECT_TRUE(pointNear(centre, {0, 0, 0}, 1e-12));
    EXPECT_FALSE(Gm::calcArcCenter(CGmPoint(0, 0, 0), CGmPoint(1, 1, 1), CGmPoint(2, 2, 2), centre)) << "collinear";
}

TEST(GmExports, HiddenLineDefaultsHavePlainNames)
{
    // GetModuleHandleW finds only a module that is already loaded and adds no reference, so there
    // is nothing to free.
    HMODULE core = GetModuleHandleW(L"Kestrum.dll");
    ASSERT_NE(core, nullptr);
    // GetProcAddress matches the exported name exactly, so a decorated C++ name would yield null
    // here.
    EXPECT_NE(GetProcAddress(core, "gm_edgepic_hide_get_default_options"), nullptr);
    EXPECT_NE(GetProcAddress(core, "gm_edgepic_hide_set_default_options"), nullptr);
}
