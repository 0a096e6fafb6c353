// Entries the order list calls that other parts of the program will own:
// the exports and the engineer view.
// Until they come each refuses (-1) and changes nothing, so no command
// reports a success that did not happen.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ord_types.h"

// The data export and the multiproduct diagram of the export menu
// (commands 525 and 526).
int ordlist_pending_export(HWND owner, int command);
// Whether the engineer view's lists exist (they then own the menus).
int ordlist_pending_engview_exists();
// The engineer view's menus for buttons 404 and 405.
int ordlist_pending_engview_menu(HWND owner, int command);
