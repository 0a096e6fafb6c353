// A string drawn with GDI+ at a point, turned by an angle, placed by a placement code.
#pragma once

#include "drawing/paint/qd_painter.h"

// Placement code: horizontal 1 near, 2 centre, 4 far; plus vertical 8 near (top), 16 centre,
// 32 far (bottom). With |angle| above 0.1 degree the world transform turns about (x, y) by -angle
// for the drawing and is put back afterwards. Failing statuses are recorded in g.
KESTRUM_CAPI void qd_gdip_draw_string_rotated(qd_gdip_graphics* g, Gdiplus::GpFont* font, Gdiplus::GpBrush* brush,
                                              float angle, int placement, float x, float y, const wchar_t* text);
