// The DXF export commands: the main window's product export and the order list's row export.
#pragma once

#include <windows.h>

#include "dxfexp_export.h"

struct ord_positiontype;
struct qpcexetype;

// The naming parts of a configuration: its base code, the values of its extension items and the
// value of its accessory item ("AC=").
dxfexp_name_part dxfexp_config_name_part(const qpcexetype* config);

// Menu command 602: exports the current product's model as the view chosen in dialog 320, into a
// file or to a running AutoCAD.
void dxfexp_product(HWND owner);

// The order list's row export: the selected row (position index from 0, row index from 0) or every
// row of the position that holds drawing data, as chosen in dialog 322. -1 when cancelled or
// failed; 1 when a row went to AutoCAD; else 0.
int dxfexp_rows(HWND owner, ord_positiontype* position, int positionIndex, int rowIndex);
