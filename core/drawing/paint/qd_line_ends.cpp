// Line types with end marks: arrowheads, open arrows and dots at the ends of a segment.
#include "drawing/paint/qd_picture.h"

#include "drawing/control/qd_pens.h"
#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_draw_prims.h"
#include "drawing/view/qd_view_transform.h"

#include <cmath>

namespace {

// u and n are unit vectors in pixel space for the calls below, so along and across count pixels,
// rounded once at the end.
POINT pixelAt(const gm_point& base, const gm_point& u, double along, const gm_point& n, double across)
{
    return {qd_round_pixel(base.x + along * u.x + across * n.x), qd_round_pixel(base.y + along * u.y + across * n.y)};
}

} // namespace

void qd_paint_line_ends(qd_painter* p, qd_handle_type* h, int mode, int selected, const qd_pen* pen,
                        const gm_point* a, const gm_point* b)
{
    // The segment seen end-on: its direction within 2 degrees of the view direction.
    const double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
    const double length3 = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The length is tested first, so that a segment of no length never reaches the division.
    if (length3 <= 0.0 || std::fabs(dz) / length3 > std::cos(0.0349))
        return;
    int type = pen->style;
    // Styles from -11 down carry the same marks as those ten higher: -12 is drawn as -2.
    if (type <= -11)
        type += 10;
    double mark = 0.0;
    // The mark length in pixels has three sources: -12 means 12 pixels at any zoom, a value from
    // -0.9 to 0.001 takes the drawing's dimension arrow size, and a larger one is a model length,
    // so 2.5 at scale 4 gives 10 pixels.
    const double d = pen->markLength;
    if (d < -0.9)
        mark = -d;
    else if (d <= 0.001)
        mark = qd_dimarrow_pixels(h);
    else
        mark = d * h->scale[0];
    const gm_point pa = qd_view_to_pixel_d(h, a), pb = qd_view_to_pixel_d(h, b);
    gm_point u{pa.x - pb.x, pa.y - pb.y, 0.0}; // from B towards A
    const double len = std::hypot(u.x, u.y);
    // Ends falling on one pixel position give no direction, and dividing by len would fail.
    if (len < 1e-9)
        return;
    u.x /= len;
    u.y /= len;
    const gm_point n{-u.y, u.x, 0.0};
    qd_painter_use_pen(p, h, qd_mode_pen(h, mode, selected, pen));
    qd_paint_pixel_segment(p, h, &pa, &pb);
    // Modes 0 and 1 fill their marks, mode 1 with the background colour; in other modes the marks
    // are outlines.
    const bool solid = mode == 0 || mode == 1;
    if (solid)
        qd_painter_fill_rgb(p, mode == 1 ? h->backgroundColour : RGB(pen->red, pen->green, pen->blue), 255);
    const gm_point back{-u.x, -u.y, 0.0}; // from A towards B
    if (type == -1 || type == -2) {
        // Half the width of the head, rounded to a whole pixel: mark 12 gives floor(3.5) = 3, a
        // head 12 long and 6 wide with its tip on the segment's end.
        const double w = std::floor(0.25 * mark + 0.5);
        const POINT tipB = pixelAt(pb, u, 0, n, 0);
        const POINT headB[3] = {tipB, pixelAt(pb, u, mark, n, w), pixelAt(pb, u, mark, n, -w)};
        qd_paint_screen_polygon(p, h, headB, 3, solid);
        if (type == -2) {
            const POINT headA[3] = {pixelAt(pa, back, 0, n, 0), pixelAt(pa, back, mark, n, w),
                                    pixelAt(pa, back, mark, n, -w)};
            qd_paint_screen_polygon(p, h, headA, 3, solid);
        }
    } else if (type >= -6 && type <= -3) {
        const double w = std::floor(0.5 * mark + 0.5);
        const int arrows = type <= -5 ? 2 : 1;
        const bool bothEnds = type == -4 || type == -6;
        for (int end = 0; end < (bothEnds ? 2 : 1); ++end) {
            const gm_point& at = end == 0 ? pb : pa;
            const gm_point& dir = end == 0 ? u : back;
            for (int k = 0; k < arrows; ++k) {
                // A second arrow sits three quarters of a mark further in: with mark 12 the tips
                // lie at 0 and 9 pixels and the bases at 12 and 21.
                const double tip = 0.75 * k * mark, base = tip + mark;
                const POINT t = pixelAt(at, dir, tip, n, 0), b1 = pixelAt(at, dir, base, n, w),
                            b2 = pixelAt(at, dir, base, n, -w);
                qd_paint_screen_line(p, b1.x, b1.y, t.x, t.y);
                qd_paint_screen_line(p, t.x, t.y, b2.x, b2.y);
            }
        }
    } else if (type == -7 || type == -8) {
        const int radius = static_cast<int>(std::floor(mark / 3 + 0.5));
        const RECT view = qd_viewport_rect(h);
        for (int end = 0; end < (type == -8 ? 2 : 1); ++end) {
            const gm_point& at = end == 0 ? pb : pa;
            const POINT c{qd_round_pixel(at.x), qd_round_pixel(at.y)};
            // A dot is judged by its centre alone: with the centre outside the viewport it is left
            // out whole.
            if (c.x < view.left || c.x >= view.right || c.y < view.top || c.y >= view.bottom)
                continue;
            if (solid)
                qd_paint_disc(p, c.x, c.y, radius);
            else
                qd_paint_circle(p, c.x, c.y, radius);
        }
    }
    // Runs for hollow marks too, so no brush made here stays selected after the call.
    qd_painter_brush_reset(p);
}
