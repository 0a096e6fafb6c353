// The eye record and point location in convex node outlines.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_nodepoly.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Checks how an eye is set up from a viewing direction and an optional up vector, how its position
// is expressed in another coordinate system, mirroring in a plane, and where a point lies relative
// to a convex outline of nodes. The axes of the eye's system are the columns of its matrix, stored
// row by row with four values to a row, so an axis is read at column, 4 + column and 8 + column.
// The outline checks work in x and y and number vertices and edges from 1.
gm_point axisOf(const gm_eyeinfo& e, int column)
{
    return {e.system.m[column], e.system.m[4 + column], e.system.m[8 + column]};
}

// The outline functions take a node pointer and a count, so a plain vector will do. The outline is
// not closed here: a test that wants the first vertex repeated lists it twice.
std::vector<gm_node> outline(std::initializer_list<gm_point> pts)
{
    std::vector<gm_node> v;
    for (const gm_point& p : pts) {
        gm_node n;
        gm_node_init(&n, 505, 0, p.x, p.y, p.z);
        v.push_back(n);
    }
    return v;
}

} // namespace

TEST(GmEye, UpVectorCases)
{
    struct Case {
        gm_point dir;
        bool withUp;
        gm_point up;
        gm_point wantUp, wantX;
    };
    // The expected X axis is direction x up: (0, 0, -1) x (1, 0, 0) = (0, -1, 0). An up of (0, 1,
    // 1) loses its part along the view and leaves (0, 1, 0); an up parallel to the view leaves
    // nothing, so up and X are both zero.
    const Case cases[] = {
        {{0, 0, -1}, false, {}, {1, 0, 0}, {0, -1, 0}}, // plan view without up: up along X
        {{1, 0, 0}, false, {}, {0, 0, 1}, {0, -1, 0}},  // horizontal view: up is Z
        {{0, 0, -1}, true, {0, 1, 1}, {0, 1, 0}, {1, 0, 0}}, // up made perpendicular
        {{0, 0, -2}, true, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}, // direction normalised
        {{0, 0, -1}, true, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}}, // up along the view: zero
    };
    for (const Case& c : cases) {
        gm_eyeinfo e;
        gm_eyeinfo_init(&e, &c.dir, c.withUp ? &c.up : nullptr);
        EXPECT_TRUE(pointNear({e.up[0], e.up[1], e.up[2]}, c.wantUp, 1e-12)) << c.dir.x << " " << c.dir.z;
        EXPECT_TRUE(pointNear(axisOf(e, 0), c.wantX, 1e-12));
        // The third axis points back towards the viewer. The direction is normalised first because
        // one case passes a vector of length 2.
        gm_point d = c.dir;
        gm_vector_normalize(&d);
        EXPECT_TRUE(pointNear(axisOf(e, 2), {-d.x, -d.y, -d.z}, 1e-12));
    }
}

TEST(GmEye, PositionInASystemPointsTowardsTheEye)
{
    gm_eyeinfo e;
    // Looking along -Y means that the eye is on the +Y side. The origin (5, 5, 5) must not show in
    // the result, which is a direction and not a place.
    const gm_point dir{0, -1, 0};
    gm_eyeinfo_init(&e, &dir, nullptr);
    gm_cs cs;
    const gm_point o{5, 5, 5}, x{0, 1, 0}, y{-1, 0, 0}, z{0, 0, 1};
    gm_cs_init(&cs, &o, &x, &y, &z);
    gm_point out;
    ASSERT_EQ(0, gm_eyeinfo_pos_in_cs(&e, &cs, &out));
    EXPECT_TRUE(pointNear(out, {1, 0, 0}, 1e-12)); // world +Y is the system's +X
    EXPECT_EQ(0, gm_eyeinfo_is_down(&e));
    EXPECT_EQ(1, gm_eyeinfo_is_down(&gm_module_state_ptr()->defaultEye));

    // An eye without a direction has no side to report, hence -1.
    gm_eyeinfo zero{};
    EXPECT_EQ(-1, gm_eyeinfo_pos_in_cs(&zero, &cs, &out));
}

// The plane is x = 1 and the point lies 2 in front of it, so it lands 2 behind: 1 - 2 = -1. The
// point is changed in place.
TEST(GmEye, MirrorInPlane)
{
    gm_point p{3, 1, 2};
    const gm_point q{1, 0, 0}, n{1, 0, 0};
    gm_point_mirror_in_plane(&p, &q, &n);
    EXPECT_TRUE(pointNear(p, {-1, 1, 2}));
}

// The result is 2 inside, 1 on the boundary and 0 outside. Edge k starts at vertex k, and edge 4
// closes the square. On the boundary vno is the edge holding the point; at a corner it is the edge
// starting there and pno the edge ending there, otherwise pno is 0.
TEST(GmNodepoly, LocateOnAUnitSquare)
{
    const std::vector<gm_node> sq = outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    struct Case {
        gm_point p;
        int want, vno, pno;
    };
    const Case cases[] = {
        {{0.5, 0.5, 0}, 2, 0, 0},  // centre
        {{0, 0, 0}, 1, 1, 4},      // first corner: the closing edge ends there
        {{1, 1, 0}, 1, 3, 2},      // third corner
        {{0.5, 0, 0}, 1, 1, 0},    // middle of edge 1
        {{0, 0.5, 0}, 1, 4, 0},    // middle of the closing edge
        {{1.5, 0.5, 0}, 0, 0, 0},  // outside
        {{-0.2, -0.3, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that both numbers are written, as 0, for points inside and
        // outside too.
        int vno = -1, pno = -1;
        EXPECT_EQ(c.want, gm_nodepoly_point_locate_xy(&c.p, sq.data(), 4, &vno, &pno)) << c.p.x << "," << c.p.y;
        EXPECT_EQ(c.vno, vno) << c.p.x << "," << c.p.y;
        EXPECT_EQ(c.pno, pno) << c.p.x << "," << c.p.y;
        // The area check counts the boundary as inside, so results 1 and 2 both give 1.
        EXPECT_EQ(c.want ? 1 : 0, gm_nodepoly_point_in_area_xy(&c.p, sq.data(), 4));
    }
    const gm_point centre{0.5, 0.5, 0};
    EXPECT_EQ(0, gm_nodepoly_point_in_area_xy(&centre, sq.data(), 2)); // two vertices are no area
}

// A repeated first vertex makes a closing edge of length zero, and a clockwise outline turns the
// sign of the side test round; neither may change the answer. Callers that do not need the edge
// numbers pass nullptr.
TEST(GmNodepoly, RepeatedFirstVertexAndClockwiseOrderStillWork)
{
    const std::vector<gm_node> closed = outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    const std::vector<gm_node> cw = outline({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    for (const gm_point& p : {gm_point{0.25, 0.75, 0}, gm_point{0.9, 0.1, 0}}) {
        EXPECT_EQ(2, gm_nodepoly_point_locate_xy(&p, closed.data(), 5, nullptr, nullptr));
        EXPECT_EQ(2, gm_nodepoly_point_locate_xy(&p, cw.data(), 4, nullptr, nullptr));
    }
    const gm_point out{2, 0.5, 0};
    EXPECT_EQ(0, gm_nodepoly_point_locate_xy(&out, closed.data(), 5, nullptr, nullptr));
}

// The arguments are two vno, pno pairs as the point location returns them, and the points share an
// edge when a non-zero number occurs in both pairs.
TEST(GmNodepoly, SameEdgeByVertexNumbers)
{
    EXPECT_EQ(1, gm_nodepoly_same_edge(2, 0, 2, 0)); // two points on edge 2
    EXPECT_EQ(1, gm_nodepoly_same_edge(3, 2, 2, 0)); // vertex 3 ends edge 2
    EXPECT_EQ(1, gm_nodepoly_same_edge(2, 0, 3, 2));
    EXPECT_EQ(1, gm_nodepoly_same_edge(1, 4, 4, 0)); // first vertex and the closing edge
    EXPECT_EQ(0, gm_nodepoly_same_edge(1, 4, 2, 0));
    // Both pairs have pno 0 here; zero means no edge and must not count as a match.
    EXPECT_EQ(0, gm_nodepoly_same_edge(0, 0, 2, 0)); // not on the boundary
}
