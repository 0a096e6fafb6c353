// The nozzle-chamber calculations of dialog 207 on the design record's
// product.
#include "dialogs/dsgdlg_nozzlecalls.h"

#include <cstring>

#include "air/air_damper_curve.h"
#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "beams/qpbe_airflow.h"
#include "entry/dsg_state.h"
#include "finder/qpca_finder.h"
#include "gwmsg.h"
#include "prepare/dsg_prepare.h"
#include "pressure/qpca_dprange.h"

namespace dsgdlg_nozzlecalls_detail {

// The per-metre airflows of the 18-byte beam records.
float nozzle_record_value(const uint8_t* record, int offset)
{
    // The record offsets 10 and 14 are not multiples of four, so the float is copied out bytewise;
    // reading it through a float pointer could be a misaligned access.
    float v = 0.0f;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

int nozzle_per_metre_core(float* normal_low, float* normal_high, float* boost_high)
{
    // The outputs are written only after the records have been read, so a failed read leaves the
    // caller's three values as they were.
    if (dsg_product_records(dsg_st.code, dsg_st.params) != 0)
        return -1;
    *normal_low = nozzle_record_value(dsg_st.beamrec, 10);
    *normal_high = nozzle_record_value(dsg_st.beamrec, 14);
    *boost_high = nozzle_record_value(dsg_st.beamrec2, 14);
    return 0;
}

int nozzle_load_core(int16_t mode, int16_t boost, const char* accessory, float wuk, float opening, float min_opening,
                     const dsg_userlimitstype* limits)
{
    // The adjustment and the opening go in as addresses of this call's own parameter copies, so
    // nothing written through them reaches the caller.
    return air_flowdata_load(mode, -1, boost, accessory, &wuk, &opening, min_opening, limits) == 0 ? 0 : -1;
}

int nozzle_dpstmin_core(float airflow, float* dpst)
{
    return air_zunt_dpstmin(airflow, dpst) == 0 ? 0 : -1;
}

int nozzle_dpstmin_boost_core(float airflow, float* dpst)
{
    return air_zunt_dpstmin_by_boost(airflow, dpst) == 0 ? 0 : -1;
}

int nozzle_dptotmin_core(float airflow, float* dp)
{
    return air_zunt_dptotmin(airflow, dp) == 0 ? 0 : -1;
}

int nozzle_chamber_core(float min_airflow, float normal_airflow, float boost_airflow, float* min_pressure,
                        float* normal_pressure, float* boost_pressure)
{
    return air_dp_by_length(min_airflow, normal_airflow, boost_airflow, min_pressure, normal_pressure,
                            boost_pressure) == 0
               ? 0
               : -1;
}

int nozzle_divided_core(float dpst, float* normal, float* boost)
{
    // The damper routine also gives a total, which the dialog's interface has no place for; it is
    // taken here and dropped.
    float total = 0.0f;
    return air_zunt_divided_by_damper(dpst, &total, normal, boost) == 0 ? 0 : -1;
}

// Finds the record through the database for the given parameter text instead of using the loaded
// flow data, so the two min airflow routines below need no load call first.
bool nozzle_min_flowdata(const char* params, qpca_flowdatatype* fd)
{
    return qpca_find_flowdata(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, nullptr, params, nullptr, 1, 0, fd) == 0;
}

int nozzle_min_airflow_core(const char* params, float dpst, float* airflow)
{
    qpca_flowdatatype fd;
    if (!nozzle_min_flowdata(params, &fd))
        return -1;
    *airflow = air_damper_qv_by_dpst(&fd, dpst);
    return 0;
}

int nozzle_min_dpstmin_core(const char* params, float airflow, float* dpst)
{
    qpca_flowdatatype fd;
    if (!nozzle_min_flowdata(params, &fd))
        return -1;
    *dpst = qpca_dpstmin(&fd, airflow);
    return 0;
}

void nozzle_limits_core(float* boost_low, float* boost_high, float* minpos_low, float* minpos_high)
{
    // The min opening query needs somewhere to put its flag, but the callers get only the four
    // limits.
    int16_t flag = 0;
    qpbe_get_boost_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, boost_low, boost_high);
    qpbe_get_minpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &flag, minpos_low, minpos_high);
}

void nozzle_message_core(const char* text)
{
    gwmsg_info(dsg_st.parent, text);
}

// The initialisers are matched by position, so they must keep the member order of the struct. The
// dpstmin, dpstmin_boost and dptotmin entries share one signature, as do min_airflow and
// min_dpstmin, so swapping them would still compile.
constexpr dsgdlg_nozzlecallstype kCoreNozzleCalls = {
    nozzle_per_metre_core, nozzle_load_core,        nozzle_dpstmin_core,     nozzle_dpstmin_boost_core,
    nozzle_dptotmin_core,  nozzle_chamber_core,     nozzle_divided_core,   nozzle_min_airflow_core, nozzle_min_dpstmin_core, nozzle_limits_core,
    nozzle_message_core};

} // namespace dsgdlg_nozzlecalls_detail

// A writable copy of the constant table: single entries can be replaced while the defaults stay
// intact for the reset.
dsgdlg_nozzlecallstype dsgdlg_nozzle_calls = dsgdlg_nozzlecalls_detail::kCoreNozzleCalls;

void dsgdlg_nozzle_calls_reset(void)
{
    dsgdlg_nozzle_calls = dsgdlg_nozzlecalls_detail::kCoreNozzleCalls;
}
