// Skins along a path: the builder, the conversion (frames, blending by path length, mitre planes),
// refused paths and the handlers' counts.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/primitives/gm_pathskin.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/primitives/tests/gm_skin_fixture.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Differs from the pens 5, 1 and 2 that addPathSkin gives to the path and the two profiles, so a
// mixed-up pen shows.
constexpr uint16_t kPen = 3;

// A path skin along the points from a square of side `from` to one of side `to`, both centred on the
// path's ends and lying in the plane z = 0 of their frames (given here in world coordinates for a path
// that starts upwards along Z from the origin).
void addPathSkin(TestModel& m, const std::vector<gm_point>& path, double from, double to, const gm_point& normal,
                 const gm_point& endCentre)
{
    // The order of the nodes is the format: the two header nodes, then the path, the start profile
    // and the end profile. The reader tells the polylines apart by this order.
    ASSERT_EQ(0, gm_skin_with_path(&m.m, &normal, kPen, 0));
    addPolyline(m, path, 5);
    addPolyline(m, squarePoints(0, 0, 0, from), 1);
    addPolyline(m, squarePoints(endCentre.x, endCentre.y, endCentre.z, to), 2);
}

// The converted skin of the path skin at the start of the model.
struct Converted {
    // Owned by this object and value-initialised, so the destructor has a defined state to release
    // even if reading or conversion failed.
    gm_skininfo info{};
    int rc;
    explicit Converted(const TestModel& m)
    {
        ReadSkin read(m);
        // Conversion runs only on a skin that was read without error, and the reader's own code
        // wins otherwise. The reader is gone when the constructor returns, while the tests go on
        // using `info`.
        rc = read.rc != 0 ? read.rc : gm_pathskin_to_skin(&info, &read.info);
    }
    ~Converted() { gm_skin_release(&info); }
    // A copy would hold the same profile list, and both destructors would release it.
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
};

} // namespace

TEST(GmPathskin, BuilderStoresAUnitNormal)
{
    TestModel m;
    const gm_point normal{0, 0, 5};
    // The builder writes just the two header nodes; the path and profiles are added by the caller.
    // The normal of length 5 must come back as (0, 0, 1), and the flags 0x31 sit in the pen of the
    // second node.
    ASSERT_EQ(0, gm_skin_with_path(&m.m, &normal, 7, 0x31));
    ASSERT_EQ(2, m.m.count);
    EXPECT_EQ(GMNODE_PATHSKIN_HEADER, m.type(0));
    EXPECT_EQ(7, m.pen(0));
    EXPECT_TRUE(pointExact(m.pointAt(0), {0, 0, 0}));
    EXPECT_EQ(GMNODE_PATHSKIN_NORMAL, m.type(1));
    EXPECT_EQ(0x31, m.pen(1));
    EXPECT_TRUE(pointExact(m.pointAt(1), {0, 0, 1}));
}

TEST(GmPathskin, AStraightTwoPointPathIsTheSkinOfItsProfiles)
{
    TestModel path, plain;
    // Equal squares at both ends of a straight path need no blending or mitre, so the result must
    // match a plain skin of the same two profiles node for node.
    addPathSkin(path, {{0, 0, 0}, {0, 0, 1000}}, 100, 100, {1, 0, 0}, {0, 0, 1000});
    ASSERT_EQ(0, gm_skin(&plain.m, 2, 0, kPen, 0));
    addPolyline(plain, squarePoints(0, 0, 0, 100), 1);
    addPolyline(plain, squarePoints(0, 0, 1000, 100), 2);
    for (int kind : {0, 1}) {
        TestModel a, b;
        int ia = 0, ib = 0;
        if (kind == 0) {
            ASSERT_EQ(0, gm_pathskin_to_facemodel(&path.m, &ia, &a.m, 16, 0));
            ASSERT_EQ(0, gm_skin_to_facemodel(&plain.m, &ib, &b.m, 16, 0));
        } else {
            ASSERT_EQ(0, gm_pathskin_to_surfacemodel(&path.m, &ia, &a.m, 16, 0));
            ReadSkin skin(plain);
            // The plain skin's surface is read and emitted directly, so the path handler is
            // compared with the emitter and not with another handler.
            ASSERT_EQ(0, gm_skin_emit_surface(&skin.info, &b.m));
        }
        EXPECT_EQ(path.m.count, ia);
        // Together with the equal counts below, this keeps the comparison from passing on two
        // empty models and keeps the loop within both.
        ASSERT_GT(a.m.count, 0);
        ASSERT_EQ(b.m.count, a.m.count) << kind;
        for (int i = 0; i < a.m.count; ++i) {
            EXPECT_EQ(b.type(i), a.type(i)) << kind << " " << i;
            EXPECT_EQ(b.pen(i), a.pen(i)) << kind << " " << i;
            EXPECT_TRUE(pointNear(a.pointAt(i), b.pointAt(i), 1e-9)) << kind << " " << i;
        }
    }
}

TEST(GmPathskin, TheMiddleProfileIsTheBlendByPathLength)
{
    TestModel m;
    // The middle point lies at 100 of a total length of 200, a weight of one half, so the side
    // becomes 100 + 0.5 * (200 - 100) = 150, centred at z = 100.
    addPathSkin(m, {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, 100, 200, {1, 0, 0}, {0, 0, 200});
    Converted c(m);
    ASSERT_EQ(0, c.rc);
    ASSERT_EQ(3, c.info.profileCount);
    const gm_skinprofile* middle = c.info.firstProfile->next;
    // The inserted profile gets the pen 99, while the end profiles keep 1 and 2 from their
    // polylines.
    EXPECT_EQ(99, middle->pen);
    EXPECT_EQ(1, c.info.firstProfile->pen);
    EXPECT_EQ(2, middle->next->pen);
    const std::vector<gm_point> want = squarePoints(0, 0, 100, 150);
    ASSERT_EQ(5, middle->count);
    for (int j = 0; j < 5; ++j) {
        EXPECT_TRUE(pointNear(middle->points[j], want[static_cast<size_t>(j)], 1e-9)) << j;
    }
}

TEST(GmPathskin, AtACornerTheProfileStandsInTheBisectingPlane)
{
    // Up along Z, then along X: the frames' X axis is the normal (0, 1, 0).
    TestModel m;
    const gm_point corner{0, 0, 100};
    ASSERT_EQ(0, gm_skin_with_path(&m.m, gm_vector_t(0, 1, 0), kPen, 0));
    addPolyline(m, {{0, 0, 0}, corner, {100, 0, 100}}, 5);
    addPolyline(m, squarePoints(0, 0, 0, 20), 1);
    // The same square in the end frame (X along the normal, Y up), point for point.
    addPolyline(m, {{100, -10, 110}, {100, -10, 90}, {100, 10, 90}, {100, 10, 110}, {100, -10, 110}}, 2);
    Converted c(m);
    ASSERT_EQ(0, c.rc);
    ASSERT_EQ(3, c.info.profileCount);
    const gm_skinprofile* middle = c.info.firstProfile->next;
    // The sum of the two path directions (0, 0, 1) and (1, 0, 0), brought to unit length. It is
    // the normal of the bisecting plane, so offsets within that plane have a zero product with it.
    const gm_point mitre{std::sqrt(0.5), 0, std::sqrt(0.5)};
    double reach = 0;
    for (int j = 0; j < middle->count; ++j) {
        const gm_point d{middle->points[j].x - corner.x, middle->points[j].y - corner.y, middle->points[j].z - corner.z};
        EXPECT_NEAR(0, d.x * mitre.x + d.y * mitre.y + d.z * mitre.z, 1e-9) << j;
        reach = std::max(reach, std::fabs(d.x));
    }
    // Stretched by the projection: the half side of 10 across the bend becomes 10 along X and Z alike.
    EXPECT_NEAR(10, reach, 1e-9);
    // In the mitre plane the offsets in x and z are equal in size, 10 each, so corner 0 lies
    // sqrt(200), about 14.14, from the path within the XZ plane.
    const double diagonal = std::sqrt(2.0) * 10;
    EXPECT_NEAR(diagonal, std::sqrt(std::pow(middle->points[0].x - corner.x, 2) + std::pow(middle->points[0].z - corner.z, 2)), 1e-9);
}

TEST(GmPathskin, RefusedPaths)
{
    struct Case {
        const char* what;
        std::vector<gm_point> path;
    };
    // Coincident path points have no length to blend by: refused rather than NaN geometry.
    const Case cases[] = {
        {"coincident points", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"one point", {{0, 0, 0}}},
    };
    for (const Case& c : cases) {
        TestModel m;
        addPathSkin(m, c.path, 10, 10, {1, 0, 0}, {0, 0, 0});
        Converted conv(m);
        EXPECT_EQ(-1, conv.rc) << c.what;
        TestModel faces, edges;
        int index = 0;
        EXPECT_EQ(-1, gm_pathskin_to_facemodel(&m.m, &index, &faces.m, 16, 0)) << c.what;
        // The index must pass the whole skin even when it is refused, so that a walk over the
        // model can go on with the next primitive.
        EXPECT_EQ(m.m.count, index) << c.what;
        const gm_eyeinfo eye = eyeLookingAlong({0, 1, 0});
        index = 0;
        EXPECT_EQ(-1, gm_pathskin_to_edgepic(&m.m, &index, &eye, &edges.m, nullptr, 0, 0, 98, 16, kTwoPi / 16));
        EXPECT_EQ(0, faces.m.count + edges.m.count) << c.what;
        index = 0;
        // The count does not examine whether the path can be converted: it reports 10 nodes
        // although nothing is written.
        EXPECT_EQ(10, gm_pathskin_count_face_nodes(&m.m, &index, 16, 0)) << c.what;
    }
}

TEST(GmPathskin, AnArcAsThePathIsNotDrawn)
{
    TestModel m;
    ASSERT_EQ(0, gm_skin_with_path(&m.m, gm_vector_t(1, 0, 0), kPen, 0));
    // Only the path is changed to an arc; both profiles are ordinary polylines, so the refusals
    // below come from the path.
    addArc(m, {0, 0, 0}, {0, 1, 0}, {10, 0, 0}, 0, 1.5, 5);
    addPolyline(m, squarePoints(0, 0, 0, 10), 1);
    addPolyline(m, squarePoints(0, 0, 10, 10), 2);
    TestModel out;
    const gm_eyeinfo eye = eyeLookingAlong({0, 1, 0});
    int index = 0;
    EXPECT_EQ(-1, gm_pathskin_to_facemodel(&m.m, &index, &out.m, 16, 0));
    // In C++ an assignment yields the variable itself, so this resets the index and passes its
    // address in one expression.
    EXPECT_EQ(-1, gm_pathskin_to_meshmodel(&m.m, &(index = 0), &out.m, 16));
    EXPECT_EQ(-1, gm_pathskin_to_surfacemodel(&m.m, &(index = 0), &out.m, 16, 0));
    EXPECT_EQ(-1, gm_pathskin_to_edgepic(&m.m, &(index = 0), &eye, &out.m, &out.m, 0, 0, 98, 16, kTwoPi / 16));
    // All four handlers wrote to this one model, so an empty result covers each of them.
    EXPECT_EQ(0, out.m.count);
    EXPECT_EQ(10, gm_pathskin_count_face_nodes(&m.m, &(index = 0), 16, 0));
    EXPECT_EQ(0, gm_pathskin_count_mesh_nodes(&m.m, &(index = 0), 16));
    EXPECT_EQ(4, gm_pathskin_count_surface_nodes(&m.m, &(index = 0), 16));
    EXPECT_EQ(m.m.count, index);
}

TEST(GmPathskin, CountsOfAFivePointPath)
{
    TestModel m;
    ASSERT_EQ(0, gm_skin_with_path(&m.m, gm_vector_t(1, 0, 0), kPen, 0));
    addPolyline(m, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}}, 5);
    std::vector<gm_point> octagon;
    for (int k = 0; k < 8; ++k) {
        octagon.push_back({10 * std::cos(k * kTwoPi / 8), 10 * std::sin(k * kTwoPi / 8), 0});
    }
    addPolyline(m, octagon, 1);
    // Both profiles are the same octagon at z = 0. That is enough here, as the test checks node
    // counts and grid sizes but no positions.
    addPolyline(m, octagon, 2);
    int index = 0;
    // These counts are upper bounds: the mesh written below has 40 nodes.
    EXPECT_EQ(170, gm_pathskin_count_mesh_nodes(&m.m, &index, 16));
    EXPECT_EQ(m.m.count, index);
    EXPECT_EQ(164, gm_pathskin_count_surface_nodes(&m.m, &(index = 0), 16));

    // Every generator reaches it: five profiles of eight points.
    TestModel faces, mesh, dxf;
    ASSERT_EQ(0, gm_model_create_facemodel(&m.m, &faces.m, 0));
    // Five profiles make 4 bands. The octagon is left open, so its 8 points make 7 spans, each a
    // four-corner face: 4 * 7 * 4 = 112 nodes.
    EXPECT_EQ(4 * 7 * 4, faces.m.count);
    EXPECT_LE(faces.m.count, gm_model_count_face_nodes(&m.m, 0, 16));
    ASSERT_EQ(0, gm_model_create_meshmodel(&m.m, &mesh.m, 0));
    EXPECT_EQ(40, mesh.m.count);
    EXPECT_EQ(5, mesh.pen(1));
    EXPECT_EQ(8, mesh.pen(2));
    ASSERT_EQ(0, gm_model_create_dxfmodel(&m.m, &dxf.m, 0));
    // The DXF model has the 40 nodes of the 5 by 8 mesh, not the 112 of the faces.
    EXPECT_EQ(40, dxf.m.count);
}
