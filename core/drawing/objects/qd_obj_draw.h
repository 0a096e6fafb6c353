// Showing one object or picture at once in the control's window, outside a paint pass: what the
// object and selection operations call when their flags ask for immediate drawing.
//
// Draw modes: 0 draw (highlighted when the object is selected), 1 erase with the background pen,
// 2 drag image in XOR, 3 drag erase, 4 redraw as unselected. The painter draws these straight into
// the window (GDI, or GDI+ when enabled) and takes these two functions over when it lands; until then
// they invalidate the window, so that the next paint shows the change. Both do nothing without a
// window or for an empty picture.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

KESTRUM_CAPI void qd_paint_object_now(qd_handle_type* h, const qd_object* o, int drawMode);
// A picture drawn unselected, as the temporary picture of a drag.
KESTRUM_CAPI void qd_paint_picture_now(qd_handle_type* h, const gm_model* picture, int drawMode);
