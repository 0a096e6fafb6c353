// Device positions and axes in the room, alike devices and panel kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "entry/dsg_state.h"
#include "room/devices/room_devices.h"
#include "varbuf/qa_propar.h"

namespace {

// Checks where a device lands in the room and which way its three axes point, when two devices
// count as alike, and what a panel kind takes from the design. The helpers build a zeroed device
// of a given category and a plan placement with a single clock hour; the tests hand these to the
// room functions and compare the vectors written into the device with values worked by hand. The
// axis tests touch local records alone, while the panel test writes codes and pairs into the
// global dsg_st, which it copies first and puts back at its end.
struct Vec {
    double x, y, z;
};

void expectVec(const double* v, Vec e, const char* what)
{
    EXPECT_NEAR(v[0], e.x, 1e-12) << what;
    EXPECT_NEAR(v[1], e.y, 1e-12) << what;
    EXPECT_NEAR(v[2], e.z, 1e-12) << what;
}

std::unique_ptr<loc_devicetype> deviceOf(int16_t category)
{
    auto d = std::make_unique<loc_devicetype>();
    // The zero bytes matter later: the alike test sets just up[2] of its turned devices and relies
    // on the other two components being 0.
    std::memset(d.get(), 0, sizeof *d);
    d->category = category;
    std::strcpy(d->code, "ABC-100-200");
    return d;
}

layout_placetype placementAt(double x, double y, int16_t clock)
{
    layout_placetype p{};
    p.x = x;
    p.y = y;
    p.direction_count = 1;
    p.directions[0] = clock;
    return p;
}

} // namespace

// Hours 3, 6, 9 and 12 lie along the room axes and 2, 5, 7 and 10 at 45 degrees between them,
// while 4 and 0 give the same direction as 3.
TEST(RoomDeviceAxes, ClockHoursGiveTheBlowDirectionOfWallDevices)
{
    // Gives the diagonals unit length, since h * h + h * h = 1.
    const double h = std::sqrt(0.5);
    const struct {
        int16_t clock;
        Vec r;
    } cases[] = {
        {3, {0, 1, 0}}, {2, {-h, h, 0}}, {12, {-1, 0, 0}}, {10, {-h, -h, 0}}, {9, {0, -1, 0}},
        {7, {h, -h, 0}}, {6, {1, 0, 0}},  {5, {h, h, 0}},   {4, {0, 1, 0}},   {0, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        auto d = deviceOf(10);
        room_device_axes(c.clock, 0, d.get());
        expectVec(d->direction, c.r, "axis z");
        expectVec(d->axis_x, {-c.r.x, -c.r.y, 0}, "axis x");
        expectVec(d->up, {0, 0, 1}, "axis y");
        room_device_axes(c.clock, 1, d.get());
        expectVec(d->direction, {-c.r.x, -c.r.y, 0}, "reversed axis z");
    }
}

TEST(RoomDeviceAxes, CategoryRules)
{
    // These categories point straight down. The axes form a right-handed frame: (0, 1, 0) x (1, 0,
    // 0) = (0, 0, -1).
    for (int16_t category : {50, 61, 71, 102}) {
        auto d = deviceOf(category);
        room_device_axes(9, 1, d.get());
        expectVec(d->axis_x, {0, 1, 0}, "x");
        expectVec(d->up, {1, 0, 0}, "y");
        expectVec(d->direction, {0, 0, -1}, "z");
    }
    // Category 40 points down too, but its axis_x is the 12 o'clock direction and up is the
    // opposite of it.
    auto passive = deviceOf(40);
    room_device_axes(12, 0, passive.get());
    expectVec(passive->axis_x, {-1, 0, 0}, "40 x");
    expectVec(passive->up, {1, 0, 0}, "40 y");
    expectVec(passive->direction, {0, 0, -1}, "40 z");
    for (int16_t category : {83, 84}) {
        auto floor = deviceOf(category);
        room_device_axes(6, 0, floor.get()); // r(o) = (1, 0, 0)
        expectVec(floor->direction, {0, 0, 1}, "8x z");
        expectVec(floor->up, {1, 0, 0}, "8x y");
        expectVec(floor->axis_x, {0, 1, 0}, "8x x");
    }
}

TEST(RoomDeviceMove, PlacementFromTheRoomCornerBecomesMillimetresFromTheFloorCentre)
{
    auto d = deviceOf(20);
    const layout_placetype p = placementAt(1.5, 1.0, 3);
    // Plan and room swap their axes: the plan's y across the width gives the room's x, (1.0 - 4.0
    // / 2) * 1000 = -1000, and its x along the length gives y, (1.5 - 6.0 / 2) * 1000 = -1500.
    room_device_move(&p, 6.0, 4.0, 2.7, 0, d.get());
    expectVec(d->position, {-1000, -1500, 2700}, "position");
    expectVec(d->direction, {0, 1, 0}, "3 o'clock runs along the length");
}

TEST(RoomDeviceOutline, CornersOfASixByFourRoom)
{
    loc_roomtype room;
    room_init(&room);
    room.length = 6.0f;
    room.width = 4.0f;
    room_device_outline(&room);
    EXPECT_EQ(room.outline_count, 4u);
    const Vec corners[4] = {{-2000, -3000, 0}, {2000, -3000, 0}, {2000, 3000, 0}, {-2000, 3000, 0}};
    for (int i = 0; i < 4; ++i)
        expectVec(room.outline[i], corners[i], "corner");
    room_release(&room);
}

TEST(RoomDevicesAlike, SameCodeAndAxesUpToTenDegreesEitherWay)
{
    auto a = deviceOf(10);
    room_device_axes(3, 0, a.get());
    auto b = deviceOf(10);
    room_device_axes(9, 0, b.get()); // every axis antiparallel or equal
    EXPECT_EQ(room_devices_alike(a.get(), b.get()), 1);

    const struct {
        double degrees;
        int alike;
    } turns[] = {{9.0, 1}, {11.0, 0}, {170.0, 1}, {90.0, 0}};
    // The angle is judged modulo 180 degrees: 170 is 10 short of antiparallel and still passes,
    // while 11 and 90 are too far from both ends.
    for (const auto& t : turns) {
        auto c = deviceOf(10);
        const double r = t.degrees * 3.14159265358979323846 / 180.0;
        // Turns the 3 o'clock direction (0, 1, 0) of the first device about the vertical, so 90
        // degrees gives (-1, 0, 0).
        const double z[3] = {-std::sin(r), std::cos(r), 0.0};
        std::memcpy(c->direction, z, sizeof z);
        const double x[3] = {-z[0], -z[1], 0.0};
        std::memcpy(c->axis_x, x, sizeof x);
        c->up[2] = 1.0;
        EXPECT_EQ(room_devices_alike(a.get(), c.get()), t.alike) << t.degrees;
    }
    // This device matched above and its axes are unchanged, so the code alone makes the
    // difference.
    std::strcpy(b->code, "ABC-100-300");
    EXPECT_EQ(room_devices_alike(a.get(), b.get()), 0);
}

TEST(RoomPanelDeviceSet, SupplyAndExhaustPanelsTakeTheirProducts)
{
    char code[DSG_CODE_SIZE], code2[DSG_CODE_SIZE];
    std::memcpy(code, dsg_st.code, sizeof code);
    std::memcpy(code2, dsg_st.code2, sizeof code2);
    const dsg_pairstype pairs = dsg_st.pairs, pairs2 = dsg_st.pairs2;
    std::strcpy(dsg_st.code, "MUQ/S-1200");
    std::strcpy(dsg_st.code2, "MUQ/E-1200");
    dsg_st.pairs = dsg_pairstype{};
    dsg_st.pairs2 = dsg_pairstype{};
    // The same key with different values shows which of the two pair sets a panel was given.
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "S", "S");
    qa_set_propar(dsg_st.pairs2.pairs, &dsg_st.pairs2.count, "S", "E");

    auto base = deviceOf(101);
    std::strcpy(base->model_name, "arvela_adevice_muq.qmd");
    base->jet_count = 2;
    base->qv = 30.0f;
    // Nonzero row data makes it visible that the supply panel keeps it and the exhaust panel
    // clears it.
    base->row_count = base->count_a = 2;
    base->row_a = 40;
    base->row_b = 60;

    auto supply = std::make_unique<loc_devicetype>(*base);
    room_panel_device_set(ROOM_PANEL_SUPPLY, supply.get());
    EXPECT_EQ(supply->jet_count, 0);
    EXPECT_EQ(supply->qv, 0.0f);
    EXPECT_STREQ(supply->code, "MUQ/S-1200");
    EXPECT_EQ(supply->row_a, 40);
    EXPECT_STREQ(supply->model_name, "arvela_adevice_muq.qmd");

    auto exhaust = std::make_unique<loc_devicetype>(*base);
    room_panel_device_set(ROOM_PANEL_EXHAUST, exhaust.get());
    EXPECT_EQ(exhaust->jet_count, 0);
    EXPECT_EQ(exhaust->row_count, 0);
    EXPECT_EQ(exhaust->row_a, 0);
    EXPECT_EQ(exhaust->row_b, 0);
    EXPECT_STREQ(exhaust->code, "MUQ/E-1200");
    ASSERT_EQ(exhaust->pair_count, 1);
    EXPECT_STREQ(exhaust->pairs[0].value, "E");
    EXPECT_STREQ(exhaust->model_name, "") << "the default symbol of the exhaust panel's own family";

    auto plain = std::make_unique<loc_devicetype>(*base);
    room_panel_device_set(3, plain.get());
    EXPECT_EQ(std::memcmp(plain.get(), base.get(), sizeof *base), 0);

    std::memcpy(dsg_st.code, code, sizeof code);
    std::memcpy(dsg_st.code2, code2, sizeof code2);
    dsg_st.pairs = pairs;
    dsg_st.pairs2 = pairs2;
}
