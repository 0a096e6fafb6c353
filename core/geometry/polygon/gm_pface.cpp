// Builders of polyfaces, poly-arc faces and circular faces.
#include "geometry/polygon/gm_pface.h"

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"

namespace {

struct Corner {
    uint16_t type;
    const gm_point* p;
    uint16_t pen;
};

// Appends the corners as one block: room for all of them is made first, so that a face is
// either whole or absent. The room grows in steps like a single append's, not node by node.
template <int N>
int appendFace(gm_model* m, const Corner (&corners)[N])
{
    constexpr int kGrowth = 100;
    const int r = m->capacity - m->count >= N ? 0 : gm_model_prealloc(m, N + kGrowth);
    if (r != 0) {
        return r;
    }
    // The room is there: the nodes go in as gm_model_append_node3 would put them.
    gm_node* out = m->nodes + m->count;
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
        const gm_point& p = *corners[i].p;
        out[i] = gm_node{corners[i].type, corners[i].pen, p.x, p.y, p.z};
    }
    m->count += N;
    return 0;
}

} // namespace

int gm_pface_3(gm_model* m, const gm_point* p1, uint16_t pen1, const gm_point* p2, uint16_t pen2,
               const gm_point* p3, uint16_t pen3)
{
    const Corner corners[3] = {{GMNODE_PFACE_STARTPOINT, p1, pen1},
                               {GMNODE_PFACE_MIDPOINT, p2, pen2},
                               {GMNODE_PFACE_ENDPOINT, p3, pen3}};
    return appendFace(m, corners);
}

int gm_pface_4(gm_model* m, const gm_point* p1, uint16_t pen1, const gm_point* p2, uint16_t pen2,
               const gm_point* p3, uint16_t pen3, const gm_point* p4, uint16_t pen4)
{
    const Corner corners[4] = {{GMNODE_PFACE_STARTPOINT, p1, pen1},
                               {GMNODE_PFACE_MIDPOINT, p2, pen2},
                               {GMNODE_PFACE_MIDPOINT, p3, pen3},
                               {GMNODE_PFACE_ENDPOINT, p4, pen4}};
    return appendFace(m, corners);
}

int gm_pface_startpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return gm_model_append_node3(m, GMNODE_PFACE_STARTPOINT, pen, p);
}

int gm_pface_midpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return gm_model_append_node3(m, GMNODE_PFACE_MIDPOINT, pen, p);
}

int gm_pface_endpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return gm_model_append_node3(m, GMNODE_PFACE_ENDPOINT, pen, p);
}

int gm_paface_startpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return gm_model_append_node3(m, GMNODE_PAFACE_STARTPOINT, pen, p);
}

int gm_paface_midpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return gm_model_append_node3(m, GMNODE_PAFACE_MIDPOINT, pen, p);
}

int gm_paface_arcpoint(gm_model* m, const gm_point* p)
{
    return gm_model_append_node3(m, GMNODE_PAFACE_ARCPOINT, 0, p);
}

int gm_paface_endpoint(gm_model* m, const gm_point* p, uint16_t pen)
{
    return gm_model_append_node3(m, GMNODE_PAFACE_ENDPOINT, pen, p);
}

int gm_cface(gm_model* m, const gm_point* centre, const gm_point* normal, double inner, double outer,
             uint16_t innerPen, uint16_t outerPen)
{
    gm_point unit;
    // Written as what must hold, so that radii that are not numbers are refused too.
    if (!(inner <= outer) || !(outer >= gm_module_state_ptr()->pointTol) || !std::isfinite(outer) ||
        !std::isfinite(inner) || !gmv::finitePoint(*centre) || gm_vector_normalcopy(&unit, normal) != 0) {
        return -1;
    }
    const gm_point radii{inner, outer, 0};
    const Corner nodes[3] = {{GMNODE_CFACE_CENTER, centre, innerPen},
                             {GMNODE_CFACE_NORMAL, &unit, outerPen},
                             {GMNODE_CFACE_RADIUS, &radii, 0}};
    return appendFace(m, nodes);
}
