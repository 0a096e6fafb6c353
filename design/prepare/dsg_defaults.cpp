// Default design values of beams, panels, mixing diffusers and
// displacement units.
#include "prepare/dsg_defaults.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "beams/beam_flow_limits.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_zunt.h"
#include "capacity/dsg_row_parts.h"
#include "coil/dsg_values.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "beams/beam_water_defaults.h"
#include "readers/dsg_tdcache.h"

namespace dsg_defaults_detail {

using dsg_row_parts::BeamPart;
using dsg_row_parts::PanelPart;

constexpr float kUnset = DSG_VALUES_UNSET;
// The one pressure at which the beam defaults are worked out: for both chambers of a standard beam
// and for the duct of a Zunt beam.
constexpr float kChamberPressure = 100.0f;
constexpr float kCoolingSupply = 18.0f;
constexpr float kHeatingSupply = 25.0f;
constexpr int8_t kNoSecondChamber = -1; // 255 in the mode byte

// The row is picked by modulerow and points into the caller's block, so writes through it change
// the block directly. An index outside the array gives null, and the defaults then leave the block
// alone.
dsg_devicetype* currentRow(ombr_methoddatatype* block)
{
    if (!block || block->modulerow < 0 || block->modulerow >= OMBR_BEAM_ROWS)
        return nullptr;
    return &block->beamrows[block->modulerow];
}

// Panel rows are a separate array with their own limit, so the same modulerow is checked against
// OMBR_PANEL_ROWS here.
dsg_panelrowtype* currentPanel(ombr_methoddatatype* block)
{
    if (!block || block->modulerow < 0 || block->modulerow >= OMBR_PANEL_ROWS)
        return nullptr;
    return &block->panelrows[block->modulerow];
}

float flowsumMin()
{
    float q = 0.0f;
    // The float lies inside a larger buffer; memcpy reads it without relying on its alignment.
    std::memcpy(&q, dsg_st.flowsum + 6, sizeof q);
    return q;
}

// The other part's modes, airflows, AQ position and pressures.
void copyPart(const BeamPart& from, const BeamPart& to)
{
    // The supply temperatures and flag1 are not copied: beamDefaults sets them afterwards to suit
    // the receiving part.
    to.mode1.set(from.mode1.get());
    to.mode2.set(from.mode2.get());
    to.q1.set(from.q1.get());
    to.r1.set(from.r1.get());
    to.q3.set(from.q3.get());
    to.aq.set(from.aq.get());
    to.d1.set(from.d1.get());
    to.e1.set(from.e1.get());
    to.d2.set(from.d2.get());
    to.e2.set(from.e2.get());
    to.d4.set(from.d4.get());
}

// Fills the airflow from the first source that works: the operating point's airflow, a calculation
// at the chamber pressure, or the product's lower limit. The second chamber's fields are written
// only when twochamber is set.
void standardAirflow(ombr_methoddatatype* block, const BeamPart& p)
{
    const int16_t count = block->layout.nsupply;
    if (block->operatingpoint.airflowflag) {
        // The operating point gives an airflow per device: 3 devices at 20 make 60, and a second
        // chamber gets the same 60.
        const float q = static_cast<float>(count) * block->operatingpoint.airflow;
        p.q1.set(q);
        p.d1.set(kChamberPressure);
        if (dsg_st.twochamber) {
            p.r1.set(q);
            p.e1.set(kChamberPressure);
        }
        return;
    }
    float q1 = 0.0f, q2 = 0.0f, dp1 = 0.0f, dp2 = 0.0f;
    if (dsg_point_calc_both(kChamberPressure, kChamberPressure, count, &q1, &q2, &dp1, &dp2) == 0) {
        // dsg_point_calc_both has already multiplied by count, so the airflows go in as they are.
        p.q1.set(q1);
        p.d2.set(dp1);
        p.d1.set(kChamberPressure);
        if (dsg_st.twochamber) {
            p.r1.set(q2);
            p.e2.set(dp2);
            p.e1.set(kChamberPressure);
        }
        return;
    }
    // The operating point failed: the product's smallest airflow per device.
    float lo = 0.0f, hi = 0.0f;
    beam_flow_limits_aq(nullptr, 0, p.aq.get(), 0.0f, &lo, &hi, 0);
    // The total is rounded down, not the value per device: 4 devices at 5.3 give 21.2 and so 21.
    p.q1.set(std::floor(static_cast<float>(count) * lo));
    if (dsg_st.twochamber) {
        lo = hi = 0.0f;
        beam_flow_limits_min(nullptr, 0, p.aq.get(), 0.0f, &lo, &hi, 0);
        p.r1.set(std::floor(static_cast<float>(count) * lo));
    }
}

// Works out the airflows first and writes to the row only when that succeeds. On failure the row
// keeps the modes that beamDefaults set just before, and both damper positions stay as they were.
void zuntAirflow(ombr_methoddatatype* block, const BeamPart& p, const BeamPart& other)
{
    float aq = p.aq.get(), wuk = p.c4.get();
    // Cooling and heating share the damper positions, so those of an already designed other part
    // take precedence over this part's own.
    if (other.flag1.get() > 0) {
        aq = other.aq.get();
        wuk = other.c4.get();
    }
    // The boost position is read at the WUK adjustment kept: the one the
    // design dialog opens on and keeps on OK.
    float low = 0.0f, high = 0.0f;
    qpbe_get_boost_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &low, &high);
    wuk = dsg_zunt_kept_wuk(low, high, wuk);
    float q[3] = {}, dp[3] = {}, parts[2] = {};
    if (dsg_zunt_airflows(kChamberPressure, aq, wuk, q, dp, parts) != 0)
        return;
    const float n = static_cast<float>(block->layout.nsupply);
    // Designed by the duct's static pressure (mode 8): the row keeps that
    // pressure and the nozzles' and the boost path's parts of the damper's
    // airflow at it, as the design dialog and the row check keep them.
    p.mode1.set(8);
    p.mode2.set(kNoSecondChamber);
    // The results are per device and the row holds totals, hence the factor n. q1 and r1 are the
    // two parts of the airflow at the aq position, and q3 is the airflow at the WUK position of
    // operation mode 1.
    p.q1.set(n * parts[0]);
    p.r1.set(n * parts[1]);
    p.q3.set(n * q[2]);
    p.d2.set(dp[0]);
    p.e2.set(dp[1]);
    p.d4.set(kChamberPressure);
    // The positions go into both parts to keep them equal, so working out one part's defaults also
    // changes the other part's aq and c4.
    for (const BeamPart* part : {&p, &other}) {
        part->aq.set(aq);
        part->c4.set(wuk);
    }
    float dpm[3] = {};
    // This call takes the airflows per device, not the totals just stored. If it fails, d1, e1 and
    // dpm_min keep their earlier values.
    if (air_dpm_three(q[0], q[1], q[2], &dpm[0], &dpm[1], &dpm[2]) == 0) {
        p.d1.set(dpm[0]);
        p.e1.set(dpm[1]);
        p.dpm_min.set(dpm[2]);
    }
}

// Shared by cooling and heating, with heating choosing which part of the row is filled and which
// is the other. The modes are reset before the airflow is chosen because copyPart and zuntAirflow
// may replace them.
void beamDefaults(ombr_methoddatatype* block, bool heating)
{
    dsg_devicetype* row = currentRow(block);
    if (!row)
        return;
    const BeamPart p = dsg_row_parts::beamPart(*row, heating);
    const BeamPart other = dsg_row_parts::beamPart(*row, !heating);
    for (const auto& level : p.level)
        level.set(0.0f);
    p.mode1.set(0);
    p.mode2.set(kNoSecondChamber);
    // With bsw set and the other part designed, its air values are taken over, for a Zunt beam as
    // well; nothing is calculated then.
    if (row->bsw && other.flag1.get() > 0)
        copyPart(other, p);
    else if (!dsg_st.zunt_series)
        standardAirflow(block, p);
    else
        zuntAirflow(block, p, other);
    const float supply = heating ? kHeatingSupply : kCoolingSupply;
    p.t1.set(supply);
    p.v1.set(supply);
    // Marks this part as designed. A later call for the opposite part finds the mark through
    // other.flag1 and may take over these values.
    p.flag1.set(1);
}

void beamWater(ombr_methoddatatype* block, bool heating, int16_t opcase)
{
    dsg_devicetype* row = currentRow(block);
    if (!row)
        return;
    const BeamPart p = dsg_row_parts::beamPart(*row, heating);
    // The old values are cleared before the lookup, so a failed lookup leaves zeros and flag2 as
    // it was.
    p.t2.set(0.0f);
    p.t3.set(0.0f);
    p.q2.set(0.0f);
    int16_t user = 0;
    float inlet = 0.0f, outlet = 0.0f, flow = 0.0f;
    if (dsg_water_defaults(dsg_st.code, dsg_st.tdclass, block, opcase, &user, &inlet, &outlet, &flow) != 0)
        return;
    p.t2.set(inlet);
    p.t3.set(outlet);
    p.q2.set(flow);
    const uint8_t flags = p.flags.get();
    // Only the lowest bit follows user and the other bits are kept: 6 becomes 7 with user set, and
    // 7 becomes 6 without.
    p.flags.set(static_cast<uint8_t>(user ? flags | 1 : flags & ~1));
    p.flag2.set(1);
}

// The panel's airflow of one kind per device: the operating point's when
// given, else the product's smallest.
float panelAirflow(const ombr_methoddatatype* block, bool second_product, bool second_cache)
{
    if (block->operatingpoint.airflowflag)
        return block->operatingpoint.airflow;
    float lo = 0.0f, hi = 0.0f;
    const char* code = second_product ? dsg_st.code2 : dsg_st.code;
    const char* params = second_product ? dsg_st.params2 : dsg_st.params;
    // Product and cache are chosen separately: panelAir asks for the second product with the first
    // cache for heating supply air, and with the second cache for exhaust air.
    const int found = second_cache ? dsg_qv_range_cached_b(dsg_st.tdclass, code, params, &lo, &hi)
                                   : dsg_qv_range_cached(dsg_st.tdclass, code, params, &lo, &hi);
    // A failed lookup gives an airflow of 0 rather than an error, so the caller stores 0.
    return found == 0 ? lo : 0.0f;
}

void panelAir(ombr_methoddatatype* block, bool heating)
{
    dsg_panelrowtype* row = currentPanel(block);
    if (!row)
        return;
    const PanelPart p = dsg_row_parts::panelPart(*row, heating);
    // The smallest airflow decides whether the panel has air at all. At 0.05 or less both modes
    // become -1 and q1 and r1 are not touched, but the supply temperature and flag1 are still set.
    const bool air = flowsumMin() > 0.05f;
    p.mode1.set(air ? 0 : kNoSecondChamber);
    p.mode2.set(air ? 0 : kNoSecondChamber);
    if (air) {
        // Supply and exhaust have their own device counts: 4 supply and 2 exhaust devices at 10
        // each give 40 and 20.
        p.q1.set(static_cast<float>(block->layout.nsupply) * panelAirflow(block, heating, false));
        p.r1.set(static_cast<float>(block->layout.nexhaust) * panelAirflow(block, true, true));
    }
    p.t1.set(heating ? kHeatingSupply : kCoolingSupply);
    p.flag1.set(1);
}

void panelWater(ombr_methoddatatype* block, bool heating, int16_t opcase)
{
    dsg_panelrowtype* row = currentPanel(block);
    if (!row)
        return;
    const PanelPart p = dsg_row_parts::panelPart(*row, heating);
    // A designed water part keeps its values: a panel's flow in kg/s is
    // mostly below 0.1, so only a part without any flow is filled again.
    if (p.flag2.get() > 0 && p.q2.get() > 0.0f)
        return;
    int16_t user = 0;
    float inlet = 0.0f, outlet = 0.0f, flow = 0.0f;
    // Unlike beamWater, nothing is cleared beforehand, so a failed lookup leaves the panel's old
    // water values in place.
    if (dsg_water_defaults(dsg_st.code, dsg_st.tdclass, block, opcase, &user, &inlet, &outlet, &flow) != 0)
        return;
    p.t2.set(inlet);
    p.t3.set(outlet);
    p.q2.set(flow);
    uint8_t flags = p.flags.get();
    flags = static_cast<uint8_t>(user ? flags | 1 : flags & ~1);
    // The flags must not end up 0: old flags of 0 or 1 without user would give 0, and 4 is stored
    // instead.
    p.flags.set(flags == 0 ? uint8_t(4) : flags);
    p.flag2.set(1);
}

} // namespace dsg_defaults_detail

void dsg_beam_cooling_defaults(ombr_methoddatatype* block)
{
    dsg_defaults_detail::beamDefaults(block, false);
}

void dsg_beam_heating_defaults(ombr_methoddatatype* block)
{
    dsg_defaults_detail::beamDefaults(block, true);
}

void dsg_beam_water_defaults(ombr_methoddatatype* block)
{
    dsg_defaults_detail::beamWater(block, false, 0);
}

// opcase only steers the water lookup; the heating part is filled whatever its value.
void dsg_beam_heating_water_defaults(ombr_methoddatatype* block, int16_t opcase)
{
    dsg_defaults_detail::beamWater(block, true, opcase);
}

// Works on the block's single mixing record, so modulerow plays no part. The block is used without
// a null check and must be valid.
void dsg_mixing_cooling_defaults(ombr_methoddatatype* block)
{
    dsg_mixingdatatype& m = block->mixing;
    const float q = block->operatingpoint.airflowflag ? block->operatingpoint.airflow
                                                      : dsg_defaults_detail::flowsumMin();
    // The airflow is per device and the record holds the total: 6 devices at 15 give 90.
    m.mqs = static_cast<float>(block->layout.nsupply) * q;
    m.mts = dsg_defaults_detail::kCoolingSupply;
    m.summerflag = 1;
}

void dsg_mixing_heating_defaults(ombr_methoddatatype* block)
{
    dsg_mixingdatatype& m = block->mixing;
    const float q = block->operatingpoint.airflowflag ? block->operatingpoint.airflow
                                                      : dsg_defaults_detail::flowsumMin();
    m.mqw = static_cast<float>(block->layout.nsupply) * q;
    m.mtw = dsg_defaults_detail::kHeatingSupply;
    m.winterflag = 1;
}

// Takes the smallest airflow from the design record even when the block has an operating point,
// unlike the mixing defaults.
void dsg_displacement_cooling_defaults(ombr_methoddatatype* block)
{
    dsg_displacementdatatype& d = block->displacement;
    d.dqs = static_cast<float>(block->layout.nsupply) * dsg_defaults_detail::flowsumMin();
    d.dts = dsg_defaults_detail::kCoolingSupply;
    d.summerflag = 1;
}

void dsg_displacement_heating_defaults(ombr_methoddatatype* block)
{
    dsg_displacementdatatype& d = block->displacement;
    d.dqw = static_cast<float>(block->layout.nsupply) * dsg_defaults_detail::flowsumMin();
    d.dtw = dsg_defaults_detail::kHeatingSupply;
    d.winterflag = 1;
}

void dsg_airflow_device_defaults(ombr_methoddatatype* block, int16_t opcase)
{
    namespace d = dsg_defaults_detail;
    dsg_displacementdatatype& r = block->displacement;
    // A new row opens on a design its range check accepts: the airflow of
    // the operating point when given, else the device's smallest. An airflow
    // the row already holds (typed in the engineer view) stays.
    const float q = static_cast<float>(block->layout.nsupply) *
                    (block->operatingpoint.airflowflag ? block->operatingpoint.airflow : d::flowsumMin());
    // Case 0 is cooling and every other case heating. The flag is only read here, so until
    // something else sets it, each call puts the temperature back to 18 while a positive airflow
    // stays.
    if (opcase == 0 && !r.summerflag) {
        r.dts = d::kCoolingSupply;
        if (!(r.dqs > 0.0f))
            r.dqs = q;
    }
    // The same rule for heating, with its own flag and airflow, so filling one season never
    // changes the other.
    if (opcase != 0 && !r.winterflag) {
        r.dtw = d::kHeatingSupply;
        if (!(r.dqw > 0.0f))
            r.dqw = q;
    }
}

void dsg_panel_air_cooling_defaults(ombr_methoddatatype* block)
{
    dsg_defaults_detail::panelAir(block, false);
}

void dsg_panel_air_heating_defaults(ombr_methoddatatype* block)
{
    dsg_defaults_detail::panelAir(block, true);
}

void dsg_panel_water_cooling_defaults(ombr_methoddatatype* block)
{
    dsg_defaults_detail::panelWater(block, false, 0);
}

void dsg_panel_water_heating_defaults(ombr_methoddatatype* block, int16_t opcase)
{
    dsg_defaults_detail::panelWater(block, true, opcase);
}

// Loads the flow data once, then calculates each chamber at its own pressure. The results may be
// used only when 0 is returned: after a failure in the second chamber, airflow1 still holds the
// value for one device.
int dsg_point_calc_both(float pressure_a, float pressure_b, int16_t count, float* airflow1, float* airflow2,
                        float* value1, float* value2)
{
    if (!airflow1 || !airflow2 || !value1 || !value2)
        return -1;
    float position = dsg_defaults_detail::kUnset, setting = dsg_defaults_detail::kUnset;
    // For this kind the calculation starts from the upper adjustment limit; if the limits cannot
    // be read, the setting stays unset.
    if (dsg_st.kind == DSG_KIND_DIFFUSER_COIL) {
        float lo = 0.0f, hi = 0.0f;
        if (dsg_outer_adj_limits(dsg_st.code, dsg_st.tdclass, dsg_st.params, &lo, &hi) == 0)
            setting = hi;
    }
    int rc = air_flowdata_load(2, dsg_st.twochamber ? 2 : -1, -1, "", &position, &setting,
                               dsg_defaults_detail::kUnset, nullptr);
    if (rc != 0)
        return rc;
    // The calculation takes its inputs by address, so it gets copies; the second chamber then
    // starts again from the loaded position and setting.
    float aq = position, set = setting, dpm = pressure_a;
    *airflow1 = 0.0f;
    rc = air_point_calc(airflow1, &aq, &set, value1, nullptr, &dpm);
    if (rc != 0)
        return rc;
    *airflow2 = 0.0f;
    // With a single chamber airflow2 is returned as 0 and value2 is left as the caller set it.
    if (dsg_st.twochamber) {
        aq = position;
        set = setting;
        dpm = pressure_b;
        rc = air_point_calc_second(airflow2, &aq, &set, value2, &dpm);
        if (rc != 0)
            return rc;
    }
    *airflow1 *= static_cast<float>(count);
    *airflow2 *= static_cast<float>(count);
    return 0;
}

// Runs the same calculation at three damper positions: aqpos, then the WUK adjustment for
// operation modes 0 and 1. Results are per device and complete only when 0 is returned, since an
// error in a later run leaves the earlier entries filled.
int dsg_zunt_airflows(float pressure, float aqpos, float wuk, float airflow[3], float dp[3], float parts[2])
{
    if (!airflow || !dp || !parts)
        return -1;
    const float positions[3] = {aqpos, qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(0, wuk),
                                qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(1, wuk)};
    const float none = dsg_defaults_detail::kUnset;
    for (int i = 0; i < 3; ++i) {
        // Each position needs its own load, which must come before the calculation that uses it.
        int rc = air_flowdata_load(8, -1, -1, "", &positions[i], &none, none, nullptr);
        if (rc != 0)
            return rc;
        // Set again for each run because the calculation receives it by address and could change
        // it.
        float dpst = pressure, nozzle = 0.0f, boost = 0.0f;
        airflow[i] = 0.0f;
        dp[i] = 0.0f;
        rc = air_zunt_divided_airflows(&airflow[i], &dp[i], &dpst, &nozzle, &boost);
        if (rc != 0)
            return rc;
        // The split into nozzle and boost airflow is kept only for the run at aqpos.
        if (i == 0) {
            parts[0] = nozzle;
            parts[1] = boost;
        }
    }
    return 0;
}

float dsg_zunt_kept_wuk(float low, float high, float wuk)
{
    const float boost = qpbe_zunt_pelmo_wuk_to_boost_adj(low, high, wuk);
    // The 0.05 margin absorbs rounding in the conversion: with limits 2.0 and 5.0, a boost of 5.04
    // keeps wuk and 5.1 does not. Outside the limits on either side, the result is the WUK value
    // of the lower limit, not of the nearer one.
    if (boost < low - 0.05f || boost > high + 0.05f)
        return qpbe_zunt_pelmo_boost_to_wuk_adj(low, high, low);
    return wuk;
}
