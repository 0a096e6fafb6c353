// The window's scroll bars: they span an area around the drawing box, and moving them moves the view.
//
// Both bars run from 0 to 1000. A window-less instance and a bar that the window lacks are left alone.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The area that the bars span: the drawing box's middle +- 1.5 times its size (at least 10) in x and
// y, widened to hold the visible rectangle.
KESTRUM_CAPI void qd_scroll_area(qd_handle_type* h);
// The area again, each bar's range and page (the visible part of the area, in thousandths, at most
// 999), and their positions.
KESTRUM_CAPI void qd_scroll_update(qd_handle_type* h);
// The bars' positions for the current view within the area.
KESTRUM_CAPI void qd_scroll_positions(qd_handle_type* h);
// A scroll message of bar SB_HORZ or SB_VERT: a line is 50, a page 500, or the thumb position; the
// view moves to the new position and the window is invalidated. Returns the position.
KESTRUM_CAPI int qd_scroll_message(qd_handle_type* h, int bar, int code, int thumb);
