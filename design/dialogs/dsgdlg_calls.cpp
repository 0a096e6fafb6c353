// The design core's calculations as the design dialogs call them.
#include "dialogs/dsgdlg_calls.h"

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "air/disp_strat.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_complete.h"
#include "readers/dsg_tdcache.h"

namespace dsgdlg_calls_detail {

int recalc_core(const dsg_valuestype* values, const ombr_methoddatatype* block)
{
    return dsg_design_recalc(values, block);
}

int16_t disp_iterate_core(const dsg_roomdatatype* room, double ts, double load, double altitude, double lower,
                          double upper, double* airflow, double* gain)
{
    return disp_airflow_search(room, ts, load, altitude, lower, upper, airflow, gain);
}

double disp_step_core(const dsg_roomdatatype* room, double ts, double load, double q, double altitude)
{
    // The dialogs need only the airflow the step returns, so nothing is passed for the last
    // argument.
    return disp_strat_step(room, ts, load, q, altitude, nullptr);
}

// The load, the operating point and the sound run in this order because each needs what the one
// before it worked out; the first failure ends the chain with -1.
int device_point_core(int16_t mode, const dsg_userlimitstype* limits, float airflow, float* dp, float* lpa)
{
    const float setting = 0.0f;
    const float none = DSG_VALUES_UNSET;
    if (air_flowdata_load(mode, -1, 0, "", &setting, &none, DSG_VALUES_UNSET, limits) != 0)
        return -1;
    float qv = airflow, pos = 0.0f, set = DSG_VALUES_UNSET;
    *dp = 0.0f;
    if (air_point_calc(&qv, &pos, &set, dp, nullptr, nullptr) != 0)
        return -1;
    // The sound is taken at qv and *dp as the point calculation leaves them. When only this last
    // stage fails, *dp has already been written, so callers must go by the return value.
    float nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    return air_sound_calc(qv, *dp, lpa, &nr, &nc, &lw) == 0 ? 0 : -1;
}

// Product, class and case come from the design state, so the answer follows whatever product is
// current at the call.
int operating_range_core(float room, float supply)
{
    return dsg_recommended_range_check(dsg_st.category, dsg_st.code, dsg_st.tdclass, dsg_st.opcase, room, supply);
}

int airflow_range_core(float* lowest, float* highest)
{
    if (dsg_qv_range_cached(dsg_st.tdclass, dsg_st.code, dsg_st.params, lowest, highest) == 0)
        return 0;
    *lowest = *highest = 0.0f;
    return -1;
}

// The initialiser is positional: its order must match the fields of dsgdlg_callstype.
constexpr dsgdlg_callstype kCoreCalls = {recalc_core, disp_iterate_core,    disp_step_core,
                                         device_point_core,  operating_range_core, airflow_range_core};

} // namespace dsgdlg_calls_detail

// This is a writable copy: replacing an entry leaves kCoreCalls intact for dsgdlg_calls_reset.
dsgdlg_callstype dsgdlg_calls = dsgdlg_calls_detail::kCoreCalls;

void dsgdlg_calls_reset(void)
{
    dsgdlg_calls = dsgdlg_calls_detail::kCoreCalls;
}
