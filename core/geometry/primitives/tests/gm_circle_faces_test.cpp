// The circle faces: sector, segment and ring sector, their builders, forms, pictures and scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/tests_common/gm_test_faces.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"
#include "geometry/tests_common/gm_test_view.h"

using namespace gmv;

namespace {

const gm_point kC{0, 0, 0}, kS{10, 0, 0}, kE90{0, 10, 0}, kUp{0, 0, 1};


} // namespace

TEST(GmCircleFaces, QuarterSectorIsAFanOfFourTriangles)
{
    TestModel src, faces, mesh, surface;
    ASSERT_EQ(0, gm_sectorface(&src.m, &kC, &kS, nullptr, &kE90, 1, 2, 3));
    ASSERT_EQ(4, src.m.count);
    EXPECT_TRUE(pointNear(src.pointAt(1), kUp, 1e-12));
    int i = 0;
    ASSERT_EQ(0, gm_sectorface_to_facemodel(&src.m, &i, &faces.m, 16));
    const std::vector<TestFace> f = facesOf(faces);
    ASSERT_EQ(4u, f.size());
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(pointExact(f[k].corners[0], kC));
        EXPECT_EQ(k == 0 ? 1 : 99, f[k].pens[0]) << "the start radius on the first triangle only";
        EXPECT_EQ(3, f[k].pens[1]);
        EXPECT_EQ(k == 3 ? 2 : 99, f[k].pens[2]) << "the end radius on the last triangle only";
    }
    i = 0;
    EXPECT_EQ(faces.m.count, gm_sectorface_count_face_nodes(&src.m, &i, 16));
    i = 0;
    ASSERT_EQ(0, gm_sectorface_to_meshmodel(&src.m, &i, &mesh.m, 16));
    ASSERT_EQ(10, mesh.m.count);
    EXPECT_EQ(1, mesh.pen(0));
    EXPECT_EQ(2, mesh.pen(1));
    EXPECT_EQ(5, mesh.pen(2));
    EXPECT_EQ(22, mesh.pen(3));
    EXPECT_TRUE(pointExact(mesh.pointAt(9), kC));
    EXPECT_EQ(3003, mesh.type(9));
    i = 0;
    ASSERT_EQ(0, gm_sectorface_to_surfacemodel(&src.m, &i, &surface.m, 16));
    EXPECT_EQ(5 + 3, surface.m.count);
    EXPECT_EQ(5, surface.pen(0));
}

TEST(GmCircleFaces, SectorMeshFlagsFollowTheInvisiblePens)
{
    struct Case {
        uint16_t a, b, c;
        uint16_t pen, flags;
    };
    const Case cases[] = {
        {1, 2, 3, 1, 22}, {99, 2, 3, 2, 30}, {1, 99, 3, 1, 54}, {99, 99, 3, 3, 62},
        {1, 2, 99, 1, 23}, {99, 99, 99, 0, 63}, {0, 2, 3, 2, 22},
    };
    for (const Case& k : cases) {
        TestModel src, mesh;
        ASSERT_EQ(0, gm_sectorface(&src.m, &kC, &kS, nullptr, &kE90, k.a, k.b, k.c));
        int i = 0;
        ASSERT_EQ(0, gm_sectorface_to_meshmodel(&src.m, &i, &mesh.m, 16));
        EXPECT_EQ(k.pen, mesh.pen(0)) << k.a << " " << k.b << " " << k.c;
        EXPECT_EQ(k.flags, mesh.pen(3)) << k.a << " " << k.b << " " << k.c;
    }
    // Ten degrees: one triangle and a 2 by 2 mesh whose fourth node still carries the flags.
    TestModel small, faces, mesh;
    const gm_point e10{10 * std::cos(0.17453292519943295), 10 * std::sin(0.17453292519943295), 0};
    ASSERT_EQ(0, gm_sectorface(&small.m, &kC, &kS, nullptr, &e10, 99, 2, 3));
    int i = 0;
    ASSERT_EQ(0, gm_sectorface_to_facemodel(&small.m, &i, &faces.m, 16));
    EXPECT_EQ(3, faces.m.count);
    i = 0;
    ASSERT_EQ(0, gm_sectorface_to_meshmodel(&small.m, &i, &mesh.m, 16));
    ASSERT_EQ(4, mesh.m.count);
    EXPECT_EQ(3003, mesh.type(3));
    EXPECT_EQ(30, mesh.pen(3));
}

TEST(GmCircleFaces, BuildersRefuseWhatGivesNoArc)
{
    TestModel m;
    const gm_point opposite{-10, 0, 0}, through{0, -10, 0}, onCentre{0, 0, 0};
    EXPECT_EQ(-1, gm_sectorface(&m.m, &kC, &kS, nullptr, &opposite, 1, 1, 1));
    EXPECT_EQ(-1, gm_segmentface(&m.m, &kC, &kS, nullptr, &kS, 1, 1));
    EXPECT_EQ(-1, gm_ringsectorface(&m.m, &kC, &onCentre, nullptr, &kE90, 1, 1, 1, 1, 1, 0));
    EXPECT_EQ(-1, gm_sectorface(&m.m, nullptr, &kS, nullptr, &kE90, 1, 1, 1));
    EXPECT_EQ(0, m.m.count);
    // Through three points, more than half a circle is accepted.
    const gm_point e{-7.0710678118654755, 7.0710678118654755, 0};
    ASSERT_EQ(0, gm_sectorface(&m.m, nullptr, &kS, &through, &e, 1, 1, 1));
    EXPECT_TRUE(pointNear(m.pointAt(0), kC, 1e-9));
    TestModel faces;
    int i = 0;
    ASSERT_EQ(0, gm_sectorface_to_facemodel(&m.m, &i, &faces.m, 16));
    EXPECT_EQ(10u, facesOf(faces).size()) << "225 degrees in steps of 22.5";
}

TEST(GmCircleFaces, RingSectorThickerThanItsRadiusBecomesASector)
{
    TestModel m;
    ASSERT_EQ(0, gm_ringsectorface(&m.m, &kC, &kS, nullptr, &kE90, 11, 1, 2, 3, 4, 0));
    ASSERT_EQ(4, m.m.count);
    const uint16_t types[4] = {2021, 2022, 2023, 2024};
    const uint16_t pens[4] = {4, 1, 2, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(types[k], m.type(k));
        EXPECT_EQ(pens[k], m.pen(k));
    }
    TestModel ring;
    ASSERT_EQ(0, gm_ringsectorface(&ring.m, &kC, &kS, nullptr, &kE90, 10, 1, 2, 3, 4, 1));
    ASSERT_EQ(5, ring.m.count);
    EXPECT_EQ(2065, ring.type(4));
    EXPECT_EQ(1, ring.pen(4));
}

TEST(GmCircleFaces, InnerEndsOnTheChordOrOnTheRadii)
{
    gm_point is, ie;
    // Side mode 1 with a chord that cuts the inner circle: both ends on the chord line, radius r - t.
    gm_ringsector_inner_ends(&kC, &kS, &kE90, 10, 2, 1, &is, &ie);
    EXPECT_NEAR(8, std::sqrt(dist2(is, kC)), 1e-9);
    EXPECT_NEAR(8, std::sqrt(dist2(ie, kC)), 1e-9);
    EXPECT_NEAR(10, is.x + is.y, 1e-9) << "on the chord x + y = 10";
    EXPECT_NEAR(10, ie.x + ie.y, 1e-9);
    // The chord of 90 degrees stays beyond radius 7.07: a thickness of 5 falls back to the radii.
    gm_ringsector_inner_ends(&kC, &kS, &kE90, 10, 5, 1, &is, &ie);
    EXPECT_TRUE(pointNear(is, {5, 0, 0}, 1e-9));
    EXPECT_TRUE(pointNear(ie, {0, 5, 0}, 1e-9));
    gm_ringsector_inner_ends(&kC, &kS, &kE90, 10, 2, 0, &is, &ie);
    EXPECT_TRUE(pointNear(is, {8, 0, 0}, 1e-9));
}

TEST(GmCircleFaces, RingSectorArcsAreDensifiedToEqualCounts)
{
    // Side mode 1 at 90 degrees: the inner arc is shorter and gets fewer points before densifying.
    TestModel src, faces, mesh, surface;
    ASSERT_EQ(0, gm_ringsectorface(&src.m, &kC, &kS, nullptr, &kE90, 2, 1, 2, 3, 99, 1));
    int i = 0;
    ASSERT_EQ(0, gm_ringsectorface_to_facemodel(&src.m, &i, &faces.m, 16));
    const std::vector<TestFace> f = facesOf(faces);
    ASSERT_EQ(4u, f.size());
    EXPECT_EQ(1, f[0].pens[0]);
    EXPECT_EQ(2, f[3].pens[2]);
    EXPECT_EQ(99, f[1].pens[0]);
    i = 0;
    EXPECT_EQ(faces.m.count, gm_ringsectorface_count_face_nodes(&src.m, &i, 16));
    i = 0;
    ASSERT_EQ(0, gm_ringsectorface_to_meshmodel(&src.m, &i, &mesh.m, 16));
    ASSERT_EQ(10, mesh.m.count);
    EXPECT_EQ(5, mesh.pen(2));
    EXPECT_EQ(0x12 | 0x04, mesh.pen(3));
    i = 0;
    ASSERT_EQ(0, gm_ringsectorface_to_surfacemodel(&src.m, &i, &surface.m, 16));
    EXPECT_EQ(12, surface.m.count);
    EXPECT_EQ(3, surface.pen(0));
    // The inner row starts and ends on the chord x + y = 10 and runs near the inner circle.
    EXPECT_NEAR(10, surface.pointAt(2).x + surface.pointAt(2).y, 1e-9);
    EXPECT_NEAR(10, surface.pointAt(6).x + surface.pointAt(6).y, 1e-9);
    for (int k = 2; k < 7; ++k) {
        EXPECT_NEAR(8, std::sqrt(dist2(surface.pointAt(k), kC)), 0.2) << k;
    }
}

TEST(GmCircleFaces, SectorPicturesFromAboveAndEdgeOn)
{
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    // Equal radius pens: one polyline start, centre, end.
    TestModel src, edges, shadow;
    ASSERT_EQ(0, gm_sectorface(&src.m, &kC, &kS, nullptr, &kE90, 5, 5, 6));
    int i = 0;
    ASSERT_EQ(0, gm_sectorface_to_edgepic(&src.m, &i, &down, &edges.m, &shadow.m, 16, GM_2PI / 16));
    ASSERT_EQ(7, edges.m.count);
    EXPECT_EQ(1001, edges.type(0));
    EXPECT_TRUE(pointExact(edges.pointAt(1), kC));
    EXPECT_EQ(1011, edges.type(3));
    EXPECT_EQ(6, countType(shadow, 505)) << "five arc points and the centre";

    // Edge-on: from -x-y both radii lie on the near side of the arc and no part of the arc faces the
    // eye; from +x+y the whole arc faces the eye and hides both radii.
    struct Case {
        gm_point dir;
        int lines, arcs;
    };
    const Case cases[] = {{{1, 1, 0}, 2, 0}, {{-1, -1, 0}, 0, 1}};
    for (const Case& k : cases) {
        TestModel side;
        gm_point dir = k.dir;
        gm_vector_normalize(&dir);
        const gm_eyeinfo along = eyeLooking(dir);
        i = 0;
        ASSERT_EQ(0, gm_sectorface_to_edgepic(&src.m, &i, &along, &side.m, nullptr, 16, GM_2PI / 16));
        EXPECT_EQ(k.lines, countType(side, 1001)) << k.dir.x;
        EXPECT_EQ(k.arcs, countType(side, 1011)) << k.dir.x;
    }
}

TEST(GmCircleFaces, SegmentSeenEdgeOnDrawsItsChordOnlyOnTheNearSide)
{
    // A segment of the arc from (10,0) to (-10,0) through +y, seen along the plane.
    const gm_point s{7.0710678118654755, 7.0710678118654755, 0}, e{-7.0710678118654755, 7.0710678118654755, 0};
    TestModel src;
    ASSERT_EQ(0, gm_segmentface(&src.m, &kC, &s, nullptr, &e, 4, 5));
    struct Case {
        gm_point dir;
        int chords;
    };
    // Looking along +y the eye stands below the chord (y = 7.07), the arc beyond it: chord seen.
    // Looking along -y the arc stands between the eye and the chord: chord not drawn.
    const Case cases[] = {{{0, 1, 0}, 1}, {{0, -1, 0}, 0}};
    for (const Case& k : cases) {
        TestModel edges;
        const gm_eyeinfo eye = eyeLooking(k.dir);
        int i = 0;
        ASSERT_EQ(0, gm_segmentface_to_edgepic(&src.m, &i, &eye, &edges.m, nullptr, 16, GM_2PI / 16));
        EXPECT_EQ(k.chords, countType(edges, 1001)) << k.dir.y;
    }
}

TEST(GmCircleFaces, ScalingKeepsTheFacesCircular)
{
    TestModel m;
    ASSERT_EQ(0, gm_sectorface(&m.m, &kC, &kS, nullptr, &kE90, 1, 2, 3));
    ASSERT_EQ(0, gm_ringsectorface(&m.m, &kC, &kS, nullptr, &kE90, 2, 1, 2, 3, 4, 0));
    ASSERT_EQ(0, gm_model_scale(&m.m, 2, 1, 1));
    // u along x doubles, t along y keeps 1: the radius stays 10.
    EXPECT_TRUE(pointNear(m.pointAt(2), {10, 0, 0}, 1e-9));
    EXPECT_TRUE(pointNear(m.pointAt(3), {0, 10, 0}, 1e-9));
    EXPECT_NEAR(2, m.at(8).x, 1e-12);
    ASSERT_EQ(0, gm_model_scale(&m.m, 3, 3, 1));
    EXPECT_TRUE(pointNear(m.pointAt(2), {30, 0, 0}, 1e-9));
    EXPECT_NEAR(6, m.at(8).x, 1e-12);
}

TEST(GmCircleFaces, CutRunsAreRefused)
{
    TestModel m, out;
    ASSERT_EQ(0, gm_ringsectorface(&m.m, &kC, &kS, nullptr, &kE90, 2, 1, 2, 3, 4, 0));
    m.m.count = 3;
    int i = 0;
    EXPECT_EQ(-1, gm_ringsectorface_to_facemodel(&m.m, &i, &out.m, 16));
    EXPECT_EQ(5, i);
    i = 0;
    EXPECT_EQ(0, gm_ringsectorface_count_face_nodes(&m.m, &i, 16));
    i = 1;
    EXPECT_EQ(-1, gm_sectorface_to_meshmodel(&m.m, &i, &out.m, 16));
    EXPECT_EQ(0, out.m.count);
}

TEST(GmCircleFaces, MemoryThatRunsOutIsReportedAndAppendsNothing)
{
    FullModel full;
    EXPECT_EQ(-2, gm_sectorface(&full.m, &kC, &kS, nullptr, &kE90, 1, 2, 3));
    EXPECT_EQ(-2, gm_segmentface(&full.m, &kC, &kS, nullptr, &kE90, 1, 2));
    EXPECT_EQ(-2, gm_ringsectorface(&full.m, &kC, &kS, nullptr, &kE90, 2, 1, 2, 3, 4, 0));
    EXPECT_EQ(FullModel::kLimit, full.m.count);
    // The handlers pass the failure on.
    TestModel src;
    ASSERT_EQ(0, gm_sectorface(&src.m, &kC, &kS, nullptr, &kE90, 1, 2, 3));
    ASSERT_EQ(0, gm_ringsectorface(&src.m, &kC, &kS, nullptr, &kE90, 2, 1, 2, 3, 4, 0));
    int i = 0;
    EXPECT_EQ(-2, gm_sectorface_to_facemodel(&src.m, &i, &full.m, 16));
    EXPECT_EQ(-2, gm_ringsectorface_to_meshmodel(&src.m, &i, &full.m, 16));
    i = 0;
    EXPECT_EQ(-2, gm_sectorface_to_surfacemodel(&src.m, &i, &full.m, 16));
    EXPECT_EQ(-2, gm_ringsectorface_to_surfacemodel(&src.m, &i, &full.m, 16));
}
