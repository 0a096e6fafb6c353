// The room values of a picture and the device list the layout gives.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/dsg_layout.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "room/devices/room_devices.h"
#include "varbuf/qa_propar.h"

namespace {

// Sets the design state of a ceiling diffuser design (no capacity
// calculation) in a 6 x 4 x 3 m room and puts the state back afterwards.
class RoomDevicesTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture. The calculations read the global dsg_st, so a test may
    // change the design, room data, values or layout afterwards, but has to do so before it calls
    // calc().
    void SetUp() override
    {
        saved_ = std::make_unique<dsg_statetype>();
        // Keeps the whole state as raw bytes, so TearDown can undo whatever a test changes in it,
        // even after a failed assertion has ended the test body early.
        std::memcpy(saved_.get(), &dsg_st, sizeof dsg_st);
        dsg_st.kind = DSG_KIND_DIFFUSER;
        dsg_st.category = 10;
        dsg_st.opcase = 0;
        dsg_st.zunt_series = 0;
        dsg_st.searchcode_state = 2;
        dsg_st.panel_value = 0.0f;
        std::strcpy(dsg_st.code, "ABC-100-200");
        std::strcpy(dsg_st.params, "D=100");
        dsg_st.pairs = dsg_pairstype{};
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "D", "100");
        dsg_st.subpairs = dsg_pairstype{};

        data_ = dsg_roomdatatype{};
        data_.rle = 6.0f;
        data_.rwi = 4.0f;
        data_.rhe = 3.0f;
        data_.rhz = 1.8f;
        data_.rdz = 0.5f;
        data_.rts = 24.0f;
        data_.rrs = 50.0f;
        data_.rds = 2.0f;
        data_.rtw = 20.0f;
        data_.rrw = 30.0f;
        data_.rdw = 1.0f;
        // A different value in each band would expose a mixed-up index; band 7 gets 0.1 + 0.05 * 7
        // = 0.45.
        for (int b = 0; b < DSG_BANDS; ++b)
            data_.ra[b] = 0.1f + 0.05f * b;

        values_ = dsg_valuestype{};
        values_.qv1 = 120.0f;
        values_.qv2 = 30.0f;
        values_.qv_min = 40.0f;
        values_.supply1 = 16.0f;
        values_.aq_split = -1.0f;

        layout_ = dsg_layouttype{};
        layout_.iln = 201; // a grid of eight-way diffusers, first blowing at 3 o'clock
        // Columns times rows match the supply count, 3 * 2 = 6, so no place of the grid is left
        // over.
        layout_.inc = 3;
        layout_.inr = 2;
        layout_.nsupply = 6;
        layout_.iih = 2.7f;

        // Done once per test: several calc() calls in a test share this room, so a later run meets
        // the device list of the earlier one.
        room_init(&room_);
    }
    void TearDown() override
    {
        room_release(&room_);
        std::memcpy(&dsg_st, saved_.get(), sizeof dsg_st);
    }

    // Runs the two steps in the order they need: the room values come first because the device
    // step is passed the air and ceiling temperatures they leave in room_. The category is read
    // from dsg_st at the time of the call, so a test can switch it beforehand. The result is that
    // of the device step.
    int calc(int picture = 0)
    {
        room_device_aq_calc(&room_, dsg_st.category, picture, &data_, &values_);
        return room_devices_calc(&room_, &layout_, &values_, &data_, nullptr, "", room_.air_temp,
                                 room_.ceiling_temp, picture);
    }
    // Copies the records out of the room's array, so the returned list stays as it was when a
    // later calc() rebuilds that array.
    std::vector<loc_devicetype> devices() const
    {
        std::vector<loc_devicetype> out(static_cast<size_t>(room_.devices.count));
        for (int32_t i = 0; i < room_.devices.count; ++i)
            gwarray_get(&room_.devices, i, &out[static_cast<size_t>(i)]);
        return out;
    }

    dsg_roomdatatype data_;
    dsg_valuestype values_;
    dsg_layouttype layout_;
    loc_roomtype room_;

private:
    std::unique_ptr<dsg_statetype> saved_;
};

} // namespace

TEST_F(RoomDevicesTest, RoomValuesOfTheCoolingCase)
{
    // The category is passed directly here and need not agree with the 10 held in dsg_st.
    room_device_aq_calc(&room_, 20, 0, &data_, &values_);
    EXPECT_FLOAT_EQ(room_.length, 6.0f);
    EXPECT_FLOAT_EQ(room_.width, 4.0f);
    EXPECT_FLOAT_EQ(room_.height, 3.0f);
    EXPECT_FLOAT_EQ(room_.zone_height, 1.8f);
    EXPECT_FLOAT_EQ(room_.zone_wall_distance, 0.5f);
    EXPECT_FLOAT_EQ(room_.absorption[7], 0.45f);
    EXPECT_FLOAT_EQ(room_.airflow, 120.0f);
    EXPECT_FLOAT_EQ(room_.humidity, 50.0f);
    EXPECT_FLOAT_EQ(room_.air_temp, 24.0f);
    // The ceiling temperature is the room temperature plus the case's difference: 24 + 2 = 26 for
    // cooling.
    EXPECT_FLOAT_EQ(room_.ceiling_temp, 26.0f);
    // supply2 is still 0 and is left out; mixing it in by airflow would give 16 * 120 / 150 =
    // 12.8.
    EXPECT_FLOAT_EQ(room_.supply_temp, 16.0f);
    EXPECT_EQ(room_.outline_count, 4u);
    EXPECT_DOUBLE_EQ(room_.outline[2][1], 3000.0);
    EXPECT_EQ(room_.accessory_kind, 0);
    // For category 40 the voj values become the room's accessory: the count 2 shows up as its
    // kind, voj[0] as its value and voj[1] as its height.
    values_.voj_count = 2;
    values_.voj[0] = 4.0f;
    values_.voj[1] = 2.5f;
    room_device_aq_calc(&room_, 40, 0, &data_, &values_);
    EXPECT_EQ(room_.accessory_kind, 2);
    EXPECT_FLOAT_EQ(room_.accessory_value, 4.0f);
    EXPECT_FLOAT_EQ(room_.accessory_height, 2.5f);
}

TEST_F(RoomDevicesTest, RoomValuesOfTheHeatingCaseAndThePictures)
{
    // Switches the humidity, air temperature and ceiling difference to the second set of room
    // data, so the ceiling comes to 20 + 1 = 21.
    dsg_st.opcase = 1;
    // Pictures pick the airflow case: 0 the first, 1 both, 2 the minimum.
    const float airflow[3] = {120.0f, 150.0f, 40.0f};
    // Picture 1 adds the two airflows, 120 + 30 = 150, while picture 2 takes qv_min.
    for (int picture = 0; picture < 3; ++picture) {
        room_device_aq_calc(&room_, 20, picture, &data_, &values_);
        EXPECT_FLOAT_EQ(room_.airflow, airflow[picture]) << picture;
    }
    EXPECT_FLOAT_EQ(room_.humidity, 30.0f);
    EXPECT_FLOAT_EQ(room_.air_temp, 20.0f);
    EXPECT_FLOAT_EQ(room_.ceiling_temp, 21.0f);
}

TEST_F(RoomDevicesTest, SecondSupplyTemperatureIsMixedByAirflowOutsideBoostMode)
{
    values_.supply2 = 20.0f;
    room_device_aq_calc(&room_, 20, 0, &data_, &values_);
    // The mix comes to (1920 + 600) / 150 = 16.8 degrees, nearer to the first temperature because
    // its airflow is four times the second.
    EXPECT_FLOAT_EQ(room_.supply_temp, (16.0f * 120.0f + 20.0f * 30.0f) / 150.0f);
    dsg_st.zunt_series = 1;
    room_device_aq_calc(&room_, 20, 0, &data_, &values_);
    EXPECT_FLOAT_EQ(room_.supply_temp, 16.0f);
}

TEST_F(RoomDevicesTest, CategoriesOf80StartAFreshVelocityTable)
{
    // Seeds the table with earlier entries: category 20 must leave them alone, and category 83
    // must replace them with its five velocities and zeroed distances.
    room_.velocity_count = 2;
    room_.velocity_table[0].velocity = 3.0f;
    room_.velocity_table[0].throw_m = 4.0f;
    room_device_aq_calc(&room_, 20, 0, &data_, &values_);
    EXPECT_EQ(room_.velocity_count, 2);
    const float kept = room_.velocity_table[0].throw_m;
    EXPECT_FLOAT_EQ(kept, 4.0f);
    room_device_aq_calc(&room_, 83, 0, &data_, &values_);
    // Stops here on a wrong count, because the loop below reads five entries.
    ASSERT_EQ(room_.velocity_count, 5);
    const float v[5] = {0.4f, 0.3f, 0.2f, 0.15f, 0.1f};
    for (int i = 0; i < 5; ++i) {
        // Copies: the packed record's fields may be misaligned for a reference.
        const loc_velocitytype e = room_.velocity_table[i];
        const float velocity = e.velocity, throw_m = e.throw_m;
        const double x = e.x, z = e.z;
        EXPECT_FLOAT_EQ(velocity, v[i]);
        EXPECT_EQ(throw_m, 0.0f);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(z, 0.0);
    }
}

TEST_F(RoomDevicesTest, OneDevicePerPlacementNumberedFromFive)
{
    ASSERT_EQ(calc(), 0);
    EXPECT_EQ(room_.main_count, 6);
    const auto list = devices();
    ASSERT_EQ(list.size(), 6u);
    for (size_t i = 0; i < list.size(); ++i) {
        const loc_devicetype& d = list[i];
        // The number is 5 plus the index of the place, so six devices run from 5 to 10.
        EXPECT_EQ(d.id, static_cast<int16_t>(5 + i));
        EXPECT_STREQ(d.code, "ABC-100-200");
        EXPECT_STREQ(d.family, "ABC");
        EXPECT_EQ(d.category, 10);
        EXPECT_EQ(d.mount, 0);
        EXPECT_EQ(d.jet_count, 2);
        EXPECT_EQ(d.pos_index, 1);
        EXPECT_EQ(d.accessory, 0);
        // The first airflow is shared equally among the supply devices: 120 / 6 = 20.
        EXPECT_FLOAT_EQ(d.qv, 20.0f);
        ASSERT_EQ(d.pair_count, 1);
        EXPECT_STREQ(d.pairs[0].key, "D");
        EXPECT_NEAR(d.position[2], 2700.0, 1e-3); // the layout keeps the height as a float
        EXPECT_NEAR(d.direction[1], 1.0, 1e-12);
    }
    // Three columns of 2 m along the length, two rows of 2 m across.
    EXPECT_DOUBLE_EQ(list[0].position[0], -1000.0);
    // The first place lies 1 m from both walls, and 1 - 6 / 2 = -2 m along the length. The last
    // one lies at 5 m and 3 m, which gives 2 m along and 1 m across.
    EXPECT_DOUBLE_EQ(list[0].position[1], -2000.0);
    EXPECT_DOUBLE_EQ(list[5].position[0], 1000.0);
    EXPECT_DOUBLE_EQ(list[5].position[1], 2000.0);
}

TEST_F(RoomDevicesTest, EndAdjustmentOfZeroReversesTheBlowDirection)
{
    values_.qez_sides = 2;
    // A zero first adjustment turns the 3 o'clock direction from (0, 1, 0) to (0, -1, 0); the
    // second one is carried into row_b.
    values_.qez1 = 0;
    values_.qez2 = 50;
    ASSERT_EQ(calc(), 0);
    const auto list = devices();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].row_count, 2);
    EXPECT_EQ(list[0].count_a, 2);
    EXPECT_EQ(list[0].row_b, 50);
    EXPECT_NEAR(list[0].direction[1], -1.0, 1e-12);
}

TEST_F(RoomDevicesTest, AdjustableDevicesCarryTheBlowAngleAndItsRange)
{
    // The angle and its range are set before the first run on purpose: they are ignored until
    // qez_sides is nonzero, and tlo_value stays at -999.
    values_.inner_pos = 15.0f;
    values_.inner_min = -10.0f;
    values_.inner_max = 30.0f;
    ASSERT_EQ(calc(), 0);
    auto list = devices();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].tlo_value, -999.0f) << "without adjustment sides no TLO value";

    values_.qez_sides = 1;
    values_.qez1 = 40;
    values_.qez2 = 60;
    ASSERT_EQ(calc(), 0);
    list = devices();
    ASSERT_FALSE(list.empty());
    // Checks the whole list, so a device left over from the first run, with its -999, would be
    // noticed.
    for (const loc_devicetype& d : list) {
        EXPECT_EQ(d.tlo_value, 15.0f);
        EXPECT_EQ(d.tlo_low, -10.0f);
        EXPECT_EQ(d.tlo_high, 30.0f);
    }
}

// A design with a blow angle hands it to every device for its jets; one
// without leaves the devices at 0, where the outlet data's angle rules.
TEST_F(RoomDevicesTest, DevicesBlowAtTheDesignsAngle)
{
    for (const float blow : {22.5f, static_cast<float>(DSG_VALUES_UNSET)}) {
        SCOPED_TRACE(blow);
        values_.blow = blow;
        ASSERT_EQ(calc(), 0);
        const auto list = devices();
        ASSERT_FALSE(list.empty());
        for (const loc_devicetype& d : list)
            EXPECT_EQ(d.blow, blow == DSG_VALUES_UNSET ? 0.0f : blow);
    }
}

TEST_F(RoomDevicesTest, DevicesTakeTheCeilingAttachmentLengthOfTheLayout)
{
    ASSERT_EQ(calc(), 0);
    ASSERT_FALSE(devices().empty());
    EXPECT_EQ(devices()[0].attach_mm, 0.0f);
    layout_attach_length_set(&layout_, 1200.0f);
    ASSERT_EQ(calc(), 0);
    // The vector returned by devices() lives until the loop ends, since the range-based for holds
    // on to it.
    for (const loc_devicetype& d : devices())
        EXPECT_EQ(d.attach_mm, 1200.0f);
}

TEST_F(RoomDevicesTest, AFailedPlacementLeavesAnEmptyList)
{
    // Fills the list first, so the empty list after the failure shows that the old devices were
    // dropped.
    ASSERT_EQ(calc(), 0);
    layout_.inc = 0;
    EXPECT_EQ(calc(), ROOM_DEVICES_FAILED);
    EXPECT_EQ(room_.devices.count, 0);
    // The item size has to survive the failure, so that the emptied array still describes device
    // records.
    EXPECT_EQ(room_.devices.itemsize, static_cast<int32_t>(sizeof(loc_devicetype)));
}

TEST_F(RoomDevicesTest, PassiveBeamAccessoriesMustStayBelowTheDevices)
{
    // Set in dsg_st rather than passed along, because calc() takes the category from there.
    dsg_st.category = 40;
    values_.voj_count = 1;
    const struct {
        const char* params;
        float height;
        int result;
    } cases[] = {
        {"D=100", 2.67f, ROOM_DEVICES_OK},         // 2.7 - 0.03
        {"D=100", 2.672f, ROOM_DEVICES_TOO_HIGH},
        {"D=100|SK=100", 2.58f, ROOM_DEVICES_OK},  // 2.7 - 0.1 - 0.02
        {"D=100|SK=100", 2.59f, ROOM_DEVICES_TOO_HIGH},
    };
    layout_.iln = 603;
    for (const auto& c : cases) {
        // The pairs keep D alone, so the SK part that lowers the limit by another 90 mm comes from
        // this text.
        std::strcpy(dsg_st.params, c.params);
        // voj[1] is the accessory height in metres. A height equal to the limit passes, and 2 mm
        // more at 2.672 is already too high.
        values_.voj[1] = c.height;
        EXPECT_EQ(calc(), c.result) << c.params << " " << c.height;
    }
}

TEST_F(RoomDevicesTest, ABeamWithoutTechnicalDataFailsItsCapacity)
{
    dsg_st.kind = DSG_KIND_BEAM;
    std::strcpy(dsg_st.code, "QQQ-999");
    // Leaves open which error is returned; what counts is that the run fails and hands out no
    // devices.
    EXPECT_NE(calc(), ROOM_DEVICES_OK);
    EXPECT_EQ(room_.devices.count, 0);
}

TEST_F(RoomDevicesTest, SkippedPlacesOfTheStaggeredLayoutKeepTheirNumbers)
{
    dsg_st.category = 90;
    layout_.iln = 611;
    layout_.inc = 2;
    layout_.inr = 2;
    layout_.nsupply = 3;
    ASSERT_EQ(calc(), 0);
    const auto list = devices();
    ASSERT_EQ(list.size(), 3u);
    // Sorted by x, then y: (1.5, 1), [1.5, 3], [3, 1], (3, 3), (4.5, 1), [4.5, 3].
    EXPECT_EQ(list[0].id, 5);
    // Skipped places use up numbers: (3, 3) is the fourth in sorted order and gets 5 + 3 = 8, and
    // (4.5, 1) is the fifth and gets 9.
    EXPECT_EQ(list[1].id, 8);
    EXPECT_EQ(list[2].id, 9);
    // The place (3, 3) lies 1 m off the middle of the 4 m width and exactly halfway along the 6 m
    // length.
    EXPECT_DOUBLE_EQ(list[1].position[0], 1000.0);
    EXPECT_DOUBLE_EQ(list[1].position[1], 0.0);
    // The airflow is divided by the three devices that supply air, not by the six places of the
    // pattern.
    EXPECT_FLOAT_EQ(list[0].qv, 120.0f / 3.0f);
}

// The operating-range check of a panel design: every section's water flow
// lies within the product's range (without technical data 0.01 to
// 0.1 kg/s, give or take 0.0005), and when the product gives a maximum
// water pressure drop of at least 0.05 kPa the design's drop may exceed it
// by 0.05 kPa at most. A beam's check knows no pressure maximum.
TEST_F(RoomDevicesTest, PanelRangeCheckHoldsTheWaterFlowAndTheMaximumPressureDrop)
{
    // A code without technical data makes the default flow range apply. With its margin, 0.0096
    // kg/s passes because the lower end is 0.01 - 0.0005 = 0.0095.
    std::strcpy(dsg_st.code, "QQQ-998");
    const struct Case {
        int16_t kind;
        float section_flow; // kg/s
        float maximum;      // kPa, the product's maximum pressure drop
        // The units differ by a factor of 1000 from the maximum: 30040 Pa is 30.04 kPa and within
        // 30 + 0.05, while 30060 Pa is over it.
        float dp;           // Pa, the design's water pressure drop
        int result;
    } cases[] = {
        {DSG_KIND_PANEL, 0.05f, 30.0f, 29000.0f, 0},
        {DSG_KIND_PANEL, 0.05f, 30.0f, 30040.0f, 0},
        {DSG_KIND_PANEL, 0.05f, 30.0f, 30060.0f, -1},
        {DSG_KIND_PANEL, 0.05f, 30.0f, 45000.0f, -1},
        {DSG_KIND_PANEL, 0.05f, 0.04f, 45000.0f, 0},
        {DSG_KIND_PANEL, 0.05f, 0.0f, 45000.0f, 0},
        {DSG_KIND_PANEL, 0.2f, 30.0f, 1000.0f, -1},
        {DSG_KIND_PANEL, 0.0096f, 30.0f, 1000.0f, 0},
        {DSG_KIND_BEAM, 0.05f, 30.0f, 45000.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", flow " << c.section_flow << ", maximum "
                                        << c.maximum << ", drop " << c.dp);
        dsg_st.kind = c.kind;
        dsg_st.panel_pressure = c.maximum;
        // A new zeroed result for each case keeps the flows of one case out of the next.
        auto result = std::make_unique<dsg_capacitytype>();
        result->nrows = 2;
        // The first section stays in range, so a failed flow check has to come from the second
        // section or the total set below.
        result->rows[0].massflow = 0.05f;
        result->rows[1].massflow = c.section_flow;
        result->massflow = c.section_flow;
        result->dp = c.dp;
        EXPECT_EQ(room_device_range_check(result.get(), nullptr), c.result);
    }
}
