// Edge pictures drawn with plain GDI into a rectangle of any device context: fitted with their aspect
// ratio and a margin, polylines in the caller's pens, dimension lines with arrowheads and texts.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

// Draws the picture (not changed) into rect (device units). The context's mapping mode, window and
// viewport, and background mode are left as set here; the selected pen is restored. pens[0..penCount-1]
// serve pen numbers 1..penCount (entries may be null: the stock black pen). Nothing is drawn for an
// empty picture or rectangle.
KESTRUM_CAPI void qm_draw_edgepic_dc(HDC hdc, const RECT* rect, const gm_model* edgePicture, COLORREF dimTextColour,
                                     float dimTextHeight, const HPEN* pens, int penCount);
// Scales the picture about the origin so that its larger extent is at least 2000 units: the factor
// (1 when it is already that large or has no extent); min and max receive the box afterwards.
KESTRUM_CAPI double qm_edgepic_fit_scale(gm_model* picture, gm_point* min, gm_point* max);
// One dimension line from p1 to p2 with arrowheads and a text (the length divided by scale when text
// is empty or null), in logical units of the prepared context.
KESTRUM_CAPI void qm_edgepic_draw_dimension(HDC hdc, COLORREF colour, const gm_point* p1, const gm_point* p2,
                                            double scale, double arrowLength, double textHeight, const char* text);
