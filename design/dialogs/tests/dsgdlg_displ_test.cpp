/*
 * Runs the displacement design dialog modally and checks its fields, status texts, buttons and the
 * design values it leaves behind. The calculations behind the dialog go through the function table
 * dsgdlg_calls, which the fixture fills with small functions answering from the shared g_core; a
 * test sets g_core and the global design state first. It then queues scripts on a DialogDriver and
 * calls open(), which returns only when the dialog has ended. Expectations about the window
 * therefore stand inside the scripts, and those about the stored values after open(). The sample
 * product test puts the real calculations back, except for the recalculation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "air/air_flowbuf.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_displ.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dsg_test_packed.h"
#include "dsgdlg_driver.h"
#include "dsgdlg_test_room.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "tav_test_support.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"
#include "units/qa_units.h"
#include "location/locwnd.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

// Answers of the design core's calculations, set by each test.
struct Core {
    double optimal = 100.0;        // airflow of the stratification search, l/s
    double gain = 321.0;           // its occupied zone heat gain, W
    double stepFitsAt = -100.0;    // supply temperature from which the step needs no more airflow
    int pointResult = 0;
    float dp = 21.0f, lpa = 23.0f;
    int rangeResult = 0;
    float lowest = 10.0f, highest = 250.0f;
    int recalcs = 0;
    std::vector<double> stepTemps;
};
// Global because the table holds plain function pointers, which cannot carry a test's own data.
// SetUp replaces it with a fresh Core, so settings and records last for one test.
Core g_core;

// Writes both results even when it refuses: a load of 0.05 returns 1 but still leaves 100 and 321
// in the outputs, so a dialog that ignored the return value would show them.
int16_t coreIterate(const dsg_roomdatatype*, double, double load, double, double, double, double* airflow, double* gain)
{
    *airflow = g_core.optimal;
    *gain = g_core.gain;
    return load >= 0.1 ? 0 : 1;
}
// Returns the airflow needed at supply temperature ts and records ts. With stepFitsAt at 18.0, a
// call at 18.1 returns q + 10, more than was offered, and one at 18.0 returns q. The 1e-6 absorbs
// the rounding error that builds up when a caller subtracts 0.1 again and again. The default of
// -100 means that no realistic temperature fits.
double coreStep(const dsg_roomdatatype*, double ts, double, double q, double)
{
    g_core.stepTemps.push_back(ts);
    return ts <= g_core.stepFitsAt + 1e-6 ? q : q + 10.0;
}
int corePoint(int16_t, const dsg_userlimitstype*, float, float* dp, float* lpa)
{
    *dp = g_core.dp;
    *lpa = g_core.lpa;
    return g_core.pointResult;
}
int coreRange(float, float)
{
    return g_core.rangeResult;
}
// A highest airflow of 0 makes this return -1, the answer for a product without an airflow range;
// both outputs are written all the same.
int coreAirflowRange(float* lowest, float* highest)
{
    *lowest = g_core.lowest;
    *highest = g_core.highest;
    return g_core.highest > 0.01f ? 0 : -1;
}
// Only counts, so that a test can compare the number of recalculations with the number of
// notifications.
int coreRecalc(const dsg_valuestype*, const ombr_methoddatatype*)
{
    ++g_core.recalcs;
    return 0;
}

// The commands the spy parent received.
std::vector<WPARAM> g_parentCommands;
// Records the whole wParam, so a test can check the notification code in its high word along with
// the command id.
LRESULT CALLBACK spyParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        g_parentCommands.push_back(wp);
    return DefWindowProcW(wnd, msg, wp, lp);
}

class DsgDlgDispl : public ::testing::Test {
protected:
    // The order matters: the state is cleared before the room, airflow and supply range are put
    // in, as clearing afterwards would lose them. Tests rely on the starting values of 100 l/s and
    // 19.0 degrees, inside a supply range of 16 to 24, when they check that a field was left
    // alone.
    void SetUp() override
    {
        unit_set_system("NORDIC");
        dsg_state_init(&dsg_st);
        dsg_layoutinputs_clear();
        dsg_dlgcore_hooks_reset();
        dsgdlg_optimize_forget();
        dsg_st.kind = 2;
        dsg_st.category = 10;
        g_core = Core{};
        // Filled by position, so the functions must stand in the order of the table's members.
        dsgdlg_calls = {coreRecalc, coreIterate, coreStep, corePoint, coreRange, coreAirflowRange};
        dsgdlg_statetype& s = dsgdlg_state;
        dsgdlg_state_clear(&s);
        s.search_check = 1; // the search-code check of a displacement unit
        dsgdlgtest::setTestRoom(s, 10);
        s.values.qv1 = 100.0f;
        s.values.supply1 = 19.0f;
        s.supply_range[0] = 16.0f;
        s.supply_range[1] = 24.0f;
    }
    void TearDown() override
    {
        // The table is global, so it is reset here to keep this file's functions from answering in
        // tests of other dialogs.
        dsgdlg_calls_reset();
        dsgdlg_state_release(&dsgdlg_state);
        dsg_state_release(&dsg_st);
    }
    // Blocks until the dialog ends, so scripts must be queued before the call. The result is 0
    // after OK and -1 after Cancel; cancelling a dialog opened from within it does not change that
    // result.
    static int open(HWND owner = nullptr) { return dsgdlg_displ_open(&dsgdlg_state, owner); }
    static dsgdlg_statetype& state() { return dsgdlg_state; }
};

} // namespace

TEST_F(DsgDlgDispl, OptimalAirflowWarnsBeyondTenPerCent)
{
    // With the airflow at 100, the expected texts fit a deviation measured against the rounded
    // optimum. For 111 it is 11/111 = 9.9 %, still OK, and for 112 it is 12/112 = 10.7 %, a
    // warning. 90.6 is rounded to 91, giving 9/91 = 9.9 % and OK, while the unrounded value would
    // give 10.4 %. 89 gives 12.4 % and warns.
    const struct {
        double optimal;
        const wchar_t* status;
    } cases[] = {{111.0, L"*OK*"}, {112.0, L"#Airflow not optimal for cooling"}, {90.6, L"*OK*"},
                 {89.0, L"#Airflow not optimal for cooling"}};
    for (const auto& c : cases) {
        g_core.optimal = c.optimal;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_EQ(d.status(), c.status) << c.optimal;
            EXPECT_EQ(d.text(154), std::to_wstring(static_cast<int>(std::floor(c.optimal + 0.5)))) << c.optimal;
            EXPECT_EQ(d.text(156), L"321");
            EXPECT_EQ(d.text(151), L"100");
            EXPECT_EQ(d.text(164), L"21");
            EXPECT_EQ(d.text(165), L"23");
            d.ok();
        });
        EXPECT_EQ(open(), 0) << c.optimal;
        // OK stores the rounded figure that field 154 showed, so 90.6 comes back as 91.
        EXPECT_EQ(copied(state().values.other1), static_cast<float>(std::floor(c.optimal + 0.5)));
        EXPECT_EQ(copied(state().values.other2), 321.0f);
    }
}

TEST_F(DsgDlgDispl, SupplyTemperatureSearchWalksDownInTenthsOfADegree)
{
    g_core.stepFitsAt = 18.0;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // The click opens a second modal dialog and returns only when that one has ended. The next
        // script in the queue thus runs to its end inside this line, and the expectations below
        // see the finished search.
        d.click(DSGDLG_OPTIMIZE_ID);
        EXPECT_EQ(d.text(102), L"18.0");
        EXPECT_EQ(d.status(), L"*OK*");
        d.ok();
    });
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.enabled(162));
        EXPECT_TRUE(d.enabled(163));
        // Choice 163 searches the supply temperature; 162 searches the airflow.
        d.check(163);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // Guards front() and the index 1 below, which would be undefined on a shorter record.
    ASSERT_GE(g_core.stepTemps.size(), 2u);
    // The walk starts at 22.0 and goes on to 21.9; it ends at 18.0, the first temperature at which
    // coreStep returns no more than it was given.
    EXPECT_NEAR(g_core.stepTemps.front(), 22.0, 1e-9);
    EXPECT_NEAR(g_core.stepTemps[1], 21.9, 1e-9);
    EXPECT_NEAR(copied(state().values.supply1), 18.0f, 1e-4f);
}

TEST_F(DsgDlgDispl, FailedOptimisationLeavesTheFieldsAsTheyWere)
{
    // Choice 2 reaches the lower supply limit; choice 1 finds an airflow
    // outside the device range.
    g_core.stepFitsAt = 10.0;
    // g_core is not reset between the two passes: the optimum of 10000 is set only for the second,
    // and stepTemps goes on collecting over both.
    for (int choice : {163, 162}) {
        if (choice == 162)
            g_core.optimal = 10000.0;
        DialogDriver driver;
        driver.then([](DialogDriver& d) {
            d.click(DSGDLG_OPTIMIZE_ID);
            EXPECT_EQ(d.status(), L"Optimal value not found");
            EXPECT_EQ(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
            // The fields are compared while the dialog is still open, and the stored values again
            // after OK, so a failed search can neither show nor save a half-way result.
            EXPECT_EQ(d.text(101), L"100");
            EXPECT_EQ(d.text(102), L"19.0");
            d.ok();
        });
        driver.then([choice](DialogDriver& d) {
            d.check(choice);
            d.ok();
        });
        EXPECT_EQ(open(), 0) << choice;
        EXPECT_EQ(copied(state().values.qv1), 100.0f) << choice;
        EXPECT_EQ(copied(state().values.supply1), 19.0f) << choice;
    }
    // The search must stop at the lower supply limit of 16.0 although coreStep would be satisfied
    // only at 10.0. The margin leaves room for the rounding error of the repeated steps.
    EXPECT_GT(g_core.stepTemps.back(), 15.9);
}

TEST_F(DsgDlgDispl, HeatingShowsNoOptimalAirflowAndOffersOnlyTheAirflow)
{
    // Selects the heating case, for which the captions and the load shown differ and no optimum is
    // worked out.
    dsg_st.opcase = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(52), L"DESIGN DATA FOR HEATING");
        EXPECT_EQ(d.text(112), L"Heat loss:");
        EXPECT_EQ(d.text(155), L"600");
        EXPECT_EQ(d.text(152), L"21.0");
        EXPECT_EQ(d.text(154), L"-");
        EXPECT_EQ(d.text(156), L"-");
        d.click(DSGDLG_OPTIMIZE_ID);
        d.ok();
    });
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.enabled(162));
        EXPECT_FALSE(d.enabled(163));
        // Ends only the inner dialog; the first script then goes on to its own OK, which is why
        // open() still gives 0.
        d.cancel();
    });
    EXPECT_EQ(open(), 0);
    // Expectations in a script that never ran would pass unnoticed, so the count proves that the
    // inner dialog did open.
    EXPECT_EQ(driver.scriptsRun(), 2);
    EXPECT_EQ(copied(state().values.other1), 0.0f);
}

TEST_F(DsgDlgDispl, WithoutALoadOptimizeIsDisabled)
{
    // Below the 0.1 from which coreIterate accepts a load. Field 156 must then show 0 and not the
    // 321 that coreIterate writes regardless.
    state().room.rpc = 0.05f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_FALSE(d.enabled(DSGDLG_OPTIMIZE_ID));
        EXPECT_EQ(d.text(156), L"0");
        EXPECT_EQ(d.text(154), L"-");
        // The "Top" view is never offered.
        EXPECT_FALSE(d.exists(333));
        EXPECT_TRUE(d.checked(331));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgDispl, AProductWithoutAnAirflowRange)
{
    // Makes coreAirflowRange answer -1. The airflow field is then fixed at 0, and OK stores that 0
    // over the starting value of 100.
    g_core.lowest = g_core.highest = 0.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        dsgdlgtest::expectNoAirflowRange(d);
        EXPECT_EQ(d.text(160), L"-");
        EXPECT_EQ(d.text(164), L"-");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 0.0f);
}

TEST_F(DsgDlgDispl, BadFieldsShowTheRangeAndKeepTheDialogOpen)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // The limits shown are those of one device times the number of devices: two devices would
        // give 20 ... 500 l/s.
        const auto devices = layout_count_devices(&state().layout);
        d.set(DSGDLG_AIRFLOW_ID, L"lots");
        // Setting the text does not recalculate by itself. Firing the timer shows that the range
        // message already comes from the recalculation, before OK is tried.
        d.timer();
        EXPECT_EQ(d.status(), L"#Airflow range for devices: " + std::to_wstring(10 * devices) + L" ... " +
                                  std::to_wstring(250 * devices) + L" l/s");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), DSGDLG_AIRFLOW_ID));
        d.set(DSGDLG_AIRFLOW_ID, L"120");
        // Each round corrects the field refused before and spoils a later one, so the status and
        // the focus must move on: 25 lies above the supply limit of 24, and a height of 9 above
        // 3.00.
        d.set(102, L"25");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.status(), L"Supply air temperature: 16.0 ... 24.0 \u00b0C");
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 102));
        d.set(102, L"17");
        d.set(DSGDLG_HEIGHT_ID, L"9");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.status(), L"Installation height: 0.00 ... 3.00 m");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
    // The fields accepted before the refused one are taken; the refused one
    // is not.
    EXPECT_EQ(copied(state().values.supply1), 17.0f);
    // open() works directly on dsgdlg_state, so these values stay there even after Cancel. Keeping
    // the caller's design unchanged is checked through dsgdlg_open in
    // CancelThroughTheDispatcherLeavesTheDesign.
    EXPECT_EQ(copied(state().values.qv1), 120.0f);
}

TEST_F(DsgDlgDispl, EditsRecalculateWhenTheTimerExpires)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.set(DSGDLG_AIRFLOW_ID, L"150");
        // The old result is blanked as soon as the field changes, so a stale airflow is never
        // shown beside the new input. The script then sends the timer message itself and need not
        // wait for the real one.
        EXPECT_EQ(d.text(151), L"-");
        d.timer();
        EXPECT_EQ(d.text(151), L"150");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 150.0f);
}

TEST_F(DsgDlgDispl, AFailedDeviceCalculationShowsQuestionMarks)
{
    g_core.pointResult = -1;
    // The range is refused as well, since an OK status would otherwise not prove that the check
    // was skipped. The recovery below restores the point calculation and refuses the range again.
    g_core.rangeResult = -1;
    dsgdlgtest::expectFailedPointSkipsTheRangeCheck([] { return open(); }, [] {
        g_core = Core{};
        g_core.rangeResult = -1;
    });
}

TEST_F(DsgDlgDispl, EtoRecalculationNotifiesTheParent)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = spyParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DsgDlgDisplParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowW(L"DsgDlgDisplParent", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    dsg_st.eto_beam = 1;
    g_parentCommands.clear();
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.exists(242));
        EXPECT_TRUE(d.exists(243));
        d.ok();
    });
    EXPECT_EQ(open(parent), 0);
    EXPECT_GE(g_core.recalcs, 1);
    MSG msg;
    // Collects the notifications still waiting in the queue once the dialog has closed; without
    // this the counts below could differ.
    while (PeekMessageW(&msg, parent, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    ASSERT_FALSE(g_parentCommands.empty());
    // One notification for each recalculation, neither more nor fewer.
    EXPECT_EQ(static_cast<int>(g_parentCommands.size()), g_core.recalcs);
    for (WPARAM wp : g_parentCommands)
        EXPECT_EQ(wp, static_cast<WPARAM>(DSGDLG_RECALC_COMMAND));

    // Without ETO mode the tools are gone and the buttons moved up.
    dsg_st.eto_beam = 0;
    DialogDriver plain;
    plain.then([](DialogDriver& d) {
        EXPECT_FALSE(d.exists(242));
        EXPECT_FALSE(d.exists(63));
        RECT ok{}, status{};
        GetWindowRect(GetDlgItem(d.dlg(), IDOK), &ok);
        GetWindowRect(GetDlgItem(d.dlg(), 58), &status);
        // With the tools removed, OK must stand close below control 58 and leave no gap where they
        // were.
        EXPECT_LT(ok.top - status.bottom, 20);
        d.ok();
    });
    // Taken after the first opening, so the comparison below shows that a dialog without ETO mode
    // adds no recalculation.
    const int recalcs = g_core.recalcs;
    EXPECT_EQ(open(parent), 0);
    EXPECT_EQ(g_core.recalcs, recalcs);
    DestroyWindow(parent);
}

TEST_F(DsgDlgDispl, CancelThroughTheDispatcherLeavesTheDesign)
{
    // Value-initialised, so all but the room is zero.
    auto block = std::make_unique<ombr_methoddatatype>();
    block->room = state().room;
    dsg_valuestype values = state().values;
    dsg_layouttype layout = state().layout;
    // Copies taken before the call. They are compared byte by byte, so a change to any member is
    // noticed, not just to the airflow and the columns that the script touches.
    const dsg_valuestype kept = values;
    const dsg_layouttype keptLayout = layout;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.set(DSGDLG_AIRFLOW_ID, L"150");
        d.select(DSGDLG_COLUMNS_ID, 1);
        d.timer();
        d.cancel();
    });
    EXPECT_NE(dsgdlg_open(&values, &layout, block.get()), 0);
    EXPECT_EQ(std::memcmp(&kept, &values, sizeof values), 0);
    EXPECT_EQ(std::memcmp(&keptLayout, &layout, sizeof layout), 0);

    DialogDriver accepted;
    accepted.then([](DialogDriver& d) {
        d.set(DSGDLG_AIRFLOW_ID, L"150");
        d.ok();
    });
    // The dispatcher reads the supply range itself: the sample product has none.
    EXPECT_EQ(dsgdlg_open(&values, &layout, block.get()), 0);
    EXPECT_EQ(copied(values.qv1), 150.0f);
}

TEST_F(DsgDlgDispl, TheSampleDisplacementUnit)
{
    qtdtest::Database sample;
    ASSERT_TRUE(sample.ok());
    dsg_st.dbh = sample.handle();
    std::strcpy(dsg_st.tdclass, "MEZ");
    std::strcpy(dsg_st.code, "DIX-500-1000");
    // Both caches are emptied after the product is chosen, so that its data is read from the
    // sample, and again at the end, because the sample database goes away with this test.
    dsg_tdcache_clear();
    air_flowdata_invalidate();
    // The reset replaces the whole table, so it must come before the recalculation is put back on
    // the next line.
    dsgdlg_calls_reset();
    dsgdlg_calls.design_recalc = coreRecalc;
    state().room.rrt = 1;
    state().room.rrs = 50.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        std::wstring text = d.text(164);
        // "?" stands for a failed calculation and "-" for none; with neither, the real calculation
        // has given a pressure.
        EXPECT_NE(text, L"?");
        EXPECT_NE(text, L"-");
        EXPECT_EQ(d.text(196), L"Pa");
        // The client area: the 32-bit Wine leaves this dialog's frame and
        // caption unpainted in a screen capture.
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/tests/data/displacement_dialog.png", 48, 0.02),
                  "");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    dsg_tdcache_clear();
    air_flowdata_invalidate();
}

TEST_F(DsgDlgDispl, EtoToolsStartTheManagerAndSetTheAltitude)
{
    // Cuts each wide character to one byte, which is right only for ASCII paths.
    const auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    char saved[261] = "";
    // The path setting outlives the test, so it is kept here and written back at the end; an empty
    // path is written if there was none.
    const bool had = qareg_get_velda_path(saved, sizeof saved) == 0;
    tavtest::TempDir dir;
    const std::string data = narrow(tavtest::binPath() + L"\\data");
    const std::string out = narrow(dir.file(L"manager.txt"));
    qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
    // A child process inherits the environment it is started with, so this must be set before the
    // click on 242.
    SetEnvironmentVariableA("DSG_STANDIN_OUT", out.c_str());
    ASSERT_EQ(qareg_set_velda_path(narrow(tavtest::binPath() + L"\\dsg_manager_standin.exe").c_str()), 0);
    dsg_st.eto_beam = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.click(242);
        d.click(243);
        d.ok();
    });
    // Runs inside the click on 243: the altitude typed there must reach the layout.
    driver.then([](DialogDriver& d) {
        SetDlgItemTextW(d.dlg(), 101, L"1200");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_FLOAT_EQ(copied(state().layout.ias), 1200.0f);
    std::string line;
    // The manager runs as a process of its own and may write its file after the dialog has closed,
    // so the file is polled for up to 200 x 50 ms = 10 s.
    for (int i = 0; i < 200 && line.empty(); ++i) {
        line = tavtest::readFileBytes(dir.file(L"manager.txt"));
        if (line.empty())
            Sleep(50);
    }
    EXPECT_NE(line.find("tavqtd.qtd"), std::string::npos) << line;
    qareg_set_velda_path(had ? saved : "");
    SetEnvironmentVariableA("DSG_STANDIN_OUT", nullptr);
    qa_init_paths("", "", "", "", "");
}

TEST_F(DsgDlgDispl, RoomAndLayoutCommandsClearTheMovedRows)
{
    dsg_roomdatatype& room = state().room;
    room.rhz = 1.8f;
    room.rdz = 0.5f;
    room.rrs = 50.0f;
    room.rrw = 40.0f;
    // Non-zero offsets for one row and one column, so that clearing them can be seen.
    state().layout.ir[0] = 120;
    state().layout.ic[1] = -80;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // A room of the same plan keeps the moved rows.
        d.click(201);
        EXPECT_EQ(copied(state().layout.ir[0]), 120);
        // The second opening of the room dialog takes the third script, which changes a dimension
        // to 12. The offsets belonged to the old plan and must go.
        d.click(201);
        EXPECT_EQ(copied(state().layout.ir[0]), 0);
        EXPECT_EQ(copied(state().layout.ic[1]), 0);
        EXPECT_FLOAT_EQ(copied(state().room.rle), 12.0f);
        // Set again, since the room change has just cleared it and the column change below must be
        // seen to clear it too.
        state().layout.ir[0] = 50;
        const int columns = d.comboCount(DSGDLG_COLUMNS_ID);
        // With a single entry, choosing the last one would change nothing.
        ASSERT_GT(columns, 1);
        d.select(DSGDLG_COLUMNS_ID, columns - 1);
        EXPECT_EQ(copied(state().layout.ir[0]), 0);
        // The list starts at one column, so index n - 1 stands for n columns.
        EXPECT_EQ(copied(state().layout.inc), static_cast<int16_t>(columns));
        EXPECT_EQ(d.text(151), L"100");
        d.ok();
    });
    driver.then([](DialogDriver& d) { d.ok(); });
    driver.then([](DialogDriver& d) {
        d.set(101, L"12");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(driver.scriptsRun(), 3);
}

TEST_F(DsgDlgDispl, ARowMovedInThePreviewUpdatesTheDialog)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        HWND preview = GetDlgItem(d.dlg(), DSGDLG_PREVIEW_ID);
        EXPECT_EQ(locwnd_get_data(preview), &state());
        // Text that no calculation gives, so finding "100" afterwards proves that the dialog wrote
        // the field anew. The -1 in rows_movable serves the same purpose.
        SetDlgItemTextW(d.dlg(), 151, L"stale");
        state().rows_movable = -1;
        // Reports a moved row as the preview would; 1 means that a handler took it.
        EXPECT_EQ(locwnd_row_moved(preview), 1);
        EXPECT_EQ(d.text(151), L"100");
        EXPECT_NE(state().rows_movable, -1);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // The handler goes with the dialog.
    EXPECT_EQ(locwnd_row_moved(nullptr), 0);
}
