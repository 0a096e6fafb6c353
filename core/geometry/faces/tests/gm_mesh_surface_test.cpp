// Meshes as curved surfaces with averaged normals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/faces/gm_mesh_surface.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/primitives/gm_face_common.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// A mesh of rows x cols points p(r, c).
template <typename Point>
void addMesh(TestModel& m, int rows, int cols, uint16_t flags, Point p)
{
    std::vector<gm_point> points;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Points go in row by row, so point (r, c) has index r * cols + c, the order the
            // checks by k depend on.
            points.push_back(p(r, c));
        }
    }
    // A failed ASSERT leaves only this helper, not the calling test, and it needs a function that
    // returns void.
    ASSERT_EQ(0, gmface::writeMesh(&m.m, points, rows, cols, 1, flags));
}

} // namespace

TEST(GmMeshSurface, GridOfThreeByFourOnACylinder)
{
    TestModel src, surface;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    addMesh(src, 3, 4, 0, [&](int r, int c) {
        const double a = c * 0.5;
        return gm_point{5 * std::cos(a) + jitter(rng), 5 * std::sin(a) + jitter(rng), 2.0 * r};
    });
    int index = 0;
    ASSERT_EQ(0, gm_mesh_to_surfacemodel(&src.m, &index, &surface.m));
    // The index ends just past the 3 x 4 = 12 nodes of the mesh, where a caller can read on.
    EXPECT_EQ(12, index);
    // One header node, then a normal and a point for each of the 12 mesh points: 1 + 2 * 12 = 25.
    ASSERT_EQ(25, surface.m.count);
    EXPECT_EQ(3011, surface.type(0));
    EXPECT_EQ(1, surface.pen(0));
    EXPECT_EQ(3, surface.at(0).x);
    EXPECT_EQ(4, surface.at(0).y);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(3012, surface.type(1 + 2 * k));
        EXPECT_EQ(3013, surface.type(2 + 2 * k));
        const gm_point n = surface.pointAt(1 + 2 * k);
        EXPECT_NEAR(1.0, std::sqrt(dot(n, n)), 1e-12) << k;
        EXPECT_TRUE(pointExact(surface.pointAt(2 + 2 * k), src.pointAt(k)));
        // Columns run counter-clockwise round z and rows up: the normals point inwards, to the axis.
        const gm_point p = src.pointAt(k);
        EXPECT_LT(n.x * p.x + n.y * p.y, 0) << k;
    }
    // Through the surface generator, with its estimate.
    TestModel generated;
    ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &generated.m, 0));
    EXPECT_EQ(25, generated.m.count);
    // The estimate has to be an upper bound on the nodes really written; it need not be exact.
    EXPECT_LE(25, gm_model_count_surface_nodes(&src.m, 16, 0x04));
}

TEST(GmMeshSurface, FlatAndDegenerateMeshesFaceUp)
{
    // Rows along -y, columns along +x.
    TestModel flat, out;
    // The normal follows row direction cross column direction: (0, -1, 0) x (1, 0, 0) = (0, 0, 1).
    // Rows along +y would turn it down.
    addMesh(flat, 3, 3, 0, [](int r, int c) { return gm_point{double(c), -double(r), 0}; });
    int index = 0;
    ASSERT_EQ(0, gm_mesh_to_surfacemodel(&flat.m, &index, &out.m));
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(pointNear(out.pointAt(1 + 2 * k), {0, 0, 1}, 1e-12)) << k;
    }
    TestModel same, sameOut;
    addMesh(same, 2, 3, 0, [](int, int) { return gm_point{1, 2, 3}; });
    // The call moves the index on, so it must be set back before another model is read.
    index = 0;
    ASSERT_EQ(0, gm_mesh_to_surfacemodel(&same.m, &index, &sameOut.m));
    for (int k = 0; k < 6; ++k) {
        // Coincident points span no direction, so the exact fallback (0, 0, 1) is expected instead
        // of a zero or undefined vector.
        EXPECT_TRUE(pointExact(sameOut.pointAt(1 + 2 * k), {0, 0, 1})) << k;
    }
}

TEST(GmMeshSurface, ClosedRowsWrapRoundAndCutMeshesWriteNothing)
{
    TestModel ring, out;
    // The eight columns stand 45 degrees apart and the last, at 315 degrees, does not repeat the
    // first; flag 0x40 closes the gap.
    addMesh(ring, 2, 8, 0x40, [](int r, int c) {
        const double a = c * GM_2PI / 8;
        return gm_point{std::cos(a), std::sin(a), double(r)};
    });
    int index = 0;
    ASSERT_EQ(0, gm_mesh_to_surfacemodel(&ring.m, &index, &out.m));
    EXPECT_EQ(2, out.pen(0));
    // Every point's normal is radial, the first and last column too.
    for (int k = 0; k < 16; ++k) {
        const gm_point n = out.pointAt(1 + 2 * k), p = ring.pointAt(k);
        // The radius is 1, so the product is -1 only for a unit normal pointing straight at the
        // axis. Without the wrap, an end column would see one side only, tilt by 22.5 degrees and
        // give about -0.924.
        EXPECT_NEAR(-1, n.x * p.x + n.y * p.y, 1e-9) << k;
    }
    TestModel cut, nothing;
    addMesh(cut, 3, 3, 0, [](int r, int c) { return gm_point{double(c), double(r), 0}; });
    // Seven of the nine nodes remain, so the last row is incomplete.
    cut.m.count = 7;
    index = 0;
    EXPECT_EQ(-1, gm_mesh_to_surfacemodel(&cut.m, &index, &nothing.m));
    EXPECT_EQ(0, nothing.m.count);
    EXPECT_GE(index, 7);
    index = 5;
    EXPECT_EQ(-1, gm_mesh_to_surfacemodel(&cut.m, &index, &nothing.m));
    // Starting in the middle of a mesh fails too, but the index still moves one node on, so a loop
    // over the model cannot get stuck.
    EXPECT_EQ(6, index);
}
