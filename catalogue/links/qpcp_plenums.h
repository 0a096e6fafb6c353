// The plenums, controls and systems a product may be linked with.
#pragma once

#include <windows.h>

#include "gwarray.h"
#include "product/qpcp_record.h"
#include "tavduv_api.h"

// Empties the string array, then appends the product ID of each linked
// product of the record whose type is Plenum, Control or System, in
// catalogue order; type (may be null) receives the type of the last linked
// product read. The number of IDs; -1 when no catalogue read can begin,
// -2 when memory ran out.
TAVDUV_CAPI int qpcp_get_possible_plenums_and_controls(HWND owner, const qpcptype* p, gwszarray* ids, short* type);
