// Clipping of pixel segments and the pixel mapping of picture points.
#include "drawing/paint/qd_clip.h"

#include "drawing/view/qd_view_transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Maps view coordinates to pixels and cuts pixel segments to the clip rectangle stored in the
// handle. qd_clip_rect_update has to set that rectangle first; the clipping and inside tests only
// read it. Segments are clipped in doubles and rounded last, so the cut keeps the line's true
// slope.
LONG qd_round_pixel(double v)
{
    // Only a NaN differs from itself; it must not reach the integer cast, whose result would be
    // undefined.
    if (!(v == v))
        return 0;
    // Halves round upward for both signs: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<LONG>(std::clamp(std::floor(v + 0.5), -1.0e8, 1.0e8));
}

// Pixel y grows downward, hence the subtraction. With zoom centre 10, scale 2 and centre pixel 100
// on both axes, the view value 15 becomes x 110 but y 90.
gm_point qd_view_to_pixel_d(const qd_handle_type* h, const gm_point* v)
{
    return {(v->x - h->zoomCentre[0]) * h->scale[0] + h->centrePixel[0],
            h->centrePixel[1] - (v->y - h->zoomCentre[1]) * h->scale[1], 0.0};
}

POINT qd_view_to_pixel(const qd_handle_type* h, const gm_point* v)
{
    const gm_point d = qd_view_to_pixel_d(h, v);
    return {qd_round_pixel(d.x), qd_round_pixel(d.y)};
}

void qd_clip_rect_update(qd_handle_type* h)
{
    const RECT r = qd_viewport_rect(h);
    const double widen = h->window ? 500.0 : 0.0;
    // The viewport's last pixel is right - 1, bottom - 1.
    h->clipRect[0] = r.left - widen;
    // For a viewport from 0 to 800 with a window, the limits on that axis are -500 and 1299.
    h->clipRect[1] = r.top - widen;
    h->clipRect[2] = r.right - 1 + widen;
    h->clipRect[3] = r.bottom - 1 + widen;
}

int qd_clip_segment_d(const qd_handle_type* h, const gm_point* a, const gm_point* b, int* x1, int* y1, int* x2,
                      int* y2)
{
    const double xmin = h->clipRect[0], ymin = h->clipRect[1], xmax = h->clipRect[2], ymax = h->clipRect[3];
    double lx = a->x, ly = a->y, rx = b->x, ry = b->y;
    // With the ends ordered by x, only the left one can need cutting at xmin and only the right
    // one at xmax. The results may therefore come out in the opposite order to a and b.
    if (lx > rx) {
        std::swap(lx, rx);
        std::swap(ly, ry);
    }
    if ((lx < xmin && rx < xmin) || (lx > xmax && rx > xmax) || (ly < ymin && ry < ymin) || (ly > ymax && ry > ymax))
        return 0;
    // A nearly vertical segment would give a huge or infinite slope, so it is treated as one
    // column and only its y values are limited.
    if (std::fabs(rx - lx) < 0.4) {
        ly = std::clamp(ly, ymin, ymax);
        ry = std::clamp(ry, ymin, ymax);
        rx = lx;
    } else {
        const double m = (ry - ly) / (rx - lx);
        // With slope 0.5, a left end at (0, 0) and xmin 4, the end moves to (4, 2).
        if (lx < xmin) {
            ly += (xmin - lx) * m;
            lx = xmin;
        }
        if (rx > xmax) {
            ry -= (rx - xmax) * m;
            rx = xmax;
        }
        const auto toY = [m](double& x, double& y, double bound) {
            // A level line has no crossing with the bound, and the test avoids dividing by zero.
            if (m != 0.0)
                x += (bound - y) / m;
            y = bound;
        };
        if (ly < ymin)
            toY(lx, ly, ymin);
        else if (ly > ymax)
            toY(lx, ly, ymax);
        if (ry < ymin)
            toY(rx, ry, ymin);
        else if (ry > ymax)
            toY(rx, ry, ymax);
        // Both ends moved past the rectangle: the line passes beside a corner.
        if (lx > xmax + 0.5 || rx < xmin - 0.5)
            return 0;
    }
    *x1 = qd_round_pixel(lx);
    *y1 = qd_round_pixel(ly);
    *x2 = qd_round_pixel(rx);
    *y2 = qd_round_pixel(ry);
    return 1;
}

int qd_clip_segment(const qd_handle_type* h, POINT* previous, POINT next, int* x1, int* y1, int* x2, int* y2, int keep)
{
    const gm_point a{static_cast<double>(previous->x), static_cast<double>(previous->y), 0.0};
    const gm_point b{static_cast<double>(next.x), static_cast<double>(next.y), 0.0};
    // previous moves on even when the segment turns out to be invisible, so a polyline continues
    // from the right point. Its old value is already in a.
    if (keep)
        *previous = next;
    return qd_clip_segment_d(h, &a, &b, x1, y1, x2, y2);
}

void qd_paint_clipped_line(const qd_handle_type* h, HDC dc, POINT* previous, POINT next, int keep)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!qd_clip_segment(h, previous, next, &x1, &y1, &x2, &y2, keep))
        return;
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo leaves out its end pixel, so a segment of one pixel needs an end one step to the
    // right to show at all.
    if (x1 == x2 && y1 == y2)
        LineTo(dc, x2 + 1, y2);
    else
        LineTo(dc, x2, y2);
}

int qd_pixel_in_clip(const qd_handle_type* h, int x, int y)
{
    return qd_point_in_clip(h, x, y);
}

int qd_point_in_clip(const qd_handle_type* h, double x, double y)
{
    return x >= h->clipRect[0] && x <= h->clipRect[2] && y >= h->clipRect[1] && y <= h->clipRect[3] ? 1 : 0;
}
