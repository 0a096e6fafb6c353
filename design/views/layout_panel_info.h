// The panel layout that a panel product's parameters describe.
#pragma once

#include "views/layout_place.h"

// Clears info and fills it from the design record's parameter pairs in
// their order (keys and values without regard to case): "S" the
// arrangement, "L" and "W" a panel length and width in mm of one module,
// "D" and "DW" the same in decimetres counted in 600 mm modules. A value
// that does not read as a 16-bit number changes nothing. Returns the number
// of parameter pairs.
int layout_panel_info(layout_panelinfotype* info);
