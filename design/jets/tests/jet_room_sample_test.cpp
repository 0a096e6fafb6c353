// The room simulation end to end on the sample database: the outlet data of
// a four-way ceiling diffuser read from the product tables, its jets placed,
// computed, measured and reduced to the room's throws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "entry/dsg_state.h"
#include "jet_fake_views.h"
#include "jets/jet_room.h"
#include "tavqtd_test_support.h"

namespace {

class JetRoomSample : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        jettest::views() = {};
        jet_room_set_outlet_reader(nullptr);
        jettest::boxRoom(&room_, 8.0f, 8.0f, 3.0f);
    }
    void TearDown() override { room_release(&room_); }
    loc_devicetype& device(int k) { return static_cast<loc_devicetype*>(room_.devices.items)[k]; }

    // The diffuser in the middle of the ceiling with its four jets, the
    // room's results after the simulation.
    void simulate(float qv, float supply)
    {
        room_.supply_temp = supply;
        loc_devicetype d = jettest::ceilingDevice(5, "MIJ/S-125-600(R4)", 0.0, 0.0, 1.0, 0.0, 4);
        std::strcpy(d.tdclass, "MEZ");
        d.qv = qv;
        d.install_mm = 2800.0f;
        d.attach_mm = 2000.0f;
        ASSERT_GE(gwarray_append(&room_.devices, &d), 0);
        ASSERT_EQ(jet_room_simulate(sampleHandle(), nullptr, &room_), 0);
    }

    jettest::DesignStateGuard state_;
    loc_roomtype room_;
};

} // namespace

TEST_F(JetRoomSample, DiffuserJetsAreComputedFromTheProductTables)
{
    simulate(20.0f, 18.0f);
    EXPECT_EQ(device(0).jet_kind, 1) << "circular jets of the outlet data";
    const jet_type& jet = device(0).jets[0];
    EXPECT_EQ(jet.done, 1);
    EXPECT_NEAR(jet.reach, 4.0f, 0.5f);
    EXPECT_TRUE(std::isfinite(jet.v_zone) && jet.v_zone >= 0.0f);
    EXPECT_GT(room_.result[0], 0.5f) << "a throw to the design velocity";
    EXPECT_LT(room_.result[0], 4.0f + 3.0f) << "along the ceiling and down the end wall at most";
    EXPECT_GT(room_.result[1], 0.0f);
    EXPECT_LE(room_.result[1], room_.result[0]) << "0.25 m/s is reached before 0.2 m/s";
    for (float r : room_.result)
        EXPECT_TRUE(std::isfinite(r));
}

TEST_F(JetRoomSample, MoreAirThrowsFurther)
{
    simulate(3.0f, 24.0f);
    const float small = room_.result[0];
    room_release(&room_);
    jettest::boxRoom(&room_, 8.0f, 8.0f, 3.0f);
    simulate(6.0f, 24.0f);
    EXPECT_GT(small, 0.0f);
    EXPECT_GT(room_.result[0], small);
    EXPECT_LT(room_.result[0], 4.0f) << "the larger throw still ends inside the room";
}

TEST_F(JetRoomSample, ProductWithoutOutletDataComputesNoJet)
{
    room_.supply_temp = 18.0f;
    loc_devicetype d = jettest::ceilingDevice(5, "QUM-200", 0.0, 0.0, 1.0, 0.0, 1);
    std::strcpy(d.tdclass, "QEW");
    ASSERT_GE(gwarray_append(&room_.devices, &d), 0);
    ASSERT_EQ(jet_room_simulate(sampleHandle(), nullptr, &room_), 0);
    EXPECT_EQ(device(0).jets[0].done, 0);
    EXPECT_EQ(room_.result[0], 0.0f);
}
