// Dialog 207 run modally over a catalogue of its own, with the beam and
// nozzle-chamber doubles behind the seams.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "beams/qpbe_zunt.h"
#include "catalogue_fixture.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_nozzle.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_state.h"
#include "dsgdlg_beam_double.h"
#include "dsgdlg_driver.h"
#include "dsgdlg_nozzle_double.h"
#include "entry/dsg_state.h"
#include "location/locwnd.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::DialogDriver;

// The lists 2501 to 2504 hold the alternatives a beam code is put together from. The search test
// expects "ZPB-18-C-L-1500", one entry from each of the four lists: 18, C, L and 1500. Changing or
// removing those entries therefore changes what the search can find, and the expected code has to
// change with them.
const char kNozzleDialogCatalogue[] = R"([C ZPB]
1512 = "Nozzle and boost chamber beam"
2601 = {"L", "-", ""}, {"S", "-", ""}, {"P", "-", ""}, {"D", "-", ""}
2501 = ":18"
2502 = ":A;:B;:C;:D"
2503 = ":K;:L;:M"
2504 = ":2400;:2000;:1500"
[P L]
1503 = "-NN"
[P S]
1503 = "-NS"
[P P]
1503 = "-NS"
[P D]
1503 = "-NN"
)";

// The display text of a value, as the dialog writes it.
std::wstring shown(int property, float value)
{
    // Expected texts go through the unit conversion instead of being written out, so rounding and
    // unit follow the system in force. The tests pass property 10 for pressures, 12 for airflows,
    // 13 for mass flows, 20 for temperatures and 22 for powers; a wrong property here gives a
    // mismatch even when the dialog's number is right.
    wchar_t text[64];
    unit_set_wsz(text, 64, property, value, 0);
    return text;
}

// Two beams of 2,400 mm with normal nozzle B and boost nozzle K in a
// cooling case; 20 l/s normal airflow of the row given.
class DsgDlgNozzleDialog : public duvtest::OwnCatalogue {
protected:
    // A failed open() leaves SetUp at once, and gtest then skips the test body but still runs
    // TearDown, so TearDown must cope with state that was set up only in part. Two of the tests
    // also call the TearDown and SetUp pair themselves to start over from these same values.
    void SetUp() override
    {
        ASSERT_TRUE(open(kNozzleDialogCatalogue));
        dsgdlgtest::useBeamDoubleState();
        dsg_st.zunt_series = 1;
        dsgdlgtest::useNozzleBeamCode('B');
        dsgdlgtest::useNozzleDouble();
        dsgdlg_state.layout.inr = 1;
        dsg_valuestype& v = dsgdlg_state.values;
        // Airflow and mass flow are values of the whole row. With two devices they come to 10 l/s
        // and 0.05 per device, the figures the expected pressures and powers are worked out from.
        v.qv1 = 20.0f;
        v.massflow = 0.1f;
        v.second_position = 2.0f;
        // With these arguments the conversion gives an adjustment of 5, which the flow-data test
        // asserts before it builds its expectations on it. Other arguments would shift every
        // pressure that test scales by the adjustment.
        v.zunt_setting = qpbe_zunt_pelmo_boost_to_wuk_adj(1.0f, 10.0f, 5.0f);
    }
    // The dialog works on global records, so whatever is left here would reach the next test. The
    // seams go back to their own functions, the records are released, and the base class, whose
    // catalogue was opened first, is torn down last.
    void TearDown() override
    {
        dsgdlg_nozzle_calls_reset();
        dsgdlg_beam_calls_reset();
        // Assigning a fresh record drops what the last dialog left behind, such as the tooltip
        // handles and the WUK limits, so that no test can pass on values from an earlier one.
        dsgdlg_nozzle = dsgdlg_nozzletype{};
        dsgdlg_state_release(&dsgdlg_state);
        dsg_state_release(&dsg_st);
        duvtest::OwnCatalogue::TearDown();
    }
    static dsg_valuestype& values() { return dsgdlg_state.values; }
    // Selects a tab as a user's click would. TabCtrl_SetCurSel changes the selection without
    // notifying the parent, so the TCN_SELCHANGE message is sent by hand; without it the dialog
    // would go on showing the old page. SendMessageW returns after the dialog has handled it, so
    // the caller can check the outcome straight away.
    static void selectTab(const DialogDriver& d, int id, int index)
    {
        HWND tab = GetDlgItem(d.dlg(), id);
        TabCtrl_SetCurSel(tab, index);
        // TCN_SELCHANGE is a negative number while the header's code field is unsigned; the cast
        // keeps the braced initialisation from being a narrowing error.
        NMHDR header{tab, static_cast<UINT_PTR>(id), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(d.dlg(), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
    }
};

} // namespace

TEST_F(DsgDlgNozzleDialog, OpensInDesignModeAndTheDesignCalculationFillsTheResults)
{
    // 10 l/s per device through nozzle B: 0.5 x 10^2 = 50 Pa; the boost
    // chamber K at full length passes sqrt(50 / 0.8) l/s per device, the
    // min opening 2 passes 2 sqrt(50 / 25) l/s.
    const float n = 2.0f, x = 10.0f, pressure = 0.5f * x * x;
    // In numbers: the boost airflow is 2 x sqrt(62.5), about 15.8 l/s, and the min airflow 2 x 2 x
    // sqrt(2), about 5.7 l/s. Both are totals of the row, hence the factor n in front.
    const float boost = n * std::sqrt(pressure / 0.8f), minimum = n * 2.0f * std::sqrt(pressure / 25.0f);
    // The script is queued before the dialog opens, because the open call is modal and returns
    // only after the dialog has ended. The script therefore finishes with OK or Cancel, and it may
    // capture locals by reference since they outlive the call.
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_TRUE(d.enabled(172));
        EXPECT_FALSE(d.enabled(123)) << "the min airflow follows in Design mode";
        EXPECT_FALSE(d.enabled(178)) << "airflow mode 0 gives the pressure";
        EXPECT_EQ(d.text(178), shown(10, pressure));
        EXPECT_EQ(d.text(171), shown(12, boost));
        EXPECT_EQ(d.text(153), shown(12, 20.0f + boost));
        EXPECT_EQ(d.text(123), shown(12, minimum));
        EXPECT_EQ(d.text(151), shown(12, 20.0f));
        EXPECT_EQ(d.text(160), shown(12, x));
        // Capacity of both chambers' air: 1.2 q (24 - 18) and 30 (24 - 15) per device.
        const float air = 1.2f * (20.0f + boost) / n * 6.0f, water = 30.0f * 9.0f;
        // Per device this is about 129 W from the air and 270 W from the water, so the row of two
        // gives about 798 W. That lies under the 1,000 W wanted, which is why the colour check on
        // the next line expects the error colour.
        EXPECT_EQ(d.text(158), shown(22, n * (air + water)));
        EXPECT_EQ(d.color(158), DSGDLG_COLOR_ERROR) << "below the 1,000 W asked for";
        // The three pressures come out as 62.5, 50 and 30 Pa. Because they differ, a figure
        // written to the wrong one of these fields shows up as a failure.
        EXPECT_EQ(d.text(189), shown(10, 1.25f * pressure));
        EXPECT_EQ(d.text(183), shown(10, pressure));
        EXPECT_EQ(d.text(179), shown(10, 3.0f * x));
        EXPECT_EQ(d.text(180), L"-") << "chamber 2 only in the Boost position";
        EXPECT_EQ(d.text(165), L"30");
        wchar_t unit[32];
        unit_get_label_wsz(13, unit, 32);
        EXPECT_EQ(d.text(188), unit) << "the mass flow's unit label";
        unit_get_label_wsz(10, unit, 32);
        EXPECT_EQ(d.text(186), unit);

        // Typing and recalculating are separate steps: set() only clears the results, and the
        // timer then does the calculation. 24 l/s over two devices is 12 each, so the pressure
        // becomes 0.5 x 144 = 72 Pa, the value looked for again in the stored record after OK.
        d.set(101, L"24");
        EXPECT_EQ(d.text(151), L"-") << "typing clears the results";
        d.timer();
        EXPECT_EQ(d.text(178), shown(10, 0.5f * 12.0f * 12.0f));
        d.ok();
    });
    // The open call returns 0 for a dialog ended with OK and -1 for one that was cancelled. The
    // script count matters as well: had the script not run, none of its expectations would have
    // been checked and the test could pass without testing them.
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), 0);
    EXPECT_EQ(driver.scriptsRun(), 1);
    EXPECT_FLOAT_EQ(values().qv1, 24.0f);
    EXPECT_NEAR(values().oppressure1, 72.0f, 1e-3);
}

TEST_F(DsgDlgNozzleDialog, PositionBoostShowsTheSecondChamberAndSearchModeStartsNoTimer)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // On tab control 324 the index is the operating position: 0 is Min and 2 is Boost, the
        // same number that ends up in airflow_case. In Boost the airflow shown is normal plus
        // boost air, here 20 + 15.8 l/s.
        selectTab(d, 324, 2);
        EXPECT_EQ(values().airflow_case, 2);
        const float boost = 2.0f * std::sqrt(50.0f / 0.8f);
        EXPECT_EQ(d.text(151), shown(12, 20.0f + boost));
        EXPECT_EQ(d.text(180), shown(10, 3.0f * boost / 2.0f));
        // Both settings are noted before the switch to Search mode. No search is run, so going
        // back to Design mode has to show the same opening and WUK adjustment, even though an
        // airflow was typed in between.
        const float opening = values().second_position, wuk = values().zunt_setting;
        // On tab control 323 index 0 is Search mode and index 1 Design mode. The switch reverses
        // which fields are input: the opening's trackbar 172 is disabled and the min airflow 123
        // can be typed, and button 203 changes its caption.
        selectTab(d, 323, 0);
        EXPECT_FALSE(d.enabled(172));
        EXPECT_TRUE(d.enabled(123));
        EXPECT_EQ(d.text(203), L"&Run search");
        d.set(101, L"40");
        EXPECT_NE(d.text(151), L"-") << "typing in Search mode leaves the results";
        selectTab(d, 323, 1);
        EXPECT_FLOAT_EQ(values().second_position, opening);
        EXPECT_FLOAT_EQ(values().zunt_setting, wuk);
        EXPECT_EQ(d.text(203), L"&Update results");
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    // The list of modal windows seen includes the dialog itself, so a size of one means that no
    // message box came up.
    EXPECT_TRUE(driver.seen().size() == 1) << "no box before the dialog";
}

// This test goes through dsgdlg_open, the outer entry, instead of opening the nozzle dialog
// directly, because it checks that the product code and its parameters are as before once the
// whole call has returned.
TEST_F(DsgDlgNozzleDialog, CancelAfterASearchPutsTheProductCodeBack)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    block->room = dsgdlg_state.room;
    block->userlimits = dsgdlg_state.userlimits;
    // Values and layout are copied so that the call gets records of its own and not pointers into
    // dsgdlg_state, the shared record the dialog itself works on.
    dsg_valuestype v = dsgdlg_state.values;
    dsg_layouttype layout = dsgdlg_state.layout;
    // These are copies of the text, not pointers to it. The search overwrites dsg_st.code while
    // the dialog is open, and a pointer would compare the changed buffer with itself.
    const std::string code = dsg_st.code, params = dsg_st.params;
    std::string searched;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        selectTab(d, 323, 0);
        // 20 l/s normal and 10 l/s boost per device at 120 Pa: nozzle C,
        // boost nozzle L at 1,500 mm.
        d.set(123, L"10");
        d.set(101, L"40");
        d.set(171, L"20");
        d.set(178, L"120");
        d.click(203);
        // The code found has to be read here, between the search and Cancel: the search writes it
        // straight into dsg_st.code, and after Cancel the old code stands there again. Without
        // this copy the test could not tell a code put back from one that was never changed.
        searched = dsg_st.code;
        EXPECT_EQ(d.status(), L"#Pressure changed over 10%");
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_open(&v, &layout, block.get()), -1);
    EXPECT_EQ(searched, "ZPB-18-C-L-1500");
    EXPECT_EQ(code, dsg_st.code);
    EXPECT_EQ(params, dsg_st.params);
}

// Opens the dialog once with the ETO tools and once without, and compares the client heights. The
// expected difference is measured from the dialog's own controls, so it holds for whatever font
// and scaling the dialog is drawn with.
TEST_F(DsgDlgNozzleDialog, WithoutEtoToolsTheDialogIsTwoRowsLower)
{
    RECT with{}, without{};
    int rows = 0;
    for (int16_t eto : {1, 0}) {
        dsg_st.eto_beam = eto;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            RECT r{};
            GetClientRect(d.dlg(), &r);
            (eto ? with : without) = r;
            EXPECT_EQ(d.exists(63), eto != 0);
            EXPECT_EQ(d.exists(242), eto != 0);
            RECT a{}, b{};
            GetWindowRect(GetDlgItem(d.dlg(), 126), &a);
            GetWindowRect(GetDlgItem(d.dlg(), 120), &b);
            // The distance between the tops of controls 126 and 120 is taken as one row's height,
            // and two of them are the expected difference. Both passes write the variable; the
            // value used afterwards is that of the second, without the tools.
            rows = 2 * (a.top - b.top);
            d.cancel();
        });
        dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr);
    }
    // Guards the comparison that follows: with a row height of zero, two dialogs of equal height
    // would pass it.
    EXPECT_GT(rows, 0);
    EXPECT_EQ(with.bottom - without.bottom, rows);
}

TEST_F(DsgDlgNozzleDialog, DesignModeLooksAsDrawn)
{
    // The first location pattern chosen, with the layout's two columns in
    // one row.
    dsgdlgtest::useOneWayBeamSearchCode();
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        dsgdlgtest::expectFirstLocationPattern(d, L"2", L"1");
        // The picture is taken once, after the location pattern has been chosen, and serves both
        // the label check and the comparison with the stored image. Taken earlier, it would show
        // another selection than the stored one.
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        dsgdlgtest::expectLabelsOnTheirPage(d.dlg(), image);
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        // The comparison returns a text that is empty on a match, so on a failure gtest prints the
        // reason for the mismatch instead of a bare false.
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/tests/data/beam_dialog_207.png", 48, 0.02), "");
        d.cancel();
    });
    dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr);
}

TEST_F(DsgDlgNozzleDialog, AnAirflowModeOtherThanAirflowOrPressureIsRefusedWithItsBox)
{
    // The other tests use mode 0 for a given airflow and 8 for a given pressure. Mode 3 is
    // neither, so the calculation is refused both when the dialog opens and when OK is pressed.
    values().mode1 = 3;
    bool stayed = false;
    DialogDriver driver;
    // The box of the recalculation at opening comes before the dialog shows.
    driver.then([](DialogDriver& d) { d.ok(); });
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.text(151), L"-");
        d.ok();
        stayed = d.open();
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    EXPECT_TRUE(stayed) << "OK does not end the dialog";
    // The boxes are counted by their text, since the dialog itself is in the same list and must
    // not be counted with them.
    int boxes = 0;
    for (const tavtest::ModalSeen& seen : driver.seen())
        if (seen.text.find(L"Illegal airmode!") != std::wstring::npos)
            ++boxes;
    EXPECT_EQ(boxes, 2) << "at opening and at OK";
}

TEST_F(DsgDlgNozzleDialog, UsUnitsAndOneInductionSide)
{
    // The unit system has to be set before the dialog opens, since the labels are checked as they
    // stand at opening.
    unit_set_system("US");
    values().qez_sides = 1;
    values().qez1 = 50;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.text(98), L"NR/NC:");
        EXPECT_EQ(d.text(197), L"");
        EXPECT_FALSE(d.exists(402));
        EXPECT_FALSE(d.exists(116));
        ASSERT_EQ(d.comboCount(401), 3);
        // The induction list runs in steps of 50: the setting 50 is entry 1 here, and the table
        // test gets 100 by choosing entry 2.
        EXPECT_EQ(d.comboSelection(401), 1) << "the entry of the induction setting";
        EXPECT_TRUE(d.enabled(401));
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    EXPECT_TRUE(driver.seen().size() == 1) << "no box before the dialog";
}

// Walks through the pages of tab control 320 and checks, for each one, the view mode stored,
// whether the location controls are visible and how high the preview is.
TEST_F(DsgDlgNozzleDialog, ViewTabsHideTheLocationControlsAndGiveThePreviewTheGroup)
{
    locwnd_picturetype picture{};
    std::wcscpy(picture.name, L"Front");
    // The picture has to be in the list before the dialog opens, because it adds a third tab next
    // to the two fixed ones.
    gwarray_append(&dsgdlg_state.pictures, &picture);
    const int locationControls[] = {108, 173, 174, 175, 90, 91, 92, 93, 94};
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        auto rect = [&](int id) {
            RECT r{};
            GetWindowRect(GetDlgItem(d.dlg(), id), &r);
            return r;
        };
        auto previewHeight = [&] {
            const RECT r = rect(DSGDLG_PREVIEW_ID);
            return static_cast<int>(r.bottom - r.top);
        };
        // IsWindowVisible is true only if the window and its parents are all visible, so this
        // check works only while the dialog itself is on screen. Comparing with FALSE turns the
        // BOOL into a plain bool for EXPECT_EQ.
        auto locationShown = [&](bool shown) {
            for (int id : locationControls)
                EXPECT_EQ(IsWindowVisible(GetDlgItem(d.dlg(), id)) != FALSE, shown) << id;
        };
        ASSERT_EQ(TabCtrl_GetItemCount(GetDlgItem(d.dlg(), 320)), 3) << "Location, Airflow/Voltage and the picture";
        const int ownHeight = previewHeight();
        const RECT group = rect(54);
        const int grown = static_cast<int>(group.bottom - group.top) - 44;
        // If both heights happened to be equal, the checks in the loop below would pass whether or
        // not the preview changed its size, so the test stops here in that case.
        ASSERT_NE(ownHeight, grown) << "the fixture must tell the two heights apart";
        locationShown(true);
        struct Page {
            int tab;
            int16_t mode;
        };
        // Page 0 comes last on purpose of the check: after two pages that hide the controls and
        // enlarge the preview, the return to the location page has to bring the controls back and
        // restore the first height.
        for (const Page& page : {Page{1, 5}, Page{2, 8}, Page{0, 0}}) {
            SCOPED_TRACE(page.tab);
            selectTab(d, 320, page.tab);
            EXPECT_EQ(dsgdlg_state.view_mode, page.mode);
            locationShown(page.mode == 0);
            EXPECT_EQ(previewHeight(), page.mode == 0 ? ownHeight : grown);
            EXPECT_NE(d.text(151), L"-") << "a view change recalculates";
        }
        // A reading that fails marks the airflow view's preview, only there.
        for (int tab : {0, 1}) {
            selectTab(d, 320, tab);
            // Text that is no number makes the reading fail at the timer. Tab 0 serves as the
            // counter-case, where the mark must stay empty; on tab 1 it is "!". Typing a valid
            // airflow afterwards has to remove it, which also leaves a good state for the next
            // pass.
            d.set(101, L"abc");
            d.timer();
            EXPECT_EQ(std::wstring(dsgdlg_state.preview_error), tab == 1 ? L"!" : L"") << tab;
            d.set(101, L"20");
            d.timer();
            EXPECT_EQ(std::wstring(dsgdlg_state.preview_error), L"");
        }
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    EXPECT_EQ(driver.scriptsRun(), 1);
}

TEST_F(DsgDlgNozzleDialog, TheFourHelpButtonsCarryTheirTooltipsUntilTheDialogCloses)
{
    // The order follows the button ids: entry i belongs to button 250 + i. The texts are compared
    // whole, so any change of wording in the dialog has to be made here too.
    const wchar_t* const expected[DSGDLG_NOZZLE_TOOLTIPS] = {
        L"Static pressure = Duct static pressure before beam connection. Static pressure placement is presented "
        L"as yellow in picture.",
        L"WUK pressure = Static pressure before WUK damper (measuring tube). WUK pressure placement is presented "
        L"as green in picture.",
        L"Chamber 1 pressure = Chamber pressure of nozzle 1st row (used in unoccupied & occupied position). "
        L"Chamber 1 pressure placement is presented as blue in picture.",
        L"Chamber 2 pressure = Chamber pressure of nozzle 2nd row (used in Boost position). Chamber 2 pressure "
        L"placement is presented as red in picture."};
    HWND tips[DSGDLG_NOZZLE_TOOLTIPS] = {};
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        for (int i = 0; i < DSGDLG_NOZZLE_TOOLTIPS; ++i) {
            SCOPED_TRACE(250 + i);
            // The handles are copied while the dialog is open, because the dialog's own array is
            // null after it closes. The copies then show that the tooltip windows were really
            // destroyed and not merely forgotten.
            tips[i] = dsgdlg_nozzle.tooltips[i];
            ASSERT_TRUE(IsWindow(tips[i]));
            ASSERT_EQ(SendMessageW(tips[i], TTM_GETTOOLCOUNT, 0, 0), 1);
            // The control writes the tool's text into this buffer, and the message carries no
            // buffer size. The array must therefore stay longer than the longest expected text.
            wchar_t text[1024] = {};
            TOOLINFOW info{};
            info.cbSize = sizeof info;
            info.lpszText = text;
            ASSERT_TRUE(SendMessageW(tips[i], TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)));
            // The tool is registered by window handle instead of by number, so uId has to be cast
            // back to a handle before it can be compared with the button.
            EXPECT_EQ(reinterpret_cast<HWND>(info.uId), GetDlgItem(d.dlg(), 250 + i));
            EXPECT_EQ(info.hwnd, d.dlg());
            EXPECT_EQ(std::wstring(text), expected[i]);
        }
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    for (int i = 0; i < DSGDLG_NOZZLE_TOOLTIPS; ++i) {
        EXPECT_FALSE(IsWindow(tips[i])) << i;
        EXPECT_EQ(dsgdlg_nozzle.tooltips[i], nullptr) << i;
    }
}

TEST_F(DsgDlgNozzleDialog, ARowOfNoDevicesGivesNoResultsAndNoMessage)
{
    // Without a location pattern (the beam has no search-code kind) the
    // layout's counts are taken as they are: no rows.
    dsgdlg_state.layout.inr = 0;
    bool stayed = false;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // The figures per device are the row's values divided by the number of devices. With a
        // count of zero there is nothing to divide by, and the fields show "-" instead of a
        // number.
        EXPECT_EQ(layout_count_devices(&dsgdlg_state.layout), 0);
        EXPECT_EQ(d.status(), L"*OK*") << "no range message either";
        for (int id : {151, 153, 158, 160, 179, 189})
            EXPECT_EQ(d.text(id), L"-") << id;
        // OK must leave the dialog open here, as there are no results to accept. That is noted
        // before Cancel, because afterwards open() could no longer tell a refusal from a normal
        // end.
        d.ok();
        stayed = d.open();
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    EXPECT_TRUE(stayed) << "OK has nothing to store";
    EXPECT_EQ(driver.seen().size(), 1u) << "no box";
}

TEST_F(DsgDlgNozzleDialog, ARoomReadOffersTheCountsOfItsSize)
{
    // The location patterns of a beam of search-code kind 1, the first
    // chosen; the counts a 2.5 x 2.5 m room allows, as a dialog opened on
    // it shows them.
    dsgdlg_state.search_check = 1;
    dsgdlg_state.layout.iln = 107;
    int smallColumns = 0, smallRows = 0;
    {
        // This first dialog only supplies the expected counts: it opens on the small room and
        // reads how many columns and rows are offered. The second dialog has to arrive at the same
        // counts by typing the size, so the numbers need not be written into the test.
        dsgdlg_statetype& s = dsgdlg_state;
        const float length = s.room.rle, width = s.room.rwi;
        s.room.rle = s.room.rwi = 2.5f;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            smallColumns = d.comboCount(174);
            smallRows = d.comboCount(175);
            d.cancel();
        });
        dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr);
        // The original size is put back so that the second dialog starts with the larger room.
        // Otherwise the small counts would already be there and typing the size would prove
        // nothing.
        s.room.rle = length;
        s.room.rwi = width;
    }
    // The small room must allow at least one column but fewer than three, since the layout is set
    // to three columns next and the test relies on that count no longer fitting.
    ASSERT_GT(smallColumns, 0);
    ASSERT_LT(smallColumns, 3);
    // 12 l/s: the normal and boost ranges of one device.
    values().qv1 = 12.0f;
    dsgdlg_state.layout.inc = 3;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        ASSERT_GT(d.comboCount(174), smallColumns) << "the fixture's room must allow more";
        ASSERT_GT(d.comboCount(174), 2);
        d.set(505, L"2.5");
        d.set(506, L"2.5");
        d.timer();
        EXPECT_EQ(d.comboCount(174), smallColumns);
        EXPECT_EQ(d.comboCount(175), smallRows);
        const int16_t columns = dsgdlg_state.layout.inc, rows = dsgdlg_state.layout.inr;
        EXPECT_EQ(columns, 1) << "3 columns no longer fit: the lowest count";
        EXPECT_EQ(rows, 1);
        // The entry selected in the list must agree with the count stored in the layout; either
        // could be updated without the other.
        EXPECT_EQ(d.comboText(174, d.comboSelection(174)), std::to_wstring(columns));
        // The results are those of the one device that fits.
        EXPECT_EQ(d.status(), L"*OK*");
        // The whole 12 l/s now falls to one device. Had the calculation kept the former three
        // columns in one row, it would show 4 l/s, so this field proves that the new count was
        // used.
        EXPECT_EQ(d.text(160), shown(12, 12.0f));
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
}

TEST_F(DsgDlgNozzleDialog, TheRoomPageTakesRoomsFromTheRoomDataDialogsLowestHeight)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.set(508, L"1.0");
        // 1.05 lies just under the limit of 1.1 that the status message names, and the later 1.10
        // is exactly on it. Together they show that the limit itself is still accepted.
        d.set(507, L"1.05");
        d.ok();
        ASSERT_TRUE(d.open()) << "1.05 m is refused";
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 507));
        const std::wstring refused = d.status();
        EXPECT_NE(refused.find(L"1.1"), std::wstring::npos) << testing::PrintToString(refused);
        d.set(507, L"1.10");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        const float height = dsgdlg_state.room.rhe; // a packed record's field
        EXPECT_NEAR(height, 1.1f, 1e-6f);
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
}

// A setting typed into its edit moves its trackbar before any
// recalculation; a value outside the trackbar's range puts it at its end.
TEST_F(DsgDlgNozzleDialog, TypedSettingsMoveTheirTrackbars)
{
    // The trackbars count in tenths: 3.0 is position 30 and 7.4 is position 74. A typed 25 would
    // be 250, beyond the end of track 170, so it stops at 100. The position is read without
    // calling the timer, since the move must not wait for a recalculation.
    const struct {
        int edit, track;
        const wchar_t* typed;
        LRESULT position;
    } cases[] = {{177, 172, L"3.0", 30}, {177, 172, L"0.5", 5}, {176, 170, L"7.4", 74}, {176, 170, L"25", 100}};
    for (const auto& c : cases) {
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.set(c.edit, c.typed);
            EXPECT_EQ(SendDlgItemMessageW(d.dlg(), c.track, TBM_GETPOS, 0, 0), c.position)
                << c.edit << " " << c.typed;
            d.cancel();
        });
        EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    }
}

// The water radios clicked as a user clicks them: one of the two shows
// checked, each way round.
TEST_F(DsgDlgNozzleDialog, AClickedWaterRadioLeavesTheOtherUnchecked)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // The sequence changes from 322 to 321 and back, so both directions are covered whichever
        // of the two is checked when the dialog opens. BM_CLICK also notifies the dialog, as a
        // mouse click does, so its own handler takes part.
        for (const int chosen : {322, 321, 322}) {
            SendDlgItemMessageW(d.dlg(), chosen, BM_CLICK, 0, 0);
            EXPECT_EQ(IsDlgButtonChecked(d.dlg(), chosen), BST_CHECKED) << chosen;
            EXPECT_EQ(IsDlgButtonChecked(d.dlg(), chosen == 321 ? 322 : 321), BST_UNCHECKED) << chosen;
        }
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
}

// A capacity that cannot be calculated says why, in its box and in the
// status, which no longer says "*OK*".
TEST_F(DsgDlgNozzleDialog, CapacityFailureNamesItsReasonInTheStatus)
{
    const struct {
        int16_t code;
        const wchar_t* reason;
    } cases[] = {{-1, L"(Illegal product data)"},
                 {-2, L"(No solution for the water values given)"},
                 {-3, L"(Out of lower limit)"},
                 {-4, L"(Out of upper limit)"}};
    for (const auto& c : cases) {
        // The double is reset before each case, and the failure code is set only inside the
        // script. The calculation at opening therefore succeeds, and the failure arises from the
        // click on 203.
        dsgdlgtest::g_beam = dsgdlgtest::Beam{};
        DialogDriver driver;
        std::wstring status;
        driver.then([&](DialogDriver& d) {
            dsgdlgtest::g_beam.capacityResult = c.code;
            d.set(103, L"14.0");
            d.set(107, L"16.0");
            d.click(203);
            status = d.status();
            EXPECT_EQ(d.text(156), L"-");
            d.cancel();
        });
        EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
        // rfind with start position 0 can match only at the very beginning, so this asks whether
        // the status starts with "*OK*"; npos means that it does not.
        EXPECT_EQ(status.rfind(L"*OK*", 0), std::wstring::npos) << c.code;
        EXPECT_NE(status.find(L"Beam power cannot be calculated"), std::wstring::npos) << c.code;
        EXPECT_NE(status.find(c.reason), std::wstring::npos) << c.code;
        ASSERT_FALSE(driver.seen().empty()) << c.code;
        EXPECT_NE(driver.seen().front().text.find(c.reason), std::wstring::npos) << c.code;
    }
    dsgdlgtest::g_beam = dsgdlgtest::Beam{};
}

// An outlet water temperature without a solution is not OK while its box
// says so, nor after; OK refuses the design and keeps what was typed.
TEST_F(DsgDlgNozzleDialog, AFailedCapacityIsNotOkAndOkRefusesIt)
{
    dsgdlgtest::g_beam = dsgdlgtest::Beam{};
    // The outlet temperature given, the mass flow searched.
    values().massflow_given = 0;
    DialogDriver driver;
    dsgdlgtest::FailedResults seen;
    // The shared script switches the capacity to -2, the code for water values without a solution,
    // and types 15.0 as the outlet temperature. It notes what it sees in the record that
    // expectNoSolutionRefused then checks for dialog 207.
    dsgdlgtest::scriptFailedResults(driver, seen, [] { dsgdlgtest::g_beam.capacityResult = -2; }, 107, L"15.0");
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    dsgdlgtest::expectNoSolutionRefused(seen, 207);
    ASSERT_EQ(driver.seen().size(), 3u);
    EXPECT_EQ(driver.seen()[1].text.rfind(L"Beam power cannot be calculated", 0), 0u);
    dsgdlgtest::g_beam = dsgdlgtest::Beam{};
}

namespace {

// The beam double's capacity with the positions a nozzle-chamber beam's
// capacity rates besides the normal one: the Min position only for a min
// airflow above 0.5 l/s, the Boost position always.
int16_t positionsCapacity(int16_t opcase, const dsg_valuestype* v, const dsg_layouttype* layout, double room,
                          double device, double rh, double length, double width, double height, dsg_capacitytype* r)
{
    // The ordinary double runs first and fills the whole result; only then are the positions'
    // figures laid over it. In the other order its values could replace them. Index 0 is Min and 2
    // is Boost, as on tab 324, and the distinct numbers reveal a figure taken from the wrong
    // position.
    const int16_t code = dsgdlgtest::beamCapacity(opcase, v, layout, room, device, rh, length, width, height, r);
    if (v->qv_min > 0.5f) {
        r->group[0] = {11.0f, 22.0f};
        r->t_water_out[0] = 18.5f;
        r->t_air_out[0] = 21.0f;
    }
    r->group[2] = {33.0f, 44.0f};
    r->t_water_out[2] = 17.0f;
    r->t_air_out[2] = 19.0f;
    return code;
}

} // namespace

// The positions' capacity figures in one dialog, with the mass flow given:
// each position shows its own, the Min position of a row without a min
// airflow none ("-", and no operating-range check on it). The water field
// is the normal operation's, whose mass flow rates the other positions:
// it shows the normal outlet temperature at every position, and the water
// switch converts at it.
TEST_F(DsgDlgNozzleDialog, EachPositionShowsItsOwnFiguresAndTheMinPositionNoneWithoutAMinAirflow)
{
    // The replacement holds for this test only, as TearDown resets the table of calls.
    dsgdlg_beam_calls.capacity = positionsCapacity;
    // Makes the operating-range check fail wherever it is made. The status then tells whether the
    // check ran at all: it is not "*OK*" for a position with air, but it is for the Min position
    // without any.
    dsgdlgtest::g_beam.rowLimits = -1;
    dsgdlgtest::g_nozzle.minposLow = 0.0f;
    const float n = 2.0f, normalOutlet = dsgdlgtest::g_beam.outletOut;
    struct Step {
        const char* name;
        std::function<void(DialogDriver&)> act;
        const wchar_t* outlet;  // 167; nullptr: the position's figures are "-"
        float airPower;         // 161
    };
    // The steps keep only pointers to these texts, so the strings need names of their own and have
    // to live as long as the steps. Calling c_str() on a temporary would leave the pointer
    // dangling.
    const std::wstring minOutlet = shown(20, 18.5f), boostOutlet = shown(20, 17.0f);
    const Step steps[] = {
        {"Min with a min airflow", [](DialogDriver& d) { selectTab(d, 324, 0); }, minOutlet.c_str(), 11.0f},
        {"Boost", [](DialogDriver& d) { selectTab(d, 324, 2); }, boostOutlet.c_str(), 33.0f},
        {"Min without a min airflow",
         [](DialogDriver& d) {
             selectTab(d, 324, 0);
             d.set(177, L"0.0");
             d.timer();
         },
         nullptr, 0.0f},
    };
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act(d);
            // The outlet temperature in 107 stays the normal one in all three steps, while field
            // 167 follows the position. For Boost, for example, 167 shows 17.0 and 107 does not
            // change.
            EXPECT_EQ(d.text(107), shown(20, normalOutlet)) << "the normal operation's outlet temperature";
            EXPECT_EQ(d.text(164), shown(13, 0.1f / n)) << "the normal operation's mass flow";
            if (step.outlet) {
                EXPECT_EQ(d.text(167), step.outlet);
                EXPECT_EQ(d.text(161), shown(22, step.airPower));
                // Field 161 is the power of one device and 156 that of the row: 11 and 22 W in the
                // Min position, 33 and 66 W in Boost.
                EXPECT_EQ(d.text(156), shown(22, n * step.airPower));
                EXPECT_NE(d.status(), L"*OK*") << "the operating-range check of the position";
                continue;
            }
            // Its powers, its pressure drop and chamber pressure, and its
            // sound: no air, no figure.
            for (int id : {161, 156, 162, 157, 167, 158, 163, 189, 179, 165})
                EXPECT_EQ(d.text(id), L"-") << id;
            EXPECT_EQ(d.status(), L"*OK*") << "no operating range of a position without air";
        }
        // The outlet temperature given: converted at the normal operation,
        // to a tenth.
        d.check(321);
        EXPECT_NEAR(std::wcstod(d.text(107).c_str(), nullptr), normalOutlet, 0.1);
        d.cancel();
    });
    EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), -1);
    EXPECT_EQ(driver.scriptsRun(), 1);
}

// Dialog 207 against its removal rows, its enabling rules and its
// commands: each row opened on the case that reaches it.
TEST_F(DsgDlgNozzleDialog, RemovalRowsEnableRulesAndCommandsOfItsTables)
{
    using dsgdlgtest::enabled;
    using dsgdlgtest::present;
    using dsgdlgtest::removed;
    // Returns a check that runs later, inside the dialog, so it keeps copies of both id lists. The
    // helper is static so that the lambdas in the table can use it without capturing it.
    static const auto shownOnly = [](std::vector<int> on, std::vector<int> off) {
        return [on, off](DialogDriver& d) {
            for (int id : on)
                EXPECT_TRUE(IsWindowVisible(GetDlgItem(d.dlg(), id))) << id << " shown";
            for (int id : off)
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(d.dlg(), id))) << id << " hidden";
        };
    };
    static const auto eto = [] {
        dsg_st.eto_beam = 1;
        values().qez_sides = 2;
    };
    // A row holds its name, a preparation made before the dialog opens, the script run in the
    // dialog and a check of the result returned; nullptr leaves a part out. Preparations must set
    // the shared state beforehand, because controls are removed when the dialog is built.
    std::vector<dsgdlgtest::TableRow> table = {
        // Removal.
        {"every row applies", eto, present({63, 241, 242, 245, 401, 116, 402}), nullptr},
        {"removal: without the ETO tools", nullptr, removed({63, 241, 242, 245}), nullptr},
        {"removal: one induction side", [] { values().qez_sides = 1; },
         [](DialogDriver& d) {
             removed({116, 402})(d);
             EXPECT_TRUE(d.enabled(401));
         },
         nullptr},
        // Enabling.
        {"enable: Design mode, airflow given", nullptr,
         [](DialogDriver& d) {
             shownOnly({120, 121}, {127, 109})(d);
             enabled({172, 170, 177, 176, 101}, {123, 171, 178})(d);
         },
         nullptr},
        {"enable: Design mode, static pressure given", [] { values().mode1 = values().mode2 = 8; },
         enabled({178}, {101}), nullptr},
        {"enable: Search mode", nullptr,
         [](DialogDriver& d) {
             selectTab(d, 323, 0);
             shownOnly({127, 109}, {120, 121})(d);
             enabled({123, 171, 101, 178}, {172, 170, 177, 176})(d);
         },
         nullptr},
        {"enable: two induction sides", [] { values().qez_sides = 2; }, enabled({401, 402}, {}), nullptr},
        {"enable: no induction", [] { values().qez_sides = 0; }, enabled({}, {401}), nullptr},
        {"enable: mass flow given", nullptr, enabled({105}, {107}), nullptr},
        {"enable: outlet temperature given", [] { values().massflow_given = 0; }, enabled({107}, {105}), nullptr},
        // Commands.
        {"command: an edit in Design mode clears the results", nullptr,
         [](DialogDriver& d) {
             d.set(101, L"24");
             EXPECT_EQ(d.text(151), L"-");
         },
         nullptr},
        {"command: an edit in Search mode leaves the results", nullptr,
         [](DialogDriver& d) {
             selectTab(d, 323, 0);
             d.set(101, L"24");
             EXPECT_NE(d.text(151), L"-");
         },
         nullptr},
        {"command: OK refuses a field and focuses it", nullptr,
         [](DialogDriver& d) {
             // 9999 is refused, which keeps the dialog open with the focus on the field. The same
             // dialog then accepts 24, so the result 0 shows that a refusal does not block a later
             // OK.
             d.set(101, L"9999");
             d.ok();
             EXPECT_TRUE(d.open());
             EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 101));
             d.set(101, L"24");
             d.ok();
         },
         [](int result) {
             EXPECT_EQ(result, 0);
             EXPECT_FLOAT_EQ(values().qv1, 24.0f);
         }},
        {"command: Cancel", nullptr,
         [](DialogDriver& d) {
             d.set(101, L"24");
             d.cancel();
         },
         [](int result) { EXPECT_EQ(result, -1); }},
        {"command: 121 static pressure given", nullptr,
         [](DialogDriver& d) {
             d.check(121);
             EXPECT_EQ(values().mode1, 8);
             EXPECT_EQ(values().mode2, 8);
             EXPECT_TRUE(d.enabled(178));
             EXPECT_FALSE(d.enabled(101));
             EXPECT_EQ(d.status(), L"*OK*");
         },
         nullptr},
        {"command: 128 lock", nullptr,
         [](DialogDriver& d) {
             d.check(128);
             EXPECT_EQ(values().device_byte & 1, 1);
         },
         nullptr},
        {"command: 173 location", [] { dsgdlg_state.layout.ir[0] = 300; },
         [](DialogDriver& d) {
             // The offset starts at 300 so that the zero found afterwards can only come from the
             // command. The rows for 175 and 521 work in the same way.
             d.select(173, 0);
             EXPECT_EQ(dsgdlg_state.layout.ir[0], 0);
         },
         nullptr},
        {"command: 175 rows", [] { dsgdlg_state.layout.ir[0] = 300; },
         [](DialogDriver& d) {
             d.select(175, 0);
             EXPECT_EQ(dsgdlg_state.layout.ir[0], 0);
         },
         nullptr},
        {"command: 203 Update results", nullptr,
         [](DialogDriver& d) {
             d.set(101, L"24");
             d.click(203);
             EXPECT_EQ(d.text(151), shown(12, 24.0f));
         },
         nullptr},
        {"command: 241 Jet calc", eto,
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 241), L"(none)"); }, nullptr},
        {"command: 245 Show v2 velocity point", eto,
         [](DialogDriver& d) {
             d.check(245);
             EXPECT_EQ(dsgdlg_state.layout.ivf & 1, 1);
         },
         nullptr},
        {"command: 321 outlet temperature given", nullptr,
         [](DialogDriver& d) {
             d.check(321);
             EXPECT_EQ(values().massflow_given, 0);
             EXPECT_TRUE(d.enabled(107));
         },
         nullptr},
        {"command: 332 side view", nullptr,
         [](DialogDriver& d) {
             d.check(332);
             EXPECT_EQ(dsgdlg_state.layout.ivp, 1);
         },
         nullptr},
        {"command: 401 induction", [] { values().qez_sides = 2; },
         [](DialogDriver& d) {
             d.select(401, 2);
             EXPECT_EQ(values().qez1, 100);
         },
         nullptr},
        {"command: 504 Absorption", nullptr,
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 504), L"(none)"); }, nullptr},
        {"command: 521 Restore default room", [] { dsgdlg_state.layout.ir[0] = 300; },
         [](DialogDriver& d) {
             d.click(521);
             EXPECT_EQ(dsgdlg_state.layout.ir[0], 0);
         },
         nullptr},
    };
    // Enabling: the movable-rows rule, which sets the shared state.
    const std::vector<dsgdlgtest::TableRow> movable = dsgdlgtest::movableRowsRule();
    table.insert(table.end(), movable.begin(), movable.end());
    dsgdlgtest::runTable(
        table,
        [this] {
            // TearDown comes first because gtest, or the row before, has already called SetUp. The
            // SetUp that follows leaves a fixture that gtest's own TearDown can clear after the
            // last row.
            TearDown();
            SetUp();
        },
        [] { return dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr); });
}

namespace {

// The first flow-data load recorded since the calls were cleared, held to
// the inputs the dialog's step gives it.
void expectLoad(const char* step, int mode, int boost, const char* accessory, float wuk, float minOpening,
                size_t index = 0)
{
    const std::vector<dsgdlgtest::NozzleCall> loads = dsgdlgtest::nozzleCalls("load");
    // The index counts the loads in the order they were made. Checking the size first keeps a step
    // that loaded too little from reading past the end; the helper then returns and the test goes
    // on with its next expectation.
    ASSERT_GT(loads.size(), index) << step << ": no flow data loaded";
    const dsgdlgtest::NozzleCall& load = loads[index];
    EXPECT_EQ(load.mode, mode) << step;
    EXPECT_EQ(load.boost, boost) << step << ": the boost state";
    EXPECT_EQ(load.accessory, accessory) << step << ": the accessory";
    EXPECT_FLOAT_EQ(load.wuk, wuk) << step << ": the WUK adjustment";
    // The opening of 33 is the aq_split the flow-data test puts into the values, so this helper
    // fits only tests that set the same number.
    EXPECT_FLOAT_EQ(load.opening, 33.0f) << step << ": the design values' opening";
    EXPECT_FLOAT_EQ(load.minOpening, minOpening) << step << ": the min opening";
}

// The accessory of the row: the Design calculation loads its flow data, as
// the row check does; the searches and the positions' points load the
// beam's own.
const char kAccessory[] = "MEZ-125";

// Moves a trackbar as a finished drag would. TBM_SETPOS does not notify the parent, so WM_HSCROLL
// is sent afterwards. The position word of the message is 0, so the dialog has to read the new
// position from the control, which must be set first.
void moveTrackbar(const DialogDriver& d, int id, int position)
{
    HWND bar = GetDlgItem(d.dlg(), id);
    SendMessageW(bar, TBM_SETPOS, TRUE, position);
    SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
}

} // namespace

// Each step of the dialog that calculates, in one dialog, against the flow
// data inputs it is given: Design loads at the WUK adjustment the "Aq
// opening" sets, with the accessory and the boost state the row check loads
// with (the values' for a beam with the boost option, none for one
// without); the search at
// the highest WUK adjustment and then as Design does; the Min position at
// the min WUK. What a search finds, Design accepts again with the same
// airflows, and OK keeps that WUK adjustment as the row's AQ position.
TEST_F(DsgDlgNozzleDialog, EachCalculatingStepLoadsTheFlowDataWithTheInputsOfItsStep)
{
    const struct {
        const char* boostOption;
        int boost;
    } beams[] = {{"Y", 1}, {"N", DSGDLG_NOZZLE_NO_BOOST_STATE}};
    for (const auto& beam : beams) {
        SCOPED_TRACE(std::string("BO=") + beam.boostOption);
        // Comparing addresses singles out the first pass, for which gtest has already run SetUp.
        // The second beam needs a fresh fixture, since OK in the first pass has stored its results
        // in the shared values.
        if (&beam != beams) {
            TearDown();
            SetUp();
        }
        dsgdlgtest::useNozzleBeamCode('B', beam.boostOption);
        // 33 differs from the WUK adjustment of 5, so the load checks can tell the two inputs
        // apart. It also makes the last check meaningful: aq_split equals the adjustment only if
        // OK has written it.
        values().aq_split = 33.0f;
        std::strcpy(dsgdlg_state.supply.code, kAccessory);
        values().boost = 1;
        const int boost = beam.boost;
        dsgdlgtest::g_nozzle.minposLow = 0.0f;
        // The normal nozzle's pressure follows the WUK adjustment: k x^2 5 / w.
        dsgdlgtest::g_nozzle.wukScale = 5.0f;
        const float n = 2.0f, design = values().zunt_setting;
        ASSERT_FLOAT_EQ(design, 5.0f);
        // The steps build on one another in a single dialog. Mode 8 stays from the second step on,
        // the opening of 7.0 and the min opening of 0.0 are what the later steps expect, and so a
        // step cannot be moved or left out without adjusting those after it.
        struct Step {
            const char* name;
            std::function<void(DialogDriver&)> act, expect;
        };
        std::wstring searchedNormal, searchedBoost;
        const Step steps[] = {
            {"Design: an airflow typed", [](DialogDriver& d) {
                 d.set(101, L"24");
                 d.timer();
             },
             [&](DialogDriver& d) {
                 expectLoad("Design", 0, boost, kAccessory, design, 2.0f);
                 EXPECT_FLOAT_EQ(dsgdlgtest::nozzleCalls("dpstmin").at(0).input, 12.0f);
                 EXPECT_EQ(d.text(178), shown(10, 0.5f * 12.0f * 12.0f));
             }},
            {"Design: the static pressure given", [](DialogDriver& d) {
                 // 72 Pa is just what 12 l/s per device gives at this adjustment. Giving the
                 // pressure instead of the airflow must therefore lead back to the same 24 l/s for
                 // the row.
                 d.set(178, L"72");
                 d.check(121);
             },
             [&](DialogDriver& d) {
                 expectLoad("Design", 8, boost, kAccessory, design, 2.0f);
                 EXPECT_EQ(d.text(101), shown(12, n * 12.0f));
             }},
            {"Aq opening moved to 8.0", [](DialogDriver& d) { moveTrackbar(d, 170, 80); },
             [&](DialogDriver& d) {
                 // Trackbar position 80 stands for 8.0. The factor is then 0.5 x 5 / 8 = 0.3125,
                 // so 72 Pa gives sqrt(230.4), about 15.2 l/s per device and 30.4 l/s for the row.
                 expectLoad("Aq opening", 8, boost, kAccessory, 8.0f, 2.0f);
                 // 72 Pa = 0.5 x^2 5 / 8: the airflow follows the opening.
                 EXPECT_EQ(d.text(101), shown(12, n * std::sqrt(72.0f / (0.5f * 5.0f / 8.0f))));
                 EXPECT_EQ(d.status(), L"*OK*");
             }},
            {"Aq opening typed 7.0", [](DialogDriver& d) {
                 d.set(176, L"7.0");
                 d.timer();
             },
             [&](DialogDriver&) { expectLoad("Aq opening", 8, boost, kAccessory, 7.0f, 2.0f); }},
            {"Min position", [](DialogDriver& d) { selectTab(d, 324, 0); },
             [&](DialogDriver&) {
                 // After the Design calculation, the point of the position
                 // at its min airflow per device.
                 expectLoad("Min position", 0, -1, "", dsgdlg_nozzle.wuk_min, 2.0f, 1);
                 // A min airflow of 0.5 l/s or less counts as none, and no point would be
                 // calculated for the position. This makes sure that the call read on the next
                 // line exists.
                 ASSERT_GT(values().qv_min, 0.5f);
                 EXPECT_FLOAT_EQ(dsgdlgtest::nozzleCalls("dptotmin").at(0).input, values().qv_min / n);
             }},
            {"Min opening typed 0.0", [](DialogDriver& d) {
                 d.set(177, L"0.0");
                 d.timer();
             },
             [&](DialogDriver& d) {
                 expectLoad("Design", 8, boost, kAccessory, 7.0f, 0.0f);
                 EXPECT_TRUE(dsgdlgtest::nozzleCalls("min_airflow").empty());
                 EXPECT_EQ(d.text(123), shown(12, 0.0f)) << "the min airflow the Min position is calculated with";
                 EXPECT_TRUE(dsgdlgtest::nozzleCalls("dptotmin").empty()) << "no point of the Min position without air";
             }},
            {"335 velocity level", [](DialogDriver& d) { d.select(335, 1); },
             [&](DialogDriver&) { expectLoad("335", 8, boost, kAccessory, 7.0f, 0.0f); }},
            {"503 room type", [](DialogDriver& d) { d.select(503, 2); },
             [&](DialogDriver&) { expectLoad("503", 8, boost, kAccessory, 7.0f, 0.0f); }},
            {"Run search", [](DialogDriver& d) {
                 selectTab(d, 323, 0);
                 d.set(123, L"10");
                 d.set(101, L"40");
                 d.set(171, L"20");
                 d.set(178, L"120");
                 // Choosing the mode may load flow data of its own. Clearing the calls right
                 // before the click makes index 0 the first load of the search itself.
                 dsgdlgtest::g_nozzle.calls.clear();
                 d.click(203);
             },
             [&](DialogDriver& d) {
                 EXPECT_NE(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR) << testing::PrintToString(d.status());
                 // The largest min airflow at the min WUK adjustment, the normal
                 // nozzles at the highest one, both at the widest min opening;
                 // the airflows at last as Design loads them, before the point
                 // of the position shown.
                 expectLoad("Largest min airflow", 8, -1, "", dsgdlg_nozzle.wuk_min, dsgdlg_nozzle.minpos_high, 0);
                 expectLoad("Normal nozzle", 0, -1, "", dsgdlg_nozzle.boost_high, dsgdlg_nozzle.minpos_high, 1);
                 const size_t loads = dsgdlgtest::nozzleCalls("load").size();
                 // The last load belongs to the position shown and the one before it to the
                 // airflows found. The size is unsigned, so loads - 2 would wrap to a huge index
                 // if there were fewer than two.
                 ASSERT_GE(loads, 2u);
                 expectLoad("Airflows found", 8, boost, kAccessory, values().zunt_setting, values().second_position,
                            loads - 2);
                 searchedNormal = d.text(101);
                 searchedBoost = d.text(171);
             }},
            {"Design after the search", [](DialogDriver& d) { selectTab(d, 323, 1); },
             [&](DialogDriver& d) {
                 expectLoad("Design", 8, boost, kAccessory, dsgdlg_nozzle.boost_high, values().second_position);
                 EXPECT_EQ(d.status(), L"*OK*");
                 EXPECT_EQ(d.text(101), searchedNormal);
                 EXPECT_EQ(d.text(171), searchedBoost);
                 // OK is pressed within the last step because it ends the dialog; the steps before
                 // it need the dialog open. It also makes the open call return 0.
                 d.ok();
             }},
        };
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            for (const Step& step : steps) {
                SCOPED_TRACE(step.name);
                // The record is emptied before every step, so the index given to expectLoad counts
                // from the start of that step and not from the opening of the dialog.
                dsgdlgtest::g_nozzle.calls.clear();
                step.act(d);
                step.expect(d);
            }
        });
        EXPECT_EQ(dsgdlg_beam_nozzle_dlg_open(&dsgdlg_state, nullptr), 0);
        EXPECT_EQ(driver.scriptsRun(), 1);
        EXPECT_FLOAT_EQ(values().zunt_setting, dsgdlg_nozzle.boost_high);
        EXPECT_FLOAT_EQ(values().aq_split, values().zunt_setting) << "the row's AQ position";
    }
}
