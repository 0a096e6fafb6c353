// The beam group dialog (504): the columns of the group's slots, the case,
// the design mode and the status line. Changes are checked and the status
// settled when edit timer 10 expires; OK leaves the slots to the editor.
#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <utility>

#include "beamgroups/beam_group_calc.h"
#include "beamgroups/beam_group_edit.h"
#include "beamgroups/beam_group_ids.h"
#include "beamgroups/beam_options_dlg.h"
#include "dialogs/dsgdlg_fields.h"
#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_edit.h"
#include "dialogs/dsgdlg_status.h"
#include "eto/eto_dialogs.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "hoods/hood_brenno.h"
#include "language/qlg_texts.h"
#include "tools/m2d_pictures.h"
#include "units/qa_units.h"
#include "valuelist/calc_valuelist.h"
#include "beams/qpbe_code.h"
#include "entry/dsg_state.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace beam_group_dlg_detail {

// The state of one open dialog. The helpers below reach it through current instead of through
// parameters.
struct DialogState {
    beam_group_worktype* work = nullptr;
    // Made in init and released by runDialog after the dialog has closed. While it is null,
    // preview() draws nothing.
    qd_handle_type* preview = nullptr;
    // Set while a message is being handled. Writing an edit field sends EN_CHANGE back to the
    // dialog, and without this flag the dialog's own writing would start a new calculation.
    bool busy = false;
    int status = 0; // 1 calculating, 0 done, -1 error
    bool designShown = false; // the design fields were written once for the case
};
// Null while no dialog is open. runDialog sets it before the window exists, because dialogProc
// reads it on its very first message.
DialogState* current = nullptr;

// Offsets of a beam column's controls from its length combo.
constexpr int NOZZLE = 1;
constexpr int AIRFLOW = 2;
constexpr int NOZZLE_AIRFLOW = 3;
constexpr int OPENING = 4;
constexpr int OPENING_AIRFLOW = 5;
constexpr int AIR_CAPACITY = 6;
constexpr int WATER_CONNECTION = 7;
constexpr int WATER_FLOW = 8;
constexpr int LEFT_CONTROL = 9;
constexpr int RIGHT_CONTROL = 10;
constexpr int COIL_CAPACITY = 11;
constexpr int TOTAL_CAPACITY = 12;
constexpr int WATER_DROP = 13;
constexpr int OUTLET_TEMP = 14;
constexpr int SOUND = 15;
constexpr int ACCESSORIES = 16;

enum {
    PRESSURE_UNIT = 10,
    WATER_DROP_UNIT = 11,
    AIRFLOW_UNIT = 12,
    WATER_FLOW_UNIT = 13,
    TEMPERATURE_UNIT = 20,
    POWER_UNIT = 22,
    SOUND_UNIT = 29
};

const beam_group_slottype& column(int slot)
{
    return beam_group_slots()[slot];
}

// A beam column with an on/off combo has that combo first, so its length combo comes one id later:
// has_switch is added as 0 or 1.
int lengthId(int slot)
{
    return column(slot).first_id + column(slot).has_switch;
}

// The unit label beside a beam column's row: the labels follow the rows
// from the airflow on.
int unitLabelId(int slot, int offset)
{
    // AIRFLOW (2) lands on label_id itself and WATER_FLOW (8) on label_id + 6. Rows above the
    // airflow have no unit label, so a smaller offset must not be passed.
    return column(slot).label_id + offset - AIRFLOW;
}

// Shows the state and enables what it permits. OK and the change of case work only in state 0, so
// neither can act on values still being calculated. Errors go through showError instead.
void setStatus(HWND dlg, int status, int32_t number, const char* deftext)
{
    wchar_t text[GWSTATIC_TEXT_SIZE];
    qlg_copy_wsz_def(text, number, GWSTATIC_TEXT_SIZE, deftext);
    gwstatic_set_color(dlg, DSGDLG_STATUS_ID, status == 1 ? RGB(255, 155, 0) : RGB(0, 150, 0));
    gwstatic_set_textw(dlg, DSGDLG_STATUS_ID, text);
    current->status = status;
    EnableWindow(GetDlgItem(dlg, IDOK), status == 0);
    EnableWindow(GetDlgItem(dlg, BGD_COOLING), status == 0);
    EnableWindow(GetDlgItem(dlg, BGD_HEATING), status == 0 && current->work->heating_available);
}

// The drawing control takes the place of the preview frame.
void createPreview(HWND dlg)
{
    current->preview = hood_brenno_preview_control(dlg, BGD_PREVIEW);
}

// The present slots stored into a copy of the block and drawn.
void preview()
{
    if (!current->preview)
        return;
    qd_obj_delete_all(current->preview);
    // The drawing takes its rows from a copy, so the rows of the block in work stay as they were
    // while the user is still editing.
    auto copy = std::make_unique<ombr_methoddatatype>(current->work->block);
    beam_group_store_rows(current->work->slots, copy.get());
    beam_group_preview_draw(current->preview, copy.get());
}

void calculating(HWND dlg, UINT delay)
{
    setStatus(dlg, 1, 23550, "Calculating...");
    // Setting the timer again under the same id restarts it, so a run of quick changes ends in one
    // calculation after the last one. A delay of 0 still waits for the message loop, by which time
    // the present handler has finished.
    SetTimer(dlg, DSGDLG_EDIT_TIMER, delay, nullptr);
}

// The order of the items gives them their meaning: callers set and compare indexes, such as 1 for
// On or Serial.
void fillCombo(HWND dlg, int id, std::initializer_list<std::pair<int32_t, const char*>> items)
{
    SendDlgItemMessageW(dlg, id, CB_RESETCONTENT, 0, 0);
    for (const auto& item : items) {
        wchar_t text[100];
        qlg_copy_wsz_def(text, item.first, 100, item.second);
        SendDlgItemMessageW(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

void comboWithText(HWND dlg, int id, const char* text)
{
    SendDlgItemMessageW(dlg, id, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageW(dlg, id, CB_SETCURSEL, 0, 0);
}

// The catalogue's list with the row's value chosen; without a list the
// value alone. prefix compares only the first character of the codes.
void comboFromList(HWND dlg, int id, const calc_valuelisttype& list, const char* value, bool prefix)
{
    if (list.count <= 0) {
        comboWithText(dlg, id, value);
        return;
    }
    SendDlgItemMessageW(dlg, id, CB_RESETCONTENT, 0, 0);
    if (prefix)
        calc_combo_fill_list_codes(dlg, id, &list);
    else
        calc_combo_fill_list(dlg, id, &list);
    calc_combo_select_prefix(dlg, id, value, prefix ? 1 : -1, &list);
    // A value that is not in the list shows the first entry, but only on screen: the row keeps its
    // own value until the user chooses.
    if (SendDlgItemMessageW(dlg, id, CB_GETCURSEL, 0, 0) < 0)
        SendDlgItemMessageW(dlg, id, CB_SETCURSEL, 0, 0);
}

void texts(HWND dlg)
{
    eto_set_text(dlg, 0, 23402, "Beam group");
    static const struct { int id; int32_t number; const char* text; } fixed[] = {
        {31, 23404, "GENERAL"}, {36, 23406, "DESIGN"}, {32, 23408, "TEMPERATURES"}, {33, 23410, "TOTALS"},
        {34, 23412, "MODULES"}, {35, 23414, "STATUS"}, {60, 23416, "PREVIEW"},
        {BGD_COOLING, 23462, "Cooling"}, {BGD_HEATING, 23464, "Heating"}, {110, 23466, "Total airflow:"},
        {111, 23468, "Nozzle airflow rate:"}, {112, 23470, "Static chamber pressure:"},
        {118, 23472, "Total pressure drop:"}, {83, 23478, "Room temperature:"}, {58, 23480, "Supply air temperature:"},
        {59, 23482, "Inlet water temperature:"}, {57, 23484, "Heating pipe:"}, {125, 23486, "Primary air capacity:"},
        {126, 23488, "Coil capacity:"}, {127, 23490, "Total capacity:"}, {128, 23492, "Total sound pressure level:"},
        {IDOK, 2001, "OK"}, {IDCANCEL, 2002, "Cancel"}};
    for (const auto& t : fixed)
        eto_set_text(dlg, t.id, t.number, t.text);
    static const char* const rows[] = {"Module:", "Length:", "Nozzle type:", "Air flow:", "Nozzle airflow rate:",
                                       "VOJ opening:", "VOJ diffuser airflow rate:", "Primary air capacity:",
                                       "Water connection:", "Water mass flow rate:", "Left velocity control:",
                                       "Right velocity control:", "Coil capacity:", "Total capacity:",
                                       "Water pressure drop:", "Outlet water temperature:", "Sound pressure level:"};
    // The seventeen row labels run from 78 to 95 but leave out 83, the room temperature label: row
    // 4 gets 82, row 5 gets 84 and row 16 gets 95. Their text numbers go up in twos, from 23424 to
    // 23456.
    for (int r = 0; r < 17; ++r)
        eto_set_text(dlg, r < 5 ? 78 + r : 79 + r, 23424 + 2 * r, rows[r]);
    char infill[60], beam[60], header[80];
    qlg_copy_def(infill, 23420, sizeof infill, "INFIL");
    qlg_copy_def(beam, 23422, sizeof beam, "BEAM");
    for (int c = 0; c < 6; ++c) {
        // Even columns are infills and odd ones beams, each kind counted from 1: column 0 is
        // infill 1, column 1 beam 1, column 5 beam 3.
        std::snprintf(header, sizeof header, "%s %d", c % 2 ? beam : infill, c / 2 + 1);
        SetDlgItemTextA(dlg, 71 + c, header);
    }
    for (int slot = 1; slot < BEAM_GROUP_COLUMNS; slot += 2)
        eto_set_text(dlg, lengthId(slot) + ACCESSORIES, 23458, "Accessories...");
}

bool cooling()
{
    return current->work->opcase == 0;
}

void modeRadios(HWND dlg)
{
    const int mode = current->work->mode;
    CheckRadioButton(dlg, BGD_MODE_FIRST, BGD_MODE_FIRST + 2, BGD_MODE_FIRST + mode);
    // Only the field of the chosen mode takes input; fields() rewrites the other two from the
    // calculated values.
    for (int m = 0; m < 3; ++m)
        EnableWindow(GetDlgItem(dlg, BGD_EDIT_FIRST + m), m == mode);
}

// The infill combos follow their infill, the module combos of beams 2 and 3
// the beam after them.
void comboEnabling(HWND dlg)
{
    const dsg_devicetype* slots = current->work->slots;
    for (int slot = 0; slot < BEAM_GROUP_COLUMNS; slot += 2) {
        EnableWindow(GetDlgItem(dlg, column(slot).first_id + 1), beam_slot_present(slots, slot) && cooling());
        // For slot 2 this asks for the beam in slot 3. The switch of slot 0 is left alone here.
        if (slot > 0)
            EnableWindow(GetDlgItem(dlg, column(slot).first_id), beam_slot_present(slots, slot + 1) && cooling());
    }
}

void waterFlowFields(HWND dlg)
{
    dsg_devicetype* slots = current->work->slots;
    const int opcase = current->work->opcase;
    beam_group_serial_water_flow(slots, opcase);
    bool previousSerial = false;
    for (int slot = 1; slot < BEAM_GROUP_COLUMNS; slot += 2) {
        const int id = lengthId(slot) + WATER_FLOW;
        const bool present = beam_slot_is_beam(slots, slot) != 0;
        const bool serial = present && beam_row_is_serial(&slots[slot]);
        // In a run of serial beams only the first takes a water flow, since the same water goes on
        // through the next. With slots 1 and 3 serial and slot 5 parallel, the fields of 1 and 5
        // are open and that of 3 is closed. validate() reads this enabled state to decide which
        // fields to check.
        EnableWindow(GetDlgItem(dlg, id), present && !(serial && previousSerial));
        const int label = unitLabelId(slot, WATER_FLOW);
        if (present)
            unit_set_edit(dlg, id, label, WATER_FLOW_UNIT, beam_row_get(&slots[slot], opcase, BEAM_WATER_FLOW));
        else
            dsgdlg_set_unit_label(dlg, id, label, WATER_FLOW_UNIT);
        previousSerial = serial;
    }
}

bool hasOpening(const dsg_devicetype& row)
{
    char text[DSG_PARAMS_SIZE];
    qa_varbuf_write_bm_params(&row, text, sizeof text);
    return qpbe_has_aq(text) == 1;
}

// The slider and value of a beam's adjustable opening; off and "-" for a
// beam without one.
void openingDisplay(HWND dlg, int slot)
{
    const beam_group_worktype* work = current->work;
    const dsg_devicetype& row = work->slots[slot];
    const int slider = column(slot).slider_id;
    const int value = lengthId(slot) + OPENING;
    float lo = 0.0f, hi = 0.0f;
    // The tests run in this order so that the design core is asked for limits only for a beam that
    // is there and has an opening.
    if (!beam_slot_is_beam(work->slots, slot) || !hasOpening(row) ||
        beam_group_core()->opening_limits(work->block.productcode, &row, &lo, &hi) != 0) {
        EnableWindow(GetDlgItem(dlg, slider), FALSE);
        SetDlgItemTextA(dlg, value, "-");
        return;
    }
    const float position = beam_row_get(&row, work->opcase, BEAM_OPENING);
    EnableWindow(GetDlgItem(dlg, slider), TRUE);
    // The slider counts in tenths: limits of 1.5 and 10.0 become 15 and 100. The range goes in
    // before the position, because the control keeps a position inside its present range.
    SendDlgItemMessageW(dlg, slider, TBM_SETRANGE, TRUE,
                        MAKELPARAM(static_cast<int>(std::lround(lo * 10.0f)), static_cast<int>(std::lround(hi * 10.0f))));
    SendDlgItemMessageW(dlg, slider, TBM_SETPOS, TRUE, static_cast<LPARAM>(std::lround(position * 10.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", position);
    SetDlgItemTextA(dlg, value, text);
}

// Writes one beam's column from its row. The choices that shape the beam can be changed in cooling
// only; the opening slider and the accessories work in both cases.
void beamColumn(HWND dlg, int slot)
{
    const dsg_devicetype& row = current->work->slots[slot];
    const int len = lengthId(slot);
    const bool present = beam_slot_is_beam(current->work->slots, slot) != 0;
    const bool editable = present && cooling();
    if (column(slot).has_switch) {
        SendDlgItemMessageW(dlg, column(slot).first_id, CB_SETCURSEL, present ? 1 : 0, 0);
        // Beam 3 can be switched only when beam 2 is there, which keeps the beams without gaps;
        // switchBeam does the same when one goes off.
        EnableWindow(GetDlgItem(dlg, column(slot).first_id),
                     cooling() && (slot != 5 || beam_slot_is_beam(current->work->slots, 3)));
    }
    char text[QA_PROPAR_VALUE_MAX + 1];
    std::snprintf(text, sizeof text, "%hd", static_cast<short>(row.blb));
    comboFromList(dlg, len, current->work->lengths, text, false);
    // The buffer held the length until here; a row without an S pair must not pass that on as its
    // nozzle type.
    if (qa_get_propar(row.params, row.nparams, "S", text) != 0)
        text[0] = 0;
    comboFromList(dlg, len + NOZZLE, current->work->nozzles, text, true);
    SendDlgItemMessageW(dlg, len + WATER_CONNECTION, CB_SETCURSEL, beam_row_is_serial(&row) ? 1 : 0, 0);
    // The class of the stored level is also its index in the combo; command() turns the index back
    // with calc_level_value.
    SendDlgItemMessageW(dlg, len + LEFT_CONTROL, CB_SETCURSEL, calc_level_class(row.bil), 0);
    SendDlgItemMessageW(dlg, len + RIGHT_CONTROL, CB_SETCURSEL, calc_level_class(row.bir), 0);
    for (int offset : {0, NOZZLE, WATER_CONNECTION, LEFT_CONTROL, RIGHT_CONTROL})
        EnableWindow(GetDlgItem(dlg, len + offset), editable);
    EnableWindow(GetDlgItem(dlg, len + ACCESSORIES), present);
    openingDisplay(dlg, slot);
    const int c = current->work->opcase;
    const float airflow = beam_row_get(&row, c, BEAM_AIRFLOW), opening = beam_row_get(&row, c, BEAM_OPENING_AIRFLOW);
    const float air = beam_row_get(&row, c, BEAM_AIR_CAPACITY), coil = beam_row_get(&row, c, BEAM_COIL_CAPACITY);
    // Nozzle airflow and total capacity are not stored but derived here: 30 in total with 8
    // through the opening leaves 22 for the nozzles.
    const struct { int offset, unit; float value; } results[] = {
        {AIRFLOW, AIRFLOW_UNIT, airflow},
        {NOZZLE_AIRFLOW, AIRFLOW_UNIT, airflow - opening},
        {OPENING_AIRFLOW, AIRFLOW_UNIT, opening},
        {AIR_CAPACITY, POWER_UNIT, air},
        {COIL_CAPACITY, POWER_UNIT, coil},
        {TOTAL_CAPACITY, POWER_UNIT, air + coil},
        {WATER_DROP, WATER_DROP_UNIT, beam_row_get(&row, c, BEAM_WATER_DROP) / 1000.0f},
        {OUTLET_TEMP, TEMPERATURE_UNIT, beam_row_get(&row, c, BEAM_OUTLET_TEMP)},
        {SOUND, SOUND_UNIT, beam_row_get(&row, c, BEAM_SOUND)},
    };
    for (const auto& r : results) {
        const int label = unitLabelId(slot, r.offset);
        // A beam without airflow through its opening shows just the unit in that row, not a zero.
        if (present && (r.offset != OPENING_AIRFLOW || opening > 0.0f))
            unit_set_static(dlg, len + r.offset, label, r.unit, r.value);
        else
            dsgdlg_set_unit_label(dlg, len + r.offset, label, r.unit);
    }
}

void infillColumn(HWND dlg, int slot)
{
    const dsg_devicetype& row = current->work->slots[slot];
    const bool present = beam_slot_present(current->work->slots, slot) != 0;
    SendDlgItemMessageW(dlg, column(slot).first_id, CB_SETCURSEL, present ? 1 : 0, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%hd", static_cast<short>(row.blb));
    comboFromList(dlg, column(slot).first_id + 1, current->work->infill_lengths, present ? text : "", false);
}

// The temperatures of the case, written on the first display of a case.
void designTemperatures(HWND dlg)
{
    // The room temperature belongs to the block, the other two to work; validate() reads all three
    // back from these fields.
    const beam_group_worktype* work = current->work;
    const float room = cooling() ? work->block.room.rts : work->block.room.rtw;
    unit_set_edit(dlg, BGD_ROOM_TEMP, 0, TEMPERATURE_UNIT, room);
    unit_set_edit(dlg, BGD_SUPPLY_TEMP, 0, TEMPERATURE_UNIT, work->supply_temp);
    unit_set_edit(dlg, BGD_INLET_TEMP, 0, TEMPERATURE_UNIT, work->inlet_temp);
}

// Refreshes the whole dialog from work and reads nothing back. Typed water flows must have been
// taken over by validate() before, or they are overwritten; the value of the chosen mode and the
// temperatures are spared after the first display.
void fields(HWND dlg)
{
    for (int slot = 0; slot < BEAM_GROUP_COLUMNS; ++slot) {
        if (slot % 2)
            beamColumn(dlg, slot);
        else
            infillColumn(dlg, slot);
    }
    waterFlowFields(dlg);
    comboEnabling(dlg);
    const beam_group_worktype* work = current->work;
    SendDlgItemMessageW(dlg, BGD_HEATING_PIPE, CB_SETCURSEL, work->heating_available ? 1 : 0, 0);
    unit_set_static(dlg, BGD_PRESSURE_DROP, 0, PRESSURE_UNIT, work->pressure_drop);
    unit_set_static(dlg, BGD_TOTAL_VALUES, 0, POWER_UNIT, work->air_capacity);
    unit_set_static(dlg, BGD_TOTAL_VALUES + 1, 0, POWER_UNIT, work->coil_capacity);
    unit_set_static(dlg, BGD_TOTAL_VALUES + 2, 0, POWER_UNIT, work->air_capacity + work->coil_capacity);
    unit_set_static(dlg, BGD_TOTAL_VALUES + 3, 0, SOUND_UNIT, work->sound);
    // The value the design mode names stays as typed once shown.
    const bool first = !current->designShown;
    if (first || work->mode != 0)
        unit_set_edit(dlg, BGD_EDIT_FIRST, 0, AIRFLOW_UNIT, work->total_airflow);
    if (first || work->mode != 1)
        unit_set_edit(dlg, BGD_EDIT_FIRST + 1, 0, AIRFLOW_UNIT, work->nozzle_airflow);
    if (first || work->mode != 2)
        unit_set_edit(dlg, BGD_EDIT_FIRST + 2, 0, PRESSURE_UNIT, work->chamber_pressure);
    if (first)
        designTemperatures(dlg);
    current->designShown = true;
}

void init(HWND dlg)
{
    beam_group_worktype* work = current->work;
    createPreview(dlg);
    texts(dlg);
    SendDlgItemMessageW(dlg, BGD_NAME, EM_LIMITTEXT, 30, 0);
    SetDlgItemTextA(dlg, BGD_NAME, work->name);
    CheckRadioButton(dlg, BGD_COOLING, BGD_HEATING, BGD_COOLING + work->opcase);
    for (int slot = 0; slot < BEAM_GROUP_COLUMNS; ++slot) {
        if (column(slot).has_switch || slot % 2 == 0)
            fillCombo(dlg, column(slot).first_id, {{23504, "Off"}, {23506, "On"}});
        if (slot % 2 == 0)
            continue;
        const int len = lengthId(slot);
        fillCombo(dlg, len + WATER_CONNECTION, {{23500, "Parallel"}, {23502, "Serial"}});
        for (int offset : {LEFT_CONTROL, RIGHT_CONTROL})
            fillCombo(dlg, len + offset, {{20390, "#OFF"}, {20392, "#MID"}, {20393, "#MAX"}});
    }
    fillCombo(dlg, BGD_HEATING_PIPE, {{23504, "Off"}, {23506, "On"}});
    work->window = dlg;
    // The result is not looked at here: the first display takes whatever values were reached, and
    // the timer started below repeats the calculation with the checks and reports a failure.
    beam_group_calculate(work, 1, 1);
    modeRadios(dlg);
    fields(dlg);
    setStatus(dlg, 0, 20399, "*OK*");
    preview();
    // The timer message comes after init has returned and busy is clear, so it is not dropped.
    calculating(dlg, 0);
}

// Leaves OK and the case buttons as they are. They are already off, because the state was set to
// calculating before the check that failed.
void showError(HWND dlg, const wchar_t* text)
{
    gwstatic_set_color(dlg, DSGDLG_STATUS_ID, RGB(255, 0, 0));
    gwstatic_set_textw(dlg, DSGDLG_STATUS_ID, text);
    current->status = -1;
}

// A field within its range into value; else the field's label and the range
// in the status field.
bool fieldInRange(HWND dlg, int id, int label, int property, float lowest, float highest, float* value)
{
    if (unit_get_edit(dlg, id, property, value, lowest, highest, 0) == 0)
        return true;
    wchar_t name[100] = L"", range[100] = L"", text[GWSTATIC_TEXT_SIZE];
    GetDlgItemTextW(dlg, label, name, 100);
    dsgdlg_range_text(property, 1, lowest, highest, 1, range);
    std::swprintf(text, GWSTATIC_TEXT_SIZE, L"%ls %ls", name, range);
    showError(dlg, text);
    return false;
}

// The checks before a calculation, in order; the first failure shows in
// the status field.
bool validate(HWND dlg)
{
    beam_group_worktype* work = current->work;
    const int c = work->opcase;
    const int mode = work->mode;
    // Indexed by design mode: total airflow, nozzle airflow, chamber pressure. The limits are
    // those beam_group_limits last left, so it must have run for this case and these beams.
    const float lowest[3] = {work->airflow_min, work->nozzle_min, work->chamber_min};
    const float highest[3] = {work->airflow_max, work->nozzle_max, work->chamber_max};
    float* value[3] = {&work->total_airflow, &work->nozzle_airflow, &work->chamber_pressure};
    if (!fieldInRange(dlg, BGD_EDIT_FIRST + mode, BGD_MODE_FIRST + mode, mode == 2 ? PRESSURE_UNIT : AIRFLOW_UNIT,
                      lowest[mode], highest[mode], value[mode]))
        return false;
    float room = 0;
    if (!fieldInRange(dlg, BGD_ROOM_TEMP, 83, TEMPERATURE_UNIT, 0.0f, 50.0f, &room))
        return false;
    (c == 0 ? work->block.room.rts : work->block.room.rtw) = room;
    // The supply air limits depend on the room temperature, so the new room value must be in the
    // block before this call, and the call must come before the next two checks.
    beam_group_read_beam_data(work);
    if (!fieldInRange(dlg, BGD_SUPPLY_TEMP, 58, TEMPERATURE_UNIT, work->supply_min[c], work->supply_max[c],
                      &work->supply_temp) ||
        !fieldInRange(dlg, BGD_INLET_TEMP, 59, TEMPERATURE_UNIT, work->beamdata[c][2], work->beamdata[c][3],
                      &work->inlet_temp))
        return false;
    for (int slot = 1; slot < BEAM_GROUP_COLUMNS; slot += 2) {
        // The supply temperature is kept per beam row, so the one value typed for the group is
        // handed to every beam that is there.
        if (beam_slot_is_beam(work->slots, slot))
            beam_row_put(&work->slots[slot], c, BEAM_SUPPLY_TEMP, work->supply_temp);
    }
    for (int slot = 1; slot < BEAM_GROUP_COLUMNS; slot += 2) {
        const int id = lengthId(slot) + WATER_FLOW;
        // A closed field belongs to a beam that follows another in series; its flow is settled
        // after the loop.
        if (!beam_slot_is_beam(work->slots, slot) || !IsWindowEnabled(GetDlgItem(dlg, id)))
            continue;
        float flow = 0.0f;
        if (!fieldInRange(dlg, id, 88, WATER_FLOW_UNIT, work->beamdata[c][0], work->beamdata[c][1], &flow))
            return false;
        // Accepted values stay stored even when a later field fails.
        beam_row_put(&work->slots[slot], c, BEAM_WATER_FLOW, flow);
    }
    beam_group_serial_water_flow(work->slots, c);
    return true;
}

// The validation, then the calculation with sound and capacity.
bool recalculate(HWND dlg)
{
    if (!validate(dlg))
        return false;
    const int calculated = beam_group_calculate(current->work, 1, 1);
    if (calculated != 0) {
        wchar_t text[GWSTATIC_TEXT_SIZE];
        // A result of -1 is a wrong water connection; otherwise a beam could not be rated, which
        // is worded by case.
        if (calculated == -1)
            qlg_copy_wsz_def(text, 23552, GWSTATIC_TEXT_SIZE, "Beam water connection can't be alone in serial!");
        else if (cooling())
            qlg_copy_wsz_def(text, 23556, GWSTATIC_TEXT_SIZE, "Cooling calculation is not complete,please check values!");
        else
            qlg_copy_wsz_def(text, 23554, GWSTATIC_TEXT_SIZE, "Heating calculation is not complete, please check values!");
        showError(dlg, text);
        return false;
    }
    // Keeps the typed design value and temperatures, so only the derived values change and the
    // user's input stands.
    beam_group_design_values(current->work, 1);
    return true;
}

void timerExpired(HWND dlg)
{
    // Windows timers repeat, so this one is stopped before the work; the next change starts it
    // again.
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    modeRadios(dlg);
    comboEnabling(dlg);
    // After a failure the result fields keep the last values shown, next to the error in the
    // status field.
    if (recalculate(dlg)) {
        fields(dlg);
        setStatus(dlg, 0, 20399, "*OK*");
    }
}

void switchInfill(int slot, bool on)
{
    dsg_devicetype* slots = current->work->slots;
    // An infill already there is kept as it is, with its length. Without a default infill from the
    // catalogue the slot stays empty.
    if (on && !beam_slot_present(slots, slot) && current->work->infill.coolcode[0])
        slots[slot] = current->work->infill;
    else if (!on)
        beam_row_code_set(&slots[slot], "");
}

void switchBeam(HWND dlg, int slot, bool on)
{
    beam_group_worktype* work = current->work;
    dsg_devicetype* slots = work->slots;
    if (on) {
        beam_row_code(work->block.productcode, &slots[slot]);
        switchInfill(slot - 1, true);
        // Three beams may not all keep an adjustable opening: beam 3's is
        // set to its fixed form.
        if (slot == 5 && hasOpening(slots[1]) && hasOpening(slots[3]) && hasOpening(slots[5]))
            beam_row_set_pair(&slots[5], "AQ", "R");
    } else {
        // Switching off a beam takes those after it along: slot 3 also clears slot 5, and the
        // infills in slots 2 and 4, so no beam is left behind a gap.
        for (int s = slot; s < BEAM_GROUP_COLUMNS; s += 2) {
            beam_row_code_set(&slots[s], "");
            switchInfill(s - 1, false);
        }
    }
    beam_group_codes(work->block.productcode, slots);
    fields(dlg);
    beam_group_limits(work);
}

// A change of case: the limits and design values of the new case, its
// design fields written again.
void switchCase(HWND dlg, int opcase)
{
    beam_group_worktype* work = current->work;
    // No timer starts here. command() starts one after the call, while ok() calculates at once.
    setStatus(dlg, 1, 23550, "Calculating...");
    // From here on the limits, rows and fields of the new case are used, so this comes before the
    // calls below.
    work->opcase = static_cast<int16_t>(opcase);
    CheckRadioButton(dlg, BGD_COOLING, BGD_HEATING, BGD_COOLING + opcase);
    beam_group_limits(work);
    beam_group_design_values(work, 0);
    preview();
    current->designShown = false;
    modeRadios(dlg);
    fields(dlg);
}

void setWaterConnection(int slot, bool serial)
{
    const char* value = current->work->heating_available ? (serial ? "I" : "H") : (serial ? "G" : "C");
    beam_row_set_pair(&current->work->slots[slot], "TC", value);
}

// The options dialog on a beam's row; a confirmed row is calculated anew.
void accessories(HWND dlg, int slot)
{
    beam_group_worktype* work = current->work;
    qpcptype product;
    qpcp_init(&product);
    qpcp_read_fullcode(work->slots[slot].coolcode, &product, static_cast<short>(qlg_get_language_id()));
    const int rc = beam_options_dialog(dlg, &product, work, slot);
    // Released before the result is looked at, so a cancelled dialog frees it too.
    qpcp_release(&product);
    if (rc != 0)
        return;
    setStatus(dlg, 1, 23550, "Calculating...");
    openingDisplay(dlg, slot);
    // The confirmed row may have other airflow limits, and validate() checks against these.
    beam_group_limits(work);
    calculating(dlg, 0);
    preview();
}

void command(HWND dlg, int id, int code)
{
    beam_group_worktype* work = current->work;
    const int selection = static_cast<int>(SendDlgItemMessageW(dlg, id, CB_GETCURSEL, 0, 0));
    if ((id == BGD_COOLING || id == BGD_HEATING) && code == BN_CLICKED) {
        switchCase(dlg, id - BGD_COOLING);
        calculating(dlg, 0);
        return;
    }
    if (id >= BGD_MODE_FIRST && id <= BGD_MODE_FIRST + 2 && code == BN_CLICKED) {
        work->mode = static_cast<int8_t>(id - BGD_MODE_FIRST);
        calculating(dlg, 0);
        return;
    }
    if (code == EN_CHANGE) {
        // Typing waits a second, so that a half-written number is not checked at once. Edits not
        // named here start nothing.
        if ((id >= 114 && id <= 117) || id == 122 || id == 123 || id == 148 || id == 179 || id == 219)
            calculating(dlg, 1000);
        return;
    }
    if (code == BN_CLICKED) {
        const int slot = beam_group_slot_of_control(id);
        if (slot > 0 && slot % 2 == 1 && id == lengthId(slot) + ACCESSORIES)
            accessories(dlg, slot);
        return;
    }
    if (code != CBN_SELCHANGE)
        return;
    if (id == BGD_HEATING_PIPE) {
        // Must be worked out before the next line overwrites the old state.
        const bool became = selection == 1 && !work->heating_available;
        work->heating_available = static_cast<int16_t>(selection == 1);
        for (int slot = 1; slot < BEAM_GROUP_COLUMNS; slot += 2) {
            dsg_devicetype& row = work->slots[slot];
            setWaterConnection(slot, beam_row_is_serial(&row) != 0);
            if (became) {
                // Only a pipe newly switched on brings the defaults; choosing On again keeps the
                // heating values already there.
                beam_group_heating_defaults(work, &row);
                beam_row_code_set(&row, row.coolcode);
            }
        }
        // The heating case cannot stay shown once its pipe is gone, so the dialog goes back to
        // cooling.
        if (!work->heating_available && work->opcase == 1) {
            switchCase(dlg, 0);
            calculating(dlg, 0);
        }
        preview();
        EnableWindow(GetDlgItem(dlg, BGD_HEATING), work->heating_available && current->status == 0);
        return;
    }
    const int slot = beam_group_slot_of_control(id);
    if (slot < 0)
        return;
    if (slot % 2 == 0 && id == column(slot).first_id) {
        switchInfill(slot, selection == 1);
        beam_group_codes(work->block.productcode, work->slots);
        infillColumn(dlg, slot);
        comboEnabling(dlg);
        preview();
        return;
    }
    if (slot % 2 == 1 && column(slot).has_switch && id == column(slot).first_id) {
        // The status goes to calculating before the slots change, which closes OK for as long as
        // they do not match the results.
        calculating(dlg, 1000);
        switchBeam(dlg, slot, selection == 1);
        preview();
        return;
    }
    const int offset = id - lengthId(slot);
    if (offset == 0 || (offset == NOZZLE && slot % 2 == 1)) {
        char text[QA_PROPAR_VALUE_MAX + 1] = "";
        const calc_valuelisttype& list =
            slot % 2 == 0 ? work->infill_lengths : offset == NOZZLE ? work->nozzles : work->lengths;
        // The list's code is stored, not its text on screen. A combo without a list holds the
        // row's bare value, which is read back from the control.
        if (list.count > 0 && selection >= 0 && selection < list.count)
            std::snprintf(text, sizeof text, "%s", list.codes[selection]);
        else
            SendDlgItemMessageA(dlg, id, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(text));
        dsg_devicetype& row = work->slots[slot];
        int16_t length = 0;
        if (offset == NOZZLE)
            beam_row_set_pair(&row, "S", text);
        else if (std::sscanf(text, "%hd", &length) == 1)
            beam_row_set_length(&row, length);
        if (slot % 2 == 0) {
            // The code is copied first because beam_row_code would otherwise read its source from
            // the same row it is given to change.
            char own[sizeof row.coolcode];
            std::memcpy(own, row.coolcode, sizeof own);
            beam_row_code(own, &row);
            preview();
            return;
        }
        if (offset == 0)
            preview();
        beam_group_codes(work->block.productcode, work->slots);
        setStatus(dlg, 1, 23550, "Calculating...");
        // Length and nozzle type can move the airflow limits, which validate() will check against
        // when the timer expires.
        beam_group_limits(work);
        calculating(dlg, 1000);
    } else if (offset == WATER_CONNECTION) {
        calculating(dlg, 0);
        setWaterConnection(slot, selection == 1);
        // The change can open or close the water flow field of the next beam.
        waterFlowFields(dlg);
    } else if (offset == LEFT_CONTROL || offset == RIGHT_CONTROL) {
        calculating(dlg, 0);
        const int16_t level = calc_level_value(static_cast<int16_t>(selection));
        if (offset == LEFT_CONTROL)
            work->slots[slot].bil = level;
        else
            work->slots[slot].bir = level;
    }
}

// OK settles the other case before the dialog ends: from heating back to
// cooling, from cooling to heating when heating is available. A case that
// does not pass keeps the dialog open in it.
bool ok(HWND dlg)
{
    beam_group_worktype* work = current->work;
    if (current->status != 0)
        return false;
    GetDlgItemTextA(dlg, BGD_NAME, work->name, sizeof work->name);
    if (work->opcase == 0 && !work->heating_available)
        return true;
    // The shown case has passed, since the status is 0, so only the other remains. On success work
    // stays in that other case.
    switchCase(dlg, work->opcase == 0 ? 1 : 0);
    comboEnabling(dlg);
    if (!recalculate(dlg)) {
        wchar_t text[200], caption[200];
        if (cooling())
            qlg_copy_wsz_def(text, 23556, 200, "Cooling calculation is not complete,please check values!");
        else
            qlg_copy_wsz_def(text, 23554, 200, "Heating calculation is not complete, please check values!");
        GetWindowTextW(dlg, caption, 200);
        MessageBoxW(dlg, text, caption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    fields(dlg);
    setStatus(dlg, 0, 20399, "*OK*");
    return true;
}

// A moved opening slider: the opening of the case follows its position.
void slider(HWND dlg, HWND control, int code)
{
    const int slot = beam_group_slot_of_control(GetDlgCtrlID(control));
    if (slot < 0 || slot % 2 == 0 ||
        !(code == TB_LINEUP || code == TB_LINEDOWN || code == TB_PAGEUP || code == TB_PAGEDOWN ||
          code == TB_THUMBTRACK || code == TB_ENDTRACK))
        return;
    beam_group_worktype* work = current->work;
    setStatus(dlg, 1, 23550, "Calculating...");
    // The position is asked of the control because the message carries one only for thumb
    // movements.
    const LRESULT position = SendMessageW(control, TBM_GETPOS, 0, 0);
    beam_row_put(&work->slots[slot], work->opcase, BEAM_OPENING, static_cast<float>(position) / 10.0f);
    openingDisplay(dlg, slot);
    beam_group_limits(work);
    // Each movement restarts the wait, so a dragged slider is calculated once it rests.
    calculating(dlg, 1000);
    preview();
}

INT_PTR CALLBACK dialogProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG) {
        current->busy = true;
        init(dlg);
        current->busy = false;
        return TRUE;
    }
    // While busy, messages are dropped, not kept for later. A dropped timer message is no loss,
    // because the timer goes on firing until timerExpired stops it.
    if (current->busy || (message != WM_COMMAND && message != WM_TIMER && message != WM_HSCROLL))
        return FALSE;
    current->busy = true;
    if (message == WM_TIMER && wparam == DSGDLG_EDIT_TIMER) {
        timerExpired(dlg);
    } else if (message == WM_HSCROLL) {
        slider(dlg, reinterpret_cast<HWND>(lparam), LOWORD(wparam));
    } else if (message == WM_COMMAND) {
        const int id = LOWORD(wparam);
        if (id == IDOK) {
            if (ok(dlg))
                EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            // Changes already made to the slots in work are not put back here.
            EndDialog(dlg, IDCANCEL);
        } else {
            command(dlg, id, HIWORD(wparam));
        }
    }
    current->busy = false;
    return TRUE;
}

void drawGroup(qd_handle_type* qd, const ombr_methoddatatype* block)
{
    m2d_beam_group_model(qd, block, 0);
}

int runDialog(HWND parent, beam_group_worktype* work)
{
    DialogState state;
    state.work = work;
    // The former state is kept so that a dialog opened from within another hands it back when it
    // closes.
    DialogState* outer = current;
    current = &state;
    const INT_PTR rc = gwdlg_modalw(parent, IDD_BEAM_GROUP, dialogProc);
    if (state.preview)
        qd_release(state.preview);
    current = outer;
    // Any other result, such as a window that could not be created, counts as cancelled.
    return rc == IDOK ? IDOK : IDCANCEL;
}

} // namespace beam_group_dlg_detail

// Variables, so that another function can be put in place of the dialog or the drawing; preview()
// draws through the second one.
beam_group_dialogfn beam_group_dialog = beam_group_dlg_detail::runDialog;
beam_group_previewfn beam_group_preview_draw = beam_group_dlg_detail::drawGroup;
