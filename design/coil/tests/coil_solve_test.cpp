// The water-side solution on hand-made coil records: every solved state is
// in balance (power against the water heat computed here), the outlets and
// mass flows agree with a bisection of this test's own on an independent
// power formula, and the limits give their codes.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <functional>

#include "beams/tests/nozzle_test_rows.h"
#include "coil/coil_power.h"
#include "coil/coil_solve.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "modal_ui_harness.h"

namespace {

// Puts hand-made coil records through coil_solve and coil_evaluate and checks the results against
// formulas written out here. beam_record builds a valid record, a test changes the fields it is
// about, and coil_solve then runs in mode 0 (flow and inlet given, outlet found) or mode 1 (inlet
// and outlet given, flow found). water_heat, beam_power and root supply the expected values
// without calling the solver. Records are local to their test; what outlives a test is the
// interactive flag and the chosen nozzle.
const double kCp = 4187.0;

// The kind picks the formula and so the meaning of the coefficients, as the records here use them:
// 1 is the constant c0, 2 is c0 x + c1, 6 is c0 ln x + c1, and 7 is c2 x^c0, with the factor in c2
// and the power in c0.
void set_segment(coil_curvetype* curve, int i, float xmin, float xmax, int16_t kind, float c0, float c1 = 0,
                 float c2 = 0)
{
    curve->seg[i] = coil_curvesegtype{xmin, xmax, kind, {c0, c1, c2, 0, 0, 0}};
}

// A beam in the curve model: water 0.1 ln m + 1.2996, pressure
// 0.2683 p^0.3, reference 0.05 L + 6.8 per metre, exponent 1.02, QEZ 1.
coil_calctype beam_record(int16_t opcase)
{
    // Zeroing leaves the secondary element, the water regime flows and the heating rise curve off
    // until a test sets them.
    coil_calctype r = {};
    coil_curveblocktype& b = r.block;
    b.valid = 1;
    set_segment(&b.qez, 0, 0, 100, 1, 1.0f);
    set_segment(&b.water, 0, 0.005f, 0.5f, 6, 0.1f, 1.2996f);
    set_segment(&b.pressure, 0, 5, 300, 7, 0.3f, 0, 0.2683f);
    set_segment(&b.exponent, 0, 5, 300, 1, 1.02f);
    set_segment(&b.reference, 0, 0.5f, 6, 2, 0.05f, 6.8f);
    b.nqez = b.nwater = b.npressure = b.nexponent = b.nreference = b.ninduction = 1;
    // Ratio of coil air to primary air in the curve model: 0.012 of primary air gives 0.012 * 4 =
    // 0.048 at the coil, as the nozzle test expects.
    b.qez_ratio = 4.0;
    r.t_device = r.t_room = opcase == COIL_COOLING ? 25.0 : 21.0;
    r.rh = 50.0;
    r.cp_water = kCp;
    r.cp_air = 1005.0;
    r.chamber = 80.0;
    r.length = 2.25;
    r.massflow_min = opcase == COIL_COOLING ? 0.02 : 0.01;
    r.massflow_max = opcase == COIL_COOLING ? 0.2 : 0.04;
    r.default_inlet = opcase == COIL_COOLING ? 14.0 : 45.0;
    // Factors of 1 let beam_power leave them out; a test that changes one can't compare with
    // beam_power as it stands.
    r.geometry_factor = r.sk_factor = r.regime_factor = 1.0;
    return r;
}

// The beam record's power, written out here from the curves' formulas.
double beam_power(int16_t opcase, const coil_calctype& r, double m, double in, double out)
{
    const double mean = (in + out) / 2.0;
    // Heating sees the air 3 K warmer at the coil (no rise curve here).
    const double dt = opcase == COIL_COOLING   ? r.t_device - mean
                      : opcase == COIL_HEATING ? mean - (r.t_device + 3.0)
                                               : mean - r.t_device;
    // The cut-off comes before log and pow, which would give infinity or NaN for zero flow or a
    // negative temperature difference.
    if (dt < 0.0001 || m < 0.0005) {
        return 0.0;
    }
    // The record gets its coefficients as float, so the float literals are widened here to carry
    // the same rounding into the expected value.
    const double kcw = double(0.1f) * log(m) + double(1.2996f);
    const double kck = double(0.2683f) * pow(r.chamber, double(0.3f));
    // The reference curve is per metre and itself depends on the length, so the length enters
    // twice: (0.05 * 2.25 + 6.8) * 2.25 = 15.55 for the standard record.
    const double kref = (double(0.05f) * r.length + double(6.8f)) * r.length;
    return pow(dt, double(1.02f)) * kcw * kck * kref;
}

double water_heat(const coil_calctype& r)
{
    // The absolute value makes the heat positive both for water that warms in cooling and for
    // water that cools in heating.
    return kCp * r.massflow * fabs(r.outlet - r.inlet);
}

// Plain bisection of f on [lo, hi] where f changes sign.
double root(const std::function<double(double)>& f, double lo, double hi)
{
    // The direction tells which end to move: with f rising, a positive f(mid) puts the root below
    // mid and hi moves; with f falling, lo moves.
    const bool rising = f(hi) > f(lo);
    // 200 halvings exhaust the precision of a double on these intervals, so no stopping tolerance
    // is needed.
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2.0;
        ((f(mid) > 0.0) == rising ? hi : lo) = mid;
    }
    return (lo + hi) / 2.0;
}

} // namespace

TEST(CoilSolve, OutletForAGivenFlowIsInBalance)
{
    struct Case {
        int16_t opcase;
        double m, inlet;
    } cases[] = {{COIL_COOLING, 0.05, 14.0}, {COIL_COOLING, 0.15, 16.0}, {COIL_COOLING, 0.02, 12.0},
                 {COIL_HEATING, 0.02, 45.0}, {COIL_HEATING, 0.035, 35.0}, {COIL_CHANGEOVER, 0.03, 40.0}};
    for (const Case& c : cases) {
        coil_calctype r = beam_record(c.opcase);
        ASSERT_EQ(coil_solve(c.opcase, 0, c.m, c.inlet, 0.01, 0.012, 2.25, &r), COIL_SOLVED) << c.opcase;
        EXPECT_LT(fabs(r.power - water_heat(r)), 0.001) << c.opcase << " " << c.m;
        // Cooling water leaves warmer than it enters and heating water colder; the sign keeps the
        // water heat positive inside the bracket.
        const double sign = c.opcase == COIL_COOLING ? 1.0 : -1.0;
        // The bracket runs from the inlet to the air temperature in cooling and from 1 degC to the
        // inlet in heating. At the inlet end the water heat is zero and the power is not, so the
        // difference changes sign on the way to the other end.
        const double expected = root(
            [&](double out) { return kCp * c.m * sign * (out - c.inlet) - beam_power(c.opcase, r, c.m, c.inlet, out); },
            c.opcase == COIL_COOLING ? c.inlet : 1.0, c.opcase == COIL_COOLING ? r.t_device : c.inlet);
        EXPECT_NEAR(r.outlet, expected, 1e-5) << c.opcase << " " << c.m;
        EXPECT_NEAR(r.power, beam_power(c.opcase, r, c.m, c.inlet, r.outlet), 1e-6);
    }
}

TEST(CoilSolve, FlowForGivenTemperaturesIsInBalance)
{
    struct Case {
        int16_t opcase;
        double inlet, outlet;
    } cases[] = {{COIL_COOLING, 14.0, 15.0}, {COIL_COOLING, 15.0, 15.8}, {COIL_HEATING, 45.0, 42.0},
                 {COIL_CHANGEOVER, 40.0, 38.0}};
    for (const Case& c : cases) {
        coil_calctype r = beam_record(c.opcase);
        ASSERT_EQ(coil_solve(c.opcase, 1, c.inlet, c.outlet, 0.01, 0.012, 2.25, &r), COIL_SOLVED) << c.opcase;
        EXPECT_LT(fabs(r.power - water_heat(r)), 0.001);
        // Water heat grows in proportion to the flow, the power just with its logarithm. At 0.001
        // kg/s the power is the larger and at 1 kg/s the water heat, so the interval holds the
        // crossing.
        const double expected = root(
            [&](double m) {
                return kCp * m * fabs(c.outlet - c.inlet) - beam_power(c.opcase, r, m, c.inlet, c.outlet);
            },
            0.001, 1.0);
        EXPECT_NEAR(r.massflow, expected, 1e-6) << c.opcase;
    }
}

TEST(CoilSolve, LimitsGiveTheirCodes)
{
    // Heating into air far below the water: the balance lies below 1 degC.
    coil_calctype cold = beam_record(COIL_HEATING);
    cold.t_device = -40.0;
    // A constant 500 per metre makes the power far too large to balance: cooled from 30 to 1 degC,
    // 0.01 kg/s gives up 4187 * 0.01 * 29 = 1214 W, while the coil at that outlet would still ask
    // for tens of kilowatts.
    set_segment(&cold.block.reference, 0, 0.5f, 6, 1, 500.0f);
    EXPECT_EQ(coil_solve(COIL_HEATING, 0, 0.01, 30.0, 0.01, 0.012, 2.25, &cold), COIL_AT_LOWER);

    // Cooling by 0.1 K needs more water than 0.2 kg/s: the flow bisection
    // only halves, 200 times.
    coil_calctype more = beam_record(COIL_COOLING);
    // At 0.2 kg/s a rise of 0.1 K carries 4187 * 0.2 * 0.1 = 84 W against about 200 W of coil
    // power, so the balance needs more flow than the record's massflow_max.
    EXPECT_EQ(coil_solve(COIL_COOLING, 1, 14.0, 14.1, 0.01, 0.012, 2.25, &more), COIL_NO_SOLUTION);
    // The flow is left at the top of the search, just above massflow_max, and not at zero.
    EXPECT_NEAR(more.massflow, 0.2001, 1e-6);

    coil_calctype bad = beam_record(COIL_COOLING);
    // Valid operating cases here are 0 to 2; one value on each side is tried, once in each mode.
    EXPECT_EQ(coil_solve(3, 0, 0.05, 14.0, 0.01, 0.012, 2.25, &bad), COIL_BAD_DATA);
    EXPECT_EQ(coil_solve(-1, 1, 14.0, 16.0, 0.01, 0.012, 2.25, &bad), COIL_BAD_DATA);
}

TEST(CoilSolve, NoPowerBelowTheModelsThresholds)
{
    struct Case {
        const char* what;
        double m, length, chamber;
    } cases[] = {{"no water", 0.0, 2.25, 80.0}, {"no length", 0.05, 0.0, 80.0}, {"no pressure", 0.05, 2.25, 0.0},
                 {"negative flow", -0.1, 2.25, 80.0}};
    for (const Case& c : cases) {
        coil_calctype r = beam_record(COIL_COOLING);
        // coil_evaluate takes the state as it stands in the record and searches for nothing, so
        // flow, length, pressure and temperatures are set by hand.
        r.massflow = c.m;
        r.length = c.length;
        r.chamber = c.chamber;
        r.inlet = 14.0;
        r.outlet = 16.0;
        coil_evaluate(COIL_COOLING, 0, &r);
        EXPECT_EQ(r.power, 0.0) << c.what;
    }
    // Water warmer than the air in cooling, or colder in heating: no power.
    coil_calctype r = beam_record(COIL_COOLING);
    r.massflow = 0.05;
    r.inlet = r.outlet = 30.0;
    coil_evaluate(COIL_COOLING, 0, &r);
    EXPECT_EQ(r.power, 0.0);
}

TEST(CoilSolve, TheWaterRegimeScalesTheHeatAboveItsLowerFlow)
{
    coil_calctype plain = beam_record(COIL_COOLING);
    ASSERT_EQ(coil_solve(COIL_COOLING, 0, 0.02, 14.0, 0.01, 0.012, 2.25, &plain), COIL_SOLVED);
    // The heat at the lower regime flow, 0.02 kg/s, is the base that the cases below scale.
    const double q = plain.water_heat;
    // The factor rises linearly from 1 at regime_low to regime_factor at regime_high and stays
    // there. At 0.035 it is 1 + 0.2 * (0.035 - 0.02) / (0.05 - 0.02) = 1.1.
    struct Case {
        double m, factor;
    } cases[] = {{0.06, 1.2}, {0.035, 1.1}, {0.05, 1.2}, {0.02, 1.0}};
    for (const Case& c : cases) {
        coil_calctype r = beam_record(COIL_COOLING);
        r.regime_low = 0.02;
        r.regime_high = 0.05;
        r.regime_factor = 1.2;
        ASSERT_EQ(coil_solve(COIL_COOLING, 0, c.m, 14.0, 0.01, 0.012, 2.25, &r), COIL_SOLVED);
        EXPECT_NEAR(r.water_heat, c.factor * q, 1e-6 * q) << c.m;
        EXPECT_LT(fabs(r.power - r.water_heat), 0.001);
        // The outlet has to follow from the real flow, not from the base flow: at 0.06 kg/s, 1.2
        // times the heat in three times the water gives 0.4 of the base temperature rise.
        EXPECT_NEAR(water_heat(r), r.water_heat, 1e-6) << c.m;
    }
}

TEST(CoilSolve, TheWaterRegimeInverseMeetsTheOutlet)
{
    coil_calctype forward = beam_record(COIL_COOLING);
    forward.regime_low = 0.02;
    forward.regime_high = 0.05;
    forward.regime_factor = 1.2;
    ASSERT_EQ(coil_solve(COIL_COOLING, 0, 0.035, 14.0, 0.01, 0.012, 2.25, &forward), COIL_SOLVED);
    coil_calctype back = beam_record(COIL_COOLING);
    back.regime_low = 0.02;
    back.regime_high = 0.05;
    back.regime_factor = 1.2;
    // Feeds the forward outlet back in mode 1. The checks ask for a balance and a flow above
    // regime_low, not for the 0.035 kg/s itself.
    ASSERT_EQ(coil_solve(COIL_COOLING, 1, 14.0, forward.outlet, 0.01, 0.012, 2.25, &back), COIL_SOLVED);
    EXPECT_NEAR(water_heat(back), back.power, 1e-6);
    EXPECT_GT(back.massflow, 0.02);
}

TEST(CoilSolve, SecondaryElementBeforeTheCoil)
{
    for (int16_t mode : {0, 1}) {
        coil_calctype r = beam_record(COIL_COOLING);
        r.sec_count = 2;
        r.sec_coef = 6.0;
        r.sec_exp = 1.2;
        const int code = mode == 0 ? coil_solve(COIL_COOLING, 0, 0.05, 14.0, 0.01, 0.012, 2.25, &r)
                                   : coil_solve(COIL_COOLING, 1, 14.0, 17.0, 0.01, 0.012, 2.25, &r);
        ASSERT_EQ(code, COIL_SOLVED) << mode;
        // After the solve r.inlet is the water temperature between element and coil, so water_heat
        // covers the coil's share without the element's.
        EXPECT_LT(fabs(r.power - water_heat(r)), 0.001) << mode;
        // The element's heat raised the water from 14 degC to the coil's inlet.
        const double element = 2 * 6.0 * pow(r.t_device - (14.0 + r.inlet) / 2.0, 1.2);
        EXPECT_NEAR(r.sec_power, element, 1e-6) << mode;
        if (mode == 0) {
            EXPECT_LT(fabs(kCp * 0.05 * (r.inlet - 14.0) - element), 0.001);
        } else {
            // In mode 1 the flow is unknown beforehand, so it is recovered from the element's heat
            // and temperature rise and must match the flow found for the coil.
            EXPECT_NEAR(element / (kCp * (r.inlet - 14.0)), r.massflow, 0.001);
            EXPECT_DOUBLE_EQ(r.outlet, 17.0);
        }
    }
}

TEST(CoilSolve, SecondaryOnlyNeverSolvesTheCoil)
{
    coil_calctype r = beam_record(COIL_HEATING);
    r.flags = COIL_SECONDARY_ONLY;
    r.sec_count = 1;
    r.sec_coef = 8.0;
    r.sec_exp = 1.3;
    // A marker that no evaluation would leave behind: finding -1 afterwards shows that the coil's
    // power was not written.
    r.power = -1.0;
    ASSERT_EQ(coil_solve(COIL_HEATING, 1, 45.0, 40.0, 0.0, 0.0, 2.25, &r), COIL_SOLVED);
    EXPECT_EQ(r.power, -1.0);
    EXPECT_DOUBLE_EQ(r.outlet, 40.0);
    // With both temperatures given, the flow follows directly from the element's heat over 45 - 40
    // = 5 K, hence the tight tolerance.
    EXPECT_NEAR(r.massflow, r.sec_power / (kCp * 5.0), 1e-12);
    r.power = -1.0;
    ASSERT_EQ(coil_solve(COIL_HEATING, 0, 0.02, 45.0, 0.0, 0.0, 2.25, &r), COIL_SOLVED);
    EXPECT_EQ(r.power, -1.0);
    EXPECT_LT(fabs(kCp * 0.02 * (45.0 - r.outlet) - r.sec_power), 0.001);
}

TEST(CoilSolve, AHeatingRiseThatNeverSettlesFailsTheSolver)
{
    // Constant factors of 10 W/K; the rise is 10 K while the power per
    // pascal exceeds 1.75 (a rise below 5 K) and 0 otherwise, so it swings.
    auto oscillating = [] {
        // With water at a mean of 43 degC and no rise, 23 K give 230 W or 2.3 per pascal, which
        // selects a rise of 10 K. That leaves 13 K, 130 W and 1.3 per pascal, which selects 0
        // again.
        coil_calctype r = beam_record(COIL_HEATING);
        coil_curveblocktype& b = r.block;
        set_segment(&b.water, 0, 0, 1, 1, 1.0f);
        set_segment(&b.pressure, 0, 0, 1000, 1, 1.0f);
        set_segment(&b.exponent, 0, 0, 1000, 1, 1.0f);
        set_segment(&b.reference, 0, 0, 10, 1, 10.0f);
        set_segment(&b.heatdiff, 0, 0, 1.75f, 1, 0.0f);
        set_segment(&b.heatdiff, 1, 1.75f, 1000, 1, 10.0f);
        b.nheatdiff = 2;
        r.t_device = 20.0;
        r.chamber = 100.0;
        return r;
    };
    for (int16_t interactive : {1, 0}) {
        coil_calctype r = oscillating();
        dsg_set_interactive(interactive);
        // The harness has to be in place before the solve, as it answers the message box with OK
        // and records its text.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(coil_solve(COIL_HEATING, 0, 0.02, 45.0, 0.0, 0.0, 1.0, &r), COIL_NO_SOLUTION);
        EXPECT_EQ(r.power, 0.0);
        // Exactly one message is expected however many steps the solver took, and none when not
        // interactive.
        ASSERT_EQ(harness.seen().size(), interactive ? 1u : 0u);
        if (interactive) {
            EXPECT_EQ(harness.seen()[0].text, L"Error power calc dT iteration failed!");
        }
    }
    // The flag is global, so it is put back to quiet for the tests that follow.
    dsg_set_interactive(0);
    // A rise curve that settles: the solver balances with the rise it found.
    coil_calctype r = oscillating();
    // Lowering the count takes the second segment out of use; the remaining one gives 4 K at
    // whatever power.
    r.block.nheatdiff = 1;
    set_segment(&r.block.heatdiff, 0, 0, 1000, 1, 4.0f);
    ASSERT_EQ(coil_solve(COIL_HEATING, 0, 0.02, 45.0, 0.0, 0.0, 1.0, &r), COIL_SOLVED);
    EXPECT_LT(fabs(r.power - water_heat(r)), 0.001);
}

TEST(CoilSolve, FormulaModelIsInBalance)
{
    coil_calctype r = beam_record(COIL_COOLING);
    // Clearing valid switches from the curves to the formula model, which works from the
    // coefficients set below.
    r.block.valid = 0;
    r.c = 1.0;
    r.refflow = 0.03;
    r.pipe_d = 0.012;
    r.induction = 4.0;
    r.fc_coef = 0.004;
    r.fc_exp = 0.3;
    r.k = 5.2;
    r.n_dt = 0.05;
    r.n_air = 0.35;
    r.n_w = 0.1;
    r.rh = 50.0;
    ASSERT_EQ(coil_solve(COIL_COOLING, 0, 0.05, 14.0, 0.01, 0.012, 2.25, &r), COIL_SOLVED);
    EXPECT_LT(fabs(r.power - water_heat(r)), 0.001);
    const double dt = 25.0 - (14.0 + r.outlet) / 2.0;
    // Velocity is 4 m / (pi d^2 rho), here about 0.44 m/s. The short 3.14159 is deliberate: a more
    // exact pi would differ by more than the 1e-12 allowed.
    const double v = 4.0 * 0.05 / (0.012 * 3.14159 * 0.012 * 1000.0);
    EXPECT_NEAR(r.water_velocity, v, 1e-12);
    // Free convection plus induced air, the primary airflow of 0.01 times the induction of 4.
    const double flow = 0.004 * pow(dt, 0.3) + 0.01 * 4.0;
    EXPECT_NEAR(r.coil_airflow, flow, 1e-12);
    // The exponent 1.05 is 1 + n_dt. The relative airflow is taken from the record, so this line
    // checks how it is used and not how it is formed.
    EXPECT_NEAR(r.power, 5.2 * pow(dt, 1.05) * pow(r.rel_airflow, 0.35) * pow(v, 0.1) * 2.25, 1e-6);
    EXPECT_GT(r.primary_power, 0.0);
    // Water as warm as the air or warmer: no power, no free convection,
    // nothing that is not a number.
    for (double water : {25.0, 31.0}) {
        // A difference of 0 K and one of -6 K; a fractional power of the latter would be NaN, so
        // the free convection has to drop out and leave just the induced air.
        r.inlet = r.outlet = water;
        coil_evaluate(COIL_COOLING, 0, &r);
        EXPECT_EQ(r.power, 0.0) << water;
        EXPECT_DOUBLE_EQ(r.coil_airflow, 0.01 * 4.0) << water;
    }
}

TEST(CoilSolve, TheNozzleFlagScalesTheInductionByTheCustomPitch)
{
    NozzleTestRows nozzles;
    // The calculation chooses a nozzle in the shared table, and the pitch read next belongs to
    // that choice, so it must come first.
    ASSERT_EQ(nozzles.calc(24.0f, 60.0f), 0);
    const float pitch = nozzle_table()->chosen->pitch;
    ASSERT_GT(pitch, 0.5f);
    // A pitch of 30 leaves the induction unchanged; 60 would raise it by a factor of 1.41.
    const double scale = sqrt(pitch / 30.0);
    coil_calctype curve = beam_record(COIL_COOLING);
    curve.airflow = 0.012;
    curve.massflow = 0.05;
    curve.inlet = 14.0;
    curve.outlet = 16.0;
    // Copied before either evaluation, so the two runs differ in the nozzle flag alone.
    coil_calctype plain = curve;
    coil_evaluate(COIL_COOLING, 0, &plain);
    coil_evaluate(COIL_COOLING, 1, &curve);
    EXPECT_NEAR(plain.coil_airflow, 0.012 * 4.0, 1e-12);
    EXPECT_NEAR(curve.coil_airflow, 0.012 * 4.0 * scale, 1e-6);

    // The formula model: free convection plus the scaled induced air.
    coil_calctype formula = beam_record(COIL_COOLING);
    formula.block.valid = 0;
    formula.airflow = 0.012;
    formula.induction = 3.0;
    // Without free convection the coil airflow is the scaled induced air by itself.
    formula.fc_coef = 0.0;
    formula.massflow = 0.05;
    formula.inlet = 14.0;
    formula.outlet = 16.0;
    coil_evaluate(COIL_COOLING, 1, &formula);
    EXPECT_NEAR(formula.coil_airflow, 0.012 * 3.0 * scale, 1e-6);
}
