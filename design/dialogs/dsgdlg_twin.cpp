// The two-chamber beam design dialog (204): opening, filling, compaction,
// enabling and commands. What it shares with dialog 201 is 201's; the
// recalculation is in dsgdlg_twincalc.cpp and dsgdlg_beamcalc.cpp.
#include "dialogs/dsgdlg_twin.h"

#include <commctrl.h>

#include <cwchar>
#include <vector>

#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "units/qa_units.h"

namespace dsgdlg_twin_detail {

// The two kTwinUnit values are unit numbers for unit_set_edit, the others control ids. The
// recalculation in dsgdlg_twincalc.cpp has its own copies of the units and of 301 to 304, so a
// change here must be made there too.
enum {
    kTwinUnitTemp = 20,
    kTwinUnitPower = 22,
    kTwinTab = 320,
    kTwinAirflow2 = 301,
    kTwinSupply2 = 302,
    kTwinPressure2 = 303,
    kTwinDrop2 = 304,
    kTwinCriteria = 60,
};

// The state is the beam dialog's own, so the routines shared with 201 read and write the same
// values as the code here.
dsgdlg_statetype& twin_state()
{
    return dsgdlg_beam_state();
}

void twin_recalc(HWND dlg)
{
    dsgdlg_beam_aq_update_results(dlg, 0, 2);
}

void twin_texts(HWND dlg)
{
    // Pairs of control id and text number; the 6 passed below counts pairs, not array elements.
    const int32_t texts[] = {65, 20448, 66, 20449, 130, 20320, 132, 20402, 133, 20356, 64, 20322};
    qlg_set_dlgitem_wtxts(dlg, texts, 6);
    if (dsg_st.eto_beam) {
        qlg_setdlgitemname_wsz_def(dlg, 63, 23870, "ETO TOOLS");
        qlg_setdlgitemname_wsz_def(dlg, 240, 23872, "&Set limits...");
        qlg_setdlgitemname_wsz_def(dlg, 241, 23874, "&Jet calc...");
        qlg_setdlgitemname_wsz_def(dlg, 242, 23876, "#&Velda...");
    }
    const int32_t room[] = {59,  20632, 78,  20610, 79,  20612, 71,  20614, 76,  20616, 77,  20618,
                            84,  20619, 85,  20622, 141, 20624, 86,  20626, 89,  20628, 144, 20630,
                            190, 20626, 192, 20628, 169, 20630, 147, 20620, 520, 20634, 521, 20636,
                            61,  20609, 504, 20640, 149, 20627, 150, 20627, 30,  20629, 31,  20629};
    // The pair count follows from the array: 48 numbers make 24 pairs. The texts for 149 and 150
    // are set even outside ETO mode, where twin_close_near_rows destroys those labels later.
    qlg_set_dlgitem_wtxts(dlg, room, static_cast<int>(sizeof room / sizeof room[0] / 2));
    dsgdlg_room_group_texts(dlg);
}

// Both cases at once: cooling and heating room temperature, humidity,
// required power and, in ETO mode, near-ceiling temperature.
void twin_fill_room_page(HWND dlg)
{
    dsgdlg_beam_fill_room_cases(dlg);
    const dsg_roomdatatype& r = twin_state().room;
    if (dsg_st.eto_beam) {
        // The room data keeps the near-ceiling temperature as a difference from the room
        // temperature, but the page shows the sum: 24 with a difference of 1.5 appears as 25.5.
        // dsgdlg_beam_aq_read_room_page subtracts it again.
        unit_set_edit(dlg, 516, 250, kTwinUnitTemp, r.rts + r.rds);
        unit_set_edit(dlg, 517, 251, kTwinUnitTemp, r.rtw + r.rdw);
    }
    SetDlgItemTextW(dlg, DSGDLG_DEW_POINT2_ID, L"-");
}

void twin_init_chamber2(HWND dlg)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    dsg_valuestype& v = twin_state().values;
    // Without an airflow range the second chamber carries no air: its airflow is zeroed and the
    // field disabled. dsgdlg_beam_aq_enable_controls leaves the field alone in that case, so this
    // setting is not undone there.
    if (b.airflow2_min < 0.01f && b.airflow2_max < 0.01f) {
        v.qv2 = 0.0f;
        gwdlg_enable(dlg, kTwinAirflow2, 0);
    }
    // A stored mode other than 0, 2 or 3 has no case in the reading, search and clearing switches,
    // so it becomes the airflow mode before the first recalculation.
    if (v.mode2 != DSGDLG_TWIN_MODE_PRESSURE && v.mode2 != DSGDLG_TWIN_MODE_DROP)
        v.mode2 = DSGDLG_TWIN_MODE_AIRFLOW;
    unit_set_edit(dlg, kTwinAirflow2, 230, 12, v.qv2);
    unit_set_edit(dlg, kTwinPressure2, 231, 10, v.chamber2);
    unit_set_edit(dlg, kTwinDrop2, 232, 10, v.oppressure2);
    unit_set_edit(dlg, kTwinSupply2, 234, kTwinUnitTemp, v.supply2);
    // The radio's id is 130 plus the mode, so mode 3 checks 133; twin_command turns the id back
    // into the mode the same way.
    CheckRadioButton(dlg, 130, 133, 130 + v.mode2);
}

void twin_init_tabs(HWND dlg)
{
    dsgdlg_insert_tab_text(GetDlgItem(dlg, kTwinTab), 0, 20414, "Location");
    TabCtrl_SetCurSel(GetDlgItem(dlg, kTwinTab), 0);
    // The labels and fields are siblings of the tab control, not its children, so it goes to the
    // bottom of the window order to lie behind them.
    SetWindowPos(GetDlgItem(dlg, kTwinTab), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    twin_state().view_mode = 0;
    dsgdlg_beam_select_tab(dlg, 0);
}

// An item's rectangle in the dialog's client coordinates, which SetWindowPos expects for a child
// window; the rectangle is mapped as two points.
RECT twin_rect(HWND dlg, HWND item)
{
    RECT r{};
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Outside ETO mode the room page loses its two near-ceiling rows: what lies
// between them moves up one row, what lies below the second two rows, and
// the criteria group shrinks by two rows.
void twin_close_near_rows(HWND dlg, int rh)
{
    // Both tops are measured before the rows are destroyed, because they decide below how far each
    // control moves. A negative top for either row leaves the page as it is.
    const int cooling = dsgdlg_beam_top_of(dlg, 516), heating = dsgdlg_beam_top_of(dlg, 517);
    if (cooling < 0 || heating < 0)
        return;
    dsgdlg_destroy_items(dlg, 149, 516, 250);
    dsgdlg_destroy_items(dlg, 150, 517, 251);
    const RECT column = twin_rect(dlg, GetDlgItem(dlg, kTwinCriteria));
    // The children are gathered first and moved afterwards, so the walk along the window chain is
    // finished before any window is touched.
    std::vector<HWND> items;
    for (HWND c = GetWindow(dlg, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        items.push_back(c);
    for (HWND c : items) {
        const RECT r = twin_rect(dlg, c);
        // Controls reaching outside the left and right edges of the criteria group belong to other
        // columns and stay put; the group itself is shrunk at the end instead of moved.
        if (r.left < column.left || r.right > column.right || GetDlgCtrlID(c) == kTwinCriteria)
            continue;
        // With the cooling row at 100, the heating row at 120 and a row height of 20, a control at
        // 110 moves to 90 and one at 140 moves to 100.
        const int dy = r.top > heating ? 2 * rh : r.top > cooling ? rh : 0;
        if (dy > 0)
            SetWindowPos(c, nullptr, r.left, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    dsgdlg_grow_item(dlg, -2 * rh, kTwinCriteria);
}

void twin_compact(HWND dlg)
{
    dsgdlg_beamtype& b = dsgdlg_beam;
    // The row height is the distance between two neighbouring labels, so it follows the dialog's
    // actual scaling. It must be taken before rows are removed, as must the band gap below, which
    // dsgdlg_beam_close_band needs at the end.
    b.row_height = dsgdlg_beam_top_of(dlg, 123) - dsgdlg_beam_top_of(dlg, 122);
    const RECT induction = twin_rect(dlg, GetDlgItem(dlg, 56));
    b.group_gap = induction.bottom - induction.top + 4;
    const int gap = dsgdlg_beam_band_gap(dlg);
    const int rh = b.row_height;
    if (!b.has_aq) {
        const int aq[] = {129, 170, 176};
        dsgdlg_beam_remove_rows(dlg, aq, 3, rh);
    }
    if (twin_state().values.qez_sides <= 0) {
        const int induction_row[] = {56, 115, 401, 116, 402};
        dsgdlg_beam_remove_rows(dlg, induction_row, 5, b.group_gap);
    }
    if (b.boost < 0) {
        const RECT boost = twin_rect(dlg, GetDlgItem(dlg, 62));
        const int boost_row[] = {62, 119, 405};
        dsgdlg_beam_remove_rows(dlg, boost_row, 3, boost.bottom - boost.top + 4);
    }
    int extra = 0;
    if (!dsg_st.eto_beam) {
        const RECT eto = twin_rect(dlg, GetDlgItem(dlg, 63));
        const RECT status = twin_rect(dlg, GetDlgItem(dlg, 58));
        // How far the ETO group reaches below control 58: bottoms at 400 and 360 give 40. It is
        // measured while the group still exists, since the next calls destroy it and its buttons.
        extra = eto.bottom - status.bottom;
        dsgdlg_destroy_items(dlg, 63, 240, 241);
        dsgdlg_destroy_items(dlg, 242, 0, 0);
        twin_close_near_rows(dlg, rh);
    }
    dsgdlg_beam_close_band(dlg, gap, extra);
}

// The order matters: texts and values go in while every control still exists, and twin_compact
// then removes the unused ones. The second chamber's mode is settled before the first
// recalculation and the enabling, which both depend on it.
void twin_init(HWND dlg)
{
    twin_fill_room_page(dlg);
    dsgdlg_beam_init_main_page(dlg);
    twin_texts(dlg);
    twin_init_chamber2(dlg);
    dsgdlg_beam_init_combos(dlg);
    twin_init_tabs(dlg);
    twin_compact(dlg);
    dsgdlg_beam_watch_row_moves();
    dsgdlg_beam_refresh_preview(dlg, 0);
    dsgdlg_beam_clear_results(dlg);
    dsgdlg_beam_aq_update_results(dlg, 0, 1);
    dsgdlg_beam_aq_enable_controls(dlg);
}

int twin_room_update(HWND dlg, int level)
{
    return dsgdlg_beam_aq_update_results(dlg, 0, level);
}

// The three callbacks with which dsgdlg_beam_command fills, reads and recalculates this dialog's
// room page. The table is static, so the address passed on stays valid after the call.
const dsgdlg_roompagetype& twin_room_page()
{
    static const dsgdlg_roompagetype page = {twin_fill_room_page, dsgdlg_beam_aq_read_room_page, twin_room_update};
    return page;
}

void twin_command(HWND dlg, int id, int code)
{
    dsgdlg_statetype& s = twin_state();
    if (code == EN_CHANGE) {
        // Every edit, the room code and name included, asks for a new
        // recalculation.
        dsgdlg_beam_clear_results(dlg);
        // Each edit restarts the delay, so a burst of typing leads to one timer message after the
        // last keystroke rather than one for each character.
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        SetTimer(dlg, DSGDLG_EDIT_TIMER, DSGDLG_EDIT_DELAY_MS, nullptr);
        return;
    }
    switch (id) {
    case 130:
    case 132:
    case 133:
        KillTimer(dlg, DSGDLG_EDIT_TIMER);
        // Clicking the mode already chosen changes nothing. Otherwise 132 stores mode 2 and the
        // recalculation starts at once, without the edit delay.
        if (s.values.mode2 != id - 130) {
            CheckRadioButton(dlg, 130, 133, id);
            s.values.mode2 = static_cast<uint8_t>(id - 130);
            twin_recalc(dlg);
        }
        return;
    // These commands end here and do not reach dsgdlg_beam_command below.
    case 243:
    case 245:
    case 530:
    case 531:
    case 532:
        return;
    default:
        break;
    }
    // The room page of this dialog shows both cases at once.
    dsgdlg_beam_command(dlg, id, code, &twin_room_page());
}

} // namespace dsgdlg_twin_detail

void dsgdlg_beam_fill_room_cases(HWND dialog)
{
    using namespace dsgdlg_twin_detail;
    dsgdlg_beam_fill_room_sizes(dialog);
    const dsg_roomdatatype& r = twin_state().room;
    unit_set_edit(dialog, 510, 88, kTwinUnitTemp, r.rts);
    unit_set_edit(dialog, 513, 142, kTwinUnitTemp, r.rtw);
    wchar_t text[40];
    // Humidity is shown as a whole number, so 49.6 appears as 50, and a later reading of the page
    // takes the rounded value.
    std::swprintf(text, 40, L"%.0f", static_cast<double>(r.rrs));
    SetDlgItemTextW(dialog, 511, text);
    std::swprintf(text, 40, L"%.0f", static_cast<double>(r.rrw));
    SetDlgItemTextW(dialog, 514, text);
    unit_set_edit(dialog, 512, 145, kTwinUnitPower, r.rpc);
    unit_set_edit(dialog, 515, 146, kTwinUnitPower, r.rph);
    unit_set_static_label(dialog, DSGDLG_DEW_POINT_LABEL_ID, kTwinUnitTemp);
    unit_set_static_label(dialog, DSGDLG_DEW_POINT2_LABEL_ID, kTwinUnitTemp);
}

void dsgdlg_beam_aq_enable_controls(HWND dialog)
{
    using namespace dsgdlg_twin_detail;
    const dsgdlg_beamtype& b = dsgdlg_beam;
    const int mode2 = twin_state().values.mode2;
    // The beam dialog's enabling runs first, and the lines below then set the second chamber's
    // controls over it.
    dsgdlg_beam_enable_controls(dialog);
    gwdlg_enable(dialog, 516, 1);
    if (b.airflow2_min >= 0.01f || b.airflow2_max >= 0.01f)
        gwdlg_enable(dialog, kTwinAirflow2, mode2 == 0 || mode2 == 3);
    // A field is open where its value is an input of the mode: pressure in mode 2, and in mode 0
    // with AQ. This must agree with what dsgdlg_beam_aq_read_chamber2_inputs reads.
    gwdlg_enable(dialog, kTwinPressure2, mode2 == 2 || (mode2 == 0 && b.has_aq));
    gwdlg_enable(dialog, 133, b.has_aq || b.opening_adjustable);
    gwdlg_enable(dialog, kTwinDrop2, mode2 == 3);
}

INT_PTR CALLBACK dsgdlg_beam_aq_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // The dialog plugs its own opening, commands and enabling into the beam dialog's message
    // handling; the other five hooks are null.
    static const dsgdlg_beamhookstype hooks = {dsgdlg_twin_detail::twin_init, dsgdlg_twin_detail::twin_command,
                                               dsgdlg_beam_aq_enable_controls, nullptr, nullptr, nullptr, nullptr,
                                               nullptr};
    return dsgdlg_beam_messages(&hooks, dialog, msg, wp, lp);
}

int dsgdlg_beam_aq_dlg_open(dsgdlg_statetype* state, HWND owner)
{
    // The private block has to be prepared before the dialog opens, because twin_init already
    // reads it while the window is being set up.
    dsgdlg_beam_prepare(state, 1);
    return dsgdlg_beam_finish(state, gwdlg_modalw(owner, IDD_DSGDLG_BEAM_AQ, dsgdlg_beam_aq_dlgproc));
}

int16_t dsgdlg_beam_aq_opener(dsgdlg_statetype* state, HWND owner)
{
    return static_cast<int16_t>(dsgdlg_beam_aq_dlg_open(state, owner));
}
