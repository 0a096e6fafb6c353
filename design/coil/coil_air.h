// Small air-side formulas of the capacity calculation: the air leaving a
// coil, the mixing of two air streams and the dew point.
#pragma once

#include <stdint.h>

// Air temperature after the power (W) passes to the airflow (m3/s) of that
// density (kg/m3) and specific heat (J/(kg K)): the inlet cooled in case 0,
// warmed in cases 1 and 2; the inlet when the flow carries no heat or for
// another case.
double air_outlet_temperature(int16_t opcase, double airflow, double density, double power, double cp,
                              double inlet);
// Flow-weighted mean temperature of two air streams; the mean of both
// temperatures when neither flows.
double air_mix_temperature(double flow_a, double t_a, double flow_b, double t_b);
// Dew point (degC) of air at t (degC) and relative humidity rh (%), Magnus
// form; -273.15 for a humidity of 0 or below.
double calc_dew_point(double t, double rh);
