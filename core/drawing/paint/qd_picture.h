// Drawing one picture model (the display picture of a drawing object) through a painter, node group
// by node group: polylines with per-segment pens, line types with end marks, filled areas, texts,
// text lines, dimensions, bitmaps in frames and the point marks of selected objects; and the view
// furniture painted between the object lists: the grid and the origin icon.
//
// Draw modes: 0 draw (selection colours when selected), 1 erase with the background pen and colour,
// 2 drag image (the drag pen in XOR on a device context), 3 drag erase (the background pen),
// 4 (objects only) erase the highlight, then draw unselected. Fills, texts and bitmaps are drawn in
// modes 0 and 1 only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"
#include "drawing/paint/qd_painter.h"

KESTRUM_CAPI void qd_paint_object(qd_painter* p, qd_handle_type* h, const qd_object* o, int mode);
KESTRUM_CAPI void qd_paint_picture(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* picture);
// The grid lines of grid modes 3 (plan views) and 4 (every view), not in the rendered mode.
KESTRUM_CAPI void qd_paint_grid(qd_painter* p, qd_handle_type* h);
// The origin icon, when qd_init_origo switched it on.
KESTRUM_CAPI void qd_paint_origin_icon(qd_painter* p, qd_handle_type* h);
// Marks of selected objects at a pixel: a snap point's filled square, a selected point's disc (with
// a ring for pens below -10), a selected cross.
KESTRUM_CAPI void qd_paint_snap_mark(qd_painter* p, qd_handle_type* h, int mode, int pen, POINT at);
KESTRUM_CAPI void qd_paint_selected_point(qd_painter* p, qd_handle_type* h, int mode, int type, int pen, POINT at);
// The pixel of a mark's point: the view mapping, or the 3-D projection in the rendered mode.
KESTRUM_CAPI POINT qd_mark_pixel(const qd_handle_type* h, const gm_point* point);

// Groups of the walk; each returns the index after the nodes it consumed.
int qd_paint_polyline(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i,
                      const COLORREF* surfaceColour);
void qd_paint_line_ends(qd_painter* p, qd_handle_type* h, int mode, int selected, const qd_pen* pen,
                        const gm_point* a, const gm_point* b);
int qd_paint_text_group(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i);
int qd_paint_textline_group(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i);
int qd_paint_dimension(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i);
int qd_paint_bitmap_frame(qd_painter* p, qd_handle_type* h, int mode, int selected, const gm_model* m, int i);
// Hands a text to the GDI or the GDI+ output of the painter.
void qd_paint_text(qd_painter* p, qd_handle_type* h, const gm_point* position, const gm_point* direction,
                   double height, uint16_t flags, COLORREF colour, int bold, int italic, int underline,
                   const wchar_t* text, const wchar_t* face);
// The pen of a mode for lines that have a pen of their own in mode 0 (dimensions, end-mark lines):
// erasing always takes the background pen.
const qd_pen* qd_mode_pen(const qd_handle_type* h, int mode, int selected, const qd_pen* own);
// 1 in a plan view or with the 3-D text mode on: texts are drawn.
int qd_texts_shown(const qd_handle_type* h);
