// The text, colour and tooltip of every cell of the engineer view's two
// lists, for beams and for VAV dampers.
#pragma once

#include <string>

#include "engview_columns.h"
#include "engview_row.h"

struct engview_celltype {
    std::wstring text;
    std::wstring tooltip;
    bool hascolour = false;
    unsigned long colour = 0;
};

// The cell of a row in a list (right: the right list) and column of that
// list, for the view kind; tolerance is the airflow tolerance in percent.
// An unknown column gives an empty cell.
engview_celltype engview_cell(const engview_columnsettype* set, int kind, const engview_rowtype& row, int right,
                              int column, float tolerance);

// The error list the design module leaves in the block for the view.
const wchar_t* engview_row_errors(const engview_rowtype& row);
