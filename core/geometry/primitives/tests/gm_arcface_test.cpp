// The arc face: its builder, and its face, mesh, surface, edge-picture, count and scale handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_arcface.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

const gm_point kOrigin{0, 0, 0}, kZ{0, 0, 1};
constexpr double kStep = GM_2PI / 16;

gm_point onCircle(double degrees, double r = 3)
{
    const double a = degrees * GM_PI / 180;
    return {r * std::cos(a), r * std::sin(a), 0};
}

// A band of radius 3 about the Z axis from the angle `from` to `to` (degrees, counter-clockwise) through
// the angle `through`, pens 1 to 5 in argument order.
void addBand(TestModel& m, double from, double through, double to, double width, uint16_t silhouettePen = 5)
{
    const gm_point s = onCircle(from), t = onCircle(through), e = onCircle(to);
    ASSERT_EQ(0, gm_arcface(&m.m, nullptr, &s, &t, &e, width, 1, 2, 3, 4, silhouettePen));
}

PictureCounts bandPicture(const TestModel& src, gm_point look, int flags)
{
    TestModel edges, shadow;
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    EXPECT_EQ(0, gm_arcface_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, kStep, flags));
    EXPECT_EQ(5, index);

    return countPicture(edges, shadow);
}

} // namespace

TEST(GmArcFace, BuilderFindsTheCentreAndNormalAndRefusesDegenerateArcs)
{
    TestModel m;
    const gm_point s = onCircle(0), e = onCircle(90), centre{0, 0, 0};
    ASSERT_EQ(0, gm_arcface(&m.m, &centre, &s, nullptr, &e, 2, 1, 2, 3, 4, 5));
    ASSERT_EQ(5, m.m.count);
    const uint16_t types[5] = {2041, 2042, 2043, 2044, 2045};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(types[i], m.type(i));
        EXPECT_EQ(i + 1, m.pen(i)); // the pens in argument order
    }
    EXPECT_TRUE(pointNear(m.pointAt(0), kOrigin));
    EXPECT_TRUE(pointNear(m.pointAt(1), kZ));
    EXPECT_TRUE(pointExact(m.pointAt(2), s));
    EXPECT_TRUE(pointExact(m.pointAt(3), e));
    EXPECT_TRUE(pointExact(m.pointAt(4), {2, 0, 0}));
    // Three points give the circle through them.
    TestModel three;
    const gm_point t = onCircle(135), beyond = onCircle(250);
    ASSERT_EQ(0, gm_arcface(&three.m, nullptr, &s, &t, &beyond, 1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(pointNear(three.pointAt(0), kOrigin, 1e-9));
    EXPECT_TRUE(pointNear(three.pointAt(1), kZ, 1e-9));

    const gm_point nanPoint{std::nan(""), 0, 0}, inf{0, INFINITY, 0}, onLine{6, 0, 0}, half = onCircle(180);
    struct Case {
        const char* what;
        const gm_point *centre, *start, *through, *end;
        double width;
    };
    const Case cases[] = {
        {"coinciding start and end", &centre, &s, nullptr, &s, 1},
        {"collinear points", nullptr, &s, &onLine, &centre, 1},
        {"half a circle about a centre", &centre, &s, nullptr, &half, 1},
        {"start not a number", &centre, &nanPoint, nullptr, &e, 1},
        {"infinite through point", nullptr, &s, &inf, &e, 1},
        {"width not a number", &centre, &s, nullptr, &e, std::nan("")},
        {"neither centre nor through point", nullptr, &s, nullptr, &e, 1},
    };
    for (const Case& c : cases) {
        TestModel one;
        EXPECT_EQ(-1, gm_arcface(&one.m, c.centre, c.start, c.through, c.end, c.width, 1, 1, 1, 1, 1)) << c.what;
        EXPECT_EQ(0, one.m.count) << c.what;
    }
    FullModel full;
    EXPECT_EQ(-2, gm_arcface(&full.m, &centre, &s, nullptr, &e, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmArcFace, FaceModelPutsThePensOnTheirEdges)
{
    // A quarter arc at 16 segments: five points, four quads.
    TestModel src, faces;
    const gm_point s = onCircle(0), e = onCircle(90);
    ASSERT_EQ(0, gm_arcface(&src.m, &kOrigin, &s, nullptr, &e, 2, 1, 2, 3, 4, 5));
    int index = 0;
    ASSERT_EQ(0, gm_arcface_to_facemodel(&src.m, &index, &faces.m, kStep));
    ASSERT_EQ(16, faces.m.count);
    index = 0;
    EXPECT_EQ(16, gm_arcface_count_face_nodes(&src.m, &index, kStep));
    // Read by edge, the pens are +N arc 1, -N arc 2, start edge 4, end edge 3 (and silhouette 5).
    const uint16_t first[4] = {1, 4, 2, 96}, last[4] = {1, 96, 2, 3}, middle[4] = {1, 96, 2, 96};
    for (int q = 0; q < 4; ++q) {
        const uint16_t* want = q == 0 ? first : q == 3 ? last : middle;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(want[k], faces.pen(4 * q + k)) << "quad " << q << " corner " << k;
        }
        // The +N arc edge lies at z = 1, the -N one at z = -1.
        EXPECT_EQ(1, faces.pointAt(4 * q).z);
        EXPECT_EQ(-1, faces.pointAt(4 * q + 2).z);
    }
    // The start edge lies at the start point.
    EXPECT_NEAR(3, faces.pointAt(1).x, 1e-12);
    EXPECT_NEAR(0, faces.pointAt(1).y, 1e-12);
    // A tessellation of two points gives one quad and a count of 4.
    TestModel small, one;
    const gm_point tenDegrees = onCircle(10);
    ASSERT_EQ(0, gm_arcface(&small.m, &kOrigin, &s, nullptr, &tenDegrees, 2, 1, 2, 3, 4, 5));
    index = 0;
    ASSERT_EQ(0, gm_arcface_to_facemodel(&small.m, &index, &one.m, kStep));
    EXPECT_EQ(4, one.m.count);
    index = 0;
    EXPECT_EQ(4, gm_arcface_count_face_nodes(&small.m, &index, kStep));
}

TEST(GmArcFace, MeshAndSurfaceModels)
{
    struct Case {
        uint16_t pens[5];
        uint16_t meshPen, flags;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 1, 0},
        {{99, 2, 3, 4, 5}, 2, 0x20},
        {{99, 99, 99, 99, 5}, 5, 0x2D},
        {{1, 99, 99, 4, 5}, 1, 0x09},
    };
    for (const Case& c : cases) {
        TestModel src, mesh;
        const gm_point s = onCircle(0), e = onCircle(90);
        ASSERT_EQ(0, gm_arcface(&src.m, &kOrigin, &s, nullptr, &e, 2, c.pens[0], c.pens[1], c.pens[2], c.pens[3],
                                c.pens[4]));
        int index = 0;
        ASSERT_EQ(0, gm_arcface_to_meshmodel(&src.m, &index, &mesh.m, kStep));
        ASSERT_EQ(10, mesh.m.count);
        EXPECT_EQ(c.meshPen, mesh.pen(0));
        EXPECT_EQ(5, mesh.pen(1));
        EXPECT_EQ(2, mesh.pen(2));
        EXPECT_EQ(c.flags, mesh.pen(3));
        // Rows from the end of the arc to its start, each (L, U).
        EXPECT_TRUE(pointNear(mesh.pointAt(0), {0, 3, -1}));
        EXPECT_TRUE(pointNear(mesh.pointAt(1), {0, 3, 1}));
        EXPECT_TRUE(pointNear(mesh.pointAt(9), {3, 0, 1}));
    }
    TestModel src, surface;
    addBand(src, 0, 45, 90, 2);
    int index = 0;
    ASSERT_EQ(0, gm_arcface_to_surfacemodel(&src.m, &index, &surface.m, kStep));
    ASSERT_EQ(21, surface.m.count);
    EXPECT_EQ(1, surface.pen(0));
    EXPECT_TRUE(pointExact(surface.pointAt(0), {2, 5, 0}));
    for (int k = 0; k < 10; ++k) {
        const gm_point n = surface.pointAt(1 + 2 * k), p = surface.pointAt(2 + 2 * k);
        EXPECT_NEAR(k < 5 ? 1 : -1, p.z, 1e-12);
        EXPECT_TRUE(pointNear(n, {p.x / 3, p.y / 3, 0}, 1e-9));
    }
}

TEST(GmArcFace, EdgePictureViews)
{
    TestModel half, wide, threeQuarters, noSilhouette;
    addBand(half, 0, 90, 180, 2);
    addBand(threeQuarters, -60, 90, 200, 2);
    addBand(noSilhouette, -60, 90, 200, 2, 99);
    addBand(wide, -60, 90, 200, 10);
    // Along the axis only the nearer arc, no hiding face.
    for (const auto& [look, pen] : {std::pair<gm_point, uint16_t>{{0, 0, -1}, 1}, {{0, 0, 1}, 2}}) {
        const PictureCounts axial = bandPicture(half, look, 1);
        EXPECT_EQ(1, axial.total());
        EXPECT_EQ(1, axial.of(GMNODE_ARC_CENTER, pen));
        EXPECT_TRUE(axial.hideKinds.empty());
    }
    // A half band seen obliquely from its open side: both arcs whole, both straight edges, no silhouette,
    // one hiding face per facet.
    const PictureCounts open = bandPicture(half, {0, 0.8, -0.6}, 1);
    EXPECT_EQ(1, open.of(GMNODE_ARC_CENTER, 1));
    EXPECT_EQ(1, open.of(GMNODE_ARC_CENTER, 2));
    EXPECT_EQ(1, open.of(GMNODE_PLINE_STARTPOINT, 3));
    EXPECT_EQ(1, open.of(GMNODE_PLINE_STARTPOINT, 4));
    EXPECT_EQ(4, open.total());
    EXPECT_EQ(8u, open.hideKinds.size());
    // Past both silhouette angles: two silhouette lines; without a silhouette pen none, and the far edge's
    // pieces that start at a silhouette point go too.
    const PictureCounts both = bandPicture(threeQuarters, {0, 0.8, -0.6}, 0);
    EXPECT_EQ(2, both.of(GMNODE_PLINE_STARTPOINT, 5));
    const PictureCounts none = bandPicture(noSilhouette, {0, 0.8, -0.6}, 0);
    EXPECT_EQ(0, none.of(GMNODE_PLINE_STARTPOINT, 5));
    EXPECT_LT(none.of(GMNODE_ARC_CENTER, 2), both.of(GMNODE_ARC_CENTER, 2));
    // A band so wide that its near part covers the far edge: the covered stretches only in pen 98, and only
    // with hidden edges asked for.
    const PictureCounts covered = bandPicture(wide, {0, 0.8, -0.45}, 0);
    const PictureCounts coveredDashed = bandPicture(wide, {0, 0.8, -0.45}, 1);
    EXPECT_EQ(0, covered.of(GMNODE_ARC_CENTER, 98));
    EXPECT_GT(coveredDashed.of(GMNODE_ARC_CENTER, 98), 0);
    EXPECT_EQ(covered.of(GMNODE_ARC_CENTER, 2), coveredDashed.of(GMNODE_ARC_CENTER, 2));
}

TEST(GmArcFace, ScaleKeepsTheArcCircular)
{
    struct Case {
        double sx, sy, sz, radius, width;
    };
    for (const Case& c : {Case{2, 2, 2, 6, 4}, Case{1, 1, 3, 3, 6}, Case{2, 3, 1, 6, 2}}) {
        TestModel m;
        addBand(m, 0, 45, 90, 2);
        const gm_cs cs = diagonalCs(c.sx, c.sy, c.sz);
        int index = 0;
        ASSERT_EQ(0, gm_arcface_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(5, index);
        EXPECT_NEAR(c.radius, std::sqrt(dist2(m.pointAt(2), m.pointAt(0))), 1e-9);
        EXPECT_NEAR(c.radius, std::sqrt(dist2(m.pointAt(3), m.pointAt(0))), 1e-9);
        EXPECT_NEAR(c.width, m.pointAt(4).x, 1e-9);
        EXPECT_TRUE(pointNear(m.pointAt(1), kZ, 1e-9));
    }
}

TEST(GmArcFace, HandlersPassOverACutRunAndReportMemoryThatRunsOut)
{
    TestModel cut, out;
    addBand(cut, 0, 45, 90, 2);
    gm_model_delete_node(&cut.m, 4);
    const gm_eyeinfo eye = eyeLookingAlong({-1, -1, -1});
    int index = 0;
    EXPECT_EQ(-1, gm_arcface_to_facemodel(&cut.m, &index, &out.m, kStep));
    EXPECT_EQ(5, index);
    index = 0;
    EXPECT_EQ(-1, gm_arcface_to_edgepic(&cut.m, &index, &eye, &out.m, &out.m, kStep, 1));
    index = 0;
    EXPECT_EQ(0, gm_arcface_count_face_nodes(&cut.m, &index, kStep));
    EXPECT_EQ(0, out.m.count);

    TestModel src;
    addBand(src, 0, 45, 90, 2);
    FullModel full;
    index = 0;
    EXPECT_EQ(-2, gm_arcface_to_meshmodel(&src.m, &index, &full.m, kStep));
    index = 0;
    EXPECT_EQ(-2, gm_arcface_to_surfacemodel(&src.m, &index, &full.m, kStep));
    index = 0;
    EXPECT_EQ(-2, gm_arcface_to_edgepic(&src.m, &index, &eye, &full.m, nullptr, kStep, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmArcFace, PicturesFromSixEyes)
{
    TestModel src;
    addBand(src, -60, 90, 200, 2);
    checkPictures(src, "arcface",
                  {{"top", {0, 0, -1}}, {"bottom", {0, 0, 1}}, {"side", {0, 1, 0}}, {"above", {0, 0.8, -0.6}},
                   {"below", {0.5, 0.6, 0.6}}, {"turned", {0.7, -0.3, -0.5}}},
                  0x01);
}
