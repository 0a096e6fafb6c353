// The preview drawing of the hood modules dialog, reached through a table a
// test can replace.
#pragma once

#include "hoods/hood_types.h"

struct qd_handle_type;

typedef struct hood_previewcalls {
    // Draws the group into the control with the current module and side and
    // the drawing option: 0, or -1 when it cannot be drawn.
    int (*draw)(qd_handle_type* h, const hood_grouptype* group, int module, int side, int option);
} hood_previewcalls;

extern hood_previewcalls hood_preview_calls;
const hood_previewcalls& hood_preview_defaults();
