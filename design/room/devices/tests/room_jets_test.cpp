// From the layout to the jet: a corner nozzle unit placed by the layout,
// its jet placed in the room, its path into the room's velocity table and
// its fan into the drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dialogs/dsg_dlgcore.h"
#include "drawing/control/qd_instance.h"
#include "drawing/objects/qd_obj_find.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "jets/jet_fan.h"
#include "jets/jet_nozzle.h"
#include "jets/jet_room.h"
#include "room/devices/room_devices.h"

// Follows one nozzle unit through the whole chain: room values, placement by the layout, the jet's
// start and place in the room, then the simulation that fills the velocity table and draws the
// fan. The order is fixed, because the later steps work on the room and device the earlier ones
// filled. The global design state and the layout inputs are changed for the run, so both are
// copied at the start and put back at the end.
TEST(RoomJets, ACornerNozzleUnitFromTheLayoutToItsFan)
{
    auto saved = std::make_unique<dsg_statetype>();
    std::memcpy(saved.get(), &dsg_st, sizeof dsg_st);
    const dsg_layoutinputstype inputs = dsg_layoutinputs;
    dsg_st.kind = DSG_KIND_DIFFUSER;
    dsg_st.category = 70;
    dsg_st.searchcode_state = 1;
    dsg_st.accessory_code[0] = 0;
    std::strcpy(dsg_st.code, "NOZ-1");
    dsg_st.params[0] = 0;
    dsg_st.pairs = dsg_pairstype{};
    dsg_layoutinputs.panel_layout_kind = 3; // corner units

    dsg_roomdatatype data{};
    data.rle = 6.0f;
    data.rwi = 4.0f;
    data.rhe = 3.0f;
    data.rhz = 1.8f;
    data.rdz = 0.5f;
    data.rts = 24.0f;
    data.rrs = 50.0f;
    dsg_valuestype values{};
    values.qv1 = 60.0f;
    values.supply1 = 16.0f;
    values.aq_split = -1.0f;
    dsg_layouttype layout{};
    layout.iln = 401; // one unit in the corner (L, 0) blowing at 7 o'clock
    layout.inc = layout.inr = 1;
    layout.nsupply = 1;

    loc_roomtype room;
    room_init(&room);
    room_device_aq_calc(&room, 70, 0, &data, &values);
    ASSERT_EQ(room_devices_calc(&room, &layout, &values, &data, nullptr, "", room.air_temp, room.ceiling_temp, 0),
              0);
    ASSERT_EQ(room.devices.count, 1);
    loc_devicetype device;
    gwarray_get(&room.devices, 0, &device);
    // The corner (6, 0) of the plan lies at 0 - 4 / 2 = -2 m across the width and 6 - 6 / 2 = 3 m
    // along the length.
    EXPECT_DOUBLE_EQ(device.position[0], -2000.0);
    EXPECT_DOUBLE_EQ(device.position[1], 3000.0);
    EXPECT_EQ(device.mount, 20);
    EXPECT_FLOAT_EQ(device.qv, 60.0f);

    ASSERT_EQ(jet_start_point(&device, 0, 0.0, device.jets[0].start, device.jets[0].dir, 0, nullptr, nullptr), 0);
    ASSERT_EQ(jet_room_place(&room, &device, 0, &room.devices), 0);
    // The first nozzle case of the path fixture: attached from 200 mm.
    const jet_nozzlecoeffstype coeffs = {{200, 285, 0, 0, 3000},
                                         {0.015f, 0.0045f, 0.009f, 0.003f},
                                         {0.27f, 1.0f, 2.0f, 0.2f, 0.05f},
                                         {0.0f, 0.0f}};
    qd_handle_type* qd = qd_create_without_wnd(0, 0, 1500, 1700);
    ASSERT_NE(qd, nullptr);
    ASSERT_EQ(jet_device_simulate(qd, &room, &device, &coeffs, 0.2), 0);
    EXPECT_GE(room.velocity_count, 3) << "0, 0.2, 0.25, 0.3 m/s as far as the jet reaches them";
    EXPECT_GT(jet_value_at(&room, 0.2), 0.0);
    // The object number holds 6 in its upper 16 bits and the device number in the lower ones: 6 *
    // 65536 + 5 = 393221.
    qd_object* fan = qd_object_at_id(qd, 6 * 65536 + 5, nullptr, nullptr);
    ASSERT_NE(fan, nullptr) << "the fan of device 5";
    EXPECT_EQ(fan->flags, 126);
    EXPECT_GT(fan->model.count, 10);
    // Reads the record again, because the local device is a copy and the check is meant for the
    // one in the room's list.
    gwarray_get(&room.devices, 0, &device);
    EXPECT_EQ(device.jets[0].done, 1);

    qd_release(qd);
    room_release(&room);
    dsg_layoutinputs = inputs;
    std::memcpy(&dsg_st, saved.get(), sizeof dsg_st);
}
