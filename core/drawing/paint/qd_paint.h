// Paint passes: the whole view into a device context or a GDI+ Graphics, one object straight into
// the control's window, the grid dots and the rendered mode's overlay of marks.
//
// A pass draws list 0, the grid, the origin icon, lists 1 and 2 and the temporary figure, in that
// order, after setting the clip rectangle; there is no off-screen buffer.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"
#include "drawing/paint/qd_painter.h"

// One pass into the device context: with GDI+ painting on (QD_FNC_GDIPLUS) through a Graphics made
// for it (nothing when none can be made), else with GDI; then the polyline feedback while a
// polyline is being drawn.
KESTRUM_CAPI void qd_paint(qd_handle_type* h, HDC dc);
// One pass into the Graphics; grid 0 leaves the grid out. Grid dots are never drawn through GDI+.
KESTRUM_CAPI void qd_paint_gdiplus(qd_handle_type* h, qd_gdip_graphics* g, int grid);
// The dots of grid modes 1 (plan views only) and 2 over the limits, not in the rendered mode.
KESTRUM_CAPI void qd_paint_grid_dots(qd_handle_type* h, HDC dc);
// The rendered mode's GDI overlay: the point marks of selected objects of lists 0, 1 and 3 whose
// mark bit (QD_OBJ_MARK_OVERLAY) is set.
KESTRUM_CAPI void qd_marks_overlay(qd_handle_type* h, HDC dc);
// The whole view into a device context: the line modes with qd_paint, the pictures as they are.
// The rendered mode needs OpenGL on the context and draws nothing here. 0, -1 for a bad handle.
KESTRUM_CAPI int qd_draw_to_hdc(qd_handle_type* h, HDC dc);

// The mark bit of an object's mark byte: its point marks are drawn over the rendered picture.
constexpr uint8_t QD_OBJ_MARK_OVERLAY = 0x08;
