// Thin GDI operations on a device context that the drawing primitives share.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"

// The circle (ellipse) in the square centre +- radius.
KESTRUM_CAPI void qd_gdi_circle(HDC dc, int x, int y, int radius);
// A line from (x1, y1) to (x2, y2) (the end pixel left out, as GDI draws lines).
KESTRUM_CAPI void qd_gdi_line(HDC dc, int x1, int y1, int x2, int y2);
// The outline (x1, y1), (x2, y1), (x2, y2), (x1, y2) and back.
KESTRUM_CAPI void qd_gdi_rect(HDC dc, int x1, int y1, int x2, int y2);
// Selects the object when it is not null; the object selected before, or null.
KESTRUM_CAPI HGDIOBJ qd_gdi_select(HDC dc, HGDIOBJ object);
// Deletes the object when it is not null.
KESTRUM_CAPI void qd_gdi_delete(HGDIOBJ object);
