// The panel design dialog (209).
#include "dialogs/panels/dsgdlg_panel.h"

#include <commctrl.h>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/panels/dsgdlg_panel_commands.h"
#include "dialogs/panels/dsgdlg_panel_shared.h"
#include "dialogs/panels/dsgdlg_panel_split.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace dsgdlg_panel_detail {

// Drives the dialog of one room's panels by giving a table of hooks to the shared panel message
// code. Opening stores the caller's state, init fills the controls from it and runs the first
// calculation, and later edits, tab changes and row moves lead back to the same calculation. That
// calculation reads the controls into the state, checks them, works out the capacity and writes
// the results back to the controls. The state is reached through dsgdlg_panel_common, so
// dsgdlg_panel_open has to store it before any hook runs.
enum {
    kUnitDp = 11,
    kUnitMassflow = 13,
    kUnitTemp = 20,
    kUnitPower = 22,
    kPanelPower = 163,
    kFirstResult = 152,
    kLastResult = 167,
    kCoefficient = 325,
    kTab = 320,
    kVelda = 242,
    kEtoGroup = 63,
    kAbsorption = 504,
};

// Handles of the one open dialog. They are shared by the whole file, so two of these dialogs
// cannot run at the same time; dsgdlg_panel_open resets them before and after the run.
struct Module {
    HWND tab = nullptr;
    HWND tooltip = nullptr;
};
Module module;

dsgdlg_statetype& st()
{
    return *dsgdlg_panel_common.state;
}

// Outlet temperature and mass flow are a pair: the user gives one and the other is a result. With
// massflow_given set, the outlet field is the one that is computed.
int computed_water_field()
{
    return st().values.massflow_given ? DSGDLG_PANEL_OUTLET_ID : DSGDLG_PANEL_MASSFLOW_ID;
}

void clear_results(HWND dlg)
{
    for (int id = kFirstResult; id <= kLastResult; ++id)
        dsgdlg_panel_show(dlg, id, L"-");
    SetDlgItemTextW(dlg, computed_water_field(), L"-");
}

int panels()
{
    return layout_count_devices(&st().layout);
}

// Keeps the computed field of the water pair closed to typing. The two tests compare with 0 and 1,
// so exactly one field opens as long as massflow_given holds one of these values.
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
    dsgdlg_panel_refresh_preview(dlg);
    recalc(dlg);
}

void set_texts(HWND dlg)
{
    // Pairs of control id and text id. The count passed on is half the array length, so an entry
    // has to be added as a whole pair.
    static const int32_t kTexts[] = {
        53,  20306, 57,  20313, 58,  20314, 113, 20318, 74,  20324, 321, 20326, 322, 20420, 97,  20334,
        323, 23856, 324, 23858, 100, 20332, 114, 20332, 106, 20326, 80,  20335, 90,  20360, 91,  20362,
        92,  20364, 93,  20366, 95,  23852, 96,  23854, 333, 23848, 334, 23850, 127, 23914, 55,  20368,
        331, 20370, 332, 20372, 54, 20308, 203, 20380, 1,   2001,  2,   2002,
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

// The order matters: the pattern and row/column lists are filled before the selection is read
// back, and the layout is updated before panels() counts for the group lists. The first
// calculation comes last because it reads nearly all of these controls.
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
    // The selection is read back from the lists so that the state agrees with what is shown. If
    // the read fails, the state keeps its earlier columns and rows.
    if (dsgdlg_get_rowcol(dlg, s.pattern, &columns, &rows) == 0) {
        s.columns = static_cast<uint16_t>(columns);
        s.rows = static_cast<uint16_t>(rows);
        s.layout.inc = columns;
        s.layout.inr = rows;
    }
    dsgdlg_panel_fill_group_combos(dlg, panels());
    module.tab = GetDlgItem(dlg, kTab);
    dsgdlg_insert_tab_text(module.tab, 0, 20414, "Location");
    // A negative view mode selects the first tab.
    TabCtrl_SetCurSel(module.tab, s.view_mode > 0 ? s.view_mode : 0);
    if (!dsg_st.eto_beam)
        dsgdlg_destroy_items(dlg, kEtoGroup, kVelda, 0);
    locwnd_set_rowmove_handler(row_moved);
    dsgdlg_panel_refresh_preview(dlg);
    clear_results(dlg);
    dsgdlg_panel_update_results(dlg, 0, 1);
}

// Id 504 lies between the ranges on purpose of the test: 502 and 505 are edits, 504 is not.
bool is_edit(int id)
{
    return id == 501 || id == 502 || (id >= 505 && id <= 515) || id == DSGDLG_PANEL_INLET_ID ||
           id == DSGDLG_PANEL_MASSFLOW_ID || id == DSGDLG_PANEL_OUTLET_ID || id == DSGDLG_HEIGHT_ID;
}

// The commands that are the dialog's own: the edits.
void command(HWND dlg, int id, int code)
{
    if (is_edit(id) && code == EN_CHANGE) {
        clear_results(dlg);
        // Restarting the timer at every change puts the calculation off until typing pauses. The
        // results were cleared first, so old numbers do not stand beside new input meanwhile.
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
    }
}

void notify(HWND dlg, const NMHDR* header)
{
    if (header->idFrom != kTab || header->code != TCN_SELCHANGE)
        return;
    // The recalculation follows at once, so a pending one from an edit is dropped.
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    st().view_mode = static_cast<int16_t>(TabCtrl_GetCurSel(module.tab));
    recalc(dlg);
}

int water_panels()
{
    return panels();
}

// The entries are matched by position to dsgdlg_panelhookstype. The null entry is the slider hook,
// which this dialog does not use.
const dsgdlg_panelhookstype kHooks = {init,      command, enable_controls,          notify,        nullptr,
                                      dsgdlg_panel_update_results, dsgdlg_panel_check_fields, clear_results,
                                      water_panels, kCoefficient};

} // namespace dsgdlg_panel_detail

// Values are stored in the state as they pass, so a refusal further down leaves the earlier ones
// already changed. The first refusal ends the check and its control id is returned.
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
    // Zero or a negative pattern means no usable selection; the state then keeps the last one.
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
    // The groups are read with the panel count, so the columns and rows have to be in the layout
    // first.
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
    // An empty layout ends here, which also keeps the division by the panel count below away from
    // zero.
    if (n < 1)
        return -1;
    dsg_capacitytype cap{};
    if (const int code = dsgdlg_panel_capacity(dialog, &cap))
        return code;
    // The capacity is per panel. With 6 panels of 150 W the room gets 900 W, and the division
    // further down shows 150 W for one panel again.
    const float total = n * cap.group[1].water;
    locwnd_set_data(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), &s);
    dsgdlg_panel_show_totals(dialog, total, &cap, n);
    dsgdlg_panel_show_value(dialog, kPanelPower, kUnitPower, total / n);
    return dsgdlg_panel_finish_results(dialog, &cap, n);
}

INT_PTR CALLBACK dsgdlg_panel_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return dsgdlg_panel_messages(&dsgdlg_panel_detail::kHooks, dialog, msg, wp, lp);
}

int dsgdlg_panel_open(dsgdlg_statetype* state, HWND owner)
{
    using namespace dsgdlg_panel_detail;
    // Starts without handles from an earlier run. The address of the tooltip handle goes to the
    // run call before init has filled it in.
    module = Module{};
    dsgdlg_panel_common_open(state);
    const int result = dsgdlg_panel_run(owner, IDD_DSGDLG_PANEL, dsgdlg_panel_proc, &module.tooltip);
    module = Module{};
    return result;
}

int16_t dsgdlg_panel_opener(dsgdlg_statetype* state, HWND owner)
{
    return static_cast<int16_t>(dsgdlg_panel_open(state, owner));
}
