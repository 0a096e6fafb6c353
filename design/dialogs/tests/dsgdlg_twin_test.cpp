/*
 * Runs the two-chamber beam dialog with scripted user input against an analytic second chamber
 * whose results can be worked out by hand. The fixture installs the analytic functions in
 * dsgdlg_twin_calls and sets up the shared dsg_st, state() and g_second. Each test queues a script
 * on a DialogDriver before opening the dialog, because the open call returns only when the script
 * has closed it with OK or Cancel. What a script sees in the controls is checked inside it, and
 * what the dialog stored is checked after the open call. Some tests run the single-chamber beam
 * dialog through the same steps, to hold both to the same rules.
 */
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cmath>
#include <string>
#include <vector>

#include "absorption/qa_absorption.h"
#include "absorption/qa_absorption_ids.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/dsgdlg_twin.h"
#include "dialogs/dsgdlg_twincalls.h"
#include "dsg_test_packed.h"
#include "dsgdlg_beam_double.h"
#include "dsgdlg_driver.h"
#include "entry/dsg_state.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;
using dsgdlgtest::g_beam;

// The second chamber of the analytic beam: total pressure drop k2 q^2 per
// device, chamber pressure 0.8 of it; the sound of both chambers is that
// of their summed airflow, LpA = 20 + 10 log10 (q1 + q2).
struct Chamber2 {
    // With 0.2, 20 l/s per device gives 0.2 * 20 * 20 = 80 Pa of total drop and 0.8 * 80 = 64 Pa
    // of chamber pressure; several tests use this pair.
    double k = 0.2;
    // Any value but 0 makes twinPoint fail.
    int pointResult = 0;
    // Airflow limits of one device in l/s; the range of a row is these times its number of
    // devices.
    float lowest = 5.0f, highest = 30.0f;
    // Modes of the last twinPoint call; -1 means that no call has come since the reset.
    int16_t lastMode1 = -1, lastMode2 = -1;
};
// Shared by the functions below, which are installed as plain function pointers and so can't carry
// their own state. SetUp resets it for each test.
Chamber2 g_second;

// Solves one device's point. Mode 2 starts from the chamber pressure, mode 3 takes airflow and
// total drop as given and derives only the pressure, and any other mode starts from the airflow.
// Results go back through the same pointers that brought the inputs.
int twinPoint(const dsgdlg_flowkeytype* key, float* q, float* aqpos, float* opening, float* dp, float* pst)
{
    // Recorded before anything is solved or refused, so the entry holds the inputs as passed, for
    // failing calls too.
    dsgdlgtest::Call& call = dsgdlgtest::record("twin_point", key);
    call.aqpos = *aqpos;
    call.opening = *opening;
    call.airflow = *q;
    const int16_t mode2 = key->mode2;
    g_second.lastMode1 = key->mode;
    g_second.lastMode2 = mode2;
    // Leaves the caller's values untouched on failure.
    if (g_second.pointResult != 0)
        return -1;
    // 64 Pa of chamber pressure gives 64 / 0.8 = 80 Pa of drop and sqrt(80 / 0.2) = 20 l/s.
    if (mode2 == 2) {
        *dp = *pst / 0.8f;
        *q = static_cast<float>(std::sqrt(*dp / g_second.k));
        return 0;
    }
    // The airflow is not checked against the drop here: 45 Pa gives 36 Pa of chamber pressure
    // whatever q is.
    if (mode2 == 3) {
        *pst = 0.8f * *dp;
        return 0;
    }
    *dp = static_cast<float>(g_second.k * *q * *q);
    *pst = 0.8f * *dp;
    return 0;
}
// Only the two airflows count; the unnamed arguments are ignored. 30 and 10 l/s give 20 + 10
// log10(40) = 36.02, so nr is 31.02 and nc 29.02. Two zero flows have no finite logarithm.
int twinSound(float q1, float, float q2, float, float* lpa, float* nr, float* nc)
{
    *lpa = static_cast<float>(20.0 + 10.0 * std::log10(q1 + q2));
    *nr = *lpa - 5.0f;
    *nc = *lpa - 7.0f;
    return 0;
}
void twinDeviceRange(const dsg_userlimitstype*, float* lo, float* hi)
{
    *lo = g_second.lowest;
    *hi = g_second.highest;
}
// Four devices with the default limits give 20 to 120 l/s, the range quoted in one of the expected
// messages.
void twinRowRange(const dsg_valuestype*, int16_t n, const dsg_userlimitstype*, float* lo, float* hi)
{
    *lo = n * g_second.lowest;
    *hi = n * g_second.highest;
}
void twinLimits(const dsg_userlimitstype*, int16_t, float aqpos, float opening, float* lo, float* hi)
{
    // The limits don't depend on position or opening; both are recorded so that a test can compare
    // them with those of the point.
    dsgdlgtest::Call& call = dsgdlgtest::record("twin_limits");
    call.aqpos = aqpos;
    call.opening = opening;
    *lo = g_second.lowest;
    *hi = g_second.highest;
}

std::wstring whole(double v)
{
    return std::to_wstring(static_cast<long long>(std::floor(v + 0.5)));
}

// Lays the second chamber over the beam fixture: 60 l/s in mode 0, with supply air at 18 degC.
// Together with the first chamber's 100 l/s this makes the 160 that several tests expect as the
// total.
class DsgDlgTwin : public dsgdlgtest::BeamFixture {
protected:
    void SetUp() override
    {
        // The settings that follow are laid over those of the base fixture, so the base has to run
        // first.
        BeamFixture::SetUp();
        dsg_st.twochamber = 1;
        std::strcpy(dsg_st.code, "QOK/A-100-2400");
        g_second = Chamber2{};
        // The dialog reaches the second chamber's calculation through this table, so filling it
        // swaps in the analytic functions. The initializers go by position and must keep the order
        // of the table's fields.
        dsgdlg_twin_calls = {twinPoint, twinSound, twinDeviceRange, twinRowRange, twinLimits};
        state().values.qv2 = 60.0f;
        state().values.mode2 = 0;
        state().values.supply2 = 18.0f;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so that the analytic functions don't stay
        // installed for the tests that follow.
        dsgdlg_twin_calls_reset();
        BeamFixture::TearDown();
    }
    // Blocks until the dialog closes and gives 0 after an accepted OK, -1 after Cancel. The
    // driver's script must therefore be queued before the call.
    static int open(HWND owner = nullptr) { return dsgdlg_beam_aq_dlg_open(&state(), owner); }
    static int topOf(HWND dlg, int id)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        // Treats the rectangle as two points and converts it from screen to client coordinates, so
        // that tops from two separately opened dialogs can be compared wherever the windows stood.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return static_cast<int>(r.top);
    }
};

} // namespace

// With four devices, 120 and 40 l/s give 30 and 10 l/s per device. That makes 20 Pa of drop and 16
// Pa of chamber pressure in the second chamber, a sound of 36, and 4 * (288 + 270) = 2232 for the
// capacity.
TEST_F(DsgDlgTwin, BothChambersEnterTheResults)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        const int n = devices();
        // A failed ASSERT leaves only this lambda, not the test; it stands here because the
        // expected values below are divided by n.
        ASSERT_EQ(n, 4);
        d.set(101, L"120");
        d.set(301, L"40");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        const double per1 = 120.0 / n, per2 = 40.0 / n;
        EXPECT_EQ(d.text(151), L"160");
        EXPECT_EQ(d.text(160), whole(per1 + per2));
        EXPECT_EQ(d.text(159), whole(per1 + per2));
        const double air = 1.2 * (per1 + per2) * (24.0 - 18.0), water = 30.0 * (24.0 - 15.0);
        EXPECT_EQ(d.text(158), whole(n * (air + water)));
        EXPECT_EQ(d.text(165), whole(20.0 + 10.0 * std::log10(per1 + per2)));
        // The pressure fields belong to the second chamber alone, so they follow per2 and not the
        // sum.
        EXPECT_EQ(d.text(304), whole(0.2 * per2 * per2));
        EXPECT_EQ(d.text(303), whole(0.8 * 0.2 * per2 * per2));
        EXPECT_EQ(g_second.lastMode1, 0);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 120.0f);
    EXPECT_EQ(copied(state().values.qv2), 40.0f);
}

// Each case picks a radio, types what that mode takes as given and reads the value it derives. In
// the third, 45 Pa of drop gives 0.8 * 45 = 36 Pa of chamber pressure.
TEST_F(DsgDlgTwin, SecondChamberModes)
{
    // Four devices; chamber 2 per device in [5, 30] l/s, drop 0.2 q^2.
    const struct {
        int radio;
        std::vector<std::pair<int, const wchar_t*>> typed;
        int shown;
        const wchar_t* expected;
        uint8_t mode2;
    } cases[] = {
        {130, {{301, L"80"}}, 304, L"80", 0},           // 20 l/s per device: 80 Pa
        {132, {{303, L"64"}}, 301, L"80", 2},           // 80 Pa drop: 20 l/s per device
        {133, {{304, L"45"}, {301, L"60"}}, 303, L"36", 3},
    };
    for (const auto& c : cases) {
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.check(c.radio);
            for (const auto& t : c.typed)
                d.set(t.first, t.second);
            d.timer();
            EXPECT_EQ(d.status(), L"*OK*") << c.radio;
            EXPECT_EQ(d.text(c.shown), c.expected) << c.radio;
            // The mode must have reached the solver, not just the radio button; after OK it must
            // also be in the stored values.
            EXPECT_EQ(g_second.lastMode2, c.mode2) << c.radio;
            EXPECT_TRUE(d.enabled(c.typed.front().first)) << c.radio;
            d.ok();
        });
        EXPECT_EQ(open(), 0) << c.radio;
        EXPECT_EQ(state().values.mode2, c.mode2);
    }
}

// Each case makes the second chamber fail in another way and names the message and the control
// that gets the focus. In the last one 5 l/s is too little for four devices, whose row range is 4
// * 5 to 4 * 30 l/s.
TEST_F(DsgDlgTwin, SecondChamberFailuresBlameTheirControl)
{
    const struct {
        uint8_t mode2;
        int aq;
        int pointResult;
        std::vector<std::pair<int, const wchar_t*>> typed;
        const wchar_t* status;
        int blamed;
    } cases[] = {
        // 400 Pa of chamber pressure: 500 Pa drop, 50 l/s per device, above 30.
        {2, 0, 0, {{303, L"400"}}, L"#Air flow out of range in given pressure", 303},
        {3, 1, -1, {{304, L"45"}, {301, L"60"}}, L"#AQ opening can't be found for given pressure and air flow rate",
         304},
        {3, 0, 0, {{304, L"45"}, {301, L"400"}},
         L"#ZAV opening can't be found for given pressure and air flow rate", 304},
        {0, 0, 0, {{301, L"5"}}, L"#Airflow range for devices: 20 ... 120 l/s", 301},
    };
    for (const auto& c : cases) {
        g_beam.hasAq = c.aq;
        g_second = Chamber2{};
        g_second.pointResult = c.pointResult;
        state().values.mode2 = c.mode2;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            for (const auto& t : c.typed)
                d.set(t.first, t.second);
            d.timer();
            // The cast makes the mode print as a number; a uint8_t would be streamed as a
            // character.
            EXPECT_EQ(d.status(), c.status) << int(c.mode2) << " " << c.aq;
            d.ok();
            // A refused OK leaves the dialog open, so the script has to cancel it, or the open
            // call would not return.
            EXPECT_TRUE(d.open());
            EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), c.blamed)) << int(c.mode2) << " " << c.aq;
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
    }
}

// A second chamber whose point cannot be solved in mode 0 is refused
// without a message: the status must not keep the last pass's "*OK*".
TEST_F(DsgDlgTwin, ASecondChamberRefusedWithoutAMessageLeavesNoOk)
{
    g_beam.hasAq = 0;
    g_second = Chamber2{};
    state().values.mode2 = 0;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // Control 203 recalculates at once, without waiting for the timer. The first click sets up
        // the "*OK*" that the failing second one must clear.
        d.click(203);
        EXPECT_EQ(d.status(), L"*OK*");
        g_second.pointResult = -1;
        d.click(203);
        EXPECT_EQ(d.status(), L"");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 301));
        g_second.pointResult = 0;
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

// The second chamber is held to the range at the AQ position and opening
// its point is solved at, loaded with the boost state and the second flow
// value: moving the AQ slider moves both.
TEST_F(DsgDlgTwin, SecondChamberRangeFollowsItsPoint)
{
    g_beam.hasAq = 1;
    dsg_valuestype& v = state().values;
    v.mode2 = 2;
    // In mode 2 this is the given pressure: 64 Pa leads to 20 l/s per device, inside the limits of
    // 5 to 30.
    v.chamber2 = 64.0f;
    v.aq_split = 4.0f;
    v.outer_pos = 9.0f;
    v.inner_pos = 1.0f;
    v.damper_pos = 5.0f;
    v.second_position = 2.5f;
    std::strcpy(dsg_st.params, "BO=Y");
    v.boost = 1;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // The first round checks the calculation made on opening, with the loaded position of 4.0.
        // The slider move at its end leads to the second round; slider units are tenths, so 70
        // stands for 7.0.
        for (float position : {4.0f, 7.0f}) {
            const dsgdlgtest::Call point = dsgdlgtest::lastCall("twin_point");
            const dsgdlgtest::Call range = dsgdlgtest::lastCall("twin_limits");
            EXPECT_FLOAT_EQ(point.aqpos, position);
            EXPECT_FLOAT_EQ(range.aqpos, position);
            // Point and range must be asked for with the same opening, or an airflow could be
            // judged by the limits of another setting.
            EXPECT_FLOAT_EQ(range.opening, point.opening);
            EXPECT_FLOAT_EQ(point.opening, 5.0f);
            EXPECT_EQ(point.mode2, 2);
            EXPECT_EQ(point.boost, 1);
            EXPECT_FLOAT_EQ(point.extra, 2.5f);
            dsgdlgtest::moveSlider(d, 170, 70);
        }
        d.cancel();
    });
    open();
}

// Both limits at zero mean that the chamber can't carry air: its field is disabled and shows 0 in
// spite of the 60 l/s loaded. The total falls to the first chamber's 100, no sound is given, and
// OK stores the zero.
TEST_F(DsgDlgTwin, SecondChamberWithoutRangeCarriesNoAir)
{
    g_second.lowest = 0.0f;
    g_second.highest = 0.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_FALSE(d.enabled(301));
        EXPECT_EQ(d.text(301), L"0");
        EXPECT_EQ(d.text(151), L"100");
        EXPECT_EQ(d.text(165), L"-");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv2), 0.0f);
}

TEST_F(DsgDlgTwin, NewRoomHeightEntersTheCapacityAtOnce)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // Opening has already calculated once with the height of 3 m, so the later 3.5 can only
        // come from the typed value.
        EXPECT_DOUBLE_EQ(g_beam.lastHeight, 3.0);
        d.set(507, L"3.50");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_NEAR(g_beam.lastHeight, 3.5, 1e-6);
        d.cancel();
    });
    open();
}

TEST_F(DsgDlgTwin, TypingInTheRoomNameAsksForARecalculation)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.text(151), L"160");
        d.set(502, L"Office");
        // Results turn to "-" as soon as something is typed, even a name that doesn't enter the
        // calculation; the timer's pass brings them back.
        EXPECT_EQ(d.text(151), L"-");
        d.timer();
        EXPECT_EQ(d.text(151), L"160");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_STREQ(state().room.rnm, "Office");
}

// The water radios as a user clicks them (the button's own click, not a
// command sent past it): one of the two shows checked, each way round.
TEST_F(DsgDlgTwin, AClickedWaterRadioLeavesTheOtherUnchecked)
{
    state().values.massflow_given = 1;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // Starts with 322 active, because massflow_given is 1, and goes there and back so that
        // each radio is switched on and off by a click. The stored value is the radio's distance
        // from 321.
        for (const int chosen : {321, 322, 321}) {
            SendDlgItemMessageW(d.dlg(), chosen, BM_CLICK, 0, 0);
            const int other = chosen == 321 ? 322 : 321;
            EXPECT_EQ(IsDlgButtonChecked(d.dlg(), chosen), BST_CHECKED) << chosen;
            EXPECT_EQ(IsDlgButtonChecked(d.dlg(), other), BST_UNCHECKED) << chosen;
            EXPECT_EQ(state().values.massflow_given, chosen - 321);
        }
        d.cancel();
    });
    open();
}

// The room stores the near-ceiling temperatures as differences: 24 + 1 is shown as 25.0 and 21 -
// 0.5 as 20.5. After typing 22 and 23 for heating, a difference of 1.0 must be stored.
TEST_F(DsgDlgTwin, RoomPageShowsAndReadsBothCases)
{
    dsg_st.eto_beam = 1;
    state().room.rds = 1.0f;
    state().room.rdw = -0.5f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.text(510), L"24.0");
        EXPECT_EQ(d.text(513), L"21.0");
        EXPECT_EQ(d.text(516), L"25.0");
        EXPECT_EQ(d.text(517), L"20.5");
        EXPECT_EQ(d.text(523), L"-");
        d.set(513, L"22");
        d.set(517, L"25");   // more than 2 degC above the heating room
        d.timer();
        EXPECT_NE(d.status(), L"*OK*");
        // Refused, since 25 is 3 degrees above the heating room's 22. The focus goes to the field
        // at fault, and the corrected 23 lets the second OK through.
        d.ok();
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 517));
        d.set(517, L"23");
        d.set(514, L"40");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().room.rtw), 22.0f);
    EXPECT_EQ(copied(state().room.rdw), 1.0f);
    EXPECT_EQ(copied(state().room.rrw), 40.0f);
    EXPECT_EQ(copied(state().room.rts), 24.0f);
}

// Opens the dialog with and without ETO mode and compares which controls exist and where the rows
// stand. Leaving out the near-ceiling rows must move the cooling field up by one row and the
// heating field by two.
TEST_F(DsgDlgTwin, CompactionAndTheNearCeilingRows)
{
    int rowHeight = 0, heatingWithEto = 0, heatingWithout = 0, coolingRhWithEto = 0, coolingRhWithout = 0;
    for (int16_t eto : {1, 0}) {
        dsg_st.eto_beam = eto;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            // Radios 122 and 123 stand on neighbouring rows, so their distance gives the row
            // height in pixels at the current font and scaling.
            rowHeight = topOf(d.dlg(), 123) - topOf(d.dlg(), 122);
            (eto ? heatingWithEto : heatingWithout) = topOf(d.dlg(), 514);
            (eto ? coolingRhWithEto : coolingRhWithout) = topOf(d.dlg(), 511);
            for (int id : {65, 66, 130, 132, 133, 301, 302, 303, 304, 85, 141, 513, 514, 515, 523})
                EXPECT_TRUE(d.exists(id)) << id;
            for (int id : {121, 124, 125, 126, 127, 171, 109, 104, 530, 243, 245, 129, 170, 56, 62})
                EXPECT_FALSE(d.exists(id)) << id;
            for (int id : {63, 240, 241, 242, 149, 516, 150, 517})
                EXPECT_EQ(d.exists(id), eto != 0) << id;
            d.cancel();
        });
        open();
    }
    // With a height of zero the comparisons below would also hold if nothing had moved.
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ(coolingRhWithEto - coolingRhWithout, rowHeight);
    EXPECT_EQ(heatingWithEto - heatingWithout, 2 * rowHeight);
}

// The full set of 28 needs both a coil and a given mass flow. Without either of them 16 is left,
// so the bits 8 and 4 are gone.
TEST_F(DsgDlgTwin, OfferedOptimisationVariables)
{
    const struct {
        int coil;
        uint8_t massflowGiven;
        int expected;
    } cases[] = {{1, 1, 28}, {1, 0, 16}, {0, 1, 16}};
    for (const auto& c : cases) {
        g_beam.coil = c.coil;
        state().values.massflow_given = c.massflowGiven;
        // Stays -1 if the script does not run, which matches none of the expected values.
        int flags = -1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            flags = dsgdlg_beam_optimize_flags(d.dlg());
            d.cancel();
        });
        open();
        EXPECT_EQ(flags, c.expected) << c.coil << int(c.massflowGiven);
    }
}

// Taking over an optimised result rewrites the airflow in field 101, while the second chamber
// keeps the 60 l/s it was opened with.
TEST_F(DsgDlgTwin, OptimisedAirflowIsTheFirstChambersOnly)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(dsgdlg_beam_aq_update_results(d.dlg(), 1, 2), 0);
        EXPECT_EQ(d.text(101), L"149");
        EXPECT_EQ(d.text(301), L"60");
        d.cancel();
    });
    open();
}

TEST_F(DsgDlgTwin, DispatcherOpensTheTwoChamberDialog)
{
    // Puts the default openers back first, so the comparison doesn't depend on replacements made
    // by an earlier test. Only the twochamber flag then differs between the two choices.
    dsgdlg_openers_reset();
    EXPECT_EQ(dsgdlg_choose_opener(), dsgdlg_beam_aq_opener);
    dsg_st.twochamber = 0;
    EXPECT_EQ(dsgdlg_choose_opener(), dsgdlg_beam_opener);
}

TEST_F(DsgDlgTwin, QokInCoolingLooksAsDrawn)
{
    // The layout's two by two beams on the first location pattern.
    dsgdlgtest::useOneWayBeamSearchCode();
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // Lets the pending calculation finish, so that the picture shows results and not the "-"
        // of a waiting dialog.
        d.timer();
        dsgdlgtest::expectFirstLocationPattern(d, L"2", L"2");
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        dsgdlgtest::expectLabelsOnTheirPage(d.dlg(), image);
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/tests/data/beam_dialog_204.png", 48, 0.02), "");
        d.cancel();
    });
    open();
}

// An outlet water temperature without a solution: the beam dialog and the
// two-chamber one show the failure in the status, already while the box
// says it, and OK refuses the design, keeping what was typed.
TEST_F(DsgDlgTwin, AFailedCapacityIsNotOkAndOkRefusesIt)
{
    const struct {
        int16_t twochamber;
        int (*open)(dsgdlg_statetype*, HWND);
    } dialogs[] = {{0, dsgdlg_beam_dlg_open}, {1, dsgdlg_beam_aq_dlg_open}};
    for (const auto& dialog : dialogs) {
        dsg_st.twochamber = dialog.twochamber;
        // The capacity still succeeds when the dialog opens; the script's callback makes it fail
        // later. Resetting it here gives the second dialog the same start as the first.
        g_beam.capacityResult = 0;
        // The outlet temperature given, the mass flow searched.
        state().values.massflow_given = 0;
        DialogDriver driver;
        dsgdlgtest::FailedResults seen;
        dsgdlgtest::scriptFailedResults(driver, seen, [] { g_beam.capacityResult = -2; }, 107, L"15.0");
        EXPECT_EQ(dialog.open(&state(), nullptr), -1) << dialog.twochamber;
        dsgdlgtest::expectNoSolutionRefused(seen, dialog.twochamber);
        // The box of "Update results", that of OK, and the dialog.
        ASSERT_EQ(driver.seen().size(), 3u) << dialog.twochamber;
        EXPECT_EQ(driver.seen()[1].text.rfind(L"Beam power cannot be calculated", 0), 0u) << dialog.twochamber;
    }
    g_beam.capacityResult = 0;
}

// "Absorption..." of dialogs 201 and 204 opens the absorption dialog on the
// room's class and coefficients, and its OK stores the chosen class with its
// coefficients in the room.
TEST_F(DsgDlgTwin, AbsorptionOpensTheAbsorptionDialogOnTheRoom)
{
    const struct {
        const char* dialog;
        int (*open)(dsgdlg_statetype*, HWND);
    } dialogs[] = {{"201", dsgdlg_beam_dlg_open}, {"204", dsgdlg_beam_aq_dlg_open}};
    for (const auto& c : dialogs) {
        // Needed in each round: the first one leaves class 4 in the room, and the second dialog
        // would otherwise not open on the default.
        qa_absorption_set_default(&state().room);
        int16_t shownClass = -1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            // Queued before the click on 504, because that click doesn't return until the
            // absorption dialog has closed; the inner script has to be waiting by then.
            d.then([&](DialogDriver& a) {
                shownClass = static_cast<int16_t>(a.comboSelection(QA_ABS_CLASS));
                a.select(QA_ABS_CLASS, 4);
                a.ok();
            });
            d.click(504);
            d.ok();
        });
        EXPECT_EQ(c.open(&state(), nullptr), 0) << c.dialog;
        EXPECT_EQ(driver.scriptsRun(), 2) << c.dialog << ": the absorption dialog opens";
        EXPECT_EQ(shownClass, QA_ABSORPTION_DEFAULT) << c.dialog;
        EXPECT_EQ(copied(state().room.rac), 4) << c.dialog;
        float live[DSG_BANDS] = {};
        // Fetches the coefficients of class 4 from the absorption code itself, so the test holds
        // no copy of the table.
        qa_absorption_class_values(4, live);
        for (int band = 0; band < DSG_BANDS; ++band)
            EXPECT_FLOAT_EQ(copied(state().room.ra[band]), live[band]) << c.dialog << " band " << band;
    }
}

// The outlet water temperature of dialogs 201 and 204 is read within the
// range the row reaches between its water flow limits: outside it the field
// is refused with its range, no capacity is calculated and no box comes up,
// and OK stays on it.
TEST_F(DsgDlgTwin, OutletTemperatureOutsideTheRowsRangeIsRefusedWithItsRange)
{
    const struct {
        const char* dialog;
        int (*open)(dsgdlg_statetype*, HWND);
    } dialogs[] = {{"201", dsgdlg_beam_dlg_open}, {"204", dsgdlg_beam_aq_dlg_open}};
    for (const auto& c : dialogs) {
        state().values.massflow_given = 0;
        state().values.outlet = 17.0f;
        // Cleared so that the flow limits expected at the end must have been set by this round's
        // dialog and not by the one before.
        g_beam.outletFlowA = g_beam.outletFlowB = 0.0f;
        int callsAfterTyping = -1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.set(107, L"40");
            // Taken after typing, so that only calls made by the timer's pass are counted. The 40
            // lies above the upper end of 19.9 and must be refused before any capacity is
            // calculated.
            const int before = g_beam.capacityCalls;
            d.timer();
            callsAfterTyping = g_beam.capacityCalls - before;
            const std::wstring status = d.status();
            const std::string shown(status.begin(), status.end());
            EXPECT_EQ(status.rfind(L"Outlet water temperature:", 0), 0u) << c.dialog << " " << shown;
            EXPECT_NE(status.find(L"14.5"), std::wstring::npos) << c.dialog << " " << shown;
            EXPECT_NE(status.find(L"19.9"), std::wstring::npos) << c.dialog << " " << shown;
            d.ok();
            EXPECT_TRUE(d.open()) << c.dialog;
            EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 107)) << c.dialog;
            d.set(107, L"17.5");
            d.timer();
            EXPECT_EQ(d.status(), L"*OK*") << c.dialog;
            d.ok();
        });
        EXPECT_EQ(c.open(&state(), nullptr), 0) << c.dialog;
        EXPECT_EQ(callsAfterTyping, 0) << c.dialog;
        EXPECT_EQ(driver.seen().size(), 1u) << c.dialog << ": the dialog and no message box";
        EXPECT_FLOAT_EQ(copied(state().values.outlet), 17.5f) << c.dialog;
        EXPECT_FLOAT_EQ(g_beam.outletFlowA, 0.01f) << c.dialog;
        EXPECT_FLOAT_EQ(g_beam.outletFlowB, 0.1f) << c.dialog;
    }
}

// Dialog 204 against its removal rows, its enabling rules and its commands
// where they differ from dialog 201's, and the shared ones it must keep:
// each row opened on the case that reaches it.
TEST_F(DsgDlgTwin, RemovalRowsEnableRulesAndCommandsOfItsTables)
{
    using dsgdlgtest::enabled;
    using dsgdlgtest::present;
    using dsgdlgtest::removed;
    // ETO mode, AQ, two induction sides and a boost parameter.
    static const auto everyRowApplies = [] {
        // The starting case of the removal rows: each of them calls this first and then takes away
        // one condition, so that a missing control can be put down to that condition.
        dsg_st.eto_beam = 1;
        g_beam.hasAq = 1;
        state().values.qez_sides = 2;
        // 40 Pa in the second chamber means 50 Pa of drop and about 15.8 l/s per device, within
        // its limits, so mode 2 has a valid point.
        state().values.chamber1 = 40.0f;
        state().values.chamber2 = 40.0f;
        std::strcpy(dsg_st.params, "BO=Y");
    };
    // Gives back a setup function for a table row. The mode is captured by value because the row
    // runs long after this call has returned; everyRowApplies needs no capture, being static.
    static const auto mode2 = [](uint8_t m) {
        return [m] {
            everyRowApplies();
            state().values.mode2 = m;
        };
    };
    // A row holds its name, a setup that runs before the dialog opens, a script for the open
    // dialog and a check of the open call's result. A nullptr stands for a part the row doesn't
    // need.
    std::vector<dsgdlgtest::TableRow> table = {
        // Compacting the dialog.
        {"every row applies", everyRowApplies,
         present({63, 240, 241, 242, 149, 516, 250, 150, 517, 251, 129, 170, 176, 56, 115, 401, 116, 402, 62, 119,
                  405}),
         nullptr},
        {"removal: custom nozzles never available", everyRowApplies, removed({124}), nullptr},
        {"removal: not ETO mode",
         [] {
             everyRowApplies();
             dsg_st.eto_beam = 0;
         },
         removed({63, 240, 241, 242, 149, 516, 250, 150, 517, 251}), nullptr},
        {"removal: no AQ",
         [] {
             everyRowApplies();
             g_beam.hasAq = 0;
         },
         removed({129, 170, 176}), nullptr},
        {"removal: induction count 0",
         [] {
             everyRowApplies();
             state().values.qez_sides = 0;
         },
         removed({56, 115, 401, 116, 402}), nullptr},
        {"removal: no boost parameter",
         [] {
             everyRowApplies();
             dsg_st.params[0] = '\0';
         },
         removed({62, 119, 405}), nullptr},
        {"removal: the rows of dialog 201 that 204 lacks", everyRowApplies,
         removed({121, 171, 213, 124, 125, 172, 212, 126, 127, 180, 218, 75, 109, 179, 73, 104, 183, 530, 531, 532,
                  243, 245}),
         nullptr},
        // Enabling: the second chamber's fields by its mode, and those of
        // dialog 201 it keeps.
        {"enable: chamber 2 total airflow, no AQ", [] { state().values.mode2 = 0; }, enabled({301}, {303, 304, 133}),
         nullptr},
        {"enable: chamber 2 total airflow, AQ", mode2(0), enabled({301, 303, 133}, {304}), nullptr},
        {"enable: chamber 2 static pressure", mode2(2), enabled({303}, {301, 304}), nullptr},
        {"enable: chamber 2 total pressure drop", mode2(3), enabled({301, 304}, {303}), nullptr},
        {"enable: chamber 2 whatever the first chamber's mode",
         [] {
             // Builds the setup for mode 0 and runs it at once, before the first chamber's mode is
             // changed on top of it.
             mode2(0)();
             state().values.mode1 = 3;
         },
         enabled({101, 178, 301, 303}, {177}), nullptr},
        {"enable: Optimize with a cooling need and the mass flow given", nullptr, enabled({DSGDLG_OPTIMIZE_ID}, {}),
         nullptr},
        {"enable: no Optimize without a cooling need", [] { state().room.rpc = 0.0f; },
         enabled({}, {DSGDLG_OPTIMIZE_ID}), nullptr},
        {"enable: water coil", [] { state().values.massflow_given = 0; }, enabled({103, 321, 322, 107}, {105}),
         nullptr},
        {"enable: no coil", [] { g_beam.coil = 0; }, enabled({}, {103, 321, 322, 105, 107}), nullptr},
        {"enable: induction count 2", everyRowApplies, enabled({401, 402}, {}), nullptr},
        // Commands.
        {"command: chamber 2 radio 132", nullptr,
         [](DialogDriver& d) {
             d.check(132);
             EXPECT_EQ(state().values.mode2, 2);
             EXPECT_TRUE(d.checked(132));
             EXPECT_FALSE(d.checked(130));
             EXPECT_TRUE(d.enabled(303));
             EXPECT_FALSE(d.enabled(301));
         },
         nullptr},
        {"command: chamber 1 radio 123", [] { g_beam.hasAq = 1; },
         [](DialogDriver& d) {
             d.check(123);
             EXPECT_EQ(state().values.mode1, 3);
             EXPECT_TRUE(d.enabled(178));
         },
         nullptr},
        // (In ETO mode the room page's near-ceiling fields give the mode.)
        {"command: 245, 530-532 not handled", nullptr,
         [](DialogDriver& d) {
             // Dialog 204 doesn't have these controls, so the commands sent for them must leave
             // layout and room as they were.
             d.click(245);
             d.click(532);
             EXPECT_EQ(state().layout.ivf & 1, 0);
             EXPECT_EQ(state().room.rcs, 0);
         },
         nullptr},
        {"command: OK", nullptr,
         [](DialogDriver& d) {
             d.set(301, L"40");
             d.ok();
         },
         [](int result) {
             EXPECT_EQ(result, 0);
             EXPECT_EQ(copied(state().values.qv2), 40.0f);
         }},
        {"command: Cancel", nullptr,
         [](DialogDriver& d) {
             d.set(301, L"40");
             d.cancel();
         },
         [](int result) {
             EXPECT_EQ(result, -1);
         }},
        {"command: 203 Update results", nullptr,
         [](DialogDriver& d) {
             // Typing blanks the total until 203 recalculates it: the first chamber's 100 and the
             // typed 40 make 140.
             d.set(301, L"40");
             EXPECT_EQ(d.text(151), L"-");
             d.click(203);
             EXPECT_EQ(d.text(151), L"140");
         },
         nullptr},
        {"command: 204 Optimize", nullptr,
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, DSGDLG_OPTIMIZE_ID), L"(none)"); }, nullptr},
        {"command: 240 Set limits", [] { dsg_st.eto_beam = 1; },
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 240), L"(none)"); }, nullptr},
        {"command: 241 Jet calc", [] { dsg_st.eto_beam = 1; },
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 241), L"(none)"); }, nullptr},
        {"command: 321 outlet temperature given", nullptr,
         [](DialogDriver& d) {
             d.check(321);
             EXPECT_EQ(state().values.massflow_given, 0);
             EXPECT_TRUE(d.enabled(107));
         },
         nullptr},
        {"command: 332 side view", nullptr,
         [](DialogDriver& d) {
             d.check(332);
             EXPECT_EQ(state().layout.ivp, 1);
         },
         nullptr},
        {"command: 402 induction", everyRowApplies,
         [](DialogDriver& d) {
             d.select(402, 1);
             EXPECT_EQ(state().values.qez2, 50);
         },
         nullptr},
        {"command: 405 boost", everyRowApplies,
         [](DialogDriver& d) {
             d.select(405, 1);
             EXPECT_EQ(state().values.boost, 1);
         },
         nullptr},
        {"command: 504 Absorption", nullptr,
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 504), L"(none)"); }, nullptr},
        {"command: 521 Restore default room", [] { state().layout.ir[1] = 300; },
         [](DialogDriver& d) {
             // The 300 set up before opening must be back to 0 at once, without an OK.
             d.click(521);
             EXPECT_EQ(state().layout.ir[1], 0);
         },
         nullptr},
    };
    // Enabling: the movable-rows rule, which sets the shared state.
    const std::vector<dsgdlgtest::TableRow> movable = dsgdlgtest::movableRowsRule();
    table.insert(table.end(), movable.begin(), movable.end());
    dsgdlgtest::runTable(
        table,
        [this] {
            // The test framework has already run SetUp once and will run TearDown once at the end.
            // Tearing down first and then setting up again keeps the two balanced however often
            // the table asks for a fresh state.
            TearDown();
            SetUp();
        },
        [] { return open(); });
}
