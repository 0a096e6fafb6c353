// The nut and the torus: builders, their face, mesh, surface, edge-picture, count and scale handlers,
// and the scaling of circular faces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_nut.h"
#include "geometry/primitives/gm_torus.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// The edge-picture tests look for polylines and arcs in this pen, so it has to differ from
// GM_PEN_HIDDEN for visible and hidden edges to be counted apart.
constexpr uint16_t kPen = 5;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// A nut of diameter 2 and height h about the origin, axis Z, first corner along X.
void addNut(TestModel& m, uint16_t sides, double h, uint16_t flags = 0)
{
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // with an empty model and its own checks fail next.
    ASSERT_EQ(0, gm_nut(&m.m, &kOrigin, &kX, &kZ, sides, 2, h, kPen, flags));
}

// Builds a six-sided nut of height 1, draws it for an eye looking along `look` and returns the
// counts of both outputs. It uses EXPECT because ASSERT cannot be used in a function that returns
// a value. The index must end at 4, the number of nodes a nut takes.
PictureCounts nutPicture(gm_point look, int flags)
{
    TestModel src, edges, shadow;
    addNut(src, 6, 1);
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    EXPECT_EQ(0, gm_nut_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, flags));
    EXPECT_EQ(4, index);
    return countPicture(edges, shadow);
}

} // namespace

TEST(GmNut, BuilderRefusesSideCountsAndDiameters)
{
    TestModel m;
    const gm_point d{2, 0, 0}, n{0, 0, 3};
    // The directions have lengths 2 and 3 on purpose: the exact comparisons with kX and kZ below
    // show that the builder stores unit vectors. The side count travels in the pen of node 1, the
    // flags in the pen of node 2, and node 3 holds diameter and height as x and y.
    ASSERT_EQ(0, gm_nut(&m.m, &kOrigin, &d, &n, 6, 2, 1, kPen, 0x200));
    ASSERT_EQ(4, m.m.count);
    EXPECT_EQ(GMNODE_NUT_P, m.type(0));
    EXPECT_EQ(6, m.pen(1));
    EXPECT_TRUE(pointExact(m.pointAt(1), kX));
    EXPECT_EQ(0x200, m.pen(2));
    EXPECT_TRUE(pointExact(m.pointAt(2), kZ));
    EXPECT_TRUE(pointExact(m.pointAt(3), {2, 1, 0}));
    struct Case {
        uint16_t sides;
        double diameter;
        int result;
    };
    // Both ends of the permitted range of sides are tested from either side: 5 and 20 are built, 4
    // and 21 are refused. A diameter of 0 is refused even with a good side count.
    for (const Case& c : {Case{4, 1, -1}, Case{21, 1, -1}, Case{5, 1, 0}, Case{20, 1, 0}, Case{6, 0, -1}}) {
        TestModel one;
        EXPECT_EQ(c.result, gm_nut(&one.m, &kOrigin, &kX, &kZ, c.sides, c.diameter, 1, 1, 0)) << c.sides;
        // A refused nut must leave no partial nodes behind, since a handler walking the model
        // would take them for a complete primitive.
        EXPECT_EQ(c.result == 0 ? 4 : 0, one.m.count);
    }
    FullModel full;
    // Running out of room gives -2, so a caller can tell it from the -1 of bad arguments.
    EXPECT_EQ(-2, gm_nut(&full.m, &kOrigin, &kX, &kZ, 6, 1, 1, 1, 0));
}

TEST(GmNut, ModelsStayWithinTheirCounts)
{
    for (double h : {0.0, 1.0}) {
        for (uint16_t sides : {5, 6, 20}) {
            TestModel src, faces, mesh, surface;
            addNut(src, sides, h);
            // Each handler moves the index past the nut it has read, so it goes back to 0 before
            // the next call on the same source.
            int index = 0;
            ASSERT_EQ(0, gm_nut_to_facemodel(&src.m, &index, &faces.m, 0));
            index = 0;
            EXPECT_EQ(faces.m.count, gm_nut_count_face_nodes(&src.m, &index, 16));
            // With a height each side costs 10 nodes, which fits a triangle in both caps and a
            // four-corner wall (3 + 3 + 4). A flat nut costs 3 per side, so six sides give 60 or
            // 18 nodes.
            EXPECT_EQ(h > 0 ? 10 * sides : 3 * sides, faces.m.count);
            index = 0;
            ASSERT_EQ(0, gm_nut_to_meshmodel(&src.m, &index, &mesh.m, 0));
            index = 0;
            EXPECT_EQ(mesh.m.count, gm_nut_count_mesh_nodes(&src.m, &index));
            index = 0;
            ASSERT_EQ(0, gm_nut_to_surfacemodel(&src.m, &index, &surface.m, 0));
            index = 0;
            // The face and mesh counts above must be exact, but the surface count is an upper
            // bound and may exceed what is written.
            EXPECT_GE(gm_nut_count_surface_nodes(&src.m, &index), surface.m.count);
            EXPECT_EQ(57, mesh.pen(3));
            // Every corner on the circumcircle about the axis.
            for (int i = 0; i < faces.m.count; ++i) {
                const gm_point p = faces.pointAt(i);
                const double radial = std::hypot(p.x, p.y);
                // Diameter 2 puts the corners at radius 1. The second alternative admits points on
                // the axis itself, where the radius is 0.
                EXPECT_TRUE(std::fabs(radial - 1) < 1e-12 || radial < 1e-12) << i;
            }
        }
    }
}

TEST(GmNut, EdgePictures)
{
    // Along the axis: one closed six-corner polyline and one six-vertex record.
    const PictureCounts along = nutPicture({0, 0, -1}, 0);
    EXPECT_EQ(1, along.total());
    ASSERT_EQ(1u, along.hideVertices.size());
    EXPECT_EQ(6, along.hideVertices[0]);
    // Obliquely from above: the cap outline, the silhouette down the sides, visible vertical edges.
    const PictureCounts oblique = nutPicture({-0.5, -0.2, -1}, 0);
    EXPECT_GE(oblique.of(GMNODE_PLINE_STARTPOINT, kPen), 3);
    // The cap's record comes first among the hiding records, and its six vertices tell it from the
    // four-vertex side faces.
    EXPECT_EQ(1, oblique.hideVertices[0] == 6 ? 1 : 0);
    // The same view with flag 0x01 adds edges in the hidden pen. Without the flag that pen must
    // not occur at all.
    const PictureCounts hidden = nutPicture({-0.5, -0.2, -1}, 0x01);
    EXPECT_GT(hidden.of(GMNODE_PLINE_STARTPOINT, GM_PEN_HIDDEN), 0);
    EXPECT_EQ(0, oblique.of(GMNODE_PLINE_STARTPOINT, GM_PEN_HIDDEN));
    // Side-on: no cap record, only side faces.
    const PictureCounts side = nutPicture({0, -1, 0}, 0);
    for (int v : side.hideVertices) {
        EXPECT_EQ(4, v);
    }
    // The loop above passes on an empty list, so this makes sure there were side faces to check.
    EXPECT_FALSE(side.hideVertices.empty());
}

TEST(GmNut, Scale)
{
    TestModel m;
    addNut(m, 6, 1);
    const gm_cs cs = diagonalCs(2, 3, 4);
    int index = 0;
    ASSERT_EQ(0, gm_nut_scale(&m.m, &index, &cs, 1));
    EXPECT_EQ(4, index);
    // Node 3 holds diameter 2 and height 1. The diameter grows by min(2, 3) = 2 and the height by
    // the factor 4 along the axis, so both become 4 by different routes.
    EXPECT_NEAR(4, m.pointAt(3).x, 1e-12); // the smaller in-plane factor
    EXPECT_NEAR(4, m.pointAt(3).y, 1e-12);
    EXPECT_TRUE(pointNear(m.pointAt(2), kZ));
}

TEST(GmTorus, BuilderAndModelForms)
{
    TestModel m;
    const gm_point n{0, 0, 2};
    ASSERT_EQ(0, gm_torus(&m.m, &kOrigin, &n, 3, 1, kPen, 7));
    ASSERT_EQ(3, m.m.count);
    EXPECT_EQ(7, m.pen(1));
    EXPECT_TRUE(pointExact(m.pointAt(1), kZ));
    TestModel refused;
    // One call has a main radius that is too small, the next a tube radius of 0. Both use the same
    // model, which must still be empty afterwards.
    EXPECT_EQ(-1, gm_torus(&refused.m, &kOrigin, &kZ, 0.000001, 1, 1, 0));
    EXPECT_EQ(-1, gm_torus(&refused.m, &kOrigin, &kZ, 1, 0, 1, 0));
    EXPECT_EQ(0, refused.m.count);

    TestModel faces, mesh, closed, surface;
    int index = 0;
    ASSERT_EQ(0, gm_torus_to_facemodel(&m.m, &index, &faces.m, 16));
    EXPECT_EQ(3, index);
    ASSERT_EQ(16 * 16 * 4, faces.m.count);
    for (int i = 0; i < faces.m.count; ++i) {
        const gm_point p = faces.pointAt(i);
        // The distance from the centre circle of radius 3 must equal the tube radius 1. For the
        // point (4, 0, 0) this is hypot(4 - 3, 0) = 1.
        EXPECT_NEAR(1, std::hypot(std::hypot(p.x, p.y) - 3, p.z), 1e-12);
        EXPECT_EQ(96, faces.pen(i));
    }
    index = 0;
    ASSERT_EQ(0, gm_torus_to_meshmodel(&m.m, &index, &mesh.m, 16, 0));
    // Sixteen segments need 17 points each way because the first row and column are repeated to
    // close the grid. Pens 1 and 2 of the mesh carry these sizes.
    ASSERT_EQ(17 * 17, mesh.m.count);
    EXPECT_EQ(17, mesh.pen(1));
    EXPECT_EQ(17, mesh.pen(2));
    EXPECT_EQ(63, mesh.pen(3));
    // Ring 0 starts on the outer side of the centre circle.
    EXPECT_NEAR(4, std::hypot(mesh.pointAt(0).x, mesh.pointAt(0).y), 1e-12);
    index = 0;
    ASSERT_EQ(0, gm_torus_to_meshmodel(&m.m, &index, &closed.m, 16, 0x1000));
    // Flag 0x1000 drops the repeated point in one direction, leaving 17 * 16 = 272 nodes, and the
    // mesh flags gain 0x40: 63 + 64 = 127.
    ASSERT_EQ(17 * 16, closed.m.count);
    EXPECT_EQ(127, closed.pen(3));
    index = 0;
    ASSERT_EQ(0, gm_torus_to_surfacemodel(&m.m, &index, &surface.m, 16));
    // One leading node with the grid size is followed by a normal and a point for each of the 16 *
    // 17 grid points, so pair k sits at 1 + 2k and 2 + 2k and the last point is node 544.
    ASSERT_EQ(2 * 16 * 17 + 1, surface.m.count);
    EXPECT_TRUE(pointExact(surface.pointAt(0), {17, 16, 0}));
    for (int k = 0; k < 16 * 17; ++k) {
        const gm_point nrm = surface.pointAt(1 + 2 * k), p = surface.pointAt(2 + 2 * k);
        const double radial = std::hypot(p.x, p.y);
        // The nearest point on the centre circle. As the tube radius is 1, p minus this point is
        // already the unit normal: (4, 0, 0) gives (3, 0, 0) and the normal (1, 0, 0).
        const gm_point onCircle{3 * p.x / radial, 3 * p.y / radial, 0};
        EXPECT_TRUE(pointNear(nrm, sub(p, onCircle), 1e-9)) << k;
    }
}

TEST(GmTorus, ScaleTakesTheSmallerInPlaneFactorForToriAndCircularFaces)
{
    struct Case {
        double sx, sy, sz, k;
    };
    // The third case stretches only along the axis and must leave the radii alone; the second
    // shows that the smaller of two unequal in-plane factors wins.
    for (const Case& c : {Case{2, 2, 1, 2}, Case{2, 1, 1, 1}, Case{1, 1, 5, 1}}) {
        TestModel m;
        ASSERT_EQ(0, gm_torus(&m.m, &kOrigin, &kZ, 3, 1, kPen, 0));
        ASSERT_EQ(0, gm_cface(&m.m, &kOrigin, &kZ, 1, 2, 1, 1));
        const gm_cs cs = diagonalCs(c.sx, c.sy, c.sz);
        int index = 0;
        ASSERT_EQ(0, gm_torus_scale(&m.m, &index, &cs, 1));
        // The same handler scales the circular face. The index left by the first call points at
        // it, so the order of the two calls follows the order of the nodes.
        ASSERT_EQ(0, gm_torus_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(6, index);
        EXPECT_TRUE(pointNear(m.pointAt(2), {3 * c.k, c.k, 0}));
        EXPECT_TRUE(pointNear(m.pointAt(5), {c.k, 2 * c.k, 0}));
        EXPECT_TRUE(pointNear(m.pointAt(1), kZ));
    }
    // Through the model scaling of the kernel.
    TestModel m;
    ASSERT_EQ(0, gm_cface(&m.m, &kOrigin, &kZ, 1, 2, 1, 1));
    ASSERT_EQ(0, gm_model_scale(&m.m, 2, 2, 1));
    EXPECT_TRUE(pointNear(m.pointAt(2), {2, 4, 0}));
}

namespace {

// The polylines (as point lists) and the element counts of a torus picture of R = 3 about the origin,
// axis Z.
struct TorusPicture {
    // Kept in the order they were drawn; the tests rely on the outline being the last one.
    std::vector<std::vector<gm_point>> polys;
    PictureCounts counts;
    std::vector<double> circleRadii;
};

TorusPicture torusPicture(double r, gm_point look, int segments = 16)
{
    TestModel src, edges, shadow;
    EXPECT_EQ(0, gm_torus(&src.m, &kOrigin, &kZ, 3, r, kPen, 0));
    const gm_eyeinfo eye = eyeLookingAlong(look);
    int index = 0;
    // The angle step is derived from the segment count so that the two agree: 16 segments give
    // steps of 22.5 degrees.
    EXPECT_EQ(0, gm_torus_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, segments, GM_2PI / segments));
    EXPECT_EQ(3, index);
    TorusPicture out;
    out.counts = countPicture(edges, shadow);
    for (int i = 0; i < edges.m.count; ++i) {
        if (edges.type(i) == GMNODE_PLINE_STARTPOINT) {
            out.polys.emplace_back();
            // Shares its index with the outer loop. The break leaves it on the end node, and the
            // outer increment then moves to the next element.
            for (; i < edges.m.count; ++i) {
                out.polys.back().push_back(edges.pointAt(i));
                if (edges.type(i) == GMNODE_PLINE_ENDPOINT) {
                    break;
                }
            }
        } else if (edges.type(i) == GMNODE_CIRCLE_CENTER) {
            // The radius of a circle is the x of the second node after its centre.
            out.circleRadii.push_back(edges.at(i + 2).x);
        }
    }
    return out;
}

} // namespace

TEST(GmTorusPicture, AlongTheAxisAndSideOn)
{
    const TorusPicture along = torusPicture(1, {0, 0, -1});
    ASSERT_EQ(2u, along.circleRadii.size());
    // Seen along the axis the torus shows the circles 3 - 1 and 3 + 1, the inner one first.
    EXPECT_NEAR(2, along.circleRadii[0], 1e-12);
    EXPECT_NEAR(4, along.circleRadii[1], 1e-12);
    EXPECT_EQ(16u, along.counts.hideKinds.size());
    const TorusPicture side = torusPicture(1, {0, 1, 0});
    EXPECT_EQ(4, side.counts.of(GMNODE_ARC_CENTER, kPen));
    EXPECT_EQ(4, side.counts.total());
}

TEST(GmTorusPicture, ObliqueOutlinePointsHaveNormalsAcrossTheView)
{
    for (int segments : {16, 64}) {
        for (const gm_point look : {gm_point{0, 1, -1}, gm_point{0.3, 1, -0.4}}) {
            const TorusPicture pic = torusPicture(0.5, look, segments);
            ASSERT_FALSE(pic.polys.empty());
            const std::vector<gm_point>& outline = pic.polys.back();
            // The number of outline points stays the same for 16 and 64 segments, so it does not
            // follow the segment count.
            EXPECT_EQ(73u, outline.size());
            gm_point dir = look;
            gm_vector_normalize(&dir);
            for (const gm_point& p : outline) {
                const double radial = std::hypot(p.x, p.y);
                const gm_point k{3 * p.x / radial, 3 * p.y / radial, 0};
                gm_point normal = sub(p, k);
                EXPECT_NEAR(0.5, std::sqrt(dot(normal, normal)), 1e-9);
                gm_vector_normalize(&normal);
                // Both vectors have unit length, so the product is the cosine of their angle, and
                // 0 marks a true contour point. The bound is looser than the 1e-9 for lying on the
                // tube.
                EXPECT_LT(std::fabs(dot(normal, dir)), 1e-3);
            }
        }
    }
}

TEST(GmTorusPicture, ThinAndFatHoles)
{
    // A thin torus at 45 degrees: near and far hole contours whole, and the outline.
    const TorusPicture thin = torusPicture(0.3, {0, 1, -1});
    ASSERT_EQ(3u, thin.polys.size());
    EXPECT_EQ(thin.polys[0].size(), thin.polys[1].size());
    // A fat one seen close to its plane covers its hole: the outline and the cut near contour.
    const TorusPicture fat = torusPicture(2.5, {0, 1, -0.15});
    ASSERT_EQ(2u, fat.polys.size());
    // The hole has radius 3 - 2.5 = 0.5 here against 2.7 for the thin torus, and the cut contour
    // must have fewer points than a whole one.
    EXPECT_LT(fat.polys[0].size(), thin.polys[0].size());
    EXPECT_FALSE(fat.counts.hideKinds.empty());
}

TEST(GmNutTorusPictures, FromSixEyes)
{
    const std::vector<FixedEye> eyes = {{"axis", {0, 0, -1}},         {"side", {0, 1, 0}},
                                        {"oblique", {0.3, 1, -0.8}},   {"low", {-1, 0.4, -0.2}},
                                        {"steep", {0.2, -0.3, -1}},    {"below", {0.5, 0.5, 1}}};
    TestModel nut;
    // Here the hidden edges are requested by the flags stored in the nut, not by the handler's
    // flag argument as in nutPicture.
    addNut(nut, 6, 1, GM_NUT_HIDDEN_EDGES);
    checkPictures(nut, "nut", eyes, 0);
    TestModel torus;
    ASSERT_EQ(0, gm_torus(&torus.m, &kOrigin, &kZ, 3, 1, kPen, 0));
    checkPictures(torus, "torus", eyes, 0);
}
