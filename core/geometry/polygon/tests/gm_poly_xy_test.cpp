// Polygon tests in XY: inside codes, orientation, overlap, segments inside and common regions,
// checked on hand-picked cases and on random polygons measured by an independent library.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/polygon/gm_polymodel_xy.h"
#include "geometry/tests_common/gm_fixture.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"
#include "tav_test_support.h"

namespace {

using Poly = std::vector<gm_point>;

// Counter-clockwise from the lower left corner, edge i starting at corner i: 0 is the bottom, 1
// the right, 2 the top and 3 the closing edge on the left. The edge numbers expected in the tests
// below depend on this order.
Poly square(double x0, double y0, double size, double z = 0)
{
    return {{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z}};
}

// The code is 0 outside, 1 on the border within the tolerance and 2 inside.
int inside(double x, double y, const Poly& p)
{
    gm_point q{x, y, 0};
    return gm_poly_point_inside_xy(&q, p.data(), static_cast<int>(p.size()));
}

// The outline that comes back is that of the region common to a and b. The callee writes through a
// plain pointer, so out gets its room first and is cut to the count afterwards, to nothing for a
// count of 0 or less. Do not pass a or b as out: they would be overwritten before they are read.
int unionOf(const Poly& a, const Poly& b, Poly& out)
{
    out.assign(a.size() + b.size() + 10, gm_point{});
    int n = gm_poly_union_xy(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), out.data(),
                             static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(n > 0 ? n : 0));
    return n;
}

} // namespace

TEST(GmPolyXy, PointInsideCodes)
{
    const Poly sq = square(0, 0, 2);
    struct Case {
        double x, y;
        int want;
    } cases[] = {
        {1, 1, 2},         // centre
        {0, 0, 1},         // vertex
        {2, 2, 1},         // vertex
        {1, 0, 1},         // on an edge
        {0, 1.5, 1},       // on the closing edge
        {2.000001, 1, 1},  // within the tolerance of an edge
        {2.001, 1, 0},     // just outside
        {3, 3, 0},
        {-1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inside(c.x, c.y, sq), c.want) << c.x << ", " << c.y;
    }
    EXPECT_EQ(inside(1, 1, Poly(sq.begin(), sq.begin() + 2)), 0) << "fewer than 3 points";
    // A concave U shape: the notch is outside.
    const Poly u{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    // The notch lies between x = 1 and x = 2 above y = 1; the last of the three points is in the
    // base below it.
    EXPECT_EQ(inside(1.5, 2, u), 0);
    EXPECT_EQ(inside(0.5, 2, u), 2);
    EXPECT_EQ(inside(1.5, 0.5, u), 2);
}

TEST(GmPolyXy, OrientationAndSpikes)
{
    Poly sq = square(0, 0, 1);
    gm_point n;
    EXPECT_EQ(gm_poly_orientation_xy(sq.data(), 4, &n), 0);
    EXPECT_TRUE(pointExact(n, {0, 0, 1}));
    Poly rev(sq.rbegin(), sq.rend());
    EXPECT_EQ(gm_poly_orientation_xy(rev.data(), 4, &n), 0);
    EXPECT_TRUE(pointExact(n, {0, 0, -1}));
    // A spike out to (2, 0.5) and straight back turns by exactly 180 degrees.
    Poly spike{{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {2, 0.5, 0}, {1, 0.5, 0}, {1, 1, 0}, {0, 1, 0}};
    // Filled with a value no call returns, so the check below shows that a failing call still
    // writes +Z.
    n = {9, 9, 9};
    EXPECT_EQ(gm_poly_orientation_xy(spike.data(), 7, &n), -1);
    EXPECT_TRUE(pointExact(n, {0, 0, 1}));
    EXPECT_EQ(gm_poly_orientation_xy(sq.data(), 2, &n), -1);
}

TEST(GmPolyXy, Overlaps)
{
    // Borders that merely touch count as an overlap, even at a single corner. Each pair is tried
    // both ways round because the answer must not depend on the order.
    const Poly a = square(0, 0, 1);
    struct Case {
        Poly b;
        int want;
        const char* what;
    } cases[] = {
        {square(1, 0, 1), 1, "shares one edge"},
        {square(1, 1, 1), 1, "touches at a corner"},
        {square(2, 0, 1), 0, "one unit apart"},
        {square(0.25, 0.25, 0.5), 1, "inside"},
        {square(-1, -1, 3), 1, "around"},
        {square(0.5, 0.5, 1), 1, "crossing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gm_poly_overlaps_xy(a.data(), 4, c.b.data(), 4), c.want) << c.what;
        EXPECT_EQ(gm_poly_overlaps_xy(c.b.data(), 4, a.data(), 4), c.want) << c.what << " (swapped)";
    }
}

TEST(GmPolyXy, SegmentInside)
{
    const Poly sq = square(0, 0, 1);
    // The start and end of the first inside part are compared only where a part is expected. A
    // part along the border counts as inside, and a vertical segment is judged by its one point in
    // XY but measured in space, hence the length of 3.
    struct Case {
        gm_point a, b;
        int want;
        double length;
        gm_point firstStart, firstEnd;
    } cases[] = {
        {{-1, 0.5, 0}, {2, 0.5, 0}, 1, 1.0, {0, 0.5, 0}, {1, 0.5, 0}},      // through the middle
        {{0.5, 0.5, 0}, {0.8, 0.5, 0}, 1, 0.3, {0.5, 0.5, 0}, {0.8, 0.5, 0}}, // wholly inside
        {{2, 0, 0}, {3, 1, 0}, 0, 0.0, {}, {}},                               // outside
        {{0, -1, 0}, {0, 2, 0}, 1, 1.0, {0, 0, 0}, {0, 1, 0}},                // along the border
        {{0.5, 0.5, 0}, {0.5, 0.5, 3}, 1, 3.0, {0.5, 0.5, 0}, {0.5, 0.5, 3}}, // vertical, over an inside point
        {{5, 5, 0}, {5, 5, 3}, 0, 0.0, {}, {}},                               // vertical, outside
    };
    for (const Case& c : cases) {
        // No case expects a length of -1, so a miss passes only if the call writes 0.
        double len = -1;
        gm_point s{}, e{};
        EXPECT_EQ(gm_poly_lineseg_inside_part_xy(&c.a, &c.b, sq.data(), 4, &len, &s, &e), c.want);
        EXPECT_NEAR(len, c.length, 1e-12);
        if (c.want) {
            EXPECT_TRUE(pointNear(s, c.firstStart));
            EXPECT_TRUE(pointNear(e, c.firstEnd));
        }
    }
}

TEST(GmPolyXy, SegmentThroughManyTeethKeepsItsLength)
{
    // A comb with 60 teeth: a segment across it crosses the border 120 times. A fixed list of
    // 70 crossings used to give up here and report "inside" with length 0.
    Poly comb{{0, 0, 0}};
    // Each tooth is 0.5 wide and reaches y = 2, and the gap after it goes down to y = 1. At y =
    // 1.5 the segment is inside for half of each unit, 60 * 0.5 = 30 in all.
    for (int t = 0; t < 60; ++t) {
        comb.push_back({t + 0.0, 2, 0});
        comb.push_back({t + 0.5, 2, 0});
        comb.push_back({t + 0.5, 1, 0});
        comb.push_back({t + 1.0, 1, 0});
    }
    comb.push_back({60, 0, 0});
    gm_point a{-1, 1.5, 0}, b{61, 1.5, 0};
    double len = 0;
    EXPECT_EQ(gm_poly_lineseg_inside_xy(&a, &b, comb.data(), static_cast<int>(comb.size()), &len), 1);
    EXPECT_NEAR(len, 30.0, 1e-9);
}

TEST(GmPolyXy, EdgesAtPoint)
{
    const Poly sq = square(0, 0, 1);
    int e1, e2;
    gm_point onEdge{0.5, 0, 0}, corner{1, 0, 0}, first{0, 0, 0}, away{5, 5, 0};
    // A point in the middle of an edge has one edge, and the second index is -1. At a vertex the
    // edge that starts there comes first and the one that ends there second; for vertex 0 the
    // latter is the closing edge, 3.
    EXPECT_EQ(gm_poly_edges_at_point_xy(&onEdge, sq.data(), 4, &e1, &e2), 1);
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(e2, -1);
    EXPECT_EQ(gm_poly_edges_at_point_xy(&corner, sq.data(), 4, &e1, &e2), 1);
    EXPECT_EQ(e1, 1) << "the edge that starts at the vertex";
    EXPECT_EQ(e2, 0);
    EXPECT_EQ(gm_poly_edges_at_point_xy(&first, sq.data(), 4, &e1, &e2), 1);
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(e2, 3);
    EXPECT_EQ(gm_poly_edges_at_point_xy(&away, sq.data(), 4, &e1, &e2), 0);
    EXPECT_EQ(e1, -1);
}

TEST(GmPolyXy, CrossingStepModes)
{
    // In the table, mode 1 looks for where the path enters, beginning with p0 itself and then the
    // crossing nearest to it. Mode 0 goes as far as it can, to p1 or else the farthest crossing.
    // Kind 1 stands for p0, 2 for a crossing on the way, 3 for p1 and 0 for none. The line y = 1
    // from x = -1 to 3 crosses edge 3 at x = 0 and edge 1 at x = 2, so mode 1 gives the first and
    // mode 0 the second.
    const Poly sq = square(0, 0, 2);
    struct Case {
        const char* what;
        gm_point p0, p1;
        int mode;
        // The edge is -1 when the point found is on no edge. At a vertex it is the edge that
        // starts there, so (2, 0) gives 1.
        int want, kind, edge;
        gm_point P;
    } cases[] = {
        {"start: p0 inside", {1, 1, 0}, {5, 1, 0}, 1, 1, 1, -1, {1, 1, 0}},
        {"start: nearest crossing", {-1, 1, 0}, {3, 1, 0}, 1, 1, 2, 3, {0, 1, 0}},
        {"walk: farthest crossing", {-1, 1, 0}, {3, 1, 0}, 0, 1, 2, 1, {2, 1, 0}},
        {"walk: p1 inside", {-1, 1, 0}, {1, 1, 0}, 0, 1, 3, -1, {1, 1, 0}},
        {"walk: p1 on a vertex", {-1, -1, 0}, {2, 0, 0}, 0, 1, 3, 1, {2, 0, 0}},
        {"start: crossing at p1", {-1, 1, 0}, {0, 1, 0}, 1, 1, 3, 3, {0, 1, 0}},
        {"start: crossing at a vertex", {-1, -1, 0}, {3, 3, 0}, 1, 1, 2, 0, {0, 0, 0}},
        {"misses", {-1, 3, 0}, {3, 3, 0}, 1, 0, 0, -1, {}},
    };
    for (const Case& c : cases) {
        gm_point P{};
        // No case expects -5, so an output left unwritten fails, also in the row that misses.
        int kind = -5, edge = -5;
        EXPECT_EQ(gm_poly_edge_crossing_xy(&c.p0, &c.p1, sq.data(), 4, c.mode, &P, &kind, &edge), c.want) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(edge, c.edge) << c.what;
        if (c.want == 1) {
            EXPECT_TRUE(pointNear(P, c.P)) << c.what;
        }
    }
}

TEST(GmPolyXy, CommonRegionOfSquares)
{
    Poly out;
    // The common part is the unit square from (1, 1) to (2, 2). The corners are compared in order,
    // so the starting corner (2, 1), where a's right edge meets b's bottom edge, is fixed here
    // too.
    ASSERT_EQ(unionOf(square(0, 0, 2), square(1, 1, 2), out), 4);
    const gm_point want[4] = {{2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pointNear(out[static_cast<size_t>(i)], want[i])) << i;
    }
    // A smaller square inside: the smaller square itself, either way round.
    ASSERT_EQ(unionOf(square(0, 0, 4), square(1, 1, 1), out), 4);
    EXPECT_NEAR(gm_poly_area_xy(out.data(), 4), 1.0, 1e-12);
    ASSERT_EQ(unionOf(square(1, 1, 1), square(0, 0, 4), out), 4);
    EXPECT_NEAR(gm_poly_area_xy(out.data(), 4), 1.0, 1e-12);
    EXPECT_EQ(unionOf(square(0, 0, 1), square(3, 3, 1), out), 0) << "disjoint";
    // Opposite orientations: the outline follows a's.
    Poly b = square(1, 1, 2);
    Poly rb(b.rbegin(), b.rend());
    Poly a = square(0, 0, 2);
    Poly ra(a.rbegin(), a.rend());
    // With a clockwise and b counter-clockwise the area comes out negative; the call below has
    // them the other way and gives +1.
    ASSERT_EQ(unionOf(ra, b, out), 4);
    EXPECT_LT(gm_poly_signed_area_xy(out.data(), 4), 0);
    ASSERT_EQ(unionOf(square(0, 0, 2), rb, out), 4);
    EXPECT_NEAR(gm_poly_signed_area_xy(out.data(), 4), 1.0, 1e-12);
}

TEST(GmPolyXy, CommonRegionStopsAtMax)
{
    Poly a = square(0, 0, 2), b = square(1, 1, 2);
    gm_point out[8];
    // The full outline has 4 corners, so a limit of 3 cuts it short and the count returned is the
    // limit.
    EXPECT_EQ(gm_poly_union_xy(a.data(), 4, b.data(), 4, out, 3), 3);
    EXPECT_EQ(gm_poly_union_xy(a.data(), 4, b.data(), 4, out, 2), 0) << "two points are no region";
}

namespace {

// One pair of polygons with the values expected for it. The inside codes and the segment lengths
// refer to polygon a alone.
struct FixtureCase {
    int id = -1;
    std::string kind;
    Poly a, b;
    // An area cannot be negative, so -1 marks common and inter as not given. A value of 0 is a
    // real answer: the two have no area in common.
    double area = 0, areaB = 0, common = -1, inter = -1;
    int ccw = 0, overlap = 0;
    struct Pt {
        double x, y;
        int code;
    };
    std::vector<Pt> points;
    struct Seg {
        gm_point a, b;
        double length;
    };
    std::vector<Seg> segs;
};

// Takes one tagged line of a case. The pt and seg lines may repeat and are collected, any other
// known tag overwrites its field, and an unknown tag is passed over without an error.
void readField(FixtureCase& c, const std::string& tag, std::istringstream& in)
{
    if (tag == "A") {
        c.a = readPointsXy(in);
    } else if (tag == "B") {
        c.b = readPointsXy(in);
    } else if (tag == "area") {
        in >> c.area;
    } else if (tag == "areab") {
        in >> c.areaB;
    } else if (tag == "inter") {
        in >> c.inter;
    } else if (tag == "ccw") {
        in >> c.ccw;
    } else if (tag == "overlap") {
        in >> c.overlap;
    } else if (tag == "common") {
        in >> c.common;
    } else if (tag == "pt") {
        FixtureCase::Pt p{};
        in >> p.x >> p.y >> p.code;
        c.points.push_back(p);
    } else if (tag == "seg") {
        // Only x and y are read, so the braces are needed to give both ends z = 0.
        FixtureCase::Seg s{};
        in >> s.a.x >> s.a.y >> s.b.x >> s.b.y >> s.length;
        c.segs.push_back(s);
    }
}

// The triangle record test reads the same file and counts 2400 polygons, two per case. Adding or
// removing cases therefore changes that number, its record and the counts in the two tests below.
std::vector<FixtureCase> readCases()
{
    return readCaseFile<FixtureCase>(L"core/geometry/polygon/tests/data/poly_xy_cases.txt", readField);
}

} // namespace

TEST(GmPolyXy, RandomPolygonsAgreeWithOracle)
{
    const std::vector<FixtureCase> cases = readCases();
    // Stops at once on a short or empty file, which would otherwise leave the loop with little or
    // nothing to check.
    ASSERT_EQ(cases.size(), 1200u);
    int commonChecked = 0;
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE("case " + std::to_string(c.id) + " " + c.kind);
        const int na = static_cast<int>(c.a.size()), nb = static_cast<int>(c.b.size());
        // The tolerance grows with the area and stays near 1e-9 for tiny ones: an area of 999
        // allows 1e-6.
        EXPECT_NEAR(gm_poly_area_xy(c.a.data(), na), c.area, 1e-9 * (1 + c.area));
        gm_point normal;
        ASSERT_EQ(gm_poly_orientation_xy(c.a.data(), na, &normal), 0);
        // The winding is checked twice, by the exact unit normal and by the sign of the area,
        // since the two come from separate functions.
        EXPECT_EQ(normal.z, c.ccw ? 1.0 : -1.0);
        EXPECT_EQ(gm_poly_signed_area_xy(c.a.data(), na) > 0, c.ccw == 1);
        EXPECT_EQ(gm_poly_overlaps_xy(c.a.data(), na, c.b.data(), nb), c.overlap);
        for (const FixtureCase::Pt& p : c.points) {
            EXPECT_EQ(inside(p.x, p.y, c.a), p.code) << "point " << p.x << ", " << p.y;
        }
        for (const FixtureCase::Seg& s : c.segs) {
            double len = -1;
            int r = gm_poly_lineseg_inside_xy(&s.a, &s.b, c.a.data(), na, &len);
            EXPECT_NEAR(len, s.length, 1e-7);
            EXPECT_EQ(r, s.length > 0 ? 1 : 0);
        }
        // Given for convex pairs and for the other pairs whose common region one walk along both
        // borders traces (one piece, no edge crossing the other outline twice).
        if (c.common >= 0) {
            Poly out;
            int n = unionOf(c.a, c.b, out);
            // A count of 0 means no common region and is compared as area 0, so pairs that lie
            // apart are checked as well.
            double got = n > 0 ? gm_poly_area_xy(out.data(), n) : 0.0;
            EXPECT_NEAR(got, c.common, 1e-7 * (1 + c.common));
            ++commonChecked;
        }
    }
    // Keeps the branch above from being skipped unnoticed if cases lose their common value.
    EXPECT_EQ(commonChecked, 907);
}

namespace {

// Whether the outline turns by more than 179 degrees at some corner: the border tracer's clean-up
// takes such a spike for a walk that turns back, and drops it.
bool hasSpike(const Poly& p)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0, where the
        // corner before is the last one.
        const gm_point &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n];
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        // The dot product over both lengths is the cosine of the turn, and it falls as the turn
        // grows, so below cos 179 means a turn of more than 179 degrees. Straight out and back
        // gives -1. A repeated corner gives 0 / 0, which compares false and so is no spike.
        if ((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy)) < std::cos(179 * 3.14159265358979 / 180)) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(GmPolyXy, RandomPolygonsTriangulateAndMeasureTheirCommonArea)
{
    const std::vector<FixtureCase> cases = readCases();
    ASSERT_EQ(cases.size(), 1200u);
    int spikes = 0;
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE("case " + std::to_string(c.id) + " " + c.kind);
        ASSERT_GE(c.inter, 0) << "every case has its intersection area";
        for (const Poly* p : {&c.a, &c.b}) {
            const int n = static_cast<int>(p->size());
            const double area = p == &c.a ? c.area : c.areaB;
            const double tol = 1e-9 * (1 + area);
            SCOPED_TRACE(p == &c.a ? "A" : "B");
            // A new model for each polygon, so that the node count and the areas belong to this
            // one alone.
            TestModel tri;
            EXPECT_EQ(gm_pface_triangles_xy(&tri.m, p->data(), n, 1, 0.0), 0);
            // A simple polygon of n corners splits into n - 2 triangles of 3 nodes each: 4 corners
            // give 6 nodes.
            EXPECT_EQ(tri.m.count, 3 * (n - 2));
            // The sum alone could hide a gap behind an overlap of the same size, which is why the
            // triangles are also measured against themselves.
            EXPECT_NEAR(gm_polymodel_area_xy(&tri.m), area, tol);
            // Every triangle meets only itself: the triangles do not overlap.
            EXPECT_NEAR(gm_triangles_unionarea_xy(&tri.m, &tri.m), area, 1e-7 * (1 + area));
            int nb = 0;
            gm_point* border = gm_polymodel_border_xy(&tri.m, &nb, 0);
            if (hasSpike(*p)) {
                ++spikes;
                EXPECT_LT(nb, n) << "the spike is dropped";
            } else if (border) {
                EXPECT_EQ(nb, n);
                // The expected area is positive whatever the winding of the input, so a clockwise
                // polygon must also come back with a counter-clockwise border.
                EXPECT_NEAR(gm_poly_signed_area_xy(border, nb), area, tol) << "counter-clockwise, the polygon's area";
            } else {
                ADD_FAILURE() << "no border";
            }
            // The border belongs to the caller and is released here for all three branches, once
            // its points have been read.
            gm_free_mem(border);
        }
        const int na = static_cast<int>(c.a.size()), nb = static_cast<int>(c.b.size());
        // The value measured is the area of the intersection, and it must be the same with the
        // polygons exchanged. Unlike the traced outline in the test before, it is checked for
        // every case, with no exception for concave pairs or those with several common pieces.
        EXPECT_NEAR(gm_poly_unionarea_xy(c.a.data(), na, c.b.data(), nb), c.inter, 1e-7 * (1 + c.inter));
        EXPECT_NEAR(gm_poly_unionarea_xy(c.b.data(), nb, c.a.data(), na), c.inter, 1e-7 * (1 + c.inter));
    }
    // Of the 2400 polygons at most 49 may take the weaker spike check, so at least 2351 have their
    // border compared in full.
    EXPECT_LT(spikes, 50) << "most polygons have their border checked";
}
