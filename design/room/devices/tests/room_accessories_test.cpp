// The accessories of the room's main devices and their builders.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "room/devices/room_devices.h"

namespace {

// A room of 6 x 4 x 3 m with main devices of the design's product; the
// design state is put back afterwards.
class RoomAccessoriesTest : public ::testing::Test {
protected:
    // The design state is global, so it is saved whole before the first change; a value left
    // behind would reach the tests that run later.
    void SetUp() override
    {
        saved_ = std::make_unique<dsg_statetype>();
        std::memcpy(saved_.get(), &dsg_st, sizeof dsg_st);
        dsg_st.kind = DSG_KIND_DIFFUSER;
        dsg_st.category = 20;
        dsg_st.accessory_b = 0;
        dsg_st.accessory_count = 0;
        std::strcpy(dsg_st.code, "YUN-1200");
        std::strcpy(dsg_st.params, "DT=5"); // the accessory ZEV-125 with two parameters
        room_init(&room_);
        room_.length = 6.0f;
        room_.width = 4.0f;
        room_.height = 3.0f;
    }
    // googletest also calls this after a failed ASSERT, so the room is released and the state
    // restored even when a test body stops early.
    void TearDown() override
    {
        room_release(&room_);
        std::memcpy(&dsg_st, saved_.get(), sizeof dsg_st);
    }
    // A main device blowing along the room at y (mm), 2.7 m high.
    loc_devicetype mainAt(int16_t id, double y, float qv, int16_t category = 20)
    {
        loc_devicetype d;
        // Every field not set below stays zero, so two mains differ only by the arguments they
        // were made with.
        std::memset(&d, 0, sizeof d);
        d.id = id;
        d.category = category;
        std::strcpy(d.code, "YUN-1200");
        std::strcpy(d.family, "YUN");
        std::strcpy(d.model_name, ".."); // no symbol model: the outlet data stay
        d.qv = qv;
        const layout_placetype p = [] {
            layout_placetype q{};
            q.directions[0] = 3;
            return q;
        }();
        room_device_move(&p, 0.0, 0.0, 2.7, 0, &d);
        // Set after the move, which places the device itself, so that the y asked for is the one
        // that stays. Positions are in millimetres, while the 2.7 given to the move is in metres.
        d.position[1] = y;
        return d;
    }
    // main_count is set, not added to, so the list must be empty before the call; the mains then
    // stand at its front and the accessories follow.
    void addMains(std::vector<loc_devicetype> mains)
    {
        for (const loc_devicetype& d : mains)
            gwarray_append(&room_.devices, &d);
        room_.main_count = static_cast<int16_t>(mains.size());
    }
    // The copies keep the list's order: with two mains the first accessory is at index 2.
    std::vector<loc_devicetype> devices() const
    {
        std::vector<loc_devicetype> out(static_cast<size_t>(room_.devices.count));
        for (int32_t i = 0; i < room_.devices.count; ++i)
            gwarray_get(&room_.devices, i, &out[static_cast<size_t>(i)]);
        return out;
    }
    // Makes the same call as the end of room_devices_calc, with 100 as the design airflow and
    // aqpos as the AQ split. The layout is zeroed and the placement list empty, so the accessories
    // can only come from the room's devices and the design state.
    void place(float aqpos)
    {
        gwarray placements;
        gwarray_init(&placements, sizeof(layout_placetype));
        dsg_layouttype layout{};
        room_devices_place(&room_, 100.0f, aqpos, &layout, &placements);
        gwarray_release(&placements);
    }

    loc_roomtype room_;

private:
    std::unique_ptr<dsg_statetype> saved_;
};

} // namespace

// The mains differ in id, y and airflow and still count as alike. The second accessory therefore
// carries the first one's airflow of 40 and not the 60 of the main it belongs to, while its y is
// that of its own main.
TEST_F(RoomAccessoriesTest, TwoAlikeMainDevicesGetTheFirstAccessoryAndItsCopy)
{
    addMains({mainAt(5, -1500.0, 40.0f), mainAt(6, 1500.0, 60.0f)});
    place(0.5f);
    const auto list = devices();
    // An ASSERT, because entries 2 and 3 are read next and a shorter list must end the test here.
    ASSERT_EQ(list.size(), 4u);
    const loc_devicetype& first = list[2];
    EXPECT_EQ(first.id, 7);
    EXPECT_EQ(first.accessory, 1);
    EXPECT_STREQ(first.family, "MEZ");
    EXPECT_STREQ(first.code, "ZEV-125");
    EXPECT_EQ(first.pair_count, 2);
    EXPECT_EQ(first.category, 10);
    EXPECT_EQ(first.mount, 0);
    EXPECT_FLOAT_EQ(first.qv, 40.0f);
    EXPECT_DOUBLE_EQ(first.position[1], -1500.0);
    EXPECT_NEAR(first.direction[1], 1.0, 1e-12) << "along the room beside a device blowing along it";

    const loc_devicetype& copy = list[3];
    EXPECT_EQ(copy.id, 8);
    EXPECT_DOUBLE_EQ(copy.position[1], 1500.0);
    EXPECT_FLOAT_EQ(copy.qv, 40.0f) << "a copy of the first accessory";
    EXPECT_STREQ(copy.code, "ZEV-125");
    EXPECT_EQ(dsg_st.accessory_devices, 2);
    EXPECT_EQ(dsg_st.accessory_count, 0) << "the product's accessory list keeps its count";
}

// Each half takes away one condition for copying: first the split is 0 with alike mains, then it
// is 0.5 with mains that face different ways. An airflow of 60 at index 3 shows that the second
// accessory was built from its own main.
TEST_F(RoomAccessoriesTest, WithoutAnOpenAqOrAlikeDevicesEachAccessoryIsBuiltBesideItsDevice)
{
    addMains({mainAt(5, -1500.0, 40.0f), mainAt(6, 1500.0, 60.0f)});
    place(0.0f);
    auto list = devices();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FLOAT_EQ(list[3].qv, 60.0f);

    // The four devices of the first half must go, or they would stand ahead of the new mains and
    // main_count would no longer fit the list.
    room_release(&room_);
    room_init(&room_);
    loc_devicetype other = mainAt(6, 1500.0, 60.0f);
    const layout_placetype across = [] {
        layout_placetype q{};
        q.directions[0] = 12;
        return q;
    }();
    // Only the axes turn here, from direction 3 to 12; id, y and airflow stay as in the first
    // half, so the orientation alone makes the mains unlike.
    room_device_axes(across.directions[0], 0, &other);
    addMains({mainAt(5, -1500.0, 40.0f), other});
    place(0.5f);
    list = devices();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FLOAT_EQ(list[3].qv, 60.0f);
}

TEST_F(RoomAccessoriesTest, CeilingDevicesGetTheirAccessoryAcrossTheRoom)
{
    addMains({mainAt(5, 0.0, 40.0f, 50)});
    loc_devicetype main;
    gwarray_get(&room_.devices, 0, &main);
    room_device_axes(3, 0, &main); // category 50: axes x (0, 1, 0), z (0, 0, -1)
    loc_devicetype acc;
    // An array cannot have length 0 in standard C++, so one blank pair provides an address and the
    // count of 0 says that there are no pairs.
    const qa_propar none[1] = {};
    room_accessory_beside(&room_, &main, "ZEV-125", none, 0, &acc);
    // The expected direction is the main's x axis crossed with its z axis: (0, 1, 0) x (0, 0, -1)
    // = (-1, 0, 0).
    EXPECT_NEAR(acc.direction[0], -1.0, 1e-12);
    EXPECT_NEAR(acc.direction[1], 0.0, 1e-12);
}

TEST_F(RoomAccessoriesTest, NoAccessoryCodeAddsNothing)
{
    std::strcpy(dsg_st.code, "ABC-100");
    std::strcpy(dsg_st.params, "D=100");
    addMains({mainAt(5, 0.0, 40.0f)});
    // A start value other than 0 tells an untouched counter from one that was reset;
    // room_devices_calc does its own reset before it places anything.
    dsg_st.accessory_devices = 3;
    place(0.5f);
    EXPECT_EQ(room_.devices.count, 1);
    EXPECT_EQ(dsg_st.accessory_devices, 3) << "no accessory code: the placement changes nothing";
}

TEST_F(RoomAccessoriesTest, AddedLengthAndAddedJet)
{
    addMains({mainAt(5, 0.0, 40.0f)});
    loc_devicetype main;
    gwarray_get(&room_.devices, 0, &main);
    // main is a copy, so this and the family changes below do not reach the device in the room's
    // list.
    main.offset[2] = 10.0;
    std::strcpy(main.family, "MUW");
    loc_devicetype length;
    room_accessory_length_add(&room_, &main, 100.0f, 0.5f, &length);
    EXPECT_EQ(length.id, 6);
    EXPECT_EQ(length.category, 10);
    EXPECT_EQ(length.jet_count, 2);
    EXPECT_EQ(length.row_a, 1);
    EXPECT_EQ(length.row_b, 1);
    EXPECT_STREQ(length.code, "YUN-1200");
    ASSERT_EQ(length.pair_count, 1);
    EXPECT_STREQ(length.pairs[0].key, "L");
    EXPECT_STREQ(length.pairs[0].value, "300");
    // Only the family changes between the two calls, so it alone decides the length: 300 for MUW,
    // 150 for YUN.
    std::strcpy(main.family, "YUN");
    room_accessory_length_add(&room_, &main, 100.0f, 0.5f, &length);
    EXPECT_STREQ(length.pairs[0].value, "150");

    loc_devicetype jet;
    room_accessory_jet_add(&room_, &main, 100.0f, 0.5f, &jet);
    EXPECT_EQ(jet.category, 50);
    EXPECT_EQ(jet.jet_count, 5);
    EXPECT_STREQ(jet.family, "MEZ");
    // The jet stays at the device's height in position; its rise to the ceiling is held in offset,
    // which is checked separately.
    EXPECT_DOUBLE_EQ(jet.position[2], main.position[2]);
    // The outlet rises from the device to the ceiling: 3000 - 2700 mm (the
    // symbol's own offset is 0 without a symbol model).
    EXPECT_NEAR(jet.offset[2], 300.0, 1e-3);
    // Without the product's airflow data the split fails: no jet values.
    EXPECT_EQ(jet.supply_airflow, 0.0);
    EXPECT_EQ(jet.throw_a, 0.0f);
}
