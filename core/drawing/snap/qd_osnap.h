// Object snap: the settings of the snap marks, the searches that hosts run over them (nearest mark,
// marks in an area, marks near a point), their highlighting as the cursor moves, and their drawing.
//
// The marks themselves are made and placed by qd_osnap_rebuild and qd_osnap_project
// (view/qd_view_marks.h). A mark that is a duplicate (within one pixel of an earlier mark) is never
// shown, highlighted or found by the nearest-mark search; the area searches report it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Exported operations; each returns -1 for a bad handle.

// Stores the mode (1: only the nearest mark is shown; other values: every mark within the search
// distance), turns snapping on and rebuilds the marks. 0.
KESTRUM_CAPI int qd_osnap_enable(qd_handle_type* h, uint16_t mode);
// Turns snapping off and empties the marks. 0.
KESTRUM_CAPI int qd_osnap_disable(qd_handle_type* h);
// The node types that give marks: at most 20 are kept (a larger count is cut); the marks are made
// again. 0; -3 for a null array with a positive count.
KESTRUM_CAPI int qd_osnap_set_nodetypes(qd_handle_type* h, const uint16_t* types, int count);
// The snap search distance in pixels. 0.
KESTRUM_CAPI int qd_osnap_set_searchdist(qd_handle_type* h, uint16_t pixels);
// The side of a mark: its half size becomes size / 2. 0.
KESTRUM_CAPI int qd_osnap_set_size(qd_handle_type* h, uint16_t size);
// The snap colour and brush; the XOR pen becomes the background colour XOR the snap colour. 0.
KESTRUM_CAPI int qd_osnap_set_color(qd_handle_type* h, uint8_t red, uint8_t green, uint8_t blue);
// Copies at most 299 characters of the text (null: empty) into the tooltip text. 0.
KESTRUM_CAPI int qd_osnap_set_tip(qd_handle_type* h, const wchar_t* text);
KESTRUM_CAPI int qd_set_user_tooltip(qd_handle_type* h, const wchar_t* text);
// Rebuilds the marks and invalidates the window with erase. 0.
KESTRUM_CAPI int qd_regen_osnaps(qd_handle_type* h);
// Clears both outputs (each may be null); the nearest mark to the point's pixel within the search
// distance: 1 with its point and object id, else 0.
KESTRUM_CAPI int qd_osnap_find_nearest(qd_handle_type* h, const gm_point* point, gm_point* found, uint32_t* id);
// The marks whose pixel lies in the rectangle of the two corners' pixels (borders included), in
// list order, at most max of them: their number. 0 with snapping off, no marks or max below 1.
KESTRUM_CAPI int qd_osnap_in_area(qd_handle_type* h, const gm_point* corner, const gm_point* opposite,
                                  gm_point* points, uint32_t* ids, int max);
// The marks whose pixel differs from the point's pixel by less than the search distance in x and
// in y, in list order, at most max of them: their number (0 as qd_osnap_in_area).
KESTRUM_CAPI int qd_osnap_in_searchdist(qd_handle_type* h, const gm_point* point, gm_point* points, uint32_t* ids,
                                        int max);

// Internal operations; the handle is valid.

// The index of the nearest mark that is not a duplicate (and, with onlyShown, is shown) whose pixel
// differs from (px, py) by less than the search distance along both axes; a later mark wins only
// when strictly nearer. -1 for none, with snapping off or without marks.
KESTRUM_CAPI int qd_osnap_nearest_mark(const qd_handle_type* h, int px, int py, int onlyShown);
// Shows the marks near the cursor pixel and hides the others (hideAll hides every mark). In the line
// picture the changed marks are drawn in XOR into the window at once; in the rendered picture only
// the flags change and the window is invalidated when one did.
KESTRUM_CAPI void qd_osnap_highlight(qd_handle_type* h, int px, int py, int hideAll);
// The shown marks over the rendered picture: filled squares with a black outline in the snap brush
// (light grey for pen -3), a stacked mark framed 2 pixels outside its square.
KESTRUM_CAPI void qd_osnap_paint_marks(qd_handle_type* h, HDC dc);
