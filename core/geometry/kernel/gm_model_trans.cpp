// Node models carried between coordinate systems, moved and mirrored by node role.
#include "geometry/kernel/gm_model_trans.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_model_roles.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

// Changes the points and directions of a node model in place, deciding by node type how each node
// is treated. The walks through a coordinate system take an arc or a circle as one run from its
// centre node, because the new ratio or radius can only be worked out from the old axes and the
// mapping together. Moving and mirroring go node by node instead, so they name the arc and circle
// nodes that the roles leave out. The two tests for plain nodes are narrower views of the same
// classification and have to agree with it.
enum class Role { Unchanged, Point, Direction, Arc, Circle };

bool in(uint16_t t, uint16_t lo, uint16_t hi)
{
    return t >= lo && t <= hi;
}

// Single types are looked up first, then the ranges; a type found in neither is Unchanged, so a
// new node kind stays put under every operation until it is entered here. Arc and Circle are given
// for the centre node alone, which stands for its whole run.
Role roleOf(uint16_t t)
{
    switch (t) {
    case 99: case 1031: case 1041: case 1971: case 1980:
    case 2011: case 2021: case 2023: case 2024: case 2031: case 2033: case 2034:
    case 2041: case 2043: case 2044: case 2061: case 2063: case 2064:
    case 2501: case 2511: case 2513: case 2521: case 2531: case 2533: case 2541:
    case 2551: case 2553: case 2561: case 2563: case 2571: case 2581: case 2591: case 2601:
    case 3013:
        return Role::Point;
    case 1032: case 1042: case 1043: case 1048: case 1972: case 1973: case 1981: case 1982:
    case 2004: case 2012: case 2022: case 2032: case 2042: case 2062:
    case 2502: case 2503: case 2512: case 2514: case 2522: case 2532: case 2534: case 2542: case 2543:
    case 2552: case 2554: case 2555: case 2562: case 2572: case 2573: case 2592: case 2602: case 2603:
    case 2616: case 2620: case 3012:
        return Role::Direction;
    case GMNODE_ARC_CENTER:
        return Role::Arc;
    case GMNODE_CIRCLE_CENTER:
        return Role::Circle;
    default:
        break;
    }
    if (in(t, 1001, 1003) || in(t, 1101, 1929) || in(t, 2001, 2003) || in(t, 2051, 2054) || in(t, 2071, 2074) ||
        in(t, 3001, 3003)) {
        return Role::Point;
    }
    if (in(t, 1930, 1949)) {
        return Role::Direction;
    }
    return Role::Unchanged;
}

// One transform direction: points with or without the origin.
using Mapping = gmk::CsMapping;

double length(const gm_point& v)
{
    return std::sqrt(dot(v, v));
}

} // namespace

namespace gmk {

// centre, normal, major axis, (start, end, ratio): the minor axis goes along so the ratio follows.
void transformArc(gm_node* n, const CsMapping& map)
{
    gm_point normal = gm_node_point(n[1]), axis = gm_node_point(n[2]);
    const double ratio = n[3].z;
    // The model stores no minor axis, only its ratio to the major one, so it is rebuilt here while
    // normal and axis still hold their old values. With an axis of length 10 and ratio 0.5 it gets
    // length 5.
    gm_point minor = cross(normal, axis);
    gm_vector_normalize(&minor);
    minor = scale(minor, length(axis) * ratio);
    gm_node_set_point(n[0], map.point(gm_node_point(n[0])));
    normal = map.vector(normal);
    gm_vector_normalize(&normal);
    gm_node_set_point(n[1], normal);
    axis = map.vector(axis);
    gm_node_set_point(n[2], axis);
    minor = map.vector(minor);
    const double major = length(axis);
    // A major axis that the mapping shrinks to nothing keeps the old ratio instead of dividing by
    // zero. Otherwise, if minor 5 becomes 10 while major 10 stays 10, the ratio goes from 0.5 to
    // 1.
    if (major > 0) {
        n[3].z = length(minor) / major;
    }
}

// centre, normal, radius: the radius takes the smaller scale of two directions across the normal.
void transformCircle(gm_node* n, const CsMapping& map)
{
    gm_point normal = gm_node_point(n[1]);
    gm_point u, w;
    // Both directions across the circle are taken from the old normal, so this has to come before
    // the normal is mapped.
    gm_vector_default_normal(&normal, &u);
    w = cross(normal, u);
    gm_vector_normalize(&w);
    gm_node_set_point(n[0], map.point(gm_node_point(n[0])));
    normal = map.vector(normal);
    gm_vector_normalize(&normal);
    gm_node_set_point(n[1], normal);
    // u and w have unit length, so their mapped lengths are the scales themselves: with 2 and 3, a
    // radius of 4 becomes 8.
    const double f = std::min(length(map.vector(u)), length(map.vector(w)));
    n[2].x *= f;
}

// The point nodes that belong to no primitive run, which scaling maps itself.
bool isPlainPoint(uint16_t t)
{
    // These are the Point types of roleOf without its single types from 2011 to 2601; a type added
    // to one list must be considered for the other.
    return t == 99 || in(t, 1001, 1003) || t == 1031 || t == 1041 || in(t, 1101, 1929) || t == 1971 || t == 1980 ||
           in(t, 2001, 2003) || in(t, 2051, 2054) || in(t, 2071, 2074) || in(t, 3001, 3003) || t == 3013;
}

// The direction nodes that scaling maps without making them unit again.
bool isPlainDirection(uint16_t t)
{
    switch (t) {
    case 1032: case 1042: case 1043: case 1048: case 1972: case 1973: case 1981: case 1982: case 2004: case 3012:
        return true;
    default:
        return in(t, 1930, 1949);
    }
}

} // namespace gmk

namespace {

int transformModel(gm_model* m, const gm_cs* cs, bool toCs)
{
    const Mapping map{cs, toCs};
    gm_node* n = m->nodes;
    for (int i = 0; i < m->count; ++i) {
        switch (roleOf(n[i].type)) {
        case Role::Point:
            gm_node_set_point(n[i], map.point(gm_node_point(n[i])));
            break;
        case Role::Direction:
            // The mapped direction is stored with the length the mapping gives it, unlike the
            // normals of arcs and circles, which are made unit again.
            gm_node_set_point(n[i], map.vector(gm_node_point(n[i])));
            break;
        case Role::Arc:
            // A centre with fewer than three nodes behind it is skipped unchanged, so that
            // transformArc never reads past the end. After a whole run, i moves on by 3 and the
            // loop by 1 more: a centre at 5 is followed by node 9.
            if (i + 4 <= m->count) {
                gmk::transformArc(n + i, map);
                i += 3;
            }
            break;
        case Role::Circle:
            if (i + 3 <= m->count) {
                gmk::transformCircle(n + i, map);
                i += 2;
            }
            break;
        case Role::Unchanged:
            break;
        }
    }
    return 0;
}

// The normals that a mirror also negates, so that the sweep of their run covers the mirrored region.
bool isSweepNormal(uint16_t t)
{
    return t == GMNODE_ARC_NORMAL || t == GMNODE_SECTORFACE_NORMAL || t == GMNODE_SEGFACE_NORMAL ||
           t == GMNODE_ARCFACE_NORMAL || t == GMNODE_RINGSECFACE_NORMAL;
}

} // namespace

int gm_model_trans_to_cs(gm_model* m, const gm_cs* cs)
{
    return transformModel(m, cs, true);
}

int gm_model_trans_from_cs(gm_model* m, const gm_cs* cs)
{
    return transformModel(m, cs, false);
}

int gm_model_move(gm_model* m, double dx, double dy, double dz)
{
    const gm_point offset{dx, dy, dz};
    for (int i = 0; i < m->count; ++i) {
        gm_node& n = m->nodes[i];
        const uint16_t t = n.type;
        // These types have no role in roleOf, so the coordinate system walks and the mirror pass
        // them by; only the move shifts them.
        const bool hideFacePoint = t == 501 || t == 503 || t == 504 || t == 505;
        if (roleOf(t) == Role::Point || t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER || hideFacePoint) {
            gm_node_set_point(n, add(gm_node_point(n), offset));
        }
    }
    return 0;
}

int gm_model_mirror(gm_model* m, const gm_point* planePoint, const gm_point* planeNormal)
{
    gm_point unit = *planeNormal;
    // The normal is tested on a copy before any node is written, which is what leaves the model
    // unchanged on -1.
    if (gm_vector_normalize(&unit) != 0) {
        return -1;
    }
    const gm_point q = *planePoint;
    // Takes away twice the part along the unit normal: (3, 4, 0) with the normal (1, 0, 0) gives
    // (-3, 4, 0).
    auto mirrorVector = [&](const gm_point& v) { return addScaled(v, unit, -2.0 * dot(v, unit)); };
    for (int i = 0; i < m->count; ++i) {
        gm_node& n = m->nodes[i];
        const uint16_t t = n.type;
        const gm_point p = gm_node_point(n);
        if (isSweepNormal(t)) {
            // A mirror reverses the sense of rotation. The normal (0, 0, 1) mirrored in the plane
            // x = 0 stays as it is, so only the negation to (0, 0, -1) makes the sweep follow the
            // mirrored shape.
            gm_node_set_point(n, scale(mirrorVector(p), -1));
            // The centre node comes before its normal and is already mirrored by now; only the
            // pens are exchanged, and only if that neighbour really is the centre.
            if (t == GMNODE_ARCFACE_NORMAL && i > 0 && m->nodes[i - 1].type == GMNODE_ARCFACE_CENTER) {
                const uint16_t pen = n.pen;
                n.pen = m->nodes[i - 1].pen;
                m->nodes[i - 1].pen = pen;
            }
            // Without this jump, a normal that also has the Direction role would be set again from
            // p below and lose its negation.
            continue;
        }
        const Role role = roleOf(t);
        if (role == Role::Point || t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER) {
            // Points are mirrored relative to the plane point: for the plane x = 2, x = 5 lies 3
            // in front and ends at -1.
            gm_node_set_point(n, add(q, mirrorVector(sub(p, q))));
        } else if (role == Role::Direction || t == GMNODE_ARC_BASEAXIS || t == GMNODE_CIRCLE_NORMAL) {
            gm_node_set_point(n, mirrorVector(p));
        }
    }
    return 0;
}
