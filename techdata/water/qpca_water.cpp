// Water pressure drop per metre of pipe.
#include "water/qpca_water.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;

void setFlag(uint8_t* flag, uint8_t value)
{
    if (flag)
        *flag = value;
}

} // namespace

double qpca_water_density(double t)
{
    return 1000.18576 + 0.007136 * t - 0.005718 * t * t + 0.00001468 * t * t * t;
}

double qpca_water_kinematic_viscosity(double t)
{
    return (1.67952 - 0.042328 * t + 0.000499 * t * t - 0.00000214 * t * t * t) * 1e-6;
}

double qpca_pipe_friction_factor(double reynolds, uint8_t* laminar)
{
    // The laminar factor is 67 / Re rather than the textbook 64 / Re: the
    // panels' pipes were measured so.
    if (reynolds < QPCA_PIPE_RE_TURBULENT) {
        setFlag(laminar, 1);
        return 67.0 / reynolds;
    }
    setFlag(laminar, 0);
    return 0.316 * std::pow(reynolds, -0.25);
}

double qpca_panel_dp_per_meter_Pa(float massflow, float temperature, float diameter, uint8_t* laminar)
{
    // Without flow the laminar factor would divide by a Reynolds number of 0;
    // the pressure drop is then simply none.
    if (!(diameter > 0)) {
        setFlag(laminar, 0);
        return 0.0;
    }
    if (!(massflow > 0)) {
        setFlag(laminar, 1);
        return 0.0;
    }
    const double d = diameter / 1000.0;
    const double rho = qpca_water_density(temperature);
    const double v = (massflow / rho) / (kPi * 0.25 * d * d);
    const double nu = qpca_water_kinematic_viscosity(temperature);
    const double reynolds = d * v / nu;
    const double friction = qpca_pipe_friction_factor(reynolds, laminar);
    return friction * (1.0 / d) * rho * v * v / 2.0;
}
