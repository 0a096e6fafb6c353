// Rubber bands in XOR and the rendered mode's feedback objects.
#include "drawing/paint/qd_feedback.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_draw_prims.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/paint/qd_painter.h"
#include "drawing/paint/qd_picture.h"
#include "drawing/pointask/qd_square.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/polygon/gm_poly.h"

#include <cmath>
#include <vector>

namespace {

using PointRun = std::vector<gm_point>;
using Figure = std::vector<PointRun>;

constexpr double kFeedbackPi = 3.14159265358979;
constexpr uint16_t kFeedbackPen = 1005;
// Tested for kinds 4 and 13, and it takes effect only while the Shift key is down.
constexpr uint16_t kSquareWithShift = 0x40;

// k scales b alone, so add(p, q, -1.0) subtracts q and add(o, u, r) goes r along a unit vector u.
gm_point add(const gm_point& a, const gm_point& b, double k = 1.0)
{
    return {a.x + k * b.x, a.y + k * b.y, a.z + k * b.z};
}
gm_point sub(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(const gm_point& a, const gm_point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
gm_point cross(const gm_point& a, const gm_point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A copy, so that the figures can add or replace points without touching the handle's own array.
std::vector<gm_point> pointList(const qd_handle_type* h)
{
    std::vector<gm_point> out;
    for (int i = 0; i < h->polylinePoints.count; ++i)
        out.push_back(*static_cast<const gm_point*>(qdarray_at(&h->polylinePoints, i)));
    return out;
}

// Base + a dir1 and base + b dir2 with current - base = a dir1 + b dir2 (least squares).
void parallelogramCorners(const gm_point& base, const gm_point& current, const gm_point& d1, const gm_point& d2,
                          gm_point* c1, gm_point* c2)
{
    const gm_point r = sub(current, base);
    const double a11 = dot(d1, d1), a12 = dot(d1, d2), a22 = dot(d2, d2);
    // Determinant of the normal equations, zero when the directions are parallel or one of them is
    // null. With d1 = (1,0,0), d2 = (1,1,0) and r = (3,2,0): a11 = 1, a12 = 1, a22 = 2, det = 1,
    // so a = 3*2 - 5*1 = 1 and b = 5*1 - 3*1 = 2, and d1 + 2 d2 gives r again.
    const double det = a11 * a22 - a12 * a12;
    double a = 0, b = 0;
    // For parallel directions a and b stay 0 and both corners fall on base, instead of dividing by
    // almost nothing.
    if (std::fabs(det) > 1e-12) {
        a = (dot(r, d1) * a22 - dot(r, d2) * a12) / det;
        b = (dot(r, d2) * a11 - dot(r, d1) * a12) / det;
    }
    *c1 = add(base, d1, a);
    *c2 = add(base, d2, b);
}

// A closed regular polygon of n corners about centre in the plane of normal, the first towards through.
PointRun regularPolygon(const gm_point& centre, const gm_point& through, gm_point normal, int n)
{
    PointRun out;
    gm_point u = sub(through, centre);
    const double r = gm_vector_get_len(&u);
    // An empty run is a valid answer: xorWorldFigure and rebuildFeedback both pass over runs of
    // fewer than two points. The normal is a by-value copy, so normalizing it here leaves the
    // caller's vector alone.
    if (r <= 0.1 || n < 3 || gm_vector_normalize(&normal) != 0)
        return out;
    gm_vector_normalize(&u);
    // u and v are the axes of the polygon's plane; v has unit length as long as through - centre
    // is at right angles to the normal.
    const gm_point v = cross(normal, u);
    // k runs up to n inclusive to close the run: n = 4 gives the angles 0, 90, 180, 270 and 360
    // degrees, five points for four sides.
    for (int k = 0; k <= n; ++k) {
        const double t = 2 * kFeedbackPi * k / n;
        out.push_back(add(add(centre, u, r * std::cos(t)), v, r * std::sin(t)));
    }
    return out;
}

// The arc from a through b to c, steps of at most pi/16.
PointRun arcThrough(const gm_point& a, const gm_point& b, const gm_point& c)
{
    const gm_point ab = sub(b, a), ac = sub(c, a);
    const gm_point n = cross(ab, ac);
    const double nn = dot(n, n);
    // Points in one line, or falling together, have no circumcircle; the division by nn below
    // needs this exit, and the arc becomes the straight segment.
    if (nn < 1e-18)
        return {a, c};
    // The circumcentre: a + (|ac|^2 (n x ab) + |ab|^2 (ac x n)) / (2 |n|^2).
    const gm_point o = add(add(a, cross(n, ab), dot(ac, ac) / (2 * nn)), cross(ac, n), dot(ab, ab) / (2 * nn));
    gm_point u = sub(a, o);
    const double r = gm_vector_get_len(&u);
    gm_vector_normalize(&u);
    gm_point axis = n;
    gm_vector_normalize(&axis);
    // The axis is ab x ac, so turning from u towards v leads from a past b to c. The angle of c,
    // brought into 0 to 2 pi, is therefore the whole sweep of the arc.
    const gm_point v = cross(axis, u);
    const auto angleOf = [&](const gm_point& p) {
        const gm_point d = sub(p, o);
        // d needs no normalizing, since atan2 depends on the ratio and signs of its arguments.
        double t = std::atan2(dot(d, v), dot(d, u));
        return t < 0 ? t + 2 * kFeedbackPi : t;
    };
    const double end = angleOf(c);
    // A quarter circle gives (pi/2) / (pi/16) = 8 steps and so 9 points. The minimum of one step
    // keeps the division by steps below valid for a tiny sweep.
    const int steps = std::max(1, static_cast<int>(std::ceil(end / (kFeedbackPi / 16))));
    PointRun out;
    for (int k = 0; k <= steps; ++k) {
        const double t = end * k / steps;
        out.push_back(add(add(o, u, r * std::cos(t)), v, r * std::sin(t)));
    }
    return out;
}

// The rubber band of the point asking, in world coordinates; marks of kinds 10 and 11 separately.
Figure bandFigure(const qd_handle_type* h, bool rendered)
{
    const qd_pointask_state& a = h->pointAsk;
    const gm_point base = a.base, cur = a.current;
    const std::vector<gm_point> list = pointList(h);
    Figure f;
    switch (a.kind) {
    case 1: {
        // The arms run along the world's x and y axes, l to each side of the point, in any view.
        const double l = qd_pixels_to_length(h);
        f.push_back({add(cur, {-l, 0, 0}), add(cur, {l, 0, 0})});
        f.push_back({add(cur, {0, -l, 0}), add(cur, {0, l, 0})});
        break;
    }
    case 2: {
        // In the rendered mode a list of fewer than two points is replaced by base, giving the
        // segment from base to cur. In the line modes an empty list leaves cur alone, which draws
        // nothing.
        PointRun p = list;
        if (rendered && list.size() < 2)
            p = {base};
        p.push_back(cur);
        f.push_back(p);
        break;
    }
    case 3:
        // The circle is shown as a polygon of 16 corners with cur on it; kind 12 uses the same
        // function with the asked number of corners.
        f.push_back(regularPolygon(base, cur, a.normal, 16));
        break;
    case 4:
    case 13: {
        gm_point corner = cur;
        // The point asking makes its point square as well; squaring a square changes nothing.
        if ((a.flags & kSquareWithShift) && GetKeyState(VK_SHIFT) < 0)
            qd_square_constraint(&base, &a.dir1, &a.dir2, &corner);
        // Kind 4 takes base as a corner, kind 13 as the centre, where the opposite corner is 2
        // base - corner: base (5,5) and corner (8,7) give (2,3).
        const gm_point opposite = a.kind == 4 ? base : add(add(base, base), corner, -1.0);
        gm_point c1{}, c2{};
        parallelogramCorners(opposite, corner, a.dir1, a.dir2, &c1, &c2);
        f.push_back({opposite, c1, corner, c2, opposite});
        // The diagonals through the centre belong to the line modes; the rendered figure has the
        // outline alone.
        if (a.kind == 13 && !rendered) {
            f.push_back({opposite, corner});
            f.push_back({c1, c2});
        }
        break;
    }
    case 5: {
        if (!list.empty())
            f.push_back(list);
        gm_point d1 = sub(cur, base), d2 = sub(a.second, base);
        const double angle = gm_vector_angle(&d1, &d2);
        // The bounds are 2 and 179 degrees in radians, for the angle at base between cur and the
        // second point. Outside them the three points are nearly in line and the circle would be
        // huge or undefined, so a straight segment stands in for the arc.
        if (angle >= 0.034906585039886556 && angle <= 3.124139361069847)
            f.push_back(arcThrough(base, cur, a.second));
        else
            f.push_back({base, a.second});
        break;
    }
    case 6: {
        const size_t most = rendered ? 100 : 50;
        PointRun p;
        const gm_point move = sub(cur, base);
        for (size_t k = 0; k < list.size() && k < most; ++k) {
            // The first and last points shown stay where they are and those between move with the
            // cursor: of four points, numbers 0 and 3 stay while 1 and 2 move. In a list longer
            // than most, the last point shown counts as the end and stays too.
            const bool end = k == 0 || k + 1 == std::min(list.size(), most);
            p.push_back(end ? list[k] : add(list[k], move));
        }
        f.push_back(p);
        break;
    }
    case 8:
    case 9:
        // One segment for each point, from its old place to where the move from base to cur takes
        // it.
        for (const gm_point& q : list)
            f.push_back({q, add(q, sub(cur, base))});
        break;
    case 12:
        f.push_back(regularPolygon(base, cur, a.normal, a.corners));
        break;
    case 14:
        f.push_back({base, cur});
        break;
    default:
        break;
    }
    return f;
}

// A device context of the window set up for XOR drawing with the dotted cyan pen.
class XorDc {
public:
    explicit XorDc(qd_handle_type* h) : h_(h), dc_(h->window ? GetDC(h->window) : nullptr)
    {
        // Without a window or a device context get() returns null; users test it before drawing.
        if (!dc_)
            return;
        // Saved before the pen, the raster operation and the background colour change, so that the
        // destructor can put all three back with one call.
        saved_ = SaveDC(dc_);
        SelectObject(dc_, h->fixedPens[QD_PEN_XOR_FEEDBACK].gdiPen);
        SetROP2(dc_, R2_XORPEN);
        // In opaque background mode GDI fills the gaps of a dotted pen with this colour, through
        // the same XOR operation.
        SetBkColor(dc_, h->backgroundColour);
    }
    ~XorDc()
    {
        if (!dc_)
            return;
        RestoreDC(dc_, saved_);
        ReleaseDC(h_->window, dc_);
    }
    // A copy would restore and release the same device context a second time.
    XorDc(const XorDc&) = delete;
    XorDc& operator=(const XorDc&) = delete;
    HDC get() const { return dc_; }

private:
    qd_handle_type* h_;
    HDC dc_;
    int saved_ = 0;
};

// LineTo leaves out its end pixel, so a joint between two segments is drawn once, by the segment
// starting there; drawn by both, it would cancel itself in XOR. Writing the loop test as k + 1 <
// size() keeps an empty run from wrapping the unsigned count.
void xorWorldFigure(qd_handle_type* h, HDC dc, const Figure& f)
{
    for (const PointRun& line : f) {
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const POINT a = qd_world_to_pixel(h, &line[k]), b = qd_world_to_pixel(h, &line[k + 1]);
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
        }
    }
}

// Empties the feedback object (made when missing) and, when shown, puts the figure into its picture.
qd_object* rebuildFeedback(qd_handle_type* h, uint32_t id, const Figure& f, int show)
{
    qd_object* o = qd_object_lookup(h, 3, 3, id, 1);
    if (!o)
        return nullptr;
    gm_model_reset(&o->model);
    gm_model_reset(&o->picture);
    gm_model_reset(&o->shadow);
    // The band object is shared by the point asking, the polyline cursor and the rotation line.
    // Clearing both fields here keeps the marks state of kinds 10 and 11 from carrying over to the
    // next figure.
    o->selected = 0;
    o->mark = 0;
    // With show 0 the object stays empty, which is how a figure is taken away in the rendered
    // mode.
    if (show)
        for (const PointRun& line : f)
            if (line.size() >= 2)
                gm_poly(&o->picture, kFeedbackPen, line.data(), static_cast<int>(line.size()));
    return o;
}

// Only asks for a repaint of the whole client area, without erasing the background; the changed
// objects appear when the window is next painted.
void invalidateRendered(qd_handle_type* h)
{
    if (h->window)
        InvalidateRect(h->window, nullptr, FALSE);
}

} // namespace

// The rendered mode stores the figure and returns. The line modes draw at once, first the band,
// then what bandFigure leaves out: the temporary picture for kinds 7 to 9 and the marks for kinds
// 10 and 11. Both parts go through the same XOR context, so a second identical call takes both
// away.
void qd_feedback_paint(qd_handle_type* h, int show)
{
    const int kind = h->pointAsk.kind;
    const std::vector<gm_point> list = pointList(h);
    if (h->picMode == 1) {
        qd_object* o = rebuildFeedback(h, QD_FEEDBACK_BAND, bandFigure(h, true), show);
        if (o && show && (kind == 10 || kind == 11)) {
            const uint16_t type = kind == 10 ? GMNODE_SELECTED_POINT : GMNODE_SELECTED_CROSS;
            // The pen number -5 is stored unsigned, as 65531; qd_marks_overlay casts it back to a
            // signed 16-bit value.
            for (const gm_point& q : list)
                gm_model_append_node3(&o->picture, type, static_cast<uint16_t>(-5), &q);
            // qd_marks_overlay skips objects that are not selected, so the marks need this as well
            // as the mark bit.
            o->selected = 1;
            // The overlay of the rendered picture draws these marks over the OpenGL frame.
            o->mark |= QD_OBJ_MARK_OVERLAY;
        }
        invalidateRendered(h);
        return;
    }
    XorDc xor_(h);
    if (!xor_.get())
        return;
    xorWorldFigure(h, xor_.get(), bandFigure(h, false));
    if (kind == 7 || kind == 8 || kind == 9) {
        qd_clip_rect_update(h);
        QdScopedPainter painter(xor_.get());
        qd_paint_picture(painter.get(), h, 2, 0, &h->tempPicture);
    } else if (kind == 10 || kind == 11) {
        const int m = h->osnap.halfSize;
        // A solid pen and brush replace the dotted pen for the marks, while the XOR raster
        // operation set by XorDc stays in force.
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 255));
        HGDIOBJ oldPen = SelectObject(xor_.get(), pen);
        HGDIOBJ oldBrush = SelectObject(xor_.get(), brush);
        for (const gm_point& q : list) {
            const POINT c = qd_world_to_pixel(h, &q);
            if (kind == 10) {
                // With m = 5 the circle's box reaches 6 pixels to each side of the point, and the
                // strokes of the cross below reach 20.
                Ellipse(xor_.get(), c.x - m - 1, c.y - m - 1, c.x + m + 1, c.y + m + 1);
            } else {
                MoveToEx(xor_.get(), c.x - 4 * m, c.y - 4 * m, nullptr);
                LineTo(xor_.get(), c.x + 4 * m, c.y + 4 * m);
                MoveToEx(xor_.get(), c.x - 4 * m, c.y + 4 * m, nullptr);
                LineTo(xor_.get(), c.x + 4 * m, c.y - 4 * m);
            }
        }
        // The old pen and brush go back first, because GDI does not delete an object that is still
        // selected into a device context.
        SelectObject(xor_.get(), oldPen);
        SelectObject(xor_.get(), oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

void qd_poly_feedback_paint(qd_handle_type* h, HDC dc, int erase)
{
    const std::vector<gm_point> points = pointList(h);
    if (h->interactionMode != 4 || points.size() < 2)
        return;
    const qd_polyline_state& s = h->polyline;
    Figure f;
    const int n = static_cast<int>(points.size());
    if (s.widthOn && s.widthSide == 0) {
        // Room for two edge points per polyline point; the count returned then trims the run, and
        // repeating the first point closes the outline.
        PointRun outline(2 * points.size());
        const int m = gm_poly_edgepoints_xy(points.data(), n, s.width, outline.data());
        outline.resize(static_cast<size_t>(m));
        if (m > 0)
            outline.push_back(outline.front());
        f.push_back(outline);
    } else {
        f.push_back(points);
        if (s.widthOn) {
            PointRun offset(points.size());
            // Side 4 offsets to the left and any other side except 0 to the right; side 0 took the
            // outline branch above.
            if (s.widthSide == 4)
                gm_poly_left_offset_xy(points.data(), n, s.width, offset.data());
            else
                gm_poly_right_offset_xy(points.data(), n, s.width, offset.data());
            f.push_back(offset);
        }
    }
    if (h->picMode == 1) {
        // erase is the reverse of show: erasing leaves the object's picture empty.
        rebuildFeedback(h, QD_FEEDBACK_POLYLINE, f, !erase);
        invalidateRendered(h);
        return;
    }
    qd_clip_rect_update(h);
    // A context passed in, as qd_paint does, stays the caller's: its state is restored below but
    // it is not released. One fetched here from the window is released at the end.
    HDC target = dc ? dc : (h->window ? GetDC(h->window) : nullptr);
    if (!target)
        return;
    const int saved = SaveDC(target);
    SelectObject(target, erase ? h->fixedPens[QD_PEN_BACKGROUND].gdiPen : h->fixedPens[QD_PEN_SELECTION].gdiPen);
    SetBkColor(target, h->backgroundColour);
    for (const PointRun& line : f) {
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            POINT a = qd_world_to_pixel(h, &line[k]);
            qd_paint_clipped_line(h, target, &a, qd_world_to_pixel(h, &line[k + 1]), 0);
        }
    }
    RestoreDC(target, saved);
    if (!dc)
        ReleaseDC(h->window, target);
}

void qd_poly_cursor_feedback(qd_handle_type* h, int show)
{
    const qd_polyline_state& s = h->polyline;
    const double l = qd_pixels_to_length(h);
    Figure f{{add(s.current, {-l, 0, 0}), add(s.current, {l, 0, 0})},
             {add(s.current, {0, -l, 0}), add(s.current, {0, l, 0})}};
    // The last segment needs a fixed point to start from; before the first one there is just the
    // cross.
    const bool fixed = h->polylinePoints.count > 0;
    if (fixed)
        f.push_back({s.lastFixed, s.current});
    // This returns before the offset line is added, so the rendered mode shows the cross and the
    // segment without the width.
    if (h->picMode == 1) {
        rebuildFeedback(h, QD_FEEDBACK_BAND, f, show);
        invalidateRendered(h);
        return;
    }
    if (fixed && s.widthOn && s.widthSide != 0) {
        const gm_point two[2] = {s.lastFixed, s.current};
        PointRun offset(2);
        if (s.widthSide == 4)
            gm_poly_left_offset_xy(two, 2, s.width, offset.data());
        else
            gm_poly_right_offset_xy(two, 2, s.width, offset.data());
        f.push_back(offset);
    }
    XorDc xor_(h);
    if (xor_.get())
        xorWorldFigure(h, xor_.get(), f);
}

void qd_rotation_line_feedback(qd_handle_type* h, int show)
{
    const gm_point a = h->edit.rotationCentre, b = h->edit.rotationCursor;
    if (h->picMode == 1) {
        const gm_point d = sub(b, a);
        // The rendered mode compares the distance in world units, as the view may change before
        // the next paint; the line modes below compare pixels. Points too close give an empty
        // figure, which also clears the segment shown before.
        const bool apart = gm_vector_get_len(&d) > 0.01;
        rebuildFeedback(h, QD_FEEDBACK_BAND, apart ? Figure{{a, b}} : Figure{}, show);
        invalidateRendered(h);
        return;
    }
    const POINT pa = qd_world_to_pixel(h, &a), pb = qd_world_to_pixel(h, &b);
    if (pa.x == pb.x && pa.y == pb.y)
        return;
    XorDc xor_(h);
    if (xor_.get())
        xorWorldFigure(h, xor_.get(), {{a, b}});
}

namespace {

// r holds window pixels as x1, y1, x2, y2 and passes through no view transform. Each side leaves
// out its end pixel, where the next side starts, so the corners are not cancelled.
void xorRect(qd_handle_type* h, const int32_t r[4])
{
    XorDc xor_(h);
    if (!xor_.get())
        return;
    MoveToEx(xor_.get(), r[0], r[1], nullptr);
    LineTo(xor_.get(), r[2], r[1]);
    LineTo(xor_.get(), r[2], r[3]);
    LineTo(xor_.get(), r[0], r[3]);
    LineTo(xor_.get(), r[0], r[1]);
}

} // namespace

void qd_pickwin_rect_xor(qd_handle_type* h)
{
    xorRect(h, h->selectionRect);
}

void qd_zoomwin_rect_xor(qd_handle_type* h)
{
    xorRect(h, h->zoomWindow.corners);
}
