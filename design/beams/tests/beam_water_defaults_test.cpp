// Default water values of a coil and the outlet range of a design row: on
// the sample beam JEN, and on table products whose defaults lie outside
// their limits or whose coil cannot be calculated.
#include <math.h>

#include <memory>

#include "beams/beam_water_defaults.h"
#include "capacity/dsg_capservice.h"
#include "capacity/dsg_design_values.h"
#include "capacity/tests/capacity_sample_fixture.h"

namespace {

// Two devices; the stored offsets of mode 2 (1 K cooling, 0.5 K heating).
std::unique_ptr<ombr_methoddatatype> waterBlock()
{
    auto block = capacitySampleBlock();
    block->layout.nsupply = 2;
    dsg_roomdatatype& r = block->room;
    r.rcs = 2;
    r.rcw = 2;
    r.rdw = 0.5f;
    dsg_devicetype& d = block->beamrows[0];
    d.bcs = 1;
    d.bq1 = 30.0f;
    d.bt1 = 16.0f;
    d.bd1 = d.bd2 = 80.0f;
    d.bd5 = d.bd6 = 80.0f;
    d.bil = d.bir = 50;
    d.mja = DSG_VALUES_UNSET;
    d.bcw = 1;
    d.bq5 = 30.0f;
    d.bt5 = 30.0f;
    return block;
}

// The outlet of the row's devices at a total mass flow, with the room's
// conditions of the case (the stored offset of mode 2).
double outletAt(const dsg_valuestype& values, int16_t opcase, const ombr_methoddatatype& block, double total)
{
    dsg_valuestype v = values;
    v.massflow_given = 1;
    v.massflow = static_cast<float>(total);
    const dsg_roomdatatype& r = block.room;
    const bool cooling = opcase == 0;
    const double t = cooling ? r.rts : r.rtw;
    dsg_capacitytype c = {};
    EXPECT_EQ(beam_capacity_calc(opcase, &v, &block.layout, t, t + (cooling ? r.rds : r.rdw),
                                 cooling ? r.rrs : r.rrw, r.rle, r.rwi, r.rhe, &c),
              0);
    return c.t_water_out[1];
}

} // namespace

TEST_F(CapacitySample, RowOutletRangeBetweenTheFlowLimits)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    auto block = waterBlock();
    values.inlet = 14.0f;
    values.qv1 = 60.0f;
    float o1 = 0.0f, o2 = 0.0f;
    beam_row_capacity_rounded(&block->room, &values, 0, &block->layout, 0.02f, 0.2f, &o1, &o2);
    // Two devices: the most water gives the lowest outlet, rounded up; the
    // least the highest, rounded down.
    const double low = outletAt(values, 0, *block, 2 * 0.2), high = outletAt(values, 0, *block, 2 * 0.02);
    ASSERT_LT(low, high);
    EXPECT_FLOAT_EQ(o1, static_cast<float>(ceil(10.0 * low) / 10.0));
    EXPECT_FLOAT_EQ(o2, static_cast<float>(floor(10.0 * high) / 10.0));
    EXPECT_GE(o1, low);
    EXPECT_LE(o2, high);
    // Heating turns it round: the least water gives the lowest outlet.
    values.inlet = 45.0f;
    values.supply1 = 30.0f;
    beam_row_capacity_rounded(&block->room, &values, 1, &block->layout, 0.01f, 0.04f, &o1, &o2);
    const double hlow = outletAt(values, 1, *block, 2 * 0.01), hhigh = outletAt(values, 1, *block, 2 * 0.04);
    ASSERT_LT(hlow, hhigh);
    EXPECT_FLOAT_EQ(o1, static_cast<float>(ceil(10.0 * hlow) / 10.0));
    EXPECT_FLOAT_EQ(o2, static_cast<float>(floor(10.0 * hhigh) / 10.0));
}

TEST_F(CapacitySample, RowOutletRangeWhenTheCalculationFails)
{
    product("XXX/NONE", "", 2250);
    auto block = waterBlock();
    values.inlet = 14.0f;
    float o1 = 0.0f, o2 = 0.0f;
    beam_row_capacity_rounded(&block->room, &values, 0, &block->layout, 0.02f, 0.2f, &o1, &o2);
    EXPECT_FLOAT_EQ(o1, 14.0f);
    EXPECT_FLOAT_EQ(o2, 50.0f);
    values.inlet = 45.0f;
    beam_row_capacity_rounded(&block->room, &values, 1, &block->layout, 0.01f, 0.04f, &o1, &o2);
    EXPECT_FLOAT_EQ(o1, 10.0f);
    EXPECT_FLOAT_EQ(o2, 45.0f);
}

TEST_F(CapacitySample, WaterDefaultsOfTheSampleBeam)
{
    // JEN: 1318 14, 1336 0.05 kg/s, 1319 17 in cooling; 1320 40, 1337 0.02,
    // 1321 35 in heating; two devices in the row.
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    auto block = waterBlock();
    int16_t user = -1;
    float inlet = 0.0f, outlet = 0.0f, flow = 0.0f;
    ASSERT_EQ(dsg_water_defaults("JEN/A-125-2400", "NEJ", block.get(), 0, &user, &inlet, &outlet, &flow), 0);
    EXPECT_EQ(user, 1);
    EXPECT_FLOAT_EQ(inlet, 14.0f);
    EXPECT_NEAR(flow, 2 * 0.05f, 1e-6);
    // The range is that of the row's own design values at the default inlet.
    auto copy = waterBlock();
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, copy.get(), 0), 0);
    v.inlet = 14.0f;
    float o1 = 0.0f, o2 = 0.0f;
    beam_row_capacity_rounded(&block->room, &v, 0, &block->layout, 0.02f, 0.2f, &o1, &o2);
    const bool inside = 17.0f >= o1 - 0.05f && 17.0f <= o2 + 0.05f;
    EXPECT_FLOAT_EQ(outlet, inside ? 17.0f : o1) << o1 << " " << o2;
    ASSERT_EQ(dsg_water_defaults("JEN/A-125-2400", "NEJ", block.get(), 1, &user, &inlet, &outlet, &flow), 0);
    EXPECT_EQ(user, 1);
    EXPECT_FLOAT_EQ(inlet, 40.0f);
    EXPECT_NEAR(flow, 2 * 0.02f, 1e-6);
    EXPECT_LE(outlet, inlet);
    // The block itself is not touched by the build of its copy.
    EXPECT_EQ(block->beamrows[0].mja, DSG_VALUES_UNSET);
    EXPECT_EQ(dsg_water_defaults(nullptr, "NEJ", block.get(), 0, &user, &inlet, &outlet, &flow), -1);
    EXPECT_EQ(dsg_water_defaults("JEN/A-125-2400", "NEJ", nullptr, 0, &user, &inlet, &outlet, &flow), -1);
}

namespace {

// WDA: a default flow beyond its limits and an inlet below them. WDB: no
// defaults and no coil data. WDC: an outlet default below the inlet.
const char kWaterDefaults[] = R"([NEJ WDA-*]
3613 = {0.02, 0.1, 15.0, 18.0}
1318 = 12.0
1336 = 0.5
1319 = 17.0
[NEJ WDB-*]
3613 = {0.03, 0.1, 15.0, 18.0}
3629 = {0.01, 0.04, 30.0, 55.0, 0, 0}
[NEJ WDC-*]
3613 = {0.03, 0.1, 12.0, 18.0}
1318 = 16.0
1319 = 14.0
)";

class WaterDefaults : public qtdtest::TableTest<kWaterDefaults> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kWaterDefaults>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        dsg_st.kind = DSG_KIND_BEAM;
        strcpy(dsg_st.tdclass, "NEJ");
        dsg_st.beam_coil_len = 1200;
        dsg_tdcache_clear();
        block_ = waterBlock();
    }
    void TearDown() override
    {
        dsg_tdcache_clear();
        dsg_state_release(&dsg_st);
    }
    int run(const char* code, int16_t opcase)
    {
        strcpy(dsg_st.code, code);
        return dsg_water_defaults(code, "NEJ", block_.get(), opcase, &user_, &inlet_, &outlet_, &flow_);
    }
    std::unique_ptr<ombr_methoddatatype> block_;
    int16_t user_ = -1;
    float inlet_ = 0.0f, outlet_ = 0.0f, flow_ = 0.0f;
};

} // namespace

TEST_F(WaterDefaults, ClampedToTheLimitsKeepingTheUserFlowFlag)
{
    ASSERT_EQ(run("WDA-1", 0), 0);
    EXPECT_EQ(user_, 1) << "the product record gave the flow";
    EXPECT_NEAR(flow_, 2 * 0.02f, 1e-6) << "0.5 lies beyond 0.1: the minimum";
    EXPECT_FLOAT_EQ(inlet_, 15.0f) << "12 lies below 15: the minimum";
    // No coil to calculate: the range is [inlet, 50], which holds 17.
    EXPECT_FLOAT_EQ(outlet_, 17.0f);
}

TEST_F(WaterDefaults, BuiltInDefaultsWithoutAttributes)
{
    ASSERT_EQ(run("WDB-1", 0), 0);
    EXPECT_EQ(user_, 0);
    EXPECT_NEAR(flow_, 2 * 0.03f, 1e-6);
    EXPECT_FLOAT_EQ(inlet_, 15.0f) << "14.5 lies below 15 - 0.05";
    EXPECT_FLOAT_EQ(outlet_, 15.5f);
    ASSERT_EQ(run("WDB-1", 1), 0);
    EXPECT_EQ(user_, 0);
    EXPECT_NEAR(flow_, 2 * 0.01f, 1e-6);
    EXPECT_FLOAT_EQ(inlet_, 40.0f);
    EXPECT_FLOAT_EQ(outlet_, 35.0f) << "within [10, 40]";
}

TEST_F(WaterDefaults, CoolingOutletBelowTheInletTakesTheRangeStart)
{
    ASSERT_EQ(run("WDC-1", 0), 0);
    EXPECT_FLOAT_EQ(inlet_, 16.0f);
    EXPECT_FLOAT_EQ(outlet_, 16.0f) << "14 is below the inlet: the range start, the inlet itself";
}
