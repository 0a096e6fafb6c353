// Scaling of node models: plain nodes and arc and circle runs by role, each primitive by its handler.
#include "geometry/registry/gm_model_scale.h"

#include "geometry/kernel/gm_model_roles.h"
#include "geometry/registry/gm_prim_table.h"

int gm_model_scale(gm_model* m, double sx, double sy, double sz)
{
    // The factors go on the diagonal of an identity frame that has no origin offset, so all that
    // is mapped through it scales about the origin.
    gm_cs cs;
    gm_cs_identity(&cs);
    cs.m[0] = sx;
    cs.m[5] = sy;
    cs.m[10] = sz;
    const gmk::CsMapping map{&cs, false};
    gm_gen_args args{};
    args.cs = &cs;
    args.direction = 1;
    // There is no increment here because each branch moves i by what it consumed; the primitive
    // call does so through the pointer.
    for (int i = 0; i < m->count;) {
        gm_node* n = m->nodes;
        const uint16_t t = n[i].type;
        const gm_prim_entry* primitive = gm_prim_entry_of(t);
        if (primitive && primitive->runLength > 0) {
            gm_prim_call_scale(m, &i, &args);
        } else if (t == GMNODE_ARC_CENTER && i + 4 <= m->count) {
            // An arc centre at index 7 of 10 nodes would need 11, so it is handled node by node
            // below.
            gmk::transformArc(n + i, map);
            i += 4;
        } else if (t == GMNODE_CIRCLE_CENTER && i + 3 <= m->count) {
            gmk::transformCircle(n + i, map);
            i += 3;
        } else {
            if (gmk::isPlainPoint(t)) {
                gm_node_set_point(n[i], map.point(gm_node_point(n[i])));
            } else if (gmk::isPlainDirection(t)) {
                gm_node_set_point(n[i], map.vector(gm_node_point(n[i])));
            }
            ++i;
        }
    }
    return 0;
}
