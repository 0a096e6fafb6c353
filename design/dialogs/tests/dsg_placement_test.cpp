/*
 * Checks where a supply device may stand relative to a block of beams. Hand-built beam placements
 * and a layout go through the calls the placement uses: the free ranges and flags, the distance
 * taken from them, and the device points computed from that distance. The side position lies along
 * the blow direction and the end position at right angles to it. Lengths in the room are metres,
 * while ranges and distances are whole millimetres. The beam dimensions come from the shared
 * dsg_layoutinputs, which has to be filled before a range is asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_placement.h"
#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "views/layout_place.h"
#include "dsg_test_placements.h"

namespace {

using dsgdlgtest::at;
using dsgdlgtest::Placements;

// The supply count is kept equal to columns times rows, so a placement list meant to match the
// layout needs that many items.
dsg_layouttype layoutOf(int16_t columns, int16_t rows, int16_t pattern)
{
    dsg_layouttype l{};
    l.inc = columns;
    l.inr = rows;
    l.iln = pattern;
    l.nsupply = static_cast<int16_t>(columns * rows);
    return l;
}

// The layout inputs are global, so they are cleared on both sides of each test. The two dimensions
// are set after the clear, which would otherwise wipe them; half of each enters the lower limit of
// a range, 600 for the side and 300 for the end.
class DsgPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsg_layoutinputs_clear();
        dsg_layoutinputs.dim_a = 600;
        dsg_layoutinputs.module_b2 = 300;
    }
    void TearDown() override { dsg_layoutinputs_clear(); }
};

} // namespace

TEST_F(DsgPlacement, OneBeamSideRangeAndDistance)
{
    Placements list{at(3.0, 1.5, 3)};
    const dsg_layouttype layout = layoutOf(1, 1, 603);
    int16_t flags = 0;
    dsg_mmrangetype side{}, end{};
    ASSERT_EQ(layout_row_positions(list.get(), &layout, 5.0f, 3.0f, 40, &flags, &side, &end), 0);
    // A one by one layout counts as along and across at once, besides being single.
    EXPECT_EQ(flags, DSG_LAYOUT_FLAG_SINGLE | DSG_LAYOUT_FLAG_ALONG | DSG_LAYOUT_FLAG_ACROSS);
    EXPECT_EQ(side.low, 450);   // ceil(600 / 2 + 150)
    EXPECT_EQ(side.high, 1850); // 2.0 m free in front, less 150
    EXPECT_EQ(end.low, 300);    // ceil(300 / 2 + 150)
    EXPECT_EQ(end.high, 1350);  // 1.5 m to the wall y = W, less 150
    // The distance is the middle of the range: (450 + 1850) / 2 = 1150 for the side and (300 +
    // 1350) / 2 = 825 for the end.
    EXPECT_EQ(layout_wall_distance(list.get(), &layout, 5.0f, 3.0f, 40, DSG_SUPPLY_SIDE), 1150);
    EXPECT_EQ(layout_wall_distance(list.get(), &layout, 5.0f, 3.0f, 40, DSG_SUPPLY_END), 825);
}

TEST_F(DsgPlacement, FixedSideRangesOfTheWallPatterns)
{
    // The beams face each other 3 m apart and stay the same for every case, so a difference in the
    // upper limit can come only from the pattern number.
    Placements list{at(1.0, 1.0, 3), at(4.0, 1.0, 9)};
    struct Case {
        int16_t pattern;
        int32_t high;
    } cases[] = {{607, 2050}, {608, 1050}, {609, 2050}, {610, 2550}};
    for (const auto& c : cases) {
        const dsg_layouttype layout = layoutOf(2, 1, c.pattern);
        int16_t flags = 0;
        dsg_mmrangetype side{}, end{};
        ASSERT_EQ(layout_row_positions(list.get(), &layout, 5.0f, 3.0f, 40, &flags, &side, &end), 0);
        EXPECT_EQ(side.high, c.high) << c.pattern;
    }
}

TEST_F(DsgPlacement, EmptyListsGiveFailuresOrPresets)
{
    Placements none{};
    const dsg_layouttype layout = layoutOf(1, 1, 603);
    // Starting from -1 shows that the flags are written even though the call fails: they depend on
    // the layout here, not on the missing placements.
    int16_t flags = -1;
    dsg_mmrangetype side{}, end{};
    EXPECT_EQ(layout_row_positions(none.get(), &layout, 5.0f, 3.0f, 40, &flags, &side, &end), -1);
    EXPECT_EQ(flags, DSG_LAYOUT_FLAG_SINGLE);
    EXPECT_EQ(layout_wall_distance(none.get(), &layout, 5.0f, 3.0f, 40, DSG_SUPPLY_SIDE), 300);
    EXPECT_EQ(layout_wall_distance(none.get(), &layout, 5.0f, 3.0f, 40, DSG_SUPPLY_END), 450);
    const dsg_layouttype two = layoutOf(2, 1, 603);
    // The presets of 300 and 450 hold for a single beam only; with two beams and no placements the
    // distance is 0.
    EXPECT_EQ(layout_wall_distance(none.get(), &two, 5.0f, 3.0f, 40, DSG_SUPPLY_SIDE), 0);
    gwarray out;
    gwarray_init(&out, sizeof(layout_placetype));
    EXPECT_EQ(layout_device_points(DSG_SUPPLY_SIDE, 1000, &layout, none.get(), &out), -1);
    Placements one{at(1.0, 1.0, 3)};
    // The layout asks for two beams but the list has one, which is refused just like an empty list
    // or, below, a position of 2. A refused call must append nothing, hence the count of 0 after
    // all three.
    EXPECT_EQ(layout_device_points(DSG_SUPPLY_SIDE, 1000, &two, one.get(), &out), -1);
    EXPECT_EQ(layout_device_points(2, 1000, &layout, one.get(), &out), -1);
    EXPECT_EQ(out.count, 0);
    gwarray_release(&out);
}

TEST_F(DsgPlacement, TwoBeamsInARowGetTheDeviceHalfWay)
{
    Placements beams{at(1.0, 1.5, 3), at(3.0, 1.5, 3)};
    const dsg_layouttype layout = layoutOf(2, 1, 603);
    gwarray out;
    gwarray_init(&out, sizeof(layout_placetype));
    // The distance of 0 plays no part between two beams: the device goes to their midpoint, x = (1
    // + 3) / 2 = 2.
    ASSERT_EQ(layout_device_points(DSG_SUPPLY_SIDE, 0, &layout, beams.get(), &out), 0);
    ASSERT_EQ(out.count, 1);
    layout_placetype s;
    gwarray_get(&out, 0, &s);
    EXPECT_DOUBLE_EQ(s.x, 2.0);
    EXPECT_DOUBLE_EQ(s.y, 1.5);
    // The device blows in four directions, from 3 to 12, although each beam has only one.
    ASSERT_EQ(s.direction_count, 4);
    EXPECT_EQ(s.directions[0], 3);
    EXPECT_EQ(s.directions[3], 12);
    EXPECT_EQ(s.skip, 0);
    gwarray_release(&out);
}

TEST_F(DsgPlacement, BetweenTheBeamsOfEveryColumnAcrossTheBlowDirection)
{
    // 2 columns x 2 rows sorted by x, then y: item c x R + r.
    Placements beams{at(1.0, 1.0, 3), at(1.0, 2.0, 3), at(3.0, 1.0, 3), at(3.0, 2.0, 3)};
    const dsg_layouttype layout = layoutOf(2, 2, 603);
    gwarray out;
    gwarray_init(&out, sizeof(layout_placetype));
    ASSERT_EQ(layout_device_points(DSG_SUPPLY_END, 0, &layout, beams.get(), &out), 0);
    ASSERT_EQ(out.count, 2);
    layout_placetype s;
    // Each column gives one point. Index 1 is the second column, items 2 and 3 at (3, 1) and (3,
    // 2), whose midpoint is (3, 1.5).
    gwarray_get(&out, 1, &s);
    EXPECT_DOUBLE_EQ(s.x, 3.0);
    EXPECT_DOUBLE_EQ(s.y, 1.5);
    gwarray_release(&out);
}

TEST_F(DsgPlacement, OneRowOfThreeAlongXMovesTheEndDeviceToTheSide)
{
    Placements beams{at(1.0, 1.5, 3), at(3.0, 1.5, 3), at(5.0, 1.5, 3)};
    const dsg_layouttype layout = layoutOf(3, 1, 603);
    const int16_t flags = dsg_layout_flags(beams.get(), &layout);
    EXPECT_TRUE(flags & DSG_LAYOUT_FLAG_ALONG);
    EXPECT_FALSE(flags & DSG_LAYOUT_FLAG_ACROSS);
    EXPECT_FALSE(flags & DSG_LAYOUT_FLAG_SINGLE);
    // The position is both input and output. The second call below starts from the side that the
    // first one wrote, and shows that the function does not flip back: it returns 1 when it moved
    // the device and 0 when it left it.
    int16_t position = DSG_SUPPLY_END;
    EXPECT_EQ(layout_toggle_flag(&position, flags), 1);
    EXPECT_EQ(position, DSG_SUPPLY_SIDE);
    EXPECT_EQ(layout_toggle_flag(&position, flags), 0); // beams beside it: stays
    EXPECT_EQ(position, DSG_SUPPLY_SIDE);

    // Blowing along y the same layout counts across.
    Placements crosswise{at(1.0, 1.5, 6), at(3.0, 1.5, 6), at(5.0, 1.5, 6)};
    EXPECT_EQ(dsg_layout_flags(crosswise.get(), &layout), DSG_LAYOUT_FLAG_ACROSS);
}

TEST_F(DsgPlacement, SingleBeamMovesAlongOrAcrossItsDirection)
{
    Placements beam{at(2.0, 1.5, 3)};
    const dsg_layouttype layout = layoutOf(1, 1, 603);
    double dir[3];
    dsg_row_direction(3, dir);
    gwarray out;
    gwarray_init(&out, sizeof(layout_placetype));
    // Both calls append to the same array, so the end point is item 0 and the side point item 1;
    // swapping the calls would swap the reads below.
    ASSERT_EQ(layout_device_points(DSG_SUPPLY_END, 800, &layout, beam.get(), &out), 0);
    ASSERT_EQ(layout_device_points(DSG_SUPPLY_SIDE, 800, &layout, beam.get(), &out), 0);
    layout_placetype endPoint, sidePoint;
    gwarray_get(&out, 0, &endPoint);
    gwarray_get(&out, 1, &sidePoint);
    EXPECT_NEAR(endPoint.x, 2.0 + 0.8 * dir[0], 1e-9);
    EXPECT_NEAR(endPoint.y, 1.5 + 0.8 * dir[1], 1e-9);
    // At right angles, 0.8 m from the beam.
    const double dx = sidePoint.x - 2.0, dy = sidePoint.y - 1.5;
    EXPECT_NEAR(std::hypot(dx, dy), 0.8, 1e-9);
    // A zero dot product with the row direction proves the right angle but leaves open which way
    // the device went; the next test settles that with room coordinates.
    EXPECT_NEAR(dx * dir[0] + dy * dir[1], 0.0, 1e-9);
    gwarray_release(&out);
}

TEST_F(DsgPlacement, SingleBeamDeviceStandsInTheMeasuredFreeSpaceInsideTheRoom)
{
    // A 5 x 3 m room; each beam stands near the wall behind it, so the
    // free space lies in front (side) and towards one wall along its row
    // (end). Side: A = 600 gives 450 .. free - 150; end: B2 = 300 gives
    // 300 .. free - 150; the distance is the middle of the range.
    const float length = 5.0f, width = 3.0f;
    // For the first row the range is 450 to 3850, its middle 2150, and 1.0 + 2.15 = 3.15. For the
    // last it is 300 to 2350, its middle 1325, and 2.5 - 1.325 = 1.175. The end device goes
    // towards y = W for blow 3, y = 0 for 9, x = L for 6 and x = 0 for 12.
    struct Case {
        int16_t blow;
        double beamX, beamY;
        int16_t position;
        double x, y; // the device, m
    } cases[] = {
        {3, 1.0, 1.5, DSG_SUPPLY_SIDE, 3.15, 1.5},    // 4.0 m to x = L: 2150 mm
        {9, 4.0, 1.5, DSG_SUPPLY_SIDE, 1.85, 1.5},    // 4.0 m to x = 0
        {6, 2.5, 0.5, DSG_SUPPLY_SIDE, 2.5, 1.9},     // 2.5 m to y = W: 1400 mm
        {12, 2.5, 2.5, DSG_SUPPLY_SIDE, 2.5, 1.1},    // 2.5 m to y = 0
        {3, 1.0, 1.5, DSG_SUPPLY_END, 1.0, 2.325},    // 1.5 m to y = W: 825 mm
        {9, 4.0, 1.5, DSG_SUPPLY_END, 4.0, 0.675},    // 1.5 m to y = 0
        {6, 2.5, 0.5, DSG_SUPPLY_END, 3.825, 0.5},    // 2.5 m to x = L: 1325 mm
        {12, 2.5, 2.5, DSG_SUPPLY_END, 1.175, 2.5},   // 2.5 m to x = 0
    };
    const dsg_layouttype layout = layoutOf(1, 1, 603);
    for (const auto& c : cases) {
        Placements beam{at(c.beamX, c.beamY, c.blow)};
        // The distance carries no sign, so measuring and placing have to agree on the direction.
        // If the first case were measured in front but placed behind, the device would land at x =
        // 1.0 - 2.15, outside the room.
        const int32_t distance = layout_wall_distance(beam.get(), &layout, length, width, 40, c.position);
        gwarray out;
        gwarray_init(&out, sizeof(layout_placetype));
        ASSERT_EQ(layout_device_points(c.position, distance, &layout, beam.get(), &out), 0);
        ASSERT_EQ(out.count, 1);
        layout_placetype s;
        gwarray_get(&out, 0, &s);
        gwarray_release(&out);
        const std::string row = "blow " + std::to_string(c.blow) + ", position " + std::to_string(c.position);
        // The row direction's angle is made with pi as 3.14159: a few micrometres off the axis.
        EXPECT_NEAR(s.x, c.x, 1e-5) << row;
        EXPECT_NEAR(s.y, c.y, 1e-5) << row;
        EXPECT_TRUE(s.x > 0.0 && s.x < length && s.y > 0.0 && s.y < width) << row;
    }
}
