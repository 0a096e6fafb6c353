/*
 * Maps diagram values to page coordinates, cuts lines to the diagram's frame and picks round axis
 * steps. Setting a logarithmic or linear range derives the two factors, page units per decade or
 * per unit of value, from the frame already in the axes; mapping and clipping then read them. The
 * frame therefore comes first, and changing it calls for setting the range again.
 */
#include "dgr_axes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dgr_axes_detail {

double mapped(float value, bool logarithmic)
{
    return logarithmic ? std::log10(static_cast<double>(value)) : static_cast<double>(value);
}

// A factor of zero keeps a range that cannot be mapped (a logarithm of a
// value not above 0, or an empty range) from dividing by zero.
float factorOf(int span, double low, double high)
{
    const double d = high - low;
    // The negated test catches NaN too. A span of 900 for 10 to 1000 on a logarithmic axis gives
    // 900 / 2 = 450 per decade.
    if (!(std::fabs(d) > 0) || !std::isfinite(d))
        return 0;
    return static_cast<float>(span / d);
}

void setRange(dgr_axestype* axes, float xmin, float ymin, float xmax, float ymax, uint8_t logarithmic)
{
    axes->xmin = xmin;
    axes->ymin = ymin;
    axes->xmax = xmax;
    axes->ymax = ymax;
    axes->xlog = axes->ylog = logarithmic;
}

bool insideFrame(const POINT& p, const RECT& f)
{
    return p.x >= f.left && p.x <= f.right && p.y >= f.top && p.y <= f.bottom;
}

// Where the segment from the inside point a towards b leaves the frame.
POINT exitPoint(const POINT& a, const POINT& b, const RECT& f)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    // t is the share of the way to b, and the border reached first wins: a.x 80, b.x 120 and right
    // 100 give 0.5. A direction without movement is skipped, which avoids dividing by zero.
    double t = 1;
    if (dx > 0)
        t = std::min(t, (f.right - a.x) / dx);
    if (dx < 0)
        t = std::min(t, (f.left - a.x) / dx);
    if (dy > 0)
        t = std::min(t, (f.bottom - a.y) / dy);
    if (dy < 0)
        t = std::min(t, (f.top - a.y) / dy);
    return POINT{static_cast<LONG>(std::lround(a.x + t * dx)), static_cast<LONG>(std::lround(a.y + t * dy))};
}

} // namespace dgr_axes_detail

int dgr_x_to_page(const dgr_axestype* axes, float x)
{
    // A value without a logarithm lands on the left border.
    if (axes->xlog && !(x > 0 && axes->xmin > 0))
        return axes->left;
    const double d = dgr_axes_detail::mapped(x, axes->xlog) - dgr_axes_detail::mapped(axes->xmin, axes->xlog);
    return static_cast<int>(axes->left + d * axes->xfactor);
}

int dgr_y_to_page(const dgr_axestype* axes, float y)
{
    if (axes->ylog && !(y > 0 && axes->ymin > 0))
        return axes->bottom;
    const double d = dgr_axes_detail::mapped(y, axes->ylog) - dgr_axes_detail::mapped(axes->ymin, axes->ylog);
    // Page y grows downwards, so the distance is taken off the bottom.
    return static_cast<int>(axes->bottom - d * axes->yfactor);
}

void dgr_axes_set_log(dgr_axestype* axes, float xmin, float ymin, float xmax, float ymax)
{
    dgr_axes_detail::setRange(axes, xmin, ymin, xmax, ymax, 1);
    // Checked per axis: a bad limit gives that axis the factor 0 and leaves the other one usable.
    const bool xok = xmin > 0 && xmax > 0, yok = ymin > 0 && ymax > 0;
    axes->xfactor = xok ? dgr_axes_detail::factorOf(axes->right - axes->left, std::log10(xmin), std::log10(xmax)) : 0;
    axes->yfactor = yok ? dgr_axes_detail::factorOf(axes->bottom - axes->top, std::log10(ymin), std::log10(ymax)) : 0;
}

void dgr_axes_set_linear(dgr_axestype* axes, float xmin, float ymin, float xmax, float ymax)
{
    dgr_axes_detail::setRange(axes, xmin, ymin, xmax, ymax, 0);
    axes->xfactor = dgr_axes_detail::factorOf(axes->right - axes->left, xmin, xmax);
    axes->yfactor = dgr_axes_detail::factorOf(axes->bottom - axes->top, ymin, ymax);
}

void dgr_axes_get_range(const dgr_axestype* axes, float* xmin, float* ymin, float* xmax, float* ymax)
{
    *xmin = axes->xmin;
    *ymin = axes->ymin;
    *xmax = axes->xmax;
    *ymax = axes->ymax;
}

void dgr_axes_get_frame(const dgr_axestype* axes, RECT* frame)
{
    *frame = RECT{axes->left, axes->top, axes->right, axes->bottom};
}

// Gives -1 when the segment lies wholly beyond one border, 1 when an end of a non-vertical segment
// was moved, else 0. On -1 out holds the uncut ends.
int dgr_clip_coords(const dgr_axestype* axes, float x1, float y1, float x2, float y2, int out[4])
{
    // With the ends in order of x, the left border needs testing for the first end only and the
    // right border for the second only.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    double ax = dgr_x_to_page(axes, x1), ay = dgr_y_to_page(axes, y1);
    double bx = dgr_x_to_page(axes, x2), by = dgr_y_to_page(axes, y2);
    const double l = axes->left, r = axes->right, t = axes->top, b = axes->bottom;
    out[0] = static_cast<int>(ax);
    out[1] = static_cast<int>(ay);
    out[2] = static_cast<int>(bx);
    out[3] = static_cast<int>(by);
    if (bx < l || ax > r || std::max(ay, by) < t || std::min(ay, by) > b)
        return -1;
    // The slope below would divide by zero for a vertical segment, so its ends are clamped
    // instead.
    if (ax == bx) {
        out[1] = static_cast<int>(std::clamp(ay, t, b));
        out[3] = static_cast<int>(std::clamp(by, t, b));
        return 0;
    }
    int cut = 0;
    const double slope = (by - ay) / (bx - ax);
    if (ax < l) {
        ay += (l - ax) * slope;
        ax = l;
        cut = 1;
    }
    if (bx > r) {
        by -= (bx - r) * slope;
        bx = r;
        cut = 1;
    }
    // Along y the ends are moved on the same line; a horizontal segment is
    // inside already.
    if (slope != 0) {
        auto toBorder = [&](double& x, double& y, double border) {
            x += (border - y) / slope;
            y = border;
            cut = 1;
        };
        if (ay < t)
            toBorder(ax, ay, t);
        else if (ay > b)
            toBorder(ax, ay, b);
        if (by < t)
            toBorder(bx, by, t);
        else if (by > b)
            toBorder(bx, by, b);
    }
    out[0] = static_cast<int>(ax);
    out[1] = static_cast<int>(ay);
    out[2] = static_cast<int>(bx);
    out[3] = static_cast<int>(by);
    return cut;
}

int dgr_clip_line(const dgr_axestype* axes, HDC dc, float x1, float y1, float x2, float y2)
{
    int c[4];
    const int result = dgr_clip_coords(axes, x1, y1, x2, y2, c);
    if (result >= 0) {
        MoveToEx(dc, c[0], c[1], nullptr);
        LineTo(dc, c[2], c[3]);
    }
    return result;
}

int dgr_clip_polyline(POINT* points, int count, const RECT* frame)
{
    int i = 0;
    while (i < count - 1) {
        const bool first = dgr_axes_detail::insideFrame(points[i], *frame);
        const bool second = dgr_axes_detail::insideFrame(points[i + 1], *frame);
        if (first && second) {
            ++i;
        } else if (first) {
            // The line ends at its first exit: later points are dropped even if they come back
            // inside.
            points[i + 1] = dgr_axes_detail::exitPoint(points[i], points[i + 1], *frame);
            return i + 2;
        } else if (second) {
            points[i] = dgr_axes_detail::exitPoint(points[i + 1], points[i], *frame);
            ++i;
        } else {
            // Happens only at the start, since a line that leaves the frame later has already
            // returned. Three points all outside shrink to one, which draws no line.
            std::copy(points + i + 1, points + count, points + i);
            --count;
        }
    }
    return count;
}

int dgr_nice_steps(double a, double b, double* start, double* end, double* step, int* decimals)
{
    const double span = std::fabs(b - a);
    // Catches NaN as well; the outputs are then not written.
    if (!(span >= 1e-8))
        return -1;
    const int d = static_cast<int>(std::floor(std::log10(span)));
    const double m = span / std::pow(10.0, d);
    double factor = 1;
    // m runs from 1 up to 10, and the factor keeps the axis at about 5 to 10 steps: a span of 300
    // gives m 3, factor 0.5 and step 50. Start and end go to the nearest step, so 10 to 310
    // becomes 0 to 300.
    if (m < 1.6)
        factor = 0.2;
    else if (m < 2)
        factor = 0.25;
    else if (m < 2.5)
        factor = 0.4;
    else if (m < 5)
        factor = 0.5;
    const bool quarter = factor == 0.25;
    *step = std::pow(10.0, d) * factor;
    *start = std::floor(a / *step + 0.5) * *step;
    *end = std::ceil(b / *step - 0.5) * *step;
    // Quarter steps need one decimal more: a span of 1.8 steps by 0.25 with 2 decimals, one of 18
    // by 2.5 with 1.
    if (d <= 0)
        *decimals = -d + 1 + (quarter ? 1 : 0);
    else
        *decimals = d == 1 && quarter ? 1 : 0;
    return 0;
}
