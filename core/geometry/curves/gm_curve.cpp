// Curves: their builders and reading them into point lists.
#include "geometry/curves/gm_curve.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/polygon/gm_poly.h"

namespace {

// A range test, which needs the five curve types to keep consecutive numbers from the header to
// the end point.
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
    // Rounded up, plus two spare entries for the ends: 22.5 degrees gives 16 + 2 = 18, and 90
    // degrees gives 4 + 2 = 6.
    return static_cast<size_t>(std::ceil(GM_2PI / h)) + 2;
}

} // namespace

int gm_curve_startpoint(gm_model* m, uint16_t pen, const gm_point* p, uint16_t flags)
{
    // Memory is reserved before anything is written, so a failure here leaves no lone header, and
    // the header's own result can be ignored below.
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
    // At least three nodes must remain from *index on. The index moves on even when refused, so a
    // caller that loops over the model does not stay on the same node.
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
    // The first node is the start point, so an arc point always has a node before it to read.
    for (; i < m->count && isCurveNode(m->nodes[i].type); ++i) {
        const gm_node& node = m->nodes[i];
        if (node.type == GMNODE_CURVE_ARCPOINT) {
            if (i + 1 >= m->count) {
                break;
            }
            const gm_point prev = gm_node_point(m->nodes[i - 1]), through = gm_node_point(node),
                           next = gm_node_point(m->nodes[i + 1]);
            const int n = gm_poly_arc_3p(nullptr, &prev, &through, &next, step, arc.data());
            // Fewer than three points means there is no arc through the neighbours; leaving the
            // loop leads to the failure exit.
            if (n < 3) {
                break;
            }
            // The arc's ends are skipped, since a start, mid or end point there is appended by its
            // own turn of the loop and would appear twice. With n = 5, points 1 to 3 are added.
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
    // No end point was reached: the points gathered so far are dropped, and *index stays at the
    // node that stopped the reading.
    pts->reset();
    return false;
}

