// The primitive table and the handler contract: passing over runs that cannot be handled, the
// resolution of the generator flags and the adapters that call a handler with its own parameters.
#include <gtest/gtest.h>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/registry/gm_prim_table.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

// What the adapters handed over, recorded by the stand-in handlers below.
struct Seen {
    const gm_eyeinfo* eye;
    gm_model* edges;
    gm_model* shadow;
    int segments;
    double step;
    int flags;
    int selfHide;
    uint16_t pen;
} g_seen;

int skinLikeEdgepic(const gm_model*, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, int flags,
                    int selfHide, uint16_t pen, int segments, double step)
{
    g_seen = {eye, edges, shadow, segments, step, flags, selfHide, pen};
    *index += 2;
    return 0;
}

int torusLikeFaces(const gm_model*, int* index, gm_model* target, int segments)
{
    g_seen = {};
    g_seen.edges = target;
    g_seen.segments = segments;
    *index += 3;
    return 0;
}

int stuckCount(const gm_model*, int*)
{
    return 7;
}

void appendNodes(TestModel& m, uint16_t header, int n)
{
    const gm_point p{1, 2, 3};
    gm_model_append_node3(&m.m, header, 1, &p);
    for (int i = 1; i < n; ++i) {
        gm_model_append_node3(&m.m, static_cast<uint16_t>(header + i), 0, &p);
    }
}

} // namespace

TEST(GmPrimHandler, TableIsSoundAndKnowsEveryPrimitive)
{
    EXPECT_EQ(0, gm_prim_table_check());
    struct Row {
        uint16_t header;
        const char* name;
        int runLength;
    };
    const Row rows[] = {{GMNODE_BOX_CENTER, "box", 4},     {GMNODE_CREDUCTION_P1, "creduction", 5},
                        {GMNODE_CDUCT_P, "cduct", 3},      {GMNODE_CC_COLLAR_MAIN_P, "cc_collar", 5},
                        {GMNODE_ELBOW_PINT, "elbow", 4},   {GMNODE_RCREDUCTION_PC, "rcreduction", 6},
                        {GMNODE_CP_COLLAR_PLANE_P, "cp_collar", 4}, {GMNODE_BALLSEG_P, "ballsegment", 4},
                        {GMNODE_BALL_P, "ball", 2},        {GMNODE_TORUS_P, "torus", 3},
                        {GMNODE_NUT_P, "nut", 4},          {GMNODE_CFACE_CENTER, "cface", 3},
                        {GMNODE_SECTORFACE_CENTER, "sectorface", 4}, {GMNODE_SEGFACE_CENTER, "segmentface", 4},
                        {GMNODE_ARCFACE_CENTER, "arcface", 5}, {GMNODE_RINGSECFACE_CENTER, "ringsectorface", 5},
                        {GMNODE_PFACE_STARTPOINT, "pface", 0}, {GMNODE_PAFACE_STARTPOINT, "paface", 0},
                        {GMNODE_SKIN_HEADER, "skin", 0},   {GMNODE_PATHSKIN_HEADER, "pathskin", 0},
                        {GMNODE_MESH_STARTPOINT, "mesh", 0}};
    for (const Row& r : rows) {
        const gm_prim_entry* e = gm_prim_entry_of(r.header);
        ASSERT_NE(nullptr, e) << r.name;
        EXPECT_STREQ(r.name, e->name);
        EXPECT_EQ(r.runLength, e->runLength) << r.name;
    }
    EXPECT_EQ(nullptr, gm_prim_entry_of(GMNODE_PLINE_STARTPOINT));
    EXPECT_EQ(nullptr, gm_prim_entry_of(GMNODE_BOX_DIRECTION));
}

TEST(GmPrimHandler, RunsThatCannotBeHandledArePassedOver)
{
    constexpr uint16_t kUnknownPrimitive = 2631; // made-up types no primitive uses
    TestModel m;
    appendNodes(m, GMNODE_CREDUCTION_P1, 5);
    appendNodes(m, kUnknownPrimitive, 4);
    const gm_point p{0, 0, 0};
    gm_model_append_node3(&m.m, GMNODE_PLINE_STARTPOINT, 1, &p);
    appendNodes(m, GMNODE_TORUS_P, 2); // a torus needs three nodes: this run is cut by the model's end
    gm_gen_args args{};
    struct Case {
        int kind, start, result, after;
    };
    const Case cases[] = {
        {GM_HANDLER_COUNT_MESH_NODES, 0, 0, 5},   // a reduction has no count handler: the whole run, 0
        {GM_HANDLER_TO_FACEMODEL, 5, -1, 6},      // a type that heads no primitive: one node
        {GM_HANDLER_COUNT_MESH_NODES, 5, 0, 6},   // a count kind gives 0
        {GM_HANDLER_TO_EDGEPIC, 9, -1, 10},       // a plain element node: one node
        {GM_HANDLER_TO_FACEMODEL, 10, -1, 13},    // the cut run: past its fixed length
        {GM_HANDLER_COUNT_FACE_NODES, 10, 0, 13},
        {GM_HANDLER_KINDS, 0, -1, 1},             // not a generator kind
    };
    for (const Case& c : cases) {
        int index = c.start;
        EXPECT_EQ(c.result, gm_prim_call(c.kind, &m.m, &index, &args)) << c.kind << " at " << c.start;
        EXPECT_EQ(c.after, index) << c.kind << " at " << c.start;
    }
    int index = 5;
    EXPECT_EQ(-1, gm_prim_call_scale(&m.m, &index, &args));
    EXPECT_EQ(6, index);
    index = 2; // inside a run, on a parameter node
    EXPECT_EQ(-1, gm_prim_call_scale(&m.m, &index, &args));
    EXPECT_EQ(3, index);
    TestModel mesh; // a run of its own length without its handler is passed by one node
    appendNodes(mesh, GMNODE_MESH_STARTPOINT, 3);
    index = 0;
    EXPECT_EQ(-1, gm_prim_call(GM_HANDLER_TO_MESHMODEL, &mesh.m, &index, &args));
    EXPECT_EQ(1, index);
}

TEST(GmPrimHandler, ResolutionFromFlags)
{
    const int cases[][2] = {{0, 16}, {0x04, 24}, {0x08, 32}, {0x0C, 32}, {0x10, 48}, {0x20, 64}, {0x30, 64}, {0x100, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(c[1], gm_gen_segments(c[0])) << c[0];
    }
    EXPECT_DOUBLE_EQ(6.28318530717958 / 16, gm_gen_step(16));
    EXPECT_EQ(0x04, gm_resolution_flag(24));
    EXPECT_EQ(0x20, gm_resolution_flag(64));
    EXPECT_EQ(0, gm_resolution_flag(16));
    EXPECT_EQ(0, gm_resolution_flag(20));
}

TEST(GmPrimHandler, AdaptersHandTheNamedParametersInTheirOrder)
{
    TestModel src, edges, shadow;
    gm_eyeinfo eye{};
    gm_gen_args args{};
    args.target = &edges.m;
    args.shadow = &shadow.m;
    args.eye = &eye;
    args.segments = 24;
    args.step = 0.25;
    args.flags = 0x104;
    args.selfHide = 1;
    args.selfHidePen = 98;
    int index = 0;
    gm_prim_gen_fn edge = gm_edgepic_handler<skinLikeEdgepic, gm_args::Flags, gm_args::SelfHide, gm_args::SelfHidePen,
                                             gm_args::Segments, gm_args::Step>;
    EXPECT_EQ(0, edge(&src.m, &index, &args));
    EXPECT_EQ(2, index);
    EXPECT_EQ(&eye, g_seen.eye);
    EXPECT_EQ(&edges.m, g_seen.edges);
    EXPECT_EQ(&shadow.m, g_seen.shadow);
    EXPECT_EQ(0x104, g_seen.flags);
    EXPECT_EQ(1, g_seen.selfHide);
    EXPECT_EQ(98, g_seen.pen);
    EXPECT_EQ(24, g_seen.segments);
    EXPECT_EQ(0.25, g_seen.step);
    gm_prim_gen_fn faces = gm_model_handler<torusLikeFaces, gm_args::Segments>;
    EXPECT_EQ(0, faces(&src.m, &index, &args));
    EXPECT_EQ(5, index);
    EXPECT_EQ(&edges.m, g_seen.edges);
    EXPECT_EQ(24, g_seen.segments);
    gm_prim_gen_fn count = gm_count_handler<stuckCount>;
    EXPECT_EQ(7, count(&src.m, &index, &args));
}
