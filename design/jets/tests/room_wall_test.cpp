// The room outline and the ray-to-wall distance, held against a search
// along the ray for the point where it leaves or enters the room.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "room/loc_room.h"
#include "services/dsg_jet_view_services.h"

namespace {

class RoomWall : public ::testing::Test {
protected:
    void SetUp() override
    {
        room_init(&room_);
        room_.length = 6.0f;
        room_.width = 4.0f;
        room_device_outline(&room_);
    }
    void TearDown() override { room_release(&room_); }
    loc_roomtype room_;
};

TEST_F(RoomWall, TheOutlineRunsAroundTheFloorCentre)
{
    ASSERT_EQ(room_.outline_count, 4u);
    const double corners[4][2] = {{-2000, -3000}, {2000, -3000}, {2000, 3000}, {-2000, 3000}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(room_.outline[k][0], corners[k][0]) << k;
        EXPECT_EQ(room_.outline[k][1], corners[k][1]) << k;
        EXPECT_EQ(room_.outline[k][2], 0.0) << k;
    }
}

TEST_F(RoomWall, ARayEndingBeyondAWallGivesTheOvershootNegative)
{
    const double from[3] = {0.0, 0.0, 2700.0}, through[3] = {0.0, 3400.0, 2700.0};
    double d = 1.0, a[3] = {}, b[3] = {};
    ASSERT_EQ(room_wall_crossing(&room_, from, through, &d, a, b), 0);
    EXPECT_NEAR(d, -400.0, 1e-9);
    EXPECT_EQ(a[0], 2000.0);
    EXPECT_EQ(a[1], 3000.0);
    EXPECT_EQ(b[0], -2000.0);
    EXPECT_EQ(b[1], 3000.0);
    const double short_through[3] = {500.0, 0.0, 0.0};
    ASSERT_EQ(room_wall_crossing(&room_, from, short_through, &d, nullptr, nullptr), 0);
    EXPECT_NEAR(d, 1500.0, 1e-9) << "a wall beyond the second point";
}

TEST_F(RoomWall, ARayFromOutsidePointingAwayMeetsNoWall)
{
    const double from[3] = {0.0, 5000.0, 0.0}, through[3] = {0.0, 6000.0, 0.0};
    double d = 7.0;
    EXPECT_EQ(room_wall_crossing(&room_, from, through, &d, nullptr, nullptr), -1);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(room_wall_crossing(&room_, from, from, &d, nullptr, nullptr), -1) << "no direction";
    const double inward[3] = {0.0, 4000.0, 0.0};
    ASSERT_EQ(room_wall_crossing(&room_, from, inward, &d, nullptr, nullptr), 0);
    EXPECT_NEAR(d, 1000.0, 1e-9) << "from outside the nearest wall met is the near one";
}

// The first parameter t along the ray where the point's inside-ness
// changes, found by walking in 1 mm steps and halving the last one.
double firstChange(double x, double y, double ux, double uy)
{
    auto inside = [](double px, double py) { return std::fabs(px) <= 2000.0 && std::fabs(py) <= 3000.0; };
    const bool start = inside(x, y);
    double t = 0.0;
    while (t < 20000.0 && inside(x + (t + 1.0) * ux, y + (t + 1.0) * uy) == start)
        t += 1.0;
    double lo = t, hi = t + 1.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (inside(x + mid * ux, y + mid * uy) == start ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST_F(RoomWall, RandomRaysFromInsideMeetTheWallWhereTheyLeaveTheRoom)
{
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> px(-1990.0, 1990.0), py(-2990.0, 2990.0), angle(0.0, 6.283185307179586),
        step(1.0, 9000.0);
    for (int i = 0; i < 200; ++i) {
        const double x = px(gen), y = py(gen), a = angle(gen), s = step(gen);
        const double from[3] = {x, y, 0.0}, through[3] = {x + s * std::cos(a), y + s * std::sin(a), 0.0};
        double d = 0.0;
        ASSERT_EQ(room_wall_crossing(&room_, from, through, &d, nullptr, nullptr), 0) << i;
        EXPECT_NEAR(d, firstChange(x, y, std::cos(a), std::sin(a)) - s, 1e-6) << i;
        double towards = 0.0;
        const double dir[3] = {std::cos(a), std::sin(a), 0.3};
        ASSERT_EQ(dsg_room_wall_distance(&room_, from, dir, &towards), 0);
        EXPECT_NEAR(towards, d + s, 1e-6) << "the jets' distance runs from the point";
    }
}

TEST_F(RoomWall, TheJetsWallDistanceTakesTheRoomSizeWhenNoOutlineIsSet)
{
    room_.outline_count = 0;
    const double from[3] = {1000.0, 0.0, 2800.0}, dir[3] = {1.0, 0.0, 0.0};
    double d = 0.0;
    ASSERT_EQ(dsg_room_wall_distance(&room_, from, dir, &d), 0);
    EXPECT_NEAR(d, 1000.0, 1e-9) << "x runs across the 4 m width";
    EXPECT_EQ(room_.outline_count, 0u) << "the room itself is left as it is";
}

} // namespace
