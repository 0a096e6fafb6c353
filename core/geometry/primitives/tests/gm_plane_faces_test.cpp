// The plane faces: polyface, poly-arc face and circular face in every generator form, their node
// counts, and a golden dump and picture of a scene of every face kind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "geometry/primitives/gm_plane_faces.h"
#include "geometry/tests_common/gm_test_dump.h"
#include "geometry/tests_common/gm_test_faces.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_picture.h"
#include "geometry/tests_common/gm_test_util.h"
#include "geometry/tests_common/gm_test_view.h"
#include "window_image.h"

using namespace gmv;

namespace {

// Normal of the faces in the XY plane, passed by address to the builders.
const gm_point kUp{0, 0, 1};

// A regular polygon of n corners in the XY plane, corner k with pen pens[k].
void addPolygon(TestModel& m, const std::vector<uint16_t>& pens, double r = 10)
{
    // The number of pens sets the number of corners, and pen k belongs to the edge from corner k
    // to the next one, so the last pen is that of the closing edge. At least two pens are needed
    // for both a start and an end node.
    const int n = static_cast<int>(pens.size());
    for (int k = 0; k < n; ++k) {
        // The angle grows with k, so the corners run counter-clockwise seen from +Z. The surface
        // test depends on this for its upward normal.
        const gm_point p{r * std::cos(GM_2PI * k / n), r * std::sin(GM_2PI * k / n), 0};
        if (k == 0) {
            gm_pface_startpoint(&m.m, &p, pens[0]);
        } else if (k == n - 1) {
            gm_pface_endpoint(&m.m, &p, pens[size_t(k)]);
        } else {
            gm_pface_midpoint(&m.m, &p, pens[size_t(k)]);
        }
    }
}


} // namespace

TEST(GmPlaneFaces, PolyfaceFanSplitKeepsTheOutlinePensAndHidesTheDiagonals)
{
    struct Case {
        int corners;
        std::vector<std::vector<int>> pieces; // corner numbers of each piece
    };
    // The polygon is cut into quads that all start at corner 0, with a triangle at the end when
    // the number of corners is odd. Seven corners give two quads and the triangle {0, 5, 6}.
    const Case cases[] = {
        {3, {{0, 1, 2}}},
        {4, {{0, 1, 2, 3}}},
        {5, {{0, 1, 2, 3}, {0, 3, 4}}},
        {6, {{0, 1, 2, 3}, {0, 3, 4, 5}}},
        {7, {{0, 1, 2, 3}, {0, 3, 4, 5}, {0, 5, 6}}},
    };
    for (const Case& c : cases) {
        TestModel src, faces;
        std::vector<uint16_t> pens;
        for (int k = 0; k < c.corners; ++k) {
            // Each edge gets a different pen, so a pen that ends up on the wrong edge cannot go
            // unnoticed.
            pens.push_back(static_cast<uint16_t>(10 + k));
        }
        addPolygon(src, pens);
        int index = 0;
        ASSERT_EQ(0, gm_pface_to_facemodel(&src.m, &index, &faces.m));
        EXPECT_EQ(c.corners, index);
        const std::vector<TestFace> got = facesOf(faces);
        ASSERT_EQ(c.pieces.size(), got.size()) << c.corners;
        for (size_t p = 0; p < got.size(); ++p) {
            const std::vector<int>& want = c.pieces[p];
            ASSERT_EQ(want.size(), got[p].corners.size());
            for (size_t k = 0; k < want.size(); ++k) {
                EXPECT_TRUE(pointExact(got[p].corners[k], src.pointAt(want[k])));
                // An edge of the polygon keeps its pen; a diagonal (to or from c0 inside) is 99.
                const int from = want[k], to = want[(k + 1) % want.size()];
                // With five corners the piece {0, 3, 4} has the diagonal 0 to 3 with pen 99, then
                // 3 to 4 with pen 13, and 4 to 0 with pen 14, because (4 + 1) % 5 is 0.
                const bool outline = to == (from + 1) % c.corners;
                EXPECT_EQ(outline ? pens[size_t(from)] : 99, got[p].pens[k]) << c.corners << " piece " << p << " " << k;
            }
        }
        int countIndex = 0;
        EXPECT_EQ(faces.m.count, gm_pface_count_face_nodes(&src.m, &countIndex));
    }
}

TEST(GmPlaneFaces, PolyfaceMeshesCarryTheirEdgeFlags)
{
    struct Case {
        std::vector<uint16_t> pens;
        int rows;
        uint16_t meshPen, flags;
    };
    // In these rows 0x01 and 0x04 join when the first and last edges have pen 99, and 0x20 when
    // the edges between them all do. With five hidden edges all three join the base value 26,
    // which makes 63.
    const Case cases[] = {
        {{5, 5, 5}, 2, 5, 0x08},          // triangle: c0 repeated, its column hidden
        {{99, 6, 99}, 2, 6, 0x01 | 0x04 | 0x08},
        {{5, 99, 5, 5}, 2, 5, 0x20},
        {{5, 5, 5, 5, 5}, 4, 5, 26},
        {{99, 7, 7, 7, 99}, 4, 7, 26 | 0x01 | 0x04},
        {{5, 99, 99, 99, 5}, 4, 5, 26 | 0x20},
        {{99, 99, 99, 99, 99}, 4, 99, 63},
    };
    for (const Case& c : cases) {
        TestModel src, mesh;
        addPolygon(src, c.pens);
        int index = 0;
        ASSERT_EQ(0, gm_pface_to_meshmodel(&src.m, &index, &mesh.m));
        const int n = static_cast<int>(c.pens.size());
        ASSERT_EQ(2 * c.rows, mesh.m.count);
        EXPECT_EQ(3001, mesh.type(0));
        EXPECT_EQ(3003, mesh.type(mesh.m.count - 1));
        // The whole mesh has one pen: the first pen of the polygon that is not 99, or 99 if there
        // is no other.
        EXPECT_EQ(c.meshPen, mesh.pen(0));
        EXPECT_EQ(c.rows, mesh.pen(1));
        EXPECT_EQ(2, mesh.pen(2));
        EXPECT_EQ(c.flags, mesh.pen(3)) << n;
        if (n == 3) {
            // A triangle fills the 2 by 2 grid by using corner 0 twice, at the start of both rows.
            EXPECT_TRUE(pointExact(mesh.pointAt(2), src.pointAt(0)));
        }
        EXPECT_TRUE(pointExact(mesh.pointAt(mesh.m.count - 1), src.pointAt(n == 4 ? 2 : n == 3 ? 2 : n - 1)));
        int countIndex = 0;
        // The mesh count is an upper bound here, while the face and surface counts of a polyface
        // are exact.
        EXPECT_GE(gm_pface_count_mesh_nodes(&src.m, &countIndex), mesh.m.count);
    }
}

TEST(GmPlaneFaces, PolyfaceSurfacesFollowTheCornerOrder)
{
    for (int n = 3; n <= 6; ++n) {
        TestModel src, surface;
        addPolygon(src, std::vector<uint16_t>(size_t(n), 1));
        int index = 0;
        ASSERT_EQ(0, gm_pface_to_surfacemodel(&src.m, &index, &surface.m));
        // Two leading nodes, the second holding the normal, are followed by one node per corner.
        EXPECT_EQ(n + 2, surface.m.count);
        EXPECT_EQ(n == 4 ? 3 : 5, surface.pen(0));
        // Counter-clockwise seen from above: the normal points up.
        EXPECT_TRUE(pointNear(surface.pointAt(1), kUp, 1e-12));
        if (n == 4) {
            // A 2 by 2 grid: c0, c3, c1, c2.
            const int order[4] = {0, 3, 1, 2};
            for (int k = 0; k < 4; ++k) {
                EXPECT_TRUE(pointExact(surface.pointAt(2 + k), src.pointAt(order[k])));
            }
        }
        int countIndex = 0;
        EXPECT_EQ(surface.m.count, gm_pface_count_surface_nodes(&src.m, &countIndex));
    }
    // Corners on one line give no normal; two corners are no face.
    TestModel line, out;
    const gm_point a{0, 0, 0}, b{1, 0, 0}, c{2, 0, 0};
    gm_pface_3(&line.m, &a, 1, &b, 1, &c, 1);
    int index = 0;
    EXPECT_EQ(-1, gm_pface_to_surfacemodel(&line.m, &index, &out.m));
    index = 0;
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    // The edge picture needs the normal too, to decide how the face lies to the eye, so the same
    // line of corners is refused here.
    EXPECT_EQ(-1, gm_pface_to_edgepic(&line.m, &index, &down, &out.m, nullptr));
    TestModel two;
    gm_pface_startpoint(&two.m, &a, 1);
    gm_pface_endpoint(&two.m, &b, 1);
    index = 0;
    EXPECT_EQ(-1, gm_pface_to_facemodel(&two.m, &index, &out.m));
    // A refused face is still stepped over, so the caller can go on with the next primitive.
    EXPECT_EQ(2, index);
    EXPECT_EQ(0, out.m.count);
}

TEST(GmPlaneFaces, SquareSeenFromAboveAndEdgeOn)
{
    TestModel src;
    const gm_point c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    gm_pface_4(&src.m, &c[0], 3, &c[1], 3, &c[2], 3, &c[3], 3);

    TestModel edges, shadow;
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    int index = 0;
    ASSERT_EQ(0, gm_pface_to_edgepic(&src.m, &index, &down, &edges.m, &shadow.m));
    ASSERT_EQ(5, edges.m.count);
    EXPECT_EQ(1001, edges.type(0));
    EXPECT_EQ(1003, edges.type(4));
    EXPECT_TRUE(pointExact(edges.pointAt(4), c[0])) << "the outline closes";
    ASSERT_EQ(8, shadow.m.count);
    EXPECT_EQ(501, shadow.type(0));
    // The eye looks down, so the normal that faces it points up.
    EXPECT_TRUE(pointNear(shadow.pointAt(1), kUp, 1e-12)) << "the hiding normal faces the eye";
    EXPECT_EQ(4, countType(shadow, 505));

    // Edge-on, looking along the outward direction of the side c1-c2 (+x): the other three sides.
    TestModel side, sideShadow;
    const gm_eyeinfo along = eyeLooking({1, 0, 0});
    index = 0;
    ASSERT_EQ(0, gm_pface_to_edgepic(&src.m, &index, &along, &side.m, &sideShadow.m));
    EXPECT_EQ(0, sideShadow.m.count);
    // Each of the three remaining sides is a separate line of two nodes.
    ASSERT_EQ(6, side.m.count);
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(1001, side.type(i));
        // Both ends must be at x = 4 for this to be the side c1-c2. Its two neighbours each touch
        // x = 4 with one end and are allowed.
        EXPECT_FALSE(side.pointAt(i).x == 4 && side.pointAt(i + 1).x == 4) << "the far side is left out";
    }
}

TEST(GmPlaneFaces, OutlineRunsFromTheFirstToTheLastVisibleEdge)
{
    TestModel src, edges;
    // The hidden edge 0 before the first visible one and the hidden edges 4 and 5 after the last
    // are dropped, while the hidden edge 2 between them stays so that the polyline is not broken.
    addPolygon(src, {99, 4, 99, 5, 99, 99});
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    int index = 0;
    ASSERT_EQ(0, gm_pface_to_edgepic(&src.m, &index, &down, &edges.m, nullptr));
    // c1 (4) c2 (99, kept as an invisible piece) c3 (5) to c4.
    ASSERT_EQ(4, edges.m.count);
    EXPECT_TRUE(pointExact(edges.pointAt(0), src.pointAt(1)));
    EXPECT_EQ(4, edges.pen(0));
    EXPECT_EQ(99, edges.pen(1));
    EXPECT_EQ(5, edges.pen(2));
    EXPECT_TRUE(pointExact(edges.pointAt(3), src.pointAt(4)));
}

TEST(GmPlaneFaces, PolyArcFaceExpandsItsArcs)
{
    // Start (0,0), arc through (5,-5) to (10,0), then (10,10), back to the start.
    TestModel src;
    const gm_point s{0, 0, 0}, through{5, -5, 0}, mid{10, 0, 0}, end{10, 10, 0};
    gm_paface_startpoint(&src.m, &s, 7);
    // An arc point carries no pen of its own. The arc is drawn in the pen of the corner before it,
    // here 7.
    gm_paface_arcpoint(&src.m, &through);
    gm_paface_midpoint(&src.m, &mid, 8);
    gm_paface_endpoint(&src.m, &end, 9);

    TestModel faces;
    int index = 0;
    ASSERT_EQ(0, gm_paface_to_facemodel(&src.m, &index, &faces.m, 16));
    EXPECT_EQ(4, index);
    // A half circle at 22.5 degrees: 9 points, 8 of them before the mid corner, then mid and end.
    TestModel expanded;
    // The expansion takes bare nodes and their number. The half circle has 180 / 22.5 = 8 steps.
    ASSERT_EQ(0, gm_paface_expand(src.m.nodes, 4, &expanded.m, GM_2PI / 16));
    ASSERT_EQ(10, expanded.m.count);
    EXPECT_EQ(2001, expanded.type(0));
    EXPECT_EQ(2003, expanded.type(9));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(7, expanded.pen(k));
        // The arc through (0, 0), (5, -5) and (10, 0) has its centre at (5, 0) and radius 5.
        EXPECT_NEAR(5.0, std::sqrt(dist2(expanded.pointAt(k), {5, 0, 0})), 1e-9);
    }
    int countIndex = 0;
    EXPECT_EQ(faces.m.count, gm_paface_count_face_nodes(&src.m, &countIndex, 16));

    // The picture: one arc from the start through the arc point to the mid corner, one polyline mid,
    // end, start.
    TestModel edges, shadow;
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    index = 0;
    ASSERT_EQ(0, gm_paface_to_edgepic(&src.m, &index, &down, &edges.m, &shadow.m, 16, GM_2PI / 16));
    // Four nodes for the arc and three for the polyline, which is why the polyline starts at node
    // 4.
    ASSERT_EQ(7, edges.m.count);
    EXPECT_EQ(1011, edges.type(0));
    EXPECT_EQ(7, edges.pen(0));
    EXPECT_EQ(1001, edges.type(4));
    EXPECT_TRUE(pointExact(edges.pointAt(4), mid));
    EXPECT_EQ(8, edges.pen(4));
    EXPECT_TRUE(pointExact(edges.pointAt(5), end));
    EXPECT_EQ(9, edges.pen(5));
    EXPECT_TRUE(pointExact(edges.pointAt(6), s));
    // A fan over n corners has n - 2 triangles.
    EXPECT_EQ(8, countType(shadow, 501)) << "ten corners fanned into triangles";

    // An arc point on the line of its neighbours gives a straight edge.
    TestModel straight, out;
    const gm_point onLine{5, 0, 0};
    gm_paface_startpoint(&straight.m, &s, 1);
    gm_paface_arcpoint(&straight.m, &onLine);
    gm_paface_midpoint(&straight.m, &mid, 1);
    gm_paface_endpoint(&straight.m, &end, 1);
    ASSERT_EQ(0, gm_paface_expand(straight.m.nodes, 4, &out.m, GM_2PI / 16));
    // The arc point vanishes instead of becoming a corner, which leaves start, mid and end.
    ASSERT_EQ(3, out.m.count);
    EXPECT_TRUE(pointExact(out.pointAt(1), mid));
}

TEST(GmPlaneFaces, PolylineBeforeAnArcEndsWhereTheArcStarts)
{
    // start -> mid (straight), mid -> arc -> end, end -> start straight: the arc must not be lost.
    TestModel src, edges;
    const gm_point s{0, 0, 0}, mid{10, 0, 0}, through{15, 5, 0}, end{10, 10, 0};
    gm_paface_startpoint(&src.m, &s, 2);
    gm_paface_midpoint(&src.m, &mid, 3);
    gm_paface_arcpoint(&src.m, &through);
    gm_paface_endpoint(&src.m, &end, 4);
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    int index = 0;
    ASSERT_EQ(0, gm_paface_to_edgepic(&src.m, &index, &down, &edges.m, nullptr, 16, GM_2PI / 16));
    EXPECT_EQ(1, countType(edges, 1011));
    // One polyline before the arc, from start to mid, and one after it, from the end corner back
    // to the start.
    EXPECT_EQ(2, countType(edges, 1001));
}

TEST(GmPlaneFaces, CircularFaceUsesOneHoleThresholdInEveryForm)
{
    const gm_point c{1, 2, 3};
    struct Case {
        double inner;
        bool annulus;
    };
    // The threshold lies between 1e-5, still a full disc, and 2e-5, already an annulus. Each
    // output form must switch at the same value, or the forms of one face would disagree about its
    // hole.
    const Case cases[] = {{0.0, false}, {5e-6, false}, {1e-5, false}, {2e-5, true}, {0.05, true}, {2.0, true}};
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    for (const Case& k : cases) {
        TestModel src;
        ASSERT_EQ(0, gm_cface(&src.m, &c, &kUp, k.inner, 4.0, 6, 7));
        TestModel faces, mesh, surface, edges, shadow;
        int i = 0;
        ASSERT_EQ(0, gm_cface_to_facemodel(&src.m, &i, &faces.m, 16));
        // An annulus has 16 quads, 16 * 4 = 64 nodes; a disc has 16 triangles, 16 * 3 = 48.
        EXPECT_EQ(k.annulus ? 64 : 48, faces.m.count) << k.inner;
        i = 0;
        EXPECT_EQ(faces.m.count, gm_cface_count_face_nodes(&src.m, &i, 16));
        i = 0;
        ASSERT_EQ(0, gm_cface_to_meshmodel(&src.m, &i, &mesh.m, 16, 0));
        // Both forms use two rows of 17 points, with the first point repeated at the end. They
        // differ in the pen, which is the inner one for an annulus and the outer one for a disc,
        // and in the flag 0x01.
        EXPECT_EQ(34, mesh.m.count);
        EXPECT_EQ(k.annulus ? 6 : 7, mesh.pen(0)) << k.inner;
        EXPECT_EQ(k.annulus ? 0x38 : 0x39, mesh.pen(3)) << k.inner;
        i = 0;
        ASSERT_EQ(0, gm_cface_to_surfacemodel(&src.m, &i, &surface.m, 16));
        EXPECT_EQ(k.annulus ? 4 : 6, surface.pen(0));
        i = 0;
        EXPECT_GE(gm_cface_count_surface_nodes(&src.m, &i, 16), surface.m.count);
        i = 0;
        ASSERT_EQ(0, gm_cface_to_edgepic(&src.m, &i, &down, &edges.m, &shadow.m, 16));
        EXPECT_EQ(k.annulus ? 2 : 1, countType(edges, 1021)) << k.inner;
        // A disc can hide as a single record, but an annulus is split into one record per segment
        // so that its hole stays open.
        EXPECT_EQ(k.annulus ? 16 : 1, countType(shadow, 501)) << k.inner;
        EXPECT_EQ(k.annulus ? 0x0C : 0x0A, shadow.pen(0));
    }
    // Closed rows by the generator flag: S points a row and flag 0x40.
    TestModel src, mesh;
    ASSERT_EQ(0, gm_cface(&src.m, &c, &kUp, 1, 4, 6, 7));
    int i = 0;
    ASSERT_EQ(0, gm_cface_to_meshmodel(&src.m, &i, &mesh.m, 16, 0x1000));
    // Without the repeated point each of the two rows has 16 points, 32 in place of 34.
    EXPECT_EQ(32, mesh.m.count);
    EXPECT_TRUE(mesh.pen(3) & 0x40);
}

TEST(GmPlaneFaces, MemoryThatRunsOutIsReported)
{
    FullModel full;
    const gm_point c{0, 0, 0};
    EXPECT_EQ(-2, gm_cface(&full.m, &c, &kUp, 1, 2, 1, 1));
    EXPECT_EQ(-2, gm_pface_3(&full.m, &c, 1, &kUp, 1, &c, 1));
    TestModel src;
    addPolygon(src, {1, 2, 3, 4, 5, 6});
    // The circular face follows the six polygon nodes, so the paired calls below reach it with the
    // index the polygon handler leaves behind. This works only if the index advances when the
    // output fails as well.
    ASSERT_EQ(0, gm_cface(&src.m, &c, &kUp, 1, 2, 1, 1));
    const gm_eyeinfo down = eyeLooking({0, 0, -1});
    int i = 0;
    EXPECT_EQ(-2, gm_pface_to_facemodel(&src.m, &i, &full.m));
    EXPECT_EQ(-2, gm_cface_to_facemodel(&src.m, &i, &full.m, 16));
    i = 0;
    EXPECT_EQ(-2, gm_pface_to_edgepic(&src.m, &i, &down, &full.m, nullptr));
    // The edge output is left out here, so the failure has to come from the shadow model. The call
    // before it tests the opposite case.
    EXPECT_EQ(-2, gm_cface_to_edgepic(&src.m, &i, &down, nullptr, &full.m, 16));
    i = 0;
    EXPECT_EQ(-2, gm_pface_to_meshmodel(&src.m, &i, &full.m));
    EXPECT_EQ(-2, gm_cface_to_surfacemodel(&src.m, &i, &full.m, 16));
    // The failed calls must neither add nodes nor remove the ones already there.
    EXPECT_EQ(FullModel::kLimit, full.m.count);
}

TEST(GmPlaneFaces, CircularFaceEdgeOnDrawsTheNearHalfOfItsRim)
{
    TestModel src, edges, shadow;
    const gm_point c{0, 0, 0};
    ASSERT_EQ(0, gm_cface(&src.m, &c, &kUp, 1, 4, 6, 7));
    const gm_eyeinfo side = eyeLooking({0, 1, 0}); // the eye stands at -y
    int i = 0;
    ASSERT_EQ(0, gm_cface_to_edgepic(&src.m, &i, &side, &edges.m, &shadow.m, 16));
    EXPECT_EQ(0, shadow.m.count);
    // The visible rim is one arc of four nodes, and the inner rim of radius 1 is not drawn.
    ASSERT_EQ(4, edges.m.count);
    ASSERT_EQ(1011, edges.type(0));
    EXPECT_EQ(7, edges.pen(0));
    // Turns the arc into points in place, since its own nodes do not show how far it reaches.
    ASSERT_EQ(0, gm_edgepic_to_polypic(&edges.m, 5));
    double nearest = 0;
    for (int k = 0; k < edges.m.count; ++k) {
        // The eye stands at -y, so the near half reaches y = -4. Had the far half been drawn, the
        // minimum would stay near 0.
        nearest = std::min(nearest, edges.pointAt(k).y);
    }
    EXPECT_NEAR(-4, nearest, 1e-6) << "the half towards the eye";
}

TEST(GmPlaneFaces, GeneratorsReachEveryFaceKindAndMatchTheGoldenDump)
{
    TestModel src;
    // From here each face kind gets its own place in the plane z = 0. Their order fixes the order
    // of the nodes in the dump, so a face added or moved changes the golden text.
    addPolygon(src, {1, 2, 3, 4, 5});
    const gm_point s{20, 0, 0}, through{25, -5, 0}, mid{30, 0, 0}, end{30, 10, 0};
    gm_paface_startpoint(&src.m, &s, 1);
    gm_paface_arcpoint(&src.m, &through);
    gm_paface_midpoint(&src.m, &mid, 2);
    gm_paface_endpoint(&src.m, &end, 3);
    const gm_point c{0, 30, 0};
    ASSERT_EQ(0, gm_cface(&src.m, &c, &kUp, 3, 8, 4, 5));
    const gm_point sc{25, 25, 0}, ss{35, 25, 0}, se{25, 35, 0};
    ASSERT_EQ(0, gm_sectorface(&src.m, &sc, &ss, nullptr, &se, 1, 2, 3));
    const gm_point gc{45, 25, 0}, gs{55, 25, 0}, ge{45, 35, 0};
    ASSERT_EQ(0, gm_segmentface(&src.m, &gc, &gs, nullptr, &ge, 4, 5));
    const gm_point rc{0, 50, 0}, rs{10, 50, 0}, re{0, 60, 0};
    ASSERT_EQ(0, gm_ringsectorface(&src.m, &rc, &rs, nullptr, &re, 4, 1, 2, 3, 4, 0));

    TestModel faces, mesh, surface, edges, shadow;
    ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, 0));
    ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &mesh.m, 0));
    ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surface.m, 0));
    const gm_eyeinfo eye = eyeLooking({-1, -2, -3});
    ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&src.m, &eye, &edges.m, &shadow.m, 0));
    // The count is asked for with the bounding box flag while the faces were made without it, so
    // it must leave room for at least two more nodes.
    EXPECT_LE(faces.m.count + 2, gm_model_count_face_nodes(&src.m, GM_GEN_BOUNDING_BOX, 16));
    EXPECT_LE(mesh.m.count, gm_model_count_mesh_nodes(&src.m, 16, 0x04));
    EXPECT_LE(surface.m.count, gm_model_count_surface_nodes(&src.m, 16, 0x04));

    // The DXF-ready model takes every face kind as polyfaces.
    TestModel dxf;
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, 0));
    EXPECT_EQ(countType(faces, GMNODE_PFACE_STARTPOINT), countType(dxf, GMNODE_PFACE_STARTPOINT));
    // Equal node totals along with equal face counts show that no face was split further or turned
    // into another form.
    EXPECT_EQ(faces.m.count, dxf.m.count);

    // The titles mark where each output starts, so a difference can be traced to its generator.
    const std::string dump = "faces\n" + dumpNodes(faces.m) + "mesh\n" + dumpNodes(mesh.m) + "surface\n" +
                             dumpNodes(surface.m) + "edges\n" + dumpNodes(edges.m) + "shadow\n" + dumpNodes(shadow.m);
    const std::string diff = compareWithGoldenText(dump, L"core/geometry/primitives/tests/data/plane_faces_golden.txt");
    EXPECT_TRUE(diff.empty()) << diff;

    TestModel picture;
    // Hides the faces of the scene against each other before drawing, so the image also covers the
    // hiding step that the dump leaves out.
    ASSERT_EQ(0, gm_model_create_selfhided_edgepic(&src.m, &eye, &picture.m, 0, 98));
    // Arcs and circles are broken into polylines before the picture is rendered.
    ASSERT_EQ(0, gm_edgepic_to_polypic(&picture.m, 5));
    const tavtest::Image img = renderEdgePicture(picture.m, eye, 400, 300);
    const std::string pictureDiff =
        tavtest::compareWithGolden(img, L"core/geometry/primitives/tests/data/plane_faces.png", 8, 0.002);
    EXPECT_TRUE(pictureDiff.empty()) << pictureDiff;
}
