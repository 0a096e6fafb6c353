// Write-backs of the engineering-view pictures: the operating point of the
// designed device, and the AQ-row check.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engview/pictures/engview_results.h"
#include "engview_beam_row.h"
#include "engview_test_state.h"
#include "entry/dsg_method.h"
#include "gwarray.h"
#include "room/loc_room.h"
#include "units/qa_units.h"

namespace {

using EngviewResults = engviewtest::DesignStateTest;

// Drives engview_supply_values, the accessory check and the panel area with small hand-filled
// inputs. The functions read the global dsg_st beside their arguments, so each test sets the
// fields it depends on, calls, and compares either the block's operatingpoint or the returned
// number. emptyBlock gives a zeroed block, so that a field the test does not set is zero. Tests
// that call twice change dsg_st.opcase between the calls to move from cooling to heating.
std::unique_ptr<ombr_methoddatatype> emptyBlock()
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    return block;
}

// Makes row 1 the current one instead of row 0, so that code which took the first row regardless
// of modulerow would find only zeros. The result refers into the block: a later change to it is
// seen by the next call.
dsg_devicetype& beamRow(ombr_methoddatatype* block)
{
    block->modulerow = 1;
    dsg_devicetype& row = block->beamrows[1];
    engviewtest::set_beam_row(row, 2.0f);
    return row;
}

TEST_F(EngviewResults, BeamOperatingPointInCoolingAndHeating)
{
    auto block = emptyBlock();
    std::strcpy(block->productcode, "ZXB-1800");
    // The row's airflow is that of the supply units together; the operating point holds the share
    // of one of them.
    block->layout.nsupply = 2;
    dsg_st.kind = DSG_KIND_BEAM;
    dsg_st.zunt_series = 0;
    dsg_st.flowmode = 2;
    family("WUN");
    dsg_devicetype& row = beamRow(block.get());

    dsg_st.opcase = 0;
    engview_supply_values(block.get());
    // A reference and not a copy, so the checks after the second call read the newly written
    // values.
    const dsg_operatingpointtype& op = block->operatingpoint;
    EXPECT_STREQ(op.code, "ZXB-1800");
    EXPECT_STREQ(op.dampercode, "WUN");
    EXPECT_EQ(op.airflowflag, 1);
    EXPECT_FLOAT_EQ(op.airflow, 31.0f); // floor(61 / 2 + 0.5)
    EXPECT_FLOAT_EQ(op.aqposition, 3.5f);
    EXPECT_FLOAT_EQ(op.damper, 2.0f);
    EXPECT_EQ(op.damperflag, 3);
    EXPECT_EQ(op.operatingflag, 7);
    EXPECT_EQ(op.pressureflagb, 0);
    EXPECT_EQ(op.outvalue, 2);

    // Without this reset the damper 2 and damperflag 3 of the cooling call would remain wherever
    // the heating call writes nothing, and the checks for zero below would fail.
    block->operatingpoint = dsg_operatingpointtype{};
    row.bap = -999.0f;
    dsg_st.opcase = 1;
    dsg_st.zunt_series = 1;
    engview_supply_values(block.get());
    EXPECT_FLOAT_EQ(op.airflow, 21.0f);
    EXPECT_FLOAT_EQ(op.aqposition, 2.5f);
    EXPECT_EQ(op.damperflag, 0);
    EXPECT_FLOAT_EQ(op.damper, 0.0f);
    EXPECT_EQ(op.pressureflagb, 1);
    EXPECT_FLOAT_EQ(op.pressureb, 38.0f);
}

TEST_F(EngviewResults, DiffuserBlowAngleAndPanelWithoutAir)
{
    auto block = emptyBlock();
    dsg_st.kind = DSG_KIND_DIFFUSER;
    dsg_st.opcase = 0;
    block->layout.nsupply = 0; // taken as one unit
    // A diffuser takes its point from the mixing record: 45.2 for one unit is rounded to 45, map
    // gives aqposition and mpp gives damper, with damperflag 1.
    block->mixing.mqs = 45.2f;
    block->mixing.map = 4.0f;
    block->mixing.mpp = 30.0f;
    engview_supply_values(block.get());
    EXPECT_FLOAT_EQ(block->operatingpoint.airflow, 45.0f);
    EXPECT_FLOAT_EQ(block->operatingpoint.aqposition, 4.0f);
    EXPECT_FLOAT_EQ(block->operatingpoint.damper, 30.0f);
    EXPECT_EQ(block->operatingpoint.damperflag, 1);

    auto panel = emptyBlock();
    dsg_st.kind = DSG_KIND_PANEL;
    dsg_st.panel_value = 0.04f;
    // A usable airflow is present on purpose: the point must stay untouched because of the kind,
    // not because there was nothing to copy.
    panel->mixing.mqs = 45.0f;
    const auto before = panel->operatingpoint;
    engview_supply_values(panel.get());
    // Comparing the whole record catches a write to a field that no single check would name.
    EXPECT_EQ(std::memcmp(&before, &panel->operatingpoint, sizeof before), 0);
}

// An airflow device (a kitchen hood, a damper) keeps its design in the
// displacement record: the operating point takes its airflow from there,
// so that a diagram drawn after the design shows the airflow designed.
TEST_F(EngviewResults, AirflowDeviceOperatingPointIsItsDesignedAirflow)
{
    auto block = emptyBlock();
    std::strcpy(block->productcode, "MIW/L-2000-1000-400");
    dsg_st.kind = DSG_KIND_AIRFLOW;
    family("JIZ");
    block->layout.nsupply = 1;
    block->displacement.dqs = 400.0f;
    block->displacement.dqw = 250.0f;
    // A decoy: if the airflow came from the mixing record, 45 would appear in place of 400 or 250.
    block->mixing.mqs = 45.0f;
    dsg_st.opcase = 0;
    engview_supply_values(block.get());
    EXPECT_EQ(block->operatingpoint.airflowflag, 1);
    EXPECT_FLOAT_EQ(block->operatingpoint.airflow, 400.0f);
    EXPECT_STREQ(block->operatingpoint.dampercode, "JIZ");
    // Only the case changes here, which moves the source from dqs to dqw.
    dsg_st.opcase = 1;
    engview_supply_values(block.get());
    EXPECT_FLOAT_EQ(block->operatingpoint.airflow, 250.0f);
}

// A room for one check: a main device with 40 and, for a positive flow, a second device behind it.
// main_count stays 1, which is what sets the second one apart as the accessory. The destructor
// releases the room, so each case starts with a new list.
struct RoomWithAccessory {
    loc_roomtype room;
    explicit RoomWithAccessory(float accessory_flow)
    {
        room_init(&room);
        auto device = std::make_unique<loc_devicetype>();
        std::memset(device.get(), 0, sizeof *device);
        device->qv = 40.0f;
        gwarray_append(&room.devices, device.get());
        room.main_count = 1;
        if (accessory_flow > 0.0f) {
            device->qv = accessory_flow;
            gwarray_append(&room.devices, device.get());
        }
    }
    ~RoomWithAccessory() { room_release(&room); }
};

TEST_F(EngviewResults, AccessoryAqCheckAtSevenLitresInBothUnitSystems)
{
    struct Case {
        const char* system;
        float flow;
        int16_t kind;
        int expected;
    };
    // For kind 2 the limit works on the rounded number shown: in SI 6.5 counts as 7 and passes,
    // 6.45 counts as 6 and fails. In US units 7 l/s is 14.8 cfm, shown as 15; 6.85 gives 14.51 and
    // still passes, 6.8 gives 14.41, shown as 14, and fails. Kind 1 already passes with 3 l/s.
    const Case cases[] = {
        {"SI", 0.0f, 2, 0},  {"SI", 3.0f, 1, 1},  {"SI", 7.0f, 2, 1},  {"SI", 6.5f, 2, 1},
        {"SI", 6.45f, 2, 0}, {"US", 7.0f, 2, 1},  {"US", 6.85f, 2, 1}, {"US", 6.8f, 2, 0},
    };
    for (const Case& c : cases) {
        unit_set_system(c.system);
        RoomWithAccessory r(c.flow);
        EXPECT_EQ(engview_accessory_aq_check(&r.room, c.kind), c.expected) << c.system << " " << c.flow;
    }
}

} // namespace

namespace {

TEST_F(EngviewResults, PanelAreaFromTheLengthAndWidthParameters)
{
    // The fixture does not keep the pairs, so this test puts them back itself.
    const dsg_pairstype saved = dsg_st.pairs;
    dsg_st.pairs = dsg_pairstype{};
    std::strcpy(dsg_st.pairs.pairs[0].key, "L");
    std::strcpy(dsg_st.pairs.pairs[0].value, "2400");
    std::strcpy(dsg_st.pairs.pairs[1].key, "W");
    std::strcpy(dsg_st.pairs.pairs[1].value, "600");
    dsg_st.pairs.count = 2;
    // The parameters are in millimetres and the area in square metres: 2.4 x 0.6 = 1.44.
    EXPECT_NEAR(engview_panel_area(), 1.44f, 1e-6f);
    // The W pair is still in the array but now lies beyond count, so it must not be found; without
    // a width the area is exactly 0.
    dsg_st.pairs.count = 1;
    EXPECT_EQ(engview_panel_area(), 0.0f);
    dsg_st.pairs = saved;
}

} // namespace
