/*
 * Finds the supply airflow that carries off a room's cooling load under stratification.
 * disp_strat_step turns a guessed airflow into the airflow the load then needs, and
 * disp_airflow_search repeats it until guess and answer agree. The load comes in W, is split in kW
 * and is handed back in W.
 */
#include "air/disp_strat.h"

#include "air/air_moist.h"

#include <algorithm>
#include <cmath>

double disp_strat_coefficient(const dsg_roomdatatype* room, int16_t u1, int16_t u0)
{
    if (!room)
        return 0.0;
    const double l = room->rle, w = room->rwi, hgt = room->rhe;
    if (!(hgt > 0.0))
        return 0.0;
    const double ff = disp_free_floor(l * w, u1, u0, room->rrt);
    return ff * 0.004997 * (std::atan(std::min(l, w) * 0.5 / hgt) * 2.0 / 3.1415926535) * l * w;
}

double disp_strat_step(const dsg_roomdatatype* room, double ts, double load, double q, double h, double* out_load)
{
    double removed = 0.0;
    double airflow = 0.0;
    const double tr = room ? room->rts : 0.0;
    // A room type outside the table has no load split; the step fails
    // rather than run with a negative free floor.
    if (room && disp_free_floor(1.0, 0, 0, room->rrt) >= 0.0 && tr - ts > 0.0 && std::isfinite(load)) {
        const double rh = room->rrs;
        const double pk = load / 1000.0;
        int16_t u1 = 0, u0 = 0;
        const double a = disp_occupied_load(room->rrt, pk, &u1, &u0);
        const double k = disp_strat_coefficient(room, u1, u0);
        double m = air_massflow(q, h, tr, rh);
        // A guess of zero or below gives no usable mass flow, so the one that removes the occupied
        // load alone replaces it.
        if (m < 1e-7)
            m = a / AIR_CP_KJ / (tr - ts);
        const double te = m < 1e-7 ? tr : ts + pk / AIR_CP_KJ / m;
        double needed;
        if (te > tr + 0.0001) {
            // When the exhaust is warmer than the room, the warm layer returns part of its heat, k
            // per kelvin, to the occupied load, but never beyond the total.
            const double a2 = std::min((te - tr) * k + a, pk);
            needed = a2 / AIR_CP_KJ / (tr - ts);
            removed = a2 * 1000.0;
        } else {
            needed = pk / AIR_CP_KJ / (tr - ts);
            removed = load;
        }
        airflow = air_airflow_of_massflow(needed, h, tr, rh);
    }
    if (out_load)
        *out_load = removed;
    return airflow;
}

int16_t disp_airflow_search(const dsg_roomdatatype* room, double ts, double load, double h, double lower,
                            double upper, double* qv, double* out_load)
{
    double found = 0.0;
    double removed = 0.0;
    int16_t rc = DISP_SEARCH_FAILED;
    // Written as a negation so that a NaN load also ends here.
    if (!(load >= 0.1)) {
        rc = DISP_SEARCH_BELOW;
    } else if (room && disp_free_floor(1.0, 0, 0, room->rrt) >= 0.0 && room->rts - ts > 0.0) {
        // The guess climbs by f and, on passing the answer, steps back and continues with a tenth
        // of f. With a steady answer of 25.3 it runs 1, 11, 21, 31, 21, 22 up to 26, then 25, 25.1
        // and on to 25.3.
        double g = 1.0, f = 10.0, r = 0.0;
        long count = 0;
        bool ended = false;
        for (;;) {
            r = disp_strat_step(room, ts, load, g, h, &removed);
            if (std::fabs(g - r) < 0.05)
                break;
            if (++count > 10000000L) {
                ended = true;
                break;
            }
            if (g > r) {
                // Below 1 l/s the guess is still too high, so the search stops with airflow 0.
                if (g < 1.0) {
                    ended = true;
                    rc = DISP_SEARCH_BELOW;
                    break;
                }
                if (f < 0.0011)
                    break;
                g -= f;
                f /= 10.0;
            } else {
                g += f;
            }
        }
        if (!ended) {
            found = (r + g) * 0.5;
            // A search can also end on the finest step, 0.001, with guess and answer still apart;
            // a gap over 1 is a failure.
            if (std::fabs(g - r) > 1.0)
                rc = DISP_SEARCH_FAILED;
            else if (found < lower)
                rc = DISP_SEARCH_BELOW;
            else if (found > upper)
                rc = DISP_SEARCH_ABOVE;
            else
                rc = DISP_SEARCH_WITHIN;
        }
    }
    if (qv)
        *qv = found;
    if (out_load)
        *out_load = removed;
    return rc;
}
