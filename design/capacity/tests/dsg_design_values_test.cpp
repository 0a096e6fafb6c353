// Design values: build and write-back round trips of call blocks (a beam
// row, a diffuser and a panel row), the accessory state and the mode rules,
// and the VOJ attribute cache keyed by code and parameter text.
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "beams/qpbe_airflow.h"
#include "capacity/dsg_design_values.h"
#include "capacity_sample_fixture.h"
#include "designdata/qa_designdata.h"
#include "finder/qpca_finder.h"
#include "prepare/dsg_defaults.h"
#include "readers/dsg_searchcode.h"
#include "readers/dsg_tdcache.h"
#include "records/qpca_flowdata.h"

namespace {

std::unique_ptr<ombr_methoddatatype> newBlock()
{
    return capacitySampleBlock();
}

// A beam row with the water given as mass flow in its cooling part.
void coolingRow(dsg_devicetype& d)
{
    d.bcs = 1;
    d.bq1 = 30.0f;
    d.bt1 = 16.0f;
    d.bt2 = 14.0f;
    d.bq2 = 0.05f;
    d.bd1 = 80.0f;
    d.bd2 = 95.0f;
    d.bil = 50;
    d.bir = 50;
    d.bc1 = 7;
    d.bsw = 1;
    d.bub = 1;
    d.mjaflag = 0;
    d.mja = DSG_VALUES_UNSET;
}

} // namespace

TEST_F(CapacitySample, BeamRowRoundTrip)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    auto block = newBlock();
    dsg_devicetype& d = block->beamrows[0];
    coolingRow(d);
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.massflow_given, 1);
    EXPECT_EQ(v.qv1, 30.0f);
    EXPECT_EQ(v.supply1, 16.0f);
    EXPECT_EQ(v.inlet, 14.0f);
    EXPECT_EQ(v.massflow, 0.05f);
    EXPECT_EQ(v.chamber1, 80.0f);
    EXPECT_EQ(v.device_byte, 1);
    EXPECT_EQ(v.qez_sides, 2);
    EXPECT_EQ(v.qez1, 50);
    EXPECT_EQ(v.mode2, 255);     // no second chamber
    EXPECT_EQ(v.boost, 1);
    EXPECT_EQ(v.inner_pos, DSG_VALUES_UNSET);
    const dsg_devicetype before = d;
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    // Inputs as they were.
    EXPECT_EQ(+d.bq1, +before.bq1);
    EXPECT_EQ(+d.bt1, +before.bt1);
    EXPECT_EQ(+d.bt2, +before.bt2);
    EXPECT_NEAR(+d.bq2, +before.bq2, 1e-7);
    // In mode 0 the measuring and the total pressure are results of the
    // airflow's operating point.
    EXPECT_GT(+d.bd1, 0.0f);
    EXPECT_GT(+d.bd2, +d.bd1);
    EXPECT_EQ(+d.bil, +before.bil);
    EXPECT_EQ(+d.bir, +before.bir);
    EXPECT_EQ(+d.bc1, +before.bc1);
    EXPECT_EQ(+d.bsw, +before.bsw);
    EXPECT_EQ(+d.bcs, +before.bcs);
    // Results: capacities of the normal group, the outlet water.
    EXPECT_GT(+d.bp1, 0.0f);
    EXPECT_GT(+d.bp2, 0.0f);
    EXPECT_GT(+d.bt3, +d.bt2);
    EXPECT_NEAR(+d.bp2, 4187.0 * +d.bq2 * (+d.bt3 - +d.bt2), 0.01);
    EXPECT_EQ(+d.coolflag1, 1);
    // A second build reads back what was stored.
    dsg_valuestype again;
    ASSERT_EQ(dsg_design_values_build(&again, block.get(), 0), 0);
    EXPECT_EQ(again.qv1, v.qv1);
    EXPECT_EQ(again.massflow_given, v.massflow_given);
    EXPECT_EQ(again.qez1, v.qez1);
    EXPECT_EQ(again.chamber1, +d.bd1);
    // Once the pressures are those of the airflow (the capacity above used
    // the given 80 Pa), a build and a store leave the row as it is.
    ASSERT_EQ(dsg_design_values_store(block.get(), &again, 0), 0);
    const dsg_devicetype settled = d;
    ASSERT_EQ(dsg_design_values_build(&again, block.get(), 0), 0);
    ASSERT_EQ(dsg_design_values_store(block.get(), &again, 0), 0);
    EXPECT_EQ(memcmp(&settled, &d, sizeof d), 0);
}

// The design stores its boost setting in its own field and leaves the
// row's beam group number (BNB) as it was: a single beam stays outside any
// group, a group's module keeps its number.
// The device byte is the row's lock of the cooling and heating airflows
// (BSW), which the engineer view's lock and unlock set: the design reads it
// and stores it back there, and leaves the minimum airflow's flag (BC1) as
// the row has it.
TEST_F(CapacitySample, DeviceByteIsTheRowsAirflowLock)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    const struct {
        uint8_t bsw;
        uint8_t bc1;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "BSW " << +c.bsw << " BC1 " << +c.bc1);
        auto block = newBlock();
        dsg_devicetype& d = block->beamrows[0];
        coolingRow(d);
        d.bsw = c.bsw;
        d.bc1 = c.bc1;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        EXPECT_EQ(v.device_byte, c.bsw);
        v.device_byte = static_cast<uint8_t>(c.bsw ? 0 : 1);  // the dialog's check box turned
        ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
        EXPECT_EQ(+d.bsw, c.bsw ? 0 : 1);
        EXPECT_EQ(+d.bc1, +c.bc1);
    }
}

TEST_F(CapacitySample, BeamRowKeepsItsGroupNumber)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    for (const int16_t number : {int16_t{0}, int16_t{3}}) {
        SCOPED_TRACE(number);
        auto block = newBlock();
        dsg_devicetype& d = block->beamrows[0];
        coolingRow(d);
        d.bnb = number;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
        EXPECT_EQ(d.bnb, number);
        EXPECT_EQ(d.bub, v.boost);
    }
}

// A beam with turnable slots (the sample JEN/W: -20 to 40 degrees, 10 in
// its outlet data) designs at the angle its row stores when that lies in
// the range, else at the product's own; the build leaves the row's angle as
// it was, and the store keeps the design's angle in the row. A beam without
// the range has no angle, and its row gets none.
TEST_F(CapacitySample, BlowAngleOfTheRowOrOfTheProduct)
{
    const struct {
        const char* name;
        int16_t flag;
        float stored;
        float designed;
    } cases[] = {
        {"no angle stored", 0, 0.0f, 10.0f},
        {"stored in the range", 3, 25.0f, 25.0f},
        {"stored outside the range", 3, 55.0f, 10.0f},
    };
    product("JEN/W-125-2400", "S=W|D=125|L=2400", 2250);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = newBlock();
        dsg_devicetype& d = block->beamrows[0];
        coolingRow(d);
        d.bbaflag = c.flag;
        d.bba = c.stored;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        EXPECT_EQ(v.blow, c.designed);
        EXPECT_EQ(v.blow_min, -20.0f);
        EXPECT_EQ(v.blow_max, 40.0f);
        EXPECT_EQ(+d.bbaflag, c.flag);
        EXPECT_EQ(+d.bba, c.stored);
        v.blow = -12.5f;
        ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
        EXPECT_EQ(+d.bbaflag, 3);
        EXPECT_EQ(+d.bba, -12.5f);
    }
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    auto block = newBlock();
    dsg_devicetype& d = block->beamrows[0];
    coolingRow(d);
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.blow, DSG_VALUES_UNSET);
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(+d.bbaflag, 0);
}

TEST_F(CapacitySample, DiffuserRoundTrip)
{
    dsg_st.kind = DSG_KIND_DIFFUSER;
    strcpy(dsg_st.tdclass, "WOM");
    strcpy(dsg_st.code, "NONE-1");
    auto block = newBlock();
    dsg_mixingdatatype& m = block->mixing;
    m.mas = 0;
    m.mqs = 55.0f;
    m.mts = 17.0f;
    m.md1 = 33.0f;
    m.mqw = 40.0f;
    m.mtw = 28.0f;
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.qv1, 55.0f);
    EXPECT_EQ(v.supply1, 17.0f);
    EXPECT_EQ(v.chamber1, 33.0f);
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 1), 0);
    EXPECT_EQ(v.qv1, 40.0f);
    EXPECT_EQ(v.supply1, 28.0f);
    const dsg_mixingdatatype before = m;
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 1), 0);
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(memcmp(&before, &m, sizeof m), 0);
}

// A diffuser with outlet data (the sample MIJ): the search-code record is
// read, so the build takes the stored outer and inner positions of the
// packed device record, whose fields lie at odd addresses.
TEST_F(CapacitySample, DiffuserWithOutletDataTakesItsStoredPositions)
{
    // The module's search-code record is shared: empty again at the end.
    struct ClearedAfter {
        ~ClearedAfter() { memset(&dsg_searchcode, 0, sizeof dsg_searchcode); }
    } cleared;
    dsg_st.kind = DSG_KIND_DIFFUSER;
    strcpy(dsg_st.tdclass, "MEZ");
    product("MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 0);
    ASSERT_EQ(dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, &dsg_searchcode), 0);
    ASSERT_NE(dsg_searchcode.code[0], 0);
    auto block = newBlock();
    dsg_mixingdatatype& m = block->mixing;
    ASSERT_NE(reinterpret_cast<uintptr_t>(&m.mja) % alignof(float), 0u) << "the case this test is about";
    // The outer position is held in the product's adjustment range; one not
    // stored becomes its maximum.
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(dsg_outer_adj_limits(dsg_st.code, dsg_st.tdclass, dsg_st.params, &lo, &hi), 0);
    ASSERT_LT(lo, 35.0f);
    ASSERT_GT(hi, 35.0f);
    const struct {
        int16_t flag;
        float outer, inner;
    } cases[] = {{3, 35.0f, 20.0f}, {0, hi, DSG_VALUES_UNSET}};
    for (const auto& c : cases) {
        m.mjaflag = m.mppflag = c.flag;
        m.mja = 35.0f;
        m.mpp = 20.0f;
        m.mqs = 60.0f;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        EXPECT_EQ(v.outer_pos, c.outer) << c.flag;
        EXPECT_EQ(v.inner_pos, c.inner) << c.flag;
        EXPECT_EQ(v.qv1, 60.0f);
    }
}

// A diffuser's settings follow its dampers: MIK's one damper in the neck
// is its adjustment, kept within the damper table's positions 20 ... 100,
// and it has no second setting, whatever its row stored for one; MIZ's two
// dampers give both, the second within the inner positions 0 ... 100.
TEST_F(CapacitySample, DiffuserHasASecondSettingOnlyForASecondDamper)
{
    struct ClearedAfter {
        ~ClearedAfter() { memset(&dsg_searchcode, 0, sizeof dsg_searchcode); }
    } cleared;
    const struct {
        const char* code;
        int16_t twodampers;
        float outer_max, damper_min, damper_max;
    } cases[] = {{"MIK-200", 0, 100.0f, DSG_VALUES_UNSET, DSG_VALUES_UNSET}, {"MIZ-125", 1, 100.0f, 0.0f, 100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        dsg_st.kind = DSG_KIND_DIFFUSER;
        strcpy(dsg_st.tdclass, "MEZ");
        product(c.code, "", 0);
        dsg_st.twodampers = c.twodampers;
        clearCaches();
        ASSERT_EQ(dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, &dsg_searchcode), 0);
        auto block = newBlock();
        dsg_mixingdatatype& m = block->mixing;
        m.mjaflag = m.mapflag = 3;
        m.mja = 70.0f;
        m.map = 60.0f;
        m.mqs = 40.0f;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        EXPECT_EQ(v.outer_pos, 70.0f);
        EXPECT_EQ(v.outer_max, c.outer_max);
        if (c.twodampers) {
            EXPECT_EQ(v.damper_pos, 60.0f);
            EXPECT_EQ(v.damper_min, c.damper_min);
            EXPECT_EQ(v.damper_max, c.damper_max);
        } else {
            EXPECT_EQ(v.damper_pos, DSG_VALUES_UNSET);
        }
    }
}

TEST_F(CapacitySample, PanelWithoutAirflowValue)
{
    dsg_st.kind = DSG_KIND_PANEL;
    product("MUQ/S-600-2400", "S=S|W=600|L=2400", 0);
    dsg_st.panel_value = 0.0f;
    auto block = newBlock();
    dsg_panelrowtype& row = block->panelrows[0];
    row.pcs = 1;
    row.pas = 3;
    row.pat = 1;
    row.pt2 = 15.0f;
    row.pq2 = 0.03f;
    row.pq1 = 20.0f;
    row.pwp = 2;
    strcpy(row.pws, "2-2");
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.mode1, 255);
    EXPECT_EQ(v.mode2, 255);
    EXPECT_EQ(v.qv1, 0.0f);            // airflows only with a panel airflow value
    EXPECT_EQ(v.inlet, 15.0f);
    EXPECT_EQ(v.panel_connection, 2);
    EXPECT_STREQ(v.section_text, "2-2");
    EXPECT_EQ(v.panel_by_range, 1);
    EXPECT_EQ(v.damper_pos, DSG_VALUES_UNSET);
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(+row.coolflag1, 1);
    EXPECT_EQ(+row.coolflag2, 1) << "the water part of a panel without air is designed too";
    EXPECT_EQ(+row.pcs, 1);
    EXPECT_EQ(+row.pt2, 15.0f);
    EXPECT_STREQ(+row.pws, "2-2");
    EXPECT_STREQ(+row.coolcode, "MUQ/S-600-2400");
}

// The water a user accepted for a panel without air (dialog 209) is the
// row's design: the store marks the water part valid, the design-data text
// the product view and the row keep carries it, and the water defaults of
// the next call leave it as it was, in either water mode.
TEST_F(CapacitySample, PanelWithoutAirKeepsTheAcceptedWater)
{
    dsg_st.kind = DSG_KIND_PANEL;
    product("ZOK-600-2400", "W=600|L=2400|TY=ST", 0);
    dsg_st.panel_value = 0.0f;
    for (uint8_t given : {0, 1}) {
        auto block = newBlock();
        strcpy(block->productcode, dsg_st.code);
        strcpy(block->layout.code, dsg_st.code);
        block->room.status = 1;
        block->panelrows[0].pqd = 1;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        v.massflow_given = given;
        v.inlet = 14.0f;
        v.outlet = 16.0f;
        v.massflow = 0.043f;
        ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
        const dsg_panelrowtype stored = block->panelrows[0];
        ASSERT_GT(+stored.pq2, 0.0f) << +given;

        std::vector<char> text(20000);
        ASSERT_EQ(qa_varbuf_write_designdata(block.get(), text.data(), static_cast<int32_t>(text.size())), 0);
        auto again = newBlock();
        strcpy(again->productcode, dsg_st.code);
        ASSERT_EQ(qa_varbuf_read_designdata(again.get(), text.data()), 1) << text.data();
        dsg_panel_water_cooling_defaults(again.get());
        const dsg_panelrowtype& kept = again->panelrows[0];
        EXPECT_GT(+kept.coolflag2, 0) << +given;
        EXPECT_FLOAT_EQ(+kept.pt2, 14.0f) << +given;
        EXPECT_NEAR(+kept.pt3, +stored.pt3, 0.005f) << +given;
        EXPECT_NEAR(+kept.pq2, +stored.pq2, 0.0005f) << +given;
        if (!given)
            EXPECT_FLOAT_EQ(+kept.pt3, 16.0f);
        else
            EXPECT_NEAR(+kept.pq2, 0.043f, 0.0005f);
        ASSERT_EQ(dsg_design_values_build(&v, again.get(), 0), 0);
        EXPECT_EQ(v.massflow_given, given);
        EXPECT_FLOAT_EQ(v.inlet, 14.0f) << +given;
    }
}

TEST_F(CapacitySample, BeamWithoutQezData)
{
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200", 2100);
    auto block = newBlock();
    coolingRow(block->beamrows[0]);
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.qez1, 0);
    EXPECT_EQ(v.qez2, 0);
    // The store leaves the row's settings alone.
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(+block->beamrows[0].bil, 50);
}

TEST_F(CapacitySample, ZuntPelmoModes)
{
    product("QIK/A-2400", "S=A|P=A|LD=L1N|L=2400|D=1200", 2100);
    auto block = newBlock();
    dsg_devicetype& d = block->beamrows[0];
    coolingRow(d);
    const struct {
        int8_t mode;
        uint8_t expected;
    } cases[] = {{5, 0}, {3, 8}, {8, 8}, {0, 0}, {1, 0}};
    for (const auto& c : cases) {
        d.bas = c.mode;
        d.bat = 2;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        EXPECT_EQ(v.mode1, c.expected) << int(c.mode);
        EXPECT_EQ(v.mode2, c.expected) << int(c.mode);
    }
}

TEST_F(CapacitySample, OuterPositionFromTheFlowData)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 2250);
    qpca_flowdatatype fd;
    ASSERT_EQ(qpca_find_flowdata(dsg_st.dbh, "MEZ", "AQ/JEN/A-125-2400", nullptr, dsg_st.params, nullptr, 1, 0, &fd),
              0);
    ASSERT_GT(+fd.ndamper, 0);
    auto block = newBlock();
    dsg_devicetype& d = block->beamrows[0];
    coolingRow(d);
    d.mjaflag = 3;
    d.mja = DSG_VALUES_UNSET;
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    const float last = fd.dampertable[fd.ndamper - 1][0];
    EXPECT_EQ(v.outer_pos, last);
    EXPECT_EQ(+d.mja, last);
    EXPECT_EQ(+d.mjaflag, 3);
    EXPECT_EQ(v.outer_min, +fd.dampertable[0][0]);
    // A stored position inside the range stays.
    d.mja = fd.dampertable[0][0];
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.outer_pos, +fd.dampertable[0][0]);
    // Without flow data the row's flag is cleared.
    product("QOK/A-125-2400", "S=A|D=125|L=2400", 2250);
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(+d.mjaflag, 0);
}

TEST_F(CapacitySample, CurrentDeviceOutsideTheRows)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    auto block = newBlock();
    coolingRow(block->beamrows[0]);
    std::vector<unsigned char> before(sizeof *block);
    for (int16_t row : {int16_t(-1), int16_t(OMBR_BEAM_ROWS), int16_t(300)}) {
        block->modulerow = row;
        memcpy(before.data(), block.get(), before.size());
        dsg_valuestype v;
        EXPECT_EQ(dsg_design_values_build(&v, block.get(), 0), -1);
        EXPECT_EQ(dsg_design_values_store(block.get(), &v, 0), -1);
        EXPECT_EQ(memcmp(before.data(), block.get(), before.size()), 0) << row;
    }
    dsg_st.kind = DSG_KIND_PANEL;
    block->modulerow = OMBR_PANEL_ROWS;
    dsg_valuestype v;
    EXPECT_EQ(dsg_design_values_build(&v, block.get(), 0), -1);
}

namespace {

constexpr char kVojTable[] = R"(
[SCF VJ]
1518 = "\"VJ\"/S"
[NEJ VJ/A]
1315 = 0.9, 0.05
[NEJ VJ/B]
1315 = 0.5, 0.25
[NEJ VJ/C]
1315 = 0.5
)";

class VojAttribute : public qtdtest::TableTest<kVojTable> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kVojTable>::SetUp();
        beam_techdata_attr1315_clear();
    }
};

} // namespace

TEST_F(VojAttribute, EachParameterTextItsOwnValues)
{
    const struct {
        const char* text;
        int16_t found;
        float slope, offset;
    } cases[] = {{"S=A", 1, 0.9f, 0.05f}, {"S=B", 1, 0.5f, 0.25f}, {"S=A", 1, 0.9f, 0.05f},
                 {"S=C", 0, 0.0f, 0.0f},  {"S=D", 0, 0.0f, 0.0f},  {"S=B", 1, 0.5f, 0.25f}};
    for (const auto& c : cases) {
        float slope = -1.0f, offset = -1.0f;
        EXPECT_EQ(beam_techdata_attr1315(handle(), "VJ/X", c.text, &slope, &offset), c.found) << c.text;
        EXPECT_FLOAT_EQ(slope, c.slope) << c.text;
        EXPECT_FLOAT_EQ(offset, c.offset) << c.text;
    }
}

TEST_F(CapacitySample, StoreWritesTheWaterDropAndTheAqSearch)
{
    // The AQ beam in heating with the AQ search flag: the position for the
    // minimum airflow per device at the first operating pressure, to a
    // tenth, into BC8, its operating point's total pressure into BC7; the
    // water pressure drop into BD7.
    product("JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 2250);
    dsg_st.opcase = 1;
    auto block = newBlock();
    block->layout.nsupply = 2;
    dsg_devicetype& d = block->beamrows[0];
    d.bc8 = -5.0f;
    d.bc7 = -5.0f;
    values.inlet = 45.0f;
    values.massflow = 0.06f;
    values.qv1 = 60.0f;
    values.supply1 = 30.0f;
    values.aq_search = 1;
    values.qv_min = 24.0f;   // 12 l/s per device
    values.oppressure1 = 5.0f;
    ASSERT_EQ(dsg_design_values_store(block.get(), &values, 1), 0);
    float pos = 0.0f;
    ASSERT_EQ(qpbe_get_aq_by_qvdp(dsg_st.dbh, dsg_st.code, dsg_st.params, 12.0f, 5.0f, DSG_VALUES_UNSET, &pos), 0);
    EXPECT_FLOAT_EQ(+d.bc8, floorf(10.0f * pos + 0.5f) / 10.0f);
    EXPECT_GT(+d.bc7, 0.0f);
    EXPECT_NEAR(+d.bd7, beam_water_pressure_drop(+d.bq6 / 2.0, 2250), 1e-3);
    EXPECT_GT(+d.bd7, 0.0f);
    // Without the flag, or with a minimum it cannot give, both stay.
    for (float qv_min : {24.0f, 0.0f}) {
        d.bc8 = d.bc7 = -5.0f;
        values.aq_search = qv_min > 0.0f ? 0 : 1;
        values.qv_min = qv_min;
        ASSERT_EQ(dsg_design_values_store(block.get(), &values, 1), 0);
        EXPECT_EQ(+d.bc8, -5.0f);
        EXPECT_EQ(+d.bc7, -5.0f);
    }
}

TEST_F(CapacitySample, SlotOutletsSplitByTheirCount)
{
    // The sample ZOM has two slots (outlet kind 5): stored parts that add up
    // to two stay, others become two in front and none behind.
    dsg_st.kind = DSG_KIND_DIFFUSER;
    strcpy(dsg_st.tdclass, "MEZ");
    strcpy(dsg_st.code, "ZOM-1200-2");
    strcpy(dsg_st.params, "SA=NA|OP=2");
    auto block = newBlock();
    const struct {
        int16_t first, second, want_first, want_second;
    } cases[] = {{1, 1, 1, 1}, {0, 2, 0, 2}, {2, 0, 2, 0}, {3, 1, 2, 0}, {0, 0, 2, 0}, {-1, 3, 2, 0}};
    for (const auto& c : cases) {
        block->mixing.msf = c.first;
        block->mixing.msb = c.second;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        EXPECT_EQ(v.split_total, 2) << c.first << "+" << c.second;
        EXPECT_EQ(v.split_first, c.want_first) << c.first << "+" << c.second;
        EXPECT_EQ(v.split_second, c.want_second) << c.first << "+" << c.second;
        ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
        EXPECT_EQ(+block->mixing.msf, c.want_first);
        EXPECT_EQ(+block->mixing.msb, c.want_second);
    }
    // A product without slot data keeps its parts as stored.
    strcpy(dsg_st.code, "NONE-1");
    block->mixing.msf = 1;
    block->mixing.msb = 2;
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.split_first, 1);
    EXPECT_EQ(v.split_second, 2);
    EXPECT_EQ(v.split_total, 3);
}

TEST_F(CapacitySample, PanelRowKeepsItsSplitAndGetsAnIdentifierOnce)
{
    dsg_st.kind = DSG_KIND_PANEL;
    product("MUQ/S-600-2400", "S=S|W=600|L=2400", 0);
    auto block = newBlock();
    dsg_panelrowtype& row = block->panelrows[0];
    row.psflag = 3;
    row.psf = 1;
    row.psb = 1;
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    EXPECT_EQ(v.split_first, 1);
    EXPECT_EQ(v.split_second, 1);
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(+row.psf, 1);
    EXPECT_EQ(+row.psb, 1);
    const std::string id = row.pnb;
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(std::string(row.pnb), id);
    // Another row without one gets another.
    block->modulerow = 1;
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(strlen(block->panelrows[1].pnb), 32u);
    EXPECT_NE(std::string(block->panelrows[1].pnb), id);
}

// The host clears the group kind before a call; storing a module of the
// block's panel group marks the block as a panel group again, while a panel
// designed outside a group leaves the kind alone.
TEST_F(CapacitySample, StoringAPanelModuleMarksThePanelGroup)
{
    dsg_st.kind = DSG_KIND_PANEL;
    product("MUQ/S-600-2400", "S=S|W=600|L=2400", 0);
    struct Case {
        int16_t modules;
        int16_t current;
        int expected;
    };
    for (const Case c : {Case{1, 0, 2}, Case{2, 1, 2}, Case{0, 0, 0}, Case{1, 1, 0}}) {
        auto block = newBlock();
        block->nmodulerows = c.modules;
        block->modulerow = c.current;
        block->designstate = 0;
        dsg_valuestype v;
        ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
        ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
        EXPECT_EQ(+block->designstate, c.expected) << c.modules << " modules, row " << c.current;
    }
}

TEST_F(CapacitySample, StoreRefreshesPictureCountAndViewTab)
{
    product("JEN/A-125-2400", "S=A|D=125|L=2400", 2250);
    auto block = newBlock();
    coolingRow(block->beamrows[0]);
    for (size_t i = 0; i < sizeof dsg_st.viewtab; ++i)
        dsg_st.viewtab[i] = static_cast<uint8_t>(i + 1);
    block->npictures = 0;
    dsg_valuestype v;
    ASSERT_EQ(dsg_design_values_build(&v, block.get(), 0), 0);
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(+block->npictures, 1);
    EXPECT_EQ(memcmp(block->viewtab, dsg_st.viewtab, sizeof block->viewtab), 0);
    // A series beam shows three pictures.
    dsg_st.zunt_series = 1;
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(+block->npictures, 3);
    // Other device classes refresh the view tab too.
    dsg_st.kind = DSG_KIND_DISPLACEMENT;
    memset(block->viewtab, 0, sizeof block->viewtab);
    ASSERT_EQ(dsg_design_values_store(block.get(), &v, 0), 0);
    EXPECT_EQ(memcmp(block->viewtab, dsg_st.viewtab, sizeof block->viewtab), 0);
}
