// Meshes as polyfaces, normals of face models and their distinct points.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geometry/faces/gm_facemodel.h"
#include "geometry/faces/gm_mesh.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// Small node models are built by hand, run through the mesh conversion, the normal pass and the
// point collection, and compared with results worked out in advance. The mesh tests also follow
// the index, because callers step through a model with it, even after a bad mesh. The point
// collection is checked a second time against a plain comparison of all pairs on random input.
// Warnings arrive through a callback without a context argument, so they are gathered in this
// global list, which a test must clear before it counts them.
std::vector<std::string> g_warnings;

// The text is copied into a string, so the list does not depend on how long the caller's pointer
// lives.
void recordWarning(const char* text)
{
    g_warnings.emplace_back(text);
}

// A mesh of rows x columns points on the plane z = 0 (x = column, y = row), pen 7.
void addMesh(TestModel& m, int rows, int columns)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            const uint16_t type = i == 0 ? 3001 : i == rows * columns - 1 ? 3003 : 3002;
            // Nodes 1 and 2 carry the size in their pens, so the mesh needs at least three points
            // to describe itself. A 3 x 3 mesh gets the pens 7, 3, 3, 0 and so on.
            const uint16_t pen = i == 0 ? 7 : i == 1 ? rows : i == 2 ? columns : 0;
            const gm_point p{static_cast<double>(c), static_cast<double>(r), 0};
            gm_model_append_node3(&m.m, type, pen, &p);
        }
    }
}

} // namespace

TEST(GmMesh, CellsBecomeFacesWithInnerEdgesInPen96)
{
    TestModel src, faces;
    addMesh(src, 3, 3);
    int index = 0;
    ASSERT_EQ(0, gm_mesh_facemodel(&src.m, &index, &faces.m, 0));
    EXPECT_EQ(9, index);
    ASSERT_EQ(16, faces.m.count);
    // Cell (row, column): pens of its top, right, bottom and left edges.
    const uint16_t want[4][4] = {{7, 96, 96, 7}, {7, 7, 96, 96}, {96, 96, 7, 7}, {96, 7, 7, 96}};
    // Cells are numbered row by row. Cell 1 is row 0, column 1: its top and right edges lie on the
    // border and take 7, while bottom and left are shared and take 96.
    for (int cell = 0; cell < 4; ++cell) {
        const int r = cell / 2, c = cell % 2;
        EXPECT_TRUE(pointExact(faces.pointAt(4 * cell), {double(c), double(r), 0}));
        // Corner 2 is diagonally opposite corner 0; checking both fixes the cell's position and
        // the order of its corners.
        EXPECT_TRUE(pointExact(faces.pointAt(4 * cell + 2), {double(c + 1), double(r + 1), 0}));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(want[cell][k], faces.pen(4 * cell + k)) << "cell " << cell << " edge " << k;
        }
    }
    int countIndex = 0;
    // No cell is collapsed here, so the reserved count equals the 16 nodes written.
    EXPECT_EQ(16, gm_mesh_count_face_nodes(&src.m, &countIndex, 16));
    EXPECT_EQ(9, countIndex);
}

TEST(GmMesh, CollapsedRowsGiveTriangles)
{
    // A cone-like mesh: the first row is one point repeated, the last row of the second mesh too.
    TestModel src, faces;
    addMesh(src, 2, 3);
    gm_node n;
    // Whole nodes are read and written back so that the pens of nodes 1 and 2, which hold the mesh
    // size, survive the move to the origin.
    for (int i = 0; i < 3; ++i) {
        gm_model_get_node(&src.m, i, &n);
        n.x = n.y = 0;
        gm_model_update_node(&src.m, i, &n);
    }
    int index = 0;
    ASSERT_EQ(0, gm_mesh_facemodel(&src.m, &index, &faces.m, 0));
    // Both cells lose their top edge, which leaves two triangles of three nodes instead of two
    // quads of four.
    ASSERT_EQ(6, faces.m.count);
    EXPECT_EQ(GMNODE_PFACE_ENDPOINT, faces.type(2));
    EXPECT_EQ(GMNODE_PFACE_ENDPOINT, faces.type(5));

    TestModel bottom, tri;
    addMesh(bottom, 2, 2);
    // Node 3 moves from (1, 1) to (0, 1), onto node 2, which collapses the bottom edge of the
    // single cell.
    gm_model_get_node(&bottom.m, 3, &n);
    n.x = 0;
    gm_model_update_node(&bottom.m, 3, &n);
    index = 0;
    ASSERT_EQ(0, gm_mesh_facemodel(&bottom.m, &index, &tri.m, 0));
    ASSERT_EQ(3, tri.m.count);
    // With the bottom edge gone the corners left are the two of the top row and the bottom left
    // one.
    EXPECT_TRUE(pointExact(tri.pointAt(0), {0, 0, 0}));
    EXPECT_TRUE(pointExact(tri.pointAt(1), {1, 0, 0}));
    EXPECT_TRUE(pointExact(tri.pointAt(2), {0, 1, 0}));
}

TEST(GmMesh, MeshThatClaimsMoreNodesThanTheModelHoldsIsReported)
{
    gm_set_warning_callback_fnc(recordWarning);
    g_warnings.clear();
    TestModel src, faces;
    addMesh(src, 3, 3);
    // The pens still claim 3 x 3 = 9 nodes, but the model now holds 8.
    gm_model_delete_node(&src.m, 8);
    int index = 0;
    EXPECT_EQ(-1, gm_mesh_facemodel(&src.m, &index, &faces.m, 0));
    // The index passes just the mesh's first node, because the claimed size cannot be relied on to
    // find the next element.
    EXPECT_EQ(1, index);
    EXPECT_EQ(0, faces.m.count);
    ASSERT_EQ(1u, g_warnings.size());
    EXPECT_EQ("Erroneous meshmodel", g_warnings[0]);
    // Index 8 equals the count, so there is no node to read; the call fails but still moves on by
    // one.
    index = 8;
    EXPECT_EQ(-1, gm_mesh_facemodel(&src.m, &index, &faces.m, 0));
    EXPECT_EQ(9, index);
    // The callback is global state, so it is removed here to keep later tests from adding to the
    // list.
    gm_set_warning_callback_fnc(nullptr);

    // The counts still give an upper bound and move on without passing the end.
    index = 0;
    EXPECT_EQ(16, gm_mesh_count_face_nodes(&src.m, &index, 16));
    // The claimed end, 9, is cut back to the model's 8 nodes.
    EXPECT_EQ(8, index);
    index = 0;
    // Nine grid points with a normal and a point each, plus the header: 2 * 9 + 1 = 19.
    EXPECT_EQ(19, gm_mesh_count_surface_nodes(&src.m, &index, 16));
    // From index 6 just one node follows, too few to read a size, so the count is 0 and the index
    // moves by one.
    index = 6;
    EXPECT_EQ(0, gm_mesh_count_face_nodes(&src.m, &index, 16));
    EXPECT_EQ(7, index);
}

TEST(GmMesh, OneRowWritesNothing)
{
    TestModel src, faces;
    addMesh(src, 1, 4);
    int index = 0;
    // A mesh without cells is not an error: the call returns 0 and the index still passes all four
    // nodes.
    EXPECT_EQ(0, gm_mesh_facemodel(&src.m, &index, &faces.m, 0));
    EXPECT_EQ(4, index);
    EXPECT_EQ(0, faces.m.count);
}

TEST(GmFacemodelNormals, RightHandNormalOfTheCornerOrder)
{
    struct Case {
        const char* what;
        std::vector<gm_point> corners;
        gm_point normal;
    };
    // The third and fourth cases need a search beyond the first corner. With the start repeated
    // the first edge has no length, and (0, 1, 0) x (0, 0, 1) gives (1, 0, 0). With the first
    // edges in line, (1, 0, 0) x (0, 0, 1) gives (0, -1, 0). The last two have no such pair and
    // fall back to (0, 0, 1).
    const Case cases[] = {
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1}},
        {"the same reversed", {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, {0, 0, -1}},
        {"start repeated", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, {1, 0, 0}},
        {"first edges in line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}, {0, -1, 0}},
        {"all in line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1}},
        {"all one point", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        TestModel m;
        const int n = static_cast<int>(c.corners.size());
        for (int k = 0; k < n; ++k) {
            const uint16_t type = k == 0 ? 2001 : k == n - 1 ? 2003 : 2002;
            gm_model_append_node3(&m.m, type, 1, &c.corners[k]);
        }
        EXPECT_EQ(1, gm_facemodel_count_missing_normals(&m.m));
        ASSERT_EQ(0, gm_facemodel_add_normals(&m.m)) << c.what;
        ASSERT_EQ(n + 1, m.m.count) << c.what;
        EXPECT_EQ(GMNODE_PFACE_NORMAL, m.type(0));
        EXPECT_EQ(0, m.pen(0));
        EXPECT_TRUE(pointNear(m.pointAt(0), c.normal)) << c.what;
        EXPECT_EQ(0, gm_facemodel_count_missing_normals(&m.m));
    }
}

TEST(GmFacemodelNormals, ExistingNormalsAreReplacedInPlace)
{
    TestModel m;
    const gm_point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, wrong{5, 5, 5};
    // The vector is neither of unit length nor at right angles to the face, so leaving it in place
    // would show in the checks below.
    gm_model_append_node3(&m.m, GMNODE_PFACE_NORMAL, 0, &wrong);
    gm_pface_3(&m.m, &a, 1, &b, 1, &c, 1);
    gm_pface_3(&m.m, &c, 1, &b, 1, &a, 1);
    const gm_point p{9, 9, 9};
    gm_model_append_node3(&m.m, GMNODE_PLINE_STARTPOINT, 1, &p);
    ASSERT_EQ(0, gm_facemodel_add_normals(&m.m));
    // The eight nodes appended become nine: the first face already has a normal node and the
    // second gains one at index 4. The polyline node moves to index 8.
    ASSERT_EQ(9, m.m.count);
    EXPECT_TRUE(pointNear(m.pointAt(0), {0, 0, 1}));
    EXPECT_EQ(GMNODE_PFACE_NORMAL, m.type(4));
    EXPECT_TRUE(pointNear(m.pointAt(4), {0, 0, -1}));
    EXPECT_EQ(GMNODE_PLINE_STARTPOINT, m.type(8));
    // The data taken here and compared after the second call shows that a repeat neither inserts a
    // node nor changes this normal.
    const std::string before = m.data(4);
    ASSERT_EQ(0, gm_facemodel_add_normals(&m.m));
    EXPECT_EQ(9, m.m.count);
    EXPECT_EQ(before, m.data(4));
}

TEST(GmFacemodelPoints, SharedCornersAreCollectedOnce)
{
    TestModel m, points;
    // nearA lies 4e-6 from a, within the point tolerance, so it must be skipped although its
    // coordinates differ.
    const gm_point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0}, nearA{4e-6, 0, 0};
    gm_pface_3(&m.m, &a, 1, &b, 1, &c, 1);
    gm_pface_3(&m.m, &c, 1, &d, 1, &nearA, 1);
    gm_model_append_node3(&m.m, GMNODE_CIRCLE_CENTER, 1, &d); // not a face point
    ASSERT_EQ(0, gm_model_get_face_points(&m.m, &points.m));
    // Of six face corners, the second c and nearA are dropped. The first point found is the one
    // kept, so a stays exact.
    ASSERT_EQ(4, points.m.count);
    const gm_point want[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(0, points.type(i));
        EXPECT_TRUE(pointExact(points.pointAt(i), want[i]));
    }
    TestModel none;
    gm_model_append_node3(&none.m, GMNODE_CIRCLE_CENTER, 1, &d);
    // The earlier call left four points in this model; a search that finds nothing must still
    // empty it.
    EXPECT_EQ(-1, gm_model_get_face_points(&none.m, &points.m));
    EXPECT_EQ(0, points.m.count);
}

TEST(GmFacemodelPoints, GridSearchAgreesWithComparingEveryPair)
{
    // The fixed seed gives the same points on each run, so a failure can be repeated.
    std::mt19937 rng(108);
    std::uniform_int_distribution<int> cell(0, 6);
    std::uniform_real_distribution<double> jitter(-8e-6, 8e-6);
    TestModel m, points;
    for (int i = 0; i < 3000; ++i) {
        // Points on a coarse lattice, shaken by less than a tolerance, so that many come close.
        const gm_point p{cell(rng) * 1e-5 + jitter(rng), cell(rng) * 1e-5 + jitter(rng), jitter(rng)};
        // The types alternate between polyface and polyline nodes, which are both collected, so
        // points of the two kinds must also be compared with each other.
        gm_model_append_node3(&m.m, static_cast<uint16_t>(i % 2 ? 2002 : 1002), 0, &p);
    }
    ASSERT_EQ(0, gm_model_get_face_points(&m.m, &points.m));
    // This is the reference result. Whether a point is kept depends on those kept before it, so
    // the loop must take the points in model order, as the function does.
    std::vector<gm_point> kept;
    const double tolSq = 1e-10;
    for (int i = 0; i < m.m.count; ++i) {
        const gm_point p = m.pointAt(i);
        bool near = false;
        for (const gm_point& q : kept) {
            // The comparison is strict, so a point at exactly the tolerance counts as distinct.
            near = near || dist2(p, q) < tolSq;
        }
        if (!near) {
            kept.push_back(p);
        }
    }
    // Equal counts have to be asserted first, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(static_cast<int>(kept.size()), points.m.count);
    for (int i = 0; i < points.m.count; ++i) {
        EXPECT_TRUE(pointExact(points.pointAt(i), kept[i]));
    }
}
