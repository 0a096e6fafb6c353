// Entries the order list calls that other parts of the program will own:
// the exports.
// Until they come each refuses (-1) and changes nothing, so no command
// reports a success that did not happen.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ord_types.h"

// The multiproduct diagram of the export menu (command 526).
int ordlist_pending_export(HWND owner, int command);
