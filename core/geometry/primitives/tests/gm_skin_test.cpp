// Skins through profiles: the builder, reading, preparation (matching, refinement, degenerate
// profiles), the round skin, and the face, mesh, surface and count handlers and the generators.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/primitives/gm_skin.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/primitives/tests/gm_skin_fixture.h"
#include "geometry/tests_common/gm_test_faces.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Builds skins node by node in a test model and checks them in two ways. The stepwise way reads a
// skin into a record with ReadSkin, prepares it so that its profiles agree in point count, and for
// round skins then inserts further profiles; these steps run in that order and change the same
// record. The other way hands the source model to a handler or generator, which appends faces,
// meshes or surfaces to a second model. Handlers start at the node that index names and move it
// past the skin, so tests set it to 0 before another call on the same model.
constexpr uint16_t kSkinPen = 3;

// Two closed squares of side 10, the second 20 above the first.
void addSquareSkin(TestModel& m, uint16_t flags)
{
    // The header goes in first because reading expects the announced number of profiles, here 2,
    // in the nodes right behind it. A failing ASSERT leaves just this helper, and the calling test
    // goes on.
    ASSERT_EQ(0, gm_skin(&m.m, 2, 0, kSkinPen, flags));
    addPolyline(m, squarePoints(0, 0, 0, 10), 1);
    addPolyline(m, squarePoints(0, 0, 20, 10), 2);
}

} // namespace

TEST(GmSkin, BuilderCapsThePointCountAndReportsAFailedAppend)
{
    TestModel m;
    // One node holds the whole header: the flags 0x120 in its pen, the 3 profiles in x, the skin
    // pen 5 in y and the point count in z, where 40000 becomes 32000.
    ASSERT_EQ(0, gm_skin(&m.m, 3, 40000, 5, 0x120));
    ASSERT_EQ(1, m.m.count);
    EXPECT_EQ(GMNODE_SKIN_HEADER, m.type(0));
    EXPECT_EQ(0x120, m.pen(0));
    EXPECT_TRUE(pointExact(m.pointAt(0), {3, 5, 32000}));
    ASSERT_EQ(0, gm_skin(&m.m, 2, -4, 1, 0));
    EXPECT_EQ(-4, m.pointAt(1).z); // negative counts stay, reading takes them as 0
    // Running out of memory is no success.
    FullModel full;
    // The failed append shows as -2, and the unchanged node count proves that no part of the
    // header was written.
    EXPECT_EQ(-2, gm_skin(&full.m, 2, 0, 1, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmSkin, MalformedSkinsFailToRead)
{
    struct Case {
        const char* what;
        double profiles;
        int profilesAppended;
        // A sound model here has 6 nodes, the header and the 5 points of a square. Dropping 5
        // leaves the header alone, dropping 4 leaves the header and a start point, and dropping 1
        // takes away the end point.
        int dropTail; // nodes removed from the end
        int result;
    };
    const Case cases[] = {
        {"no profiles (x below 0.9)", 0.85, 1, 0, -1},
        {"a sound skin", 1, 1, 0, 0},
        {"header at the last node", 1, 1, 5, -1},
        {"header at the second-to-last node", 1, 1, 4, -1},
        {"a profile cut by the model's end", 1, 1, 1, -1},
        {"fewer profiles than announced", 2, 1, 0, -1},
    };
    for (const Case& c : cases) {
        TestModel m;
        const gm_point header{c.profiles, 1, 0};
        // The header is written as a raw node so that x can hold a fraction such as 0.85, or
        // announce 2 profiles while one follows.
        gm_model_append_node3(&m.m, GMNODE_SKIN_HEADER, 0, &header);
        for (int k = 0; k < c.profilesAppended; ++k) {
            addPolyline(m, squarePoints(0, 0, k, 10), 1);
        }
        // Cutting must come before ReadSkin, whose constructor reads at once. Lowering the count
        // does not erase the nodes behind it, so the reader has to stop at the count and not at a
        // node type.
        m.m.count -= c.dropTail;
        // The record is released at the end of the pass even when reading failed, so
        // gm_skin_release must cope with a partly filled record.
        ReadSkin skin(m);
        EXPECT_EQ(c.result, skin.rc) << c.what;
    }
    TestModel wrong; // a node that starts no profile
    ASSERT_EQ(0, gm_skin(&wrong.m, 1, 0, 1, 0));
    const gm_point p{0, 0, 0};
    gm_model_append_node3(&wrong.m, GMNODE_PFACE_STARTPOINT, 1, &p);
    gm_model_append_node3(&wrong.m, GMNODE_PFACE_ENDPOINT, 1, &p);
    ReadSkin skin(wrong);
    EXPECT_EQ(-1, skin.rc);
    int index = 0;
    TestModel faces;
    EXPECT_EQ(-1, gm_skin_to_facemodel(&wrong.m, &index, &faces.m, 16, 0));
    EXPECT_EQ(0, faces.m.count);
    index = 0;
    // The counter still gives 10 for a skin that cannot be read, so its result does not tell a
    // caller that the skin is malformed.
    EXPECT_EQ(10, gm_skin_count_face_nodes(&wrong.m, &index, 16, 0));
}

TEST(GmSkin, TwoClosedSquaresGiveFourQuadrilaterals)
{
    TestModel src, faces;
    addSquareSkin(src, 0);
    ReadSkin skin(src);
    ASSERT_EQ(0, skin.rc);
    EXPECT_EQ(0, gm_skin_prepare(&skin.info));
    // The closed square repeats its first point, which makes 5 points for 4 sides. One row between
    // two profiles therefore has 5 - 1 = 4 faces.
    EXPECT_EQ(5u, skin.info.pointCount);
    EXPECT_TRUE(skin.info.hasClosedProfile);

    int index = 0;
    ASSERT_EQ(0, gm_skin_to_facemodel(&src.m, &index, &faces.m, 16, 0));
    // The handler has consumed the header and both profiles, 1 + 2 * 5 = 11 nodes, so a caller can
    // continue with whatever follows the skin.
    EXPECT_EQ(src.m.count, index);
    const std::vector<TestFace> f = facesOf(faces);
    ASSERT_EQ(4u, f.size());
    for (const TestFace& face : f) {
        ASSERT_EQ(4u, face.corners.size());
        // A[j + 1], A[j], B[j], B[j + 1]: the first edge is the lower square's, the third the upper one's.
        EXPECT_EQ(1, face.pens[0]);
        EXPECT_EQ(kSkinPen, face.pens[1]);
        EXPECT_EQ(2, face.pens[2]);
        EXPECT_EQ(kSkinPen, face.pens[3]);
    }
    // The seam at index 4 repeats the seam at index 0.
    EXPECT_TRUE(pointExact(f[0].corners[1], f[3].corners[0]));
    EXPECT_TRUE(pointExact(f[0].corners[2], f[3].corners[3]));
    index = 0;
    // Four faces of four corners take 16 nodes, so the count is exact for this skin.
    EXPECT_EQ(16, gm_skin_count_face_nodes(&src.m, &index, 16, 0));
}

TEST(GmSkin, AShorterProfileIsMatchedWithEvenlySpacedInsertedPoints)
{
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 2, 0, kSkinPen, 0));
    addPolyline(src, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {6, 0, 0}}, 1);
    addPolyline(src, {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}, {4, 0, 5}, {5, 0, 5}, {6, 0, 5}}, 2);
    ReadSkin skin(src);
    ASSERT_EQ(0, skin.rc);
    ASSERT_EQ(0, gm_skin_prepare(&skin.info));
    // The longer profile sets the common count. The shorter one grows in place from 4 to 7 points:
    // the gap from x = 2 to x = 6 is cut into four steps of 1, giving 3, 4 and 5. Mark 4 tells
    // these inserted points from the given ones, which keep mark 1.
    EXPECT_EQ(7u, skin.info.pointCount);
    const gm_skinprofile* p = skin.profile(0);
    ASSERT_EQ(7, p->count);
    // Points 0, 1, 2 and 3 found the partners 0, 1, 2 and 6: three points fill the gap between 2 and 6.
    const uint8_t marks[] = {1, 1, 1, 4, 4, 4, 1};
    for (int j = 0; j < 7; ++j) {
        EXPECT_TRUE(pointNear(p->points[j], {static_cast<double>(j), 0, 0})) << j;
        EXPECT_EQ(marks[j], p->marks[j]) << j;
    }
}

TEST(GmSkin, RefinementSplitsTheLongestSegmentFirst)
{
    gm_skinprofile* p = gm_skinprofile_create();
    ASSERT_NE(nullptr, p);
    for (const gm_point& q : std::vector<gm_point>{{0, 0, 0}, {4, 0, 0}, {5, 0, 0}}) {
        ASSERT_EQ(0, gm_skinprofile_add_point(p, &q, 1));
    }
    // The 5 is the total wanted, not the number to add, so two points are inserted. Halving
    // whichever segment is longest at the time (length 4, then 2) leaves the segment from 4 to 5
    // whole, and the spacing ends up uneven.
    ASSERT_EQ(0, gm_skinprofile_refine(p, 5));
    const double xs[] = {0, 1, 2, 4, 5}; // 0-4 split at 2, then 0-2 at 1 (the first of equal lengths)
    ASSERT_EQ(5, p->count);
    for (int j = 0; j < 5; ++j) {
        EXPECT_DOUBLE_EQ(xs[j], p->points[j].x) << j;
    }
    // This profile belongs to no skin record, so no ReadSkin releases it and the test has to free
    // it.
    gm_skinprofile_free(p, 1);
}

TEST(GmSkin, ADegenerateProfileFailsPreparation)
{
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 2, 0, kSkinPen, 0));
    addPolyline(src, squarePoints(0, 0, 0, 10), 1);
    addPolyline(src, {{1, 1, 5}, {1 + 4e-6, 1, 5}, {1, 1 + 4e-6, 5}}, 2);
    ReadSkin skin(src);
    // Reading accepts the tiny profile, whose points lie less than 6e-6 apart. The collapse is
    // noticed in preparation, and the face handler below passes that failure on without writing a
    // node.
    ASSERT_EQ(0, skin.rc);
    EXPECT_EQ(-1, gm_skin_prepare(&skin.info));
    TestModel faces;
    int index = 0;
    EXPECT_EQ(-1, gm_skin_to_facemodel(&src.m, &index, &faces.m, 16, 0));
    EXPECT_EQ(0, faces.m.count);
}

TEST(GmSkin, AClosedSkinOfThreeProfilesWritesThreeRowsAndAMeshOfFour)
{
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 3, 0, kSkinPen, GM_SKIN_CLOSED));
    addPolyline(src, {{0, 0, 0}, {10, 0, 0}}, 1);
    addPolyline(src, {{0, 10, 0}, {10, 10, 0}}, 1);
    addPolyline(src, {{0, 5, 10}, {10, 5, 10}}, 1);
    TestModel faces;
    int index = 0;
    ASSERT_EQ(0, gm_skin_to_facemodel(&src.m, &index, &faces.m, 16, 0));
    // Two points per profile give one face per row, and the rows run from profile 1 to 2, 2 to 3
    // and 3 back to 1.
    EXPECT_EQ(3u, facesOf(faces).size());

    ReadSkin skin(src);
    ASSERT_EQ(0, skin.rc);
    TestModel mesh;
    // The mesh is emitted straight after reading, without preparation; the three profiles already
    // have two points each. Four rows of two points make the 8 nodes, with the sizes and flags
    // carried in the pens of the nodes after the first.
    ASSERT_EQ(0, gm_skin_emit_mesh(&skin.info, &mesh.m));
    ASSERT_EQ(8, mesh.m.count);
    EXPECT_EQ(4, mesh.pen(1)); // M rows: the first profile again closes the skin
    EXPECT_EQ(2, mesh.pen(2)); // N points
    EXPECT_EQ(0x04, mesh.pen(3) & 0x04);
    // Node 6 is row 3 times 2 points, the start of the fourth row, and has to equal the very first
    // point or the skin would not close.
    EXPECT_TRUE(pointExact(mesh.pointAt(6), mesh.pointAt(0)));
}

TEST(GmSkin, ARoundSkinThroughThreeHalfCirclesStaysOnTheSphere)
{
    // Three half circles of the zone of a sphere of radius 10 about the origin.
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 3, 0, kSkinPen, GM_SKIN_ROUND));
    for (double z : {-6.0, 0.0, 6.0}) {
        // The radii are 8, 10 and 8, so the given profiles lie on the sphere and a circle through
        // three matching points stays on it.
        const double r = std::sqrt(100 - z * z);
        addArc(src, {0, 0, z}, {0, 0, 1}, {r, 0, 0}, 0, kTwoPi / 2, 1);
    }
    ReadSkin skin(src);
    ASSERT_EQ(0, skin.rc);
    EXPECT_TRUE(skin.info.round);
    ASSERT_EQ(0, gm_skin_prepare(&skin.info));
    // Rounding replaces the 3 given profiles by 5: 73.7 / 22.5 is about 3.3, rounded up to 4
    // steps. It follows preparation, as in the failing case of the next test.
    ASSERT_EQ(0, gm_skin_make_round(&skin.info));
    // The meridian from -6 to 6 spans 2 asin(0.6), 73.7 degrees: 5 points at 22.5 degrees.
    EXPECT_EQ(5, skin.info.profileCount);
    int profiles = 0;
    for (const gm_skinprofile* p = skin.info.firstProfile; p; p = p->next, ++profiles) {
        for (int j = 0; j < p->count; ++j) {
            const gm_point& q = p->points[j];
            EXPECT_NEAR(10, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), 1e-9) << profiles << " " << j;
        }
    }
    // Walking the chain and comparing with profileCount shows that the inserted profiles are
    // linked in and the stored count agrees.
    EXPECT_EQ(5, profiles);

    TestModel faces;
    int index = 0;
    ASSERT_EQ(0, gm_skin_to_facemodel(&src.m, &index, &faces.m, 16, 0));
    // The handler rounds the skin itself from the untouched source model: 5 profiles give 4 rows,
    // and a half circle at 22.5 degrees gives 8 faces per row.
    EXPECT_EQ(4u * 8u, facesOf(faces).size());
    for (const TestFace& f : facesOf(faces)) {
        for (const gm_point& q : f.corners) {
            EXPECT_NEAR(10, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), 1e-9);
        }
    }
}

TEST(GmSkin, ARoundSkinWhoseMiddleCircleIsMissingFails)
{
    // The middle arc's middle point lies on the line of the outer ones there.
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 3, 0, kSkinPen, GM_SKIN_ROUND));
    for (double z : {-6.0, 0.0, 6.0}) {
        // With equal radii the points at one angle stand in a straight line, for example (8, 0,
        // -6), (8, 0, 0) and (8, 0, 6), and no circle passes through them. Reading and preparation
        // still succeed; rounding is the step that reports it.
        addArc(src, {0, 0, z}, {0, 0, 1}, {8, 0, 0}, 0, kTwoPi / 2, 1);
    }
    ReadSkin skin(src);
    ASSERT_EQ(0, skin.rc);
    ASSERT_EQ(0, gm_skin_prepare(&skin.info));
    EXPECT_EQ(-1, gm_skin_make_round(&skin.info));
}

TEST(GmSkin, OneProfileAndTheClosingOfArcs)
{
    // An open curve: a fan from the midpoint of its end points, the first edge invisible with 0x01.
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 1, 0, kSkinPen, GM_SKIN_FIRST_SEAM_HIDDEN));
    const gm_point pts[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    gm_model_append_node3(&src.m, GMNODE_CURVE_STARTPOINT, 4, &pts[0]);
    gm_model_append_node3(&src.m, GMNODE_CURVE_MIDPOINT, 0, &pts[1]);
    gm_model_append_node3(&src.m, GMNODE_CURVE_MIDPOINT, 0, &pts[2]);
    gm_model_append_node3(&src.m, GMNODE_CURVE_ENDPOINT, 0, &pts[3]);
    TestModel faces;
    int index = 0;
    ASSERT_EQ(0, gm_skin_to_facemodel(&src.m, &index, &faces.m, 16, 0));
    const std::vector<TestFace> f = facesOf(faces);
    ASSERT_EQ(3u, f.size());
    // The end points (0, 0, 0) and (0, 10, 0) have their midpoint at (0, 5, 0), the corner that
    // starts the first triangle. Four curve points make three triangles. Pen 99 hides the first
    // edge from that centre, pen 4 comes from the curve, and the last edge back to the centre has
    // the skin pen.
    EXPECT_TRUE(pointExact(f[0].corners[0], {0, 5, 0}));
    EXPECT_EQ(99, f[0].pens[0]);
    EXPECT_EQ(4, f[0].pens[1]);
    EXPECT_EQ(kSkinPen, f[2].pens[2]);

    // An elliptic arc of a sweep of 6.2830 counts as closed; one of 6.27 does not.
    for (const auto& [sweep, closed] : std::vector<std::pair<double, bool>>{{6.2830, true}, {6.27, false}}) {
        TestModel arc;
        ASSERT_EQ(0, gm_skin(&arc.m, 1, 0, kSkinPen, 0));
        addArc(arc, {0, 0, 0}, {0, 0, 1}, {5, 0, 0}, 0, sweep, 1);
        ReadSkin skin(arc);
        ASSERT_EQ(0, skin.rc);
        // A full turn is about 6.28319. The first sweep falls short by some 0.0002 and the second
        // by 0.013, so the tolerance for closing lies between them.
        EXPECT_EQ(closed, skin.info.hasClosedProfile != 0) << sweep;
    }
}

TEST(GmSkin, CurvesWithArcPointsAreTessellatedWithMarks)
{
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 1, 0, kSkinPen, 0));
    const gm_point a{10, 0, 0}, through{0, 10, 0}, b{-10, 0, 0};
    gm_model_append_node3(&src.m, GMNODE_CURVE_STARTPOINT, 4, &a);
    gm_model_append_node3(&src.m, GMNODE_CURVE_ARCPOINT, 0x01, &through);
    gm_model_append_node3(&src.m, GMNODE_CURVE_ENDPOINT, 0, &b);
    ReadSkin skin(src);
    ASSERT_EQ(0, skin.rc);
    const gm_skinprofile* p = skin.profile(0);
    // A half circle at 22.5 degrees: 9 points, the arc point itself not among them.
    ASSERT_EQ(9, p->count);
    EXPECT_EQ(GM_SKIN_MARK_SMOOTH, p->marks[0]);
    EXPECT_EQ(GM_SKIN_MARK_ARC, p->marks[4]);
    EXPECT_EQ(GM_SKIN_MARK_CORNER, p->marks[8]);
    EXPECT_TRUE(pointNear(p->points[4], {0, 10, 0}));
    EXPECT_TRUE(skin.info.hasArcContent);
    // Index 1 skips the header, because this counter starts at a profile's first node. It gives 10
    // where reading produced 9 points, so the result is room enough for the profile and not its
    // exact size.
    int index = 1;
    uint8_t arcs = 0;
    EXPECT_EQ(10, gm_skinprofile_count_points(&src.m, &index, 16, kTwoPi / 16, &arcs));
    EXPECT_EQ(src.m.count, index);
    EXPECT_EQ(1, arcs);
}

TEST(GmSkin, EveryGeneratorReachesTheSkin)
{
    TestModel src;
    ASSERT_EQ(0, gm_skin(&src.m, 2, 0, kSkinPen, GM_SKIN_TRIANGLES));
    addCircle(src, 0, 5, 1);
    addCircle(src, 10, 5, 2);
    TestModel square;
    addSquareSkin(square, 0);
    for (const TestModel* m : {&src, &square}) {
        TestModel faces, mesh, surface, dxf, edges, shadow;
        ASSERT_EQ(0, gm_model_create_facemodel(&m->m, &faces.m, 0));
        ASSERT_EQ(0, gm_model_create_meshmodel(&m->m, &mesh.m, 0));
        ASSERT_EQ(0, gm_model_create_surfacemodel(&m->m, &surface.m, 0));
        ASSERT_EQ(0, gm_model_create_dxfmodel(&m->m, &dxf.m, 0));
        const gm_eyeinfo eye = eyeLookingAlong({-1, -0.6, -0.4});
        ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&m->m, &eye, &edges.m, &shadow.m, 0));
        EXPECT_GT(countType(faces, GMNODE_PFACE_STARTPOINT), 0);
        EXPECT_GT(countType(mesh, GMNODE_MESH_STARTPOINT), 0);
        EXPECT_GT(countType(surface, GMNODE_SURFACE_HEADER), 0);
        EXPECT_GT(countType(dxf, GMNODE_MESH_STARTPOINT), 0);
        EXPECT_GT(edges.m.count, 0);
        EXPECT_GT(shadow.m.count, 0);
        // The counters are upper bounds for sizing a target model, hence the comparison with less
        // or equal. A generator that wrote more nodes than its counter gives would overrun such an
        // estimate.
        EXPECT_LE(faces.m.count, gm_model_count_face_nodes(&m->m, 0, 16));
        EXPECT_LE(surface.m.count, gm_model_count_surface_nodes(&m->m, 16, 0x04));
    }
    // The circles: one mesh of 2 rows of 17 points; the surface a grid with a normal per point.
    TestModel mesh, surface;
    ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &mesh.m, 0));
    EXPECT_EQ(34, countType(mesh, GMNODE_MESH_STARTPOINT) + countType(mesh, GMNODE_MESH_MIDPOINT) +
                      countType(mesh, GMNODE_MESH_ENDPOINT));
    ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surface.m, 0));
    // One header and a pair of nodes for each of the 34 points make 1 + 2 * 34 = 69. The loop
    // starts behind the header and steps by 2, with the normal first and its point second.
    ASSERT_EQ(69, surface.m.count);
    for (int i = 1; i < surface.m.count; i += 2) {
        const gm_point n = surface.pointAt(i), p = surface.pointAt(i + 1);
        const double r = std::sqrt(p.x * p.x + p.y * p.y);
        // Across (upwards) times along (counter-clockwise): horizontal, towards the axis.
        EXPECT_NEAR(-1, n.x * p.x / r + n.y * p.y / r, 1e-9) << i;
    }
}

TEST(GmSkin, TheMeshOfACurvedSkinSplitsAtItsVisibleProfiles)
{
    struct Case {
        const char* what;
        uint16_t flags;
        std::vector<int> rows; // rows of each mesh
    };
    // Pen 99 is invisible, so the second profile stays inside a mesh, while the visible third one
    // ends a mesh and starts the next and is written in both. Open, the runs are profiles 1-2-3
    // and 3-4. Closed, the run 4-1 is added because the last and the first profile are visible
    // too.
    const Case cases[] = {
        {"open: the visible third profile ends the first run", 0, {3, 2}},
        {"closed: from the first visible profile round to it", GM_SKIN_CLOSED, {3, 2, 2}},
    };
    for (const Case& c : cases) {
        TestModel src, mesh;
        ASSERT_EQ(0, gm_skin(&src.m, 4, 0, kSkinPen, c.flags));
        const uint16_t pens[] = {1, 99, 5, 2};
        for (int k = 0; k < 4; ++k) {
            addCircle(src, 10.0 * k, 5 + k, pens[k]);
        }
        int index = 0;
        ASSERT_EQ(0, gm_skin_to_meshmodel(&src.m, &index, &mesh.m, 16)) << c.what;
        std::vector<int> rows;
        // The two nodes after a mesh's start carry its row and point counts in their pens, so the
        // loop stops early enough to read both. The 17 points are 16 segments with the first point
        // repeated at the end.
        for (int i = 0; i + 2 < mesh.m.count; ++i) {
            if (mesh.type(i) == GMNODE_MESH_STARTPOINT) {
                rows.push_back(mesh.pen(i + 1));
                EXPECT_EQ(17, mesh.pen(i + 2)) << c.what;
            }
        }
        EXPECT_EQ(c.rows, rows) << c.what;
    }
}
