// Dialog 207's field checks before the Design calculation and the Search.
#include "dialogs/dsgdlg_nozzle.h"

#include <commctrl.h>

#include <cmath>

#include "beams/qpbe_zunt.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "units/qa_units.h"

namespace dsgdlg_nozzlechecks_detail {

constexpr int kCheckAirflowUnit = 12;
constexpr int kCheckPressureUnit = 10;
constexpr int kCheckLevel = 2;
// Upper limit per device for the min airflow when no limit can be calculated, high enough that the
// field check hardly restricts the entry.
constexpr float kNoLargestMinimum = 9999.9f;

// The trackbar counts in tenths, rounded to the nearest: 2.34 becomes 23.4, then floor(23.9) gives
// position 23.
void nozzle_trackbar(HWND dialog, int id, float value)
{
    SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, static_cast<LPARAM>(std::floor(value * 10.0f + 0.5f)));
}

// An airflow field within n times the per-device range; the message names
// the range for the devices.
int nozzle_read_total(HWND dialog, int field, float* out, float low, float high, int32_t number, const char* text,
                      int refused)
{
    // The limits are per device but the field holds the sum for all devices: with 3 devices and a
    // range of 10 to 40 the field may hold 30 to 120.
    const float n = static_cast<float>(dsgdlg_nozzle_devices());
    float value = 0.0f;
    if (dsgdlg_get_unit_range(dialog, dsgdlg_nozzle.state, 0, field, kCheckAirflowUnit, &value, n * low, n * high,
                              0) != 0) {
        *out = 0.0f;
        dsgdlg_nozzle_check_total(dialog, -1.0f, low, high, number, text, refused);
        return refused;
    }
    *out = value;
    return 0;
}

int nozzle_read_pressure(HWND dialog, int label)
{
    // Bound by reference, so the reading goes straight into the design values; a refused field
    // leaves 0 there, not the earlier pressure.
    float& pressure = dsgdlg_nozzle.state->values.oppressure1;
    if (dsgdlg_get_unit_range(dialog, dsgdlg_nozzle.state, label, 178, kCheckPressureUnit, &pressure, 1.0f, 9999.0f,
                              kCheckLevel) != 0) {
        pressure = 0.0f;
        return 178;
    }
    return 0;
}

} // namespace dsgdlg_nozzlechecks_detail

// Returns 0 or the id of the control refused. The fields are read in order and stored as they
// pass, so a later refusal leaves the earlier settings changed.
int dsgdlg_nozzle_design_checks(HWND dialog)
{
    using namespace dsgdlg_nozzlechecks_detail;
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsg_valuestype& v = w.state->values;
    float setting = 0.0f;
    if (dsgdlg_get_float_range(dialog, w.state, 124, 176, 1, &setting, w.boost_low, w.boost_high, kCheckLevel) != 0)
        return 176;
    // The field holds the boost setting on the product's own scale, while the design values keep
    // it as a WUK adjustment; the trackbar below takes the typed scale.
    v.zunt_setting = qpbe_zunt_pelmo_boost_to_wuk_adj(w.boost_low, w.boost_high, setting);
    nozzle_trackbar(dialog, 170, setting);
    if (dsgdlg_get_float_range(dialog, w.state, 125, 177, 1, &v.second_position, w.minpos_low, w.minpos_high,
                               kCheckLevel) != 0)
        return 177;
    nozzle_trackbar(dialog, 172, v.second_position);
    // Only the quantity the user has chosen to give is read: the airflow in mode 0, otherwise the
    // static pressure.
    if (v.mode1 == 0)
        return nozzle_read_total(dialog, 101, &v.qv1, w.normal_min, w.normal_max, 23844,
                                 "#Normal airflow range for devices:", 101);
    return nozzle_read_pressure(dialog, 121);
}

// Tries the last nozzle code of the normal list at the static pressure already in the design
// values and rounds its normal airflow up, so 17.2 gives 18. The pressure field must therefore be
// read before this is called.
float dsgdlg_nozzle_largest_min_airflow(void)
{
    using namespace dsgdlg_nozzlechecks_detail;
    const calc_valuelisttype& list = dsgdlg_nozzle.normal_nozzles;
    const dsg_valuestype& v = dsgdlg_nozzle.state->values;
    dsgdlg_nozzlecodetype saved;
    dsgdlg_nozzle_save_code(&saved);
    float normal = 0.0f, boost = 0.0f;
    // The order matters: the code is set before its flow data is loaded, and the division works on
    // the loaded data. An empty list or a failed step stops the chain.
    const bool found = list.count > 0 && dsgdlg_nozzle_set_normal(list.codes[list.count - 1]) == 0 &&
                       dsgdlg_nozzle_calls.load(8, DSGDLG_NOZZLE_NO_BOOST_STATE, "", dsgdlg_nozzle.wuk_min, v.aq_split, dsgdlg_nozzle.minpos_high,
                                                &dsgdlg_nozzle.state->userlimits) == 0 &&
                       dsgdlg_nozzle_calls.divided(v.oppressure1, &normal, &boost) == 0;
    // Restored whether or not the chain succeeded, since the trial code must not stay on the
    // design record.
    dsgdlg_nozzle_restore_code(&saved);
    return found ? std::ceil(normal) : kNoLargestMinimum;
}

int dsgdlg_nozzle_search_checks(HWND dialog)
{
    using namespace dsgdlg_nozzlechecks_detail;
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsg_valuestype& v = w.state->values;
    // The pressure comes first because the limit of the min airflow below is calculated from it.
    if (const int refused = nozzle_read_pressure(dialog, 109))
        return refused;
    // The lower limit is 0, so a search may be run without a min airflow.
    if (const int refused = nozzle_read_total(dialog, 123, &v.qv_min, 0.0f, dsgdlg_nozzle_largest_min_airflow(),
                                              23842, "#Min airflow range for devices:", 101))
        return refused;
    // An entry up to 0.5 counts as no min airflow given; 0.6 counts as one.
    w.min_airflow_set = v.qv_min > 0.5f ? 1 : 0;
    if (const int refused = nozzle_read_total(dialog, 101, &v.qv1, w.normal_min, w.normal_max, 23844,
                                              "#Normal airflow range for devices:", 101))
        return refused;
    if (const int refused = nozzle_read_total(dialog, 171, &v.qv2, w.boost_min, w.boost_max, 23846,
                                              "#Boost airflow range for devices:", 101))
        return refused;
    // The total is refreshed only once both parts have passed their checks.
    unit_set_static(dialog, 153, 0, kCheckAirflowUnit, v.qv1 + v.qv2);
    return 0;
}
