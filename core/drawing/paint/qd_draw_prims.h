// The small drawing operations every primitive of a picture is made of, each with a GDI branch (the
// painter holds a device context) and a GDI+ branch: pens, fill colours, lines, circles, polygons.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"
#include "drawing/paint/qd_painter.h"

// The pen record of a picture pen number: 1 to 90 the user pens, 97 pen 1004, 1001 to 1005 the
// numbered fixed pens, 1100 and up the extra pens; null for any other number.
KESTRUM_CAPI const qd_pen* qd_pen_record(const qd_handle_type* h, int number);
// Makes the pen current: selected into the device context, or set on the GDI+ pen.
KESTRUM_CAPI void qd_painter_use_pen(qd_painter* p, const qd_handle_type* h, const qd_pen* pen);
// Fill colours: a solid GDI brush made and selected (the one made before deleted), or the GDI+
// brush's colour with that alpha.
KESTRUM_CAPI void qd_painter_fill_rgb(qd_painter* p, COLORREF colour, int alpha);
// Selects the null stock brush and deletes the made brush.
KESTRUM_CAPI void qd_painter_brush_reset(qd_painter* p);
// A line between whole pixels; nothing when both ends are one pixel.
KESTRUM_CAPI void qd_paint_screen_line(qd_painter* p, int x1, int y1, int x2, int y2);
// A segment between two unrounded pixel points, clipped; a segment shrunk to one pixel shows it.
KESTRUM_CAPI void qd_paint_pixel_segment(qd_painter* p, const qd_handle_type* h, const gm_point* a, const gm_point* b);
// A segment between two points of a picture (view coordinates), clipped.
KESTRUM_CAPI void qd_paint_model_segment(qd_painter* p, const qd_handle_type* h, const gm_point* a, const gm_point* b);
// A hollow circle, or a disc filled with the current fill colour, about a pixel.
KESTRUM_CAPI void qd_paint_circle(qd_painter* p, int x, int y, int radius);
KESTRUM_CAPI void qd_paint_disc(qd_painter* p, int x, int y, int radius);
// A polygon of up to 10 pixels, filled with the current fill colour when fill is set (GDI outlines
// it with the current pen); nothing for more than 10 corners or a corner outside the clip rectangle.
KESTRUM_CAPI void qd_paint_screen_polygon(qd_painter* p, const qd_handle_type* h, const POINT* corners, int n, int fill);
// The same for picture points.
KESTRUM_CAPI void qd_paint_model_polygon(qd_painter* p, const qd_handle_type* h, const gm_point* corners, int n,
                                         int fill);
