// The primitive table and the calls through which the generators reach every primitive's handlers.
#include "geometry/registry/gm_prim_table.h"

#include <cstring>

#include "geometry/faces/gm_mesh.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/faces/gm_mesh_surface.h"
#include "geometry/primitives/gm_arcface.h"
#include "geometry/primitives/gm_ball.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/primitives/gm_cc_collar.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_cp_collar.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "geometry/primitives/gm_creduction.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/gm_nut.h"
#include "geometry/primitives/gm_pathskin.h"
#include "geometry/primitives/gm_plane_faces.h"
#include "geometry/primitives/gm_rcreduction.h"
#include "geometry/primitives/gm_skin.h"
#include "geometry/primitives/gm_torus.h"

namespace {

// The mesh is written in faces/, below the handler contract, so its row is written here.
const gm_prim_entry gmMeshRow = {GMNODE_MESH_STARTPOINT, "mesh", 0,
    {gm_model_handler<gm_mesh_facemodel, gm_args::Flags>, nullptr, nullptr, gm_model_handler<gm_mesh_to_surfacemodel>,
     gm_count_handler<gm_mesh_count_face_nodes, gm_args::Segments>, nullptr,
     gm_count_handler<gm_mesh_count_surface_nodes, gm_args::Segments>},
    nullptr};

// One row per primitive, in header-code order; each primitive exports its own row.
const gm_prim_entry* const kPrimitives[] = {
    &gm_pface_row, &gm_cface_row, &gm_sectorface_row, &gm_segmentface_row, &gm_arcface_row, &gm_paface_row,
    &gm_ringsectorface_row, &gm_box_row, &gm_creduction_row, &gm_cduct_row, &gm_cc_collar_row, &gm_elbow_row,
    &gm_rcreduction_row, &gm_cp_collar_row, &gm_ballsegment_row, &gm_ball_row, &gm_torus_row, &gm_nut_row,
    &gm_skin_row, &gm_pathskin_row, &gmMeshRow,
};

// The row of the primitive headed by the node at *index (null for none), and whether its fixed
// run passes the model's end.
const gm_prim_entry* rowAt(const gm_model* m, int index, bool* cut)
{
    const gm_prim_entry* e = index >= 0 && index < m->count ? gm_prim_entry_of(m->nodes[index].type) : nullptr;
    *cut = e && e->runLength > 0 && index + e->runLength > m->count;
    return e;
}

// Passes over a primitive that cannot be handled: a fixed run whole, anything else by one node.
int passOver(const gm_prim_entry* e, int* index, int failed)
{
    *index += e && e->runLength > 0 ? e->runLength : 1;
    return failed;
}

// Calls a handler; one that left the index on its header would stall its generator, so the index is
// moved past the header at least.
template <typename Fn, typename Model>
int callHandler(Fn fn, Model* m, int* index, const gm_gen_args* args)
{
    const int start = *index;
    // The handlers' working lists failing to grow is memory running out: -2, not an exception.
    const int rc = gmk::guardMemory([&] { return fn(m, index, args); });
    if (*index <= start) {
        *index = start + 1;
    }
    return rc;
}

} // namespace

const gm_prim_entry* gm_prim_entry_of(uint16_t header)
{
    for (const gm_prim_entry* e : kPrimitives) {
        if (e->header == header) {
            return e;
        }
    }
    return nullptr;
}

int gm_prim_call(int kind, const gm_model* source, int* index, const gm_gen_args* args)
{
    if (kind < 0 || kind >= GM_HANDLER_SCALE) {
        return passOver(nullptr, index, -1);
    }
    const int failed = kind >= GM_HANDLER_COUNT_FACE_NODES ? 0 : -1;
    bool cut = false;
    const gm_prim_entry* e = rowAt(source, *index, &cut);
    const gm_prim_gen_fn fn = e && !cut ? e->handlers[kind] : nullptr;
    return fn ? callHandler(fn, source, index, args) : passOver(e, index, failed);
}

int gm_prim_call_scale(gm_model* model, int* index, const gm_gen_args* args)
{
    bool cut = false;
    const gm_prim_entry* e = rowAt(model, *index, &cut);
    const gm_prim_scale_fn fn = e && !cut ? e->scale : nullptr;
    return fn ? callHandler(fn, model, index, args) : passOver(e, index, -1);
}

int gm_prim_table_check(void)
{
    for (const gm_prim_entry* e : kPrimitives) {
        if (gm_prim_entry_of(e->header) != e || !e->name || std::strlen(e->name) == 0 || e->runLength < 0) {
            return e->header;
        }
    }
    return 0;
}
