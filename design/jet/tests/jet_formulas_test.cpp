// The jet formulas against values computed independently: erfc from Python's
// math.erfc (fixture), the other closed forms evaluated in Python and written
// in here as numbers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "entry/dsg_state.h"
#include "jet/jet_model.h"
#include "jet_test_setup.h"
#include "tav_test_support.h"

namespace {

// Each wide character is cut down to one char, so the path survives only while its characters fit
// in a char, as plain ASCII does.
std::string jftNarrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST(JetFormulas, ErfcMatchesOracleWithinItsFractionalError)
{
    std::ifstream in(jftNarrow(tavtest::sourcePath(L"design/jet/tests/data/jet_erfc_cases.txt")));
    ASSERT_TRUE(in.good());
    int rows = 0;
    double x = 0, want = 0;
    // Reading stops at the end of the file, but also at the first pair that does not parse. The
    // row count after the loop turns such an early stop, or a shortened fixture, into a failure.
    while (in >> x >> want) {
        ++rows;
        // The error is divided by the expected value because erfc becomes tiny for large x, where
        // an absolute limit would accept nearly anything. The fixture must therefore hold no row
        // with an expected value of zero.
        EXPECT_LT(std::fabs(jet_erfc(x) - want) / want, 1.2e-7) << "x=" << x;
        // erf goes through zero at x = 0, so a relative limit would not work here. erfc is at most
        // 2, so its relative error of 1.2e-7 can grow to 2.4e-7 in absolute terms, which is the
        // limit used.
        const double erf_want = 1.0 - want;
        EXPECT_NEAR(jet_erf(x), erf_want, 1.2e-7 * 2.0) << "x=" << x;
    }
    EXPECT_EQ(rows, 200);
}

TEST(JetFormulas, AirDensityAgreesWithTheGasLaw)
{
    for (double t : {-10.0, 0.0, 16.0, 24.0, 45.0}) {
        // The offset is 273.0, not 273.15, the same one that makes 24 degrees the 297 in the
        // Archimedes and mixing tests. At 24 degrees the gas law gives 101325 / (287.05 * 297),
        // about 1.1885 kg/m3.
        const double kelvin = t + 273.0;
        EXPECT_NEAR(jet_rho(t), 101325.0 / (287.05 * kelvin), 1e-5 * jet_rho(t)) << t;
    }
}

TEST(JetFormulas, ArchimedesNumberSmallValuesCountAsZero)
{
    // The first case is about 0.330. With the velocity squared in the divisor the second would be
    // about 0.00037 and must come back as exactly zero, and a zero velocity must give zero instead
    // of a division by zero.
    EXPECT_NEAR(jet_archimedes(2.0, 1.0, 5.0, 24.0), 2.0 * 9.81 * 5.0 / 297.0, 1e-12);
    EXPECT_EQ(jet_archimedes(0.1, 3.0, 1.0, 24.0), 0.0);
    EXPECT_EQ(jet_archimedes(2.0, 0.0, 5.0, 24.0), 0.0);
}

TEST(JetFormulas, PlumeMatchesClosedForms)
{
    struct Row { double p, s, u, q, t; };
    // The first two rows share a power and differ only in height: the airflow grows tenfold with
    // the height, the velocity drops by 0.042 over 0.9 m, and the temperature does not change.
    const Row rows[] = {
        {100, 0.1, 0.2371053941795333, 6.033139291504115, 20.036061636997204},
        {100, 1.0, 0.1951053941795333, 60.33139291504115, 20.036061636997204},
        {250, 2.5, 0.22729170083343592, 204.6994924657982, 20.561770307311605},
        {40, 0.5, 0.1502060841016892, 22.226954053618613, 20.927277356799845},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(plume_velocity(r.p, r.s), r.u, 1e-12) << r.p << " " << r.s;
        EXPECT_NEAR(plume_airflow(r.p, r.s), r.q, 1e-9) << r.p << " " << r.s;
        EXPECT_NEAR(plume_temperature(r.p, r.s, 22.0), r.t, 1e-12) << r.p << " " << r.s;
    }
    // Exact comparisons, since these are limits and not computed values: a very weak plume has
    // room temperature, and a velocity or airflow that would turn negative, or comes from a
    // negative power, is zero.
    EXPECT_EQ(plume_temperature(0.5, 2.0, 22.0), 22.0);
    EXPECT_EQ(plume_velocity(1.0, 40.0), 0.0);
    EXPECT_EQ(plume_velocity(-5.0, 0.0), 0.0);
    EXPECT_EQ(plume_airflow(-5.0, 1.0), 0.0);
}

TEST(JetFormulas, ParallelJetFactor)
{
    // A single jet has no neighbour to merge with, and four jets at 9.99 m have not merged yet, so
    // both factors are exactly 1.
    EXPECT_EQ(jet_ki(50.0, 1, 1.0, 0.1), 1.0);
    EXPECT_EQ(jet_ki(9.99, 4, 1.0, 0.1), 1.0);
    // The factor is the square root of 1 plus a sum of terms E(k) = exp(-(k d / (2 c s))^2 * 4)
    // over even k. Here d / (c s) = 1.5 / 3 = 0.5, so E(2) = exp(-1) = 0.3679; counted twice it
    // gives sqrt(1.7358) = 1.3175.
    EXPECT_NEAR(jet_ki(30.0, 2, 1.5, 0.1), 1.3174820235369, 1e-12);
    // k = n = 4 is the last term, counted once.
    EXPECT_NEAR(jet_ki(20.0, 4, 1.0, 0.1), 1.3244147844356082, 1e-12);
    // Odd n: terms until E(12) = 0.000123, counted once.
    EXPECT_NEAR(jet_ki(20.0, 5, 1.0, 0.2), 1.8827571520149469, 1e-12);
    // Zero spacing puts the jets on one spot. Only a finite result is required, no particular
    // value, so infinity and NaN are what this check catches.
    const double same_place = jet_ki(5.0, 3, 0.0, 0.1);
    EXPECT_TRUE(std::isfinite(same_place));
}

TEST(JetFormulas, SurfaceFactor)
{
    // On the surface the factor is sqrt(2). Away from it the expected values follow sqrt(1 +
    // exp(-q)) with q = (2 d / (c s))^2.
    EXPECT_NEAR(jet_ks(0.0, 2.0, 0.1), std::sqrt(2.0), 1e-15);
    // q = (0.6 / 0.5)^2 = 1.44, so the factor is sqrt(1 + 0.2369) = 1.1122.
    EXPECT_NEAR(jet_ks(0.3, 5.0, 0.1), 1.1121725399784521, 1e-12);
    EXPECT_EQ(jet_ks(0.5, 5.0, 0.1), 1.0); // 10 |d| not below s
    // Zero spread would divide by zero in q, so the factor has to be 1 before q is formed.
    EXPECT_EQ(jet_ks(0.3, 5.0, 0.0), 1.0);
    // Far from the surface with a tiny spread: exp(-q) vanishes, no sqrt(2).
    EXPECT_EQ(jet_ks(0.4, 5.0, 0.005), 1.0);
}

TEST(JetFormulas, WallDistanceFactorTable)
{
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    o.kind = 1;
    // q = x / (m ks)^2 / H with m = 1, ks = 1, H = 1: q = x.
    struct Row { double q, kc; };
    // From q = 0.3 to 0.8 the rows follow 1 - q. Below 0.1 the factor stays at 1 and from 0.8 on
    // it stays at 0.2; 0.099 and 0.79 sit just before those bends.
    const Row general[] = {{0.0, 1.0}, {0.099, 1.0}, {0.2, 0.85}, {0.3, 0.7}, {0.5, 0.5}, {0.79, 0.21}, {0.8, 0.2}, {5.0, 0.2}};
    for (const Row& r : general)
        EXPECT_NEAR(jet_kc(&o, r.q, 1.0, 1.0, 1.0, -1.0), r.kc, 1e-12) << r.q;
    // The last argument is -1 when the factor is to be computed. Otherwise it is a given factor
    // and comes back unchanged, whatever q is: q = 0.5 would have given 0.5.
    EXPECT_EQ(jet_kc(&o, 0.5, 1.0, 1.0, 1.0, 1.0), 1.0);
    EXPECT_EQ(jet_kc(&o, 0.5, 1.0, 1.0, 1.0, 0.6), 0.6);
    for (int kind : {3, 9, 5, 6}) {
        o.kind = static_cast<int16_t>(kind);
        // The kinds with their own curves are swept in steps of 0.05 to show that none leaves the
        // range 0.2 to 1.0, even where its formula alone would.
        for (double q = 0.0; q < 3.0; q += 0.05) {
            const double kc = jet_kc(&o, q, 1.0, 1.0, 1.0, -1.0);
            EXPECT_GE(kc, 0.2) << kind << " " << q;
            EXPECT_LE(kc, 1.0) << kind << " " << q;
        }
    }
    o.kind = 3;
    EXPECT_NEAR(jet_kc(&o, 1.0, 1.0, 1.0, 1.0, -1.0), 0.829 - 0.253, 1e-12);
    // Slots with a high ratio halve the reference height: q doubles.
    o.kind = 5;
    // With the height halved, q = 0.25 / 0.5 = 0.5 and the factor is 0.496. At the ratio 0.625 the
    // height shrinks only to 0.75, so q = 0.3 / 0.75 = 0.4 and the factor is 0.5794.
    o.k_ratio = 0.8;
    EXPECT_NEAR(jet_kc(&o, 0.25, 1.0, 1.0, 1.0, -1.0), 0.9131 - 0.8342 * 0.5, 1e-12);
    o.k_ratio = 0.625; // R = H - 0.5 * H / 2 = 0.75 H
    EXPECT_NEAR(jet_kc(&o, 0.3, 1.0, 1.0, 1.0, -1.0), 0.9131 - 0.8342 * 0.4, 1e-12);
    o.kind = 1;
    EXPECT_EQ(jet_kc(&o, 0.5, 1.0, 0.0, 1.0, -1.0), 0.2); // no decay constant: no NaN
}

TEST(JetFormulas, WallTurnFactor)
{
    EXPECT_EQ(jet_kb(0, 1, 0, 45.0, 0.1, 2.0), 1.0);
    EXPECT_EQ(jet_kb(1, 1, 0, 45.0, 0.0, 2.0), 1.0);
    // f = 20 * 0.0019 + 0.56 = 0.598. At 45 degrees the result lies halfway between f and 1, at
    // 0.799, and the third argument adds 0.15 to make it 0.949.
    const double f = (2.0 / 0.1) * 0.0019 + 0.56;
    EXPECT_NEAR(jet_kb(1, 1, 0, 45.0, 0.1, 2.0), 0.5 * (1.0 - f) + f, 1e-12);
    EXPECT_NEAR(jet_kb(1, 1, 1, 45.0, 0.1, 2.0), 0.5 * (1.0 - f) + f + 0.15, 1e-12);
    EXPECT_EQ(jet_kb(1, 1, 0, 100.0, 0.1, 2.0), 1.0);
    EXPECT_EQ(jet_kb(1, 1, 0, 45.0, 0.1, 300.0), 1.0); // f >= 1
}

TEST(JetFormulas, DecayConstantsSpreadAndEntrainment)
{
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    o.alpha = 10.0;
    o.beta = 20.0;
    o.c0[0] = 0.08;
    o.k_circ = 1.2;
    o.supply_temp = 16.0;
    o.room_temp = 24.0;
    EXPECT_NEAR(jet_m_circular(&o, 0), 3.6674477176938596, 1e-12);
    EXPECT_NEAR(jet_e_circular(0.08, 10.0, 20.0), 0.1687350714451106, 1e-12);
    // Without a spread coefficient the decay constant falls back to 1, so later formulas do not
    // receive an infinite value.
    o.c0[0] = 0.0;
    EXPECT_EQ(jet_m_circular(&o, 0), 1.0);
    EXPECT_EQ(jet_m_circular(&o, 7), 1.0);

    // The short pi has to match the one used by the formulas: the full constant would shift this
    // value by about 5e-7, far more than the 1e-12 allowed.
    EXPECT_NEAR(jet_m_slot(0.1), 1.0 / std::sqrt(std::sqrt(3.14159) * 0.1), 1e-12);
    EXPECT_EQ(jet_m_slot(0.0), 4.8);
    EXPECT_NEAR(jet_e_slot(0.1, 1.2), std::sqrt(2.0 * 3.14159) * 0.12, 1e-12);

    // The erf approximation carries its own small error into these.
    EXPECT_NEAR(jet_m_rect(0.1, 1.2, 3.0, 1.1, 0.9), 4.076758020558474, 1e-6);
    EXPECT_NEAR(jet_m_rect(0.1, 1.2, 0.5, 1.1, 0.9), 1.367169297785023, 1e-6);
    EXPECT_NEAR(jet_m_rect(0.1, 1.2, 0.0, 1.1, 0.9), 0.022288082368459847, 1.2e-7);
    EXPECT_TRUE(std::isfinite(jet_m_rect(0.0, 0.0, 1.0, 1.0, 1.0)));

    // A decay constant of 0.1 would give a spread of about 5.6 by the inverse law, so the fixed
    // 0.082 is returned. At 4.0, with equal temperatures, the law itself applies and gives 0.141.
    EXPECT_EQ(jet_c_rect(0.1, 16.0, 24.0), 0.082);
    EXPECT_NEAR(jet_c_rect(4.0, 24.0, 24.0), 1.0 / 4.0 / std::sqrt(3.14159), 1e-12);
}

TEST(JetFormulas, CoreLengthAndDecayLawByKind)
{
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    o.area[0] = 0.04;
    o.b[0] = 0.02;
    o.kind = 1;
    // For kind 1 the core is m * sqrt(area) = 5 * 0.2 = 1.0, and the velocity beyond it falls with
    // 1 / s.
    EXPECT_NEAR(jet_core_length(&o, 0, 5.0), 1.0, 1e-12);
    EXPECT_NEAR(jet_decay_velocity(&o, 0, 3.0, 5.0, 2.0), 0.2 * 3.0 * 5.0 / 2.0, 1e-12);
    EXPECT_EQ(jet_decay_velocity(&o, 0, 3.0, 5.0, 0.0), 0.0);
    o.kind = 5;
    // Slots use the width b instead of the area: the core is m^2 * b = 0.18, and the velocity
    // falls with sqrt(b / s), here sqrt(0.02 / 2) * 3 * 3 = 0.9.
    EXPECT_NEAR(jet_core_length(&o, 0, 3.0), 9.0 * 0.02, 1e-12);
    EXPECT_NEAR(jet_decay_velocity(&o, 0, 3.0, 3.0, 2.0), std::sqrt(0.01) * 9.0, 1e-12);
    o.kind = 7;
    o.plume_power = 100.0;
    // A plume has no core, and its velocity depends only on power and height; the start velocity
    // and decay constant passed here have no effect.
    EXPECT_EQ(jet_core_length(&o, 0, 3.0), 0.0);
    EXPECT_EQ(jet_decay_velocity(&o, 0, 3.0, 3.0, 1.0), plume_velocity(100.0, 1.0));
}

TEST(JetFormulas, CoefficientsAtAStepFollowTheKind)
{
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    jet_spacetype sp;
    std::memset(&sp, 0, sizeof sp);
    sp.supply_temp = sp.room_temp = 24.0;
    sp.n_diff_w = 1;
    o.c0[0] = 0.1;
    o.b[0] = 0.1;
    o.l[0] = 1.2;
    o.p1 = 1.1;
    o.p2 = 0.9;
    o.k_circ = 1.0;
    jet_statetype st;
    std::memset(&st, 0, sizeof st);
    st.s = 3.0;
    // An e of -1 marks kind 4, whose entrainment depends on the spread found during the call and
    // is checked after the loop. The table must stay below the outlet setup, because its kind 2
    // row reads c0 from o.
    const struct { int kind; double m; double e; } rows[] = {
        {4, jet_m_rect(0.1, 1.2, 3.0, 1.1, 0.9), -1.0},
        {5, jet_m_slot(0.1), jet_e_slot(0.1, 1.2)},
        {7, 0.0, 0.0},
        {9, 1.1, jet_e_circular(0.1, 0.0, 0.0)},
        {2, jet_m_circular(&o, 0), jet_e_circular(0.1, 0.0, 0.0)},
    };
    for (const auto& r : rows) {
        o.kind = static_cast<int16_t>(r.kind);
        jet_coeffs_at(&st, &sp, &o, 0);
        EXPECT_NEAR(st.m, r.m, 1e-12) << r.kind;
        if (r.e >= 0.0) {
            EXPECT_NEAR(st.e, r.e, 1e-12) << r.kind;
        }
        EXPECT_EQ(st.ki, 1.0);
    }
    // For kind 4 the results form a chain: m gives the spread c, and c gives the entrainment e.
    // Both checks therefore start from the values the call left in st.
    o.kind = 4;
    jet_coeffs_at(&st, &sp, &o, 0);
    EXPECT_NEAR(st.c, jet_c_rect(st.m, 24.0, 24.0), 1e-15);
    EXPECT_NEAR(st.e, jet_e_circular(st.c, 0.0, 0.0), 1e-15);
}

TEST(JetFormulas, EntrainedAirAndMixing)
{
    jet_statetype prev, cur;
    std::memset(&prev, 0, sizeof prev);
    std::memset(&cur, 0, sizeof cur);
    // s0 is the core length, so cur.s = 2 lies 1 m beyond it. The general kind then entrains 2.1 *
    // 2 * 0.2 * 0.1 = 0.084, the slot 0.04 and the rectangular jet 1.9 times the slot value.
    prev.s0 = 1.0;
    prev.v = 2.0;
    prev.step = 0.1;
    prev.q = 0.05;
    prev.t = 16.0;
    cur.s = 2.0;
    cur.e = 0.2;
    cur.ki = 1.0;
    cur.ks = 1.0;
    cur.step = 0.1;
    // general: ((s - s0) 2 + step) v e step
    EXPECT_NEAR(jet_dq(&prev, &cur, 1, 0), (2.0 + 0.1) * 2.0 * 0.2 * 0.1, 1e-15);
    EXPECT_NEAR(jet_dq(&prev, &cur, 5, 0), 2.0 * 0.2 * 0.1, 1e-15);
    EXPECT_NEAR(jet_dq(&prev, &cur, 4, 0), 2.0 * 0.2 * 0.1 * 1.9, 1e-15);
    cur.s = 0.5; // inside the core
    EXPECT_EQ(jet_dq(&prev, &cur, 1, 0), 0.0);
    EXPECT_EQ(jet_dq(&prev, &cur, 5, 0), 0.0);
    // Attached, the core-length test is dropped.
    EXPECT_NEAR(jet_dq(&prev, &cur, 5, 1), 2.0 * 0.2 * 0.1, 1e-15);
    cur.s = 2.0;
    cur.dq = 0.05;
    // Equal flows of 0.05 at 16 and 24 degrees mix to 20, leaving a difference of 4. The buoyancy
    // term comes out at about -0.0066, negative because the jet is colder than the room and sinks.
    jet_mix(&prev, &cur, 24.0, 2);
    EXPECT_NEAR(cur.t, 20.0, 1e-12);
    EXPECT_NEAR(cur.dt, 4.0, 1e-12);
    EXPECT_NEAR(cur.q, 0.1, 1e-15);
    EXPECT_NEAR(cur.gr, -(9.81 / 297.0) * 4.0 / 2.0 * 0.1, 1e-15);
    // Phase 1 has no buoyancy.
    cur.gr = 0.0;
    jet_mix(&prev, &cur, 24.0, 1);
    EXPECT_EQ(cur.gr, 0.0);
    // A nearly mixed jet loses its buoyancy gradually.
    prev.t = 24.0 - 0.01;
    prev.gr = 0.2;
    cur.dq = 0.0;
    jet_mix(&prev, &cur, 24.0, 3);
    const double step = (9.81 / 297.0) * 0.01 / 2.0 * 0.1;
    EXPECT_NEAR(cur.gr, (0.2 - step) * 2.0 / 2.1, 1e-12);
}

TEST(JetFormulas, OutletAreasByGeometryKind)
{
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    o.jet_count = 2;
    o.geo_a = 0.0; o.geo_b = 2.0; o.geo_c = 3.0; o.geo_d = 0.1; o.geo_e = 0.05;
    o.geo_kind = 3;
    ASSERT_EQ(jet_outlet_areas(&o), 0);
    EXPECT_NEAR(o.d[1], 0.25, 1e-15);
    EXPECT_NEAR(o.area[1], 0.0625 * 3.14159 / 4.0, 1e-15);
    o.geo_kind = 4;
    ASSERT_EQ(jet_outlet_areas(&o), 0);
    EXPECT_NEAR(o.area[0], 0.25 * 3.14159, 1e-15);
    EXPECT_NEAR(o.d[0], 50.0, 1e-12);
    // Kinds 7 and 8 take d[0] as an input, so it is set here, replacing the 50 that kind 4 left
    // behind. Both calls must leave it alone for the second area to match.
    o.d[0] = 0.2;
    o.geo_kind = 7;
    ASSERT_EQ(jet_outlet_areas(&o), 0);
    EXPECT_NEAR(o.area[0], 0.2 * (-0.05 / 2.0 * 3.0 / 1000.0) * 3.14159, 1e-15);
    o.geo_kind = 8;
    ASSERT_EQ(jet_outlet_areas(&o), 0);
    EXPECT_NEAR(o.area[0], 0.2 * 3.14159 * 0.35, 1e-15);
    EXPECT_EQ(o.area[2], 0.0); // only the outlet's jets
    o.geo_kind = 5;
    const double before = o.area[0];
    ASSERT_EQ(jet_outlet_areas(&o), 0);
    EXPECT_EQ(o.area[0], before);
    // Area and diameter are preset to 1 so that the check can tell a cleared value from an
    // untouched one: an unknown kind must return -1 and also wipe both.
    for (int16_t bad : {0, 6, 9}) {
        o.geo_kind = bad;
        o.area[0] = o.d[0] = 1.0;
        EXPECT_EQ(jet_outlet_areas(&o), -1);
        EXPECT_EQ(o.area[0], 0.0);
        EXPECT_EQ(o.d[0], 0.0);
    }
    o.geo_kind = 7; // no span between a and b: no division by zero
    o.geo_b = o.geo_a;
    EXPECT_EQ(jet_outlet_areas(&o), -1);
    EXPECT_EQ(jet_outlet_areas(nullptr), -1);
}

TEST(JetFormulas, InterpolationSpeedAndStop)
{
    // The two support points are only 1e-6 apart, too close to divide by, and DBL_MAX is the sign
    // for that. Callers have to test for it before using the result.
    EXPECT_EQ(jet_interp(1.0, 2.0, 5.0, 2.000001, 6.0), DBL_MAX);
    EXPECT_NEAR(jet_interp(1.5, 1.0, 10.0, 2.0, 20.0), 15.0, 1e-12);
    // The components combine to 0.01, which still counts as standing still. The stop limit is
    // strict: exactly 0.05 is still moving.
    EXPECT_EQ(jet_speed(0.006, 0.008), 0.0);
    EXPECT_NEAR(jet_speed(0.3, 0.4), 0.5, 1e-15);
    EXPECT_EQ(jet_is_stopped(0.0499), 1);
    EXPECT_EQ(jet_is_stopped(0.05), 0);
}

TEST(JetFormulas, ArchimedesLimitsByKind)
{
    const double crit[] = {0, 0.3, 0.3, 0.18, 0.3, 0.23, 0.23, 0, 0, 0.18};
    // The table has ten entries, so it must grow together with JET_KINDS; otherwise the loop reads
    // past its end.
    for (int k = 0; k < JET_KINDS; ++k)
        EXPECT_EQ(jet_ar_crit(k), crit[k]) << k;
}

TEST(JetOutline, ContextHalfSizesAndHalfWidth)
{
    const jet_spacetype sp = jetTestSpace(4.0, 3.0);
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    o.kind = 1;
    o.sizes_mm[0] = 600.0f;
    o.sizes_mm[1] = 100.0f;
    jet_contexttype cx;
    jet_context_init(&cx, &sp, &o, 0, 0.5, 0);
    EXPECT_EQ(cx.outline_kind, 1);
    EXPECT_NEAR(cx.half_w, 0.3, 1e-12);
    EXPECT_NEAR(cx.half_h, 0.05, 1e-12);

    jet_pointtype p;
    std::memset(&p, 0, sizeof p);
    p.s = 2.0;
    p.v = 1.0;
    p.widen = 0.5;
    // The half width is sqrt(2 ln(v / level)) * 0.082 * s * (1 + widen). With v twice the level
    // this is 1.1774 * 0.082 * 2 * 1.5 = 0.2896. Below the level the logarithm turns negative,
    // hence the zero in the next case.
    EXPECT_NEAR(jet_halfwidth_at(&cx, &p), std::sqrt(2.0 * std::log(2.0)) * 0.082 * 2.0 * 1.5, 1e-12);
    p.v = 0.4; // below the level velocity
    EXPECT_EQ(jet_halfwidth_at(&cx, &p), 0.0);

    o.kind = 5;
    o.l[0] = 1.2;
    jet_context_init(&cx, &sp, &o, 0, 0.5, 0);
    EXPECT_EQ(cx.outline_kind, 5);
    EXPECT_NEAR(cx.half_w, 0.6, 1e-12);
    p.v = 1.0;
    p.widen = 0.0;
    p.s = 0.5; // slot outlines grow with s^2 near the outlet
    EXPECT_NEAR(jet_halfwidth_at(&cx, &p), std::sqrt(2.0 * std::log(2.0)) * 0.25 * 0.1 * 0.5, 1e-12);

    o.kind = 0;
    jet_context_init(&cx, &sp, &o, 0, 0.5, 0);
    p.s = 2.0;
    p.c = 0.0; // no spread: coefficient 1
    EXPECT_NEAR(jet_halfwidth_at(&cx, &p), std::sqrt(2.0 * std::log(2.0)) * 2.0, 1e-12);
}

TEST(JetOutline, PlumeWidth)
{
    // The flag is shared state that outlives the test, so it is put back at the end. Only EXPECT
    // checks are used in between, as a failing ASSERT would return before that line.
    const int16_t saved_flag = dsg_st.locroom.level_flag;
    dsg_st.locroom.level_flag = 0;
    jet_spacetype sp;
    std::memset(&sp, 0, sizeof sp);
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    o.kind = 7;
    o.install_h = 2.7;
    jet_contexttype cx;
    jet_context_init(&cx, &sp, &o, 0, 0.5, 0);
    jet_pointtype p;
    std::memset(&p, 0, sizeof p);
    p.s = 1.5;
    EXPECT_NEAR(jet_halfwidth_at(&cx, &p), 0.12349999999999996, 1e-12);
    p.s = 0.0;
    EXPECT_EQ(jet_halfwidth_at(&cx, &p), 0.0);
    p.s = 0.15;
    EXPECT_NEAR(jet_halfwidth_at(&cx, &p), (0.05 / 0.3) * 0.15 - 0.05, 1e-12);
    dsg_st.locroom.level_flag = saved_flag;
}

TEST(JetOutline, OutlinePointsByDirection)
{
    const jet_spacetype sp = jetTestSpace(4.0, 3.0);
    jet_outlettype o;
    std::memset(&o, 0, sizeof o);
    o.kind = 7;
    o.l[0] = 1.0;
    o.b[0] = 0.2;
    jet_pointtype p;
    std::memset(&p, 0, sizeof p);
    p.x = 5.0;
    p.z = 2.5;
    p.thick = 0.3;
    // The side point is the centre moved by half the outlet size plus the thickness: 0.5 + 0.3 =
    // 0.8 sideways and 0.1 + 0.3 = 0.4 up or down. For 90 and 270 the expected x is also held at
    // 4.0, although the centre is at 5.0.
    const struct { int16_t dir; double x, y, z; } rows[] = {
        {0, 5.0, 0.8, 2.5}, {180, 5.0, -0.8, 2.5}, {90, 4.0, 0.0, 2.9}, {270, 4.0, 0.0, 2.1},
    };
    jet_contexttype cx;
    for (const auto& r : rows) {
        jet_context_init(&cx, &sp, &o, r.dir, 0.5, 0);
        ASSERT_EQ(jet_outline_point(&cx, nullptr, &p, nullptr), 0);
        EXPECT_NEAR(p.side[0], r.x, 1e-12) << r.dir;
        EXPECT_NEAR(p.side[1], r.y, 1e-12) << r.dir;
        EXPECT_NEAR(p.side[2], r.z, 1e-12) << r.dir;
    }
    // 2.9 + 0.4 would be 3.3, above the 3.0 m room.
    p.z = 2.9; // the ceiling limits the upper outline
    jet_context_init(&cx, &sp, &o, 90, 0.5, 0);
    jet_outline_point(&cx, nullptr, &p, nullptr);
    EXPECT_NEAR(p.side[2], 3.0, 1e-12);
    jet_context_init(&cx, &sp, &o, 45, 0.5, 0);
    EXPECT_EQ(jet_outline_point(&cx, nullptr, &p, nullptr), -1);
}

} // namespace
