/*
 * Runs the list window that shows the rows of the document's current position, and the column of
 * buttons beside it. The list asks ordlist_pos_list_cb for its contents and sends it commands;
 * choices from the row menu and the button menus go through the same callback, which hands them to
 * run_command. Commands work on ord_document() and then have the list redrawn from it, so the list
 * holds no rows of its own. One record more than there are rows is shown, the last being the
 * insertion point. Window handles, texts and sizes sit in one static state, whose texts must be
 * loaded before a layout is computed.
 */
#include "ord_list.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "app_codetext.h"
#include "app_mainwnd.h"
#include "app_language.h"
#include "app_menus.h"
#include "dxfexp_commands.h"
#include "app_settings.h"
#include "app_statusbar.h"
#include "app_util.h"
#include "cadexp_family.h"
#include "gwmsg.h"
#include "grp_glue.h"
#include "gwstate.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"
#include "ord_dialogs.h"
#include "ord_document.h"
#include "ord_list_ops.h"
#include "engview_popup.h"
#include "rowdraw_method.h"
#include "engview_shell.h"
#include "docs_multiproduct.h"
#include "ord_posman.h"
#include "ord_row.h"
#include "ord_rowdlg.h"
#include "ord_textdlg.h"
#include "spe_export.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_posheading.h"
#include "psel_search.h"
#include "varbuf/qa_varbuf.h"

namespace ord_list_detail {

// The buttons get the ids 401 to 404, which ordlist_button and ordlist_button_menu test as plain
// numbers, so a change here must be made there too. The two sizes count characters, terminator
// included.
enum { BUTTON_FIRST = 401, BUTTON_COUNT = 4, BUTTON_TEXT_SIZE = 20, TITLE_SIZE = 41 };

// Everything the list keeps between calls. A null list means that there is no window, and the
// functions test it before they touch one.
struct statetype {
    HWND list = nullptr;
    HWND buttons[BUTTON_COUNT] = {};
    HICON icon = nullptr;
    int left = 0, top = 0, width = 0, height = 0, buttonx = 0;
    // Offset of the whole area in the parent window; ordlist_layout adds it to the positions.
    int originx = 0, originy = 0;
    int buttonw = 0, buttonh = 0, rowheight = 0;
    // Indexed by column, then by heading line, upper line first.
    wchar_t titles[3][2][TITLE_SIZE] = {};
    wchar_t buttontexts[BUTTON_COUNT][BUTTON_TEXT_SIZE] = {};
    // True once load_texts has filled the texts and the sizes; ordlist_create loads them itself
    // when it is false.
    bool texts = false;
};

// Built on the first call, so it does not depend on the order in which static objects of the
// program are initialised.
statetype& state()
{
    static statetype s;
    return s;
}

void load_texts()
{
    statetype& s = state();
    const int numbers[3] = {1111, 1115, 1122};
    const char* defaults[3] = {"Pos|Item", "Configuration", "Pieces"};
    for (int i = 0; i < 3; ++i)
        qlg_copy_columns_wsz_def(s.titles[i][0], s.titles[i][1], numbers[i], sizeof s.titles[i][0], defaults[i]);
    const int bnumbers[BUTTON_COUNT] = {1152, 1153, 1154, 1164};
    const char* bdefaults[BUTTON_COUNT] = {"Order|info...", "Position", "Insert", "Export"};
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        qlg_copy_wsz_def(s.buttontexts[i], bnumbers[i], sizeof s.buttontexts[i], bdefaults[i]);
        // A bar in a language text marks a line break: "Order|info..." becomes two lines, which
        // the BS_MULTILINE button style can show.
        for (wchar_t* c = s.buttontexts[i]; *c; ++c)
            if (*c == L'|')
                *c = L'\n';
    }
    // Sizes follow the base units. With units of 8 by 16 a button is 64 wide and 32 high, and a
    // row is 32 high, room for its two text lines.
    int16_t bx = 0, by = 0;
    app_base_units(&bx, &by);
    s.buttonw = 8 * bx;
    s.buttonh = 2 * by;
    s.rowheight = 2 * by;
    s.texts = true;
}

// Returns the language text as a string, so that callers can append to it and need not keep a
// buffer.
std::string text(int number, const char* defaultText)
{
    char buffer[400] = "";
    qlg_copy_def(buffer, number, sizeof buffer, defaultText);
    return buffer;
}

// The lock message when the document's functions are locked: true then.
bool refused_locked(HWND owner)
{
    if (!ord_document()->settings.locked)
        return false;
    gwmsg_info(owner, text(1214, "Functionality is locked in this document").c_str());
    return true;
}

// As records count from 0, this number is also the record of the insertion point.
int32_t row_count()
{
    return ord_document()->cur.rows.count;
}

// The selected real rows of the current position, ascending.
std::vector<int32_t> selected_rows()
{
    std::vector<int32_t> rows;
    HWND list = state().list;
    // The loop stops before the insertion point, so it is never among the results. Without a
    // window the result is empty.
    for (int32_t i = 0; list && i < row_count(); ++i)
        if (qlw_rec_is_selected(list, i) > 0)
            rows.push_back(i);
    return rows;
}

bool insertion_point_selected()
{
    return state().list && qlw_rec_is_selected(state().list, row_count()) > 0;
}

// The out buffer must hold QLW_CELLTEXTW_SIZE wide characters. A text that does not fit makes the
// conversion fail without a terminator, which is why the last place is always set to zero.
void set_cell(wchar_t* out, const char* narrow)
{
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, out, QLW_CELLTEXTW_SIZE);
    out[QLW_CELLTEXTW_SIZE - 1] = L'\0';
}

// Writes one of the two text lines of a cell. The insertion point and records out of range get an
// empty text, as does the second line of the quantity column.
void cell_text(int32_t record, int32_t column, bool second, wchar_t* out)
{
    ord_documenttype* doc = ord_document();
    out[0] = L'\0';
    if (record < 0 || record >= row_count())
        return;
    const ord_rowtype& r = ord_pos_rows(&doc->cur)[record];
    char line[QLW_CELLTEXT_SIZE] = "";
    // With curpos 2 and record 4 the first line reads "P3" and the second "5", both counted from
    // one.
    if (column == 0) {
        std::snprintf(line, sizeof line, "%d", second ? record + 1 : doc->curpos + 1);
        if (!second)
            std::snprintf(line, sizeof line, "P%d", doc->curpos + 1);
    } else if (column == 1 && !second) {
        // The separator appears only when the second code is there, so a lone first code has no
        // trailing comma.
        std::snprintf(line, sizeof line, "%s%s%s", r.code[0], r.code[1][0] ? ",  " : "", r.code[1]);
        ord_set_colour_param(line, sizeof line, r.colour);
    } else if (column == 1) {
        std::snprintf(line, sizeof line, "%s%s%s", r.code[2], r.code[2][0] && r.code[3][0] ? "," : "", r.code[3]);
        // An empty second line becomes a space, so the colour call below gets a text that is not
        // empty.
        if (!line[0])
            std::snprintf(line, sizeof line, " ");
        ord_set_colour_param(line, sizeof line, r.colour);
    } else if (column == 2 && !second) {
        std::snprintf(line, sizeof line, "%hd", r.quantity);
    }
    set_cell(out, line);
}

// For commands that alter the document. Where nothing but the view changes, as in change_position,
// ordlist_regen is called alone so that the document is not marked modified.
void regen_after_change()
{
    ord_set_modified();
    ordlist_regen();
}

// Edits a copy of the row and writes it back only when the dialog returns 0, so a cancelled dialog
// leaves the document as it was.
void edit_row(HWND owner)
{
    ord_documenttype* doc = ord_document();
    const int32_t d = ordlist_selected_row();
    // ordlist_selected_row can return the insertion point, which equals row_count() and has no row
    // to edit.
    if (d < 0 || d >= row_count())
        return;
    ord_rowtype row;
    if (ord_cur_get_row(doc, d, &row) != 0)
        return;
    // A local copy, so whatever the dialog does to pos does not reach doc->curpos.
    int32_t pos = doc->curpos;
    if (ord_row_dialog(owner, &pos, d, doc, &row, 0, 0, nullptr, 0) == 0) {
        ord_cur_set_row(doc, d, &row);
        psel_update_sub_rows(owner, doc, &row, 0);
        regen_after_change();
    }
    ord_row_release(&row);
}

void insert_row(HWND owner)
{
    // The new row goes before the selected one; with none or several selected it goes to the end.
    int32_t place = ordlist_selected_row();
    if (place < 0)
        place = row_count();
    if (ordlist_insert_product(owner, ord_document(), place, 0) == 0) {
        ordlist_regen();
        // The current record stays on the row that was pushed down: inserting at 1 makes the new
        // row 1 and the current record 2. The document is already marked modified by
        // ordlist_insert_product.
        qlw_set_current_rec(state().list, place + 1);
    }
}

// Asks up to two questions, and changes nothing before both are answered. Cancelling either one
// keeps the rows.
void delete_rows(HWND owner)
{
    ord_documenttype* doc = ord_document();
    const std::vector<int32_t> rows = selected_rows();
    if (rows.empty())
        return;
    std::string question = text(1202, "Delete selected rows ?");
    // One automatic row is enough to add the note, so the search stops at the first.
    for (int32_t i : rows)
        if (ordlist_row_is_automatic(&ord_pos_rows(&doc->cur)[i])) {
            question += "\r\n\r\n" + text(1242, "Automatic spare part and special colour rows will reset to default "
                                                 "state if their owners weren't deleted.");
            break;
        }
    if (gwmsg_okcancel(owner, question.c_str()) != IDOK)
        return;
    // Stays 1 when no selected row has sub products, as the second question is then not asked.
    int deleteSubs = 1;
    if (ordlist_rows_have_subs(doc, rows.data(), static_cast<int32_t>(rows.size()))) {
        const int answer = gwmsg_yesnocancel(
            owner, text(1204, "Selected products has subproducts\r\nDelete subproducts?").c_str());
        if (answer == IDCANCEL)
            return;
        deleteSubs = answer == IDYES ? 1 : 0;
    }
    if (ordlist_delete_rows(doc, rows.data(), static_cast<int32_t>(rows.size()), deleteSubs) > 0)
        ord_mark_modules_changed(doc, nullptr, 0);
    // The selection is kept by record number, and after the deletion those numbers belong to other
    // rows.
    qlw_unselect_all(state().list);
    regen_after_change();
}

// Marks the selected rows with one flag per row and hands the flags to ordlist_copy_rows. They are
// read again afterwards, so a row flagged during the copy is also shown as selected.
void copy_rows()
{
    ord_documenttype* doc = ord_document();
    std::vector<uint8_t> flags(row_count());
    for (int32_t i : selected_rows())
        flags[i] = 1;
    ordlist_copy_rows(doc, flags.data(), static_cast<int32_t>(flags.size()));
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            qlw_set_select(state().list, static_cast<int32_t>(i), 1);
}

// Needs exactly one selected record, the insertion point included, and something in the buffer;
// otherwise it does nothing. The room is checked for the whole paste before any question.
void paste_rows(HWND owner, int32_t copies)
{
    ord_documenttype* doc = ord_document();
    const int32_t selected = ordlist_selected_row();
    if (selected < 0 || ordlist_buffer_count() == 0)
        return;
    const int32_t place = ordlist_paste_place(doc, selected);
    // Three copies of a buffer of four rows need room for 12 rows.
    if (!ord_rows_fit(doc, place, copies * ordlist_buffer_count())) {
        app_msgbox(owner, 1224, "New rows won't fit here");
        return;
    }
    if (ordlist_buffer_has_outside_subs()
        && gwmsg_okcancel(owner, text(1210, "Note: Sub products in other positions\r\nwill be also copied").c_str())
               != IDOK)
        return;
    if (ordlist_paste_rows(doc, place, copies) == 0)
        regen_after_change();
}

void undo_paste(HWND owner)
{
    // Zero means that there is no paste to undo, and the user is then not asked.
    const int32_t rows = ordlist_undo_rows(ord_document());
    if (rows == 0)
        return;
    char count[32];
    std::snprintf(count, sizeof count, "(N = %d)", static_cast<int>(rows));
    const std::string question = text(1212, "Delete rows created by last paste?") + "\r\n" + count;
    if (gwmsg_okcancel(owner, question.c_str()) != IDOK)
        return;
    ordlist_undo_paste(ord_document());
    regen_after_change();
}

// The direction is -1 for up and 1 for down. A negative target means that nothing was moved, so
// neither the selection nor the modified mark is touched.
void move_row(int direction)
{
    const int32_t d = ordlist_selected_row();
    const int32_t target = ordlist_move_row(ord_document(), d, direction);
    if (target < 0)
        return;
    // The selection follows the row to its new number, so the same command can be repeated on it.
    qlw_unselect_all(state().list);
    qlw_set_current_rec(state().list, target);
    qlw_set_select(state().list, target, 1);
    // The new order is part of the document: without this it was lost on
    // exit without a question.
    regen_after_change();
}

// Moves all selected rows or none: a single automatic row refuses the whole selection. The user
// then picks a position between the limits that ordlist_move_target_range allows.
void move_to_position(HWND owner)
{
    ord_documenttype* doc = ord_document();
    const std::vector<int32_t> rows = selected_rows();
    if (rows.empty())
        return;
    for (int32_t i : rows)
        if (ordlist_row_is_automatic(&ord_pos_rows(&doc->cur)[i])) {
            app_msgbox(owner, 1208, "Color setup or automatic spare part cannot be moved to another position");
            return;
        }
    int32_t lowest = 0, highest = 0, target = -1;
    if (ordlist_move_target_range(doc, &lowest, &highest) != 0) {
        app_msgbox(owner, 1206, "Selected rows cannot be moved to another position");
        return;
    }
    target = ord_select_position_dlg(owner, lowest, highest, doc->curpos);
    // A negative answer means that no position was chosen.
    if (target < 0)
        return;
    // Filled in by the move, so the modules are marked as changed only when it reports that they
    // are.
    int modulesChanged = 0;
    if (ordlist_move_rows_to_position(doc, rows.data(), static_cast<int32_t>(rows.size()), target, &modulesChanged)
        != 0)
        return;
    if (modulesChanged)
        ord_mark_modules_changed(doc, nullptr, 0);
    qlw_unselect_all(state().list);
    regen_after_change();
}

void show_product(HWND owner)
{
    const int32_t d = ordlist_selected_row();
    if (d >= 0 && d < row_count())
        ordlist_show_product(owner, ord_document(), d);
}

// The panel group of the selected row opened on its flow pattern.
void panel_flow_pattern(HWND owner, int heating)
{
    const int32_t d = ordlist_selected_row();
    const int32_t pos = ord_document()->curpos;
    // The block is freed when this function returns, so its address must not be kept beyond the
    // call. The parent is set first, as the group is then loaded into the same block.
    auto block = std::make_unique<ombr_methoddatatype>();
    block->parent = owner;
    if (grp_panel_group_to_block(block.get(), pos, d) == 0)
        grp_panel_flow_pattern(owner, block.get(), pos, d, heating);
}

void export_row_drawing(HWND owner)
{
    ord_documenttype* doc = ord_document();
    const int32_t d = ordlist_selected_row();
    if (d >= 0 && d < row_count())
        dxfexp_rows(owner, &doc->cur, doc->curpos, d);
}

// The configuration is written straight into the row of the document, so the modified mark is set
// here when the call returns 0.
void drawing_config(HWND owner)
{
    const int32_t d = ordlist_selected_row();
    if (d >= 0 && d < row_count() && mlib_drawing_config(owner, &ord_pos_rows(&ord_document()->cur)[d]) == 0)
        ord_set_modified();
}

// Goes to the previous or next position, or opens the position manager for the remaining code.
// Copied rows with sub products in other positions are dropped first.
void change_position(HWND owner, int32_t code)
{
    if (ordlist_buffer_has_outside_subs())
        ordlist_clear_clipboard();
    ord_documenttype* doc = ord_document();
    if (code == ORDLIST_CMD_PREVPOS)
        ord_pos_prev(doc);
    else if (code == ORDLIST_CMD_NEXTPOS)
        ord_pos_next(doc);
    else
        ord_position_manager(owner, doc);
    // The selected record numbers belonged to the rows of the position just left.
    if (state().list)
        qlw_unselect_all(state().list);
    ordlist_regen();
}

// Names the commands that a locked document refuses. A new command that alters rows must be added
// here, or run_command will carry it out despite the lock. Copying, showing, exporting and
// stepping between positions stay available.
bool changes_rows(int32_t code)
{
    switch (code) {
    case QLW_DBLCLICK:
    case ORDLIST_CMD_INSERT:
    case ORDLIST_CMD_DELETE:
    case ORDLIST_CMD_EDIT:
    case ORDLIST_CMD_MOVEUP:
    case ORDLIST_CMD_MOVEDOWN:
    case ORDLIST_CMD_PASTE:
    case ORDLIST_CMD_PASTEMULTI:
    case ORDLIST_CMD_MOVEPOS:
    case ORDLIST_CMD_UNDO:
    case ORDLIST_CMD_POSMANAGER:
    case ORDLIST_CMD_BEAMGROUP:
    case ORDLIST_CMD_PANELCOOL:
    case ORDLIST_CMD_PANELHEAT:
    case ORDLIST_CMD_DRAWCONFIG:
        return true;
    default:
        return false;
    }
}

// The lock is tested once, before the switch, so the command functions below do not test it
// themselves.
void run_command(HWND owner, int32_t code)
{
    if (changes_rows(code) && refused_locked(owner))
        return;
    switch (code) {
    case QLW_DBLCLICK:
    case ORDLIST_CMD_EDIT: edit_row(owner); break;
    case ORDLIST_CMD_INSERT: insert_row(owner); break;
    case ORDLIST_CMD_DELETE: delete_rows(owner); break;
    case ORDLIST_CMD_SHOW: show_product(owner); break;
    case ORDLIST_CMD_MOVEUP: move_row(-1); break;
    case ORDLIST_CMD_MOVEDOWN: move_row(1); break;
    case ORDLIST_CMD_COPY: copy_rows(); break;
    case ORDLIST_CMD_PASTE: paste_rows(owner, 1); break;
    case ORDLIST_CMD_PASTEMULTI: {
        const int copies = ord_copies_dialog(owner);
        // Zero or less from the dialog pastes nothing.
        if (copies > 0)
            paste_rows(owner, copies);
        break;
    }
    case ORDLIST_CMD_MOVEPOS: move_to_position(owner); break;
    case ORDLIST_CMD_UNDO: undo_paste(owner); break;
    case ORDLIST_CMD_PREVPOS:
    case ORDLIST_CMD_NEXTPOS:
    case ORDLIST_CMD_POSMANAGER: change_position(owner, code); break;
    // The numbers 523 to 526 must agree with the entries that ordlist_button_menu adds in export
    // mode.
    case 523: cadexp_magicad_family(owner); break;
    case 524: cadexp_cads_family(owner); break;
    case 525: docs_general_export(owner); break;
    case 526: docs_multiproduct_diagram(owner); break;
    case ORDLIST_CMD_BEAMGROUP: grp_beam_group_edit(owner, ordlist_selected_row()); break;
    case ORDLIST_CMD_PANELCOOL: panel_flow_pattern(owner, 0); break;
    case ORDLIST_CMD_PANELHEAT: panel_flow_pattern(owner, 1); break;
    case ORDLIST_CMD_EXPORT: ordlist_export_rows(owner); break;
    case ORDLIST_CMD_ROWDXF: export_row_drawing(owner); break;
    case ORDLIST_CMD_DRAWCONFIG: drawing_config(owner); break;
    // Codes that the list sends but that are no command here are ignored.
    default: break;
    }
}

} // namespace ord_list_detail

// Resets the state and loads the texts again, since the reset also clears the sizes. Handles are
// forgotten and not destroyed, so this must run while no list window exists.
void ordlist_init()
{
    ord_list_detail::state() = ord_list_detail::statetype();
    ordlist_clear_clipboard();
    ordlist_load_texts();
}

void ordlist_release()
{
    ordlist_clear_clipboard();
}

// Buttons that already exist keep their old captions, because the texts are given to them in
// ordlist_create.
void ordlist_load_texts()
{
    ord_list_detail::load_texts();
}

void ordlist_focus()
{
    HWND list = ord_list_detail::state().list;
    if (list && GetFocus() != list)
        SetFocus(list);
}

// Draws a sunken frame of two one-pixel rings around the list, dark at the top and left and
// lighter at the right and bottom. The rings lie outside the list's rectangle, so the parent must
// leave that space free.
void ordlist_paint_frame(HDC dc)
{
    const ord_list_detail::statetype& s = ord_list_detail::state();
    if (!s.list)
        return;
    // The ring next to the list first, then the outer one.
    RECT r = {s.left - 1, s.top - 1, s.left + s.width, s.top + s.height};
    const int lightEdges[2] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
    HGDIOBJ old = SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
    for (int ring = 0; ring < 2; ++ring) {
        SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
        // LineTo leaves out its end point, hence the right + 1 to reach the corner. With left 10
        // and width 100, r.right is 110 and the line to 111 paints up to 110.
        MoveToEx(dc, r.left, r.bottom, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right + 1, r.top);
        SelectObject(dc, gwsyspen(lightEdges[ring]));
        // Starts one pixel lower, and the last line stops short of r.left, so both shared corners
        // keep the shadow colour.
        MoveToEx(dc, r.right, r.top + 1, nullptr);
        LineTo(dc, r.right, r.bottom);
        LineTo(dc, r.left, r.bottom);
        InflateRect(&r, 1, 1);
    }
    // The caller's pen goes back into the device context before it is used elsewhere.
    SelectObject(dc, old);
}

HWND ordlist_window()
{
    return ord_list_detail::state().list;
}

// Only stores the offset; it takes effect at the next ordlist_layout.
void ordlist_set_origin(int left, int top)
{
    ord_list_detail::state().originx = left;
    ord_list_detail::state().originy = top;
}

// Computes positions without moving a window. The width covers list, a gap of 6 and buttons: with
// width 400, origin 10 and buttons 64 wide, the list spans 10 to 340 and the buttons start at 346.
// The button size must be loaded by then, or it counts as 0.
void ordlist_layout(int width, int height)
{
    ord_list_detail::statetype& s = ord_list_detail::state();
    s.left = s.originx;
    s.top = s.originy;
    s.width = width - s.buttonw - 6;
    s.height = height;
    s.buttonx = width - s.buttonw + s.originx;
}

void ordlist_resize(int width, int height)
{
    ord_list_detail::statetype& s = ord_list_detail::state();
    ordlist_layout(width, height);
    if (!s.list)
        return;
    MoveWindow(s.list, s.left, s.top, s.width, s.height, TRUE);
    // Buttons are stacked with 5 pixels between them, by the same formula as in ordlist_create and
    // ordlist_buttons_height.
    for (int i = 0; i < ord_list_detail::BUTTON_COUNT; ++i)
        MoveWindow(s.buttons[i], s.buttonx, s.top + i * (s.buttonh + 5), s.buttonw, s.buttonh, TRUE);
}

// Gives the lower end of the button column in the parent's coordinates, plus 2 pixels. With top 0
// and buttons 32 high this is 3 * 37 + 32 + 2 = 145.
int ordlist_buttons_height()
{
    const ord_list_detail::statetype& s = ord_list_detail::state();
    return s.top + (ord_list_detail::BUTTON_COUNT - 1) * (s.buttonh + 5) + s.buttonh + 2;
}

// Creates the list and its buttons, or only resizes them when the list already exists. Returns
// null when the list cannot be created, and then no buttons are made.
HWND ordlist_create(HWND parent, int width, int height)
{
    ord_list_detail::statetype& s = ord_list_detail::state();
    if (s.list) {
        ordlist_resize(width, height);
        return s.list;
    }
    // Must come before the layout, which needs the button width that is computed together with the
    // texts.
    if (!s.texts)
        ordlist_load_texts();
    ordlist_layout(width, height);
    s.list = qlw_init_wc(parent, s.left, s.top, s.width, s.height, ordlist_pos_list_cb,
                         QLW_MULTISELECT | QLW_DOUBLEHEIGHT);
    if (!s.list)
        return nullptr;
    const int widths[3] = {8, 50, 5};
    for (int i = 0; i < 3; ++i)
        qlw_init_column_wc(s.list, widths[i], s.titles[i][0], s.titles[i][1], 0);
    qlw_set_rowheight(s.list, s.rowheight);
    qlw_start(s.list);
    // The buttons take the dialog font: the program's bold tab font does not
    // fit two lines of text (or an icon and a word) into a button.
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!s.icon)
        s.icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(11), IMAGE_ICON, 16, 16, 0));
    for (int i = 0; i < ord_list_detail::BUTTON_COUNT; ++i) {
        // For a child window the menu argument carries its id, so the presses arrive as 401 to
        // 404.
        s.buttons[i] = CreateWindowW(L"Button", s.buttontexts[i], WS_CHILD | WS_VISIBLE | BS_MULTILINE, s.buttonx,
                                     s.top + i * (s.buttonh + 5), s.buttonw, s.buttonh, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(ord_list_detail::BUTTON_FIRST + i)),
                                     GetModuleHandleW(nullptr), nullptr);
        SendMessageW(s.buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first button shows text alone; the others carry the icon as well.
        if (i > 0 && s.icon)
            SendMessageW(s.buttons[i], BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(s.icon));
    }
    SetFocus(s.list);
    ordlist_clear_clipboard();
    return s.list;
}

void ordlist_destroy()
{
    ord_list_detail::statetype& s = ord_list_detail::state();
    if (s.list)
        DestroyWindow(s.list);
    // Handles are nulled so that a second call does nothing and ordlist_create builds the windows
    // anew.
    s.list = nullptr;
    for (HWND& b : s.buttons) {
        if (b)
            DestroyWindow(b);
        b = nullptr;
    }
}

void ordlist_regen()
{
    if (ord_list_detail::state().list)
        qlw_regen(ord_list_detail::state().list, 0);
}

// Returns the single selected record, or -1 when none or several are selected. The insertion point
// comes back as row_count(), so callers that need a real row must check the upper limit too.
int32_t ordlist_selected_row()
{
    HWND list = ord_list_detail::state().list;
    if (!list || qlw_get_nmb_of_selected_recs(list) != 1)
        return -1;
    for (int32_t i = 0; i <= ord_list_detail::row_count(); ++i)
        if (qlw_rec_is_selected(list, i) > 0)
            return i;
    return -1;
}

// Answers the list's questions and runs its commands. Questions return at once, while commands go
// on to the end, where the focus and the status bar are put right.
int32_t ordlist_pos_list_cb(HWND list, int32_t code, int32_t record, int32_t column, void* buffer)
{
    // Codes above 544 empty the copy buffer before they are handled, so a command that needs the
    // copied rows must have a lower code.
    if (code > 544)
        ordlist_clear_clipboard();
    HWND owner = GetParent(list);
    switch (code) {
    // The extra record is the insertion point; with no rows at all the list still has this one.
    case QLW_GETNREC: return ord_list_detail::row_count() + 1;
    case QLW_GETTEXT:
    case QLW_GETTEXT2:
        ord_list_detail::cell_text(record, column, code == QLW_GETTEXT2, static_cast<wchar_t*>(buffer));
        return 0;
    // Rows and the insertion point get 0, records beyond them 1.
    case QLW_MAYSELECT: return record > ord_list_detail::row_count() ? 1 : 0;
    case QLW_GETTOOLTIP: {
        auto* out = static_cast<wchar_t*>(buffer);
        out[0] = L'\0';
        // Tips exist for the first column only; elsewhere the text is left empty and 1 is
        // returned.
        if (column != 0)
            return 1;
        return psel_pos_heading(owner, record, 0, out, QLW_TIPTEXTW_SIZE) == 0 ? 0 : 1;
    }
    case QLW_SEPARATOR: return 0;
    // The window is going away, so the handle is forgotten and later calls see that there is no
    // list.
    case QLW_DESTROY: ord_list_detail::state().list = nullptr; return 0;
    case QLW_RBUTTON:
        if (!ord_list_detail::refused_locked(owner)) {
            const int32_t chosen = app_popup_track(owner, ordlist_row_menu());
            // The choice re-enters this callback as if the list had sent it, so menu and keyboard
            // commands share one path, lock test included.
            if (chosen > 0)
                ordlist_pos_list_cb(list, chosen, record, column, nullptr);
        }
        break;
    default: ord_list_detail::run_command(owner, code); break;
    }
    // A dialog or menu may have taken the focus, and the list needs it back for its keys.
    if (GetFocus() != list)
        SetFocus(list);
    if (code == QLW_DBLCLICK || (code >= 501 && code <= 600))
        app_update_statusbar(owner);
    return 0;
}

// Builds the right-click menu, with ordlist_menu_state deciding which entries are enabled. Returns
// null when there is no list.
HMENU ordlist_row_menu()
{
    HWND list = ord_list_detail::state().list;
    if (!list)
        return nullptr;
    const int32_t n = qlw_get_nmb_of_selected_recs(list);
    const bool e = ord_list_detail::insertion_point_selected();
    int32_t d = ordlist_selected_row();
    // The insertion point is passed on as e, so d is reset to -1 and stands for a real row only.
    if (d >= ord_list_detail::row_count())
        d = -1;
    const ordlist_menustatetype m = ordlist_menu_state(ord_document(), n, e, d);
    HMENU menu = CreatePopupMenu();
    app_popup_add(menu, 1302, ORDLIST_CMD_INSERT, m.insert, "Insert product...");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    app_popup_add(menu, 1308, ORDLIST_CMD_COPY, m.copy, "Copy");
    app_popup_add(menu, 1310, ORDLIST_CMD_PASTE, m.paste, "Paste");
    app_popup_add(menu, 1312, ORDLIST_CMD_PASTEMULTI, m.pastemulti, "Paste multiple...");
    app_popup_add(menu, 1313, ORDLIST_CMD_UNDO, m.undo, "Undo last paste");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    app_popup_add(menu, 1314, ORDLIST_CMD_MOVEPOS, m.movepos, "Move to position...");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    app_popup_add(menu, 1318, ORDLIST_CMD_DELETE, m.del, "Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    app_popup_add(menu, 1320, ORDLIST_CMD_EDIT, m.edit, "Edit row...");
    app_popup_add(menu, 1322, ORDLIST_CMD_SHOW, m.show, "Show product data");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    HMENU tech = CreatePopupMenu();
    app_popup_add(tech, 1338, ORDLIST_CMD_BEAMGROUP, m.beam, "Edit beam group...");
    AppendMenuW(tech, MF_SEPARATOR, 0, nullptr);
    app_popup_add(tech, 1337, ORDLIST_CMD_PANELCOOL, m.panel, "Edit panel cooling group...");
    app_popup_add(tech, 1341, ORDLIST_CMD_PANELHEAT, m.panel, "Edit panel heating group...");
    AppendMenuW(tech, MF_SEPARATOR, 0, nullptr);
    app_popup_add(tech, 1929, ORDLIST_CMD_DRAWCONFIG, m.drawing, "Product drawing configuration...");
    app_popup_add(tech, 1930, ORDLIST_CMD_ROWDXF, m.rowdxf, "Export row drawing as DXF...");
    // The submenu itself is always enabled; its entries carry their own states.
    app_popup_add_submenu(menu, 1516, tech, 1, "Technical commands");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    app_popup_add(menu, 1324, ORDLIST_CMD_MOVEUP, m.moveup, "Move up");
    app_popup_add(menu, 1326, ORDLIST_CMD_MOVEDOWN, m.movedown, "Move down");
    return menu;
}

// Builds the menu of button 402, 403 or 404 and returns null for other numbers.
HMENU ordlist_button_menu(int command)
{
    ord_documenttype* doc = ord_document();
    HWND list = ord_list_detail::state().list;
    HMENU menu = nullptr;
    if (command == 402) {
        menu = CreatePopupMenu();
        app_popup_add(menu, 1370, ORDLIST_CMD_PREVPOS, doc->curpos > 0, "Previous position");
        // With three positions the entry is enabled at curpos 0 and 1 and disabled at 2.
        app_popup_add(menu, 1372, ORDLIST_CMD_NEXTPOS, doc->curpos < doc->positions.count - 1, "Next position");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        app_popup_add(menu, 1374, ORDLIST_CMD_POSMANAGER, !doc->settings.locked, "Position manager...");
    } else if (command == 403) {
        menu = CreatePopupMenu();
        app_popup_add(menu, 1500, ORDLIST_CMD_INSERT, !list || qlw_get_nmb_of_selected_recs(list) <= 1,
                      "Insert product...");
    } else if (command == 404) {
        menu = CreatePopupMenu();
        if (app_settings().exportmode) {
            app_popup_add(menu, 1931, 523, 1, "Create MagiCAD product file...");
            app_popup_add(menu, 1932, 524, 1, "Create CADS product file...");
            app_popup_add(menu, 1933, 525, 1, "Tav data export...");
            app_popup_add(menu, 1934, 526, 1, "Tav multiproduct diagram...");
        }
        // Enabled unless the insertion point is the only selection. It is therefore also enabled
        // with nothing selected, and ordlist_export_rows then tells the user so.
        const bool enabled = list
            && (qlw_get_nmb_of_selected_recs(list) > 1 || !ord_list_detail::insertion_point_selected());
        app_popup_add(menu, 1346, ORDLIST_CMD_EXPORT, enabled, "Export general data...");
    }
    return menu;
}

// The row number d is not checked here, so it must be a real row of the current position. Returns
// -1 when the product is not found or the row cannot be taken into the panel.
int ordlist_show_product(HWND owner, ord_documenttype* doc, int32_t d)
{
    // The search finds products by their id, not by a configured code; a
    // code the catalogue does not know is searched as it is and reported.
    const char* code = ord_pos_rows(&doc->cur)[d].code[0];
    char id[PSEL_SEARCH_TEXT_MAX + 1];
    psel_set_search_text(psel_code_product_id(code, id, sizeof id) == 0 ? id : code);
    if (psel_find_product(owner, 0) != 0)
        return -1;
    if (psel_config_from_row(&ord_pos_rows(&doc->cur)[d], doc->curpos, d) != 0)
        return -1;
    app_update_menus(owner);
    return 0;
}

// Lets the user choose a product, fills a row from it and inserts it at place once the row dialog
// is accepted. Room is checked first, so that nobody fills in dialogs for a row that cannot be
// added. The list is not redrawn here; insert_row does that.
int ordlist_insert_product(HWND owner, ord_documenttype* doc, int32_t place, int filter)
{
    if (!ord_rows_fit(doc, place, 1)) {
        app_msgbox(owner, 1224, "New rows won't fit here");
        return -1;
    }
    char code[31] = "";
    if (psel_select_product_dlg(owner, code, filter) != 0)
        return -1;
    ord_rowtype row;
    // From here on each way out must pass ord_row_release.
    ord_row_init(&row);
    if (psel_product_row_codes(code, &row) != 0) {
        ord_row_release(&row);
        return -1;
    }
    row.quantity = 1;
    row.price.discount3 = 0;
    int32_t pos = doc->curpos;
    int rc = -1;
    if (ord_row_dialog(owner, &pos, place, doc, &row, 1, 0, nullptr, 0) == 0) {
        ord_cur_insert_row(doc, place, &row);
        ord_set_modified();
        rc = 0;
    }
    ord_row_release(&row);
    return rc;
}

// Handles a press of one of the side buttons. Menus, the status bar and the focus are refreshed
// afterwards, whatever was pressed or cancelled.
void ordlist_button(HWND owner, int command)
{
    HWND list = ord_list_detail::state().list;
    if (command == 401) {
        if (ord_project_info_dlg(owner, ord_document()) == 0)
            ordlist_regen();
    } else if (engview_exists() && command >= 402 && command <= 405 && command != 403) {
        // While the engview window exists it supplies the menus for 402, 404 and 405; button 403
        // keeps the list's own menu.
        engview_button_menu(owner, command);
    } else if (command >= 402 && command <= 404 && !(command == 403 && ord_list_detail::refused_locked(owner))) {
        // In a locked document button 403 shows the lock message and opens no menu. The condition
        // asks for the lock only for that button, so the others show no message.
        const int32_t chosen = app_popup_track(owner, ordlist_button_menu(command));
        if (chosen > 0 && list)
            ordlist_pos_list_cb(list, chosen, qlw_get_current_rec(list), 0, nullptr);
    }
    app_update_menus(owner);
    app_update_statusbar(owner);
    if (list && GetFocus() != list)
        SetFocus(list);
}

// Puts the selected rows on the clipboard as text. The insertion point is not a row, so selecting
// it alone gives the message that nothing was selected.
int ordlist_export_rows(HWND owner)
{
    const std::vector<int32_t> rows = ord_list_detail::selected_rows();
    if (rows.empty()) {
        app_msgbox(owner, 4079, "Clipboard data not written,\r\nno product rows selected!");
        return -1;
    }
    const std::string text = ordlist_export_text(ord_document(), rows.data(), static_cast<int32_t>(rows.size()));
    if (app_clip_put_text(owner, text.c_str()) != 0)
        return -1;
    app_msgbox(owner, 4077, "Selected rows are succesfully written on clipboard!");
    return 0;
}

// Returns a static object, of which positions and position are refreshed on each call while the
// other fields keep what was stored in them. A reference kept from earlier shows old numbers until
// the next call.
ordlist_statustype& ordlist_status()
{
    static ordlist_statustype status = {0, 0, 0, -1, 0};
    const ord_documenttype* doc = ord_document();
    status.positions = doc->positions.count;
    // An index outside the document becomes -1: with no positions, a curpos of 0 gives -1.
    status.position = doc->curpos >= 0 && doc->curpos < status.positions ? doc->curpos : -1;
    return status;
}
