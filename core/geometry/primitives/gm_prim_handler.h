// The contract between the model generators and the handlers of the solid primitives and faces.
//
// A source model holds each primitive as a run of nodes that starts with its header node (a box is
// 2501 and three parameter nodes). The generators (face, mesh, surface, DXF-ready and edge-picture
// models, the node counters and the scaling of models) walk the source with a running node index and
// switch on the node type: plain element nodes they copy themselves, and for a primitive header
// they call gm_prim_call (gm_prim_call_scale for scaling; registry/gm_prim_table.h), which finds the
// primitive's row in the primitive table and calls its handler of the wanted kind.
//
// Every primitive has one row in the primitive table: its header code, short name, run length and
// one handler of each kind it has. Each primitive defines and declares its row (gm_box_row in
// gm_box.cpp and gm_box.h); the table (registry/gm_prim_table.cpp, one layer above the primitives)
// gathers the rows. A primitive lands by writing its row and naming it in the table; nothing else
// needs to change for the generators to reach it.
//
// Writing a handler. Name it gm_<short name>_<kind>, as gm_box_to_edgepic, with the source model and
// the address of the running index first and then exactly the generator parameters it reads, in
// the order its description gives, for example
//     int gm_torus_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye,
//                             gm_model* edges, gm_model* shadow, int segments, double step);
// and enter it in the row through the adapter of its kind, naming those parameters:
//     gm_edgepic_handler<gm_torus_to_edgepic, gm_args::Segments, gm_args::Step>
// The handler then obeys these rules:
//  1. Read the parameter nodes at *index (the header) and after it; advance *index past all of the
//     primitive's nodes before anything else.
//  2. When the advanced index exceeds the model's node count, write nothing and return -1 (a count
//     handler returns 0); the index stays advanced. For a primitive with a fixed run length,
//     gm_prim_call does this itself and the handler never sees a cut run.
//  3. Otherwise append the output to the target model(s) and return 0, or -2 when an append ran out
//     of memory (gmprim::Appends of primitives/gm_prim_common.h collects that); the generators then
//     fail and put their targets back. A count handler returns an upper bound of the nodes its
//     generator handler will append: the generators reserve from it.
//  4. An edge-picture handler writes into the edge picture only when it is not null and into the
//     shadow picture only when that is not null, and writes no element whose pen is 99 (the
//     gm_edgepic_line, _arc, _ellipse and _circle writers of gm_edgepic.h do both checks). It writes
//     the primitive's true edges and silhouette lines, arcs and circles in the pens of the primitive's
//     nodes, and its surface as hiding-face records (gm_hideface.h). The self-hidden generator calls it
//     with the model already in eye coordinates and the default plan eye, unless the view is straight
//     down.
// Landing a primitive (the box shows every step: primitives/gm_box.h and .cpp, gm_box_edgepic.cpp,
// its row and primitives/tests/gm_box_test.cpp):
//  1. Its builder and handlers go into primitives/, following the conventions gm_box.h lists.
//  2. Its row (gm_box_row) gets each handler through the adapter of its kind, and the table in
//     registry/gm_prim_table.cpp names the row.
//  3. The size estimates (generators/gm_gen_count.cpp) count it by its count handlers where the
//     estimate names the primitive's own count, and by a formula of the segments elsewhere; a test
//     compares each with the real count of its generator.
//  4. A primitive that carries its own run length adds the test of a run cut by the model's end to
//     gmgen::runIsCut (generators/gm_gen_walk.h), so that the generators refuse such a model.
//  5. The generators' tests stand runs that no row knows in a model (made-up node types in
//     GmGenerate.PrimitivesWithoutHandlersArePassedOver and
//     GmPrimHandler.RunsThatCannotBeHandledArePassedOver), so no landing primitive changes them.
// Output forms: polyfaces 2001 (first corner), 2002 ..., 2003 (last), each corner's pen the pen of the
// edge leaving it (99: not drawn), a 2004 normal before it when the generator asks; meshes 3001-3003
// (M rows of N points, the pens of the second to fourth nodes holding M, N and the edge flags);
// surfaces 3011-3013. Segments per full circle S come from the generator's flags (gm_gen_segments),
// arcs are tessellated at the step 2 pi / S (gm_gen_step).
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// The kinds of handler a primitive may have.
enum gm_handler_kind {
    GM_HANDLER_TO_FACEMODEL = 0,
    GM_HANDLER_TO_MESHMODEL,
    GM_HANDLER_TO_EDGEPIC,
    GM_HANDLER_TO_SURFACEMODEL,
    GM_HANDLER_COUNT_FACE_NODES,
    GM_HANDLER_COUNT_MESH_NODES,
    GM_HANDLER_COUNT_SURFACE_NODES,
    GM_HANDLER_SCALE,
    GM_HANDLER_KINDS
};

// Everything a generator hands to a handler; each handler reads only the fields of its parameters.
struct gm_gen_args {
    gm_model* target;       // the face, mesh or surface model, or the edge picture (may be null)
    gm_model* shadow;       // edge pictures: the shadow picture, or null
    const gm_eyeinfo* eye;  // edge pictures
    int segments;           // S, segments per full circle
    double step;            // 2 pi / S
    int flags;              // the generator's flags word (the DXF generator passes its own selection)
    int selfHide;           // skins: 1 when the skin hides its own lines
    uint16_t selfHidePen;   // skins: the hidden line type of that self-hiding
    const gm_cs* cs;        // scaling: axes carrying the three factors
    int direction;          // scaling: non-zero applies cs from its system into world coordinates
};

// The uniform forms in which the table holds handlers.
typedef int (*gm_prim_gen_fn)(const gm_model* source, int* index, const gm_gen_args* args);
typedef int (*gm_prim_scale_fn)(gm_model* model, int* index, const gm_gen_args* args);

// One row of the primitive table. A null handler means the primitive has none of that kind (yet).
struct gm_prim_entry {
    uint16_t header;        // header node code
    const char* name;       // short name, the prefix of its handlers
    int runLength;          // nodes of the run, header included; 0 when the run carries its own length
    gm_prim_gen_fn handlers[GM_HANDLER_SCALE];  // indexed by gm_handler_kind up to the count kinds
    gm_prim_scale_fn scale;
};

// Segments per full circle from generator flags: 0x20 gives 64, else 0x10 48, else 0x08 32, else
// 0x04 24, else 16.
KESTRUM_CAPI int gm_gen_segments(int flags);
// The tessellation step of S segments: 6.28318530717958 / S.
KESTRUM_CAPI double gm_gen_step(int segments);
// The flag bit for 24, 32, 48 or 64 segments (0x04, 0x08, 0x10, 0x20); 0 for any other number.
KESTRUM_CAPI int gm_resolution_flag(int segments);

// Names of the generator parameters for the adapters below.
namespace gm_args {
struct Segments {
    static int of(const gm_gen_args& a) { return a.segments; }
};
struct Step {
    static double of(const gm_gen_args& a) { return a.step; }
};
struct Flags {
    static int of(const gm_gen_args& a) { return a.flags; }
};
struct SelfHide {
    static int of(const gm_gen_args& a) { return a.selfHide; }
};
struct SelfHidePen {
    static uint16_t of(const gm_gen_args& a) { return a.selfHidePen; }
};
} // namespace gm_args

// Adapters that turn a handler written with its own parameters into the table's uniform form.
// Face, mesh and surface handlers: (source, index, target, parameters...).
template <auto F, typename... P>
int gm_model_handler(const gm_model* source, int* index, const gm_gen_args* a)
{
    return F(source, index, a->target, P::of(*a)...);
}
// Edge-picture handlers: (source, index, eye, edges, shadow, parameters...).
template <auto F, typename... P>
int gm_edgepic_handler(const gm_model* source, int* index, const gm_gen_args* a)
{
    return F(source, index, a->eye, a->target, a->shadow, P::of(*a)...);
}
// Count handlers: (source, index, parameters...).
template <auto F, typename... P>
int gm_count_handler(const gm_model* source, int* index, [[maybe_unused]] const gm_gen_args* a)
{
    return F(source, index, P::of(*a)...);
}
// Scale handlers: (model, index, cs, direction).
template <auto F>
int gm_scale_handler(gm_model* model, int* index, const gm_gen_args* a)
{
    return F(model, index, a->cs, a->direction);
}
