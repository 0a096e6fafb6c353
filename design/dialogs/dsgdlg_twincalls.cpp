// The design core's second-chamber calculations as the two-chamber beam
// dialog calls them.
#include "dialogs/dsgdlg_twincalls.h"

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beams/beam_flow_limits.h"
#include "capacity/dsg_capservice.h"
#include "entry/dsg_state.h"

namespace dsgdlg_twincalls_detail {

int twin_point_core(const dsgdlg_flowkeytype* key, float* airflow, float* aqpos, float* opening, float* dp, float* pst)
{
    if (air_flowdata_load(key->mode, key->mode2, key->boost, key->code, aqpos, opening, key->extra, key->limits) != 0)
        return -1;
    return air_point_calc_second(airflow, aqpos, opening, dp, pst) == 0 ? 0 : -1;
}

int twin_sound_core(float airflow1, float dp1, float airflow2, float dp2, float* lpa, float* nr, float* nc)
{
    qpca_lwspectrumtype lw{};
    return air_sound_calc_two(airflow1, dp1, airflow2, dp2, lpa, nr, nc, &lw) == 0 ? 0 : -1;
}

// The user's airflow limits replace the product's range only when the
// current case has them switched on.
int16_t twin_range_flags(const dsg_userlimitstype* limits)
{
    const int16_t flags = limits == nullptr ? 0 : dsg_st.opcase == 0 ? limits->uss : limits->usw;
    return static_cast<int16_t>(flags & 2 ? DSG_RANGE_USER : 0);
}

void twin_device_range_core(const dsg_userlimitstype* limits, float* lowest, float* highest)
{
    beam_airflow_range_by_length_alt(dsg_st.accessory_code, lowest, highest, limits, twin_range_flags(limits));
}

// The dialogs are the user's: a range the AQ opening cannot narrow is told
// (interactive calls).
void twin_row_range_core(const dsg_valuestype* values, int16_t count, const dsg_userlimitstype* limits,
                         float* lowest, float* highest)
{
    beam_airflow_range_alt(values, dsg_st.accessory_code, 0, values->outer_pos, values->inner_pos, count, limits,
                           lowest, highest, 1);
}

void twin_limits_core(const dsg_userlimitstype* limits, int16_t flags, float aqpos, float opening, float* lowest,
                      float* highest)
{
    beam_flow_limits_min(limits, flags, aqpos, opening, lowest, highest, 1);
}

constexpr dsgdlg_twincallstype kCoreTwinCalls = {twin_point_core, twin_sound_core, twin_device_range_core,
                                                 twin_row_range_core, twin_limits_core};

} // namespace dsgdlg_twincalls_detail

dsgdlg_twincallstype dsgdlg_twin_calls = dsgdlg_twincalls_detail::kCoreTwinCalls;

void dsgdlg_twin_calls_reset(void)
{
    dsgdlg_twin_calls = dsgdlg_twincalls_detail::kCoreTwinCalls;
}
