// The nozzle-chamber beam design dialog (207): opening, filling, enabling,
// commands, tabs, trackbars and the "?" buttons. The recalculation is in
// dsgdlg_nozzlecalc.cpp.
#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "beams/qpbe_zunt.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_nozzle.h"
#include "dialogs/dsgdlg_shared.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace dsgdlg_nozzledlg_detail {

// Control ids of the dialog, except kNzTempUnit, which is the unit number handed to the unit
// routines for temperatures.
enum {
    kNzViewTab = 320,
    kNzModeTab = 323,
    kNzPositionTab = 324,
    kNzMinTrack = 172,
    kNzBoostTrack = 170,
    kNzMinEdit = 177,
    kNzBoostEdit = 176,
    kNzUpdate = 203,
    kNzFirstHelp = 250,
    kNzTempUnit = 20,
};

dsgdlg_statetype& nz_state()
{
    return *dsgdlg_nozzle.state;
}

// The usual recalculation after a change by the user, at level 2. Opening the dialog uses level 1
// and a view change in ETO mode level 0.
void nz_recalc(HWND dlg)
{
    dsgdlg_beam_nozzle_update_results(dlg, 2);
}

void nz_one_decimal(HWND dlg, int id, float value)
{
    wchar_t text[40];
    std::swprintf(text, 40, L"%.1f", static_cast<double>(value));
    SetDlgItemTextW(dlg, id, text);
}

// Trackbar positions are tenths of the setting, rounded to the nearest: 3.7 becomes 37.
// nz_trackbar divides by 10 to get back, so the two must change together.
LPARAM nz_track_pos(float value)
{
    return static_cast<LPARAM>(std::floor(value * 10.0f + 0.5f));
}

// Both trackbars and their edits from the min opening and WUK adjustment.
void nz_show_settings(HWND dlg)
{
    const dsgdlg_nozzletype& w = dsgdlg_nozzle;
    const dsg_valuestype& v = nz_state().values;
    SendDlgItemMessageW(dlg, kNzMinTrack, TBM_SETPOS, TRUE, nz_track_pos(v.second_position));
    nz_one_decimal(dlg, kNzMinEdit, v.second_position);
    // The design values hold the WUK adjustment, but the user sees the boost setting, so it is
    // converted back before it goes to the trackbar and the edit.
    const float setting = qpbe_zunt_pelmo_wuk_to_boost_adj(w.boost_low, w.boost_high, v.zunt_setting);
    SendDlgItemMessageW(dlg, kNzBoostTrack, TBM_SETPOS, TRUE, nz_track_pos(setting));
    nz_one_decimal(dlg, kNzBoostEdit, setting);
}

// 151 shows the airflow of the position; only the Boost position's is the
// beam's total (153), so the other two name their own part.
void nz_position_label(HWND dlg)
{
    const int16_t position = nz_state().values.airflow_case;
    if (position == 0)
        qlg_setdlgitemname_wsz_def(dlg, 95, 23802, "Min airflow:");
    else if (position == 2)
        qlg_setdlgitemname_wsz_def(dlg, 95, 20344, "Total airflow:");
    else
        qlg_setdlgitemname_wsz_def(dlg, 95, 23804, "Normal airflow:");
}

void nz_set_texts(HWND dlg)
{
    // Pairs of control id and text number, which is why the element count is halved for the call.
    // A new entry must add both numbers.
    const int32_t texts[] = {122, 23802, 120, 23804, 127, 23804, 126, 23806, 104, 20320, 121, 20353, 109, 20353,
                             125, 23808, 124, 23820, 72,  20322, 74,  20324, 321, 20326, 322, 20420, 128, 20436,
                             113, 20318, 110, 20330, 111, 20332, 100, 20352, 131, 20356, 130, 23836,
                             119, 23832, 129, 23834, 96,  20346, 117, 20330, 118, 20332, 114, 20354, 97,  20334,
                             80,  20335, 106, 20326, 90,  20360, 91,  20362, 92,  20364, 93,  20366, 67,  20374,
                             55,  20368, 331, 20370, 332, 20372, 58,  20314, 53,  20306, 57,  20312, 56,  20310,
                             54,  20308, IDOK, 2001, IDCANCEL, 2002, kNzUpdate, 20380};
    qlg_set_dlgitem_wtxts(dlg, texts, static_cast<int>(sizeof texts / sizeof texts[0] / 2));
    nz_position_label(dlg);
    // The eight extra characters leave room for the space, the two parentheses and the terminator
    // around the code.
    wchar_t extra[DSG_CODE_SIZE + 8];
    std::swprintf(extra, sizeof extra / sizeof extra[0], L" (%hs)", dsg_st.code);
    qlg_setdlgname_extra_wsz(dlg, 20302, extra);
    if (dsg_st.opcase == 0)
        qlg_setdlgitemname_wsz_def(dlg, 52, 20304, "DESIGN DATA FOR COOLING");
    else if (dsg_st.opcase == 2)
        qlg_setdlgitemname_wsz_def(dlg, 52, 20307, "DESIGN DATA FOR HEATING CHANGEOVER");
    else
        qlg_setdlgitemname_wsz_def(dlg, 52, 20305, "DESIGN DATA FOR HEATING");
    if (dsg_st.opcase != 0)
        qlg_setdlgitemname_wsz_def(dlg, 112, 20351, "Heat loss:");
    else
        qlg_setdlgitemname_wsz_def(dlg, 112, 20350, "Heat gain:");
    const bool us = unit_get_system() == 4;
    if (us)
        qlg_setdlgitemname_wsz_def(dlg, 98, 20359, "NR/NC:");
    else
        // One unit's level, re 10 m2 Sabine: the method page's "Unit sound
        // pressure level", not its total level of the room.
        qlg_setdlgitemname_wsz_def(dlg, 98, 20470, "Unit sound pressure level:");
    // These controls get texts only with the ETO tools; otherwise nz_compact removes them later in
    // the opening.
    if (dsg_st.eto_beam) {
        qlg_setdlgitemname_wsz_def(dlg, 63, 23870, "ETO TOOLS");
        qlg_setdlgitemname_wsz_def(dlg, 241, 23874, "&Jet calc...");
        qlg_setdlgitemname_wsz_def(dlg, 242, 23876, "#&Velda...");
        qlg_setdlgitemname_wsz_def(dlg, 245, 23918, "#Show v2 velocity point");
    }
    // Pairs of label control id and unit number, so each label shows the unit its value is
    // displayed in.
    const int labels[][2] = {{218, 12}, {181, 12}, {213, 12}, {212, 12}, {186, 10}, {182, 20}, {184, 20},
                             {187, 20}, {188, 13}, {191, 12}, {198, 22}, {208, 22}, {209, 20}, {199, 22},
                             {206, 22}, {193, 11}, {225, 10}, {226, 10}, {227, 10}, {228, 10}, {195, 12},
                             {211, 22}, {207, 22}, {210, 22}, {196, 13}, {194, 20}};
    for (const auto& l : labels)
        unit_set_static_label(dlg, l[0], l[1]);
    // NR/NC have no unit.
    if (us)
        SetDlgItemTextW(dlg, 197, L"");
    else
        unit_set_static_label(dlg, 197, 29);
    const int32_t room[] = {59,  20632, 78,  20610, 79,  20612, 71,  20614, 76,  20616, 77,  20618,
                            84,  20619, 85,  20622, 141, 20624, 86,  20626, 89,  20628, 144, 20630,
                            190, 20626, 192, 20628, 169, 20630, 147, 20620, 520, 20634, 521, 20636,
                            61,  20609, 504, 20640, 30,  20629, 31,  20629};
    qlg_set_dlgitem_wtxts(dlg, room, static_cast<int>(sizeof room / sizeof room[0] / 2));
    dsgdlg_room_group_texts(dlg);
}

int nz_room_update(HWND dlg, int level)
{
    return dsgdlg_beam_nozzle_update_results(dlg, level);
}

// The callbacks through which the shared room page code fills its cases, reads its fields and
// recalculates for this dialog. The table is static because nz_command passes its address on.
const dsgdlg_roompagetype& nz_room_page()
{
    static const dsgdlg_roompagetype page = {dsgdlg_beam_fill_room_cases, dsgdlg_nozzle_read_room_page,
                                             nz_room_update};
    return page;
}

// Fills the fields from the design values. The trackbar ranges are set before nz_show_settings
// sets the positions, because a trackbar forces a position into the range it has at that moment.
void nz_show_values(HWND dlg)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    const dsg_valuestype& v = nz_state().values;
    // The arguments after the dialog are the edit, its unit label, the unit number and the value.
    unit_set_edit(dlg, 123, 218, 12, v.qv_min);
    unit_set_edit(dlg, 101, 181, 12, v.qv1);
    unit_set_edit(dlg, 171, 213, 12, v.qv2);
    unit_set_edit(dlg, 178, 186, 10, v.oppressure1);
    unit_set_edit(dlg, 102, 182, kNzTempUnit, v.supply1);
    unit_set_edit(dlg, 103, 184, kNzTempUnit, v.inlet);
    unit_set_edit(dlg, 107, 187, kNzTempUnit, v.outlet);
    unit_set_edit(dlg, 105, 188, 13, v.massflow);
    CheckRadioButton(dlg, 331, 332, nz_state().layout.ivp == 1 ? 332 : 331);
    CheckDlgButton(dlg, 128, v.device_byte & 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dlg, 120, 121, v.mode1 == 8 ? 121 : 120);
    CheckRadioButton(dlg, 321, 322, v.massflow_given ? 322 : 321);
    // The range is on the same scale of tenths as the positions: limits of 10 and 50 give 100 to
    // 500. MAKELPARAM packs them into 16 bits each, lower limit first.
    SendDlgItemMessageW(dlg, kNzMinTrack, TBM_SETRANGE, TRUE,
                        MAKELPARAM(nz_track_pos(w.minpos_low), nz_track_pos(w.minpos_high)));
    SendDlgItemMessageW(dlg, kNzBoostTrack, TBM_SETRANGE, TRUE,
                        MAKELPARAM(nz_track_pos(w.boost_low), nz_track_pos(w.boost_high)));
    nz_show_settings(dlg);
}

// Fills the combo boxes from the state, then takes the row and column counts back from them, so
// the state matches what the dialog shows.
void nz_init_combos(HWND dlg)
{
    dsgdlg_statetype& s = nz_state();
    const dsg_valuestype& v = s.values;
    // With no sides both combos stay empty and nz_enable disables 401.
    if (v.qez_sides > 0) {
        // Product codes with these prefixes get two choices on 401 only; the others get three
        // choices on 401 and, with two sides, on 402 as well.
        const bool front_plate =
            std::strncmp(dsg_st.code, "QON", 3) == 0 || std::strncmp(dsg_st.code, "ZEW", 3) == 0;
        if (front_plate) {
            dsgdlg_combo_add_item(dlg, 401, 0, 0, 20378, "#Normal");
            dsgdlg_combo_add_item(dlg, 401, 1, 100, 20379, "#Boost");
        } else {
            for (int id : {401, 402}) {
                if (id == 402 && v.qez_sides < 2)
                    break;
                dsgdlg_combo_add_item(dlg, id, 0, 0, 20390, "#OFF");
                dsgdlg_combo_add_item(dlg, id, 1, 50, 20392, "#MID");
                dsgdlg_combo_add_item(dlg, id, 2, 100, 20393, "#MAX");
            }
        }
        // The choice is found by the value stored with an item, not by its place in the list: a
        // stored 100 selects the second item of the two-choice list but the third of the
        // three-choice list.
        dsgdlg_combo_select_data(dlg, 401, v.qez1);
        dsgdlg_combo_select_data(dlg, 402, v.qez2);
    }
    // With a single side the second combo and control 116 are removed, so later code must check
    // that 402 exists.
    if (v.qez_sides == 1)
        dsgdlg_destroy_items(dlg, 116, 402, 0);
    dsgdlg_induction_labels(dlg, &s);
    dsgdlg_fill_velocity_combo(dlg, &s, 0);
    dsgdlg_show_install_height(dlg, &s);
    dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, s.layout.iln);
    dsgdlg_fill_rowcol_combos(dlg, &s, 1);
    int16_t columns = 0, rows = 0;
    // Read only after the row and column combos have been filled; if the reading fails, the counts
    // in the state stay as they were.
    if (dsgdlg_get_rowcol(dlg, s.pattern, &columns, &rows) == 0) {
        s.columns = static_cast<uint16_t>(columns);
        s.rows = static_cast<uint16_t>(rows);
    }
}

// GetWindowRect gives screen coordinates; mapping both corners turns them into the dialog's client
// coordinates, which moving and measuring its children needs.
RECT nz_rect(HWND dlg, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// View mode 0 shows the location controls and the preview at its own
// height; the other views hide them and give the preview the group.
void nz_show_view(HWND dlg)
{
    const int16_t view = nz_state().view_mode;
    // A control that the dialog does not have is skipped.
    for (int id : {108, 173, 174, 175, 90, 91, 92, 93, 94, 67, 335})
        if (HWND item = GetDlgItem(dlg, id))
            ShowWindow(item, view == 0 ? SW_SHOW : SW_HIDE);
    const RECT preview = nz_rect(dlg, DSGDLG_PREVIEW_ID);
    // The Location view uses the height measured at opening, since by now the preview may have
    // been stretched by another view.
    int height = dsgdlg_nozzle.preview_height;
    if (view != 0) {
        const RECT group = nz_rect(dlg, 54);
        // 44 pixels of the group's height are kept free of the preview: a group 300 high gives a
        // preview of 256.
        height = group.bottom - group.top - 44;
    }
    // SWP_NOMOVE makes the zero position ignored, so only the height changes.
    SetWindowPos(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), nullptr, 0, 0, preview.right - preview.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Creates the three tab rows and selects their pages from the state. Selecting a tab by
// TabCtrl_SetCurSel sends no change notification, so nz_tab_changed does not run and the view must
// be shown here directly.
void nz_init_tabs(HWND dlg)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    const dsg_valuestype& v = nz_state().values;
    w.view_tab = GetDlgItem(dlg, kNzViewTab);
    w.mode_tab = GetDlgItem(dlg, kNzModeTab);
    w.position_tab = GetDlgItem(dlg, kNzPositionTab);
    dsgdlg_insert_tab_text(w.view_tab, 0, 20414, "Location");
    dsgdlg_insert_tab_text(w.view_tab, 1, 20415, "Airflow/Voltage");
    dsgdlg_add_picture_tabs(w.view_tab, 2);
    // Only the Airflow/Voltage view is kept from an earlier opening; a picture view left in the
    // state falls back to Location.
    if (nz_state().view_mode != 5)
        nz_state().view_mode = 0;
    TabCtrl_SetCurSel(w.view_tab, nz_state().view_mode == 5 ? 1 : 0);
    // The tab control overlaps the controls on its page, so it goes to the bottom of the z-order
    // to stay behind them.
    SetWindowPos(w.view_tab, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    nz_show_view(dlg);
    dsgdlg_insert_tab_text(w.mode_tab, 0, 23810, "Search");
    dsgdlg_insert_tab_text(w.mode_tab, 1, 23812, "Design");
    TabCtrl_SetCurSel(w.mode_tab, w.mode);
    dsgdlg_insert_tab_text(w.position_tab, 0, 23814, "Min");
    dsgdlg_insert_tab_text(w.position_tab, 1, 23816, "Normal");
    dsgdlg_insert_tab_text(w.position_tab, 2, 23818, "Boost");
    // A position outside 0 to 2 selects the Normal tab, in line with nz_position_label, which
    // names it normal airflow too.
    TabCtrl_SetCurSel(w.position_tab, v.airflow_case >= 0 && v.airflow_case <= 2 ? v.airflow_case : 1);
    if (dsg_st.eto_beam)
        CheckDlgButton(dlg, 245, nz_state().layout.ivf & 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Without the ETO tools the group and its buttons go, and the dialog and
// its OK and Cancel move up two rows.
void nz_compact(HWND dlg)
{
    if (dsg_st.eto_beam)
        return;
    // The row height is measured between two controls of neighbouring rows, so it follows the
    // dialog's font and scaling: tops 24 pixels apart move the buttons up by 48.
    const int rows = 2 * (nz_rect(dlg, 126).top - nz_rect(dlg, 120).top);
    dsgdlg_destroy_items(dlg, 63, 241, 242);
    dsgdlg_destroy_items(dlg, 245, 0, 0);
    dsgdlg_move_item(dlg, IDOK, -rows);
    dsgdlg_move_item(dlg, IDCANCEL, -rows);
    dsgdlg_grow_item(dlg, -rows, 0);
}

void nz_tooltips(HWND dlg)
{
    // The order is that of the button ids from kNzFirstHelp on, and nz_draw_help colours the
    // buttons by the same index, so the texts, ids and colours must be reordered together.
    static const struct {
        int32_t number;
        const char* text;
    } kHelp[DSGDLG_NOZZLE_TOOLTIPS] = {
        {23930, "Static pressure = Duct static pressure before beam connection. Static pressure placement is "
                "presented as yellow in picture."},
        {23932, "WUK pressure = Static pressure before WUK damper (measuring tube). WUK pressure placement is "
                "presented as green in picture."},
        {23934, "Chamber 1 pressure = Chamber pressure of nozzle 1st row (used in unoccupied & occupied position). "
                "Chamber 1 pressure placement is presented as blue in picture."},
        {23936, "Chamber 2 pressure = Chamber pressure of nozzle 2nd row (used in Boost position). Chamber 2 "
                "pressure placement is presented as red in picture."},
    };
    for (int i = 0; i < DSGDLG_NOZZLE_TOOLTIPS; ++i) {
        HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dlg, nullptr, nullptr, nullptr);
        // The handle is kept even when it is null; dsgdlg_beam_nozzle_dlg_open goes through this
        // array to destroy the tooltips after the dialog has closed.
        dsgdlg_nozzle.tooltips[i] = tip;
        if (tip == nullptr)
            continue;
        wchar_t text[400];
        qlg_copy_wsz_def(text, kHelp[i].number, 400, kHelp[i].text);
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        // TTF_IDISHWND makes uId the button's window handle instead of a number, and TTF_SUBCLASS
        // lets the tooltip watch the button's mouse messages without help from the dialog.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = dlg;
        info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dlg, kNzFirstHelp + i));
        info.lpszText = text;
        // Setting a maximum width is what lets a tooltip wrap; without it these long texts would
        // run on a single line.
        SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 300);
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

// Declared ahead because nz_init calls it before its definition.
void nz_enable(HWND dlg);

// Called by the location window when a row has been moved. It carries only the dialog handle, so
// the state comes from the global record.
void nz_row_moved(HWND dlg)
{
    dsgdlg_beam_update_preview(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &nz_state(), 1);
    dsgdlg_beam_nozzle_update_results(dlg, 2);
}

// Sets the dialog up in an order that matters: the values and combos are filled before the tabs
// show a view, and the first recalculation runs only when the fields it works with are in place.
void nz_init(HWND dlg)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsgdlg_beam_fill_room_cases(dlg);
    const RECT preview = nz_rect(dlg, DSGDLG_PREVIEW_ID);
    // Measured before nz_init_tabs, which can already resize the preview for the view it opens
    // with.
    w.preview_height = preview.bottom - preview.top;
    nz_set_texts(dlg);
    nz_show_values(dlg);
    nz_init_combos(dlg);
    nz_init_tabs(dlg);
    nz_compact(dlg);
    nz_tooltips(dlg);
    // Stays registered until dsgdlg_beam_nozzle_dlg_open clears it after the dialog has closed.
    locwnd_set_rowmove_handler(nz_row_moved);
    dsgdlg_beam_update_preview(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &nz_state(), 0);
    dsgdlg_nozzle_clear_results(dlg);
    dsgdlg_beam_nozzle_update_results(dlg, 1);
    nz_enable(dlg);
}

// Sets which controls can be used from the mode, the given quantity and the product. In Design the
// settings are open and the airflow or the pressure is typed; in Search the settings are locked
// and the three airflows and the pressure are all inputs.
void nz_enable(HWND dlg)
{
    const dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsgdlg_statetype& s = nz_state();
    const dsg_valuestype& v = s.values;
    const bool design = w.mode == DSGDLG_NOZZLE_DESIGN;
    for (int id : {120, 121})
        ShowWindow(GetDlgItem(dlg, id), design ? SW_SHOW : SW_HIDE);
    for (int id : {127, 109})
        ShowWindow(GetDlgItem(dlg, id), design ? SW_HIDE : SW_SHOW);
    for (int id : {kNzMinTrack, kNzBoostTrack, kNzMinEdit, kNzBoostEdit})
        gwdlg_enable(dlg, id, design);
    gwdlg_enable(dlg, 123, !design);
    gwdlg_enable(dlg, 171, !design);
    // In Design just one of these two fields is open, the one mode1 selects; the other is not an
    // input there.
    gwdlg_enable(dlg, 101, !design || v.mode1 == 0);
    gwdlg_enable(dlg, 178, !design || v.mode1 == 8);
    gwdlg_enable(dlg, 401, v.qez_sides > 0);
    // The second combo no longer exists when the product has one side.
    if (GetDlgItem(dlg, 402) != nullptr)
        gwdlg_enable(dlg, 402, v.qez_sides > 1);
    // One of the water outlet temperature and the mass flow is given and the other follows from
    // it, so only the given one can be edited.
    gwdlg_enable(dlg, 107, v.massflow_given == 0);
    gwdlg_enable(dlg, 105, v.massflow_given == 1);
    dsgdlg_movable_flags(dlg, &s);
}

// A setting typed moves its trackbar at once, as a trackbar moved shows its
// value in the edit; the trackbar keeps to its own range.
void nz_track_typed(HWND dlg, int id)
{
    double value = 0.0;
    // The limits are wide on purpose, so a number still being typed is accepted here; text that is
    // no number leaves the trackbar where it is.
    if (gwdlg_get_double(dlg, id, &value, -1e9, 1e9, 0) != 0)
        return;
    SendDlgItemMessageW(dlg, id == kNzMinEdit ? kNzMinTrack : kNzBoostTrack, TBM_SETPOS, TRUE,
                        nz_track_pos(static_cast<float>(value)));
}

// Old results vanish at the first keystroke, and the timer is started anew at each one, so a
// recalculation waits for a pause in the typing. In Search nothing happens, as a search runs only
// on request.
void nz_edit_changed(HWND dlg)
{
    if (dsgdlg_nozzle.mode != DSGDLG_NOZZLE_DESIGN)
        return;
    dsgdlg_nozzle_clear_results(dlg);
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
}

void nz_ok(HWND dlg)
{
    // A positive answer is the id of the refused field, which is selected and given the focus. A
    // negative one names no field: the dialog just stays open.
    const int refused = dsgdlg_beam_nozzle_read(dlg, 2);
    if (refused > 0) {
        SendDlgItemMessageW(dlg, refused, EM_SETSEL, 0, -1);
        SetFocus(GetDlgItem(dlg, refused));
        return;
    }
    // A design whose capacity cannot be calculated has no results to store:
    // the recalculation says why and the dialog stays open with what was typed.
    if (refused == 0 && dsgdlg_beam_nozzle_update_results(dlg, 2) != DSGDLG_CAPACITY_FAILED)
        EndDialog(dlg, 1);
}

// A new pattern refills the lists that depend on it, while a changed row or column count is only
// read from its combo. Both clear the offsets, which belonged to the old layout.
void nz_layout_changed(HWND dlg, bool pattern)
{
    dsgdlg_statetype& s = nz_state();
    dsgdlg_nozzle_clear_results(dlg);
    if (pattern) {
        // The chosen pattern is read before the combo is refilled, as it is an argument of that
        // call, and so the choice is passed on to the new list.
        dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, dsgdlg_get_pattern(dlg, &s));
        dsgdlg_clear_offsets(&s);
        dsgdlg_fill_rowcol_combos(dlg, &s, 1);
        dsgdlg_induction_labels(dlg, &s);
        nz_recalc(dlg);
        dsgdlg_beam_update_preview(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &s, 1);
        return;
    }
    dsgdlg_clear_offsets(&s);
    // The counts must be in the state before the recalculation and the preview use them.
    dsgdlg_read_pattern_counts(dlg, &s);
    nz_recalc(dlg);
    dsgdlg_induction_labels(dlg, &s);
    dsgdlg_beam_update_preview(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &s, 0);
}

// A view change in ETO mode recalculates without checking the fields.
void nz_view_recalc(HWND dlg)
{
    dsgdlg_beam_nozzle_update_results(dlg, 0);
}

// Handles a control's notification: edits first, then the commands shared with the other beam
// dialogs, then this dialog's own. An id that the shared handler takes never reaches the switch.
void nz_command(HWND dlg, int id, int code)
{
    dsgdlg_statetype& s = nz_state();
    dsg_valuestype& v = s.values;
    // Returns for every edit, so typing restarts the timer and does not fall through to the
    // commands.
    if (code == EN_CHANGE) {
        if (id == kNzMinEdit || id == kNzBoostEdit)
            nz_track_typed(dlg, id);
        nz_edit_changed(dlg);
        return;
    }
    const bool combo = id == 173 || id == 174 || id == 175 || id == 401 || id == 402 || id == 503 || id == 335;
    // A combo also notifies when it drops down, closes or gets the focus; only a new selection may
    // recalculate.
    if (combo && code != CBN_SELCHANGE)
        return;
    const dsgdlg_beamcommontype common = {&s, &nz_room_page(), nz_recalc, nz_view_recalc,
                                          dsgdlg_nozzle_water_mode_switch};
    if (dsgdlg_beam_common_command(dlg, id, &common))
        return;
    switch (id) {
    case IDOK:
        // A recalculation still waiting for the typing pause is dropped, since nz_ok reads the
        // fields and recalculates itself.
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        nz_ok(dlg);
        return;
    case IDCANCEL:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        EndDialog(dlg, 2);
        return;
    case 120:
    case 121: {
        const uint8_t mode = id == 120 ? 0 : 8;
        // Clicking the button already chosen does nothing. The two modes are written together to
        // keep them equal.
        if (mode != v.mode1) {
            v.mode1 = v.mode2 = mode;
            CheckRadioButton(dlg, 120, 121, id);
            nz_recalc(dlg);
        }
        return;
    }
    case 128:
        // Flips the lowest bit only, the one nz_show_values shows in the check box; the other bits
        // are kept and no recalculation is needed.
        v.device_byte ^= 1;
        return;
    case 173:
        nz_layout_changed(dlg, true);
        return;
    case 174:
    case 175:
        nz_layout_changed(dlg, false);
        return;
    case kNzUpdate:
    case 335:
    case 401:
    case 402:
    case 503:
        nz_recalc(dlg);
        return;
    default:
        return;
    }
}

// Stores the moved setting, shows it in the edit and recalculates at once, without the typing
// delay.
void nz_trackbar(HWND dlg, HWND bar)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsg_valuestype& v = nz_state().values;
    // Back from tenths: position 235 is a setting of 23.5.
    const float position = static_cast<float>(SendMessageW(bar, TBM_GETPOS, 0, 0)) / 10.0f;
    const int id = GetDlgCtrlID(bar);
    if (id == kNzBoostTrack) {
        v.zunt_setting = qpbe_zunt_pelmo_boost_to_wuk_adj(w.boost_low, w.boost_high, position);
        nz_one_decimal(dlg, kNzBoostEdit, position);
    } else if (id == kNzMinTrack) {
        v.second_position = position;
        nz_one_decimal(dlg, kNzMinEdit, position);
    } else {
        // A trackbar other than these two changes nothing and keeps the results shown.
        return;
    }
    dsgdlg_nozzle_clear_results(dlg);
    nz_recalc(dlg);
}

// Switches between Design and Search. Search works from the upper limits of both settings, so the
// user's own are put aside on entering it and brought back on the return to Design.
void nz_mode_changed(HWND dlg)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsg_valuestype& v = nz_state().values;
    const int16_t mode = static_cast<int16_t>(TabCtrl_GetCurSel(w.mode_tab));
    // Without this check, choosing Search while in Search would save the limits over the user's
    // settings.
    if (mode == w.mode)
        return;
    w.mode = mode;
    if (mode == DSGDLG_NOZZLE_DESIGN) {
        v.second_position = w.saved_min_opening;
        v.zunt_setting = w.saved_wuk;
        qlg_setdlgitemname_wsz_def(dlg, kNzUpdate, 20380, "&Update results");
    } else {
        w.saved_min_opening = v.second_position;
        w.saved_wuk = v.zunt_setting;
        v.zunt_setting = w.boost_high;
        v.second_position = w.minpos_high;
        qlg_setdlgitemname_wsz_def(dlg, kNzUpdate, 20381, "&Run search");
    }
    // Runs after w.mode and both settings have been changed, and before the trackbars and fields
    // are shown for the new mode.
    dsgdlg_nozzle_mode_ranges();
    nz_show_settings(dlg);
    nz_enable(dlg);
    // A search does not start by itself; it waits for the button, which now reads Run search.
    if (mode == DSGDLG_NOZZLE_DESIGN)
        nz_recalc(dlg);
}

void nz_tab_changed(HWND dlg, const NMHDR* header)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    dsgdlg_statetype& s = nz_state();
    const UINT_PTR tab = header->idFrom;
    // A recalculation still waiting from typing is dropped for any tab; the view and position tabs
    // and a switch to Design start their own.
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    if (tab == kNzViewTab) {
        const int page = TabCtrl_GetCurSel(w.view_tab);
        // Tab page to view mode: 0 stays 0, 1 becomes 5, and the picture tabs from page 2 on
        // become 8, 9 and so on.
        s.view_mode = static_cast<int16_t>(page == 0 ? 0 : page == 1 ? 5 : page + 6);
        nz_show_view(dlg);
        nz_recalc(dlg);
    } else if (tab == kNzModeTab) {
        nz_mode_changed(dlg);
    } else if (tab == kNzPositionTab) {
        // The tab order Min, Normal, Boost gives the case numbers 0, 1, 2 directly, so the tabs
        // must keep that order.
        s.values.airflow_case = static_cast<int16_t>(TabCtrl_GetCurSel(w.position_tab));
        nz_position_label(dlg);
        nz_enable(dlg);
        dsgdlg_nozzle_clear_results(dlg);
        nz_recalc(dlg);
    }
}

// Paints one of the round-up of coloured question mark buttons; an id outside the four is left
// alone.
void nz_draw_help(const DRAWITEMSTRUCT* item)
{
    static const COLORREF kColours[DSGDLG_NOZZLE_TOOLTIPS] = {RGB(200, 200, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                                              RGB(200, 0, 0)};
    const int index = static_cast<int>(item->CtlID) - kNzFirstHelp;
    if (index < 0 || index >= DSGDLG_NOZZLE_TOOLTIPS)
        return;
    RECT r = item->rcItem;
    HDC dc = item->hDC;
    // The face is repainted when the whole button or its pressed state changes; a change of focus
    // alone redraws just the edge below.
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        HBRUSH fill = CreateSolidBrush(kColours[index]);
        FillRect(dc, &r, fill);
        DeleteObject(fill);
        LOGFONTW font{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        // The font follows the button: a height of 20 pixels gives a font cell of 15.
        font.lfHeight = (r.bottom - r.top) - 5;
        HFONT bold = CreateFontIndirectW(&font);
        HGDIOBJ old = SelectObject(dc, bold);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        // With the alignment set above, the point given is the middle of the text on its baseline,
        // here 6 pixels above the button's bottom.
        TextOutW(dc, (r.left + r.right) / 2, r.bottom - 6, L"?", 1);
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a device context.
        SelectObject(dc, old);
        DeleteObject(bold);
    }
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

} // namespace dsgdlg_nozzledlg_detail

INT_PTR CALLBACK dsgdlg_beam_nozzle_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    using namespace dsgdlg_nozzledlg_detail;
    // The entries are matched by position to the hooks structure. The shared message handler calls
    // back through them, so this procedure has no message handling of its own.
    static const dsgdlg_beamhookstype hooks = {nz_init,      nz_command,  nz_enable,       &dsgdlg_nozzle.busy,
                                               nz_recalc,    nz_trackbar, nz_tab_changed, nz_draw_help};
    return dsgdlg_beam_messages(&hooks, dialog, msg, wp, lp);
}

// Runs the dialog on the given state and returns 0 after OK, otherwise -1. The dialog works
// through the global dsgdlg_nozzle record, so only one can be open at a time.
int dsgdlg_beam_nozzle_dlg_open(dsgdlg_statetype* state, HWND owner)
{
    // Must come before the dialog is created, as nz_init already reads the state through the
    // global record.
    dsgdlg_nozzle_prepare(state);
    const INT_PTR result = gwdlg_modalw(owner, IDD_DSGDLG_BEAM_NOZZLE, dsgdlg_beam_nozzle_dlgproc);
    // The handler would otherwise be called for a dialog that no longer exists.
    locwnd_set_rowmove_handler(nullptr);
    for (HWND& tip : dsgdlg_nozzle.tooltips) {
        // The tooltips are owned by the dialog and normally go with it, so a handle may already be
        // dead here. Each entry is then cleared for the next opening.
        if (tip != nullptr && IsWindow(tip))
            DestroyWindow(tip);
        tip = nullptr;
    }
    // EndDialog passes 1 for OK and 2 for Cancel; a dialog that could not be created does not give
    // 1 either.
    if (result != 1)
        return -1;
    state->values.other2 = state->values.oppressure1;
    // The row keeps the WUK adjustment the design was calculated with as its
    // AQ position too: the row check, the default design and the engineer
    // view's boost opening read it there.
    state->values.aq_split = state->values.zunt_setting;
    dsgdlg_accessory_to_state(state);
    return 0;
}

// Narrows the result to the opener's 16-bit type; 0 and -1 both fit.
int16_t dsgdlg_beam_nozzle_opener(dsgdlg_statetype* state, HWND owner)
{
    return static_cast<int16_t>(dsgdlg_beam_nozzle_dlg_open(state, owner));
}
