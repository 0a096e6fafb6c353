/*
 * Computes moist air properties and, from them, the heating or cooling capacity of supply air.
 * Saturation pressure leads to humidity ratio, then density, then mass flow, on which the capacity
 * functions rest. Capacity takes the density at the supply temperature but its inverses at the
 * room temperature, so a round trip does not return exactly the starting value.
 */
#include "air/air_moist.h"

#include <cmath>

namespace air_moist_detail {

// Every operation answers a number: inputs that make no sense (NaN, a
// temperature below absolute zero, a vanishing mass flow) give 0.
double finite_or_zero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Humidity outside 0..100 % is taken at the nearest end; NaN as dry air.
double clean_humidity(double rh)
{
    // Written as a negation so that NaN takes this branch too.
    if (!(rh > 0.0))
        return 0.0;
    return rh > 100.0 ? 100.0 : rh;
}

// The caller must have checked room for null.
void room_pair(const dsg_roomdatatype* room, int16_t heating, double* tr, double* rh)
{
    *tr = heating ? room->rtw : room->rts;
    *rh = heating ? room->rrw : room->rrs;
}

} // namespace air_moist_detail

double air_pressure_at_altitude(double h)
{
    // Gives 101324.5 Pa at 0 m and about 89.9 kPa at 1000 m. Above roughly 44,330 m the base turns
    // negative, the power is NaN and the result 0.
    return air_moist_detail::finite_or_zero(101324.5 * std::pow(1.0 - 2.25568e-5 * h, 5.2559));
}

double air_psat(double t)
{
    // The formula's denominator is zero at -236. At 20 degC the result is about 2337 Pa.
    if (!(t > -236.0))
        return 0.0;
    return air_moist_detail::finite_or_zero(std::pow(10.0, (8.12 * t + 156.0) / (t + 236.0) + 2.125));
}

double air_humidity_ratio(double p, double t, double rh)
{
    const double pw = air_psat(t) * air_moist_detail::clean_humidity(rh) / 100.0;
    // Vapour pressure at or above the air pressure would make the ratio infinite or negative.
    if (!(p - pw > 0.0))
        return 0.0;
    return air_moist_detail::finite_or_zero(0.622 * pw / (p - pw));
}

double air_density(double h, double t, double rh)
{
    const double p = air_pressure_at_altitude(h);
    const double x = air_humidity_ratio(p, t, rh);
    const double tk = t + 273.15;
    if (!(tk > 0.0))
        return 0.0;
    // Dry air at 20 degC and 0 m gives about 1.204 kg/m3.
    return air_moist_detail::finite_or_zero((x + 1.0) / (x + 0.622) * p / (tk * 461.5));
}

double air_massflow(double qv, double h, double t, double rh)
{
    // Dividing by 1000 turns l/s into m3/s.
    return air_moist_detail::finite_or_zero(air_density(h, t, rh) * qv / 1000.0);
}

double air_airflow_of_massflow(double m, double h, double t, double rh)
{
    const double rho = air_density(h, t, rh);
    if (!(rho > 0.0))
        return 0.0;
    return air_moist_detail::finite_or_zero(m * 1000.0 / rho);
}

double air_temp_after_load(double t0, double load_kw, double m)
{
    // Without mass flow the load cannot be spread, so the start temperature is returned.
    if (m == 0.0)
        return static_cast<float>(air_moist_detail::finite_or_zero(t0));
    return static_cast<float>(air_moist_detail::finite_or_zero(load_kw / AIR_CP_KJ / m + t0));
}

double air_supply_capacity(double tr, double rh, double qv, double ts, double h, int16_t heating)
{
    // The density is that of the supply air at the room's humidity.
    const double m = air_massflow(qv, h, ts, rh);
    // Positive when the supply air does the wanted work: 0.12 kg/s supplied 8 K below the room
    // gives 964.8 W of cooling.
    const double dt = heating ? ts - tr : tr - ts;
    return air_moist_detail::finite_or_zero(m * dt * AIR_CP_KJ * 1000.0);
}

double air_row_capacity(const dsg_roomdatatype* room, double qv, double ts, double h, int16_t heating)
{
    if (!room)
        return 0.0;
    double tr, rh;
    air_moist_detail::room_pair(room, heating, &tr, &rh);
    return air_supply_capacity(tr, rh, qv, ts, h, heating);
}

double air_dt_for_load(const dsg_roomdatatype* room, double qv, double load, double h, int16_t heating)
{
    // Loads under 1 W, and NaN, count as no load.
    if (!room || !(load >= 1.0))
        return 0.0;
    double tr, rh;
    air_moist_detail::room_pair(room, heating, &tr, &rh);
    // The inverse operations take the density at the room temperature.
    const double m = air_massflow(qv, h, tr, rh);
    if (!(m > 0.0))
        return 0.0;
    return air_moist_detail::finite_or_zero((load / 1000.0) / (m * AIR_CP_KJ));
}

double air_qv_for_load(const dsg_roomdatatype* room, double dt, double load, double h, int16_t heating)
{
    if (!room || !(load >= 1.0) || !(std::fabs(dt) > 1e-12))
        return 0.0;
    double tr, rh;
    air_moist_detail::room_pair(room, heating, &tr, &rh);
    // The sign of dt is kept, so a negative difference gives a negative airflow.
    const double m = (load / 1000.0) / (dt * AIR_CP_KJ);
    return air_airflow_of_massflow(m, h, tr, rh);
}
