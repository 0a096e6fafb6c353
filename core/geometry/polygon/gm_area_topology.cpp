// Topology steps that prepare two contours for combining: a contour's own vertices inserted where
// they touch its edges, coinciding vertices given one identity, and every crossing inserted into
// both contours.
#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_area_internal.h"

using namespace gm_area_detail;

namespace {

// Whether p lies within the tolerance of the box of segment a-b: else no position test of p
// against the segment can answer other than 0.
bool nearBox(const gm_area_vertex& a, const gm_area_vertex& b, const gm_area_vertex& p, double e)
{
    return p.x >= std::min(a.x, b.x) - e && p.x <= std::max(a.x, b.x) + e && p.y >= std::min(a.y, b.y) - e &&
           p.y <= std::max(a.y, b.y) + e;
}

// Whether the boxes of segments a-b and c-d come within d of each other.
bool boxesMeet(const gm_area_vertex& a, const gm_area_vertex& b, const gm_area_vertex& c, const gm_area_vertex& d,
               double e)
{
    return std::min(c.x, d.x) <= std::max(a.x, b.x) + e && std::max(c.x, d.x) >= std::min(a.x, b.x) - e &&
           std::min(c.y, d.y) <= std::max(a.y, b.y) + e && std::max(c.y, d.y) >= std::min(a.y, b.y) - e;
}

void moveTo(gm_area_vertex& v, const gm_point& p)
{
    v.x = p.x;
    v.y = p.y;
}

} // namespace

bool gm_area_insert_touch_points(gm_area_contour* c)
{
    const double e = tol();
    for (int i = 0; i < c->count;) {
        const int j = gm_area_contour_next_index(c, i);
        const gm_point a = pointOf(c->vertices[i]), b = pointOf(c->vertices[j]);
        int found = -1;
        for (int k = 0; k < c->count && found < 0; ++k) {
            if (k == i || k == j || !nearBox(c->vertices[i], c->vertices[j], c->vertices[k], e)) {
                continue;
            }
            const gm_point p = pointOf(c->vertices[k]);
            if (gm_lineseg_p_position_xy(&a, &b, &p) == 1) {
                found = k;
            }
        }
        if (found < 0) {
            ++i;
            continue;
        }
        const gm_area_vertex v = c->vertices[found];
        const gm_point p = pointOf(v);
        if (!gm_area_contour_insert_vertex(c, i, &p, v.id, v.cls)) {
            return false;
        }
        c->selfTouching = 1;
        c->knownSimple = 0;
    }
    return true;
}

void gm_area_share_vertex_ids(gm_area_contour* b, const gm_area_contour* a)
{
    for (int i = 0; i < b->count; ++i) {
        gm_area_vertex& v = b->vertices[i];
        for (int k = 0; k < a->count; ++k) {
            const gm_area_vertex& w = a->vertices[k];
            if (coincide(v, w)) {
                v.x = w.x;
                v.y = w.y;
                v.id = w.id;
            }
        }
    }
    b->orientation = 0;
    b->boxValid = 0;
}

bool gm_area_insert_crossings(gm_area_contour* a, gm_area_contour* b, uint32_t* ids)
{
    const double e = 2 * tol();
    for (int i = 0; i < a->count; ++i) {
        for (int j = 0; j < b->count; ++j) {
            const int i2 = gm_area_contour_next_index(a, i), j2 = gm_area_contour_next_index(b, j);
            gm_area_vertex &va = a->vertices[i], &va2 = a->vertices[i2];
            gm_area_vertex &vb = b->vertices[j], &vb2 = b->vertices[j2];
            if (va.id == vb.id || va.id == vb2.id || va2.id == vb.id || va2.id == vb2.id ||
                !boxesMeet(va, va2, vb, vb2, e)) {
                continue;
            }
            const gm_point pa = pointOf(va), pa2 = pointOf(va2), pb = pointOf(vb), pb2 = pointOf(vb2);
            gm_point p{};
            uint16_t endA = 0, endB = 0;
            if (gm_lineseg_intersection_xy_ex(&pa, &pa2, &pb, &pb2, &p, 1, &endA, &endB) != 0) {
                continue;
            }
            p.z = 0;
            gm_area_vertex& atA = endA == 1 ? va : va2;
            gm_area_vertex& atB = endB == 1 ? vb : vb2;
            const uint32_t id = endA ? atA.id : endB ? atB.id : (*ids)++;
            if (endA && endB) {
                moveTo(atA, p);
                moveTo(atB, p);
                atB.id = id;
            } else if (endA) {
                moveTo(atA, p);
                if (!gm_area_contour_insert_vertex(b, j, &p, id, GM_AREA_ON)) {
                    return false;
                }
                b->knownSimple = 0;
                ++j;
            } else {
                if (endB) {
                    moveTo(atB, p);
                }
                if (!gm_area_contour_insert_vertex(a, i, &p, id, GM_AREA_ON)) {
                    return false;
                }
                a->knownSimple = 0;
                if (!endB) {
                    if (!gm_area_contour_insert_vertex(b, j, &p, id, GM_AREA_ON)) {
                        return false;
                    }
                    b->knownSimple = 0;
                    ++j;
                }
            }
        }
    }
    a->orientation = b->orientation = 0;
    a->boxValid = b->boxValid = 0;
    return true;
}
