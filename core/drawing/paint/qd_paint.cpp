// Paint passes of the line-picture modes.
#include "drawing/paint/qd_paint.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/paint/qd_picture.h"
#include "drawing/view/qd_view_transform.h"

#include <cmath>
#include <initializer_list>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Objects are painted in list order, so later ones cover earlier ones.
void paintList(qd_painter* p, qd_handle_type* h, int list)
{
    qdarray& objects = h->objectLists[list];
    for (int i = 0; i < objects.count; ++i) {
        const auto* o = static_cast<const qd_object*>(qdarray_at(&objects, i));
        if (!(o->flags & QD_OBJ_HIDDEN))
            qd_paint_object(p, h, o, 0);
    }
}

// Everything but the grid dots, in the order of a pass.
void paintAll(qd_painter* p, qd_handle_type* h, bool grid)
{
    paintList(p, h, 0);
    if (grid)
        qd_paint_grid(p, h);
    qd_paint_origin_icon(p, h);
    paintList(p, h, 1);
    paintList(p, h, 2);
    if (h->tmpFigure.picture.count > 0)
        qd_paint_object(p, h, &h->tmpFigure, 0);
}

} // namespace

// The GDI branch repeats the order of paintAll instead of calling it, because its grid step may
// draw dots, which need the device context itself. A change to the order of the pass has to be
// made in both places.
void qd_paint(qd_handle_type* h, HDC dc)
{
    if (qd_fnc_enabled(h, QD_FNC_GDIPLUS)) {
        qd_gdip_graphics g{nullptr, Ok};
        if (GdipCreateFromHDC(dc, &g.graphics) == Ok && g.graphics) {
            qd_paint_gdiplus(h, &g, 1);
            // The painter inside qd_paint_gdiplus has ended by now, so the Graphics can go.
            GdipDeleteGraphics(g.graphics);
        }
    } else {
        qd_clip_rect_update(h);
        QdScopedPainter painter(dc);
        paintList(painter.get(), h, 0);
        if (h->gridMode == 1 || h->gridMode == 2)
            qd_paint_grid_dots(h, dc);
        else
            qd_paint_grid(painter.get(), h);
        qd_paint_origin_icon(painter.get(), h);
        paintList(painter.get(), h, 1);
        paintList(painter.get(), h, 2);
        if (h->tmpFigure.picture.count > 0)
            qd_paint_object(painter.get(), h, &h->tmpFigure, 0);
    }
    // Comes last, after either branch, so the polyline lies on top of the picture; it is drawn
    // with GDI into the same context even when the rest went through GDI+.
    if (h->interactionMode == 4)
        qd_poly_feedback_paint(h, dc, 0);
}

void qd_paint_gdiplus(qd_handle_type* h, qd_gdip_graphics* g, int grid)
{
    qd_clip_rect_update(h);
    QdScopedPainter painter(g);
    paintAll(painter.get(), h, grid == 1);
}

void qd_paint_grid_dots(qd_handle_type* h, HDC dc)
{
    if (!(h->gridMode == 1 || h->gridMode == 2) || h->picMode == 1 || (h->gridMode == 1 && h->planView != 1))
        return;
    const double s = h->gridStep;
    if (s <= 0)
        return;
    // The limits are rounded to the nearest multiple of the step, so the dots fall on multiples
    // counted from 0: limits 3 and 97 with step 10 give 0 and 100, while a lower limit of 7 starts
    // at 10.
    const double x0 = std::floor(h->limits[0].x / s + 0.5) * s, x1 = std::floor(h->limits[1].x / s + 0.5) * s;
    const double y0 = std::floor(h->limits[0].y / s + 0.5) * s, y1 = std::floor(h->limits[1].y / s + 0.5) * s;
    // Dots closer than two pixels would only grey the window.
    if ((x1 - x0) / s > 4000 || (y1 - y0) / s > 4000 || s * h->scale[0] < 2)
        return;
    // Adding s again and again gathers rounding errors; the small allowance keeps the last column
    // from being lost when x ends a trace above x1.
    for (double x = x0; x <= x1 + s * 1e-9; x += s) {
        for (double y = y0; y <= y1 + s * 1e-9; y += s) {
            const gm_point p{x, y, h->elevation};
            const POINT px = qd_world_to_pixel(h, &p);
            SetPixel(dc, px.x, px.y, RGB(0, 0, 0));
        }
    }
}

void qd_marks_overlay(qd_handle_type* h, HDC dc)
{
    qd_clip_rect_update(h);
    QdScopedPainter painter(dc);
    // List 3 is included for the point marks that qd_feedback_paint puts into the band object.
    for (int list : {0, 1, 3}) {
        qdarray& objects = h->objectLists[list];
        for (int i = 0; i < objects.count; ++i) {
            const auto* o = static_cast<const qd_object*>(qdarray_at(&objects, i));
            if (!o->selected || (o->flags & QD_OBJ_HIDDEN) || !(o->mark & QD_OBJ_MARK_OVERLAY) || o->picture.count < 1)
                continue;
            for (int k = 0; k < o->picture.count; ++k) {
                const gm_node& node = o->picture.nodes[k];
                const gm_point v = gm_node_point(node);
                // Pens are stored unsigned; the cast brings negative numbers back, 65531 becoming
                // -5.
                const int pen = static_cast<int16_t>(node.pen);
                if (node.type == GMNODE_SELECTED_POINT || node.type == GMNODE_SELECTED_CROSS)
                    qd_paint_selected_point(painter.get(), h, 0, node.type, pen, qd_mark_pixel(h, &v));
                else if (list != 3 && node.type >= GMNODE_PSNAP_LEFT && node.type <= GMNODE_PSNAP_CORNER4 &&
                         qd_fnc_enabled(h, QD_FNC_SNAP_NODES))
                    qd_paint_snap_mark(painter.get(), h, 0, pen, qd_mark_pixel(h, &v));
            }
        }
    }
}

// Returns 0 for a valid handle even when nothing is drawn, as with a null context, so 0 does not
// prove that there is a picture.
int qd_draw_to_hdc(qd_handle_type* h, HDC dc)
{
    if (!qd_check_handle(h))
        return -1;
    if (h->picMode != 1 && dc)
        qd_paint(h, dc);
    return 0;
}
