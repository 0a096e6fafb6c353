// The curve smoother against straight lines and a circle.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "diagram/qpdg_curve.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Runs the smoother through its whole cycle of start, first, next and end, and collects the
// points. A start that fails gives an empty list, which tests can check by its size.
Points smooth(const std::vector<float>& xy, bool logx, bool logy, int resolution)
{
    Points out;
    if (qpdg_curve_start(static_cast<int>(xy.size() / 2), xy.data(), logx, logy, resolution) != 0)
        return out;
    float x, y;
    for (int more = qpdg_curve_first(&x, &y); more; more = qpdg_curve_next(&x, &y))
        out.emplace_back(x, y);
    qpdg_curve_end();
    return out;
}

} // namespace

TEST(CurveSmoother, TwoPointsAtResolution2GiveFivePointsOnTheLine)
{
    const Points p = smooth({1, 2, 5, 10}, false, false, 2);
    // Resolution 2 cuts the one segment into 4 parts, hence 5 points, with x rising by 1 and y by
    // 2 at each.
    ASSERT_EQ(p.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(p[i].first, 1 + i, 1e-5) << i;
        EXPECT_NEAR(p[i].second, 2 + 2 * i, 1e-5) << i;
    }
}

TEST(CurveSmoother, ResolutionGivesPartsPerSegment)
{
    // Two segments of 2, 4, 8 or 64 parts share their middle point: resolution 3 gives 2 * 8 + 1 =
    // 17. Resolution 0 acts as 1, and 9 gives no more than 6.
    struct Case {
        int resolution;
        size_t points; // two segments
    } cases[] = {{0, 5}, {1, 5}, {2, 9}, {3, 17}, {6, 129}, {9, 129}};
    for (const Case& c : cases)
        EXPECT_EQ(smooth({0, 0, 1, 1, 2, 0}, false, false, c.resolution).size(), c.points) << c.resolution;
}

TEST(CurveSmoother, CollinearPointsStayOnTheirLine)
{
    for (const std::vector<float>& xy : {std::vector<float>{0, 0, 1, 2, 3, 6}, std::vector<float>{0, 5, 4, 5, 9, 5},
                                         std::vector<float>{2, 0, 2, 3, 2, 7}}) {
        const Points p = smooth(xy, false, false, 3);
        ASSERT_EQ(p.size(), 17u);
        // The cross product with the chord is zero on the line. It needs no division, so the
        // vertical case with dx = 0 works too.
        const double dx = xy[4] - xy[0], dy = xy[5] - xy[1];
        for (const auto& q : p)
            EXPECT_NEAR((q.first - xy[0]) * dy - (q.second - xy[1]) * dx, 0.0, 1e-4);
    }
}

TEST(CurveSmoother, PassesThroughThePointsAndFollowsACircle)
{
    // Five points on a quarter of a circle of radius 100 around (0, 0).
    std::vector<float> xy;
    const double pi = 3.14159265358979;
    for (int i = 0; i <= 4; ++i) {
        // Steps of 22.5 degrees from 0 to 90.
        const double a = pi / 2 * i / 4;
        xy.push_back(static_cast<float>(100 * std::cos(a)));
        xy.push_back(static_cast<float>(100 * std::sin(a)));
    }
    const Points p = smooth(xy, false, false, 4);
    ASSERT_EQ(p.size(), 65u);
    for (int i = 0; i <= 4; ++i) {
        // Resolution 4 makes 16 parts per segment, so input point i comes out at index 16 * i.
        EXPECT_NEAR(p[i * 16].first, xy[2 * i], 1e-4);
        EXPECT_NEAR(p[i * 16].second, xy[2 * i + 1], 1e-4);
    }
    // The chords alone stray up to 1.9 from the circle; the smooth curve
    // keeps much closer.
    for (const auto& q : p)
        EXPECT_NEAR(std::hypot(q.first, q.second), 100.0, 0.3);
}

TEST(CurveSmoother, LogarithmicAxesWorkOnTheLogarithms)
{
    // dp = qv² is a straight line on logarithmic axes.
    const Points p = smooth({10, 100, 100, 10000, 1000, 1000000}, true, true, 2);
    ASSERT_EQ(p.size(), 9u);
    for (const auto& q : p)
        EXPECT_NEAR(q.second / (q.first * q.first), 1.0, 1e-4);
    // Index 2 is the middle of the first segment's 4 parts; halfway from 10 to 100 in the
    // logarithm is sqrt(1000) = 31.6.
    EXPECT_NEAR(p[2].first, std::sqrt(1000.0), 1e-2);
    // An x of 0 has no logarithm, so the start is refused and no points come back.
    EXPECT_EQ(smooth({0, 1, 10, 100}, true, true, 2).size(), 0u);
}

TEST(CurveSmoother, NeedsTwoPoints)
{
    const float one[] = {1, 1};
    EXPECT_EQ(qpdg_curve_start(1, one, false, false, 2), -1);
    float x, y;
    // After a refused start the reading calls must report the end at once, leaving x and y unread.
    EXPECT_EQ(qpdg_curve_first(&x, &y), 0);
    EXPECT_EQ(qpdg_curve_next(&x, &y), 0);
}
