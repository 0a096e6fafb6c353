// The walk that the route functions share (not exported): the polyline segments and the arcs of a
// route in node order, every other node passed over.
#pragma once

#include <cmath>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_vecmath.h"

namespace gmroute {

// An arc of a route: its four nodes read out.
struct Arc {
    int k;           // index of the centre node
    gm_point centre;
    gm_point normal;
    gm_point axis;   // base axis, the radius as its length
    double R;
    double a1, a2;   // start and end angle
    double ratio;

    double length() const { return (a2 - a1) * R; }
    // The direction across the base axis in the arc's plane: where the angle grows.
    gm_point side() const { return gmv::crossNormalized(normal, axis); }
    // The radius vector at angle phi from the base axis.
    gm_point radiusAt(double phi) const
    {
        const gm_point u = gmv::scale(axis, 1.0 / R);
        return gmv::add(gmv::scale(u, R * std::cos(phi)), gmv::scale(side(), R * std::sin(phi)));
    }
    gm_point pointAt(double phi) const { return gmv::add(centre, radiusAt(phi)); }
};

inline bool isArcAt(const gm_model* m, int k)
{
    return m->nodes[k].type == GMNODE_ARC_CENTER && k <= m->count - 4;
}

inline bool isPolylineNode(uint16_t t)
{
    return t == GMNODE_PLINE_MIDPOINT || t == GMNODE_PLINE_ENDPOINT;
}

inline Arc readArc(const gm_model* m, int k)
{
    const gm_node* n = m->nodes + k;
    Arc a{k, gm_node_point(n[0]), gm_node_point(n[1]), gm_node_point(n[2]), 0, n[3].x, n[3].y, n[3].z};
    a.R = std::sqrt(gmv::dot(a.axis, a.axis));
    return a;
}

inline gm_point pointOf(const gm_model* m, int j)
{
    return gm_node_point(m->nodes[j]);
}

// Calls segment(j) for every polyline segment node[j - 1] -> node[j] and arc(a) for every arc, in
// node order, until one returns true; returns whether one did.
template <typename Segment, typename ArcStep>
bool walk(const gm_model* m, Segment segment, ArcStep arc)
{
    int k = 0;
    while (m && k < m->count) {
        if (isArcAt(m, k)) {
            if (arc(readArc(m, k))) {
                return true;
            }
            k += 4;
        } else if (m->nodes[k].type == GMNODE_PLINE_STARTPOINT) {
            int j = k + 1;
            for (; j < m->count && isPolylineNode(m->nodes[j].type); ++j) {
                if (segment(j)) {
                    return true;
                }
                if (m->nodes[j].type == GMNODE_PLINE_ENDPOINT) {
                    ++j;
                    break;
                }
            }
            k = j;
        } else {
            ++k;
        }
    }
    return false;
}

} // namespace gmroute
