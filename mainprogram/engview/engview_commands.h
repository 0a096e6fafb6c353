// The engineer view's calculating commands: edit a column over the selected
// rows, optimise, lock and unlock airflows through the design module's
// engine, and edit one row's design data with its design method.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <vector>

#include "engview_columns.h"
#include "engview_row.h"

struct ord_documenttype;

// The records a command works on: selected, in list order (the empty last
// record is rows.size()), and the current one (-1 none).
struct engview_selectiontype {
    std::vector<size_t> records;
    int32_t current = -1;
};

// What a command touches: the view's rows, kind and column set and the
// quotation.
struct engview_targettype {
    HWND owner;
    std::vector<engview_rowtype>* rows;
    int kind;
    const engview_columnsettype* columns;
    ord_documenttype* doc;
};

// Edits the column (index over the whole column set) for the selected rows
// (commands 103 and 502). The engine's result; 1 when nothing was sent.
int engview_edit_column(const engview_targettype& t, const engview_selectiontype& sel, int column);
// Optimise cooling ("OPTC") or heating ("OPTH"), lock ("BSWLC") or unlock
// ("BSWU") the airflows of the selected main rows. The engine's result; 1
// when nothing was sent.
int engview_optimise(const engview_targettype& t, const engview_selectiontype& sel, const char* command);
int engview_lock(const engview_targettype& t, const engview_selectiontype& sel, const char* command);
// The design data of the current record's row with the method of a slot
// (cooling, heating or changeover; dampers: the diagram of the supply or the
// exhaust side): the method runs interactively, its result is stored and the
// row checked; a cancelled dialog (999) leaves the row and the quotation as
// they were. The method's result; 1 when nothing ran.
int engview_edit_design(const engview_targettype& t, const engview_selectiontype& sel, int slot);

// The main row of a record: the record itself or the main row above a sub
// row; -1 past the rows.
int32_t engview_main_of(const std::vector<engview_rowtype>& rows, size_t record);

// The diagram inputs of a damper's block from the supply (exhaust false) or
// extract zone record, and the way back after an interactive design.
void engview_damper_inputs(ombr_methoddatatype* block, bool exhaust);
void engview_damper_inputs_back(ombr_methoddatatype* block, bool exhaust);
