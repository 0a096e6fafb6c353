// Picking the drawing object under a point.
#include "drawing/pick/qd_pick.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/paint/qd_text_out.h"
#include "drawing/pick/qd_gl_pick.h"
#include "drawing/pick/qd_picture_walk.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/kernel/gm_vecmath.h"

#include <cmath>

namespace {

double distance2d(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}

// Finds the picture at a view point; the first part found ends the walk.
class PointTest final : public qd_picture_visitor {
public:
    PointTest(double x, double y, double search) : x_(x), y_(y), search_(search) {}
    bool found = false;
    bool havePoint = false;
    gm_point point{}; // view coordinates

    bool segment(const gm_point& a, const gm_point& b) override
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        // A segment this short is treated as a point at b, which also avoids dividing by a tiny
        // length below. The end with the larger z supplies the pick point.
        if (std::fabs(dx) < search_ / 4 && std::fabs(dy) < search_ / 4) {
            if (distance2d(x_, y_, b.x, b.y) >= search_)
                return false;
            return hit(a.z > b.z ? a : b);
        }
        const double length = std::hypot(dx, dy);
        const double toLine = std::fabs(dx * (y_ - a.y) - dy * (x_ - a.x)) / length;
        // Besides lying close to the line, the point must be nearer to both ends than the segment
        // is long. For (0, 0) to (10, 0) and a search of 2, the point (9, 1) passes, while (11, 1)
        // is about 11.05 from the start and fails.
        if (toLine >= search_ || length <= distance2d(x_, y_, a.x, a.y) || length <= distance2d(x_, y_, b.x, b.y))
            return false;
        // The point of the segment's line nearest to the view ray through (x, y).
        const double t = ((x_ - a.x) * dx + (y_ - a.y) * dy) / (length * length);
        return hit({a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z)});
    }

    bool face(const gm_point* corners, const uint8_t*, int n) override
    {
        if (!qd_inside_polygon_xy(corners, n, x_, y_))
            return false;
        const gm_point normal = gmv::cross(gmv::sub(corners[1], corners[0]), gmv::sub(corners[2], corners[0]));
        gm_point p{x_, y_, corners[0].z};
        // The plane through the first three corners is solved for z at the view point. With a
        // corner at the origin and the normal (-1, 0, 1), x = 3 gives z = 3. A face seen edge-on
        // has no single z there, so it keeps the first corner's.
        if (std::fabs(normal.z) > 1e-12)
            p.z = corners[0].z - (normal.x * (x_ - corners[0].x) + normal.y * (y_ - corners[0].y)) / normal.z;
        return hit(p);
    }

    bool box(const gm_point corners[4]) override
    {
        if (!qd_inside_polygon_xy(corners, 4, x_, y_))
            return false;
        // havePoint stays false: a hit on a box reports the object but no position on it.
        found = true;
        return true;
    }

private:
    bool hit(const gm_point& p)
    {
        found = havePoint = true;
        point = p;
        return true;
    }
    double x_, y_, search_;
};

} // namespace

int qd_textline_box(const qd_handle_type* h, const gm_model* m, int index, gm_point corners[4], const double* length)
{
    (void)h;
    // The font node at index + 4 is the last one read, so it must still lie inside the model.
    if (!m || index < 0 || index + 4 >= m->count)
        return -1;
    gm_point d = gm_node_point(m->nodes[index + 1]);
    gm_point up = gm_node_point(m->nodes[index + 2]);
    // The caller may pass a measured text length; otherwise the length of the direction vector is
    // used.
    const double textLength = length ? *length : gm_vector_get_len(&d);
    const double height = gm_vector_get_len(&up);
    uint16_t flags = m->nodes[index + 4].pen;
    gm_vector_normalize(&d);
    gm_point n{};
    gm_vector_default_normal(&d, &n);
    // The upright direction comes from d and its default normal. The Y node contributes its length
    // alone, as the text height.
    gm_point u = gmv::crossNormalized(n, d);
    // Both directions turn together, a half turn in the text's plane. Swapping the horizontal
    // alignment keeps the box on the same side of its position.
    if (qd_text_flip_needed(flags, &d)) {
        d = gmv::scale(d, -1.0);
        u = gmv::scale(u, -1.0);
        gm_text_swap_horiz_alignment(&flags);
    }
    double along = 0.0, across = 0.0;
    if (flags & 0x02)
        along = -textLength;
    else if (flags & 0x01)
        along = -textLength / 2;
    // Without a vertical flag the box starts a fifth of the height below the position: for a
    // height of 10 it spans -2 to 8 along u.
    if (flags & 0x08)
        across = -height / 2;
    else if (flags & 0x10)
        across = -height;
    else if (!(flags & 0x04))
        across = -height / 5;
    const gm_point position = gm_node_point(m->nodes[index]);
    // The corners go round the box in order, as the polygon test needs; swapping two would make
    // its edges cross.
    corners[0] = gmv::add(position, gmv::add(gmv::scale(d, along), gmv::scale(u, across)));
    corners[1] = gmv::add(corners[0], gmv::scale(d, textLength));
    corners[2] = gmv::add(corners[1], gmv::scale(u, height));
    corners[3] = gmv::add(corners[0], gmv::scale(u, height));
    return 0;
}

int qd_xref_box(const gm_model* m, int index, gm_point corners[4])
{
    if (!m || index < 0 || index + 3 >= m->count)
        return -1;
    const gm_point vx = gm_node_point(m->nodes[index + 2]), vy = gm_node_point(m->nodes[index + 3]);
    // The nodes behind index give the origin and the two edge vectors, so the box may be a skewed
    // parallelogram.
    corners[0] = gm_node_point(m->nodes[index + 1]);
    corners[1] = gmv::add(corners[0], vx);
    corners[2] = gmv::add(corners[1], vy);
    corners[3] = gmv::add(corners[0], vy);
    return 0;
}

int qd_pick_test_object(const qd_handle_type* h, const qd_object* o, double vx, double vy, gm_point* pick)
{
    PointTest test(vx, vy, h->searchUnits);
    qd_picture_walk(h, *o, test);
    if (pick)
        *pick = test.havePoint ? qd_view_to_world(h, &test.point) : gm_point{};
    return test.found ? 1 : 0;
}

int qd_pick_object(qd_handle_type* h, double vx, double vy, int flagA, int flagB, qd_object* out, gm_point* point,
                   int* list)
{
    if (point)
        *point = gm_point{};
    // In this mode the rendered picture decides, and point stays at the zero set above, since the
    // pass reports an id and no position.
    if (h->picMode == 1) {
        qd_pick_request request{vx, vy, 0.0, 0.0, 0, static_cast<uint8_t>(flagA ? 1 : 0),
                                static_cast<uint8_t>(flagB ? 1 : 0), 0};
        if (qd_gl_pick(h, &request) != 0 || request.foundId == 0)
            return -1;
        int foundList = 0, index = 0;
        const qd_object* o = qd_object_at_id(h, request.foundId, &foundList, &index);
        if (!o)
            return -1;
        if (out)
            *out = *o;
        if (list)
            *list = foundList;
        return index;
    }
    const int firstCount = h->objectLists[0].count;
    // Both lists are walked as one, backwards, and the first hit wins without comparing depths.
    // With counts 3 and 2, k = 4 and 3 are entries 1 and 0 of the second list, and k = 2 is entry
    // 2 of the first. Later entries therefore win over earlier ones.
    for (int k = firstCount + h->objectLists[1].count - 1; k >= 0; --k) {
        const int l = k < firstCount ? 0 : 1;
        const int index = k < firstCount ? k : k - firstCount;
        const auto* o = static_cast<const qd_object*>(qdarray_at(&h->objectLists[l], index));
        if (!o || (!flagB && (o->flags & QD_OBJ_NOPICK)))
            continue;
        gm_point pick{};
        if (!qd_pick_test_object(h, o, vx, vy, &pick))
            continue;
        if (out)
            *out = *o;
        if (point)
            *point = pick;
        if (list)
            *list = l;
        return index;
    }
    return -1;
}

int qd_pick_at_pixel(qd_handle_type* h, int px, int py, qd_object* out, int* list)
{
    double vx = 0, vy = 0;
    qd_pixel_to_view(h, px, py, &vx, &vy);
    // The face setting is passed inverted, because flagA asks the rendered pick to draw faces in
    // their normal pass. Picking from the lists doesn't use flagA.
    return qd_pick_object(h, vx, vy, !qd_fnc_enabled(h, QD_FNC_PICK_FACES), 0, out, nullptr, list);
}

int qd_obj_find(qd_handle_type* h, const gm_point* world, uint32_t* id, gm_point* point)
{
    if (id)
        *id = 0;
    if (!qd_check_handle(h) || !world)
        return -1;
    double vx = 0, vy = 0;
    qd_world_to_view_xy(h, world, &vx, &vy);
    qd_object found{};
    gm_point pick{};
    if (qd_pick_object(h, vx, vy, !qd_fnc_enabled(h, QD_FNC_PICK_FACES), 0, &found, &pick, nullptr) < 0)
        return 0;
    if (id)
        *id = found.id;
    // The rendered pick yields no position, so the caller gets its own world point back in that
    // mode.
    if (point)
        *point = h->picMode == 1 ? *world : pick;
    return 1;
}

int qd_obj_find_ex(qd_handle_type* h, const gm_point* world, int flagA, int flagB, int select, uint32_t* id)
{
    if (id)
        *id = 0;
    if (!qd_check_handle(h))
        return -1;
    double vx = 0, vy = 0;
    // Without a world point the current cursor position is used.
    if (world) {
        qd_world_to_view_xy(h, world, &vx, &vy);
    } else {
        const POINT p = qd_cursor_pixel(h);
        qd_pixel_to_view(h, p.x, p.y, &vx, &vy);
    }
    qd_object found{};
    int list = 0;
    const int index = qd_pick_object(h, vx, vy, flagA, flagB, &found, nullptr, &list);
    if (index < 0) {
        // A miss clears the selection when select is set, and the result is still 0.
        if (select && h->selection.count > 0)
            qd_selset_clear(h, 1, 1);
        return 0;
    }
    if (id)
        *id = found.id;
    // When the object found is already the whole selection, it is left as it is, which avoids
    // clearing and selecting it again. Otherwise it replaces whatever was selected.
    if (select && !(h->selection.count == 1 && found.selected)) {
        qd_selset_clear(h, 1, 1);
        qd_obj_select(h, list, index, 1);
    }
    return 1;
}

double qd_search_distance(qd_handle_type* h)
{
    // The distance is in view units, the same value the pick test compares with; -1 marks a bad
    // handle.
    return qd_check_handle(h) ? h->searchUnits : -1.0;
}

int qd_set_search_distance_pix(qd_handle_type* h, int pixels)
{
    if (!qd_check_handle(h))
        return -1;
    h->searchPixels = pixels;
    return 0;
}
