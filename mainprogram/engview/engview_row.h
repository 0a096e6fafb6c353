// The engineer view's rows: one per product row of the current position,
// with its flags, type text, call block and method slots, and the sub rows
// that follow a main row.
#pragma once

#include <stdint.h>

#include <vector>

#include "mlib_methods.h"
#include "ombr_methoddata.h"

enum {
    ENGVIEW_METHODS = 50,
    ENGVIEW_LABEL_SIZE = 31,
    ENGVIEW_TYPE_SIZE = 10,
};

// The twelve method slots of a row.
enum {
    ENGVIEW_SLOT_TAB,               // last product tab read
    ENGVIEW_SLOT_COOLING,           // cooling design
    ENGVIEW_SLOT_HEATING,           // heating design
    ENGVIEW_SLOT_CHANGEOVER,        // heating changeover design
    ENGVIEW_SLOT_DIAGRAM,           // air-borne (or cooling) dpt+Lp(A) diagram
    ENGVIEW_SLOT_EXHAUST_DIAGRAM,
    ENGVIEW_SLOT_OPENING,           // opening curve
    ENGVIEW_SLOT_LW,                // air-borne (or cooling) Lw table
    ENGVIEW_SLOT_EXHAUST_LW,
    ENGVIEW_SLOT_ATTENUATION,
    ENGVIEW_SLOT_RADIATED_DIAGRAM,
    ENGVIEW_SLOT_RADIATED_LW,
    ENGVIEW_SLOTS
};

struct engview_rowtype {
    char code[4][31];
    char colour[11];
    wchar_t label[ENGVIEW_LABEL_SIZE];  // "Normal", "Boost", "Min", "Supply", "Exhaust"; empty
    int32_t identity;                   // of the quotation row
    int32_t quantity;
    int16_t subkind;                    // 0 main row; 1, 2 the sub rows of the main row above
    wchar_t type[ENGVIEW_TYPE_SIZE];    // "C", "+H", "+L"
    uint8_t hasaq;
    uint8_t notchangeover;              // coil state other than 1
    uint8_t electric;                   // coil state 3
    uint8_t nocoil;                     // coil state 0
    ombr_methoddatatype block;
    int16_t slot[ENGVIEW_SLOTS];        // indexes into methods; -1 none
    int16_t nmethods;
    mlib_methodtype methods[ENGVIEW_METHODS];
};

// The empty row: texts empty, counts 0, block and methods zero, slots -1,
// a main row, the not-changeover flag set and the other flags clear.
void engview_row_clear(engview_rowtype* row);

// The slot a method of a library goes to, -1 none. A cooling design method
// also becomes the block's method number (engview_assign_slots).
int engview_method_slot(const char* library, int number);
// Assigns the row's methods to the slots from its method list (a later
// method of a kind replaces an earlier one); the tab slot is kept.
void engview_assign_slots(engview_rowtype* row);

// The beam flags and type text from the coil state (0 none, 1 changeover,
// 2 water heating, 3 electric heating): "C" when the first device's
// cooling or heating part is in use, then "+H" for states 2 and 3 and "+L"
// with lights.
void engview_beam_flags(engview_rowtype* row, int coilState, bool lights, int aq);

// Re-adds the sub rows after the main row at index main: those following
// it go first; a method number ending in 18 makes it "Normal" followed by
// "Boost" (kind 1) and "Min" (kind 2); else a code beginning "NIQ" makes it
// "Supply" followed by "Exhaust" (kind 1). The number of sub rows added.
int engview_add_sub_rows(std::vector<engview_rowtype>& rows, size_t main);
