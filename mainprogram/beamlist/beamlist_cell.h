// The beam list's beams and the text of each of their cells.
#pragma once

#include <stdint.h>

#include <string>

#include "beamlist_columns.h"
#include "ombr_methoddata.h"

// A beam of the list: its call block with the design data and what the
// cells need of the quotation row and the product's parameters.
struct beamlist_beamtype {
    ombr_methoddatatype block;
    char code[31];          // the row's product code
    int16_t quantity;       // of the quotation row
    int16_t coilstate;      // 0 none, 1 changeover, 2 water, 3 electric heating
    int16_t hasaq;          // adjustable air quantity
    int16_t codelength;     // total and effective length the code gives (its length parameter where it gives none), mm
    int16_t codeactive;
    uint8_t casebeam;       // three design cases
    uint8_t changed;        // product data or count changed after the design
};

// Clears a beam: block zero, texts empty, counts 0.
void beamlist_beam_clear(beamlist_beamtype* beam);

// The options a cell depends on.
struct beamlist_celloptions {
    bool minAirflow = false;    // "Print out with minimum airflow rates"
    bool twoValueRoom = false;  // room temperatures as two values
    int columnWidth = 0;        // page units; texts cut to fit it (0: no cut)
};

// The text of a column's cell on a line (0 cooling, 1 heating) of a design
// case (0 normal, 1 boost, 2 minimum; ordinary beams 0).
std::wstring beamlist_cell(const beamlist_columntype& column, const beamlist_beamtype& beam, int line,
                           int designCase, const beamlist_celloptions& options);
// 1 when the column's cell stands between a beam's two lines (then empty
// on the second) on a design case.
int beamlist_cell_spans(int type, const beamlist_beamtype& beam, int designCase);
// The text cut from its end, with ".." appended, until it fits width in
// Arial of height 25; unchanged when it fits.
std::wstring beamlist_fit_text(const std::wstring& text, int width);
