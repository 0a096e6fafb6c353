// The order row that the row export draws: its product, its parameter pairs, accessory code and
// drawing data, prepared before its layout drawing is made.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ombr_methoddata.h"

struct ord_rowtype;
struct qpcexetype;

// The prepared row: its parameter pairs (at most QA_PROPAR_SLOTS), accessory code and drawing data.
struct rowdraw_rowstate {
    std::vector<qa_propar> params;
    std::string accessories;
    qa_drawingdata drawing;
};

// Reads the row's product into config, its method data and its drawing data (which must hold a PPR
// text), loads the product drawing record of its product code and keeps the row's state. 0; -1 when
// the product cannot be read, the row has no PPR drawing data (silently) or the product has no
// drawing record.
int rowdraw_prepare(HWND owner, qpcexetype* config, const ord_rowtype* row);
// The row prepared last.
const rowdraw_rowstate& rowdraw_current_row();

// 2 when the row's drawing data has a PPR text; else 1 when the product's methods name the library
// TAVDRCONFIG; else 0 (also when the catalogue is closed or the description database cannot be
// opened).
int rowdraw_has_drawing_data(const ord_rowtype* row);
