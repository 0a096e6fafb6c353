// Path measurement and the readings of a finished path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "entry/dsg_state.h"
#include "jet/jet_measure.h"
#include "jet/jet_path.h"
#include "jet_test_setup.h"

namespace {

// Fields without a parameter are zero, thickness and temperature difference included, so a test
// sets those it needs itself. The default phase 6 is a free jet.
jet_pointtype jmtPoint(double s, double x, double z, double v, int16_t phase = 6)
{
    jet_pointtype p;
    std::memset(&p, 0, sizeof p);
    p.s = s;
    p.x = x;
    p.z = z;
    p.v = v;
    p.phase = phase;
    return p;
}

// The result is a separate copy: later changes to the array do not show in it, and it has to be
// read again after each call that alters the points.
std::vector<jet_pointtype> jmtRead(const gwarray& a)
{
    std::vector<jet_pointtype> out(static_cast<size_t>(a.count));
    for (int32_t k = 0; k < a.count; ++k)
        gwarray_get(&a, k, &out[static_cast<size_t>(k)]);
    return out;
}

// The measuring code reads settings from the shared dsg_st, so the fixture saves the two it may
// disturb and restores them afterwards. Every test starts with the same circular jet, zeroed
// results and a freshly initialised path record.
class JetMeasure : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_kconf_ = dsg_st.kconf;
        saved_kind_ = dsg_st.kind;
        dsg_st.kconf = 1.0f;
        jetTestCircular(&sp_, &o_, 100.0, 50.0, 24.0);
        std::memset(&jr_, 0, sizeof jr_);
        jet_path_init(&path_);
    }
    void TearDown() override
    {
        jet_path_release(&path_);
        dsg_st.kconf = saved_kconf_;
        dsg_st.kind = saved_kind_;
    }
    // Valid only between init and release, because a released record has no items.
    gwarray* first() { return static_cast<gwarray*>(path_.arrays.items); }

    float saved_kconf_ = -1.0f;
    int16_t saved_kind_ = 0;
    jet_spacetype sp_;
    jet_outlettype o_;
    jet_type jr_;
    jet_pathtype path_;
};

TEST_F(JetMeasure, PathRecordHasFourDirectionsAndOneLevel)
{
    EXPECT_EQ(path_.dir_count, 4);
    // One array is kept per direction and level, which makes 4 * 1 = 4.
    EXPECT_EQ(path_.dirs[3], 270);
    EXPECT_EQ(path_.level_count, 1);
    EXPECT_EQ(path_.arrays.count, 4);
    jet_path_release(&path_);
    EXPECT_EQ(path_.arrays.count, 0);
    EXPECT_EQ(path_.arrays.items, nullptr);
    jet_path_release(&path_); // twice is harmless
}

TEST_F(JetMeasure, ThrowOfAFreeJetMatchesTheDecayLaw)
{
    ASSERT_EQ(jet_path_measure(&sp_, &o_, &jr_, &path_, 0, 0), 0);
    // The decay law v = k / s with k = 0.5 / (0.08 * 1.7725) = 3.526 puts the 0.2 m/s point at
    // about 17.6 m. The tolerance of 0.2 m allows for the stepwise path.
    const double k = 0.1 * 5.0 / (0.08 * std::sqrt(3.14159));
    EXPECT_NEAR(jet_throw_at(&path_, 0.2, nullptr), k / 0.2, 0.2);
    EXPECT_NEAR(jet_end_height(&path_), 50.0, 1e-9);
    for (int32_t a = 0; a < path_.arrays.count; ++a)
        EXPECT_EQ(static_cast<gwarray*>(path_.arrays.items)[a].count, first()->count);
    // The upper outline lies above the centre line by the half width.
    const auto up = jmtRead(static_cast<gwarray*>(path_.arrays.items)[1]);
    // Has to be an ASSERT, since the next lines read element 20.
    ASSERT_GT(up.size(), 20u);
    EXPECT_NEAR(up[20].side[2] - up[20].z, up[20].thick, 1e-12);
    EXPECT_GT(up[20].thick, 0.0);
    EXPECT_EQ(jr_.v_zone, 0.0f); // never comes down to the zone
    EXPECT_EQ(jr_.v_wall, 0.0f);
}

TEST_F(JetMeasure, JetWithoutAirflowLeavesResultsUntouched)
{
    o_.qv0[0] = 0.0;
    // 7 is a marker: if the failed measurement wrote to the results, it would be gone.
    jr_.v_head = 7.0f;
    EXPECT_EQ(jet_path_measure(&sp_, &o_, &jr_, &path_, 0, 0), -1);
    EXPECT_EQ(jr_.v_head, 7.0f);
    EXPECT_EQ(jet_throw_at(&path_, 0.2, nullptr), -1.0);
    EXPECT_EQ(jet_end_height(&path_), -1.0);
}

TEST_F(JetMeasure, ColdJetInASmallRoomIsMeasured)
{
    sp_.reach = 6.0;
    sp_.height = 3.0;
    sp_.wall_margin = 0.5;
    // The outlet height is held in two fields, and both must be moved to the new 3 m ceiling or
    // the jet would start somewhere else.
    o_.install_h = o_.start[0][2] = 3.0;
    o_.supply_temp = 10.0;
    o_.qv0[0] = 0.01;
    jr_.start[2] = 3000.0;
    ASSERT_EQ(jet_path_measure(&sp_, &o_, &jr_, &path_, 0, 0), 0);
    const auto pts = jmtRead(*first());
    // The expected value is worked out again from the path itself: the velocity at the first point
    // at or below 1.2 m, less 0.07 and never negative. It stays zero if the jet does not come down
    // that far.
    double head = 0.0;
    for (const auto& p : pts) {
        if (p.z <= 1.2) {
            head = std::fmax(p.v - 0.07, 0.0);
            break;
        }
    }
    EXPECT_NEAR(jr_.v_head, head, 1e-6);
    EXPECT_GT(jr_.v_zone + jr_.v_wall, 0.0f);
    // Zone points are in millimetres relative to the outlet, so a zone height of 1800 below an
    // outlet at 3000 gives -1200.
    EXPECT_NEAR(jr_.zone_point[2], 1800.0 - 3000.0, 1e-9);
}

TEST_F(JetMeasure, ThrowAtReadsBackwards)
{
    gwarray* a = first();
    const jet_pointtype pts[] = {jmtPoint(0, 0, 2, 3.0), jmtPoint(1, 1, 2, 1.0), jmtPoint(2, 2, 2, 0.5),
                                 jmtPoint(3, 3, 2, 0.4)};
    for (const auto& p : pts)
        gwarray_append(a, &p);
    // The search starts at the far end, where the last point already has 0.4, so the throw is its
    // full distance of 3.0.
    EXPECT_EQ(jet_throw_at(&path_, 0.4, nullptr), 3.0);  // only the last point
    // 0.75 lies halfway between 1.0 at s = 1 and 0.5 at s = 2, hence 1.5. No point reaches 4.0,
    // and -1 reports that.
    EXPECT_NEAR(jet_throw_at(&path_, 0.75, nullptr), 1.5, 1e-12);
    EXPECT_EQ(jet_throw_at(&path_, 4.0, nullptr), -1.0);
    double dt = 0.0;
    jet_pointtype p = pts[2];
    // The temperature difference is interpolated at the same place as the distance: halfway
    // between 0 and -2 is -1.
    p.dt_neg = -2.0;
    gwarray_set(a, 2, &p);
    jet_throw_at(&path_, 0.75, &dt);
    EXPECT_NEAR(dt, -1.0, 1e-12);
    // A last point below the floor is reported as height 0, not as a negative height.
    p = jmtPoint(3, 3, -0.2, 0.1);
    gwarray_set(a, 3, &p);
    EXPECT_EQ(jet_end_height(&path_), 0.0);
}

TEST_F(JetMeasure, VelocityAtBand)
{
    jet_pointtype p = jmtPoint(2.0, 2.0, 1.0, 0.052);
    EXPECT_EQ(jet_velocity_at_band(&sp_, &o_, &p, 0.3, 0), 0.052);
    p.v = 0.049;
    EXPECT_EQ(jet_velocity_at_band(&sp_, &o_, &p, 0.3, 0), 0.0);
    p.v = 0.8;
    EXPECT_EQ(jet_velocity_at_band(&sp_, &o_, &p, 0.005, 0), 0.8);
    // Against the inverse of the Gaussian profile of kind 1: v(D) = v exp(-(D / (0.082 s))^2 / 2).
    for (double d : {0.05, 0.1, 0.2, 0.3}) {
        // The spread at s = 2 is 0.164 m. At d = 0.2 the profile gives 0.8 * exp(-0.744), about
        // 0.38 m/s.
        const double want = 0.8 * std::exp(-std::pow(d / (0.082 * 2.0), 2) / 2.0);
        const double got = jet_velocity_at_band(&sp_, &o_, &p, d, 0);
        if (want < 0.05) {
            EXPECT_EQ(got, 0.0) << d;
        } else {
            EXPECT_NEAR(got, want, 0.02) << d;
        }
    }
}

TEST_F(JetMeasure, RampSmoothsAJumpInThickness)
{
    gwarray a;
    gwarray_init(&a, sizeof(jet_pointtype));
    // 20 points, thickness 0.1 up to point 10, then a jump to 1.0 growing slowly.
    for (int k = 0; k < 20; ++k) {
        jet_pointtype p = jmtPoint(k * 0.2, k * 0.2, 2.0, 1.0);
        p.thick = k <= 10 ? 0.1 + 0.001 * k : 1.0 + 0.01 * (k - 11);
        gwarray_append(&a, &p);
    }
    jet_smooth_thickness(&a);
    auto pts = jmtRead(a);
    // n = 2: the ramp at point 10 sets points 10, 9, 8 to T + k D with
    // T = 1.0 and D = (thick[7] - T) / 2.
    const double d = (0.107 - 1.0) / 2.0;
    // D = -0.4465, so the ramp runs from 1.0 through 0.5535 at point 10 to 0.107 at point 9, where
    // it meets the old thickness.
    EXPECT_NEAR(pts[10].thick, 1.0 + d, 1e-12);
    EXPECT_NEAR(pts[9].thick, 1.0 + 2.0 * d, 1e-12);
    // The walk meets point 8 changed (1 + 3 D): a ramp there stops at once
    // at point 7, which is not below T, and leaves point 7 as it was.
    EXPECT_NEAR(pts[8].thick, 0.107, 1e-12);
    EXPECT_NEAR(pts[7].thick, 0.107, 1e-12);
    // Points 6, 5, 4 form the next ramp towards point 3.
    EXPECT_NEAR(pts[6].thick, 0.105, 1e-12);
    EXPECT_NEAR(pts[5].thick, 0.103, 1e-12);
    EXPECT_NEAR(pts[3].thick, 0.103, 1e-12);
    // Points beyond the jump keep their thickness: 1.0 + 0.01 * 4 = 1.04.
    EXPECT_NEAR(pts[15].thick, 1.04, 1e-12);
    gwarray_release(&a);

    // A flat path has nothing to smooth.
    gwarray_init(&a, sizeof(jet_pointtype));
    for (int k = 0; k < 20; ++k) {
        jet_pointtype p = jmtPoint(k * 0.2, k * 0.2, 2.0, 1.0);
        p.thick = 0.1 + 0.01 * k;
        gwarray_append(&a, &p);
    }
    jet_smooth_thickness(&a);
    pts = jmtRead(a);
    for (int k = 0; k < 20; ++k)
        EXPECT_NEAR(pts[static_cast<size_t>(k)].thick, 0.1 + 0.01 * k, 1e-15);
    gwarray_release(&a);
}

// A path along the ceiling that turns down the wall at x = 2.
std::vector<jet_pointtype> jmtCornerPath(double turn_deg)
{
    std::vector<jet_pointtype> out;
    for (int k = 0; k <= 10; ++k)
        out.push_back(jmtPoint(k * 0.2, k * 0.2, 3.0, 1.0, k == 0 ? 0 : 1));
    // The angle is measured down from the ceiling line, so 90 degrees runs straight down the wall
    // and 10 hardly leaves the ceiling.
    const double a = turn_deg * 3.141592653589793 / 180.0;
    for (int k = 1; k <= 10; ++k) {
        jet_pointtype p = jmtPoint(2.0 + k * 0.2, 2.0 + k * 0.2 * std::cos(a), 3.0 - k * 0.2 * std::sin(a), 1.0, 3);
        out.push_back(p);
    }
    for (auto& p : out)
        p.thick = 0.1;
    return out;
}

TEST_F(JetMeasure, CornerFilletsRoundTheWallTurn)
{
    sp_.reach = 10.0;
    sp_.height = 10.0;
    struct Row { double turn; bool rounded; };
    // The turns of 60 and 90 degrees get a fillet, while one that is too flat (10) or goes back
    // past the vertical (100) must leave every point in place.
    const Row rows[] = {{90.0, true}, {60.0, true}, {10.0, false}, {100.0, false}};
    for (const Row& r : rows) {
        // Kept unchanged as the reference, while the array made from it is the one that gets
        // rounded.
        const auto path = jmtCornerPath(r.turn);
        gwarray a;
        gwarray_init(&a, sizeof(jet_pointtype));
        for (const auto& p : path)
            gwarray_append(&a, &p);
        jet_corner_fillets(&sp_, &o_, &a, 0);
        const auto got = jmtRead(a);
        bool moved = false;
        for (size_t k = 0; k < path.size(); ++k)
            moved = moved || std::fabs(got[k].x - path[k].x) > 1e-12 || std::fabs(got[k].z - path[k].z) > 1e-12;
        EXPECT_EQ(moved, r.rounded) << r.turn;
        // Point 10 is the last one on the ceiling and lies exactly on the corner at x = 2, z = 3,
        // so a fillet has to pull it back in both directions.
        if (r.rounded) {
            // The corner point itself is cut inside the sharp corner.
            EXPECT_LT(got[10].x, 2.0);
            EXPECT_LT(got[10].z, 3.0);
        }
        gwarray_release(&a);
    }
}

TEST_F(JetMeasure, OnlyTenCornersGetFillets)
{
    sp_.reach = 100.0;
    sp_.height = 100.0;
    // Eleven stairs down: along (phase 1), then down (phase 3), repeated.
    std::vector<jet_pointtype> path;
    path.push_back(jmtPoint(0, 0, 90.0, 1.0, 0));
    double x = 0.0, z = 90.0;
    for (int c = 0; c < 11; ++c) {
        for (int k = 0; k < 6; ++k) {
            x += 0.2;
            path.push_back(jmtPoint(0, x, z, 1.0, 1));
        }
        for (int k = 0; k < 6; ++k) {
            z -= 0.2;
            path.push_back(jmtPoint(0, x, z, 1.0, 3));
        }
    }
    // Two more points along the floor of the last stair give it a second phase change like the
    // other ten, so all the stairs have the same shape.
    path.push_back(jmtPoint(0, x + 0.2, z, 1.0, 1));
    path.push_back(jmtPoint(0, x + 0.4, z, 1.0, 1));
    for (auto& p : path)
        p.thick = 0.05;
    gwarray a;
    gwarray_init(&a, sizeof(jet_pointtype));
    for (const auto& p : path)
        gwarray_append(&a, &p);
    jet_corner_fillets(&sp_, &o_, &a, 0);
    const auto got = jmtRead(a);
    // Corners at the start of each down run: points 7, 19, ..., 6 + 12 c.
    int rounded = 0;
    for (int c = 0; c < 11; ++c) {
        // Point 0 is the start and each stair adds twelve points, six along and six down, so the
        // first point of down run c is 7 + 12 c.
        const size_t i = static_cast<size_t>(7 + 12 * c);
        if (std::fabs(got[i].x - path[i].x) > 1e-12 || std::fabs(got[i].z - path[i].z) > 1e-12)
            ++rounded;
    }
    EXPECT_EQ(rounded, 5); // the ten phase changes are five stairs
    // Point 127 belongs to the eleventh stair, well past the limit, and must keep its exact
    // position.
    const size_t last = static_cast<size_t>(7 + 12 * 10);
    EXPECT_EQ(got[last].x, path[last].x);
    gwarray_release(&a);
}

} // namespace
