// The corner points of a route and the lengths along it at which they are reached: the start, the
// meeting point of the tangents of every bend, the meeting point of the legs of every bevel, the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/curves/gm_polyarc.h"
#include "geometry/curves/gm_polyarc_walk.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_intersect.h"
#include "geometry/kernel/gm_model_util.h"

using gmroute::Arc;
using gmroute::pointOf;

namespace {

constexpr double kLargestHalfSweep = 1.5676547341413052; // 89.82 degrees: the tangents still meet

struct Corner {
    gm_point point;
    double length;
};

// The bevel pairs of the polyline at k and its end; *k moves after it. false for a mid point that is
// not part of a pair, or a pair whose legs are parallel.
bool polylineCorners(const gm_model* m, int* k, int state, double* run, std::vector<Corner>& out)
{
    const int count = m->count;
    if (state != 2) {
        out.push_back({pointOf(m, *k), *run});
    }
    int j = *k + 1;
    while (j < count) {
        const uint16_t t = m->nodes[j].type;
        const gm_point before = pointOf(m, j - 1), here = pointOf(m, j);
        if (t == GMNODE_PLINE_ENDPOINT) {
            *run += gm_distance(&before, &here);
            if (j == count - 1) {
                out.push_back({here, *run});
            }
            ++j;
            break;
        }
        if (t != GMNODE_PLINE_MIDPOINT) {
            break;
        }
        if (j + 2 >= count || m->nodes[j + 1].type != GMNODE_PLINE_MIDPOINT ||
            !gmroute::isPolylineNode(m->nodes[j + 2].type)) {
            return false;
        }
        const gm_point second = pointOf(m, j + 1), after = pointOf(m, j + 2);
        gm_point corner;
        if (gm_lineseg_intersection_xy_ex(&before, &here, &second, &after, &corner, 0, nullptr, nullptr) < 0) {
            return false;
        }
        *run += gm_distance(&before, &here);
        const double bevel = gm_distance(&here, &second);
        out.push_back({corner, *run + bevel / 2});
        *run += bevel;
        j += 2;
    }
    *k = j;
    return true;
}

// The corners of the route, or false for a damaged bevel.
bool corners(const gm_model* m, std::vector<Corner>& out)
{
    const int count = m->count;
    if (count == 2 && m->nodes[0].type == GMNODE_PLINE_STARTPOINT && m->nodes[1].type == GMNODE_PLINE_ENDPOINT) {
        const gm_point a = pointOf(m, 0), b = pointOf(m, 1);
        out = {{a, 0.0}, {b, gm_distance(&a, &b)}};
        return true;
    }
    int state = 0; // 1 after a polyline, 2 after an arc
    double run = 0;
    for (int k = 0; k < count;) {
        if (gmroute::isArcAt(m, k)) {
            const Arc a = gmroute::readArc(m, k);
            const double h = std::min((a.a2 - a.a1) / 2, kLargestHalfSweep);
            const gm_point start = gmv::add(a.centre, a.axis);
            if (k == 0) {
                out.push_back({start, run});
            }
            const double L = a.length();
            out.push_back({gmv::addScaled(start, a.side(), a.R * std::tan(h)), run + L / 2});
            run += L;
            if (k + 4 >= count) {
                out.push_back({a.pointAt(a.a2), run});
            }
            state = 2;
            k += 4;
        } else if (m->nodes[k].type == GMNODE_PLINE_STARTPOINT) {
            if (!polylineCorners(m, &k, state, &run, out)) {
                return false;
            }
            state = 1;
        } else {
            ++k;
        }
    }
    return true;
}

// Clears out and writes one node of type 0 per corner, its point taken from value; 0 for two or more.
template <typename Value>
int writeCorners(const gm_model* route, gm_model* out, Value value)
{
    gm_model_reset(out);
    return gmk::guardMemory([&] {
        std::vector<Corner> found;
        if (!route || !corners(route, found) || found.size() < 2) {
            return -1;
        }
        int rc = gm_model_prealloc(out, static_cast<int>(found.size()));
        for (size_t i = 0; i < found.size() && rc == 0; ++i) {
            const gm_point p = value(found[i]);
            rc = gm_model_append_node3(out, 0, 0, &p);
        }
        return rc;
    });
}

} // namespace

int gm_polyarc_get_basepoints(const gm_model* route, gm_model* out)
{
    return writeCorners(route, out, [](const Corner& c) { return c.point; });
}

int gm_polyarc_get_basepoints_distances(const gm_model* route, gm_model* out)
{
    return writeCorners(route, out, [](const Corner& c) { return gm_point{c.length, 0, 0}; });
}
