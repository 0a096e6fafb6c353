// Jet paths: a free isothermal jet against the decay law, buoyancy signs,
// start phases, the plume, the point limit and a jet without airflow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "entry/dsg_state.h"
#include "jet/jet_path.h"
#include "jet_test_setup.h"

namespace {

// A design record with K-Conf 1 (kc = 1) for the duration of a test.
class JetPath : public ::testing::Test {
protected:
    // dsg_st is one record shared by the whole test program, so the K-Conf a test changes is put
    // back in TearDown.
    void SetUp() override
    {
        saved_kconf_ = dsg_st.kconf;
        dsg_st.kconf = 1.0f;
        // The element size must be that of jet_pointtype, because run reads the points back as
        // that type.
        gwarray_init(&points_, sizeof(jet_pointtype));
    }
    void TearDown() override
    {
        gwarray_release(&points_);
        dsg_st.kconf = saved_kconf_;
    }

    // Rebuilds both records from zero, so a test has to change single fields after this call;
    // earlier changes are lost.
    void circular(double room, double z, double supply) { jetTestCircular(&sp_, &o_, room, z, supply); }

    // Computes the path from the records as they stand and returns a copy of its points. The copy
    // stays valid when the next run reuses points_. n_, zone_ and floor_ keep the results of the
    // latest run.
    std::vector<jet_pointtype> run()
    {
        n_ = jet_path_compute(&sp_, &o_, &zone_, &floor_, &points_, 0);
        std::vector<jet_pointtype> out(static_cast<size_t>(points_.count));
        for (int32_t k = 0; k < points_.count; ++k)
            gwarray_get(&points_, k, &out[static_cast<size_t>(k)]);
        return out;
    }

    float saved_kconf_ = -1.0f;
    gwarray points_;
    jet_spacetype sp_;
    jet_outlettype o_;
    // zone_ and floor_ are indices into the points, -1 when the path has no such point.
    int32_t n_ = 0, zone_ = 0, floor_ = 0;
};

TEST_F(JetPath, FreeIsothermalJetFollowsTheDecayLaw)
{
    // At 50 m in a 100 m cube the jet meets no surface: it slows to 0.05 m/s after about 70 m,
    // short of the 100 m reach.
    circular(100.0, 50.0, 24.0);
    const auto pts = run();
    ASSERT_GT(pts.size(), 10u);
    EXPECT_EQ(static_cast<size_t>(n_), pts.size());
    const double m = 1.0 / (0.08 * std::sqrt(3.14159));
    // 0.05 m3/s through 0.01 m2 gives 5 m/s, and m is about 7.05, so k is about 3.53 and v = k /
    // s.
    const double k = 0.1 * 5.0 * m; // sqrt(A) u0 m
    const double s0 = 0.1 * m;
    double throw02 = -1.0;
    for (const auto& p : pts) {
        EXPECT_NEAR(p.z, 50.0, 1e-9);
        // At s0, about 0.71 m, the law gives the outlet speed of 5 m/s. Nearer the outlet it would
        // give more, so the law is checked only beyond it.
        if (p.s > s0 + 0.2) {
            EXPECT_NEAR(p.v * p.s, k, 0.01 * k) << p.s;
        }
        if (throw02 < 0.0 && p.v <= 0.2)
            throw02 = p.s;
    }
    // The exact throw is 3.53 / 0.2, about 17.6 m. The path is sampled, so the first point at or
    // below 0.2 m/s may lie a little further on.
    EXPECT_NEAR(throw02, k / 0.2, 0.2 + 1e-9);
    EXPECT_LT(pts.back().v, 0.05 + 1e-12);
    EXPECT_EQ(floor_, -1);
}

TEST_F(JetPath, BuoyancyTurnsColdJetsDownAndWarmJetsUp)
{
    const struct { double supply; int sign; } rows[] = {{14.0, -1}, {20.0, -1}, {24.0, 0}, {28.0, 1}, {34.0, 1}};
    for (const auto& r : rows) {
        circular(100.0, 50.0, r.supply);
        const auto pts = run();
        ASSERT_FALSE(pts.empty());
        const double rise = pts.back().z - 50.0;
        if (r.sign == 0) {
            EXPECT_NEAR(rise, 0.0, 1e-9) << r.supply;
        } else {
            // Multiplying by the sign lets one check serve both directions: a cold jet's rise of
            // -0.5 with sign -1 gives 0.5. Sign 0 would always give 0, hence the branch above.
            EXPECT_GT(rise * r.sign, 0.1) << r.supply;
        }
    }
}

TEST_F(JetPath, StartPhasesByOutletHeight)
{
    // The outlet is level with the 3 m ceiling, so the jet attaches right after the start point.
    // At 2.8 m, further down, it stays free.
    circular(3.0, 3.0, 24.0);
    o_.blow_angle = 0.0;
    auto pts = run();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_EQ(pts[0].phase, JET_PHASE_START);
    EXPECT_EQ(pts[1].phase, JET_PHASE_ATTACHED);
    EXPECT_NEAR(pts[1].ks, std::sqrt(2.0), 1e-12);

    circular(3.0, 2.8, 24.0);
    pts = run();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_EQ(pts[1].phase, JET_PHASE_FREE);
}

TEST_F(JetPath, ColdCeilingJetSeparatesAndReachesTheZone)
{
    circular(3.0, 3.0, 10.0);
    // A slow jet 14 degrees colder than the room lets buoyancy pull it off the ceiling.
    o_.qv0[0] = 0.01; // 1 m/s
    // The setup makes the reach equal to the room side; 8 m gives the jet more length to fall into
    // the zone.
    sp_.reach = 8.0;
    const auto pts = run();
    ASSERT_FALSE(pts.empty());
    bool separated = false;
    for (const auto& p : pts) {
        separated = separated || p.phase == JET_PHASE_SEPARATED;
    }
    EXPECT_TRUE(separated);
    ASSERT_GE(zone_, 0);
    EXPECT_LE(pts[static_cast<size_t>(zone_)].z, 1.8);
    // zone_ is the first point at or below the occupied height of 1.8 m, so the point before it
    // must still be above.
    EXPECT_GT(pts[static_cast<size_t>(zone_) - 1].z, 1.8);
    EXPECT_GT(o_.drop_s, 0.0);
}

TEST_F(JetPath, PlumeStepsAndEnds)
{
    circular(3.0, 2.7, 24.0);
    o_.kind = 7;
    o_.plume_power = 200.0;
    // A plume is driven by its power and needs no airflow, unlike the kind 1 jet, which has no
    // path without it.
    o_.qv0[0] = 0.0;
    sp_.reach = 2.0;
    auto pts = run();
    ASSERT_GE(pts.size(), 3u);
    EXPECT_NEAR(pts[2].s - pts[1].s, 0.05, 1e-12);
    for (size_t k = 1; k < pts.size(); ++k)
        EXPECT_EQ(pts[k].phase, JET_PHASE_PLUME);
    const auto& last = pts.back();
    EXPECT_TRUE(last.v < 0.05 || last.z <= 0.01);
    // The path must end at the first point that is slow or at the floor, so no point before the
    // last may meet either condition.
    for (size_t k = 1; k + 1 < pts.size(); ++k)
        EXPECT_FALSE(pts[k].v < 0.05 || pts[k].z <= 0.01) << k;

    o_.plume_power = 1e6; // a strong plume that reaches the floor
    // The records are not rebuilt here, so kind 7 and the 2 m reach still hold.
    pts = run();
    EXPECT_LE(pts.back().z, 0.01 + 1e-9);
    EXPECT_EQ(floor_, n_ - 1);
}

TEST_F(JetPath, NoMoreThanFiveHundredPoints)
{
    // From 199 m up, steps of 0.05 m would need nearly 4000 points to reach the floor, so the
    // point limit ends the path first.
    circular(200.0, 199.0, 24.0);
    o_.kind = 7;
    o_.plume_power = 1e6;
    o_.install_h = 199.0;
    sp_.height = 200.0;
    run();
    EXPECT_EQ(n_, JET_PATH_MAX_POINTS);
}

TEST_F(JetPath, JetWithoutAirflowHasNoPath)
{
    circular(10.0, 2.0, 18.0);
    o_.qv0[0] = 0.0;
    EXPECT_EQ(jet_path_compute(&sp_, &o_, &zone_, &floor_, &points_, 0), 0);
    EXPECT_EQ(points_.count, 0);
    EXPECT_EQ(zone_, -1);
    EXPECT_EQ(floor_, -1);
    // Starting again from the setup leaves one bad field in each case, so a result of 0 can be put
    // down to that field.
    circular(10.0, 2.0, 18.0);
    o_.area[0] = 0.0;
    EXPECT_EQ(jet_path_compute(&sp_, &o_, &zone_, &floor_, &points_, 0), 0);
    circular(10.0, 2.0, std::nan(""));
    EXPECT_EQ(jet_path_compute(&sp_, &o_, &zone_, &floor_, &points_, 0), 0);
    circular(10.0, 2.0, 18.0);
    o_.kind = 12;
    EXPECT_EQ(jet_path_compute(&sp_, &o_, &zone_, &floor_, &points_, 0), 0);
    for (int16_t count : {0, 6}) {
        circular(10.0, 2.0, 18.0);
        o_.jet_count = count;
        EXPECT_EQ(jet_path_compute(&sp_, &o_, &zone_, &floor_, &points_, 0), 0) << count;
    }
    circular(10.0, 2.0, 18.0);
    EXPECT_GT(jet_path_compute(&sp_, &o_, &zone_, &floor_, &points_, 0), 0); // the same jet, valid
}

TEST_F(JetPath, UnknownPhaseStops)
{
    circular(10.0, 2.0, 18.0);
    jet_statetype prev, cur;
    std::memset(&prev, 0, sizeof prev);
    std::memset(&cur, 0, sizeof cur);
    cur.phase = 4;
    // jet_step is called directly, with a phase number it does not know. It must report -1 both as
    // its result and as the next phase.
    EXPECT_EQ(jet_step(&sp_, &o_, &prev, &cur, 0), -1);
    EXPECT_EQ(cur.next_phase, -1);
}

TEST_F(JetPath, NoNaNInAnyPointOfAWallJet)
{
    // A warm jet from the ceiling runs to the near wall and down it.
    for (double supply : {14.0, 24.0, 34.0}) {
        circular(3.0, 3.0, supply);
        sp_.reach = 2.0;
        o_.wall_turn = 1;
        const auto pts = run();
        ASSERT_FALSE(pts.empty());
        for (const auto& p : pts) {
            EXPECT_TRUE(std::isfinite(p.v) && std::isfinite(p.z) && std::isfinite(p.x) && std::isfinite(p.q));
            // The wall at 2 m and the ceiling at 3 m bound the path; the tolerance covers rounding
            // only.
            EXPECT_LE(p.x, 2.0 + 1e-12);
            EXPECT_LE(p.z, 3.0 + 1e-12);
        }
    }
}

} // namespace
