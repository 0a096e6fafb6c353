// Dialog 207's recalculation: reading the fields in order, the Design
// calculation or the Search, the capacities, pressures and sound shown.
#include <cmath>
#include <cwchar>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_nozzle.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "capacity/dsg_capservice.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace dsgdlg_nozzlecalc_detail {

// Recalculates the nozzle beam dialog from its fields and shows the outcome.
// dsgdlg_beam_nozzle_update_results drives it: dsgdlg_beam_nozzle_read takes the fields into the
// shared state and runs the Design calculation or the Search on the way, then calc_results rates
// the capacities and shows powers, pressures and sound. A refused field or failed calculation
// stops the chain with a non-zero code. The code works on the state held in dsgdlg_nozzle, which
// must be set before any of these functions is called.
enum {
    kCalcAirflowUnit = 12,
    kCalcTempUnit = 20,
    kCalcPowerUnit = 22,
    kCalcMassflowUnit = 13,
    kCalcJetCalc = 241,
};

dsgdlg_statetype& calc_state()
{
    return *dsgdlg_nozzle.state;
}

// Handles both kinds of result control and skips ids the dialog does not have, so callers can pass
// whole id ranges.
void calc_dash(HWND dlg, int id)
{
    if (gwstatic_get_item(dlg, id) != nullptr)
        gwstatic_set_textw(dlg, id, L"-");
    else if (GetDlgItem(dlg, id) != nullptr)
        SetDlgItemTextW(dlg, id, L"-");
}

// A label of 0 or below leaves the unit label alone when the value control is a GWSTATIC.
void calc_show(HWND dlg, int id, int label, int property, float value)
{
    if (gwstatic_get_item(dlg, id) != nullptr) {
        wchar_t text[64];
        unit_set_wsz(text, 64, property, value, 0);
        gwstatic_set_textw(dlg, id, text);
        if (label > 0)
            unit_set_static_label(dlg, label, property);
    } else {
        unit_set_static(dlg, id, label, property, value);
    }
}

// Returns the field's id on refusal, and *value is then left untouched.
int calc_read(HWND dlg, int label, int field, int property, float* value, float lowest, float highest, int level)
{
    float read = 0.0f;
    if (dsgdlg_get_unit_range(dlg, &calc_state(), label, field, property, &read, lowest, highest, level) != 0)
        return field;
    *value = read;
    return 0;
}

// The airflows of the Design calculation or the Search of the mode shown.
int calc_airflows(HWND dlg)
{
    if (dsgdlg_nozzle.mode == DSGDLG_NOZZLE_DESIGN) {
        const uint8_t mode = calc_state().values.mode1;
        // Only the given normal airflow (0) and the given static pressure (8) can be calculated in
        // Design mode.
        if (mode != 0 && mode != 8) {
            qlg_gwmsg_info(dlg, 1983, "Illegal airmode!");
            return -1;
        }
        if (const int refused = dsgdlg_nozzle_design_checks(dlg))
            return refused;
        return dsgdlg_nozzle_design_calc(dlg);
    }
    // The ranges are brought to the mode shown before the search checks run.
    dsgdlg_nozzle_mode_ranges();
    if (const int refused = dsgdlg_nozzle_search_checks(dlg))
        return refused;
    return dsgdlg_nozzle_search(dlg);
}

// The airflow of the position shown: Min, Normal, or normal and boost.
float calc_position_airflow(const dsg_valuestype& v)
{
    if (v.airflow_case == 0)
        return v.qv_min;
    // Boost air comes on top of the normal air: qv1 60 and qv2 40 give 100. Any case other than 0
    // and 2 counts as normal.
    if (v.airflow_case == 2)
        return v.qv1 + v.qv2;
    return v.qv1;
}

bool calc_position_rated(const dsg_valuestype& v, int g)
{
    return dsgdlg_nozzle_position_rated(v, static_cast<int16_t>(g));
}

int calc_capacity_failed(HWND dlg, int16_t code)
{
    return dsgdlg_capacity_failed(dlg, code, &calc_state());
}

// Figures in cap are per device; the row figures are n times those. The caller guarantees that n
// is at least 1, as the total is divided by it, and that g is a valid group index.
void calc_show_powers(HWND dlg, const dsg_capacitytype& cap, int g, int n)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsgdlg_statetype& s = calc_state();
    const dsg_valuestype& v = s.values;
    calc_show(dlg, 164, 196, kCalcMassflowUnit, cap.massflow);
    calc_show(dlg, 166, 193, 11, cap.dp / 1000.0f);
    // The water inputs are the normal operation's: the other positions are
    // rated with the mass flow it gives, so the water field shows the outlet
    // temperature of the normal position whichever is shown.
    if (v.massflow_given)
        unit_set_edit(dlg, 107, 187, kCalcTempUnit, cap.t_water_out[1]);
    else
        unit_set_edit(dlg, 105, 188, kCalcMassflowUnit, n * cap.massflow);
    if (!calc_position_rated(v, g)) {
        for (int id : {161, 156, 162, 157, 167, 158, 163})
            calc_dash(dlg, id);
        // Back to black, since an earlier calculation may have left this field in the error
        // colour.
        gwstatic_set_color(dlg, 158, RGB(0, 0, 0));
        return;
    }
    const float air = cap.group[g].primary, water = cap.group[g].water;
    const float total = n * (air + water);
    calc_show(dlg, 161, 207, kCalcPowerUnit, air);
    calc_show(dlg, 156, 199, kCalcPowerUnit, n * air);
    calc_show(dlg, 162, 210, kCalcPowerUnit, water);
    calc_show(dlg, 157, 206, kCalcPowerUnit, n * water);
    calc_show(dlg, 167, 194, kCalcTempUnit, cap.t_water_out[g]);
    // A non-zero opcase means heating, so the total is compared with the heating demand rph
    // instead of rpc.
    const float required = dsg_st.opcase != 0 ? s.room.rph : s.room.rpc;
    // With an accessory set, the row total is neither shown nor compared with the required power.
    if (dsg_st.accessory_code[0] != '\0') {
        calc_dash(dlg, 158);
    } else {
        calc_show(dlg, 158, 198, kCalcPowerUnit, total);
        gwstatic_set_color(dlg, 158, total < required ? DSGDLG_COLOR_ERROR : RGB(0, 0, 0));
    }
    if (v.category40)
        calc_dash(dlg, 163);
    else
        calc_show(dlg, 163, 211, kCalcPowerUnit, total / n);
    dsgdlg_capacity_warning(dlg, &s, w.capacity_max_per_m, water, air);
}

int calc_results(HWND dlg, int n)
{
    dsgdlg_statetype& s = calc_state();
    const bool heat = dsg_st.opcase != 0;
    const float room = heat ? s.room.rtw : s.room.rts;
    const float rh = heat ? s.room.rrw : s.room.rrs;
    // The capacity call gets a copy, so whatever it writes into the values does not reach the
    // state.
    dsg_valuestype copy = s.values;
    dsg_capacitytype cap{};
    const int16_t code = dsgdlg_beam_calls.capacity(dsg_st.opcase, &copy, &s.layout, room, room, rh, s.room.rle,
                                                    s.room.rwi, s.room.rhe, &cap);
    if (code != 0)
        return calc_capacity_failed(dlg, code);
    // An airflow case outside the capacity groups, such as -1, falls back to the normal position,
    // which keeps the group index valid.
    const int g = copy.airflow_case >= 0 && copy.airflow_case < DSG_CAPACITY_GROUPS ? copy.airflow_case : 1;
    calc_show_powers(dlg, cap, g, n);
    const int sound = dsgdlg_nozzle_pressure_sound(dlg);
    locwnd_set_data(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &s);
    // A failed pressure or sound calculation does not fail the recalculation: the capacities stay
    // shown and only the outlet temperature check is left out. An unrated position has no outlet
    // temperature to check either.
    if (sound != 0 || !calc_position_rated(copy, g))
        return 0;
    if (dsgdlg_beam_calls.row_limits(room, cap.t_air_out[g]) == -1) {
        wchar_t warning[GWSTATIC_TEXT_SIZE];
        qlg_copy_wsz_def(warning, 20542, GWSTATIC_TEXT_SIZE, "#Out of recomended operation range");
        dsgdlg_status_warning(dlg, warning, &s);
    }
    return 0;
}

} // namespace dsgdlg_nozzlecalc_detail

// All or nothing: sizes and both cases are read into locals first and reach the room data only
// after every field was accepted. The first refused field ends the reading and its id is returned.
int dsgdlg_nozzle_read_room_page(HWND dialog, int level)
{
    using namespace dsgdlg_nozzlecalc_detail;
    float sizes[5] = {};
    if (const int refused = dsgdlg_beam_read_room_sizes(dialog, level, sizes))
        return refused;
    dsg_roomdatatype& r = calc_state().room;
    // Cooling then heating: temperature, relative humidity, required power.
    struct Case {
        int temp_label, temp, rh_label, rh, power_label, power;
        float values[3];
    } cases[2] = {{86, 510, 89, 511, 144, 512, {r.rts, r.rrs, r.rpc}},
                  {190, 513, 192, 514, 169, 515, {r.rtw, r.rrw, r.rph}}};
    for (Case& c : cases) {
        // Both cases share the same limits: 0 to 50 degC, 5 to 100 % humidity and 0 to 99999.9 for
        // the power.
        if (calc_read(dialog, c.temp_label, c.temp, kCalcTempUnit, &c.values[0], 0.0f, 50.0f, level) != 0)
            return c.temp;
        if (dsgdlg_get_float_range(dialog, &calc_state(), c.rh_label, c.rh, 0, &c.values[1], 5.0f, 100.0f, level) !=
            0)
            return c.rh;
        if (calc_read(dialog, c.power_label, c.power, kCalcPowerUnit, &c.values[2], 0.0f, 99999.9f, level) != 0)
            return c.power;
    }
    dsgdlg_beam_store_room_sizes(sizes);
    r.rts = cases[0].values[0];
    r.rrs = cases[0].values[1];
    r.rpc = cases[0].values[2];
    r.rtw = cases[1].values[0];
    r.rrw = cases[1].values[1];
    r.rph = cases[1].values[2];
    // Without a selection the combo box answers CB_ERR, which is negative, and the stored type is
    // kept.
    const LRESULT type = SendDlgItemMessageW(dialog, 503, CB_GETCURSEL, 0, 0);
    if (type >= 0)
        r.rrt = static_cast<int16_t>(type);
    return 0;
}

void dsgdlg_nozzle_clear_results(HWND dialog)
{
    using namespace dsgdlg_nozzlecalc_detail;
    for (int id = 151; id <= 167; ++id)
        calc_dash(dialog, id);
    // Only the derived water field is cleared, 107 when the mass flow is given and 105 otherwise;
    // the other one holds the user's input.
    const int water = calc_state().values.massflow_given ? 107 : 105;
    for (int id : {water, 183, 179, 180, 189, 522, 523})
        calc_dash(dialog, id);
}

// Values are stored as the steps go, so a refusal late in the order leaves the earlier fields and
// the calculated airflows in the state.
int dsgdlg_beam_nozzle_read(HWND dialog, int level)
{
    using namespace dsgdlg_nozzlecalc_detail;
    dsgdlg_statetype& s = calc_state();
    if (const int refused = dsgdlg_beam_read_layout(dialog, level, dsgdlg_nozzle_read_room_page))
        return refused;
    // A row without devices has no ranges to check and nothing to calculate:
    // no results, and no message about ranges of nothing.
    if (dsgdlg_read_layout_location(dialog, &s) < 1)
        return -1;
    // Takes no level: the airflow checks report in the status field even when the other fields are
    // read silently.
    if (const int refused = calc_airflows(dialog))
        return refused;
    float lowest = 0.0f, highest = 0.0f;
    // Heating and cooling have their own limit flags, and these decide the supply temperature
    // range.
    const int16_t flags = dsg_st.opcase != 0 ? s.userlimits.usw : s.userlimits.uss;
    dsgdlg_supply_temp_range(&s, flags, &lowest, &highest);
    if (calc_read(dialog, 72, 102, kCalcTempUnit, &s.values.supply1, lowest, highest, level) != 0)
        return 102;
    return dsgdlg_beam_read_water_and_height(dialog, 0, level);
}

int dsgdlg_beam_nozzle_update_results(HWND dialog, int level)
{
    using namespace dsgdlg_nozzlecalc_detail;
    dsgdlg_statetype& s = calc_state();
    // A reference, so the airflow taken further down is the one the reading has just calculated.
    const dsg_valuestype& v = s.values;
    // Disabled until the end of a complete run, so each early return leaves it disabled.
    if (dsg_st.eto_beam)
        gwdlg_enable(dialog, kCalcJetCalc, 0);
    int16_t columns = 0, rows = 0;
    // Counts that do not read leave the layout's columns and rows as they were.
    if (dsgdlg_get_rowcol(dialog, s.layout.iln, &columns, &rows) == 0) {
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    dsgdlg_show_required_power(dialog, &s.room);
    dsgdlg_show_room_temp(dialog, &s.room);
    s.preview_error[0] = L'\0';
    // The status is reset before the reading, so that messages raised during it remain visible.
    dsgdlg_status_ok(dialog, &s);
    if (dsgdlg_beam_nozzle_read(dialog, level) != 0) {
        // In view mode 5 the preview is told of the failure by the "!" text; in other modes it is
        // not refreshed here.
        if (s.view_mode == 5) {
            std::wcscpy(s.preview_error, L"!");
            locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s);
        }
        return -1;
    }
    dsgdlg_show_dew_points(dialog, &s.room, 1);
    // Counted after the reading, which may have changed the layout.
    const int n = layout_count_devices(&s.layout);
    const float airflow = calc_position_airflow(v);
    calc_show(dialog, 151, 191, kCalcAirflowUnit, airflow);
    // An airflow of 120 over 4 devices shows 30. With practically no air only the unit label is
    // set.
    if (airflow > 0.01f && n > 0)
        calc_show(dialog, 160, 195, kCalcAirflowUnit, airflow / n);
    else
        dsgdlg_set_unit_label(dialog, 160, 195, kCalcAirflowUnit);
    // calc_results divides by the device count, so it must not run with none.
    if (n < 1)
        return -1;
    if (const int failed = calc_results(dialog, n))
        return failed;
    if (dsg_st.eto_beam) {
        dsgdlg_recalc_beam_design(dialog, &s);
        gwdlg_enable(dialog, kCalcJetCalc, 1);
    }
    return 0;
}
