// The design core's calculations as the diffuser dialogs call them.
#include "dialogs/diffusers/dsgdlg_mixing.h"

#include <cstring>

#include "air/air_flowbuf.h"
#include "air/air_moist.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "entry/dsg_state.h"
#include "readers/dsg_tdcache.h"

namespace dsgdlg_mixcalls_detail {

// The adjustments the flow data were loaded at: the operating point is
// taken at them, as the flow data describe the device set so.
float loaded_adjust1 = DSG_VALUES_UNSET, loaded_adjust2 = DSG_VALUES_UNSET;

int load_core(int16_t mode, float adjust1, float adjust2, const dsg_userlimitstype* limits)
{
    loaded_adjust1 = adjust1;
    loaded_adjust2 = adjust2;
    return air_flowdata_load(mode, -1, 0, "", &adjust1, &adjust2, DSG_VALUES_UNSET, limits) == 0 ? 0 : -1;
}

int point_core(float* airflow, float* total, float* statik)
{
    float position = loaded_adjust1, setting = loaded_adjust2;
    return air_point_calc(airflow, &position, &setting, total, statik, nullptr) == 0 ? 0 : -1;
}

int sound_core(float airflow, float total, float* lpa)
{
    float nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    return air_sound_calc(airflow, total, lpa, &nr, &nc, &lw) == 0 ? 0 : -1;
}

int airflow_range_core(const char* code, const char* params, float* lowest, float* highest)
{
    if (dsg_qv_range_cached(dsg_st.tdclass, code, params, lowest, highest) == 0)
        return 0;
    *lowest = *highest = 0.0f;
    return -1;
}

// The design record carries no neck size list: no product offers one.
void neck_sizes_core(dsgdlg_necktype* neck)
{
    std::memset(neck, 0, sizeof *neck);
}

double air_power_core(const dsg_roomdatatype* room, float airflow, float supply, float altitude, int heating)
{
    return air_row_capacity(room, airflow, supply, altitude, static_cast<int16_t>(heating != 0));
}

constexpr dsgdlg_mixcallstype kMixCoreCalls = {load_core,          point_core,      sound_core,    air_over_filter_max,
                                               airflow_range_core, neck_sizes_core, air_power_core};

} // namespace dsgdlg_mixcalls_detail

dsgdlg_mixcallstype dsgdlg_mix_calls = dsgdlg_mixcalls_detail::kMixCoreCalls;

void dsgdlg_mix_calls_reset(void)
{
    dsgdlg_mix_calls = dsgdlg_mixcalls_detail::kMixCoreCalls;
}
