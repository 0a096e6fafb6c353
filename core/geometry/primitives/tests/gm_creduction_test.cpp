// The circular reduction: its builder and reader, and its face, mesh, surface, edge-picture and scale
// handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/faces/gm_face_emit.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/primitives/gm_creduction.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// Builds short reductions into in-memory models, hands each to one handler and checks the nodes
// that come back. A reduction is a run of five nodes, and a handler takes the index of its first
// node by pointer and moves it past the run, so the tests set the index back to 0 before using the
// model again. Most expected values are worked out by hand from the cone of addReduction, whose
// radius falls from 2 at x = 0 to 1 at x = 5. The picture tests add an eye and then count the
// resulting nodes by type and pen, or measure them in the eye's coordinate system.
constexpr uint16_t kPen = 3;
const gm_point kOrigin{0, 0, 0}, kX{1, 0, 0}, kZ{0, 0, 1};

// A reduction along X from diameter 4 at the origin to diameter 2 at (5, 0, 0).
void addReduction(TestModel& m, uint16_t flags, double d1 = 4, double d2 = 2)
{
    const gm_point p2{5, 0, 0};
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
    // whatever the model holds. It also needs a function returning void, so the model is filled by
    // reference.
    ASSERT_EQ(0, gm_creduction(&m.m, &kOrigin, &kX, d1, &p2, &kX, d2, kPen, flags));
}

} // namespace

TEST(GmCreduction, BuilderStoresUnitNormalsAndFallsBackToADisc)
{
    TestModel m;
    // d1 has length 3 and must come back as (0, 0, 1), while d2 is a unit vector already, since
    // 0.36 + 0.64 = 1.
    const gm_point p2{0, 0, 6}, d1{0, 0, 3}, d2{0, 0.6, 0.8};
    ASSERT_EQ(0, gm_creduction(&m.m, &kOrigin, &d1, 4, &p2, &d2, 2, kPen, 0x10c));
    ASSERT_EQ(5, m.m.count);
    const uint16_t types[] = {GMNODE_CREDUCTION_P1, GMNODE_CREDUCTION_DIR1, GMNODE_CREDUCTION_P2,
                              GMNODE_CREDUCTION_DIR2, GMNODE_CREDUCTION_DIAMETERS};
    // The flag word travels in the pen field of the second node, next to the drawing pen in the
    // first. The other three pens must be zero.
    const uint16_t pens[] = {kPen, 0x10c, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(types[i], m.type(i));
        EXPECT_EQ(pens[i], m.pen(i));
    }
    EXPECT_TRUE(pointNear(m.pointAt(1), kZ));
    EXPECT_TRUE(pointNear(m.pointAt(3), d2));
    // The builder stores full diameters. Halving them to radii is left to the reader.
    EXPECT_TRUE(pointExact(m.pointAt(4), {4, 2, 0}));

    // Coincident centres give the annulus between the halved diameters.
    TestModel disc;
    // The centres differ by 5e-6, which is not zero but still counts as coincident.
    const gm_point q2{0, 0, 5e-6};
    ASSERT_EQ(0, gm_creduction(&disc.m, &kOrigin, &kZ, 6, &q2, &kZ, 2, kPen, 0));
    ASSERT_EQ(3, disc.m.count);
    EXPECT_EQ(GMNODE_CFACE_CENTER, disc.type(0));
    EXPECT_EQ(GMNODE_CFACE_RADIUS, disc.type(2));
    // Diameters 6 and 2 become radii 3 and 1, and the smaller is stored first although the larger
    // was passed first.
    EXPECT_TRUE(pointExact(disc.pointAt(2), {1, 3, 0}));
}

TEST(GmCreduction, ReaderTurnsBothNormalsAlongTheAxisAndRefusesForeignRuns)
{
    TestModel m;
    // The axis runs along +Z, and back has the product -0.8 with it, so the reader has to negate
    // it to (0, -0.6, 0.8). The builder keeps the direction as passed, apart from its length.
    const gm_point p2{0, 0, 4}, back{0, 0.6, -0.8};
    ASSERT_EQ(0, gm_creduction(&m.m, &kOrigin, &back, 4, &p2, &kZ, 2, kPen, 0));
    gm_creduction_rec r;
    int index = 0;
    ASSERT_EQ(0, gm_creduction_read(&m.m, &index, &r));
    EXPECT_EQ(5, index);
    EXPECT_TRUE(pointNear(r.n1, {0, -0.6, 0.8}));
    EXPECT_TRUE(pointNear(r.u, kZ));
    // t1 is the angle between the turned normal and the axis, acos(0.8) or about 0.64 rad. The
    // second end stands square to the axis, which gives 0.
    EXPECT_NEAR(std::acos(0.8), r.t1, 1e-12);
    EXPECT_NEAR(0, r.t2, 1e-12);
    EXPECT_EQ(2, r.r1);
    EXPECT_EQ(1, r.r2);

    // Node 1 is the first direction, so no run can start there. The index still moves on by five,
    // from 1 to 6, so a caller walking the model does not stay on the same node.
    index = 1;
    EXPECT_EQ(-1, gm_creduction_read(&m.m, &index, &r)) << "not a header";
    EXPECT_EQ(6, index);
    TestModel cut;
    // Copying four of the five nodes leaves a valid header whose diameters are missing.
    for (int i = 0; i < 4; ++i) {
        gm_node n;
        gm_model_get_node(&m.m, i, &n);
        gm_model_append_node(&cut.m, &n);
    }
    index = 0;
    EXPECT_EQ(-1, gm_creduction_to_facemodel(&cut.m, &index, &m.m, 16)) << "run past the end";
    // The index ends at 5 in a model of only four nodes, so a loop over runs has to compare it
    // with the count by less-than, not by equality.
    EXPECT_EQ(5, index);
}

TEST(GmCreduction, FacesAndMeshesHonourTheHiddenEnds)
{
    for (const uint16_t flags : {0, 0x01, 0x02, 0x03}) {
        TestModel src, faces, mesh;
        addReduction(src, flags);
        int index = 0;
        ASSERT_EQ(0, gm_creduction_to_facemodel(&src.m, &index, &faces.m, 16));
        // Sixteen quads of four nodes each, where the pen of a node belongs to one edge. Of the 64
        // pens, 32 go to the sides and 16 to each rim.
        ASSERT_EQ(4 * 16, faces.m.count);
        int rimPens = 0, sidePens = 0;
        for (int i = 0; i < faces.m.count; ++i) {
            rimPens += faces.pen(i) == 99 ? 1 : 0;
            sidePens += faces.pen(i) == 96 ? 1 : 0;
        }
        // A hidden end turns its 16 rim edges to pen 99, so flags 0x03 give 32 of them. The side
        // edges keep pen 96 whatever the flags.
        const int hiddenRims = ((flags & 0x01) ? 1 : 0) + ((flags & 0x02) ? 1 : 0);
        EXPECT_EQ(16 * hiddenRims, rimPens) << flags;
        EXPECT_EQ(32, sidePens) << flags;

        index = 0;
        ASSERT_EQ(0, gm_creduction_to_meshmodel(&src.m, &index, &mesh.m, 16, 0));
        // Each of the two rows has 17 points, one more than the 16 steps, so the second row starts
        // at node 17.
        EXPECT_EQ(2 * 17, mesh.m.count);
        // The mesh flags sit in the pen of the fourth node, with a separate bit for each end.
        EXPECT_EQ((flags & 0x01) != 0, (mesh.pen(3) & GM_MESH_EDGE1_HIDDEN) != 0) << flags;
        EXPECT_EQ((flags & 0x02) != 0, (mesh.pen(3) & GM_MESH_EDGE2_HIDDEN) != 0) << flags;
        // Both rows start on the same side, at the radii of their ends.
        EXPECT_NEAR(2, std::hypot(mesh.pointAt(0).y, mesh.pointAt(0).z), 1e-12);
        EXPECT_NEAR(1, std::hypot(mesh.pointAt(17).y, mesh.pointAt(17).z), 1e-12);
        // Centre 1 is the origin, so halving the first point gives the offset expected from centre
        // 2 at (5, 0, 0). Rows starting at different angles would twist the mesh.
        EXPECT_TRUE(pointNear(scale(mesh.pointAt(0), 0.5), sub(mesh.pointAt(17), {5, 0, 0})));
    }
}

TEST(GmCreduction, SurfaceNormalsStandOnTheGeneratingLines)
{
    TestModel src, surface;
    addReduction(src, 0);
    int index = 0;
    ASSERT_EQ(0, gm_creduction_to_surfacemodel(&src.m, &index, &surface.m, 20));
    // One header, then two rows of 20 samples with two nodes each: 1 + 2 * 20 * 2 = 81.
    ASSERT_EQ(4 * 20 + 1, surface.m.count);
    EXPECT_EQ(GMNODE_SURFACE_HEADER, surface.type(0));
    EXPECT_TRUE(pointExact(surface.pointAt(0), {2, 20, 0}));
    // Row 1 is end 2 (x = 5, radius 1), row 2 end 1 (x = 0, radius 2); the cone's half angle has
    // tan 1/5, so its outward normal is (1, 5 cos, 5 sin) / sqrt(26).
    for (int k = 0; k < 40; ++k) {
        // Each sample is a normal followed by its point, so sample k takes nodes 1 + 2k and 2 +
        // 2k.
        const gm_point n = surface.pointAt(1 + 2 * k), p = surface.pointAt(2 + 2 * k);
        const double radius = std::hypot(p.y, p.z);
        EXPECT_NEAR(k < 20 ? 5 : 0, p.x, 1e-12);
        EXPECT_NEAR(k < 20 ? 1 : 2, radius, 1e-12);
        // Dividing y and z by the radius gives the cosine and sine of the sample, so the test does
        // not depend on the angle at which a row starts.
        const gm_point want = scale({1, 5 * p.y / radius, 5 * p.z / radius}, 1 / std::sqrt(26.0));
        EXPECT_TRUE(pointNear(n, want, 1e-12)) << k;
    }
}

TEST(GmCreduction, ScaleMapsCentresAndTakesTheShorterCrossFactor)
{
    // The factors go in; p2, d1 and d2 are the values expected afterwards.
    struct Case {
        gm_point factors;
        gm_point p2;
        double d1, d2;
    };
    // In the second case the factors across the axis are 3 and 2. The rims must stay circles, so
    // the shorter one applies to both diameters: 4 * 2 = 8 and 2 * 2 = 4. The factor along the
    // axis moves only the far centre, as in the first case.
    const Case cases[] = {
        {{2, 1, 1}, {10, 0, 0}, 4, 2},
        {{1, 3, 2}, {5, 0, 0}, 8, 4},
        {{2, 2, 2}, {10, 0, 0}, 8, 4},
    };
    for (const Case& c : cases) {
        TestModel m;
        addReduction(m, 0);
        const gm_cs cs = diagonalCs(c.factors.x, c.factors.y, c.factors.z);
        int index = 0;
        ASSERT_EQ(0, gm_creduction_scale(&m.m, &index, &cs, 1));
        EXPECT_EQ(5, index);
        EXPECT_TRUE(pointNear(m.pointAt(2), c.p2));
        // The normal is a direction and keeps unit length even where x is doubled.
        EXPECT_TRUE(pointNear(m.pointAt(1), kX));
        EXPECT_TRUE(pointNear(m.pointAt(4), {c.d1, c.d2, 0}));
    }
}

TEST(GmCreduction, EveryGeneratorReachesItWithinItsEstimates)
{
    TestModel src;
    addReduction(src, 0);
    checkTubeGenerators(src, kPen);
    // Scaling rewrites the model in place, so it has to come after the generators have been
    // checked against the unscaled sizes. Across the axis the factor is 3, which takes the
    // diameters from 4 and 2 to 12 and 6.
    ASSERT_EQ(0, gm_model_scale(&src.m, 2, 3, 3));
    EXPECT_TRUE(pointNear(src.pointAt(2), {10, 0, 0}));
    EXPECT_TRUE(pointNear(src.pointAt(4), {12, 6, 0}));
}

// The tangents are not compared with a formula. Both rims are sampled in space, projected into the
// eye's system and measured against each drawn line.
TEST(GmCreductionPicture, OuterTangentsTouchBothProjectedRims)
{
    // Tilting end 2 makes the two projected rims ellipses of different shape, so the tangents
    // cannot be found by scaling one rim onto the other.
    const gm_point tilted{1, 0.3, 0};
    // No eye sees an end edge-on: that is the side view, drawn through the silhouette points.
    const gm_point looks[] = {{0.5, -1, -0.5}, {-0.6, 0.2, -1}, {1, 1, 1}};
    for (const gm_point& look : looks) {
        // Exchanging the diameters puts the larger rim at either end.
        for (const bool largerFirst : {true, false}) {
            TestModel src, edges, shadow;
            const gm_point p2{5, 0, 0};
            ASSERT_EQ(0, gm_creduction(&src.m, &kOrigin, &kX, largerFirst ? 4 : 2, &p2, &tilted,
                                       largerFirst ? 2 : 4, kPen, 0));
            const gm_eyeinfo eye = eyeLookingAlong(look);
            int index = 0;
            ASSERT_EQ(0, gm_creduction_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, 0.2, 0));
            const auto lines = linesOf(edges, kPen);
            ASSERT_EQ(2u, lines.size());
            gm_creduction_rec r;
            index = 0;
            ASSERT_EQ(0, gm_creduction_read(&src.m, &index, &r));
            // Each tangent, seen by the eye, has both rims on one side and touches each of them.
            for (const auto& [a, b] : lines) {
                gm_point ea, eb;
                gm_point_trans_to_cs(&a, &eye.system, &ea);
                gm_point_trans_to_cs(&b, &eye.system, &eb);
                const double len = std::hypot(eb.x - ea.x, eb.y - ea.y);
                // The side distance below is divided by this length, so a collapsed line must stop
                // the test here.
                ASSERT_GT(len, 1);
                double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
                for (int end = 0; end < 2; ++end) {
                    const gm_point& c = end == 0 ? r.p1 : r.p2;
                    const gm_point& n = end == 0 ? r.n1 : r.n2;
                    const double radius = end == 0 ? r.r1 : r.r2;
                    gm_point s;
                    gm_vector_default_normal(&n, &s);
                    // s and t span the plane of the rim, so a cosine and a sine along them trace
                    // the circle.
                    const gm_point t = crossNormalized(n, s);
                    for (int k = 0; k < 3600; ++k) {
                        // Steps of 0.1 degree miss an extreme point by at most radius * (1 - cos
                        // 0.05 degrees), under 1e-6 for radius 2 and far below the tolerance of
                        // 1e-3.
                        const double phi = GM_2PI * k / 3600;
                        gm_point q = addScaled(addScaled(c, s, radius * std::cos(phi)), t, radius * std::sin(phi)), e;
                        gm_point_trans_to_cs(&q, &eye.system, &e);
                        // The cross product over the length is the signed distance from the line,
                        // positive to the left of a to b.
                        const double side = ((eb.x - ea.x) * (e.y - ea.y) - (eb.y - ea.y) * (e.x - ea.x)) / len;
                        lo[end] = std::min(lo[end], side);
                        hi[end] = std::max(hi[end], side);
                    }
                }
                // End 1 decides the side and end 2 must lie on the same one. A tangent crossing
                // between the rims would leave them on opposite sides and fail.
                const bool above = lo[0] > -1e-3;
                for (int end = 0; end < 2; ++end) {
                    EXPECT_NEAR(0, above ? lo[end] : hi[end], 1e-3) << end;
                    // The far side of each rim must be more than 0.5 away, so a rim collapsed onto
                    // the line does not pass as touching it.
                    EXPECT_GT(above ? hi[end] : -lo[end], 0.5) << end;
                }
            }
            // Outline quad and one arc face per end.
            const PictureCounts counts = countPicture(edges, shadow);
            EXPECT_EQ(3u, counts.hideKinds.size());
        }
    }
}

TEST(GmCreductionPicture, AxialAndSideViews)
{
    struct Case {
        const char* what;
        gm_point look;
        uint16_t flags;
        int circles, arcs, lines, hideFaces;
    };
    // Seen along +X, the rim of radius 2 is nearer and covers the other, so hiding end 2 changes
    // nothing. From the opposite side the small rim is in front and both circles show. In the last
    // case 0x83 hides both ends and adds the axis, which gives two outlines and one axis line.
    const Case cases[] = {
        // The smaller far end lies within the larger near one.
        {"along the axis", {1, 0.01, 0}, 0, 1, 0, 0, 1},
        {"against the axis, faceted", {-1, 0, 0}, 0x100, 2, 0, 0, 16},
        {"along the axis, end 2 hidden", {1, 0, 0}, 0x02, 1, 0, 0, 1},
        {"side", {0, 0, -1}, 0, 0, 2, 2, 1},
        {"side, ends hidden, axis", {0, 1, 0}, 0x83, 0, 0, 3, 1},
    };
    for (const Case& c : cases) {
        TestModel src, edges, shadow;
        addReduction(src, c.flags);
        const gm_eyeinfo eye = eyeLookingAlong(c.look);
        int index = 0;
        ASSERT_EQ(0, gm_creduction_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, 0.2, 0));
        const PictureCounts counts = countPicture(edges, shadow);
        EXPECT_EQ(c.circles, counts.of(GMNODE_CIRCLE_CENTER, kPen)) << c.what;
        EXPECT_EQ(c.arcs, counts.of(GMNODE_ARC_CENTER, kPen)) << c.what;
        // The axis has pen 97, so it is counted together with the outline lines in kPen.
        EXPECT_EQ(c.lines, counts.of(GMNODE_PLINE_STARTPOINT, kPen) + counts.of(GMNODE_PLINE_STARTPOINT, 97))
            << c.what;
        EXPECT_EQ(static_cast<size_t>(c.hideFaces), counts.hideKinds.size()) << c.what;
    }
}

TEST(GmCreductionPicture, HiddenHalvesOfAJoinedEnd)
{
    TestModel src, edges, shadow;
    addReduction(src, 0x04);
    // The look has a positive x, so the eye is on the side of end 1, the joined end.
    const gm_eyeinfo eye = eyeLookingAlong({1, -1, -0.4});
    int index = 0;
    ASSERT_EQ(0, gm_creduction_to_edgepic(&src.m, &index, &eye, &edges.m, &shadow.m, 16, 0.2, 0x01));
    const PictureCounts counts = countPicture(edges, shadow);
    // End 1 faces the eye: half arcs; end 2 turned away: the arc between the contact points.
    EXPECT_EQ(2, counts.of(GMNODE_ARC_CENTER, kPen));
    // The last argument 0x01 of the handler asks for the hidden pieces, which carry pen 98 so that
    // they can be told from the visible ones.
    EXPECT_EQ(2, counts.of(GMNODE_ARC_CENTER, 98));
    EXPECT_EQ(0, counts.of(GMNODE_CIRCLE_CENTER, kPen));
    // Outline, the quad over the larger joined end, end 2's arc face.
    EXPECT_EQ(3u, counts.hideKinds.size());
}

TEST(GmCreductionPicture, PicturesFromSixEyes)
{
    TestModel src;
    addReduction(src, 0x80);
    // The second reduction widens from 2 to 5 and has a tilted far end. Six units away in y, it
    // comes no closer than y = 3.5, clear of the first one's radius of 2.
    const gm_point p1{0, 6, 0}, d1{0, 0, 1}, p2{0, 6, 4}, d2{0, 0.3, 1};
    ASSERT_EQ(0, gm_creduction(&src.m, &p1, &d1, 2, &p2, &d2, 5, kPen, 0x08));
    checkPictures(src, "creduction",
                  {{"plan", {0, 0, -1}}, {"side", {1, -1, 0}}, {"front", {0, 1, 0}}, {"oblique", {-0.3, -0.4, -1}},
                   {"low", {-1, 1, -0.25}}, {"steep", {0.4, 0.7, -1}}},
                  0x01);
}
