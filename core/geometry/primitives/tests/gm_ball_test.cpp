// The ball: its builder, and its face, mesh, surface, edge-picture, count and scale handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_ball.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

constexpr uint16_t kPen = 4;
// Three different coordinates, so a handler that swaps axes or drops the centre gives points that
// fail the checks.
const gm_point kCentre{1, 2, 3};
constexpr double kRadius = 2.5;

// Returns void because ASSERT_EQ needs it. A failed assertion leaves only this helper, and the
// calling test runs on with whatever the model then holds.
void addBall(TestModel& m, uint16_t pen = kPen)
{
    ASSERT_EQ(0, gm_ball(&m.m, &kCentre, kRadius, pen, 0x11));
}

} // namespace

TEST(GmBall, BuilderStoresTwoNodesAndRefusesDegenerateInput)
{
    TestModel m;
    addBall(m);
    ASSERT_EQ(2, m.m.count);
    EXPECT_EQ(GMNODE_BALL_P, m.type(0));
    EXPECT_EQ(kPen, m.pen(0));
    EXPECT_TRUE(pointExact(m.pointAt(0), kCentre));
    EXPECT_EQ(GMNODE_BALL_DIM, m.type(1));
    EXPECT_EQ(0x11, m.pen(1));
    EXPECT_TRUE(pointExact(m.pointAt(1), {kRadius, 0, 0}));

    // The tolerance itself is the smallest radius accepted: tol / 2 gives -1 while tol gives 0.
    const double tol = gm_equpoint_tolerance();
    const gm_point nanCentre{std::nan(""), 0, 0}, infCentre{0, INFINITY, 0};
    struct Case {
        const char* what;
        gm_point centre;
        double radius;
        int result;
    };
    const Case cases[] = {
        {"radius below the tolerance", kCentre, tol / 2, -1},
        {"radius equal to the tolerance", kCentre, tol, 0},
        {"radius not a number", kCentre, std::nan(""), -1},
        {"infinite radius", kCentre, INFINITY, -1},
        {"centre not a number", nanCentre, 1, -1},
        {"infinite centre", infCentre, 1, -1},
    };
    for (const Case& c : cases) {
        TestModel one;
        EXPECT_EQ(c.result, gm_ball(&one.m, &c.centre, c.radius, 1, 0)) << c.what;
        // The expected count follows from the result: two nodes on success, and none on refusal,
        // so a half-built ball would show here.
        EXPECT_EQ(c.result == 0 ? 2 : 0, one.m.count) << c.what;
    }
    // A model with no room left: the builder must report -2 and leave the count where it was.
    FullModel full;
    EXPECT_EQ(-2, gm_ball(&full.m, &kCentre, 1, 1, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmBall, FaceModelAtSixteenSegmentsHasSevenRingsWithTheEquatorExact)
{
    TestModel src, faces;
    addBall(src);
    int index = 0;
    ASSERT_EQ(0, gm_ball_to_facemodel(&src.m, &index, &faces.m, 16));
    EXPECT_EQ(2, index);
    // 16 segments give 7 rings between the poles: two caps of 16 triangles (32 * 3 = 96 nodes) and
    // six bands of 16 quads (96 * 4 = 384), 480 in all.
    ASSERT_EQ(480, faces.m.count);
    // Handlers move index past the ball they read, here from 0 to 2, so it goes back to 0 before
    // each further call on the same model.
    index = 0;
    EXPECT_EQ(480, gm_ball_count_face_nodes(&src.m, &index, 16));
    EXPECT_EQ(2, index);
    int triangles = 0, quads = 0;
    std::set<long long> heights;
    for (int i = 0; i < faces.m.count;) {
        // A face has no stored corner count; it runs from i to the next GMNODE_PFACE_ENDPOINT
        // node, which is its last corner.
        int j = i;
        while (faces.type(j) != GMNODE_PFACE_ENDPOINT) {
            ++j;
        }
        (j - i + 1 == 3 ? triangles : quads) += 1;
        for (int k = i; k <= j; ++k) {
            // The ball's own pen does not reach the faces: every corner carries 96 instead of
            // kPen.
            EXPECT_EQ(96, faces.pen(k));
            const gm_point p = faces.pointAt(k);
            // Every corner lies on the sphere.
            EXPECT_NEAR(kRadius, std::sqrt(dist2(p, kCentre)), 1e-12);
            // Rounding to whole multiples of 1e-9 merges corners of one ring whose heights differ
            // only by floating-point noise; without it the set could hold more than the 9 levels.
            // The scaled values reach 2.5e9, too large for a 32-bit integer.
            heights.insert(std::llround((p.z - kCentre.z) * 1e9));
        }
        i = j + 1;
    }
    EXPECT_EQ(32, triangles);
    EXPECT_EQ(96, quads);
    EXPECT_EQ(9u, heights.size()); // 7 rings and the two poles
    // The fourth ring is the equator: about a centre at the origin its points lie in the plane z = 0 and at
    // the radius exactly (a ring at the polar angle pi/2 in floating point would not).
    TestModel origin, originFaces;
    // The centre has to be the origin for the exact test of z. About kCentre a residue of 2.5 *
    // cos(pi/2), some 1.5e-16, would vanish when added to 3, and the check could not tell an exact
    // equator from a rounded one.
    const gm_point zero{0, 0, 0};
    ASSERT_EQ(0, gm_ball(&origin.m, &zero, kRadius, kPen, 0));
    index = 0;
    ASSERT_EQ(0, gm_ball_to_facemodel(&origin.m, &index, &originFaces.m, 16));
    int onEquator = 0;
    for (int i = 0; i < originFaces.m.count; ++i) {
        const gm_point p = originFaces.pointAt(i);
        if (p.z == 0) {
            ++onEquator;
            EXPECT_NEAR(kRadius, std::hypot(p.x, p.y), 1e-12);
        }
    }
    EXPECT_EQ(16 * 4, onEquator); // each equator point is a corner of four quads
}

TEST(GmBall, MeshModelRowsAndTheClosedForm)
{
    struct Case {
        int flags;
        int columns;
        uint16_t meshFlags;
    };
    // The open form has 9 rows of 17 points, 153 nodes; flag 0x1000 drops the repeated point,
    // leaving 9 * 16 = 144, and the mesh flags differ by 64 (37 and 101).
    for (const Case& c : {Case{0, 17, 37}, Case{0x1000, 16, 101}}) {
        TestModel src, mesh;
        addBall(src);
        int index = 0;
        ASSERT_EQ(0, gm_ball_to_meshmodel(&src.m, &index, &mesh.m, 16, c.flags));
        ASSERT_EQ(9 * c.columns, mesh.m.count);
        EXPECT_EQ(3001, mesh.type(0));
        EXPECT_EQ(kPen, mesh.pen(0));
        EXPECT_EQ(9, mesh.pen(1));
        EXPECT_EQ(c.columns, mesh.pen(2));
        EXPECT_EQ(c.meshFlags, mesh.pen(3));
        EXPECT_EQ(3003, mesh.type(mesh.m.count - 1));
        // The first four nodes carry the pen, row count, column count and flags in their pen
        // fields, so the zero check starts at node 4.
        for (int i = 4; i < mesh.m.count - 1; ++i) {
            EXPECT_EQ(0, mesh.pen(i));
            EXPECT_EQ(3002, mesh.type(i));
        }
        // The first row is the top pole, the last the bottom pole.
        EXPECT_TRUE(pointNear(mesh.pointAt(c.columns - 1), {1, 2, 5.5}));
        EXPECT_TRUE(pointNear(mesh.pointAt(8 * c.columns), {1, 2, 0.5}));
        // Open rows repeat their first point at the end.
        EXPECT_EQ(c.columns == 17, pointExact(mesh.pointAt(c.columns), mesh.pointAt(2 * c.columns - 1)));
    }
}

TEST(GmBall, SurfaceModelHasTheSphereNormals)
{
    TestModel src, surface;
    addBall(src);
    int index = 0;
    ASSERT_EQ(0, gm_ball_to_surfacemodel(&src.m, &index, &surface.m, 16));
    // One head node holding the 9 by 16 grid size, then a normal and a point for each grid place:
    // 1 + 288 = 289.
    ASSERT_EQ(1 + 2 * 9 * 16, surface.m.count);
    EXPECT_EQ(3011, surface.type(0));
    EXPECT_EQ(2, surface.pen(0));
    EXPECT_TRUE(pointExact(surface.pointAt(0), {9, 16, 0}));
    for (int i = 1; i < surface.m.count; i += 2) {
        EXPECT_EQ(3012, surface.type(i));
        EXPECT_EQ(3013, surface.type(i + 1));
        const gm_point n = surface.pointAt(i), p = surface.pointAt(i + 1);
        // The normal is the unit vector from the centre to the point, so one pointing inwards
        // fails too.
        EXPECT_TRUE(pointNear(n, scale(sub(p, kCentre), 1 / kRadius), 1e-9)) << i;
    }
}

TEST(GmBall, EdgePictureIsTheOutlineAndADisc)
{
    const gm_eyeinfo eye = eyeLookingAlong({-1, -2, -0.5});
    // The cast keeps both list elements of type uint16_t; a plain 99 is an int, and the list's
    // type could not be deduced.
    for (uint16_t pen : {kPen, uint16_t{99}}) {
        TestModel src, edges, shadow;
        addBall(src, pen);
        int index = 0;
        ASSERT_EQ(0, gm_ball_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16));
        EXPECT_EQ(2, index);
        if (pen == 99) {
            EXPECT_EQ(0, edges.m.count); // nothing drawn, but the ball still hides
        } else {
            ASSERT_EQ(3, edges.m.count);
            EXPECT_EQ(GMNODE_CIRCLE_CENTER, edges.type(0));
            EXPECT_EQ(kPen, edges.pen(0));
            // The outline's axis is the view direction, so the circle lies square to the line of
            // sight.
            EXPECT_TRUE(pointNear(edges.pointAt(1), {eye.direction[0], eye.direction[1], eye.direction[2]}));
            EXPECT_DOUBLE_EQ(kRadius, edges.pointAt(2).x);
        }
        // The hiding disc does not depend on the pen: one node per segment and four more, 20 in
        // both passes.
        ASSERT_EQ(4 + 16, shadow.m.count);
        EXPECT_EQ(10, shadow.pen(0));
        // A negative product means that the disc's normal points back towards the eye.
        EXPECT_LT(dot(shadow.pointAt(1), {eye.direction[0], eye.direction[1], eye.direction[2]}), 0);
    }
}

TEST(GmBall, ScaleTakesTheSmallestFactor)
{
    struct Case {
        double sx, sy, sz, radius;
        gm_point centre;
    };
    // The centre is mapped by all three factors but the radius only by the least: for 2, 3, 0.5
    // the centre (1, 2, 3) goes to (2, 6, 1.5) and the radius to 2.5 * 0.5 = 1.25.
    const Case cases[] = {{2, 3, 0.5, 1.25, {2, 6, 1.5}}, {1, 1, 1, 2.5, kCentre}, {3, 3, 3, 7.5, {3, 6, 9}}};
    for (const Case& c : cases) {
        TestModel m;
        addBall(m);
        const gm_cs cs = diagonalCs(c.sx, c.sy, c.sz);
        int index = 0;
        ASSERT_EQ(0, gm_ball_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(2, index);
        EXPECT_DOUBLE_EQ(c.radius, m.pointAt(1).x);
        EXPECT_TRUE(pointNear(m.pointAt(0), c.centre));
    }
}

TEST(GmBall, HandlersPassOverACutRunAndReportMemoryThatRunsOut)
{
    TestModel cut, out;
    addBall(cut);
    // Without its second node the ball's run passes the model's end. The face handler still
    // advances index by the full 2, and the count handler answers 0 where the others return -1.
    gm_model_delete_node(&cut.m, 1);
    const gm_eyeinfo eye = eyeLookingAlong({0, 0, -1});
    int index = 0;
    EXPECT_EQ(-1, gm_ball_to_facemodel(&cut.m, &index, &out.m, 16));
    EXPECT_EQ(2, index);
    index = 0;
    EXPECT_EQ(-1, gm_ball_to_edgepic(&cut.m, &index, &eye, &out.m, &out.m, 16));
    index = 0;
    EXPECT_EQ(0, gm_ball_count_face_nodes(&cut.m, &index, 16));
    // One check covers both handlers above, as out also served as the edge and the shadow model.
    EXPECT_EQ(0, out.m.count);

    TestModel src;
    addBall(src);
    FullModel full;
    index = 0;
    EXPECT_EQ(-2, gm_ball_to_facemodel(&src.m, &index, &full.m, 16));
    index = 0;
    EXPECT_EQ(-2, gm_ball_to_meshmodel(&src.m, &index, &full.m, 16, 0));
    index = 0;
    EXPECT_EQ(-2, gm_ball_to_surfacemodel(&src.m, &index, &full.m, 16));
    index = 0;
    // With no shadow model, the -2 can only come from appending the outline to the full edge
    // model.
    EXPECT_EQ(-2, gm_ball_to_edgepic(&src.m, &index, &eye, &full.m, nullptr, 16));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmBall, PicturesFromSixEyes)
{
    TestModel src;
    addBall(src);
    checkPictures(src, "ball",
                  {{"front", {0, 1, 0}}, {"top", {0, 0, -1}}, {"side", {-1, 0, 0}}, {"iso", {-1, -1, -1}},
                   {"below", {0.3, 0.4, 1}}, {"steep", {-0.2, -0.1, -1}}},
                  0x01);
}
