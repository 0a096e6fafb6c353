// Extrusions that end on a plane or on a round duct: the limiter's setup, the projection of points
// and edges up to the limiting surface, and the walls built from the projected rings.
#include "model/solids/qm_solid_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/classes/gm_model_class.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_point_array.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_array.h"

namespace qm_solid_limiter_detail {

// Cuts the walls of an extrusion at a plane or a round duct. Setup decides whether the limiting
// element is usable and stores its surface; the projections then read that record without changing
// it. The wall builder walks the profile edge by edge and collects two parallel rings, the profile
// points and their tops, with extra points where the limiting surface bends the top outline. A
// third array marks the corners, at which the rings are split into flat faces and skins. Circles
// take a shorter way when the model has a matching outlet shape.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
// These bounds are 20 and 160 degrees between the extrusion and the axis of the limiting duct.
constexpr double kDuctMinAngle = 0.34906585039886556;
constexpr double kDuctMaxAngle = 2.7925268031909245;
constexpr double kHalfDegree = 0.008726646259971639;
// Bounds both the points in a run and the number of runs, so the corner walk ends whatever the
// corner flags are.
constexpr int kMostRunPoints = 1000;

gm_point minus(const gm_point& a, const gm_point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot3(const gm_point& a, const gm_point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double length3(const gm_point& a)
{
    return std::sqrt(dot3(a, a));
}

// q lies at least the tolerance from p and not behind it along dir.
bool aheadOf(const gm_point& p, const gm_point& q, const gm_point& dir, double tolerance)
{
    const gm_point v = minus(q, p);
    const double d = length3(v);
    // The distance test comes first and keeps the division away from a zero length.
    return d >= tolerance && dot3(dir, v) / d >= 0;
}

CGmPointArray toArray(const std::vector<gm_point>& pts, size_t from, size_t to)
{
    CGmPointArray a;
    // The range is half open: the point at index to is not taken.
    for (size_t i = from; i < to; ++i)
        a.append(CGmPoint(pts[i]));
    return a;
}

// A skin of two rings with their bottom and top outlines.
void ringSkin(CGmModel& out, const std::vector<gm_point>& bottom, const std::vector<gm_point>& top, size_t from,
              size_t to, short pen, int flags, short bottomPen, short topPen)
{
    const CGmPointArray b = toArray(bottom, from, to), t = toArray(top, from, to);
    // The skin entry announces two outlines, so bottom and top must follow it directly.
    out.addSkin(2, 0, pen, flags);
    out.addPolyLine(b, bottomPen, 0);
    out.addPolyLine(t, topPen, 0);
}

} // namespace qm_solid_limiter_detail

bool qm_limiter_setup(qm_extrusion_limiter* l, const pyrrin_datatype* m, const qm_solid* s, const qdarray* path,
                      const gm_point* direction)
{
    using namespace qm_solid_limiter_detail;
    // Clearing the record sets kind to 0, which neither projection treats as a surface, so points
    // would rise to the full length.
    memset(l, 0, sizeof *l);
    if (!s->ref || path->count < 1)
        return false;
    l->direction = *direction;
    if (gm_vector_normalize(&l->direction) != 0)
        return false;
    l->length = s->value;
    l->tolerance = m ? m->tolerance : 1e-5;
    // Walls keep at least this height, so top and bottom do not fall together where the surface
    // touches the profile: a tolerance of 1e-5 gives 1e-4.
    l->height_floor = 10 * l->tolerance;
    const gm_point p0 = static_cast<const qm_pathitem*>(path->items)[0].point;
    if (s->limit_mode == 1) {
        if (s->ref->type != QM_ELEM_CURVE)
            return false;
        const auto* c = reinterpret_cast<const qm_curve_elem*>(s->ref);
        if (c->points.count < 1)
            return false;
        gm_point n = c->normal;
        if (gm_vector_normalize(&n) != 0)
            return false;
        const gm_point q = static_cast<const qm_curvepoint*>(c->points.items)[0].point;
        const double angle = gm_vector_angle(&l->direction, &n);
        // A plane whose normal is 70 to 110 degrees from the direction runs almost along the
        // extrusion and would cut it far away or not at all. Normals at 60 or 120 degrees pass, so
        // either side of the plane may face the profile.
        if (angle > 70 * kDeg && angle < 110 * kDeg)
            return false;
        gm_point hit;
        if (gm_line_plane_intersection(&p0, &l->direction, &q, &n, &hit) != 0 ||
            !aheadOf(p0, hit, l->direction, l->tolerance))
            return false;
        l->kind = 1;
        l->point = q;
        l->normal = n;
        return true;
    }
    if (s->limit_mode != 2 || s->ref->type != QM_ELEM_SOLID)
        return false;
    gm_point c, a;
    double r = 0;
    if (qm_solid_get_circle_extrusion(reinterpret_cast<const qm_solid*>(s->ref), &c, &a, &r, nullptr) != 0 ||
        gm_vector_normalize(&a) != 0)
        return false;
    const double angle = gm_vector_angle(&l->direction, &a);
    if (angle < kDuctMinAngle || angle > kDuctMaxAngle)
        return false;
    gm_point x;
    // The point of the duct's axis nearest the profile's first point stands for the duct's
    // position; if it lies behind, the duct cannot end this extrusion.
    gm_line_p_nearest_to_p(&c, &a, &p0, &x);
    if (!aheadOf(p0, x, l->direction, l->tolerance))
        return false;
    l->kind = 2;
    l->point = c;
    l->axis = a;
    l->radius = r;
    // This normal is square to both the extrusion and the duct's axis, so it measures how far
    // sideways a point is from the axis. Only that offset decides the height at which the duct is
    // met.
    gm_vector_crossproduct(&l->direction, &a, &l->normal);
    if (gm_vector_normalize(&l->normal) != 0)
        return false;
    const double step = qm_solid_angle_step(m);
    int n = 0;
    l->samples[n++] = qm_point_along(c, l->normal, r);
    // The samples run across the duct from offset +r to -r, spaced like the segments of a circle.
    // A step of 30 degrees gives k = 1 to 5, seven samples with the two ends. Stopping half a step
    // early avoids a near copy of the last one, and the bound on n leaves room for it, 62 at most.
    for (int k = 1; k * step < kPi - step / 2 && n < 61; ++k)
        l->samples[n++] = qm_point_along(c, l->normal, r * std::cos(k * step));
    l->samples[n++] = qm_point_along(c, l->normal, -r);
    l->sample_count = static_cast<int16_t>(n);
    return true;
}

// Gives the top above p and tells whether the limiting surface set it. With length 5, a hit 3 away
// is taken and returns true; a hit 7 away or no hit gives the point at length 5 and false.
bool qm_limiter_project_point(const qm_extrusion_limiter* l, const gm_point* p, gm_point* top)
{
    using namespace qm_solid_limiter_detail;
    gm_point q;
    bool found = false;
    if (l->kind == 1)
        found = gm_line_plane_intersection(p, &l->direction, &l->point, &l->normal, &q) == 0;
    else if (l->kind == 2)
        found = gm_line_p_at_dist_from_line(p, &l->direction, &l->point, &l->axis, l->radius, &q) == 0;
    if (found) {
        const double d = length3(minus(q, *p));
        if (d < l->length) {
            *top = d < l->height_floor ? qm_point_along(*p, l->direction, l->height_floor) : q;
            return true;
        }
    }
    *top = qm_point_along(*p, l->direction, l->length);
    return false;
}

// Appends the points after a up to and including b, so a must already be in the rings. The two
// arrays grow by the same number, and the result tells whether b's top reached the surface, ready
// for the next edge.
bool qm_limiter_project_edge(const qm_extrusion_limiter* l, const gm_point* a, bool aReached, const gm_point* b,
                             std::vector<gm_point>* bottoms, std::vector<gm_point>* tops)
{
    using namespace qm_solid_limiter_detail;
    gm_point bTop;
    const bool bReached = qm_limiter_project_point(l, b, &bTop);
    gm_point e = minus(*b, *a);
    const bool hasDir = gm_vector_normalize(&e) == 0;
    // When one end reaches the plane and the other stops at full length, the top outline has a
    // kink between them. It lies where the edge lifted to full length meets the plane. For an edge
    // from x = 0 to 10, length 5 and a plane at height 2 + x / 2, the kink is at x = 6, and a
    // bottom point is added there too.
    if (l->kind == 1 && hasDir && bReached != aReached) {
        const gm_point aUp = qm_point_along(*a, l->direction, l->length);
        gm_point hit;
        if (gm_line_plane_intersection(&aUp, &e, &l->point, &l->normal, &hit) == 0) {
            bottoms->push_back(qm_point_along(*a, e, length3(minus(hit, aUp))));
            tops->push_back(hit);
        }
    } else if (l->kind == 2 && hasDir) {
        std::vector<std::pair<double, int>> crossings;
        for (int k = 0; k < l->sample_count; ++k) {
            const double da = dot3(minus(*a, l->samples[k]), l->normal);
            const double db = dot3(minus(*b, l->samples[k]), l->normal);
            // A sample counts when the edge's ends lie on opposite sides of it; ends within the
            // tolerance are left out to avoid near duplicates. With a at offset 3, b at -1 and
            // samples at 2, 0 and -2, the first two are crossed.
            if (std::fabs(da) > l->tolerance && std::fabs(db) > l->tolerance && (da < 0) != (db < 0))
                crossings.push_back({std::fabs(da), k});
        }
        // Ordering by the distance from a makes the added points run along the edge, here 1 and
        // then 3, so the outline does not fold back.
        std::stable_sort(crossings.begin(), crossings.end(),
                         [](const std::pair<double, int>& x, const std::pair<double, int>& y) { return x.first < y.first; });
        for (const auto& c : crossings) {
            gm_point hit, top;
            if (gm_line_plane_intersection(a, &e, &l->samples[c.second], &l->normal, &hit) != 0)
                continue;
            qm_limiter_project_point(l, &hit, &top);
            bottoms->push_back(hit);
            tops->push_back(top);
        }
    }
    bottoms->push_back(*b);
    tops->push_back(bTop);
    return bReached;
}

void qm_extrusion_limited_walls(const pyrrin_datatype* m, const qm_extrusion_limiter* l, const qdarray* path,
                                bool closed, bool isCircle, const qm_solid* s, const gm_point* direction, uint16_t pen,
                                bool startHidden, bool endHidden, gm_model* out, int* materialState,
                                double tolerance)
{
    using namespace qm_solid_limiter_detail;
    qm_solid_set_pen(m, s->start_cap_material, materialState, s, out);
    const auto* items = static_cast<const qm_pathitem*>(path->items);
    const short p = static_cast<short>(pen);
    CGmModel faces;
    if (isCircle && path->count > 0 && items[0].kind == QM_PATH_CIRCLE) {
        const double r = items[0].radius;
        if (l->kind == 2) {
            faces.addCircDuctOutlet(CGmPoint(l->point), CGmVector(l->axis), 2 * l->radius, CGmPoint(items[0].point),
                                    CGmVector(*direction), 2 * r, 0, p, startHidden ? 1025 : 1024);
            faces.appendModeldataTo(out);
            return;
        }
        // A circle cut by a slanting plane can become one outlet shape. Within half a degree of a
        // square cut, the cross products below would give no reliable slope direction, so the
        // sampled walls are used.
        if (!gm_vector_are_parallel(&l->normal, direction, kHalfDegree)) {
            gm_point u, w;
            gm_vector_crossproduct(&l->normal, direction, &u);
            // The vector w lies in the circle's plane along the slope of the cut, so the points at
            // plus and minus r have the extreme heights. Both must be within the length: with r 1,
            // a 45 degree slope and length 5, a centre height of 4 passes (3 and 5), while 4.5
            // gives 5.5 and falls back to sampling.
            gm_vector_crossproduct(&u, direction, &w);
            gm_vector_normalize(&w);
            bool ok = true;
            for (double side : {1.0, -1.0}) {
                const gm_point g = qm_point_along(items[0].point, w, side * r);
                gm_point hit;
                ok = ok && gm_line_plane_intersection(&g, direction, &l->point, &l->normal, &hit) == 0 &&
                     length3(minus(hit, g)) <= l->length;
            }
            if (ok) {
                int flags = (s->flags & QM_SOLID_NO_DUCT_FLAG) ? 0 : 0x100;
                if (startHidden)
                    flags |= 1;
                faces.addCircPlaneOutlet(CGmPoint(l->point), CGmVector(l->normal), CGmPoint(items[0].point),
                                         CGmVector(*direction), 2 * r, 0, p, flags);
                faces.appendModeldataTo(out);
                return;
            }
        }
    }
    CGmPointArray points;
    qdarray flagArray;
    qdarray_init(&flagArray, sizeof(uint16_t));
    qm_solid_sample_path(path, direction, &points, &flagArray, qm_solid_segments(m));
    const auto* pf = static_cast<const uint16_t*>(flagArray.items);
    std::vector<gm_point> bottom, top;
    std::vector<uint16_t> corner;
    const int n = points.length();
    bool started = false, reached = false;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        // The edge from the last point back to the first exists in a closed profile alone. There
        // it adds the first point again at the end of the rings.
        if (j == 0 && !closed)
            break;
        const gm_point pi = points[i], pj = points[j];
        if (length3(minus(pi, pj)) <= tolerance)
            continue;
        if (!started) {
            gm_point t;
            reached = qm_limiter_project_point(l, &pi, &t);
            bottom.push_back(pi);
            top.push_back(t);
            corner.push_back(pf[i]);
            started = true;
        }
        const size_t before = bottom.size();
        reached = qm_limiter_project_edge(l, &bottom.back(), reached, &pj, &bottom, &top);
        // Points inserted between the edge's ends get mark 2, neither corner (1) nor smooth (0),
        // so they neither split a run nor turn a flat wall into a curved one. This keeps the marks
        // parallel to the rings.
        for (size_t k = before; k + 1 < bottom.size(); ++k)
            corner.push_back(2);
        corner.push_back(pf[j]);
    }
    // The marks have been copied, so the flags can go before the early returns below.
    qdarray_free(&flagArray);
    const size_t count = bottom.size();
    if (count < 2)
        return;
    const short bottomPen = startHidden ? 99 : p;
    const short topPen = endHidden ? 99 : p;
    const bool anyCorner = std::find(corner.begin(), corner.end(), 1) != corner.end();
    // With no corner to split at, the whole outline becomes a single skin.
    if (isCircle || !anyCorner) {
        ringSkin(faces, bottom, top, 0, count, p, isCircle || closed ? 1071 : 1066, bottomPen, topPen);
        faces.appendModeldataTo(out);
        return;
    }
    // Starting at the first corner lets a run in a closed outline pass over the sampled start, so
    // a curve is not split there.
    const size_t k0 = static_cast<size_t>(std::find(corner.begin(), corner.end(), 1) - corner.begin());
    size_t start = k0;
    for (int run = 0; run < kMostRunPoints; ++run) {
        std::vector<size_t> idx = {start};
        size_t at = start;
        bool curved = false;
        while (idx.size() < static_cast<size_t>(kMostRunPoints)) {
            size_t next = at + 1;
            if (next >= count) {
                if (!closed)
                    break;
                next = 0;
            }
            idx.push_back(next);
            at = next;
            if (corner[at] == 0)
                curved = true;
            // A run includes the corner that ends it, and the next run starts from that same
            // point, which leaves no gap between them.
            if (corner[at] == 1 || at == k0)
                break;
        }
        if (idx.size() < 2)
            break;
        const bool endsAtLast = idx.back() == count - 1;
        std::vector<gm_point> b, t;
        for (size_t k : idx) {
            b.push_back(bottom[k]);
            t.push_back(top[k]);
        }
        if (curved) {
            ringSkin(faces, b, t, 0, b.size(), p, endsAtLast ? 1066 : 1070, bottomPen, topPen);
        } else {
            // A flat run gives one face per pair of points, three for four points. Upright edges
            // are drawn at the run's start, and at its end when that is the last point; the seams
            // at inserted points get pen 99.
            for (size_t q = 0; q + 1 < b.size(); ++q) {
                const bool last = q + 2 == b.size();
                faces.addPolyFace4(CGmPoint(b[q]), bottomPen, CGmPoint(b[q + 1]), last && endsAtLast ? p : 99,
                                   CGmPoint(t[q + 1]), topPen, CGmPoint(t[q]), q == 0 ? p : 99);
            }
        }
        const size_t end = idx.back();
        // The walk is over when it stands still, is back at the first corner, or has used up an
        // open outline.
        if (end == start || end == k0 || (!closed && end == count - 1))
            break;
        start = end;
    }
    faces.appendModeldataTo(out);
}
