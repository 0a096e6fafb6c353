// Thin GDI operations.
#include "drawing/control/qd_gdi.h"

// Ellipse fills with the selected brush and leaves out the box's right and bottom edges.
void qd_gdi_circle(HDC dc, int x, int y, int radius)
{
    Ellipse(dc, x - radius, y - radius, x + radius, y + radius);
}

void qd_gdi_line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Each line begins on the end pixel the one before left out, so the corners close; the inside
// stays unfilled.
void qd_gdi_rect(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y1);
    LineTo(dc, x2, y2);
    LineTo(dc, x1, y2);
    LineTo(dc, x1, y1);
}

HGDIOBJ qd_gdi_select(HDC dc, HGDIOBJ object)
{
    return object ? SelectObject(dc, object) : nullptr;
}

void qd_gdi_delete(HGDIOBJ object)
{
    if (object)
        DeleteObject(object);
}
