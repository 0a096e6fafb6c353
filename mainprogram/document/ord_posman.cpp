/*
 * Lets the user add, rename, delete and reorder the positions of a document, working on a copy
 * until OK. ord_posman_begin makes the copy, command turns the manager dialog's buttons into calls
 * of ord_posman_new, ord_posman_delete and ord_posman_move, and ord_posman_apply copies the result
 * back. ord_posman_end must follow in either case to release the copy. The field active is an
 * index into the copy's positions, separate from the list selection, and OK is accepted only while
 * it is in range.
 */
#include "ord_posman.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "app_dialogs.h"
#include "app_mainwnd.h"
#include "gwdlg.h"
#include "gwlbhdr.h"
#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "ord_document.h"
#include "ord_prices.h"
#include "ord_row.h"

namespace ord_posman_detail {

// Points into the array's own block, so fetch it anew after an append or delete instead of keeping
// it.
ord_positiontype* stored(ord_posmantype* pm)
{
    return static_cast<ord_positiontype*>(pm->doc.positions.items);
}

// The working copy's current position follows the active one when it can.
void sync(ord_posmantype* pm)
{
    if (pm->active >= 0 && pm->active < pm->doc.positions.count)
        ord_pos_select(&pm->doc, pm->active);
    else
        ord_pos_refresh(&pm->doc);
}

// Either reference being filled is enough for ord_posman_can_move to refuse any reordering.
bool references_set(const ord_documenttype* doc)
{
    return doc->header.extref1563[0] || doc->header.extref1564[0];
}

// Lives on the stack of ord_position_manager for as long as the modal dialog runs; pm is borrowed.
struct dialogtype {
    ord_posmantype* pm;
    // Set while command runs, since the dialogs it opens pump messages and a nested command could
    // change the array under it.
    bool busy;
};

// index counts from 0 and serves only for the code shown (index 2 shows as P3); pos->name supplies
// the initial text and receives the new one on OK.
struct namedialogtype {
    int32_t index;
    ord_positiontype* pos;
};

// Turns LB_ERR into -1, the value for "nothing selected" that enable, command and
// ord_posman_can_move test for.
int32_t selection(HWND dlg)
{
    const LRESULT sel = SendDlgItemMessageW(dlg, 101, LB_GETCURSEL, 0, 0);
    return sel == LB_ERR ? -1 : static_cast<int32_t>(sel);
}

// Rebuilds the list from the working copy. The result of selection is used directly as a position
// index, so list entries must stay in array order and the list box must not sort. A negative
// select leaves nothing selected.
void fill(HWND dlg, ord_posmantype* pm, int32_t select)
{
    SendDlgItemMessageW(dlg, 101, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < pm->doc.positions.count; ++i) {
        wchar_t name[64] = L"";
        MultiByteToWideChar(CP_ACP, 0, stored(pm)[i].name, -1, name, 64);
        wchar_t item[128];
        // The active position is marked with "> ": with active 1, the second entry begins "> P2",
        // followed by the field separator and the name.
        std::swprintf(item, 128, L"%lsP%d%lc%ls", i == pm->active ? L"> " : L"   ", i + 1,
                      static_cast<wint_t>(GW_LBHDR_FIELD_SEP), name);
        SendDlgItemMessageW(dlg, 101, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    if (select >= 0)
        SendDlgItemMessageW(dlg, 101, LB_SETCURSEL, select, 0);
}

void enable(HWND dlg, ord_posmantype* pm)
{
    const int32_t sel = selection(dlg);
    EnableWindow(GetDlgItem(dlg, 201), pm->doc.positions.count < ORD_MAX_MANAGED_POSITIONS);
    EnableWindow(GetDlgItem(dlg, 202), sel >= 0);
    EnableWindow(GetDlgItem(dlg, 203), sel >= 0);
    // sel may be -1 here; ord_posman_can_move refuses negative indexes before it looks up any
    // limits.
    EnableWindow(GetDlgItem(dlg, 204), ord_posman_can_move(pm, sel, -1));
    EnableWindow(GetDlgItem(dlg, 205), ord_posman_can_move(pm, sel, 1));
    EnableWindow(GetDlgItem(dlg, 200), sel >= 0);
}

// Carries out one button or a double-click against the selection read at the start. Actions that
// change the list refill it, and the closing enable call adjusts the buttons to the new state.
void command(HWND dlg, ord_posmantype* pm, int id, int notify)
{
    const int32_t sel = selection(dlg);
    if ((id == 200 || (id == 101 && notify == LBN_DBLCLK)) && sel >= 0) {
        pm->active = sel;
        fill(dlg, pm, sel);
        EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
        // Posted, not sent: busy is still set at this point, and manager_proc would swallow an
        // IDOK that arrived before command returned.
        if (id == 101)
            PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    } else if (id == 201 && pm->doc.positions.count < ORD_MAX_MANAGED_POSITIONS) {
        // A scratch position that only carries the proposed name through the dialog.
        // ord_posman_new builds its own from that name, so this one is released whether or not the
        // user confirms.
        ord_positiontype pos;
        ord_pos_init(&pos);
        ord_pos_name(pm->doc.positions.count, pos.name, sizeof pos.name);
        if (ord_position_name_dlg(dlg, &pm->doc, pm->doc.positions.count, &pos) == 0) {
            ord_posman_new(pm, pos.name);
            fill(dlg, pm, pm->doc.positions.count - 1);
        }
        ord_pos_release(&pos);
    } else if (id == 202 && sel >= 0) {
        // The name dialog writes straight into the working copy's position, so a confirmed name
        // needs no further storing.
        if (ord_position_name_dlg(dlg, &pm->doc, sel, &stored(pm)[sel]) == 0) {
            sync(pm);
            fill(dlg, pm, sel);
        }
    } else if (id == 203 && sel >= 0) {
        char prompt[200] = "";
        qlg_copy_def(prompt, 2768, sizeof prompt, "Delete position");
        std::string question = std::string(prompt) + "\r\n";
        char line[80];
        std::snprintf(line, sizeof line, "P%d %s", sel + 1, stored(pm)[sel].name);
        question += line;
        question += " ?";
        // ord_posman_delete returns the index to select next, which fill takes as it is.
        if (gwmsg_okcancel(dlg, question.c_str()) == IDOK)
            fill(dlg, pm, ord_posman_delete(pm, sel));
    } else if ((id == 204 || id == 205) && sel >= 0) {
        const int32_t moved = ord_posman_move(pm, sel, id == 204 ? -1 : 1);
        if (moved >= 0)
            fill(dlg, pm, moved);
    }
    enable(dlg, pm);
}

INT_PTR CALLBACK manager_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<dialogtype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<dialogtype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        qlg_setdlgname_wsz(dlg, 2762);
        app_dlg_item_text(dlg, 31, 2764, "POSITIONS");
        const char* labels[6] = {"Set active", "New...", "Rename...", "Delete", "Move up", "Move down"};
        // The order of labels is fixed by the control ids 200 to 205 and the text numbers 2770 to
        // 2775, which run in parallel.
        for (int i = 0; i < 6; ++i)
            app_dlg_item_text(dlg, 200 + i, 2770 + i, labels[i]);
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        wchar_t title[200] = L"";
        qlg_copy_wsz_def(title, 2766, sizeof title, "Nmb|Name");
        const uint8_t weights[2] = {10, 40};
        gwLBheader_init(dlg, 102, title, weights, 2);
        gwwnd_center_at_cursor(dlg);
        // Without a valid active position nothing is preselected, and OK stays disabled until one
        // is set active.
        const bool valid = d->pm->active >= 0 && d->pm->active < d->pm->doc.positions.count;
        fill(dlg, d->pm, valid ? d->pm->active : -1);
        EnableWindow(GetDlgItem(dlg, IDOK), valid);
        enable(dlg, d->pm);
        return TRUE;
    }
    case WM_MEASUREITEM:
        // Can arrive before WM_INITDIALOG, so it must not rely on d.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = HIWORD(GetDialogBaseUnits()) + 2;
        return TRUE;
    case WM_DRAWITEM:
        gwLBheader_drawitem(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_COMMAND: {
        if (!d || d->busy)
            return TRUE;
        const int id = LOWORD(wp);
        if (id == IDOK) {
            // Checked here as well as by the button's state, because a double-click posts IDOK
            // without going through the button.
            if (d->pm->active >= 0 && d->pm->active < d->pm->doc.positions.count)
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        // Selection changes and other list notifications only update the buttons; a double-click
        // goes on to command.
        if (id == 101 && HIWORD(wp) != LBN_DBLCLK) {
            enable(dlg, d->pm);
            return TRUE;
        }
        d->busy = true;
        command(dlg, d->pm, id, HIWORD(wp));
        d->busy = false;
        return TRUE;
    }
    default:
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK name_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* n = reinterpret_cast<namedialogtype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        n = reinterpret_cast<namedialogtype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        qlg_setdlgname_wsz(dlg, 2752);
        app_dlg_item_text(dlg, 41, 2754, "Code:");
        app_dlg_item_text(dlg, 42, 2756, "Description:");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        char code[16];
        std::snprintf(code, sizeof code, "P%d", n->index + 1);
        SetDlgItemTextA(dlg, 100, code);
        gwdlg_set_text_limit(dlg, 102, n->pos->name, static_cast<int>(sizeof n->pos->name));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            // The only place that writes the name, so cancelling leaves the position as it was.
            gwdlg_get_text(dlg, 102, n->pos->name, static_cast<int>(sizeof n->pos->name));
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace ord_posman_detail

// Fills pm with a deep working copy whose active position starts as the source's current one.
// Changes to it do not reach the source before ord_posman_apply.
void ord_posman_begin(ord_posmantype* pm, const ord_documenttype* source)
{
    ord_init(&pm->doc);
    ord_copy(&pm->doc, source);
    pm->active = source->curpos;
    ord_posman_detail::sync(pm);
}

void ord_posman_end(ord_posmantype* pm)
{
    ord_release(&pm->doc);
}

// Appends an empty position; a null name counts as empty. Returns -1 at ORD_MAX_MANAGED_POSITIONS,
// else the result of the append. The active index stays where it was.
int ord_posman_new(ord_posmantype* pm, const char* name)
{
    if (pm->doc.positions.count >= ORD_MAX_MANAGED_POSITIONS)
        return -1;
    ord_positiontype pos;
    ord_pos_init(&pos);
    std::snprintf(pos.name, sizeof pos.name, "%s", name ? name : "");
    const int rc = ord_pos_append(&pm->doc, &pos);
    ord_pos_release(&pos);
    ord_posman_detail::sync(pm);
    return rc;
}

// Returns the index to select afterwards, or -1 for a bad index. Row numbers, prices and price
// flags are brought up to date after the removal, since they are worked out over the remaining
// positions.
int32_t ord_posman_delete(ord_posmantype* pm, int32_t index)
{
    const int32_t count = pm->doc.positions.count;
    if (index < 0 || index >= count)
        return -1;
    ord_positiontype* all = ord_posman_detail::stored(pm);
    if (count == 1) {
        // The last remaining position is emptied instead of removed, so the document keeps at
        // least one.
        ord_pos_clear(&all[0]);
    } else {
        // Must come before gwarray_delete, after which the same index means the following
        // position.
        ord_pos_release(&all[index]);
        gwarray_delete(&pm->doc.positions, index);
        if (pm->active >= pm->doc.positions.count)
            pm->active = pm->doc.positions.count - 1;
    }
    ord_posman_detail::sync(pm);
    ord_clear_row_numbers_from(&pm->doc, index);
    ord_recalc_all_prices(&pm->doc);
    ord_doc_price_flags(&pm->doc);
    // Of three positions, deleting index 1 returns 1, now the former third; deleting index 2
    // returns 1, the new last one.
    return index < pm->doc.positions.count ? index : pm->doc.positions.count - 1;
}

// A negative direction means up, otherwise down. The limits come from ord_pos_move_limits, and a
// failure there counts as not movable.
bool ord_posman_can_move(const ord_posmantype* pm, int32_t index, int direction)
{
    int32_t lowest = 0, highest = 0;
    if (index < 0 || ord_posman_detail::references_set(&pm->doc)
        || ord_pos_move_limits(&pm->doc, index, &lowest, &highest) != 0)
        return false;
    return direction < 0 ? index > lowest : index < highest;
}

// Swaps the position with its neighbour and returns its new index, or -1 when the move is not
// allowed.
int32_t ord_posman_move(ord_posmantype* pm, int32_t index, int direction)
{
    if (!ord_posman_can_move(pm, index, direction))
        return -1;
    const int32_t other = index + (direction < 0 ? -1 : 1);
    ord_positiontype* all = ord_posman_detail::stored(pm);
    // Whole structures are exchanged, so each position's rows go with it and nothing is allocated
    // or released.
    const ord_positiontype t = all[index];
    all[index] = all[other];
    all[other] = t;
    // The active mark stays with its position: if index 1 moves down while active is 2, active
    // becomes 1.
    if (pm->active == index)
        pm->active = other;
    else if (pm->active == other)
        pm->active = index;
    ord_posman_detail::sync(pm);
    return other;
}

// Returns -1 and leaves target untouched when no valid position is active.
int ord_posman_apply(ord_posmantype* pm, ord_documenttype* target)
{
    if (pm->active < 0 || pm->active >= pm->doc.positions.count)
        return -1;
    // Selected before copying, so that target receives the active position as its current one.
    ord_pos_select(&pm->doc, pm->active);
    ord_copy(target, &pm->doc);
    // These texts quote the position's name, which may have changed in the manager.
    if (target->postextmode == 1)
        ord_refresh_pos_texts(target);
    return 0;
}

// Returns 0 once the document has been replaced and marked modified, -1 when the dialog is
// cancelled or cannot be opened. The working copy is released on both paths.
int ord_position_manager(HWND owner, ord_documenttype* doc)
{
    ord_posmantype pm;
    ord_posman_begin(&pm, doc);
    ord_posman_detail::dialogtype d = {&pm, false};
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(290), owner,
                                       ord_posman_detail::manager_proc, reinterpret_cast<LPARAM>(&d));
    int result = -1;
    if (rc == IDOK && ord_posman_apply(&pm, doc) == 0) {
        ord_set_modified();
        result = 0;
    }
    ord_posman_end(&pm);
    return result;
}

// Returns 0 with the new name in pos->name, or -1 with pos unchanged when cancelled.
int ord_position_name_dlg(HWND owner, ord_documenttype*, int32_t index, ord_positiontype* pos)
{
    ord_posman_detail::namedialogtype n = {index, pos};
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(220), owner,
                                       ord_posman_detail::name_proc, reinterpret_cast<LPARAM>(&n));
    return rc == IDOK ? 0 : -1;
}
