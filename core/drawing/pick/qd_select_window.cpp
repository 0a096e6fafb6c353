// Window selection over the objects' display pictures.
#include "drawing/pick/qd_select_window.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/pick/qd_gl_pick.h"
#include "drawing/pick/qd_picture_walk.h"
#include "drawing/view/qd_view_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Positive when p lies left of the direction a to b, negative on the right, 0 on the line: a (0,
// 0), b (4, 0), p (1, 2) gives 8.
double side(const gm_point& a, const gm_point& b, const gm_point& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Tests only the bounding box of a-b, so it is valid only for a p already known to be on the line,
// that is with side() equal to 0.
bool onSegment(const gm_point& a, const gm_point& b, const gm_point& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Segments a-b and c-d share a point (x and y).
bool segmentsMeet(const gm_point& a, const gm_point& b, const gm_point& c, const gm_point& d)
{
    // Opposite signs on both lines mean a true crossing: (0,0)-(4,4) against (0,4)-(4,0) gives d1
    // = -16, d2 = 16, d3 = 16, d4 = -16. A zero means an end on the other's line, which covers
    // touching ends and overlapping collinear segments.
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

// The corners run around the rectangle, so corner k and corner (k + 1) % 4 always form an edge.
struct Rect {
    gm_point corners[4];
    explicit Rect(const double r[4])
        : corners{{r[0], r[1], 0}, {r[2], r[1], 0}, {r[2], r[3], 0}, {r[0], r[3], 0}}
    {
    }
};

// Ends the walk at the first drawn edge that meets the rectangle; found carries the result out.
class Crossing final : public qd_picture_visitor {
public:
    explicit Crossing(const double rect[4]) : rect_(rect) {}
    bool found = false;
    bool segment(const gm_point& a, const gm_point& b) override
    {
        found = qd_segment_crosses_polygon(&a, &b, rect_.corners, 4) != 0;
        return found;
    }
    // Only the edges count, not the area: a rectangle lying in the middle of a large face without
    // reaching a counted edge does not cross it.
    bool face(const gm_point* corners, const uint8_t* counted, int n) override
    {
        for (int k = 0; k < n && !found; ++k)
            if (counted[k])
                segment(corners[k], corners[(k + 1) % n]);
        return found;
    }
    bool box(const gm_point corners[4]) override
    {
        for (int k = 0; k < 4 && !found; ++k)
            segment(corners[k], corners[(k + 1) % 4]);
        return found;
    }

private:
    Rect rect_;
};

// Ends the walk at the first point outside. Face corners are tested whether or not their edges are
// drawn, which is why box() can pass no counted array.
class Inside final : public qd_picture_visitor {
public:
    explicit Inside(const double rect[4]) : r_(rect) {}
    // Tells an empty picture, where nothing is outside either, from one that really lies inside.
    int tested = 0;
    bool outside = false;
    bool segment(const gm_point& a, const gm_point& b) override { return !test(a) || !test(b); }
    bool face(const gm_point* corners, const uint8_t*, int n) override
    {
        for (int k = 0; k < n; ++k)
            if (!test(corners[k]))
                return true;
        return false;
    }
    bool box(const gm_point corners[4]) override { return face(corners, nullptr, 4); }

private:
    bool test(const gm_point& p)
    {
        ++tested;
        if (p.x < r_[0] || p.x > r_[2] || p.y < r_[1] || p.y > r_[3])
            outside = true;
        return !outside;
    }
    // Borrowed, not copied: the caller's four values must outlive the walk.
    const double* r_;
};

} // namespace

int qd_segment_crosses_polygon(const gm_point* a, const gm_point* b, const gm_point* corners, int n)
{
    if (n < 2)
        return 0;
    for (int k = 0; k < n; ++k)
        if (segmentsMeet(*a, *b, corners[k], corners[(k + 1) % n]))
            return 1;
    // With no edge met, the segment is wholly inside or wholly outside: (2,2)-(3,3) in the square
    // 0..10 is found only here. Two corners enclose nothing, hence n >= 3.
    return n >= 3 && (qd_inside_polygon_xy(corners, n, a->x, a->y) || qd_inside_polygon_xy(corners, n, b->x, b->y)) ? 1 : 0;
}

int qd_object_crosses_rect(const qd_handle_type* h, const qd_object* o, const double rect[4])
{
    Crossing test(rect);
    qd_picture_walk(h, *o, test);
    return test.found ? 1 : 0;
}

int qd_object_inside_rect(const qd_handle_type* h, const qd_object* o, const double rect[4])
{
    Inside test(rect);
    qd_picture_walk(h, *o, test);
    return test.tested > 0 && !test.outside ? 1 : 0;
}

void qd_select_in_window(qd_handle_type* h)
{
    const int* s = h->selectionRect;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qd_pixel_to_view(h, s[0], s[1], &x1, &y1);
    qd_pixel_to_view(h, s[2], s[3], &x2, &y2);
    // The drag may run in any direction, while both rectangle tests need minimum before maximum.
    const double rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (h->picMode == 1) {
        // Dividing pixels by the scale gives view units, so at scale 2 the 4 pixels become 2
        // units. The request is centred on the middle of the drag.
        const bool narrow = std::abs(s[2] - s[0]) < 3;
        const double fourPixels = 4.0 / h->scale[0];
        qd_pick_request request{(x1 + x2) / 2, (y1 + y2) / 2, narrow ? fourPixels : rect[2] - rect[0],
                                narrow ? 4.0 / h->scale[1] : rect[3] - rect[1], 1, 1, 0, 0};
        qd_gl_pick(h, &request);
        return;
    }
    const bool crossing = !(qd_fnc_enabled(h, QD_FNC_WINDOW_INSIDE) && s[2] > s[0]);
    for (int list = 0; list < 2; ++list)
        for (int i = 0; i < h->objectLists[list].count; ++i) {
            const auto* o = static_cast<const qd_object*>(qdarray_at(&h->objectLists[list], i));
            if (!o || (o->flags & QD_OBJ_NOPICK))
                continue;
            // The inside test is still needed with crossing on: a face with no drawn edge never
            // crosses, but its corners can all lie inside.
            if ((crossing && qd_object_crosses_rect(h, o, rect)) || qd_object_inside_rect(h, o, rect))
                qd_obj_select(h, list, i, 1);
        }
}
