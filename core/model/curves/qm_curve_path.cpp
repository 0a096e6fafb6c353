// The path of a curve (plain points, rounded corners, arcs, a circle) and its writing as curve
// nodes.
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/curves/gm_curve.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/polygon/gm_poly.h"
#include "model/curves/qm_curve.h"
#include "model/curves/qm_curve_shape.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_limits.h"

namespace qm_curve_path_detail {

// Lengths in model units. A path is refused when a segment falls below smin; a corner or arc below
// rmin is merely written plain, while a circle below it is refused.
struct Limits {
    double rmin;  // smallest radius
    double smin;  // smallest segment
};

constexpr Limits kNormalLimits = {0.01, 0.01};
constexpr Limits kFamilyLimits = {1.0, 1.0};
// A corner whose sides are further apart than 179 degrees is too straight to round.
constexpr double kStraightCorner = 3.124139361069847;
// Directions within two degrees of each other count as a smooth join.
constexpr double kTangentAngle = 2.0 * 3.14159265358979323846 / 180.0;

gm_point scaled(const gm_point& v, double s)
{
    return {v.x * s, v.y * s, v.z * s};
}

gm_point plus(const gm_point& a, const gm_point& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Puts the three arc points on the point itself, so none is left at the origin, and drops the
// radius. The flags and value_a stay.
void makePlain(qm_pathitem* item)
{
    item->kind = QM_PATH_PLAIN;
    item->radius = 0;
    item->arc_start = item->point;
    item->arc_middle = item->point;
    item->arc_end = item->point;
}

// The rounding of corner C between the unit directions d1 (back) and d2 (on), within the rooms
// m1 and m2 of its sides; false when the corner is too straight.
bool roundCorner(qm_pathitem* item, const gm_point& d1, const gm_point& d2, const gm_point& normal, double r,
                 double m1, double m2)
{
    const gm_point c = item->point;
    double a = gm_unitvector_angle(&d1, &d2);
    // Returns before the item is changed, so the caller can still make it plain.
    if (a > kStraightCorner)
        return false;
    // d is the distance from the corner to where the arc touches each side. At a right angle t is
    // 1, so r 5 gives d 5; at 60 degrees t is 0.577 and d 8.66.
    double t = std::tan(a / 2);
    double d = r / t;
    double room = m1 < m2 ? m1 : m2;
    // Too little room shrinks the rounding instead of refusing it: a right angle with r 5 but room
    // 3 gets d 3, and t * d then gives the effective radius 3.
    if (d > room)
        d = room;
    item->arc_start = plus(c, scaled(d1, d));
    item->arc_end = plus(c, scaled(d2, d));
    double effective = t * d;
    item->radius = static_cast<float>(effective);
    gm_point b;
    // b halves the corner. Without a midway direction the side back stands in.
    if (gm_vector_normalized_midway(&d1, &d2, &b) != 0)
        b = d1;
    // The arc's centre lies d / cos(a / 2) from the corner, and the arc's middle one radius
    // nearer: 7.07 - 5 = 2.07 for a right angle with radius 5.
    item->arc_middle = plus(c, scaled(b, d / std::cos(a / 2) - effective));
    gm_point cross;
    // A left turn seen against the normal gives a positive product and no flag, a right turn sets
    // clockwise. Going along x and then y about a z normal is a left turn.
    gm_vector_crossproduct(&d2, &d1, &cross);
    if (gm_vector_dotproduct(&normal, &cross) < 0)
        item->flags |= QM_PATH_CLOCKWISE;
    return true;
}

gm_point arcMiddle(const gm_point& p, const gm_point& q, const gm_point& normal, double height)
{
    // Chord times normal points to the right of the way from p to q, and a negative height puts
    // the arc on the left. From (0, 0, 0) to (10, 0, 0) about z, height 2 gives (5, -2, 0).
    gm_point chord, side;
    gm_unitvector_build(&p, &q, &chord);
    gm_vector_crossproduct(&chord, &normal, &side);
    gm_vector_normalize(&side);
    gm_point mid;
    gm_point_copy_mid(&mid, &p, &q);
    return plus(mid, scaled(side, height));
}

// The tangents at an arc's start and end; (1, 0, 0) both when its points give no circle.
void arcTangents(const qm_pathitem& item, gm_point* start, gm_point* end)
{
    gm_point centre, n;
    if (gm_arc_circlecenter(&item.arc_start, &item.arc_middle, &item.arc_end, &centre, &n) != 0) {
        gm_vector_set(start, 1, 0, 0);
        gm_vector_set(end, 1, 0, 0);
        return;
    }
    gm_point rs, re;
    // A tangent is perpendicular to the radius in the arc's plane. The two products take their
    // factors in opposite order, so at one and the same point start and end tangents would be
    // opposite vectors.
    gm_unitvector_build(&centre, &item.arc_start, &rs);
    gm_unitvector_build(&centre, &item.arc_end, &re);
    gm_vector_crossproduct(&rs, &n, start);
    gm_vector_crossproduct(&n, &re, end);
}

// Compares each arc with its neighbours and flags both items of a smooth join. It needs the whole
// path, since it looks ahead as well as back.
void markTangents(qm_pathitem* items, int n, bool closed)
{
    for (int i = 0; i < n; ++i) {
        if (items[i].kind != QM_PATH_ARC)
            continue;
        gm_point t1, t2;
        arcTangents(items[i], &t1, &t2);
        // The first item of an open path has nothing before it; on a closed path the last item
        // takes that place.
        if (i > 0 || closed) {
            qm_pathitem& before = items[i > 0 ? i - 1 : n - 1];
            gm_point v, unused;
            if (before.kind == QM_PATH_ARC)
                arcTangents(before, &unused, &v);
            else
                gm_unitvector_build(&before.point, &items[i].arc_start, &v);
            if (gm_vector_are_parallel(&v, &t1, kTangentAngle)) {
                items[i].flags |= QM_PATH_TANGENT_START;
                before.flags |= QM_PATH_TANGENT_END;
            }
        }
        if (i < n - 1 || closed) {
            int j = i < n - 1 ? i + 1 : 0;
            qm_pathitem& after = items[j];
            // On an open path a last item that is no arc has no segment going on from it, so there
            // is no direction to compare.
            if (after.kind != QM_PATH_ARC && !closed && j == n - 1)
                continue;
            gm_point v, unused;
            if (after.kind == QM_PATH_ARC)
                arcTangents(after, &v, &unused);
            else
                gm_unitvector_build(&items[i].arc_end, &items[(j + 1) % n].point, &v);
            if (gm_vector_are_parallel(&v, &t2, kTangentAngle)) {
                items[i].flags |= QM_PATH_TANGENT_END;
                after.flags |= QM_PATH_TANGENT_START;
            }
        }
    }
}

bool append(qdarray* path, const qm_pathitem& item)
{
    return qm_array_append(path, &item) == 0;
}

// A circle takes two items: its centre with the radius, and a point on its rim. qm_path_add_curve
// knows it by the first item's kind and reads its axis from the difference of the two.
int circlePath(const qm_curve_elem* c, const Limits& l, qdarray* path)
{
    const auto* pts = static_cast<const qm_curvepoint*>(c->points.items);
    double r = pts[0].radius;
    if (r < l.rmin)
        return -1;
    // With bit 0 set the size is a diameter: 10 gives a radius of 5, and the rim point lies 5 from
    // the centre.
    if (c->shape_flags & 1)
        r /= 2;
    qm_pathitem centre = {};
    centre.point = pts[0].point;
    centre.kind = QM_PATH_CIRCLE;
    centre.radius = static_cast<float>(r);
    gm_point axis;
    qm_axis_angle_to_vector(&c->normal, c->angle, &axis);
    // The arc points of this item stay zero; the circle is written without them.
    qm_pathitem start = {};
    start.point = plus(pts[0].point, scaled(axis, r));
    start.kind = QM_PATH_ARC;
    return append(path, centre) && append(path, start) ? 0 : -1;
}

int cornerPath(const qm_curve_elem* c, const Limits& l, qdarray* path)
{
    std::vector<gm_point> corners;
    qm_curve_snap_points(c, &corners);
    // Starts at 1 because snap point 0 is the centre, which is not on the outline.
    for (size_t i = 1; i < corners.size(); ++i) {
        gm_point unused;
        // The first corner has no side before it. The side closing the outline is not measured,
        // being as long as one of those that are.
        if (i >= 2 && gm_unitvector_build(&corners[i - 1], &corners[i], &unused) < l.smin)
            return -1;
        qm_pathitem item = {};
        item.point = corners[i];
        makePlain(&item);
        if (!append(path, item))
            return -1;
    }
    return 0;
}

int polylinePath(const qm_curve_elem* c, const Limits& l, qdarray* path)
{
    const auto* pts = static_cast<const qm_curvepoint*>(c->points.items);
    const auto* defs = static_cast<const qm_curvedefpoint*>(c->defpoints.items);
    const int n = c->points.count;
    const bool closed = (c->closing_flags & 1) != 0;
    bool arcs = false;
    for (int i = 0; i < n; ++i) {
        const qm_curvepoint& p = pts[i];
        // Neighbours wrap round even on an open curve, so the conditions below must keep the
        // wrapped ones out at both ends.
        const qm_curvepoint& prev = pts[i > 0 ? i - 1 : n - 1];
        const qm_curvepoint& next = pts[i < n - 1 ? i + 1 : 0];
        gm_point d1, d2;
        double dist1 = gm_unitvector_build(&p.point, &prev.point, &d1);
        double dist2 = gm_unitvector_build(&p.point, &next.point, &d2);
        qm_pathitem item = {};
        item.point = p.point;
        item.kind = static_cast<uint8_t>(p.kind & 0xFF);
        item.radius = p.radius;
        bool shaped = false;
        // The last point of an open curve starts no segment, so it stays unshaped and becomes
        // plain, even when marked as an arc.
        if (closed || i < n - 1) {
            if (dist2 < l.smin || ((closed || i >= 1) && dist1 < l.smin))
                return -1;
            // Rounding needs a side on both hands, so the two ends of an open curve are left
            // sharp.
            if (p.kind == 0 && p.radius > l.rmin && (closed || (i > 0 && i < n - 1))) {
                double r = p.radius;
                // A stretch of smin is held back on each side, so that roundings never use up a
                // whole segment.
                double m1 = dist1 - l.smin, m2 = dist2 - l.smin;
                // Two rounded corners share their side in proportion to their radii. On a side of
                // 10, radii 2 and 6 get 9.99 * 2 / 8 = 2.4975 and 7.4925, so the arcs cannot
                // overlap.
                if (prev.kind == 0 && prev.radius > l.rmin)
                    m1 *= r / (prev.radius + r);
                if (next.kind == 0 && next.radius > l.rmin)
                    m2 *= r / (next.radius + r);
                // With too little room, or a corner too straight, shaped stays false and the
                // corner is written sharp.
                if (m1 >= l.rmin && m2 >= l.rmin && roundCorner(&item, d1, d2, c->normal, r, m1, m2)) {
                    item.kind = QM_PATH_ROUNDED;
                    shaped = true;
                }
            } else if (p.kind == 1 && std::fabs(p.radius) >= l.rmin && dist2 >= l.smin) {
                // The arc stands for the whole segment to the next point. The item's kind is
                // already right, because a point's 1 equals QM_PATH_ARC.
                item.arc_start = p.point;
                item.arc_end = next.point;
                item.arc_middle = arcMiddle(p.point, next.point, c->normal, p.radius);
                if (p.radius < 0)
                    item.flags |= QM_PATH_CLOCKWISE;
                shaped = true;
                arcs = true;
            }
        }
        // Items match defpoints by index. The parameter name goes only to items that keep a
        // radius; value_a goes to plain ones as well.
        if (i < c->defpoints.count) {
            item.value_a = defs[i].value_a;
            if (shaped)
                memcpy(item.radius_name, defs[i].radius_name, sizeof item.radius_name);
        }
        if (!shaped)
            makePlain(&item);
        if (!append(path, item))
            return -1;
    }
    // Only now does every item have its neighbours. Without arcs there is nothing to mark, since
    // roundings are written as tangent at both ends.
    if (arcs)
        markTangents(static_cast<qm_pathitem*>(path->items), path->count, closed);
    return 0;
}

// Bit 0 stands for a smooth start and bit 1 for a smooth end, so the 3 written for rounded corners
// means both.
uint16_t arcFlags(const qm_pathitem& item)
{
    return static_cast<uint16_t>(((item.flags & QM_PATH_TANGENT_START) ? 1 : 0) |
                                 ((item.flags & QM_PATH_TANGENT_END) ? 2 : 0));
}

} // namespace qm_curve_path_detail

void qm_curve_snap_points(const qm_curve_elem* c, std::vector<gm_point>* out)
{
    // The result replaces what out held. For a shape the centre comes first and the corners after
    // it, an order cornerPath relies on.
    out->clear();
    const auto* pts = static_cast<const qm_curvepoint*>(c->points.items);
    const int n = c->points.count;
    if (c->shape_mode <= 0) {
        for (int i = 0; i < n; ++i)
            out->push_back(pts[i].point);
        return;
    }
    gm_point x;
    qm_axis_angle_to_vector(&c->normal, c->angle, &x);
    if (c->shape_mode == 2) {
        // The second point carries the height, so without it there is no rectangle and out stays
        // empty.
        if (n < 2)
            return;
        double w = pts[0].radius, h = pts[1].radius;
        gm_point y;
        gm_vector_crossproduct(&c->normal, &x, &y);
        gm_vector_normalize(&y);
        using namespace qm_curve_path_detail;
        // Corners run round the normal from the positive quadrant: width 4 and height 2 about the
        // origin give (2, 1), (-2, 1), (-2, -1) and (2, -1).
        gm_point c1 = plus(plus(pts[0].point, scaled(x, w / 2)), scaled(y, h / 2));
        gm_point c2 = plus(c1, scaled(x, -w));
        gm_point c3 = plus(c2, scaled(y, -h));
        gm_point c4 = plus(c1, scaled(y, -h));
        *out = {pts[0].point, c1, c2, c3, c4};
        return;
    }
    if (n < 1)
        return;
    double r = pts[0].radius;
    if (c->shape_flags & 1)
        r /= 2;
    // A circle offers four points on its rim, a polygon its own number of corners.
    int corners = c->shape_mode == 1 ? 4 : c->shape_mode;
    // Tested before the resize, so a huge corner count from a file takes no memory.
    if (corners > QM_CURVE_POINTS_MAX)
        return;
    out->resize(static_cast<size_t>(corners) + 1);
    (*out)[0] = pts[0].point;
    // Fills the places behind the centre, with x as the starting direction.
    gm_poly_circle(&pts[0].point, r, &c->normal, &x, out->data() + 1, corners);
}

int qm_curve_build_path(const pyrrin_datatype*, const qm_elemtype* curve, qdarray* path, int limitMode,
                        uint32_t* warnings)
{
    using namespace qm_curve_path_detail;
    qm_array_clear(path);
    if (warnings)
        *warnings = 0;
    const auto* c = reinterpret_cast<const qm_curve_elem*>(curve);
    if (c->points.count == 0)
        return -1;
    // The bound holds here as well as in calculateCurve, because this can be called for a curve
    // whose calculation failed.
    if (qm_curve_point_count(curve) > QM_CURVE_POINTS_MAX) {
        QmPictureWork::refuse();
        return -1;
    }
    // Any mode other than the family one gets the normal limits.
    const Limits& l = limitMode == QM_PATH_LIMITS_FAMILY ? kFamilyLimits : kNormalLimits;
    int rc = c->shape_mode == 1 ? circlePath(c, l, path)
             : c->shape_mode >= 2 ? cornerPath(c, l, path)
                                  : polylinePath(c, l, path);
    // A part-built path is never handed on.
    if (rc != 0)
        qm_array_clear(path);
    return rc;
}

int qm_path_add_curve(const qdarray* path, const gm_point* normal, uint16_t closingFlags, uint16_t pen,
                      gm_model* target)
{
    using namespace qm_curve_path_detail;
    if (path->count < 2)
        return -1;
    const auto* items = static_cast<const qm_pathitem*>(path->items);
    if (items[0].kind == QM_PATH_CIRCLE) {
        // Runs from the centre to the rim, so its length is the radius; the ratio 1.0 makes the
        // ellipse a circle. Bit 1 of the closing flags is shifted down to become the fill flag.
        gm_point axis = {items[1].point.x - items[0].point.x, items[1].point.y - items[0].point.y,
                         items[1].point.z - items[0].point.z};
        return gm_ellipse_ex(target, pen, &items[0].point, normal, &axis, 0, 2 * GM_PI, 1.0,
                             static_cast<uint16_t>((closingFlags >> 1) & 1)) == 0
                   ? 0
                   : -1;
    }
    // The first item opens the curve and carries the closing flags. Plain A, rounded B and plain C
    // come out as start A, B's arc start, middle and end, and then endpoint C.
    const qm_pathitem& first = items[0];
    if (first.kind == QM_PATH_ROUNDED) {
        gm_curve_startpoint(target, pen, &first.arc_start, closingFlags);
        gm_curve_arcpoint(target, 3, &first.arc_middle);
        gm_curve_midpoint(target, pen, &first.arc_end);
    } else if (first.kind == QM_PATH_ARC) {
        gm_curve_startpoint(target, pen, &first.arc_start, closingFlags);
        // No end is written for an arc here, because the next item begins at that very point.
        gm_curve_arcpoint(target, arcFlags(first), &first.arc_middle);
    } else {
        gm_curve_startpoint(target, pen, &first.point, closingFlags);
    }
    for (int i = 1; i < path->count; ++i) {
        const qm_pathitem& item = items[i];
        const bool last = i == path->count - 1;
        switch (item.kind) {
        case QM_PATH_PLAIN:
            if (last)
                gm_curve_endpoint(target, pen, &item.point);
            else
                gm_curve_midpoint(target, pen, &item.point);
            break;
        case QM_PATH_ARC:
            gm_curve_midpoint(target, pen, &item.arc_start);
            gm_curve_arcpoint(target, arcFlags(item), &item.arc_middle);
            // An arc in last place, as on a closed curve, has no item after it to supply its end,
            // so the end is written here.
            if (last)
                gm_curve_endpoint(target, pen, &item.arc_end);
            break;
        case QM_PATH_ROUNDED:
            gm_curve_midpoint(target, pen, &item.arc_start);
            gm_curve_arcpoint(target, 3, &item.arc_middle);
            // On a closed curve a rounded corner can come last; its arc end then finishes the
            // nodes, and the side back to the start is left to the closing flag.
            if (last)
                gm_curve_endpoint(target, pen, &item.arc_end);
            else
                gm_curve_midpoint(target, pen, &item.arc_end);
            break;
        default:
            break;
        }
    }
    return 0;
}
