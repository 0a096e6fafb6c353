// Entries of the program's parts that are not written yet (the document,
// the order list, the product views, updates, dialogs, exports and the
// engineer view's commands). Each records that it was reached and does
// nothing more; where the caller needs an answer it gives the one set for
// it, by default the answer that changes nothing: no document made or
// opened, nothing to save, no update due, no dialog confirmed. Their owners
// replace them entry by entry under the same names.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"
#include "gwdate.h"
#include "mlib_host.h"
#include "psel_catalog.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_search.h"
#include "engview_shell.h"
#include "modelview.h"

// The call record: how often an entry was reached, and the answer it gives.
void app_provisional_reached(const char* entry);
int app_provisional_count(const char* entry);
void app_provisional_reset();
void app_provisional_set_result(const char* entry, int result);
int app_provisional_result(const char* entry, int defaultResult);

// The file search over the settings' program, data and offline folders,
// silent when nothing is found (TavApi's search needs its paths set first).
int app_findfile(const char* name, char* out, int32_t size);
