/*
 * Drives the water panel dialog 209 with the capacity calculation replaced by the double in
 * g_panel. A test prepares the shared state, queues a script on a DialogDriver and then opens the
 * dialog, which is modal: the script runs while it is open and has to close it. Opening returns 0
 * after an accepted OK and -1 after a cancel. The double supplies the results to be shown and
 * records the design values of each capacity call, so a test can check both what the dialog
 * displays and what it calculated with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/panels/dsgdlg_panel.h"
#include "dialogs/panels/dsgdlg_panel_shared.h"
#include "dsg_test_packed.h"
#include "dsgdlg_panel_double.h"
#include "dsgdlg_driver.h"
#include "dsgdlg_manager_standin.h"
#include "entry/dsg_state.h"
#include "room/qa_default_room.h"
#include "units/qa_units.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

using dsgdlgtest::g_panel;
using dsgdlgtest::unitText;

// The starting design is seven panels in one row, in two water groups of four and three, with the
// outlet temperature given and the mass flow computed. Tests change the shared state between SetUp
// and open.
class DsgDlgPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first, since it clears the shared state that the lines below fill in.
        dsgdlgtest::enterPanelCore();
        dsgdlg_statetype& s = dsgdlg_state;
        // Below the 700 W that seven panels of 100 W give, so the total is not shown in red unless
        // a test asks for more.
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
        // Seven water panels at the double's 100 W each.
        EXPECT_EQ(d.text(158), unitText(22, 700.0f, 0));
        EXPECT_EQ(d.color(158), RGB(0, 0, 0));
        EXPECT_EQ(d.text(163), unitText(22, 100.0f, 0));
        EXPECT_EQ(d.text(164), unitText(13, 0.05f, 0));
        EXPECT_EQ(d.text(167), unitText(20, 17.0f, 0));
        // The double answers 5000 Pa, and the dialog shows the pressure loss from the value in
        // kPa.
        EXPECT_EQ(d.text(166), unitText(11, 5.0f, 0));
        // The computed water field holds the total of the groups in parallel.
        EXPECT_EQ(d.text(105), unitText(13, 0.1f, 0));
        // With the outlet temperature given its field can be edited, while the mass flow in 105 is
        // a result.
        EXPECT_TRUE(d.enabled(107));
        EXPECT_FALSE(d.enabled(105));
        EXPECT_FALSE(d.enabled(504));
        EXPECT_FALSE(d.exists(204));
        EXPECT_FALSE(d.exists(242));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    ASSERT_FALSE(g_panel.calls.empty());
    // The last call is the one whose results stay on show, and it must carry the stored groups and
    // split.
    EXPECT_EQ(g_panel.calls.back().section_count, 2);
    EXPECT_STREQ(g_panel.calls.back().section_text, "4-3");
}

TEST_F(DsgDlgPanel, RequiredPowerAboveTheTotalShowsItInRed)
{
    // 100 W more than the 700 W the seven panels give.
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
        // Seven panels allow 2 to 7 groups, so the entry at index i stands for i + 2 groups.
        ASSERT_EQ(d.comboCount(176), 6);
        EXPECT_EQ(d.comboText(176, 0), L"2");
        EXPECT_EQ(d.comboText(176, 5), L"7");
        EXPECT_EQ(d.comboSelection(176), 0);
        ASSERT_EQ(d.comboCount(177), 2);
        EXPECT_EQ(d.comboText(177, 0), L"5-2");
        // The stored 4-3 is the second of the two splits, after 5-2, and stays selected.
        EXPECT_EQ(d.comboSelection(177), 1);
        // Three groups: the stored split is not listed, the first is taken.
        d.select(176, 1);
        // The four splits are 5-1-1, 4-2-1, 3-3-1 and 3-2-2, so index 2 selected below is 3-3-1.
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
    // Seven panels allow at most seven groups, so 12 is replaced by 7. That is the last of the six
    // entries, and it leaves one panel in each group and a single split.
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
    // 17 columns of 3 rows make 51 panels, one more than permitted.
    state().layout.inc = 17;
    state().layout.inr = 3;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"#Maximum total panel count exceeded! Total max count is: 50");
        EXPECT_EQ(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
        // OK on a refused design leaves the dialog open and puts the focus on the field to
        // correct, here the columns.
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 174));
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
    // The panel count is refused before any capacity is calculated, also on OK.
    EXPECT_TRUE(g_panel.calls.empty());
}

TEST_F(DsgDlgPanel, ASerialGroupOutOfItsRangeFocusesTheGivenWaterField)
{
    // Code -3 means too little water and -4 too much. The limits are the first two values of the
    // double's data, 0.01 and 0.1 kg/s for one group. The field to correct is the one the user
    // enters: 107 for a given outlet temperature, 105 for a given mass flow.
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
            // The first number is the double's failing_flow, 0.005 in all the cases, so the text
            // for too much water compares the same small number with 0.1. The test is about how
            // the message is put together, not about plausible flows.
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
        // The dialog has to open on a good result. The failure is switched on inside the script,
        // so the boxes counted below come from the script's own two steps.
        g_panel.code = 0;
        DialogDriver driver;
        bool stayed = false;
        driver.then([&](DialogDriver& d) {
            g_panel.code = code;
            // The recalculation fails and shows the first box. OK calculates again, shows the
            // second and leaves the dialog open.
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
        // Only code -1 adds the remark on the product data. Code -2 gives the general text without
        // it.
        EXPECT_EQ(text.find(L"(Illegal product data)") != std::wstring::npos, code == -1) << code;
    }
}

TEST_F(DsgDlgPanel, TheWaterPressureMayExceedItsMaximumByFiftyPascal)
{
    // This maximum is in kPa while the double's dp is in Pa: 10 kPa plus the margin is 10050 Pa,
    // so 10049 passes and 10051 is refused.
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
    // 90 kPa is far above 0.04 kPa and is still accepted, so a maximum as small as this counts as
    // none given.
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
        // The outlet of 16.04 is rounded to the side that moves the flow away from the nearer
        // bound. In cooling from 15, showing 16.0 narrows the temperature difference from 1.04 to
        // 1.0 K, so the same power needs more water: right near the lower bound at 0.03. Near the
        // upper bound at 0.19 it becomes 16.1, which needs less. In heating from 35 the directions
        // are reversed.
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
            // Set only after the dialog has opened, and the record is emptied, so the first call
            // below belongs to the switch.
            g_panel.massflow = c.perGroup;
            g_panel.calls.clear();
            d.check(321);
            ASSERT_FALSE(g_panel.calls.empty());
            // The first calculation of the switch still takes the mass flow as given, since the
            // outlet temperature to be shown comes from it.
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
        // No timer runs between typing and the switch, so the switch itself has to read the new 18
        // from the field.
        d.set(107, L"18");
        d.check(322);
        ASSERT_FALSE(g_panel.calls.empty());
        EXPECT_EQ(g_panel.calls.front().massflow_given, 0);
        EXPECT_NEAR(copied(g_panel.calls.front().outlet), 18.0f, 1e-6f);
        // The double's 0.03 kg/s for a group, times two groups.
        EXPECT_EQ(d.text(105), unitText(13, 0.06f, 0));
        EXPECT_TRUE(d.enabled(105));
        EXPECT_FALSE(d.enabled(107));
        // A mass flow outside the groups' range is refused.
        d.set(105, L"0.25");
        d.timer();
        // The bounds are those of one group, 0.01 and 0.1, times the two groups. The 0.25 typed
        // above lies over 0.2.
        EXPECT_EQ(d.status(), L"Total water massflow: " + unitText(13, 0.02f, 0) + L" ... " + unitText(13, 0.2f, 1));
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, TheInletWaterInCoolingStaysAtOrBelowTheRoom)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // The room is at 24 degrees, and the limit itself is still accepted. Half a degree more is
        // refused.
        d.set(103, L"24");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        d.set(103, L"24.5");
        d.timer();
        EXPECT_EQ(d.status(), L"Inlet water temperature: 10.0 ... 24.0 \u00b0C");
        d.ok();
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 103));
        // The inlet is made valid again first, so that the message which follows is about the
        // outlet. 20 lies above the double's highest outlet of 19.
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
    // The room is 3 m high. A panel 0.03 m below the ceiling counts as integrated in it, radio
    // 333, and one 0.06 m below as exposed, radio 334.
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
    // The expected height comes from the layout's own rule for the new room height of 3.5 m, not
    // from a number written here.
    const float expected = layout_install_height_default(&state().layout, 90, 10.0f, 5.0f, 3.5f);
    // If the new height equalled the old one, the check below would pass without the dialog having
    // changed anything.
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
        // While a field is refused the results show a dash, so no capacity of the earlier room
        // height stays on show.
        EXPECT_EQ(d.text(158), L"-");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, WarningsOfTheCapacityResult)
{
    // The two warnings come by different ways: the missing insulation from its own call, the
    // laminar flow as a flag in the capacity result.
    g_panel.uninsulated = 1;
    g_panel.laminar = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_WARNING);
        EXPECT_NE(std::wstring(dsgdlg_state.warnings).find(L"#Warning water massflow laminar - reduced capacity"),
                  std::wstring::npos);
        EXPECT_NE(std::wstring(dsgdlg_state.warnings).find(L"#Ceiling integrated without top insulation"),
                  std::wstring::npos);
        // Warnings colour the status line but do not hold back OK, unlike the errors in the tests
        // above.
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgPanel, LooksAsDrawn)
{
    // Puts a warning in the status line, so the picture includes that state.
    g_panel.laminar = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // The window can be captured only while the dialog is open, so picture and text fit are
        // both checked inside the script.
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
        // A calculation with this mass flow as given must not happen. The switch may calculate
        // with the outlet temperature instead, or not at all, in which case the loop has nothing
        // to check.
        for (const dsg_valuestype& v : g_panel.calls)
            EXPECT_EQ(v.massflow_given, 0);
        EXPECT_EQ(d.text(107), L"0.0");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel, TheOperatingRangeIsNotCheckedForPanels)
{
    // Replaces the row limits by a routine that always answers -1. The dialog must stay OK all the
    // same. The entry is put back when TearDown resets the table.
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
    // The failure begins only when the script calls the lambda, after the dialog has opened with a
    // solution. The 15.0 typed into the outlet field is the lowest of the double's range, so it is
    // the capacity calculation that refuses the design.
    dsgdlgtest::scriptFailedResults(driver, seen, [] { g_panel.code = -2; }, 107, L"15.0");
    EXPECT_EQ(open(), -1);
    dsgdlgtest::expectNoSolutionRefused(seen, 209);
    g_panel.code = 0;
}

// The opening's removals and enable rules, one design a row: no Optimize,
// the ETO tools only in ETO mode, the absorption button off, the water field
// of the mode given on and the computed one off, the radios and the check
// box by the design, one "Location" tab, and the group and split combos on
// only with entries (none for more than 50 panels).
TEST_F(DsgDlgPanel, OpeningRemovalsAndEnableRules)
{
    // In these rows connection 1 distributes the water by pressure loss and 2 gives each group the
    // same flow. The last row has 17 x 3 = 51 panels, for which there are no group counts to list.
    const struct {
        const char* name;
        uint8_t massflowGiven;
        int16_t connection;
        uint8_t coefficient;
        int16_t view;
        int16_t eto;
        int16_t columns, rows;
        bool groups;
    } rows[] = {
        {"outlet given, by pressure loss, 3-D", 0, 1, 0, 0, 0, 7, 1, true},
        {"mass flow given, same flow, coefficient, side", 1, 2, 1, 1, 0, 7, 1, true},
        {"ETO mode", 0, 1, 0, 0, 1, 7, 1, true},
        {"51 panels", 0, 1, 0, 0, 0, 17, 3, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // SetUp has already entered the core, so each row leaves it before entering again.
        // TearDown then leaves the one entered last.
        dsgdlgtest::leavePanelCore();
        dsgdlgtest::enterPanelCore();
        dsgdlg_statetype& s = state();
        s.room.rpc = 500.0f;
        s.room.rle = 24.0f;
        s.room.rwi = 12.0f;
        s.layout.inc = r.columns;
        s.layout.inr = r.rows;
        s.values.massflow = 0.1f;
        s.values.massflow_given = r.massflowGiven;
        s.values.panel_connection = r.connection;
        s.values.panel_by_range = r.coefficient;
        s.layout.ivp = r.view;
        s.values.section_count = 2;
        // This split is for seven panels. With 51 it fits nothing, and the combos must still come
        // up empty and disabled.
        std::strcpy(s.values.section_text, "4-3");
        dsg_st.eto_beam = r.eto;
        DialogDriver driver;
        driver.then([&r](DialogDriver& d) {
            EXPECT_FALSE(d.exists(204));
            EXPECT_EQ(d.exists(63), r.eto != 0);
            EXPECT_EQ(d.exists(242), r.eto != 0);
            if (r.eto != 0) {
                EXPECT_EQ(d.text(242), L"&Velda...");
            }
            EXPECT_FALSE(d.enabled(504));
            EXPECT_EQ(d.enabled(107), r.massflowGiven == 0);
            EXPECT_EQ(d.enabled(105), r.massflowGiven == 1);
            EXPECT_EQ(d.checked(321), r.massflowGiven == 0);
            EXPECT_EQ(d.checked(322), r.massflowGiven == 1);
            EXPECT_EQ(d.checked(323), r.connection == 1);
            EXPECT_EQ(d.checked(324), r.connection == 2);
            EXPECT_EQ(d.checked(325), r.coefficient != 0);
            EXPECT_EQ(d.checked(331), r.view == 0);
            EXPECT_EQ(d.checked(332), r.view == 1);
            HWND tab = GetDlgItem(d.dlg(), 320);
            EXPECT_EQ(TabCtrl_GetItemCount(tab), 1);
            wchar_t text[40] = L"";
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            // The tab control copies its text into the buffer given here, so both pointer and size
            // have to be set before the call.
            item.pszText = text;
            item.cchTextMax = 40;
            TabCtrl_GetItem(tab, 0, &item);
            EXPECT_STREQ(text, L"Location");
            EXPECT_EQ(d.enabled(176), r.groups);
            EXPECT_EQ(d.enabled(177), r.groups);
            EXPECT_EQ(d.comboCount(176) > 0, r.groups);
            // Any command renews the water fields' and the absorption's enabling.
            EnableWindow(GetDlgItem(d.dlg(), 504), TRUE);
            EnableWindow(GetDlgItem(d.dlg(), 105), TRUE);
            EnableWindow(GetDlgItem(d.dlg(), 107), TRUE);
            // The three fields were enabled by force above, so the checks that follow can hold
            // only if this command sets their state again.
            d.click(203);
            EXPECT_FALSE(d.enabled(504));
            EXPECT_EQ(d.enabled(107), r.massflowGiven == 0);
            EXPECT_EQ(d.enabled(105), r.massflowGiven == 1);
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
        // The expectations above sit inside the script, so a script that never ran would otherwise
        // go unnoticed.
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

// The commands, one a row, each from the dialog opened on seven panels in
// two groups (4-3) with moved rows: whether it recalculates (a capacity
// call), whether it clears the moved rows, and what it stores or shows.
TEST_F(DsgDlgPanel, CommandsRecalculateAndStoreTheirChoice)
{
    // Picks the combo entry with the text, as a user does.
    auto pick = [](DialogDriver& d, int id, const wchar_t* text) {
        // Choosing by text keeps the table free of list positions. A text that is not listed is
        // reported as a failure instead of leaving the old selection in place.
        for (int i = 0; i < d.comboCount(id); ++i)
            if (d.comboText(id, i) == text) {
                d.select(id, i);
                return;
            }
        ADD_FAILURE() << "no entry in " << id;
    };
    // One of the rows below overwrites the default room, which the fixture does not reset. It is
    // kept here and put back after the last row.
    dsg_roomdatatype before{};
    qa_get_default_room(&before);
    std::unique_ptr<dsgdlgtest::ManagerStandIn> manager;
    // A row without a last function has nothing further to check. Category and ETO mode are given
    // only where they differ from 90 and 0.
    const struct {
        const char* name;
        std::function<void(DialogDriver&)> command;
        bool recalculates, clearsRows;
        std::function<void(DialogDriver&)> after;
        int16_t category = 90;
        int16_t eto = 0;
    } rows[] = {
        {"Update results", [](DialogDriver& d) { d.click(203); }, true, false, {}},
        {"location", [](DialogDriver& d) { d.select(173, d.comboSelection(173)); }, true, true, {}},
        {"columns", [&](DialogDriver& d) { pick(d, 174, L"5"); }, true, true,
         [](DialogDriver& d) {
             EXPECT_EQ(copied(state().layout.inc), 5);
             // Five panels: one to five groups, the largest stored number
             // taken when the old one lies outside.
             EXPECT_EQ(d.comboCount(176), 5);
             EXPECT_EQ(d.comboText(176, 0), L"1");
             EXPECT_EQ(copied(state().values.section_count), 2);
             // Two groups are still possible for five panels, but 4-3 is no longer a split of
             // them, so the first one listed, 4-1, is taken.
             EXPECT_STREQ(state().values.section_text, "4-1");
         }},
        {"rows", [&](DialogDriver& d) { pick(d, 175, L"2"); }, true, true,
         [](DialogDriver& d) {
             EXPECT_EQ(copied(state().layout.inr), 2);
             // Seven columns in two rows are 14 panels. At most five to a group makes three groups
             // the fewest, and ten is the most permitted.
             EXPECT_EQ(d.comboText(176, 0), L"3");
             EXPECT_EQ(d.comboText(176, d.comboCount(176) - 1), L"10");
         }},
        {"groups", [](DialogDriver& d) { d.select(176, 1); }, true, false,
         [](DialogDriver& d) {
             // The entry after the stored two groups is three, and 4-3 has no place among its
             // splits, so the first is used for the calculation.
             EXPECT_EQ(copied(state().values.section_count), 3);
             EXPECT_EQ(d.comboText(177, 0), L"5-1-1");
             EXPECT_STREQ(g_panel.calls.back().section_text, "5-1-1");
         }},
        {"split", [](DialogDriver& d) { d.select(177, 0); }, true, false,
         [](DialogDriver&) { EXPECT_STREQ(g_panel.calls.back().section_text, "5-2"); }},
        {"outlet mode again", [](DialogDriver& d) { d.check(321); }, false, false, {}},
        {"mass flow mode", [](DialogDriver& d) { d.check(322); }, true, false,
         [](DialogDriver&) { EXPECT_EQ(g_panel.calls.back().massflow_given, 1); }},
        {"distribution by pressure loss again", [](DialogDriver& d) { d.check(323); }, false, false, {}},
        {"same flow in each group", [](DialogDriver& d) { d.check(324); }, true, false,
         [](DialogDriver&) { EXPECT_EQ(g_panel.calls.back().panel_connection, 2); }},
        {"coefficient", [](DialogDriver& d) { d.check(325); }, true, false,
         [](DialogDriver&) { EXPECT_EQ(g_panel.calls.back().panel_by_range, 1); }},
        {"side view", [](DialogDriver& d) { d.click(332); }, false, false,
         [](DialogDriver& d) {
             // Outside ETO mode the view is only stored. The same click in the ETO row further
             // down also recalculates.
             EXPECT_EQ(copied(state().layout.ivp), 1);
             EXPECT_TRUE(d.checked(332));
             EXPECT_FALSE(d.checked(331));
         }},
        // The kind's height, then the category's default for the layout at
        // that height: a category-41 panel keeps 0.1 m below the ceiling
        // when exposed; a category-90 panel (no free installation, no
        // search-code bit 1) always takes the room height.
        {"exposed, category 41", [](DialogDriver& d) { d.check(334); }, true, false,
         [](DialogDriver& d) {
             EXPECT_NEAR(std::stof(d.text(108)), 2.9f, 0.001f);
             EXPECT_NEAR(copied(state().layout.iih), 2.9f, 0.001f);
             EXPECT_TRUE(d.checked(334));
             EXPECT_FALSE(d.checked(333));
         },
         41},
        {"ceiling integration, category 41",
         [](DialogDriver& d) {
             // Exposed first, so the height has gone down to 2.9 m and the way back to 3.0 m is a
             // real change.
             d.check(334);
             d.check(333);
         },
         true, false,
         [](DialogDriver& d) {
             EXPECT_NEAR(std::stof(d.text(108)), 3.0f, 0.001f);
             EXPECT_NEAR(copied(state().layout.iih), 3.0f, 0.001f);
             EXPECT_TRUE(d.checked(333));
         },
         41},
        {"side view in ETO mode", [](DialogDriver& d) { d.click(332); }, true, false,
         [](DialogDriver&) { EXPECT_EQ(copied(state().layout.ivp), 1); }, 90, 1},
        {"exposed, category 90", [](DialogDriver& d) { d.check(334); }, true, false,
         [](DialogDriver& d) {
             EXPECT_NEAR(std::stof(d.text(108)), 3.0f, 0.001f);
             EXPECT_TRUE(d.checked(334));
         }},
        {"Velda: the manager on the technical database",
         [&manager](DialogDriver& d) {
             // Created only when the row runs and owned outside the table, so the check that
             // follows can read what was started and then release it.
             manager = std::make_unique<dsgdlgtest::ManagerStandIn>();
             d.click(242);
         },
         false, false,
         [&manager](DialogDriver&) {
             EXPECT_NE(manager->started().find("tavqtd.qtd"), std::string::npos);
             manager.reset();
         },
         90, 1},
        {"tab", [](DialogDriver& d) { dsgdlgtest::selectTab(d.dlg(), 320, 0); }, true, false,
         [](DialogDriver&) { EXPECT_EQ(copied(state().view_mode), 0); }},
        {"save and restore the default room",
         [](DialogDriver& d) {
             // 9.0 is saved as the default and 11.0 typed over it, so 9.0 can come back only from
             // the saved room.
             d.set(505, L"9.0");
             d.click(520);
             d.set(505, L"11.0");
             d.click(521);
         },
         true, true,
         [](DialogDriver& d) {
             EXPECT_EQ(d.text(505), L"9.0");
             bool saved = false;
             // Looks through all the windows seen so far, since the dialog itself may be among
             // them as well as the box that confirms the saving.
             for (const tavtest::ModalSeen& box : d.seen())
                 saved = saved || box.text == L"* Ok * ";
             EXPECT_TRUE(saved);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dsgdlgtest::leavePanelCore();
        // Builds the seven-panel design anew, so no row sees what the one before it stored. The
        // row's own category has to follow, because SetUp sets 90.
        SetUp();
        dsg_st.category = r.category;
        dsg_st.eto_beam = r.eto;
        // Values other than 0 stand for rows moved by the user, so that clearing them can be seen.
        state().layout.ir[0] = 300;
        state().layout.ic[0] = 400;
        // The tab row expects 0 afterwards, so the mode has to start from something else.
        state().view_mode = 1;
        DialogDriver driver;
        driver.then([&r](DialogDriver& d) {
            EXPECT_EQ(d.status(), L"*OK*");
            // Opening the dialog has already calculated, so only calls beyond this count belong to
            // the command.
            const size_t calls = g_panel.calls.size();
            r.command(d);
            EXPECT_EQ(g_panel.calls.size() > calls, r.recalculates);
            EXPECT_EQ(copied(state().layout.ir[0]) == 0 && copied(state().layout.ic[0]) == 0, r.clearsRows);
            if (r.after)
                r.after(d);
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
    }
    // Puts back the default room that was read before the first row.
    qa_set_default_room(&before);
}

// Typing into a field shows "-" in the results and the computed water field
// at once; the edit timer's expiry recalculates.
TEST_F(DsgDlgPanel, AnEditClearsTheResultsUntilTheTimer)
{
    // The fields cover the room, the water temperatures and the installation height, each in a
    // dialog opened afresh.
    for (int field : {505, 510, 103, 107, 108}) {
        DialogDriver driver;
        driver.then([field](DialogDriver& d) {
            const std::wstring typed = d.text(field);
            // The text typed is the one already there. The results must clear because the field
            // was edited, not because its value differs.
            d.set(field, typed.c_str());
            for (int id : {152, 155, 158, 159, 163, 164, 166, 167, 105})
                EXPECT_EQ(d.text(id), L"-") << field << " " << id;
            // Counted after the edit, so the larger number below shows that the timer caused a new
            // calculation.
            const size_t calls = g_panel.calls.size();
            d.timer();
            EXPECT_EQ(d.status(), L"*OK*");
            EXPECT_GT(g_panel.calls.size(), calls) << field;
            EXPECT_NE(d.text(158), L"-") << field;
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
    }
}
