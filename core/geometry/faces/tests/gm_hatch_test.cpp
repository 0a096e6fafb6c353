// Hatching polyfaces and circular faces with parallel lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/faces/gm_hatch.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Checks gm_model_hatch_faces, which works in place: faces in one pen leave the model, and
// parallel lines in a second pen take their place, with an outline in a third pen where one is
// wanted. Each test builds a model from polyface nodes or a circular face, hatches it, and
// inspects the nodes that result. The square and the circle are checked against fixed numbers, the
// random polygons against chords cut separately in the test.
struct Line {
    gm_point a, b;
    uint16_t pen;
};

// The two-node polylines of the model (the hatch lines).
std::vector<Line> linesOf(const TestModel& m)
{
    std::vector<Line> lines;
    for (int i = 0; i + 1 < m.m.count; ++i) {
        // Only a start node followed directly by an end node counts. An outline such as the
        // square's has three nodes between the two, so it is skipped and the hatch lines alone are
        // returned.
        if (m.type(i) == GMNODE_PLINE_STARTPOINT && m.type(i + 1) == GMNODE_PLINE_ENDPOINT) {
            lines.push_back({m.pointAt(i), m.pointAt(i + 1), m.pen(i)});
        }
    }
    return lines;
}

void addFace(TestModel& m, const std::vector<gm_point>& corners, uint16_t pen)
{
    const int n = static_cast<int>(corners.size());
    for (int k = 0; k < n; ++k) {
        // The node types must frame the face: one start, one end, middles between. Two corners
        // give a start and an end with no middle, which the malformed case below relies on.
        const uint16_t type = k == 0 ? GMNODE_PFACE_STARTPOINT : k == n - 1 ? GMNODE_PFACE_ENDPOINT : GMNODE_PFACE_MIDPOINT;
        gm_model_append_node3(&m.m, type, pen, &corners[k]);
    }
}

const std::vector<gm_point> kSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

} // namespace

TEST(GmHatch, UnitSquareAtAQuarterGivesFourLines)
{
    TestModel m;
    addFace(m, kSquare, 5);
    const gm_point dir{0, 1, 0};
    // Spacing 0.25, then three pens: 5 picks the faces to hatch, 7 goes to the lines and 8 to the
    // outline.
    ASSERT_EQ(0, gm_model_hatch_faces(&m.m, &dir, 0.25, 5, 7, 8));
    // The outline first: a closed polyline in the outline pen.
    ASSERT_GE(m.m.count, 5);
    EXPECT_EQ(GMNODE_PLINE_STARTPOINT, m.type(0));
    EXPECT_EQ(8, m.pen(0));
    EXPECT_EQ(GMNODE_PLINE_ENDPOINT, m.type(4));
    EXPECT_TRUE(pointExact(m.pointAt(4), m.pointAt(0)));
    const std::vector<Line> lines = linesOf(m);
    ASSERT_EQ(4u, lines.size());
    // Lines start at the largest x and step down by the spacing. The fifth would fall at x = 0, on
    // the opposite edge, and is not expected.
    const double xs[4] = {1, 0.75, 0.5, 0.25}; // the first on the square's edge
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(7, lines[k].pen);
        EXPECT_NEAR(xs[k], lines[k].a.x, 1e-12);
        EXPECT_NEAR(xs[k], lines[k].b.x, 1e-12);
        EXPECT_NEAR(1.0, std::fabs(lines[k].a.y - lines[k].b.y), 1e-12);
    }
}

TEST(GmHatch, CircleOfRadiusOneAtAHalf)
{
    TestModel m;
    const gm_point c{2, 3, 0}, up{0, 0, 1}, dir{1, 0, 0};
    ASSERT_EQ(0, gm_cface(&m.m, &c, &up, 0, 1, 4, 5));
    ASSERT_EQ(0, gm_model_hatch_faces(&m.m, &dir, 0.5, 5, 7, 99));
    const std::vector<Line> lines = linesOf(m);
    ASSERT_EQ(3u, lines.size());
    // Three lines of two nodes each make 6, so the circle's own nodes must be gone too.
    EXPECT_EQ(6, m.m.count); // no outline with pen 99
    std::vector<double> offsets;
    for (const Line& l : lines) {
        EXPECT_NEAR(l.a.y, l.b.y, 1e-12); // along the direction
        offsets.push_back(l.a.y - c.y);
        // Half the chord at distance d from the centre is sqrt(1 - d * d): the full chord is 2 at
        // d = 0 and about 1.732 at d = 0.5.
        const double half = std::sqrt(1 - (l.a.y - c.y) * (l.a.y - c.y));
        EXPECT_NEAR(2 * half, std::fabs(l.b.x - l.a.x), 1e-12);
    }
    // Sorting keeps the check independent of the order in which the lines were written.
    std::sort(offsets.begin(), offsets.end());
    EXPECT_NEAR(-0.5, offsets[0], 1e-12);
    EXPECT_NEAR(0.0, offsets[1], 1e-12);
    EXPECT_NEAR(0.5, offsets[2], 1e-12);

    TestModel outlined;
    ASSERT_EQ(0, gm_cface(&outlined.m, &c, &up, 0, 1, 4, 5));
    // A null direction is accepted. The outline of a circular face stays a circle in the outline
    // pen and does not become a polyline.
    ASSERT_EQ(0, gm_model_hatch_faces(&outlined.m, nullptr, 0.5, 5, 7, 8));
    EXPECT_EQ(GMNODE_CIRCLE_CENTER, outlined.type(0));
    EXPECT_EQ(8, outlined.pen(0));
}

TEST(GmHatch, OtherNodesStayAndMalformedFacesGoWithoutLines)
{
    TestModel m;
    const gm_point p{9, 9, 9}, q{8, 8, 8};
    gm_line(&m.m, 1, &p, &q);
    addFace(m, kSquare, 6);                    // another pen: stays
    addFace(m, {{0, 0, 0}, {1, 0, 0}}, 5);     // two corners: removed
    gm_model_append_node3(&m.m, GMNODE_PFACE_STARTPOINT, 5, &p); // no end node: removed
    // The next node starts a line, so this face breaks off without an end. Removing it must not
    // swallow the line that follows.
    gm_model_append_node3(&m.m, GMNODE_PFACE_MIDPOINT, 5, &q);
    gm_line(&m.m, 2, &q, &p);
    ASSERT_EQ(0, gm_model_hatch_faces(&m.m, nullptr, 0.1, 5, 7, 8));
    ASSERT_EQ(2 + 4 + 2, m.m.count);
    EXPECT_EQ(1, m.pen(0));
    EXPECT_EQ(6, m.pen(2));
    EXPECT_EQ(GMNODE_PFACE_ENDPOINT, m.type(5));
    EXPECT_EQ(2, m.pen(6));

    TestModel tooFine;
    addFace(tooFine, kSquare, 5);
    // At this spacing the unit square would need about a million lines. The call still returns 0,
    // but the face goes without lines or outline.
    ASSERT_EQ(0, gm_model_hatch_faces(&tooFine.m, nullptr, 1e-6, 5, 7, 8));
    EXPECT_EQ(0, tooFine.m.count);
}

TEST(GmHatch, ChordsOfRandomConvexPolygonsAgreeWithAnIndependentCut)
{
    // Oracle: the chord of a convex polygon at x, found by intersecting each edge with the line x
    // directly. Hatching along Y runs the scan lines from the polygon's largest x downwards.
    std::mt19937 rng(2108);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int round = 0; round < 200; ++round) {
        std::vector<gm_point> cloud(12);
        for (gm_point& p : cloud) {
            p = {u(rng), u(rng), 0};
        }
        // Convex hull, counter-clockwise (gift wrapping).
        std::vector<gm_point> hull;
        // The leftmost point is certain to lie on the hull, so the wrapping can start there.
        int start = 0;
        for (int k = 1; k < 12; ++k) {
            if (cloud[k].x < cloud[start].x) {
                start = k;
            }
        }
        int cur = start;
        do {
            hull.push_back(cloud[cur]);
            int next = (cur + 1) % 12;
            for (int k = 0; k < 12; ++k) {
                const double cr = (cloud[next].x - cloud[cur].x) * (cloud[k].y - cloud[cur].y) -
                                  (cloud[next].y - cloud[cur].y) * (cloud[k].x - cloud[cur].x);
                // A negative cross product puts k to the right of the line from cur to next.
                // Taking it as the new next leaves every point on the left, which gives the
                // counter-clockwise order.
                if (cr < 0) {
                    next = k;
                }
            }
            // The size limit ends the loop even if rounding keeps it from coming back to the
            // start; 12 points cannot give more than 12 corners.
            cur = next;
        } while (cur != start && hull.size() < 13);
        TestModel m;
        addFace(m, hull, 5);
        const gm_point dir{0, 1, 0};
        const double spacing = 0.37;
        ASSERT_EQ(0, gm_model_hatch_faces(&m.m, &dir, spacing, 5, 7, 99));
        double xmin = hull[0].x, xmax = hull[0].x;
        for (const gm_point& p : hull) {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
        }
        std::vector<Line> want;
        // A scan line closer to xmin than a tenth of the spacing, here 0.037, is not expected.
        for (int k = 0; xmax - k * spacing > xmin + spacing / 10; ++k) {
            const double x = xmax - k * spacing;
            double lo = 1e9, hi = -1e9;
            const int n = static_cast<int>(hull.size());
            for (int e = 0; e < n; ++e) {
                const gm_point a = hull[e], b = hull[(e + 1) % n];
                // The product is zero or negative when the ends lie on different sides of x or on
                // it. Vertical edges are left out because the next line would divide by zero;
                // their neighbours supply the same corners.
                if ((a.x - x) * (b.x - x) <= 0 && a.x != b.x) {
                    const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
            }
            // At k = 0 the line usually touches a single corner, so hi equals lo and no chord is
            // wanted. With no crossing at all, hi - lo stays at -2e9 and is dropped too.
            if (hi - lo > 1e-5) {
                want.push_back({{x, lo, 0}, {x, hi, 0}, 7});
            }
        }
        const std::vector<Line> got = linesOf(m);
        ASSERT_EQ(want.size(), got.size()) << "round " << round;
        for (size_t k = 0; k < want.size(); ++k) {
            // The direction in which a line is drawn is left open, so its ends are ordered by y
            // before comparing.
            const double glo = std::min(got[k].a.y, got[k].b.y), ghi = std::max(got[k].a.y, got[k].b.y);
            EXPECT_NEAR(want[k].a.x, got[k].a.x, 1e-9) << "round " << round;
            EXPECT_NEAR(want[k].a.y, glo, 1e-9) << "round " << round;
            EXPECT_NEAR(want[k].b.y, ghi, 1e-9) << "round " << round;
        }
    }
}
