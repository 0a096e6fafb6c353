// The coil of the sample passive beam NUW (formula model, no induction):
// its water power held against the formula solved here by bisection for
// the outlet water temperature, in the open room and below a perforated
// ceiling, and unchanged by the air of its separate supply diffuser.
#include <math.h>

#include <algorithm>

#include "capacity_sample_fixture.h"
#include "views/layout_place.h"

namespace {

// NUW's coil data: C, reference airflow (m3/s per metre), pipe diameter
// (m), free convection 0.015 dT^0.5, K and the exponents of dT, airflow
// and water velocity; SK 100 gives 1.2. The perforated ceiling's K is
// 8.0 x open share + 12.0.
constexpr double kC = 1.0, kRefFlow = 0.04, kPipe = 0.013, kFreeCoef = 0.015, kFreeExp = 0.5;
constexpr double kK = 16.9, kNdt = 0.05, kNair = 0.5, kNw = 0.1, kSk = 1.2;
constexpr double kCeilingSlope = 8.0, kCeilingOffset = 12.0;
constexpr double kLength = 2.4, kInlet = 14.0, kDevice = 25.0;

// Water power of one beam at an outlet temperature, with coefficient K.
double formulaPower(double outlet, double m, double k, double density)
{
    const double dt = kDevice - (kInlet + outlet) / 2.0;
    if (dt <= 0.0)
        return 0.0;
    const double rel = kFreeCoef * pow(dt, kFreeExp) / kRefFlow * density;
    const double velocity = 4.0 * m / (kPipe * 3.14159 * kPipe * 1000.0);
    return kSk * k * pow(dt, kNdt) * pow(rel, kNair) * pow(velocity, kNw) * kC * dt * kLength;
}

// The water power where the water's heat 4187 m (outlet - inlet) meets the
// formula.
double balancedPower(double m, double k, double density)
{
    double lo = kInlet, hi = kDevice;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2.0;
        (4187.0 * m * (mid - kInlet) < formulaPower(mid, m, k, density) ? lo : hi) = mid;
    }
    return 4187.0 * m * (lo - kInlet);
}

class PassiveBeamCapacity : public CapacitySample {
protected:
    void SetUp() override
    {
        CapacitySample::SetUp();
        product("NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", 2400);
        dsg_st.category = 40;
        dsg_st.beam_w = 600;
        dsg_st.beam_h = 300;
        values.category40 = 1;
        // (2.7 - 1.8) m less H over W is 1: the room geometry factor is 1.
        layout.iih = 1.8f;
        density_ = air_density(0.0, kDevice, 50.0);
    }
    double density_ = 0.0;
};

} // namespace

TEST_F(PassiveBeamCapacity, OpenRoomCoilMeetsTheFormula)
{
    values.massflow = 0.025f;
    dsg_capacitytype r;
    ASSERT_EQ(calc(COIL_COOLING, &r, kDevice), 0);
    const double expected = balancedPower(0.025, kK, density_);
    // About 460 W, some 190 W per metre at 8.8 K: a passive beam, not a trickle.
    EXPECT_GT(expected, 400.0);
    EXPECT_NEAR(r.group[1].water, expected, 0.005 * expected);
    EXPECT_NEAR(r.t_water_out[1], kInlet + expected / (4187.0 * 0.025), 0.02);
}

TEST_F(PassiveBeamCapacity, SupplyDiffuserAirLeavesTheCoilAlone)
{
    values.massflow = 0.025f;
    values.qv1 = 0.0f;
    dsg_capacitytype still;
    ASSERT_EQ(calc(COIL_COOLING, &still, kDevice), 0);
    values.qv1 = 30.0f;
    dsg_capacitytype supplied;
    ASSERT_EQ(calc(COIL_COOLING, &supplied, kDevice), 0);
    EXPECT_NEAR(supplied.group[1].water, still.group[1].water, 0.01);
    EXPECT_NEAR(supplied.t_water_out[1], still.t_water_out[1], 1e-4);
    // The diffuser's air still counts as the row's primary-air power.
    EXPECT_GT(supplied.group[1].primary, 100.0f);
    EXPECT_NEAR(still.group[1].primary, 0.0f, 1e-3);
}

TEST_F(PassiveBeamCapacity, PerforatedCeilingSetsTheCoilsCoefficient)
{
    layout_patternlisttype patterns = {};
    ASSERT_GT(layout_patterns_for(40, 0, 1, &patterns), 0);
    layout.iln = patterns.ids[0];
    layout.inr = 1;
    layout.inc = 2;
    layout.nsupply = 2;
    values.massflow = 0.05f; // 0.025 kg/s a beam
    values.voj_count = 1;
    values.voj[0] = 3.0f; // hole, mm
    values.voj[1] = 2.5f;
    values.voj[2] = 0.2f; // open share
    dsg_capacitytype open;
    values.voj_count = 0;
    ASSERT_EQ(calc(COIL_COOLING, &open, kDevice), 0);
    values.voj_count = 1;
    dsg_capacitytype below;
    ASSERT_EQ(calc(COIL_COOLING, &below, kDevice), 0);

    const double s = beam_voj_spacing(&layout, 6.0, 4.0);
    ASSERT_GT(s, 0.0001);
    const double k = (0.2 * kCeilingSlope + kCeilingOffset) * std::min(1.0, 0.1 * s + 0.5) * pow(3.0 * 0.25, 0.2);
    const double expected = balancedPower(0.025, k, density_);
    EXPECT_NEAR(below.group[1].water, expected, 0.005 * expected);
    // The ceiling takes a share of the open beam's power, not nearly all of it.
    EXPECT_LT(below.group[1].water, open.group[1].water);
    EXPECT_GT(below.group[1].water, 0.5 * open.group[1].water);
}
