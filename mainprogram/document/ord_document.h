// The quotation document: its life, positions, the rows of the current
// position, rows anywhere by identifier, row identifiers and merging.
// Operations return 0, or -1 when an index or identifier is not found.
#pragma once

#include <windows.h>

#include "ord_types.h"

// The program's one open document.
ord_documenttype* ord_document();

void ord_init(ord_documenttype* doc);
void ord_release(ord_documenttype* doc);
void ord_clear(ord_documenttype* doc);
int ord_new(ord_documenttype* doc);
void ord_doc_defaults(ord_documenttype* doc);
void ord_header_defaults(ord_headertype* header);
void ord_default_delivery_date(ord_headertype* header);
int ord_copy(ord_documenttype* target, const ord_documenttype* source);
// Appends an empty position and makes position 0 current (for a
// document left without positions).
void ord_add_first_position(ord_documenttype* doc);
// A new document identity: 32 upper-case hex digits.
void ord_new_identity(char* out, size_t size);

// The largest row identifier the counter hands out before it warns and
// the rows are renumbered.
enum : int32_t { ORD_ROW_ID_LIMIT = 2147483600 };

int32_t ord_new_row_id(ord_documenttype* doc);
void ord_recount_row_ids(ord_documenttype* doc);
void ord_assign_row_ids(ord_documenttype* doc);
// Numbers every row afresh from 1, in position and row order, with parents
// and sub-product lists following their rows; the counter follows.
void ord_renumber_rows(ord_documenttype* doc);

void ord_pos_init(ord_positiontype* pos);
void ord_pos_clear(ord_positiontype* pos);
void ord_pos_release(ord_positiontype* pos);
int ord_pos_copy(ord_positiontype* target, const ord_positiontype* source);
void ord_pos_name(int32_t index, char* out, size_t size);
int ord_pos_append(ord_documenttype* doc, const ord_positiontype* pos);
int ord_pos_select(ord_documenttype* doc, int32_t n);
int ord_pos_next(ord_documenttype* doc);
int ord_pos_prev(ord_documenttype* doc);
int ord_pos_refresh(ord_documenttype* doc);
int32_t ord_pos_put(ord_documenttype* doc, int32_t n, const ord_positiontype* pos);
int ord_pos_move_limits(const ord_documenttype* doc, int32_t index, int32_t* lowest, int32_t* highest);
void ord_clear_row_numbers_from(ord_documenttype* doc, int32_t index);

int ord_cur_get_row(ord_documenttype* doc, int32_t i, ord_rowtype* out);
int ord_cur_set_row(ord_documenttype* doc, int32_t i, const ord_rowtype* row);
int ord_cur_insert_row(ord_documenttype* doc, int32_t i, const ord_rowtype* row);
int ord_cur_append_row(ord_documenttype* doc, const ord_rowtype* row);
int ord_cur_delete_row(ord_documenttype* doc, int32_t i);
int ord_cur_swap_rows(ord_documenttype* doc, int32_t i, int32_t j);
// Moves the count rows from index from of the current position so that the
// first of them stands at index to, the rows between shifting over; the
// rows keep their identifiers. 0, or -1 for a range outside the rows.
int ord_cur_move_rows(ord_documenttype* doc, int32_t from, int32_t count, int32_t to);

int ord_find_row(const ord_documenttype* doc, int32_t id, int32_t* pos, int32_t* row);
int ord_get_row(const ord_documenttype* doc, int32_t id, ord_rowtype* out);
int ord_update_row(ord_documenttype* doc, const ord_rowtype* row);
int ord_delete_row(ord_documenttype* doc, int32_t id);
int32_t ord_replace_subproduct_id(ord_documenttype* doc, int32_t oldId, int32_t newId);

int ord_row_move_limits(const ord_documenttype* doc, int32_t pos, int32_t row, int32_t* lowest, int32_t* highest);
// Whether n new rows fit at the index of the current position's rows
// between the fixed row numbers around it: 1 or 0.
int ord_rows_fit(const ord_documenttype* doc, int32_t index, int32_t n);

// Appends the other document's positions with their rows, numbered anew in
// doc, and shows the counts. The rows are taken, not copied: the other
// document is left with its positions empty, to be released.
int ord_merge(HWND owner, ord_documenttype* doc, ord_documenttype* other);

// An engineer-view row as the document marks it: how many designs it has
// and whether it waits for recalculation.
struct ord_engrowtype {
    int32_t designs;
    int16_t recalc;
};
// Sets module-state bit 4 on every row of the current position that carries
// a module state, and flags the given engineer-view rows (none: null) that
// have a design for recalculation.
void ord_mark_modules_changed(ord_documenttype* doc, ord_engrowtype* rows, int32_t count);

// Direct access to the stored rows of a position (null for a bad index).
ord_positiontype* ord_pos_at(ord_documenttype* doc, int32_t index);
ord_rowtype* ord_pos_rows(ord_positiontype* pos);

// Checks every product row's code against the catalogue; the lines of the
// rows whose product cannot be read or whose parameters had to change
// ("Illegal product code:" and the row's reference) go into lines (a
// gwszarray the caller made). 0, or -1 when the catalogue cannot be read.
int ord_check_codes_lines(ord_documenttype* doc, gwszarray* lines);
// The same, showing the lines in the warning log: 0, or -1 when warnings
// were shown or the catalogue could not be read.
int ord_check_codes(HWND owner, ord_documenttype* doc);

// The position reference in a row's description, by its description text
// mode and the document's position text mode (position index -1: looked up
// by the row's identifier); mode 4 rebuilds the ETO text.
int ord_row_update_pos_text(ord_documenttype* doc, int32_t posIndex, ord_rowtype* row);
// The catalogue's reference name of the order system for a full code and a
// plant (0 found, else not); the product catalogue sets it when it opens.
// Rows whose name is "HCUSTSERV" take their texts in English.
typedef int (*ord_sap_name_fn)(const char* code, const char* plant, char* name, int32_t size);
void ord_set_sap_name_lookup(ord_sap_name_fn fn);
void ord_refresh_pos_texts(ord_documenttype* doc);
