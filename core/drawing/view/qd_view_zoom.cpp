// Zoom operations of the view and the zoom limits.
#include "drawing/view/qd_view_zoom.h"

#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_pens.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_scroll.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Used both as divisor and as multiplier around the scale at which the viewport width just covers
// the drawing box. A viewport of 1000 pixels over a box 200 wide gives a ratio of 5, so scales
// from 0.01 to 2500 pass.
constexpr double kZoomRange = 500.0;
constexpr double kFitMargin = 0.98;
constexpr double kMinBoxSize = 1e-6;

void setScale(qd_handle_type* h, double s)
{
    h->scale[0] = h->scale[1] = s;
}

} // namespace

int qd_zoom_allowed(const qd_handle_type* h, double s)
{
    const RECT r = qd_viewport_rect(h);
    const double width = r.right - r.left;
    const double boxWidth = h->drawingBox[1].x - h->drawingBox[0].x;
    // Written as a negated comparison so that a NaN box width is refused as well. Past this line
    // the ratio is positive, which is why a zero, negative or NaN scale fails the test below.
    if (width < 5 || !(boxWidth >= kMinBoxSize))
        return 0;
    const double ratio = width / boxWidth;
    return s >= ratio / kZoomRange && s <= ratio * kZoomRange;
}

// Reads the scale from the instance, so it has to run after setScale. With searchPixels 8 and a
// scale of 4 the pick distance becomes 2 drawing units.
void qd_scale_changed(qd_handle_type* h, int placeMarks)
{
    h->searchUnits = h->searchPixels / h->scale[0];
    qd_scroll_update(h);
    qd_pens_rescale(h);
    if (placeMarks)
        qd_osnap_project(h);
}

int qd_zoom_fit(qd_handle_type* h, double margin, const gm_point* box)
{
    // Runs before the box is read. The box is a pointer, and callers pass the instance's own
    // boxes, so the fit uses the values they hold after this call.
    qd_regen_pictures(h);
    const double oldCentre[2] = {h->zoomCentre[0], h->zoomCentre[1]};
    h->zoomCentre[0] = (box[0].x + box[1].x) / 2;
    h->zoomCentre[1] = (box[0].y + box[1].y) / 2;
    const RECT r = qd_viewport_rect(h);
    const double width = (r.right - r.left) * margin;
    const double height = (r.bottom - r.top) * margin;
    if (width < 10 || height < 10)
        return -3;
    const double boxWidth = box[1].x - box[0].x;
    const double boxHeight = box[1].y - box[0].y;
    // A flat box is fitted by its other size; a point keeps the scale.
    double s = -1;
    // The value -1 stands for "no scale found yet". A 1000 x 500 viewport with margin 0.98 and a
    // 200 x 50 box gives 980 / 200 = 4.9 and 490 / 50 = 9.8; the smaller, 4.9, keeps both sides
    // inside.
    if (boxWidth >= kMinBoxSize)
        s = width / boxWidth;
    if (boxHeight >= kMinBoxSize)
        s = s < 0 ? height / boxHeight : std::min(s, height / boxHeight);
    if (s < 0)
        return 0;
    // The limits are measured against the drawing box even when another box, such as the object
    // extents, is being fitted.
    if (!qd_zoom_allowed(h, s)) {
        h->zoomCentre[0] = oldCentre[0];
        h->zoomCentre[1] = oldCentre[1];
        return -1;
    }
    setScale(h, s);
    qd_scale_changed(h, 1);
    return 0;
}

int qd_zoom_by(qd_handle_type* h, double factor)
{
    if (!qd_zoom_allowed(h, factor * h->scale[0]))
        return -1;
    setScale(h, h->scale[0] * factor);
    qd_scale_changed(h, 1);
    return 0;
}

int qd_zoom_about(qd_handle_type* h, double x, double y, double factor)
{
    if (!qd_zoom_allowed(h, factor * h->scale[0]))
        return -1;
    // Keeping the pixel of x fixed needs (x - new centre) * factor = x - old centre. With centre
    // 0, x = 10 and factor 2 the centre becomes (0 - 10) / 2 + 10 = 5: the distance halves while
    // the scale doubles.
    h->zoomCentre[0] = (h->zoomCentre[0] - x) / factor + x;
    h->zoomCentre[1] = (h->zoomCentre[1] - y) / factor + y;
    setScale(h, h->scale[0] * factor);
    // Does the work of qd_scale_changed except for the snap marks, which are left to the caller:
    // qd_wheel flags them stale, qd_zoom_plus_point projects them at once.
    h->searchUnits = h->searchPixels / h->scale[0];
    qd_pens_rescale(h);
    if (h->window) {
        qd_scroll_update(h);
        qd_invalidate(h);
    }
    return 0;
}

int qd_zoom_to_window(qd_handle_type* h, int x1, int y1, int x2, int y2)
{
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const RECT r = qd_viewport_rect(h);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (dx < 2 || dy < 2 || width < 2 || height < 2)
        return -1;
    // The smaller ratio keeps the whole rectangle visible: 200 x 100 pixels in an 800 x 600
    // viewport gives min(4, 6) = 4.
    const double factor = std::min(double(width) / dx, double(height) / dy);
    if (!qd_zoom_allowed(h, h->scale[0] * factor))
        return -1;
    // Must precede setScale, because the rectangle's pixels refer to the view as it was shown,
    // with the old scale.
    qd_pixel_to_view(h, (x1 + x2) / 2, (y1 + y2) / 2, &h->zoomCentre[0], &h->zoomCentre[1]);
    setScale(h, h->scale[0] * factor);
    qd_scale_changed(h, 1);
    qd_invalidate(h);
    if (h->window)
        qd_set_mode_cursor(h);
    return 0;
}

int qd_wheel_factor(qd_handle_type* h, int delta, double* factor)
{
    // The accumulator is stored as 16 bits, so the sum is clamped to that range before the cast.
    const int sum = std::clamp(h->wheelAccumulator + delta, -32768, 32767);
    h->wheelAccumulator = static_cast<int16_t>(sum);
    if (std::abs(sum) < 120)
        return 0;
    // Whole notches only; the rest is dropped when the accumulator is emptied. A sum of 300 gives
    // 2 notches and factor 1.2, and the remaining 60 is lost; -240 gives 1 / 1.2. From 10 notches
    // on the factor stays at 2.
    const int notches = sum / 120;
    double f = std::min(std::abs(notches) * 0.1 + 1.0, 2.0);
    if (sum < 0)
        f = 1.0 / f;
    h->wheelAccumulator = 0;
    *factor = f;
    return 1;
}

void qd_wheel(qd_handle_type* h, int delta, int px, int py)
{
    double factor = 1.0;
    if (!qd_wheel_factor(h, delta, &factor))
        return;
    // Reached only when a factor is due, so a partial notch leaves the running view tools alone.
    qd_view_change_begin(h);
    double x = 0, y = 0;
    qd_pixel_to_view(h, px, py, &x, &y);
    qd_zoom_about(h, x, y, factor);
    h->marksStale = 1;
}

void qd_zoomdrag_start(qd_handle_type* h, int py)
{
    const RECT r = qd_viewport_rect(h);
    h->zoom.state = 2;
    h->zoom.startScale = h->scale[0];
    h->zoom.startY = py;
    h->zoom.clientHeight = r.bottom - r.top;
}

int qd_zoomdrag_move(qd_handle_type* h, int py)
{
    // Keeps the divisions below from dividing by zero when the client area has no height.
    const double height = std::max(h->zoom.clientHeight, 1);
    const int y0 = h->zoom.startY;
    // With a height of 400, 200 pixels down gives 1 - 0.375 = 0.625 and 200 up gives 3. A drag
    // down past 4/3 of the height makes f zero or negative, which the zoom limits refuse.
    const double f = py > y0 ? 1.0 - (py - y0) * 0.75 / height : (y0 - py) * 4.0 / height + 1.0;
    // Dividing by the current scale turns the target, which is relative to the start of the drag,
    // into a factor for qd_zoom_by, so successive moves do not compound.
    const int result = qd_zoom_by(h, h->zoom.startScale * f / h->scale[0]);
    qd_invalidate(h);
    return result;
}

int qd_zoom_all(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    if (h->window)
        qd_view_change_begin(h);
    // Has to be cleared before the fit, since qd_zoom_fit starts by regenerating stale pictures.
    if (h->picMode == 1)
        h->pictureValid = 0;
    const int result = qd_zoom_fit(h, kFitMargin, h->drawingBox);
    qd_invalidate(h);
    return result;
}

int qd_zoom_extents(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    if (h->window)
        qd_view_change_begin(h);
    h->pictureValid = 0;
    const int result = qd_zoom_fit(h, kFitMargin, h->objectExtents);
    qd_invalidate(h);
    return result;
}

int qd_zoom_plus(qd_handle_type* h, double factor)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_change_begin(h);
    const int result = qd_zoom_by(h, factor);
    qd_invalidate(h);
    return result;
}

int qd_zoom_minus(qd_handle_type* h, double factor)
{
    // The factor is not inverted: to zoom out, the caller passes a value below 1.
    return qd_zoom_plus(h, factor);
}

int qd_zoom_set(qd_handle_type* h, double scale)
{
    if (!qd_check_handle(h))
        return -1;
    return qd_zoom_by(h, scale / h->scale[0]);
}

int qd_zoom_get(qd_handle_type* h, double* scale)
{
    if (!qd_check_handle(h)) {
        *scale = 1.0;
        return -1;
    }
    *scale = h->scale[0];
    return 0;
}

int qd_zoom_plus_point(qd_handle_type* h, int px, int py, double factor)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_change_begin(h);
    double x = 0, y = 0;
    qd_pixel_to_view(h, px, py, &x, &y);
    const int result = qd_zoom_about(h, x, y, factor);
    if (h->window) {
        qd_osnap_project(h);
        qd_set_mode_cursor(h);
    }
    return result;
}

int qd_zoom_plus_cursor(qd_handle_type* h, double factor)
{
    if (!qd_check_handle(h))
        return -1;
    // Ends earlier view tools first; the new one is armed after it so that this call cannot end it
    // too.
    qd_view_change_begin(h);
    h->zoomCursor.on = 1;
    h->zoomCursor.factor = factor;
    return 0;
}

int qd_zoom_window(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_change_begin(h);
    h->zoomWindow.state = 1;
    return 0;
}

int qd_zoom_ex(qd_handle_type* h, uint16_t flags)
{
    if (!qd_check_handle(h))
        return -1;
    qd_view_change_begin(h);
    h->zoom.state = 1;
    h->zoom.flags = flags;
    // Starts the drag from the cursor's present row, moving the state from 1 to 2 without waiting
    // for a click.
    if (flags & QD_TOOL_AT_ONCE) {
        qd_zoomdrag_start(h, qd_cursor_pixel(h).y);
        qd_set_mode_cursor(h);
    }
    return 0;
}

double qd_get_xpixel_length(qd_handle_type* h)
{
    // The negated comparison also sends a NaN scale to the fallback of 1.0.
    if (!qd_check_handle(h) || !(h->scale[0] > 1e-7))
        return 1.0;
    return 1.0 / h->scale[0];
}
