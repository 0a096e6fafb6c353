// The primitive table and the calls through which the generators reach every primitive's handlers.
#include "geometry/pictures/gm_prim_handler.h"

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

// One row per primitive, in header-code order. A primitive lands by filling in its handlers here,
// e.g. {GMNODE_TORUS_P, "torus", 3, {gm_model_handler<gm_torus_to_facemodel, gm_args::Segments>, ...},
// gm_scale_handler<gm_torus_scale>}; the run lengths are those of the builders.
const gm_prim_entry kPrimitives[] = {
    {GMNODE_PFACE_STARTPOINT, "pface", 0,
     {gm_model_handler<gm_pface_to_facemodel>, gm_model_handler<gm_pface_to_meshmodel>,
      gm_edgepic_handler<gm_pface_to_edgepic>, gm_model_handler<gm_pface_to_surfacemodel>,
      gm_count_handler<gm_pface_count_face_nodes>, gm_count_handler<gm_pface_count_mesh_nodes>,
      gm_count_handler<gm_pface_count_surface_nodes>},
     nullptr},
    {GMNODE_CFACE_CENTER, "cface", 3,
     {gm_model_handler<gm_cface_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_cface_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_cface_to_edgepic, gm_args::Segments>,
      gm_model_handler<gm_cface_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_cface_count_face_nodes, gm_args::Segments>, nullptr,
      gm_count_handler<gm_cface_count_surface_nodes, gm_args::Segments>},
     gm_scale_handler<gm_torus_scale>},
    {GMNODE_SECTORFACE_CENTER, "sectorface", 4,
     {gm_model_handler<gm_sectorface_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_sectorface_to_meshmodel, gm_args::Segments>,
      gm_edgepic_handler<gm_sectorface_to_edgepic, gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_sectorface_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_sectorface_count_face_nodes, gm_args::Segments>},
     gm_scale_handler<gm_sectorface_scale>},
    {GMNODE_SEGFACE_CENTER, "segmentface", 4,
     {gm_model_handler<gm_segmentface_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_segmentface_to_meshmodel, gm_args::Segments>,
      gm_edgepic_handler<gm_segmentface_to_edgepic, gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_segmentface_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_segmentface_count_face_nodes, gm_args::Segments>},
     gm_scale_handler<gm_sectorface_scale>},
    {GMNODE_ARCFACE_CENTER, "arcface", 5,
     {gm_model_handler<gm_arcface_to_facemodel, gm_args::Step>, gm_model_handler<gm_arcface_to_meshmodel, gm_args::Step>,
      gm_edgepic_handler<gm_arcface_to_edgepic, gm_args::Step, gm_args::Flags>,
      gm_model_handler<gm_arcface_to_surfacemodel, gm_args::Step>,
      gm_count_handler<gm_arcface_count_face_nodes, gm_args::Step>},
     gm_scale_handler<gm_arcface_scale>},
    {GMNODE_PAFACE_STARTPOINT, "paface", 0,
     {gm_model_handler<gm_paface_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_paface_to_meshmodel, gm_args::Segments>,
      gm_edgepic_handler<gm_paface_to_edgepic, gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_paface_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_paface_count_face_nodes, gm_args::Segments>,
      gm_count_handler<gm_paface_count_mesh_nodes, gm_args::Segments>,
      gm_count_handler<gm_paface_count_surface_nodes, gm_args::Segments>},
     nullptr},
    {GMNODE_RINGSECFACE_CENTER, "ringsectorface", 5,
     {gm_model_handler<gm_ringsectorface_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_ringsectorface_to_meshmodel, gm_args::Segments>,
      gm_edgepic_handler<gm_ringsectorface_to_edgepic, gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_ringsectorface_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_ringsectorface_count_face_nodes, gm_args::Segments>},
     gm_scale_handler<gm_ringsectorface_scale>},
    {GMNODE_BOX_CENTER, "box", 4,
     {gm_model_handler<gm_box_to_facemodel, gm_args::Flags>, gm_model_handler<gm_box_to_meshmodel>,
      gm_edgepic_handler<gm_box_to_edgepic, gm_args::Flags>, gm_model_handler<gm_box_to_surfacemodel, gm_args::Flags>},
     gm_scale_handler<gm_box_scale>},
    {GMNODE_CREDUCTION_P1, "creduction", 5,
     {gm_model_handler<gm_creduction_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_creduction_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_creduction_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
      gm_model_handler<gm_creduction_to_surfacemodel, gm_args::Segments>},
     gm_scale_handler<gm_creduction_scale>},
    {GMNODE_CDUCT_P, "cduct", 3,
     {gm_model_handler<gm_cduct_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_cduct_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_cduct_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
      gm_model_handler<gm_cduct_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_cduct_count_face_nodes, gm_args::Segments>,
      gm_count_handler<gm_cduct_count_mesh_nodes, gm_args::Segments>,
      gm_count_handler<gm_cduct_count_surface_nodes, gm_args::Segments>},
     gm_scale_handler<gm_cduct_scale>},
    {GMNODE_CC_COLLAR_MAIN_P, "cc_collar", 5,
     {gm_model_handler<gm_cc_collar_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_cc_collar_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_cc_collar_to_edgepic, gm_args::Step, gm_args::Flags>,
      gm_model_handler<gm_cc_collar_to_surfacemodel, gm_args::Segments>},
     gm_scale_handler<gm_cc_collar_scale>},
    {GMNODE_ELBOW_PINT, "elbow", 4,
     {gm_model_handler<gm_elbow_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_elbow_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_elbow_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
      gm_model_handler<gm_elbow_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_elbow_count_face_nodes, gm_args::Segments>},
     gm_scale_handler<gm_elbow_scale>},
    {GMNODE_RCREDUCTION_PC, "rcreduction", 6,
     {gm_model_handler<gm_rcreduction_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_rcreduction_to_meshmodel, gm_args::Segments>,
      gm_edgepic_handler<gm_rcreduction_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
      gm_model_handler<gm_rcreduction_to_surfacemodel, gm_args::Segments>},
     gm_scale_handler<gm_rcreduction_scale>},
    {GMNODE_CP_COLLAR_PLANE_P, "cp_collar", 4,
     {gm_model_handler<gm_cp_collar_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_cp_collar_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_cp_collar_to_edgepic, gm_args::Segments, gm_args::Step, gm_args::Flags>,
      gm_model_handler<gm_cp_collar_to_surfacemodel, gm_args::Segments>},
     gm_scale_handler<gm_cp_collar_scale>},
    {GMNODE_BALLSEG_P, "ballsegment", 4,
     {gm_model_handler<gm_ballsegment_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_ballsegment_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_ballsegment_to_edgepic, gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_ballsegment_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_ballsegment_count_face_nodes, gm_args::Segments>},
     gm_scale_handler<gm_ballsegment_scale>},
    {GMNODE_BALL_P, "ball", 2,
     {gm_model_handler<gm_ball_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_ball_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_ball_to_edgepic, gm_args::Segments>, gm_model_handler<gm_ball_to_surfacemodel, gm_args::Segments>,
      gm_count_handler<gm_ball_count_face_nodes, gm_args::Segments>},
     gm_scale_handler<gm_ball_scale>},
    {GMNODE_TORUS_P, "torus", 3,
     {gm_model_handler<gm_torus_to_facemodel, gm_args::Segments>,
      gm_model_handler<gm_torus_to_meshmodel, gm_args::Segments, gm_args::Flags>,
      gm_edgepic_handler<gm_torus_to_edgepic, gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_torus_to_surfacemodel, gm_args::Segments>},
     gm_scale_handler<gm_torus_scale>},
    {GMNODE_NUT_P, "nut", 4,
     {gm_model_handler<gm_nut_to_facemodel, gm_args::Flags>, gm_model_handler<gm_nut_to_meshmodel, gm_args::Flags>,
      gm_edgepic_handler<gm_nut_to_edgepic, gm_args::Flags>, gm_model_handler<gm_nut_to_surfacemodel, gm_args::Flags>,
      gm_count_handler<gm_nut_count_face_nodes, gm_args::Segments>, gm_count_handler<gm_nut_count_mesh_nodes>,
      gm_count_handler<gm_nut_count_surface_nodes>},
     gm_scale_handler<gm_nut_scale>},
    {GMNODE_SKIN_HEADER, "skin", 0,
     {gm_model_handler<gm_skin_to_facemodel, gm_args::Segments, gm_args::Flags>,
      gm_model_handler<gm_skin_to_meshmodel, gm_args::Segments>,
      gm_edgepic_handler<gm_skin_to_edgepic, gm_args::Flags, gm_args::SelfHide, gm_args::SelfHidePen,
                         gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_skin_to_surfacemodel, gm_args::Segments, gm_args::Flags>,
      gm_count_handler<gm_skin_count_face_nodes, gm_args::Segments, gm_args::Flags>,
      gm_count_handler<gm_skin_count_mesh_nodes, gm_args::Segments>,
      gm_count_handler<gm_skin_count_surface_nodes, gm_args::Segments>},
     nullptr},
    {GMNODE_PATHSKIN_HEADER, "pathskin", 0,
     {gm_model_handler<gm_pathskin_to_facemodel, gm_args::Segments, gm_args::Flags>,
      gm_model_handler<gm_pathskin_to_meshmodel, gm_args::Segments>,
      gm_edgepic_handler<gm_pathskin_to_edgepic, gm_args::Flags, gm_args::SelfHide, gm_args::SelfHidePen,
                         gm_args::Segments, gm_args::Step>,
      gm_model_handler<gm_pathskin_to_surfacemodel, gm_args::Segments, gm_args::Flags>,
      gm_count_handler<gm_pathskin_count_face_nodes, gm_args::Segments, gm_args::Flags>,
      gm_count_handler<gm_pathskin_count_mesh_nodes, gm_args::Segments>,
      gm_count_handler<gm_pathskin_count_surface_nodes, gm_args::Segments>},
     nullptr},
    {GMNODE_MESH_STARTPOINT, "mesh", 0,
     {gm_model_handler<gm_mesh_facemodel, gm_args::Flags>, nullptr, nullptr, gm_model_handler<gm_mesh_to_surfacemodel>,
      gm_count_handler<gm_mesh_count_face_nodes, gm_args::Segments>, nullptr,
      gm_count_handler<gm_mesh_count_surface_nodes, gm_args::Segments>},
     nullptr},
};

// The row of the primitive headed by the node at *index (null for none), and whether its fixed
// run passes the model's end.
const gm_prim_entry* rowAt(const gm_model* m, int index, bool* cut)
{
    // The range test comes first because the index may lie outside the nodes, and m->nodes must
    // not be read there. Such an index gives a null row, just as a node that heads no primitive
    // does.
    const gm_prim_entry* e = index >= 0 && index < m->count ? gm_prim_entry_of(m->nodes[index].type) : nullptr;
    *cut = e && e->runLength > 0 && index + e->runLength > m->count;
    // The row is returned even when its run is cut, so callers can still step by its run length,
    // but they must look at cut before using a handler. With 10 nodes, a torus (run of 3) headed
    // at 7 ends at 10 and fits, while one headed at 8 would need 11 and is cut. Rows of run length
    // 0 are never reported as cut, so their handlers have to find the end of the primitive
    // themselves.
    return e;
}

// Passes over a primitive that cannot be handled: a fixed run whole, anything else by one node.
int passOver(const gm_prim_entry* e, int* index, int failed)
{
    *index += e && e->runLength > 0 ? e->runLength : 1;
    // The index may now lie beyond the model's count: a torus headed at 8 of 10 nodes moves it to
    // 11. A loop over the nodes must therefore test for index < count and not for equality.
    return failed;
}

// Calls a handler; one that left the index on its header would stall its generator, so the index is
// moved past the header at least.
template <typename Fn, typename Model>
int callHandler(Fn fn, Model* m, int* index, const gm_gen_args* args)
{
    // The handler moves *index itself through the pointer, so the header's position has to be kept
    // before the call to tell afterwards whether it moved.
    const int start = *index;
    // The handlers' working lists failing to grow is memory running out: -2, not an exception.
    const int rc = gmk::guardMemory([&] { return fn(m, index, args); });
    // This runs after failed calls too, -2 included, so a loop that goes on after an error still
    // advances. The step is one node whatever the run length: a handler that leaves the index at 5
    // gives 6, and the next call looks up the node at 6 as a possible header.
    if (*index <= start) {
        *index = start + 1;
    }
    // The handler's own result is passed on unchanged. A count handler that runs out of memory
    // also gives -2 here, so a caller adding up counts has to test for a negative result first.
    return rc;
}

} // namespace

// Searches the table row by row and gives a pointer into it. The table is constant and lives as
// long as the program, so the pointer may be kept and must not be freed.
const gm_prim_entry* gm_prim_entry_of(uint16_t header)
{
    // The loop variable has to be a reference: the address returned below must be that of the
    // table's row and not of a copy that ends with the loop. gm_prim_table_check also relies on
    // this when it compares addresses.
    for (const gm_prim_entry& e : kPrimitives) {
        if (e.header == header) {
            return &e;
        }
    }
    // Null is an ordinary answer, given for any node type that heads no primitive. The calls below
    // then step over that single node.
    return nullptr;
}

// Finds the row for the node at *index, picks the handler for the kind and either calls it or
// passes over the primitive. Both ways move *index forward by at least one node, so a caller can
// loop until the index reaches the count without advancing it itself.
int gm_prim_call(int kind, const gm_model* source, int* index, const gm_gen_args* args)
{
    // The kind is used as a subscript into the row's handlers, so it is checked before any lookup.
    // Scaling is refused here because it changes the model, which is const in this call, and its
    // handler sits in a field of its own; gm_prim_call_scale serves it.
    if (kind < 0 || kind >= GM_HANDLER_SCALE) {
        // No row has been looked up yet, so the step is one node even when the index stands on the
        // header of a fixed run.
        return passOver(nullptr, index, -1);
    }
    // The count kinds must stay behind the generating kinds in the numbering for this comparison
    // to hold. A count that cannot be made is 0, which leaves a running total unchanged, while a
    // generator that cannot run reports -1.
    const int failed = kind >= GM_HANDLER_COUNT_FACE_NODES ? 0 : -1;
    bool cut = false;
    const gm_prim_entry* e = rowAt(source, *index, &cut);
    // The function is null for three reasons: no row, a cut run, or a handler the row leaves out.
    // Handlers missing at the end of a row's list are null by aggregate initialization, as are the
    // counts of the box. The cut test keeps a fixed-run handler from being started on nodes that
    // pass the model's end.
    const gm_prim_gen_fn fn = e && !cut ? e->handlers[kind] : nullptr;
    // The row goes along to passOver so that a known run is skipped whole: counting a box at index
    // 4 gives 0 and moves the index to 8. A mesh asked for an edge picture has run length 0, so it
    // gives -1 and moves one node, and the nodes after it are looked up in turn.
    return fn ? callHandler(fn, source, index, args) : passOver(e, index, failed);
}

// Follows the same steps as gm_prim_call, but takes the model as non-const and uses the row's
// scale field, whose function type differs from that of the other handlers.
int gm_prim_call_scale(gm_model* model, int* index, const gm_gen_args* args)
{
    bool cut = false;
    const gm_prim_entry* e = rowAt(model, *index, &cut);
    // The rows without a scale handler are those of run length 0: pface, paface, skin, pathskin
    // and mesh. They are passed over one node at a time.
    const gm_prim_scale_fn fn = e && !cut ? e->scale : nullptr;
    // A -1 from passOver does not tell a missing handler from a cut run or a node that heads
    // nothing. The index has moved in each case, so the caller may go on.
    return fn ? callHandler(fn, model, index, args) : passOver(e, index, -1);
}

// Turns the resolution bits of the flags into a number of segments for a full circle. Other bits
// are ignored, so the whole flag word can be passed in.
int gm_gen_segments(int flags)
{
    // The bits are tested from the finest down, so the highest one set wins: 0x24 gives 64 and
    // 0x0C gives 32. Reversing the order would let a coarser bit override a finer one.
    if (flags & 0x20) {
        return 64;
    }
    if (flags & 0x10) {
        return 48;
    }
    if (flags & 0x08) {
        return 32;
    }
    // With none of the four bits set the result is 16, the default resolution.
    return flags & 0x04 ? 24 : 16;
}

// Gives the angle of one segment in radians: 16 segments make about 0.3927, which is 22.5 degrees.
// The number of segments must be positive.
double gm_gen_step(int segments)
{
    return GM_2PI / segments;
}

// The reverse of gm_gen_segments, and the two have to be changed together: 48 gives 0x10, which
// turns back into 48.
int gm_resolution_flag(int segments)
{
    switch (segments) {
    case 24:
        return 0x04;
    case 32:
        return 0x08;
    case 48:
        return 0x10;
    case 64:
        return 0x20;
    // 16 belongs here, since it is what no bit stands for. Any other number also gives 0 and so
    // does not survive the round trip: 20 comes back as 16.
    default:
        return 0;
    }
}

// Checks the table's rows in order and returns the header of the first one that breaks a rule, or
// 0 when all pass. Null handlers are not checked, because a row may leave them out.
int gm_prim_table_check(void)
{
    for (const gm_prim_entry& e : kPrimitives) {
        // Comparing addresses finds duplicate headers: the lookup stops at the first match, so a
        // second row for the torus header would get the earlier row's address and be reported. The
        // null test on the name has to stand before strlen, which must not be given a null
        // pointer.
        if (gm_prim_entry_of(e.header) != &e || !e.name || std::strlen(e.name) == 0 || e.runLength < 0) {
            return e.header;
        }
    }
    return 0;
}
