// Field limits of one row, the capacity step and the optimisation.
#include "engview/engview_limits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "beams/beam_water_defaults.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "engview/engview_field.h"
#include "engview/engview_recalc.h"
#include "engview/engview_rows.h"
#include "entry/dsg_state.h"
#include "kfactor/qpca_kfactor.h"
#include "readers/dsg_tdcache.h"

namespace engview_limits_detail {

constexpr float kUnset = DSG_VALUES_UNSET;

bool heating()
{
    return dsg_st.opcase != 0;
}

int16_t devices(const ombr_methoddatatype* row)
{
    // A count below 1 is taken as 1, so the per-device divisions in this file never divide by
    // zero.
    const int16_t n = row->layout.nsupply;  // by value: the field is packed
    return n < 1 ? static_cast<int16_t>(1) : n;
}

// The user's limits of a bit of the case's flag word replace the range.
void userLimits(const ombr_methoddatatype* row, int bit, float a, float b, float* lo, float* hi)
{
    // The case picks the flag word, usw for heating and uss for cooling. With the bit clear, the
    // range the caller put in lo and hi stays.
    const int16_t flags = heating() ? row->userlimits.usw : row->userlimits.uss;
    if (flags & bit) {
        *lo = a;
        *hi = b;
    }
}

bool hasCoil(uint8_t state)
{
    // State 3 counts as a coil in cooling but not in heating, so the same row can have water
    // limits in one case and none in the other.
    return heating() ? state == 1 || state == 2 : state != 0;
}

// The total pressure of one device at the airflow by the operating point
// with the airflow given.
int pressureAt(const dsg_valuestype* values, int chamber, float qd, float* dp)
{
    float aq = values->outer_pos, setting = kUnset, dpm = 0.0f;
    // The flow data of the chamber must be loaded before the point is calculated; a failed load
    // gives -1 and leaves dp untouched.
    if (air_flowdata_load(0, chamber == 1 ? 0 : -1, -1, dsg_st.accessory_code, &aq, &setting, kUnset, nullptr) != 0)
        return -1;
    float q = qd;
    return chamber == 1 ? air_point_calc_second(&q, &aq, &setting, dp, &dpm)
                        : air_point_calc(&q, &aq, &setting, dp, nullptr, &dpm);
}

// Turns the ends of the row's airflow range into pressures. A return of 0 with 1 to 9999 means
// that no narrower range applies; -2 refuses the field, and -1 reports a failed point with the
// wide range still in place.
int16_t pressureLimits(ombr_methoddatatype* row, const dsg_valuestype* values, int chamber, float* lo, float* hi)
{
    *lo = 1.0f;
    *hi = 9999.0f;
    if (engview_is_series(row))
        return 0;
    if (values->category40)
        return -2;
    // A damper position within 0.1 of the unset marker counts as not set. With a real setting the
    // wide range stands.
    const bool setting = std::fabs(values->damper_pos - kUnset) > 0.1f;
    if (qpbe_has_aq(dsg_st.params) != 0 || setting)
        return 0;
    float qlo = 0.0f, qhi = 0.0f;
    // The airflow range is for the whole row while the pressure is that of one device: a range of
    // 40 to 120 over 4 devices is evaluated at 10 and 30.
    engview_limit_built(row, values, ENGVIEW_LIMIT_AIRFLOW, chamber, &qlo, &qhi);
    const float n = static_cast<float>(devices(row));
    float dplo = 0.0f, dphi = 0.0f;
    // The limits are replaced only when both ends succeed, and they are rounded inwards: 20.3 to
    // 80.7 becomes 21 to 80, so a whole number at either end still lies within the calculated
    // range.
    if (pressureAt(values, chamber, qlo / n, &dplo) != 0 || pressureAt(values, chamber, qhi / n, &dphi) != 0)
        return -1;
    *lo = std::ceil(dplo);
    *hi = std::floor(dphi);
    return 0;
}

// Returns 1 when the coil's limits were asked for, and 0 without a coil, in which case lo and hi
// keep whatever the caller had in them.
int16_t waterLimits(ombr_methoddatatype* row, const dsg_valuestype* values, engview_limitop op, float* lo, float* hi)
{
    if (!hasCoil(engview_coil_state(row)))
        return 0;
    float flow[2] = {}, inlet[2] = {}, fifth = 0.0f;
    dsg_beam_data_read(&row->userlimits, dsg_st.code, dsg_st.tdclass, dsg_st.opcase, &flow[0], &flow[1], &inlet[0],
                       &inlet[1], &fifth);
    const float n = static_cast<float>(devices(row));
    // The beam data are per device. Flow limits are scaled to the row, so 0.02 to 0.1 with 3
    // devices gives 0.06 to 0.3; temperatures need no scaling, and the outlet calculation takes
    // the unscaled flows.
    if (op == ENGVIEW_LIMIT_WATER_FLOW) {
        *lo = flow[0] * n;
        *hi = flow[1] * n;
    } else if (op == ENGVIEW_LIMIT_WATER_INLET) {
        *lo = inlet[0];
        *hi = inlet[1];
    } else {
        // The outlet temperatures the row reaches between its water flow limits.
        beam_row_capacity_rounded(&row->room, values, dsg_st.opcase, &row->layout, flow[0], flow[1], lo, hi);
    }
    return 1;
}

// Message 9340 under the key pair when v lies more than tolerance outside.
bool outside(ombr_methoddatatype* row, float v, float lo, float hi, float tolerance, const char* cool_key,
             const char* heat_key)
{
    // The limits themselves pass. With a tolerance of 0.05 and a lower limit of 20, 19.96 passes
    // and 19.94 is refused.
    if (v >= lo - tolerance && v <= hi + tolerance)
        return false;
    engview_msg_add(row, cool_key, heat_key, 9340, "Value is out of range");
    return true;
}

} // namespace engview_limits_detail

// Needs the design state of the row already built, since the cases read dsg_st. The return depends
// on the operation: for positions, AQ, boost and water, 1 means the field applies and 0 that it
// does not; for pressure, airflow and temperature, 0 is success and a negative value a refusal or
// failure. Chamber 1 is the second chamber.
int16_t engview_limit_built(ombr_methoddatatype* row, const dsg_valuestype* values, engview_limitop op, int chamber,
                            float* lo, float* hi)
{
    namespace d = engview_limits_detail;
    switch (op) {
    case ENGVIEW_LIMIT_POSITION:
        *lo = values->damper_min;
        *hi = values->damper_max;
        // A damper span of 0.05 or less leaves nothing to adjust, so the field does not apply.
        return std::fabs(*hi - *lo) > 0.05f ? 1 : 0;
    case ENGVIEW_LIMIT_AQ:
        if (qpbe_get_aqpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, lo, hi) < 0)
            return 0;
        return qpbe_has_aq(dsg_st.params) != 0 || engview_is_series(row) ? 1 : 0;
    case ENGVIEW_LIMIT_BOOST:
        qpbe_get_boost_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, lo, hi);
        return engview_is_series(row) ? 1 : 0;
    case ENGVIEW_LIMIT_MINPOS: {
        int16_t flag = 0;
        qpbe_get_minpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &flag, lo, hi);
        return engview_is_series(row) ? 1 : 0;
    }
    case ENGVIEW_LIMIT_CHAMBER_PRESSURE:
        *lo = 0.0f;
        *hi = 99999.0f;
        if (engview_is_series(row) || qpca_has_chamber_pressure(dsg_st.dbh, dsg_st.code, dsg_st.params) <= 0)
            return -2;
        // The last two digits of the method decide, so 1289 would match.
        if (row->method % 100 == 89) {
            // A coil diffuser's chamber: its nozzle data end with the
            // static pressure range of the chamber.
            float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (dsg_attr3686(f) == 0) {
                *lo = f[2];
                *hi = f[3];
            }
        }
        // Applied last, so that the user's limits win over both the default and the nozzle range.
        d::userLimits(row, 4, row->userlimits.uc1, row->userlimits.uc2, lo, hi);
        return 0;
    case ENGVIEW_LIMIT_PRESSURE:
        return d::pressureLimits(row, values, chamber, lo, hi);
    case ENGVIEW_LIMIT_AIRFLOW: {
        const float p1 = chamber == 1 ? values->outer_pos2 : values->outer_pos;
        const float p2 = chamber == 1 ? values->inner_pos2 : values->inner_pos;
        *lo = 0.0f;
        *hi = 500.0f;
        beam_airflow_range(values, dsg_st.accessory_code, 0, p1, p2, d::devices(row), &row->userlimits, lo, hi, 0);
        return 0;
    }
    case ENGVIEW_LIMIT_TEMPERATURE: {
        // The product's supply-air range of the chamber at the room
        // temperature of the case; the user's limits replace it.
        *lo = 0.0f;
        *hi = 50.0f;
        const float room = d::heating() ? row->room.rtw : row->room.rts;
        const auto limits = chamber == 1 ? dsg_supply_temp_limits_alt : dsg_supply_temp_limits;
        limits(&row->userlimits, dsg_st.code, dsg_st.tdclass, dsg_st.kind, dsg_st.opcase, room, lo, hi);
        return 0;
    }
    case ENGVIEW_LIMIT_WATER_FLOW:
    case ENGVIEW_LIMIT_WATER_INLET:
    case ENGVIEW_LIMIT_WATER_TEMP:
        return d::waterLimits(row, values, op, lo, hi);
    case ENGVIEW_LIMIT_NONE:
        break;
    }
    return 0;
}

int16_t engview_limit(ombr_methoddatatype* row, engview_limitop op, int16_t selector, int chamber, float* lo,
                      float* hi)
{
    if (row == nullptr || lo == nullptr || hi == nullptr)
        return -1;
    dsg_valuestype values{};
    // A negative result is a failure. Only a result of 0 obliges this function to release the
    // state; any positive one is left as it was found.
    const int16_t built = engview_design_state(row, engview_case_method(row, selector), &values);
    if (built < 0)
        return -1;
    const int16_t rc = engview_limit_built(row, &values, op, chamber, lo, hi);
    // The release follows the limit calculation because that reads the built state.
    if (built == 0)
        engview_design_state_release();
    return rc;
}

// Checks the inputs in turn, then calculates the capacity and writes the results to the first
// device record. The first value out of range adds its message and returns -1 before any result is
// written.
int16_t engview_capacity_step(ombr_methoddatatype* row, dsg_valuestype* values, gwarray*)
{
    namespace d = engview_limits_detail;
    const bool h = d::heating();
    float lo = 0.0f, hi = 0.0f;
    engview_limit_built(row, values, ENGVIEW_LIMIT_TEMPERATURE, 0, &lo, &hi);
    if (d::outside(row, values->supply1, lo, hi, 0.0f, "BT1", "BT5"))
        return -1;
    if (!engview_single_chamber(row) && !engview_is_series(row)) {
        engview_limit_built(row, values, ENGVIEW_LIMIT_TEMPERATURE, 1, &lo, &hi);
        if (d::outside(row, values->supply2, lo, hi, 0.0f, "BV1", "BV5"))
            return -1;
    }
    const uint8_t state = engview_coil_state(row);
    if (state != 0 && !(h && state == 3)) {
        // The result is tested because without limits lo and hi would still hold the supply
        // temperature range from the checks above.
        if (d::waterLimits(row, values, ENGVIEW_LIMIT_WATER_INLET, &lo, &hi) != 1)
            return -1;
        if (d::outside(row, values->inlet, lo, hi, 0.05f, "BT2", "BT6"))
            return -1;
        // Only the given water quantity is checked, either mass flow or outlet temperature. The
        // mass flow is compared as a row total, as waterLimits has scaled its limits.
        if (values->massflow_given) {
            d::waterLimits(row, values, ENGVIEW_LIMIT_WATER_FLOW, &lo, &hi);
            if (d::outside(row, values->massflow, lo, hi, 0.0005f, "BQ2", "BQ6"))
                return -1;
        } else {
            d::waterLimits(row, values, ENGVIEW_LIMIT_WATER_TEMP, &lo, &hi);
            if (d::outside(row, values->outlet, lo, hi, 0.05f, "BT3", "BT7"))
                return -1;
        }
    }
    // An estimated near-ceiling temperature follows the inlet water
    // temperature just checked, not the one the row was last designed with.
    dsg_row_adjust_offsets(dsg_st.opcase, &row->room, values->inlet);
    const dsg_roomdatatype& room = row->room;
    const double t_room = h ? room.rtw : room.rts;
    // The air at the device is the room temperature plus the near-ceiling offset: 24 with an
    // offset of 1.5 gives 25.5. It is read after the adjustment above, which can change the
    // offset.
    const double t_device = h ? room.rtw + room.rdw : room.rts + room.rds;
    dsg_capacitytype r{};
    const int16_t rc = beam_capacity_calc(dsg_st.opcase, values, &row->layout, t_room, t_device, h ? room.rrw : room.rrs,
                                          room.rle, room.rwi, room.rhe, &r);
    const float n = static_cast<float>(d::devices(row));
    dsg_devicetype* dev = &row->beamrows[0];
    const char* const temps[2][3] = {{"BT3", "BT4", "BTA"}, {"BT7", "BT8", "BT9"}};
    const char* const caps[2][6] = {{"BP1", "BP3", "BP4", "BP2", "B3P", "B4P"}, {"BP5", "BP8", "BP9", "BP6", "B8P", "B9P"}};
    // Maps the key columns to the result groups: column 0 takes group 1, so in cooling the normal
    // outlet temperature goes to BT3, its primary capacity to BP1 and its water capacity to BP2.
    // Capacities are multiplied by the device count, temperatures are not.
    const int group[3] = {1, 2, 0};  // normal, boost, minimum
    for (int i = 0; i < 3; ++i) {
        engview_set(dev, temps[h][i], r.t_water_out[group[i]]);
        engview_set(dev, caps[h][i], r.group[group[i]].primary * n);
        engview_set(dev, caps[h][3 + i], r.group[group[i]].water * n);
    }
    engview_set(dev, "BP7", r.heating_element * n);
    engview_set(dev, h ? "BQ6" : "BQ2", r.massflow * n);
    engview_set(dev, h ? "BD7" : "BD3", r.dp);
    engview_fd.saved = *values;
    return rc;
}

// Each refusal adds a text to the row and returns 0, leaving the row's values as they were, so a
// caller cannot tell a refusal from success by the return value.
int16_t engview_optimise(ombr_methoddatatype* row, dsg_valuestype* values, gwarray* messages)
{
    namespace d = engview_limits_detail;
    const int16_t v = engview_fd.opt_variable;
    const uint8_t state = engview_coil_state(row);
    const bool h = d::heating();
    if (engview_is_series(row)) {
        engview_row_text_add(row, messages, 9368, "Optimization isn't allowed with Zunt for Pelmo beam.");
        return 0;
    }
    if ((v == 3 || v == 4) && (state == 0 || (h && state == 3))) {
        engview_row_text_add(row, messages, 9346, "Water optimazion can't be done without coil.");
        return 0;
    }
    if ((v == 1 || v == 2) && values->category40) {
        engview_row_text_add(row, messages, 9348, "Airflow optimization isn't allowed on passive beams");
        return 0;
    }
    if (v == 1 && (values->mode1 != 0 || qpbe_has_aq(dsg_st.params) != 0)) {
        engview_row_text_add(row, messages, 9350, "Airflow optimization isn't allowed on VOJ beams.");
        return 0;
    }
    // An estimated near-ceiling temperature itself follows the inlet water temperature, so the
    // inlet cannot be varied against a fixed room condition.
    if (v == 3 && (h ? row->room.rcw : row->room.rcs) == 1) {
        engview_row_text_add(row, messages, 9384,
                             "Inlet temperature optimization isn't allowed with estimated near ceiling temperature "
                             "calculation.");
        return 0;
    }
    float capacity = 0.0f;
    // A result of 1 only adds a notice; the values are still written to the row below.
    if (beam_design_row_check(&row->room, &row->layout, &row->userlimits, values, &capacity, v, 0) == 1)
        engview_row_text_add(row, messages, 9352, "Optimal value is out of operation range.");
    dsg_devicetype* dev = &row->beamrows[0];
    engview_set(dev, h ? "BQ5" : "BQ1", values->qv1);
    // No device factor here, unlike the capacity step: this mass flow is already the row total,
    // the quantity that step compares with scaled limits.
    engview_set(dev, h ? "BQ6" : "BQ2", values->massflow);
    engview_set(dev, h ? "BT5" : "BT1", values->supply1);
    engview_set(dev, h ? "BT6" : "BT2", values->inlet);
    engview_fd.saved = *values;
    return 0;
}
