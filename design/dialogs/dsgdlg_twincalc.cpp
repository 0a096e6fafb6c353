// The two-chamber beam dialog's recalculation: the room page with both
// cases, the second chamber's inputs and search, the clearing of its
// outputs and the optimisation variables it offers. The rest is the beam
// dialog's (dsgdlg_beamcalc.cpp), which asks the two-chamber mark of the
// block where the dialogs differ.
#include "dialogs/dsgdlg_twin.h"

#include <cmath>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/dsgdlg_twincalls.h"
#include "gwext/gwstatic.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace dsgdlg_twincalc_detail {

// Units and control ids repeated from dsgdlg_twin.cpp, which fills the same fields; the two sets
// must stay equal, or a value would be shown in one unit and read in another.
enum {
    kTwinAirflowUnit = 12,
    kTwinPressureUnit = 10,
    kTwinTempUnit = 20,
    kTwinPowerUnit = 22,
    kTwinAirflow2 = 301,
    kTwinSupply2 = 302,
    kTwinPressure2 = 303,
    kTwinDrop2 = 304,
};

dsgdlg_statetype& twin_st()
{
    return dsgdlg_beam_state();
}

// The user-limit flags of the case being calculated, heating or cooling. This file tests bit 4 for
// the chamber pressures and bit 0x40 for the supply temperature.
int16_t twin_case_flags()
{
    return dsgdlg_beam_heating() ? twin_st().userlimits.usw : twin_st().userlimits.uss;
}

// Reads one field with its unit into out; 0 means accepted, anything else refused. Callers return
// the field's id on refusal, so the control to blame reaches the caller of the whole pass.
int twin_read(HWND dlg, int label, int field, int property, float* out, float lowest, float highest, int level)
{
    return dsgdlg_get_unit_range(dlg, &twin_st(), label, field, property, out, lowest, highest, level);
}

// A chamber-2 input: 0, or the field with its design value set to 0.
int twin_read_or_zero(HWND dlg, int label, int field, int property, float* value, float lowest, float highest,
                      int level)
{
    if (twin_read(dlg, label, field, property, value, lowest, highest, level) == 0)
        return 0;
    *value = 0.0f;
    return field;
}

// Both chambers' pressures, the drops included, are held to the chamber
// pressure pair of the user limits.
void twin_pressure_limits(float* lowest, float* highest)
{
    *lowest = 0.0f;
    *highest = 99999.0f;
    // Without the flag the wide range from 0 to 99999 set above stays in force.
    if ((twin_case_flags() & 4) == 0)
        return;
    *lowest = twin_st().userlimits.uc1;
    *highest = twin_st().userlimits.uc2;
}

void twin_message(HWND dlg, int32_t number, const char* text)
{
    wchar_t buffer[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(buffer, number, GWSTATIC_TEXT_SIZE, text);
    dsgdlg_status_error(dlg, buffer, &twin_st());
}

// The second chamber has an airflow range at all.
bool twin_has_range()
{
    // One bound of at least 0.01 is enough: 0 to 40 counts as a range, 0 to 0 does not.
    // twin_init_chamber2 uses the opposite test to disable the airflow field.
    return dsgdlg_beam.airflow2_min >= 0.01f || dsgdlg_beam.airflow2_max >= 0.01f;
}

// Shows the pressure the solver left in the values, or a dash when the block's chamber_pressure is
// not set.
void twin_show_pressure(HWND dlg)
{
    if (dsgdlg_beam.chamber_pressure)
        unit_set_edit(dlg, kTwinPressure2, 231, kTwinPressureUnit, twin_st().values.chamber2);
    else
        SetDlgItemTextW(dlg, kTwinPressure2, L"-");
}

// Loads the flow data for both modes and solves the second chamber's point
// of one device: 0, or -1.
int twin_solve(float* per_device)
{
    dsg_valuestype& v = twin_st().values;
    // The solver works on local copies. The drop and pressure are stored after a success, so a
    // failed solve leaves the values as they were; the airflow per device goes straight through
    // the caller's pointer.
    float aqpos = dsgdlg_beam_position(v), opening = v.damper_pos, dp = v.oppressure2, pst = v.chamber2;
    const dsgdlg_flowkeytype key = dsgdlg_beam_flow_key(v);
    if (dsgdlg_twin_calls.point(&key, per_device, &aqpos, &opening, &dp, &pst) != 0)
        return -1;
    v.oppressure2 = dp;
    v.chamber2 = pst;
    return 0;
}

// The second chamber's row range at the AQ position and opening its point
// is solved at.
void twin_row_limits(int n, float* lo, float* hi)
{
    // The limits for one device are multiplied by the device count and widened to whole numbers,
    // so rounding does not refuse an airflow right at a limit. Four devices at 10.3 to 20.1 give
    // 41.2 to 80.4, hence 41 to 81.
    dsg_valuestype& v = twin_st().values;
    float lowest = 0.0f, highest = 0.0f;
    dsgdlg_twin_calls.limits(&twin_st().userlimits, twin_case_flags(), dsgdlg_beam_position(v), v.damper_pos,
                             &lowest, &highest);
    *lo = std::floor(n * lowest);
    *hi = std::ceil(n * highest);
}

// Airflow mode: the given row airflow is split over n devices and solved, and pressure and drop
// are the results. It relies on n being at least 1, which dsgdlg_beam_aq_chamber2_search checks
// first.
int twin_search_airflow(HWND dlg, int n)
{
    dsg_valuestype& v = twin_st().values;
    float per = v.qv2 / n;
    const int solved = twin_solve(&per);
    // The airflow is taken back from the solver, which receives it by address and may change it;
    // after a failure the entered one stays.
    if (solved == 0)
        v.qv2 = n * per;
    // With category40 set, a failed solve or a missing airflow is not refused, and the fields are
    // still filled from the current values.
    if ((solved != 0 || v.qv2 < 0.01f) && !v.category40)
        return kTwinAirflow2;
    unit_set_edit(dlg, kTwinAirflow2, 230, kTwinAirflowUnit, v.qv2);
    twin_show_pressure(dlg);
    // A drop of 0.5 or less is shown as a dash instead of a number.
    if (v.oppressure2 > 0.5f)
        unit_set_edit(dlg, kTwinDrop2, 232, kTwinPressureUnit, v.oppressure2);
    else
        SetDlgItemTextW(dlg, kTwinDrop2, L"-");
    return 0;
}

// Pressure mode: the chamber pressure is given, and the airflow and the drop are the results.
int twin_search_by_pressure(HWND dlg, int n)
{
    dsg_valuestype& v = twin_st().values;
    float per = 0.0f;
    float lo = 0.0f, hi = 0.0f;
    // A pressure below 0.01 is not handed to the solver at all and ends in the same refusal as a
    // failed solve.
    bool solved = v.chamber2 >= 0.01f && twin_solve(&per) == 0;
    if (solved) {
        v.qv2 = n * per;
        // The limits are worked out after the solve and filled in only when it succeeded;
        // otherwise the test below refuses on solved alone, before it looks at them.
        twin_row_limits(n, &lo, &hi);
        unit_set_edit(dlg, kTwinAirflow2, 230, kTwinAirflowUnit, v.qv2);
        unit_set_edit(dlg, kTwinDrop2, 232, kTwinPressureUnit, v.oppressure2);
    }
    // No airflow at the pressure is refused with the reason too.
    if (!solved || v.qv2 < lo || v.qv2 > hi) {
        twin_message(dlg, 20404, "#Air flow out of range in given pressure");
        // The airflow is a result in this mode, so the blame falls on the pressure, the field the
        // user can change.
        return kTwinPressure2;
    }
    return 0;
}

// Drop mode: airflow and drop are both given, and the chamber pressure is shown as the result.
int twin_search_opening(HWND dlg, int n)
{
    dsg_valuestype& v = twin_st().values;
    // A missing airflow is blamed on its own field before the solve; no message is set here, so
    // the caller's quiet refusal deals with the status.
    if (v.qv2 < 0.01f)
        return kTwinAirflow2;
    float per = v.qv2 / n;
    float lo = 0.0f, hi = 0.0f;
    const int solved = twin_solve(&per);
    twin_row_limits(n, &lo, &hi);
    // A solved point is still refused when the drop is practically zero or the row airflow lies
    // outside the limits for n devices.
    if (solved != 0 || v.oppressure2 < 0.01f || v.qv2 < lo || v.qv2 > hi) {
        if (dsgdlg_beam.has_aq)
            twin_message(dlg, 20406, "#AQ opening can't be found for given pressure and air flow rate");
        else
            twin_message(dlg, 20407, "#ZAV opening can't be found for given pressure and air flow rate");
        return kTwinDrop2;
    }
    twin_show_pressure(dlg);
    return 0;
}

} // namespace dsgdlg_twincalc_detail

int dsgdlg_beam_aq_read_room_page(HWND dialog, int level)
{
    using namespace dsgdlg_twincalc_detail;
    // Everything is read into local variables first and stored after the last check, so a refused
    // field leaves the room data unchanged.
    float sizes[5] = {};
    if (const int refused = dsgdlg_beam_read_room_sizes(dialog, level, sizes))
        return refused;
    dsg_roomdatatype& r = twin_st().room;
    const bool eto = dsg_st.eto_beam != 0;
    // Cooling then heating: room temperature, near-ceiling temperature (ETO),
    // relative humidity and required power of each case.
    struct Case {
        int temp_label, temp, near_label, near_field, rh_label, rh, power_label, power;
        // Seeded from the room data, so the near-ceiling difference, which is not read outside ETO
        // mode, is written back unchanged.
        float values[4];   // temperature, near-ceiling difference, humidity, power
    } cases[2] = {{86, 510, 149, 516, 89, 511, 144, 512, {r.rts, r.rds, r.rrs, r.rpc}},
                  {190, 513, 150, 517, 192, 514, 169, 515, {r.rtw, r.rdw, r.rrw, r.rph}}};
    // Temperatures of both cases come first, then both humidities, then both powers; this order
    // decides which control is blamed when several are wrong.
    for (Case& c : cases) {
        float& temp = c.values[0];
        if (twin_read(dialog, c.temp_label, c.temp, kTwinTempUnit, &temp, 0.0f, 50.0f, level) != 0)
            return c.temp;
        if (!eto)
            continue;
        float near_temp = 0.0f;
        // The limits use the room temperature read just above, not the stored one. With 24 in the
        // room the field accepts 22 to 26, and 25.5 is kept as a difference of 1.5.
        if (twin_read(dialog, c.near_label, c.near_field, kTwinTempUnit, &near_temp, temp - 2.0f, temp + 2.0f,
                      level) != 0)
            return c.near_field;
        c.values[1] = near_temp - temp;
    }
    for (Case& c : cases)
        if (dsgdlg_get_float_range(dialog, &twin_st(), c.rh_label, c.rh, 0, &c.values[2], 5.0f, 100.0f, level) != 0)
            return c.rh;
    for (Case& c : cases)
        if (twin_read(dialog, c.power_label, c.power, kTwinPowerUnit, &c.values[3], 0.0f, 99999.9f, level) != 0)
            return c.power;
    dsgdlg_beam_store_room_sizes(sizes);
    r.rts = cases[0].values[0];
    r.rds = cases[0].values[1];
    r.rrs = cases[0].values[2];
    r.rpc = cases[0].values[3];
    r.rtw = cases[1].values[0];
    r.rdw = cases[1].values[1];
    r.rrw = cases[1].values[2];
    r.rph = cases[1].values[3];
    // Without mode radios, a near-ceiling temperature on the page is a
    // given one.
    if (eto) {
        r.rcs = 2;
        r.rcw = 2;
    }
    // The list returns -1 when nothing is selected, and the stored type is then kept.
    const LRESULT type = SendDlgItemMessageW(dialog, 503, CB_GETCURSEL, 0, 0);
    if (type >= 0)
        r.rrt = static_cast<int16_t>(type);
    return 0;
}

// Reads the inputs that the second chamber's mode asks for, and no others. A refused value is set
// to 0, so no earlier number stays in the values as if it had been entered.
int dsgdlg_beam_aq_read_chamber2_inputs(HWND dialog, int level)
{
    using namespace dsgdlg_twincalc_detail;
    dsgdlg_statetype& s = twin_st();
    dsg_valuestype& v = s.values;
    float lo = 0.0f, hi = 0.0f;
    switch (v.mode2) {
    case DSGDLG_TWIN_MODE_AIRFLOW:
        dsgdlg_twin_calls.row_range(&v, layout_count_devices(&s.layout), &s.userlimits, &lo, &hi);
        // The field is read at level 0 because a refusal is reported below with the row's own
        // airflow range, and just when the caller's level is above 0.
        if (twin_read(dialog, 130, kTwinAirflow2, kTwinAirflowUnit, &v.qv2, lo, hi, 0) != 0) {
            v.qv2 = 0.0f;
            if (level > 0)
                dsgdlg_status_airflow_range(dialog, &s, lo, hi);
            return kTwinAirflow2;
        }
        // With AQ the airflow mode has a second input, the chamber pressure; without AQ the
        // pressure is a result and is not read.
        if (dsgdlg_beam.has_aq) {
            twin_pressure_limits(&lo, &hi);
            return twin_read_or_zero(dialog, 132, kTwinPressure2, kTwinPressureUnit, &v.chamber2, lo, hi, level);
        }
        return 0;
    case DSGDLG_TWIN_MODE_PRESSURE:
        twin_pressure_limits(&lo, &hi);
        return twin_read_or_zero(dialog, 132, kTwinPressure2, kTwinPressureUnit, &v.chamber2, lo, hi, level);
    case DSGDLG_TWIN_MODE_DROP:
        twin_pressure_limits(&lo, &hi);
        if (const int refused =
                twin_read_or_zero(dialog, 133, kTwinDrop2, kTwinPressureUnit, &v.oppressure2, lo, hi, level))
            return refused;
        // The fixed range from 1 to 9999 is a coarse check; twin_search_opening later compares the
        // airflow with the limits for the actual device count.
        return twin_read_or_zero(dialog, 130, kTwinAirflow2, kTwinAirflowUnit, &v.qv2, 1.0f, 9999.0f, level);
    default:
        return 0;
    }
}

int dsgdlg_beam_aq_chamber2_search(HWND dialog)
{
    using namespace dsgdlg_twincalc_detail;
    // With the airflow switched off there is nothing to find, which counts as success.
    if (dsgdlg_beam.airflow_off)
        return 0;
    const int n = layout_count_devices(&twin_st().layout);
    // The searches divide the row airflow by the device count, so an empty layout must be turned
    // away before them.
    if (n < 1)
        return kTwinAirflow2;
    int blamed = 0;
    switch (twin_st().values.mode2) {
    case DSGDLG_TWIN_MODE_AIRFLOW:
        blamed = twin_search_airflow(dialog, n);
        break;
    case DSGDLG_TWIN_MODE_PRESSURE:
        blamed = twin_search_by_pressure(dialog, n);
        break;
    case DSGDLG_TWIN_MODE_DROP:
        blamed = twin_search_opening(dialog, n);
        break;
    default:
        break;
    }
    // A search can refuse without a message of its own, as twin_search_airflow does; an error that
    // another search has just shown stays visible.
    if (blamed != 0)
        dsgdlg_status_refused_quietly(dialog, &twin_st());
    return blamed;
}

int dsgdlg_beam_aq_read_inputs(HWND dialog, int argument)
{
    using namespace dsgdlg_twincalc_detail;
    dsgdlg_statetype& s = twin_st();
    dsg_valuestype& v = s.values;
    // A negative argument carries the variable and implies level 2, any other is the level itself:
    // -2 means variable 2 at level 2, while 1 means no variable at level 1.
    const int variable = argument < 0 ? -argument : 0;
    const int level = argument < 0 ? 2 : argument;
    // The beam dialog's layout reading gets this dialog's room page reader as a callback, so both
    // cases are read in the course of it.
    if (const int refused = dsgdlg_beam_read_layout(dialog, level, dsgdlg_beam_aq_read_room_page))
        return refused;
    if (const int refused = dsgdlg_beam_read_device_count(dialog, level))
        return refused;
    if (const int refused = dsgdlg_beam_read_mode_inputs(dialog, level))
        return refused;
    if (const int blamed = dsgdlg_beam_airflow_search(dialog))
        return blamed;
    // A second chamber without an airflow range carries no air: nothing to
    // read or search there.
    if (twin_has_range()) {
        if (const int refused = dsgdlg_beam_aq_read_chamber2_inputs(dialog, level))
            return refused;
        if (const int blamed = dsgdlg_beam_aq_chamber2_search(dialog))
            return blamed;
    }
    // With variable 2 the two supply temperatures are not read from their fields but keep the
    // values already in the state.
    if (variable != 2) {
        float lowest = 0.0f, highest = 0.0f;
        dsgdlg_supply_temp_range(&s, twin_case_flags(), &lowest, &highest);
        if (twin_read(dialog, 72, 102, kTwinTempUnit, &v.supply1, lowest, highest, level) != 0)
            return 102;
        // Without bit 0x40 the second chamber is held to its own supply range; with it, the limits
        // just used for the first chamber apply to the second as well.
        if ((twin_case_flags() & 0x40) == 0) {
            lowest = s.supply_range2[0];
            highest = s.supply_range2[1];
        }
        if (twin_read(dialog, 64, kTwinSupply2, kTwinTempUnit, &v.supply2, lowest, highest, level) != 0)
            return kTwinSupply2;
    }
    return dsgdlg_beam_read_water_and_height(dialog, variable, level);
}

// Passes straight on to the beam dialog's recalculation, so a change there affects both dialogs.
int dsgdlg_beam_aq_update_results(HWND dialog, int variable, int level)
{
    return dsgdlg_beam_update_results(dialog, variable, level);
}

void dsgdlg_beam_aq_clear_chamber2(HWND dialog)
{
    using namespace dsgdlg_twincalc_detail;
    // What gets a dash depends on the mode: results of the last calculation are cleared, while the
    // fields the user types into are left alone.
    const dsg_valuestype& v = twin_st().values;
    switch (v.mode2) {
    case DSGDLG_TWIN_MODE_AIRFLOW:
        // With AQ the chamber pressure is an input of this mode.
        SetDlgItemTextW(dialog, kTwinDrop2, L"-");
        if (!dsgdlg_beam.has_aq)
            SetDlgItemTextW(dialog, kTwinPressure2, L"-");
        break;
    case DSGDLG_TWIN_MODE_PRESSURE:
        // In pressure mode the airflow and the drop are both results; in drop mode below, just the
        // pressure is.
        SetDlgItemTextW(dialog, kTwinAirflow2, L"-");
        SetDlgItemTextW(dialog, kTwinDrop2, L"-");
        break;
    case DSGDLG_TWIN_MODE_DROP:
        SetDlgItemTextW(dialog, kTwinPressure2, L"-");
        break;
    default:
        break;
    }
    SetDlgItemTextW(dialog, DSGDLG_DEW_POINT2_ID, L"-");
}

int dsgdlg_beam_aq_optimize_flags(void)
{
    const dsgdlg_beamtype& b = dsgdlg_beam;
    int flags = DSGDLG_OPT_INLET_TEMP | DSGDLG_OPT_MASSFLOW | DSGDLG_OPT_FOUR;
    // Inlet temperature and mass flow are withdrawn together when the beam is electric, has no
    // coil or has no given mass flow; DSGDLG_OPT_FOUR is offered in every case.
    if (b.electric || b.no_coil || dsgdlg_beam_state().values.massflow_given == 0)
        flags &= ~(DSGDLG_OPT_INLET_TEMP | DSGDLG_OPT_MASSFLOW);
    return flags;
}
