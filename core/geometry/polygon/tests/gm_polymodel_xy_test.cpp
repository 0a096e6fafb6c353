// Polygon models in the plan view: triangulation, areas, outer borders, clean-up of faces and the
// regions that two models or two polygons have in common.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/polygon/gm_polymodel_xy.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

using Poly = std::vector<gm_point>;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Corners run counter-clockwise from the lower left, and BorderOfTriangleModels compares a traced
// border with exactly this order. The first corner is not repeated at the end.
Poly square(double x0, double y0, double size)
{
    return {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
}

// Flips the orientation, so the signed area changes sign. The old last point becomes the first:
// reversed(kU) starts at (0, 3).
Poly reversed(const Poly& p)
{
    return Poly(p.rbegin(), p.rend());
}

// A regular polygon of n corners, counter-clockwise.
Poly regular(int n, double cx, double cy, double r)
{
    Poly p;
    for (int i = 0; i < n; ++i) {
        // The loop stops at n - 1, so the outline is left open. With n = 4 and r = 1 around the
        // origin the corners are (1, 0), (0, 1), (-1, 0) and (0, -1), up to rounding.
        double a = 2 * 3.14159265358979 * i / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return p;
}

// A U open at the top: concave, area 7.
const Poly kU{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};

// Hands back the kernel's own code, 0 for success, so that refusals can be tested too. The model
// is emptied before anything is cut, which lets a test reuse it.
int triangulate(TestModel& m, const Poly& p, uint16_t pen = 1, double z = 0)
{
    return gm_pface_triangles_xy(&m.m, p.data(), static_cast<int>(p.size()), pen, z);
}

// Writes the points as one face without triangulating or checking them, so tests can build flat,
// oversized or two-point faces. Two points give a start and an end with no midpoint.
void appendFace(TestModel& m, const Poly& p, uint16_t pen = 1)
{
    for (size_t i = 0; i < p.size(); ++i) {
        // The first point is tested before the last, so a list of one point would give a lone
        // start node, a face that is never closed.
        if (i == 0) {
            gm_pface_startpoint(&m.m, &p[i], pen);
        } else if (i + 1 == p.size()) {
            gm_pface_endpoint(&m.m, &p[i], pen);
        } else {
            gm_pface_midpoint(&m.m, &p[i], pen);
        }
    }
}

// The faces of a model as point lists.
std::vector<Poly> facesOf(const TestModel& m)
{
    std::vector<Poly> faces;
    for (int i = 0; i < m.m.count; ++i) {
        if (m.type(i) == GMNODE_PFACE_STARTPOINT) {
            faces.emplace_back();
        }
        // The range test relies on the face node types being numbered consecutively from start to
        // end. Face nodes before the first start are ignored, and a face that never closes is
        // still returned with the points it has.
        if (!faces.empty() && m.type(i) >= GMNODE_PFACE_STARTPOINT && m.type(i) <= GMNODE_PFACE_ENDPOINT) {
            faces.back().push_back(m.pointAt(i));
        }
    }
    return faces;
}

// The border of a model, released after copying.
Poly borderOf(const TestModel& m, double tol = 0)
{
    // Starts at -1 so that the check for 0 below shows the count was really written when no border
    // comes back.
    int n = -1;
    gm_point* b = gm_polymodel_border_xy(&m.m, &n, tol);
    Poly out;
    if (b) {
        // The array belongs to the caller and has to go back through gm_free_mem, so the points
        // are copied out first.
        out.assign(b, b + n);
        gm_free_mem(b);
    } else {
        EXPECT_EQ(n, 0) << "no border, no points";
    }
    return out;
}

} // namespace

TEST(GmPolymodelXy, TrianglesOfTheUnitSquare)
{
    // Fixes the cutting order as well as the shape: the ear at (0, 1) comes off first, then the
    // triangle (0, 0), (1, 0), (1, 1) remains. Both run counter-clockwise like the square.
    const gm_point want[6] = {{1, 1, 2.5}, {0, 1, 2.5}, {0, 0, 2.5}, {0, 0, 2.5}, {1, 0, 2.5}, {1, 1, 2.5}};
    Poly sq = square(0, 0, 1);
    for (gm_point& p : sq) {
        p.z = -4; // the height given replaces the points' own
    }
    Poly closed = sq;
    // Five points with the first repeated must still give two triangles, so the closing point may
    // not count as a corner.
    closed.push_back(sq[0]);
    for (const Poly* p : {&sq, &closed}) {
        TestModel m;
        ASSERT_EQ(triangulate(m, *p, 7, 2.5), 0) << p->size() << " points";
        ASSERT_EQ(m.m.count, 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(m.type(i), i % 3 == 0 ? GMNODE_PFACE_STARTPOINT
                                 : i % 3 == 1 ? GMNODE_PFACE_MIDPOINT
                                              : GMNODE_PFACE_ENDPOINT);
            EXPECT_EQ(m.pen(i), 7);
            EXPECT_TRUE(pointExact(m.pointAt(i), want[i])) << "node " << i;
        }
    }
}

TEST(GmPolymodelXy, TriangulationRefusals)
{
    // The codes tell the refusals apart: -1 for fewer than three distinct points or a coordinate
    // that is not finite, -2 for an outline that crosses itself, -3 for one that doubles back.
    // Points 1e-6 apart count as the same.
    struct Case {
        Poly p;
        int want;
        const char* what;
    } cases[] = {
        {{{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, -2, "crosses itself"},
        {{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}}, -3, "turns back at (2, 0)"},
        {{{0, 0, 0}, {1, 0, 0}}, -1, "two points"},
        {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, -1, "two points after repeats"},
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1e-6, 0, 0}}, -1, "the last point repeats the first"},
        {{}, -1, "no points"},
        {{{0, 0, 0}, {1, 0, 0}, {kNan, 0.5, 0}, {1, 1, 0}, {0, 1, 0}}, -1, "an x that is not a number"},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, kNan, 0}}, -1, "the last y not a number"},
        {{{kNan, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, "three points, one not a number"},
        {{{0, 0, 0}, {kInf, 0, 0}, {1, 1, 0}, {0, 1, 0}}, -1, "an infinite x"},
    };
    for (const Case& c : cases) {
        TestModel m;
        // A node is put in beforehand, since a count of 0 in an untouched model would not show
        // that a refused call clears it.
        gm_point old{5, 5, 5};
        gm_pface_startpoint(&m.m, &old, 1);
        EXPECT_EQ(triangulate(m, c.p), c.want) << c.what;
        EXPECT_EQ(m.m.count, 0) << c.what << ": the model is cleared and nothing was cut";
    }
}

TEST(GmPolymodelXy, ThreePointsKeepTheirOwnHeights)
{
    const Poly tri{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
    TestModel m;
    // The height 9 passed here must have no effect: a list of exactly three points is taken over
    // as it stands, with heights 1, 2 and 3 and in the same order.
    ASSERT_EQ(triangulate(m, tri, 4, 9.0), 0);
    ASSERT_EQ(m.m.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pointExact(m.pointAt(i), tri[static_cast<size_t>(i)]));
    }
    // Four points that leave three after a repeat take the given height like any other polygon.
    const Poly four{{0, 0, 1}, {1, 0, 2}, {1, 0, 2}, {0, 1, 3}};
    // The same model is used again; 3 nodes instead of 6 show that the first triangle was cleared
    // away.
    ASSERT_EQ(triangulate(m, four, 4, 9.0), 0);
    ASSERT_EQ(m.m.count, 3);
    EXPECT_TRUE(pointExact(m.pointAt(2), {0, 1, 9}));
}

TEST(GmPolymodelXy, ConcavePolygonsInBothOrientations)
{
    // Eight teeth of height 2 and width 0.5 with gaps of height 1 between them, traced clockwise.
    // That makes 1 + 8 * 4 + 1 = 34 corners and an area of 8 * (1 + 0.5) = 12.
    const Poly comb = [] {
        Poly p{{0, 0, 0}};
        for (int t = 0; t < 8; ++t) {
            p.push_back({t + 0.0, 2, 0});
            p.push_back({t + 0.5, 2, 0});
            p.push_back({t + 0.5, 1, 0});
            p.push_back({t + 1.0, 1, 0});
        }
        p.push_back({8, 0, 0});
        return p;
    }();
    // A spiral arm: a corridor that winds inwards, no vertex can see far.
    const Poly spiral{{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {1, 6, 0}, {1, 2, 0}, {4, 2, 0}, {4, 4, 0}, {3, 4, 0},
                      {3, 3, 0}, {2, 3, 0}, {2, 5, 0}, {5, 5, 0}, {5, 1, 0}, {0, 1, 0}};
    struct Case {
        Poly p;
        const char* what;
    } cases[] = {{kU, "U"}, {comb, "comb"}, {spiral, "spiral"}, {regular(40, 3, 3, 2), "40-gon"}};
    for (const Case& c : cases) {
        for (const Poly& p : {c.p, reversed(c.p)}) {
            SCOPED_TRACE(std::string(c.what) + (&p == &c.p ? "" : " reversed"));
            // The sign serves as the orientation each triangle must share, the size as the area
            // they must add up to.
            const double signedArea = gm_poly_signed_area_xy(p.data(), static_cast<int>(p.size()));
            TestModel m;
            ASSERT_EQ(triangulate(m, p), 0);
            const std::vector<Poly> tris = facesOf(m);
            // Cutting an ear removes one corner, and the last three corners form the final
            // triangle, so n corners give n - 2 triangles: 6 for the U, 32 for the comb.
            EXPECT_EQ(tris.size(), p.size() - 2);
            for (const Poly& t : tris) {
                ASSERT_EQ(t.size(), 3u);
                // The product is positive only if both areas have the same sign and neither is
                // zero, so this also rules out flat triangles.
                EXPECT_GT(gm_poly_signed_area_xy(t.data(), 3) * signedArea, 0) << "keeps the polygon's orientation";
                gm_point mean;
                gm_poly_mean_xy(&mean, t.data(), 3);
                // A triangle's mean lies strictly within it, so a triangle cut across a notch of
                // the outline would tend to show up here with its mean outside.
                EXPECT_EQ(gm_poly_point_inside_xy(&mean, p.data(), static_cast<int>(p.size())), 2);
            }
            EXPECT_NEAR(gm_polymodel_area_xy(&m.m), std::fabs(signedArea), 1e-9);
            // The model is intersected with itself. Each triangle meets itself once, giving the
            // plain area; two different triangles that overlapped would add their common part on
            // top.
            EXPECT_NEAR(gm_triangles_unionarea_xy(&m.m, &m.m), std::fabs(signedArea), 1e-9) << "no overlaps";
            EXPECT_EQ(gm_poly_check_area_xy(p.data(), static_cast<int>(p.size())), 0);
        }
    }
}

TEST(GmPolymodelXy, PolygonsTouchingThemselvesHaveNoEars)
{
    // An ear's neighbouring corners must lie outside it; where the outline touches itself, every
    // ear beside the touching point has it on its border, and the search ends without an ear.
    struct Case {
        Poly p;
        // Unlike the refusals with -1, -2 and -3, this failure comes during the cutting, so the
        // model can hold triangles although the call failed: 6 nodes are two triangles of the
        // first outline.
        int wantNodes;
        const char* what;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}}, 6,
         "two squares meeting at a corner, traced as one outline"},
        {{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}}, 0, "two triangles pinched at (1, 1)"},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0, 0}, {0, 2, 0}}, 0, "a corner on the opposite edge"},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.p.size());
        TestModel m;
        EXPECT_EQ(triangulate(m, c.p), -9) << c.what;
        EXPECT_EQ(m.m.count, c.wantNodes) << c.what << ": the triangles cut before stay";
        EXPECT_EQ(gm_poly_check_area_xy(c.p.data(), n), -9) << c.what;
        // The area functions return failures as negative numbers in place of an area, so a caller
        // has to check the sign. The code is the same whichever of the two polygons is at fault.
        EXPECT_EQ(gm_poly_unionarea_xy(c.p.data(), n, kU.data(), 8), -9.0) << c.what;
        EXPECT_EQ(gm_poly_unionarea_xy(kU.data(), 8, c.p.data(), n), -9.0) << c.what;
    }
}

TEST(GmPolymodelXy, AreaOfModels)
{
    TestModel two;
    ASSERT_EQ(triangulate(two, square(0, 0, 1)), 0);
    EXPECT_DOUBLE_EQ(gm_polymodel_area_xy(&two.m), 1.0);

    TestModel empty;
    EXPECT_EQ(gm_polymodel_area_xy(&empty.m), 0.0);

    // Polylines count as closed rings; other nodes are skipped.
    TestModel mixed;
    const Poly ring{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    gm_poly(&mixed.m, 1, ring.data(), 5);
    gm_point c{9, 9, 9};
    gm_model_append_node3(&mixed.m, GMNODE_CIRCLE_CENTER, 1, &c);
    appendFace(mixed, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The true area of this triangle is 5e-7, far above the 1e-12 allowed in the sum below, so the
    // test would notice if it were counted.
    appendFace(mixed, {{0, 0, 0}, {1e-6, 0, 0}, {0, 1, 0}}); // a side within the tolerance: no area
    // 99 points is the largest face that is still measured; the model after this one shows that
    // 100 is refused.
    appendFace(mixed, regular(99, 0, 0, 1));
    const Poly n99 = regular(99, 0, 0, 1);
    EXPECT_NEAR(gm_polymodel_area_xy(&mixed.m), 4.0 + 0.5 + gm_poly_area_xy(n99.data(), 99), 1e-12);

    TestModel big;
    appendFace(big, regular(100, 0, 0, 1));
    EXPECT_EQ(gm_polymodel_area_xy(&big.m), -1.0) << "a face of 100 points";

    TestModel open;
    appendFace(open, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The complete triangle before the open face has an area of 0.5, yet the result must be -1:
    // one bad face spoils the whole sum.
    gm_pface_startpoint(&open.m, &c, 1);
    gm_pface_midpoint(&open.m, &c, 1);
    EXPECT_EQ(gm_polymodel_area_xy(&open.m), -1.0) << "a face not closed";
}

TEST(GmPolymodelXy, BorderOfTriangleModels)
{
    TestModel two;
    ASSERT_EQ(triangulate(two, square(0, 0, 1)), 0);
    // The diagonal belongs to both triangles and must vanish, leaving only the four outer edges,
    // starting at the lower left corner.
    const Poly b = borderOf(two);
    const Poly want = square(0, 0, 1);
    ASSERT_EQ(b.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(pointExact(b[i], want[i])) << i;
    }

    // A concave outline given clockwise: the border is counter-clockwise from the lower left.
    TestModel u;
    // The input starts at (0, 3) and runs clockwise, so matching kU point for point shows that the
    // border's start and direction do not depend on the input. The triangles are at height 3,
    // while kU lies at 0.
    ASSERT_EQ(triangulate(u, reversed(kU), 1, 3.0), 0);
    const Poly bu = borderOf(u);
    ASSERT_EQ(bu.size(), kU.size());
    for (size_t i = 0; i < kU.size(); ++i) {
        EXPECT_TRUE(pointExact(bu[i], kU[i])) << i;
    }

    // Two triangles meeting only at a corner: the walk passes through the shared corner.
    TestModel bow;
    appendFace(bow, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    appendFace(bow, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}});
    const Poly bb = borderOf(bow);
    // Each triangle has an area of 0.5. A walk that turned back at the shared corner would enclose
    // only one of them, and a clockwise one would give a negative sum.
    EXPECT_NEAR(gm_poly_signed_area_xy(bb.data(), static_cast<int>(bb.size())), 1.0, 1e-12);
}

// Each case must end in a null border with a count of 0; borderOf checks the count, and the tests
// here see the empty list.
TEST(GmPolymodelXy, BorderFailures)
{
    TestModel few;
    gm_point p{0, 0, 0};
    gm_pface_startpoint(&few.m, &p, 1);
    gm_pface_endpoint(&few.m, &p, 1);
    EXPECT_TRUE(borderOf(few).empty()) << "fewer than 3 nodes";

    TestModel open;
    appendFace(open, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    gm_point q{-1, 0, 0};
    gm_pface_startpoint(&open.m, &q, 1); // the leftmost node opens a face that never closes
    gm_pface_midpoint(&open.m, &p, 1);
    EXPECT_TRUE(borderOf(open).empty());

    TestModel line;
    appendFace(line, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_TRUE(borderOf(line).empty()) << "a flat face leaves no border";

    // The clean-up of the traced border takes a corner sharper than 1 degree for the walk turning
    // back; of this triangle it leaves two points, which are no border.
    TestModel sliver;
    // The corner at (10, 0) has an angle of atan(0.01 / 10), about 0.06 degrees. In the wider
    // triangle below it is atan(0.5 / 10), about 2.9 degrees, and all three corners survive.
    appendFace(sliver, {{0, 0, 0}, {10, 0, 0}, {0, 0.01, 0}});
    EXPECT_TRUE(borderOf(sliver).empty());
    TestModel wider;
    appendFace(wider, {{0, 0, 0}, {10, 0, 0}, {0, 0.5, 0}});
    EXPECT_EQ(borderOf(wider).size(), 3u);
}

TEST(GmPolymodelXy, RemoveDummyFaces)
{
    const Poly good{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Poly quad = square(5, 5, 1);
    TestModel m;
    // Pens 3 and 4 mark the two faces that must survive, so that the checks at the end can tell
    // that each kept its own pen after moving up.
    appendFace(m, good, 3);
    appendFace(m, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});                 // collinear
    // This face goes even though its points enclose an area of 12.5: coinciding first points are
    // enough to make it a dummy.
    appendFace(m, {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 5, 0}});                  // first two coincide
    appendFace(m, {{0, 0, 0}, {1, 0, 0}});                                        // two points
    gm_poly(&m.m, 1, good.data(), 3);                                             // not a face
    appendFace(m, quad, 4);
    ASSERT_EQ(gm_polymodel_remove_dummy_faces_xy(&m.m), 0);
    const std::vector<Poly> faces = facesOf(m);
    // The triangle's 3 nodes and the square's 4 remain. The square therefore starts at node 3,
    // where its pen is read below.
    ASSERT_EQ(m.m.count, 7);
    ASSERT_EQ(faces.size(), 2u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(pointExact(faces[0][i], good[i]));
    }
    EXPECT_EQ(m.pen(0), 3);
    EXPECT_EQ(m.pen(3), 4);

    // Refusals leave the model as it was.
    TestModel big;
    // The flat face stands before the oversized one and would be removed in a successful run. A
    // count of 103 shows that nothing is taken out before the refusal.
    appendFace(big, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    appendFace(big, regular(100, 0, 0, 1));
    EXPECT_EQ(gm_polymodel_remove_dummy_faces_xy(&big.m), -1);
    EXPECT_EQ(big.m.count, 103);
    TestModel open;
    appendFace(open, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    gm_pface_startpoint(&open.m, &good[0], 1);
    EXPECT_EQ(gm_polymodel_remove_dummy_faces_xy(&open.m), -1);
    EXPECT_EQ(open.m.count, 4);
}

// Two border points are taken as a segment that removes faces having an edge wholly on it; three
// or more form a polygon that removes faces by their mean. In these cases the flat face is cleaned
// up only when the border removes nothing, and otherwise goes only if it lies inside the border.
TEST(GmPolymodelXy, RemoveFacesInBorder)
{
    const Poly t1{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, t2{{3, 0, 0}, {4, 0, 0}, {3, 1, 0}};
    const Poly flat{{0, 5, 0}, {1, 5, 0}, {2, 5, 0}};
    // The faces left, named by their first point.
    auto keptNames = [&](const TestModel& m) {
        std::string names;
        for (const Poly& f : facesOf(m)) {
            names += names.empty() ? "" : " ";
            // The height is tested first because the flat face also starts at x = 0 and would
            // otherwise be named t1.
            names += f[0].y == 5 ? "flat" : f[0].x == 0 ? "t1" : "t2";
        }
        return names;
    };
    struct Case {
        // The means decide for polygon borders: t1's is (1/3, 1/3) and t2's is (10/3, 1/3). The
        // square from -1 to 0.2 covers t1's corner at the origin but not its mean, so t1 stays.
        Poly border;
        const char* want;
        const char* what;
    } cases[] = {
        {{{3, 0, 0}, {3, 1, 0}}, "t1 flat", "segment along t2's closing edge: t2 goes, the flat face stays"},
        {{{0, 1, 0}, {1, 0, 0}}, "flat t2", "segment along t1's long edge, backwards"},
        {{{1.5, -0.5, 0}, {-0.5, 1.5, 0}}, "flat t2", "longer segment over t1's long edge"},
        {{{0.5, 0.5, 0}, {0, 1, 0}}, "t1 t2", "segment along part of an edge: nothing goes but the flat face"},
        {{{0, 2, 0}, {1, 2, 0}}, "t1 t2", "segment touching nothing: the flat face goes"},
        {square(2.5, -1, 3), "t1 flat", "square around t2"},
        {square(-1, -1, 1.2), "t1 t2", "square over t1's corner but not its mean"},
        {{{-0.5, -0.5, 0}, {0.2, -0.5, 0}, {0.2, 1, 0}}, "t1 t2", "triangle over t1's corner only"},
        {{{1.0 / 3, -1, 0}, {2, 1.0 / 3, 0}, {-1, 1, 0}}, "flat t2", "t1's mean on the border"},
        {square(-1, -1, 10), "", "everything inside"},
        {{}, "t1 t2", "no border: the dummy faces go"},
    };
    for (const Case& c : cases) {
        TestModel m;
        appendFace(m, t1);
        appendFace(m, flat);
        appendFace(m, t2);
        // Added after the last face, so a node that belongs to no face must be dropped even when
        // no face follows it.
        gm_point loose{9, 9, 9};
        gm_model_append_node3(&m.m, GMNODE_CIRCLE_CENTER, 1, &loose);
        ASSERT_EQ(gm_polymodel_remove_faces_in_border_xy(&m.m, c.border.data(), static_cast<int>(c.border.size())), 0)
            << c.what;
        EXPECT_EQ(keptNames(m), c.want) << c.what;
        for (int i = 0; i < m.m.count; ++i) {
            EXPECT_NE(m.type(i), GMNODE_CIRCLE_CENTER) << c.what << ": nodes outside faces are dropped";
        }
    }

    TestModel big;
    appendFace(big, regular(100, 0, 0, 1));
    const Poly along{{3, 0, 0}, {3, 1, 0}};
    EXPECT_EQ(gm_polymodel_remove_faces_in_border_xy(&big.m, along.data(), 2), -1);
    EXPECT_EQ(big.m.count, 100);
    // A null border with a count of 3 is refused, whereas the empty border above, with a count of
    // 0, is accepted and runs the clean-up.
    EXPECT_EQ(gm_polymodel_remove_faces_in_border_xy(&big.m, nullptr, 3), -1);
    EXPECT_EQ(big.m.count, 100);
}

TEST(GmPolymodelXy, CommonRegionOfTriangleModels)
{
    TestModel a, b, out;
    // The squares span 0 to 2 and 1 to 3 on both axes, so they share the unit square from 1 to 2.
    // Different pens show which model the result takes its pen from.
    ASSERT_EQ(triangulate(a, square(0, 0, 2), 5), 0);
    ASSERT_EQ(triangulate(b, square(1, 1, 2), 6), 0);
    EXPECT_NEAR(gm_triangles_unionarea_xy(&a.m, &b.m), 1.0, 1e-12);
    ASSERT_EQ(gm_triangles_unionpic_xy(&a.m, &b.m, &out.m), 0);
    EXPECT_NEAR(gm_polymodel_area_xy(&out.m), 1.0, 1e-12);
    for (int i = 0; i < out.m.count; ++i) {
        EXPECT_EQ(out.pen(i), 5) << "the pen of a's first node";
    }
    const Poly border = borderOf(out);
    EXPECT_NEAR(gm_poly_area_xy(border.data(), static_cast<int>(border.size())), 1.0, 1e-12);

    // As polylines with a chosen pen.
    double area = -1;
    // The 0 selects polylines and the 8 is their pen. The output still holds the faces from the
    // call above; a polyline as the first node and an area of 1 instead of 2 show that it was
    // cleared.
    ASSERT_EQ(gm_triangles_union_xy(&a.m, &b.m, &out.m, 0, 8, &area), 0);
    EXPECT_NEAR(area, 1.0, 1e-12);
    ASSERT_GT(out.m.count, 0);
    EXPECT_EQ(out.type(0), GMNODE_PLINE_STARTPOINT);
    EXPECT_EQ(out.pen(0), 8);
    EXPECT_NEAR(gm_polymodel_area_xy(&out.m), 1.0, 1e-12);

    // Apart: nothing in common.
    TestModel far;
    ASSERT_EQ(triangulate(far, square(5, 5, 1)), 0);
    // Exactly 0 is a valid answer here and must stay distinct from the negative numbers that
    // report errors.
    EXPECT_EQ(gm_triangles_unionarea_xy(&a.m, &far.m), 0.0);
}

TEST(GmPolymodelXy, CommonRegionRefusals)
{
    TestModel a, small, out, bad;
    ASSERT_EQ(triangulate(a, square(0, 0, 2)), 0);
    gm_point p{0, 0, 0};
    gm_pface_startpoint(&small.m, &p, 1);
    gm_pface_endpoint(&small.m, &p, 1);
    gm_point kept{7, 7, 7};
    // The output gets a node of its own, because only a filled model can show that a call refused
    // with -1 leaves it alone.
    gm_pface_startpoint(&out.m, &kept, 1);
    EXPECT_EQ(gm_triangles_unionpic_xy(&small.m, &a.m, &out.m), -1);
    EXPECT_EQ(gm_triangles_unionpic_xy(&a.m, &small.m, &out.m), -1);
    EXPECT_EQ(out.m.count, 1) << "out untouched";
    EXPECT_EQ(gm_triangles_unionarea_xy(&a.m, &small.m), -1.0);

    // A face of two points in b is found when a's first face reaches it.
    appendFace(bad, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    appendFace(bad, {{0, 0, 0}, {1, 1, 0}});
    double area = -1;
    // The square's first triangle is (2, 2), (0, 2), (0, 0). It contains the whole good face of
    // the other model, area 0.5, which is added before the two-point face stops the run with -9.
    EXPECT_EQ(gm_triangles_union_xy(&a.m, &bad.m, &out.m, 1, 1, &area), -9);
    EXPECT_NEAR(area, 0.5, 1e-12) << "the area formed before the bad face stays";
    // With the models swapped the failure is the same, and the area function returns the code
    // instead of the partial area.
    EXPECT_EQ(gm_triangles_unionarea_xy(&bad.m, &a.m), -9.0);
}

TEST(GmPolymodelXy, CommonRegionOfLargeFaces)
{
    // Faces of more points than a triangle: each is read whole.
    const Poly circle = regular(64, 0, 0, 2);
    TestModel a, b, c;
    // appendFace stores all 64 corners as a single face, so no triangulation takes place before
    // the regions are compared.
    appendFace(a, circle);
    appendFace(b, regular(64, 0, 0, 2));
    appendFace(c, square(-0.5, -0.5, 1));
    EXPECT_NEAR(gm_triangles_unionarea_xy(&a.m, &b.m), gm_poly_area_xy(circle.data(), 64), 1e-9);
    // The small square's corners are about 0.71 from the centre, well inside the radius of 2, so
    // the common area is the whole square in either order.
    EXPECT_NEAR(gm_triangles_unionarea_xy(&a.m, &c.m), 1.0, 1e-12);
    EXPECT_NEAR(gm_triangles_unionarea_xy(&c.m, &a.m), 1.0, 1e-12);
}

TEST(GmPolymodelXy, CommonAreaOfPolygons)
{
    const Poly a = square(0, 0, 2), b = square(1, 1, 2);
    EXPECT_NEAR(gm_poly_unionarea_xy(a.data(), 4, b.data(), 4), 1.0, 1e-12);
    // Clockwise input must give the same positive area, so the orientation may not reach the
    // result as a sign.
    const Poly rb = reversed(b);
    EXPECT_NEAR(gm_poly_unionarea_xy(a.data(), 4, rb.data(), 4), 1.0, 1e-12);
    // The U and a bar across both arms: two pieces of 0.5 each.
    const Poly bar{{-1, 2, 0}, {4, 2, 0}, {4, 2.5, 0}, {-1, 2.5, 0}};
    EXPECT_NEAR(gm_poly_unionarea_xy(kU.data(), 8, bar.data(), 4), 1.0, 1e-12);

    TestModel pic;
    // The two pieces come out as separate polylines in one model, and gm_polymodel_area_xy adds
    // them up as closed rings.
    ASSERT_EQ(gm_poly_unionpic_xy(kU.data(), 8, bar.data(), 4, &pic.m, 12), 0);
    EXPECT_NEAR(gm_polymodel_area_xy(&pic.m), 1.0, 1e-12);
    for (int i = 0; i < pic.m.count; ++i) {
        EXPECT_TRUE(pic.type(i) >= GMNODE_PLINE_STARTPOINT && pic.type(i) <= GMNODE_PLINE_ENDPOINT);
    }
    EXPECT_EQ(pic.pen(0), 12);

    const Poly crossing{{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};
    // The area function reports the crossing as -2.0 and the picture function as -2, and the
    // faulty polygon is tried once in each position.
    EXPECT_EQ(gm_poly_unionarea_xy(a.data(), 4, crossing.data(), 4), -2.0);
    EXPECT_EQ(gm_poly_unionpic_xy(crossing.data(), 4, a.data(), 4, &pic.m, 1), -2);
    EXPECT_EQ(gm_poly_unionarea_xy(a.data(), 2, b.data(), 4), -1.0);

    EXPECT_EQ(gm_poly_check_area_xy(a.data(), 4), 0);
    EXPECT_EQ(gm_poly_check_area_xy(a.data(), 2), -1);
    EXPECT_EQ(gm_poly_check_area_xy(crossing.data(), 4), -2);
    // Without its third point this would be a proper square, so -1 shows that a coordinate that is
    // not a number is refused rather than skipped.
    const Poly notANumber{{0, 0, 0}, {1, 0, 0}, {1, kNan, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(gm_poly_check_area_xy(notANumber.data(), 5), -1);
}
