// What the order list does to the document, apart from its window: the copy
// buffer and the undo list of the last paste, copy, paste, undo, delete with
// sub-products, moves within and between positions, the clipboard text and
// the enabling of the row pop-up menu. The window asks its questions first
// and hands the answers in.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "ord_types.h"

// The copy buffer (deep copies) and the undo list; cleared together.
void ordlist_clear_clipboard();
int32_t ordlist_buffer_count();
const ord_rowtype* ordlist_buffer_row(int32_t index);
int32_t ordlist_undo_count();
int32_t ordlist_undo_id(int32_t index);
// The rows of the last paste that the document still holds: rows deleted
// since (here or in the engineer view) leave the undo list first.
int32_t ordlist_undo_rows(const ord_documenttype* doc);

// Copies the rows of the current position whose flag is set (selected has
// one flag per row); an unselected sub-product whose main row is already in
// the buffer is added and its flag set. The number of rows buffered.
int32_t ordlist_copy_rows(ord_documenttype* doc, uint8_t* selected, int32_t count);
// 1 when a buffered row lists a sub-product that is not in the buffer.
int ordlist_buffer_has_outside_subs();
// Where a paste at row place of the current position lands: past the
// sub-products that follow their main row there, so that no copy comes
// between a product and its linked sub-products.
int32_t ordlist_paste_place(ord_documenttype* doc, int32_t place);
// Pastes the buffer copies times at row place of the current position.
// 0 done; -1 nothing to paste or a bad place; -2 the rows would not fit
// between fixed row numbers.
int ordlist_paste_rows(ord_documenttype* doc, int32_t place, int32_t copies);
// The paste itself over any buffer of n rows: each buffered row that is not
// a sub-product of another buffered row goes in copies times at place with a
// new identity and identifier, each followed by copies of its buffered
// sub-products (a sub-product in another position gets a copy appended
// there). The identifiers of all rows made go to created, each pasted main
// row (its buffer index and new identifier) to mains when given. 0; -1
// nothing to paste or a bad place; -2 the rows would not fit.
struct ord_pastedtype {
    int32_t source;
    int32_t id;
};
int ord_paste_buffer(ord_documenttype* doc, const ord_rowtype* buffer, int32_t n, int32_t place, int32_t copies,
                     std::vector<int32_t>* created, std::vector<ord_pastedtype>* mains);
// Deletes the rows of the last paste wherever they are and empties the undo
// list; the number of rows deleted.
int32_t ordlist_undo_paste(ord_documenttype* doc);

// Whether a row may not leave its position or asks the extra delete note:
// a colour setup row or an automatic sub-product.
bool ordlist_row_is_automatic(const ord_rowtype* row);
// 1 when one of the given rows of the current position has sub-products.
int ordlist_rows_have_subs(ord_documenttype* doc, const int32_t* rows, int32_t n);
// Deletes the given rows (ascending indexes) of the current position; their
// sub-products are deleted everywhere (deleteSubs 1) or cut loose (0); a
// deleted sub-product leaves its main row's list. The number of deleted
// rows that carried a module state.
int32_t ordlist_delete_rows(ord_documenttype* doc, const int32_t* rows, int32_t n, int deleteSubs);

// Exchanges row d with its neighbour (direction -1 up, +1 down) within the
// limits of the fixed row numbers; the new index of the row, or -1.
int32_t ordlist_move_row(ord_documenttype* doc, int32_t d, int direction);
// The positions the selected rows may move to: 0 and the range, or -1
// when there is none.
int ordlist_move_target_range(const ord_documenttype* doc, int32_t* lowest, int32_t* highest);
// Moves the given rows (ascending) of the current position to the end of
// position target. 0; -1 bad target; -2 a colour or automatic row is among
// them (nothing moved). modulesChanged: 1 when not every module row of the
// position moved.
int ordlist_move_rows_to_position(ord_documenttype* doc, const int32_t* rows, int32_t n, int32_t target,
                                  int* modulesChanged);

// The clipboard text of the given rows of the current position; empty when
// there are none.
std::string ordlist_export_text(ord_documenttype* doc, const int32_t* rows, int32_t n);

// The row pop-up menu's enabling from the selection count n, whether the
// insertion point is selected (e) and the one selected row d (-1 unless
// exactly one real row).
struct ordlist_menustatetype {
    bool insert, copy, paste, pastemulti, undo, movepos, del, edit, show, beam, panel, moveup, movedown;
    // One row selected whose product has a drawing method (drawing) or whose drawing data name
    // a product (rowdxf, the row's DXF export).
    bool drawing, rowdxf;
};
ordlist_menustatetype ordlist_menu_state(ord_documenttype* doc, int32_t n, bool e, int32_t d);
