// The model generators: filters, the derived models of a mixed model under every generator flag, the
// size estimates against the real counts, damaged runs and memory running out (the caller's models
// stay as they were), DXF-ready models read back by the independent reader, and self-hidden pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "geometry/dxf/gm_dxf.h"
#include "geometry/dxf/tests/gm_dxf_frame.h"
#include "geometry/dxf/tests/gm_dxf_reader.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_picture.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

const gm_point kX{1, 0, 0}, kZ{0, 0, 1};

// A failed ASSERT leaves only this helper, not the test that called it, so the test runs on with
// the box possibly absent.
void addBox(TestModel& m, gm_point centre, double l, double w, double h, uint16_t pen)
{
    ASSERT_EQ(0, gm_box(&m.m, &centre, &kX, &kZ, l, w, h, pen, 0));
}

// A text, a box, a polyline, then a box and a line under filter 5 (left out of models, and of edge
// pictures unless they are generated with the detail flag).
void buildMixed(TestModel& m)
{
    const gm_point textAt{0, -3, 0}, pts[3] = {{-3, -2, 0}, {3, -2, 0}, {3, 2, 0}}, a{0, 6, 0}, b{2, 6, 0};
    gm_text(&m.m, &textAt, &kX, 1, 0, "Supply");
    addBox(m, {0, 0, 0}, 4, 2, 1, 5);
    gm_poly(&m.m, 3, pts, 3);
    // Bit 1 of the 5 keeps the stretch out of face models under every flag, while bit 4 keeps it
    // out of edge pictures only as long as flag 0x100 is not set.
    gm_filter(&m.m, 5);
    addBox(m, {0, 5, 0}, 2, 2, 2, 6);
    gm_line(&m.m, 4, &a, &b);
    // Ends the filtered stretch, so that boxes which a test appends after this call are generated
    // again.
    gm_filter(&m.m, 0);
}

// Each match adds 1, so a type given twice in the list would be counted twice.
int countOf(const TestModel& m, std::initializer_list<uint16_t> types)
{
    int n = 0;
    for (int i = 0; i < m.m.count; ++i) {
        for (uint16_t t : types) {
            n += m.type(i) == t;
        }
    }
    return n;
}

gm_eyeinfo eyeLooking(gm_point dir)
{
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &dir, nullptr);
    return eye;
}

// A copy of a model's nodes, to show that a failed generator left it as it was.
std::vector<std::string> snapshot(const TestModel& m)
{
    std::vector<std::string> nodes;
    for (int i = 0; i < m.m.count; ++i) {
        nodes.push_back(std::to_string(m.type(i)) + "/" + std::to_string(m.pen(i)) + "/" + m.data(i));
    }
    return nodes;
}

// Gives a target two nodes of its own, so a test can see whether a generator keeps what the caller
// already had. The ends at -9 and 9 lie outside the mixed model and so also show up in a bounding
// box.
void fillWithLine(TestModel& m)
{
    const gm_point a{-9, -9, -9}, b{9, 9, 9};
    gm_line(&m.m, 2, &a, &b);
}

// The model as a DXF drawing left for the independent reader.
void leaveModelForReader(const TestModel& m, const std::string& name, const std::map<std::string, int>& counts)
{
    gm_point lo{0, 0, 0}, hi{1, 1, 1};
    gm_model_get_bounding_box(&m.m, &lo, &hi);
    const double extMin[3] = {lo.x, lo.y, lo.z}, extMax[3] = {hi.x, hi.y, hi.z};
    CGmDxf dxf;
    // The order is fixed: the drawing is begun with its extents, the model is written, the
    // entities section is closed, and only then is the result left with the entity counts that the
    // reader should find.
    beginDxfDrawing(dxf, extMin, extMax, nullptr);
    ASSERT_EQ(0, dxf.writeGmModel(0, "0", 0, 0, 0, 0, &m.m));
    ASSERT_EQ(0, dxf.endEntitiesSection());
    leaveDxfForReader(dxf, name, counts);
}

} // namespace

TEST(GmGenerate, EstimatesOfOneBox)
{
    TestModel m;
    addBox(m, {0, 0, 0}, 1, 1, 1, 1);
    // Six faces of four nodes make 24, and the remaining 20 is the fixed reserve that the empty
    // model below shows alone. The bounding box flag adds its two nodes, giving 46.
    EXPECT_EQ(44, gm_model_count_face_nodes(&m.m, 0, 16));
    EXPECT_EQ(46, gm_model_count_face_nodes(&m.m, GM_GEN_BOUNDING_BOX, 16));
    EXPECT_EQ(44, gm_model_count_mesh_nodes(&m.m, 16, 0x04));
    // A box takes 36 nodes as surfaces, and 36 + 20 = 56.
    EXPECT_EQ(56, gm_model_count_surface_nodes(&m.m, 16, 0x04));
    TestModel empty;
    EXPECT_EQ(20, gm_model_count_face_nodes(&empty.m, 0, 16));
}

TEST(GmGenerate, FiltersHideTheStretchUpToTheNextFilterThatDoesNotMatch)
{
    struct Case {
        // The table pins down the bits one by one. Bit 2 hides from edge pictures but not from
        // face models. Bit 4 hides from pictures unless flag 0x100 is set, and bit 8 hides from
        // face models only when it is set. Bit 1 alone does not hide from a picture.
        uint16_t bits;
        bool picture; // edge picture, else face model
        int flags;
        bool hidden;
    };
    const Case cases[] = {
        {5, false, 0, true},    {5, true, 0, true},     {5, true, 0x100, false}, {2, false, 0, false},
        {2, true, 0, true},     {0, false, 0, false},   {8, false, 0, false},    {8, false, 0x100, true},
        {4, true, 0x100, false}, {1, true, 0, false},
    };
    const gm_eyeinfo eye = eyeLooking({0, 0, -1});
    for (const Case& c : cases) {
        TestModel src, out;
        const gm_point a{0, 0, 0}, b{1, 0, 0}, d{2, 0, 0}, e{3, 0, 0};
        gm_line(&src.m, 1, &a, &b);
        gm_filter(&src.m, c.bits);
        gm_line(&src.m, 2, &b, &d);
        gm_filter(&src.m, 0);
        gm_line(&src.m, 3, &d, &e);
        const int rc = c.picture ? gm_model_create_edgepic(&src.m, &eye, &out.m, c.flags)
                                 : gm_model_create_facemodel(&src.m, &out.m, c.flags);
        ASSERT_EQ(0, rc);
        // Three lines of two nodes make 6; without the middle one 4 are left.
        ASSERT_EQ(c.hidden ? 4 : 6, out.m.count) << "bits " << c.bits << " flags " << c.flags;
        EXPECT_EQ(1, out.pen(0));
        // The last line starts two nodes before the end, and that start node holds its pen.
        EXPECT_EQ(3, out.pen(out.m.count - 2)); // the filter with bits 0 ends the hidden stretch
    }
    // The walk stops after the first filter that does not match.
    TestModel m;
    for (uint16_t bits : {5, 1, 2, 4}) {
        gm_filter(&m.m, bits);
    }
    int index = 0;
    // The filters 5, 1, 2, 4 stand at 0 to 3. With masks 1 and 4 the walk passes 5 and 1, meets 2,
    // which matches neither, and steps over it, so the index ends at 3.
    gm_model_skip_filtered(&m.m, &index, 0x01, 0x04);
    EXPECT_EQ(3, index);
    index = 2;
    // Starting on the filter that does not match still moves past it, so a caller that loops
    // always gets ahead.
    gm_model_skip_filtered(&m.m, &index, 0x01, 0x04);
    EXPECT_EQ(3, index);
    index = 3;
    // Here 4 matches and nothing follows, so the walk ends at the node count without meeting a
    // closing filter.
    gm_model_skip_filtered(&m.m, &index, 0x02, 0x04);
    EXPECT_EQ(4, index);
}

TEST(GmGenerate, MixedModelUnderEveryFlagStaysWithinItsEstimates)
{
    TestModel src;
    buildMixed(src);
    const gm_eyeinfo eye = eyeLooking({-1, -0.7, -0.6});
    const int flagsTable[] = {0, 0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x10, 0x20, 0x30, 0x100, 0x200, 0x1000, 0x133F};
    for (int flags : flagsTable) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        // The estimates take the segment count and the detail bit directly, so both must be worked
        // out from the flags as the generators do it; otherwise the limits below would belong to
        // another model.
        const int segments = gm_gen_segments(flags);
        const int detail = (flags & 0x100) ? 0x08 : 0x04;

        TestModel faces;
        fillWithLine(faces);
        ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, flags));
        const int normals = countOf(faces, {GMNODE_PFACE_NORMAL});
        // The caller's two nodes and the normals are taken off first, so the limit is held against
        // the remaining generated nodes.
        EXPECT_LE(faces.m.count - 2 - normals, gm_model_count_face_nodes(&src.m, flags, segments));
        EXPECT_EQ(6, countOf(faces, {GMNODE_PFACE_STARTPOINT})); // the filtered box is left out
        EXPECT_EQ((flags & 0x02) ? 6 : 0, normals);
        EXPECT_EQ(3, countOf(faces, {GMNODE_TXT_POS, GMNODE_TXT_DIR, GMNODE_TXT_BUF}));
        // A bounding box goes in front of everything, which moves the caller's line from position
        // 0 to 2.
        const int boxNodes = (flags & 0x01) ? 2 : 0;
        EXPECT_EQ(GMNODE_PLINE_STARTPOINT, faces.type(boxNodes)); // the caller's line stays first

        TestModel meshes;
        ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &meshes.m, flags));
        EXPECT_LE(meshes.m.count, gm_model_count_mesh_nodes(&src.m, segments, detail));
        EXPECT_EQ(6, countOf(meshes, {GMNODE_MESH_STARTPOINT}));

        TestModel surfaces;
        ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surfaces.m, flags));
        EXPECT_LE(surfaces.m.count, gm_model_count_surface_nodes(&src.m, segments, detail));
        EXPECT_EQ(6, countOf(surfaces, {GMNODE_SURFACE_HEADER}));

        TestModel dxf;
        ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, flags));
        EXPECT_EQ(6, countOf(dxf, {GMNODE_PFACE_STARTPOINT}));
        // Text 3, one box 24, polyline 3. The sum is the same for every flag, so neither normals
        // nor a bounding box reach a DXF model.
        EXPECT_EQ(3 + 24 + 3, dxf.m.count);
        // Leaving drawings for the lowest and the fullest flag value is enough. The polyline of
        // three points reads back as two LINE entities.
        if (flags == 0 || flags == 0x133F) {
            leaveModelForReader(dxf, "generated_mixed_" + std::to_string(flags), {{"3DFACE", 6}, {"LINE", 2}});
        }

        TestModel edges, shadow;
        ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&src.m, &eye, &edges.m, &shadow.m, flags));
        // Flag 0x100 lets the filtered box into pictures, although the models above still leave it
        // out.
        const int boxes = (flags & 0x100) ? 2 : 1;
        // The slanting view sees three sides of a box, and each gives one node of type 501.
        EXPECT_EQ(3 * boxes, countOf(shadow, {501}));
        EXPECT_EQ(3, countOf(edges, {GMNODE_TXT_POS, GMNODE_TXT_DIR, GMNODE_TXT_BUF}));
        // Generator flag 0x01 adds the far edges of the boxes in pen 98.
        int hidden = 0;
        for (int i = 0; i < edges.m.count; ++i) {
            // Each far edge is a line of its own, so counting start nodes counts edges: the three
            // that meet in the corner turned away from the eye.
            hidden += edges.type(i) == GMNODE_PLINE_STARTPOINT && edges.pen(i) == 98;
        }
        EXPECT_EQ((flags & 0x01) ? 3 * boxes : 0, hidden);
    }
}

TEST(GmGenerate, FaceModelPutsItsBoxFirstAndNormalsBeforeFaces)
{
    TestModel src, faces;
    addBox(src, {1, 2, 3}, 4, 2, 1, 5);
    fillWithLine(faces);
    ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS));
    // Two box nodes, the caller's two, and six faces of a normal and four corners: 2 + 2 + 30 =
    // 34.
    ASSERT_EQ(2 + 2 + 6 * 5, faces.m.count);
    EXPECT_EQ(GMNODE_BBOX_MIN, faces.type(0));
    EXPECT_EQ(GMNODE_BBOX_MAX, faces.type(1));
    EXPECT_EQ(0, faces.pen(0));
    EXPECT_EQ(0, faces.pen(1));
    // The box of the whole target, the caller's line included.
    EXPECT_TRUE(pointNear(faces.pointAt(0), {-9, -9, -9}));
    EXPECT_TRUE(pointNear(faces.pointAt(1), {9, 9, 9}));
    for (int i = 0; i < faces.m.count; ++i) {
        if (faces.type(i) != GMNODE_PFACE_STARTPOINT) {
            continue;
        }
        // Looking one node back cannot leave the model, since position 0 was shown to hold a box
        // node.
        ASSERT_EQ(GMNODE_PFACE_NORMAL, faces.type(i - 1));
        // Outward: from the box's centre towards the face's first corner.
        EXPECT_GT(dot(faces.pointAt(i - 1), sub(faces.pointAt(i), {1, 2, 3})), 0);
    }
    // An empty source still gives the box of what the target held.
    TestModel empty, boxed;
    fillWithLine(boxed);
    // The target gains its two box nodes even though nothing was generated, which makes 4 with the
    // line.
    ASSERT_EQ(0, gm_model_create_facemodel(&empty.m, &boxed.m, GM_GEN_BOUNDING_BOX));
    ASSERT_EQ(4, boxed.m.count);
    EXPECT_TRUE(pointNear(boxed.pointAt(0), {-9, -9, -9}));
}

TEST(GmGenerate, WhatTheFaceAndDxfModelsKeep)
{
    TestModel src;
    const gm_point p{1, 1, 0}, q{2, 1, 0}, up{0, 0, 1};
    gm_text(&src.m, &p, &kX, 1, 0, "T");                   // 3
    gm_line(&src.m, 1, &p, &q);                             // 2
    gm_circle(&src.m, 2, &p, &up, 1.0);                     // 3
    gm_surface_color_rgb(&src.m, 50, 255, 0, 0);            // 1
    gm_layer_nmb(&src.m, 3);                                // 1
    gm_material_prop(&src.m, 2, 0.5, 0.5, 0.5);             // 1
    gm_texture_ref(&src.m, 7, 1, 1, 2, 3);                  // 2
    gm_connection_point(&src.m, 1, &p, &kX, &up, 1, 1, 1, 1); // 4
    TestModel faces, dxf;
    ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, 0));
    // The numbers at the calls above are their node counts, 17 in all, so 16 remain without the
    // layer.
    EXPECT_EQ(3 + 2 + 3 + 1 + 1 + 2 + 4, faces.m.count); // all but the layer
    EXPECT_EQ(0, countOf(faces, {GMNODE_LAYER_NMB}));
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, 0));
    // A DXF model drops other things: the layer stays, while material, texture and connection
    // point go, which leaves 10.
    EXPECT_EQ(3 + 2 + 3 + 1 + 1, dxf.m.count);
    EXPECT_EQ(0, countOf(dxf, {GMNODE_MATERIAL_PROP, GMNODE_TEXTURE_ID, GMNODE_TEXTURE_INFO, GMNODE_CONNPOINT_P}));
    EXPECT_EQ(1, countOf(dxf, {GMNODE_LAYER_NMB}));
    EXPECT_EQ(1, countOf(dxf, {GMNODE_SURFACE_COLOR}));
}

TEST(GmGenerate, FilledArcBecomesAClosedOutlineOrAFan)
{
    TestModel src;
    const gm_point c{0, 0, 0}, up{0, 0, 1}, axis{2, 0, 0}, quarter{0, 2, 0};
    // Ratio 1 and a sweep of a full turn make this a filled circle of radius 2.
    ASSERT_EQ(0, gm_ellipse_ex(&src.m, 7, &c, &up, &axis, 0, GM_2PI, 1.0, GM_ARC_FILLED));
    TestModel outline, fan;
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &outline.m, 0));
    ASSERT_GE(outline.m.count, 3);
    EXPECT_EQ(GMNODE_PLINE_ENDPOINT, outline.type(outline.m.count - 1));
    // The end node starts no segment, so its pen field is free to carry a mark instead of a pen.
    EXPECT_EQ(0x300, outline.pen(outline.m.count - 1));
    EXPECT_TRUE(pointNear(outline.pointAt(0), outline.pointAt(outline.m.count - 1), 1e-9));
    EXPECT_EQ(7, outline.pen(0));

    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &fan.m, GM_GEN_FILL));
    const int triangles = countOf(fan, {GMNODE_PFACE_STARTPOINT});
    // The outline repeats its first point at the end, so it has one segment fewer than nodes. The
    // fan is held to the node count, not to the segment count.
    EXPECT_EQ(outline.m.count, triangles);
    // Each triangle is three nodes with the centre last. The pen of a node belongs to the side
    // that leaves it, so the rim side keeps the arc's 7 and the two sides at the centre get 99.
    for (int i = 0; i < fan.m.count; i += 3) {
        EXPECT_EQ(7, fan.pen(i));
        EXPECT_EQ(99, fan.pen(i + 1));
        EXPECT_EQ(99, fan.pen(i + 2));
        EXPECT_TRUE(pointExact(fan.pointAt(i + 2), c));
    }
    leaveModelForReader(outline, "generated_filled_arc_outline", {{"LINE", outline.m.count - 1}});
    leaveModelForReader(fan, "generated_filled_arc_fan", {{"3DFACE", triangles}});

    // An unfilled arc is copied; in an edge picture a filled one is its outline.
    TestModel plain, picture;
    ASSERT_EQ(0, gm_arc(&plain.m, 3, &c, &up, &axis, &quarter));
    const gm_eyeinfo eye = eyeLooking({0, 0, -1});
    ASSERT_EQ(0, gm_model_create_edgepic(&src.m, &eye, &picture.m, GM_GEN_FILL));
    // An edge picture uses the outline even though the fill flag is given, so its node count
    // equals that of the unfilled DXF model.
    EXPECT_EQ(outline.m.count, picture.m.count);
    TestModel copied;
    ASSERT_EQ(0, gm_model_create_dxfmodel(&plain.m, &copied.m, GM_GEN_FILL));
    // The fill flag alone changes nothing: an arc that is not marked as filled passes through node
    // for node.
    EXPECT_EQ(snapshot(plain), snapshot(copied));
}

TEST(GmGenerate, OutlineFlaggedForFillingBecomesFaces)
{
    TestModel src;
    // Six corners of an L with an inward corner at (1, 1). The seventh point repeats the first,
    // which closes the outline.
    const gm_point ell[7] = {{2, 0, 1}, {2, 1, 1}, {1, 1, 1}, {1, 2, 1}, {0, 2, 1}, {0, 0, 1}, {2, 0, 1}};
    for (int k = 0; k < 7; ++k) {
        const uint16_t type = k == 0 ? GMNODE_PLINE_STARTPOINT : k == 6 ? GMNODE_PLINE_ENDPOINT : GMNODE_PLINE_MIDPOINT;
        // The fill mark takes the place of the pen in the last node, while the others carry pen 4.
        gm_model_append_node3(&src.m, type, k == 6 ? GM_PLINE_FILL : 4, &ell[k]);
    }
    TestModel copied, filled;
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &copied.m, 0));
    EXPECT_EQ(snapshot(src), snapshot(copied));
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &filled.m, GM_GEN_FILL));
    const int faces = countOf(filled, {GMNODE_PFACE_STARTPOINT});
    EXPECT_EQ(2, faces);
    EXPECT_EQ(faces, countOf(filled, {GMNODE_PFACE_ENDPOINT}));
    int outlineEdges = 0;
    for (int i = 0; i < filled.m.count; ++i) {
        EXPECT_NEAR(1.0, filled.pointAt(i).z, 1e-12);
        outlineEdges += filled.pen(i) == 4;
    }
    // Two pieces of four corners have eight sides. Six are the outline in pen 4, and the other two
    // are the cut from (1, 1) to (0, 0), met once from each piece and in another pen.
    EXPECT_EQ(6, outlineEdges);
    leaveModelForReader(filled, "generated_filled_outline", {{"3DFACE", 2}}); // two pieces of four corners
}

TEST(GmGenerate, PolylineToFillWithoutItsEndNodeIsADamagedRun)
{
    TestModel src;
    const gm_point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
    gm_poly_startpoint(&src.m, &a, 1);
    gm_poly_midpoint(&src.m, &b, 1);
    gm_poly_midpoint(&src.m, &c, 1);
    TestModel out;
    int index = 0;
    EXPECT_EQ(-1, gm_pline_generate(&src.m, &index, &out.m, 1));
    // The index moves past the damaged run even on failure, and nothing has been written to the
    // target.
    EXPECT_EQ(3, index);
    EXPECT_EQ(0, out.m.count);
    index = 0;
    EXPECT_EQ(0, gm_pline_generate(&src.m, &index, &out.m, 0)); // without fill it is copied to the end
    EXPECT_EQ(3, out.m.count);

    TestModel target;
    fillWithLine(target);
    const std::vector<std::string> before = snapshot(target);
    EXPECT_EQ(-1, gm_model_create_dxfmodel(&src.m, &target.m, GM_GEN_FILL));
    // The generator as a whole keeps the same promise for a target that already held nodes.
    EXPECT_EQ(before, snapshot(target));
    EXPECT_EQ(0, gm_model_create_dxfmodel(&src.m, &target.m, 0));
    // The caller's two nodes and the three copied ones.
    EXPECT_EQ(5, target.m.count);
}

TEST(GmGenerate, DamagedRunsFailAndLeaveTheTargetsAsTheyWere)
{
    struct Case {
        const char* what;
        bool everyGenerator; // meshes are dropped by the mesh, DXF and edge-picture generators
        std::function<void(TestModel&)> build;
    };
    const Case cases[] = {
        {"a box cut by the end", true,
         [](TestModel& m) {
             addBox(m, {0, 0, 0}, 1, 1, 1, 1);
             addBox(m, {3, 0, 0}, 1, 1, 1, 1);
             // Taking one node out leaves the last box short when the model ends. The box in front
             // means that output may already exist when the damage is met, which is what makes the
             // unchanged target worth checking.
             gm_model_delete_node(&m.m, 7);
         }},
        {"a mesh whose counts run past the end", false,
         [](TestModel& m) {
             addBox(m, {0, 0, 0}, 1, 1, 1, 1);
             const gm_point p{0, 0, 0};
             // The run holds only four nodes, too few for the counts of 3 and 3 in its two middle
             // nodes.
             gm_model_append_node3(&m.m, GMNODE_MESH_STARTPOINT, 1, &p);
             gm_model_append_node3(&m.m, GMNODE_MESH_MIDPOINT, 3, &p);
             gm_model_append_node3(&m.m, GMNODE_MESH_MIDPOINT, 3, &p);
             gm_model_append_node3(&m.m, GMNODE_MESH_ENDPOINT, 0, &p);
         }},
    };
    std::vector<std::string> warnings;
    // A lambda that captures nothing can still use a static local, so this pointer gives the
    // callback a way to the list of this test.
    static std::vector<std::string>* sink = nullptr;
    sink = &warnings;
    gm_set_warning_callback_fnc([](const char* text) { sink->emplace_back(text); });
    const gm_eyeinfo eye = eyeLooking({-1, -0.7, -0.6});
    for (const Case& c : cases) {
        TestModel src, target, shadow;
        c.build(src);
        fillWithLine(target);
        fillWithLine(shadow);
        // Both targets were filled alike, so one snapshot serves for target and shadow.
        const std::vector<std::string> before = snapshot(target);
        // The same target goes through one failing call after another, which works only because
        // each leaves it untouched. The loop uses EXPECT, which carries on after a failure, so the
        // callback is sure to be removed below.
        EXPECT_EQ(-1, gm_model_create_facemodel(&src.m, &target.m, 0x03)) << c.what;
        EXPECT_EQ(-1, gm_model_create_surfacemodel(&src.m, &target.m, 0)) << c.what;
        EXPECT_EQ(before, snapshot(target)) << c.what;
        if (c.everyGenerator) {
            EXPECT_EQ(-1, gm_model_create_meshmodel(&src.m, &target.m, 0));
            EXPECT_EQ(-1, gm_model_create_dxfmodel(&src.m, &target.m, 0));
            EXPECT_EQ(-1, gm_model_create_edgepic_and_shadow(&src.m, &eye, &target.m, &shadow.m, 0));
            EXPECT_EQ(-1, gm_model_create_selfhided_edgepic_and_shadow(&src.m, &eye, &target.m, &shadow.m, 0, 98));
            EXPECT_EQ(before, snapshot(target));
            EXPECT_EQ(before, snapshot(shadow));
        }
    }
    // The list ends with this test, so the callback must not stay installed beyond it.
    gm_set_warning_callback_fnc(nullptr);
    // The damaged mesh is still reported by its handler.
    ASSERT_FALSE(warnings.empty());
    // Being first in the list, this text also shows that the cut box before it gave no warning.
    EXPECT_EQ("Erroneous meshmodel", warnings[0]);

    TestModel arc, picture;
    const gm_point c{0, 0, 0}, up{0, 0, 1}, s{1, 0, 0}, e{0, 1, 0};
    gm_arc(&arc.m, 1, &c, &up, &s, &e);
    // Leaves the arc one node short, to meet the damage in a model of a single primitive.
    gm_model_delete_node(&arc.m, 3);
    EXPECT_EQ(-1, gm_model_create_edgepic(&arc.m, &eye, &picture.m, 0));
    EXPECT_EQ(0, picture.m.count);
}

TEST(GmGenerate, PrimitivesWithoutHandlersArePassedOver)
{
    constexpr uint16_t kUnknownPrimitive = 2631; // made-up types no primitive uses
    // A run of node types that no primitive of the table knows (as a primitive still without handlers
    // is met): nothing is made of it, and no geometry made up.
    TestModel src;
    // Boxes stand on both sides of the unknown run, so the counts below show that the walk picks
    // up again after it.
    addBox(src, {0, 0, 0}, 1, 1, 1, 1);
    const gm_point points[] = {{5, 0, 0}, kZ, {5, 0, 1}, kZ, kZ, {1, 0.5, 0.5}};
    for (int i = 0; i < 6; ++i) {
        // Six node types in a row from 2631 up, with a pen only in the first, as a real primitive
        // would be laid out.
        gm_model_append_node3(&src.m, static_cast<uint16_t>(kUnknownPrimitive + i), i == 0 ? 2 : 0, &points[i]);
    }
    addBox(src, {9, 0, 0}, 1, 1, 1, 1);
    const gm_eyeinfo eye = eyeLooking({-1, -0.7, -0.6});
    TestModel faces, meshes, surfaces, dxf, edges, shadow;
    ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, 0));
    ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &meshes.m, 0));
    ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surfaces.m, 0));
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, 0));
    ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&src.m, &eye, &edges.m, &shadow.m, 0));
    // Two boxes at 24 nodes each make 48, and two at 36 make 72 for the surfaces, so the unknown
    // run added nothing.
    EXPECT_EQ(48, faces.m.count);
    EXPECT_EQ(48, meshes.m.count);
    EXPECT_EQ(72, surfaces.m.count);
    EXPECT_EQ(48, dxf.m.count);
    EXPECT_EQ(6, countOf(shadow, {501}));
    for (const TestModel* m : {&faces, &meshes, &surfaces, &dxf, &edges}) {
        for (int i = 0; i < m->m.count; ++i) {
            // The boxes span -0.5 to 0.5 and 8.5 to 9.5 in x, at least 3.5 away from 5, so a point
            // within 1 of it could only come from the unknown run.
            EXPECT_GT(std::fabs(m->pointAt(i).x - 5), 1.0); // nothing near the reduction
        }
    }
}

namespace {

// Three boxes seen from the front (-Y) and above: the one at the back first, the one in front last.
void buildStack(TestModel& m)
{
    // The order matters as well as the place: negative hidden pens go by the position of an object
    // in the model, and the back box is the first.
    addBox(m, {2, 6, 0}, 4, 2, 2, 1);   // back
    addBox(m, {1, 3, 0}, 4, 2, 2, 2);   // middle
    addBox(m, {0, 0, -0.5}, 4, 2, 2, 3); // front
}

const gm_point kStackView{0.35, 1, -0.45};

// The pens of the picture's segments, by the box they belong to (told apart by their y).
std::map<std::pair<int, uint16_t>, int> segmentsByBox(const TestModel& picture)
{
    std::map<std::pair<int, uint16_t>, int> n;
    for (int i = 0; i + 1 < picture.m.count; ++i) {
        // A segment belongs to the node it starts from and takes its pen. An end node starts none,
        // and a following start node opens a new line.
        if ((picture.type(i) == GMNODE_PLINE_STARTPOINT || picture.type(i) == GMNODE_PLINE_MIDPOINT) &&
            picture.type(i + 1) != GMNODE_PLINE_STARTPOINT) {
            const double y = (picture.pointAt(i).y + picture.pointAt(i + 1).y) / 2;
            // The box centres have y = 6, 3 and 0, and the limits lie halfway between them. The
            // caller's line from -9 to 9 has its middle at 0 and is counted as box 2 in pen 2, a
            // pair that the tests do not ask for.
            const int box = y > 4.5 ? 0 : y > 1.5 ? 1 : 2;
            ++n[{box, picture.pen(i)}];
        }
    }
    return n;
}

} // namespace

TEST(GmGenerate, SelfHiddenPictureOfBoxesBehindEachOther)
{
    TestModel src;
    buildStack(src);
    const gm_eyeinfo eye = eyeLooking(kStackView);
    struct Case {
        int hiddenPen;
        bool backDashed, middleDashed;
    };
    // Pen 98 shows the hidden lines of both rear boxes, and 99 drops them. With -1 the first
    // object loses its hidden lines and the second has them dashed; with -2 the second loses them
    // too, and the front box has none to show.
    const Case cases[] = {{98, true, true}, {99, false, false}, {-1, false, true}, {-2, false, false}};
    for (const Case& c : cases) {
        TestModel picture;
        fillWithLine(picture);
        ASSERT_EQ(0, gm_model_create_selfhided_edgepic(&src.m, &eye, &picture.m, 0, c.hiddenPen));
        const auto n = segmentsByBox(picture);
        // Asks before reading, because the map is const and at() would throw for a pair that does
        // not occur.
        auto count = [&](int box, uint16_t pen) { return n.count({box, pen}) ? n.at({box, pen}) : 0; };
        EXPECT_EQ(c.backDashed, count(0, 98) > 0) << c.hiddenPen;
        EXPECT_EQ(c.middleDashed, count(1, 98) > 0) << c.hiddenPen;
        EXPECT_EQ(0, count(2, 98)) << c.hiddenPen;
        EXPECT_GT(count(0, 1), 0);
        EXPECT_GT(count(1, 2), 0);
        EXPECT_EQ(9, count(2, 3)); // the front box is wholly seen: nine edges
        // Pen 99 means the lines are left out, not written with that pen.
        EXPECT_EQ(0, count(0, 99) + count(1, 99));
        // The caller's line is kept (the picture may be reordered with it, hidden lines first).
        bool kept = false;
        for (int i = 0; i < picture.m.count; ++i) {
            kept = kept || pointExact(picture.pointAt(i), {-9, -9, -9});
        }
        EXPECT_TRUE(kept);
    }

    // A self-hide mode node decides over the argument: mode 1 dashes the hidden lines.
    TestModel moded, dashed;
    gm_selfhide_mode(&moded.m, 1, nullptr);
    gm_model_append_model(&moded.m, &src.m);
    // The argument 99 would drop the hidden lines, as shown above, so pen 98 in the result can
    // come only from the mode node.
    ASSERT_EQ(0, gm_model_create_selfhided_edgepic(&moded.m, &eye, &dashed.m, 0, 99));
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_GT((segmentsByBox(dashed)[{0, 98}]), 0);
}

TEST(GmGenerate, SelfHiddenPictureMatchesTheGoldenPictureAndTheReader)
{
    TestModel src, picture, shadow, plainShadow;
    buildStack(src);
    const gm_eyeinfo eye = eyeLooking(kStackView);
    ASSERT_EQ(0, gm_model_create_selfhided_edgepic_and_shadow(&src.m, &eye, &picture.m, &shadow.m, 0, 98));
    // The hiding faces come back in world coordinates, as the plain generator writes them.
    ASSERT_EQ(0, gm_model_create_shadow(&src.m, &eye, &plainShadow.m, 0));
    // Equal counts are required first, since the loop reads both models by the same index.
    ASSERT_EQ(plainShadow.m.count, shadow.m.count);
    for (int i = 0; i < shadow.m.count; ++i) {
        EXPECT_EQ(plainShadow.type(i), shadow.type(i));
        // For types 503 and 504 only the type is compared, not the coordinates.
        if (shadow.type(i) != 503 && shadow.type(i) != 504) {
            EXPECT_TRUE(pointNear(shadow.pointAt(i), plainShadow.pointAt(i), 1e-9)) << i;
        }
    }
    const tavtest::Image img = renderEdgePicture(picture.m, eye, 400, 300);
    const std::string diff =
        tavtest::compareWithGolden(img, L"core/geometry/generators/tests/data/selfhidden_boxes.png", 8, 0.002);
    EXPECT_TRUE(diff.empty()) << diff;
    int segments = 0;
    for (int i = 0; i < picture.m.count; ++i) {
        // Every middle or end node closes one segment, and each segment becomes one LINE for the
        // reader.
        segments += picture.type(i) == GMNODE_PLINE_MIDPOINT || picture.type(i) == GMNODE_PLINE_ENDPOINT;
    }
    leaveModelForReader(picture, "generated_selfhidden_boxes", {{"LINE", segments}});
}

TEST(GmGenerate, ModelWithoutSolidsGivesItsPlainPicture)
{
    TestModel src;
    const gm_point a{0, 0, 0}, b{3, 1, 0}, c{1, 4, 2}, up{0, 0, 1};
    gm_line(&src.m, 1, &a, &b);
    gm_line(&src.m, 2, &b, &c);
    gm_circle(&src.m, 3, &c, &up, 1.5);
    gm_text(&src.m, &a, &kX, 1, 0, "Label");
    // One slanting view and one straight down, so that the round trip through hiding is tried with
    // two different eyes.
    for (const gm_point& dir : {gm_point{-1, -0.7, -0.6}, gm_point{0, 0, -1}}) {
        const gm_eyeinfo eye = eyeLooking(dir);
        TestModel plain, hidden;
        ASSERT_EQ(0, gm_model_create_edgepic(&src.m, &eye, &plain.m, 0));
        ASSERT_EQ(0, gm_model_create_selfhided_edgepic(&src.m, &eye, &hidden.m, 0, 98));
        ASSERT_EQ(plain.m.count, hidden.m.count);
        for (int i = 0; i < plain.m.count; ++i) {
            EXPECT_EQ(plain.type(i), hidden.type(i));
            EXPECT_EQ(plain.pen(i), hidden.pen(i));
            // A text buffer node holds characters, so reading it as a point would compare
            // nonsense.
            if (plain.type(i) != GMNODE_TXT_BUF) {
                EXPECT_TRUE(pointNear(plain.pointAt(i), hidden.pointAt(i), 1e-9)) << i;
            }
        }
    }
    TestModel empty, picture;
    const gm_eyeinfo eye = eyeLooking({0, 0, -1});
    EXPECT_EQ(0, gm_model_create_selfhided_edgepic(&empty.m, &eye, &picture.m, 0, 98));
    EXPECT_EQ(0, picture.m.count);
}

TEST(GmGenerate, MemoryRunningOutLeavesTheTargetsAsTheyWere)
{
    // Large enough that the targets grow more than once; the self-hidden pictures take small ones.
    TestModel src, large, stack;
    buildStack(stack);
    const gm_eyeinfo stackEye = eyeLooking(kStackView);
    buildMixed(src);
    addBox(src, {0, 3, 0}, 1, 1, 1, 7);
    buildMixed(large);
    // The added boxes make the results long enough for several growths, each of which is a
    // separate place to fail.
    for (int k = 0; k < 30; ++k) {
        addBox(large, {3.0 * k, 10, 0}, 1, 1, 1, 7);
    }
    const gm_eyeinfo eye = eyeLooking({-1, -0.7, -0.6});
    struct Generator {
        const char* name;
        // Takes the target and the shadow. Generators without a shadow ignore the second, which
        // then keeps its line and still passes the comparisons.
        std::function<int(gm_model*, gm_model*)> run;
    };
    const Generator generators[] = {
        {"faces", [&](gm_model* t, gm_model*) { return gm_model_create_facemodel(&large.m, t, 0x03); }},
        {"meshes", [&](gm_model* t, gm_model*) { return gm_model_create_meshmodel(&large.m, t, 0); }},
        {"surfaces", [&](gm_model* t, gm_model*) { return gm_model_create_surfacemodel(&large.m, t, 0); }},
        {"dxf", [&](gm_model* t, gm_model*) { return gm_model_create_dxfmodel(&large.m, t, 0x200); }},
        {"edges", [&](gm_model* t, gm_model* s) { return gm_model_create_edgepic_and_shadow(&large.m, &eye, t, s, 1); }},
        {"self-hidden",
         [&](gm_model* t, gm_model* s) { return gm_model_create_selfhided_edgepic_and_shadow(&src.m, &eye, t, s, 0, 98); }},
        {"self-hidden, dashed from the second object",
         [&](gm_model* t, gm_model* s) { return gm_model_create_selfhided_edgepic_and_shadow(&stack.m, &stackEye, t, s, 0, -1); }},
    };
    // Every growth of a node block in turn fails: the generator then fails with its targets as they
    // were, and once the failure is asked for past the last growth the whole result is there.
    for (const Generator& g : generators) {
        // An undisturbed run gives the result that the last round below has to reach.
        TestModel wantTarget, wantShadow;
        fillWithLine(wantTarget);
        fillWithLine(wantShadow);
        ASSERT_EQ(0, g.run(&wantTarget.m, &wantShadow.m)) << g.name;
        int failures = 0;
        // There is no upper limit: n rises until the generator finishes without reaching growth n.
        // The ASSERT on the return code ends the loop if a failure is not reported.
        for (int n = 1;; ++n) {
            TestModel target, shadow;
            fillWithLine(target);
            fillWithLine(shadow);
            const std::vector<std::string> before = snapshot(target);
            // Set only after both targets are filled and the snapshot is taken, so the count
            // starts with the generator's own growths.
            gm_debug_fail_allocation(n);
            const int rc = g.run(&target.m, &shadow.m);
            // A value above 0 means that the requested failure was still waiting, so the run had
            // fewer than n growths and must have succeeded. Asking with 0 also ends the request
            // before the next round fills its models.
            if (gm_debug_fail_allocation(0) > 0) {
                ASSERT_EQ(0, rc) << g.name;
                EXPECT_EQ(snapshot(wantTarget), snapshot(target)) << g.name;
                EXPECT_EQ(snapshot(wantShadow), snapshot(shadow)) << g.name;
                break;
            }
            ++failures;
            // Running out of memory is told apart from a damaged model, which gives -1.
            ASSERT_EQ(-2, rc) << g.name << " failing at growth " << n;
            EXPECT_EQ(before, snapshot(target)) << g.name << " failing at growth " << n;
            EXPECT_EQ(before, snapshot(shadow)) << g.name << " failing at growth " << n;
        }
        // Without a single failure the loop would have tested only the undisturbed case.
        EXPECT_GT(failures, 0) << g.name;
    }
}
