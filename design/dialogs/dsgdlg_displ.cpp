// The displacement design dialog (203).
#include "dialogs/dsgdlg_displ.h"

#include <cmath>
#include <cstdlib>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/dsgdlg_tabpage.h"
#include "entry/dsg_state.h"
#include "eto/eto_manager.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace dsgdlg_displ_detail {

// Two kinds of number share this list: the kUnit entries are unit properties for the unit
// routines, the others are control ids of the dialog.
enum {
    kUnitPressure = 10,
    kUnitAirflow = 12,
    kUnitTemperature = 20,
    kUnitPower = 22,
    kUnitSound = 29,
    kSupply = 102,
    kSupplyLabel = 72,
    kOptimal = 154,
    kGain = 156,
    kPressure = 164,
    kSound = 165,
    kRoom = 201,
    kUpdate = 203,
    kVelda = 242,
    kSeaLevel = 243,
    kView3d = 331,
    kViewSide = 332,
    kEtoGroup = 63,
    kStatusGroup = 58,
    kFirstResult = 151,
    kLastResult = 167,
};

// What the dialog's routines share while it is open. There is a single instance, so only one such
// dialog can run at a time; the state belongs to the caller of dsgdlg_displ_open.
struct Module {
    dsgdlg_statetype* state = nullptr;
    float lowest = 0.0f;     // l/s per device
    float highest = 0.0f;
    int busy = 0;
};
Module module;

// Only case 0 is cooling; heating and heating changeover both take the heating value.
float case_value(float cooling, float heating)
{
    return dsg_st.opcase == 0 ? cooling : heating;
}

// Both at least 0.1 and the smaller at least 0.9 of the larger.
bool ratio_near_one(float a, float b)
{
    // This floor also keeps the divisor below away from zero.
    if (a < 0.1f || b < 0.1f)
        return false;
    return std::fmin(a, b) / std::fmax(a, b) >= 0.9f;
}

// Clears by id range, so a result control has to have an id from 151 to 167 to be emptied when the
// input changes.
void clear_results(HWND dlg)
{
    dsgdlg_clear_results(dlg, kFirstResult, kLastResult);
}

void refresh_preview(HWND dlg)
{
    dsgdlg_displ_update_preview(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), module.state);
}

void warn(HWND dlg, int32_t number, const char* text)
{
    wchar_t warning[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(warning, number, sizeof warning, text);
    dsgdlg_status_warning(dlg, warning, module.state);
}

// The location window's row move: the preview and the results.
void row_moved(HWND dlg)
{
    refresh_preview(dlg);
    dsgdlg_displ_update_results(dlg, 0, 2);
}

void init(HWND dlg)
{
    dsgdlg_statetype* s = module.state;
    // Without an ETO beam the ETO controls are removed first; dsgdlg_displ_set_texts then leaves
    // their texts out by the same condition.
    if (!dsg_st.eto_beam)
        dsgdlg_displ_eto_layout(dlg);
    // Optimizing solves for the airflow or temperature that meets the load, so it is offered only
    // when the current case has a load of at least 0.1.
    gwdlg_enable(dlg, DSGDLG_OPTIMIZE_ID, case_value(s->room.rpc, s->room.rph) >= 0.1f);
    dsgdlg_displ_set_texts(dlg);
    // Both ends are 0 when the product has no airflow range. The edit is then disabled with
    // airflow 0, and dsgdlg_displ_check_fields skips it by its own test of the highest airflow.
    if (module.lowest < 0.01f && module.highest < 0.01f) {
        s->values.qv1 = 0.0f;
        gwdlg_enable(dlg, DSGDLG_AIRFLOW_ID, 0);
    }
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, s->values.qv1);
    unit_set_edit(dlg, kSupply, 182, kUnitTemperature, s->values.supply1);
    CheckRadioButton(dlg, kView3d, kViewSide, s->layout.ivp == 1 ? kViewSide : kView3d);
    dsgdlg_fill_velocity_combo(dlg, s, 0);
    dsgdlg_show_install_height(dlg, s);
    dsgdlg_fill_pattern_combo(dlg, s, dsg_st.accessory_code, s->layout.iln);
    dsgdlg_fill_rowcol_from_pattern(dlg, s, s->layout.inc, s->layout.inr);
    int16_t columns = 0, rows = 0;
    // The counts are read back from the filled combos, so that the state holds what the dialog
    // shows.
    if (dsgdlg_get_rowcol(dlg, s->pattern, &columns, &rows) == 0) {
        s->columns = static_cast<uint16_t>(columns);
        s->rows = static_cast<uint16_t>(rows);
    }
    // Moving a row in the location window now refreshes this dialog; dsgdlg_displ_open removes the
    // handler when the dialog has closed.
    locwnd_set_rowmove_handler(row_moved);
    refresh_preview(dlg);
    clear_results(dlg);
    // The opening calculation reads the fields at level 1; those that follow a user's action use
    // level 2.
    dsgdlg_displ_update_results(dlg, 0, 1);
}

void room_command(HWND dlg)
{
    if (dsgdlg_room_command(dlg, module.state) != 0)
        return;
    refresh_preview(dlg);
    dsgdlg_displ_update_results(dlg, 0, 2);
}

void optimize_command(HWND dlg)
{
    // The supply temperature search starts from the cooling room
    // temperature: heating cases are not offered it.
    const int flags = DSGDLG_OPT_AIRFLOW | (dsg_st.opcase == 0 ? DSGDLG_OPT_SUPPLY_TEMP : 0);
    int variable = 0;
    if (dsgdlg_optimize_dlg(dlg, flags, &variable) != 0)
        return;
    // Two passes are needed: the one with a variable only solves for it and writes it into its
    // edit, and the second, with choice 0, reads the fields again and shows the results. If the
    // first finds no optimum, its error stays in the status.
    clear_results(dlg);
    if (dsgdlg_displ_update_results(dlg, variable, 2) == 0)
        dsgdlg_displ_update_results(dlg, 0, 2);
}

void ok_command(HWND dlg)
{
    // The check stores the accepted fields in the state, so OK also takes an edit whose timer has
    // not yet expired. A refusal returns the control's id, which is focused with its text
    // selected, and the dialog stays open.
    const int refused = dsgdlg_displ_check_fields(dlg, 2);
    if (refused != 0) {
        SendDlgItemMessageW(dlg, refused, EM_SETSEL, 0, -1);
        SetFocus(GetDlgItem(dlg, refused));
        return;
    }
    EndDialog(dlg, 1);
}

void command(HWND dlg, int id, int code)
{
    dsgdlg_statetype* s = module.state;
    if ((id == DSGDLG_AIRFLOW_ID || id == kSupply || id == DSGDLG_HEIGHT_ID)) {
        // Other notifications of these edits, such as focus changes, are dropped by the return
        // below. Edits written by the dialog's own handlers do not get here, as the busy flag is
        // set then.
        if (code == EN_CHANGE) {
            clear_results(dlg);
            KillTimer(dlg, DSGDLG_EDIT_TIMER);
            SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
        }
        return;
    }
    switch (id) {
    case IDOK:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        ok_command(dlg);
        return;
    case IDCANCEL:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        // dsgdlg_displ_open turns this 2 into -1. Values already read into the state are not put
        // back here.
        EndDialog(dlg, 2);
        return;
    case DSGDLG_PATTERN_ID: {
        if (code != CBN_SELCHANGE)
            return;
        // This command recalculates by itself, so a pending edit timer would only repeat the work.
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        clear_results(dlg);
        // The order matters: the pattern is settled first, the old offsets are dropped, and the
        // row and column combos are then filled for the new pattern, starting from the previous
        // counts. The results come last because they count the devices of that layout.
        dsgdlg_fill_pattern_combo(dlg, s, dsg_st.accessory_code, dsgdlg_get_pattern(dlg, s));
        dsgdlg_clear_offsets(s);
        dsgdlg_fill_rowcol_from_pattern(dlg, s, static_cast<int16_t>(s->columns), static_cast<int16_t>(s->rows));
        dsgdlg_displ_update_results(dlg, 0, 2);
        refresh_preview(dlg);
        return;
    }
    case DSGDLG_COLUMNS_ID:
    case DSGDLG_ROWS_ID:
        if (code != CBN_SELCHANGE)
            return;
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        clear_results(dlg);
        // The offsets go before the new counts are read, so that they are not carried over to
        // another arrangement.
        dsgdlg_clear_offsets(s);
        dsgdlg_read_pattern_counts(dlg, s);
        dsgdlg_displ_update_results(dlg, 0, 2);
        refresh_preview(dlg);
        return;
    case kRoom:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        room_command(dlg);
        return;
    case kUpdate:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        dsgdlg_displ_update_results(dlg, 0, 2);
        return;
    case DSGDLG_OPTIMIZE_ID:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        optimize_command(dlg);
        return;
    case kVelda:
        eto_velda_manager_open(dlg);
        return;
    case kSeaLevel:
        if (dsgdlg_ask_altitude(dlg, s) == 0)
            dsgdlg_displ_update_results(dlg, 0, 2);
        return;
    case kView3d:
    case kViewSide:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        s->layout.ivp = id == kViewSide ? 1 : 0;
        CheckRadioButton(dlg, kView3d, kViewSide, id);
        return;
    default:
        return;
    }
}

} // namespace dsgdlg_displ_detail

// Returns the total airflow for the load, or -1 with a gain of 0 when the load is under 0.1 or the
// search finds nothing. Callers may round the result: floor(-1 + 0.5) is still -1, so the failure
// mark survives.
float dsgdlg_displ_optimal_airflow(float supply, float load, float* gain)
{
    const dsgdlg_statetype* s = dsgdlg_displ_detail::module.state;
    *gain = 0.0f;
    if (load < 0.1f)
        return -1.0f;
    double airflow = 0.0, heat = 0.0;
    if (dsgdlg_calls.disp_iterate(&s->room, supply, load, s->layout.ias, 0.1, 1000000.0, &airflow, &heat) != 0)
        return -1.0f;
    *gain = static_cast<float>(heat);
    return static_cast<float>(airflow);
}

// Reads the fields into the state and returns 0 or the id of the first refused control. A flags
// value of 0 or more is the report level. A negative one names the variable being optimized, whose
// field is not read because its value is about to be replaced; its absolute value then also serves
// as the report level.
int dsgdlg_displ_check_fields(HWND dialog, int flags)
{
    using namespace dsgdlg_displ_detail;
    dsgdlg_statetype* s = module.state;
    const int choice = flags < 0 ? -flags : 0;
    const int report = std::abs(flags);
    dsg_layouttype& layout = s->layout;
    dsgdlg_read_layout_location(dialog, s);
    // A product without an airflow range has no airflow to read, so qv1 keeps its value.
    if (choice != DSGDLG_DISPL_CHOICE_AIRFLOW && module.highest > 0.01f) {
        float total = 0.0f;
        // The field holds the total of all devices while the limits are per device; qv1 receives
        // the total.
        if (dsgdlg_get_total_airflow(dialog, s, DSGDLG_AIRFLOW_ID, module.lowest, module.highest, &total, report) != 0)
            return DSGDLG_AIRFLOW_ID;
        s->values.qv1 = total;
    }
    if (choice != DSGDLG_DISPL_CHOICE_SUPPLY_TEMP) {
        float supply = 0.0f;
        if (dsgdlg_get_unit_range(dialog, s, kSupplyLabel, kSupply, kUnitTemperature, &supply, s->supply_range[0],
                                  s->supply_range[1], report) != 0)
            return kSupply;
        s->values.supply1 = supply;
    }
    const int16_t level = dsgdlg_get_velocity_level(dialog, s, 0);
    // -999 stands for a velocity that cannot be taken; it must not reach the layout.
    if (level == -999)
        return DSGDLG_VELOCITY_ID;
    layout.ivl = level;
    if (const int refused = dsgdlg_read_install_height(dialog, s, report))
        return refused;
    const dsg_roomdatatype& r = s->room;
    // Cooling also stores the optimal airflow, rounded to a whole number, and the gain that goes
    // with it. They are worked out from the supply temperature just read, so this has to follow
    // the field checks.
    if (dsg_st.opcase == 0) {
        float gain = 0.0f;
        const float optimal = dsgdlg_displ_optimal_airflow(s->values.supply1, r.rpc, &gain);
        s->values.other1 = std::floor(optimal + 0.5f);
        s->values.other2 = gain;
    }
    return 0;
}

// Solves for one variable at the given load: the airflow goes to *per_device, the supply
// temperature to values->supply1. Returns 0 when it is found and 1 when the product's range does
// not allow it. The count must be at least 1, which dsgdlg_displ_update_results checks beforehand.
int dsgdlg_displ_optimize(HWND, float* per_device, dsg_valuestype* values, int choice, int count, float load)
{
    using namespace dsgdlg_displ_detail;
    const dsgdlg_statetype* s = module.state;
    const double altitude = s->layout.ias;
    if (choice == DSGDLG_DISPL_CHOICE_AIRFLOW) {
        double airflow = 0.0, gain = 0.0;
        dsgdlg_calls.disp_iterate(&s->room, values->supply1, load, altitude, 0.1, 1000000.0, &airflow, &gain);
        *per_device = static_cast<float>(airflow / count);
        // The search gives a total, but the product's limits hold per device: 240 l/s over 4
        // devices is 60 each, which is refused if the range begins at 70.
        return *per_device < module.lowest || *per_device > module.highest ? 1 : 0;
    }
    const double total = static_cast<double>(count) * *per_device;
    double t = s->room.rts - 2.0;
    // Walks down from 2 degrees below the room temperature in steps of 0.1 until the airflow the
    // load needs is at most 0.5 above the one given. With a room at 24 it tries 22.0, then 21.9
    // and so on, and gives up once a step falls below the lowest supply temperature.
    while (dsgdlg_calls.disp_step(&s->room, t, load, total, altitude) > total + 0.5) {
        t -= 0.1;
        if (t < s->supply_range[0])
            return 1;
    }
    values->supply1 = static_cast<float>(t);
    return 0;
}

// With choice 0 this reads the fields and shows all results; with another choice it only solves
// for that variable and writes it to its edit. It returns -1 when a field is refused, the layout
// has no devices or no optimum is found.
int dsgdlg_displ_update_results(HWND dialog, int choice, int report)
{
    using namespace dsgdlg_displ_detail;
    dsgdlg_statetype* s = module.state;
    const dsg_roomdatatype& r = s->room;
    int16_t columns = 0, rows = 0;
    // The layout takes the counts from the combos here, before the devices are counted below.
    if (dsgdlg_get_rowcol(dialog, s->layout.iln, &columns, &rows) == 0) {
        s->layout.inc = columns;
        s->layout.inr = rows;
    }
    // These displays are filled before the field check, so they appear even when a field is then
    // refused.
    dsgdlg_show_required_power(dialog, &r);
    dsgdlg_show_airflows(dialog, s);
    dsgdlg_show_room_temp(dialog, &r);
    dsgdlg_show_supply_temp(dialog);
    // Negating the choice makes the check skip the field that is to be solved.
    if (dsgdlg_displ_check_fields(dialog, choice != 0 ? -choice : report) != 0)
        return -1;
    // The status is set to OK before the calculations, so that a warning or error raised below
    // replaces it and not the other way round.
    dsgdlg_status_ok(dialog, s);
    const int count = layout_count_devices(&s->layout);
    // Guards the division that follows.
    if (count < 1)
        return -1;
    float per_device = s->values.qv1 / count;
    const float load = case_value(r.rpc, r.rph);
    const float room_temp = case_value(r.rts, r.rtw);
    // The optimizer works on a copy, so a search that fails leaves the state's values as they
    // were.
    dsg_valuestype copy = s->values;
    if (choice != 0) {
        if (dsgdlg_displ_optimize(dialog, &per_device, &copy, choice, count, load) != 0) {
            dsgdlg_status_error(dialog, s->optimum_text, s);
            return -1;
        }
        if (choice == DSGDLG_DISPL_CHOICE_AIRFLOW) {
            // The total is rounded to a whole l/s: 4 devices at 61.3 make 245.2, stored as 245.
            s->values.qv1 = std::floor(count * per_device + 0.5f);
            unit_set_edit(dialog, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, s->values.qv1);
            dsgdlg_show_airflows(dialog, s);
        } else {
            s->values.supply1 = copy.supply1;
            unit_set_edit(dialog, kSupply, 182, kUnitTemperature, s->values.supply1);
            dsgdlg_show_supply_temp(dialog);
        }
        // The results are left to the caller's second pass with choice 0.
        return 0;
    }
    if (dsg_st.opcase == 0) {
        float gain = 0.0f;
        const float optimal = std::floor(dsgdlg_displ_optimal_airflow(s->values.supply1, load, &gain) + 0.5f);
        unit_set_static(dialog, kGain, 210, kUnitPower, gain);
        // The optimal airflow is missing when there is no load or no solution (-1), and also when
        // it rounds to 0; only the unit label is shown then.
        if (optimal > 0.1f) {
            unit_set_static(dialog, kOptimal, 192, kUnitAirflow, optimal);
            // An airflow of 190 against an optimum of 200 gives 0.95 and passes; 170 gives 0.85
            // and brings the warning. Too much air is judged the same way as too little.
            if (!ratio_near_one(s->values.qv1, optimal))
                warn(dialog, 20317, "#Airflow not optimal for cooling");
        } else {
            dsgdlg_set_unit_label(dialog, kOptimal, 192, kUnitAirflow);
        }
    }
    // Without airflow there is no operating point, so pressure and sound show only their units.
    // This still counts as success because the fields were accepted.
    if (per_device < 0.01f) {
        dsgdlg_set_unit_label(dialog, kPressure, 196, kUnitPressure);
        dsgdlg_set_unit_label(dialog, kSound, 197, kUnitSound);
        return 0;
    }
    float dp = 0.0f, lpa = 0.0f;
    // A failed device calculation shows question marks but returns 0, since the input itself is
    // valid. The range check and the design recalculation are skipped.
    if (dsgdlg_calls.device_point(static_cast<int8_t>(s->values.mode1), &s->userlimits, per_device, &dp, &lpa) != 0) {
        dsgdlg_show_text(dialog, kPressure, L"?");
        dsgdlg_show_text(dialog, kSound, L"?");
        return 0;
    }
    unit_set_static(dialog, kPressure, 196, kUnitPressure, dp);
    dsgdlg_show_sound(dialog, kSound, 197, lpa);
    // The room temperature is that of the current case, rts for cooling and rtw otherwise.
    if (dsgdlg_calls.operating_range(room_temp, s->values.supply1) != 0)
        warn(dialog, 20542, "#Out of recomended operation range");
    if (dsg_st.eto_beam)
        dsgdlg_recalc_design(dialog, s);
    return 0;
}

void dsgdlg_displ_set_texts(HWND dialog)
{
    struct Text {
        int id;
        int32_t number;
        const char* text;
    };
    static const Text kTexts[] = {
        {53, 20306, "RESULTS"},
        {57, 20312, "DEVICE RESULTS"},
        {54, 20308, "LOCATION"},
        {58, 20314, "DESIGN STATUS"},
        {120, 20320, "Total airflow:"},
        {72, 20322, "Supply air temperature:"},
        {113, 20318, "Room temperature:"},
        {99, 20342, "Optimal airflow:"},
        {115, 20340, "Occup. zone heatgain:"},
        {95, 20344, "Total airflow:"},
        {96, 20346, "Airflow per device:"},
        {107, 20348, "Supply air temperature:"},
        {97, 20356, "Pressure drop:"},
        {98, 20358, "Sound pressure level:"},
        {90, 20360, "Installation height:"},
        {91, 20362, "Location:"},
        {92, 20364, "Columns:"},
        {93, 20366, "Rows:"},
        {55, 20368, "VIEW"},
        {331, 20370, "3D"},
        {332, 20372, "Side"},
        {67, 20374, "vlim:"},
        {203, 20380, "&Update results"},
        {204, 20382, "&Optimize..."},
        {201, 20384, "&Room..."},
        {IDOK, 2001, "OK"},
        {IDCANCEL, 2002, "Cancel"},
    };
    dsgdlg_set_caption(dialog, 20302);
    if (dsg_st.opcase == 0)
        qlg_setdlgitemname_wsz_def(dialog, 52, 20304, "DESIGN DATA FOR COOLING");
    else if (dsg_st.opcase == 1)
        qlg_setdlgitemname_wsz_def(dialog, 52, 20305, "DESIGN DATA FOR HEATING");
    else
        qlg_setdlgitemname_wsz_def(dialog, 52, 20307, "DESIGN DATA FOR HEATING CHANGEOVER");
    if (dsg_st.opcase == 0)
        qlg_setdlgitemname_wsz_def(dialog, 112, 20350, "Heat gain:");
    else
        qlg_setdlgitemname_wsz_def(dialog, 112, 20351, "Heat loss:");
    // These controls exist only with an ETO beam; init has destroyed them otherwise.
    if (dsg_st.eto_beam) {
        qlg_setdlgitemname_wsz_def(dialog, 63, 23870, "ETO TOOLS");
        qlg_setdlgitemname_wsz_def(dialog, 242, 23876, "&Velda...");
        qlg_setdlgitemname_wsz_def(dialog, 243, 23920, "Sea level...");
    }
    for (const Text& t : kTexts)
        qlg_setdlgitemname_wsz_def(dialog, t.id, t.number, t.text);
    // Each pair is a control id and its unit property, numbered as in the kUnit list above.
    const int labels[][2] = {{191, 12}, {195, 12}, {192, 12}, {209, 20}, {200, 20},
                             {208, 22}, {210, 22}, {197, 29}, {196, 10}};
    for (const auto& l : labels)
        unit_set_static_label(dialog, l[0], l[1]);
}

// Takes the ETO group and its buttons out and closes the gap: with the status group ending at 400
// and the ETO group at 460, OK and Cancel move up by 60 and the dialog becomes 60 shorter. The
// rectangles must be read before the group is destroyed.
void dsgdlg_displ_eto_layout(HWND dialog)
{
    using namespace dsgdlg_displ_detail;
    RECT status{}, eto{};
    GetWindowRect(GetDlgItem(dialog, kStatusGroup), &status);
    GetWindowRect(GetDlgItem(dialog, kEtoGroup), &eto);
    const int dy = eto.bottom - status.bottom;
    dsgdlg_destroy_items(dialog, kEtoGroup, kVelda, kSeaLevel);
    dsgdlg_move_item(dialog, IDOK, -dy);
    dsgdlg_move_item(dialog, IDCANCEL, -dy);
    dsgdlg_grow_item(dialog, -dy, 0);
}

INT_PTR CALLBACK dsgdlg_displ_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // Colouring comes ahead of the busy test, because controls are also painted while a handler
    // runs.
    if (msg == WM_CTLCOLORSTATIC)
        return dsgdlg_tabpage_ctlcolor(dialog, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    using namespace dsgdlg_displ_detail;
    // Messages caused by a running handler's own changes to the controls end here. A timer tick
    // that arrives while busy is not killed, so it comes again after the next delay.
    if ((msg == WM_COMMAND || msg == WM_TIMER) && module.busy)
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG: {
        DsgDlgBusy busy(module.busy);
        init(dialog);
        dsgdlg_movable_flags(dialog, module.state);
        return TRUE;
    }
    case WM_COMMAND: {
        DsgDlgBusy busy(module.busy);
        command(dialog, LOWORD(wp), HIWORD(wp));
        // A command that ended the dialog leaves its window hidden, and the flags are then no
        // longer updated.
        if (IsWindowVisible(dialog))
            dsgdlg_movable_flags(dialog, module.state);
        return TRUE;
    }
    case WM_TIMER: {
        KillTimer(dialog, DSGDLG_EDIT_TIMER);
        DsgDlgBusy busy(module.busy);
        dsgdlg_displ_update_results(dialog, 0, 2);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

int dsgdlg_displ_open(dsgdlg_statetype* state, HWND owner)
{
    using namespace dsgdlg_displ_detail;
    // The reset clears the range and the busy flag of an earlier opening, so it has to come before
    // the range and the state are set.
    module = Module{};
    dsgdlg_calls.airflow_range(&module.lowest, &module.highest);
    module.state = state;
    const INT_PTR result = gwdlg_modalw(owner, IDD_DSGDLG_DISPLACEMENT, dsgdlg_displ_proc);
    // The handler uses module.state, so it must not outlive the dialog.
    locwnd_set_rowmove_handler(nullptr);
    // Only OK ends with 1; Cancel and any other result become -1.
    return result == 1 ? 0 : -1;
}

int16_t dsgdlg_displ_opener(dsgdlg_statetype* state, HWND owner)
{
    // The result is 0 or -1, so narrowing it loses nothing.
    return static_cast<int16_t>(dsgdlg_displ_open(state, owner));
}
