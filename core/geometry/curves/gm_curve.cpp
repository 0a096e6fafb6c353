// Curves: their builders, reading them into point lists, and turning them into lines and arcs, a
// closed polyline or faces for the generators.
#include "geometry/curves/gm_curve.h"

#include <cmath>
#include <vector>

#include "geometry/classes/gm_point_array.h"
#include "geometry/faces/gm_pline_fill.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/polygon/gm_poly.h"

namespace {

constexpr uint16_t kClosedOutline = 0x300;

bool isCurveNode(uint16_t t)
{
    return t >= GMNODE_CURVE_HEADER && t <= GMNODE_CURVE_ENDPOINT;
}

// The most points gm_poly_arc writes for one arc at the step: a full turn, where a step of 0.1
// degree or less (or not a number) stands for 22.5 degrees.
size_t arcRoom(double step)
{
    constexpr double kSmallest = 0.1 * GM_PI / 180.0;
    const double h = (step > kSmallest) ? step : GM_2PI / 16.0;
    return static_cast<size_t>(std::ceil(GM_2PI / h)) + 2;
}

// The start point of the curve whose header or start point is at index, with the header's flags;
// -1 when neither is there.
int startOf(const gm_model* m, int index, uint16_t* flags)
{
    *flags = 0;
    if (index < 0 || index >= m->count) {
        return -1;
    }
    if (m->nodes[index].type == GMNODE_CURVE_HEADER) {
        *flags = m->nodes[index].pen;
        ++index;
    }
    return index < m->count && m->nodes[index].type == GMNODE_CURVE_STARTPOINT ? index : -1;
}

// Lines and arcs of a curve that is not filled. A refused arc (its three points on one line) is drawn
// as the straight piece it has become, so that the path keeps no gap.
int writeOutline(const gm_model* src, int start, bool closed, gm_model* dst, int* index)
{
    const double tol = gm_equpoint_tolerance();
    const gm_point first = gm_node_point(src->nodes[start]);
    gm_point p = first;
    uint16_t pen = src->nodes[start].pen;
    int i = start + 1;
    while (i < src->count && isCurveNode(src->nodes[i].type)) {
        const gm_node& node = src->nodes[i];
        gm_point q = gm_node_point(node);
        int last = i;
        int rc = 0;
        if (gm_distance(&q, &p) <= tol) {
            rc = 0;
        } else if (node.type == GMNODE_CURVE_ARCPOINT) {
            if (i + 1 >= src->count || !isCurveNode(src->nodes[i + 1].type)) {
                *index = i + 1;
                return -1;
            }
            last = i + 1;
            const gm_point r = gm_node_point(src->nodes[last]);
            rc = gm_distance(&q, &r) > tol ? gm_arc_3p(dst, pen, nullptr, &p, &q, &r) : -1;
            if (rc == -1) {
                rc = gm_distance(&p, &r) > tol ? gm_line(dst, pen, &p, &r) : 0;
            }
            q = r;
            pen = src->nodes[last].pen;
        } else {
            rc = gm_line(dst, pen, &p, &q);
            pen = node.pen;
        }
        if (rc == -2) {
            return rc;
        }
        if (gm_distance(&q, &p) > tol) {
            p = q;
        }
        if (src->nodes[last].type == GMNODE_CURVE_ENDPOINT) {
            *index = last + 1;
            if (closed && gm_distance(&p, &first) > tol) {
                const int closing = gm_line(dst, pen, &p, &first);
                return closing == -2 ? -2 : 0;
            }
            return 0;
        }
        i = last + 1;
    }
    *index = i;
    return -1;
}

// A filled curve: its points as one closed polyline, or as faces when the generator fills.
int writeFilled(const gm_model* src, int at, int start, double step, int fill, gm_model* dst, int* index)
{
    CGmPointArray pts;
    uint16_t flags = 0;
    *index = at;
    if (!gm_curve_to_points(src, index, step, &pts, &flags) || pts.length() < 3) {
        return -1;
    }
    const uint16_t pen = src->nodes[start].pen;
    if (fill) {
        return gm_pline_fill_faces(pts, dst, pen);
    }
    const int n = pts.length();
    int rc = gmk::reserveRun(dst, n);
    for (int k = 0; k < n && rc == 0; ++k) {
        const gm_point p = pts[k];
        rc = k == 0       ? gm_poly_startpoint(dst, &p, pen)
             : k == n - 1 ? gm_poly_endpoint_flags(dst, &p, kClosedOutline)
                          : gm_poly_midpoint(dst, &p, pen);
    }
    return rc;
}

} // namespace

int gm_curve_startpoint(gm_model* m, uint16_t pen, const gm_point* p, uint16_t flags)
{
    const int rc = gm_model_prealloc(m, 4);
    if (rc != 0) {
        return rc;
    }
    const gm_point origin{0, 0, 0};
    gm_model_append_node3(m, GMNODE_CURVE_HEADER, flags, &origin);
    return gm_model_append_node3(m, GMNODE_CURVE_STARTPOINT, pen, p);
}

int gm_curve_midpoint(gm_model* m, uint16_t pen, const gm_point* p)
{
    return gm_model_append_node3(m, GMNODE_CURVE_MIDPOINT, pen, p);
}

int gm_curve_arcpoint(gm_model* m, uint16_t pen, const gm_point* p)
{
    return gm_model_append_node3(m, GMNODE_CURVE_ARCPOINT, pen, p);
}

int gm_curve_endpoint(gm_model* m, uint16_t pen, const gm_point* p)
{
    return gm_model_append_node3(m, GMNODE_CURVE_ENDPOINT, pen, p);
}

bool gm_curve_to_points(const gm_model* m, int* index, double step, CGmPointArray* pts, uint16_t* pen)
{
    pts->reset();
    *pen = 0;
    if (!m || *index >= m->count - 2 || *index < 0) {
        ++*index;
        return false;
    }
    int i = *index;
    if (m->nodes[i].type == GMNODE_CURVE_HEADER) {
        *pen = m->nodes[i].pen;
        ++i;
    }
    if (m->nodes[i].type != GMNODE_CURVE_STARTPOINT) {
        ++*index;
        return false;
    }
    // Room for the longest arc the step gives, so that no arc is cut short.
    std::vector<gm_point> arc(arcRoom(step));
    for (; i < m->count && isCurveNode(m->nodes[i].type); ++i) {
        const gm_node& node = m->nodes[i];
        if (node.type == GMNODE_CURVE_ARCPOINT) {
            if (i + 1 >= m->count) {
                break;
            }
            const gm_point prev = gm_node_point(m->nodes[i - 1]), through = gm_node_point(node),
                           next = gm_node_point(m->nodes[i + 1]);
            const int n = gm_poly_arc_3p(nullptr, &prev, &through, &next, step, arc.data());
            if (n < 3) {
                break;
            }
            for (int k = 1; k < n - 1; ++k) {
                pts->append(CGmPoint(arc[static_cast<size_t>(k)]));
            }
            continue;
        }
        pts->append(CGmPoint(gm_node_point(node)));
        if (node.type == GMNODE_CURVE_ENDPOINT) {
            *index = i + 1;
            return true;
        }
    }
    *index = i;
    pts->reset();
    return false;
}

int gm_curve_generate(const gm_model* src, int* index, gm_model* dst, double step, int fill)
{
    const int at = *index;
    ++*index;
    if (!dst) {
        return 0;
    }
    if (!src || at < 0 || at >= src->count) {
        return -1;
    }
    return gmk::guardMemory([&] {
        uint16_t flags = 0;
        const int start = startOf(src, at, &flags);
        if (start < 0) {
            return -1;
        }
        if (flags & GM_CURVE_FILLED) {
            return writeFilled(src, at, start, step, fill, dst, index);
        }
        return writeOutline(src, start, (flags & GM_CURVE_CLOSED) != 0, dst, index);
    });
}
