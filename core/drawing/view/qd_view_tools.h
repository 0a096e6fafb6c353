// The interactive view tools as a whole: ending them, the start of every view change, and the
// repaint and cursor position that the view operations share.
//
// The tools themselves (zoom at cursor, zoom window, interactive zoom, pan, rotation) are in
// qd_view_zoom.h, qd_view_pan.h and qd_view_rotate.h; the window's mouse handlers drive them.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Ends every view tool: zoom at cursor, interactive zoom, zoom window and pan go off, then the host
// gets 151 when a zoom tool was on and 152 when panning was, and a running rotation ends (153).
// A zoom window waiting for its second corner shows an XOR rectangle drawn by the mouse handlers;
// the code that draws it erases it here as well.
KESTRUM_CAPI void qd_view_tools_end(qd_handle_type* h);
// Where every operation that changes the view starts: ends the view tools. The interaction modes
// hide their rubber band here as well, before anything repaints.
KESTRUM_CAPI void qd_view_change_begin(qd_handle_type* h);
// Invalidates a window's client area, erasing it unless the picture mode is 1; nothing without a window.
KESTRUM_CAPI void qd_invalidate(qd_handle_type* h);
// The mouse position in client pixels; the centre pixel for a window-less instance.
KESTRUM_CAPI POINT qd_cursor_pixel(const qd_handle_type* h);
