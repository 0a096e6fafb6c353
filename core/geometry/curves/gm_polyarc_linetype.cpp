// Pens along a route: the route's segments and arcs split at the lengths of a pen list.
#include <cmath>
#include <vector>

#include "geometry/curves/gm_polyarc_draw.h"
#include "geometry/curves/gm_polyarc_walk.h"
#include "geometry/kernel/gm_distance.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_module.h"

using gmroute::Arc;

namespace {

constexpr uint16_t kInvisible = 99;

// The walk over the route with the pen list: where the next entry is and the pen in force.
struct PenList {
    const double* dist;
    const uint16_t* pens;
    int n;
    double tol;
    int i = 0;
    uint16_t pen = 0; // 0: the element keeps its own

    bool pending() const { return i < n; }
    double next() const { return dist[i]; }
    void scan(double limit) { i = gm_polyarc_pen_scan(dist, pens, &pen, i, n, limit); }
    uint16_t penOr(uint16_t own) const { return pen != 0 ? pen : own; }
};

gm_node nodeOf(uint16_t type, uint16_t pen, const gm_point& p)
{
    gm_node n;
    gm_node_init(&n, type, pen, p.x, p.y, p.z);
    return n;
}

// The polyline at k with the list's pens; returns the index after it.
int rewritePolyline(const gm_model* m, int k, PenList& list, double& run, std::vector<gm_node>& out)
{
    const double lim = 2.2 * list.tol;
    if (list.pending() && list.next() <= run + list.tol) {
        list.scan(run + lim);
    }
    gm_node start = m->nodes[k];
    start.pen = list.penOr(start.pen);
    out.push_back(start);
    gm_point p = gm_node_point(m->nodes[k]);
    uint16_t own = m->nodes[k].pen;
    int j = k + 1;
    while (j < m->count && gmroute::isPolylineNode(m->nodes[j].type)) {
        const gm_node& q = m->nodes[j];
        const gm_point qp = gm_node_point(q);
        const double e = run + gm_distance(&qp, &p);
        if (list.pending() && list.next() < e - list.tol) {
            // The change falls inside the segment: a mid point there, and the segment again from it.
            gm_point x;
            gm_point_move_p(&x, &p, &qp, list.next() - run);
            run = list.next();
            list.scan(run + lim);
            out.push_back(nodeOf(GMNODE_PLINE_MIDPOINT, list.pen > 0 ? list.pen : own, x));
            p = x;
            continue;
        }
        run = e;
        if (list.pending() && list.next() <= e + list.tol) {
            list.scan(e + lim);
        }
        gm_node written = q;
        if (q.type != GMNODE_PLINE_ENDPOINT) {
            written.pen = list.penOr(q.pen); // an end node keeps its flags
        }
        out.push_back(written);
        ++j;
        if (q.type == GMNODE_PLINE_ENDPOINT) {
            break;
        }
        p = qp;
        own = q.pen;
    }
    return j;
}

// One piece of an arc from angle a1 to a2. Written as it is, however short, so that the pieces add up
// to the whole arc (the element builder would refuse a sweep within the angle tolerance).
void writeArc(std::vector<gm_node>& out, uint16_t pen, const Arc& a, const gm_point& axis, double a1, double a2)
{
    out.push_back(nodeOf(GMNODE_ARC_CENTER, pen, a.centre));
    out.push_back(nodeOf(GMNODE_ARC_NORMAL, 0, a.normal));
    out.push_back(nodeOf(GMNODE_ARC_BASEAXIS, 0, axis));
    out.push_back(nodeOf(GMNODE_ARC_PARAMS, 0, {a1, a2, 1.0}));
}

// The arc split at every change that falls on it. Each pass either ends the arc or takes at least one
// entry of the list, so the loop ends after at most n + 1 passes whatever the number of changes.
void rewriteArc(const gm_model* m, int k, PenList& list, double& run, std::vector<gm_node>& out)
{
    const double lim = 2.2 * list.tol;
    Arc a = gmroute::readArc(m, k);
    const uint16_t own = m->nodes[k].pen;
    for (;;) {
        if (!list.pending() || run + list.tol < list.next()) {
            const double e = run + a.length();
            if (!list.pending() || list.next() >= e - list.tol) {
                writeArc(out, list.penOr(own), a, a.axis, a.a1, a.a2);
                run = e;
                return;
            }
            const double s = (list.next() - run) / a.R + a.a1;
            writeArc(out, list.penOr(own), a, a.axis, a.a1, s);
            a.axis = a.radiusAt(s);
            a.a2 -= s;
            a.a1 = 0;
            run = list.next();
        }
        list.scan(run + lim);
    }
}

} // namespace

int gm_polyarc_pen_scan(const double* dist, const uint16_t* pens, uint16_t* pen, int i, int n, double limit)
{
    if (i >= n) {
        return i;
    }
    *pen = pens[i];
    int j = i + 1;
    for (; j < n && dist[j] < limit; ++j) {
        *pen = pens[j];
    }
    if (*pen == 0) {
        *pen = kInvisible;
    } else if (*pen == 1) {
        *pen = 0;
    }
    return j;
}

void gm_polyarc_adjust_linetype(gm_model* route, const double* dist, const uint16_t* pens, int n)
{
    if (!route || n < 1 || !dist || !pens) {
        return;
    }
    gmk::guardMemory([&] {
        PenList list{dist, pens, n, gm_equpoint_tolerance()};
        if (dist[0] < list.tol) {
            list.scan(2.2 * list.tol);
        }
        std::vector<gm_node> out;
        out.reserve(static_cast<size_t>(route->count) + 4 * static_cast<size_t>(n));
        double run = 0;
        for (int k = 0; k < route->count;) {
            if (route->nodes[k].type == GMNODE_PLINE_STARTPOINT) {
                k = rewritePolyline(route, k, list, run, out);
            } else if (gmroute::isArcAt(route, k)) {
                rewriteArc(route, k, list, run, out);
                k += 4;
            } else {
                out.push_back(route->nodes[k++]);
            }
        }
        return gmk::replaceNodes(route, out);
    });
}
