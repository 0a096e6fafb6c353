// Panning the view: the pan tool and its drag.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Ends the view tools and waits for a press that starts panning with the left button.
KESTRUM_CAPI int qd_pan(qd_handle_type* h);
// The same with the QD_PAN_ and QD_TOOL_ flags (QD_PAN_LEFT added when neither the right nor the
// middle button is given); QD_TOOL_AT_ONCE starts the drag at the cursor.
KESTRUM_CAPI int qd_pan_ex(qd_handle_type* h, uint16_t flags);
// Starts the drag at a pixel: remembers the view point under it and the zoom centre.
KESTRUM_CAPI void qd_pan_start(qd_handle_type* h, int px, int py);
// Moves the view so that the start point lies under the pixel, the zoom centre held within one
// drawing-box size beyond the box on each side; the scroll bars follow.
KESTRUM_CAPI void qd_pan_move(qd_handle_type* h, int px, int py);
