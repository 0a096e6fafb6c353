// The painter and its GDI+ wrappers.
#include "drawing/paint/qd_painter.h"

#include <cmath>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A tool that could not be made is set to null, and the null tests in the functions below then
// skip it. Its status stays in the holder to tell why.
void makeGdipTools(qd_painter* p)
{
    p->pen.status = GdipCreatePen1(0xFF000000, 1.0f, UnitWorld, &p->pen.pen);
    p->brush.status = GdipCreateSolidFill(0xFF000000, &p->brush.brush);
    if (p->pen.status != Ok)
        p->pen.pen = nullptr;
    if (p->brush.status != Ok)
        p->brush.brush = nullptr;
}

} // namespace

// The painter is overwritten first, so one that still holds a pen and brush must go through
// qd_painter_restore_dc and qd_painter_free before it is used again.
void qd_painter_init_hdc(qd_painter* p, HDC dc)
{
    *p = qd_painter{};
    makeGdipTools(p);
    p->dc = dc;
    if (dc) {
        p->oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        p->oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    }
}

// No device context is set here, so qd_painter_restore_dc does nothing for such a painter and only
// qd_painter_free has work to do.
void qd_painter_init_graphics(qd_painter* p, qd_gdip_graphics* g)
{
    *p = qd_painter{};
    makeGdipTools(p);
    p->gdip = g;
    if (g && g->graphics) {
        qd_gdip_record(g, GdipSetSmoothingMode(g->graphics, SmoothingModeAntiAlias));
        qd_gdip_record(g, GdipSetTextRenderingHint(g->graphics, TextRenderingHintAntiAlias));
    }
}

void qd_painter_restore_dc(qd_painter* p)
{
    if (!p->dc)
        return;
    // The old objects go back first, because GDI does not delete a brush that is still selected in
    // a device context.
    SelectObject(p->dc, p->oldPen);
    SelectObject(p->dc, p->oldBrush);
    if (p->created)
        DeleteObject(p->created);
    p->oldPen = p->oldBrush = p->created = nullptr;
    // Clearing the device context turns a second call into a no-op.
    p->dc = nullptr;
}

void qd_painter_free(qd_painter* p)
{
    if (p->brush.brush)
        GdipDeleteBrush(p->brush.brush);
    if (p->pen.pen)
        GdipDeletePen(p->pen.pen);
    // The cleared pointers make a second call harmless.
    p->brush.brush = nullptr;
    p->pen.pen = nullptr;
}

GpStatus qd_gdip_record(qd_gdip_graphics* g, GpStatus status)
{
    // A success does not overwrite the status, so an earlier failure can still be read at the end
    // of a pass.
    if (g && status != Ok)
        g->status = status;
    return status;
}

void qd_painter_fill_polygon(qd_gdip_graphics* g, GpBrush* brush, const POINT* points, int n)
{
    if (!g || !g->graphics || !brush || n < 3)
        return;
    static_assert(sizeof(GpPoint) == sizeof(POINT), "GDI+ integer points are GDI points");
    qd_gdip_record(g, GdipFillPolygonI(g->graphics, brush, reinterpret_cast<const GpPoint*>(points), n,
                                       FillModeAlternate));
}

int qd_painter_get_compositing(qd_gdip_graphics* g)
{
    // Source-over is the answer when there is no Graphics or the query fails, so callers always
    // have a mode to set back.
    CompositingMode mode = CompositingModeSourceOver;
    if (g && g->graphics)
        qd_gdip_record(g, GdipGetCompositingMode(g->graphics, &mode));
    return mode;
}

void qd_painter_set_compositing(qd_gdip_graphics* g, int mode)
{
    if (g && g->graphics)
        qd_gdip_record(g, GdipSetCompositingMode(g->graphics, static_cast<CompositingMode>(mode)));
}

HDC qd_gdip_graphics_get_dc(qd_gdip_graphics* g)
{
    HDC dc = nullptr;
    // Until the device context is released, GDI+ refuses other calls on this Graphics with the
    // status ObjectBusy.
    if (!g || !g->graphics || qd_gdip_record(g, GdipGetDC(g->graphics, &dc)) != Ok)
        return nullptr;
    return dc;
}

float qd_gdip_pen_width(const qd_handle_type* h, const qd_pen* pen)
{
    // For example, -3 gives 3 pixels at any scale, and 2 at scale 1.3 gives 2.6, rounded to 3. A
    // width of 0 ends at 0.5.
    const double width = pen->width < 0 ? -pen->width : std::floor(pen->width * h->scale[0] + 0.5);
    return static_cast<float>(width < 0.5 ? 0.5 : width);
}

void qd_gdip_pen_setup(const qd_handle_type* h, const qd_pen* pen, qd_gdip_pen* holder)
{
    if (!holder->pen)
        return;
    const auto keep = [holder](GpStatus s) {
        if (s != Ok)
            holder->status = s;
    };
    keep(GdipSetPenWidth(holder->pen, qd_gdip_pen_width(h, pen)));
    // GDI+ wants alpha, red, green, blue from the top byte down, the reverse colour order of a
    // COLORREF: red 255, green 128, blue 0 gives 0xFFFF8000.
    keep(GdipSetPenColor(holder->pen, 0xFF000000u | (pen->red << 16) | (pen->green << 8) | pen->blue));
    // GDI+ measures dashes in pen widths, so {18, 6} on a pen 2 pixels wide gives dashes of 36
    // pixels and gaps of 12.
    static const REAL dash1[] = {18, 6}, dash2[] = {3, 3}, dash3[] = {9, 6, 3, 6}, dash4[] = {9, 6, 3, 3, 3, 6};
    const int style = pen->style < -8 ? 2 : pen->style;
    switch (style) {
    case 1: keep(GdipSetPenDashArray(holder->pen, dash1, 2)); break;
    case 2: keep(GdipSetPenDashArray(holder->pen, dash2, 2)); break;
    case 3: keep(GdipSetPenDashArray(holder->pen, dash3, 4)); break;
    case 4: keep(GdipSetPenDashArray(holder->pen, dash4, 6)); break;
    default:
        // The holder's pen is used for one record after another, so solid has to be set explicitly
        // or the last dash pattern would remain.
        if (style <= 0)
            keep(GdipSetPenDashStyle(holder->pen, DashStyleSolid));
        break;
    }
}
