// The panel design dialog (209).
#include "dialogs/panels/dsgdlg_panel.h"

#include <commctrl.h>

#include <cwchar>

#include "coil/coil_panel.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/panels/dsgdlg_panel_shared.h"
#include "dialogs/panels/dsgdlg_panel_split.h"
#include "entry/dsg_state.h"
#include "eto/eto_manager.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "language/qlg_dialog.h"
#include "units/qa_units.h"
#include "views/locwnd.h"

namespace dsgdlg_panel_detail {

enum {
    kUnitDp = 11,
    kUnitMassflow = 13,
    kUnitTemp = 20,
    kUnitPower = 22,
    kTotalPower = 158,
    kRatio = 159,
    kPanelPower = 163,
    kGroupFlow = 164,
    kDp = 166,
    kOutletShown = 167,
    kFirstResult = 152,
    kLastResult = 167,
    kCoefficient = 325,
    kTab = 320,
    kUpdate = 203,
    kVelda = 242,
    kEtoGroup = 63,
    kAbsorption = 504,
    kSaveRoom = 520,
    kRestoreRoom = 521,
};

struct Module {
    HWND tab = nullptr;
    HWND tooltip = nullptr;
};
Module module;

dsgdlg_statetype& st()
{
    return *dsgdlg_panel_common.state;
}

void show(HWND dlg, int id, const wchar_t* text)
{
    if (gwstatic_get_item(dlg, id) != nullptr)
        gwstatic_set_textw(dlg, id, text);
    else if (GetDlgItem(dlg, id) != nullptr)
        SetDlgItemTextW(dlg, id, text);
}

void show_value(HWND dlg, int id, int property, float value)
{
    wchar_t text[64];
    unit_set_wsz(text, 64, property, value, 0);
    show(dlg, id, text);
}

int computed_water_field()
{
    return st().values.massflow_given ? DSGDLG_PANEL_OUTLET_ID : DSGDLG_PANEL_MASSFLOW_ID;
}

void clear_results(HWND dlg)
{
    for (int id = kFirstResult; id <= kLastResult; ++id)
        show(dlg, id, L"-");
    SetDlgItemTextW(dlg, computed_water_field(), L"-");
}

void refresh_preview(HWND dlg)
{
    dsgdlg_displ_update_preview(GetDlgItem(dlg, DSGDLG_PREVIEW_ID), &st());
}

int panels()
{
    return layout_count_devices(&st().layout);
}

void enable_controls(HWND dlg)
{
    gwdlg_enable(dlg, DSGDLG_PANEL_OUTLET_ID, st().values.massflow_given == 0);
    gwdlg_enable(dlg, DSGDLG_PANEL_MASSFLOW_ID, st().values.massflow_given == 1);
    gwdlg_enable(dlg, kAbsorption, 0);
}

void recalc(HWND dlg)
{
    dsgdlg_panel_update_results(dlg, 0, 2);
}

// The location window's row move: the preview and the results.
void row_moved(HWND dlg)
{
    refresh_preview(dlg);
    recalc(dlg);
}

void fill_group_combos(HWND dlg)
{
    const int n = panels();
    dsgdlg_panel_fill_groups(dlg, &st(), n);
    dsgdlg_panel_fill_splits(dlg, &st(), n);
}

void set_texts(HWND dlg)
{
    static const int32_t kTexts[] = {
        53,  20306, 57,  20313, 58,  20314, 113, 20318, 74,  20324, 321, 20326, 322, 20420, 97,  20334,
        323, 23856, 324, 23858, 100, 20332, 114, 20332, 106, 20326, 80,  20335, 90,  20360, 91,  20362,
        92,  20364, 93,  20366, 95,  23852, 96,  23854, 333, 23848, 334, 23850, 127, 23914, 55,  20368,
        331, 20370, 332, 20372, 203, 20380, 1,   2001,  2,   2002,
    };
    dsgdlg_set_caption(dlg, 20302);
    dsgdlg_panel_case_title(dlg);
    qlg_set_dlgitem_wtxts(dlg, kTexts, static_cast<int>(sizeof kTexts / sizeof kTexts[0] / 2));
    if (dsg_st.opcase == 0)
        qlg_setdlgitemname_wsz_def(dlg, 112, 20350, "Heat gain:");
    else
        qlg_setdlgitemname_wsz_def(dlg, 112, 20351, "Heat loss:");
    if (dsg_st.eto_beam) {
        qlg_setdlgitemname_wsz_def(dlg, kEtoGroup, 23870, "ETO TOOLS");
        qlg_setdlgitemname_wsz_def(dlg, kVelda, 23876, "&Velda...");
    }
    const int labels[][2] = {{209, kUnitTemp}, {194, kUnitTemp}, {208, kUnitPower}, {198, kUnitPower},
                             {199, kUnitPower}, {196, kUnitMassflow}, {193, kUnitDp}};
    for (const auto& l : labels)
        unit_set_static_label(dlg, l[0], l[1]);
}

void init(HWND dlg)
{
    dsgdlg_statetype& s = st();
    dsgdlg_panel_room_labels(dlg);
    dsgdlg_panel_room_fill(dlg);
    set_texts(dlg);
    module.tooltip = dsgdlg_panel_coefficient_tooltip(dlg, kCoefficient);
    dsgdlg_destroy_items(dlg, DSGDLG_OPTIMIZE_ID, 0, 0);
    CheckRadioButton(dlg, 331, 332, s.layout.ivp == 1 ? 332 : 331);
    dsgdlg_panel_install_kind_init(dlg);
    dsgdlg_panel_show_water(dlg, kCoefficient);
    dsgdlg_show_install_height(dlg, &s);
    dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, s.layout.iln);
    dsgdlg_fill_rowcol_combos(dlg, &s, 1);
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dlg, s.pattern, &columns, &rows) == 0) {
        s.columns = static_cast<uint16_t>(columns);
        s.rows = static_cast<uint16_t>(rows);
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    fill_group_combos(dlg);
    module.tab = GetDlgItem(dlg, kTab);
    dsgdlg_insert_tab_text(module.tab, 0, 20414, "Location");
    TabCtrl_SetCurSel(module.tab, s.view_mode > 0 ? s.view_mode : 0);
    if (!dsg_st.eto_beam)
        dsgdlg_destroy_items(dlg, kEtoGroup, kVelda, 0);
    locwnd_set_rowmove_handler(row_moved);
    refresh_preview(dlg);
    clear_results(dlg);
    dsgdlg_panel_update_results(dlg, 0, 1);
}

void focus_field(HWND dlg, int id)
{
    SendDlgItemMessageW(dlg, id, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dlg, id));
}

void ok_command(HWND dlg)
{
    int refused = dsgdlg_panel_check_fields(dlg, 2);
    if (refused == 0) {
        dsg_capacitytype cap{};
        const int code = dsgdlg_panel_capacity(dlg, &cap);
        if (code > 0)
            refused = code;
        else if (code < 0)
            return;
        else if (dsgdlg_panel_pressure_check(dlg, cap.dp) != 0)
            refused = dsgdlg_panel_water_field(&st());
    }
    if (refused != 0) {
        focus_field(dlg, refused);
        return;
    }
    EndDialog(dlg, 1);
}

// After the split changed: the panel groups, the results and the preview.
void split_changed(HWND dlg)
{
    dsgdlg_panel_take_split(dlg, &st());
    recalc(dlg);
    refresh_preview(dlg);
}

bool is_edit(int id)
{
    return id == 501 || id == 502 || (id >= 505 && id <= 515) || id == DSGDLG_PANEL_INLET_ID ||
           id == DSGDLG_PANEL_MASSFLOW_ID || id == DSGDLG_PANEL_OUTLET_ID || id == DSGDLG_HEIGHT_ID;
}

int update_level(HWND dlg, int level)
{
    return dsgdlg_panel_update_results(dlg, 0, level);
}

const dsgdlg_roompagetype& room_page()
{
    static const dsgdlg_roompagetype page = {dsgdlg_panel_room_fill, dsgdlg_panel_room_check, update_level};
    return page;
}

void command(HWND dlg, int id, int code)
{
    dsgdlg_statetype& s = st();
    dsg_valuestype& v = s.values;
    if (is_edit(id)) {
        if (code == EN_CHANGE) {
            clear_results(dlg);
            KillTimer(dlg, DSGDLG_EDIT_TIMER);
            SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
        }
        return;
    }
    const bool selection = code == CBN_SELCHANGE;
    switch (id) {
    case IDOK:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        ok_command(dlg);
        return;
    case IDCANCEL:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        EndDialog(dlg, 2);
        return;
    case DSGDLG_PATTERN_ID:
        if (!selection)
            return;
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        clear_results(dlg);
        dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, dsgdlg_get_pattern(dlg, &s));
        dsgdlg_clear_offsets(&s);
        dsgdlg_fill_rowcol_combos(dlg, &s, 1);
        recalc(dlg);
        refresh_preview(dlg);
        return;
    case DSGDLG_COLUMNS_ID:
    case DSGDLG_ROWS_ID:
        if (!selection)
            return;
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        clear_results(dlg);
        dsgdlg_clear_offsets(&s);
        dsgdlg_read_pattern_counts(dlg, &s);
        s.layout.inc = static_cast<int16_t>(s.columns);
        s.layout.inr = static_cast<int16_t>(s.rows);
        fill_group_combos(dlg);
        dsgdlg_panel_read_groups(dlg, &s, panels());
        split_changed(dlg);
        return;
    case DSGDLG_PANEL_GROUPS_ID:
        if (!selection)
            return;
        dsgdlg_panel_read_groups(dlg, &s, panels());
        dsgdlg_panel_fill_splits(dlg, &s, panels());
        split_changed(dlg);
        return;
    case DSGDLG_PANEL_SPLITS_ID:
        if (selection)
            split_changed(dlg);
        return;
    case kUpdate:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        recalc(dlg);
        return;
    case kVelda:
        eto_velda_manager_open(dlg);
        return;
    case DSGDLG_PANEL_OUTLET_MODE_ID:
    case DSGDLG_PANEL_MASSFLOW_MODE_ID: {
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        const uint8_t mode = id == DSGDLG_PANEL_MASSFLOW_MODE_ID ? 1 : 0;
        if (mode != v.massflow_given) {
            v.massflow_given = mode;
            dsgdlg_panel_water_switch(dlg, v.section_count);
            recalc(dlg);
        }
        return;
    }
    case 323:
    case 324: {
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        const int16_t mode = id == 323 ? 1 : 2;
        if (mode != v.panel_connection) {
            v.panel_connection = mode;
            recalc(dlg);
        }
        return;
    }
    case kCoefficient:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        v.panel_by_range = v.panel_by_range ? 0 : 1;
        recalc(dlg);
        return;
    case 331:
    case 332:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        s.layout.ivp = static_cast<int16_t>(id - 331);
        CheckRadioButton(dlg, 331, 332, id);
        if (dsg_st.eto_beam)
            recalc(dlg);
        return;
    case DSGDLG_PANEL_CEILING_ID:
    case DSGDLG_PANEL_EXPOSED_ID:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        dsgdlg_panel_install_kind_command(dlg, id);
        recalc(dlg);
        return;
    case kSaveRoom:
        dsgdlg_save_default_room(dlg, &s, &room_page());
        return;
    case kRestoreRoom:
        dsgdlg_restore_default_room(dlg, &s, &room_page());
        return;
    default:
        return;
    }
}

void notify(HWND dlg, const NMHDR* header)
{
    if (header->idFrom != kTab || header->code != TCN_SELCHANGE)
        return;
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    st().view_mode = static_cast<int16_t>(TabCtrl_GetCurSel(module.tab));
    recalc(dlg);
}

} // namespace dsgdlg_panel_detail

int dsgdlg_panel_check_fields(HWND dialog, int report)
{
    using namespace dsgdlg_panel_detail;
    dsgdlg_statetype& s = st();
    if (const int refused = dsgdlg_panel_room_check(dialog, report))
        return refused;
    enable_controls(dialog);
    dsgdlg_show_required_power(dialog, &s.room);
    dsgdlg_show_room_temp(dialog, &s.room);
    const int16_t pattern = dsgdlg_get_pattern(dialog, &s);
    if (pattern > 0) {
        s.layout.iln = pattern;
        s.pattern = pattern;
    }
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dialog, s.layout.iln, &columns, &rows) == 0) {
        s.layout.inc = columns;
        s.layout.inr = rows;
        s.columns = static_cast<uint16_t>(columns);
        s.rows = static_cast<uint16_t>(rows);
    }
    const int n = panels();
    if (dsgdlg_panel_count_check(dialog, n) != 0)
        return DSGDLG_COLUMNS_ID;
    dsgdlg_panel_read_groups(dialog, &s, n);
    dsgdlg_panel_read_split(dialog, &s);
    if (const int refused = dsgdlg_panel_check_water(dialog, s.values.section_count, report))
        return refused;
    return dsgdlg_panel_check_height(dialog, report);
}

int dsgdlg_panel_update_results(HWND dialog, int, int report)
{
    using namespace dsgdlg_panel_detail;
    dsgdlg_statetype& s = st();
    int16_t columns = 0, rows = 0;
    if (dsgdlg_get_rowcol(dialog, s.layout.iln, &columns, &rows) == 0) {
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    s.preview_error[0] = L'\0';
    if (dsgdlg_panel_check_fields(dialog, report) != 0)
        return -1;
    dsgdlg_status_ok(dialog, &s);
    const int n = panels();
    if (n < 1)
        return -1;
    dsg_capacitytype cap{};
    if (const int code = dsgdlg_panel_capacity(dialog, &cap))
        return code;
    const float total = n * cap.group[1].water;
    locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s);
    const float required = dsg_st.opcase == 0 ? s.room.rpc : s.room.rph;
    show_value(dialog, kTotalPower, kUnitPower, total);
    gwstatic_set_color(dialog, kTotalPower, required > total ? DSGDLG_COLOR_ERROR : RGB(0, 0, 0));
    const int groups = s.values.section_count;
    show_value(dialog, kGroupFlow, kUnitMassflow, cap.massflow);
    show_value(dialog, kOutletShown, kUnitTemp, cap.t_water_out[1]);
    if (s.values.massflow_given)
        unit_set_edit(dialog, DSGDLG_PANEL_OUTLET_ID, 186, kUnitTemp, cap.t_water_out[1]);
    else
        unit_set_edit(dialog, DSGDLG_PANEL_MASSFLOW_ID, 185, kUnitMassflow, groups * cap.massflow);
    show_value(dialog, kDp, kUnitDp, cap.dp / 1000.0f);
    show_value(dialog, kPanelPower, kUnitPower, total / n);
    wchar_t ratio[32];
    std::swprintf(ratio, 32, L"%.2f", coil_last_value());
    show(dialog, kRatio, ratio);
    dsgdlg_panel_warnings(dialog, &cap);
    if (dsgdlg_panel_pressure_check(dialog, cap.dp) != 0)
        return dsgdlg_panel_water_field(&s);
    // The product's operating range is not checked: the panel capacity
    // leaves the value the check compares with the room temperature at 0.
    if (dsg_st.eto_beam)
        dsgdlg_recalc_design(dialog, &s);
    return 0;
}

INT_PTR CALLBACK dsgdlg_panel_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    using namespace dsgdlg_panel_detail;
    int& busy = dsgdlg_panel_common.busy;
    if ((msg == WM_COMMAND || msg == WM_TIMER || msg == WM_NOTIFY) && busy)
        return msg == WM_NOTIFY ? FALSE : TRUE;
    switch (msg) {
    case WM_INITDIALOG: {
        DsgDlgBusy hold(busy);
        init(dialog);
        enable_controls(dialog);
        return TRUE;
    }
    case WM_COMMAND: {
        DsgDlgBusy hold(busy);
        command(dialog, LOWORD(wp), HIWORD(wp));
        if (IsWindow(dialog))
            enable_controls(dialog);
        return TRUE;
    }
    case WM_NOTIFY: {
        DsgDlgBusy hold(busy);
        notify(dialog, reinterpret_cast<const NMHDR*>(lp));
        return TRUE;
    }
    case WM_TIMER: {
        if (!dsgdlg_timer_expired(dialog, wp))
            return TRUE;
        DsgDlgBusy hold(busy);
        recalc(dialog);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

int dsgdlg_panel_open(dsgdlg_statetype* state, HWND owner)
{
    using namespace dsgdlg_panel_detail;
    module = Module{};
    dsgdlg_panel_common_open(state);
    const INT_PTR result = gwdlg_modalw(owner, IDD_DSGDLG_PANEL, dsgdlg_panel_proc);
    locwnd_set_rowmove_handler(nullptr);
    if (module.tooltip != nullptr)
        DestroyWindow(module.tooltip);
    module = Module{};
    return result == 1 ? 0 : -1;
}

int16_t dsgdlg_panel_opener(dsgdlg_statetype* state, HWND owner)
{
    return static_cast<int16_t>(dsgdlg_panel_open(state, owner));
}
