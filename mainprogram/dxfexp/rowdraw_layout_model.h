// The layout drawing of the prepared order row from the product drawing record's models.
#pragma once

#include <windows.h>

struct gm_model;
struct qpcexetype;

// Into out: the base drawing's picture scaled to hold the grid of the record's sub-model pictures,
// the pictures placed in it, every model with its parameters and tag texts from the prepared row
// and the row product's configuration (config, may be null). -1 with "Pdc product is not
// initialized!" when no record is loaded; -1 when the base model or a sub-model cannot be read
// (out stays empty); else the number of the drawing product's parameters read from its record (a
// missing installation point or drawing area is reported and the drawing still made).
int rowdraw_layout_model(HWND owner, const qpcexetype* config, gm_model* out);
