// The engineer view's row commands: copy, paste (once or n times), undo of
// the last paste, delete and insert. They work on the quotation and the
// view rows alike and need no design module.
#pragma once

#include <stdint.h>

#include "engview_commands.h"

// The copy buffer: the quotation rows and view rows of the last copy.
int32_t engview_copied_rows();
bool engview_copied_subproducts();
// The number of rows the last paste made that the quotation still holds
// (the others are forgotten).
int32_t engview_pasted_rows(const ord_documenttype* doc);
// Empties the copy buffer and the list of the last paste (a quotation is
// opened or made anew).
void engview_clear_rows();

// Copies the selected main rows and their sub-products of the current
// position. 0; -1 after "Illegal Tav row id!".
int engview_copy(const engview_targettype& t, const engview_selectiontype& sel);
// Pastes the buffer copies times at the current record. 0 pasted; -1 when
// there is nothing to paste, no place, the rows do not fit ("New rows won't
// fit here") or the user cancelled.
int engview_paste(const engview_targettype& t, const engview_selectiontype& sel, int copies);
// Deletes the rows of the last paste after the question; 0 done, -1 not.
int engview_undo_paste(const engview_targettype& t);
// Deletes the selected main rows after the questions; 0 done, -1 not.
int engview_delete(const engview_targettype& t, const engview_selectiontype& sel);
// Inserts a product the user picks at the current record; 0 inserted, -1 not.
int engview_insert(const engview_targettype& t, const engview_selectiontype& sel);
