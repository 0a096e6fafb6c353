// The circular collar on a duct: its builder, and its face, mesh, surface, edge-picture and scale
// handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_cc_collar.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// Checks the collar by building its five-node run in a source model, handing that run to one
// handler at a time and inspecting the nodes written to the output models. Most tests share one
// upright collar from addCollar, and collarPicture adds an eye, an edge model and a shadow model
// and reduces both to counts. A handler moves the index past the run it read, so a test sets it
// back to 0 before reading the same run again. The calls return 0 for success, -1 for refused
// input or a cut run and -2 when the output model cannot grow.
constexpr uint16_t kPen = 6;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};
constexpr double kDuctDiameter = 4;

// A collar of diameter 2 standing on a duct of diameter 4 along X, its rim at the given height.
void addCollar(TestModel& m, uint16_t flags, double rimHeight = 3, double fillet = 0.5)
{
    // The collar's axis meets the duct's at a right angle, so the foot of radius 1 lies between z
    // = sqrt(4 - 1) = 1.73 at y = 1 or -1 and z = 2 at y = 0. The rim height must stay above that.
    const gm_point rim{0, 0, rimHeight};
    // A failing ASSERT leaves only this helper, so the calling test runs on with an empty model.
    ASSERT_EQ(0, gm_cc_collar(&m.m, &kOrigin, &kX, kDuctDiameter, &rim, &kZ, 2, fillet, kPen, flags));
}

// The distance of p from the duct's axis less the duct's radius.
double offDuct(const gm_point& p)
{
    // Dropping x works only because the duct runs along X through the origin. The result is
    // positive outside the duct: a point with y = 0 and z = 3 gives 3 - 2 = 1.
    return std::hypot(p.y, p.z) - kDuctDiameter / 2;
}

// Keeps the two models beside their counts, because some tests also look up coordinates of drawn
// edges or hiding faces.
struct CollarPicture {
    PictureCounts counts;
    TestModel edges, shadow;
};

void collarPicture(CollarPicture& out, uint16_t flags, gm_point look, int generatorFlags, double rimHeight = 3,
                   double fillet = 0.5)
{
    TestModel src;
    addCollar(src, flags, rimHeight, fillet);
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    // EXPECT rather than ASSERT lets the counts be filled in even when the handler reports a
    // failure.
    EXPECT_EQ(0, gm_cc_collar_to_edgepic(&src.m, &index, &eye, &out.edges.m, &out.shadow.m, GM_2PI / 16,
                                         generatorFlags));
    EXPECT_EQ(5, index);
    out.counts = countPicture(out.edges, out.shadow);
}

} // namespace

TEST(GmCcCollar, BuilderTurnsTheBranchAwayFromTheDuctAndRefusesDegenerateInput)
{
    TestModel m;
    const gm_point rim{0, 0, 3}, down{0, 0, -2}, along{3, 0, 0};
    // Both directions are given with lengths other than 1, so the exact comparisons below also
    // show that the builder normalizes them.
    ASSERT_EQ(0, gm_cc_collar(&m.m, &kOrigin, &along, 4, &rim, &down, 2, 0.5, kPen, 0x600));
    ASSERT_EQ(5, m.m.count);
    // The first node's pen is the drawing pen and the second node's pen carries the flags; the
    // other three hold 0.
    const uint16_t types[5] = {2531, 2532, 2533, 2534, 2535}, pens[5] = {kPen, 0x600, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(types[i], m.type(i));
        EXPECT_EQ(pens[i], m.pen(i));
    }
    EXPECT_TRUE(pointExact(m.pointAt(1), kX));
    EXPECT_TRUE(pointExact(m.pointAt(3), kZ)); // given pointing into the duct, stored reversed
    // The last node packs three sizes into one point: duct diameter, collar diameter and fillet.
    EXPECT_TRUE(pointExact(m.pointAt(4), {4, 2, 0.5}));

    // The limit itself is accepted: tol / 2 is refused while a diameter of exactly tol still
    // builds.
    const double tol = gm_equpoint_tolerance();
    const gm_point zero{0, 0, 0}, nanPoint{std::nan(""), 0, 0};
    struct Case {
        const char* what;
        gm_point main, mainDir, branch, branchDir;
        double dm, db, fillet;
        int result;
    };
    const Case cases[] = {
        {"duct diameter below the tolerance", kOrigin, kX, rim, kZ, tol / 2, 1, 0, -1},
        {"collar diameter below the tolerance", kOrigin, kX, rim, kZ, 4, tol / 2, 0, -1},
        {"coinciding points", kOrigin, kX, kOrigin, kZ, 4, 2, 0, -1},
        {"diameters equal to the tolerance", kOrigin, kX, rim, kZ, tol, tol, 0, 0},
        {"collar diameter not a number", kOrigin, kX, rim, kZ, 4, std::nan(""), 0, -1},
        {"infinite fillet", kOrigin, kX, rim, kZ, 4, 2, INFINITY, -1},
        {"duct point not a number", nanPoint, kX, rim, kZ, 4, 2, 0, -1},
        {"zero duct axis", kOrigin, zero, rim, kZ, 4, 2, 0, -1},
        {"branch direction not a number", kOrigin, kX, rim, nanPoint, 4, 2, 0, -1},
    };
    for (const Case& c : cases) {
        TestModel one;
        EXPECT_EQ(c.result, gm_cc_collar(&one.m, &c.main, &c.mainDir, c.dm, &c.branch, &c.branchDir, c.db, c.fillet,
                                         1, 0))
            << c.what;
        // A refusal must leave the model empty, with no part of the five-node run behind.
        EXPECT_EQ(c.result == 0 ? 5 : 0, one.m.count) << c.what;
    }
    FullModel full;
    // The input is valid here, so -2 can only come from the model being unable to take more nodes.
    EXPECT_EQ(-2, gm_cc_collar(&full.m, &kOrigin, &kX, 4, &rim, &kZ, 2, 0, 1, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmCcCollar, FootPointsLieOnTheDuctAndRimPointsOnTheRim)
{
    // Flag 0x01 suppresses the rim edge and 0x02 the foot edge, so the four values cover the
    // combinations of the two.
    for (uint16_t flags : {0, 0x01, 0x02, 0x03}) {
        TestModel src, faces;
        // A collar leaning on the duct: its axis is not the duct's normal.
        const gm_point rim{0.5, 0.3, 3}, dir{0.2, 0.1, 1};
        ASSERT_EQ(0, gm_cc_collar(&src.m, &kOrigin, &kX, kDuctDiameter, &rim, &dir, 2, 0, kPen, flags));
        int index = 0;
        ASSERT_EQ(0, gm_cc_collar_to_facemodel(&src.m, &index, &faces.m, 24));
        ASSERT_EQ(4 * 24, faces.m.count);
        for (int q = 0; q < 24; ++q) {
            // One quad takes four nodes: two on the foot, then two on the rim. A node's pen
            // belongs to the edge towards the next node, so i is the foot edge, i + 2 the rim
            // edge, and i + 1 and i + 3 are the sides.
            const int i = 4 * q;
            EXPECT_LT(std::fabs(offDuct(faces.pointAt(i))), 1e-9) << q;
            EXPECT_LT(std::fabs(offDuct(faces.pointAt(i + 1))), 1e-9) << q;
            EXPECT_NEAR(1, std::sqrt(dist2(faces.pointAt(i + 2), rim)), 1e-12);
            EXPECT_EQ((flags & 0x02) ? 99 : kPen, faces.pen(i));
            EXPECT_EQ(96, faces.pen(i + 1));
            EXPECT_EQ((flags & 0x01) ? 99 : kPen, faces.pen(i + 2));
            EXPECT_EQ(96, faces.pen(i + 3));
        }
    }
}

TEST(GmCcCollar, MeshAndSurfaceModels)
{
    TestModel src, mesh, surface;
    addCollar(src, 0x02);
    int index = 0;
    ASSERT_EQ(0, gm_cc_collar_to_meshmodel(&src.m, &index, &mesh.m, 16, 0));
    // Two rows of 17 points, one more than the 16 steps so that the ring closes. The foot row
    // comes first, which puts the first rim point at index 17.
    ASSERT_EQ(34, mesh.m.count);
    EXPECT_EQ(kPen, mesh.pen(0));
    // The fourth node's pen carries the mesh flags. The collar's foot flag is 0x02, but the mesh
    // bit for that edge is 0x01.
    EXPECT_EQ(0x20 | 0x01, mesh.pen(3)); // the foot edge hidden
    EXPECT_LT(std::fabs(offDuct(mesh.pointAt(0))), 1e-9);
    EXPECT_NEAR(3, mesh.pointAt(17).z, 1e-12);
    index = 0;
    ASSERT_EQ(0, gm_cc_collar_to_surfacemodel(&src.m, &index, &surface.m, 16));
    // One head node and 32 pairs of normal and point: 1 + 2 * 32 = 65. The rim's 16 pairs precede
    // the foot's, the reverse of the mesh order.
    ASSERT_EQ(65, surface.m.count);
    EXPECT_EQ(2, surface.pen(0));
    for (int k = 0; k < 32; ++k) {
        const gm_point n = surface.pointAt(1 + 2 * k), p = surface.pointAt(2 + 2 * k);
        EXPECT_NEAR(0, n.z, 1e-12);
        // With radius 1 and the axis on Z, a point's x and y already form its unit normal, even on
        // the curved foot.
        EXPECT_TRUE(pointNear(n, {p.x, p.y, 0}, 1e-9));
        if (k >= 16) {
            EXPECT_LT(std::fabs(offDuct(p)), 1e-9);
        }
    }
}

TEST(GmCcCollar, ViewsAlongTheCollarAxis)
{
    struct Case {
        const char* what;
        uint16_t flags;
        gm_point look;
        int generatorFlags;
        uint16_t circlePen; // 0: nothing drawn
    };
    const Case cases[] = {
        {"onto the rim", 0, {0, 0, -1}, 0, kPen},
        {"onto the rim, rim not drawn", 0x01, {0, 0, -1}, 0, 0},
        {"from the duct side", 0, {0, 0, 1}, 0, kPen},
        {"from the duct side, foot not drawn", 0x02, {0, 0, 1}, 0, 0},
        {"from the duct side, rim behind", 0x08, {0, 0, 1}, 0, 0},
        {"from the duct side, rim behind, dashed", 0x08, {0, 0, 1}, 1, 98},
    };
    for (const Case& c : cases) {
        CollarPicture pic;
        collarPicture(pic, c.flags, c.look, c.generatorFlags);
        // Foot and rim coincide when seen along the axis, so at most one circle may be drawn.
        EXPECT_EQ(c.circlePen ? 1 : 0, pic.counts.total()) << c.what;
        if (c.circlePen) {
            EXPECT_EQ(1, pic.counts.of(GMNODE_CIRCLE_CENTER, c.circlePen)) << c.what;
        }
        EXPECT_TRUE(pic.counts.hideKinds.empty()) << c.what;
    }
}

TEST(GmCcCollar, SideViewWithoutFillet)
{
    // Outline lines only when longer than 1.0, the fillet arcs collapse, and the hiding face runs L2, K2,
    // K1, L1, then under the foot and back to L2.
    for (double rimHeight : {3.0, 4.5}) {
        CollarPicture pic;
        collarPicture(pic, 0, {0, 1, 0}, 0, rimHeight, 0);
        // The outline lines run from z = 2 up to the rim. Height 3 gives length 1.0, which is not
        // longer than the limit, so only the foot counts; height 4.5 gives 2.5 and adds two lines.
        const int lines = pic.counts.of(GMNODE_PLINE_STARTPOINT, kPen);
        // The foot as one polyline, plus the two outline lines when they are long enough.
        EXPECT_EQ(rimHeight > 4 ? 3 : 1, lines) << rimHeight;
        EXPECT_EQ(1, pic.counts.of(GMNODE_ARC_CENTER, kPen)) << rimHeight; // the rim's near half
        // Must be an ASSERT, since the fixed shadow indices below rely on this being the one
        // hiding face. Its seven vertices are nodes 4 to 10.
        ASSERT_EQ(std::vector<int>{7}, pic.counts.hideVertices) << rimHeight;
        const gm_point l2 = pic.shadow.pointAt(4), l1 = pic.shadow.pointAt(7);
        EXPECT_LT(std::fabs(offDuct(l1)), 1e-9);
        EXPECT_LT(std::fabs(offDuct(l2)), 1e-9);
        EXPECT_TRUE(pointNear(pic.shadow.pointAt(10), l2));
        // The face is carried 0.2 below the foot's end along the collar's axis, so it reaches
        // inside the duct's outline there.
        EXPECT_TRUE(pointNear(pic.shadow.pointAt(8), add(l1, {0, 0, -0.2})));
    }
    // With a fillet the corners get their arcs.
    CollarPicture filleted;
    collarPicture(filleted, 0, {0, 1, 0}, 0, 4.5, 0.5);
    // The rim's near half and one fillet arc at either corner make three.
    EXPECT_EQ(3, filleted.counts.of(GMNODE_ARC_CENTER, kPen));
}

TEST(GmCcCollar, GeneralViewsSplitTheFoot)
{
    // From the rim side the first half of the foot is drawn and the second only as a hidden edge.
    CollarPicture above;
    collarPicture(above, 0, {-0.5, -0.7, -0.6}, 1);
    // Pen 98 marks hidden edges, which appear because the generator flag 1 asks for them.
    EXPECT_EQ(1, above.counts.of(GMNODE_PLINE_STARTPOINT, 98));
    EXPECT_EQ(3, above.counts.of(GMNODE_PLINE_STARTPOINT, kPen)); // the foot's near half and two outline lines
    EXPECT_EQ(1, above.counts.of(GMNODE_CIRCLE_CENTER, kPen));
    // From the duct side only the part in front of the duct's middle plane is drawn; its transition
    // points lie on the duct's outline.
    CollarPicture below;
    collarPicture(below, 0, {-0.5, -0.7, 0.5}, 1);
    // Seen from below, the rim splits into a visible and a dashed half instead of the full circle
    // seen from above.
    EXPECT_EQ(1, below.counts.of(GMNODE_ARC_CENTER, kPen));
    EXPECT_EQ(1, below.counts.of(GMNODE_ARC_CENTER, 98));
    for (int i = 0; i < below.edges.m.count; ++i) {
        if (below.edges.type(i) == GMNODE_PLINE_MIDPOINT) {
            EXPECT_LT(std::fabs(offDuct(below.edges.pointAt(i))), 1e-9) << i;
        }
    }
    // Without the foot the hiding faces stay as they were.
    CollarPicture noFoot;
    collarPicture(noFoot, 0x02, {-0.5, -0.7, -0.6}, 1);
    EXPECT_EQ(0, noFoot.counts.of(GMNODE_PLINE_STARTPOINT, 98));
    // Flag 0x02 removes edges only; the collar must go on hiding whatever lies behind it.
    EXPECT_EQ(above.counts.hideKinds, noFoot.counts.hideKinds);
    EXPECT_EQ(above.counts.hideVertices, noFoot.counts.hideVertices);
}

TEST(GmCcCollar, ScaleKeepsTheCollarRound)
{
    TestModel m;
    addCollar(m, 0);
    // The collar's cross-section spans X with factor 3 and Y with factor 2, which would make it an
    // ellipse. The expected sizes use 2 throughout: 4, 2 and 0.5 become 8, 4 and 1.
    const gm_cs cs = diagonalCs(3, 2, 2);
    int index = 0;
    ASSERT_EQ(0, gm_cc_collar_scale(&m.m, &index, &cs, 1));
    EXPECT_EQ(5, index);
    EXPECT_TRUE(pointNear(m.pointAt(2), {0, 0, 6}));
    EXPECT_TRUE(pointNear(m.pointAt(4), {8, 4, 1}));
    EXPECT_TRUE(pointNear(m.pointAt(3), kZ));
}

TEST(GmCcCollar, HandlersPassOverACutRunAndReportMemoryThatRunsOut)
{
    TestModel cut, out;
    addCollar(cut, 0);
    // Removes the last of the five nodes, so the run starts properly but ends too early.
    gm_model_delete_node(&cut.m, 4);
    const gm_eyeinfo eye = eyeLookingAlong({-1, -1, -1});
    int index = 0;
    EXPECT_EQ(-1, gm_cc_collar_to_facemodel(&cut.m, &index, &out.m, 16));
    // The index advances by the full run length although only four nodes are left, so a caller
    // walking the model still moves on.
    EXPECT_EQ(5, index);
    index = 0;
    EXPECT_EQ(-1, gm_cc_collar_to_edgepic(&cut.m, &index, &eye, &out.m, &out.m, 0.3, 1));
    // Covers both handlers above, as they share this output model, the second one for edges and
    // shadow alike.
    EXPECT_EQ(0, out.m.count);

    TestModel src;
    addCollar(src, 0);
    FullModel full;
    index = 0;
    EXPECT_EQ(-2, gm_cc_collar_to_meshmodel(&src.m, &index, &full.m, 16, 0));
    index = 0;
    EXPECT_EQ(-2, gm_cc_collar_to_surfacemodel(&src.m, &index, &full.m, 16));
    index = 0;
    // Without a shadow model the failure has to come from writing the edges.
    EXPECT_EQ(-2, gm_cc_collar_to_edgepic(&src.m, &index, &eye, &full.m, nullptr, 0.3, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmCcCollar, PicturesFromSixEyes)
{
    TestModel src;
    // The duct comes first in the same model, with its own pen 1, so the pictures show the collar
    // on the body it stands on.
    ASSERT_EQ(0, gm_cduct(&src.m, &kOrigin, &kX, kDuctDiameter, 10, 1, 0));
    addCollar(src, 0, 3.5, 0.4);
    checkPictures(src, "cc_collar",
                  {{"rim", {0, 0, -1}}, {"duct", {-1, 0, 0}}, {"side", {0, 1, 0}}, {"above", {-0.5, -0.7, -0.6}},
                   {"below", {-0.5, -0.7, 0.5}}, {"oblique", {-0.8, 0.3, -0.3}}},
                  0x01);
}
