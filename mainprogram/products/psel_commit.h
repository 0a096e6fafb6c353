// The configured product and its sub-product as order rows of the quotation
// ("Add to project...", "Update to project...") with the undo of a refused
// step, the way back from a row into the configuration, and keeping a row's
// sub-product rows in line with it.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "ombr_methoddata.h"
#include "ord_types.h"

// Buttons 584 (update 0) and 585 (update 1) of the panel.
void psel_add_to_project(HWND owner, int update);
// Places one row in the document and then its sub-product; true when the row
// was stored. editProduct is the product id of the row being edited (update
// only); editRowId and subRowId its identifiers (0 none); posIndex the
// position of the edited row.
bool psel_row_commit(HWND owner, const char* editProduct, int32_t editRowId, int32_t subRowId, int32_t posIndex,
                     int32_t rowIndex, ord_rowtype* row, int update);
// Commits the sub-product of a stored row; edited is the row as it was
// before an update (null when adding). True when the row stays.
bool psel_commit_sub(HWND owner, ord_rowtype* row, const ord_rowtype* edited, int update, int32_t posIndex);
// Loads a row for editing into the configuration: 0; -1 when the row has no
// product code or its product cannot be read.
int psel_config_from_row(const ord_rowtype* row, int32_t posIndex, int32_t rowIndex);
// Resolves the row's linked plenum, control or system into the sub-product
// configuration: 1 when found; else the sub-product configuration is reset
// and 0.
int psel_sub_links_valid(const ord_rowtype* row);
// The row's linked plenum, control or system read into the given
// configuration, which the panel does not share: the linked row's
// identifier, or 0 when the row has none.
int32_t psel_row_sub_product(const ord_rowtype* row, qpcexetype* sub);

// A row's product read through TavDuv with its four code parts and
// evaluated without a window: 0, -1 when it cannot be read.
int psel_row_product(const ord_rowtype* row, qpcexetype* config);
// A new row's codes for a product chosen by code: the product read through
// TavDuv, its active parameters checked and evaluated, its four code texts
// into the row. 0; -1 when the product cannot be read.
int psel_product_row_codes(const char* code, ord_rowtype* row);
// The product id of a product code (its product read through TavDuv) into
// out: 0; -1 (out empty) when the code names no product of the catalogue.
int psel_code_product_id(const char* code, char* out, int size);
// For the row dialog of a row that is no ordinary product: the row's code
// and second code part into the configuration's code texts, its plant (at
// most 8 characters) into the product's field att1599, att1127 set to 0
// and the field before the property table (nreferences) to 1.
void psel_row_to_product_codes(qpcexetype* config, const ord_rowtype* row);
// The configuration's four code texts into the row's code parts.
void psel_row_set_codes(ord_rowtype* row, const qpcexetype* config);
// The number of sub-product units per main unit that the configuration's
// product lists for the sub-product code (its linked item of that product
// id, count field C); 0 when not listed. psel_sub_entry copies the item
// (0 found, -1 not).
int16_t psel_sub_count(const qpcexetype* config, const char* code);
int psel_sub_entry(const qpcexetype* config, const char* code, qpcplinktype* entry);
// Whether each sub-product row of an ordinary product row still fits (the
// row skipId skipped): 0 all fit, 1 some do not and the user agreed to
// delete them, -1 the user refused.
int psel_check_sub_rows(HWND owner, ord_documenttype* doc, const ord_rowtype* row, int32_t skipId);
// Brings every sub-product row of the row in line with its product; with
// deleteMarked the rows that no longer fit are unlinked and deleted. 0.
int psel_update_sub_rows(HWND owner, ord_documenttype* doc, ord_rowtype* row, int deleteMarked);
// Whether the owner row's product accepts the sub-product row as it stands:
// 1 it fits (also when the owner's product cannot be read: there is nothing
// to hold it against); 0 it does not, with the parameter TavDuv names in
// parentheses in text (size bytes; empty when none is named).
int psel_sub_check_text(HWND owner, const ord_rowtype* ownerRow, const ord_rowtype* subRow, char* text, int size);
// The indexes (at most max) of the sub-product's parameters whose values
// follow the owner's product, and their number; 0 when either row is not
// an ordinary product row or its product cannot be read.
int psel_sub_linked_params(HWND owner, const ord_rowtype* ownerRow, const ord_rowtype* subRow, int* indexes,
                           int max);
