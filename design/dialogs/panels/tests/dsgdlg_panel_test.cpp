#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/panels/dsgdlg_panel.h"
#include "dialogs/panels/dsgdlg_panel_shared.h"
#include "dsg_test_packed.h"
#include "dsgdlg_panel_double.h"
#include "dsgdlg_driver.h"
#include "entry/dsg_state.h"
#include "units/qa_units.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

using dsgdlgtest::g_panel;
using dsgdlgtest::unitText;

class DsgDlgPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsgdlgtest::enterPanelCore();
        dsgdlg_statetype& s = dsgdlg_state;
        s.room.rpc = 500.0f;
        s.layout.inc = 7;
        s.layout.inr = 1;
        dsg_valuestype& v = s.values;
        v.massflow = 0.1f;
        v.massflow_given = 0;
        v.section_count = 2;
        std::strcpy(v.section_text, "4-3");
    }
    void TearDown() override { dsgdlgtest::leavePanelCore(); }
    static int open(HWND owner = nullptr) { return dsgdlg_panel_open(&dsgdlg_state, owner); }
    static dsgdlg_statetype& state() { return dsgdlg_state; }
};

} // namespace

TEST_F(DsgDlgPanel, OpensWithTheResultsOfTheWaterCircuit)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.text(158), unitText(22, 700.0f, 0));
        EXPECT_EQ(d.color(158), RGB(0, 0, 0));
        EXPECT_EQ(d.text(163), unitText(22, 100.0f, 0));
        EXPECT_EQ(d.text(164), unitText(13, 0.05f, 0));
        EXPECT_EQ(d.text(167), unitText(20, 17.0f, 0));
        EXPECT_EQ(d.text(166), unitText(11, 5.0f, 0));
        // The computed water field holds the total of the groups in parallel.
        EXPECT_EQ(d.text(105), unitText(13, 0.1f, 0));
        EXPECT_TRUE(d.enabled(107));
        EXPECT_FALSE(d.enabled(105));
        EXPECT_FALSE(d.enabled(504));
        EXPECT_FALSE(d.exists(204));
        EXPECT_FALSE(d.exists(242));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    ASSERT_FALSE(g_panel.calls.empty());
    EXPECT_EQ(g_panel.calls.back().section_count, 2);
    EXPECT_STREQ(g_panel.calls.back().section_text, "4-3");
}

TEST_F(DsgDlgPanel, RequiredPowerAboveTheTotalShowsItInRed)
{
    state().room.rpc = 800.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.color(158), DSGDLG_COLOR_ERROR);
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, GroupsAndSplitsFollowThePanelCount)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        ASSERT_EQ(d.comboCount(176), 6);
        EXPECT_EQ(d.comboText(176, 0), L"2");
        EXPECT_EQ(d.comboText(176, 5), L"7");
        EXPECT_EQ(d.comboSelection(176), 0);
        ASSERT_EQ(d.comboCount(177), 2);
        EXPECT_EQ(d.comboText(177, 0), L"5-2");
        EXPECT_EQ(d.comboSelection(177), 1);
        // Three groups: the stored split is not listed, the first is taken.
        d.select(176, 1);
        ASSERT_EQ(d.comboCount(177), 4);
        EXPECT_EQ(d.comboText(177, 3), L"3-2-2");
        EXPECT_EQ(d.comboSelection(177), 0);
        d.select(177, 2);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.section_count), 3);
    EXPECT_STREQ(state().values.section_text, "3-3-1");
    EXPECT_STREQ(g_panel.calls.back().section_text, "3-3-1");
}

TEST_F(DsgDlgPanel, AStoredGroupCountOutsideTheRangeBecomesTheLargest)
{
    state().values.section_count = 12;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.comboSelection(176), 5);
        ASSERT_EQ(d.comboCount(177), 1);
        EXPECT_EQ(d.comboText(177, 0), L"1-1-1-1-1-1-1");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.section_count), 7);
}

TEST_F(DsgDlgPanel, MoreThanFiftyPanelsAreRefusedAtTheColumns)
{
    state().room.rle = 24.0f;
    state().room.rwi = 12.0f;
    state().layout.inc = 17;
    state().layout.inr = 3;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"#Maximum total panel count exceeded! Total max count is: 50");
        EXPECT_EQ(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 174));
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
    EXPECT_TRUE(g_panel.calls.empty());
}

TEST_F(DsgDlgPanel, ASerialGroupOutOfItsRangeFocusesTheGivenWaterField)
{
    const struct {
        int16_t code;
        uint8_t massflowGiven;
        const wchar_t* text;
        const wchar_t* relation;
        float limit;
        int field;
    } cases[] = {{-3, 0, L"#Water mass flow rate under operation range in serial group!", L" < ", 0.01f, 107},
                 {-4, 1, L"#Water mass flow rate over operation range in serial group!", L" > ", 0.1f, 105},
                 {-3, 1, L"#Water mass flow rate under operation range in serial group!", L" < ", 0.01f, 105}};
    for (const auto& c : cases) {
        g_panel.code = c.code;
        state().values.massflow_given = c.massflowGiven;
        state().values.massflow = 0.1f;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            const std::wstring expected =
                std::wstring(c.text) + L" (" + unitText(13, 0.005f, 0) + c.relation + unitText(13, c.limit, 1) + L")";
            EXPECT_EQ(d.status(), expected) << c.code;
            d.ok();
            EXPECT_TRUE(d.open());
            EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), c.field)) << c.code;
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
        // The dialog itself, and no message box.
        EXPECT_EQ(driver.seen().size(), 1u) << c.code;
    }
}

TEST_F(DsgDlgPanel, OtherCapacityFailuresShowTheMessageBoxAndKeepTheDialogOpen)
{
    for (int16_t code : {-1, -2}) {
        g_panel.code = 0;
        DialogDriver driver;
        bool stayed = false;
        driver.then([&](DialogDriver& d) {
            g_panel.code = code;
            d.click(203);
            d.ok();
            stayed = d.open();
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
        EXPECT_TRUE(stayed);
        // The box of the recalculation, that of OK, and the dialog.
        ASSERT_EQ(driver.seen().size(), 3u) << code;
        const std::wstring& text = driver.seen().front().text;
        EXPECT_EQ(text.rfind(L"Beam power cannot be calculated", 0), 0u) << code;
        EXPECT_EQ(text.find(L"(Illegal product data)") != std::wstring::npos, code == -1) << code;
    }
}

TEST_F(DsgDlgPanel, TheWaterPressureMayExceedItsMaximumByFiftyPascal)
{
    dsg_st.panel_pressure = 10.0f;
    const struct {
        float dp;
        bool refused;
    } cases[] = {{10049.0f, false}, {10051.0f, true}};
    for (const auto& c : cases) {
        g_panel.dp = c.dp;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            if (c.refused) {
                EXPECT_EQ(d.status(), L"#Maximum water pressure exeeded (" + unitText(11, c.dp / 1000.0f, 0) + L" > " +
                                          unitText(11, 10.0f, 1) + L")");
                d.ok();
                EXPECT_TRUE(d.open());
                EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 107));
                d.cancel();
            } else {
                EXPECT_EQ(d.status(), L"*OK*");
                d.ok();
            }
        });
        EXPECT_EQ(open(), c.refused ? -1 : 0) << c.dp;
    }
    // Without a maximum from the product nothing is checked.
    dsg_st.panel_pressure = 0.04f;
    g_panel.dp = 90000.0f;
    DialogDriver none;
    none.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"*OK*");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgPanel, TheWaterSwitchRoundsTheOutletTemperatureByTheNearerLimit)
{
    // Two groups: the mass flow is read within 0.02 ... 0.2 kg/s and the
    // result's flow per group is compared with those bounds.
    const struct {
        int16_t opcase;
        float perGroup;
        const wchar_t* shown;
    } cases[] = {{0, 0.03f, L"16.0"}, {0, 0.19f, L"16.1"}, {1, 0.03f, L"16.1"}, {1, 0.19f, L"16.0"}};
    for (const auto& c : cases) {
        dsg_st.opcase = c.opcase;
        state().values.massflow_given = 1;
        state().values.inlet = c.opcase == 0 ? 15.0f : 35.0f;
        state().values.massflow = 0.1f;
        g_panel.outlet = 16.04f;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            g_panel.massflow = c.perGroup;
            g_panel.calls.clear();
            d.check(321);
            ASSERT_FALSE(g_panel.calls.empty());
            EXPECT_EQ(g_panel.calls.front().massflow_given, 1);
            EXPECT_NEAR(copied(g_panel.calls.front().massflow), 0.1f, 1e-6f);
            EXPECT_EQ(d.text(107), c.shown) << c.opcase << " " << c.perGroup;
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
    }
}

TEST_F(DsgDlgPanel, SwitchingToTheMassFlowShowsTheTotalOfTheGroups)
{
    g_panel.massflow = 0.03f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        g_panel.calls.clear();
        d.set(107, L"18");
        d.check(322);
        ASSERT_FALSE(g_panel.calls.empty());
        EXPECT_EQ(g_panel.calls.front().massflow_given, 0);
        EXPECT_NEAR(copied(g_panel.calls.front().outlet), 18.0f, 1e-6f);
        EXPECT_EQ(d.text(105), unitText(13, 0.06f, 0));
        EXPECT_TRUE(d.enabled(105));
        EXPECT_FALSE(d.enabled(107));
        // A mass flow outside the groups' range is refused.
        d.set(105, L"0.25");
        d.timer();
        EXPECT_EQ(d.status(), L"Total water massflow: " + unitText(13, 0.02f, 0) + L" ... " + unitText(13, 0.2f, 1));
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, TheInletWaterInCoolingStaysAtOrBelowTheRoom)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.set(103, L"24");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        d.set(103, L"24.5");
        d.timer();
        EXPECT_EQ(d.status(), L"Inlet water temperature: 10.0 ... 24.0 \u00b0C");
        d.ok();
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 103));
        d.set(103, L"14");
        d.set(107, L"20");
        d.timer();
        EXPECT_EQ(d.status().rfind(L"Outlet water temperature: 15.0 ... 19.0", 0), 0u);
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, InstallationKindFollowsTheDistanceBelowTheCeiling)
{
    const struct {
        float height;
        int radio;
    } cases[] = {{2.97f, 333}, {2.94f, 334}};
    for (const auto& c : cases) {
        state().layout.iih = c.height;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_TRUE(d.checked(c.radio)) << c.height;
            d.cancel();
        });
        open();
    }
}

TEST_F(DsgDlgPanel, ANewRoomHeightMovesTheInstallationHeight)
{
    state().layout.iih = 2.98f;
    const float expected = layout_install_height_default(&state().layout, 90, 10.0f, 5.0f, 3.5f);
    ASSERT_GT(std::fabs(expected - 2.98f), 0.01f);
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.set(507, L"3.5");
        d.timer();
        EXPECT_NEAR(std::stof(d.text(108)), expected, 0.005f);
        // The room height has its lowest of the room data dialog.
        d.set(507, L"1.05");
        d.timer();
        EXPECT_EQ(d.status(), L"Height: 1.1 ... 30.1 m");
        EXPECT_EQ(d.text(158), L"-");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, WarningsOfTheCapacityResult)
{
    g_panel.uninsulated = 1;
    g_panel.laminar = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_WARNING);
        EXPECT_NE(std::wstring(dsgdlg_state.warnings).find(L"#Warning water massflow laminar - reduced capacity"),
                  std::wstring::npos);
        EXPECT_NE(std::wstring(dsgdlg_state.warnings).find(L"#Ceiling integrated without top insulation"),
                  std::wstring::npos);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgPanel, LooksAsDrawn)
{
    g_panel.laminar = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/panels/tests/data/panel_dialog_209.png", 48, 0.02),
                  "");
        d.cancel();
    });
    open();
}

TEST_F(DsgDlgPanel, TheWaterSwitchReadsTheMassFlowInTheGroupsRange)
{
    // Two groups: 0.015 kg/s lies below 2 x 0.01, though above the minimum
    // of one group; the switch then has no outlet temperature to show.
    state().values.massflow_given = 1;
    state().values.massflow = 0.015f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        g_panel.calls.clear();
        d.check(321);
        for (const dsg_valuestype& v : g_panel.calls)
            EXPECT_EQ(v.massflow_given, 0);
        EXPECT_EQ(d.text(107), L"0.0");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, TheOperatingRangeIsNotCheckedForPanels)
{
    dsgdlg_beam_calls.row_limits = [](float, float) { return -1; };
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"*OK*");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

// An outlet water temperature without a solution is not OK while its box
// says so, nor after; OK refuses the design and keeps what was typed.
TEST_F(DsgDlgPanel, AFailedCapacityIsNotOkWhileItsBoxShows)
{
    g_panel.code = 0;
    DialogDriver driver;
    dsgdlgtest::FailedResults seen;
    dsgdlgtest::scriptFailedResults(driver, seen, [] { g_panel.code = -2; }, 107, L"15.0");
    EXPECT_EQ(open(), -1);
    dsgdlgtest::expectNoSolutionRefused(seen, 209);
    g_panel.code = 0;
}
