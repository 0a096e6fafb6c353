/*
 * Holds the room type tables and the load and floor figures drawn from them. disp_load_share
 * splits a load over the heat-source groups, disp_occupied_load weights those shares and counts
 * units, and disp_free_floor subtracts the area of the counted units. The room type indexes both
 * tables, so their rows must stay in the same order.
 */
#include "air/disp_strat.h"

#include <cmath>

namespace disp_tables_detail {

struct RoomTypeRow {
    double c1, c2, c3, c4, c5, c6;
};

const RoomTypeRow room_types[DISP_ROOM_TYPES] = {
    {0.8, 0.3, 0.4, 0.4, 150.0, 80.0}, {0.0, 0.0, 0.0, 0.0, 0.0, 80.0},
    {0.0, 0.0, 0.0, 0.0, 0.0, 65.0},   {0.0, 0.0, 0.0, 0.0, 0.0, 120.0},
    {0.0, 2.0, 1.5, 1.0, 800.0, 90.0}, {0.0, 0.0, 0.0, 0.0, 0.0, 65.0},
    {0.0, 0.0, 0.0, 0.0, 0.0, 80.0},   {1.0, 0.7, 0.5, 0.5, 200.0, 65.0},
};

// Percent of the room load per heat-source group.
const double load_shares[DISP_ROOM_TYPES][DISP_GROUPS] = {
    {10, 20, 0, 18, 2, 0, 30, 20, 0, 0, 0, 0}, {45, 0, 0, 45, 0, 0, 5, 5, 0, 0, 0, 0},
    {90, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},    {70, 0, 20, 0, 0, 0, 3, 7, 0, 0, 0, 0},
    {25, 60, 0, 13, 2, 0, 0, 0, 0, 0, 0, 0},   {60, 0, 0, 18, 2, 0, 12, 8, 0, 0, 0, 0},
    {55, 0, 0, 45, 0, 0, 0, 0, 0, 0, 0, 0},    {75, 10, 0, 11, 4, 0, 0, 0, 0, 0, 0, 0},
};

// The row of a room type, matched within 0.1; null when there is none.
const RoomTypeRow* row(int16_t type)
{
    if (type < 0 || type >= DISP_ROOM_TYPES)
        return nullptr;
    return &room_types[type];
}

// Divides group 0's load by the power of one of its units.
double group0_divisor(double c6)
{
    if (c6 <= 73.0)
        return 2.5;
    if (c6 <= 80.0)
        return 2.38;
    if (c6 <= 140.0)
        return 1.96;
    if (c6 <= 999.0)
        return 2.17;
    return 2.5;
}

// Rounds to the nearest whole unit, but a share of at least 0.001 kW counts as one: 1 kW in units
// of 0.15 kW gives 7, 0.01 kW in units of 0.08 kW gives 1.
int16_t unit_count(double share, double unit_kw)
{
    int16_t n = 0;
    if (unit_kw > 0.0 && std::isfinite(share / unit_kw))
        n = static_cast<int16_t>(std::floor(share / unit_kw + 0.5));
    if (n < 1 && share >= 0.001)
        n = 1;
    return n;
}

} // namespace disp_tables_detail

double disp_load_share(int16_t type, int16_t group, double load)
{
    if (!disp_tables_detail::row(type) || group < 0 || group >= DISP_GROUPS)
        return -1.0;
    // The result keeps the unit of load: 10 percent of 5 kW is 0.5 kW.
    return disp_tables_detail::load_shares[type][group] / 100.0 * load;
}

double disp_occupied_load(int16_t type, double pk, int16_t* u1, int16_t* u0)
{
    namespace dt = disp_tables_detail;
    int16_t n1 = 0, n0 = 0;
    double a = 0.0;
    const dt::RoomTypeRow* r = dt::row(type);
    if (r) {
        double s[DISP_GROUPS];
        for (int16_t g = 0; g < DISP_GROUPS; ++g)
            s[g] = disp_load_share(type, g, pk);
        // For type 0 with c1 of 0.8 the factor is about 0.764; with c1 of 0 the share counts in
        // full.
        a += (1.0 - (r->c1 * 1000.0 / 3048.0) * 0.9) * s[1];
        n1 = dt::unit_count(s[1], r->c5 / 1000.0);
        a += 0.8 * s[3] * 0.19;
        a += 0.8 * s[2] * 0.73;
        a += 0.5 * s[5] * 0.19;
        a += 0.5 * s[4] * 0.73;
        // In type 0, 0.5 kW is divided by 2.38, and 0.73 of the remaining 0.29 kW gives about 0.21
        // kW.
        a += (s[0] - s[0] / dt::group0_divisor(r->c6)) * 0.73;
        n0 = dt::unit_count(s[0], r->c6 / 1000.0);
        a += 0.6 * s[6];
        a += 0.9 * s[7];
        // Groups 8, 9 and 11 are not added; their share is 0 in every row.
        a += s[10];
    }
    if (u1)
        *u1 = n1;
    if (u0)
        *u0 = n0;
    return a;
}

double disp_free_floor(double s, int16_t u1, int16_t u0, int16_t type)
{
    const disp_tables_detail::RoomTypeRow* r = disp_tables_detail::row(type);
    if (!r)
        return -1.0;
    // Avoids dividing by an area of zero.
    if (!(s >= 1e-7))
        return 1.0;
    // Type 0 with 7 and 6 units on 20 m2 loses 0.84 and 1.56 m2, leaving a share of 0.88.
    const double f = s - (u1 * r->c2 * r->c4 + u0 * 0.15 * 1.73);
    return f < 0.0 ? 0.0 : f / s;
}
