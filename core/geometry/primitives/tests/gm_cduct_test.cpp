// The circular duct: its builder, and its face, mesh, surface, edge-picture, count and scale handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// Checks the duct by building its three-node run, passing it to one handler at a time and
// comparing the nodes written with expected counts, pens and positions. addDuct supplies the
// common source, whose back end lies at x = -3 and front end at x = 3, and ductPicture turns it
// into counts of drawn elements and hiding faces. The counting functions are held against the
// models they predict. Handlers and counters advance the index past the run, so it is reset to 0
// before the run is read again. Results are 0 for success, -1 for refused input or a cut run and
// -2 when the output cannot grow.
constexpr uint16_t kPen = 3;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// A duct of diameter 2 and length 6 along X about the origin.
void addDuct(TestModel& m, uint16_t flags)
{
    // The radius is 1, so on the mantle y and z of a point are also its unit normal; several
    // checks below depend on that.
    ASSERT_EQ(0, gm_cduct(&m.m, &kOrigin, &kX, 2, 6, kPen, flags));
}

// Returns counts only, as its models end with the call. Tests that need coordinates run the
// handler themselves.
PictureCounts ductPicture(uint16_t flags, gm_point look, int generatorFlags = 0)
{
    TestModel src, edges, shadow;
    addDuct(src, flags);
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    EXPECT_EQ(0, gm_cduct_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, GM_2PI / 16, generatorFlags));
    // The index must have passed the three nodes of the run.
    EXPECT_EQ(3, index);
    return countPicture(edges, shadow);
}

} // namespace

TEST(GmCduct, BuilderStoresAUnitAxisAndRefusesDegenerateInput)
{
    TestModel m;
    const gm_point d{0, 0, 4};
    // The axis has length 4 and must come back as exactly the unit Z direction.
    ASSERT_EQ(0, gm_cduct(&m.m, &kOrigin, &d, 2, 6, kPen, 0x35));
    ASSERT_EQ(3, m.m.count);
    EXPECT_EQ(GMNODE_CDUCT_P, m.type(0));
    EXPECT_EQ(kPen, m.pen(0));
    EXPECT_EQ(GMNODE_CDUCT_DIR, m.type(1));
    // The flags travel as the pen of the direction node, while the drawing pen sits on the first
    // node.
    EXPECT_EQ(0x35, m.pen(1));
    EXPECT_TRUE(pointExact(m.pointAt(1), kZ));
    EXPECT_EQ(GMNODE_CDUCT_DL, m.type(2));
    // Diameter and length share one point, and its third coordinate stays 0.
    EXPECT_TRUE(pointExact(m.pointAt(2), {2, 6, 0}));

    // Sizes of exactly the tolerance are accepted and half of it is refused, which fixes the
    // comparison at the boundary.
    const double tol = gm_equpoint_tolerance();
    const gm_point zero{0, 0, 0}, nanDir{std::nan(""), 0, 1}, infCentre{INFINITY, 0, 0};
    struct Case {
        const char* what;
        gm_point centre, dir;
        double diameter, length;
        int result;
    };
    const Case cases[] = {
        {"diameter below the tolerance", kOrigin, kX, tol / 2, 1, -1},
        {"length below the tolerance", kOrigin, kX, 1, tol / 2, -1},
        {"sizes equal to the tolerance", kOrigin, kX, tol, tol, 0},
        {"diameter not a number", kOrigin, kX, std::nan(""), 1, -1},
        {"infinite length", kOrigin, kX, 1, INFINITY, -1},
        {"zero axis", kOrigin, zero, 1, 1, -1},
        {"axis not a number", kOrigin, nanDir, 1, 1, -1},
        {"infinite centre", infCentre, kX, 1, 1, -1},
    };
    for (const Case& c : cases) {
        TestModel one;
        EXPECT_EQ(c.result, gm_cduct(&one.m, &c.centre, &c.dir, c.diameter, c.length, 1, 0)) << c.what;
        // A refused call must append nothing, not even the first node.
        EXPECT_EQ(c.result == 0 ? 3 : 0, one.m.count) << c.what;
    }
    FullModel full;
    EXPECT_EQ(-2, gm_cduct(&full.m, &kOrigin, &kX, 1, 1, 1, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmCduct, ModelsMatchTheirCountsUnderEveryCapAndEdgeFlag)
{
    // Bits 0x01 and 0x02 suppress the back and front end edges, and 0x10 and 0x20 add the back and
    // front caps. The list mixes them because caps change the node counts and edge flags must not
    // upset them.
    for (uint16_t flags : {0, 0x03, 0x10, 0x20, 0x30, 0x33}) {
        for (int n : {16, 24}) {
            SCOPED_TRACE("flags " + std::to_string(flags) + " n " + std::to_string(n));
            // Fresh models for every combination keep a model's count equal to the output of a
            // single handler call.
            TestModel src, faces, mesh, surface;
            addDuct(src, flags);
            int index = 0;
            ASSERT_EQ(0, gm_cduct_to_facemodel(&src.m, &index, &faces.m, n));
            index = 0;
            // The counter has to agree with what the handler really wrote, for the same flags and
            // the same n.
            EXPECT_EQ(faces.m.count, gm_cduct_count_face_nodes(&src.m, &index, n));
            EXPECT_EQ(3, index);
            index = 0;
            ASSERT_EQ(0, gm_cduct_to_meshmodel(&src.m, &index, &mesh.m, n, 0));
            index = 0;
            EXPECT_EQ(mesh.m.count, gm_cduct_count_mesh_nodes(&src.m, &index, n));
            index = 0;
            ASSERT_EQ(0, gm_cduct_to_surfacemodel(&src.m, &index, &surface.m, n));
            index = 0;
            EXPECT_EQ(surface.m.count, gm_cduct_count_surface_nodes(&src.m, &index, n));
        }
    }
    // A closed cylinder is 10 n face nodes.
    TestModel closed, faces;
    addDuct(closed, 0x30);
    int index = 0;
    ASSERT_EQ(0, gm_cduct_to_facemodel(&closed.m, &index, &faces.m, 16));
    // The mantle takes 4 n = 64 nodes in quads, and the two caps together take the remaining 6 n =
    // 96.
    EXPECT_EQ(160, faces.m.count);
}

TEST(GmCduct, FaceModelPutsTheEndPensOnTheEndEdges)
{
    for (uint16_t flags : {0, 0x01, 0x02, 0x03}) {
        TestModel src, faces;
        addDuct(src, flags);
        int index = 0;
        ASSERT_EQ(0, gm_cduct_to_facemodel(&src.m, &index, &faces.m, 16));
        ASSERT_EQ(64, faces.m.count);
        for (int i = 0; i < faces.m.count; ++i) {
            // Finds the next corner of the same quad: the fourth corner wraps back to the first,
            // so i = 7 pairs with 4. The pen of p belongs to the edge from p to q.
            const gm_point p = faces.pointAt(i), q = faces.pointAt(i % 4 == 3 ? i - 3 : i + 1);
            // Every corner lies on the mantle.
            EXPECT_NEAR(1, std::hypot(p.y, p.z), 1e-12);
            const uint16_t pen = faces.pen(i);
            // Exact comparison is enough, because corners of one end are expected to share the
            // same x and those of different ends are 6 apart.
            if (p.x != q.x) {
                EXPECT_EQ(96, pen); // along the mantle
            } else if (p.x < 0) {
                EXPECT_EQ((flags & 0x01) ? 99 : kPen, pen);
            } else {
                EXPECT_EQ((flags & 0x02) ? 99 : kPen, pen);
            }
        }
    }
}

TEST(GmCduct, MeshAndSurfaceModels)
{
    TestModel src, mesh, surface;
    // 0x31 asks for both caps and suppresses the back edge only, so the two caps must come out
    // with different flags.
    addDuct(src, 0x31);
    int index = 0;
    ASSERT_EQ(0, gm_cduct_to_meshmodel(&src.m, &index, &mesh.m, 16, 0x1000));
    // Three meshes of two rows by 16 points. The closing point is not repeated, unlike in the
    // collar's mesh with its 17 points per row.
    ASSERT_EQ(3 * 32, mesh.m.count);
    // The mantle with its back edge hidden, then the two caps with only their rims.
    EXPECT_EQ(0x20 | 0x40 | 0x01, mesh.pen(3));
    // The back cap carries 0x04 in addition because its rim is the suppressed back edge; the front
    // cap lacks that bit.
    EXPECT_EQ(0x20 | 0x40 | 0x01 | 0x04 | 0x18, mesh.pen(32 + 3));
    EXPECT_EQ(0x20 | 0x40 | 0x01 | 0x18, mesh.pen(64 + 3));
    // A cap's first row sits at the centre of its end, so the second row is the rim.
    EXPECT_TRUE(pointNear(mesh.pointAt(32), {-3, 0, 0}));
    index = 0;
    ASSERT_EQ(0, gm_cduct_to_surfacemodel(&src.m, &index, &surface.m, 16));
    // The mantle has a head and 32 pairs of normal and point, 65 nodes. A cap has a head, one
    // normal and 17 more nodes, 19 in all.
    ASSERT_EQ(65 + 19 + 19, surface.m.count);
    // The head of the mantle stores its grid size, 2 rows by 16 columns.
    EXPECT_TRUE(pointExact(surface.pointAt(0), {2, 16, 0}));
    for (int k = 0; k < 32; ++k) {
        const gm_point n = surface.pointAt(1 + 2 * k), p = surface.pointAt(2 + 2 * k);
        // The front ring is written before the back ring.
        EXPECT_EQ(k < 16 ? 3.0 : -3.0, p.x);
        EXPECT_TRUE(pointNear(n, {0, p.y, p.z}));
    }
    EXPECT_EQ(6, surface.pen(65));
    // The cap normals point out of the duct, towards -X at the back and +X at the front.
    EXPECT_TRUE(pointNear(surface.pointAt(66), {-1, 0, 0}));
    EXPECT_TRUE(pointNear(surface.pointAt(65 + 19 + 1), {1, 0, 0}));
}

TEST(GmCduct, ViewAlongTheAxisDrawsTheNearCircleAndOneDisc)
{
    struct Case {
        const char* what;
        uint16_t flags;
        gm_point look;
        int circles, hidingFaces;
        // With fine hiding an open near end lets the eye see into the duct, so the disc moves to
        // the far cap at x = -3, or vanishes when that end is open too.
        double discX; // where the disc lies
    };
    const Case cases[] = {
        {"from the front end", 0, {-1, 0, 0}, 1, 1, 3},
        {"from the back end", 0, {1, 0, 0}, 1, 1, -3},
        {"near end not drawn", 0x02, {-1, 0, 0}, 0, 1, 3},
        {"fine hiding, open near end, capped far end", 0x110, {-1, 0, 0}, 1, 1, -3},
        {"fine hiding, both ends open", 0x100, {-1, 0, 0}, 1, 0, 0},
        {"fine hiding, capped near end", 0x120, {-1, 0, 0}, 1, 1, 3},
    };
    for (const Case& c : cases) {
        // Built here rather than through ductPicture because the disc's position has to be read
        // from the shadow model.
        TestModel src, edges, shadow;
        addDuct(src, c.flags);
        const gm_eyeinfo eye = eyeLookingAlong(c.look);
        int index = 0;
        ASSERT_EQ(0, gm_cduct_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, GM_2PI / 16, 0));
        const PictureCounts pic = countPicture(edges, shadow);
        EXPECT_EQ(c.circles, pic.of(GMNODE_CIRCLE_CENTER, kPen)) << c.what;
        // The total equals the circle count, so no silhouette lines or second circle may slip in.
        EXPECT_EQ(c.circles, pic.total()) << c.what;
        // Stops the test on a wrong count before the first hiding face is read.
        ASSERT_EQ(c.hidingFaces, static_cast<int>(pic.hideKinds.size())) << c.what;
        if (c.hidingFaces) {
            EXPECT_EQ(10, pic.hideKinds[0]) << c.what;
            EXPECT_DOUBLE_EQ(c.discX, shadow.pointAt(0).x) << c.what;
        }
    }
}

TEST(GmCduct, SideAndObliqueViews)
{
    // From the side both ends are half arcs beside the two silhouette lines; the outline is one face.
    const PictureCounts side = ductPicture(0, {0, -1, 0});
    EXPECT_EQ(2, side.of(GMNODE_PLINE_STARTPOINT, kPen));
    EXPECT_EQ(2, side.of(GMNODE_ARC_CENTER, kPen));
    EXPECT_EQ(4, side.total());
    // A single hiding face of kind 0 covers the whole side view; the end discs are seen edge-on
    // and add none.
    EXPECT_EQ(std::vector<uint16_t>{0}, side.hideKinds);

    // Obliquely from the front: the near (front) end is a full circle, the far end its visible half, and
    // the far half dashed only with hidden edges asked for.
    const gm_point fromFront{-1, -0.6, -0.4};
    const PictureCounts oblique = ductPicture(0, fromFront);
    EXPECT_EQ(1, oblique.of(GMNODE_CIRCLE_CENTER, kPen));
    EXPECT_EQ(1, oblique.of(GMNODE_ARC_CENTER, kPen));
    EXPECT_EQ(0, oblique.of(GMNODE_ARC_CENTER, 98));
    // The outline comes first, and the last entry, kind 2, is the near end's half-disc that
    // disappears for a joined end below.
    EXPECT_EQ((std::vector<uint16_t>{0, 1 | 2, 2}), oblique.hideKinds);
    const PictureCounts dashed = ductPicture(0, fromFront, 0x01);
    EXPECT_EQ(1, dashed.of(GMNODE_ARC_CENTER, 98));

    // A joined near end is drawn as its visible half and gives no half-disc.
    const PictureCounts joined = ductPicture(0x08, fromFront, 0x01);
    EXPECT_EQ(0, joined.of(GMNODE_CIRCLE_CENTER, kPen));
    EXPECT_EQ(2, joined.of(GMNODE_ARC_CENTER, kPen));
    // Both ends now have a dashed far half: the far end as before and the joined near end too.
    EXPECT_EQ(2, joined.of(GMNODE_ARC_CENTER, 98));
    EXPECT_EQ((std::vector<uint16_t>{0, 1 | 2}), joined.hideKinds);

    // Seen from the back end side the flags of the two ends change roles.
    const gm_point fromBack{1, -0.6, -0.4};
    // 0x04 does for the back end what 0x08 does for the front, and this eye is the mirror image in
    // x, so the picture must match the joined one above.
    const PictureCounts back = ductPicture(0x04, fromBack, 0x01);
    EXPECT_EQ(joined.elements, back.elements);
    EXPECT_EQ(joined.hideKinds, back.hideKinds);
    const PictureCounts frontHidden = ductPicture(0x02, fromFront);
    const PictureCounts backHidden = ductPicture(0x01, fromBack);
    EXPECT_EQ(0, frontHidden.of(GMNODE_CIRCLE_CENTER, kPen));
    // Suppressing the near edge takes 0x02 from the front and 0x01 from the back, with equal
    // results.
    EXPECT_EQ(frontHidden.elements, backHidden.elements);
}

TEST(GmCduct, FineHidingWritesOneFacePerFacet)
{
    // 0x120 combines fine hiding (0x100) with the front cap (0x20), the end nearest to this eye.
    const PictureCounts oblique = ductPicture(0x120, {-1, -0.6, -0.4});
    ASSERT_EQ(17u, oblique.hideKinds.size()); // 16 facets and the near cap
    for (size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(4, oblique.hideVertices[k]);
    }
    // The cap follows the facets as one polygon with a vertex per facet.
    EXPECT_EQ(16, oblique.hideVertices[16]);
    const PictureCounts side = ductPicture(0x100, {0, -1, 0});
    EXPECT_EQ(8u, side.hideKinds.size()); // the front half of the mantle
}

TEST(GmCduct, ScaleFollowsTheAxisAndTheNormals)
{
    struct Case {
        gm_point dir;
        double sx, sy, sz;
        double diameter, length;
    };
    // The length takes the factor along the axis: 6 * 3 = 18 for the first case. Where the two
    // factors across the axis differ, the expected diameter follows the smaller one: for Y with
    // 0.5 and 2 it is 2 * 0.5 = 1, which keeps the duct round.
    const Case cases[] = {{kZ, 1, 1, 3, 2, 18}, {kX, 1, 1, 3, 2, 6}, {kX, 2, 1, 1, 2, 12}, {kY, 0.5, 1, 2, 1, 6}};
    for (const Case& c : cases) {
        TestModel m;
        // A centre of (1, 1, 1) scales to the three factors themselves, so a mixed-up coordinate
        // shows at once.
        const gm_point centre{1, 1, 1};
        ASSERT_EQ(0, gm_cduct(&m.m, &centre, &c.dir, 2, 6, kPen, 0));
        const gm_cs cs = diagonalCs(c.sx, c.sy, c.sz);
        int index = 0;
        ASSERT_EQ(0, gm_cduct_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(3, index);
        EXPECT_NEAR(c.diameter, m.pointAt(2).x, 1e-12);
        EXPECT_NEAR(c.length, m.pointAt(2).y, 1e-12);
        EXPECT_TRUE(pointNear(m.pointAt(1), c.dir));
        EXPECT_TRUE(pointNear(m.pointAt(0), {c.sx, c.sy, c.sz}));
    }
}

TEST(GmCduct, HandlersPassOverACutRunAndReportMemoryThatRunsOut)
{
    TestModel cut, out;
    addDuct(cut, 0x30);
    // Deletes the size node, leaving a run with a start and a direction but no diameter or length.
    gm_model_delete_node(&cut.m, 2);
    const gm_eyeinfo eye = eyeLookingAlong({-1, -1, -1});
    int index = 0;
    EXPECT_EQ(-1, gm_cduct_to_meshmodel(&cut.m, &index, &out.m, 16, 0));
    // The index steps over three nodes although two remain, so walking a damaged model makes
    // progress.
    EXPECT_EQ(3, index);
    index = 0;
    EXPECT_EQ(-1, gm_cduct_to_edgepic(&cut.m, &index, &eye, &out.m, &out.m, 16, 0.3, 1));
    index = 0;
    // A counter answers a cut run with 0 nodes instead of an error code, matching the nothing that
    // the handlers write.
    EXPECT_EQ(0, gm_cduct_count_surface_nodes(&cut.m, &index, 16));
    EXPECT_EQ(0, out.m.count);

    TestModel src;
    addDuct(src, 0x30);
    FullModel full;
    index = 0;
    EXPECT_EQ(-2, gm_cduct_to_facemodel(&src.m, &index, &full.m, 16));
    index = 0;
    EXPECT_EQ(-2, gm_cduct_to_surfacemodel(&src.m, &index, &full.m, 16));
    index = 0;
    // No edge model is given, so the failure must come from writing the hiding faces.
    EXPECT_EQ(-2, gm_cduct_to_edgepic(&src.m, &index, &eye, nullptr, &full.m, 16, 0.3, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmCduct, PicturesFromSixEyes)
{
    TestModel src;
    // One joined end, one capped end and the axis flag put features into the pictures that the
    // plain duct of most tests lacks.
    addDuct(src, GM_CDUCT_BACK_JOINED | GM_CDUCT_FRONT_CAP | GM_CDUCT_AXIS);
    checkPictures(src, "cduct",
                  {{"axis", {-1, 0, 0}}, {"side", {0, 1, 0}}, {"top", {0, 0, -1}}, {"front", {-1, -0.6, -0.4}},
                   {"back", {1, -0.6, -0.4}}, {"steep", {-0.3, -0.2, -1}}},
                  0x01);
}
