// What the selection edits share: the start of a mode, applying an edit system with the host's
// consent, showing the selection again, and the end of every mode.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The start point or centre of an edit: the host's point given during the start code, else the
// given point, else the middle of the selection.
KESTRUM_CAPI gm_point qd_edit_start_point(qd_handle_type* h, const gm_point* given);
// Takes the selected objects into cs after saving their records, then sends applyCode. Kept (host
// answers 0): the pictures become stale, and doneCode is sent after the mode is 0; 1. Refused:
// the saved records are put back and shown; the mode is 0; 0.
KESTRUM_CAPI int qd_edit_apply(qd_handle_type* h, const gm_cs* cs, int32_t applyCode, int32_t doneCode);
// Clears the hidden flag (0x0400) of the selected objects and draws them.
KESTRUM_CAPI void qd_edit_show_selected(qd_handle_type* h);
// Mode 0, no drag, the mouse released, the temporary picture emptied and the cursor of no mode.
KESTRUM_CAPI void qd_edit_leave(qd_handle_type* h);
// Releases the mouse when the control holds it.
KESTRUM_CAPI void qd_edit_release_capture(qd_handle_type* h);
// The point of a client pixel of the last mouse move (the window's handler records it).
KESTRUM_CAPI POINT qd_edit_mouse_pixel(const qd_handle_type* h);
// Sets the tooltip template (empty when edit tooltips are off) and starts the timer when set.
KESTRUM_CAPI void qd_edit_set_template(qd_handle_type* h, const wchar_t* templ);
