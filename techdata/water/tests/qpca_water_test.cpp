// Water properties against published tables, and the pressure drop per
// metre against the mass-flow form of the pipe-friction laws.
#include <gtest/gtest.h>

#include <cmath>

#include "water/qpca_water.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Liquid water at 101.325 kPa (IAPWS-95 density, IAPWS 2008 viscosity, as
// tabulated in the CRC Handbook): temperature °C, density kg/m³, dynamic
// viscosity mPa s.
struct WaterFact {
    double t;
    double rho;
    double mu;
};
const WaterFact kWater[] = {
    {10, 999.70, 1.3060}, {20, 998.21, 1.0016}, {30, 995.65, 0.7972},
    {40, 992.22, 0.6527}, {50, 988.03, 0.5465}, {60, 983.20, 0.4665},
};

// The pressure drop written from the mass flow: Re = 4 m / (pi d mu); the
// laminar law as Hagen-Poiseuille scaled by 67/64, the turbulent one as
// Blasius in Darcy-Weisbach with v = 4 m / (rho pi d²).
double expectedDp(double m, double t, double dmm, bool* laminar)
{
    const double d = dmm / 1000.0;
    const double rho = 1000.18576 + 0.007136 * t - 0.005718 * t * t + 0.00001468 * t * t * t;
    const double mu = rho * (1.67952 - 0.042328 * t + 0.000499 * t * t - 0.00000214 * t * t * t) * 1e-6;
    const double re = 4.0 * m / (kPi * d * mu);
    const double v = 4.0 * m / (rho * kPi * d * d);
    *laminar = re < 2300.0;
    if (*laminar)
        return 67.0 / 64.0 * 32.0 * mu * v / (d * d);
    return 0.316 / std::pow(re, 0.25) * 8.0 * m * m / (kPi * kPi * rho * std::pow(d, 5));
}

} // namespace

TEST(WaterProperties, DensityAndViscosityAtTwentyDegrees)
{
    EXPECT_NEAR(qpca_water_density(20.0), 998.16, 0.005);
    EXPECT_NEAR(qpca_water_kinematic_viscosity(20.0) * 1e6, 1.0154, 0.00005);
}

TEST(WaterProperties, WithinTwoPercentOfPublishedValuesOverTheCircuitRange)
{
    for (const WaterFact& f : kWater) {
        EXPECT_NEAR(qpca_water_density(f.t), f.rho, f.rho * 0.02) << f.t << " °C";
        const double nu = f.mu * 1e-3 / f.rho;
        EXPECT_NEAR(qpca_water_kinematic_viscosity(f.t), nu, nu * 0.02) << f.t << " °C";
    }
}

TEST(WaterPressureDrop, MatchesThePipeFrictionLaws)
{
    struct Case {
        float massflow;
        float t;
        float d;
    } cases[] = {
        {0.005f, 20, 10},  // Re about 630
        {0.012f, 15, 12},  // laminar close to the limit
        {0.05f, 20, 10},   // Re about 6,300
        {0.02f, 45, 15},   // warm water, turbulent
        {0.3f, 10, 28},    // a main pipe
    };
    for (const Case& c : cases) {
        bool laminar = false;
        const double expected = expectedDp(c.massflow, c.t, c.d, &laminar);
        uint8_t flag = 7;
        const double dp = qpca_panel_dp_per_meter_Pa(c.massflow, c.t, c.d, &flag);
        EXPECT_NEAR(dp, expected, expected * 1e-5) << c.massflow << " kg/s " << c.t << " °C " << c.d << " mm";
        EXPECT_EQ(flag, laminar ? 1 : 0) << c.massflow;
    }
}

TEST(WaterPressureDrop, ReynoldsNumberOf2300IsTurbulent)
{
    uint8_t laminar = 7;
    EXPECT_DOUBLE_EQ(qpca_pipe_friction_factor(2300.0, &laminar), 0.316 * std::pow(2300.0, -0.25));
    EXPECT_EQ(laminar, 0);
    EXPECT_DOUBLE_EQ(qpca_pipe_friction_factor(std::nextafter(2300.0, 0.0), &laminar),
                     67.0 / std::nextafter(2300.0, 0.0));
    EXPECT_EQ(laminar, 1);
    // The laminar factor is 67 / Re, not 64 / Re.
    EXPECT_DOUBLE_EQ(qpca_pipe_friction_factor(670.0, &laminar), 0.1);
}

TEST(WaterPressureDrop, NoFlowOrNoPipeGivesNoPressureDrop)
{
    uint8_t laminar = 7;
    EXPECT_EQ(qpca_panel_dp_per_meter_Pa(0.0f, 20, 10, &laminar), 0.0);
    EXPECT_EQ(laminar, 1);
    EXPECT_EQ(qpca_panel_dp_per_meter_Pa(0.01f, 20, 0, &laminar), 0.0);
    EXPECT_EQ(laminar, 0);
    EXPECT_GT(qpca_panel_dp_per_meter_Pa(0.01f, 20, 10, nullptr), 0.0);
}
