// The engineer view's rows built from the current position of a quotation.
#pragma once

#include <vector>

#include "engview_row.h"
#include "ord_row.h"

struct ord_documenttype;

// An order row copied out of the document, released when it goes.
struct engview_quoted_row {
    ord_rowtype row;
    engview_quoted_row() { ord_row_init(&row); }
    ~engview_quoted_row() { ord_row_release(&row); }
    engview_quoted_row(const engview_quoted_row&) = delete;
    engview_quoted_row& operator=(const engview_quoted_row&) = delete;
};

// Empties rows and fills them from the product rows of the document's
// current position whose product is of the view's kind (beams 1, VAV
// dampers 5), each followed by its sub rows. A row whose product cannot be
// read, or of another kind, is left out. The number of main rows.
int engview_build_rows(std::vector<engview_rowtype>& rows, int kind, ord_documenttype* doc);
// Appends the view row of one quotation row (no sub rows): 0, or -1 when
// it is no product row of the view's kind or its product cannot be read.
int engview_build_row(std::vector<engview_rowtype>& rows, int kind, const ord_rowtype& row);
// The product's method list and slots of a row (its tabs and methods read
// from the product descriptions; nothing when they cannot be opened).
void engview_row_methods(engview_rowtype& r);
// The beam flags and type text of a row from the parameters of its block.
void engview_row_beam_flags(engview_rowtype& row);
