// Helpers of the face primitives' handlers (not exported): point buffers for arcs and the node runs of
// meshes.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/polygon/gm_poly.h"

namespace gmface {

constexpr uint16_t kInvisible = 99;

// Room for the points of an arc of up to a full turn at the step (gm_poly_arc's small steps included).
inline size_t arcRoom(double step)
{
    const double s = step > 0.0017453292519943279 ? step : 0.39269908169872414;
    return static_cast<size_t>(std::ceil(GM_2PI / s)) + 3;
}

// The points of the arc from start to end about the normal at the step.
inline std::vector<gm_point> arcPoints(const gm_point& c, const gm_point& n, const gm_point& s, const gm_point& e,
                                       double step)
{
    std::vector<gm_point> p(arcRoom(step));
    p.resize(static_cast<size_t>(gm_poly_arc(&c, &n, &s, &e, step, p.data())));
    return p;
}

// A mesh of rows x cols points given row by row: 3001 first (pen), 3002 ..., 3003 last; the pen fields
// of the second, third and fourth nodes hold rows, cols and flags (also when the mesh has fewer
// nodes than four: the header values go as far as there are nodes). Written whole: 0 or -2.
inline int writeMesh(gm_model* target, const std::vector<gm_point>& points, int rows, int cols, uint16_t pen,
                     uint16_t flags)
{
    const int n = static_cast<int>(points.size());
    const int rc = gmk::reserveRun(target, n);
    if (rc != 0) {
        return rc;
    }
    const uint16_t header[4] = {pen, static_cast<uint16_t>(rows), static_cast<uint16_t>(cols), flags};
    for (int k = 0; k < n; ++k) {
        const uint16_t type = k == 0 ? GMNODE_MESH_STARTPOINT : k == n - 1 ? GMNODE_MESH_ENDPOINT : GMNODE_MESH_MIDPOINT;
        gm_model_append_node3(target, type, k < 4 ? header[k] : 0, &points[static_cast<size_t>(k)]);
    }
    return 0;
}

// The first pen of the list that is neither 99 nor 0, else 0.
inline uint16_t firstDrawnPen(std::initializer_list<uint16_t> pens)
{
    for (uint16_t p : pens) {
        if (p != kInvisible && p != 0) {
            return p;
        }
    }
    return 0;
}

} // namespace gmface
