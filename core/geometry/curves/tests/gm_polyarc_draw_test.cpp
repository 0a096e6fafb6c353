// Pens along a route (the pen list's scan, splits of lines and arcs, merged entries, an arc with more
// changes than any fixed list would hold) and the raster of a route (line counts and spacing, the
// mitred corner whose lines meet on its diagonal, side directions along the axis, arcs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "geometry/curves/gm_polyarc.h"
#include "geometry/curves/gm_polyarc_draw.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/primitives/gm_polyarc_build.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

const gm_point kZ{0, 0, 1};

std::string typesOf(const TestModel& m)
{
    std::string s;
    for (int i = 0; i < m.m.count; ++i) {
        s += (i ? " " : "") + std::to_string(m.type(i));
    }
    return s;
}

void lineOf10(TestModel& m)
{
    const gm_point a{0, 0, 0}, b{10, 0, 0};
    ASSERT_EQ(0, gm_line(&m.m, 7, &a, &b));
}

// The quarter arc of radius 2 about the origin from (2, 0) to (0, 2), pen 5.
void quarterArc(TestModel& m)
{
    const gm_point c{0, 0, 0}, s{2, 0, 0}, e{0, 2, 0};
    ASSERT_EQ(0, gm_arc(&m.m, 5, &c, &kZ, &s, &e));
}

struct Line {
    gm_point a, b;
};

std::vector<Line> linesOf(const TestModel& m)
{
    std::vector<Line> lines;
    for (int i = 0; i + 1 < m.m.count; ++i) {
        if (m.type(i) == GMNODE_PLINE_STARTPOINT && m.type(i + 1) == GMNODE_PLINE_ENDPOINT) {
            lines.push_back({m.pointAt(i), m.pointAt(i + 1)});
        }
    }
    return lines;
}

} // namespace

TEST(GmPolyarcDraw, PenScanTakesEntriesBelowTheLimit)
{
    const double dist[4] = {0, 1e-5, 3, 3.00001};
    const uint16_t pens[4] = {12, 0, 1, 8};
    struct Case {
        int i;
        double limit;
        uint16_t pen;
        int next;
    } cases[] = {
        {0, 2.2e-5, 99, 2}, // 0 and 1e-5 act as one: the later pen 0 means invisible
        {2, 3.1, 8, 4},
        {2, 3.000005, 0, 3}, // pen 1: the element's own
        {4, 9, 55, 4},       // nothing left: the pen stays
    };
    for (const Case& c : cases) {
        uint16_t pen = 55;
        EXPECT_EQ(c.next, gm_polyarc_pen_scan(dist, pens, &pen, c.i, 4, c.limit)) << c.i;
        EXPECT_EQ(c.pen, pen) << c.i;
    }
}

TEST(GmPolyarcDraw, PensSplitALine)
{
    {
        TestModel m;
        lineOf10(m);
        const double dist[2] = {0, 5};
        gm_polyarc_adjust_linetype(&m.m, dist, nullptr, 0);
        EXPECT_EQ("1001 1003", typesOf(m));
        const uint16_t pens[2] = {0, 1};
        gm_polyarc_adjust_linetype(&m.m, dist, pens, 0);
        EXPECT_EQ(7, m.pen(0)); // n = 0: as it was
        gm_polyarc_adjust_linetype(&m.m, dist, pens, 2);
        ASSERT_EQ("1001 1002 1003", typesOf(m));
        EXPECT_EQ(99, m.pen(0));
        EXPECT_EQ(7, m.pen(1));
        EXPECT_TRUE(pointNear(m.pointAt(1), {5, 0, 0}));
        EXPECT_EQ(0, m.pen(2)); // the end node keeps its flags
    }
    {
        TestModel m;
        lineOf10(m);
        const double dist[1] = {3};
        const uint16_t pens[1] = {12};
        gm_polyarc_adjust_linetype(&m.m, dist, pens, 1);
        ASSERT_EQ("1001 1002 1003", typesOf(m));
        EXPECT_EQ(7, m.pen(0));
        EXPECT_EQ(12, m.pen(1));
        EXPECT_TRUE(pointNear(m.pointAt(1), {3, 0, 0}));
        EXPECT_EQ(0, m.pen(2));
    }
    {
        // Two entries 1e-5 apart act as one: the later pen applies, and no second mid point appears.
        TestModel m;
        lineOf10(m);
        const double dist[2] = {4, 4.00001};
        const uint16_t pens[2] = {12, 13};
        gm_polyarc_adjust_linetype(&m.m, dist, pens, 2);
        ASSERT_EQ("1001 1002 1003", typesOf(m));
        EXPECT_EQ(13, m.pen(1));
    }
}

TEST(GmPolyarcDraw, PensSplitAnArcAtItsMiddle)
{
    TestModel m;
    quarterArc(m);
    const double dist[1] = {GM_PI / 2};
    const uint16_t pens[1] = {3};
    gm_polyarc_adjust_linetype(&m.m, dist, pens, 1);
    ASSERT_EQ("1011 1012 1013 1014 1011 1012 1013 1014", typesOf(m));
    EXPECT_EQ(5, m.pen(0));
    EXPECT_NEAR(GM_PI / 4, m.at(3).y, 1e-9);
    EXPECT_EQ(3, m.pen(4));
    EXPECT_TRUE(pointNear(m.pointAt(6), {std::sqrt(2.0), std::sqrt(2.0), 0}, 1e-9));
    EXPECT_EQ(0.0, m.at(7).x);
    EXPECT_NEAR(GM_PI / 4, m.at(7).y, 1e-9);
    EXPECT_NEAR(GM_PI, gm_polyarc_length(&m.m), 1e-9);
}

TEST(GmPolyarcDraw, ArcWithMoreChangesThanAFixedListKeepsItsWholeLength)
{
    // 500 changes on one arc: every piece is written, the last ending where the arc ended.
    const int n = 500;
    TestModel m;
    quarterArc(m);
    const double L = gm_polyarc_length(&m.m);
    std::vector<double> dist;
    std::vector<uint16_t> pens;
    for (int i = 1; i <= n; ++i) {
        dist.push_back(L * i / (n + 1));
        pens.push_back(static_cast<uint16_t>(i % 2 ? 20 : 21));
    }
    gm_polyarc_adjust_linetype(&m.m, dist.data(), pens.data(), n);
    ASSERT_EQ(4 * (n + 1), m.m.count);
    EXPECT_NEAR(L, gm_polyarc_length(&m.m), 1e-9);
    for (int piece = 0; piece <= n; ++piece) {
        EXPECT_EQ(piece == 0 ? 5 : piece % 2 ? 20 : 21, m.pen(4 * piece)) << piece;
    }
    const int last = 4 * n;
    gm_point end;
    const gm_point axis = m.pointAt(last + 2);
    const double sweep = m.at(last + 3).y;
    end = {axis.x * std::cos(sweep) - axis.y * std::sin(sweep), axis.x * std::sin(sweep) + axis.y * std::cos(sweep), 0};
    EXPECT_TRUE(pointNear(end, {0, 2, 0}, 1e-9));
}

TEST(GmPolyarcDraw, PensAlongARouteMeasureAsBefore)
{
    const gm_point pts[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}};
    TestModel m;
    ASSERT_EQ(0, gm_polyarc_build(&m.m, pts, nullptr, 4, 2, 0, 7, 8));
    const double L = gm_polyarc_length(&m.m);
    const double dist[5] = {1, 9, 12, 19, 25};
    const uint16_t pens[5] = {0, 30, 1, 31, 32};
    gm_polyarc_adjust_linetype(&m.m, dist, pens, 5);
    EXPECT_NEAR(L, gm_polyarc_length(&m.m), 1e-9);
    // At every listed length a new piece starts there with its pen.
    for (int i = 0; i < 5; ++i) {
        gm_point p;
        ASSERT_EQ(0, gm_polyarc_point_at_len(&m.m, &p, dist[i]));
        bool starts = false;
        for (int k = 0; k < m.m.count; ++k) {
            const uint16_t t = m.type(k);
            if (t == GMNODE_PLINE_STARTPOINT || t == GMNODE_PLINE_MIDPOINT) {
                starts = starts || gm_distance(&p, gm_point_t(m.at(k).x, m.at(k).y, m.at(k).z)) < 1e-7;
            } else if (t == GMNODE_ARC_CENTER && k + 3 < m.m.count) {
                const gm_point s{m.at(k).x + m.at(k + 2).x, m.at(k).y + m.at(k + 2).y, m.at(k).z + m.at(k + 2).z};
                starts = starts || gm_distance(&p, &s) < 1e-7;
            }
        }
        EXPECT_TRUE(starts) << dist[i];
    }
}

TEST(GmPolyarcDraw, RasterLineCountsAndSpacing)
{
    TestModel m, out;
    lineOf10(m);
    gm_polyarc_raster(&m.m, &out.m, 1, 0.3, &kZ);
    std::vector<Line> lines = linesOf(out);
    ASSERT_EQ(5u, lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(-0.5 + 0.25 * i, lines[i].a.y, 1e-12);
        EXPECT_NEAR(0, lines[i].a.x, 1e-12);
        EXPECT_NEAR(10, lines[i].b.x, 1e-12);
        EXPECT_EQ(7, out.pen(static_cast<int>(2 * i)));
    }
    gm_polyarc_raster(&m.m, &out.m, 1, 2, &kZ);
    lines = linesOf(out);
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(pointNear(lines[0].a, {0, 0, 0}));
    gm_polyarc_raster(&m.m, &out.m, 1, 0, &kZ); // no count: the centre line
    EXPECT_EQ(1u, linesOf(out).size());
}

TEST(GmPolyarcDraw, RasterLinesOfACornerMeetOnItsDiagonal)
{
    const gm_point pts[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    TestModel m, out;
    ASSERT_EQ(0, gm_polyarc_build(&m.m, pts, nullptr, 3, 0, 0, 1, 1));
    ASSERT_EQ("1001 1003 1001 1003", typesOf(m));
    gm_polyarc_raster(&m.m, &out.m, 1, 0.3, &kZ);
    // How far each raster line reaches into the corner: along x for the first piece (keyed by its
    // offset y), along y for the second (keyed by x).
    std::map<long, double> reachX, reachY;
    for (const Line& l : linesOf(out)) {
        if (std::fabs(l.a.y - l.b.y) < 1e-9) {
            double& r = reachX[std::lround(l.a.y * 100)];
            r = std::max({r, l.a.x, l.b.x});
        } else {
            auto it = reachY.emplace(std::lround(l.a.x * 100), 1e9).first;
            it->second = std::min({it->second, l.a.y, l.b.y});
        }
    }
    ASSERT_EQ(5u, reachX.size());
    ASSERT_EQ(5u, reachY.size());
    for (const auto& [key, x] : reachX) {
        const double y = key / 100.0;
        EXPECT_NEAR(10 - y, x, 1e-9) << "first piece at y " << y; // on the line x + y = 10
    }
    for (const auto& [key, y] : reachY) {
        const double x = key / 100.0;
        EXPECT_NEAR(10 - x, y, 1e-9) << "second piece at x " << x;
    }
    EXPECT_NEAR(10.5, reachX[-50], 1e-9); // the outermost half the width beyond the corner
    EXPECT_NEAR(9.5, reachX[50], 1e-9);   // the innermost half the width before it
}

TEST(GmPolyarcDraw, SideDirectionsAlongTheAxis)
{
    // A vertical segment seen along z has no direction across it but its default normal.
    const gm_point a{0, 0, 0}, b{0, 0, 10};
    TestModel m, out;
    gm_line(&m.m, 1, &a, &b);
    gm_polyarc_raster(&m.m, &out.m, 1, 0.5, &kZ);
    std::vector<Line> lines = linesOf(out);
    ASSERT_EQ(3u, lines.size());
    gm_point n;
    gm_vector_default_normal(&kZ, &n);
    EXPECT_TRUE(pointNear(lines[0].a, {-0.5 * n.x, -0.5 * n.y, -0.5 * n.z}, 1e-12));

    // With a neighbour it lies across the plane the two share.
    const gm_point pts[3] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    TestModel up, raster;
    ASSERT_EQ(0, gm_polyarc_build(&up.m, pts, nullptr, 3, 0, 0, 1, 1));
    gm_point pt;
    EXPECT_EQ(1, gm_polyarc_next_neighbour(&up.m, 1, &kZ, &pt));
    EXPECT_TRUE(pointExact(pt, {10, 0, 10}));
    EXPECT_EQ(0, gm_polyarc_prev_neighbour(&up.m, 2, &kZ, &pt)); // the previous one runs along the axis
    gm_polyarc_raster(&up.m, &raster.m, 1, 0.5, &kZ);
    // The rising piece's lines start at the bottom; u x w = z x x = y: they spread along y.
    std::vector<double> across;
    for (const Line& l : linesOf(raster)) {
        if (std::fabs(l.a.z) < 1e-12) {
            EXPECT_NEAR(0, l.a.x, 1e-12);
            across.push_back(l.a.y);
        }
    }
    std::sort(across.begin(), across.end());
    ASSERT_EQ(3u, across.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(-0.5 + 0.5 * i, across[i], 1e-12);
    }
}

TEST(GmPolyarcDraw, RasterOfArcs)
{
    TestModel m, out;
    quarterArc(m);
    gm_polyarc_raster(&m.m, &out.m, 1, 0.5, &kZ);
    ASSERT_EQ(12, out.m.count); // three concentric arcs
    for (int i = 0; i < 3; ++i) {
        const gm_point A = out.pointAt(4 * i + 2);
        EXPECT_NEAR(1.5 + 0.5 * i, std::sqrt(A.x * A.x + A.y * A.y), 1e-12);
        EXPECT_EQ(5, out.pen(4 * i));
    }
    // Seen from the side, the copies stack along the normal.
    const gm_point x{1, 0, 0};
    gm_polyarc_raster(&m.m, &out.m, 1, 0.5, &x);
    ASSERT_EQ(12, out.m.count);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pointNear(out.pointAt(4 * i), {0, 0, -0.5 + 0.5 * i}, 1e-12));
    }
    // No room for two lines: the arc itself.
    gm_polyarc_raster(&m.m, &out.m, 1, 3, &kZ);
    EXPECT_EQ(4, out.m.count);
}
