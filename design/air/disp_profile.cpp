/*
 * Builds the vertical temperature profile from three anchors: the floor temperature from a heat
 * balance, t1 at 1.1 m and the exhaust temperature at the ceiling. engview_jet_heights picks the
 * heights and temperature_at interpolates linearly between the anchors.
 */
#include "air/disp_strat.h"

#include "air/air_moist.h"

#include <algorithm>
#include <cmath>

namespace disp_profile_detail {

double temperature_at(const disp_profiletype* d, const dsg_roomdatatype* room, double h, double z)
{
    const double t1 = d->t1;
    // A small window stands in for equality with 1.1 m.
    if (d->heating || (z > 1.09 && z < 1.11))
        return t1;
    const double pk = room->rpc / 1000.0;
    const double m = air_massflow(d->qv, h, t1, d->rh);
    // Without supply air nothing carries the load up: the exhaust is t1.
    const double te = m > 0.0 ? std::max(d->ts + pk / AIR_CP_KJ / m, t1) : t1;
    if (z > 1.1) {
        const double span = d->height - 1.1;
        return span > 0.0 ? (te - t1) / span * (z - 1.1) + t1 : t1;
    }
    // Group 10 is the load taken as released at the floor.
    const double floor_load = disp_load_share(room->rrt, 10, room->rpc);
    const double tf = disp_mixed_temperature(d->ts, te, t1, d->qv, static_cast<double>(d->length) * d->width,
                                             std::max(floor_load, 0.0));
    return (t1 - tf) / 1.1 * z + tf;
}

} // namespace disp_profile_detail

double disp_mixed_temperature(double t1, double t2, double upper, double q, double a, double p)
{
    // For 100 l/s over 20 m2, g is 600, hh is 360 and den is 1260.
    const double g = q * 5.0 / 1000.0 * 1.2 * 1000.0;
    const double hh = q * 3.0 / 1000.0 * 1.2 * 1000.0;
    const double den = g + hh + 15.0 * a;
    if (!(std::fabs(den) > 0.0))
        return std::min(upper, t1 + (upper - t1) / 2.0);
    const double l = (g * (t1 + 273.15) + hh * (t1 + 273.15) + 3.0 * p + (t2 + 273.15) * 15.0 * a) / den - 273.15;
    // The floor gets no warmer than midway between supply and the upper limit.
    return std::min({l, upper, t1 + (upper - t1) / 2.0});
}

int16_t engview_jet_heights(const disp_profiletype* disp, const dsg_roomdatatype* room, double h,
                            int32_t heights_mm[DISP_PROFILE_POINTS], double temps[DISP_PROFILE_POINTS])
{
    if (!disp || !room || !heights_mm || !temps)
        return 0;
    const double mm[DISP_PROFILE_POINTS] = {50.0, 1100.0, disp->eval_height * 1000.0, disp->height * 1000.0 - 100.0};
    for (int i = 0; i < DISP_PROFILE_POINTS; ++i) {
        // Converting a non-finite double to an integer is undefined, so such a height becomes 0.
        heights_mm[i] = std::isfinite(mm[i]) ? static_cast<int32_t>(mm[i]) : 0;
        temps[i] = disp_profile_detail::temperature_at(disp, room, h, heights_mm[i] / 1000.0);
    }
    return DISP_PROFILE_POINTS;
}
