// The grid lines and the origin icon painted between the object lists.
#include "drawing/paint/qd_picture.h"

#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_draw_prims.h"
#include "drawing/regen/qd_grid3d.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Most grid steps in either direction; a denser grid is left out altogether rather than thinned.
constexpr long long kMaxLines = 2000;

void worldSegment(qd_painter* p, qd_handle_type* h, const gm_point& a, const gm_point& b)
{
    // The clipping works on unrounded pixel positions, so far-off ends are cut before they become
    // whole pixels.
    const gm_point pa = qd_world_to_pixel_d(h, &a), pb = qd_world_to_pixel_d(h, &b);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!qd_clip_segment_d(h, &pa, &pb, &x1, &y1, &x2, &y2))
        return;
    qd_paint_screen_line(p, x1, y1, x2, y2);
}

COLORREF originColour(const qd_handle_type* h)
{
    const qd_pen& pen = h->fixedPens[QD_PEN_ORIGIN];
    return RGB(pen.red, pen.green, pen.blue);
}

} // namespace

void qd_paint_grid(qd_painter* p, qd_handle_type* h)
{
    // Mode 4 draws lines in any view, mode 3 in plan views. The step is tested here because it
    // divides below.
    if (h->picMode == 1 || !(h->gridMode == 4 || (h->gridMode == 3 && h->planView == 1)) || h->gridStep <= 0)
        return;
    double b[4];
    qd_grid_extents(h, b);
    const double s = h->gridStep, z = h->elevation;
    // Extents from 0 to 5000 with step 2 would need 2500 steps, so nothing is drawn, not even the
    // origin disc.
    if ((b[2] - b[0]) / s > kMaxLines || (b[3] - b[1]) / s > kMaxLines)
        return;
    qd_painter_use_pen(p, h, &h->fixedPens[QD_PEN_GRID]);
    // The allowance keeps the last line when repeated adding carries x slightly past the end.
    for (double x = b[0]; x <= b[2] + s * 1e-9; x += s)
        worldSegment(p, h, {x, b[1], z}, {x, b[3], z});
    for (double y = b[1]; y <= b[3] + s * 1e-9; y += s)
        worldSegment(p, h, {b[0], y, z}, {b[2], y, z});
    const gm_point origin{0.0, 0.0, z};
    const POINT o = qd_world_to_pixel(h, &origin);
    if (qd_pixel_in_clip(h, o.x, o.y)) {
        qd_painter_use_pen(p, h, &h->fixedPens[QD_PEN_ORIGIN]);
        qd_painter_fill_rgb(p, originColour(h), 255);
        qd_paint_disc(p, o.x, o.y, 3);
        qd_painter_brush_reset(p);
    }
}

void qd_paint_origin_icon(qd_painter* p, qd_handle_type* h)
{
    if (!h->originMarkOn)
        return;
    // The arrowhead's length of 10 pixels in world units: 5 units at scale 2.
    const double a = 10.0 / h->scale[0];
    const double z = h->originMarkSize;
    double lx = 0, ly = 0, lz = 0, nx = 0, ny = 0, nz = 0;
    // A size above 0.1 is the axis length in pixels. Otherwise the axes reach the upper grid
    // extents, and a size below -1.01 adds the negative halves as well.
    if (z > 0.1) {
        lx = ly = lz = z / h->scale[0];
    } else {
        double b[4];
        qd_grid_extents(h, b);
        // At least two head lengths, so the shaft, which ends at lx - a, keeps a positive length
        // even when the extents lie at or below zero.
        lx = std::max(b[2], 2 * a);
        ly = std::max(b[3], 2 * a);
        lz = std::max(lx, ly);
        if (z < -1.01) {
            // Capped at 0, so a negative half has no length when the extents start on the positive
            // side.
            nx = std::min(b[0], 0.0);
            ny = std::min(b[1], 0.0);
            nz = std::min(nx, ny);
        }
    }
    qd_painter_use_pen(p, h, &h->fixedPens[QD_PEN_ORIGIN]);
    const gm_point o{0, 0, 0};
    // The shafts stop one head length short, where the base of the arrowhead starts.
    worldSegment(p, h, o, {lx - a, 0, 0});
    worldSegment(p, h, o, {0, ly - a, 0});
    worldSegment(p, h, o, {0, 0, lz - a});
    if (z < -1.01) {
        worldSegment(p, h, o, {nx, 0, 0});
        worldSegment(p, h, o, {0, ny, 0});
        worldSegment(p, h, o, {0, 0, nz});
    }
    qd_painter_fill_rgb(p, originColour(h), 255);
    // In each head the first two points are the base and the third is the tip; the test in the
    // loop relies on that order.
    const gm_point heads[3][3] = {{{lx - a, a, 0}, {lx - a, -a, 0}, {lx, 0, 0}},
                                  {{a, ly - a, 0}, {-a, ly - a, 0}, {0, ly, 0}},
                                  {{0, 0, lz - a}, {a, 0, lz - a}, {0, 0, lz}}};
    for (const auto& head : heads) {
        POINT c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = qd_world_to_pixel(h, &head[k]);
        // The base shrinks to under two pixels when the head is seen edge-on, and no triangle is
        // left to fill.
        if (std::abs(c[0].x - c[1].x) < 2 && std::abs(c[0].y - c[1].y) < 2)
            continue;
        qd_paint_screen_polygon(p, h, c, 3, 1);
    }
    // Takes the origin pen out of the device context; a GDI+ painter has no context here and
    // nothing to put back.
    if (p->dc)
        SelectObject(p->dc, GetStockObject(BLACK_PEN));
    qd_painter_brush_reset(p);
}
