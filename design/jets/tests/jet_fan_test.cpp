// The 3-D jet fan: rays over the spread angle, their wall cut, the points of
// a ray and the fan's drawing object, held against a golden PNG once.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_records.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/pens/qd_pen_slots.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_zoom.h"
#include "gwext/gwrandom.h"
#include "jet_fake_views.h"
#include "jet_test_picture.h"
#include "jets/jet_fan.h"
#include "jets/jet_nozzle.h"
#include "window_image.h"

namespace {

// Checks how a device and a jet path become a drawn fan. Rays are first spread around a direction,
// then shortened at the room's walls, then filled with points taken from the path; jet_model_build
// is tested on the whole chain's inputs and must leave one object in the drawing. The helpers
// supply a made-up path and a floor unit, so no jet calculation is involved. Arrays, rooms and
// drawings are released by hand in each test.
constexpr double kPi = 3.14159265358979323846;

// Copies the items out, so the result stays usable when the array is refilled or released. The
// array must hold jet_raytype items.
std::vector<jet_raytype> raysOf(const gwarray* rays)
{
    std::vector<jet_raytype> out(static_cast<size_t>(rays->count));
    for (int32_t i = 0; i < rays->count; ++i)
        gwarray_get(rays, i, &out[static_cast<size_t>(i)]);
    return out;
}

// A falling jet: 4 m long at 5 cm steps, from 2.7 m down to 1.9 m.
void fallingPath(gwarray* points)
{
    gwarray_init(points, sizeof(jet_nozzlepointtype));
    // Both ends are included, which gives 81 points. The velocity drops evenly from 3.0 to 0.6,
    // and every point is in phase 2.
    for (int k = 0; k <= 80; ++k) {
        jet_nozzlepointtype p{};
        p.x_t = 0.05 * k;
        p.s = p.x_t;
        p.z_t = 2.7 - 0.8 * (p.x_t / 4.0) * (p.x_t / 4.0);
        p.v = 3.0 - 0.03 * k;
        p.phase = 2;
        gwarray_append(points, &p);
    }
}

// A floor unit of category 70 at (0, -2500) mm blowing along the room with
// a spread of 90 degrees from 100 mm before it.
loc_devicetype floorUnit()
{
    // ceilingDevice zeroes the record and hangs the unit at 2800 mm, so the height has to be put
    // back to the floor below.
    loc_devicetype d = jettest::ceilingDevice(9, "JUK-1", 0.0, -2500.0, 0.0, 1.0);
    d.category = 70;
    d.mount = 20;
    d.position[2] = 0.0;
    d.off_a = 100.0;
    return d;
}

} // namespace

TEST(JetFan, RaysEveryFiveDegreesOverTheSpread)
{
    const double start[3] = {0.0, 0.0, 2700.0}, dir[3] = {1.0, 0.0, 0.0};
    gwarray rays;
    gwarray_init(&rays, sizeof(jet_raytype));
    // 90 degrees in steps of 5 give 18 gaps and therefore 19 rays, both edges included.
    ASSERT_EQ(jet_rays_build(start, dir, 100.0, kPi / 2.0, 3000.0, &rays), 19);
    const auto list = raysOf(&rays);
    for (const jet_raytype& r : list) {
        EXPECT_EQ(r.length, 3000.0);
        EXPECT_NEAR(std::hypot(r.start[0], r.start[1]), 100.0, 1e-9);
        EXPECT_EQ(r.start[2], 2700.0);
        EXPECT_NEAR(std::hypot(r.dir[0], r.dir[1]), 1.0, 1e-12);
    }
    EXPECT_NEAR(std::atan2(list.front().dir[1], list.front().dir[0]), -kPi / 4.0, 1e-9);
    EXPECT_NEAR(std::atan2(list.back().dir[1], list.back().dir[0]), kPi / 4.0, 1e-9);
    // The middle ray, -45 + 9 * 5 = 0 degrees, runs along the device direction itself.
    EXPECT_NEAR(std::atan2(list[9].dir[1], list[9].dir[0]), 0.0, 1e-9);

    // A radial outlet: a closed fan all round.
    ASSERT_GE(jet_rays_build(start, dir, 100.0, 2.0 * kPi - 0.01, 3000.0, &rays), 72);
    const auto round = raysOf(&rays);
    // Here the first ray lies on the given direction, not half the spread to one side of it as in
    // the 90 degree fan.
    EXPECT_NEAR(round.front().dir[0], 1.0, 1e-9);
    EXPECT_NEAR(round[18].dir[1], 1.0, 1e-9) << "90 degrees after 18 steps";

    // No spread: fewer than two rays.
    EXPECT_EQ(jet_rays_build(start, dir, 100.0, 0.0, 3000.0, &rays), -1);
    // An array whose item size differs from jet_raytype is refused with -1, just like a spread of
    // zero.
    gwarray wrong;
    gwarray_init(&wrong, 4);
    EXPECT_EQ(jet_rays_build(start, dir, 100.0, 1.0, 3000.0, &wrong), -1);
    gwarray_release(&wrong);
    gwarray_release(&rays);
}

TEST(JetFan, WallsCutTheRays)
{
    loc_roomtype room;
    // The expected cuts place the walls at x = 2000 and y = -3000, so in this outline the 6 m
    // length runs along y, whereas boxWallDistance lays it along x.
    jettest::boxRoom(&room, 6.0f, 4.0f, 3.0f);
    room_device_outline(&room);
    gwarray rays;
    gwarray_init(&rays, sizeof(jet_raytype));
    const struct {
        double start[3], dir[3], length, expected;
    } cases[] = {
        {{0.0, 0.0, 2700.0}, {1.0, 0.0, 0.0}, 2400.0, 2000.0},  // 400 mm beyond the wall x = 2000
        {{0.0, 0.0, 2700.0}, {1.0, 0.0, 0.0}, 1500.0, 1500.0},  // short of it
        {{0.0, 0.0, 2700.0}, {0.0, -1.0, 0.0}, 3500.0, 3000.0}, // the end wall y = -3000
        {{2500.0, 0.0, 2700.0}, {1.0, 0.0, 0.0}, 1000.0, 0.0},  // outside, pointing away
    };
    for (const auto& c : cases) {
        jet_raytype r{};
        r.length = c.length;
        std::memcpy(r.start, c.start, sizeof r.start);
        std::memcpy(r.dir, c.dir, sizeof r.dir);
        gwarray_append(&rays, &r);
    }
    jet_rays_clip(&room, &rays);
    const auto list = raysOf(&rays);
    // Results are matched to the cases by position, which relies on the clipping neither dropping
    // nor reordering rays; a ray with nothing left is expected to have length 0.
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_NEAR(list[i].length, cases[i].expected, 1e-6) << i;
    gwarray_release(&rays);
    room_release(&room);
}

TEST(JetFan, RayPointsFollowThePathWithinTheRayAndAtMost500)
{
    // Flat storage for 700 pairs of distance and height, more than the output can take, so the
    // first call has to stop at JET_FAN_POINTS.
    std::vector<double> path(2 * 700);
    for (int k = 0; k < 700; ++k) {
        path[2 * k] = 100.0 + 10.0 * k;
        path[2 * k + 1] = 2700.0 - k;
    }
    jet_raytype ray{};
    ray.start[0] = 100.0;
    ray.dir[0] = 1.0;
    ray.length = 1e6;
    std::vector<double> out(3 * JET_FAN_POINTS);
    auto* points = reinterpret_cast<double(*)[3]>(out.data());
    const auto* pairs = reinterpret_cast<const double(*)[2]>(path.data());
    EXPECT_EQ(jet_ray_points(&ray, pairs, 700, 2650.0, points), JET_FAN_POINTS);
    // Point 0 is the ray's start at the height passed in, 2650, not at the path's own 2700. From
    // point 1 on, the path distance is added to the start, 100 + 110 = 210, and the height comes
    // from the path.
    EXPECT_EQ(points[0][0], 100.0);
    EXPECT_EQ(points[0][2], 2650.0);
    EXPECT_EQ(points[1][0], 100.0 + 110.0);
    EXPECT_EQ(points[1][2], 2699.0);
    // The start stands in for pair 0, and pairs 1 to 5 lie within 155, which makes 6 points; pair
    // 6 at 160 is beyond the end.
    ray.length = 155.0; // path points 1 (110) to 5 (150)
    EXPECT_EQ(jet_ray_points(&ray, pairs, 700, 2650.0, points), 6);
    ray.length = 0.0;
    EXPECT_EQ(jet_ray_points(&ray, pairs, 700, 2650.0, points), 1);
}

TEST(JetFan, OneDrawingObjectOfTheDevice)
{
    loc_roomtype room;
    jettest::boxRoom(&room, 6.0f, 4.0f, 3.0f);
    room_device_outline(&room);
    gwarray path;
    fallingPath(&path);
    const loc_devicetype d = floorUnit();
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 1500, 1700);
    ASSERT_NE(qd, nullptr);
    const int32_t id = jet_model_build(qd, &room, &d, &path);
    // The id holds 6 in the upper 16 bits and the device's own id 9 in the lower ones, 393225 in
    // all.
    EXPECT_EQ(id, 6 * 65536 + 9);
    qd_object* object = qd_object_at_id(qd, static_cast<uint32_t>(id), nullptr, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->flags, 126);
    EXPECT_GT(object->model.count, 100);

    gwarray empty;
    gwarray_init(&empty, sizeof(jet_nozzlepointtype));
    EXPECT_EQ(jet_model_build(qd, &room, &d, &empty), -1);
    gwarray_release(&empty);
    qd_release(qd);
    gwarray_release(&path);
    room_release(&room);
}

TEST(JetFan, FanInASixByFourRoomMatchesItsGolden)
{
    // The callback returns a constant, so the random numbers start from the same value on every
    // run and the picture can be held against a stored one.
    gwrandom_restart([]() -> DWORD { return 4711; });
    loc_roomtype room;
    jettest::boxRoom(&room, 6.0f, 4.0f, 3.0f);
    room_device_outline(&room);
    gwarray path;
    fallingPath(&path);
    const loc_devicetype d = floorUnit();
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 1500, 1700);
    ASSERT_NE(qd, nullptr);
    qd_create_pen(qd, 7, PS_SOLID, 1, 0, 0, 255);
    ASSERT_GT(jet_model_build(qd, &room, &d, &path), 0);
    // The direction is set before zooming, because the extent of the object on the page depends on
    // where it is seen from.
    qd_vpoint_set(qd, 0.6, -0.8, 0.5);
    qd_zoom_extents(qd);

    long drawn = 0;
    const tavtest::Image image = jettest::drawnPicture(qd, 1500, 1700, &drawn);
    // The picture is already taken, so everything is released before the checks; a failing ASSERT
    // leaves the test at once and would skip the releases.
    qd_release(qd);
    gwarray_release(&path);
    room_release(&room);
    EXPECT_GT(drawn, 2000) << "the streaks are drawn";
    // Saved before the comparison, so the picture is there to look at when it differs from the
    // golden.
    ASSERT_TRUE(tavtest::savePng(image, tavtest::binPath() + L"\\jet_fan_picture.png"));
    EXPECT_EQ(tavtest::compareWithGolden(image, L"design/jets/tests/data/jet_fan_picture.png", 48, 0.003), "");
}
