// The generator handler of curves: a curve turned into lines and arcs, a closed polyline or faces.
#include "geometry/generators/gm_gen_curve.h"

#include "geometry/curves/gm_curve.h"
#include "geometry/faces/gm_pline_fill.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/polygon/gm_poly.h"

namespace gm_gen_curve_detail {

constexpr uint16_t kClosedOutline = 0x300;

bool isCurveRunNode(uint16_t t)
{
    return t >= GMNODE_CURVE_HEADER && t <= GMNODE_CURVE_ENDPOINT;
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
    while (i < src->count && isCurveRunNode(src->nodes[i].type)) {
        const gm_node& node = src->nodes[i];
        gm_point q = gm_node_point(node);
        int last = i;
        int rc = 0;
        if (gm_distance(&q, &p) <= tol) {
            rc = 0;
        } else if (node.type == GMNODE_CURVE_ARCPOINT) {
            if (i + 1 >= src->count || !isCurveRunNode(src->nodes[i + 1].type)) {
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

} // namespace gm_gen_curve_detail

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
        const int start = gm_gen_curve_detail::startOf(src, at, &flags);
        if (start < 0) {
            return -1;
        }
        if (flags & GM_CURVE_FILLED) {
            return gm_gen_curve_detail::writeFilled(src, at, start, step, fill, dst, index);
        }
        return gm_gen_curve_detail::writeOutline(src, start, (flags & GM_CURVE_CLOSED) != 0, dst, index);
    });
}
