// The mixing and slot diffuser design dialogs 206 and 208 of the second
// product generation.
#include "dialogs/diffusers/dsgdlg_mixing.h"

#include <commctrl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/dsgdlg_tabpage.h"
#include "entry/dsg_state.h"
#include "eto/eto_dialogs.h"
#include "eto/eto_jetdebug.h"
#include "eto/eto_limits.h"
#include "eto/eto_manager.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "tools/unitsel_dialogs.h"
#include "units/qa_units.h"
#include "views/layout_place.h"
#include "location/locwnd.h"

namespace dsgdlg_mixing2_detail {

// Runs the two design dialogs from opening to close and calculates airflow, pressures and sound
// for the values typed in them. The open function fills one global record with what the product
// has, init removes the rows it lacks, and each later input ends in dsgdlg_mixing2_update_results.
// That function reads the fields through dsgdlg_mixing2_read, which stores the settings and then
// lets dsgdlg_mixing2_point solve the missing quantities. In mode 0 the airflow is given, in mode
// 4 the total pressure and in mode 7 the static pressure. Since the record is global, one dialog
// can be open at a time.
enum {
    kUnitPressure = 10,
    kUnitAirflow = 12,
    kUnitTemperature = 20,
    kUnitSound = 29,
    kModeAirflow = 120,
    kModeStatic = 121,
    kModeTotal = 122,
    kSupply = 102,
    kSupplyLabel = 72,
    kAdjust1 = 103,
    kAdjust1Label = 74,
    kAdjust1Slider = 170,
    kAdjust2 = 105,
    kAdjust2Label = 75,
    kAdjust2Slider = 171,
    kAngle = 104,
    kAngleLabel = 73,
    kAngleUnit = 183,
    kStatic = 106,
    kStaticUnit = 184,
    kTotal = 164,
    kTotalUnit = 196,
    kSound = 165,
    kSoundUnit = 197,
    kNeckLabel = 99,
    kNeck = 303,
    kRoom = 201,
    kAirflowCalc = 205,
    kEtoInstall = 240,
    kJetDebug = 241,
    kVelda = 242,
    kSeaLevel = 243,
    kSetLimits = 244,
    kEtoGroup = 63,
    kLocationGroup = 54,
    kDesignGroup = 52,
    kTab = 320,
    kView3d = 331,
    kViewSide = 332,
    kCeiling = 341,
    kWall = 342,
    // Bits of the user limit flags. A limit pair in userlimits counts only while its bit is set
    // for the current case; otherwise the product's range or a fixed range applies.
    kBitAirflow = 0x2,
    kBitPressure = 0x8,
    kBitSupply = 0x40,
};

// What the open dialog knows about its product, plus the values that have no place in
// dsg_valuestype. It is reset at each opening, so nothing here survives from one dialog to the
// next. The state pointer is borrowed from the caller and must outlive the modal loop.
struct Module {
    dsgdlg_statetype* state = nullptr;
    int resource = 0;
    int has_adjust1 = 0;
    int has_adjust2 = 0;
    int has_angle = 0;
    int has_neck = 0;
    int has_airflow_calc = 0;
    int floor_group = 0;
    int wall_choice = 0;
    int has_static_mode = 0;
    int row_height = 0;
    // The product's airflow range per device, not for the whole layout. Both ends below 0.01 mean
    // there is no airflow to enter: init then zeroes the airflow and enable_controls keeps the
    // field disabled.
    float airflow_min = 0.0f;
    float airflow_max = 0.0f;
    // Both pressures serve as input and output. In mode 4 the total and in mode 7 the static
    // pressure holds what was typed, while the other one is calculated; in mode 0 both are
    // results.
    float total_pressure = 0.0f;
    float static_pressure = 0.0f;
    // Height of the preview as the dialog template gives it, kept so that show_view can restore it
    // after the sound view has stretched the window.
    int preview_height = 0;
    dsgdlg_necktype neck{};
    eto_installationtype installation{};
    // Re-entry guard shared by the dialog procedure and dsgdlg_handle.
    int busy = 0;
};
Module module;

// Picks the flag word by operating case: uss for case 0, usw for every other value. Both sets of
// limits can therefore differ in which bits are active.
int16_t case_flags()
{
    const dsg_userlimitstype& u = module.state->userlimits;
    return dsg_st.opcase == 0 ? u.uss : u.usw;
}

// The airflow per device, pressure and supply temperature limits of the
// current case: the user's where their bit is set.
dsgdlg_mixlimitstype case_limits()
{
    const dsgdlg_statetype* s = module.state;
    const int16_t flags = case_flags();
    dsgdlg_mixlimitstype limits{module.airflow_min, module.airflow_max, 0.0f, 0.0f};
    if (flags & kBitAirflow) {
        limits.airflow_min = s->userlimits.uq1;
        limits.airflow_max = s->userlimits.uq2;
    }
    // The temperature range is resolved by the shared helper, which gets the same flags so that it
    // works on the same case as the airflow limits above.
    dsgdlg_supply_temp_range(s, flags, &limits.supply_min, &limits.supply_max);
    return limits;
}

// Range accepted for a typed pressure: 1 to 9999 unless the user's pressure bit is set for the
// current case.
void pressure_limits(float* lowest, float* highest)
{
    *lowest = 1.0f;
    *highest = 9999.0f;
    if (case_flags() & kBitPressure) {
        *lowest = module.state->userlimits.uc3;
        *highest = module.state->userlimits.uc4;
    }
}

int mode()
{
    return module.state->values.mode1;
}

// Loads the flow data for the current mode and both adjustment positions. These must already be
// stored in values, which is why dsgdlg_mixing2_read takes the adjustments over before it solves
// the point.
int load_flow_data()
{
    const dsg_valuestype& v = module.state->values;
    return dsgdlg_mix_calls.load(v.mode1, v.outer_pos, v.damper_pos, &module.state->userlimits);
}

void show_pressure(HWND dlg, int id, int unit_id, float value)
{
    unit_set_edit(dlg, id, unit_id, kUnitPressure, value);
}

// Puts a dash in every result field so that no old number stands beside a changed input. Which of
// the airflow and pressure fields are results depends on the mode, and the one the user types in
// must keep its text because dsgdlg_mixing2_read reads it back.
void clear_results(HWND dlg)
{
    for (int id : {151, 152, 153, 155, 158, 160, 163, 165})
        if (GetDlgItem(dlg, id) != nullptr)
            dsgdlg_show_text(dlg, id, L"-");
    // The total pressure is a result unless it is the given quantity, as it is in mode 4.
    const int m = mode();
    if (m == 0 || m == 7)
        SetDlgItemTextW(dlg, kTotal, L"-");
    if (m == 4 || m == 7)
        SetDlgItemTextW(dlg, DSGDLG_AIRFLOW_ID, L"-");
    if (module.has_static_mode && (m == 0 || m == 4))
        SetDlgItemTextW(dlg, kStatic, L"-");
}

void refresh_preview(HWND dlg)
{
    dsgdlg_mix_update_preview(dlg, module.state);
}

// Callback for locwnd, installed at the end of init and removed after the modal loop. A moved row
// changes the location, so the preview and the results are both brought up to date.
void row_moved(HWND dlg)
{
    refresh_preview(dlg);
    dsgdlg_mixing2_update_results(dlg, 0, 2);
}

// Moves the listed controls vertically by dy, negative being up. Controls that do not exist are
// skipped, so one list can serve products with different rows.
void move_items(HWND dlg, const int* ids, int count, int dy)
{
    for (int i = 0; i < count; ++i)
        if (GetDlgItem(dlg, ids[i]) != nullptr)
            dsgdlg_move_item(dlg, ids[i], dy);
}

int item_top(HWND dlg, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    return r.top;
}

// Removes the rows of what the product lacks and moves the rows below up.
void compact(HWND dlg)
{
    const int h = module.row_height;
    const bool slot = module.resource == IDD_DSGDLG_SLOT2;
    // The static pressure row goes first. Everything below it moves up one row here, separately
    // from the count kept for the rows further down.
    if (!module.has_static_mode) {
        dsgdlg_destroy_items(dlg, kModeStatic, kStatic, kStaticUnit);
        static const int kBelow208[] = {122, 164, 196, 72, 102, 182, 80, 301, 81, 302, 74, 170, 103, 75, 171, 105};
        static const int kBelow206[] = {122, 164, 196, 72, 102, 182, 74, 170, 103, 75, 171, 105, 73, 104, 183, 99, 303};
        if (slot)
            move_items(dlg, kBelow208, sizeof kBelow208 / sizeof kBelow208[0], -h);
        else
            move_items(dlg, kBelow206, sizeof kBelow206 / sizeof kBelow206[0], -h);
    }
    // Counts the optional rows taken out so far, since a remaining row moves up by one height for
    // each row gone above it. Without both adjustments the angle row moves two heights; if the
    // angle is missing as well, the neck row moves three.
    int removed = 0;
    if (!module.has_adjust1) {
        dsgdlg_destroy_items(dlg, kAdjust1Label, kAdjust1Slider, kAdjust1);
        ++removed;
    }
    if (!module.has_adjust2) {
        dsgdlg_destroy_items(dlg, kAdjust2Label, kAdjust2Slider, kAdjust2);
        ++removed;
    } else if (removed > 0) {
        // At this point only the first adjustment can have been removed, so one row height is
        // enough.
        const int ids[] = {kAdjust2Label, kAdjust2Slider, kAdjust2};
        move_items(dlg, ids, 3, -h);
    }
    if (!slot) {
        if (!module.has_angle) {
            dsgdlg_destroy_items(dlg, kAngleLabel, kAngle, kAngleUnit);
            ++removed;
        } else if (removed > 0) {
            const int ids[] = {kAngleLabel, kAngle, kAngleUnit};
            move_items(dlg, ids, 3, -removed * h);
        }
        if (!module.has_airflow_calc) {
            dsgdlg_destroy_items(dlg, kAirflowCalc, 0, 0);
            RECT group{}, button{};
            GetWindowRect(GetDlgItem(dlg, kDesignGroup), &group);
            GetWindowRect(GetDlgItem(dlg, kRoom), &button);
            // Horizontal shift that puts the remaining button in the middle of the design group.
            // With a group from 100 to 400 and a button from 120 to 200 the centres are 250 and
            // 160, so the button moves 90 to the right and starts at 210.
            const int centre = (group.left + group.right) / 2 - (button.left + button.right) / 2;
            POINT p{button.left + centre, button.top};
            // The rectangles are in screen coordinates, but SetWindowPos places a child window in
            // its parent's client coordinates.
            ScreenToClient(dlg, &p);
            SetWindowPos(GetDlgItem(dlg, kRoom), nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        if (!module.has_neck) {
            dsgdlg_destroy_items(dlg, kNeckLabel, kNeck, 0);
        } else if (removed > 0) {
            const int ids[] = {kNeckLabel, kNeck};
            move_items(dlg, ids, 2, -removed * h);
        }
    }
    if (!dsg_st.eto_beam) {
        dsgdlg_destroy_items(dlg, kEtoInstall, kEtoGroup, kSetLimits);
        dsgdlg_destroy_items(dlg, kJetDebug, kVelda, kSeaLevel);
        // The ETO block takes three row heights in the slot dialog and two in the other. OK and
        // Cancel move up by that much and the dialog itself shrinks equally.
        const int dy = (slot ? 3 : 2) * h;
        dsgdlg_move_item(dlg, IDOK, -dy);
        dsgdlg_move_item(dlg, IDCANCEL, -dy);
        dsgdlg_grow_item(dlg, -dy, 0);
    }
}

void set_title(HWND dlg)
{
    const int16_t flags = dsg_case_flags(static_cast<int16_t>(mode()), &module.state->userlimits);
    dsgdlg_set_eto_title(dlg, flags != 0, nullptr, flags == 2 || flags == 3);
}

// Writes the captions in the current language, with the given default texts. The product code
// decides what the two adjustment rows are called. It runs after compact, so controls of removed
// rows may be gone.
void set_texts(HWND dlg)
{
    dsgdlg_mix_set_texts(dlg);
    qlg_setdlgitemname_wsz_def(dlg, kModeStatic, 20355, "Static pressure drop:");
    qlg_setdlgitemname_wsz_def(dlg, kModeTotal, 20356, "Total Pressure drop:");
    if (dsg_code_in_list(dsg_st.code, "WEN", 3)) {
        qlg_setdlgitemname_wsz_def(dlg, kAdjust1Label, 23903, "Airflow adjustment:");
        qlg_setdlgitemname_wsz_def(dlg, kAdjust2Label, 23905, "ZAV adjustment:");
    } else if (dsg_code_in_list(dsg_st.code, "MIZ", 3)) {
        qlg_setdlgitemname_wsz_def(dlg, kAdjust1Label, 23902, "No of chambers in use:");
        qlg_setdlgitemname_wsz_def(dlg, kAdjust2Label, 23904, "Max airflow preset:");
    } else if (dsg_code_in_list(dsg_st.code, "QUM", 3)) {
        // This family has the two captions of the default case the other way round.
        qlg_setdlgitemname_wsz_def(dlg, kAdjust1Label, 20337, "FD Opening:");
        qlg_setdlgitemname_wsz_def(dlg, kAdjust2Label, 20336, "Adjustment:");
    } else {
        qlg_setdlgitemname_wsz_def(dlg, kAdjust1Label, 20336, "Adjustment:");
        qlg_setdlgitemname_wsz_def(dlg, kAdjust2Label, 20337, "FD Opening:");
    }
    qlg_setdlgitemname_wsz_def(dlg, kAngleLabel, 20338, "Angle:");
    SetDlgItemTextW(dlg, kAngleUnit, L"\u00b0");
    qlg_setdlgitemname_wsz_def(dlg, kNeckLabel, 20412, "Neck size:");
    qlg_setdlgitemname_wsz_def(dlg, kAirflowCalc, 23838, "Air flow calculation...");
    qlg_setdlgitemname_wsz_def(dlg, 80, 20329, "Slot front:");
    qlg_setdlgitemname_wsz_def(dlg, 81, 20331, "Slot back:");
    unit_set_static_label(dlg, kTotalUnit, kUnitPressure);
    // compact destroys this label when the product has no static pressure mode.
    if (GetDlgItem(dlg, kStaticUnit) != nullptr)
        unit_set_static_label(dlg, kStaticUnit, kUnitPressure);
    if (dsg_st.eto_beam) {
        qlg_setdlgitemname_wsz_def(dlg, kEtoGroup, 23870, "ETO TOOLS");
        qlg_setdlgitemname_wsz_def(dlg, kEtoInstall, 23916, "&Set installation...");
        qlg_setdlgitemname_wsz_def(dlg, kSetLimits, 23872, "Set limits...");
        qlg_setdlgitemname_wsz_def(dlg, kJetDebug, 23874, "Jet calc...");
        qlg_setdlgitemname_wsz_def(dlg, kVelda, 23876, "&Velda...");
        qlg_setdlgitemname_wsz_def(dlg, kSeaLevel, 23920, "Sea level...");
    }
    set_title(dlg);
}

// Shows the mode as a radio button. Mode 7 without a static pressure row, and any mode other than
// 4 and 7, falls back to the airflow button; mode1 itself is left as it is.
void check_mode_radio(HWND dlg)
{
    const int m = mode();
    const int radio = m == 4 ? kModeTotal : (m == 7 && module.has_static_mode ? kModeStatic : kModeAirflow);
    for (int id : {kModeAirflow, kModeStatic, kModeTotal})
        if (GetDlgItem(dlg, id) != nullptr)
            CheckDlgButton(dlg, id, id == radio ? BST_CHECKED : BST_UNCHECKED);
}

// Writes a setting with a fixed number of decimals: 12.345 with one decimal becomes "12.3".
void show_setting(HWND dlg, int edit, int decimals, float value)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%0.*f", decimals, static_cast<double>(value));
    SetDlgItemTextW(dlg, edit, text);
}

// Fills the neck list and selects the current size, compared without regard to case. If no entry
// matches, the first one is selected. With fewer than two sizes there is nothing to choose and the
// list is disabled.
void fill_neck(HWND dlg)
{
    gwcb_reset(dlg, kNeck);
    int selected = 0;
    for (int i = 0; i < module.neck.count; ++i) {
        gwcb_add(dlg, kNeck, module.neck.sizes[i]);
        if (_stricmp(module.neck.sizes[i], module.neck.current) == 0)
            selected = i;
    }
    gwcb_set_sel(dlg, kNeck, selected);
    gwdlg_enable(dlg, kNeck, module.neck.count >= 2);
}

// The location fields hide in the dT and sound view, where the preview
// takes their place; the frame around the page is named as its tab.
void show_view(HWND dlg)
{
    const bool sound_view = module.state->view_mode == 1;
    for (int id : {108, 173, 174, 175, 90, 91, 92, 93, 94})
        if (HWND item = GetDlgItem(dlg, id))
            ShowWindow(item, sound_view ? SW_HIDE : SW_SHOW);
    if (sound_view)
        qlg_setdlgitemname_wsz_def(dlg, kLocationGroup, 20416, "dT+Lpa(A)");
    else
        qlg_setdlgitemname_wsz_def(dlg, kLocationGroup, 20308, "LOCATION");
    HWND preview = GetDlgItem(dlg, DSGDLG_PREVIEW_ID);
    RECT r{}, group{};
    GetWindowRect(preview, &r);
    GetWindowRect(GetDlgItem(dlg, kLocationGroup), &group);
    // The sound view takes the height of the location group less 44 pixels for the frame and
    // caption; the location view goes back to the height measured in init. Only the height
    // changes, as SWP_NOMOVE keeps the position.
    const int height = sound_view ? (group.bottom - group.top) - 44 : module.preview_height;
    SetWindowPos(preview, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER);
}

// Sets which fields can be typed in, after init, commands and each handled timer, slider or tab
// message. Only the quantity given in the current mode is open; the others hold results.
void enable_controls(HWND dlg)
{
    dsgdlg_statetype* s = module.state;
    dsgdlg_movable_flags(dlg, s);
    const int m = mode();
    gwdlg_enable(dlg, DSGDLG_AIRFLOW_ID, m == 0 && (module.airflow_min >= 0.01f || module.airflow_max >= 0.01f));
    gwdlg_enable(dlg, kTotal, m == 4);
    if (module.has_static_mode)
        gwdlg_enable(dlg, kStatic, m == 7);
    if (module.has_airflow_calc && GetDlgItem(dlg, kAirflowCalc) != nullptr) {
        gwarray list;
        // The layout is placed anew to learn the kind of its first device. The airflow calculation
        // is disabled only for kind 2; an empty placement leaves it enabled. The first entry is
        // copied to a local so that the list can be released before the test.
        gwarray_init(&list, sizeof(layout_placetype));
        layout_place(&list, dsg_st.category, s->pattern, s->room.rle, s->room.rwi, static_cast<int16_t>(s->columns),
                     static_cast<int16_t>(s->rows));
        layout_placetype first{};
        const bool placed = list.count > 0 && gwarray_get(&list, 0, &first) == 0;
        gwarray_release(&list);
        gwdlg_enable(dlg, kAirflowCalc, !(placed && first.device_kind == 2));
    }
}

// Builds the dialog contents once. Sizes are measured first, then compact removes rows, and only
// then are texts and values filled in, since several of them depend on which controls are left.
void init(HWND dlg)
{
    dsgdlg_statetype* s = module.state;
    dsg_valuestype& v = s->values;
    RECT preview{};
    // Measured before show_view can resize the preview.
    GetWindowRect(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &preview);
    module.preview_height = preview.bottom - preview.top;
    const bool slot = module.resource == IDD_DSGDLG_SLOT2;
    // The distance between two neighbouring rows of the template. It has to be taken before
    // compact, which may destroy the static pressure row used for the measurement or move the slot
    // rows.
    module.row_height = slot ? item_top(dlg, 81) - item_top(dlg, 80) : item_top(dlg, kModeStatic) - item_top(dlg, kModeAirflow);
    compact(dlg);
    check_mode_radio(dlg);
    set_texts(dlg);
    if (module.airflow_min < 0.01f && module.airflow_max < 0.01f) {
        // A product without an airflow range must not start with an airflow left over from the
        // state.
        v.qv1 = 0.0f;
        gwdlg_enable(dlg, DSGDLG_AIRFLOW_ID, 0);
    }
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, v.qv1);
    show_pressure(dlg, kTotal, kTotalUnit, module.total_pressure);
    if (module.has_static_mode)
        show_pressure(dlg, kStatic, kStaticUnit, module.static_pressure);
    unit_set_edit(dlg, kSupply, 182, kUnitTemperature, v.supply1);
    dsgdlg_mix_exhaust_texts(dlg);
    CheckRadioButton(dlg, kView3d, kViewSide, s->layout.ivp == 1 ? kViewSide : kView3d);
    if (slot)
        dsgdlg_mix_slot_combos(dlg, s);
    if (module.has_adjust1) {
        show_setting(dlg, kAdjust1, dsg_st.adj_ndes, v.outer_pos);
        // The range is set before the position, because a trackbar keeps its position within its
        // current range.
        dsgdlg_set_adjustment_slider_range(dlg, kAdjust1Slider, v.outer_min, v.outer_max);
        dsgdlg_set_adjustment_slider(dlg, kAdjust1Slider, v.outer_pos);
    }
    if (module.has_adjust2) {
        show_setting(dlg, kAdjust2, dsg_st.damper_ndes, v.damper_pos);
        dsgdlg_set_damper_slider_range(dlg, kAdjust2Slider, v.damper_min, v.damper_max);
        dsgdlg_set_damper_slider(dlg, kAdjust2Slider, v.damper_pos);
    }
    gwdlg_enable(dlg, kCeiling, module.wall_choice);
    gwdlg_enable(dlg, kWall, module.wall_choice);
    if (module.has_angle && !slot)
        show_setting(dlg, kAngle, 1, v.inner_pos);
    dsgdlg_mix_fill_location(dlg, s, module.floor_group);
    if (module.wall_choice)
        dsgdlg_mix_check_installation(dlg);
    if (module.has_neck && !slot)
        fill_neck(dlg);
    HWND tab = GetDlgItem(dlg, kTab);
    dsgdlg_insert_tab_text(tab, 0, 20414, "Location");
    dsgdlg_insert_tab_text(tab, 1, 20416, "dT+Lpa(A)");
    TabCtrl_SetCurSel(tab, s->view_mode == 1 ? 1 : 0);
    show_view(dlg);
    // Installed once the controls are filled; dsgdlg_mixing2_dlg_open takes it out again.
    locwnd_set_rowmove_handler(row_moved);
    refresh_preview(dlg);
    // The calculated fields get dashes first, so that a calculation failing on the opening values
    // leaves no number that looks like a result.
    clear_results(dlg);
    dsgdlg_mixing2_update_results(dlg, 0, 1);
    enable_controls(dlg);
}

// A typed adjustment moves its slider: to the value, or when refused to
// the lower limit (adjustment 1) or the current setting (adjustment 2).
void setting_typed(HWND dlg, int edit)
{
    dsgdlg_statetype* s = module.state;
    float value = 0.0f;
    if (edit == kAdjust1) {
        const bool taken = dsgdlg_get_adjustment(dlg, s, kAdjust1Label, kAdjust1, &value) == 0;
        dsgdlg_set_adjustment_slider(dlg, kAdjust1Slider, taken ? value : s->values.outer_min);
    } else {
        const bool taken = dsgdlg_get_damper(dlg, s, kAdjust2Label, kAdjust2, &value) == 0;
        dsgdlg_set_damper_slider(dlg, kAdjust2Slider, taken ? value : s->values.damper_pos);
    }
}

// Switches the product to the chosen neck size. If the rewrite fails, the current size and the
// airflow range stay as they were, though the caller still recalculates.
void neck_changed(HWND dlg)
{
    dsgdlg_statetype* s = module.state;
    const int i = static_cast<int>(SendDlgItemMessageW(dlg, kNeck, CB_GETCURSEL, 0, 0));
    if (i < 0 || i >= module.neck.count)
        return;
    if (dsgdlg_neck_rewrite(dsg_st.code, dsg_st.params, &module.neck, module.neck.sizes[i]) != 0)
        return;
    // Copies the whole buffer of the current size, so an entry in sizes must be at least that
    // large.
    std::memcpy(module.neck.current, module.neck.sizes[i], sizeof module.neck.current);
    // The range is looked up by code and parameters, which the rewrite has just been given, so it
    // is read again.
    dsgdlg_mix_calls.airflow_range(dsg_st.code, dsg_st.params, &module.airflow_min, &module.airflow_max);
    // The function takes no state argument, so it is called only when this dialog works on the
    // common dsgdlg_state itself.
    if (s == &dsgdlg_state)
        dsgdlg_state_supply_limits();
}

// Opens the limits dialog. Limits the user has not set are first filled with the ranges in force,
// so that the dialog starts from usable numbers instead of old or empty ones.
void set_limits(HWND dlg)
{
    dsgdlg_statetype* s = module.state;
    dsg_userlimitstype& u = s->userlimits;
    const int16_t mask = dsg_user_limit_mask();
    // True for a limit that is offered by the mask but set in neither case. With mask 0x48 the
    // pressure and supply limits can be filled and the airflow limit is left alone. A bit set in
    // either case protects the user's numbers.
    const auto clear = [&](int bit) { return (mask & bit) != 0 && (u.uss & bit) == 0 && (u.usw & bit) == 0; };
    if (clear(kBitPressure)) {
        u.uc3 = 1.0f;
        u.uc4 = 9999.0f;
    }
    if (clear(kBitAirflow)) {
        u.uq1 = module.airflow_min;
        u.uq2 = module.airflow_max;
    }
    if (clear(kBitSupply)) {
        // Supply temperature limits are stored per case, unlike those for pressure and airflow, so
        // only the pair of the current case is filled.
        if (dsg_st.opcase == 0) {
            u.ut5 = s->supply_range[0];
            u.ut6 = s->supply_range[1];
        } else {
            u.uv5 = s->supply_range[0];
            u.uv6 = s->supply_range[1];
        }
    }
    if (eto_user_limits_dlg(dlg, &u) == 0)
        dsgdlg_mixing2_update_results(dlg, 0, 2);
}

// Clears the results before calculating, because a calculation that stops at a refused field does
// not write them all.
void recalc(HWND dlg)
{
    clear_results(dlg);
    dsgdlg_mixing2_update_results(dlg, 0, 2);
}

// The fields the user can type in. Their changes start the delayed calculation; all other ids are
// treated as commands.
bool is_edit(int id)
{
    return id == DSGDLG_AIRFLOW_ID || id == kSupply || id == kAdjust1 || id == kAdjust2 || id == kAngle ||
           id == kStatic || id == kTotal || id == DSGDLG_HEIGHT_ID;
}

// Handles one control message. Edit fields come first, then the commands shared with the related
// dialogs, and last the ones that belong only here.
void run_command(HWND dlg, int id, int code)
{
    dsgdlg_statetype* s = module.state;
    if (is_edit(id)) {
        if (code != EN_CHANGE)
            return;
        // Each change restarts the timer, so the calculation runs once typing has paused and not
        // on each character. The results are cleared at once, as they no longer fit the input.
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
        clear_results(dlg);
        if ((id == kAdjust1 && module.has_adjust1) || (id == kAdjust2 && module.has_adjust2))
            setting_typed(dlg, id);
        return;
    }
    // Gives the shared command handler this dialog's state and its own clear, update and read
    // functions. A nonzero return means the command has been dealt with.
    const dsgdlg_mixpairtype pair = {s,
                                     IDD_DSGDLG_SLOT2,
                                     module.resource,
                                     module.floor_group,
                                     dsg_st.eto_beam != 0,
                                     clear_results,
                                     dsgdlg_mixing2_update_results,
                                     dsgdlg_mixing2_read};
    if (dsgdlg_mix_command(dlg, &pair, id, code))
        return;
    switch (id) {
    case kModeAirflow:
    case kModeStatic:
    case kModeTotal:
        // The radios stand for the mode numbers the flow data is loaded with: airflow 0, static
        // pressure 7, total pressure 4.
        s->values.mode1 = static_cast<uint8_t>(id == kModeAirflow ? 0 : (id == kModeStatic ? 7 : 4));
        check_mode_radio(dlg);
        recalc(dlg);
        return;
    case kAirflowCalc:
        unitsel_dialog_open(dlg, dsg_st.code);
        return;
    case kEtoInstall:
        // The attachment length belongs to the layout, so it is copied into the installation
        // record before the dialog and back only when that returns 0. The other installation
        // values stay in the record until this dialog closes.
        module.installation.attachlen = layout_attach_length(&s->layout);
        if (eto_installation_dlg(dlg, &module.installation) == 0) {
            layout_attach_length_set(&s->layout, module.installation.attachlen);
            dsgdlg_show_install_height(dlg, s);
            recalc(dlg);
        }
        return;
    case kJetDebug:
        eto_jet_debug_dlg(dlg);
        return;
    case kVelda:
        eto_velda_manager_open(dlg);
        return;
    case kSeaLevel:
        if (dsgdlg_ask_altitude(dlg, s) == 0)
            recalc(dlg);
        return;
    case kSetLimits:
        set_limits(dlg);
        // The title depends on the user limits, so it is set again even if the limits dialog was
        // cancelled.
        set_title(dlg);
        return;
    case kNeck:
        if (code != CBN_SELCHANGE)
            return;
        neck_changed(dlg);
        recalc(dlg);
        return;
    default:
        return;
    }
}

void command(HWND dlg, int id, int code)
{
    run_command(dlg, id, code);
    // A hidden dialog needs no refresh here, since init sets the controls itself.
    if (IsWindowVisible(dlg))
        enable_controls(dlg);
}

// Takes a slider position into the values, shows it in the edit field and recalculates.
void slider_moved(HWND dlg, HWND slider, int code)
{
    // Trackbar codes 0 to 3 are line and page steps, 5 is dragging and 8 the end of a movement.
    // The codes 4, 6 and 7 are passed over.
    if (!(code <= 3 || code == 5 || code == 8))
        return;
    dsg_valuestype& v = module.state->values;
    const int id = GetDlgCtrlID(slider);
    if (id == kAdjust1Slider && module.has_adjust1) {
        v.outer_pos = dsgdlg_get_adjustment_slider(dlg, id);
        show_setting(dlg, kAdjust1, dsg_st.adj_ndes, v.outer_pos);
    } else if (id == kAdjust2Slider && module.has_adjust2) {
        v.damper_pos = dsgdlg_get_damper_slider(dlg, id);
        show_setting(dlg, kAdjust2, dsg_st.damper_ndes, v.damper_pos);
    } else {
        return;
    }
    recalc(dlg);
}

void tab_changed(HWND dlg)
{
    // The calculation below covers any pending edit, so the timer would only repeat it.
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    // The tab index is used directly as the view: 0 is the location, 1 the temperature and sound
    // view.
    module.state->view_mode = static_cast<int16_t>(TabCtrl_GetCurSel(GetDlgItem(dlg, kTab)));
    show_view(dlg);
    recalc(dlg);
}

void warn(HWND dlg, int32_t number, const char* text)
{
    wchar_t warning[GWSTATIC_TEXT_SIZE];
    // The size is passed in bytes, not in characters.
    qlg_copy_wsz_def(warning, number, sizeof warning, text);
    dsgdlg_status_warning(dlg, warning, module.state);
}

// The airflow per device at both ends of the limits on the flow data of
// mode 0: the pressure (total or static) there.
void pressures_at_limits(float lowest, float highest, bool statik, float* p_low, float* p_high)
{
    const dsg_valuestype& v = module.state->values;
    *p_low = 0.0f;
    *p_high = 99999.0f;
    // This loads mode 0 data in place of the mode in use, so the caller must have solved its own
    // point before. If loading or a point fails, the defaults 0 and 99999 stay, and a pressure
    // between them is not refused.
    if (dsgdlg_mix_calls.load(0, v.outer_pos, v.damper_pos, &module.state->userlimits) != 0)
        return;
    float q = lowest, total = 0.0f, st = 0.0f;
    if (dsgdlg_mix_calls.point(&q, &total, &st) == 0)
        *p_low = statik ? st : total;
    q = highest;
    if (dsgdlg_mix_calls.point(&q, &total, &st) == 0)
        *p_high = statik ? st : total;
}

} // namespace dsgdlg_mixing2_detail

// Solves the operating point from the given quantity and shows the calculated ones. Returns 0 when
// solved, -1 when the flow data, the device count or the calculation fails, and
// DSGDLG_MIX_POINT_OUT_OF_RANGE for a pressure outside the airflow limits. Other modes return 0
// without changing anything.
int dsgdlg_mixing2_point(HWND dialog)
{
    using namespace dsgdlg_mixing2_detail;
    dsgdlg_statetype* s = module.state;
    dsg_valuestype& v = s->values;
    const dsgdlg_mixlimitstype limits = case_limits();
    const int n = layout_count_devices(&s->layout);
    const int m = mode();
    if (m != 0 && m != 4 && m != 7)
        return 0;
    // At least one device is needed, because the total airflow is divided by the count.
    if (load_flow_data() != 0 || n < 1)
        return -1;
    if (m == 0) {
        // The flow data works per device while qv1 is the total: 600 over three devices is solved
        // as 200 each.
        float q = v.qv1 / n;
        if (dsgdlg_mix_calls.point(&q, &module.total_pressure, &module.static_pressure) != 0)
            return -1;
        show_pressure(dialog, kTotal, kTotalUnit, module.total_pressure);
        if (module.has_static_mode)
            show_pressure(dialog, kStatic, kStaticUnit, module.static_pressure);
        v.chamber1 = module.total_pressure;
        return 0;
    }
    // The given pressure stays as it was typed.
    const bool statik = m == 7;
    // The calculation writes to both pressures, so the typed one is kept aside and put back
    // afterwards.
    const float given = statik ? module.static_pressure : module.total_pressure;
    float q = 0.0f;
    if (dsgdlg_mix_calls.point(&q, &module.total_pressure, &module.static_pressure) != 0)
        return -1;
    (statik ? module.static_pressure : module.total_pressure) = given;
    float p_low = 0.0f, p_high = 0.0f;
    pressures_at_limits(limits.airflow_min, limits.airflow_max, statik, &p_low, &p_high);
    // The limits are rounded outwards to whole numbers, so a pressure at the edge is not refused
    // for its decimals. With 20.4 and 49.6 as limits, 20 and 50 are accepted while 19 and 51 are
    // not.
    if (std::floor(p_low) > given || std::ceil(p_high) < given) {
        wchar_t text[GWSTATIC_TEXT_SIZE];
        qlg_copy_wsz_def(text, 20404, sizeof text, "#Air flow out of range in given pressure");
        dsgdlg_status_error(dialog, text, s);
        return DSGDLG_MIX_POINT_OUT_OF_RANGE;
    }
    // Back from one device to the whole layout; only reached when the pressure is within range.
    v.qv1 = n * q;
    v.chamber1 = module.total_pressure;
    unit_set_edit(dialog, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, v.qv1);
    if (statik)
        show_pressure(dialog, kTotal, kTotalUnit, module.total_pressure);
    else if (module.has_static_mode)
        show_pressure(dialog, kStatic, kStaticUnit, module.static_pressure);
    return 0;
}

// Reads the fields into the state, stopping at the first one refused. Returns 0 on success, the id
// of the refused field, or the failure code from the point. A negative skip_level names a kind
// whose field is not read; its absolute value is used as the level.
int dsgdlg_mixing2_read(HWND dialog, int skip_level)
{
    using namespace dsgdlg_mixing2_detail;
    dsgdlg_statetype* s = module.state;
    dsg_valuestype& v = s->values;
    const int skip = skip_level < 0 ? -skip_level : 0;
    const int level = std::abs(skip_level);
    const dsgdlg_mixlimitstype limits = case_limits();
    dsgdlg_read_layout_location(dialog, s);
    const int m = mode();
    // Without an airflow range the field is disabled, so it is not read and qv1 stays as it is.
    if (m == 0 && module.airflow_max > 0.01f) {
        float total = 0.0f;
        if (dsgdlg_get_total_airflow(dialog, s, DSGDLG_AIRFLOW_ID, limits.airflow_min, limits.airflow_max, &total,
                                     level) != 0)
            return DSGDLG_AIRFLOW_ID;
        v.qv1 = total;
    } else if (m == 4 || m == 7) {
        float lowest = 0.0f, highest = 0.0f;
        pressure_limits(&lowest, &highest);
        const int field = m == 4 ? kTotal : kStatic;
        float& target = m == 4 ? module.total_pressure : module.static_pressure;
        float p = 0.0f;
        if (dsgdlg_get_unit_range(dialog, s, m == 4 ? kModeTotal : kModeStatic, field, kUnitPressure, &p, lowest,
                                  highest, level) != 0) {
            // A refused pressure is zeroed, so the earlier value is not taken for the one in the
            // field.
            target = 0.0f;
            return field;
        }
        target = p;
    }
    if (module.has_adjust1) {
        float value = 0.0f;
        if (dsgdlg_get_adjustment(dialog, s, kAdjust1Label, kAdjust1, &value) != 0)
            return kAdjust1;
        v.outer_pos = value;
    }
    if (module.has_adjust2) {
        float value = 0.0f;
        if (dsgdlg_get_damper(dialog, s, kAdjust2Label, kAdjust2, &value) != 0)
            return kAdjust2;
        v.damper_pos = value;
    }
    // The point needs the airflow or pressure and both adjustments stored above. The supply
    // temperature plays no part in it and is read afterwards.
    if (const int failed = dsgdlg_mixing2_point(dialog))
        return failed;
    if (skip != DSGDLG_MIX_KIND_SUPPLY_TEMP) {
        float supply = 0.0f;
        if (dsgdlg_get_unit_range(dialog, s, kSupplyLabel, kSupply, kUnitTemperature, &supply, limits.supply_min,
                                  limits.supply_max, level) != 0)
            return kSupply;
        v.supply1 = supply;
    }
    if (const int refused = dsgdlg_mix_read_velocity(dialog, s, module.floor_group))
        return refused;
    // Only the non-slot dialog has an angle field, even if the product has an angle value.
    return dsgdlg_mix_read_angle_height(dialog, s, module.has_angle && module.resource == IDD_DSGDLG_MIXING2, level);
}

// Reads, calculates and shows everything. A nonzero kind stands for a partial update: it replaces
// the level for reading and ends after the row powers, before sound, warnings and design.
int dsgdlg_mixing2_update_results(HWND dialog, int kind, int level)
{
    using namespace dsgdlg_mixing2_detail;
    dsgdlg_statetype* s = module.state;
    if (dsg_st.eto_beam)
        gwdlg_enable(dialog, kJetDebug, 0);
    dsgdlg_mix_show_case(dialog, s);
    s->preview_error[0] = L'\0';
    // The work sits in a lambda so that each early return still passes the line that enables the
    // jet button again.
    const int result = [&]() -> int {
        if (dsgdlg_mixing2_read(dialog, kind != 0 ? -kind : level) != 0) {
            if (s->view_mode == 1) {
                // In the sound view the preview has to show that there is nothing valid to draw;
                // the error text is cleared at the start of each update.
                std::wcscpy(s->preview_error, L"!");
                refresh_preview(dialog);
            }
            return -1;
        }
        dsgdlg_show_airflows(dialog, s);
        const dsgdlg_mixlimitstype limits = case_limits();
        float q = 0.0f;
        const int row = dsgdlg_mix_row_powers(dialog, s, kind, &limits, &q);
        if (row != 0 || kind != 0)
            return row;
        locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), s);
        if (q >= 0.01f) {
            // The point function takes the airflow by pointer and may change it, so it gets a copy
            // and q stays intact for the sound and filter checks.
            float airflow = q, lpa = 0.0f;
            if (load_flow_data() != 0 ||
                dsgdlg_mix_calls.point(&airflow, &module.total_pressure, &module.static_pressure) != 0 ||
                dsgdlg_mix_calls.sound(q, module.total_pressure, &lpa) != 0) {
                // A failed sound calculation shows a question mark but counts as success; the
                // operating range check and the design calculation are left out.
                dsgdlg_show_text(dialog, kSound, L"?");
                return 0;
            }
            dsgdlg_show_sound(dialog, kSound, kSoundUnit, lpa);
            if (dsgdlg_mix_calls.over_filter(q) > 0)
                warn(dialog, 23944, "#Airflow is over recommended filter maximum airflow");
        } else {
            // Practically no airflow gives no sound value, so only the unit label is set.
            dsgdlg_set_unit_label(dialog, kSound, kSoundUnit, kUnitSound);
        }
        dsgdlg_mix_check_operating_range(dialog, s);
        if (dsg_st.eto_beam)
            dsgdlg_recalc_design(dialog, s);
        return 0;
    }();
    if (dsg_st.eto_beam)
        gwdlg_enable(dialog, kJetDebug, 1);
    return result;
}

// Timer, slider and tab messages are handled here under the busy guard, and the rest goes to
// dsgdlg_handle with the same guard. Static control colours are answered before either, so
// painting does not depend on the guard.
INT_PTR CALLBACK dsgdlg_mixing2_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CTLCOLORSTATIC)
        return dsgdlg_tabpage_ctlcolor(dialog, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    using namespace dsgdlg_mixing2_detail;
    if (msg == WM_TIMER || msg == WM_HSCROLL || msg == WM_NOTIFY) {
        // lp points to a notification header only for WM_NOTIFY, so it is read only under that
        // message.
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lp);
        if (msg == WM_NOTIFY &&
            (header == nullptr || header->idFrom != kTab || header->code != static_cast<UINT>(TCN_SELCHANGE)))
            return FALSE;
        // A message that arrives while another is being handled is dropped here, for instance one
        // caused by the dialog changing its own controls.
        DsgDlgBusy busy(module.busy);
        if (!busy)
            return msg == WM_NOTIFY ? FALSE : TRUE;
        if (msg == WM_TIMER && dsgdlg_timer_expired(dialog, wp))
            dsgdlg_mixing2_update_results(dialog, 0, 2);
        else if (msg == WM_HSCROLL)
            slider_moved(dialog, reinterpret_cast<HWND>(lp), LOWORD(wp));
        else if (msg == WM_NOTIFY)
            tab_changed(dialog);
        enable_controls(dialog);
        return TRUE;
    }
    return dsgdlg_handle(dialog, msg, wp, module.busy, init, command);
}

// Opens the dialog and returns 0 when it was confirmed, otherwise -1. The record must be complete
// before the modal call, since init builds the controls from it.
int16_t dsgdlg_mixing2_dlg_open(dsgdlg_statetype* state, HWND owner)
{
    using namespace dsgdlg_mixing2_detail;
    module = Module{};
    module.state = state;
    const dsg_valuestype& v = state->values;
    // The split total decides between the slot template and the mixing template; a setting at
    // DSG_VALUES_UNSET is one the product does not have.
    module.resource = v.split_total != 0 ? IDD_DSGDLG_SLOT2 : IDD_DSGDLG_MIXING2;
    module.has_adjust1 = v.outer_pos != DSG_VALUES_UNSET;
    module.has_adjust2 = v.damper_pos != DSG_VALUES_UNSET;
    module.has_angle = v.inner_pos != DSG_VALUES_UNSET;
    dsgdlg_mix_calls.neck_sizes(&module.neck);
    module.has_neck = module.neck.count > 1;
    module.has_airflow_calc = dsg_st.category == 101 || dsg_st.category == 102;
    module.floor_group = dsg_is_group_80(dsg_st.category);
    module.wall_choice = layout_searchcode_height_rule(dsg_st.dbh, dsg_st.tdclass, dsg_st.code);
    module.has_static_mode = dsg_code_in_family_set();
    dsgdlg_mix_calls.airflow_range(dsg_st.code, dsg_st.params, &module.airflow_min, &module.airflow_max);
    const int n = layout_count_devices(&state->layout);
    // Solves the stored airflow in mode 0 whatever the current mode is, so that both pressure
    // fields start with numbers that fit it. Without devices, or if the calculation fails, they
    // start at zero.
    if (n > 0 && dsgdlg_mix_calls.load(0, v.outer_pos, v.damper_pos, &state->userlimits) == 0) {
        float q = v.qv1 / n, total = 0.0f, statik = 0.0f;
        if (dsgdlg_mix_calls.point(&q, &total, &statik) == 0) {
            module.total_pressure = total;
            module.static_pressure = statik;
        }
    }
    const INT_PTR result = gwdlg_modalw(owner, module.resource, dsgdlg_mixing2_dlgproc);
    // The handler works on the dialog just closed, so it must not stay installed.
    locwnd_set_rowmove_handler(nullptr);
    return result == 1 ? 0 : -1;
}
