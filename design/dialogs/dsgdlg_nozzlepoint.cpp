// Dialog 207's operating point of the position shown: chamber pressures,
// total pressure drop and sound.
#include "dialogs/dsgdlg_nozzle.h"

#include "beams/qpbe_zunt.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "gwext/gwstatic.h"
#include "units/qa_units.h"

namespace dsgdlg_nozzlepoint_detail {

constexpr int kPointPressureUnit = 10;
constexpr int kPointSound = 165;
constexpr int16_t kPointUsUnits = 4;
constexpr int kPointDrop = 189, kPointChamber1 = 179;
// Compared with the total minimum airflow of all devices, before any division. The comparison is
// strict, so a total of exactly 0.5 still counts as no air.
constexpr float kLeastRatedMinAirflow = 0.5f;

// A dash stands both for a pressure that does not apply to the position and for one of zero or
// less, so the zeros stored after a failed chamber calculation appear as dashes.
void nozzle_show_pressure_or_dash(HWND dialog, int id, bool shown, float pressure)
{
    if (shown && pressure > 0.0f)
        unit_set_static(dialog, id, 0, kPointPressureUnit, pressure);
    else
        SetDlgItemTextW(dialog, id, L"-");
}

} // namespace dsgdlg_nozzlepoint_detail

// Only position 0 can be unrated; the other positions pass whatever their airflow.
bool dsgdlg_nozzle_position_rated(const dsg_valuestype& values, int16_t position)
{
    return position != 0 || values.qv_min > dsgdlg_nozzlepoint_detail::kLeastRatedMinAirflow;
}

// Gives airflows per device, not totals. In the last branch the pressure follows the normal
// airflow alone while the sound takes normal plus boost: with 2 devices, qv1 60 and qv2 20, the
// pressure airflow is 30 and the sound airflow 40.
void dsgdlg_nozzle_position_point(int16_t position, float* wuk, float* pressure_airflow, float* sound_airflow)
{
    const dsgdlg_nozzletype& w = dsgdlg_nozzle;
    const dsg_valuestype& v = w.state->values;
    const int16_t devices = dsgdlg_nozzle_devices();
    // A layout without devices divides by 1, which avoids a division by zero.
    const float n = devices > 0 ? static_cast<float>(devices) : 1.0f;
    if (position == 0) {
        *wuk = w.wuk_min;
        *pressure_airflow = *sound_airflow = v.qv_min / n;
    } else if (position == 1) {
        *wuk = qpbe_zunt_pelmo_boost_to_wuk_adj(w.boost_low, w.boost_high, w.boost_low);
        *pressure_airflow = *sound_airflow = v.qv1 / n;
    } else {
        *wuk = v.zunt_setting;
        *pressure_airflow = v.qv1 / n;
        *sound_airflow = (v.qv1 + v.qv2) / n;
    }
}

int dsgdlg_nozzle_pressure_sound(HWND dialog)
{
    using namespace dsgdlg_nozzlepoint_detail;
    dsg_valuestype& v = dsgdlg_nozzle.state->values;
    const int16_t devices = dsgdlg_nozzle_devices();
    if (devices < 1)
        return -1;
    const float n = static_cast<float>(devices);
    // Zeroing all three on failure keeps figures of an earlier calculation from being shown as
    // current.
    if (dsgdlg_nozzle_calls.chamber(v.qv_min / n, v.qv1 / n, v.qv2 / n, &v.other1, &v.chamber1, &v.chamber2) != 0)
        v.other1 = v.chamber1 = v.chamber2 = 0.0f;
    const int16_t position = v.airflow_case;
    if (!dsgdlg_nozzle_position_rated(v, position)) {
        // No air at the Min position: no pressure drop and no sound, shown
        // as its other figures are.
        unit_set_static(dialog, 183, 0, kPointPressureUnit, v.oppressure1);
        for (int id : {kPointDrop, kPointChamber1, 180})
            SetDlgItemTextW(dialog, id, L"-");
        gwstatic_set_textw(dialog, kPointSound, L"-");
        return 0;
    }
    float wuk = 0.0f, pressure_airflow = 0.0f, sound_airflow = 0.0f;
    dsgdlg_nozzle_position_point(position, &wuk, &pressure_airflow, &sound_airflow);
    float dp = 0.0f, lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    // The order matters: the sound needs the dp that the pressure step fills in, and the first
    // failure skips the steps after it.
    const bool done =
        dsgdlg_nozzle_calls.load(0, DSGDLG_NOZZLE_NO_BOOST_STATE, "", wuk, v.aq_split, v.second_position,
                                 &dsgdlg_nozzle.state->userlimits) == 0 &&
        dsgdlg_nozzle_calls.dptotmin(pressure_airflow, &dp) == 0 &&
        dsgdlg_beam_calls.sound(sound_airflow, dp, &lpa, &nr, &nc) == 0;
    // Only the sound field changes here; the pressure drop held in oppressure2 and the pressure
    // fields stay as they were.
    if (!done) {
        gwstatic_set_textw(dialog, kPointSound, L"?");
        return -1;
    }
    v.oppressure2 = dp;
    unit_set_static(dialog, kPointDrop, 0, kPointPressureUnit, dp);
    unit_set_static(dialog, 183, 0, kPointPressureUnit, v.oppressure1);
    if (unit_get_system() == kPointUsUnits)
        dsgdlg_show_pair(dialog, kPointSound, 0, nr, nc);
    else
        dsgdlg_show_sound(dialog, kPointSound, 0, lpa);
    // The first chamber has its own pressure at position 0, kept in other1; the second chamber has
    // a figure only at position 2.
    nozzle_show_pressure_or_dash(dialog, kPointChamber1, true, position == 0 ? v.other1 : v.chamber1);
    nozzle_show_pressure_or_dash(dialog, 180, position == 2, v.chamber2);
    return 0;
}
