// The beam list's content: the beams of a quotation that carry design
// data, and the table as tab-separated text for the clipboard.
#pragma once

#include <string>
#include <vector>

#include "beamlist_cell.h"

struct ord_documenttype;

// Page geometry of the printout in metafile units.
enum { BEAMLIST_LEFT = 150, BEAMLIST_TOP = 150, BEAMLIST_RIGHT = 2750, BEAMLIST_BOTTOM = 1900 };

// The print settings, kept for the program's run.
struct beamlist_settingstype {
    int16_t printtype;   // BEAMLIST_SCHEDULE, _COMMISSIONING, _ALL_INFORMATION
    int16_t minairflow;  // "Print out with minimum airflow rates"
};
beamlist_settingstype& beamlist_settings();

// The beams of every position's product rows, in order: the rows of beam
// products, with their designs where their design data hold a device
// record (the others show none). Case beams and
// ordinary beams both; changed is set when a row's module state says the
// product data or count changed after the design.
void beamlist_collect(ord_documenttype* doc, std::vector<beamlist_beamtype>& beams);

// 1 when an ordinary beam's room gives its summer or winter temperature as
// two values.
bool beamlist_two_value_room(const std::vector<beamlist_beamtype>& beams);

// The five header rows of a column set, each a cell per column.
std::vector<std::vector<std::wstring>> beamlist_header_rows(const beamlist_settype& set);

// The whole table as the clipboard's text (lines end "\n"; the file is
// written in text mode), in the ANSI code page.
std::string beamlist_text(const std::vector<beamlist_beamtype>& beams, const beamlist_settingstype& settings);
