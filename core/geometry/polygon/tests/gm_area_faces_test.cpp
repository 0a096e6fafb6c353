// Faces of areas case by case: the ear cutting of a contour, the triangles of an area with holes,
// and the pieces of a polygon written as fans with the pens of their edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/classes/gm_area_convert.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/gm_polymodel_xy.h"
#include "geometry/polygon/tests/gm_area_test_util.h"

using namespace areatest;

namespace {

// A plain copy of the node fields the tests compare, including z, which the text form below leaves
// out.
struct Node {
    uint16_t type, pen;
    double x, y, z;
};

std::vector<Node> nodesOf(CGmModel& m)
{
    std::vector<Node> out;
    const gm_model* model = m;
    for (int i = 0; i < model->count; ++i) {
        const gm_node& n = model->nodes[i];
        out.push_back({n.type, n.pen, n.x, n.y, n.z});
    }
    return out;
}

// The nodes as "type pen x y" lines, for comparing with a table.
std::string describe(CGmModel& m)
{
    // The casts cut coordinates off toward zero, so the tables suit only shapes whose corners are
    // whole numbers; 0.5 would read as 0.
    std::string s;
    for (const Node& n : nodesOf(m)) {
        s += std::to_string(n.type) + " " + std::to_string(n.pen) + " " + std::to_string(static_cast<int>(n.x)) + " " +
             std::to_string(static_cast<int>(n.y)) + "\n";
    }
    return s;
}

// Owns the contour list, so the triangles are released even when an ASSERT leaves the test early.
// Copying is disabled because two owners would reset the same items.
struct Triangles {
    gm_area_contour_list l{};
    Triangles() = default;
    Triangles(const Triangles&) = delete;
    Triangles& operator=(const Triangles&) = delete;
    ~Triangles() { gm_area_contour_list_reset(&l); }
};

// Builds a contour from the ring, with identities starting from firstId, and cuts it into t. The
// contour is reset before returning, so the tests read the triangles after their source is gone.
// The tests expect 1 for success and 0 for failure.
int triangulate(Triangles& t, const Ring& r, uint32_t firstId = 1)
{
    gm_area_contour c{};
    uint32_t ids = firstId;
    const CGmPointArray p = pointsOf(r);
    gm_area_contour_from_points(&c, &p, &ids, false);
    const int rc = gm_area_triangulate(&t.l, &c);
    gm_area_contour_reset(&c);
    return rc;
}

double trianglesArea(const Triangles& t)
{
    double sum = 0;
    for (int i = 0; i < t.l.count; ++i) {
        const gm_area_contour* c = t.l.items[i];
        const Ring r{{c->vertices[0].x, c->vertices[0].y, 0}, {c->vertices[1].x, c->vertices[1].y, 0},
                     {c->vertices[2].x, c->vertices[2].y, 0}};
        // Checked for each triangle, because in the sum a reversed one would cancel against the
        // area of others.
        EXPECT_GT(signedArea(r), 0) << "triangle " << i << " runs counter-clockwise";
        sum += signedArea(r);
    }
    return sum;
}

} // namespace

TEST(GmAreaFaces, EarCuttingOfContours)
{
    // A comb with teeth 0.05 wide: the ears at the teeth's tips are thinner than 30 degrees.
    Ring comb{{0, 0, 0}};
    // Each tooth rises from y = 1 to y = 3. The ring has 1 + 6 * 4 + 1 = 26 corners and so 24
    // triangles; its area is 6 for the base plus 6 * 0.05 * 2 for the teeth, 6.6. It runs
    // clockwise, hence the absolute value in the table.
    for (int t = 0; t < 6; ++t) {
        comb.push_back({t + 0.0, 3, 0});
        comb.push_back({t + 0.05, 3, 0});
        comb.push_back({t + 0.05, 1, 0});
        comb.push_back({t + 1.0, 1, 0});
    }
    comb.push_back({6, 0, 0});
    struct Case {
        const char* what;
        Ring ring;
        int triangles;
        double area;
    } cases[] = {
        {"a triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 0.5},
        {"a square", square(0, 0, 2), 2, 4},
        {"a square given clockwise", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, 2, 4},
        {"a comb of thin teeth", comb, static_cast<int>(comb.size()) - 2, std::fabs(signedArea(comb))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Triangles t;
        ASSERT_EQ(triangulate(t, c.ring), 1);
        EXPECT_EQ(t.l.count, c.triangles);
        // The single triangle is checked by count alone; neither its area nor its direction is
        // looked at.
        if (c.ring.size() > 3) {
            EXPECT_NEAR(trianglesArea(t), c.area, 1e-9);
        }
    }
    Triangles t;
    EXPECT_EQ(triangulate(t, {{0, 0, 0}, {1, 0, 0}}), 0) << "two points";
    EXPECT_EQ(t.l.count, 0);
}

TEST(GmAreaFaces, AnEarWithASharedIdentityFails)
{
    // Corners 1 and 3 are one point to the engine: every ear through them is refused.
    gm_area_contour c{};
    // The positions all differ, so only the repeated identity 2 makes the two corners one. Any
    // three neighbouring corners of the five include corner 1 or 3, which leaves no ear to cut.
    const gm_point p[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}};
    const uint32_t id[5] = {1, 2, 3, 2, 5};
    for (int i = 0; i < 5; ++i) {
        gm_area_contour_append_vertex(&c, &p[i], id[i], 0);
    }
    Triangles t;
    EXPECT_EQ(gm_area_triangulate(&t.l, &c), 0);
    EXPECT_EQ(t.l.count, 0) << "a failure leaves no triangles";
    gm_area_contour_reset(&c);
}

TEST(GmAreaFaces, PointInTriangle)
{
    gm_area_contour t{};
    const gm_point p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        gm_area_contour_append_vertex(&t, &p[i], static_cast<uint32_t>(i), 0);
    }
    // The edge directions are passed in with unit length, in the order of the corners; s is the
    // component of the slanted edge from (1, 0) to (0, 1).
    const double s = std::sqrt(0.5);
    const gm_point e1{1, 0, 0}, e2{-s, s, 0}, e3{0, -1, 0};
    struct Case {
        gm_point q;
        bool inclusive;
        int want;
    } cases[] = {
        {{0.2, 0.2, 0}, false, 1}, {{0.5, 5e-6, 0}, false, 0}, {{0.5, 5e-6, 0}, true, 1},
        {{0.5, -5e-6, 0}, true, 1}, {{0.5, -2e-5, 0}, true, 0}, {{1, 1, 0}, true, 0},
    };
    // The rows bracket the tolerance at the lower edge. A point 5e-6 inside is refused when
    // exclusive and accepted when inclusive; inclusive also accepts 5e-6 outside, but not 2e-5
    // outside.
    for (const Case& c : cases) {
        EXPECT_EQ(gm_area_point_in_triangle_xy(&c.q, &t, &e1, &e2, &e3, c.inclusive), c.want)
            << c.q.x << ", " << c.q.y << (c.inclusive ? " inclusive" : "");
    }
    gm_area_contour_reset(&t);
}

TEST(GmAreaFaces, FanPiecesAndTheirPens)
{
    const Ring hexagon{{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}, {-1, 1, 0}};
    // Both rings trace the same L with the inner corner at (1, 1); only the starting corner
    // differs. From (2, 0) the notch hides (1, 2), so two pieces are needed, while (0, 0) sees
    // every corner and one face is enough.
    const Ring lShape{{2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    const Ring lFromCorner{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // A node's pen belongs to the edge leaving it, and the last node's to the closing edge. In
    // these tables outline edges carry pen 1, while cuts carry 2 or 99: the L is cut between (1,
    // 1) and (0, 0), with 2 on one side and 99 on the other.
    const std::string quad = "2001 1 0 0\n2002 1 2 0\n2002 1 2 2\n2003 1 0 2\n";
    struct Case {
        const char* what;
        Ring ring;
        bool fanSplit;
        std::string nodes;
    } cases[] = {
        {"a convex quadrilateral", square(0, 0, 2), false, quad},
        {"a convex quadrilateral, fans split", square(0, 0, 2), true, quad},
        {"a convex hexagon, fans split", hexagon, true,
         "2001 1 0 0\n2002 1 2 0\n2002 1 3 1\n2003 99 2 2\n"
         "2001 99 0 0\n2002 1 2 2\n2002 1 0 2\n2003 1 -1 1\n"},
        {"a convex hexagon in one face", hexagon, false,
         "2001 1 0 0\n2002 1 2 0\n2002 1 3 1\n2002 1 2 2\n2002 1 0 2\n2003 1 -1 1\n"},
        {"an L whose first corner does not see the inner corner's far side", lShape, false,
         "2001 1 2 0\n2002 1 2 1\n2002 2 1 1\n2003 1 0 0\n"
         "2001 1 1 1\n2002 1 1 2\n2002 1 0 2\n2003 99 0 0\n"},
        {"the same L from the corner that sees all", lFromCorner, false,
         "2001 1 0 0\n2002 1 2 0\n2002 1 2 1\n2002 1 1 1\n2002 1 1 2\n2003 1 0 2\n"},
        // Given clockwise, the polygon is reversed first: its last point becomes corner 0.
        {"a square given clockwise", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, false,
         "2001 1 2 0\n2002 1 2 2\n2002 1 0 2\n2003 1 0 0\n"},
    };
    // The text is compared whole, so the order of the pieces, the first corner of each and every
    // pen are fixed along with the shape.
    for (const Case& c : cases) {
        CGmModel m;
        ASSERT_TRUE(pointsOf(c.ring).buildConvexPolygonModelXy(m, 1, 2, c.fanSplit, 0.0)) << c.what;
        EXPECT_EQ(describe(m), c.nodes) << c.what;
    }
}

TEST(GmAreaFaces, ATriangleIsOneFaceAtItsOwnHeights)
{
    const Ring closed{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {0, 0, 1}};
    // The ring is tried with its first point repeated at the end and without it; both must give
    // the same three nodes.
    for (const Ring& r : {closed, Ring(closed.begin(), closed.begin() + 3)}) {
        CGmModel m;
        ASSERT_TRUE(pointsOf(r).buildConvexPolygonModelXy(m, 5, 6, true, 9.0));
        const std::vector<Node> n = nodesOf(m);
        ASSERT_EQ(n.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(n[static_cast<size_t>(i)].z, r[static_cast<size_t>(i)].z) << "the z argument is not used";
            // The second pen, 6, must not appear, since a lone triangle has no cut edges.
            EXPECT_EQ(n[static_cast<size_t>(i)].pen, 5);
        }
    }
    CGmModel m;
    // Two points are refused, and the model must stay empty.
    EXPECT_FALSE(pointsOf({{0, 0, 0}, {1, 0, 0}}).buildConvexPolygonModelXy(m, 1, 2, false, 0));
    EXPECT_TRUE(m.isEmpty());
}

TEST(GmAreaFaces, AHoleInsideOneTriangleSplitsIt)
{
    // The border's two triangles are (4,4),(0,4),(0,0) and (0,0),(4,0),(4,4); the hole lies in the
    // second alone, which is cut in three about a corner of the hole.
    const Ring hole = square(2.5, 0.5, 0.5);
    CGmModel m;
    ASSERT_TRUE(areaOf(square(0, 0, 4), {hole}).createTriangleModel(m, 7, 2.0));
    EXPECT_NEAR(gm_polymodel_area_xy(m), 16 - 0.25, 1e-9);
    // The model is intersected with itself. Each face paired with itself gives the 15.75 once; two
    // different faces that overlapped would add their common part again and raise the sum.
    EXPECT_NEAR(gm_triangles_unionarea_xy(m, m), 16 - 0.25, 1e-9) << "no overlaps";
    const std::vector<Node> n = nodesOf(m);
    // The loop below reads nodes in threes, so the count must divide evenly. More than 6 nodes
    // means more than the two triangles the border alone would give.
    ASSERT_EQ(n.size() % 3, 0u);
    EXPECT_GT(n.size(), 6u);
    for (size_t i = 0; i < n.size(); i += 3) {
        // The mean of the corners lies strictly inside a triangle that has area, so it cannot fall
        // on a border the triangle shares with the hole.
        const gm_point mid{(n[i].x + n[i + 1].x + n[i + 2].x) / 3, (n[i].y + n[i + 1].y + n[i + 2].y) / 3, 0};
        EXPECT_EQ(gm_poly_point_inside_xy(&mid, hole.data(), 4), 0) << "no triangle covers the hole";
        EXPECT_EQ(n[i].pen, 7);
    }
}
