// The elbow: its builder and reader, its centre line, and its face, mesh, surface, count and scale
// handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// Builds elbows as runs of four nodes, holding the corner where the legs meet, two leg directions
// and the sizes, and checks what the centre line, the handlers and the picture code make of them.
// Most numbers come from one elbow with legs along X and Y and tangent length 2: its centre line
// is a quarter circle of radius 2 about (2, 2, 0), from (2, 0, 0) to (0, 2, 0). Handlers move the
// index past the run, so it is reset between calls. The picture tests work at two levels: viewOf
// prepares a view record whose fields and silhouette are examined directly, while elbowPicture
// runs the whole handler and counts its nodes.
constexpr uint16_t kPen = 3;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

} // namespace

TEST(GmElbow, BuilderStoresUnitDirectionsAndRefusesSmallSizes)
{
    TestModel m;
    // Both directions are passed with lengths other than 1 and must come back as unit vectors.
    const gm_point p{1, 2, 3}, d1{3, 0, 0}, d2{0, 0, -2};
    ASSERT_EQ(0, gm_elbow(&m.m, &p, &d1, &d2, 0.5, 4, kPen, 15));
    ASSERT_EQ(4, m.m.count);
    EXPECT_EQ(GMNODE_ELBOW_PINT, m.type(0));
    EXPECT_EQ(kPen, m.pen(0));
    EXPECT_TRUE(pointExact(m.pointAt(0), p));
    EXPECT_EQ(GMNODE_ELBOW_DIR1, m.type(1));
    // The flag word is kept in the pen of the first direction node, and the pens of the last two
    // nodes stay zero.
    EXPECT_EQ(15, m.pen(1));
    EXPECT_TRUE(pointExact(m.pointAt(1), kX));
    EXPECT_EQ(GMNODE_ELBOW_DIR2, m.type(2));
    EXPECT_EQ(0, m.pen(2));
    EXPECT_TRUE(pointExact(m.pointAt(2), {0, 0, -1}));
    EXPECT_EQ(GMNODE_ELBOW_DIM, m.type(3));
    EXPECT_EQ(0, m.pen(3));
    EXPECT_TRUE(pointExact(m.pointAt(3), {0.5, 4, 0}));

    int index = 0;
    gm_elbow_data e;
    ASSERT_EQ(0, gm_elbow_read(&m.m, &index, &e));
    EXPECT_EQ(4, index);
    EXPECT_EQ(kPen, e.pen);
    EXPECT_EQ(15, e.flags);
    EXPECT_DOUBLE_EQ(0.5, e.diameter);
    EXPECT_DOUBLE_EQ(4, e.tangent);
    index = 1;
    // Starting on a direction node is refused, yet the index still advances by the length of a
    // run, from 1 to 5.
    EXPECT_EQ(-1, gm_elbow_read(&m.m, &index, &e));
    EXPECT_EQ(5, index);

    struct Case {
        const char* what;
        double diameter, tangent;
        int result;
    };
    // The limit is taken from the kernel, so the cases around it follow if it changes.
    const double tol = gm_equpoint_tolerance();
    // Sizes below the tolerance are refused and sizes equal to it pass. A NaN compares false with
    // any number, so a bare test for "smaller than the tolerance" would let it through; it needs a
    // row of its own, as does infinity, which is large enough but not usable.
    const Case cases[] = {
        {"tangent length 0.000009", 1, 0.000009, -1},
        {"diameter below the tolerance", tol / 2, 1, -1},
        {"sizes equal to the tolerance", tol, tol, 0},
        {"diameter not a number", std::nan(""), 1, -1},
        {"infinite tangent length", 1, INFINITY, -1},
    };
    for (const Case& c : cases) {
        TestModel one;
        EXPECT_EQ(c.result, gm_elbow(&one.m, &kOrigin, &kX, &kY, c.diameter, c.tangent, 1, 0)) << c.what;
        // A refused elbow leaves the model empty, with no part of a run behind.
        EXPECT_EQ(c.result == 0 ? 4 : 0, one.m.count) << c.what;
    }
    // Parallel and zero legs are stored; the handlers refuse them.
    TestModel odd;
    // A zero direction has no length to divide by, so it has to be stored as it is and not turned
    // into NaNs.
    const gm_point zero{0, 0, 0};
    EXPECT_EQ(0, gm_elbow(&odd.m, &kOrigin, &kX, &kX, 1, 1, 1, 0));
    EXPECT_EQ(0, gm_elbow(&odd.m, &kOrigin, &zero, &kZ, 1, 1, 1, 0));
    // Node 5 is the first direction of the second elbow, 4 + 1.
    EXPECT_TRUE(pointExact(odd.pointAt(5), zero));

    FullModel full;
    // -2 means that the model cannot take the nodes, as distinct from -1 for unusable sizes.
    EXPECT_EQ(-2, gm_elbow(&full.m, &kOrigin, &kX, &kY, 1, 1, 1, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

// The arguments are the diameter and the tangent length, and their ratio matters: 1.5 gives five
// rings, 4 gives seven and 10 or more gives ten. The handler tests below depend on a ratio of 2
// giving six.
TEST(GmElbow, RingCountGrowsWithTheTangentLengthUpToTen)
{
    EXPECT_EQ(5, gm_elbow_ring_count(100, 150));
    EXPECT_EQ(5, gm_elbow_ring_count(100, 100));
    EXPECT_EQ(10, gm_elbow_ring_count(100, 1000));
    EXPECT_EQ(10, gm_elbow_ring_count(100, 5000));
    EXPECT_EQ(7, gm_elbow_ring_count(100, 400));
}

TEST(GmElbow, CentreLineOfARightAngleBend)
{
    gm_point centre, points[5], dirs[5];
    double rho = 0, alpha = 0;
    ASSERT_EQ(0, gm_elbow_centreline(&kOrigin, &kX, &kY, &kZ, 2, &centre, points, dirs, &rho, &alpha, 5));
    // The bend radius is the tangent length times the tangent of half the angle between the legs,
    // here 2 * tan(45 degrees) = 2. alpha is the angle the tube turns through, 180 degrees less
    // the angle between the legs.
    EXPECT_NEAR(2, rho, 1e-12);
    EXPECT_NEAR(GM_PI_2, alpha, 1e-12);
    EXPECT_TRUE(pointNear(centre, {2, 2, 0}));
    EXPECT_TRUE(pointNear(points[0], {2, 0, 0}));
    EXPECT_TRUE(pointNear(points[4], {0, 2, 0}));
    // The line runs from end 1 to end 2, so it enters against dir1, towards the corner, and leaves
    // along dir2.
    EXPECT_TRUE(pointNear(dirs[0], {-1, 0, 0}));
    EXPECT_TRUE(pointNear(dirs[4], {0, 1, 0}));
    // Equal angles about the centre, each direction a tangent of the bend towards end 2.
    for (int i = 0; i < 5; ++i) {
        // Five points make four steps of 22.5 degrees. The angle falls from -90 degrees, which is
        // (2, 0, 0), to -180 degrees, which is (0, 2, 0).
        const double a = -GM_PI_2 - i * GM_PI_2 / 4;
        const gm_point expected{2 + 2 * std::cos(a), 2 + 2 * std::sin(a), 0};
        EXPECT_TRUE(pointNear(points[i], expected)) << i;
        EXPECT_NEAR(0, dot(dirs[i], sub(points[i], centre)), 1e-12) << i;
        EXPECT_NEAR(1, dot(dirs[i], dirs[i]), 1e-12) << i;
        if (i > 0) {
            // Being perpendicular to the radius leaves two possible signs. The product with the
            // last chord accepts only the one pointing forwards.
            EXPECT_GT(dot(dirs[i], sub(points[i], points[i - 1])), 0) << i;
        }
    }
}

TEST(GmElbow, CentreLineRefusesNarrowAndStraightLegs)
{
    gm_point centre, points[5], dirs[5];
    double rho = 0, alpha = 0;
    // degrees is the angle between the two legs, so small values fold the tube back on itself and
    // 180 makes it straight.
    auto run = [&](double degrees, double tangent, int count) {
        const double a = degrees * GM_PI / 180;
        const gm_point d2{std::cos(a), std::sin(a), 0};
        return gm_elbow_centreline(&kOrigin, &kX, &d2, &kZ, tangent, &centre, points, dirs, &rho, &alpha, count);
    };
    // Angles out of range return -2, while a bad count or size returns -1. Near 180 degrees the
    // radius grows without bound, as it contains the tangent of half the angle.
    EXPECT_EQ(-2, run(3.5, 1, 5));
    EXPECT_EQ(0, run(3.7, 1, 5));
    EXPECT_EQ(0, run(179.4, 1, 5));
    EXPECT_EQ(-2, run(179.6, 1, 5));
    // Two points are too few for a centre line, even at a good angle.
    EXPECT_EQ(-1, run(90, 1, 2));
    EXPECT_EQ(-1, run(90, 0.000009, 5));
    // Here the angle and the tangent length would each pass alone, but the radius is 0.0002 *
    // tan(2 degrees), about 7e-6.
    EXPECT_EQ(-1, run(4, 0.0002, 5)); // bend radius below the tolerance
}

namespace {

// The right-angle elbow of diameter 1 and tangent length 2 at the origin, legs along X and Y.
void addRightElbow(TestModel& m, uint16_t pen, uint16_t flags)
{
    ASSERT_EQ(0, gm_elbow(&m.m, &kOrigin, &kX, &kY, 1, 2, pen, flags));
}

} // namespace

TEST(GmElbow, FaceModelDrawsOnlyTheEndRims)
{
    for (uint16_t flags : {0, 0x01, 0x02, 0x03}) {
        TestModel src, faces;
        addRightElbow(src, kPen, flags);
        int index = 0;
        ASSERT_EQ(0, gm_elbow_to_facemodel(&src.m, &index, &faces.m, 16));
        EXPECT_EQ(4, index);
        index = 0;
        // The count handler must agree exactly with what the face handler writes, for each
        // combination of hidden ends.
        ASSERT_EQ(faces.m.count, gm_elbow_count_face_nodes(&src.m, &index, 16));
        // Six rings enclose five bands, each of 16 quads with four nodes, 320 in total.
        ASSERT_EQ(5 * 16 * 4, faces.m.count); // six rings for a tangent length twice the diameter
        int end1 = 0, end2 = 0;
        for (int i = 0; i < faces.m.count; ++i) {
            const gm_point p = faces.pointAt(i);
            // Every corner lies on the tube: at distance 0.5 from the centre-line circle about (2, 2).
            EXPECT_NEAR(0.5, std::hypot(std::hypot(p.x - 2, p.y - 2) - 2, p.z), 1e-9) << i;
            const uint16_t pen = faces.pen(i);
            // Four nodes make a face and the faces come band by band from end 1, so faces 0 to 15
            // are the band that holds its rim.
            const int face = i / 4;
            if (pen == kPen) {
                (face < 16 ? end1 : end2)++;
            } else {
                // Edges inside the tube and hidden rims must not use the elbow's own pen, or the
                // rings between the ends would be drawn.
                EXPECT_TRUE(pen == 96 || pen == 99) << i;
            }
        }
        // A visible end has 16 edges in the elbow's pen, one per quad of its band, and a hidden
        // end has none.
        EXPECT_EQ((flags & 0x01) ? 0 : 16, end1);
        EXPECT_EQ((flags & 0x02) ? 0 : 16, end2);
    }
}

TEST(GmElbow, MeshFlagsFollowTheEndsAndThePen)
{
    struct Case {
        uint16_t pen, flags;
        int generatorFlags;
        int nodes, meshFlags;
    };
    // The flags build on 34. Hiding end 1 adds 1 and hiding end 2 adds 4, so both give 39, and pen
    // 99 adds 24. Generator flag 0x1000 adds 64 and shortens each ring from 17 points to 16.
    const Case cases[] = {
        {kPen, 0, 0, 6 * 17, 34},
        {kPen, 0x03, 0, 6 * 17, 39},
        {99, 0, 0, 6 * 17, 58},
        {kPen, 0x02, 0x1000, 6 * 16, 34 + 4 + 64},
    };
    for (const Case& c : cases) {
        TestModel src, mesh;
        addRightElbow(src, c.pen, c.flags);
        int index = 0;
        ASSERT_EQ(0, gm_elbow_to_meshmodel(&src.m, &index, &mesh.m, 16, c.generatorFlags));
        ASSERT_EQ(c.nodes, mesh.m.count);
        EXPECT_EQ(GMNODE_MESH_STARTPOINT, mesh.type(0));
        EXPECT_EQ(c.pen, mesh.pen(0));
        // The pens of the first four nodes describe the mesh: drawing pen, rows, columns and
        // flags.
        EXPECT_EQ(6, mesh.pen(1));
        EXPECT_EQ(c.nodes / 6, mesh.pen(2));
        EXPECT_EQ(c.meshFlags, mesh.pen(3));
        EXPECT_EQ(GMNODE_MESH_ENDPOINT, mesh.type(c.nodes - 1));
        // Every ring starts on the bend normal.
        EXPECT_TRUE(pointNear(mesh.pointAt(0), {2, 0, 0.5}));
        // The last ring starts one row before the end, at node 102 - 17 = 85 when a row has 17
        // points.
        EXPECT_TRUE(pointNear(mesh.pointAt(c.nodes - c.nodes / 6), {0, 2, 0.5}));
    }
}

TEST(GmElbow, SurfaceRowsRunFromEnd2ToEnd1)
{
    TestModel src, surface;
    addRightElbow(src, kPen, 0);
    int index = 0;
    ASSERT_EQ(0, gm_elbow_to_surfacemodel(&src.m, &index, &surface.m, 16));
    // One header, then a normal and a point for each of the 6 * 16 samples.
    ASSERT_EQ(1 + 6 * 32, surface.m.count);
    EXPECT_EQ(GMNODE_SURFACE_HEADER, surface.type(0));
    EXPECT_EQ(2, surface.pen(0));
    EXPECT_TRUE(pointExact(surface.pointAt(0), {6, 16, 0}));
    // The first row is the ring of end 2 at y = 2, the last that of end 1 at x = 2.
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(2, surface.pointAt(2 + 2 * k).y, 1e-12);
        // Sample 80 = 5 * 16 opens the sixth and last row.
        EXPECT_NEAR(2, surface.pointAt(2 + 2 * (80 + k)).x, 1e-12);
    }
    for (int k = 0; k < 96; ++k) {
        const gm_point n = surface.pointAt(1 + 2 * k), p = surface.pointAt(2 + 2 * k);
        EXPECT_NEAR(1, dot(n, n), 1e-12);
        // The normal points away from the centre line, in the plane of the ring.
        const gm_point onCircle = {2 + 2 * (p.x - 2) / std::hypot(p.x - 2, p.y - 2),
                                   2 + 2 * (p.y - 2) / std::hypot(p.x - 2, p.y - 2), 0};
        // p lies 0.5 from the centre line, so doubling the difference gives a unit vector.
        EXPECT_TRUE(pointNear(n, scale(sub(p, onCircle), 2), 1e-9)) << k;
    }
}

TEST(GmElbow, HandlersRefuseLegsTheCentreLineCannotBend)
{
    // The angles to the first leg are about 0.6 and 179.9 degrees, both outside the range of the
    // centre line, and the zero vector has no angle at all. The builder accepts each of them, so
    // the handlers have to refuse.
    for (const gm_point d2 : {gm_point{1, 0.01, 0}, gm_point{-1, 0.001, 0}, gm_point{0, 0, 0}}) {
        TestModel src, out;
        ASSERT_EQ(0, gm_elbow(&src.m, &kOrigin, &kX, &d2, 1, 2, kPen, 0));
        int index = 0;
        EXPECT_EQ(-1, gm_elbow_to_facemodel(&src.m, &index, &out.m, 16));
        // The index passes a refused elbow too, so a walk over the model can go on with the next
        // run.
        EXPECT_EQ(4, index);
        index = 0;
        EXPECT_EQ(-1, gm_elbow_to_meshmodel(&src.m, &index, &out.m, 16, 0));
        index = 0;
        EXPECT_EQ(-1, gm_elbow_to_surfacemodel(&src.m, &index, &out.m, 16));
        index = 0;
        // The count reports 0 instead of an error, which matches the face handler writing nothing
        // and keeps a sum over several runs correct.
        EXPECT_EQ(0, gm_elbow_count_face_nodes(&src.m, &index, 16));
        index = 0;
        const gm_cs cs = diagonalCs(2, 2, 2);
        EXPECT_EQ(-1, gm_elbow_scale(&src.m, &index, &cs, 1));
        // The three handlers that write to out share it, so one check shows that none left nodes
        // behind.
        EXPECT_EQ(0, out.m.count);
    }
    TestModel src;
    addRightElbow(src, kPen, 0);
    // The elbow is good this time and only the target is full, so the result is -2 instead of -1.
    FullModel full;
    int index = 0;
    EXPECT_EQ(-2, gm_elbow_to_facemodel(&src.m, &index, &full.m, 16));
    index = 0;
    EXPECT_EQ(-2, gm_elbow_to_meshmodel(&src.m, &index, &full.m, 16, 0));
    index = 0;
    EXPECT_EQ(-2, gm_elbow_to_surfacemodel(&src.m, &index, &full.m, 16));
}

TEST(GmElbow, ScaleKeepsTheBendRound)
{
    struct Case {
        double sx, sy, sz;
        double diameter, tangent;
    };
    // Legs along X and Y: the tangent length follows the shorter leg, the diameter the shortest of
    // the bend normal and the two cross directions.
    const Case cases[] = {{2, 2, 2, 2, 4}, {2, 2, 1, 1, 4}, {3, 1, 1, 1, 2}, {1, 1, 0.5, 0.5, 2}};
    // With factors (3, 1, 1) the X leg would grow to 6 and the Y leg stay 2. A circular bend needs
    // equal legs, so the tangent length is 2.
    for (const Case& c : cases) {
        TestModel m;
        const gm_point p{1, 1, 1};
        ASSERT_EQ(0, gm_elbow(&m.m, &p, &kX, &kY, 1, 2, kPen, 0));
        const gm_cs cs = diagonalCs(c.sx, c.sy, c.sz);
        int index = 0;
        ASSERT_EQ(0, gm_elbow_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(4, index);
        // The corner starts at (1, 1, 1), so after scaling it equals the three factors.
        EXPECT_TRUE(pointNear(m.pointAt(0), {c.sx, c.sy, c.sz}));
        // The directions stay unit vectors; the change of length goes into the sizes alone.
        EXPECT_TRUE(pointNear(m.pointAt(1), kX));
        EXPECT_TRUE(pointNear(m.pointAt(2), kY));
        EXPECT_NEAR(c.diameter, m.pointAt(3).x, 1e-12);
        EXPECT_NEAR(c.tangent, m.pointAt(3).y, 1e-12);
    }
}

namespace {

// The view record of the right-angle elbow (diameter d, tangent length 2) seen along look.
gm_elbow_view viewOf(double d, gm_point look, uint16_t flags = 0)
{
    TestModel m;
    // These helpers return a value, which rules out ASSERT, so a failure is recorded and the
    // function still runs to its end.
    EXPECT_EQ(0, gm_elbow(&m.m, &kOrigin, &kX, &kY, d, 2, kPen, flags));
    gm_elbow_view w{};
    int index = 0;
    EXPECT_EQ(0, gm_elbow_read(&m.m, &index, &w.e));
    // The elbow data and the step are filled in before the record is prepared for the eye.
    // Preparing may exchange the legs in w.e, so afterwards end 1 need not be the end 1 that was
    // built.
    w.step = GM_2PI / 16;
    const gm_eyeinfo eye = eyeLookingAlong(look);
    EXPECT_EQ(0, gm_elbow_view_prepare(&w, &eye));
    return w;
}

PictureCounts elbowPicture(double d, gm_point look, uint16_t flags, int generatorFlags = 0)
{
    TestModel src, edges, shadow;
    EXPECT_EQ(0, gm_elbow(&src.m, &kOrigin, &kX, &kY, d, 2, kPen, flags));
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    // 16 segments and a step of 2 pi / 16 describe the same division, and viewOf uses the same
    // step.
    EXPECT_EQ(0, gm_elbow_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, GM_2PI / 16, generatorFlags));
    EXPECT_EQ(4, index);
    return countPicture(edges, shadow);
}

} // namespace

TEST(GmElbowPicture, OctantCodes)
{
    // The tolerance is pi / 1800, a tenth of a degree, so 0.0005 still counts as zero.
    const double tol = 0.0017453292519943296;
    struct Case {
        double angle;
        int code;
    };
    // Even codes are the axis directions and odd codes the open quadrants between them, counted
    // upwards from -pi. Both pi and -pi give 0, since they are the same direction.
    const Case cases[] = {{GM_PI, 0},  {-GM_PI, 0}, {-2.5, 1},     {-GM_PI_2, 2}, {-1.0, 3},
                          {0.0, 4},    {0.0005, 4}, {1.0, 5},      {GM_PI_2, 6},  {2.5, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, gm_angle_octant(c.angle, tol)) << c.angle;
    }
}

TEST(GmElbowPicture, PlanViewTurnsTheBendNormalTowardsTheViewer)
{
    // dir2 x dir1 = -Z: seen from above (looking down -Z) it points away, so the legs are exchanged.
    const gm_elbow_view fromAbove = viewOf(1, {0, 0, -1}, GM_ELBOW_END1_HIDDEN | GM_ELBOW_END1_JOINED);
    EXPECT_TRUE(fromAbove.plan);
    EXPECT_TRUE(pointNear(fromAbove.c, {0, 0, 1}));
    EXPECT_TRUE(pointNear(fromAbove.e.dir1, kY));
    // The flags move with the legs, so the hidden and joined bits of end 1 become those of end 2
    // and stay with the physical end they describe.
    EXPECT_EQ(GM_ELBOW_END2_HIDDEN | GM_ELBOW_END2_JOINED, fromAbove.e.flags);
    const gm_elbow_view fromBelow = viewOf(1, {0, 0, 1}, GM_ELBOW_END1_HIDDEN);
    EXPECT_TRUE(fromBelow.plan);
    EXPECT_TRUE(pointNear(fromBelow.e.dir1, kX));
    EXPECT_EQ(GM_ELBOW_END1_HIDDEN, fromBelow.e.flags);
    // This look lies in the bend plane, so the bend is seen edge-on.
    const gm_elbow_view side = viewOf(1, {1, -1, 0});
    EXPECT_TRUE(side.side);
    EXPECT_FALSE(side.plan);

    // Plan view: outer and inner arcs and both rims; with rho - r = 0.4 no inner arc.
    const PictureCounts plan = elbowPicture(1, {0, 0, -1}, 0);
    EXPECT_EQ(4, plan.of(GMNODE_ARC_CENTER, kPen));
    // The inner arc has radius 2 - 1.6 = 0.4 here, against 2 - 0.5 = 1.5 above. Without it the
    // outer arc and two rims remain.
    const PictureCounts tight = elbowPicture(3.2, {0, 0, -1}, 0);
    EXPECT_EQ(3, tight.of(GMNODE_ARC_CENTER, kPen));
    EXPECT_FALSE(plan.hideKinds.empty());
}

TEST(GmElbowPicture, SideViewRunsStraightTowardsTheViewer)
{
    // Looking along (1, -1, 0) the bend runs straight towards the eye in its middle: the half
    // cross-section there closes the outline.
    const gm_elbow_view w = viewOf(1, {-1, 1, 0});
    // The look is parallel to the chord from (2, 0, 0) to (0, 2, 0), which is also the direction
    // of the tube in the middle of its bend.
    ASSERT_TRUE(w.side);
    const PictureCounts side = elbowPicture(1, {-1, 1, 0}, 0);
    EXPECT_GE(side.of(GMNODE_ARC_CENTER, kPen), 3);
    EXPECT_FALSE(side.hideKinds.empty());
}

TEST(GmElbowPicture, GeneralSilhouettePointsHaveNormalsAcrossTheView)
{
    for (const gm_point look : {gm_point{-0.3, -0.4, -1}, gm_point{1, 0.2, -0.3}, gm_point{-1, -1, -0.2}}) {
        for (double d : {0.5, 1.0, 3.0}) {
            const gm_elbow_view w = viewOf(d, look);
            // Plan and side views are cases of their own, so the walk is tested on looks that are
            // neither.
            ASSERT_FALSE(w.plan || w.side);
            double a[GM_ELBOW_MAX_STATIONS];
            gm_point outer[GM_ELBOW_MAX_STATIONS], inner[GM_ELBOW_MAX_STATIONS];
            int seen[GM_ELBOW_MAX_STATIONS];
            // The walk fills four parallel arrays, one entry per station, and returns how many
            // entries are valid.
            const int n = gm_elbow_silhouette_walk(&w, a, outer, inner, seen, GM_ELBOW_MAX_STATIONS);
            ASSERT_GE(n, 3);
            for (int i = 0; i < n; ++i) {
                for (const gm_point& x : {outer[i], inner[i]}) {
                    // The nearest centre-line point: (2, 2, 0) + 2 (unit projection of x into the
                    // bend plane); the surface normal runs from it to x.
                    const gm_point flatX{x.x - 2, x.y - 2, 0};
                    // The length cannot vanish: even with diameter 3 the tube stays 2 - 1.5 = 0.5
                    // away from the bend centre.
                    const double len = std::hypot(flatX.x, flatX.y);
                    const gm_point pt{2 + 2 * flatX.x / len, 2 + 2 * flatX.y / len, 0};
                    gm_point normal = sub(x, pt);
                    // The distance shows that the point lies on the tube. It has to be checked
                    // before the vector is normalized, which discards the length.
                    EXPECT_NEAR(d / 2, std::sqrt(dot(normal, normal)), 1e-9);
                    gm_vector_normalize(&normal);
                    // A silhouette point is one where the surface turns away from the eye, so its
                    // normal is perpendicular to the view direction w.v.
                    EXPECT_LT(std::fabs(dot(normal, w.v)), 1e-3) << i;
                }
            }
        }
    }
}

TEST(GmElbowPicture, TheWalkStopsAtItsCapacity)
{
    const gm_elbow_view w = viewOf(1, {-0.3, -0.4, -1});
    double a[GM_ELBOW_MAX_STATIONS];
    gm_point outer[GM_ELBOW_MAX_STATIONS], inner[GM_ELBOW_MAX_STATIONS];
    int seen[GM_ELBOW_MAX_STATIONS];
    const int full = gm_elbow_silhouette_walk(&w, a, outer, inner, seen, GM_ELBOW_MAX_STATIONS);
    // More than four stations are needed for the capacity of 3 below to cut anything off.
    ASSERT_GT(full, 4);
    // A smaller capacity keeps the first stations and still ends on end 2.
    const gm_point end2 = outer[full - 1];
    // The same arrays are filled again, so the true end point had to be copied out first.
    const int three = gm_elbow_silhouette_walk(&w, a, outer, inner, seen, 3);
    EXPECT_EQ(3, three);
    EXPECT_TRUE(pointNear(outer[2], end2));
    // Even a capacity of 0 yields two stations, the start and end 2, so the caller's arrays need
    // room for at least two entries whatever capacity is passed.
    EXPECT_EQ(2, gm_elbow_silhouette_walk(&w, a, outer, inner, seen, 0));
    EXPECT_TRUE(pointNear(outer[1], end2));
}

TEST(GmElbowPicture, TightBendFoldsAndHidesItsFarHalf)
{
    // Diameter 3 about a bend radius 2, seen nearly edge-on: the inner silhouette folds away.
    const gm_elbow_view w = viewOf(3, {-1, 1, -0.25});
    ASSERT_FALSE(w.plan || w.side);
    double a[GM_ELBOW_MAX_STATIONS];
    gm_point outer[GM_ELBOW_MAX_STATIONS], inner[GM_ELBOW_MAX_STATIONS];
    int seen[GM_ELBOW_MAX_STATIONS];
    const int n = gm_elbow_silhouette_walk(&w, a, outer, inner, seen, GM_ELBOW_MAX_STATIONS);
    // seen is 1 at visible stations, so a count below n means that part of the silhouette is
    // covered.
    EXPECT_LT(std::count(seen, seen + n, 1), n);
    const PictureCounts hidden = elbowPicture(3, {-1, 1, -0.25}, 0, 0x01);
    EXPECT_GT(hidden.of(GMNODE_PLINE_STARTPOINT, kPen), 0);
    // Hidden pieces can come out as arcs or as polylines, so the two are added together.
    EXPECT_GT(hidden.of(GMNODE_ARC_CENTER, GM_PEN_HIDDEN) + hidden.of(GMNODE_PLINE_STARTPOINT, GM_PEN_HIDDEN), 0);
    // A thin tube seen from above: two silhouette polylines, a strip and no hidden pieces.
    const PictureCounts mild = elbowPicture(0.5, {-0.3, -0.4, -1}, 0);
    EXPECT_EQ(2, mild.of(GMNODE_PLINE_STARTPOINT, kPen));
    EXPECT_EQ(0, mild.of(GMNODE_PLINE_STARTPOINT, GM_PEN_HIDDEN));
}

TEST(GmElbowPicture, HiddenRimsAndRefusedBends)
{
    // Generator flag 0x01 adds the hidden halves of both rims.
    const uint16_t joined = GM_ELBOW_END1_JOINED | GM_ELBOW_END2_JOINED;
    // The two pictures differ only in the generator flag, so the hidden arcs must come from it and
    // not from the joined ends.
    const PictureCounts plain = elbowPicture(1, {-0.3, -0.4, -1}, joined);
    const PictureCounts hidden = elbowPicture(1, {-0.3, -0.4, -1}, joined, 0x01);
    EXPECT_EQ(0, plain.of(GMNODE_ARC_CENTER, GM_PEN_HIDDEN));
    EXPECT_GT(hidden.of(GMNODE_ARC_CENTER, GM_PEN_HIDDEN), 0);

    TestModel src, out;
    const gm_point straight{-1, 0.001, 0};
    ASSERT_EQ(0, gm_elbow(&src.m, &kOrigin, &kX, &straight, 1, 2, kPen, 0));
    const gm_eyeinfo eye = eyeLookingAlong({0, 0, -1});
    int index = 0;
    // Edges and shadow go to the same model, so the single count below covers both.
    EXPECT_EQ(-1, gm_elbow_to_edgepic(&src.m, &index, &eye, &out.m, &out.m, 16, 0.3, 0));
    EXPECT_EQ(4, index);
    EXPECT_EQ(0, out.m.count);
}

TEST(GmElbowPicture, PicturesFromSixEyes)
{
    TestModel src;
    addRightElbow(src, kPen, GM_ELBOW_END1_JOINED | GM_ELBOW_AXIS);
    // The second elbow bends in the XZ plane while the first lies in XY. The plan eye therefore
    // sees the first from above and the second edge-on, and the front eye sees them the other way
    // round. With diameter 3 on a bend radius of 2 it is also the tight case.
    const gm_point p{6, 0, 0}, d1{0, 0, 1}, d2{-1, 0, 0};
    ASSERT_EQ(0, gm_elbow(&src.m, &p, &d1, &d2, 3, 2, kPen, 0));
    checkPictures(src, "elbow",
                  {{"plan", {0, 0, -1}}, {"side", {1, -1, 0}}, {"front", {0, 1, 0}}, {"oblique", {-0.3, -0.4, -1}},
                   {"low", {-1, 1, -0.25}}, {"steep", {0.4, 0.7, -1}}},
                  0x01);
}
