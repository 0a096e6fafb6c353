// The message handling both panel dialogs share.
#include "dialogs/panels/dsgdlg_panel_commands.h"

#include <commctrl.h>

#include <cwchar>

#include "coil/coil_panel.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/dsgdlg_tabpage.h"
#include "dialogs/panels/dsgdlg_panel_shared.h"
#include "dialogs/panels/dsgdlg_panel_split.h"
#include "entry/dsg_state.h"
#include "eto/eto_manager.h"
#include "gwdlg.h"
#include "gwext/gwstatic.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace dsgdlg_panel_commands_detail {

enum {
    kUpdate = 203,
    kVelda = 242,
    kSaveRoom = 520,
    kRestoreRoom = 521,
};

dsgdlg_statetype& st()
{
    return *dsgdlg_panel_common.state;
}

// Set by dsgdlg_panel_messages for each message that passes the busy test and read by the helpers
// below. They may only run while a message is being handled, since there is no null check before
// the hooks are called.
const dsgdlg_panelhookstype* active = nullptr;

void recalc(HWND dlg)
{
    active->update_results(dlg, 0, 2);
}

// Drops the unused argument so that the active dialog's recalculation fits the room page record.
int update_level(HWND dlg, int level)
{
    return active->update_results(dlg, 0, level);
}

// One record serves both dialogs, because update_level looks up the active hooks when it is called
// and not when the record is built.
const dsgdlg_roompagetype& room_page()
{
    static const dsgdlg_roompagetype page = {dsgdlg_panel_room_fill, dsgdlg_panel_room_check, update_level};
    return page;
}

void clear(HWND dlg)
{
    if (active->clear_results != nullptr)
        active->clear_results(dlg);
}

// After a new split: the panel groups, the results and the preview.
void split_changed(HWND dlg)
{
    dsgdlg_panel_take_split(dlg, &st());
    recalc(dlg);
    dsgdlg_panel_refresh_preview(dlg);
}

void focus_field(HWND dlg, int id)
{
    // Selecting from 0 to -1 marks the whole text, so the next key typed replaces the refused
    // value.
    SendDlgItemMessageW(dlg, id, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dlg, id));
}

// OK: the fields, then the capacity and the water pressure when there is
// water; a refused field gets the focus, a pressure out of its side's
// range (negative) none.
void ok_command(HWND dlg)
{
    // The hook returns 0 or the id of the refused field; the capacity is only computed from fields
    // that passed.
    int refused = active->check_fields(dlg, 2);
    if (refused == 0 && active->water_panels() > 0) {
        dsg_capacitytype cap{};
        const int code = dsgdlg_panel_capacity(dlg, &cap);
        // A negative code has already been reported by dsgdlg_panel_capacity and names no field,
        // so the dialog stays open and the focus stays where it is.
        if (code < 0)
            return;
        refused = code;
        // The pressure check itself returns -1; here it becomes the id of the water field the user
        // fills in, which then gets the focus.
        if (refused == 0 && dsgdlg_panel_pressure_check(dlg, cap.dp) != 0)
            refused = dsgdlg_panel_water_field(&st());
    }
    if (refused > 0)
        focus_field(dlg, refused);
    // 1 is the result dsgdlg_panel_run turns into 0; Cancel ends with 2, which becomes -1.
    if (refused == 0)
        EndDialog(dlg, 1);
}

// 1 when the command is one both dialogs handle alike.
bool shared_command(HWND dlg, int id, int code)
{
    dsgdlg_statetype& s = st();
    dsg_valuestype& v = s.values;
    const bool selection = code == CBN_SELCHANGE;
    switch (id) {
    case IDOK:
        // A pending edit timer would start a recalculation of its own; the commands that act at
        // once stop it first.
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        ok_command(dlg);
        return true;
    case IDCANCEL:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        EndDialog(dlg, 2);
        return true;
    case DSGDLG_PATTERN_ID:
        // Other notifications of the combo still count as handled, so they do not reach the
        // dialog's own command hook.
        if (!selection)
            return true;
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        clear(dlg);
        dsgdlg_fill_pattern_combo(dlg, &s, dsg_st.accessory_code, dsgdlg_get_pattern(dlg, &s));
        dsgdlg_clear_offsets(&s);
        dsgdlg_fill_rowcol_combos(dlg, &s, 1);
        recalc(dlg);
        dsgdlg_panel_refresh_preview(dlg);
        return true;
    case DSGDLG_COLUMNS_ID:
    case DSGDLG_ROWS_ID:
        if (!selection)
            return true;
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        clear(dlg);
        dsgdlg_clear_offsets(&s);
        dsgdlg_read_pattern_counts(dlg, &s);
        // The counts go into the layout before the devices are counted, and the group combos come
        // after that, because their content depends on how many panels carry water. The groups are
        // then read back from the refilled combo before the split is taken.
        s.layout.inc = static_cast<int16_t>(s.columns);
        s.layout.inr = static_cast<int16_t>(s.rows);
        layout_count_devices(&s.layout);
        dsgdlg_panel_fill_group_combos(dlg, active->water_panels());
        dsgdlg_panel_read_groups(dlg, &s, active->water_panels());
        split_changed(dlg);
        return true;
    case DSGDLG_PANEL_GROUPS_ID:
        if (selection) {
            dsgdlg_panel_read_groups(dlg, &s, active->water_panels());
            // The possible splits depend on the group count just read, so this combo is refilled
            // before its selection is taken.
            dsgdlg_panel_fill_splits(dlg, &s, active->water_panels());
            split_changed(dlg);
        }
        return true;
    case DSGDLG_PANEL_SPLITS_ID:
        if (selection)
            split_changed(dlg);
        return true;
    case kUpdate:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        recalc(dlg);
        return true;
    case kVelda:
        eto_velda_manager_open(dlg);
        return true;
    case DSGDLG_PANEL_OUTLET_MODE_ID:
    case DSGDLG_PANEL_MASSFLOW_MODE_ID: {
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        const uint8_t mode = id == DSGDLG_PANEL_MASSFLOW_MODE_ID ? 1 : 0;
        // A click on the button that is already chosen changes nothing, so the fields are not
        // converted a second time.
        if (mode != v.massflow_given) {
            // The new mode must be stored before the switch: dsgdlg_panel_water_switch reads it to
            // know which field holds the old input and which one to compute.
            v.massflow_given = mode;
            dsgdlg_panel_water_switch(dlg, v.section_count);
            recalc(dlg);
        }
        return true;
    }
    case 323:
    case 324: {
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        // Button 323 stands for connection 1 and 324 for connection 2, as dsgdlg_panel_show_water
        // shows them.
        const int16_t mode = id == 323 ? 1 : 2;
        if (mode != v.panel_connection) {
            v.panel_connection = mode;
            recalc(dlg);
        }
        return true;
    }
    case 331:
    case 332:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        // Button 331 gives 0 and 332 gives 1. The results are recalculated only in the ETO beam
        // case.
        s.layout.ivp = static_cast<int16_t>(id - 331);
        CheckRadioButton(dlg, 331, 332, id);
        if (dsg_st.eto_beam)
            recalc(dlg);
        return true;
    case DSGDLG_PANEL_CEILING_ID:
    case DSGDLG_PANEL_EXPOSED_ID:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        dsgdlg_panel_install_kind_command(dlg, id);
        recalc(dlg);
        return true;
    case kSaveRoom:
        dsgdlg_save_default_room(dlg, &s, &room_page());
        return true;
    case kRestoreRoom:
        dsgdlg_restore_default_room(dlg, &s, &room_page());
        return true;
    default:
        break;
    }
    // The id of the coefficient box differs by dialog and is known only at run time, so it cannot
    // be a case label.
    if (id != active->coefficient_id)
        return false;
    KillTimer(dlg, DSGDLG_EDIT_TIMER);
    // The stored flag is flipped, not read from the box, so box and flag must start out equal;
    // dsgdlg_panel_show_water sets the box from the flag.
    v.panel_by_range = v.panel_by_range ? 0 : 1;
    recalc(dlg);
    return true;
}

} // namespace dsgdlg_panel_commands_detail

void dsgdlg_panel_refresh_preview(HWND dialog)
{
    dsgdlg_displ_update_preview(GetDlgItem(dialog, DSGDLG_PREVIEW_ID), dsgdlg_panel_common.state);
}

void dsgdlg_panel_fill_group_combos(HWND dialog, int panels)
{
    dsgdlg_panel_fill_groups(dialog, dsgdlg_panel_common.state, panels);
    dsgdlg_panel_fill_splits(dialog, dsgdlg_panel_common.state, panels);
}

void dsgdlg_panel_show(HWND dialog, int id, const wchar_t* text)
{
    // GWSTATIC controls take their text through their own routine. An id the dialog does not have
    // is passed over, so shared code may show values that only one dialog has a field for.
    if (gwstatic_get_item(dialog, id) != nullptr)
        gwstatic_set_textw(dialog, id, text);
    else if (GetDlgItem(dialog, id) != nullptr)
        SetDlgItemTextW(dialog, id, text);
}

void dsgdlg_panel_show_value(HWND dialog, int id, int property, float value)
{
    wchar_t text[64];
    unit_set_wsz(text, 64, property, value, 0);
    dsgdlg_panel_show(dialog, id, text);
}

INT_PTR dsgdlg_panel_messages(const dsgdlg_panelhookstype* hooks, HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // The return value is the background brush, which a dialog procedure hands back directly for
    // this message.
    if (msg == WM_CTLCOLORSTATIC)
        return dsgdlg_tabpage_ctlcolor(dialog, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    using namespace dsgdlg_panel_commands_detail;
    int& busy = dsgdlg_panel_common.busy;
    // Filling fields and combos sends notifications back into this procedure while a handler still
    // runs. They are swallowed here, otherwise each write could start another recalculation.
    // WM_NOTIFY gets FALSE, the others TRUE.
    if ((msg == WM_COMMAND || msg == WM_TIMER || msg == WM_NOTIFY || msg == WM_HSCROLL) && busy)
        return msg == WM_NOTIFY ? FALSE : TRUE;
    active = hooks;
    switch (msg) {
    case WM_INITDIALOG: {
        DsgDlgBusy hold(busy);
        hooks->init(dialog);
        hooks->enable(dialog);
        return TRUE;
    }
    case WM_COMMAND: {
        DsgDlgBusy hold(busy);
        if (!shared_command(dialog, LOWORD(wp), HIWORD(wp)))
            hooks->command(dialog, LOWORD(wp), HIWORD(wp));
        // EndDialog does not destroy the window at once, so enable still runs after OK or Cancel;
        // the test covers a window that is already gone.
        if (IsWindow(dialog))
            hooks->enable(dialog);
        return TRUE;
    }
    case WM_HSCROLL: {
        const int code = LOWORD(wp);
        // TB_THUMBPOSITION is left out; the end of a drag arrives as TB_ENDTRACK.
        const bool moved = code == TB_LINEUP || code == TB_LINEDOWN || code == TB_PAGEUP || code == TB_PAGEDOWN ||
                           code == TB_THUMBTRACK || code == TB_ENDTRACK;
        if (moved && hooks->slider != nullptr) {
            DsgDlgBusy hold(busy);
            hooks->slider(dialog, reinterpret_cast<HWND>(lp));
        }
        return TRUE;
    }
    case WM_NOTIFY: {
        DsgDlgBusy hold(busy);
        hooks->notify(dialog, reinterpret_cast<const NMHDR*>(lp));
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

void dsgdlg_panel_show_totals(HWND dialog, float total, const dsg_capacitytype* result, int water)
{
    const dsgdlg_statetype& s = *dsgdlg_panel_common.state;
    // Case 0 is compared with the cooling power, every other case with the heating power.
    const float required = dsg_st.opcase == 0 ? s.room.rpc : s.room.rph;
    dsgdlg_panel_show_value(dialog, 158, 22, total);
    // Red needs a real shortfall: 1150 against a required 1200 is red, exactly 1200 is black.
    gwstatic_set_color(dialog, 158, required > total ? DSGDLG_COLOR_ERROR : RGB(0, 0, 0));
    if (water < 1)
        return;
    dsgdlg_panel_show_value(dialog, 164, 13, result->massflow);
    dsgdlg_panel_show_value(dialog, 167, 20, result->t_water_out[1]);
    dsgdlg_panel_show_value(dialog, 166, 11, result->dp / 1000.0f);
    // Only the water value that was not given is written, so the user's own input stays as typed.
    // The result's mass flow is for one group: 3 groups at 0.05 give 0.15 in the field, while 164
    // shows 0.05.
    if (s.values.massflow_given)
        unit_set_edit(dialog, DSGDLG_PANEL_OUTLET_ID, 186, 20, result->t_water_out[1]);
    else
        unit_set_edit(dialog, DSGDLG_PANEL_MASSFLOW_ID, 185, 13, s.values.section_count * result->massflow);
}

int dsgdlg_panel_finish_results(HWND dialog, const dsg_capacitytype* result, int water)
{
    dsgdlg_statetype& s = *dsgdlg_panel_common.state;
    wchar_t ratio[32];
    std::swprintf(ratio, 32, L"%.2f", coil_last_value());
    dsgdlg_panel_show(dialog, 159, ratio);
    dsgdlg_panel_warnings(dialog, result);
    // The warnings are already shown when the pressure is checked; a refused pressure leaves out
    // the ETO recalculation.
    if (water > 0 && dsgdlg_panel_pressure_check(dialog, result->dp) != 0)
        return dsgdlg_panel_water_field(&s);
    // The product's operating range is not checked: the panel capacity
    // leaves the value the check compares with the room temperature at 0.
    if (dsg_st.eto_beam)
        dsgdlg_recalc_design(dialog, &s);
    return 0;
}

int dsgdlg_panel_run(HWND owner, int resource, DLGPROC proc, HWND* tooltip)
{
    const INT_PTR result = gwdlg_modalw(owner, resource, proc);
    // The handler and the tooltip belong to the dialog that has just closed. The caller's handle
    // is set to null so that it does not keep a destroyed window.
    locwnd_set_rowmove_handler(nullptr);
    if (*tooltip != nullptr)
        DestroyWindow(*tooltip);
    *tooltip = nullptr;
    return result == 1 ? 0 : -1;
}
