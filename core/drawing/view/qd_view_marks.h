// Object-snap marks follow the view: their pixels are placed again after every view change.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Computes every mark's pixel and clears its shown, stacked and duplicate flags; then a mark that
// is not a duplicate is stacked when later marks lie within one pixel of it, and those become
// duplicates. Clears the instance's marks-stale flag.
KESTRUM_CAPI void qd_osnap_project(qd_handle_type* h);
