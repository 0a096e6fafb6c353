// The design branch of the method entry on the sample products: the
// preparation with its defaults, the range check, the pictures (drawn by
// the views' fakes into memory device contexts) and the dialog path.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "database/duv_database.h"
#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "prepare/tests/dsg_prepare_fixture.h"
#include "dsg_sample_block.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "prepare/dsg_complete.h"
#include "prepare/dsg_defaults.h"
#include "prepare/dsg_prepare.h"
#include "prepare/dsg_product_memo.h"
#include "room/qa_default_room.h"
#include "tav_test_support.h"
#include "varbuf/qa_params.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "units/qa_units.h"
#include "entry/dsg_method.h"

namespace {

std::string narrowText(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

using DsgPrepare = dsgpreptest::DesignEntryTest;
using dsgpreptest::kHeight;
using dsgpreptest::PictureDcs;
using dsgpreptest::kWidth;

// Whether a picture was drawn: mostly the white background.
bool drawn(HDC dc)
{
    int dark = 0;
    for (int y = 0; y < kHeight; y += 1)
        for (int x = 0; x < kWidth; x += 1)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255))
                ++dark;
    return GetPixel(dc, 0, 0) == RGB(255, 255, 255) && dark < kWidth * kHeight / 2;
}

bool untouched(HDC dc)
{
    return GetPixel(dc, 0, 0) == RGB(0, 0, 0) && GetPixel(dc, kWidth / 2, kHeight / 2) == RGB(0, 0, 0);
}

} // namespace

TEST_F(DsgPrepare, NewActiveBeamRowGetsTheOperatingPointAt100Pa)
{
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->beamrows[0].bt5 = 7.0f; // the heating part stays as it is
    ASSERT_EQ(ombr_entry(block.get()), 0);
    const dsg_devicetype& row = block->beamrows[0];
    EXPECT_EQ(+row.bub, 1);
    EXPECT_GT(+row.coolflag1, 0);
    // The sample's nozzles give K / sqrt(0.444) per metre of the 2.25 m
    // active length: q = 2.25 x sqrt(100) / sqrt(0.444).
    EXPECT_NEAR(+row.bq1, 2.25 * 10.0 / std::sqrt(0.444), 0.01);
    EXPECT_FLOAT_EQ(+row.bd1, 100.0f);
    EXPECT_FLOAT_EQ(+row.bt1, 18.0f);
    EXPECT_FLOAT_EQ(+row.bv1, 18.0f);
    EXPECT_EQ(+row.heatflag1, 0);
    EXPECT_FLOAT_EQ(+row.bt5, 7.0f);
    EXPECT_STREQ(row.coolcode, "JEN/A-125-2400");
    EXPECT_EQ(dsgtest::fakes().room3dCalls, 1);
    EXPECT_TRUE(drawn(dcs_->dc(0)));
    EXPECT_TRUE(untouched(dcs_->dc(1)));
}

TEST_F(DsgPrepare, ChangeoverFillsTheHeatingPartThenTheCoilRuleApplies)
{
    auto block = newBlock(411, "JEN/A-125-2400", "S=A|D=125|L=2400|TC=C");
    ASSERT_EQ(ombr_entry(block.get()), 0);
    const dsg_devicetype& row = block->beamrows[0];
    EXPECT_FLOAT_EQ(+row.bt5, 25.0f);
    EXPECT_FLOAT_EQ(+row.bv5, 25.0f);
    EXPECT_NEAR(+row.bq5, 2.25 * 10.0 / std::sqrt(0.444), 0.01);
    EXPECT_EQ(+row.coolflag1, 0);
    // The preparation alone: the heating part (bit 1 of its flags clear)
    // does not fit the coil state C, so it counts as not calculated.
    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    auto again = newBlock(411, "JEN/A-125-2400", "S=A|D=125|L=2400|TC=C");
    qa_varbuf_write_params(again.get(), dsg_st.params, DSG_PARAMS_SIZE);
    char cls[DSG_CLASS_SIZE] = "";
    ASSERT_EQ(dsg_method_decode(nullptr, 411, 0, again->productcode, cls, &dsg_st.opcase, &dsg_st.kind,
                                &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant),
              0);
    ASSERT_EQ(dsg_design_prepare(again.get(), cls, 0), 0);
    EXPECT_FLOAT_EQ(+again->beamrows[0].bt5, 25.0f);
    EXPECT_EQ(+again->beamrows[0].heatflag1, 0);
    dsg_state_release(&dsg_st);
}

TEST_F(DsgPrepare, HeatingAsCoolingCopiesTheHeatingAirflows)
{
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    dsg_devicetype& row = block->beamrows[0];
    row.bsw = 1;
    row.heatflag1 = 3;
    row.bcw = 0;
    row.bq5 = 41.0f;
    row.bd5 = 77.0f;
    row.bd6 = 88.0f;
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_FLOAT_EQ(+row.bq1, 41.0f);
    // The copied airflow is given (mode 0): the write-back stores the
    // measuring pressure of its operating point over the copied 77 Pa
    // (the sample JEN: 0.444 x (q / 2.25 m) squared per device).
    const double k = 41.0 / 2.25;
    EXPECT_NEAR(+row.bd1, 0.444 * k * k, 0.05);
    EXPECT_FLOAT_EQ(+row.bt1, 18.0f);
}

TEST_F(DsgPrepare, PassiveBeamLosesItsHeatingPart)
{
    auto block = newBlock(112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C");
    block->beamrows[0].heatflag1 = 3;
    block->beamrows[0].heatflag2 = 3;
    block->beamrows[0].bcw = 2;
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(+block->beamrows[0].heatflag1, 0);
    EXPECT_EQ(+block->beamrows[0].heatflag2, 0);
}

// A passive beam's code gives the layout its dimensions before the
// installation is laid out: A its width, B its height, B2 its length; the
// default installation height is then H - (0.5 A + B), its underside
// half its width below the 2.7 m ceiling. A product whose code gives none
// keeps none from the design before it; the sample active beam, whose
// search-code flag word has bit 1 alone, hangs 0.1 m below the ceiling.
TEST_F(DsgPrepare, PassiveBeamCodeGivesTheLayoutItsDimensions)
{
    const struct Case {
        int16_t method;
        const char *code, *params;
        int16_t a, b, b2;
        float installation; // m; not checked when negative
    } cases[] = {
        {112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", 600, 300, 2400, 2.1f},
        {112, "NUW-1800-600", "L=1800|W=600|H=250|SK=100|TC=C", 600, 250, 1800, 2.15f},
        {111, "JEN/A-125-2400", "S=A|D=125|L=2400", 0, 0, 0, 2.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto block = newBlock(c.method, c.code, c.params);
        ASSERT_EQ(ombr_entry(block.get()), 0);
        const dsg_layoutinputstype inputs = dsg_layoutinputs;
        EXPECT_EQ(inputs.dim_a, c.a);
        EXPECT_EQ(inputs.dim_b, c.b);
        EXPECT_EQ(inputs.module_b2, c.b2);
        const float installation = block->layout.iih;
        if (c.installation >= 0.0f) {
            EXPECT_NEAR(installation, c.installation, 0.001f);
        }
    }
}

// Within a scope that keeps product facts, a product met again takes its
// layout search-code inputs from the facts: the same as a fresh read, and
// nothing left from the product prepared in between.
TEST_F(DsgPrepare, KeptProductFactsGiveTheLayoutItsSearchCodeInputs)
{
    const struct Case {
        int16_t method;
        const char *code, *params;
    } cases[] = {
        {111, "JEN/A-125-2400", "S=A|D=125|L=2400"},
        {112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C"},
    };
    const auto prepared = [this](const Case& c) {
        auto block = newBlock(c.method, c.code, c.params);
        EXPECT_EQ(ombr_entry(block.get()), 0);
        return dsg_layoutinputs;
    };
    dsg_layoutinputstype fresh[2];
    for (int i = 0; i < 2; ++i)
        fresh[i] = prepared(cases[i]);
    const int16_t firstFlags = fresh[0].sc_flags, secondFlags = fresh[1].sc_flags;
    ASSERT_NE(firstFlags, secondFlags);

    const DsgProductMemoScope products;
    for (int i : {0, 1, 0, 1}) {
        SCOPED_TRACE(cases[i].code);
        const dsg_layoutinputstype in = prepared(cases[i]);
        const dsg_layoutinputstype& want = fresh[i];
        EXPECT_EQ(in.sc_read, want.sc_read);
        EXPECT_EQ(in.sc_kind, want.sc_kind);
        EXPECT_EQ(in.sc_flags, want.sc_flags);
        EXPECT_EQ(in.sc_has_low, want.sc_has_low);
        EXPECT_EQ(in.sc_has_high, want.sc_has_high);
        EXPECT_FLOAT_EQ(in.sc_low_offset, want.sc_low_offset);
        EXPECT_FLOAT_EQ(in.sc_high_offset, want.sc_high_offset);
        EXPECT_FLOAT_EQ(in.height_offset, want.height_offset);
    }
}

TEST_F(DsgPrepare, DisplacementUnitDrawsOnePicture)
{
    auto block = newBlock(121, "DIX-500-1000", "W=500|H=1000");
    ASSERT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(+block->displacement.summerflag, 1);
    EXPECT_FLOAT_EQ(+block->displacement.dts, 18.0f);
    EXPECT_EQ(dsgtest::fakes().roomCalcPictures, (std::vector<int>{0}));
    EXPECT_TRUE(drawn(dcs_->dc(0)));
    EXPECT_TRUE(untouched(dcs_->dc(1)));
}

TEST_F(DsgPrepare, PanelWithoutAirDrawsTwoPicturesTheSecondWithoutTheRoom)
{
    auto block = newBlock(119, "ZOK-600-2400", "W=600|L=2400");
    ASSERT_EQ(ombr_entry(block.get()), 0);
    const dsg_panelrowtype& p = block->panelrows[0];
    EXPECT_EQ(+static_cast<uint8_t>(p.pas), 255);
    EXPECT_EQ(+static_cast<uint8_t>(p.pat), 255);
    EXPECT_FLOAT_EQ(+p.pq1, 0.0f);
    EXPECT_FLOAT_EQ(+p.pr1, 0.0f);
    EXPECT_EQ(dsgtest::fakes().roomCalcPictures, (std::vector<int>{0, 1}));
    EXPECT_EQ(dsgtest::fakes().room3dCalls, 1);
    EXPECT_TRUE(drawn(dcs_->dc(0)));
    EXPECT_FALSE(untouched(dcs_->dc(1)));
}

TEST_F(DsgPrepare, PanelPatternFollowsTheDeviceCount)
{
    auto block = newBlock(119, "ZOK-600-2400", "W=600|L=2400");
    block->layout.status = 1;
    block->layout.nplain = 3;
    dsg_panelpatterntype pattern = {1, 2, "2-2"};
    dsg_panel_pattern_set(&block->layout, &pattern);
    dsg_state_init(&dsg_st);
    dsg_st.kind = DSG_KIND_PANEL;
    EXPECT_EQ(dsg_panel_pattern_check(block.get()), -1);
    dsg_panel_pattern_reset(block.get());
    EXPECT_STREQ(dsg_panel_pattern_get(&block->layout).text, "1-1-1");
    EXPECT_EQ(+dsg_panel_pattern_get(&block->layout).count, 3);
    EXPECT_EQ(dsg_panel_pattern_check(block.get()), 0);
    dsg_state_release(&dsg_st);
}

// The split a design dialog kept in the row's sections is the pattern the
// layout's panel groups are rebuilt from when the design is read again; a
// split that no longer holds every panel gives way to one panel a group.
TEST_F(DsgPrepare, PanelPatternTakesTheRowsSectionsThatHoldEveryPanel)
{
    struct Case {
        int16_t groups;
        const char* sections;
        const char* pattern;
        int16_t count;
    };
    const Case cases[] = {{2, "2-1", "2-1", 2}, {1, "3", "3", 1}, {1, "2", "1-1-1", 3}, {0, "3", "1-1-1", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        auto block = newBlock(119, "ZOK-600-2400", "W=600|L=2400");
        block->layout.status = 1;
        block->layout.nplain = 3;
        dsg_panelrowtype& row = block->panelrows[block->modulerow];
        row.pqd = c.groups;
        std::strcpy(row.pws, c.sections);
        dsg_state_init(&dsg_st);
        dsg_st.kind = DSG_KIND_PANEL;
        EXPECT_EQ(dsg_panel_pattern_check(block.get()), -1) << "no pattern read with the text";
        dsg_panel_pattern_reset(block.get());
        EXPECT_STREQ(dsg_panel_pattern_get(&block->layout).text, c.pattern);
        EXPECT_EQ(+dsg_panel_pattern_get(&block->layout).count, c.count);
        EXPECT_EQ(dsg_panel_pattern_check(block.get()), 0);
        dsg_state_release(&dsg_st);
    }
}

TEST_F(DsgPrepare, RangeCheckOfAirflowsAndTemperatures)
{
    dsg_state_init(&dsg_st);
    dsg_st.dbh = -1;
    dsg_st.kind = DSG_KIND_BEAM;
    auto block = newBlock(111, "JEN/A-125-2400", "");
    block->layout.nsupply = 3;
    block->userlimits.uss = 0x02;
    block->userlimits.uq1 = 10.0f;
    block->userlimits.uq2 = 20.0f;
    dsg_valuestype v = {};
    v.supply1 = 18.0f;
    const struct {
        float q;
        int16_t zunt, lowflow;
        int16_t result;
    } cases[] = {{30.0f, 0, 0, 0},  {60.0f, 0, 0, 0},  {61.0f, 0, 0, -1}, {29.0f, 0, 0, -1},
                 {60.5f, 1, 0, 0},  {60.6f, 1, 0, -1}, {0.4f, 0, 1, 0},   {0.4f, 0, 0, -1},
                 {0.6f, 0, 1, -1}, {NAN, 0, 0, -1}};
    for (const auto& c : cases) {
        v.qv1 = c.q;
        dsg_st.zunt_series = c.zunt;
        dsg_st.lowflow_ok = c.lowflow;
        EXPECT_EQ(dsg_range_check(&v, block.get(), 0), c.result) << c.q << " " << c.zunt << " " << c.lowflow;
    }
    dsg_st.zunt_series = dsg_st.lowflow_ok = 0;
    v.qv1 = 45.0f;
    EXPECT_EQ(dsg_range_check(&v, block.get(), 1), 0) << "the second airflow is the panels'";
    // The user's supply temperature limits (bit 0x40) of 16 to 20.
    block->userlimits.uss = 0x42;
    block->userlimits.ut5 = 16.0f;
    block->userlimits.ut6 = 20.0f;
    for (float t : {16.0f, 20.0f, 20.04f}) {
        v.supply1 = t;
        EXPECT_EQ(dsg_range_check(&v, block.get(), 0), 0) << t;
    }
    for (float t : {15.9f, 20.1f, NAN}) {
        v.supply1 = t;
        EXPECT_EQ(dsg_range_check(&v, block.get(), 0), -1) << t;
    }
    dsg_state_release(&dsg_st);
}

TEST_F(DsgPrepare, AirflowOutOfRangeThroughTheEntry)
{
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    dsg_devicetype& row = block->beamrows[0];
    row.coolflag1 = 3;
    row.bt1 = row.bv1 = 18.0f;
    block->layout.status = 1;
    block->layout.nsupply = 3;
    block->userlimits.uss = 0x02;
    block->userlimits.uq1 = 10.0f;
    block->userlimits.uq2 = 20.0f;
    row.bq1 = 61.0f;
    EXPECT_EQ(ombr_entry(block.get()), -19999);
    EXPECT_TRUE(dsgtest::fakes().roomCalcPictures.empty());
}

// A page the views cannot fill (a beam whose sound and pressure values
// fail) ends the design out of range after that picture, and nothing is
// written back as the device's operating point.
TEST_F(DsgPrepare, PageThatCannotBeFilledEndsTheDesignOutOfRange)
{
    dsgtest::fakes().picturesAnswer = -1;
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    EXPECT_EQ(ombr_entry(block.get()), -19999);
    EXPECT_EQ(dsgtest::fakes().enginePictures, 1);
    EXPECT_EQ(dsgtest::fakes().supplyValueCalls, 0);
    dsgtest::fakes().picturesAnswer = 0;
    block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    EXPECT_EQ(ombr_entry(block.get()), 0);
    EXPECT_EQ(dsgtest::fakes().supplyValueCalls, 1);
}

TEST_F(DsgPrepare, BadBlocksAndCodes)
{
    auto unknown = newBlock(111, "XXX-1", "A=1");
    EXPECT_EQ(ombr_entry(unknown.get()), -1);
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->modulerow = OMBR_BEAM_ROWS;
    EXPECT_EQ(ombr_entry(block.get()), -1);
    block->modulerow = -1;
    EXPECT_EQ(ombr_entry(block.get()), -1);
    block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->room.rwi = 0.0f;
    EXPECT_EQ(ombr_entry(block.get()), -1);
    block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->room.rts = NAN;
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_TRUE(dsgtest::fakes().roomCalcPictures.empty());
    // Without a device context to draw into: -1, the results stay.
    block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->dc[0] = nullptr;
    EXPECT_EQ(ombr_entry(block.get()), -1);
    EXPECT_GT(+block->beamrows[0].bq1, 30.0f);
    block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    dsgtest::fakes().drawingFails = true;
    EXPECT_EQ(ombr_entry(block.get()), -1);
}

namespace {

int16_t g_dialogAnswer = 0;
int16_t fakeDialog(dsgdlg_statetype*, HWND)
{
    return g_dialogAnswer;
}

} // namespace

TEST_F(DsgPrepare, DialogPath)
{
    const dsgdlg_openerstype saved = dsgdlg_openers;
    dsgdlg_openers.beam_201 = fakeDialog;
    g_dialogAnswer = -1;
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->interactive = 1;
    EXPECT_EQ(ombr_entry(block.get()), 999);
    EXPECT_TRUE(dsgtest::fakes().roomCalcPictures.empty());
    EXPECT_TRUE(untouched(dcs_->dc(0)));
    g_dialogAnswer = 0;
    block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
    block->interactive = 1;
    EXPECT_EQ(ombr_entry(block.get()), 0);
    EXPECT_STREQ(block->beamrows[0].coolcode, "JEN/A-125-2400");
    EXPECT_STREQ(block->layout.code, "JEN/A-125-2400");
    EXPECT_TRUE(untouched(dcs_->dc(0)));
    dsgdlg_openers = saved;
    dsg_set_interactive(0);
}

TEST_F(DsgPrepare, VariantFlagAfterTheDialog)
{
    const struct {
        int16_t method, category, before, after;
    } cases[] = {{161, 84, 0, 1}, {161, 82, 1, 0}, {195, 84, 0, 0}, {134, 60, 1, 0}, {134, 61, 0, 1}, {131, 10, 1, 1}};
    for (const auto& c : cases) {
        dsg_state_init(&dsg_st);
        dsg_st.kind = DSG_KIND_DIFFUSER;
        dsg_st.category = c.category;
        std::strcpy(dsg_st.code, "MIX-1");
        auto block = newBlock(c.method, "MIX-1", "A=1");
        block->layout.imp = c.before;
        dsg_st.layout = block->layout;
        dsg_valuestype v = {};
        EXPECT_EQ(dsg_dialog_done(block.get(), &v, 1), 0);
        EXPECT_EQ(+block->layout.imp, c.after) << c.method << " " << c.category;
        dsg_state_release(&dsg_st);
    }
}

TEST_F(DsgPrepare, PreviewDrawsIntoTheCopiedBlock)
{
    auto block = newBlock(121, "DIX-500-1000", "W=500|H=1000");
    ASSERT_EQ(ombr_entry(block.get()), 0);
    PictureDcs preview(kWidth, kHeight);
    for (int i = 0; i < 3; ++i)
        block->dc[i] = preview.dc(i);
    const auto before = std::make_unique<ombr_methoddatatype>(*block);
    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    char cls[DSG_CLASS_SIZE] = "";
    ASSERT_EQ(dsg_method_decode(nullptr, 121, 0, block->productcode, cls, &dsg_st.opcase, &dsg_st.kind,
                                &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant),
              0);
    ASSERT_EQ(dsg_design_prepare(block.get(), cls, 0), 0);
    const auto prepared = std::make_unique<ombr_methoddatatype>(*block);
    dsg_valuestype v = {};
    v.qv1 = 30.0f;
    v.supply1 = 18.0f;
    dsgdlg_state.values = v;
    dsgdlg_state.room = block->room;
    dsgdlg_state.layout = block->layout;
    EXPECT_EQ(dsg_design_recalc(&v, block.get()), 0);
    EXPECT_EQ(std::memcmp(prepared.get(), block.get(), sizeof *block), 0);
    EXPECT_TRUE(drawn(preview.dc(0)));
    dsg_state_release(&dsg_st);
}

// The sample series beam: the cooling part gets the series airflows at
// 100 Pa in mode 8, the AQ default sits at its minimum plus half its
// maximum (0 to 100 % in the sample's AQ table) and the design draws three
// pictures.
TEST_F(DsgPrepare, SeriesBeamGetsThreeAirflowsAndThreePictures)
{
    const char code[] = "QIK/A-2400", params[] = "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N";
    auto block = newBlock(118, code, params);
    ASSERT_EQ(ombr_entry(block.get()), 0);
    const dsg_devicetype& row = block->beamrows[0];
    EXPECT_FLOAT_EQ(+row.ba1, 50.0f);
    EXPECT_EQ(+row.bas, 8);
    EXPECT_GT(+row.bq1, 0.0f);
    EXPECT_FLOAT_EQ(+row.bt1, 18.0f);
    EXPECT_EQ(dsgtest::fakes().roomCalcPictures, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(drawn(dcs_->dc(i))) << i;

    // The three airflows at 100 Pa of static pressure: at the AQ position,
    // with the boost shut (operation mode 0) and with it half open (mode 1).
    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    auto again = newBlock(118, code, params);
    qa_varbuf_write_params(again.get(), dsg_st.params, DSG_PARAMS_SIZE);
    char cls[DSG_CLASS_SIZE] = "";
    ASSERT_EQ(dsg_method_decode(nullptr, 118, 0, again->productcode, cls, &dsg_st.opcase, &dsg_st.kind,
                                &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant),
              0);
    ASSERT_EQ(dsg_design_prepare(again.get(), cls, 0), 0);
    float q[3] = {}, dp[3] = {}, parts[2] = {};
    ASSERT_EQ(dsg_zunt_airflows(100.0f, 0.0f, 0.0f, q, dp, parts), 0);
    EXPECT_NEAR(parts[0] + parts[1], q[0], 0.001f * q[0]) << "the first airflow's two parts";
    EXPECT_FLOAT_EQ(q[0], q[1]) << "AQ position 0 is the boost shut";
    EXPECT_GT(q[2], 1.5f * q[1]) << "the boost half open carries more";
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(dp[i], 100.0f) << "total pressure at 100 Pa static";
    dsg_state_release(&dsg_st);
}

namespace {

// The series beam's dialog as a user who picks the 3.6 m beam and OK.
int16_t longerSeriesBeam(dsgdlg_statetype*, HWND)
{
    std::strcpy(dsg_st.code, "QIK/A-3600");
    for (int i = 0; i < dsg_st.pairs.count; ++i)
        if (std::strcmp(dsg_st.pairs.pairs[i].key, "L") == 0)
            std::strcpy(dsg_st.pairs.pairs[i].value, "3600");
    return 0;
}

} // namespace

// OK on a series-beam design answers 1: the dialog's code and parameter
// pairs go back into the block.
TEST_F(DsgPrepare, OkOnASeriesBeamDesignWritesTheCodeAndPairsBack)
{
    const dsgdlg_openerstype saved = dsgdlg_openers;
    dsgdlg_openers.nozzle_207 = longerSeriesBeam;
    auto block = newBlock(118, "QIK/A-2400", "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N");
    block->interactive = 1;
    EXPECT_EQ(ombr_entry(block.get()), 1);
    dsgdlg_openers = saved;
    dsg_set_interactive(0);
    EXPECT_STREQ(block->productcode, "QIK/A-3600");
    EXPECT_STREQ(block->layout.code, "QIK/A-3600");
    ASSERT_EQ(+block->nparams, 6);
    bool found = false;
    for (int i = 0; i < block->nparams; ++i)
        if (std::strcmp(block->params[i].key, "L") == 0) {
            EXPECT_STREQ(block->params[i].value, "3600");
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(untouched(dcs_->dc(0))) << "the dialog path draws nothing";
}

// The product's supply-air range in cooling at 24 degC: the sample JEN's
// 1323 = 10 allows 14 to 34 degC (with 0.05 of tolerance).
TEST_F(DsgPrepare, SupplyTemperatureOutsideTheProductsRangeFailsTheDesign)
{
    const struct {
        float supply;
        int16_t result;
    } cases[] = {{14.0f, 0}, {13.96f, 0}, {13.9f, -19999}, {34.0f, 0}, {34.1f, -19999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply);
        dsgtest::fakes() = {};
        auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400");
        ASSERT_EQ(ombr_entry(block.get()), 0);
        block->beamrows[0].bt1 = c.supply;
        block->beamrows[0].bv1 = c.supply;
        dsgtest::fakes() = {};
        EXPECT_EQ(ombr_entry(block.get()), c.result);
        EXPECT_EQ(dsgtest::fakes().roomCalcPictures.empty(), c.result != 0);
    }
}

// A panel with air whose type is ST cannot carry the supply air: -19994,
// nothing drawn.
TEST_F(DsgPrepare, PanelWithAirOfTypeStIsRefused)
{
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    auto block = newBlock(119, "MUQ/S-600-2400", "S=S|W=600|L=2400|TY=ST");
    EXPECT_EQ(ombr_entry(block.get()), -19994);
    for (const auto& s : harness.seen())
        ADD_FAILURE() << narrowText(s.text);
    EXPECT_TRUE(dsgtest::fakes().roomCalcPictures.empty());
    EXPECT_TRUE(untouched(dcs_->dc(0)));
}


TEST_F(DsgPrepare, PanelWithAirCountsItsPanelAsASupplyPanel)
{
    // The panel's exhaust twin and its family's configuration are read from
    // the catalogue, which the host has open.
    const std::string data = narrowText(tavtest::binPath() + L"\\data\\");
    ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    auto block = newBlock(119, "MUQ/S-600-2400", "S=S|W=600|L=2400|TY=AC");
    EXPECT_EQ(ombr_entry(block.get()), 0);
    duv_close();
    for (const auto& s : harness.seen())
        ADD_FAILURE() << "[" << narrowText(s.caption) << "] " << narrowText(s.text);
    const dsg_layouttype& layout = block->layout;
    EXPECT_EQ(+layout.nsupply, 1);
    EXPECT_EQ(+layout.nexhaust, 0);
    EXPECT_EQ(+layout.nplain, 0);
    EXPECT_EQ(+layout.it[0], 0);
    EXPECT_GT(+block->panelrows[0].pq1, 0.05f);
    EXPECT_TRUE(drawn(dcs_->dc(0)));
}

// One design, one answer: the sample JEN row's beam in the program's
// default room, designed by the method page's call at its 100 Pa airflow
// (33.8 l/s, shown as 34), then opened in dialog 201 by "Design data...".
// The dialog shows the total power and the chamber pressure the page's row
// holds, and OK without an edit keeps the airflow.
TEST_F(DsgPrepare, MethodPageAndDialogGiveOneAnswer)
{
    auto block = newBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400|FD=N|TC=C|AQ=N");
    qa_builtin_room(&block->room);
    ASSERT_EQ(ombr_entry(block.get()), 0);
    const dsg_devicetype page = block->beamrows[0];
    ASSERT_GT(page.bp1 + page.bp2, 100.0f);
    ASSERT_NE(std::round(page.bq1), +page.bq1) << "an airflow the dialog shows rounded";
    wchar_t power[64] = L"", pressure[64] = L"", airflow[64] = L"";
    unit_set_wsz(power, 64, 22, page.bp1 + page.bp2, 0);
    unit_set_wsz(pressure, 64, 10, page.bd1, 0);
    unit_set_wsz(airflow, 64, 12, page.bq1, 0);

    dsgdlgtest::DialogDriver driver;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        EXPECT_EQ(d.text(DSGDLG_AIRFLOW_ID), airflow);
        EXPECT_EQ(d.text(158), power);
        EXPECT_EQ(d.text(177), pressure);
        EXPECT_EQ(d.status(), L"*OK*");
        d.ok();
        if (d.open()) {
            ADD_FAILURE() << "OK refused: " << narrowText(d.status());
            d.cancel();
        }
    });
    block->interactive = 1;
    EXPECT_EQ(ombr_entry(block.get()), 0);
    dsg_set_interactive(0);
    EXPECT_EQ(driver.scriptsRun(), 1);
    EXPECT_FLOAT_EQ(+block->beamrows[0].bq1, +page.bq1);
    EXPECT_NEAR(block->beamrows[0].bp1 + block->beamrows[0].bp2, page.bp1 + page.bp2, 0.01f);
}
