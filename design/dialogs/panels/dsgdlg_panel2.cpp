// The panel design dialog with supply and exhaust air (210).
#include "dialogs/panels/dsgdlg_panel2.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cstdlib>

#include "coil/coil_panel.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/panels/dsgdlg_panel2_air.h"
#include "dialogs/panels/dsgdlg_panel2_slots.h"
#include "dialogs/panels/dsgdlg_panel_calls.h"
#include "dialogs/panels/dsgdlg_panel_commands.h"
#include "dialogs/panels/dsgdlg_panel_shared.h"
#include "dialogs/panels/dsgdlg_panel_split.h"
#include "entry/dsg_state.h"
#include "eto/eto_dialogs.h"
#include "eto/eto_jetdebug.h"
#include "gwarray.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace dsgdlg_panel2_detail {

// Runs the panel dialog in which supply and exhaust air take turns in one set of controls. Opening
// finds out which settings the product has, and init records where the controls stand before
// rearranging them for the shown side. A recalculation stores the shown side's fields, works out
// the air of both sides, checks the water and then shows capacity and sound. The shown side lives
// in dsgdlg_panel2_sides and the layout data in module, so a change of side has to rearrange and
// refill the controls before recalculating, or one side's text would be stored as the other's.
enum {
    kUnitPressure = 10,
    kUnitAirflow = 12,
    kUnitTemp = 20,
    kUnitPower = 22,
    kSupply = 102,
    kAdjustment = 104,
    kOpening = 109,
    kTotalDp = 134,
    kStaticDp = 135,
    kAdjustmentSlider = 171,
    kOpeningSlider = 172,
    kSupplyShown = 153,
    kSound = 178,
    kFrontSlots = 301,
    kBackSlots = 302,
    kCoefficient = 326,
    kViewTab = 320,
    kSideTab = 325,
    kResultsTab = 327,
    kManagement = 205,
    kVelda = 242,
    kSeaLevel = 243,
    kJet = 241,
    kEtoGroup = 64,
    kAbsorption = 504,
};

// Layout data of the one open dialog. dsgdlg_panel2_open owns the places array: it is initialised
// before the dialog runs and released before this record is reset.
struct Module {
    HWND tooltip = nullptr;
    int16_t slots = 0;            // the maximum slot count is above 0
    int16_t results_side = 0;     // device results: 0 supply, 1 exhaust
    gwarray places{};             // PlaceType items of the controls the layout moves
    int row_pitch = 0;            // pixels
    int preview_height = 0;       // pixels, at opening
    int rows_removed = 0;
};
Module module;

// A control's place at opening.
struct PlaceType {
    int32_t id;
    RECT rect;                    // client coordinates of the dialog
};
// The array is given the item size at initialisation and copies items by it: 4 bytes of id and 16
// of rectangle.
static_assert(sizeof(PlaceType) == 20, "control rectangle item");

// The design data rows from the top: slot count, duct connection, airflow,
// static and total pressure, supply air temperature, front and back slots,
// adjustment and opening.
const int kRows[10][4] = {{124, 303, 0, 0}, {125, 304, 0, 0},   {120, 101, 181, 0}, {121, 135, 213, 0},
                          {122, 134, 197, 0},        {72, 102, 182, 0},  {99, 301, 0, 0},    {98, 302, 0, 0},
                          {75, 104, 171, 0},         {110, 109, 172, 0}};
// Indexes into kRows, so both must keep the same order. The top-to-bottom order also counts,
// because arrange_rows compares places with kRowTotal to find the rows below the static pressure.
enum {
    kRowSlotCount,
    kRowDuct,
    kRowAirflow,
    kRowStatic,
    kRowTotal,
    kRowSupply,
    kRowFront,
    kRowBack,
    kRowAdjustment,
    kRowOpening,
};
// The controls below the design data that move up with the rows removed.
const int kLowerIds[] = {62,  74,  321, 322, 323, 324, 326, 103, 107, 105, 184, 186, 185, 54,  90,  108, 94, 91,
                         173, 67,  335, 92,  174, 93,  175, 95,  176, 96,  177, 333, 334};

// A control that does not exist gives an all-zero rectangle, so callers can subtract edges without
// a check of their own.
RECT client_rect(HWND dlg, int id)
{
    RECT r{};
    HWND item = GetDlgItem(dlg, id);
    if (item == nullptr)
        return r;
    GetWindowRect(item, &r);
    // A null source window means screen coordinates. The rectangle is passed as two points, its
    // top left and bottom right corners.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Controls missing from the dialog are not recorded, and place() later passes over ids without a
// record.
void record(HWND dlg, int id)
{
    if (GetDlgItem(dlg, id) == nullptr)
        return;
    const PlaceType place{id, client_rect(dlg, id)};
    gwarray_append(&module.places, &place);
}

// Gives 0 for an id without a record, the same as for a control at the very top.
int recorded_top(int id)
{
    RECT r{};
    return dsgdlg_panel2_recorded_rect(id, &r) == 0 ? r.top : 0;
}

// Puts the control at its recorded place moved down by dy pixels.
void place(HWND dlg, int id, int dy)
{
    RECT r{};
    HWND item = GetDlgItem(dlg, id);
    if (item == nullptr || dsgdlg_panel2_recorded_rect(id, &r) != 0)
        return;
    // Position and size both come from the record, so repeated calls do not add up. Leaving the
    // z-order alone keeps the tab order of the dialog.
    SetWindowPos(item, nullptr, r.left, r.top + dy, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void place_row(HWND dlg, int row, int dy)
{
    // Zeros only pad rows with fewer than four controls.
    for (int id : kRows[row])
        if (id > 0)
            place(dlg, id, dy);
}

void show_rows(HWND dlg, int row, bool visible)
{
    for (int id : kRows[row])
        if (id > 0)
            if (HWND item = GetDlgItem(dlg, id))
                ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
}

// The rows arranged for the shown side: every control back at its place at
// opening, the rows of the side shown, some moved to the places of rows
// the side does not have, and the design data group shortened.
void arrange_rows(HWND dlg)
{
    const dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    const bool supply = m.shown_side == DSGDLG_PANEL2_SUPPLY;
    const bool slots = module.slots != 0, stat = m.static_available != 0;
    // For each row, the row whose recorded place it takes. Rows not named below stay at their own
    // place.
    int target[10];
    for (int row = 0; row < 10; ++row)
        target[row] = row;
    // Exhaust with slots hides the supply temperature and both slot rows, so adjustment and
    // opening close the gap from the supply row down.
    if (!supply && slots) {
        target[kRowAdjustment] = kRowSupply;
        target[kRowOpening] = kRowFront;
    } else if (!supply) {
        // Exhaust without slots also lacks the slot count row. Duct and airflow move up one row
        // each, and the rest follows behind the pressures.
        target[kRowDuct] = kRowSlotCount;
        target[kRowAirflow] = kRowDuct;
        target[kRowTotal] = kRowStatic;
        target[kRowAdjustment] = kRowTotal;
        target[kRowOpening] = kRowSupply;
        // The static row takes the airflow's place: it would share the
        // static row's place with the total pressure row.
        if (stat)
            target[kRowStatic] = kRowAirflow;
    } else if (!slots) {
        // Supply without slots leaves the front and back rows empty, and adjustment and opening
        // take them over.
        target[kRowAdjustment] = kRowFront;
        target[kRowOpening] = kRowBack;
    }
    for (int row = 0; row < 10; ++row) {
        // The shift is the distance between two recorded tops. A row recorded at 220 whose target
        // stands at 160 gets -60, whatever its position on screen is now.
        int dy = recorded_top(kRows[target[row]][0]) - recorded_top(kRows[row][0]);
        // The supply side shows neither slot count nor duct, the two topmost rows, so everything
        // rises by two pitches. Without static pressure the rows from the total pressure down rise
        // by a third.
        if (supply) {
            dy -= 2 * module.row_pitch;
            if (!stat && target[row] >= kRowTotal)
                dy -= module.row_pitch;
        }
        place_row(dlg, row, dy);
    }
    // The group goes back to its recorded size before it is shortened; otherwise it would lose the
    // same height again at every change of side.
    place(dlg, 52, 0);
    dsgdlg_grow_item(dlg, -module.rows_removed * module.row_pitch, 52);
    show_rows(dlg, kRowSupply, supply);
    show_rows(dlg, kRowOpening, m.has_opening[m.shown_side] != 0);
    show_rows(dlg, kRowAdjustment, m.has_adjustment[m.shown_side] != 0);
    show_rows(dlg, kRowStatic, stat);
    show_rows(dlg, kRowFront, supply && slots);
    show_rows(dlg, kRowBack, supply && slots);
    show_rows(dlg, kRowDuct, !supply);
    show_rows(dlg, kRowSlotCount, !supply && slots);
}

// The location page shows the location controls; the diagram page (view
// mode 1) hides them and gives the preview the height of the location
// group less 44 pixels.
void location_page_layout(HWND dlg)
{
    const bool diagram = dsgdlg_panel_common.state->view_mode == 1;
    const int ids[] = {kManagement, DSGDLG_PATTERN_ID, DSGDLG_COLUMNS_ID, DSGDLG_ROWS_ID, 91, 92, 93};
    for (int id : ids)
        if (HWND item = GetDlgItem(dlg, id))
            ShowWindow(item, diagram ? SW_HIDE : SW_SHOW);
    // The preview is measured as it stands now, and only the difference to the wanted height is
    // applied. With a group of 400 pixels the diagram gets 356; coming from 200 it grows by 156,
    // and a second call changes nothing.
    const RECT preview = client_rect(dlg, DSGDLG_PREVIEW_ID);
    const RECT group = client_rect(dlg, 54);
    const int height = diagram ? group.bottom - group.top - 44 : module.preview_height;
    dsgdlg_grow_item(dlg, height - (preview.bottom - preview.top), DSGDLG_PREVIEW_ID);
}

// Without ETO mode the tools go and the buttons take their place.
void compact(HWND dlg)
{
    if (dsg_st.eto_beam)
        return;
    // Measured before the tools are destroyed, since a missing control would give a zero
    // rectangle. The distance runs from the bottom of group 58 to the bottom of the tools group.
    const int dy = client_rect(dlg, kEtoGroup).bottom - client_rect(dlg, 58).bottom;
    dsgdlg_destroy_items(dlg, kEtoGroup, kJet, kVelda);
    dsgdlg_destroy_items(dlg, kSeaLevel, 0, 0);
    dsgdlg_move_item(dlg, IDOK, -dy);
    dsgdlg_move_item(dlg, IDCANCEL, -dy);
    dsgdlg_grow_item(dlg, -dy, 0);
}

// At opening: the places recorded, the pitch measured and the controls
// below the design data moved up by the rows the sides never use.
void record_places(HWND dlg)
{
    // Must run once per window and before arrange_rows: the records have to show the untouched
    // layout, and the move of the lower controls at the end adds up if repeated.
    gwarray_reset(&module.places);
    record(dlg, 52);
    for (const auto& row : kRows)
        for (int id : row)
            if (id > 0)
                record(dlg, id);
    const RECT preview = client_rect(dlg, DSGDLG_PREVIEW_ID);
    module.preview_height = preview.bottom - preview.top;
    // The duct and airflow labels stand in neighbouring rows, so the distance between their tops
    // is one row.
    module.row_pitch = std::abs(client_rect(dlg, 125).top - client_rect(dlg, 120).top);
    // Counts the rows that stay empty on both sides. With slots, supply lacks two rows and exhaust
    // three, so two can go; without slots each side lacks four. A missing static pressure row adds
    // one, so slots without static pressure give 3.
    module.rows_removed = (module.slots ? 2 : 4) + (dsgdlg_panel2_sides.static_available ? 0 : 1);
    for (int id : kLowerIds)
        dsgdlg_move_item(dlg, id, -module.rows_removed * module.row_pitch);
}

dsgdlg_statetype& st()
{
    return *dsgdlg_panel_common.state;
}

int side()
{
    return dsgdlg_panel2_sides.shown_side;
}

int all_panels()
{
    return layout_count_devices(&st().layout);
}

// Counted apart from all_panels(), because the layout may hold devices that take no part in the
// water circuit. Zero switches off the water fields and their check.
int water_panels()
{
    return dsgdlg_panel_calls.water_panels(&st().layout);
}

void clear_results(HWND dlg)
{
    for (int id = 151; id <= 167; ++id)
        dsgdlg_panel_show(dlg, id, L"-");
    dsgdlg_panel_show(dlg, kSound, L"-");
    // Of airflow, total pressure and static pressure one is given and two are results. The tests
    // below put a dash in the two results and leave the given field as typed.
    const uint8_t mode = dsgdlg_panel2_mode(&st(), side());
    if (mode == DSGDLG_PANEL2_MODE_AIRFLOW || mode == DSGDLG_PANEL2_MODE_STATIC)
        SetDlgItemTextW(dlg, kTotalDp, L"-");
    if (mode == DSGDLG_PANEL2_MODE_PRESSURE || mode == DSGDLG_PANEL2_MODE_STATIC)
        SetDlgItemTextW(dlg, DSGDLG_AIRFLOW_ID, L"-");
    if (mode == DSGDLG_PANEL2_MODE_AIRFLOW || mode == DSGDLG_PANEL2_MODE_PRESSURE)
        SetDlgItemTextW(dlg, kStaticDp, L"-");
    SetDlgItemTextW(dlg, st().values.massflow_given ? DSGDLG_PANEL_OUTLET_ID : DSGDLG_PANEL_MASSFLOW_ID, L"-");
}

void recalc(HWND dlg)
{
    dsgdlg_panel2_update_results(dlg, 0, 2);
}

void row_moved(HWND dlg)
{
    dsgdlg_panel_refresh_preview(dlg);
    recalc(dlg);
}

// Opens just the given one of the three air quantities. The water fields need at least one water
// panel, and of outlet and mass flow only the given one opens.
void enable_controls(HWND dlg)
{
    const dsgdlg_statetype& s = st();
    const uint8_t mode = dsgdlg_panel2_mode(&s, side());
    gwdlg_enable(dlg, kTotalDp, mode == DSGDLG_PANEL2_MODE_PRESSURE);
    gwdlg_enable(dlg, DSGDLG_AIRFLOW_ID, mode == DSGDLG_PANEL2_MODE_AIRFLOW);
    gwdlg_enable(dlg, kStaticDp, dsgdlg_panel2_sides.static_available && mode == DSGDLG_PANEL2_MODE_STATIC);
    const bool water = water_panels() > 0;
    const int water_ids[] = {DSGDLG_PANEL_INLET_ID, DSGDLG_PANEL_OUTLET_MODE_ID, DSGDLG_PANEL_MASSFLOW_MODE_ID, 323, 324,
                             kCoefficient};
    for (int id : water_ids)
        gwdlg_enable(dlg, id, water);
    gwdlg_enable(dlg, DSGDLG_PANEL_OUTLET_ID, water && s.values.massflow_given == 0);
    gwdlg_enable(dlg, DSGDLG_PANEL_MASSFLOW_ID, water && s.values.massflow_given == 1);
}

// Lists 0 up to the total, so an item's index is its slot count; slots_changed relies on this. A
// total of 4 gives five items.
void fill_slot_combo(HWND dlg, int id, int selected)
{
    gwcb_reset(dlg, id);
    for (int n = 0; n <= st().values.split_total; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        gwcb_add(dlg, id, text);
    }
    gwcb_set_sel(dlg, id, selected);
}

// The shown side's values and the rows that apply to it.
void show_side(HWND dlg)
{
    dsgdlg_statetype& s = st();
    const dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    const int sd = side();
    const bool supply = sd == DSGDLG_PANEL2_SUPPLY;
    const uint8_t mode = dsgdlg_panel2_mode(&s, sd);
    // Airflow is the fallback: static mode without available static pressure also ends up at radio
    // 120.
    int radio = 120;
    if (m.static_available && mode == DSGDLG_PANEL2_MODE_STATIC)
        radio = 121;
    else if (mode == DSGDLG_PANEL2_MODE_PRESSURE)
        radio = 122;
    CheckRadioButton(dlg, 120, 122, radio);
    unit_set_edit(dlg, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, dsgdlg_panel2_airflow(&s, sd));
    unit_set_edit(dlg, kTotalDp, 197, kUnitPressure, dsgdlg_panel2_dp(&s, sd));
    if (m.static_available)
        unit_set_edit(dlg, kStaticDp, 213, kUnitPressure, m.static_dp[sd]);
    if (supply)
        unit_set_edit(dlg, kSupply, 182, kUnitTemp, s.values.supply1);
    if (supply && module.slots) {
        fill_slot_combo(dlg, kFrontSlots, s.values.split_first);
        fill_slot_combo(dlg, kBackSlots, s.values.split_second);
    }
    dsgdlg_panel2_fill_slots(dlg, sd, module.slots);
    const dsg_valuestype& v = s.values;
    const bool adjustment = m.has_adjustment[sd] != 0, opening = m.has_opening[sd] != 0;
    // Both fields are emptied first, so that a side without the setting does not keep the other
    // side's number.
    SetDlgItemTextW(dlg, kAdjustment, L"");
    SetDlgItemTextW(dlg, kOpening, L"");
    if (adjustment) {
        const float value = dsgdlg_panel2_adjustment(&s, sd);
        gwdlg_set_float(dlg, kAdjustment, value, 0, dsg_st.adj_ndes);
        // The range goes in before the position, as a trackbar holds its position within the
        // current range. Both sides use the same limits.
        dsgdlg_set_adjustment_slider_range(dlg, kAdjustmentSlider, v.outer_min, v.outer_max);
        dsgdlg_set_adjustment_slider(dlg, kAdjustmentSlider, value);
    }
    if (opening) {
        const float value = dsgdlg_panel2_opening(&s, sd);
        gwdlg_set_float(dlg, kOpening, value, 0, dsg_st.damper_ndes);
        dsgdlg_set_damper_slider_range(dlg, kOpeningSlider, v.damper_min, v.damper_max);
        dsgdlg_set_damper_slider(dlg, kOpeningSlider, value);
    }
}

void set_texts(HWND dlg)
{
    // Pairs of control id and text id, counted as half the array length below.
    static const int32_t kTexts[] = {
        57,  20313, 58,  20314, 113, 20318, 74,  20324, 321, 20326, 322, 20420, 97,  20334, 323, 23856,
        324, 23858, 106, 20326, 80,  20335, 90,  20360, 91,  20362, 92,  20364, 93,  20366,
        95,  23852, 96,  23854, 333, 23848, 334, 23850, 127, 23914, 55,  20368, 331, 20370, 332, 20372, 54, 20308,
        203, 20380, 1,   2001,  2,   2002,  124, 23882, 125, 23884, 120, 20320, 121, 20355, 122, 20356,
        72,  20322, 99,  20329, 98,  20331, 111, 23886, 126, 23888, 115, 20348, 116, 23890, 117, 23892,
        100, 23894, 118, 20346, 123, 20358, 129, 23892, 114, 23894, 56,  20376, 205, 23900, 67,  20374,
    };
    dsgdlg_set_caption(dlg, 20302);
    dsgdlg_panel_case_title(dlg);
    qlg_set_dlgitem_wtxts(dlg, kTexts, static_cast<int>(sizeof kTexts / sizeof kTexts[0] / 2));
    qlg_setdlgitemname_wsz_def(dlg, 53, 20306, "SPACE RESULTS");
    qlg_setdlgitemname_wsz_def(dlg, 119, 23890, "Supply air capacity");
    if (dsg_st.opcase == 0)
        qlg_setdlgitemname_wsz_def(dlg, 112, 20350, "Heat gain:");
    else
        qlg_setdlgitemname_wsz_def(dlg, 112, 20351, "Heat loss:");
    // The first three characters of the product code choose the wording of the adjustment and
    // opening labels. The controls and the values behind them stay the same.
    if (std::strncmp(dsg_st.code, "ZEK", 3) == 0) {
        qlg_setdlgitemname_wsz_def(dlg, 75, 23903, "Airflow adjustment:");
        qlg_setdlgitemname_wsz_def(dlg, 110, 23905, "ZAV adjustment:");
    } else if (std::strncmp(dsg_st.code, "MUQ", 3) == 0) {
        qlg_setdlgitemname_wsz_def(dlg, 75, 23902, "No of chambers in use:");
        qlg_setdlgitemname_wsz_def(dlg, 110, 23904, "Max airflow preset:");
    } else {
        qlg_setdlgitemname_wsz_def(dlg, 75, 20336, "Adjustment:");
        qlg_setdlgitemname_wsz_def(dlg, 110, 20337, "FD Opening:");
    }
    if (dsg_st.eto_beam) {
        qlg_setdlgitemname_wsz_def(dlg, kEtoGroup, 23870, "ETO TOOLS");
        qlg_setdlgitemname_wsz_def(dlg, kJet, 23874, "Jet calc...");
        qlg_setdlgitemname_wsz_def(dlg, kVelda, 23876, "&Velda...");
        qlg_setdlgitemname_wsz_def(dlg, kSeaLevel, 23920, "Sea level...");
    }
    // Pairs of label control and unit kind. The kinds are the numbers the fields use, such as 12
    // for airflow, 20 for temperature and 22 for power.
    const int labels[][2] = {{191, 12}, {212, 12}, {195, 12}, {197, 10}, {182, 20}, {184, 20}, {186, 20},
                             {200, 20}, {209, 20}, {194, 20}, {185, 13}, {196, 13}, {206, 22}, {207, 22},
                             {208, 22}, {198, 22}, {211, 22}, {210, 22}, {199, 22}, {193, 11}, {201, 29}};
    for (const auto& l : labels)
        unit_set_static_label(dlg, l[0], l[1]);
}

// Tab 0 is supply and tab 1 exhaust. notify stores the tab index as the side, so the order must
// not change.
void add_side_tabs(HWND tab, int selected)
{
    dsgdlg_insert_tab_text(tab, 0, 23896, "Supply");
    dsgdlg_insert_tab_text(tab, 1, 23898, "Exhaust");
    TabCtrl_SetCurSel(tab, selected);
}

void init(HWND dlg)
{
    dsgdlg_statetype& s = st();
    dsgdlg_panel_room_labels(dlg);
    dsgdlg_panel_room_fill(dlg);
    set_texts(dlg);
    module.tooltip = dsgdlg_panel_coefficient_tooltip(dlg, kCoefficient);
    dsgdlg_destroy_items(dlg, DSGDLG_OPTIMIZE_ID, 0, 0);
    // The places are recorded while the controls still stand where the dialog template put them.
    // arrange_rows depends on these records, and show_side then fills the fields.
    record_places(dlg);
    arrange_rows(dlg);
    show_side(dlg);
    dsgdlg_fill_velocity_combo(dlg, &s, 0);
    CheckRadioButton(dlg, 331, 332, s.layout.ivp == 1 ? 332 : 331);
    dsgdlg_panel_install_kind_init(dlg);
    dsgdlg_panel_show_water(dlg, kCoefficient);
    dsgdlg_show_install_height(dlg, &s);
    dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, s.layout.iln);
    dsgdlg_fill_rowcol_combos(dlg, &s, 1);
    int16_t columns = 0, rows = 0;
    // Takes over what the lists really show, so that the counts for the group lists below start
    // from the same columns and rows.
    if (dsgdlg_get_rowcol(dlg, s.pattern, &columns, &rows) == 0) {
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    all_panels();
    dsgdlg_panel_fill_group_combos(dlg, water_panels());
    HWND view = GetDlgItem(dlg, kViewTab);
    dsgdlg_insert_tab_text(view, 0, 20414, "Location");
    dsgdlg_insert_tab_text(view, 1, 20416, "dT+Lpa(A)");
    TabCtrl_SetCurSel(view, s.view_mode == 1 ? 1 : 0);
    location_page_layout(dlg);
    add_side_tabs(GetDlgItem(dlg, kSideTab), side());
    // panel_option repeats the shown side in the dialog state; notify keeps the two equal when the
    // tab changes.
    s.panel_option = static_cast<int16_t>(side() == DSGDLG_PANEL2_EXHAUST ? 1 : 0);
    add_side_tabs(GetDlgItem(dlg, kResultsTab), module.results_side);
    compact(dlg);
    locwnd_set_rowmove_handler(row_moved);
    dsgdlg_panel_refresh_preview(dlg);
    dsgdlg_panel2_update_results(dlg, 0, 1);
}

// The shown side's fields: 0 or the refused one.
int check_side(HWND dlg, int report)
{
    dsgdlg_statetype& s = st();
    dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    const int sd = side();
    const uint8_t mode = dsgdlg_panel2_mode(&s, sd);
    // A side without devices gets the range 0 to 0, so its pressure can only be zero. With devices
    // the range is 1 to 9999.
    const float highest = dsgdlg_panel2_devices(&s, sd) > 0 ? 9999.0f : 0.0f;
    const float lowest = highest > 0.0f ? 1.0f : 0.0f;
    float value = 0.0f;
    if (mode == DSGDLG_PANEL2_MODE_AIRFLOW) {
        // The devices' range is the air-side calculation's check.
        if (unit_get_edit(dlg, DSGDLG_AIRFLOW_ID, kUnitAirflow, &value, 0.0f, 1.0e6f, 0) != 0) {
            // The first reading is silent. Only when a report is wanted is the field read again by
            // the routine that takes the report level.
            if (report > 0)
                dsgdlg_get_unit_range(dlg, &s, 120, DSGDLG_AIRFLOW_ID, kUnitAirflow, &value, 0.0f, 1.0e6f, report);
            return DSGDLG_AIRFLOW_ID;
        }
        dsgdlg_panel2_set_airflow(&s, sd, value);
    } else if (mode == DSGDLG_PANEL2_MODE_PRESSURE) {
        if (dsgdlg_get_unit_range(dlg, &s, 122, kTotalDp, kUnitPressure, &value, lowest, highest, report) != 0) {
            // A refused pressure is stored as zero, so that no earlier value stays behind in the
            // state.
            dsgdlg_panel2_set_dp(&s, sd, 0.0f);
            return kTotalDp;
        }
        dsgdlg_panel2_set_dp(&s, sd, value);
    } else if (mode == DSGDLG_PANEL2_MODE_STATIC) {
        if (dsgdlg_get_unit_range(dlg, &s, 121, kStaticDp, kUnitPressure, &value, lowest, highest, report) != 0) {
            m.static_dp[sd] = 0.0f;
            return kStaticDp;
        }
        m.static_dp[sd] = value;
    }
    // The supply temperature has its row on the supply side only. While exhaust is shown, the
    // stored value stays in use.
    if (sd == DSGDLG_PANEL2_SUPPLY) {
        if (dsgdlg_get_unit_range(dlg, &s, 72, kSupply, kUnitTemp, &value, s.supply_range[0], s.supply_range[1],
                                  report) != 0)
            return kSupply;
        s.values.supply1 = value;
    }
    if (m.has_adjustment[sd]) {
        if (dsgdlg_get_adjustment(dlg, &s, 75, kAdjustment, &value) != 0)
            return kAdjustment;
        dsgdlg_panel2_set_adjustment(&s, sd, value);
    }
    if (m.has_opening[sd]) {
        if (dsgdlg_get_damper(dlg, &s, 110, kOpening, &value) != 0)
            return kOpening;
        dsgdlg_panel2_set_opening(&s, sd, value);
    }
    return 0;
}

// Airflow and sound follow the results tab, while the powers below do not depend on it. Values
// that do not apply are not written and keep the dash from clear_results.
void show_device_results(HWND dlg, const dsg_capacitytype& cap, int water)
{
    dsgdlg_statetype& s = st();
    const int rs = module.results_side;
    const int n = dsgdlg_panel2_devices(&s, rs);
    // Guards the division by the device count.
    if (n > 0) {
        const float per_device = dsgdlg_panel2_airflow(&s, rs) / n;
        if (per_device > 0.05f) {
            dsgdlg_panel_show_value(dlg, 160, kUnitAirflow, per_device);
            float lpa = 0.0f;
            // The load has to come first, with this side's adjustment and opening, because the
            // sound call is given only airflow and pressure. If either fails, a question mark
            // appears instead of the dash used for no result.
            if (dsgdlg_panel2_calls.load(rs, DSGDLG_PANEL2_MODE_AIRFLOW, dsgdlg_panel2_adjustment(&s, rs),
                                         dsgdlg_panel2_opening(&s, rs)) == 0 &&
                dsgdlg_panel2_calls.sound(per_device, dsgdlg_panel2_dp(&s, rs), &lpa) == 0)
                dsgdlg_show_sound(dlg, kSound, 201, lpa);
            else
                dsgdlg_panel_show(dlg, kSound, L"?");
        }
    }
    // The air power counts only with a supply airflow above 0.05, and the water power only with
    // water panels. With 80 W of air and 120 W of water the device shows 200 W; without air it
    // shows 120 W.
    const float air = s.values.qv1 > 0.05f ? cap.group[1].primary : 0.0f;
    if (s.values.qv1 > 0.05f)
        dsgdlg_panel_show_value(dlg, 161, kUnitPower, air);
    const float panel = water > 0 ? cap.group[1].water : 0.0f;
    if (water > 0)
        dsgdlg_panel_show_value(dlg, 162, kUnitPower, panel);
    dsgdlg_panel_show_value(dlg, 163, kUnitPower, air + panel);
}

// Id 504 falls between the two ranges and is handled as a button in command.
bool is_edit(int id)
{
    return id == 501 || id == 502 || (id >= 505 && id <= 515) || id == DSGDLG_PANEL_INLET_ID ||
           id == DSGDLG_PANEL_MASSFLOW_ID || id == DSGDLG_PANEL_OUTLET_ID || id == DSGDLG_HEIGHT_ID ||
           id == DSGDLG_AIRFLOW_ID || id == kSupply || id == kAdjustment || id == kOpening || id == kTotalDp ||
           id == kStaticDp;
}

// The slider follows the typing at once, while the calculation waits for the timer. The wide
// limits only test whether the text is a number; the real range is checked when the field is read.
void edit_changed(HWND dlg, int id)
{
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
    const dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    float value = 0.0f;
    if (id == kAdjustment && m.has_adjustment[side()] && gwdlg_get_float(dlg, id, &value, -1.0e6f, 1.0e6f, 0) == 0)
        dsgdlg_set_adjustment_slider(dlg, kAdjustmentSlider, value);
    if (id == kOpening && m.has_opening[side()] && gwdlg_get_float(dlg, id, &value, -1.0e6f, 1.0e6f, 0) == 0)
        dsgdlg_set_damper_slider(dlg, kOpeningSlider, value);
}

void slots_changed(HWND dlg, int id)
{
    dsgdlg_statetype& s = st();
    const int chosen = static_cast<int>(SendDlgItemMessageW(dlg, id, CB_GETCURSEL, 0, 0));
    // The list box answers -1 when nothing is selected.
    if (chosen < 0)
        return;
    // Taking a count for one list can change the other, so the other list is set again from the
    // state. The pattern and row/column lists are refilled before the recalculation, which reads
    // them back.
    dsgdlg_panel2_take_slots(&s, chosen, id == kBackSlots);
    gwcb_set_sel(dlg, id == kFrontSlots ? kBackSlots : kFrontSlots,
                 id == kFrontSlots ? s.values.split_second : s.values.split_first);
    dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, s.layout.iln);
    dsgdlg_fill_rowcol_combos(dlg, &s, 1);
    recalc(dlg);
    dsgdlg_panel_refresh_preview(dlg);
}

// The commands that are the dialog's own.
void command(HWND dlg, int id, int code)
{
    dsgdlg_statetype& s = st();
    if (is_edit(id)) {
        if (code == EN_CHANGE)
            edit_changed(dlg, id);
        return;
    }
    switch (id) {
    case 120:
    case 121:
    case 122:
        // The recalculation follows directly, so the one waiting on the timer would only repeat
        // it.
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        dsgdlg_panel2_set_mode(&s, side(),
                               id == 120 ? DSGDLG_PANEL2_MODE_AIRFLOW
                                         : (id == 121 ? DSGDLG_PANEL2_MODE_STATIC : DSGDLG_PANEL2_MODE_PRESSURE));
        recalc(dlg);
        return;
    case kFrontSlots:
    case kBackSlots:
        if (code != CBN_SELCHANGE)
            return;
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        slots_changed(dlg, id);
        return;
    case DSGDLG_PANEL2_SLOT_COUNT_ID:
    case DSGDLG_PANEL2_DUCT_ID:
        if (code != CBN_SELCHANGE)
            return;
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        dsgdlg_panel2_slot_params(dlg, side(), module.slots);
        dsgdlg_panel2_fill_slots(dlg, side(), module.slots);
        recalc(dlg);
        return;
    case kJet:
        eto_jet_debug_dlg(dlg);
        return;
    case kManagement: {
        // The location dialog runs with view mode 7 in the shared state. The earlier mode is put
        // back afterwards, because the view tab and the page layout still stand for it.
        const int16_t mode = s.view_mode;
        s.view_mode = 7;
        dsgdlg_location_dlg(dlg, &s);
        s.view_mode = mode;
        // The layout may have changed in the location dialog, so the count, the group lists, the
        // preview and the results are all renewed.
        all_panels();
        dsgdlg_panel_fill_group_combos(dlg, water_panels());
        dsgdlg_panel_refresh_preview(dlg);
        recalc(dlg);
        return;
    }
    case kSeaLevel: {
        // The dialog works on a copy, so the state changes only when it returns 0.
        float altitude = s.layout.ias;
        if (eto_altitude_dlg(dlg, &altitude) == 0) {
            s.layout.ias = altitude;
            recalc(dlg);
        }
        return;
    }
    case kAbsorption:
        dsgdlg_room_absorption(dlg, &s.room);
        return;
    default:
        return;
    }
}

// Stores the slider's value for the shown side and recalculates. A slider whose setting this side
// does not have is ignored.
void slider(HWND dlg, HWND bar)
{
    dsgdlg_statetype& s = st();
    const dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    const int sd = side();
    if (bar == GetDlgItem(dlg, kAdjustmentSlider) && m.has_adjustment[sd]) {
        const float value = dsgdlg_get_adjustment_slider(dlg, kAdjustmentSlider);
        dsgdlg_panel2_set_adjustment(&s, sd, value);
        // The edit field must be written before the recalculation: check_side reads the value back
        // from its text and would otherwise bring back the old number. The value is thereby
        // rounded to the shown decimals.
        gwdlg_set_float(dlg, kAdjustment, value, 0, dsg_st.adj_ndes);
    } else if (bar == GetDlgItem(dlg, kOpeningSlider) && m.has_opening[sd]) {
        const float value = dsgdlg_get_damper_slider(dlg, kOpeningSlider);
        dsgdlg_panel2_set_opening(&s, sd, value);
        gwdlg_set_float(dlg, kOpening, value, 0, dsg_st.damper_ndes);
    } else {
        return;
    }
    recalc(dlg);
}

void notify(HWND dlg, const NMHDR* header)
{
    if (header->code != TCN_SELCHANGE)
        return;
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    const int selected = TabCtrl_GetCurSel(header->hwndFrom);
    if (header->idFrom == kViewTab) {
        st().view_mode = static_cast<int16_t>(selected);
        location_page_layout(dlg);
    } else if (header->idFrom == kSideTab) {
        // Set before the calls below, since arranging, filling and enabling all ask side(). The
        // fields must also be refilled before the recalculation, which stores their text for the
        // side now shown.
        dsgdlg_panel2_sides.shown_side = static_cast<int16_t>(selected == 1 ? 1 : 0);
        st().panel_option = static_cast<int16_t>(side() == DSGDLG_PANEL2_EXHAUST ? 1 : 0);
        arrange_rows(dlg);
        show_side(dlg);
        enable_controls(dlg);
    } else if (header->idFrom == kResultsTab) {
        // Changes only which side the device results are taken from; the input fields stay as they
        // are.
        module.results_side = static_cast<int16_t>(selected == 1 ? 1 : 0);
    } else {
        return;
    }
    recalc(dlg);
}

// Matched by position to dsgdlg_panelhookstype. The null entry is the clearing hook: here
// dsgdlg_panel2_update_results clears the results itself.
const dsgdlg_panelhookstype kHooks = {init,
                                      command,
                                      enable_controls,
                                      notify,
                                      slider,
                                      dsgdlg_panel2_update_results,
                                      dsgdlg_panel2_check_fields,
                                      nullptr,
                                      water_panels,
                                      kCoefficient};

} // namespace dsgdlg_panel2_detail

// Searches the records made at opening and returns 0 with the rectangle. For an unknown id it
// returns -1 and leaves the output untouched.
int dsgdlg_panel2_recorded_rect(int id, RECT* out)
{
    using namespace dsgdlg_panel2_detail;
    for (int32_t i = 0; i < module.places.count; ++i) {
        PlaceType place{};
        if (gwarray_get(&module.places, i, &place) == 0 && place.id == id) {
            *out = place.rect;
            return 0;
        }
    }
    return -1;
}

// Stores values as they pass and stops at the first refusal, returning its control id. Values
// accepted before a refusal stay in the state.
int dsgdlg_panel2_check_fields(HWND dialog, int report)
{
    using namespace dsgdlg_panel2_detail;
    dsgdlg_statetype& s = st();
    if (const int refused = dsgdlg_panel_room_check(dialog, report))
        return refused;
    dsgdlg_show_required_power(dialog, &s.room);
    dsgdlg_show_room_temp(dialog, &s.room);
    float supply = 0.0f;
    // This silent reading with its fixed range only feeds the display; check_side tests the supply
    // temperature against the product's range.
    if (unit_get_edit(dialog, kSupply, kUnitTemp, &supply, 1.0f, 50.0f, 0) == 0)
        unit_set_static(dialog, kSupplyShown, 200, kUnitTemp, supply);
    const int16_t pattern = dsgdlg_get_pattern(dialog, &s);
    if (pattern > 0) {
        s.layout.iln = pattern;
        s.pattern = pattern;
    }
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dialog, s.layout.iln, &columns, &rows) == 0) {
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    if (dsgdlg_panel_count_check(dialog, all_panels()) != 0)
        return DSGDLG_COLUMNS_ID;
    // The shown side's typed values are stored before the air is worked out for both sides. The
    // hidden side goes on with what was stored while it was shown.
    if (const int refused = check_side(dialog, report))
        return refused;
    for (int sd : {DSGDLG_PANEL2_SUPPLY, DSGDLG_PANEL2_EXHAUST})
        if (const int refused = dsgdlg_panel2_side_air(dialog, sd, report))
            return refused;
    // Without water panels the water fields are disabled, so their content must not stop the
    // calculation.
    if (water_panels() > 0)
        if (const int refused = dsgdlg_panel_check_water(dialog, s.values.section_count, report))
            return refused;
    if (const int refused = dsgdlg_panel_check_height(dialog, report))
        return refused;
    const int16_t level = dsgdlg_get_velocity_level(dialog, &s, 0);
    // -999 marks a refused velocity level; other values are stored.
    if (level == -999)
        return DSGDLG_VELOCITY_ID;
    s.layout.ivl = level;
    return 0;
}

// Clears the results before checking, so each early return leaves dashes rather than numbers that
// no longer fit the input. A failed capacity or closing step passes its own code on to the caller.
int dsgdlg_panel2_update_results(HWND dialog, int, int report)
{
    using namespace dsgdlg_panel2_detail;
    dsgdlg_statetype& s = st();
    // The jet command stays disabled until a calculation has gone through to the end with code 0.
    if (dsg_st.eto_beam)
        gwdlg_enable(dialog, kJet, 0);
    clear_results(dialog);
    s.preview_error[0] = L'\0';
    if (dsgdlg_panel2_check_fields(dialog, report) != 0) {
        // The mark replaces any text in preview_error. The preview is redrawn here only in the
        // diagram view, since the normal path below is not reached.
        std::wcscpy(s.preview_error, L"!");
        if (s.view_mode == 1)
            dsgdlg_panel_refresh_preview(dialog);
        return -1;
    }
    dsgdlg_status_ok(dialog, &s);
    if (all_panels() < 1)
        return -1;
    const int water = water_panels();
    dsg_capacitytype cap{};
    if (const int code = dsgdlg_panel_capacity(dialog, &cap))
        return code;
    locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s);
    const dsg_valuestype& v = s.values;
    // Air power counts supply devices and water power counts water panels, so the two factors can
    // differ. With 4 devices of 80 W and 6 panels of 120 W the room gets 320 + 720 = 1040 W.
    const float air = s.layout.nsupply * cap.group[1].primary;
    const float panels = water * cap.group[1].water;
    const float total = air + panels;
    if (v.qv1 > 0.05f) {
        dsgdlg_panel_show_value(dialog, 151, kUnitAirflow, v.qv1);
        dsgdlg_panel_show_value(dialog, 156, kUnitPower, air);
    }
    if (v.qv2 > 0.05f)
        dsgdlg_panel_show_value(dialog, 154, kUnitAirflow, v.qv2);
    dsgdlg_panel_show_totals(dialog, total, &cap, water);
    if (water > 0)
        dsgdlg_panel_show_value(dialog, 157, kUnitPower, panels);
    show_device_results(dialog, cap, water);
    const int code = dsgdlg_panel_finish_results(dialog, &cap, water);
    if (code == 0 && dsg_st.eto_beam)
        gwdlg_enable(dialog, kJet, 1);
    return code;
}

INT_PTR CALLBACK dsgdlg_panel2_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return dsgdlg_panel_messages(&dsgdlg_panel2_detail::kHooks, dialog, msg, wp, lp);
}

// Prepares the side record and the places array, runs the dialog and cleans up. The settings found
// here decide which rows init shows, so they have to be complete before the run.
int dsgdlg_panel2_open(dsgdlg_statetype* state, HWND owner)
{
    using namespace dsgdlg_panel2_detail;
    module = Module{};
    dsgdlg_panel_common_open(state);
    dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    m = dsgdlg_panel2sidestype{};
    m.state = state;
    const dsg_valuestype& v = state->values;
    module.slots = v.split_total > 0 ? 1 : 0;
    // -999 in a position marks a setting the product does not have. The comparison allows 0.1
    // because the values are floats.
    const float kNone = -999.0f;
    // Adjustment and opening in turn for each side, so side 1 finds its pair at indexes 2 and 3.
    const float settings[4] = {v.outer_pos, v.inner_pos, v.outer_pos2, v.inner_pos2};
    for (int i = 0; i < 2; ++i) {
        m.has_adjustment[i] = std::fabs(settings[2 * i] - kNone) > 0.1f ? 1 : 0;
        m.has_opening[i] = std::fabs(settings[2 * i + 1] - kNone) > 0.1f ? 1 : 0;
    }
    m.static_available = static_cast<int16_t>(dsg_code_in_family_set());
    layout_count_devices(&state->layout);
    dsgdlg_panel2_static_at_open();
    // Comes after the reset of module, which would wipe an initialised array. For the same reason
    // the release below stands before the second reset.
    gwarray_init(&module.places, sizeof(PlaceType));
    const int result = dsgdlg_panel_run(owner, IDD_DSGDLG_PANEL2, dsgdlg_panel2_proc, &module.tooltip);
    gwarray_release(&module.places);
    module = Module{};
    return result;
}

int16_t dsgdlg_panel2_opener(dsgdlg_statetype* state, HWND owner)
{
    return static_cast<int16_t>(dsgdlg_panel2_open(state, owner));
}
