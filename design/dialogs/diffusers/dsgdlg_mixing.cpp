// The mixing and slot diffuser design dialogs 202 and 205.
#include "dialogs/diffusers/dsgdlg_mixing.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_tabpage.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "units/qa_units.h"
#include "views/layout_place.h"
#include "location/locwnd.h"

namespace dsgdlg_mixing_detail {

// Runs the mixing and the slot diffuser dialog through one dialog procedure and one module object,
// which opening resets and fills. Commands go to the routines shared with the other dialog pair,
// which call back here to clear, read and recalculate. An edit clears the results and restarts a
// timer, and its expiry recalculates. A recalculation reads the fields into the state's values,
// works out the row's air power and, unless an optimisation was asked for, the pressure drop and
// sound of one device.
enum {
    kUnitPressure = 10,
    kUnitAirflow = 12,
    kUnitTemperature = 20,
    kUnitSound = 29,
    kSupply = 102,
    kSupplyLabel = 72,
    kAdjust = 103,
    kAdjustLabel = 74,
    kAngle = 104,
    kAngleLabel = 73,
    kAngleUnit = 183,
    kPressure = 164,
    kPressureUnit = 196,
    kSound = 165,
    kSoundUnit = 197,
    kView3d = 331,
    kViewSide = 332,
    kCeiling = 341,
    kWall = 342,
    kFirstResult = 151,
    kLastResult = 167,
};

// What the open dialog works on. There is one instance, so the two dialogs can't be open at the
// same time; the state belongs to the caller and has to outlive the modal loop.
struct Module {
    dsgdlg_statetype* state = nullptr;
    int resource = 0;
    int has_angle = 0;
    int floor_group = 0;
    int wall_choice = 0;
    // Per-device limits; both below 0.01 mean that no airflow range is known, and the airflow is
    // then neither offered nor read.
    float airflow_min = 0.0f;
    float airflow_max = 0.0f;
    // Shared by the timer branch and dsgdlg_handle to keep recalculations from nesting.
    int busy = 0;
};
Module module;

void clear_results(HWND dlg)
{
    // The range 151 to 167 takes in pressure (164) and sound (165), so no result of the old input
    // stays visible.
    dsgdlg_clear_results(dlg, kFirstResult, kLastResult);
}

// An unset value disables the field and leaves its text alone; a given one is shown with one
// decimal, 12.34 as 12.3.
void show_setting(HWND dlg, int id, float value)
{
    const bool given = value != DSG_VALUES_UNSET;
    gwdlg_enable(dlg, id, given);
    if (!given)
        return;
    wchar_t text[32];
    std::swprintf(text, 32, L"%0.1f", static_cast<double>(value));
    SetDlgItemTextW(dlg, id, text);
}

// The location window's row move: the preview and the results.
void row_moved(HWND dlg)
{
    dsgdlg_mix_update_preview(dlg, module.state);
    dsgdlg_mixing_update_results(dlg, 0, 2);
}

void init(HWND dlg)
{
    dsgdlg_statetype* s = module.state;
    dsg_valuestype& v = s->values;
    dsgdlg_mix_set_texts(dlg);
    if (module.resource == IDD_DSGDLG_MIXING) {
        SetDlgItemTextW(dlg, kAngleUnit, L"\u00b0");
        qlg_setdlgitemname_wsz_def(dlg, kAdjustLabel, 20336, "Adjustment:");
        qlg_setdlgitemname_wsz_def(dlg, kAngleLabel, 20338, "Angle:");
    } else {
        qlg_setdlgitemname_wsz_def(dlg, kAdjustLabel, 20329, "Slot front:");
        qlg_setdlgitemname_wsz_def(dlg, kAngleLabel, 20331, "Slot back:");
    }
    // Without a range the airflow becomes 0 and its field is locked. dsgdlg_mixing_read skips the
    // field on the same limit, so the 0 stays.
    if (module.airflow_min < 0.01f && module.airflow_max < 0.01f) {
        v.qv1 = 0.0f;
        gwdlg_enable(dlg, DSGDLG_AIRFLOW_ID, 0);
    }
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, v.qv1);
    unit_set_edit(dlg, kSupply, 182, kUnitTemperature, v.supply1);
    CheckRadioButton(dlg, kView3d, kViewSide, s->layout.ivp == 1 ? kViewSide : kView3d);
    if (module.resource == IDD_DSGDLG_MIXING) {
        show_setting(dlg, kAdjust, v.outer_pos);
        if (module.has_angle)
            show_setting(dlg, kAngle, v.inner_pos);
    } else {
        dsgdlg_mix_slot_combos(dlg, s);
    }
    gwdlg_enable(dlg, kCeiling, module.wall_choice);
    gwdlg_enable(dlg, kWall, module.wall_choice);
    dsgdlg_mix_fill_location(dlg, s, module.floor_group);
    if (module.wall_choice)
        dsgdlg_mix_check_installation(dlg);
    // row_moved reads the controls, so it is registered once they are filled.
    // dsgdlg_mixing_dlg_open takes it out again.
    locwnd_set_rowmove_handler(row_moved);
    dsgdlg_mix_update_preview(dlg, s);
    clear_results(dlg);
    dsgdlg_mixing_update_results(dlg, 0, 1);
    dsgdlg_movable_flags(dlg, s);
}

// The fields whose typing is answered with a delay; other controls go to the shared command
// routine at once.
bool is_edit(int id)
{
    return id == DSGDLG_AIRFLOW_ID || id == kSupply || id == kAdjust || id == kAngle || id == DSGDLG_HEIGHT_ID;
}

void command(HWND dlg, int id, int code)
{
    if (is_edit(id)) {
        if (code == EN_CHANGE) {
            // Restarting the timer on each change means that typing 125 without a pause gives one
            // recalculation, not three.
            KillTimer(dlg, DSGDLG_EDIT_TIMER);
            SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
            clear_results(dlg);
        }
    } else {
        // The record is built per command from the current module. The 0 says that changing the
        // view radios needs no recalculation.
        const dsgdlg_mixpairtype pair = {module.state,    IDD_DSGDLG_SLOT, module.resource,
                                         module.floor_group, 0,           clear_results,
                                         dsgdlg_mixing_update_results, dsgdlg_mixing_read};
        dsgdlg_mix_command(dlg, &pair, id, code);
    }
    // Commands that arrive while the dialog is hidden skip this; init sets the flags itself as its
    // last step.
    if (IsWindowVisible(dlg))
        dsgdlg_movable_flags(dlg, module.state);
}

// The pressure drop and the sound of one device: -1 (with "?") when the
// flow data, the operating point or the sound cannot be calculated.
int show_device_point(HWND dlg, float q)
{
    const dsgdlg_statetype* s = module.state;
    // No airflow is not a failure: just the units are shown, and the 0 lets the caller go on to
    // the operating range check.
    if (q < 0.01f) {
        dsgdlg_set_unit_label(dlg, kPressure, kPressureUnit, kUnitPressure);
        dsgdlg_set_unit_label(dlg, kSound, kSoundUnit, kUnitSound);
        return 0;
    }
    const dsg_valuestype& v = s->values;
    float airflow = q, total = 0.0f, statik = 0.0f, lpa = 0.0f;
    // The order matters: the point is taken on the data just loaded, and the sound needs the total
    // pressure the point delivers. The first failure stops the chain. The outer position is the
    // one adjustment passed on.
    if (dsgdlg_mix_calls.load(v.mode1, v.outer_pos, DSG_VALUES_UNSET, &s->userlimits) != 0 ||
        dsgdlg_mix_calls.point(&airflow, &total, &statik) != 0 || dsgdlg_mix_calls.sound(q, total, &lpa) != 0) {
        dsgdlg_show_text(dlg, kPressure, L"?");
        dsgdlg_show_text(dlg, kSound, L"?");
        return -1;
    }
    unit_set_static(dlg, kPressure, kPressureUnit, kUnitPressure, total);
    dsgdlg_show_sound(dlg, kSound, kSoundUnit, lpa);
    return 0;
}

} // namespace dsgdlg_mixing_detail

int dsgdlg_mixing_read(HWND dialog, int skip_level)
{
    using namespace dsgdlg_mixing_detail;
    dsgdlg_statetype* s = module.state;
    dsg_valuestype& v = s->values;
    // A negative argument names the optimisation whose own field is left unread, since its value
    // is about to be computed. -1 skips the airflow and checks at level 1, -2 skips the supply
    // temperature at level 2, and a plain 2 reads everything.
    const int skip = skip_level < 0 ? -skip_level : 0;
    const int level = std::abs(skip_level);
    dsgdlg_read_layout_location(dialog, s);
    if (skip != DSGDLG_MIX_KIND_AIRFLOW && module.airflow_max > 0.01f) {
        float total = 0.0f;
        if (dsgdlg_get_total_airflow(dialog, s, DSGDLG_AIRFLOW_ID, module.airflow_min, module.airflow_max, &total,
                                     level) != 0)
            return DSGDLG_AIRFLOW_ID;
        // Stored after the check passed, so a refused entry leaves the old value. Fields accepted
        // earlier in the same call stay stored even when a later one is refused.
        v.qv1 = total;
    }
    if (skip != DSGDLG_MIX_KIND_SUPPLY_TEMP) {
        float supply = 0.0f;
        if (dsgdlg_get_unit_range(dialog, s, kSupplyLabel, kSupply, kUnitTemperature, &supply, s->supply_range[0],
                                  s->supply_range[1], level) != 0)
            return kSupply;
        v.supply1 = supply;
    }
    if (const int refused = dsgdlg_mix_read_velocity(dialog, s, module.floor_group))
        return refused;
    // An unset adjustment has a disabled field without a number from show_setting, so reading it
    // is left out.
    if (module.resource == IDD_DSGDLG_MIXING && v.outer_pos != DSG_VALUES_UNSET) {
        float adjust = 0.0f;
        if (dsgdlg_get_float_range(dialog, s, kAdjustLabel, kAdjust, 1, &adjust, v.outer_min, v.outer_max, level) != 0)
            return kAdjust;
        v.outer_pos = adjust;
    }
    return dsgdlg_mix_read_angle_height(dialog, s, module.has_angle && v.inner_pos != DSG_VALUES_UNSET, level);
}

int dsgdlg_mixing_update_results(HWND dialog, int kind, int level)
{
    using namespace dsgdlg_mixing_detail;
    dsgdlg_statetype* s = module.state;
    dsgdlg_mix_show_case(dialog, s);
    dsgdlg_show_airflows(dialog, s);
    // An optimisation kind is passed negated, which makes it the skip code and the check level in
    // one.
    if (dsgdlg_mixing_read(dialog, kind != 0 ? -kind : level) != 0)
        return -1;
    const dsgdlg_mixlimitstype limits = {module.airflow_min, module.airflow_max, s->supply_range[0],
                                         s->supply_range[1]};
    float q = 0.0f;
    const int row = dsgdlg_mix_row_powers(dialog, s, kind, &limits, &q);
    // Stops on a failed row, and after an optimisation, whose answer is returned as it is.
    if (row != 0 || kind != 0)
        return row;
    // The operating range warning is considered only after the device point worked, so it doesn't
    // replace the question marks of a failed one.
    if (show_device_point(dialog, q) == 0)
        dsgdlg_mix_check_operating_range(dialog, s);
    return 0;
}

INT_PTR CALLBACK dsgdlg_mixing_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CTLCOLORSTATIC)
        return dsgdlg_tabpage_ctlcolor(dialog, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    using namespace dsgdlg_mixing_detail;
    if (msg == WM_TIMER) {
        // A tick that finds the flag already held does nothing. The timer is not touched then, and
        // as WM_TIMER repeats, a later tick does the work.
        DsgDlgBusy busy(module.busy);
        if (busy && dsgdlg_timer_expired(dialog, wp))
            dsgdlg_mixing_update_results(dialog, 0, 2);
        return TRUE;
    }
    return dsgdlg_handle(dialog, msg, wp, module.busy, init, command);
}

int16_t dsgdlg_mixing_dlg_open(dsgdlg_statetype* state, HWND owner)
{
    using namespace dsgdlg_mixing_detail;
    // Clears what the previous opening left, the airflow limits and the busy flag included.
    module = Module{};
    module.state = state;
    // A slot total other than 0 marks a slot diffuser and picks its dialog; the angle field
    // belongs to the mixing dialog alone.
    module.resource = state->values.split_total != 0 ? IDD_DSGDLG_SLOT : IDD_DSGDLG_MIXING;
    module.has_angle = module.resource == IDD_DSGDLG_MIXING ? 1 : 0;
    module.wall_choice = layout_searchcode_height_rule(dsg_st.dbh, dsg_st.tdclass, dsg_st.code);
    module.floor_group = dsg_is_group_80(dsg_st.category);
    dsgdlg_calls.airflow_range(&module.airflow_min, &module.airflow_max);
    const INT_PTR result = gwdlg_modalw(owner, module.resource, dsgdlg_mixing_dlgproc);
    // The modal call returns once the dialog is closed, and a row move after that must not reach
    // its window.
    locwnd_set_rowmove_handler(nullptr);
    // Result 1 becomes 0; any other result, including a dialog that could not be created, becomes
    // -1.
    return result == 1 ? 0 : -1;
}
