// Zooming the view: fits, zoom by a factor about the view centre or a point, zoom window, the wheel,
// zoom at the cursor and the interactive zoom drag, within the zoom limits.
//
// A new scale s is allowed only while the viewport is at least 5 pixels wide, the drawing box at
// least 1e-6 wide, and r / 500 <= s <= 500 r, r being the viewport width over the drawing box width.
// A refused zoom changes nothing and gives -1.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// 1 when the scale s lies within the zoom limits.
KESTRUM_CAPI int qd_zoom_allowed(const qd_handle_type* h, double s);
// After a change of the scale: the pick distance in drawing units, the scroll bars, the pens of
// world width, and with placeMarks the snap marks.
KESTRUM_CAPI void qd_scale_changed(qd_handle_type* h, int placeMarks);
// Fits the box (view coordinates; the drawing box or the object extents of the instance) into the
// viewport with the margin factor: the pictures are regenerated when stale, the zoom centre moves
// to the box's middle, and the scale becomes the smaller of width x margin / box width and height x
// margin / box height. -3 when the viewport times the margin is below 10 pixels either way (the
// centre moved, the scale kept). A box without width or height fits by its other size; one without
// either keeps the scale (0). A scale beyond the zoom limits changes nothing (-1).
KESTRUM_CAPI int qd_zoom_fit(qd_handle_type* h, double margin, const gm_point* box);
// Zooms by the factor about the view centre.
KESTRUM_CAPI int qd_zoom_by(qd_handle_type* h, double factor);
// Zooms by the factor about the view point (x, y), which keeps its pixel; a window's scroll bars
// follow and it is invalidated.
KESTRUM_CAPI int qd_zoom_about(qd_handle_type* h, double x, double y, double factor);
// Zooms the rectangle of pixels (x1, y1) - (x2, y2) to the viewport. -1 for a rectangle below 2
// pixels either way, a viewport below 2 pixels, or a scale beyond the limits.
KESTRUM_CAPI int qd_zoom_to_window(qd_handle_type* h, int x1, int y1, int x2, int y2);
// Adds a wheel delta to the accumulator; once it holds a whole notch (120) or more, writes the zoom
// factor (1.1 per notch, at most 2; its inverse towards the user), empties the accumulator and
// returns 1; else 0.
KESTRUM_CAPI int qd_wheel_factor(qd_handle_type* h, int delta, double* factor);
// The wheel message at a client pixel: accumulates, and when a factor is due ends the view tools,
// zooms about the pixel's view point and marks the snap marks stale. (A running interaction mode
// then repaints and follows the cursor; the interaction code adds that step to the wheel message.)
KESTRUM_CAPI void qd_wheel(qd_handle_type* h, int delta, int px, int py);
// Interactive zoom drag: the start at pixel row py, and the move to row py (a drag down over the
// whole client height gives a quarter of the start scale, up over it five times it).
KESTRUM_CAPI void qd_zoomdrag_start(qd_handle_type* h, int py);
KESTRUM_CAPI int qd_zoomdrag_move(qd_handle_type* h, int py);

// Fit the drawing box (qd_zoom_all) or the object extents (qd_zoom_extents, after regenerating) with
// the margin 0.98; the result of the fit.
KESTRUM_CAPI int qd_zoom_all(qd_handle_type* h);
KESTRUM_CAPI int qd_zoom_extents(qd_handle_type* h);
// Zoom by the factor about the view centre (one operation under two names).
KESTRUM_CAPI int qd_zoom_plus(qd_handle_type* h, double factor);
KESTRUM_CAPI int qd_zoom_minus(qd_handle_type* h, double factor);
// Zooms about the view centre to the scale (pixels per unit).
KESTRUM_CAPI int qd_zoom_set(qd_handle_type* h, double scale);
// The scale x; 1.0 and -1 for a bad handle.
KESTRUM_CAPI int qd_zoom_get(qd_handle_type* h, double* scale);
// Zooms by the factor about the view point of the pixel.
KESTRUM_CAPI int qd_zoom_plus_point(qd_handle_type* h, int px, int py, double factor);
// Each left click zooms by the factor about its point until the view tools end.
KESTRUM_CAPI int qd_zoom_plus_cursor(qd_handle_type* h, double factor);
// The next two left clicks give the rectangle to zoom to.
KESTRUM_CAPI int qd_zoom_window(qd_handle_type* h);
// Interactive zoom with the QD_ZOOM_LEFT, QD_TOOL_SINGLE and QD_TOOL_AT_ONCE flags.
KESTRUM_CAPI int qd_zoom_ex(qd_handle_type* h, uint16_t flags);
// The world length of one pixel: 1 / sx, or 1.0 when sx is not above 1e-7 or the handle is bad.
KESTRUM_CAPI double qd_get_xpixel_length(qd_handle_type* h);
