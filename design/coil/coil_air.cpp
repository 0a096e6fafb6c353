// Air outlet, mixing and dew point.
#include "coil/coil_air.h"

#include <math.h>

double air_outlet_temperature(int16_t opcase, double airflow, double density, double power, double cp, double inlet)
{
    const double capacity = airflow * density * cp;
    // The negated comparison also catches a NaN capacity, which then gives the inlet back.
    if (!(capacity > 0.0)) {
        return inlet;
    }
    switch (opcase) {
    case 0:
        // With 0.05 m3/s, 1.2 kg/m3 and 1000 J/(kg K) the capacity is 60 W/K, so 300 W shifts the
        // air by 5 K.
        return inlet - power / capacity;
    case 1:
    case 2:
        return inlet + power / capacity;
    default:
        return inlet;
    }
}

double air_mix_temperature(double flow_a, double t_a, double flow_b, double t_b)
{
    const double flow = flow_a + flow_b;
    if (flow == 0.0) {
        return (t_a + t_b) / 2.0;
    }
    return (flow_a * t_a + flow_b * t_b) / flow;
}

double calc_dew_point(double t, double rh)
{
    if (!(rh > 0.0)) {
        return -273.15;
    }
    // At rh 100 the logarithm is 0 and the result is t itself.
    const double g = log(rh / 100.0) + 17.27 * t / (t + 237.7);
    return 237.7 * g / (17.27 - g);
}
