// The engineer view's popups and the dispatch of the commands they send.
#include "engview_popup.h"

#include <algorithm>

#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_statusbar.h"
#include "app_util.h"
#include "psel_product.h"
#include "engview_export.h"
#include "engview_perfdoc.h"
#include "engview_rows.h"
#include "engview_settings.h"
#include "engview_shell.h"
#include "engview_view.h"
#include "listwnd/qlw.h"
#include "ord_dialogs.h"
#include "ord_document.h"
#include "ord_list.h"
#include "ord_posman.h"

namespace engview_popup_detail {

// The lists have one record more than there are rows, so an index at or past rows.size() means
// that empty record. An empty selection gives false.
bool last_selected(const std::vector<engview_rowtype>& rows, const engview_selectiontype& sel)
{
    for (size_t r : sel.records)
        if (r >= rows.size())
            return true;
    return false;
}

void separator(HMENU menu)
{
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

// Points at the view's own rows and columns instead of copying them, so the commands work on the
// live data.
engview_targettype target(HWND owner)
{
    return {owner, &engview().rows(), engview().kind(), &engview().columns(), ord_document()};
}

// Rows built again with CHECK, both lists read anew, the status bar.
void refill(HWND owner)
{
    engview_refill(owner);
    app_update_statusbar(owner);
}

} // namespace engview_popup_detail

engview_popupstatetype engview_popup_state(const std::vector<engview_rowtype>& rows, int kind,
                                           const engview_selectiontype& sel, const engview_columntype* column,
                                           bool copied, bool pasted)
{
    // All items start disabled. heating, changeover, optimiseheating and editcolumn stay so unless
    // a condition below turns them on.
    engview_popupstatetype s = {};
    const size_t n = sel.records.size();
    const bool last = engview_popup_detail::last_selected(rows, sel);
    bool mains = false;
    int subkinds = 0;
    for (size_t r : sel.records) {
        // The empty last record counts as a main row, so it gets the full popup, where inserting
        // and pasting are possible.
        if (r >= rows.size() || rows[r].subkind == 0)
            mains = true;
        else
            subkinds |= 1 << (rows[r].subkind - 1);
    }
    // Dampers keep their own popup whatever is selected. For beams, a selection with sub rows
    // only, or with nothing, gets the sub row popup.
    s.menu = kind == ENGVIEW_DAMPERS ? ENGVIEW_POPUP_DAMPERS : mains ? ENGVIEW_POPUP_BEAMS : ENGVIEW_POPUP_SUBROWS;
    s.rowitems = kind != ENGVIEW_DAMPERS || mains;
    // Insert and paste accept the empty last record, while performance, copy and delete need real
    // rows.
    s.insert = n == 1;
    s.performance = n == 1 && !last;
    s.copy = s.del = n >= 1 && !last;
    s.paste = copied && n == 1;
    s.undo = pasted;
    // These are also set for an empty selection, but neither the sub row popup it gets for beams
    // nor the damper popup offers them.
    s.optimise = s.lock = !last;
    // Heating is optimised only where a row has heating designed: on a
    // cooling-only row the design module refuses it with a warning.
    for (size_t r : sel.records) {
        // A sub row is judged by its main row. Taking over s.optimise instead of plain true keeps
        // the item disabled when the empty last record is selected too.
        const int32_t main = engview_main_of(rows, r);
        if (main >= 0 && rows[static_cast<size_t>(main)].block.beamrows[0].heatflag1 > 0)
            s.optimiseheating = s.optimise;
    }
    s.cooling = n == 1 && !last;
    if (s.cooling) {
        size_t main = sel.records[0];
        // Walks up from a sub row to its main row: with the main row at 4 and sub rows at 5 and 6,
        // a selected 6 ends at 4. The test for 0 keeps the index from wrapping.
        while (main > 0 && rows[main].subkind != 0)
            --main;
        const engview_rowtype& row = rows[main];
        // notchangeover decides between the two items, so they are not enabled together, and each
        // also needs a method in its own slot.
        s.heating = row.notchangeover && row.slot[ENGVIEW_SLOT_HEATING] >= 0;
        s.changeover = !row.notchangeover && row.slot[ENGVIEW_SLOT_CHANGEOVER] >= 0;
    }
    // A column can be edited when it has a key for the kind of row selected: key[0] for main rows,
    // key[1] or key[2] for sub rows. The bit values 1 and 2 equal the sub kinds and serve directly
    // as the index; a mix of both gives 3, for which no single key fits, and the item stays
    // disabled. With nothing selected it is enabled whatever the column.
    if (s.menu != ENGVIEW_POPUP_SUBROWS)
        s.editcolumn = column && column->key[0][0] && !last;
    else if (n == 0)
        s.editcolumn = true;
    else if (subkinds == 1 || subkinds == 2)
        s.editcolumn = column && column->key[subkinds][0] && !last;
    return s;
}

// Diagrams ask for at least one main row because engview_performance_parts passes over sub rows; a
// selection of sub rows alone can still be exported as text.
void engview_export_state(const std::vector<engview_rowtype>& rows, const engview_selectiontype& sel, bool* exportRows,
                          bool* diagrams)
{
    bool mains = false;
    for (size_t r : sel.records)
        if (r < rows.size() && rows[r].subkind == 0)
            mains = true;
    *exportRows = !sel.records.empty() && !engview_popup_detail::last_selected(rows, sel);
    *diagrams = *exportRows && mains;
}

HMENU engview_list_menu(const engview_popupstatetype& s, const engview_rowtype* row)
{
    namespace d = engview_popup_detail;
    HMENU menu = CreatePopupMenu();
    if (s.menu == ENGVIEW_POPUP_SUBROWS) {
        app_popup_add(menu, 9218, 502, s.editcolumn, "Edit column...");
        return menu;
    }
    if (s.rowitems) {
        HMENU tabs = CreatePopupMenu();
        // Each method title gets command 700 plus its index, so the fourth one sends 703. The
        // limit of 30 keeps the numbers within 700 to 729, the range engview_command accepts.
        if (row && row->slot[ENGVIEW_SLOT_TAB] >= 0)
            for (int i = 0; i < row->nmethods && i < 30; ++i)
                AppendMenuW(tabs, MF_STRING, static_cast<UINT_PTR>(700 + i), row->methods[i].title);
        app_popup_add_submenu(menu, 9204, tabs, s.performance && GetMenuItemCount(tabs) > 0, "Performance");
        d::separator(menu);
        app_popup_add(menu, 1302, 516, s.insert, "Insert product...");
        d::separator(menu);
        app_popup_add(menu, 1308, 511, s.copy, "Copy");
        app_popup_add(menu, 1310, 512, s.paste, "Paste");
        app_popup_add(menu, 1312, 513, s.paste, "Paste multiple...");
        app_popup_add(menu, 1313, 514, s.undo, "Undo last paste");
        d::separator(menu);
        app_popup_add(menu, 1318, 515, s.del, "Delete");
        d::separator(menu);
    }
    // The damper popup has a single design item. It sends 507 like the cooling item of the beams,
    // so both end in ENGVIEW_SLOT_COOLING.
    if (s.menu == ENGVIEW_POPUP_DAMPERS) {
        app_popup_add(menu, 9211, 507, s.cooling, "Edit design data...");
    } else {
        app_popup_add(menu, 9206, 505, s.optimise, "Optimize cooling...");
        app_popup_add(menu, 9208, 506, s.optimiseheating, "Optimize heating...");
        d::separator(menu);
        app_popup_add(menu, 9210, 507, s.cooling, "Edit cooling design data...");
        app_popup_add(menu, 9212, 508, s.heating, "Edit heating design data...");
        app_popup_add(menu, 9213, 526, s.changeover, "Edit heating changeover design data...");
        d::separator(menu);
        app_popup_add(menu, 9214, 521, s.lock, "Lock cooling+heating airflows");
        app_popup_add(menu, 9216, 522, s.lock, "Unlock cooling+heating airflows");
    }
    d::separator(menu);
    app_popup_add(menu, 9218, 502, s.editcolumn, "Edit column...");
    return menu;
}

engview_selectiontype engview_list_selection()
{
    engview_selectiontype sel;
    HWND list = engview().list(false);
    if (!list)
        return sel;
    // One more than the rows, so that the empty last record can be selected as well; users of the
    // selection must check each index against rows.size().
    const size_t records = engview().rows().size() + 1;
    for (size_t r = 0; r < records; ++r)
        if (qlw_rec_is_selected(list, static_cast<int32_t>(r)) == 1)
            sel.records.push_back(r);
    // The current record is kept apart from the selected ones; engview_performance_tab works from
    // it.
    sel.current = qlw_get_current_rec(list);
    return sel;
}

void engview_command(HWND owner, int command, int column)
{
    namespace d = engview_popup_detail;
    // Target and selection are taken once, before the command runs, so a command sees the
    // selection as it was when chosen. The button menus pass column -1, meaning no column.
    const engview_targettype t = d::target(owner);
    const engview_selectiontype sel = engview_list_selection();
    switch (command) {
    case 103:
    case 502: engview_edit_column(t, sel, column); break;
    case 503: engview_export_clipboard(owner, sel); break;
    case 504: engview_settings_dialog(owner); break;
    case 509: engview_performance_document(owner, sel); break;
    case 505: engview_optimise(t, sel, "OPTC"); break;
    case 506: engview_optimise(t, sel, "OPTH"); break;
    case 507: engview_edit_design(t, sel, ENGVIEW_SLOT_COOLING); break;
    case 508: engview_edit_design(t, sel, ENGVIEW_SLOT_HEATING); break;
    case 526: engview_edit_design(t, sel, ENGVIEW_SLOT_CHANGEOVER); break;
    case 511: engview_copy(t, sel); break;
    case 512: engview_paste(t, sel, 1); break;
    case 513: {
        // A result of 0 or less from the dialog pastes nothing.
        const int copies = ord_copies_dialog(owner);
        if (copies > 0)
            engview_paste(t, sel, copies);
        break;
    }
    case 514: engview_undo_paste(t); break;
    case 515: engview_delete(t, sel); break;
    case 516: engview_insert(t, sel); break;
    case 518:
        ord_pos_prev(ord_document());
        // The refill has to come after the step to the other position, so that the lists are built
        // from the new one.
        d::refill(owner);
        break;
    case 519:
        ord_pos_next(ord_document());
        d::refill(owner);
        break;
    case 520:
        // Only a result of 0 rebuilds the lists; otherwise they stay as they are.
        if (ord_position_manager(owner, ord_document()) == 0)
            d::refill(owner);
        break;
    case 521: engview_lock(t, sel, "BSWLC"); break;
    case 522: engview_lock(t, sel, "BSWU"); break;
    case 531: engview_switch_kind(owner, ENGVIEW_BEAMS); break;
    case 532: engview_switch_kind(owner, ENGVIEW_DAMPERS); break;
    default:
        // The difference is the method's index in the row, as engview_list_menu numbered it: 703
        // opens method 3.
        if (command >= 700 && command <= 729)
            engview_performance_tab(owner, t, sel, command - 700);
        break;
    }
}

int engview_performance_tab(HWND owner, const engview_targettype& t, const engview_selectiontype& sel, int n)
{
    // A current sub row leads to its main row, whose methods are used. Without a current record,
    // or without a main row for it, nothing opens.
    const int32_t main = sel.current >= 0 ? engview_main_of(*t.rows, static_cast<size_t>(sel.current)) : -1;
    if (main < 0)
        return -1;
    const engview_rowtype& row = (*t.rows)[static_cast<size_t>(main)];
    if (row.slot[ENGVIEW_SLOT_TAB] < 0 || row.nmethods <= 0 || n >= row.nmethods)
        return -1;
    int32_t pos = -1, index = -1;
    // The row is looked up in the document again by its identity. It must also lie in the current
    // position, since only the index is passed on to open the product.
    if (ord_find_row(t.doc, row.identity, &pos, &index) != 0 || pos != t.doc->curpos) {
        app_msgbox(owner, 1938, "Illegal Tav row id!");
        return -1;
    }
    if (ordlist_show_product(owner, t.doc, index) != 0)
        return -1;
    psel_producttype& product = psel_product();
    // The opened product gets the row's method list, so that n counts the same entries as the
    // "Performance" submenu.
    product.methods.count = row.nmethods;
    std::copy(row.methods, row.methods + row.nmethods, product.methods.entries);
    app_tab_state().cursidetab = row.slot[ENGVIEW_SLOT_TAB];
    app_view_method(owner, n);
    return 0;
}

void engview_button_menu(HWND owner, int command)
{
    namespace d = engview_popup_detail;
    // The Position popup comes ready-made from the order list; the two others are built below.
    if (command == 402) {
        const int chosen = app_popup_track(owner, ordlist_button_menu(402));
        if (chosen > 0)
            engview_command(owner, chosen, -1);
        return;
    }
    HMENU menu = CreatePopupMenu();
    if (command == 405) {
        const int kind = engview().kind();
        app_popup_add(menu, 9376, 531, 1, "Beams");
        app_popup_add(menu, 9378, 532, 1, "VAV dampers");
        CheckMenuRadioItem(menu, 531, 532, kind == ENGVIEW_DAMPERS ? 532 : 531, MF_BYCOMMAND);
        d::separator(menu);
        app_popup_add(menu, 9220, 504, 1, "View settings...");
    } else {
        bool rows = false, diagrams = false;
        engview_export_state(engview().rows(), engview_list_selection(), &rows, &diagrams);
        app_popup_add(menu, 9222, 503, rows, "Export to clipboard");
        d::separator(menu);
        app_popup_add(menu, 9224, 509, diagrams, "Create performance diagrams...");
        // Greyed items say why they are: they work on the chosen rows.
        if (!rows) {
            d::separator(menu);
            // Command 0 is never run, as only a result above 0 is passed on.
            app_popup_add(menu, 9225, 0, 0, "Choose rows in the list on the left to export them");
        }
    }
    const int chosen = app_popup_track(owner, menu);
    if (chosen > 0)
        engview_command(owner, chosen, -1);
}

void engview_list_popup(HWND owner, int column)
{
    const engview_columnsettype& set = engview().columns();
    // A column outside the set becomes null, which disables "Edit column..." as soon as a record
    // is selected.
    const engview_columntype* col = column >= 0 && column < set.columns ? &set.column[column] : nullptr;
    const engview_popupstatetype state =
        engview_popup_state(engview().rows(), engview().kind(), engview_list_selection(), col, engview_copied_rows() > 0,
                            engview_pasted_rows(ord_document()) > 0);
    const engview_selectiontype sel = engview_list_selection();
    // The submenu of methods needs one definite row, so with several records selected, or none, no
    // row is passed.
    const int32_t main = sel.records.size() == 1 ? engview_main_of(engview().rows(), sel.records[0]) : -1;
    const engview_rowtype* row = main >= 0 ? &engview().rows()[static_cast<size_t>(main)] : nullptr;
    const int chosen = app_popup_track(owner, engview_list_menu(state, row));
    if (chosen > 0)
        engview_command(owner, chosen, column);
}
