// The room's sound level against the room equation computed in Python
// (room_sound_cases.py), the direct field at 1 m, quiet devices and too
// many devices.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "acoustics/qpca_soundbands.h"
#include "entry/dsg_state.h"
#include "room/loc_room.h"
#include "tav_test_support.h"
#include "units/qa_units.h"

namespace {

// Checks the room sound level against a table of reference values and its parts against worked
// figures. The fixture starts each test with an empty room, category 10 and a damping of 4,
// because category and damping are global and would otherwise carry over between tests; afterwards
// it restores the category and sets the damping from the active unit value. Tests fill room_
// through addDevice and set main_count themselves, since adding a device does not.
class RoomSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        room_init(&room_);
        savedCategory_ = dsg_st.category;
        dsg_st.category = 10;
        qpca_setroomdamp(4.0f);
    }
    void TearDown() override
    {
        room_release(&room_);
        dsg_st.category = savedCategory_;
        qpca_setroomdamp(unit_active_room_attenuation());
    }
    void addDevice(double x, double y, double z)
    {
        loc_devicetype d{};
        d.position[0] = x;
        d.position[1] = y;
        d.position[2] = z;
        // A failed assertion here ends only this helper, not the calling test.
        ASSERT_GE(gwarray_append(&room_.devices, &d), 0);
    }
    loc_roomtype room_;
    int16_t savedCategory_ = 0;
};

TEST_F(RoomSound, LevelsEqualTheRoomEquation)
{
    std::istringstream in(
        tavtest::readFileBytes(tavtest::sourcePath(L"design/room/tests/data/room_sound_cases.txt")));
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        // Drops the devices of the previous row before the room is filled again.
        room_release(&room_);
        room_init(&room_);
        // Column order: length, width, height, humidity, the absorptions, the spectrum, the device
        // count, three coordinates per device, then the expected level.
        row >> room_.length >> room_.width >> room_.height >> room_.humidity;
        for (float& a : room_.absorption)
            row >> a;
        float spectrum[LOC_BANDS];
        for (float& s : spectrum)
            row >> s;
        int n = 0;
        row >> n;
        for (int k = 0; k < n; ++k) {
            double x, y, z;
            row >> x >> y >> z;
            addDevice(x, y, z);
        }
        room_.main_count = static_cast<int16_t>(n);
        double expected = 0.0;
        row >> expected;
        qpca_setroomdamp(4.0f);
        float level = -1.0f;
        ASSERT_EQ(room_sound_level(&room_, spectrum, &level), 0) << line;
        EXPECT_NEAR(level, expected, 0.01) << line;
        ++cases;
    }
    // Without the count an empty table would pass with no case checked.
    EXPECT_EQ(cases, 24);
}

TEST_F(RoomSound, TheDirectFieldAtOneMetre)
{
    // 10 log10(2 / (4 pi)) is -7.98; an infinite room constant removes the reverberant term.
    EXPECT_NEAR(sound_level_at(50.0, 2.0, 1.0, HUGE_VAL), 50.0 - 7.98, 0.005) << "Q / (4 pi r^2) with Q = 2";
    EXPECT_NEAR(sound_level_at(50.0, 2.0, 1.0, 1e12), 50.0 - 7.98, 0.005);
    EXPECT_NEAR(sound_level_at(50.0, 2.0, 1e6, 4.0), 50.0, 1e-6) << "far away only the reverberant field";
    // With no wall absorption the air term alone counts: 4 * 0.021 * 100 / 130 = 0.0646, and
    // 0.0646 * 130 / 0.9354 = 8.98.
    EXPECT_EQ(room_constant_band(7, 30.0, 100.0, 130.0, 0.0), 4.0 * 0.021 * 100.0 / 130.0 * 130.0 /
                                                                    (1.0 - 4.0 * 0.021 * 100.0 / 130.0))
        << "30 % takes the second row of air attenuation";
    EXPECT_EQ(room_constant_band(5, 30.0, 100.0, 130.0, 0.0), 0.0);
    EXPECT_GT(room_constant_band(5, 29.99, 100.0, 130.0, 0.0), 0.0);
    EXPECT_EQ(room_constant_band(0, 50.0, 100.0, 130.0, 1.0), HUGE_VAL) << "a fully absorbing room";
}

TEST_F(RoomSound, AQuietDeviceDoesNotSilenceTheRoom)
{
    // 0.5 is left out of the sum; adding it would raise the result by about 0.00024 dB, which the
    // tolerance of 1e-9 would show.
    const double levels[] = {40.0, 0.5, 40.0};
    double sum = -1.0;
    EXPECT_EQ(sound_level_sum(3, levels, &sum), 0);
    EXPECT_NEAR(sum, 40.0 + 10.0 * std::log10(2.0), 1e-9);
    const double quiet[] = {0.2, 0.9};
    EXPECT_EQ(sound_level_sum(2, quiet, &sum), -1);
    EXPECT_EQ(sum, 0.0);
    EXPECT_EQ(sound_level_sum(0, nullptr, &sum), -1);
}

TEST_F(RoomSound, TooManyDevicesGiveZeroAndAFailure)
{
    room_.length = 30.0f;
    room_.width = 30.0f;
    room_.height = 3.0f;
    for (float& a : room_.absorption)
        a = 0.2f;
    const float spectrum[LOC_BANDS] = {50, 50, 50, 50, 50, 50, 50, 50};
    for (int k = 0; k < 1001; ++k)
        addDevice(k, 0.0, 2700.0);
    room_.main_count = 1001;
    float level = 99.0f;
    EXPECT_EQ(room_sound_level(&room_, spectrum, &level), -1);
    EXPECT_EQ(level, 0.0f);
    // 1000 devices are the most that is accepted, one fewer than above.
    room_.main_count = 1000;
    EXPECT_EQ(room_sound_level(&room_, spectrum, &level), 0);
    EXPECT_GT(level, 0.0f);
    // From here the devices after main_count are counted: 1001 stored minus 1000 main leaves one,
    // and with main_count 1 it leaves 1000.
    dsg_st.category = 40;
    EXPECT_EQ(room_sound_level(&room_, spectrum, &level), 0) << "category 40 hears the one accessory";
    room_.main_count = 1;
    float accessories = 0.0f;
    EXPECT_EQ(room_sound_level(&room_, spectrum, &accessories), 0) << "1000 accessories after one main device";
    EXPECT_GT(accessories, level);
    addDevice(0.0, 0.0, 2700.0);
    EXPECT_EQ(room_sound_level(&room_, spectrum, &accessories), -1) << "1001 accessories";
    EXPECT_EQ(accessories, 0.0f);
}

} // namespace
