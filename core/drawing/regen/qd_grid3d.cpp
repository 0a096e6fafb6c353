// The origin mark and grid object of the rendered mode.
#include "drawing/regen/qd_grid3d.h"

#include "drawing/control/qd_objlist.h"
#include "drawing/regen/qd_obj_regen.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/polygon/gm_pface.h"

#include <algorithm>
#include <cmath>

namespace {

// Fills the model of the rendered mode's grid object with lines and faces in world coordinates.
// qd_grid3d_object_build empties the object, takes the visible bounds from qd_grid_extents and
// hands the same bounds to originMark and gridLines, which append to the model. The pictures come
// last, since qd_obj_regen makes them from the finished model. The helpers keep no state of their
// own; what they need comes from the handle and the bounds.
constexpr uint32_t kGridObject = 10;
constexpr uint16_t kOriginPen = 1011, kGridPen = 1013;
constexpr uint16_t kGridModeLines = 4;
constexpr long long kMaxGridLines = 4096; // a denser grid has more lines than a screen has pixels

void line(gm_model* m, uint16_t pen, double x1, double y1, double z1, double x2, double y2, double z2)
{
    const gm_point a{x1, y1, z1}, b{x2, y2, z2};
    gm_line(m, pen, &a, &b);
}

void triangle(gm_model* m, const gm_point& a, const gm_point& b, const gm_point& c)
{
    gm_pface_3(m, &a, kOriginPen, &b, kOriginPen, &c, kOriginPen);
}

void originMark(const qd_handle_type* h, gm_model* m, const double b[4])
{
    const double xmin = b[0], ymin = b[1], xmax = b[2], ymax = b[3];
    const double zmin = h->limits[0].z, zmax = h->limits[1].z;
    // The arrowhead length is a fortieth of the shorter side: bounds of 400 by 200 give min(10, 5)
    // = 5.
    const double L = std::min((xmax - xmin) / 40, (ymax - ymin) / 40);
    // Clamping the ends to 0 keeps the origin on the arm even when it lies outside the bounds:
    // with xmin = 20 the arm still starts at 0.
    line(m, kOriginPen, std::min(xmin, 0.0), 0, 0, std::max(xmax - L, 0.0), 0, 0);
    line(m, kOriginPen, 0, std::min(ymin, 0.0), 0, 0, std::max(ymax - L, 0.0), 0);
    line(m, kOriginPen, 0, 0, std::min(zmin, 0.0), 0, 0, std::max(zmax - L, 0.0));
    const qd_pen& pen = h->fixedPens[QD_PEN_ORIGIN];
    gm_surface_color_rgb(m, 0, pen.red, pen.green, pen.blue);
    triangle(m, {xmax - L, -0.6 * L, 0}, {xmax - L, 0.6 * L, 0}, {xmax, 0, 0});
    triangle(m, {-0.6 * L, ymax - L, 0}, {0.6 * L, ymax - L, 0}, {0, ymax, 0});
    triangle(m, {0, 0, zmax - L}, {0.6 * L, 0, zmax - L}, {0, 0, zmax});
}

// The lines of constant x (across false) or constant y (across true) over the grid.
void gridLines(const qd_handle_type* h, gm_model* m, const double b[4], bool across)
{
    const double s = h->gridStep, z = h->elevation, half = s / 2, eps = s / 100;
    const double from = across ? b[1] : b[0], to = across ? b[3] : b[2];
    const double lo = across ? b[0] : b[1], hi = across ? b[2] : b[3];
    // Both ends count, so 0 to 100 at step 10 gives 11 lines. The 1e-9 keeps a quotient just under
    // a whole number from losing the last line.
    const long long count = static_cast<long long>(std::floor((to - from) / s + 1e-9)) + 1;
    if (count > kMaxGridLines)
        return;
    auto put = [&](uint16_t pen, double v, double a, double c) {
        if (across)
            line(m, pen, a, v, z, c, v, z);
        else
            line(m, pen, v, a, z, v, c, z);
    };
    for (long long k = 0; k < count; ++k) {
        // Multiplying instead of adding up the step keeps rounding errors from growing along the
        // grid.
        const double v = from + static_cast<double>(k) * s;
        // The bounds are multiples of the step, so a line can fall on zero but miss it by a
        // rounding error; a hundredth of the step is taken as zero.
        if (std::fabs(v) >= eps) {
            put(kGridPen, v, lo, hi);
        } else if (std::fabs(z) > eps || h->originMarkOn == 0) {
            // At step 10 the pieces run from lo to -5, between 5 and -5 in the origin pen, and
            // from 5 to hi.
            put(kGridPen, v, lo, -half);
            put(kOriginPen, v, half, -half);
            put(kGridPen, v, half, hi);
        }
    }
}

// Halves go up: at step 10, 14 gives 10, 15 gives 20 and -15 gives -10. A step of zero or less
// leaves the value alone.
double rounded(double v, double step)
{
    return step > 0 ? std::floor(v / step + 0.5) * step : v;
}

} // namespace

void qd_grid_extents(const qd_handle_type* h, double bounds[4])
{
    const RECT r = qd_viewport_rect(h);
    const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    for (int k = 0; k < 4; ++k) {
        const gm_point p = qd_pixel_to_plane(h, corners[k].x, corners[k].y);
        if (k == 0) {
            bounds[0] = bounds[2] = p.x;
            bounds[1] = bounds[3] = p.y;
        }
        bounds[0] = std::min(bounds[0], p.x);
        bounds[1] = std::min(bounds[1], p.y);
        bounds[2] = std::max(bounds[2], p.x);
        bounds[3] = std::max(bounds[3], p.y);
    }
    for (int k = 0; k < 4; ++k)
        bounds[k] = rounded(bounds[k], h->gridStep);
}

void qd_grid3d_object_build(qd_handle_type* h)
{
    qd_object* o = qd_object_lookup(h, 2, 2, kGridObject, 1);
    if (!o)
        return;
    // Emptying comes before the early returns, so switching off both mark and grid leaves no old
    // picture behind.
    qd_object_free_models(o);
    const bool mark = h->originMarkOn > 0;
    if (!mark && h->gridMode != kGridModeLines)
        return;
    double b[4];
    qd_grid_extents(h, b);
    // Rounding can pull both bounds onto one multiple: 10 and 40 at step 100 both become 0, and
    // nothing is built.
    if (b[0] + 0.01 > b[2] || b[1] + 0.01 > b[3])
        return;
    if (mark)
        originMark(h, &o->model, b);
    if (h->gridMode == kGridModeLines && h->gridStep > 0) {
        gridLines(h, &o->model, b, false);
        gridLines(h, &o->model, b, true);
    }
    qd_obj_regen(h, o, 0);
}
