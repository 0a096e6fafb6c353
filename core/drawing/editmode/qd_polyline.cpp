// Drawing a polyline by clicks.
#include "drawing/editmode/qd_polyline.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/editmode/qd_edit_common.h"
#include "drawing/objects/qd_selset_temp.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>

namespace {

// Runs the drawing of a polyline from mouse input, as interaction mode 4 of the instance. Starting
// it asks the host for consent and resets the points. Mouse moves then set the current point and
// clicks hand it to addRule, which decides whether it joins polylinePoints. End, close and cancel
// all go through finish, which returns the mode to 0 and reports a code to the host.
// feedbackHidden is shared by these methods and tells whether the cursor feedback is on screen, so
// that it is erased only when it was painted.
constexpr int32_t kPolyStart = 121, kPolyDone = 122, kPolyCancelled = 123;

const gm_point& pointAt(const qd_handle_type* h, int i)
{
    return *static_cast<const gm_point*>(qdarray_at(&h->polylinePoints, i));
}

double distance(const gm_point& a, const gm_point& b)
{
    const gm_point d{a.x - b.x, a.y - b.y, a.z - b.z};
    return gm_vector_get_len(&d);
}

void drawBoth(qd_handle_type* h)
{
    // The last arguments run opposite ways: 0 paints the fixed points, while 1 paints the cursor
    // feedback.
    qd_poly_feedback_paint(h, nullptr, 0);
    qd_poly_cursor_feedback(h, 1);
    h->feedbackHidden = 0;
}

void eraseBoth(qd_handle_type* h)
{
    // After qd_poly_hide, or before the first mouse move, there is no cursor feedback to take
    // away.
    if (!h->feedbackHidden)
        qd_poly_cursor_feedback(h, 0);
    qd_poly_feedback_paint(h, nullptr, 1);
}

// What a click does with the current point: 0 refuse, 1 append, 2 replace the last point.
int addRule(const qd_handle_type* h, const gm_point& q)
{
    gm_tolerances tol{};
    gm_tolerances_get(&tol);
    const int n = h->polylinePoints.count;
    if (n == 0)
        return 1;
    const gm_point& last = pointAt(h, n - 1);
    // A click on the last fixed point, as in a double click, adds nothing.
    if (distance(q, last) <= tol.point)
        return 0;
    if (n < 2)
        return 1;
    const gm_point& p = pointAt(h, n - 2);
    gm_point u{};
    // Without a direction from the last two points there is no line to compare with, so the point
    // is simply appended.
    if (gm_unitvector_build(&p, &last, &u) <= 0)
        return 1;
    // q lies on the line of the last segment when stepping its own distance from p along u, or
    // against u, reaches it. With p (0,0) and last (10,0), a click at (15,0) has d 15 and matches
    // ahead, so the last point moves there; (4,0) matches too and shortens the segment. A click at
    // (-5,0) matches back and is refused, and (10,5) matches neither and is appended.
    const double d = distance(p, q);
    const gm_point ahead{p.x + u.x * d, p.y + u.y * d, p.z + u.z * d};
    const gm_point back{p.x - u.x * d, p.y - u.y * d, p.z - u.z * d};
    if (distance(q, ahead) <= tol.point)
        return 2;
    if (distance(q, back) <= tol.point)
        return 0;
    return 1;
}

void finish(qd_handle_type* h, int32_t code, bool close)
{
    // The feedback is erased while the points are still those it was painted from; the closing
    // point is appended only afterwards.
    qd_tooltip_timer_stop(h);
    eraseBoth(h);
    qd_edit_release_capture(h);
    if (close && !h->polyline.closed && h->polylinePoints.count > 0) {
        // A local copy, so that the append does not read from the array it may be growing. A
        // polyline flagged as closed gets no repeated first point.
        const gm_point first = pointAt(h, 0);
        qdarray_append(&h->polylinePoints, &first);
    }
    // The mode is back to 0 before the host hears the code, so a handler may start the next
    // drawing.
    h->interactionMode = 0;
    h->feedbackHidden = 0;
    qd_set_mode_cursor(h);
    qd_send(h, code);
    qd_temp_reset(h, 0);
}

} // namespace

int qd_poly_draw(qd_handle_type* h, int maxPoints, double width, int closed)
{
    return qd_poly_draw_ex(h, maxPoints, width, closed ? QD_POLY_CLOSED : 0);
}

int qd_poly_draw_ex(qd_handle_type* h, int maxPoints, double width, uint32_t flags)
{
    if (!qd_check_handle(h) || h->interactionMode != 0)
        return -1;
    qd_view_tools_end(h);
    qd_polyline_state& s = h->polyline;
    // 70000 becomes 65535 and -5 becomes 0; with 0 every click is turned away in
    // qd_poly_add_point.
    s.maxPoints = static_cast<uint16_t>(std::clamp(maxPoints, 0, 0xFFFF));
    s.closed = (flags & QD_POLY_CLOSED) ? 1 : 0;
    // The right side wins when both width flags are set.
    s.widthSide = (flags & QD_POLY_WIDTH_RIGHT) ? 2 : (flags & QD_POLY_WIDTH_LEFT) ? 4 : 0;
    s.widthOn = width > 1e-7 ? 1 : 0;
    s.width = s.widthOn ? width : 0.0;
    // The settings are stored before the host is asked, so they stay changed even when it refuses;
    // the points and the mode are touched only after its consent.
    if (qd_send(h, kPolyStart) != 0)
        return -1;
    qd_temp_reset(h, 0);
    qdarray_release(&h->polylinePoints);
    s.lastFixed = s.current = {0, 0, h->elevation};
    h->interactionMode = 4;
    // Nothing is painted yet, so the first mouse move must not try to erase.
    h->feedbackHidden = 1;
    if (h->window) {
        SetCapture(h->window);
        qd_set_mode_cursor(h);
    }
    qd_tooltip_timer_start(h);
    return 0;
}

int qd_poly_get_last(qd_handle_type* h, gm_point* points, int max)
{
    if (!qd_check_handle(h) || !points)
        return -1;
    const int n = std::min(h->polylinePoints.count, max);
    for (int i = 0; i < n; ++i)
        points[i] = pointAt(h, i);
    return n;
}

void qd_poly_mouse_move(qd_handle_type* h, int px, int py)
{
    qd_tooltip_timer_stop(h);
    qd_polyline_state& s = h->polyline;
    gm_point p = qd_pixel_to_plane(h, px, py);
    // The first point has no predecessor and snaps to the grid; later ones are constrained
    // relative to the last fixed point.
    if (h->polylinePoints.count > 0)
        qd_constrain_point(h, &s.lastFixed, &p, qd_keys_held());
    else
        qd_grid_snap(h, &p);
    // The old feedback goes before s.current changes. If it was hidden, the mouse capture that
    // qd_poly_hide gave up is taken again.
    if (!h->feedbackHidden)
        qd_poly_cursor_feedback(h, 0);
    else if (h->window)
        SetCapture(h->window);
    s.current = p;
    h->pointAsk.current = p;
    qd_poly_cursor_feedback(h, 1);
    h->feedbackHidden = 0;
    if (h->window)
        SetCursor(nullptr);
    qd_tooltip_timer_start(h);
}

void qd_poly_add_point(qd_handle_type* h)
{
    qd_polyline_state& s = h->polyline;
    if (h->polylinePoints.count >= s.maxPoints)
        return;
    eraseBoth(h);
    const int rule = addRule(h, s.current);
    if (rule == 1)
        qdarray_append(&h->polylinePoints, &s.current);
    else if (rule == 2)
        qdarray_set(&h->polylinePoints, h->polylinePoints.count - 1, &s.current);
    // A refused point leaves lastFixed alone, so the next segment still starts at the last stored
    // point.
    if (rule != 0)
        s.lastFixed = s.current;
    drawBoth(h);
    qd_tooltip_timer_start(h);
}

void qd_poly_end(qd_handle_type* h)
{
    finish(h, kPolyDone, false);
}

void qd_poly_close(qd_handle_type* h)
{
    finish(h, kPolyDone, true);
}

void qd_poly_undo(qd_handle_type* h)
{
    qd_polyline_state& s = h->polyline;
    const int n = h->polylinePoints.count;
    if (n < 1)
        return;
    qd_tooltip_timer_stop(h);
    eraseBoth(h);
    // The removed point becomes the current one again. With points A, B, C the count drops to 2,
    // current is C and lastFixed is B. When the only point goes, lastFixed keeps its value, which
    // the next mouse move does not use.
    s.current = s.lastFixed;
    --h->polylinePoints.count; // the block keeps its size; the next append reuses it
    if (n > 1)
        s.lastFixed = pointAt(h, n - 2);
    drawBoth(h);
    qd_tooltip_timer_start(h);
}

void qd_poly_cancel(qd_handle_type* h)
{
    finish(h, kPolyCancelled, false);
}

void qd_poly_hide(qd_handle_type* h)
{
    // The mode stays 4, so the drawing is only suspended and the next mouse move resumes it.
    if (!h->feedbackHidden) {
        qd_poly_cursor_feedback(h, 0);
        h->feedbackHidden = 1;
    }
    qd_edit_release_capture(h);
    qd_set_mode_cursor(h);
}
