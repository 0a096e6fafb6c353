// Pens, fill colours, lines, circles and polygons of the painter.
#include "drawing/paint/qd_draw_prims.h"

#include "drawing/paint/qd_clip.h"
#include "drawing/pens/qd_pen_slots.h"
#include "drawing/control/qd_pens.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Draws through one of two back ends: GDI when the painter has a dc, GDI+ otherwise. A pen found
// by qd_pen_record is put into use by qd_painter_use_pen, and a fill colour is set by
// qd_painter_fill_rgb; the shape calls then draw with whatever is current. Model points are mapped
// to pixels before they reach the screen-level calls. Results of GDI+ drawing go to qd_gdip_record
// and are not returned to the caller.
const qd_pen* qd_pen_record(const qd_handle_type* h, int number)
{
    // User pens are numbered from 1, so pen 1 is userPens[0].
    if (number >= 1 && number <= QD_USER_PEN_COUNT)
        return &h->userPens[number - 1];
    switch (number) {
    case 97:
    case 1004: return &h->fixedPens[QD_PEN_DASHDOT];
    case 1001: return &h->fixedPens[QD_PEN_DIMENSION];
    case 1002: return &h->fixedPens[QD_PEN_HIDDEN];
    case 1003: return &h->fixedPens[QD_PEN_SELECTION];
    case 1005: return &h->fixedPens[QD_PEN_DRAG];
    default: break;
    }
    // With three extra pens the valid numbers are QD_EXTRA_PEN_BASE to QD_EXTRA_PEN_BASE + 2.
    if (number >= QD_EXTRA_PEN_BASE && number < QD_EXTRA_PEN_BASE + h->extraPenCount && h->extraPens)
        return &h->extraPens[number - QD_EXTRA_PEN_BASE];
    return nullptr;
}

void qd_painter_use_pen(qd_painter* p, const qd_handle_type* h, const qd_pen* pen)
{
    // An unknown pen number arrives here as null and leaves the current pen in use.
    if (!pen)
        return;
    if (p->dc) {
        if (pen->gdiPen)
            SelectObject(p->dc, pen->gdiPen);
    } else {
        qd_gdip_pen_setup(h, pen, &p->pen);
    }
}

// alpha matters only for GDI+; the GDI brush is a plain solid one.
void qd_painter_fill_rgb(qd_painter* p, COLORREF colour, int alpha)
{
    if (p->dc) {
        HBRUSH brush = CreateSolidBrush(colour);
        if (!brush)
            return;
        // The new brush is selected before the old one is deleted, since a GDI object must not be
        // deleted while it is selected into a dc.
        SelectObject(p->dc, brush);
        if (p->created)
            DeleteObject(p->created);
        p->created = brush;
    } else if (p->brush.brush) {
        // COLORREF has red in its lowest byte and ARGB has blue there, so the channels are put
        // together one by one: red 255, green 128, blue 0 with alpha 255 give 0xFFFF8000.
        const ARGB argb = (static_cast<ARGB>(alpha & 0xFF) << 24) | (GetRValue(colour) << 16) |
                          (GetGValue(colour) << 8) | GetBValue(colour);
        const GpStatus s = GdipSetSolidFillColor(p->brush.brush, argb);
        // Only failures are stored, so a later success does not wipe out an earlier error.
        if (s != Ok)
            p->brush.status = s;
    }
}

void qd_painter_brush_reset(qd_painter* p)
{
    if (!p->dc)
        return;
    // The stock brush takes the created one out of the dc so that it can be deleted; clearing the
    // pointer afterwards prevents a second deletion.
    SelectObject(p->dc, GetStockObject(NULL_BRUSH));
    if (p->created)
        DeleteObject(p->created);
    p->created = nullptr;
}

void qd_paint_screen_line(qd_painter* p, int x1, int y1, int x2, int y2)
{
    // A line without length draws nothing here; qd_paint_pixel_segment lengthens such a line
    // before calling.
    if (x1 == x2 && y1 == y2)
        return;
    if (p->dc) {
        MoveToEx(p->dc, x1, y1, nullptr);
        LineTo(p->dc, x2, y2);
    } else if (p->gdip && p->gdip->graphics && p->pen.pen) {
        qd_gdip_record(p->gdip, GdipDrawLineI(p->gdip->graphics, p->pen.pen, x1, y1, x2, y2));
    }
}

void qd_paint_pixel_segment(qd_painter* p, const qd_handle_type* h, const gm_point* a, const gm_point* b)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!qd_clip_segment_d(h, a, b, &x1, &y1, &x2, &y2))
        return;
    // A short segment can shrink to one pixel through clipping and rounding; one step to the right
    // keeps it visible.
    if (x1 == x2 && y1 == y2)
        ++x2;
    qd_paint_screen_line(p, x1, y1, x2, y2);
}

void qd_paint_model_segment(qd_painter* p, const qd_handle_type* h, const gm_point* a, const gm_point* b)
{
    const gm_point pa = qd_view_to_pixel_d(h, a), pb = qd_view_to_pixel_d(h, b);
    qd_paint_pixel_segment(p, h, &pa, &pb);
}

void qd_paint_circle(qd_painter* p, int x, int y, int radius)
{
    if (p->dc) {
        // Ellipse fills with the current brush, so an empty one is selected to get the outline
        // alone, and the old brush is put back for later fills.
        HGDIOBJ old = SelectObject(p->dc, GetStockObject(NULL_BRUSH));
        Ellipse(p->dc, x - radius, y - radius, x + radius, y + radius);
        SelectObject(p->dc, old);
    } else if (p->gdip && p->gdip->graphics && p->pen.pen) {
        qd_gdip_record(p->gdip,
                       GdipDrawEllipseI(p->gdip->graphics, p->pen.pen, x - radius, y - radius, 2 * radius, 2 * radius));
    }
}

void qd_paint_disc(qd_painter* p, int x, int y, int radius)
{
    if (p->dc) {
        // GDI also outlines the disc with the current pen, whereas the GDI+ branch only fills it.
        Ellipse(p->dc, x - radius, y - radius, x + radius, y + radius);
    } else if (p->gdip && p->gdip->graphics && p->brush.brush) {
        qd_gdip_record(p->gdip, GdipFillEllipseI(p->gdip->graphics, p->brush.brush, x - radius, y - radius,
                                                 2 * radius, 2 * radius));
    }
}

void qd_paint_screen_polygon(qd_painter* p, const qd_handle_type* h, const POINT* corners, int n, int fill)
{
    if (n < 2 || n > 10)
        return;
    // Polygons are not clipped: a single corner outside the clip rectangle drops the whole shape.
    for (int i = 0; i < n; ++i)
        if (!qd_pixel_in_clip(h, corners[i].x, corners[i].y))
            return;
    if (p->dc) {
        if (fill) {
            Polygon(p->dc, corners, n);
        } else {
            // Starting at the last corner closes the outline: three corners are drawn as 2 to 0, 0
            // to 1, 1 to 2.
            MoveToEx(p->dc, corners[n - 1].x, corners[n - 1].y, nullptr);
            for (int i = 0; i < n; ++i)
                LineTo(p->dc, corners[i].x, corners[i].y);
        }
    } else if (p->gdip && p->gdip->graphics) {
        if (fill)
            qd_painter_fill_polygon(p->gdip, p->brush.brush, corners, n);
        else if (p->pen.pen)
            qd_gdip_record(p->gdip, GdipDrawPolygonI(p->gdip->graphics, p->pen.pen,
                                                     reinterpret_cast<const GpPoint*>(corners), n));
    }
}

void qd_paint_model_polygon(qd_painter* p, const qd_handle_type* h, const gm_point* corners, int n, int fill)
{
    // Must come before the loop, because the pixel array has room for ten corners.
    if (n < 2 || n > 10)
        return;
    POINT pixels[10];
    for (int i = 0; i < n; ++i)
        pixels[i] = qd_view_to_pixel(h, &corners[i]);
    qd_paint_screen_polygon(p, h, pixels, n, fill);
}
