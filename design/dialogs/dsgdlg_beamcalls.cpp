// The design core's beam calculations as the beam design dialogs call them.
#include "dialogs/dsgdlg_beamcalls.h"

#include <cmath>
#include <cstring>
#include <cwchar>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "beams/beam_flow_limits.h"
#include "beams/beam_water_defaults.h"
#include "beams/nozzle_beam.h"
#include "beams/nozzle_table.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "kfactor/qpca_kfactor.h"
#include "params/dsg_partext.h"
#include "readers/dsg_tdcache.h"
#include "room/room_person.h"

namespace dsgdlg_beamcalls_detail {

int point_core(const dsgdlg_flowkeytype* key, float* airflow, float* aqpos, float* opening, float* dp, float* pst)
{
    if (air_flowdata_load(key->mode, key->mode2, key->boost, key->code, aqpos, opening, key->extra, key->limits) != 0)
        return -1;
    // The chamber static pressure is the point's measuring pressure in every
    // mode, the one the row stores and the views show: given in mode 2 (the
    // airflow follows) and with the airflow of an AQ beam (its opening
    // follows), computed from the airflow otherwise. The duct's static
    // pressure ahead of the device is another quantity. An airflow device
    // (a damper, a unit) has no chamber.
    float* chamber = dsg_st.kind == DSG_KIND_AIRFLOW ? nullptr : pst;
    return air_point_calc(airflow, aqpos, opening, dp, nullptr, chamber) == 0 ? 0 : -1;
}

int sound_core(float airflow, float dp, float* lpa, float* nr, float* nc)
{
    qpca_lwspectrumtype lw{};
    return air_sound_calc(airflow, dp, lpa, nr, nc, &lw) == 0 ? 0 : -1;
}

// The user's airflow limits replace the product's range only when the
// current case has them switched on.
int16_t range_flags(const dsg_userlimitstype* limits)
{
    const int16_t flags = limits == nullptr ? 0 : dsg_st.opcase == 0 ? limits->uss : limits->usw;
    return static_cast<int16_t>(flags & 2 ? DSG_RANGE_USER : 0);
}

// An airflow device (a damper, a unit, a module) has no length to scale a
// per-metre range by: its range is that of its own flow data, the range the
// design's range check holds it to. False for a beam or with the user's
// limits on.
bool airflow_device_range(const dsg_userlimitstype* limits, float* lowest, float* highest)
{
    if (dsg_st.kind != DSG_KIND_AIRFLOW || range_flags(limits) != 0)
        return false;
    *lowest = *highest = 0.0f;
    dsg_qv_range_cached(dsg_st.tdclass, dsg_st.code, dsg_st.params, lowest, highest);
    return true;
}

// A coil device has no airflow per metre of length: its range is that of
// its nozzles at the values' setting, the range its row is read in. False
// for a beam or with the user's limits on.
bool coil_device_range(const dsg_valuestype* values, const dsg_userlimitstype* limits, float* lowest, float* highest)
{
    if (dsg_st.kind != DSG_KIND_DIFFUSER_COIL || range_flags(limits) != 0)
        return false;
    beam_airflow_range(values, dsg_st.accessory_code, 0, values->outer_pos, values->inner_pos, 1, limits, lowest,
                       highest, 0);
    return true;
}

void device_range_core(const dsg_valuestype* values, const dsg_userlimitstype* limits, float* lowest, float* highest)
{
    if (!airflow_device_range(limits, lowest, highest) && !coil_device_range(values, limits, lowest, highest))
        beam_airflow_range_by_length(dsg_st.accessory_code, lowest, highest, limits, range_flags(limits));
}

// Interactive: the dialog tells when the AQ opening cannot narrow the range.
void row_range_core(const dsg_valuestype* values, int16_t count, const dsg_userlimitstype* limits, float* lowest,
                    float* highest)
{
    if (airflow_device_range(limits, lowest, highest)) {
        *lowest = std::floor(count * *lowest);
        *highest = std::ceil(count * *highest);
        return;
    }
    beam_airflow_range(values, dsg_st.accessory_code, 0, values->outer_pos, values->inner_pos, count, limits, lowest,
                       highest, 1);
}

// The dialog's optimisation, driven by the user: a limit that cannot be
// narrowed is told.
int16_t row_check_core(const dsg_roomdatatype* room, const dsg_layouttype* layout, const dsg_userlimitstype* limits,
                       dsg_valuestype* values, float* capacity, int16_t kind)
{
    return beam_design_row_check(room, layout, limits, values, capacity, kind, 1);
}

// The product's parameters with the design tags of the key and the opening:
// false when they do not fit.
bool tagged_params(const dsgdlg_flowkeytype* key, float opening, char (&text)[DSG_PARAMS_SIZE])
{
    std::memcpy(text, dsg_st.params, sizeof text);
    text[sizeof text - 1] = '\0';
    return dsg_params_add_tags(text, sizeof text, -1.0f, opening, key->extra, key->boost) == 0;
}

int split_core(const dsgdlg_flowkeytype* key, float opening, float aqpos, float total, float* nozzle, float* aq)
{
    char text[DSG_PARAMS_SIZE];
    if (!tagged_params(key, opening, text))
        return -1;
    return qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, text, aqpos, total, nozzle, aq) == 0 ? 0 : -1;
}

int unsplit_core(const dsgdlg_flowkeytype* key, float opening, float aqpos, float nozzle, float* total, float* aq)
{
    char text[DSG_PARAMS_SIZE];
    if (!tagged_params(key, opening, text))
        return -1;
    return qpbe_get_aq_airflows(dsg_st.dbh, dsg_st.code, text, aqpos, nozzle, total, aq) == 0 ? 0 : -1;
}

int aq_limits_core(float* lowest, float* highest)
{
    if (qpbe_has_aq(dsg_st.params) == 0)
        return 0;
    qpbe_get_aqpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, lowest, highest);
    return 1;
}

// An airflow device has no coil, whatever its parameters say: no water to
// give or check.
int coil_state_core(void)
{
    if (dsg_st.kind == DSG_KIND_AIRFLOW)
        return 0;
    return hbn_get_beam_coil_state(dsg_st.params);
}

void beam_data_core(const dsg_userlimitstype* limits, int16_t opcase, float* data)
{
    dsg_beam_data_read(limits, dsg_st.code, dsg_st.tdclass, opcase, &data[0], &data[1], &data[2], &data[3], &data[4]);
}

int chamber_pressure_core(void)
{
    return qpca_has_chamber_pressure(dsg_st.dbh, dsg_st.code, dsg_st.params) > 0 ? 1 : 0;
}

int row_limits_core(float room, float device)
{
    return dsg_recommended_range_check(dsg_st.category, dsg_st.code, dsg_st.tdclass, dsg_st.opcase, room, device);
}

int nozzle_table_core(void)
{
    return nozzle_table_load() == 0 ? 0 : -1;
}

// The table's own message on failure, cut to the dialog's 80 characters.
int nozzle_search_core(float airflow, float pressure, wchar_t* text)
{
    if (nozzle_calc(airflow, pressure, DSG_VALUES_UNSET) == 0)
        return 0;
    std::wcsncpy(text, nozzle_table_error_text(), 79);
    text[79] = L'\0';
    return -1;
}

int nozzle_choose_core(void)
{
    if (nozzle_select(-1) != 0)
        return -1;
    return nozzle_count();
}

int aq_for_airflow_core(float airflow, float dp, float opening, float* aqpos)
{
    return qpbe_get_aq_by_qvdp(dsg_st.dbh, dsg_st.code, dsg_st.params, airflow, dp, opening, aqpos) == 0 ? 0 : -1;
}

int ceiling_data_core(void)
{
    float slope = 0.0f, offset = 0.0f;
    return beam_techdata_attr1315(dsg_st.dbh, dsg_st.code, dsg_st.params, &slope, &offset) == 1 ? 1 : 0;
}

// Interactive: the dialog tells when the AQ opening cannot narrow the limits.
void limits_core(const dsg_userlimitstype* limits, int16_t flags, float aqpos, float opening, float* lowest,
                 float* highest)
{
    beam_flow_limits_aq(limits, flags, aqpos, opening, lowest, highest, 1);
}

int chamber_pressures_core(float* lowest, float* highest)
{
    float attr[4] = {};
    if (dsg_attr3686(attr) != 0)
        return -1;
    *lowest = attr[2];
    *highest = attr[3];
    return 0;
}

int nozzle_minimum_core(int16_t induction, float airflow)
{
    return beam_nozzle_min_airflow_msg(induction, airflow, nullptr, 0) == 0 ? 0 : -1;
}

constexpr dsgdlg_beamcallstype kCoreBeamCalls = {
    point_core,         sound_core,         beam_capacity_calc,    row_check_core,        device_range_core,
    row_range_core,     split_core,         unsplit_core,          aq_limits_core,        coil_state_core,
    beam_data_core,     chamber_pressure_core, row_limits_core,    nozzle_table_core,     nozzle_search_core,
    nozzle_choose_core, room3d_person_dlg, aq_for_airflow_core, beam_row_capacity_rounded, nozzle_custom_text,
    ceiling_data_core,  limits_core,        beam_flow_limits,      chamber_pressures_core, nozzle_minimum_core};

} // namespace dsgdlg_beamcalls_detail

dsgdlg_beamcallstype dsgdlg_beam_calls = dsgdlg_beamcalls_detail::kCoreBeamCalls;

void dsgdlg_beam_calls_reset(void)
{
    dsgdlg_beam_calls = dsgdlg_beamcalls_detail::kCoreBeamCalls;
}
