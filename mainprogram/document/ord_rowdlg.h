// The order row dialog (231): a row's code selections, numeric parameters,
// accessories, pieces and target position, before the row is added to or
// stored back into a position.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tables/duv_colors.h"
#include "ord_types.h"

// Runs the dialog on the row (newRow 1 for a row being added; posChange 1
// lets the user choose another position). 0 after OK with the row replaced
// by the edited one and *pos the target position; -1 after Cancel, for a
// locked document, a bad position or a product the catalogue cannot read
// (the row unchanged). ownerCheck receives 1 when the sub-product check
// asked for changes.
int ord_row_dialog(HWND owner, int32_t* pos, int32_t rowIndex, ord_documenttype* doc, ord_rowtype* row, int newRow,
                   int posChange, int* ownerCheck, int callerValue);
// 1 when the colour may go with the code: an empty code, a colour without
// a code list, or a code in its comma-separated list (without case).
int ord_colour_available(const char* code, const duv_colortype* colour);
