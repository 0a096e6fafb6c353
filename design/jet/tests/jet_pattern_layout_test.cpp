// The jets' directions and the row ends follow the pattern the devices are
// laid out by (the layout's pattern id), not the method's variant flag that
// shares the record and is 0 for every design.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "jets/jet_room.h"
#include "room/loc_room.h"

namespace {

class JetPatternLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(saved.get(), &dsg_st, sizeof dsg_st);
        dsg_st.layout.imp = 0;
    }
    void TearDown() override { std::memcpy(&dsg_st, saved.get(), sizeof dsg_st); }

    std::unique_ptr<dsg_statetype> saved = std::make_unique<dsg_statetype>();
};

} // namespace

TEST_F(JetPatternLayout, PatternDirectionsByTheLayoutPattern)
{
    // Pattern 0 (and any pattern without a listed direction) gives (0, 1, 0)
    // and 0; the listed ones their own vector and 1.
    const struct {
        int16_t pattern;
        int first_rc;
        double first[2];
        int second_rc;
        double second[2];
        double flipped[2];
    } cases[] = {
        {0, 0, {0, 1}, 0, {0, 1}, {0, 1}},
        {601, 0, {0, 1}, 0, {0, 1}, {0, 1}},
        {603, 1, {-1, 0}, 1, {0, -1}, {0, -1}},
        {604, 0, {0, 1}, 1, {-1, 0}, {-1, 0}},
        {606, 0, {0, 1}, 1, {1, 0}, {1, 0}},
        {608, 0, {0, 1}, 1, {-1, 0}, {1, 0}},
        {121, 1, {-1, 0}, 1, {1, 0}, {1, 0}},
    };
    for (const auto& c : cases) {
        dsg_st.layout.iln = c.pattern;
        double v[3] = {9, 9, 9};
        EXPECT_EQ(dsg_pattern_direction(v), c.first_rc) << c.pattern;
        EXPECT_EQ(v[0], c.first[0]) << c.pattern;
        EXPECT_EQ(v[1], c.first[1]) << c.pattern;
        EXPECT_EQ(v[2], 0.0) << c.pattern;
        EXPECT_EQ(dsg_pattern_direction2(v, 0), c.second_rc) << c.pattern;
        EXPECT_EQ(v[0], c.second[0]) << c.pattern;
        EXPECT_EQ(v[1], c.second[1]) << c.pattern;
        dsg_pattern_direction2(v, 1);
        EXPECT_EQ(v[0], c.flipped[0]) << c.pattern;
        EXPECT_EQ(v[1], c.flipped[1]) << c.pattern;
    }
}

TEST_F(JetPatternLayout, ABeamFacingDownBlowsTheWayItsPatternGoes)
{
    // A ceiling beam whose outlet faces the floor takes its jets' direction
    // from the pattern: on the walls of pattern 604 the jet leaves towards -x,
    // 150 mm from the device centre; pattern 0 would send it along +y.
    loc_devicetype device;
    std::memset(&device, 0, sizeof device);
    device.category = 31;
    device.jet_count = 2;
    device.mount = 0;
    std::strcpy(device.code, "JEN-1800-600");
    device.position[0] = 1000.0;
    device.position[1] = 2000.0;
    device.position[2] = 2700.0;
    device.direction[2] = -1.0;
    device.off_u = 150.0;
    const struct {
        int16_t pattern;
        int second_half;
        double dx, dy;
    } cases[] = {
        {0, 0, 0, 1},
        {604, 0, -1, 0},
        {606, 0, 1, 0},
        {608, 0, -1, 0},
        {608, 1, 1, 0},
    };
    for (const auto& c : cases) {
        dsg_st.layout.iln = c.pattern;
        double start[3], dir[3];
        ASSERT_EQ(jet_start_point(&device, 0, 0.0, start, dir, c.second_half, nullptr, nullptr), 0);
        EXPECT_DOUBLE_EQ(dir[0], c.dx) << c.pattern << "/" << c.second_half;
        EXPECT_DOUBLE_EQ(dir[1], c.dy) << c.pattern << "/" << c.second_half;
        EXPECT_DOUBLE_EQ(dir[2], 0.0) << c.pattern;
        EXPECT_DOUBLE_EQ(start[0], 1000.0 + 150.0 * c.dx) << c.pattern << "/" << c.second_half;
        EXPECT_DOUBLE_EQ(start[1], 2000.0 + 150.0 * c.dy) << c.pattern << "/" << c.second_half;
        EXPECT_DOUBLE_EQ(start[2], 2700.0) << c.pattern;
    }
}

TEST_F(JetPatternLayout, RowEndsRunAlongTheColumnsOfPattern601)
{
    // Two rows of three columns, listed row by row, with the variant flag 0:
    // pattern 601 makes each list row a row of beams (ends at the first and
    // third column), pattern 602 makes each column one (ends at both rows).
    dsg_st.kind = 1;
    dsg_layouttype layout;
    std::memset(&layout, 0, sizeof layout);
    layout.inr = 2;
    layout.inc = 3;
    gwarray devices;
    gwarray_init(&devices, sizeof(loc_devicetype));
    loc_devicetype d;
    std::memset(&d, 0, sizeof d);
    for (int k = 0; k < 6; ++k)
        ASSERT_GE(gwarray_append(&devices, &d), 0);
    const auto at = [&](int k) { return static_cast<loc_devicetype*>(devices.items)[k]; };
    const struct {
        int16_t pattern;
        int16_t ends[6][2];
    } cases[] = {
        {601, {{100, 40}, {40, 40}, {40, 100}, {100, 40}, {40, 40}, {40, 100}}},
        {602, {{100, 40}, {100, 40}, {100, 40}, {40, 100}, {40, 100}, {40, 100}}},
    };
    for (const auto& c : cases) {
        layout.iln = c.pattern;
        ASSERT_EQ(dsg_row_end_settings(&layout, &devices, 100, 40), 0);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(at(k).side_first, c.ends[k][0]) << c.pattern << " device " << k;
            EXPECT_EQ(at(k).side_last, c.ends[k][1]) << c.pattern << " device " << k;
        }
    }
    gwarray_release(&devices);
}
