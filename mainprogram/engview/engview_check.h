// The CHECK run of the engineer view: the main rows' blocks recalculated by
// the design module's engine and stored back into the rows and the
// quotation.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <vector>

#include "engview_row.h"
#include "gwarray.h"

struct ord_documenttype;

// The engine's entry: (parent, rows of call blocks, command, title, view
// kind, messages) as the design module exports it.
typedef int16_t(WINAPI* engview_calc_fn)(HWND, gwarray*, const char*, const wchar_t*, int16_t, gwarray*);

// Call blocks handed to the engine and the lines it gives back, released
// when they go.
struct engview_calcarrays {
    gwarray blocks;
    gwszarray messages;
    engview_calcarrays();
    ~engview_calcarrays();
    engview_calcarrays(const engview_calcarrays&) = delete;
    engview_calcarrays& operator=(const engview_calcarrays&) = delete;
};

// The design module's engine, or null: after the loader's message when the
// module cannot be loaded, after "Not compatible dsg module" when it lacks
// the entry.
engview_calc_fn engview_bind_calc(HWND owner);

// Stores a returned block into row i: the view row takes it (method 171 in
// the dampers view), the quotation row of the same identifier its design
// and drawing data, the beam flags and sub rows are made again. With
// productChanged (a design dialog chose another product) both rows take the
// block's product code and its ZT character after the first "ZT=" of their
// code parts 2 to 4. -1 after "Illegal Tav row id!" when the quotation row
// is missing.
int engview_store_block(std::vector<engview_rowtype>& rows, size_t i, int kind, ord_documenttype* doc,
                        const ombr_methoddatatype& block, HWND owner, bool productChanged = false);

// Writes zt after the "ZT=" of the first of code parts 2 to 4 that holds it.
void engview_write_zt(char (*code)[31], char zt);

// CHECK over every main row: the blocks go to the engine in row order and
// come back into the same rows whatever it answers; its messages are
// dropped. The engine's result; -1 without an engine, the rows unchanged;
// 0 with no main rows.
int engview_check_rows(HWND owner, std::vector<engview_rowtype>& rows, int kind, ord_documenttype* doc);
// CHECK of one main row (after its design dialog): stored only on 0.
int engview_check_row(HWND owner, std::vector<engview_rowtype>& rows, size_t main, int kind, ord_documenttype* doc);
