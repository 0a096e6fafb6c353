// The panel dialogs on the sample panels with the design core behind them:
// ZOK in dialog 209, MUQ/S with MUQ/E in dialog 210.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "catalogue_fixture.h"
#include "coil/coil_panel.h"
#include "coil/coil_prepare.h"
#include "coil/coil_techdata.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/panels/dsgdlg_panel.h"
#include "dialogs/panels/dsgdlg_panel2.h"
#include "dialogs/panels/dsgdlg_panel2_air.h"
#include "dialogs/panels/dsgdlg_panel_calls.h"
#include "dsgdlg_driver.h"
#include "dsgdlg_panel_double.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_tdcache.h"
#include "support/dsg_support.h"
#include "tavqtd_test_support.h"
#include "varbuf/qa_propar.h"

namespace {

using dsgdlgtest::DialogDriver;

bool sampleNumber(const std::wstring& text)
{
    return !text.empty() && text.find_first_of(L"0123456789") == 0;
}

std::string narrowText(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class DsgDlgPanelSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsgdlgtest::enterPanelCore();
        ASSERT_TRUE(sample_.ok());
        // The design core's own routines, not the doubles.
        dsgdlg_beam_calls_reset();
        dsgdlg_panel_calls_reset();
        dsgdlg_panel2_calls_reset();
        clearCaches();
        dsg_st.dbh = sample_.handle();
        dsg_st.kind = DSG_KIND_PANEL;
        std::strcpy(dsg_st.tdclass, "NEJ");
        dsg_st.panel_pipe_d = 10.0f;
        dsgdlg_statetype& s = dsgdlg_state;
        s.room.rpc = 500.0f;
        s.layout.inc = 7;
        s.layout.inr = 1;
        dsg_valuestype& v = s.values;
        v.massflow = 0.1f;
        v.massflow_given = 0;
        v.section_count = 2;
        std::strcpy(v.section_text, "4-3");
        // As the design record is prepared: one kind of water panel, in
        // the groups of the stored split.
        layout_reset_panels(&s.layout, 1, v.section_count, v.section_text);
    }
    void TearDown() override
    {
        clearCaches();
        coil_last_value_store(0.0);
        dsgdlgtest::leavePanelCore();
    }
    static void clearCaches()
    {
        coil_techdata_cache_clear();
        coil_prepare_caches_clear();
        dsg_tdcache_clear();
    }
    static void product(dsg_pairstype& pairs, char* code, char* params, const char* text, const char* values)
    {
        std::strcpy(code, text);
        std::strcpy(params, values);
        pairs.count = 0;
        for (const char* key : {"W", "L"})
            qa_set_propar(pairs.pairs, &pairs.count, key, std::strcmp(key, "W") == 0 ? "600" : "2400");
    }
    static dsgdlg_statetype& state() { return dsgdlg_state; }
    qtdtest::Database sample_;
};

} // namespace

TEST_F(DsgDlgPanelSample, ZokShowsTheCapacityOfItsGroups)
{
    product(dsg_st.pairs, dsg_st.code, dsg_st.params, "ZOK-600-2400", "W=600|L=2400|TY=ST");
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status().rfind(L"*OK*", 0), 0u) << narrowText(d.status());
        for (int id : {158, 163, 164, 166, 167})
            EXPECT_TRUE(sampleNumber(d.text(id))) << id << " " << narrowText(d.text(id));
        d.ok();
    });
    EXPECT_EQ(dsgdlg_panel_open(&state(), nullptr), 0);
    EXPECT_EQ(driver.seen().size(), 1u) << "no message box";
}

TEST_F(DsgDlgPanelSample, FiftyOneZokPanelsAreRefused)
{
    product(dsg_st.pairs, dsg_st.code, dsg_st.params, "ZOK-600-2400", "W=600|L=2400|TY=ST");
    state().room.rle = 24.0f;
    state().room.rwi = 12.0f;
    state().layout.inc = 17;
    state().layout.inr = 3;
    layout_reset_panels(&state().layout, 1, 2, "4-3");
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"#Maximum total panel count exceeded! Total max count is: 50");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 174));
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_panel_open(&state(), nullptr), -1);
}


// Two MUQ/S supply panels, one MUQ/E exhaust panel and one ZOK water panel
// in a group of its own.
class DsgDlgPanel2Sample : public DsgDlgPanelSample {
protected:
    void SetUp() override
    {
        DsgDlgPanelSample::SetUp();
        product(dsg_st.pairs, dsg_st.code, dsg_st.params, "MUQ/S-600-2400", "S=S|W=600|L=2400");
        product(dsg_st.pairs2, dsg_st.code2, dsg_st.params2, "MUQ/E-600-2400", "S=E|W=600|L=2400");
        product(dsg_st.pairs3, dsg_st.code3, dsg_st.params3, "ZOK-600-2400", "W=600|L=2400|TY=ST");
        // As the design record is prepared from the product's data.
        dsg_case_attrs(dsg_st.dbh, dsg_st.code, dsg_st.params, &dsg_st.panel_value, &dsg_st.panel_pressure);
        dsg_st.panel_all_counts = coil_panel_pipe_length(dsg_st.dbh, dsg_st.code, dsg_st.params, 0) > 0.001 ? 1 : 0;
        dsgdlg_statetype& s = dsgdlg_state;
        s.room.rpc = 300.0f;
        s.layout.inc = 4;
        s.layout.inr = 1;
        kinds(0, 0, 1, 2);
        s.supply_range[0] = 16.0f;
        s.supply_range[1] = 24.0f;
        dsg_valuestype& v = s.values;
        v.mode1 = v.mode2 = 0;
        v.qv1 = 60.0f;
        v.qv2 = 30.0f;
        v.supply1 = 19.0f;
        v.outer_pos = v.inner_pos = v.outer_pos2 = v.inner_pos2 = -999.0f;
        v.massflow = 0.05f;
        v.section_count = 1;
        std::strcpy(v.section_text, "1");
    }
    static void kinds(int16_t a, int16_t b, int16_t c, int16_t d)
    {
        dsg_layouttype& l = dsgdlg_state.layout;
        const int16_t k[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i)
            l.it[i] = k[i];
        layout_count_devices(&l);
        layout_panel_groups(dsgdlg_state.values.section_text, &l);
    }
    static int open() { return dsgdlg_panel2_open(&dsgdlg_state, nullptr); }
    // The duct connection list is read from the product catalogue.
    duvtest::OpenCatalogue catalogue_{duvtest::sampleDictionary(), duvtest::sampleData()};
};

TEST_F(DsgDlgPanel2Sample, SwitchingTheSideMovesTheRowsToTheirRecordedPlaces)
{
    ASSERT_GT(dsg_st.panel_value, 0.05f) << "MUQ is a panel with air";
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_NE(d.status().rfind(L"#", 0), 0u) << narrowText(d.status());
        for (int id : {156, 157, 158, 160, 161, 162, 163, 178})
            EXPECT_TRUE(sampleNumber(d.text(id))) << id << " " << narrowText(d.text(id));
        // The supply air's power per device, about rho x q x 1.005 x dT:
        // 30 l/s 5 K below the room.
        const double air = std::stod(narrowText(d.text(161)));
        EXPECT_NEAR(air, 1.2 * 30.0 * 1.005 * 5.0, 4.0);
        EXPECT_NEAR(std::stod(narrowText(d.text(156))), 2.0 * air, 2.0);
        EXPECT_NEAR(std::stod(narrowText(d.text(163))), air + std::stod(narrowText(d.text(162))), 1.0);
        const auto top = [&](int id) { return dsgdlgtest::controlTop(d.dlg(), id); };
        const auto recorded = dsgdlgtest::recordedTop;
        const int pitch = recorded(120) - recorded(125);
        ASSERT_GT(pitch, 10);
        // MUQ has a static pressure row: on the supply side without slots
        // the airflow, static and total pressure rows move up by the two
        // slot rows only.
        const auto supplyRows = [&] {
            for (int id : {120, 121, 122})
                EXPECT_EQ(top(id), recorded(id) - 2 * pitch) << id;
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d.dlg(), 135)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d.dlg(), 304)));
        };
        supplyRows();
        // Exhaust: the duct connection first, the airflow second, the
        // static row in the airflow's place and the total pressure on the
        // static row.
        dsgdlgtest::selectTab(d.dlg(), 325, 1);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d.dlg(), 304)));
        EXPECT_EQ(top(125), recorded(124));
        EXPECT_EQ(top(304) - top(125), recorded(304) - recorded(125));
        EXPECT_EQ(top(120), recorded(125));
        EXPECT_EQ(top(121), recorded(120));
        EXPECT_EQ(top(122), recorded(121));
        dsgdlgtest::selectTab(d.dlg(), 325, 0);
        supplyRows();
        // The exhaust panel's results on the device tab.
        dsgdlgtest::selectTab(d.dlg(), 327, 1);
        for (int id : {160, 178})
            EXPECT_TRUE(sampleNumber(d.text(id))) << id << " " << narrowText(d.text(id));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgPanel2Sample, WithoutExhaustPanelsTheExhaustDeviceResultsStayEmpty)
{
    kinds(0, 0, 2, 2);
    state().values.qv2 = 0.0f;
    std::strcpy(state().values.section_text, "2");
    layout_panel_groups("2", &state().layout);
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        dsgdlgtest::selectTab(d.dlg(), 327, 1);
        EXPECT_EQ(d.text(160), L"-");
        EXPECT_EQ(d.text(178), L"-");
        dsgdlgtest::selectTab(d.dlg(), 327, 0);
        EXPECT_TRUE(sampleNumber(d.text(160))) << narrowText(d.text(160));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

// The ratio of effective panel area to ceiling area is the one this
// dialog's own calculation stores for its layout, whatever ratio an earlier
// design (here 0.77) left stored. The four 600 x 2400 panels, all carrying
// water, cover at most 5.76 m2 of the 50 m2 ceiling: 0.12 at most, less
// their frames.
TEST_F(DsgDlgPanel2Sample, ShowsTheCoverageRatioOfItsOwnLayout)
{
    std::wstring shown[2];
    const double earlier[2] = {0.77, 0.0};
    for (int run = 0; run < 2; ++run) {
        coil_last_value_store(earlier[run]);
        DialogDriver driver;
        driver.then([&shown, run](DialogDriver& d) {
            shown[run] = d.text(159);
            d.cancel();
        });
        open();
    }
    ASSERT_EQ(dsg_st.panel_all_counts, 1);
    EXPECT_EQ(shown[0], shown[1]);
    const double ratio = std::stod(narrowText(shown[0]));
    EXPECT_GT(ratio, 0.05);
    EXPECT_LE(ratio, 4 * 0.6 * 2.4 / 50.0);
}
