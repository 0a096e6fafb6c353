// What the two diffuser dialog pairs share: the optimisations, the slot
// split, the installation radios, the location page and the texts.
#include "dialogs/diffusers/dsgdlg_mixing.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <initializer_list>

#include "air/air_moist.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_displ.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"
#include "views/layout_place.h"

namespace dsgdlg_mixshared_detail {

// Carries out what the two diffuser dialog pairs have in common: it finds an airflow or supply
// temperature that meets the room's load, keeps the slot, location and installation controls in
// step with the state, and shows the powers. Commands enter through dsgdlg_mix_command, which
// changes the shared state and then calls back into the pair to clear, read or recalculate. The
// operating case, category and search code live in the global dsg_st, the remaining settings in
// the dialog's own state. A command therefore clears the old results first, changes the state next
// and recalculates last.
enum {
    kUnitAirflow = 12,
    kUnitTemperature = 20,
    kUnitPower = 22,
    kSupply = 102,
    kAngle = 104,
    kAngleLabel = 73,
    kTotalPower = 158,
    kTotalPowerUnit = 198,
    kDevicePower = 163,
    kDevicePowerUnit = 199,
    kSlotsFront = 301,
    kSlotsBack = 302,
    kRoom = 201,
    kUpdate = 203,
    kView3d = 331,
    kViewSide = 332,
    kCeiling = 341,
    kWall = 342,
};

// Any nonzero opcase means heating. The choice decides which room temperature and load apply and
// which way the temperature difference is taken.
bool heating()
{
    return dsg_st.opcase != 0;
}

float room_temperature(const dsg_roomdatatype& room)
{
    return heating() ? room.rtw : room.rts;
}

float required_power(const dsg_roomdatatype& room)
{
    return heating() ? room.rph : room.rpc;
}

// The location combo, the columns and rows and the state's selection after
// the pattern list or the counts changed.
void refill_location(HWND dlg, dsgdlg_statetype* s)
{
    // The pattern list is filled before the columns and rows, because those are filled for the
    // pattern and read back with s->pattern.
    dsgdlg_fill_pattern_combo(dlg, s, dsg_st.accessory_code, s->layout.iln);
    dsgdlg_fill_rowcol_from_pattern(dlg, s, s->layout.inc, s->layout.inr);
    int16_t columns = 0, rows = 0;
    // The counts are read back from the combos, not copied from the layout, so the state holds
    // what the dialog really shows. If the reading fails, the state keeps its previous counts.
    if (dsgdlg_get_rowcol(dlg, s->pattern, &columns, &rows) == 0) {
        s->columns = static_cast<uint16_t>(columns);
        s->rows = static_cast<uint16_t>(rows);
    }
}

} // namespace dsgdlg_mixshared_detail

// Solves for one variable with the other held fixed. For the airflow, the supply temperature in
// values gives the temperature difference, and the total is shared by count, which must be at
// least 1. Any other kind solves for the supply temperature at the airflow in values. Returns 0,
// or -1 when the answer lies outside the limits; detail is then filled only for the temperature.
int dsgdlg_mix_optimize(const dsgdlg_statetype* state, int kind, int count, const dsgdlg_mixlimitstype* limits,
                        float* airflow, dsg_valuestype* values, wchar_t* detail)
{
    using namespace dsgdlg_mixshared_detail;
    detail[0] = L'\0';
    const dsg_roomdatatype& room = state->room;
    const float tr = room_temperature(room);
    const float load = required_power(room);
    const double altitude = state->layout.ias;
    const int16_t heat = heating() ? 1 : 0;
    if (kind == DSGDLG_MIX_KIND_AIRFLOW) {
        // The difference is taken so that it is positive when the supply air is warmer than the
        // room in heating or colder in cooling.
        const double dt = heat ? values->supply1 - tr : tr - values->supply1;
        const double total = air_qv_for_load(&room, dt, load, altitude, heat);
        *airflow = static_cast<float>(std::ceil(total / count));
        // The airflow per device is rounded up to a whole number so that the load is still met,
        // and it is stored even when the limits refuse it. A total of 100 over 7 devices is 14.29
        // and becomes 15.
        return *airflow < limits->airflow_min || *airflow > limits->airflow_max ? -1 : 0;
    }
    const double dt = air_dt_for_load(&room, values->qv1, load, altitude, heat);
    // Rounds to half a degree away from the room temperature, so the rounding never takes power
    // away. Cooling a 24 degree room with a difference of 7.3 gives 16.7, doubled 33.4, floored
    // 33, so 16.5.
    const float supply = heat ? static_cast<float>(std::ceil((tr + dt) * 2.0) / 2.0)
                              : static_cast<float>(std::floor((tr - dt) * 2.0) / 2.0);
    // Only the limit on the far side from the room is tested: the highest temperature in heating,
    // the lowest in cooling. On failure supply1 keeps its old value and the temperature that would
    // have been needed goes into detail.
    if (heat ? supply > limits->supply_max : supply < limits->supply_min) {
        std::swprintf(detail, DSGDLG_MIX_DETAIL_SIZE, L"(%0.1f C)", static_cast<double>(supply));
        return -1;
    }
    values->supply1 = supply;
    return 0;
}

void dsgdlg_mix_optimize_failed(HWND dialog, dsgdlg_statetype* state, const wchar_t* detail)
{
    // The two extra characters hold the comma and the space between the texts.
    wchar_t text[DSGDLG_OPTIMUM_TEXT_SIZE + DSGDLG_MIX_DETAIL_SIZE + 2];
    if (detail[0] != L'\0')
        std::swprintf(text, sizeof text / sizeof text[0], L"%ls, %ls", state->optimum_text, detail);
    else
        std::swprintf(text, sizeof text / sizeof text[0], L"%ls", state->optimum_text);
    dsgdlg_status_error(dialog, text, state);
}

// Counts the sides that have slots: 5 and 0 give 1, 3 and 2 give 2. The result is never 0, even
// when both sides are empty.
int16_t dsgdlg_mix_slot_sides(int16_t front, int16_t back)
{
    return front < 1 || back < 1 ? 1 : 2;
}

// Fills both combos with 0 up to the total, so an entry's index is also its number of slots.
// dsgdlg_mix_slot_split relies on this when it takes the selected index as the count.
void dsgdlg_mix_slot_combos(HWND dialog, const dsgdlg_statetype* state)
{
    using namespace dsgdlg_mixshared_detail;
    const dsg_valuestype& v = state->values;
    for (int id : {kSlotsFront, kSlotsBack}) {
        gwcb_reset(dialog, id);
        for (int i = 0; i <= v.split_total; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", i);
            gwcb_add(dialog, id, text);
        }
    }
    gwcb_set_sel(dialog, kSlotsFront, v.split_first);
    gwcb_set_sel(dialog, kSlotsBack, v.split_second);
}

// Gives the other side whatever the chosen side leaves, so the two always add up to split_total.
// With 5 slots, choosing 3 at the front sets the back to 2, and both sides are then in use.
void dsgdlg_mix_slot_split(HWND dialog, dsgdlg_statetype* state, int combo_id)
{
    using namespace dsgdlg_mixshared_detail;
    dsg_valuestype& v = state->values;
    const int chosen = static_cast<int>(SendDlgItemMessageW(dialog, combo_id, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected; the split then stays as it is.
    if (chosen < 0 || chosen > v.split_total)
        return;
    const int16_t other = static_cast<int16_t>(v.split_total - chosen);
    if (combo_id == kSlotsFront) {
        v.split_first = static_cast<int16_t>(chosen);
        v.split_second = other;
        gwcb_set_sel(dialog, kSlotsBack, other);
    } else {
        v.split_second = static_cast<int16_t>(chosen);
        v.split_first = other;
        gwcb_set_sel(dialog, kSlotsFront, other);
    }
    const int16_t sides = dsgdlg_mix_slot_sides(v.split_first, v.split_second);
    // The number of sides is kept both in the dialog's state and in dsg_st, and both are set
    // before the location lists are filled again.
    state->search_check = sides;
    dsg_st.searchcode_state = sides;
    refill_location(dialog, state);
}

// Categories 60 and 82 stand for the wall, 61 and 84 for the first radio, the same pairs that
// dsgdlg_mix_installation writes. With another category the radios are left alone.
void dsgdlg_mix_check_installation(HWND dialog)
{
    using namespace dsgdlg_mixshared_detail;
    const int16_t c = dsg_st.category;
    if (c == 60 || c == 82)
        CheckRadioButton(dialog, kCeiling, kWall, kWall);
    else if (c == 61 || c == 84)
        CheckRadioButton(dialog, kCeiling, kWall, kCeiling);
}

void dsgdlg_mix_fill_location(HWND dialog, dsgdlg_statetype* state, int floor_group)
{
    using namespace dsgdlg_mixshared_detail;
    // The floor group passes -1 where the others pass 0. dsgdlg_mix_read_velocity must pass the
    // same value, since it reads back the combo that is filled here.
    dsgdlg_fill_velocity_combo(dialog, state, static_cast<int16_t>(floor_group ? -1 : 0));
    dsgdlg_show_install_height(dialog, state);
    refill_location(dialog, state);
}

// Moves the product to another surface. The category is set first because the height check, the
// default height and the radio's meaning all depend on it. In the floor group the first radio
// gives 84 and the wall 82, otherwise 61 and 60.
void dsgdlg_mix_installation(HWND dialog, dsgdlg_statetype* state, int radio_id, int floor_group)
{
    using namespace dsgdlg_mixshared_detail;
    const bool ceiling = radio_id == kCeiling;
    dsg_st.category = static_cast<int16_t>(floor_group ? (ceiling ? 84 : 82) : (ceiling ? 61 : 60));
    CheckRadioButton(dialog, kCeiling, kWall, radio_id);
    const dsg_roomdatatype& r = state->room;
    // A height that is still valid for the new category is kept; only an invalid one is replaced
    // by the default for this room.
    if (layout_install_height_invalid(&state->layout, dsg_st.category, r.rle, r.rwi, r.rhe))
        state->layout.iih = layout_install_height_default(&state->layout, dsg_st.category, r.rle, r.rwi, r.rhe);
    dsgdlg_clear_offsets(state);
    dsgdlg_mix_fill_location(dialog, state, floor_group);
    dsgdlg_mix_update_preview(dialog, state);
}

// Returns 0, or the id of the refused control, which is what dsgdlg_mix_command needs from a
// reading to put the focus there. The layout is left untouched when the level cannot be read.
int dsgdlg_mix_read_velocity(HWND dialog, dsgdlg_statetype* state, int floor_group)
{
    dsg_layouttype& layout = state->layout;
    const int16_t velocity = dsgdlg_get_velocity_level(dialog, state, static_cast<int16_t>(floor_group ? -1 : 0));
    if (velocity == -999)
        return DSGDLG_VELOCITY_ID;
    layout.ivl = velocity;
    return 0;
}

// Reads the angle first and stops at the first refusal, so a refused angle means the height is not
// read. An accepted angle stays stored even if the height is refused afterwards.
int dsgdlg_mix_read_angle_height(HWND dialog, dsgdlg_statetype* state, int with_angle, int level)
{
    using namespace dsgdlg_mixshared_detail;
    dsg_valuestype& v = state->values;
    if (with_angle) {
        float angle = 0.0f;
        if (dsgdlg_get_float_range(dialog, state, kAngleLabel, kAngle, 1, &angle, v.inner_min, v.inner_max, level) != 0)
            return kAngle;
        v.inner_pos = angle;
    }
    return dsgdlg_read_install_height(dialog, state, level);
}

// A nonzero result tells the caller that there is nothing to recalculate; the preview is then left
// alone too.
int dsgdlg_mix_room(HWND dialog, dsgdlg_statetype* state)
{
    if (dsgdlg_room_command(dialog, state) != 0)
        return -1;
    dsgdlg_mix_update_preview(dialog, state);
    return 0;
}

// Refills the list around the pattern just chosen and offers the state's present columns and rows
// to it. The offsets are cleared because they belonged to the previous arrangement.
void dsgdlg_mix_pattern_changed(HWND dialog, dsgdlg_statetype* state)
{
    dsgdlg_fill_pattern_combo(dialog, state, dsg_st.accessory_code, dsgdlg_get_pattern(dialog, state));
    dsgdlg_clear_offsets(state);
    dsgdlg_fill_rowcol_from_pattern(dialog, state, static_cast<int16_t>(state->columns),
                                    static_cast<int16_t>(state->rows));
}

void dsgdlg_mix_counts_changed(HWND dialog, dsgdlg_statetype* state)
{
    dsgdlg_clear_offsets(state);
    dsgdlg_read_pattern_counts(dialog, state);
}

void dsgdlg_mix_show_case(HWND dialog, dsgdlg_statetype* state)
{
    // The layout takes the counts shown in the combos only if they can be read; otherwise it keeps
    // its own.
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dialog, state->layout.iln, &columns, &rows) == 0) {
        state->layout.inc = columns;
        state->layout.inr = rows;
    }
    dsgdlg_show_required_power(dialog, &state->room);
    dsgdlg_show_room_temp(dialog, &state->room);
    dsgdlg_show_supply_temp(dialog);
}

// The total turns red when it is below what the room requires; an exact match stays black. A count
// of zero shows 0 per device and avoids the division.
void dsgdlg_mix_show_powers(HWND dialog, float total, float required, int count)
{
    using namespace dsgdlg_mixshared_detail;
    wchar_t number[40];
    unit_set_wsz(number, 40, kUnitPower, total, 0);
    gwstatic_set_color(dialog, kTotalPower, required > total ? RGB(255, 0, 0) : RGB(0, 0, 0));
    dsgdlg_show_text(dialog, kTotalPower, number);
    unit_set_static_label(dialog, kTotalPowerUnit, kUnitPower);
    unit_set_static(dialog, kDevicePower, kDevicePowerUnit, kUnitPower, count > 0 ? total / count : 0.0f);
}

// Gives the airflow per device in q and then either runs an optimisation or shows the powers.
// Returns -1 without touching q when the layout has no devices.
int dsgdlg_mix_row_powers(HWND dialog, dsgdlg_statetype* state, int kind, const dsgdlg_mixlimitstype* limits,
                          float* q)
{
    using namespace dsgdlg_mixshared_detail;
    // The status is reset first so that a message set later in the same pass stays visible.
    dsgdlg_status_ok(dialog, state);
    const int n = layout_count_devices(&state->layout);
    if (n < 1)
        return -1;
    *q = state->values.qv1 / n;
    // An optimisation returns here without showing any power, so the caller needs another pass
    // with kind 0 afterwards.
    if (kind != 0)
        return dsgdlg_mix_apply_optimize(dialog, state, kind, n, limits, *q);
    if (dsg_st.case300 != 0) {
        dsgdlg_show_text(dialog, kTotalPower, L"-");
        dsgdlg_show_text(dialog, kDevicePower, L"-");
        return 0;
    }
    const dsg_roomdatatype& r = state->room;
    // The power is computed at one device's airflow and multiplied by the number of devices, which
    // is why q and not the total goes in.
    const double per_device =
        dsgdlg_mix_calls.air_power(&r, *q, state->values.supply1, state->layout.ias, heating() ? 1 : 0);
    dsgdlg_mix_show_powers(dialog, static_cast<float>(n * per_device), required_power(r), n);
    return 0;
}

void dsgdlg_mix_exhaust_texts(HWND dialog)
{
    // The 300 methods design an exhaust unit: it blows no supply air, so
    // there is no supply air temperature to give and no power to show.
    if (dsg_st.case300 == 0)
        return;
    qlg_setdlgitemname_wsz_def(dialog, 52, 20072, "Exhaust");
    gwdlg_enable(dialog, dsgdlg_mixshared_detail::kSupply, 0);
}

void dsgdlg_mix_check_operating_range(HWND dialog, dsgdlg_statetype* state)
{
    using namespace dsgdlg_mixshared_detail;
    // An exhaust unit has no supply air temperature to judge. For the others the check only warns:
    // nothing is returned and no result is cleared.
    if (dsg_st.case300 != 0)
        return;
    if (dsgdlg_calls.operating_range(room_temperature(state->room), state->values.supply1) == 0)
        return;
    wchar_t warning[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(warning, 20542, sizeof warning, "#Out of recomended operation range");
    dsgdlg_status_warning(dialog, warning, state);
}

void dsgdlg_mix_update_preview(HWND dialog, dsgdlg_statetype* state)
{
    dsgdlg_displ_update_preview(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), state);
}

void dsgdlg_mix_set_texts(HWND dialog)
{
    // The displacement dialog's texts are the family's own; the diffusers
    // add their powers and the installation.
    dsgdlg_displ_set_texts(dialog);
    qlg_setdlgitemname_wsz_def(dialog, 100, 20352, "Total power:");
    qlg_setdlgitemname_wsz_def(dialog, 114, 20354, "Total power:");
    qlg_setdlgitemname_wsz_def(dialog, 56, 20376, "INSTALLATION");
    qlg_setdlgitemname_wsz_def(dialog, 342, 20388, "Wall");
    // The first radio reads Floor in the 80 group, so the text depends on the category, which must
    // be set before this runs.
    if (dsg_is_group_80(dsg_st.category))
        qlg_setdlgitemname_wsz_def(dialog, 341, 20387, "Floor");
    else
        qlg_setdlgitemname_wsz_def(dialog, 341, 20386, "Ceiling");
    // Each pair is a label's control id and the unit it shows.
    const int labels[][2] = {{181, 12}, {182, 20}, {198, 22}, {199, 22}};
    for (const auto& l : labels)
        unit_set_static_label(dialog, l[0], l[1]);
}

// Runs the search on a copy and writes only the wanted variable back to the state and its field.
// Since q is passed by value, the caller's airflow per device stays at the value from before the
// search.
int dsgdlg_mix_apply_optimize(HWND dialog, dsgdlg_statetype* state, int kind, int count,
                              const dsgdlg_mixlimitstype* limits, float q)
{
    using namespace dsgdlg_mixshared_detail;
    dsg_valuestype copy = state->values;
    wchar_t detail[DSGDLG_MIX_DETAIL_SIZE];
    const int found = dsgdlg_mix_optimize(state, kind, count, limits, &q, &copy, detail);
    if (kind == DSGDLG_MIX_KIND_AIRFLOW && found == 0) {
        // The state holds the total for all devices: 7 devices at 23 give 161. Adding 0.5 before
        // the floor rounds to the nearest whole number.
        state->values.qv1 = std::floor(count * q + 0.5f);
        unit_set_edit(dialog, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, state->values.qv1);
        dsgdlg_show_airflows(dialog, state);
    } else if (kind == DSGDLG_MIX_KIND_SUPPLY_TEMP) {
        // This also runs after a failed search. The copy then still has the old temperature, so
        // the field simply shows the current value again.
        state->values.supply1 = copy.supply1;
        unit_set_edit(dialog, kSupply, 182, kUnitTemperature, state->values.supply1);
        dsgdlg_show_supply_temp(dialog);
    }
    if (found != 0) {
        dsgdlg_mix_optimize_failed(dialog, state, detail);
        return -1;
    }
    return 0;
}

// Returns 1 for each id it handles, even when nothing had to be done, and 0 for the ids it leaves
// to the caller.
int dsgdlg_mix_command(HWND dialog, const dsgdlg_mixpairtype* pair, int id, int code)
{
    using namespace dsgdlg_mixshared_detail;
    dsgdlg_statetype* s = pair->state;
    const bool selection = code == CBN_SELCHANGE;
    switch (id) {
    case IDOK: {
        KillTimer(dialog, DSGDLG_EDIT_TIMER);
        // The reading returns 0 when all is accepted, a control id when a field is refused, and a
        // negative value for a failure that belongs to no field. Only 0 closes the dialog; a
        // control id also selects the field's text and moves the focus there.
        const int refused = pair->read(dialog, 2);
        if (refused > 0) {
            SendDlgItemMessageW(dialog, refused, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(dialog, refused));
        }
        if (refused == 0)
            EndDialog(dialog, 1);
        return 1;
    }
    case IDCANCEL:
        KillTimer(dialog, DSGDLG_EDIT_TIMER);
        EndDialog(dialog, 2);
        return 1;
    case DSGDLG_PATTERN_ID:
    case DSGDLG_COLUMNS_ID:
    case DSGDLG_ROWS_ID:
    case kSlotsFront:
    case kSlotsBack:
        // Other combo notifications, such as the list dropping down, end here. The slot combos
        // count only in the pair's slot dialog.
        if (!selection || ((id == kSlotsFront || id == kSlotsBack) && pair->resource != pair->slot_resource))
            return 1;
        pair->clear(dialog);
        if (id == DSGDLG_PATTERN_ID)
            dsgdlg_mix_pattern_changed(dialog, s);
        else if (id == kSlotsFront || id == kSlotsBack)
            dsgdlg_mix_slot_split(dialog, s, id);
        else
            dsgdlg_mix_counts_changed(dialog, s);
        pair->update_results(dialog, 0, 2);
        dsgdlg_mix_update_preview(dialog, s);
        return 1;
    case kRoom:
        if (dsgdlg_mix_room(dialog, s) == 0)
            pair->update_results(dialog, 0, 2);
        return 1;
    case kUpdate:
        pair->clear(dialog);
        pair->update_results(dialog, 0, 2);
        return 1;
    case DSGDLG_OPTIMIZE_ID: {
        int variable = 0;
        if (dsgdlg_optimize_dlg(dialog, DSGDLG_OPT_AIRFLOW | DSGDLG_OPT_SUPPLY_TEMP, &variable) != 0)
            return 1;
        pair->clear(dialog);
        // The first pass searches for the chosen variable. Only if that succeeds does a plain pass
        // follow to bring the results in line with the new value; a failed search keeps its
        // message in the status.
        if (pair->update_results(dialog, variable, variable) == 0)
            pair->update_results(dialog, 0, 2);
        return 1;
    }
    case kView3d:
    case kViewSide:
        s->layout.ivp = id == kViewSide ? 1 : 0;
        CheckRadioButton(dialog, kView3d, kViewSide, id);
        // The view alone changes nothing in the calculation, so results are cleared and redone
        // only for a pair that asks for it.
        if (pair->view_recalculates) {
            pair->clear(dialog);
            pair->update_results(dialog, 0, 2);
        }
        return 1;
    case kCeiling:
    case kWall:
        dsgdlg_mix_installation(dialog, s, id, pair->floor_group);
        return 1;
    default:
        return 0;
    }
}
