// Building the selection list of one parameter of a configuration inside
// the library.
#pragma once

#include <windows.h>

#include "config/qpcexe_record.h"

namespace duv {

// Results of building a list.
enum {
    SS_BUILT = 0,
    SS_NO_VALUE = -1,     // nothing can be offered (or a single formula failed)
    SS_MALFORMED = -3,    // a malformed or impossible number definition
    SS_NO_PARAMETER = -4, // the index names no base, extended or CAD-export parameter
    SS_NO_PRODUCT = -5,
};

// The selection slot of parameter i, or null when it has none.
qpcexe_sstype* selectionOf(qpcexetype* c, int i);
// Builds the list of parameter i over the current values and brings the
// parameter's value onto it: kept when the list shows it, else the list's
// default. Formula errors are reported to the window (none: not shown).
int buildSelection(HWND window, qpcexetype* c, int i);

} // namespace duv
