// Design data of an order row, both ways: the row's parameter text holds the
// design-data text, "|" and the drawing-data text (either may be missing).
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

struct ord_rowtype;

// Each of the two texts is written whole up to this many characters. A
// design with every record filled writes 3,700 to 4,800 characters, more
// than the 2,000 older rows held: a smaller limit would drop such a design
// from its row. The quotation file stores the text whole, at any length.
enum { PSEL_DESIGN_TEXT_SIZE = 16001 };

// The row's parameter text made from the block: the design text (when its
// writer reports success), "|" and the drawing text, or whichever is not
// empty; 1 when written, 0 when both are empty and the row keeps its text.
int psel_method_data_to_row(const ombr_methoddatatype* block, ord_rowtype* row);
// Reads the drawing and design data of the row's parameter text into the
// block: the design reader's result, 0 for a row without text.
int psel_method_data_read_text(const ord_rowtype* row, ombr_methoddatatype* block);
// The block's product code, drawing and design data from the row (the
// default room when no design data were read): 0. A row of a panel group
// (key "PNB", with position and row index given) loads the whole group:
// the group glue's result.
int psel_method_data_from_row(const ord_rowtype* row, ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex);

// The drawing data's product (key "PPR") set to the product code when empty
// or another product's; an unset drawing date (key "PDA") becomes today.
void psel_model_cache_set(qa_drawingdata* drawing, const char* productcode);
