// Capacity services: pickers, offsets, airflow ranges, product tests and
// the design-row step search.
#include "capacity/dsg_capservice.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "air/air_flowbuf.h"
#include "beams/beam_flow_limits.h"
#include "beams/qpbe_code.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_operating_points.h"
#include "coil/coil_types.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"

namespace dsg_capservice_detail {

// Serves the work around a beam's capacity calculation: reading one airflow case out of a result,
// finding the airflows a beam or a row may take, answering product questions, and searching for
// the setting that meets a room's demand. Most functions read the product and operating case from
// the shared design record dsg_st, so it must be filled before they are called. Row ranges start
// from per-metre or AQ limits, are multiplied by the count and end as whole numbers. The step
// search takes its bounds from the limit readers, then repeats the capacity calculation, moving
// one variable until the demand is met or the range is used up.
int groupOf(int16_t index)
{
    return index == 0 ? 0 : index == 2 ? 2 : 1;
}

// Minimum and maximum airflow per metre of the 18-byte beam record.
void perMetre(const uint8_t* rec, float* lo, float* hi)
{
    // Offsets 10 and 14 are not multiples of four, so the floats are copied bytewise instead of
    // being read through a misaligned pointer.
    memcpy(lo, rec + 10, sizeof *lo);
    memcpy(hi, rec + 14, sizeof *hi);
}

void rangeByLength(const uint8_t* rec, bool category_rules, const char* accessory, float* min, float* max,
                   const dsg_userlimitstype* limits, int16_t flags)
{
    // The user's limits override every rule below, but only when both the flag bit and the limits
    // are given; with the bit alone the range is still computed.
    if ((flags & DSG_RANGE_USER) && limits) {
        *min = floorf(limits->uq1);
        *max = ceilf(limits->uq2);
        return;
    }
    // For category 90 the record starts with two 16-bit values that are already the whole beam's
    // range, so the length plays no part.
    if (category_rules && dsg_st.category == 90) {
        int16_t a = 0, b = 0;
        memcpy(&a, rec, sizeof a);
        memcpy(&b, rec + 2, sizeof b);
        *min = a;
        *max = b;
    } else {
        float lo = 0.0f, hi = 0.0f;
        perMetre(rec, &lo, &hi);
        // The length is divided by 1000 to match the per-metre figures. A length of 2400 with 5.2
        // and 12.3 per metre gives 12.48 and 29.52, which widen to 12 and 30.
        const double L = dsg_st.beam_coil_len / 1000.0;
        *min = static_cast<float>(floor(L * lo));
        *max = static_cast<float>(ceil(L * hi));
    }
    // Category 40 discards the range found above. 0 to 5000 stands unless an accessory is named
    // and its own range can be read.
    if (category_rules && dsg_st.category == 40) {
        *min = 0.0f;
        *max = 5000.0f;
        float a = 0.0f, b = 0.0f;
        if (accessory && accessory[0] && dsg_qv_range("MEZ", accessory, dsg_st.params, &a, &b) == 0) {
            *min = floorf(a);
            *max = ceilf(b);
        }
    }
}

void rowRange(bool alt, const char* accessory, int16_t count, const dsg_userlimitstype* limits, float* min,
              float* max)
{
    // A count of 1 is never lowered, since the range would otherwise collapse to zero. A row of 4
    // with an accessory is counted as 3.
    if (count > 1 && accessory && accessory[0] && dsg_st.accessory_count > 0)
        --count;
    float lo = 0.0f, hi = 0.0f;
    // Flags are passed as 0, so the user's limits do not replace the length range on this path.
    if (alt)
        beam_airflow_range_by_length_alt(accessory, &lo, &hi, limits, 0);
    else
        beam_airflow_range_by_length(accessory, &lo, &hi, limits, 0);
    *min = floorf(lo * count);
    *max = ceilf(hi * count);
}

// The airflow range of a row over two AQ positions: the lower minimum and
// the higher maximum of the two, times the count.
void aqRange(int (*limitsAt)(const dsg_userlimitstype*, int16_t, float, float, float*, float*, int),
             const dsg_valuestype* values, float pos1, float pos2, int16_t count, const dsg_userlimitstype* limits,
             float* min, float* max, int interactive)
{
    const int16_t flags = limits ? (dsg_st.opcase == COIL_COOLING ? limits->uss : limits->usw) : 0;
    // A coil device's range is that of its nozzles at the opening it is
    // calculated with; other products' at their outer adjustment.
    float x = values ? values->outer_pos : 0.0f;
    // A damper position within 0.1 of the unset marker counts as unset, and the outer position
    // stays in use.
    if (values && dsg_st.kind == DSG_KIND_DIFFUSER_COIL && fabsf(values->damper_pos - DSG_VALUES_UNSET) > 0.1f)
        x = values->damper_pos;
    float lo1 = 0.0f, hi1 = 0.0f, lo2 = 0.0f, hi2 = 0.0f;
    // A split that failed at the first position is told once for the pair.
    const int first = limitsAt(limits, flags, pos1, x, &lo1, &hi1, interactive);
    // With limits 10 to 30 at one position, 14 to 42 at the other and a count of 3, the row gets
    // 30 to 126.
    limitsAt(limits, flags, pos2, x, &lo2, &hi2, first == 0 ? interactive : 0);
    *min = floorf(std::min(lo1, lo2) * count);
    *max = ceilf(std::max(hi1, hi2) * count);
}

// Changeover counts as heating here, so the step search reads the room's heating-side values for
// it.
bool heatingCase(int16_t opcase)
{
    return opcase == COIL_HEATING || opcase == COIL_CHANGEOVER;
}

} // namespace dsg_capservice_detail

// The index is mapped before it is used, so a value such as 5 or -1 reads the normal group instead
// of running past the array.
float dsg_result_pick_a(const dsg_capacitytype* r, int16_t index)
{
    return r->group[dsg_capservice_detail::groupOf(index)].primary;
}

float dsg_result_pick_c(const dsg_capacitytype* r, int16_t index)
{
    return r->group[dsg_capservice_detail::groupOf(index)].water;
}

float dsg_result_pick_b(const dsg_capacitytype* r, int16_t index)
{
    return r->t_water_out[dsg_capservice_detail::groupOf(index)];
}

// The heating element has one value per device, not one per airflow case, so the same amount is
// added whichever group is picked.
float dsg_result_sum_by_pos(const dsg_capacitytype* r, int16_t index)
{
    const int g = dsg_capservice_detail::groupOf(index);
    return r->group[g].primary + r->group[g].water + r->heating_element;
}

double dsg_vec_pick(const double* p, int16_t index)
{
    return index == 0 ? p[0] : index == 2 ? p[2] : p[1];
}

// Any index except 0 and 1 gives the boost airflow, unlike the result pickers: 30 and 12 give 42.
float dsg_design_pick_by_case(const dsg_valuestype* v, int16_t index)
{
    if (index == 0)
        return v->qv_min;
    if (index == 1)
        return v->qv1;
    return v->qv1 + v->qv2;
}

// Adding 0.5 before floor rounds to the nearest tenth, halves upwards. With x 22.3 and a 15.2 the
// sum is 21.82 and the result 21.8.
float dsg_round_tenth_offset(float x, float a)
{
    return static_cast<float>(floor((double(x) + 0.1 * a - 2.0) * 10.0 + 0.5) / 10.0);
}

// The stored value is a difference from the room temperature, not a temperature: a room at 24 with
// inlet 14 rounds to 23.4, so the offset is -0.6.
void dsg_row_adjust_offsets(int16_t opcase, dsg_roomdatatype* room, float inlet)
{
    if (!room)
        return;
    const bool heating = opcase != 0;
    const int16_t mode = heating ? room->rcw : room->rcs;
    const float t = heating ? room->rtw : room->rts;
    // Other modes leave before any write, which keeps the offset already in the room record.
    if (mode != 0 && mode != 1)
        return;
    // The room record is packed: its fields are written by value.
    const float offset = mode == 1 ? dsg_round_tenth_offset(t, inlet) - t : 0.0f;
    if (heating)
        room->rdw = offset;
    else
        room->rds = offset;
}

void beam_airflow_range_by_length(const char* accessory, float* min, float* max, const dsg_userlimitstype* limits,
                                  int16_t flags)
{
    dsg_capservice_detail::rangeByLength(dsg_st.beamrec, true, accessory, min, max, limits, flags);
}

// With the category rules off the accessory is not looked at, and only the second record and the
// length decide.
void beam_airflow_range_by_length_alt(const char* accessory, float* min, float* max,
                                      const dsg_userlimitstype* limits, int16_t flags)
{
    dsg_capservice_detail::rangeByLength(dsg_st.beamrec2, false, accessory, min, max, limits, flags);
}

// The positions, values and interactive flag matter only on the AQ path; the accessory matters
// only on the length path.
void beam_airflow_range(const dsg_valuestype* values, const char* accessory, int16_t search, float pos1, float pos2,
                        int16_t count, const dsg_userlimitstype* limits, float* min, float* max, int interactive)
{
    if (search || dsg_st.kind == DSG_KIND_DIFFUSER_COIL)
        dsg_capservice_detail::aqRange(beam_flow_limits_aq, values, pos1, pos2, count, limits, min, max, interactive);
    else
        dsg_capservice_detail::rowRange(false, accessory, count, limits, min, max);
}

void beam_airflow_range_alt(const dsg_valuestype* values, const char* accessory, int16_t search, float pos1,
                            float pos2, int16_t count, const dsg_userlimitstype* limits, float* min, float* max,
                            int interactive)
{
    if (search || dsg_st.kind == DSG_KIND_DIFFUSER_COIL)
        dsg_capservice_detail::aqRange(beam_flow_limits_min, values, pos1, pos2, count, limits, min, max,
                                       interactive);
    else
        dsg_capservice_detail::rowRange(true, accessory, count, limits, min, max);
}

float dsg_range_upper6(float x)
{
    return x + 6.0f;
}

float dsg_range_lower2(float x)
{
    return x - 2.0f;
}

int16_t dsg_has_water_coil(void)
{
    const uint8_t state = hbn_get_beam_coil_state(dsg_st.params);
    return state != 0 && state != 3 ? 1 : 0;
}

int16_t dsg_is_aq_code(const char* code)
{
    return code && strncmp(code, "AQ/", 3) == 0 ? 1 : 0;
}

// An empty code or a record set that does not open gives the same answer as a set without a match,
// and the first match ends the scan.
int16_t dsg_has_second_chamber(void)
{
    char code[DSG_CODE_SIZE];
    dsg_second_chamber_code(code);
    if (!code[0])
        return 0;
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, "NEJ", code, dsg_st.params) != 0)
        return 0;
    const gwarray& records = set.get()->records;
    for (int32_t i = 0; i < records.count; ++i) {
        qpdrecitemtype item;
        gwarray_get(&records, i, &item);
        if (item.matched)
            return 1;
    }
    return 0;
}

// The 401 to 415 rule comes last because it overrides both pairs. Kind 3 with pairs 10, 20 and 5,
// 9 clears only the first flag.
void calc_range_flags(int16_t kind, int16_t a1, int16_t a2, int16_t b1, int16_t b2, int* first, int* second)
{
    *first = *second = 1;
    if (a1 == a2 || kind == 1 || kind == 3 || kind == 5 || kind == 307 || kind == 607)
        *first = 0;
    if (b1 == b2 || kind == 2 || kind == 4 || kind == 6 || kind == 308 || kind == 608)
        *second = 0;
    if (kind >= 401 && kind <= 415)
        *first = *second = 0;
}

int16_t beam_design_row_check(const dsg_roomdatatype* room, const dsg_layouttype* layout,
                              const dsg_userlimitstype* limits, dsg_valuestype* v, float* capacity, int16_t kind,
                              int interactive)
{
    using namespace dsg_capservice_detail;
    *capacity = 0.0f;
    if (!room || !v)
        return 1;
    const int16_t opcase = dsg_st.opcase;
    const bool heating = heatingCase(opcase);
    const double T = heating ? room->rtw : room->rts;
    const double offset = heating ? room->rdw : room->rds;
    const double rh = heating ? room->rrw : room->rrs;
    const double Q = heating ? room->rph : room->rpc;
    // A demand under half a watt leaves before values is touched; otherwise the first step would
    // count as having met it.
    if (Q < 0.5)
        return 2;
    const uint8_t state = hbn_get_beam_coil_state(dsg_st.params);
    // Only plain heating with coil state 3 is rated by its element; changeover is not.
    const bool element = opcase == COIL_HEATING && state == 3;
    const int16_t n = beam_layout_devices(layout);
    float ts_lo = 0.0f, ts_hi = 0.0f;
    dsg_supply_temp_limits(limits, dsg_st.code, dsg_st.tdclass, dsg_st.kind, opcase, static_cast<float>(T), &ts_lo,
                           &ts_hi);
    float a_lo = 0.0f, a_hi = 0.0f;
    const int16_t flags = limits ? (heating ? limits->usw : limits->uss) : 0;
    beam_flow_limits_aq(limits, flags, v->outer_pos, v->outer_pos, &a_lo, &a_hi, interactive);
    if (a_hi < 1.0f) {
        a_lo = 1.0f;
        a_hi = 10000.0f;
    }
    float m_lo = 0.0f, m_hi = 0.0f, t_lo = 0.0f, t_hi = 0.0f, fifth = 0.0f;
    dsg_beam_data_read(limits, dsg_st.code, dsg_st.tdclass, opcase, &m_lo, &m_hi, &t_lo, &t_hi, &fifth);
    // The limits are per device while the searched mass flow is the row's, so both are scaled by
    // the device count.
    m_lo *= n;
    m_hi *= n;
    const bool byMass = v->massflow_given != 0;
    double A = a_lo;
    switch (kind) {
    case DSG_SEARCH_AIRFLOW:
        // Supply air warmer than the room when cooling, or colder when heating, works against the
        // demand, so more of it is not tried.
        if (heating ? v->supply1 < T : v->supply1 > T)
            return 1;
        v->qv1 = static_cast<float>(floor(n * A + 0.5));
        break;
    case DSG_SEARCH_SUPPLY:
        v->supply1 = static_cast<float>(T);
        break;
    case DSG_SEARCH_INLET:
        // With the mass flow given, the inlet starts at least 1 K from the room and moves away
        // from it. With the outlet given, it starts at the far limit and moves back. Cooling a
        // room at 24 with t_hi 20 starts at 20, the lower of 20 and 23.
        if (!heating)
            v->inlet = byMass ? std::min(t_hi, static_cast<float>(T - 1.0)) : t_lo;
        else
            v->inlet = byMass ? std::max(t_lo, static_cast<float>(T + 1.0)) : t_hi;
        break;
    case DSG_SEARCH_MASSFLOW:
        v->massflow = m_lo;
        break;
    default:
        return 1;
    }
    bool limited = false;
    // Each pass rates the current values, then either stops or takes one step and continues.
    // Falling through the branches means that no step is left.
    for (;;) {
        dsg_capacitytype r;
        memset(&r, 0, sizeof r);
        // A pass that cannot be calculated keeps -1, which is below any demand that gets this far,
        // so the search steps on. If the last pass fails, the caller receives -1 as the capacity.
        double q = -1.0;
        // Each airflow rates the coil at its own chamber pressure: an airflow
        // without an operating point meets nothing.
        const bool point = kind != DSG_SEARCH_AIRFLOW || dsg_first_chamber_point(v, limits, n) == 0;
        if (point &&
            beam_capacity_calc(opcase, v, layout, T, T + offset, rh, room->rle, room->rwi, room->rhe, &r) == 0) {
            const double coil = element ? r.heating_element : state == 0 ? 0.0 : r.group[1].water;
            q = (coil + r.group[1].primary) * n;
        }
        *capacity = static_cast<float>(q);
        if (q >= Q)
            break;
        if (kind == DSG_SEARCH_AIRFLOW) {
            // Rounding the limit up permits one step beyond it: with a maximum of 30.4, 31 is
            // still tried after 30. The check after the loop then answers 1 for it.
            if (ceil(a_hi) > A) {
                A += 1.0;
                v->qv1 = static_cast<float>(n * A);
                continue;
            }
        } else if (kind == DSG_SEARCH_SUPPLY) {
            // The 0.4 margin goes with the 0.5 step, so the last value passes the limit by less
            // than 0.1. With a limit of 30, 29.5 steps to 30 and stops there.
            if (heating && v->supply1 < ts_hi - 0.4f) {
                v->supply1 += 0.5f;
                continue;
            }
            if (!heating && v->supply1 > ts_lo + 0.4f) {
                v->supply1 -= 0.5f;
                continue;
            }
        } else if (kind == DSG_SEARCH_INLET) {
            // Half a step of margin absorbs the rounding error that repeated 0.1 steps build up in
            // a float.
            if (!heating && byMass && v->inlet > t_lo + 0.05f) {
                v->inlet -= 0.1f;
                continue;
            }
            // The inlet must also stay below the given outlet: with an outlet of 17 no further
            // step is taken from 16.5 upwards.
            if (!heating && !byMass && v->inlet < std::min(t_hi - 0.05f, v->outlet - 0.5f)) {
                v->inlet += 0.1f;
                continue;
            }
            if (heating && byMass && v->inlet < t_hi - 0.05f) {
                v->inlet += 0.1f;
                continue;
            }
            if (heating && !byMass && v->inlet > t_lo + 0.05f) {
                v->inlet -= 0.1f;
                continue;
            }
            v->inlet = heating ? t_hi : t_lo;
        } else {
            // The step is 0.001 kg/s per device, so a row of 4 moves by 0.004.
            if (v->massflow < m_hi) {
                v->massflow += static_cast<float>(n * 0.001);
                continue;
            }
            // The last step may lie just above the maximum; setting it back keeps the stored flow
            // in range, while the capacity remains that of the last pass.
            v->massflow = m_hi;
        }
        limited = true;
        break;
    }
    if (kind == DSG_SEARCH_AIRFLOW && (A < a_lo || A > a_hi))
        return 1;
    if (kind == DSG_SEARCH_MASSFLOW && (v->massflow < m_lo || v->massflow > m_hi))
        return 1;
    return limited ? 1 : 0;
}
