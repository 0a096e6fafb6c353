/*
 * Runs the panel dialog with supply and exhaust air as a user would and checks its fields, rows,
 * focus and the design values it leaves. Each test queues its steps with DialogDriver::then and
 * then calls open(), which runs them while the dialog is up and returns 0 after OK or -1 after
 * Cancel. Flow data and duct diameters come from local functions that record what they were asked
 * in g_core2 and g_diameters. The dialog works on the global dsgdlg_state and dsg_st, which the
 * fixture prepares before each test and the tests read during and after the run.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>

#include "dialogs/dsg_layout.h"
#include "dialogs/panels/dsgdlg_panel2.h"
#include "dialogs/panels/dsgdlg_panel2_air.h"
#include "dialogs/panels/dsgdlg_panel2_slots.h"
#include "dsg_test_packed.h"
#include "dsgdlg_panel_double.h"
#include "dsgdlg_driver.h"
#include "entry/dsg_state.h"
#include "eto/eto_ids.h"
#include "varbuf/qa_propar.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

// Flow data of both sides with dp = 0.04 q^2 per device and a sound
// level of the airflow per device.
struct Panel2Core {
    // Set by core2Load and read by core2Point, so a point is worked out in the mode of the latest
    // load.
    int16_t mode = 0;
    // Counts the sound calls, so that a test can tell that opening the dialog asked for the sound
    // level.
    int sounds = 0;
};
Panel2Core g_core2;

void core2Range(int, float* lowest, float* highest)
{
    *lowest = 10.0f;
    *highest = 50.0f;
}
int core2Load(int, int16_t mode, float, float)
{
    g_core2.mode = mode;
    return 0;
}
// Only the pressure mode works back to the airflow: 64 Pa gives sqrt(64 / 0.04) = 40 l/s. In the
// other modes the airflow passed in is taken as it is and both pressures follow from it.
int core2Point(float* airflow, float* dp, float* pst)
{
    if (g_core2.mode == DSGDLG_PANEL2_MODE_PRESSURE)
        *airflow = std::sqrt(*dp / 0.04f);
    *dp = 0.04f * *airflow * *airflow;
    *pst = 0.8f * *dp;
    return 0;
}
int core2Sound(float airflow, float, float* lpa)
{
    ++g_core2.sounds;
    *lpa = airflow;
    return 0;
}

// The duct diameters 100, 125 and 160 of every product; the code and slot
// parameter of the last question.
struct Diameters {
    // Each call overwrites the code and slots, so a test sees the latest question only.
    std::string code;
    std::string slots;
    int calls = 0;
};
Diameters g_diameters;

int16_t coreDiameters(const char* code, const char* slots, calc_valuelisttype* list)
{
    ++g_diameters.calls;
    g_diameters.code = code;
    // A null pointer cannot be made into a std::string, and the text "(none)" keeps it apart from
    // an empty slot parameter.
    g_diameters.slots = slots != nullptr ? slots : "(none)";
    // The list is filled from the start, so asking again does not add to the earlier entries.
    list->count = 0;
    const char* codes[] = {"100", "125", "160"};
    for (int i = 0; i < 3; ++i)
        calc_value_list_add(list, 0, codes[i], codes[i], 10 + i);
    return list->count;
}

std::string param(const dsg_pairstype& pairs, const char* key)
{
    char value[QA_PROPAR_VALUE_MAX + 1] = "";
    qa_get_propar(pairs.pairs, pairs.count, key, value);
    return value;
}

// IsWindowVisible also needs the parent windows to be visible, so this tells something only while
// the dialog is shown.
bool visible(const DialogDriver& d, int id)
{
    return IsWindowVisible(GetDlgItem(d.dlg(), id)) != FALSE;
}

// Prepares a room of four panels with consistent airflows and water values. A test changes only
// what it is about before it calls open().
class DsgDlgPanel2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the settings below, and leavePanelCore is the last step of TearDown, so the
        // replaced functions are put back inside that frame.
        dsgdlgtest::enterPanelCore();
        dsg_st.panel_value = 1.0f;
        // The capacity per supply panel that the tests count with: 2 * 40 = 80 for two panels, 120
        // for three.
        dsgdlgtest::g_panel.primary = 40.0f;
        g_core2 = Panel2Core{};
        g_diameters = Diameters{};
        dsgdlg_panel2_diameters = coreDiameters;
        dsgdlg_panel2_calls = {core2Range, core2Load, core2Point, core2Sound};
        dsgdlg_statetype& s = dsgdlg_state;
        s.room.rpc = 300.0f;
        // Four by one, which matches the four kinds written below.
        s.layout.inc = 4;
        s.layout.inr = 1;
        // Two supply panels, one exhaust panel and one plain panel.
        const int16_t kinds[] = {0, 0, 1, 2};
        for (int i = 0; i < 4; ++i)
            s.layout.it[i] = kinds[i];
        s.supply_range[0] = 16.0f;
        s.supply_range[1] = 24.0f;
        dsg_valuestype& v = s.values;
        v.mode1 = v.mode2 = 0;
        // Both sides come to 30 l/s per device, 60 over two panels and 30 over one, so both have
        // 0.04 * 900 = 36 Pa.
        v.qv1 = 60.0f;
        v.qv2 = 30.0f;
        v.supply1 = 19.0f;
        v.outer_pos = v.inner_pos = v.outer_pos2 = v.inner_pos2 = -999.0f;
        // One group with the split "1", the only split there is for a single panel.
        v.section_count = 1;
        std::strcpy(v.section_text, "1");
    }
    void TearDown() override
    {
        dsgdlg_panel2_calls_reset();
        dsgdlg_panel2_diameters_reset();
        dsgdlgtest::leavePanelCore();
    }
    // Returns only when the dialog has closed, so the driver's steps must be queued before this
    // call.
    static int open() { return dsgdlg_panel2_open(&dsgdlg_state, nullptr); }
    static dsgdlg_statetype& state() { return dsgdlg_state; }
};

} // namespace

TEST_F(DsgDlgPanel2, OpensWithTheSpaceAndDeviceResultsOfBothSides)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.text(151), L"60");
        EXPECT_EQ(d.text(154), L"30");
        EXPECT_EQ(d.text(156), L"80");
        EXPECT_EQ(d.text(157), L"100");
        // The sum of 80 from the two supply panels and 100 from the water. It stays below the 300
        // set in the room, and the field has the error colour.
        EXPECT_EQ(d.text(158), L"180");
        EXPECT_EQ(d.color(158), DSGDLG_COLOR_ERROR);
        // The supply side's device: 30 l/s, 36 Pa.
        EXPECT_EQ(d.text(160), L"30");
        EXPECT_EQ(d.text(134), L"36");
        EXPECT_EQ(d.text(161), L"40");
        EXPECT_EQ(d.text(162), L"100");
        EXPECT_EQ(d.text(163), L"140");
        EXPECT_TRUE(d.enabled(101));
        // With the airflow given, 101 takes input and the pressure in 134 is only a result.
        EXPECT_FALSE(d.enabled(134));
        EXPECT_TRUE(d.enabled(103));
        EXPECT_FALSE(visible(d, 121));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // Both sides are computed and written back, although only the supply side was shown.
    EXPECT_NEAR(copied(state().values.oppressure1), 36.0f, 1e-3f);
    EXPECT_NEAR(copied(state().values.oppressure2), 36.0f, 1e-3f);
    EXPECT_GE(g_core2.sounds, 1);
}

// Each side keeps its own mode and values while the other one is shown.
TEST_F(DsgDlgPanel2, TheShownSideSwitchesItsValuesAndRows)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(visible(d, 102));
        dsgdlgtest::selectTab(d.dlg(), 325, 1);
        EXPECT_EQ(state().panel_option, 1);
        EXPECT_EQ(d.text(101), L"30");
        EXPECT_FALSE(visible(d, 102));
        // The exhaust side in mode 4.
        d.check(122);
        // Once the pressure is given, the two fields change roles: 134 takes input and 101 becomes
        // the result.
        EXPECT_TRUE(d.enabled(134));
        EXPECT_FALSE(d.enabled(101));
        // 64 Pa is 40 l/s per device, and with a single exhaust panel also the total in 154.
        d.set(134, L"64");
        // The recalculation is run through the timer here before the new total is read.
        d.timer();
        EXPECT_EQ(d.text(154), L"40");
        dsgdlgtest::selectTab(d.dlg(), 325, 0);
        // The supply airflow is still 60, so the change on the exhaust side did not reach it.
        EXPECT_EQ(d.text(101), L"60");
        EXPECT_TRUE(visible(d, 102));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.mode2), DSGDLG_PANEL2_MODE_PRESSURE);
    EXPECT_NEAR(copied(state().values.qv2), 40.0f, 1e-2f);
}

// Compares the current tops of the controls with the recorded ones. A row that moves up takes the
// recorded place of the row it replaces.
TEST_F(DsgDlgPanel2, SwitchingTheSideMovesTheRowsToTheirRecordedPlaces)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        const auto top = [&](int id) { return dsgdlgtest::controlTop(d.dlg(), id); };
        const auto recorded = dsgdlgtest::recordedTop;
        const int pitch = recorded(120) - recorded(125);
        // If the rows were recorded at the same height, the comparisons below would hold without
        // any row having moved.
        ASSERT_GT(pitch, 10);
        // Supply without slots and static pressure: the airflow row first,
        // the total pressure and supply air temperature rows next, the
        // slot, duct and static rows hidden.
        EXPECT_EQ(top(120), recorded(124));
        // The field must move with its radio button, so their distance is compared and not only
        // the position of one of them.
        EXPECT_EQ(top(101) - top(120), recorded(101) - recorded(120));
        EXPECT_EQ(top(122), recorded(125));
        EXPECT_EQ(top(72), recorded(120));
        EXPECT_FALSE(visible(d, 304));
        EXPECT_FALSE(visible(d, 301));
        // Exhaust without slots: the duct connection first, the airflow
        // second, the total pressure on the static pressure row.
        dsgdlgtest::selectTab(d.dlg(), 325, 1);
        EXPECT_TRUE(visible(d, 304));
        EXPECT_FALSE(visible(d, 303));
        EXPECT_EQ(top(125), recorded(124));
        EXPECT_EQ(top(304) - top(125), recorded(304) - recorded(125));
        EXPECT_EQ(top(120), recorded(125));
        EXPECT_EQ(top(122), recorded(121));
        EXPECT_EQ(top(134), recorded(135));
        // And back.
        dsgdlgtest::selectTab(d.dlg(), 325, 0);
        EXPECT_EQ(top(120), recorded(124));
        // Back on the supply side the pressure field has its recorded distance to 122 again, so
        // nothing is left over from the exhaust arrangement.
        EXPECT_EQ(top(134) - top(122), recorded(134) - recorded(122));
        EXPECT_FALSE(visible(d, 304));
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel2, WithoutExhaustPanelsTheExhaustDeviceResultsStayEmpty)
{
    // Turns the only exhaust panel into a plain one; the exhaust airflow is set to 0 to match.
    state().layout.it[2] = 2;
    state().values.qv2 = 0.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        dsgdlgtest::selectTab(d.dlg(), 327, 1);
        EXPECT_EQ(d.text(160), L"-");
        EXPECT_EQ(d.text(178), L"-");
        EXPECT_EQ(d.text(154), L"-");
        dsgdlgtest::selectTab(d.dlg(), 327, 0);
        EXPECT_EQ(d.text(160), L"30");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgPanel2, WithoutWaterPanelsTheWaterFieldsAreDisabled)
{
    // Turns the only plain panel into a third supply panel. The airflow rises to 90 l/s, which
    // keeps 30 l/s per device.
    state().layout.it[3] = 0;
    state().values.qv1 = 90.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"*OK*");
        for (int id : {103, 105, 107, 321, 322, 323, 324, 326})
            EXPECT_FALSE(d.enabled(id)) << id;
        for (int id : {157, 164, 166, 167, 162})
            EXPECT_EQ(d.text(id), L"-") << id;
        // Three supply panels at 40 each, with no share from the water.
        EXPECT_EQ(d.text(158), L"120");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgPanel2, APressureOutOfItsSidesRangeLeavesTheDialogOpenWithoutAFocus)
{
    // Leaves the exhaust side without a device, so it takes no more than 0.05 Pa; the 0.06 Pa
    // below is just too much.
    state().layout.it[2] = 2;
    state().values.mode2 = DSGDLG_PANEL2_MODE_PRESSURE;
    state().values.oppressure2 = 0.06f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"#Exhaust air flow out of range in given pressure");
        // Puts the focus on an unrelated control first. If it is still there after OK, the refusal
        // has not moved it to a field.
        SetFocus(GetDlgItem(d.dlg(), 203));
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 203));
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel2, FrontSlotsLeaveTheRestToTheBack)
{
    state().values.split_total = 5;
    state().values.split_first = 5;
    state().values.split_second = 0;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(visible(d, 301));
        // Entries 0 to 5, so the index in both lists is the number of slots itself.
        ASSERT_EQ(d.comboCount(302), 6);
        EXPECT_EQ(d.comboSelection(302), 0);
        // Three slots in front leave two for the back, and both places are then in use.
        d.select(301, 3);
        EXPECT_EQ(d.comboSelection(302), 2);
        EXPECT_EQ(state().search_check, 2);
        // No slots at the back gives all five to the front again, and only one place is in use.
        d.select(302, 0);
        EXPECT_EQ(d.comboSelection(301), 5);
        EXPECT_EQ(state().search_check, 1);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.split_first), 5);
    EXPECT_EQ(copied(state().values.split_second), 0);
}

TEST_F(DsgDlgPanel2, TheExhaustSlotCountAndDiameterBecomeItsParametersAndCode)
{
    state().values.split_total = 4;
    state().values.split_first = 2;
    state().values.split_second = 2;
    // The exhaust product is held twice, as a code and as parameters, and the two have to agree at
    // the start because a selection changes both.
    std::strcpy(dsg_st.code2, "ZEK-E2-125-1200");
    qa_set_propar(dsg_st.pairs2.pairs, &dsg_st.pairs2.count, "S", "E2");
    qa_set_propar(dsg_st.pairs2.pairs, &dsg_st.pairs2.count, "D", "125");
    qa_set_propar(dsg_st.pairs2.pairs, &dsg_st.pairs2.count, "L", "1200");
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        dsgdlgtest::selectTab(d.dlg(), 325, 1);
        EXPECT_TRUE(visible(d, 303));
        EXPECT_TRUE(visible(d, 304));
        ASSERT_EQ(d.comboCount(303), 4);
        EXPECT_EQ(d.comboText(303, 0), L"1");
        // This list starts at 1, unlike the front and back lists, so index 1 is the two slots of
        // "E2".
        EXPECT_EQ(d.comboSelection(303), 1);
        ASSERT_EQ(d.comboCount(304), 3);
        EXPECT_EQ(d.comboSelection(304), 1);
        EXPECT_EQ(g_diameters.code, "ZEK-E2-125-1200");
        // The diameters are asked for with the slot parameter as it is stored, letter included.
        EXPECT_EQ(g_diameters.slots, "E2");
        d.select(303, 3);
        // Only the slot part of the code changes; diameter and length stay.
        EXPECT_STREQ(dsg_st.code2, "ZEK-E4-125-1200");
        EXPECT_EQ(param(dsg_st.pairs2, "S"), "E4");
        // The diameters are asked again for the new slot count.
        EXPECT_EQ(g_diameters.slots, "E4");
        EXPECT_EQ(d.comboSelection(303), 3);
        d.select(304, 2);
        EXPECT_STREQ(dsg_st.code2, "ZEK-E4-160-1200");
        EXPECT_EQ(param(dsg_st.pairs2, "D"), "160");
        EXPECT_EQ(d.comboSelection(304), 2);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // The parameter text holds both changes, and the length that was not touched is still in it.
    EXPECT_STREQ(dsg_st.params2, "S=E4|D=160|L=1200");
    // The supply side's product is not touched.
    EXPECT_EQ(dsg_st.code[0], '\0');
}

TEST_F(DsgDlgPanel2, WithoutSlotsOnlyTheDiameterIsWrittenBack)
{
    std::strcpy(dsg_st.code, "ZEK-S2-100-1200");
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "S", "S2");
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "D", "100");
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // No slot total is set in this test, so the slot list stays empty.
        EXPECT_EQ(d.comboCount(303), 0);
        EXPECT_EQ(g_diameters.code, "ZEK-S2-100-1200");
        // The product does have a slot parameter "S2", but without slots to choose from it is not
        // passed on.
        EXPECT_EQ(g_diameters.slots, "(none)");
        EXPECT_EQ(d.comboSelection(304), 0);
        d.select(304, 1);
        EXPECT_STREQ(dsg_st.code, "ZEK-S2-125-1200");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // The diameter is replaced and "S2" stays as it was.
    EXPECT_STREQ(dsg_st.params, "S=S2|D=125");
}

// Two dialogs are open at once here: the first step drives the panel dialog, the second the one
// that its button opens.
TEST_F(DsgDlgPanel2, JetCalcOpensTheJetDebugDialogInEtoMode)
{
    dsg_st.eto_beam = 1;
    HWND outer = nullptr;
    bool shown = false;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        outer = d.dlg();
        ASSERT_TRUE(d.enabled(241));
        d.click(241);
        // The click returns only after the inner dialog has closed, so the second step has already
        // set the flag.
        EXPECT_TRUE(shown);
        d.ok();
    });
    driver.then([&](DialogDriver& d) {
        shown = d.exists(IDC_ETO_JET_DEVICE);
        // The inner dialog must be owned by the panel dialog, which the first step stored before
        // the click.
        EXPECT_EQ(GetWindow(d.dlg(), GW_OWNER), outer);
        d.cancel();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgPanel2, AStaticPressureOutOfRangeIsFocusedOnOk)
{
    // With this product code and the static pressure mode the row of 121 is visible; in the
    // opening test, which sets neither, it is hidden.
    std::strcpy(dsg_st.code, "MIZ-S2-125");
    state().values.mode1 = DSGDLG_PANEL2_MODE_STATIC;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(visible(d, 121));
        EXPECT_TRUE(d.checked(121));
        EXPECT_TRUE(d.enabled(135));
        // 30 l/s per device at opening: 28.8 Pa static.
        EXPECT_EQ(d.text(135), L"29");
        // Above the upper limit of 9999, so OK must keep the dialog open and move the focus to
        // this field.
        d.set(135, L"20000");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 135));
        EXPECT_EQ(d.status(), L"Static pressure drop: 1 ... 9999 Pa");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgPanel2, TheDiagramPageHidesTheLocationControls)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // The height of 202 is noted before the page is changed and must be the same after going
        // to the diagram page and back.
        RECT before{};
        GetWindowRect(GetDlgItem(d.dlg(), 202), &before);
        dsgdlgtest::selectTab(d.dlg(), 320, 1);
        EXPECT_EQ(state().view_mode, 1);
        EXPECT_FALSE(visible(d, 173));
        EXPECT_FALSE(visible(d, 205));
        dsgdlgtest::selectTab(d.dlg(), 320, 0);
        EXPECT_TRUE(visible(d, 173));
        RECT after{};
        GetWindowRect(GetDlgItem(d.dlg(), 202), &after);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        d.cancel();
    });
    open();
}

// The picture depends on the values set in SetUp, so a change there also changes what is compared
// with the stored image.
TEST_F(DsgDlgPanel2, LooksAsDrawn)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        // Both checks give a text that is empty when all is well, so a failure prints what
        // differs.
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/panels/tests/data/panel_dialog_210.png", 48, 0.02),
                  "");
        d.cancel();
    });
    open();
}
