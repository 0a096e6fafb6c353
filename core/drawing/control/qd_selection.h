// Emptying the selection set when the view or the mode changes under it.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Only for an instance with a window (a window-less instance keeps its set): with deselect, clears
// the selected byte of every selected object that still exists; then empties the set. Repainting
// the objects is left to the caller, which invalidates the window after a change of view or mode.
KESTRUM_CAPI void qd_selset_clear(qd_handle_type* h, int deselect);
