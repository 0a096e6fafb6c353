// Entries the order list calls that other parts of the program will own:
// the sub-product checks and accessories of the order row dialog, the panel
// groups' flow pattern and the exports.
// Until they come each refuses (-1) and changes nothing, so no command
// reports a success that did not happen.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "ord_types.h"

// The accessories dialog on a configuration, for a row of that ETO level.
int ordlist_pending_accessories(HWND owner, qpcexetype* config, int16_t etolevel);
// Whether the owner's product accepts the sub-product row: 0 yes; else the
// reason (size bytes). Until the check comes every row is accepted.
int ordlist_pending_sub_check_text(HWND owner, const ord_rowtype* row, char* reason, int size);
// The parameter indexes (at most max) that the owner's link rule fixes, and
// their count.
int ordlist_pending_sub_linked_params(HWND owner, const ord_rowtype* row, int* indexes, int max);
// The panel group flow pattern (heating 0/1).
int ordlist_pending_panel_group(HWND owner, int32_t row, int heating);
// The family and data exports of the export menu (commands 523 to 526).
int ordlist_pending_export(HWND owner, int command);
// Whether the engineer view's lists exist (they then own the menus).
int ordlist_pending_engview_exists();
// The engineer view's menus for buttons 404 and 405.
int ordlist_pending_engview_menu(HWND owner, int command);
