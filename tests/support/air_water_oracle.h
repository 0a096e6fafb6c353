// Figures of moist air worked out apart from the design module, for the
// tests' energy balances: the Magnus saturation pressure over water and
// the ideal-gas mixture of dry air and vapour at sea level.
#pragma once

#include <cmath>

namespace tavtest {

// Density (kg/m3) of air at t degC and relative humidity rh % at 101325 Pa.
inline double moistAirDensity(double t, double rh)
{
    const double p = 101325.0, tk = t + 273.15;
    const double vapour = rh / 100.0 * 610.94 * std::exp(17.625 * t / (t + 243.04));
    return (p - vapour) / (287.058 * tk) + vapour / (461.495 * tk);
}

// The sensible power (W) an airflow of qv l/s supplied at ts degC takes
// from a room at tr degC: airflow x density x 1005 J/(kg K) x (tr - ts).
inline double supplyAirPower(double qv, double ts, double rh, double tr)
{
    return qv / 1000.0 * moistAirDensity(ts, rh) * 1005.0 * (tr - ts);
}

// The heat (W) a water flow of m kg/s takes up when it warms by dt K.
inline double waterHeat(double m, double dt)
{
    return m * 4190.0 * dt;
}

} // namespace tavtest
