// Routes: the line, solid and bevelled forms of the corner route (0,0) (10,0) (10,10), bends limited by
// short legs, sharp corners, corner values by axis, failures; lengths, points at lengths, lengths to
// points, cuts and corner points; and random routes held against lengths computed from the corner
// geometry alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/curves/gm_polyarc.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/gm_polyarc_build.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

const gm_point kCorner[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
const double kLength = 16 + GM_PI;

void buildCornerRoute(TestModel& m, double diameter = 0)
{
    ASSERT_EQ(0, gm_polyarc_build(&m.m, kCorner, nullptr, 3, 2.0, diameter, 4, 6));
}

std::string typesOf(const TestModel& m)
{
    std::string s;
    for (int i = 0; i < m.m.count; ++i) {
        s += (i ? " " : "") + std::to_string(m.type(i));
    }
    return s;
}

} // namespace

TEST(GmPolyarc, LineFormOfTheCornerRoute)
{
    TestModel m;
    buildCornerRoute(m);
    ASSERT_EQ("1001 1003 1011 1012 1013 1014 1001 1003", typesOf(m));
    EXPECT_TRUE(pointNear(m.pointAt(0), {0, 0, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(1), {8, 0, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(2), {8, 2, 0}));
    EXPECT_EQ(6, m.pen(2));
    EXPECT_TRUE(pointNear(m.pointAt(3), {0, 0, 1}));
    EXPECT_TRUE(pointNear(m.pointAt(4), {0, -2, 0})); // the base axis points at the arc's start
    EXPECT_TRUE(pointNear(m.pointAt(5), {0, GM_PI_2, 1}));
    EXPECT_TRUE(pointNear(m.pointAt(6), {10, 2, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(7), {10, 10, 0}));
    EXPECT_EQ(4, m.pen(0));
    EXPECT_NEAR(kLength, gm_polyarc_length(&m.m), 1e-9);
}

TEST(GmPolyarc, SolidFormOfTheCornerRoute)
{
    TestModel m;
    buildCornerRoute(m, 1.0);
    ASSERT_EQ("2521 2522 2523 2541 2542 2543 2544 2521 2522 2523", typesOf(m));
    gm_cduct_data duct;
    ASSERT_EQ(0, gm_cduct_read(&m.m, 0, &duct));
    EXPECT_TRUE(pointNear(duct.centre, {4, 0, 0}));
    EXPECT_NEAR(8, duct.length, 1e-9);
    EXPECT_EQ(1.0, duct.diameter);
    EXPECT_EQ(10, duct.flags);
    EXPECT_EQ(4, duct.pen);
    EXPECT_TRUE(pointNear(m.pointAt(3), {10, 0, 0}));
    EXPECT_EQ(6, m.pen(3));
    EXPECT_EQ(15, m.pen(4));
    EXPECT_TRUE(pointNear(m.pointAt(4), {-1, 0, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(5), {0, 1, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(6), {1, 2, 0})); // diameter and tangent length
    ASSERT_EQ(0, gm_cduct_read(&m.m, 7, &duct));
    EXPECT_TRUE(pointNear(duct.centre, {10, 6, 0}));
    EXPECT_EQ(5, duct.flags);
    // Ducts and elbows are not measured: the route's centre line is the line form's.
    EXPECT_EQ(0.0, gm_polyarc_length(&m.m));
}

TEST(GmPolyarc, BendsLimitedRaisedOrLeftOut)
{
    struct Case {
        const char* what;
        double radius, diameter;
        gm_point p2;
        double tangent; // distance from the corner to the bend's start; 0: sharp corner
    } cases[] = {
        {"radius 20 on legs of 10 is limited to half a leg", 20, 0, {10, 10, 0}, 5},
        {"radius 0.2 is raised to 0.6 diameters", 0.2, 1, {10, 10, 0}, 0.6},
        {"a radius below -0.1 asks for the largest bend", -1, 0, {10, 4, 0}, 2},
        {"a radius of 0 leaves the corner sharp", 0, 0, {10, 10, 0}, 0},
        {"collinear points get no bend", 2, 0, {20, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gm_point pts[3] = {kCorner[0], kCorner[1], c.p2};
        TestModel m;
        ASSERT_EQ(0, gm_polyarc_build(&m.m, pts, nullptr, 3, c.radius, c.diameter, 1, 1));
        if (c.tangent == 0) {
            EXPECT_EQ("1001 1003 1001 1003", typesOf(m));
            EXPECT_TRUE(pointNear(m.pointAt(1), kCorner[1]));
        } else if (c.diameter > 0) {
            EXPECT_NEAR(c.tangent, m.at(6).y, 1e-9);
        } else {
            EXPECT_TRUE(pointNear(m.pointAt(1), {10 - c.tangent, 0, 0}));
        }
    }
}

TEST(GmPolyarc, BuildersRefuseDegenerateRoutes)
{
    const gm_point twice[3] = {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}};
    TestModel m;
    buildCornerRoute(m);
    EXPECT_EQ(-1, gm_polyarc_build(&m.m, twice, nullptr, 3, 1, 0, 1, 1));
    EXPECT_EQ(0, m.m.count);
    buildCornerRoute(m);
    EXPECT_EQ(-1, gm_polyarc_build(&m.m, kCorner, nullptr, 1, 1, 0, 1, 1));
    EXPECT_EQ(0, m.m.count);
    EXPECT_EQ(-1, gm_polyarc_build_bevelled(&m.m, twice, nullptr, 3, 1, 1));
    const gm_point z{0, 0, 1};
    buildCornerRoute(m);
    EXPECT_EQ(-1, gm_polyarc_build_hv(&m.m, kCorner, 1, 1, 1, &z, 0.01, 0, 1, 1));
    EXPECT_EQ(8, m.m.count); // the hv form refuses a single point before touching the model

    // Two points: one line, or one lone duct.
    ASSERT_EQ(0, gm_polyarc_build(&m.m, kCorner, nullptr, 2, 1, 0, 1, 1));
    EXPECT_EQ("1001 1003", typesOf(m));
    ASSERT_EQ(0, gm_polyarc_build(&m.m, kCorner, nullptr, 2, 1, 0.5, 1, 1));
    EXPECT_EQ(0, m.pen(1));
}

TEST(GmPolyarc, CornerValuesByAxis)
{
    // A turn in the plan, a turn upwards, straight on, a turn from upwards back into the plan.
    const gm_point pts[6] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 10}, {10, 10, 20}, {0, 10, 20}};
    const gm_point z{0, 0, 1};
    double values[6];
    gm_polyarc_corner_values(pts, values, 6, 1.5, 7.0, &z, 0.01);
    const double want[6] = {1.5, 1.5, 7.0, 1.5, 7.0, 1.5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(want[i], values[i]) << i;
    }
    const gm_point plan[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    TestModel m;
    ASSERT_EQ(0, gm_polyarc_build_hv(&m.m, plan, 4, 1, 3, &z, 0.01, 0, 1, 1));
    EXPECT_TRUE(pointNear(m.pointAt(1), {9, 0, 0}));
}

TEST(GmPolyarc, BevelledRouteAndItsCorners)
{
    TestModel m;
    ASSERT_EQ(0, gm_polyarc_build_bevelled(&m.m, kCorner, nullptr, 3, 1.0, 3));
    ASSERT_EQ("1001 1002 1002 1003", typesOf(m));
    const std::vector<gm_point> want = {{0, 0, 0}, {9, 0, 0}, {10, 1, 0}, {10, 10, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pointNear(m.pointAt(i), want[static_cast<size_t>(i)]));
    }
    TestModel corners, lengths;
    ASSERT_EQ(0, gm_polyarc_get_basepoints(&m.m, &corners.m));
    ASSERT_EQ(3, corners.m.count);
    EXPECT_TRUE(pointNear(corners.pointAt(1), {10, 0, 0}));
    EXPECT_EQ(0, corners.type(1));
    ASSERT_EQ(0, gm_polyarc_get_basepoints_distances(&m.m, &lengths.m));
    ASSERT_EQ(3, lengths.m.count);
    EXPECT_NEAR(9 + std::sqrt(2.0) / 2, lengths.at(1).x, 1e-9);
    EXPECT_NEAR(18 + std::sqrt(2.0), lengths.at(2).x, 1e-9);

    // A size of 0 leaves the corner sharp: two polylines.
    const double sizes[3] = {0, 0, 0};
    ASSERT_EQ(0, gm_polyarc_build_bevelled(&m.m, kCorner, sizes, 3, 1.0, 3));
    EXPECT_EQ("1001 1003 1001 1003", typesOf(m));

    // A mid point out of its pair is a damaged bevel.
    TestModel odd;
    gm_poly(&odd.m, 1, kCorner, 3);
    EXPECT_EQ(-1, gm_polyarc_get_basepoints(&odd.m, &corners.m));
    EXPECT_EQ(0, corners.m.count);
}

TEST(GmPolyarc, CornerPointsAndTheirLengths)
{
    TestModel m, corners, lengths;
    buildCornerRoute(m);
    ASSERT_EQ(0, gm_polyarc_get_basepoints(&m.m, &corners.m));
    ASSERT_EQ(3, corners.m.count);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pointNear(corners.pointAt(i), kCorner[i]));
    }
    ASSERT_EQ(0, gm_polyarc_get_basepoints_distances(&m.m, &lengths.m));
    ASSERT_EQ(3, lengths.m.count);
    EXPECT_NEAR(0, lengths.at(0).x, 1e-12);
    EXPECT_NEAR(8 + GM_PI / 2, lengths.at(1).x, 1e-9);
    EXPECT_NEAR(kLength, lengths.at(2).x, 1e-9);

    // A single line gives its ends; an empty route fails.
    TestModel line, none;
    gm_line(&line.m, 1, &kCorner[0], &kCorner[1]);
    ASSERT_EQ(0, gm_polyarc_get_basepoints_distances(&line.m, &lengths.m));
    EXPECT_EQ(10.0, lengths.at(1).x);
    EXPECT_EQ(-1, gm_polyarc_get_basepoints(&none.m, &corners.m));
}

TEST(GmPolyarc, PointsAtLengthsAndLengthsToPoints)
{
    TestModel m;
    buildCornerRoute(m);
    gm_point p;
    ASSERT_EQ(0, gm_polyarc_point_at_len(&m.m, &p, 9));
    EXPECT_TRUE(pointNear(p, {8 + 2 * std::sin(0.5), 2 - 2 * std::cos(0.5), 0}));
    ASSERT_EQ(0, gm_polyarc_point_at_len(&m.m, &p, 0));
    EXPECT_TRUE(pointNear(p, {0, 0, 0}));
    ASSERT_EQ(0, gm_polyarc_point_at_len(&m.m, &p, -1));
    EXPECT_TRUE(pointNear(p, {-1, 0, 0}));
    ASSERT_EQ(0, gm_polyarc_point_at_len(&m.m, &p, gm_polyarc_length(&m.m)));
    EXPECT_TRUE(pointNear(p, {10, 10, 0}, 1e-9));
    EXPECT_EQ(-1, gm_polyarc_point_at_len(&m.m, &p, 30));
    EXPECT_TRUE(pointExact(p, {0, 0, 0}));

    const gm_point onLast{10, 5, 0}, beside{10, 5, 1}, onArc{8 + 2 * std::sin(0.5), 2 - 2 * std::cos(0.5), 0},
        atStart{0, 0, 0};
    EXPECT_NEAR(8 + GM_PI + 3, gm_polyarc_length_to_point(&m.m, &onLast), 1e-9);
    EXPECT_NEAR(9, gm_polyarc_length_to_point(&m.m, &onArc), 1e-9);
    EXPECT_EQ(0.0, gm_polyarc_length_to_point(&m.m, &atStart));
    EXPECT_EQ(-1.0, gm_polyarc_length_to_point(&m.m, &beside));
}

TEST(GmPolyarc, CutsAtLengthsAndPoints)
{
    {
        TestModel m;
        buildCornerRoute(m);
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&m.m, 4, 0));
        ASSERT_EQ("1001 1003", typesOf(m));
        EXPECT_TRUE(pointNear(m.pointAt(1), {4, 0, 0}));
    }
    {
        TestModel m;
        buildCornerRoute(m);
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&m.m, 4, 1));
        ASSERT_EQ("1001 1003 1011 1012 1013 1014 1001 1003", typesOf(m));
        EXPECT_TRUE(pointNear(m.pointAt(0), {4, 0, 0}));
        EXPECT_TRUE(pointNear(m.pointAt(1), {8, 0, 0}));
        EXPECT_NEAR(kLength - 4, gm_polyarc_length(&m.m), 1e-9);
    }
    {
        // 4 from the end: keep the part before the length L - 4.
        TestModel m;
        buildCornerRoute(m);
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&m.m, kLength - 4, 0));
        EXPECT_TRUE(pointNear(m.pointAt(m.m.count - 1), {10, 6, 0}, 1e-9));
        EXPECT_NEAR(kLength - 4, gm_polyarc_length(&m.m), 1e-9);
    }
    {
        // Inside the arc: the part after starts at angle 0 with its base axis at the cut.
        TestModel m;
        buildCornerRoute(m);
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&m.m, 8 + GM_PI / 2, 1));
        ASSERT_EQ("1011 1012 1013 1014 1001 1003", typesOf(m));
        EXPECT_TRUE(pointNear(m.pointAt(2), {std::sqrt(2.0), -std::sqrt(2.0), 0}, 1e-9));
        EXPECT_NEAR(0, m.at(3).x, 1e-12);
        EXPECT_NEAR(GM_PI / 4, m.at(3).y, 1e-9);
    }
    {
        // At an element's start or end: whole elements kept; at the route's ends and beyond: refused.
        TestModel m;
        buildCornerRoute(m);
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&m.m, 8, 0));
        EXPECT_EQ("1001 1003", typesOf(m));
        for (double d : {0.0, 8.0, kLength, 40.0}) {
            SCOPED_TRACE(d);
            const int before = m.m.count;
            EXPECT_EQ(-1, gm_polyarc_cut_at_dist(&m.m, d, 1));
            EXPECT_EQ(before, m.m.count);
        }
    }
    {
        TestModel m;
        buildCornerRoute(m);
        const gm_point on{10, 5, 0}, off{3, 3, 0};
        EXPECT_EQ(-1, gm_polyarc_cut_at_point(&m.m, &off, 0));
        ASSERT_EQ(0, gm_polyarc_cut_at_point(&m.m, &on, 0));
        EXPECT_TRUE(pointNear(m.pointAt(m.m.count - 1), on, 1e-9));
    }
    {
        // A cut inside the bevel of a bevelled route makes the bevel a polyline of its own.
        TestModel m;
        ASSERT_EQ(0, gm_polyarc_build_bevelled(&m.m, kCorner, nullptr, 3, 1.0, 3));
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&m.m, 9 + std::sqrt(2.0) / 2, 1));
        EXPECT_EQ("1001 1003 1001 1003", typesOf(m));
        EXPECT_TRUE(pointNear(m.pointAt(0), {9.5, 0.5, 0}, 1e-9));
        EXPECT_TRUE(pointNear(m.pointAt(2), {10, 1, 0}, 1e-9));
    }
    TestModel empty;
    EXPECT_EQ(-1, gm_polyarc_cut_at_dist(&empty.m, 1, 1));
}

namespace {

// The route's length from its corners alone: every leg less the tangent lengths of the bends at its
// ends, plus every bend's arc, radius times its turn. The bend rule restated: tangent R / tan(h) at
// most half the shorter leg, no bend past a turn of less than 1 degree.
double lengthFromCorners(const std::vector<gm_point>& p, double R)
{
    const size_t n = p.size();
    double sum = 0;
    std::vector<double> tangent(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const gm_point a = {p[i - 1].x - p[i].x, p[i - 1].y - p[i].y, p[i - 1].z - p[i].z};
        const gm_point b = {p[i + 1].x - p[i].x, p[i + 1].y - p[i].y, p[i + 1].z - p[i].z};
        const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
        const double theta = std::acos(std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0, 1.0));
        if (theta > 179.0 * GM_PI / 180.0) {
            continue;
        }
        const double h = theta / 2;
        const double t = std::min(R / std::tan(h), std::min(la, lb) / 2);
        tangent[i] = t;
        sum += t * std::tan(h) * (GM_PI - theta); // bend radius times turn
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y, dz = p[i + 1].z - p[i].z;
        sum += std::sqrt(dx * dx + dy * dy + dz * dz) - tangent[i] - tangent[i + 1];
    }
    return sum;
}

} // namespace

TEST(GmPolyarc, RandomRoutesMeasureAsTheirCornersSay)
{
    std::mt19937 rng(2124);
    // Routes that run on along x never come back near themselves, so a point on one lies on one
    // element only.
    std::uniform_real_distribution<double> coord(-20, 20), advance(2, 20), radius(0.5, 15);
    std::uniform_int_distribution<int> count(2, 8);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("route " + std::to_string(trial));
        std::vector<gm_point> pts(static_cast<size_t>(count(rng)));
        double x = 0;
        for (gm_point& q : pts) {
            x += advance(rng);
            q = {x, coord(rng), trial % 2 ? coord(rng) : 0.0};
        }
        const double R = radius(rng);
        TestModel m;
        ASSERT_EQ(0, gm_polyarc_build(&m.m, pts.data(), nullptr, static_cast<int>(pts.size()), R, 0, 1, 2));
        const double L = gm_polyarc_length(&m.m);
        ASSERT_NEAR(lengthFromCorners(pts, R), L, 1e-7);

        // The corners come back, and their lengths lie along the route in order.
        TestModel corners, lengths;
        ASSERT_EQ(0, gm_polyarc_get_basepoints(&m.m, &corners.m));
        ASSERT_EQ(0, gm_polyarc_get_basepoints_distances(&m.m, &lengths.m));
        ASSERT_EQ(corners.m.count, lengths.m.count);
        EXPECT_NEAR(L, lengths.at(lengths.m.count - 1).x, 1e-7);
        if (corners.m.count == static_cast<int>(pts.size())) {
            for (size_t i = 0; i < pts.size(); ++i) {
                EXPECT_TRUE(pointNear(corners.pointAt(static_cast<int>(i)), pts[i], 1e-6));
            }
        }

        // Walking by lengths: every point lies on the route at its own length, and no step is longer
        // than the length walked.
        gm_point prev;
        ASSERT_EQ(0, gm_polyarc_point_at_len(&m.m, &prev, 0));
        const int steps = 40;
        for (int s = 1; s <= steps; ++s) {
            const double d = L * s / steps;
            gm_point p;
            ASSERT_EQ(0, gm_polyarc_point_at_len(&m.m, &p, std::min(d, L - 1e-9)));
            EXPECT_LE(gm_distance(&prev, &p), L / steps + 1e-7);
            if (s < steps) {
                EXPECT_NEAR(d, gm_polyarc_length_to_point(&m.m, &p), 1e-6);
            }
            prev = p;
        }

        // Cut at a length, the part before measures that length and the part after the rest.
        const double d = L * 0.37;
        TestModel before, after;
        gm_model_append_model(&before.m, &m.m);
        gm_model_append_model(&after.m, &m.m);
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&before.m, d, 0));
        ASSERT_EQ(0, gm_polyarc_cut_at_dist(&after.m, d, 1));
        EXPECT_NEAR(d, gm_polyarc_length(&before.m), 1e-7);
        EXPECT_NEAR(L - d, gm_polyarc_length(&after.m), 1e-7);
        gm_point cut, start;
        gm_polyarc_point_at_len(&m.m, &cut, d);
        gm_polyarc_point_at_len(&after.m, &start, 0);
        EXPECT_TRUE(pointNear(start, cut, 1e-7));
    }
}

TEST(GmPolyarc, KeepFromRemovesTheNodesBefore)
{
    TestModel m;
    buildCornerRoute(m);
    ASSERT_EQ(0, gm_model_keep_from(&m.m, 6));
    EXPECT_EQ("1001 1003", typesOf(m));
    EXPECT_EQ(-1, gm_model_keep_from(&m.m, 3));
}
