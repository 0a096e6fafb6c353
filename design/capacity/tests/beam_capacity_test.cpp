// The beam capacity calculation on the sample beams: JEN (curve model), QOK
// (formula model, two chambers) and QIK (Zunt Pelmo series). Water heat is
// held to 4187 x m x dt, primary air to the moist-air capacity computed in
// beam_capacity_reference.py.
#include <math.h>

#include <algorithm>
#include <string>

#include "air_water_oracle.h"
#include "beams/beam_water_dp.h"
#include "beams/tests/nozzle_test_rows.h"
#include "capacity_sample_fixture.h"
#include "views/layout_place.h"

namespace {

double waterHeat(const dsg_capacitytype& r, double inlet, int g = 1)
{
    return 4187.0 * r.massflow * fabs(r.t_water_out[g] - inlet);
}

struct PrimaryCase {
    double t_device, rh, q, t_supply;
    int heating;
    double watts;
};

const PrimaryCase kPrimary[] = {
#include "beam_capacity_reference.inc"
};

} // namespace

TEST_F(CapacitySample, JenCoolingRisesWithTheMassFlow)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    double last = 0.0;
    for (float m : {0.02f, 0.04f, 0.07f, 0.1f, 0.15f}) {
        values.massflow = m;
        dsg_capacitytype r;
        ASSERT_EQ(calc(COIL_COOLING, &r), 0) << m;
        EXPECT_NEAR(r.massflow, m, 1e-6);
        EXPECT_NEAR(r.group[1].water, waterHeat(r, values.inlet), 0.01) << m;
        EXPECT_GT(r.t_water_out[1], values.inlet);
        EXPECT_GT(r.group[1].water, last) << m;
        // The air leaves between the supply and the device temperature.
        EXPECT_GT(r.t_air_out[1], values.supply1);
        EXPECT_LT(r.t_air_out[1], 25.0f);
        last = r.group[1].water;
    }
}

TEST_F(CapacitySample, PrimaryAirCapacityOfTheMoistAir)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    layout.nsupply = 2;
    for (const PrimaryCase& c : kPrimary) {
        values.qv1 = static_cast<float>(c.q * 2.0);
        values.supply1 = static_cast<float>(c.t_supply);
        values.inlet = c.heating ? 45.0f : 14.0f;
        values.massflow = 0.1f;
        dsg_capacitytype r = {};
        const int16_t opcase = c.heating ? COIL_HEATING : COIL_COOLING;
        ASSERT_EQ(beam_capacity_calc(opcase, &values, &layout, 24.0, c.t_device, c.rh, 6.0, 4.0, 2.7, &r), 0);
        EXPECT_NEAR(r.group[1].primary, c.watts, 0.01) << c.t_device << " " << c.q;
        EXPECT_NEAR(r.group[1].water, waterHeat(r, values.inlet), 0.01);
    }
}

TEST_F(CapacitySample, QokFormulaModelWithTwoChambers)
{
    product("QOK/A-125-2400", "S=A|D=125|L=2400", 2250);
    dsg_st.twochamber = 1;
    values.qv2 = 10.0f;
    values.supply2 = 18.0f;
    double last = 0.0;
    for (float m : {0.03f, 0.06f, 0.12f}) {
        values.massflow = m;
        dsg_capacitytype r;
        ASSERT_EQ(calc(COIL_COOLING, &r), 0) << m;
        EXPECT_NEAR(r.group[1].water, waterHeat(r, values.inlet), 0.01) << m;
        EXPECT_GT(r.group[1].water, last);
        last = r.group[1].water;
    }
    // Both chambers' air at their flow-weighted supply temperature.
    dsg_capacitytype r;
    ASSERT_EQ(calc(COIL_COOLING, &r), 0);
    const double ts = (16.0 * 30.0 + 18.0 * 10.0) / 40.0;
    EXPECT_NEAR(r.group[1].primary, air_supply_capacity(25.0, 50.0, 40.0, ts, 0.0, 0), 1e-3);
}

TEST_F(CapacitySample, TemperaturesGivenFindTheMassFlow)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    values.massflow = 0.06f;
    dsg_capacitytype byMass;
    ASSERT_EQ(calc(COIL_COOLING, &byMass), 0);
    values.massflow_given = 0;
    values.outlet = byMass.t_water_out[1];
    dsg_capacitytype byTemps;
    ASSERT_EQ(calc(COIL_COOLING, &byTemps), 0);
    EXPECT_NEAR(byTemps.massflow, 0.06, 0.002);
    EXPECT_NEAR(byTemps.group[1].water, waterHeat(byTemps, values.inlet), 0.01);
}

TEST_F(CapacitySample, TemperaturesBeyondTheMaximumFlow)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    values.massflow_given = 0;
    values.outlet = 14.05f;
    dsg_capacitytype r;
    const int16_t code = calc(COIL_COOLING, &r);
    // Either the bisection gives up, or the solver reports the limit and
    // the values at the maximum flow come back.
    if (code == BEAM_CAP_AT_MAX_FLOW) {
        EXPECT_GT(r.massflow, 0.0f);
        EXPECT_NEAR(r.group[1].water, waterHeat(r, values.inlet), 0.01);
    } else {
        EXPECT_EQ(code, BEAM_CAP_NO_CONVERGENCE);
    }
}

TEST_F(CapacitySample, NoActiveLengthNoDivision)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 0);
    dsg_capacitytype r;
    calc(COIL_COOLING, &r);
    for (int g = 0; g < 3; ++g) {
        EXPECT_TRUE(isfinite(r.t_air_out[g]) && isfinite(r.group[g].primary) && isfinite(r.group[g].water));
    }
    EXPECT_EQ(r.group[1].primary, 0.0f);
}

TEST_F(CapacitySample, BadInputGivesFiniteResultsOrFailure)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    const struct {
        int16_t devices;
        float qv1, massflow;
    } cases[] = {{0, 30.0f, 0.05f}, {-3, 30.0f, 0.05f}, {1, -20.0f, 0.05f}, {1, 30.0f, 0.0f}, {1, 30.0f, -0.1f}};
    for (const auto& c : cases) {
        layout.nsupply = c.devices;
        values.qv1 = c.qv1;
        values.massflow = c.massflow;
        dsg_capacitytype r;
        const int16_t code = calc(COIL_COOLING, &r);
        EXPECT_LE(code, 0) << c.devices << " " << c.qv1 << " " << c.massflow;
        for (int g = 0; g < 3; ++g)
            EXPECT_TRUE(isfinite(r.group[g].primary) && isfinite(r.group[g].water) && isfinite(r.t_air_out[g]) &&
                        isfinite(r.t_water_out[g]))
                << c.devices << " " << c.qv1 << " " << c.massflow;
        EXPECT_TRUE(isfinite(r.massflow));
    }
}

TEST_F(CapacitySample, ZuntPelmoBoostBelowHalfALitre)
{
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200", 2100);
    dsg_st.beam_len3 = 1200;
    values.qv2 = 0.3f;
    dsg_capacitytype r;
    ASSERT_EQ(calc(COIL_COOLING, &r), 0);
    EXPECT_GT(r.group[1].water, 0.0f);
    EXPECT_EQ(r.group[2].water, r.group[1].water);
    EXPECT_EQ(r.group[2].primary, r.group[1].primary);
    EXPECT_EQ(r.t_water_out[2], r.t_water_out[1]);
    EXPECT_EQ(r.t_air_out[2], r.t_air_out[1]);
    // A boost airflow gets a two-part calculation of its own.
    values.qv2 = 10.0f;
    ASSERT_EQ(calc(COIL_COOLING, &r), 0);
    EXPECT_GT(r.group[2].primary, r.group[1].primary);
    EXPECT_GT(r.group[2].water, 0.0f);
}

// A Zunt Pelmo beam's three airflows, each rated by its coil with the water
// flow of the normal one: the coil gives more the more primary air its
// nozzles blow (the minimum, the normal, and the boost path's air added,
// however little), and the water and the air carry what it gives.
TEST_F(CapacitySample, ZuntPelmoCoilPowerGrowsWithTheAirflowOfThePosition)
{
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200", 2100);
    dsg_st.beam_len3 = 1200;
    const struct Case {
        float minimum, boost;
    } cases[] = {{4.0f, 0.6f}, {8.0f, 5.0f}, {12.0f, 10.0f}};
    float last_minimum = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " " << c.boost);
        values.qv_min = c.minimum;
        values.qv2 = c.boost;
        dsg_capacitytype r;
        ASSERT_EQ(calc(COIL_COOLING, &r), 0);
        EXPECT_GT(r.group[0].water, last_minimum);
        EXPECT_LT(r.group[0].water, r.group[1].water);
        EXPECT_GE(r.group[2].water, r.group[1].water);
        last_minimum = r.group[0].water;
        for (int g : {0, 2})
            EXPECT_NEAR(r.group[g].water, tavtest::waterHeat(r.massflow, r.t_water_out[g] - 14.0),
                        0.003 * r.group[g].water)
                << g;
        EXPECT_NEAR(r.group[0].primary, tavtest::supplyAirPower(c.minimum, 16.0, 50.0, 25.0),
                    0.005 * r.group[0].primary);
        EXPECT_LT(r.group[0].primary, r.group[1].primary);
    }
}

TEST_F(CapacitySample, TwoSidedBeamRunsTheWaterThroughBothHalves)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    values.qv1 = 40.0f;
    dsg_capacitytype whole;
    ASSERT_EQ(calc(COIL_COOLING, &whole), 0);
    values.twosided = 1;
    dsg_capacitytype halves;
    ASSERT_EQ(calc(COIL_COOLING, &halves), 0);
    // The water warms through both halves: its heat is the sum of both.
    EXPECT_NEAR(halves.group[1].water, waterHeat(halves, values.inlet), 0.02);
    EXPECT_GT(halves.group[1].water, 0.0f);
    EXPECT_NEAR(halves.group[1].primary, whole.group[1].primary, 0.01);
}

TEST_F(CapacitySample, PathsOfOtherModels)
{
    // A heating element without rows by length: the primary air only.
    product("JEN/A-125-2400", "S=A|D=125|L=2400|TC=E", 2250);
    dsg_capacitytype r;
    values.supply1 = 30.0f;
    EXPECT_EQ(calc(COIL_HEATING, &r), BEAM_CAP_OK);
    EXPECT_EQ(r.heating_element, 0.0f);
    EXPECT_GT(r.group[1].primary, 0.0f);
    values.supply1 = 16.0f;
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    values.class4 = 1;
    EXPECT_EQ(calc(COIL_COOLING, &r), BEAM_CAP_FAILED);
    values.class4 = 0;
    EXPECT_EQ(calc(7, &r), BEAM_CAP_FAILED);
    product("XXX/NONE", "", 2250);
    EXPECT_EQ(calc(COIL_COOLING, &r), BEAM_CAP_FAILED);
}

TEST_F(CapacitySample, RowCapacityClearsOnFailure)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    dsg_roomdatatype room = {};
    room.rts = 24.0f;
    room.rds = 1.0f;
    room.rrs = 50.0f;
    room.rle = 6.0f;
    room.rwi = 4.0f;
    room.rhe = 2.7f;
    dsg_capacitytype r;
    ASSERT_EQ(beam_capacity_of_row(&values, &room, &layout, &r), 0);
    dsg_capacitytype direct;
    ASSERT_EQ(calc(COIL_COOLING, &direct, 25.0), 0);
    EXPECT_FLOAT_EQ(r.group[1].water, direct.group[1].water);
    product("XXX/NONE", "", 2250);
    memset(&r, 0x55, sizeof r);
    EXPECT_EQ(beam_capacity_of_row(&values, &room, &layout, &r), BEAM_CAP_FAILED);
    EXPECT_EQ(r.group[1].water, 0.0f);
    EXPECT_EQ(r.massflow, 0.0f);
}

TEST_F(CapacitySample, VojFactorOfAPassiveBeamRow)
{
    product("NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", 2400);
    dsg_st.beam_w = 600;
    dsg_st.category = 40;
    values.category40 = 1;
    values.voj_count = 1;
    values.voj[0] = 2.0f;
    values.voj[2] = 10.0f;
    layout_patternlisttype patterns = {};
    ASSERT_GT(layout_patterns_for(40, 0, 1, &patterns), 0); // one-way beams
    layout.iln = patterns.ids[0];
    layout.inr = 1;
    layout.inc = 2;
    layout.nsupply = 2;
    const double s = beam_voj_spacing(&layout, 6.0, 4.0);
    ASSERT_GT(s, 0.0001);
    // Two beams of 0.6 m side by side: either 6 m or 4 m over 1.2 m.
    EXPECT_TRUE(fabs(s - 6.0 / 0.6) < 1e-9 || fabs(s - 4.0 / 1.2) < 1e-9 || fabs(s - 6.0 / 1.2) < 1e-9 ||
                fabs(s - 4.0 / 0.6) < 1e-9)
        << s;
    const double f = std::min(1.0, 0.1 * s + 0.5);
    const double expected = (10.0 * double(8.0f) + double(12.0f)) * f * pow(2.0 * 0.25, 0.2);
    EXPECT_NEAR(beam_voj_factor(&values, &layout, 6.0, 4.0), expected, 1e-6);
    // Without a VOJ count, or without a placement, no factor.
    values.voj_count = 0;
    EXPECT_EQ(beam_voj_factor(&values, &layout, 6.0, 4.0), 0.0);
    values.voj_count = 1;
    EXPECT_EQ(beam_voj_factor(&values, nullptr, 6.0, 4.0), 0.0);
}

TEST_F(CapacitySample, CustomNozzleInterpolatesBetweenTheBracketingNozzles)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    // The two standard nozzles computed on their own: A at 100 Pa, B at 60 Pa.
    dsg_capacitytype at100, at60;
    values.chamber1 = values.chamber2 = 100.0f;
    ASSERT_GE(calc(COIL_COOLING, &at100), 0);
    product("JEN/B-125-2400", "S=B|D=125|L=2400", 2250);
    values.chamber1 = values.chamber2 = 60.0f;
    ASSERT_GE(calc(COIL_COOLING, &at60), 0);
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    ASSERT_NE(at100.group[1].water, at60.group[1].water);

    NozzleTestRows nozzles;
    nozzles.product(0, "JEN/A-125-2400", "S=A|D=125|L=2400", 100.0f);
    nozzles.product(1, "JEN/B-125-2400", "S=B|D=125|L=2400", 60.0f);
    ASSERT_EQ(nozzles.calc(30.0f, 70.0f), 0);
    ASSERT_EQ(nozzle_table()->pair, 0);
    values.mode1 = 6;
    values.chamber1 = values.chamber2 = 70.0f;
    dsg_capacitytype r;
    ASSERT_GE(calc(COIL_COOLING, &r), 0);
    const double water = at100.group[1].water + (at60.group[1].water - at100.group[1].water) * 30.0 / 40.0;
    EXPECT_NEAR(r.group[1].water, water, 1e-3);
    EXPECT_FLOAT_EQ(r.group[1].primary, at100.group[1].primary);
    EXPECT_FLOAT_EQ(r.massflow, at100.massflow);
    EXPECT_NEAR(r.t_water_out[1], 14.0 + water / (r.massflow * 4187.0), 1e-4);
    EXPECT_GT(r.t_air_out[1], 0.0f);
    // The design record's product is back.
    EXPECT_STREQ(dsg_st.code, "JEN/A-125-2400");
    EXPECT_STREQ(dsg_st.params, "S=A|D=125|L=2400");

    // Temperatures given: the mass flow carries the interpolated capacity.
    values.massflow_given = 0;
    values.outlet = 15.0f;
    ASSERT_GE(calc(COIL_COOLING, &r), 0);
    EXPECT_NEAR(r.massflow, r.group[1].water / ((15.0 - 14.0) * 4187.0), 1e-6);
}

TEST_F(CapacitySample, WaterPressureDropOfTheSolvedMassFlow)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    dsg_capacitytype r;
    ASSERT_GE(calc(COIL_COOLING, &r), 0);
    ASSERT_GT(r.massflow, 0.0f);
    // 3605 of the sample beam: (0.8 x L + 400) x 1000 x m^1.75.
    EXPECT_NEAR(r.dp, (0.8 * 2250.0 + 400.0) * 1000.0 * pow(r.massflow, 1.75), r.dp * 1e-5);
}

namespace {

// The sample nozzle beam JOK (class 4, read under MEZ): induction law
// 0.02 x + 3, k1 1, k2 0.5, k 0.02, e 0.5, water-flow law 1.0 m^0.1; cooling
// flows 0.02 to 0.15 kg/s, heating 0.01 to 0.04.
struct JokExpect {
    double qi, conductance;
};

JokExpect jokInduction(double qn, double x, int qez)
{
    const int n = static_cast<int>(floor(qez * 2.0 / 100.0 + 0.5));
    const double qi = qn * (0.02 * x + 3.0) * ((3 - n) * 1.0 + 0.5);
    return {qi, 0.02 * pow(qi, 0.5) * qi};
}

} // namespace

class JokCapacity : public CapacitySample {
protected:
    void SetUp() override
    {
        CapacitySample::SetUp();
        dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
        strcpy(dsg_st.tdclass, "MEZ");
        product("JOK-1200", "", 1200);
        values.class4 = 1;
        values.outer_pos = 5.0f;
        values.qez1 = 50;
        values.qv1 = 40.0f;
        values.supply1 = 16.0f;
        layout.nsupply = 2;
        values.massflow = 0.1f;   // 0.05 kg/s per device
    }
};

TEST_F(JokCapacity, CoolingByMassFlowBalancesTheInducedAir)
{
    dsg_capacitytype r;
    ASSERT_EQ(calc(COIL_COOLING, &r), 0);
    const JokExpect e = jokInduction(20.0, 5.0, 50);
    const double m = 0.05, inlet = 14.0;
    EXPECT_NEAR(r.massflow, m, 1e-7);
    const double t = r.t_water_out[1];
    ASSERT_GT(t, inlet);
    ASSERT_LT(t, 2.0 * 25.0 - inlet);
    // The model's own heat at the outlet found, and the balance within the
    // search's tolerance (0.0005 kg/s or a bracket of 0.1 K).
    const double p = (25.0 - (inlet + t) / 2.0) * e.conductance * pow(m, 0.1);
    EXPECT_NEAR(r.group[1].water, p, 1e-3 * p);
    const double implied = p / ((t - inlet) * 4187.0);
    const double p_near = (25.0 - (inlet + t - 0.1) / 2.0) * e.conductance * pow(m, 0.1);
    EXPECT_TRUE(fabs(implied - m) < 0.0005 || p_near / ((t - 0.1 - inlet) * 4187.0) > m) << implied;
    // The induced air gives up the water's heat, then mixes with the nozzle air.
    const double rho = air_density(0.0, 25.0, 50.0);
    const double t_induced = 25.0 - p / (e.qi / 1000.0 * rho * 1005.0);
    const double t_mix = (20.0 * 16.0 + e.qi * t_induced) / (20.0 + e.qi);
    EXPECT_NEAR(r.t_air_out[1], t_mix, 1e-3);
    EXPECT_NEAR(r.group[1].primary, air_supply_capacity(25.0, 50.0, 20.0, 16.0, 0.0, 0), 1e-3);
}

TEST_F(JokCapacity, ChangeoverHeatingBracketsTheOutlet)
{
    values.inlet = 45.0f;
    values.supply1 = 30.0f;
    dsg_capacitytype r;
    ASSERT_EQ(calc(COIL_CHANGEOVER, &r, 22.0), 0);
    EXPECT_GE(r.t_water_out[1], 22.0f);
    EXPECT_LE(r.t_water_out[1], 45.0f);
    EXPECT_GT(r.group[1].water, 0.0f);
    EXPECT_GT(r.t_air_out[1], 22.0f);
    // An inlet below the device temperature: no heat, the outlet at the inlet.
    values.inlet = 20.0f;
    ASSERT_EQ(calc(COIL_CHANGEOVER, &r, 22.0), 0);
    EXPECT_FLOAT_EQ(r.t_water_out[1], 20.0f);
    EXPECT_EQ(r.group[1].water, 0.0f);
    // Heating proper reads its own coil data, whose k is a tenth below the
    // one changeover shares with cooling: less heat at the same water.
    values.inlet = 45.0f;
    ASSERT_EQ(calc(COIL_CHANGEOVER, &r, 22.0), 0);
    const float changeover = r.group[1].water;
    ASSERT_EQ(calc(COIL_HEATING, &r, 22.0), 0);
    EXPECT_GT(r.group[1].water, 0.8f * changeover);
    EXPECT_LT(r.group[1].water, changeover);
}

TEST_F(JokCapacity, TemperaturesGivenMeetTheImpliedFlow)
{
    values.massflow_given = 0;
    values.outlet = 16.0f;
    dsg_capacitytype r;
    ASSERT_EQ(calc(COIL_COOLING, &r), 0);
    const JokExpect e = jokInduction(20.0, 5.0, 50);
    const double m = r.massflow;
    ASSERT_GE(m, 0.02);
    ASSERT_LE(m, 0.15);
    const double p = (25.0 - 15.0) * e.conductance * pow(m, 0.1);
    EXPECT_NEAR(p / (2.0 * 4187.0), m, 0.0005);
    EXPECT_NEAR(r.group[1].water, p, 1e-3 * p);
}

// An outlet that no flow of the range gives: the code says which end the
// flow is held to, and the values are those of that flow with the outlet it
// gives (as with the flow given), not the target outlet beside a heat the
// flow cannot carry. An outlet inside the range still balances.
TEST_F(JokCapacity, TemperaturesGivenBeyondTheFlowRangeAreHeldToItsEnd)
{
    const struct {
        const char* what;
        int16_t opcase;
        float inlet, outlet;
        double t_device;
        int16_t code;
        double flow; // per device, at the end held to
    } cases[] = {
        {"cooling, an outlet near the inlet", COIL_COOLING, 14.0f, 14.2f, 25.0, BEAM_CAP_AT_MAX_FLOW, 0.15},
        {"cooling, an outlet near the room", COIL_COOLING, 14.0f, 24.9f, 25.0, BEAM_CAP_AT_MIN_FLOW, 0.02},
        {"heating, an outlet near the inlet", COIL_HEATING, 40.0f, 39.9f, 20.0, BEAM_CAP_AT_MAX_FLOW, 0.15},
        {"cooling inside the range", COIL_COOLING, 14.0f, 16.0f, 25.0, BEAM_CAP_OK, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        values.inlet = c.inlet;
        values.outlet = c.outlet;
        values.massflow_given = 0;
        dsg_capacitytype r;
        ASSERT_EQ(calc(c.opcase, &r, c.t_device), c.code);
        if (c.code == BEAM_CAP_OK)
            continue;
        EXPECT_NEAR(r.massflow, c.flow, 1e-6);
        values.massflow_given = 1;
        values.massflow = static_cast<float>(2.0 * c.flow);
        dsg_capacitytype given;
        ASSERT_EQ(calc(c.opcase, &given, c.t_device), BEAM_CAP_OK);
        EXPECT_FLOAT_EQ(r.t_water_out[1], given.t_water_out[1]);
        EXPECT_FLOAT_EQ(r.group[1].water, given.group[1].water);
        EXPECT_NE(r.t_water_out[1], c.outlet);
    }
    // A flow given: the power is what the water carries, its flow times its
    // temperature change, within the outlet search's own tolerances (0.1 K,
    // 0.0005 kg/s) - also where the coil could give more than the water can
    // carry even down to the device temperature, and no outlet balances.
    values.massflow_given = 1;
    values.inlet = 40.0f;
    for (float airflow : {40.0f, 80.0f, 120.0f})
        for (double flow : {0.01, 0.02, 0.04}) {
            SCOPED_TRACE(std::to_string(airflow) + " l/s, " + std::to_string(flow) + " kg/s");
            values.qv1 = airflow;
            values.massflow = static_cast<float>(2 * flow);
            dsg_capacitytype r;
            ASSERT_EQ(calc(COIL_HEATING, &r, 20.0), BEAM_CAP_OK);
            const double dt = 40.0 - r.t_water_out[1];
            EXPECT_NEAR(r.group[1].water, flow * 4187.0 * dt, 4187.0 * (flow * 0.1 + 0.0005 * dt));
        }
}

TEST_F(JokCapacity, BadInputFailsWithoutNan)
{
    dsg_capacitytype r;
    values.qv1 = 0.0f;
    EXPECT_EQ(calc(COIL_COOLING, &r), BEAM_CAP_FAILED);
    values.qv1 = -5.0f;
    EXPECT_EQ(calc(COIL_COOLING, &r), BEAM_CAP_FAILED);
    values.qv1 = 40.0f;
    values.massflow = 0.0f;
    EXPECT_EQ(calc(COIL_COOLING, &r), BEAM_CAP_FAILED);
    // Without a coil only the air side is computed.
    product("JOK-1200", "TC=N", 1200);
    ASSERT_EQ(calc(COIL_COOLING, &r), 0);
    EXPECT_EQ(r.group[1].water, 0.0f);
    EXPECT_NEAR(r.t_air_out[1], (20.0 * 16.0 + jokInduction(20.0, 5.0, 50).qi * 25.0) /
                                    (20.0 + jokInduction(20.0, 5.0, 50).qi), 1e-3);
    product("JOK-NONE", "", 1200);
    strcpy(dsg_st.tdclass, "NEJ");
    EXPECT_EQ(calc(COIL_COOLING, &r), BEAM_CAP_FAILED);
}

// Every sample product with a water coil has the data of its water pressure
// drop for each case its coil serves: a mass flow inside its range gives a
// drop above zero and no message (a missing table reads 0.0 kPa).
namespace {

// A sample coil product in one operating case.
struct CoilCase {
    const char* cls;
    int16_t kind;
    const char* code;
    const char* params;
    double length;
    int16_t opcase;
};

} // namespace

TEST_F(CapacitySample, EveryWaterCoilHasItsWaterPressureDrop)
{
    using Case = CoilCase;
    const Case cases[] = {
        {"NEJ", DSG_KIND_BEAM, "JEN/A-125-2400", "S=A|D=125|L=2400", 2250, COIL_COOLING},
        {"NEJ", DSG_KIND_BEAM, "JEN/A-125-2400", "S=A|D=125|L=2400", 2250, COIL_HEATING},
        {"NEJ", DSG_KIND_BEAM, "QOK/A-125-2400", "S=A|D=125|L=2400", 2250, COIL_COOLING},
        {"NEJ", DSG_KIND_BEAM, "QOK/A-125-2400", "S=A|D=125|L=2400", 2250, COIL_HEATING},
        {"NEJ", DSG_KIND_BEAM, "J4W/A-2200", "S=A|L=2200|D=1000", 2000, COIL_COOLING},
        {"NEJ", DSG_KIND_BEAM, "J4W/A-2200", "S=A|L=2200|D=1000", 2000, COIL_HEATING},
        {"NEJ", DSG_KIND_BEAM, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", 2400, COIL_COOLING},
        {"MEZ", DSG_KIND_DIFFUSER_COIL, "JOK-1200", "L=1200|TC=C", 1200, COIL_COOLING},
        {"MEZ", DSG_KIND_DIFFUSER_COIL, "JOK-1200", "L=1200|TC=C", 1200, COIL_HEATING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.opcase == COIL_HEATING ? " heating" : " cooling"));
        clearCaches();
        strcpy(dsg_st.tdclass, c.cls);
        dsg_st.kind = c.kind;
        dsg_st.opcase = c.opcase;
        const double m = c.opcase == COIL_HEATING ? 0.03 : 0.147;
        EXPECT_GT(beam_water_dp(dsg_st.dbh, c.code, c.params, m, c.length, 0), 100.0);
        EXPECT_STREQ(beam_water_dp_message(), "");
    }
}

// Every sample coil product that offers a heating design method designs
// heating with the method's default water: for each coil kind (TC) that
// enables the method, the heating capacity gives results, never the
// illegal-product-data failure, and a water coil gives heat to the room.
TEST_F(CapacitySample, EveryOfferedHeatingMethodHasItsCoilData)
{
    struct Case : CoilCase {
        bool water;
    };
    const Case cases[] = {
        {{"NEJ", DSG_KIND_BEAM, "JEN/A-125-2400", "S=A|D=125|L=2400|TC=W", 2250, COIL_HEATING}, true},
        {{"NEJ", DSG_KIND_BEAM, "JEN/A-125-2400", "S=A|D=125|L=2400|TC=N", 2250, COIL_HEATING}, false},
        {{"NEJ", DSG_KIND_BEAM, "JEN/A-125-2400", "S=A|D=125|L=2400|TC=C", 2250, COIL_CHANGEOVER}, true},
        {{"NEJ", DSG_KIND_BEAM, "QOK/A-125-2400", "S=A|D=125|L=2400|TC=W", 2250, COIL_HEATING}, true},
        {{"NEJ", DSG_KIND_BEAM, "QON/A-125-2400", "S=A|D=125|L=2400|TC=W", 2100, COIL_HEATING}, true},
        {{"NEJ", DSG_KIND_BEAM, "QON/A-125-2400", "S=A|D=125|L=2400|TC=E", 2100, COIL_HEATING}, false},
        {{"NEJ", DSG_KIND_BEAM, "QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200", 2100, COIL_HEATING}, true},
        {{"MEZ", DSG_KIND_DIFFUSER_COIL, "JOK-1200", "L=1200|TC=W", 1200, COIL_HEATING}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.params);
        clearCaches();
        strcpy(dsg_st.tdclass, c.cls);
        dsg_st.kind = c.kind;
        dsg_st.opcase = c.opcase;
        dsg_st.beam_len3 = 1200;
        product(c.code, c.params, static_cast<int16_t>(c.length));
        values.class4 = c.kind == DSG_KIND_DIFFUSER_COIL;
        values.outer_pos = values.class4 ? 5.0f : static_cast<float>(DSG_VALUES_UNSET);
        values.supply1 = 25.0f;
        values.inlet = 45.0f;
        values.outlet = 40.0f;
        values.massflow = 0.03f;
        dsg_capacitytype r;
        ASSERT_EQ(calc(c.opcase, &r, 21.0), BEAM_CAP_OK);
        EXPECT_GT(r.group[1].primary, 0.0f);
        if (c.water) {
            EXPECT_GT(r.group[1].water, 0.0f);
            EXPECT_GT(r.t_water_out[1], 21.0f);
            EXPECT_LT(r.t_water_out[1], 45.0f);
        }
    }
}
