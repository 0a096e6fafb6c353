// The curved primitives in every generator: each is reached through the primitive table, its output stays
// within the generators' estimates under every resolution and flag, scaling goes through its own
// handler, and its DXF-ready model is read back by the independent reader.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/registry/gm_prim_table.h"
#include "geometry/primitives/gm_arcface.h"
#include "geometry/primitives/gm_ball.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/gm_cc_collar.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

const gm_point kX{1, 0, 0}, kZ{0, 0, 1};

// One primitive of each curved kind, apart from each other along X.
void buildCurved(TestModel& m)
{
    const gm_point ball{0, 0, 0}, seg{6, 0, 0}, duct{12, 0, 0}, rim{12, 0, 2.5}, s{18, 0, 0}, c{20, 0, 0},
        e{20, 2, 0};
    ASSERT_EQ(0, gm_ball(&m.m, &ball, 2, 1, 0));
    ASSERT_EQ(0, gm_ballsegment_cutted(&m.m, &seg, &kZ, &kX, 2, 1, 0.5, 2, 2, 2, 0x01));
    ASSERT_EQ(0, gm_cduct(&m.m, &duct, &kX, 3, 6, 3, 0x30));
    ASSERT_EQ(0, gm_cc_collar(&m.m, &duct, &kX, 3, &rim, &kZ, 1.5, 0.2, 4, 0));
    ASSERT_EQ(0, gm_arcface(&m.m, &c, &s, nullptr, &e, 1, 5, 5, 5, 5, 5));
}

} // namespace

TEST(GmCurvedPrimitives, EveryGeneratorReachesThemWithinItsEstimates)
{
    TestModel src;
    buildCurved(src);
    const gm_eyeinfo eye = eyeLookingAlong({-1, -0.7, -0.6});
    for (int flags : {0, 0x01, 0x04, 0x08, 0x10, 0x20, 0x1000, 0x1021}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        const int segments = gm_gen_segments(flags);
        TestModel faces, meshes, surfaces, dxf, edges, shadow;
        ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, flags & ~0x01));
        EXPECT_LE(faces.m.count, gm_model_count_face_nodes(&src.m, 0, segments));
        EXPECT_GT(faces.m.count, 5 * segments);
        ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &meshes.m, flags));
        EXPECT_LE(meshes.m.count, gm_model_count_mesh_nodes(&src.m, segments, 0x04));
        // The ball, the segment, the duct's mantle and two caps, the collar and the arc face.
        EXPECT_EQ(7, countType(meshes, GMNODE_MESH_STARTPOINT));
        ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surfaces.m, flags));
        EXPECT_LE(surfaces.m.count, gm_model_count_surface_nodes(&src.m, segments, 0x04));
        EXPECT_EQ(7, countType(surfaces, GMNODE_SURFACE_HEADER));
        // The DXF-ready model takes the meshes, closed by the flag when asked.
        ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, flags));
        EXPECT_EQ(7, countType(dxf, GMNODE_MESH_STARTPOINT));
        ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&src.m, &eye, &edges.m, &shadow.m, flags));
        EXPECT_GT(countType(edges, GMNODE_CIRCLE_CENTER) + countType(edges, GMNODE_ARC_CENTER), 5);
        EXPECT_GT(countType(shadow, GMNODE_HIDEFACE_POINT), 5);
        // Hidden edges (generator flag 0x01) reach the duct, the collar and the arc face.
        int dashed = 0;
        for (int i = 0; i < edges.m.count; ++i) {
            dashed += edges.pen(i) == 98;
        }
        EXPECT_EQ((flags & 0x01) != 0, dashed > 0);
    }
    // Face counts per primitive, through the table's count handlers.
    const gm_gen_args args = [] {
        gm_gen_args a{};
        a.segments = 16;
        a.step = gm_gen_step(16);
        return a;
    }();
    int index = 0;
    const int expected[] = {480, -1, 160, -1, -1};
    for (int k = 0; k < 5; ++k) {
        const int at = index;
        const int count = gm_prim_call(GM_HANDLER_COUNT_FACE_NODES, &src.m, &index, &args);
        if (expected[k] >= 0) {
            EXPECT_EQ(expected[k], count) << "primitive at " << at;
        }
        EXPECT_GT(index, at);
    }
    EXPECT_EQ(src.m.count, index);
}

TEST(GmCurvedPrimitives, ModelScaleGoesThroughTheirOwnHandlers)
{
    TestModel src;
    buildCurved(src);
    ASSERT_EQ(0, gm_model_scale(&src.m, 2, 2, 2));
    EXPECT_DOUBLE_EQ(4, src.pointAt(1).x);                         // ball radius
    EXPECT_TRUE(pointNear(src.pointAt(5), {4, 2, 1}));             // segment a, h, c
    EXPECT_TRUE(pointNear(src.pointAt(8), {6, 12, 0}));            // duct diameter, length
    EXPECT_TRUE(pointNear(src.pointAt(13), {6, 3, 0.4}));          // collar diameters, fillet
    EXPECT_DOUBLE_EQ(2, src.pointAt(18).x);                        // arc face width
    EXPECT_NEAR(4, std::sqrt(gmv::dist2(src.pointAt(16), src.pointAt(14))), 1e-9); // arc radius
}

TEST(GmCurvedPrimitives, DxfModelIsReadBackByTheReader)
{
    TestModel src, dxfModel;
    buildCurved(src);
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxfModel.m, 0));
    gm_point lo{0, 0, 0}, hi{1, 1, 1};
    gm_model_get_bounding_box(&dxfModel.m, &lo, &hi);
    const double extMin[3] = {lo.x, lo.y, lo.z}, extMax[3] = {hi.x, hi.y, hi.z};
    CGmDxf dxf;
    beginDxfDrawing(dxf, extMin, extMax, nullptr);
    ASSERT_EQ(0, dxf.writeGmModel(0, "0", 0, 0, 0, 0, &dxfModel.m));
    ASSERT_EQ(0, dxf.endEntitiesSection());
    leaveDxfForReader(dxf, "generated_curved_primitives", {{"POLYLINE", 7}});
}
