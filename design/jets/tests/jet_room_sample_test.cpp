// The room simulation end to end on the sample database: the outlet data of
// a four-way ceiling diffuser read from the product tables, its jets placed,
// computed, measured and reduced to the room's throws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "entry/dsg_state.h"
#include "jet_fake_views.h"
#include "jets/jet_nozzle.h"
#include "jets/jet_room.h"
#include "services/dsg_jet_view_services.h"
#include "tavqtd_test_support.h"
#include "varbuf/qa_propar.h"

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

// The nozzle unit DIX of the sample database (category 70) through the room
// simulation: its coefficient sets read from the product tables, jet 0
// placed by the simulation itself, the path's throws in the room's results,
// equal to the path of the sets as the product table lists them.
TEST_F(JetRoomSample, NozzleUnitThrowsFromItsProductTables)
{
    jettest::DesignStateGuard guard;
    dsg_jet_views_set(nullptr);
    room_.air_temp = 24.0f;
    room_.supply_temp = 20.0f;
    loc_devicetype d = jettest::ceilingDevice(5, "DIX-500-1000", 0.0, -3900.0, 0.0, 1.0);
    std::strcpy(d.tdclass, "MEZ");
    d.category = 70;
    d.mount = 20;
    d.position[2] = 0.0;
    d.qv = 100.0f;
    qa_set_propar(d.pairs, &d.pair_count, "W", "500");
    qa_set_propar(d.pairs, &d.pair_count, "H", "1000");
    ASSERT_GE(gwarray_append(&room_.devices, &d), 0);
    ASSERT_EQ(jet_room_simulate(sampleHandle(), nullptr, &room_), 0);
    EXPECT_EQ(device(0).jets[0].done, 1) << "jet 0 placed and computed";
    jet_nozzlecoeffstype read{};
    ASSERT_EQ(jet_nozzle_coeffs(sampleHandle(), &device(0), &read), 0);
    EXPECT_EQ(read.a[0], 500);
    EXPECT_EQ(read.a[1], 1000);
    EXPECT_EQ(read.a[4], 1000);
    EXPECT_FLOAT_EQ(read.c[0], 0.015f);
    EXPECT_FLOAT_EQ(read.k[0], 0.27f);
    ASSERT_GT(room_.velocity_count, 0);

    const jet_nozzlecoeffstype listed = {{500, 1000, 0, 0, 1000},
                                         {0.015f, 0.0045f, 0.009f, 0.003f},
                                         {0.27f, 1.0f, 2.0f, 0.2f, 0.05f},
                                         {0.0f, 0.0f}};
    const jet_nozzleinputtype input{24.0, 20.0, 100.0};
    gwarray points;
    gwarray_init(&points, sizeof(jet_nozzlepointtype));
    ASSERT_EQ(jet_path_calc("DIX-500-1000", &input, &listed, 0.2, &points), 0);
    loc_roomtype expected;
    room_init(&expected);
    jet_velocity_points(&expected, &points, 0.2);
    gwarray_release(&points);
    EXPECT_GT(room_.result[0], 0.0f);
    EXPECT_FLOAT_EQ(room_.result[0], static_cast<float>(jet_value_at(&expected, 0.2)));
    EXPECT_FLOAT_EQ(room_.result[1], static_cast<float>(jet_value_at(&expected, 0.25)));
    room_release(&expected);
}
