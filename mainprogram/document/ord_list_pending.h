// Entries the order list calls that other parts of the program will own:
// the panel groups' flow pattern, and the exports.
// Until they come each refuses (-1) and changes nothing, so no command
// reports a success that did not happen.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ord_types.h"

// The panel group flow pattern (heating 0/1).
int ordlist_pending_panel_group(HWND owner, int32_t row, int heating);
// The family and data exports of the export menu (commands 523 to 526).
int ordlist_pending_export(HWND owner, int command);
