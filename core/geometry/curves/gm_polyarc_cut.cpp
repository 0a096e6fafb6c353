// Cutting a route at a length or a point, keeping the part before or after it.
#include <vector>

#include "geometry/curves/gm_polyarc.h"
#include "geometry/curves/gm_polyarc_walk.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"

using gmroute::Arc;
using gmroute::pointOf;

namespace {

using Nodes = std::vector<gm_node>;

// Keeps the nodes from k on (keepEnd) or the first k nodes.
void keepAt(Nodes& v, int k, int keepEnd)
{
    if (keepEnd) {
        v.erase(v.begin(), v.begin() + k);
    } else {
        v.resize(static_cast<size_t>(k));
    }
}

// The node at `at` ends the polyline before it and starts a new one with its old pen, so that the
// segment cut at an odd position (the bevel of a bevel pair) stands alone and the pairs stay whole.
void splitAt(Nodes& v, size_t at)
{
    gm_node start = v[at];
    start.type = GMNODE_PLINE_STARTPOINT;
    v[at].type = GMNODE_PLINE_ENDPOINT;
    v[at].pen = 0;
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at) + 1, start);
}

// The cut at length `along` inside the arc.
void cutArc(Nodes& v, const Arc& a, double along, int keepEnd)
{
    const double s = along / a.R + a.a1;
    gm_node& params = v[static_cast<size_t>(a.k) + 3];
    if (!keepEnd) {
        params.y = s;
        v.resize(static_cast<size_t>(a.k) + 4);
        return;
    }
    const double end = params.y;
    gm_node_set_point(v[static_cast<size_t>(a.k) + 2], a.radiusAt(s));
    params.x = 0;
    params.y = end - s;
    keepAt(v, a.k, keepEnd);
}

// The cut at length d inside segment node[j - 1] -> node[j] of the polyline that starts at k, run
// being the length up to node[j - 1].
void cutSegment(Nodes& v, int k, int j, double along, int keepEnd)
{
    const gm_point a = gm_node_point(v[static_cast<size_t>(j) - 1]), b = gm_node_point(v[static_cast<size_t>(j)]);
    gm_point x;
    gm_point_move_p(&x, &a, &b, along);
    const bool odd = (j - 1 - k) % 2 == 1;
    if (!keepEnd) {
        gm_node& end = v[static_cast<size_t>(j)];
        gm_node_set_point(end, x);
        end.type = GMNODE_PLINE_ENDPOINT;
        v.resize(static_cast<size_t>(j) + 1);
        if (odd && v.size() >= 3) {
            splitAt(v, static_cast<size_t>(j) - 1);
        }
        return;
    }
    gm_node& start = v[static_cast<size_t>(j) - 1];
    gm_node_set_point(start, x);
    start.type = GMNODE_PLINE_STARTPOINT;
    v.erase(v.begin(), v.begin() + (j - 1));
    // Only a mid point can start the rest: an end node there has nothing after it to start.
    if (odd && v.size() >= 3 && v[1].type == GMNODE_PLINE_MIDPOINT) {
        splitAt(v, 1);
    }
}

// Where the cut at length d falls: 1 when v was cut, 0 when d is beyond the route, -1 when the cut
// is refused (at the route's start or end).
int cutNodes(const gm_model* m, Nodes& v, double d, int keepEnd)
{
    const double tol = gm_equpoint_tolerance();
    double run = 0;
    int result = 0;
    auto atElementStart = [&](int k) {
        if (d >= run + tol) {
            return false;
        }
        result = k == 0 ? -1 : 1;
        if (k > 0) {
            keepAt(v, k, keepEnd);
        }
        return true;
    };
    int polylineStart = -1;
    gmroute::walk(
        m,
        [&](int j) {
            if (m->nodes[j - 1].type == GMNODE_PLINE_STARTPOINT) {
                polylineStart = j - 1;
                if (atElementStart(polylineStart)) {
                    return true;
                }
            }
            const gm_point a = pointOf(m, j - 1), b = pointOf(m, j);
            const double next = run + gm_distance(&a, &b);
            if (!(d < next + tol)) {
                run = next;
                return false;
            }
            if (m->nodes[j].type == GMNODE_PLINE_ENDPOINT && d > next - tol) {
                result = j >= m->count - 1 ? -1 : 1;
                if (result == 1) {
                    keepAt(v, j + 1, keepEnd);
                }
                return true;
            }
            cutSegment(v, polylineStart, j, d - run, keepEnd);
            result = 1;
            return true;
        },
        [&](const Arc& a) {
            if (atElementStart(a.k)) {
                return true;
            }
            const double L = a.length();
            if (!(d < run + L + tol)) {
                run += L;
                return false;
            }
            if (d > run + L - tol) {
                result = a.k + 4 >= m->count ? -1 : 1;
                if (result == 1) {
                    keepAt(v, a.k + 4, keepEnd);
                }
                return true;
            }
            cutArc(v, a, d - run, keepEnd);
            result = 1;
            return true;
        });
    return result;
}

} // namespace

int gm_model_keep_from(gm_model* m, int k)
{
    if (!m || k < 0 || k > m->count) {
        return -1;
    }
    return gmk::guardMemory([&] {
        const Nodes rest(m->nodes + k, m->nodes + m->count);
        return gmk::replaceNodes(m, rest);
    });
}

int gm_polyarc_cut_at_dist(gm_model* m, double d, int keepEnd)
{
    if (!m || m->count == 0) {
        return -1;
    }
    return gmk::guardMemory([&] {
        Nodes v(m->nodes, m->nodes + m->count);
        if (cutNodes(m, v, d, keepEnd) != 1) {
            return -1;
        }
        return gmk::replaceNodes(m, v);
    });
}

int gm_polyarc_cut_at_point(gm_model* m, const gm_point* p, int keepEnd)
{
    const double d = gm_polyarc_length_to_point(m, p);
    if (d < 0) {
        return -1;
    }
    return gm_polyarc_cut_at_dist(m, d, keepEnd);
}
