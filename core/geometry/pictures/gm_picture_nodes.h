// Node helpers shared by the picture sources (not exported).
#pragma once

#include <cstring>
#include <vector>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_util.h"

namespace gmpic {

using ScopedModel = gmk::ScopedModel;

inline gm_node makeNode(uint16_t type, uint16_t pen, const gm_point& p)
{
    gm_node n;
    gm_node_init(&n, type, pen, p.x, p.y, p.z);
    return n;
}

inline void setPoint(gm_node& n, const gm_point& p)
{
    n.x = p.x;
    n.y = p.y;
    n.z = p.z;
}

// Replaces the model's nodes by the given ones: 0, or -2 after "Out of memory" (the model is then empty).
inline int assignNodes(gm_model* m, const std::vector<gm_node>& nodes)
{
    m->count = 0;
    const int n = static_cast<int>(nodes.size());
    const int rc = gm_model_prealloc(m, n);
    if (rc != 0) {
        return rc;
    }
    if (n > 0) {
        std::memcpy(m->nodes, nodes.data(), nodes.size() * sizeof(gm_node));
    }
    m->count = n;
    return 0;
}

} // namespace gmpic
