/*
 * Drives the beam design dialog as a user would and compares what it shows, stores and asks of the
 * design core. A test first sets the shared state (dsgdlg_state, dsg_st), the g_beam double and,
 * where needed, the replaceable call tables, then queues a script on a DialogDriver and opens the
 * dialog. The script runs while the dialog is open: it types, clicks, fires the recalculation
 * timer, reads controls and ends by closing the dialog, after which open() gives 0 for OK and -1
 * for Cancel. State must therefore be complete before open(), and control texts must be read
 * inside the script. The larger tests are tables of setup, script and result check, with the
 * fixture torn down and set up again through the callback they hand to runTable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "beams/nozzle_table.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/dsgdlg_twin.h"
#include "dsg_test_packed.h"
#include "dsgdlg_beam_double.h"
#include "dsgdlg_driver.h"
#include "dsgdlg_manager_standin.h"
#include "entry/dsg_state.h"
#include "room/qa_default_room.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "varbuf/qa_propar.h"
#include "window_image.h"
#include "layout_check.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

using dsgdlgtest::g_beam;
using dsgdlgtest::Beam;

// Adds to the shared beam fixture only the way to open the one-chamber dialog; the tests for the
// two-chamber dialog and the dispatcher call their own entry points instead.
class DsgDlgBeam : public dsgdlgtest::BeamFixture {
protected:
    // Opens the dialog on the global state itself, not on a copy, so a test can watch edits arrive
    // in state() while its script is still running. The script must be queued before this call.
    // The owner matters only to the test that counts the commands sent to a parent.
    static int open(HWND owner = nullptr) { return dsgdlg_beam_dlg_open(&dsgdlg_state, owner); }
};

// Gives the text expected in a field without decimals. Adding 0.5 before floor rounds halves
// upward: 34.77 becomes "35" and 49.5 becomes "50".
std::wstring whole(double v)
{
    return std::to_wstring(static_cast<long long>(std::floor(v + 0.5)));
}

} // namespace

// Recomputes the double's formulas by hand, so a wrong split of the total over the devices or a
// wrong sum shows up as a wrong number. With 120 l/s over four devices each gets 30 l/s.
TEST_F(DsgDlgBeam, TypedAirflowGivesTheDoublesNumbers)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        const int n = devices();
        ASSERT_EQ(n, 4);
        d.set(101, L"120");
        // Typing an input blanks the results at once, and they come back only when the timer runs.
        // Without the blanking, the old results would stand beside the new input.
        EXPECT_EQ(d.text(151), L"-");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        const double per = 120.0 / n;
        EXPECT_EQ(d.text(151), L"120");
        EXPECT_EQ(d.text(160), whole(per));
        // For 30 l/s the air gives 1.2 x 30 x 6 = 216 and the water 30 x 9 = 270, so four devices
        // show 1944. The sound level is 20 + 10 log10(30) = 34.8, shown as 35, and the pressure
        // drop 0.05 x 900 = 45.
        const double air = 1.2 * per * (24.0 - 18.0), water = 30.0 * (24.0 - 15.0);
        EXPECT_EQ(d.text(158), whole(n * (air + water)));
        EXPECT_EQ(d.text(165), whole(20.0 + 10.0 * std::log10(per)));
        EXPECT_EQ(d.text(178), whole(0.05 * per * per));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 120.0f);
}

// Opening in US units must work without a question or warning first, and item 197 then stays
// empty.
TEST_F(DsgDlgBeam, UsUnitsOpenWithoutABoxAndAnEmptySoundUnit)
{
    unit_set_system("US");
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.text(197), L"");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
    // The one window recorded has to be the dialog itself; a message box shown before it would
    // make the count two.
    EXPECT_EQ(driver.seen().size(), 1u) << "no box before the dialog";
}

// An airflow outside the range is reported by the timer and then blocks OK, which puts the user
// back in the field with its text selected, ready to be typed over.
TEST_F(DsgDlgBeam, AirflowOutsideTheRangeIsRefusedAtOk)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        const int n = devices();
        d.set(101, L"5");
        d.timer();
        // The range is given for the whole layout, not per device: four devices of 10 to 60 l/s
        // make "40 ... 240", and the 5 l/s typed is below that.
        const std::wstring expected = L"#Airflow range for devices: " + std::to_wstring(10 * n) + L" ... " +
                                      std::to_wstring(60 * n) + L" l/s";
        EXPECT_EQ(d.status(), expected);
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 101));
        DWORD from = 0, to = 0;
        // The typed text is the single character "5", so a selection from 0 to 1 is the whole
        // field.
        SendDlgItemMessageW(d.dlg(), 101, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 1u);
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

// The raw outlet temperature 16.27 lies between the two candidates 16.2 and 16.3, and the mass
// flow limits are 0.01 and 0.1. A flow of 0.02 is nearer the low limit and 0.09 nearer the high
// one. In cooling a lower outlet means a smaller temperature rise and so more water for the same
// power, which moves a small flow away from its low limit; near the high limit the rounding goes
// up. Heating turns both directions round.
TEST_F(DsgDlgBeam, OutletRoundingFollowsTheCaseAndTheNearerLimit)
{
    const struct {
        float massflow;
        int heating;
        float expected;
    } cases[] = {{0.02f, 0, 16.2f}, {0.09f, 0, 16.3f}, {0.02f, 1, 16.3f}, {0.09f, 1, 16.2f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dsgdlg_beam_round_outlet(16.27f, c.massflow, 0.01f, 0.1f, c.heating), c.expected)
            << c.massflow << " " << c.heating;
}

// The found airflow is multiplied by the device count first and rounded afterwards. 149 is no
// multiple of four, so rounding the flow per device first could not give it: 37 each would make
// 148 and 38 each 152.
TEST_F(DsgDlgBeam, OptimisedAirflowIsRoundedAfterMultiplying)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        ASSERT_EQ(devices(), 4);
        EXPECT_EQ(dsgdlg_beam_update_results(d.dlg(), 1, 2), 0);
        EXPECT_EQ(d.text(101), L"149");
        EXPECT_EQ(d.text(151), L"149");
        // Now the double reports a failure but still hands out 50 l/s per device. The dialog must
        // ignore that value, which would make 200 in all, and leave the airflow field at 149, so
        // that OK afterwards stores 149.
        g_beam.checkResult = 1;
        g_beam.checkAirflowPerDevice = 50.0f;
        EXPECT_EQ(dsgdlg_beam_update_results(d.dlg(), 1, 2), -1);
        EXPECT_EQ(d.status(), L"Optimal value not found");
        EXPECT_EQ(d.text(101), L"149");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 149.0f);
}

// The result is a set of bits, 31 meaning all five are offered. A mode other than 0 or an AQ beam
// takes away 1, giving 30; category40 takes away 1 and 2, giving 28; a missing coil or a mass flow
// that is not given takes away 4 and 8, giving 19; and near-ceiling mode 1 takes away 4 alone,
// giving 27. The supply of 26 degrees, above the room's 24, also takes away 1.
TEST_F(DsgDlgBeam, OfferedOptimisationVariables)
{
    const struct {
        uint8_t mode;
        int aq;
        uint8_t category40;
        float supply;
        int coil;
        uint8_t massflowGiven;
        int16_t nearMode;
        int expected;
    } cases[] = {
        {0, 0, 0, 18.0f, 1, 1, 0, 31}, {1, 0, 0, 18.0f, 1, 1, 0, 30}, {0, 1, 0, 18.0f, 1, 1, 0, 30},
        {0, 0, 1, 18.0f, 1, 1, 0, 28}, {0, 0, 0, 26.0f, 1, 1, 0, 30}, {0, 0, 0, 18.0f, 0, 1, 0, 19},
        {0, 0, 0, 18.0f, 1, 0, 0, 19}, {0, 0, 0, 18.0f, 1, 1, 1, 27},
    };
    // Each pass writes all seven inputs, because the state is not reset between the cases and a
    // value left from the one before would change the bits.
    for (const auto& c : cases) {
        g_beam.hasAq = c.aq;
        g_beam.coil = c.coil;
        state().values.mode1 = c.mode;
        state().values.category40 = c.category40;
        state().values.supply1 = c.supply;
        state().values.massflow_given = c.massflowGiven;
        state().room.rcs = c.nearMode;
        // -1 matches none of the expected values, so a script that did not run fails the case
        // instead of passing it.
        int flags = -1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            flags = dsgdlg_beam_optimize_flags(d.dlg());
            d.cancel();
        });
        open();
        EXPECT_EQ(flags, c.expected) << int(c.mode) << c.aq << int(c.category40) << c.supply << c.coil
                                     << int(c.massflowGiven) << c.nearMode;
    }
}

// Failure codes of the capacity calculation, pressed out with the Update results button. The
// message must appear both in a box and in the status, and the dialog must remain open so that the
// user can correct the input.
TEST_F(DsgDlgBeam, CapacityFailureShowsItsMessageBoxAndKeepsTheDialogOpen)
{
    // A code with a known cause adds it in parentheses. Code -5 has no cause text, shown here by
    // the null pointer, and its message must then have no parenthesis at all.
    const struct {
        int16_t code;
        const wchar_t* reason;
    } cases[] = {{-1, L"(Illegal product data)"}, {-3, L"(Out of lower limit)"}, {-4, L"(Out of upper limit)"},
                 {-2, L"(No solution for the water values given)"}, {-5, nullptr}};
    for (const auto& c : cases) {
        // The opening calculates as well, so the failure is switched on only inside the script.
        // Otherwise the code left by the previous case would already fail while the dialog opens.
        g_beam.capacityResult = 0;
        DialogDriver driver;
        bool stayed = false;
        std::wstring status;
        driver.then([&](DialogDriver& d) {
            g_beam.capacityResult = c.code;
            d.click(203);
            stayed = d.open();
            status = d.status();
            d.cancel();
        });
        open();
        EXPECT_TRUE(stayed);
        // rfind with position 0 can match only at the start of the string, so this compares a
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(status.rfind(L"Beam power cannot be calculated", 0), 0u) << c.code;
        // front() below needs at least one recorded window, hence the ASSERT, which leaves the
        // test instead of reading from an empty list.
        ASSERT_FALSE(driver.seen().empty()) << c.code;
        const std::wstring& text = driver.seen().front().text;
        EXPECT_EQ(text.rfind(L"Beam power cannot be calculated", 0), 0u) << c.code;
        if (c.reason != nullptr)
            EXPECT_NE(text.find(c.reason), std::wstring::npos) << c.code;
        else
            EXPECT_EQ(text.find(L"("), std::wstring::npos) << c.code;
    }
}

// The same small drop is displayed in two ways. When the pressure is the input the field shows the
// rounded "0", but when the airflow is the input a drop below half a pascal shows as "-".
TEST_F(DsgDlgBeam, ModeTwoShowsTheDropEvenUnderHalfAPascal)
{
    // 30 l/s per device give 0.36 Pa.
    g_beam.k = 0.0004;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.check(122);
        // The drop is 1.25 times the pressure in 177, so 0.288 Pa gives 0.36 Pa. The airflow per
        // device is the root of 0.36 / 0.0004, which is 30 l/s, and four devices make the 120
        // expected in field 101.
        d.set(177, L"0.288");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.text(101), L"120");
        EXPECT_EQ(d.text(178), L"0");
        d.cancel();
    });
    open();
    // Ticking radio 122 wrote mode 2 to the shared state, so mode 0 is set again before the second
    // opening, where the same 120 l/s is typed directly.
    state().values.mode1 = 0;
    DialogDriver zero;
    zero.then([&](DialogDriver& d) {
        d.set(101, L"120");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.text(178), L"-");
        d.cancel();
    });
    open();
}

// Compares the drawn dialog with a stored picture. The checks on the pattern, the labels and the
// text widths come first, because they name what is wrong where the picture comparison can only
// report a difference.
TEST_F(DsgDlgBeam, JenInCoolingWithAqLooksAsDrawn)
{
    // The layout's two by two beams on the first location pattern.
    dsgdlgtest::useOneWayBeamSearchCode();
    g_beam.hasAq = 1;
    state().values.aq_split = 5.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // The recalculation is run before the capture, so the picture shows finished results and
        // not an intermediate state.
        d.timer();
        dsgdlgtest::expectFirstLocationPattern(d, L"2", L"2");
        EXPECT_EQ(d.text(176), L"5.0");
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        dsgdlgtest::expectLabelsOnTheirPage(d.dlg(), image);
        // The layout check lists the controls whose text does not fit; describing an empty list
        // gives the empty string.
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/tests/data/beam_dialog_201.png", 48, 0.02), "");
        d.cancel();
    });
    open();
}

// The induction labels read what the layout makes of the two adjustments
// from the start, not the template's placeholder "Left:".
TEST_F(DsgDlgBeam, InductionLabelsAreSetWhenTheDialogOpens)
{
    // Two induction sides: "Left"/"Right" or "Side"/"Middle" by the layout;
    // one side: "Adjustment:" alone.
    for (int16_t sides : {2, 1}) {
        // The number of sides decides which controls exist as well as how they are named: with one
        // side the compaction has removed 116, so the script asks whether it exists before reading
        // it.
        state().values.qez_sides = sides;
        std::vector<std::wstring> labels;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            labels = {d.text(115), d.exists(116) ? d.text(116) : L"(none)"};
            d.cancel();
        });
        open();
        // With two sides both pairs are accepted, since the layout decides which applies. The
        // labels are compared as a pair, so a mixture such as "Left" with "Middle" fails.
        const std::vector<std::vector<std::wstring>> named =
            sides == 2 ? std::vector<std::vector<std::wstring>>{{L"Left", L"Right"}, {L"Side", L"Middle"}}
                       : std::vector<std::vector<std::wstring>>{{L"Adjustment:", L"(none)"}};
        EXPECT_NE(std::find(named.begin(), named.end(), labels), named.end())
            << sides << ": " << std::string(labels.front().begin(), labels.front().end());
    }
}

// The minimum-airflow option of an AQ beam speaks the user's language, as
// every other label of the dialog does.
TEST_F(DsgDlgBeam, MinimumAirflowOptionIsNamedInTheUsersLanguage)
{
    // An AQ beam is needed here: without the AQ opening the minimum-airflow option is removed from
    // the dialog and 126 would read "(none)".
    g_beam.hasAq = 1;
    const std::wstring bin = tavtest::binPath();
    // Copies the path character by character into narrow characters, which holds only for a path
    // of plain ASCII letters.
    const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
    // The text database must be loaded before a language can be chosen. The ASSERT ends the test
    // here when the files cannot be opened, since the comparisons below would mean nothing.
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    qlg_set_language("SUOMI");
    std::wstring option, group;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        option = d.exists(126) ? d.text(126) : L"(none)";
        group = d.text(53);
        d.cancel();
    });
    open();
    // The language is global, so it is put back and the database released before the comparisons.
    // The texts compared were copied out while the dialog was still open.
    qlg_set_language("ENGLISH_BR");
    qlg_release();
    // A heading known to be translated is compared too. If both fail, the language did not load;
    // if only the option fails, that label alone was left untranslated.
    EXPECT_EQ(group, L"TULOKSET") << "the dialog is in Finnish";
    EXPECT_EQ(option, L"Pienin kokonaisilmavirta:");
}

// The AQ slider of a beam with an AQ opening shows and edits the design's
// AQ position, at which the dialog splits the airflow and solves the point;
// the outer adjustment is left as it was.
TEST_F(DsgDlgBeam, AqSliderEditsTheAqPosition)
{
    // The AQ position 2.0 and the outer adjustment 10.0 are far apart, so a slider bound to the
    // wrong one of the two shows up in the first reading.
    g_beam.hasAq = 1;
    state().values.aq_split = 2.0f;
    state().values.outer_pos = 10.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.text(176), L"2.0");
        // The slider counts in tenths of the position: 2.0 stands at 20, and 75 set below reads as
        // 7.5.
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 170, TBM_GETPOS, 0, 0), 20);
        // The double notes the position it was asked at. The airflow split and the solved point
        // must use the same one, or the two halves of the result would belong to different
        // settings.
        EXPECT_FLOAT_EQ(g_beam.splitPosition, 2.0f);
        EXPECT_FLOAT_EQ(g_beam.pointPosition, 2.0f);
        HWND slider = GetDlgItem(d.dlg(), 170);
        // TBM_SETPOS moves the thumb without notifying the parent, so the scroll message a mouse
        // release would cause is sent by hand. TB_ENDTRACK marks the end of the move, and the
        // dialog recalculates without waiting for the timer.
        SendMessageW(slider, TBM_SETPOS, TRUE, 75);
        SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
        EXPECT_EQ(d.text(176), L"7.5");
        EXPECT_FLOAT_EQ(g_beam.pointPosition, 7.5f);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_FLOAT_EQ(copied(state().values.aq_split), 7.5f);
    // The outer adjustment has to come back exactly as it went in, which shows that OK did not
    // copy the slider there.
    EXPECT_FLOAT_EQ(copied(state().values.outer_pos), 10.0f);
}

// Four products, each with the items that must still exist and those that must be gone from the
// dialog. Missing means that the window does not exist, not merely that it is hidden.
TEST_F(DsgDlgBeam, CompactionRemovesTheRowsThatDoNotApply)
{
    // The boost group follows the product's boost parameter; the stored
    // boost state is on in every case, as a design starts.
    const struct {
        // The inputs that decide the rows: the AQ opening, ETO mode, the number of induction sides
        // and the product's parameter text. "BO=N" keeps the boost row, since the product knows
        // the parameter; only a product without it loses 62, 119 and 405.
        int aq;
        int16_t eto;
        int16_t induction;
        const char* params;
        std::vector<int> present, absent;
    } cases[] = {
        {0, 0, 0, "", {120, 122, 123, 128}, {129, 170, 176, 125, 172, 212, 63, 240, 56, 401, 62, 119, 405, 124, 127}},
        {1, 0, 0, "AQ=Y", {129, 170, 176, 125, 172, 212, 126, 180}, {63, 240, 241, 242, 243, 245, 62, 405}},
        {0, 1, 1, "BO=Y", {63, 240, 241, 242, 243, 245, 56, 401, 62, 119, 405}, {116, 402, 124, 126}},
        {0, 0, 2, "BO=N", {56, 401, 402, 116, 62, 119, 405}, {63}},
    };
    for (const auto& c : cases) {
        g_beam.hasAq = c.aq;
        dsg_st.eto_beam = c.eto;
        std::strcpy(dsg_st.params, c.params);
        state().values.qez_sides = c.induction;
        // The stored boost is on even for the product without the parameter, so the first case
        // proves that the stored value does not keep the row alive.
        state().values.boost = 1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            for (int id : c.present)
                EXPECT_TRUE(d.exists(id)) << id << " case " << c.aq << c.eto << c.induction << c.params;
            for (int id : c.absent)
                EXPECT_FALSE(d.exists(id)) << id << " case " << c.aq << c.eto << c.induction << c.params;
            d.cancel();
        });
        open();
    }
}

// A design whose state lets the beams run without air offers "Airflow
// off": switched off, the airflow inputs show "-" and take no input, the
// beams get no air and OK stores none. A design stored without air opens
// with the airflow off; switching it on gives the airflow field back.
TEST_F(DsgDlgBeam, AirflowOffIsOfferedWhereTheDesignMayRunWithoutAir)
{
    // lowflow_ok makes the dialog offer 127 in place of the minimum-airflow option 126. The AQ
    // beam is chosen because it would otherwise have 126, so its absence is due to this state.
    g_beam.hasAq = 1;
    dsg_st.lowflow_ok = 1;
    // A chamber pressure other than zero to start from, so that the zero found after OK must have
    // been written by the dialog.
    state().values.chamber1 = 40.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        ASSERT_TRUE(d.exists(127));
        EXPECT_EQ(d.text(127), L"Airflow off");
        EXPECT_FALSE(d.checked(127));
        EXPECT_FALSE(d.exists(126)) << "no minimum airflow where the airflow may be off";
        EXPECT_EQ(d.text(101), L"100");
        EXPECT_TRUE(d.enabled(101));
        // Ticking the option has to take effect at once; no timer call stands between this and the
        // readings that follow.
        d.check(127);
        EXPECT_TRUE(d.checked(127));
        for (int id : {101, 171, 177, 178}) {
            EXPECT_EQ(d.text(id), L"-") << id;
            EXPECT_FALSE(d.enabled(id)) << id;
        }
        EXPECT_FALSE(d.enabled(DSGDLG_OPTIMIZE_ID));
        EXPECT_EQ(d.status(), L"*OK*");
        for (int id : {151, 156, 159, 160, 161, 172})
            EXPECT_EQ(d.text(id), L"-") << id;
        // The water power alone: 4 x 30 x (24 - 15).
        EXPECT_EQ(d.text(158), L"1080");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // Airflow and both pressures are stored as zero together. A pressure left over from the
    // earlier point would describe air that the beams no longer get.
    EXPECT_EQ(copied(state().values.qv1), 0.0f);
    EXPECT_EQ(copied(state().values.chamber1), 0.0f);
    EXPECT_EQ(copied(state().values.oppressure1), 0.0f);

    // A small remainder, not exactly zero, also opens as airflow off: 0.3 l/s must not be taken
    // for a usable airflow.
    state().values.qv1 = 0.3f;
    DialogDriver stored;
    stored.then([&](DialogDriver& d) {
        EXPECT_TRUE(d.checked(127));
        EXPECT_EQ(d.text(101), L"-");
        EXPECT_EQ(d.status(), L"*OK*");
        // A second click on the same box switches the airflow on again. The field returns with
        // "0", the rounded 0.3, which is below the lower limit, so the range for four devices is
        // reported until the user types an airflow.
        d.check(127);
        EXPECT_FALSE(d.checked(127));
        EXPECT_TRUE(d.enabled(101));
        EXPECT_EQ(d.text(101), L"0");
        EXPECT_EQ(d.status(), L"#Airflow range for devices: 40 ... 240 l/s");
        d.cancel();
    });
    open();
}

// Where the product offers boost the user may switch it on whatever the
// stored state; where it does not, the combo shows boost off, whatever the
// stored state, and cannot be changed, and OK stores boost off.
TEST_F(DsgDlgBeam, BoostComboFollowsTheProductsBoostAvailability)
{
    // Each row gives the product's parameter, the stored boost, whether the combo is enabled, the
    // entry it shows and the value after OK. The last row is the strict one: boost was stored as
    // on, but the product has none, so the combo shows off and OK replaces 1 with 0.
    const struct {
        const char* params;
        int16_t stored;
        bool enabled;
        int shown;
        int16_t after;
    } cases[] = {
        {"BO=Y", 0, true, 0, 1},
        {"BO=Y", 1, true, 1, 1},
        {"BO=N", 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        std::strcpy(dsg_st.params, c.params);
        state().values.boost = c.stored;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_EQ(d.enabled(405), c.enabled) << c.params << c.stored;
            EXPECT_EQ(d.comboSelection(405), c.shown) << c.params << c.stored;
            // A disabled combo cannot be changed by the user, so the selection is made only where
            // the case expects it to be enabled.
            if (c.enabled)
                d.select(405, 1);
            d.ok();
        });
        EXPECT_EQ(open(), 0) << c.params << c.stored;
        EXPECT_EQ(state().values.boost, c.after) << c.params << c.stored;
    }
}

// Removing rows must not leave gaps. The test opens the dialog with and without the optional rows
// and compares how far the items below them have moved.
TEST_F(DsgDlgBeam, RowsBelowARemovedRowMoveUpByWholeRows)
{
    // Gives an item's top edge in dialog client coordinates. GetWindowRect answers in screen
    // coordinates, and MapWindowPoints with a count of 2 converts both corners of the rectangle,
    // so the place of the dialog on the screen does not matter.
    auto topOf = [](HWND dlg, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return static_cast<int>(r.top);
    };
    int rowHeight = 0, supplyWithAq = 0, supplyWithout = 0, okWithEto = 0, okWithout = 0;
    // The one flag switches both the AQ beam and ETO mode, so each opening has either all the
    // optional rows or none of them.
    for (int aq : {1, 0}) {
        g_beam.hasAq = aq;
        dsg_st.eto_beam = static_cast<int16_t>(aq);
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            // The distance between two neighbouring radios is taken as the row height, which keeps
            // the test free of fixed pixel values and of the font in use.
            rowHeight = topOf(d.dlg(), 123) - topOf(d.dlg(), 122);
            (aq ? supplyWithAq : supplyWithout) = topOf(d.dlg(), 102);
            (aq ? okWithEto : okWithout) = topOf(d.dlg(), IDOK);
            d.cancel();
        });
        open();
    }
    ASSERT_GT(rowHeight, 0);
    // The two AQ rows and the minimum-airflow row, which only AQ beams have.
    EXPECT_EQ(supplyWithAq - supplyWithout, 3 * rowHeight);
    // Only the direction is asked for here: the ETO rows push OK downwards, by an amount that this
    // test leaves open.
    EXPECT_GT(okWithEto, okWithout);
}

// Opening in ETO mode marks the title, and OK leaves the product parameter ZT with the value "Y"
// among the stored pairs.
TEST_F(DsgDlgBeam, EtoTitleAndZtParameter)
{
    dsg_st.eto_beam = 1;
    // Flag 2 switches on the airflow limits uq1 and uq2, which is what makes the title add that
    // user limits are in use.
    state().userlimits.uss = 2;
    state().userlimits.uq1 = 5.0f;
    state().userlimits.uq2 = 80.0f;
    std::wstring title;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        wchar_t text[400] = L"";
        GetWindowTextW(d.dlg(), text, 400);
        title = text;
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_NE(title.find(L" - ETO Product - User limits in use"), std::wstring::npos) << title;
    char zt[64] = "";
    // A result of 0 means the parameter was found; its value is then compared on its own, so a
    // missing parameter and a wrong value fail differently.
    EXPECT_EQ(qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "ZT", zt), 0);
    EXPECT_STREQ(zt, "Y");
}

// The title names the chosen nozzle after the ETO mark, before the user
// limits.
TEST_F(DsgDlgBeam, EtoTitleNamesTheChosenNozzle)
{
    dsg_st.eto_beam = 1;
    state().userlimits.uss = 2;
    state().userlimits.uq1 = 5.0f;
    state().userlimits.uq2 = 80.0f;
    const struct {
        const wchar_t* nozzle;
        const wchar_t* expected;
    } cases[] = {{L"", L" - ETO Product - User limits in use"},
                 {L"Standard nozzle: N5", L" - ETO Product - Standard nozzle: N5 - User limits in use"}};
    // Each calculation writes the title again; a language without a title
    // text of the dialog's own keeps the marks once all the same.
    const auto count = [](const std::wstring& text, const std::wstring& part) {
        // Counts the occurrences by searching again from one character after the last hit, until
        // find reports none.
        size_t n = 0;
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    for (const auto& c : cases) {
        // An empty nozzle text must leave out its part of the title together with the separator,
        // so that two dashes do not meet.
        g_beam.nozzleText = c.nozzle;
        std::wstring title, again;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            wchar_t text[400] = L"";
            GetWindowTextW(d.dlg(), text, 400);
            title = text;
            // Two further calculations write the title twice more. If the marks were added to the
            // present title instead of to its base text, "ETO Product" would appear again with
            // each click.
            d.click(203);
            d.click(203);
            GetWindowTextW(d.dlg(), text, 400);
            again = text;
            d.cancel();
        });
        open();
        EXPECT_NE(title.find(c.expected), std::wstring::npos) << std::string(title.begin(), title.end());
        EXPECT_EQ(again, title);
        EXPECT_EQ(count(again, L"ETO Product"), 1u) << std::string(again.begin(), again.end());
    }
}

// Family MOJ cannot take the outlet water temperature as the input: its
// radio is disabled, the mass flow's stays.
TEST_F(DsgDlgBeam, OutletTemperatureInputIsNotOfferedWhereTheFamilyCannotTakeIt)
{
    // The flag 1 means the outlet temperature cannot be the input and disables radio 321. Radio
    // 322 stays enabled in both cases, so one way of giving the water side is left.
    const struct {
        int16_t unavailable;
        bool outletRadio;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        state().values.twosided = c.unavailable;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_EQ(d.enabled(321), c.outletRadio) << c.unavailable;
            EXPECT_TRUE(d.enabled(322)) << c.unavailable;
            d.cancel();
        });
        open();
    }
}

// The nozzle a custom-nozzle search chooses is the product until the mode
// is left, which gives back the product of the opening, also after several
// searches.
TEST_F(DsgDlgBeam, LeavingCustomNozzleModeRestoresTheProductOfTheOpening)
{
    // ETO mode and a loaded nozzle table together make the custom-nozzle radio available.
    dsg_st.eto_beam = 1;
    // A lambda without captures converts to the plain function pointer the call table holds. The
    // answer 0 reports that the nozzle table could be loaded.
    dsgdlg_beam_calls.nozzle_table = [] { return 0; };
    g_beam.nozzleResult = 0;
    state().values.chamber1 = 50.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        // Two searches in a row matter here. If the dialog kept the product before each search,
        // leaving the mode would bring back NOZZLE-7 and not the product it was opened with.
        for (const char* chosen : {"JEN/NOZZLE-7", "JEN/NOZZLE-9"}) {
            g_beam.nozzleCode = chosen;
            d.check(124);
            d.set(171, L"80");
            d.timer();
            EXPECT_EQ(d.status(), L"*OK*");
            EXPECT_STREQ(dsg_st.code, chosen) << "the chosen nozzle is the product";
        }
        // Choosing another mode radio leaves the custom-nozzle mode, and the code must be restored
        // at once, before OK or Cancel.
        d.check(120);
        EXPECT_STREQ(dsg_st.code, "JEN/A-125-2400");
        d.cancel();
    });
    open();
}

// The room name 502 is not an input of the calculation, so the shown results remain valid. The
// length 505 is one, and typing there blanks them.
TEST_F(DsgDlgBeam, TypingInTheRoomNameDoesNotClearTheResults)
{
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_EQ(d.text(151), L"100");
        d.set(502, L"Office");
        EXPECT_EQ(d.text(151), L"100");
        d.set(505, L"9.0");
        EXPECT_EQ(d.text(151), L"-");
        d.cancel();
    });
    open();
}

// One failing search for each way of giving the airflow. The status names the failure, and OK
// moves the focus to the field the user has to change.
TEST_F(DsgDlgBeam, SearchFailuresShowTheirMessageAndBlameTheirControl)
{
    // The typed values fail for reasons that can be followed in numbers. In mode 1 an AQ beam's
    // nozzles carry 0.8 of the air, so 200 l/s means 250 in all, above 240. In mode 2 a pressure
    // of 400 Pa gives a drop of 500 Pa and 100 l/s per device, above 60. In modes 0 and 3 the
    // airflow is in range and the double refuses the point.
    const struct {
        uint8_t mode;
        int aq;
        int pointResult;
        int field;
        const wchar_t* typed;
        const wchar_t* status;
        int blamed;
    } cases[] = {
        {0, 1, -1, 101, L"120", L"AQ opening can't be found for given parameters", 101},
        {1, 1, 0, 171, L"200", L"#Total air flow rate is out of operation range with given inputs!", 171},
        {2, 0, 0, 177, L"400", L"#Air flow out of range in given pressure", 177},
        {3, 1, -1, 178, L"30", L"#AQ opening can't be found for given pressure and air flow rate", 178},
        {3, 0, -1, 178, L"30", L"#ZAV opening can't be found for given pressure and air flow rate", 178},
        {6, 0, 0, 171, L"100", L"#No nozzle", 171},
    };
    for (const auto& c : cases) {
        // Starts each case from a fresh double, so the point result and the AQ flag of the case
        // before do not carry over.
        g_beam = Beam{};
        g_beam.hasAq = c.aq;
        g_beam.pointResult = c.pointResult;
        state().values.mode1 = c.mode;
        state().values.chamber1 = 50.0f;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.set(c.field, c.typed);
            d.timer();
            EXPECT_EQ(d.status(), c.status) << int(c.mode) << " " << c.aq;
            d.ok();
            EXPECT_TRUE(d.open()) << int(c.mode);
            EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), c.blamed)) << int(c.mode) << " " << c.aq;
            d.cancel();
        });
        open();
    }
}

// The same failed point that refuses an ordinary beam is accepted for category40: the airflow
// counts, the status stays *OK*, and only the values that need the point are shown as "-".
TEST_F(DsgDlgBeam, PassiveBeamWithoutFlowDataKeepsItsAirflowQuietly)
{
    g_beam.pointResult = -1;
    state().values.category40 = 1;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.set(101, L"120");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.text(151), L"120");
        EXPECT_EQ(d.text(161), L"-");
        EXPECT_EQ(d.text(163), L"-");
        d.cancel();
    });
    open();
}

// Switching the water side from a given mass flow to a given outlet temperature carries the
// calculated outlet over as the new input, rounded to a decimal.
TEST_F(DsgDlgBeam, WaterSwitchRoundsTheOutletAndKeepsLimitResults)
{
    // The field holds the total flow: 0.080 over four devices is 0.02 each and rounds down to
    // 16.2, while 0.360 is 0.09 each and rounds up to 16.3. The limit codes -3 and -4 still come
    // with a usable outlet, which is kept; -1 has none and shows 0.0.
    const struct {
        const wchar_t* massflow;
        int16_t code;
        const wchar_t* outlet;
    } cases[] = {{L"0.080", 0, L"16.2"}, {L"0.360", 0, L"16.3"}, {L"0.080", -3, L"16.2"}, {L"0.360", -4, L"16.3"},
                 {L"0.080", -1, L"0.0"}};
    for (const auto& c : cases) {
        g_beam = Beam{};
        // Clicking 321 in the previous case changed this flag, so it is set back; otherwise the
        // next dialog would open with the mass flow field disabled.
        state().values.massflow_given = 1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.set(105, c.massflow);
            // The code is set only now, so that the opening calculation has succeeded and the
            // switch itself meets the failure.
            g_beam.capacityResult = c.code;
            d.check(321);
            EXPECT_EQ(d.text(107), c.outlet) << c.massflow << " " << c.code;
            d.cancel();
        });
        open();
    }
}

// The minimum airflow is an input only while its option is on. It has to lie in range and be
// reachable by some AQ opening, and either refusal blocks OK and puts the focus on 180.
TEST_F(DsgDlgBeam, MinimumAirflowMustBeReachableByTheAqOpening)
{
    const struct {
        const wchar_t* typed;
        int aqResult;
        const wchar_t* status;   // null: a range refusal
    } cases[] = {
        {L"40", 0, L"*OK*"},
        {L"40", -1, L"#AQ opening can't be found for given min airflow rate"},
        {L"0.5", 0, nullptr},
    };
    for (const auto& c : cases) {
        g_beam = Beam{};
        g_beam.hasAq = 1;
        g_beam.aqForAirflowResult = c.aqResult;
        state().values.aq_search = 1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            ASSERT_TRUE(d.exists(180));
            EXPECT_TRUE(d.enabled(180));
            d.set(180, c.typed);
            d.timer();
            if (c.status != nullptr)
                EXPECT_EQ(d.status(), c.status) << c.typed << " " << c.aqResult;
            else
                EXPECT_NE(d.status(), L"*OK*") << c.typed;
            if (c.aqResult == 0 && c.status != nullptr) {
                // The design core is asked per device: the 40 l/s typed for the layout becomes 10
                // l/s for each of four.
                EXPECT_FLOAT_EQ(g_beam.lastMinPerDevice, 10.0f);
                // An accepted value closes the dialog here, so the script returns at once; what
                // follows is for the refused cases, where the dialog must still be open.
                d.ok();
                return;
            }
            d.ok();
            EXPECT_TRUE(d.open());
            EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 180)) << c.typed << " " << c.aqResult;
            d.cancel();
        });
        EXPECT_EQ(open(), c.aqResult == 0 && c.status != nullptr ? 0 : -1) << c.typed << " " << c.aqResult;
    }
    // The first case stored 40 and the two after it were refused and cancelled, so the value must
    // have survived both of them.
    EXPECT_EQ(copied(state().values.qv_min), 40.0f);
}

// The limit is exclusive and holds for category40 alone: 15020 Pa warns although it is only just
// above, exactly 15000 Pa does not, and an ordinary beam may have the larger drop without a
// warning.
TEST_F(DsgDlgBeam, WaterPressureDropOverFifteenKilopascalsWarnsForPassiveBeams)
{
    const struct {
        uint8_t category40;
        float dropPa;
        bool warns;
    } cases[] = {{1, 15020.0f, true}, {1, 15000.0f, false}, {0, 15020.0f, false}};
    for (const auto& c : cases) {
        g_beam = Beam{};
        g_beam.waterDropPa = c.dropPa;
        state().values.category40 = c.category40;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.timer();
            EXPECT_EQ(d.status(), c.warns ? L"#Water side pressure drop > 15 kPa" : L"*OK*")
                << int(c.category40) << " " << c.dropPa;
            d.cancel();
        });
        open();
    }
}

// Opening the limits dialog fills in the limits that are not switched on, taking the product's own
// ranges, and leaves those in use as the user entered them.
TEST_F(DsgDlgBeam, SetLimitsPrefillsTheLimitsThatAreOff)
{
    dsg_st.eto_beam = 1;
    // A nozzle-chamber beam's chamber pressure starts from its product's
    // pair.
    g_beam.chamberPairFound = 1;
    const struct {
        // Flag 0x10 goes with the mass flow limits um1 and um2, and 0x02 with the airflow limits
        // uq1 and uq2. With both set, 0.03 and 12.0 must survive; with none, 0.01 and 10.0 are
        // filled in.
        int16_t flags;
        float massflowLow, airflowLow;
        uint8_t nozzleChambers;
        float pressureLow, pressureHigh;
    } cases[] = {{0, 0.01f, 10.0f, 0, 0.0f, 99999.0f},
                 {0x10 | 0x02, 0.03f, 12.0f, 0, 0.0f, 99999.0f},
                 {0, 0.01f, 10.0f, 1, 20.0f, 150.0f}};
    for (const auto& c : cases) {
        state().values.class4 = c.nozzleChambers;
        dsg_userlimitstype& u = state().userlimits;
        // The limits are emptied for each case through a reference to the shared state, so nothing
        // filled in by an earlier opening can pass for a limit of this one.
        u = dsg_userlimitstype{};
        u.uss = c.flags;
        if (c.flags != 0) {
            u.um1 = 0.03f;
            u.um2 = 0.09f;
            u.uq1 = 12.0f;
            u.uq2 = 55.0f;
        }
        float supply[2] = {};
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            // The supply range is read while the dialog is open and compared afterwards with the
            // limits ut5 and ut6, so the test does not depend on fixed numbers for it.
            supply[0] = state().supply_range[0];
            supply[1] = state().supply_range[1];
            d.click(240);
            d.cancel();
        });
        // This second script serves the limits dialog that the click on 240 opens, so it must be
        // queued before open(). It cancels, which shows that the filled-in values are written
        // before the user confirms anything.
        driver.then([](DialogDriver& d) { d.cancel(); });
        open();
        EXPECT_EQ(copied(u.um1), c.massflowLow) << c.flags;
        EXPECT_EQ(copied(u.ut1), 14.0f) << c.flags;
        EXPECT_EQ(copied(u.ut2), 18.0f) << c.flags;
        EXPECT_EQ(copied(u.uc1), c.pressureLow) << c.flags;
        EXPECT_EQ(copied(u.uc2), c.pressureHigh) << c.flags;
        EXPECT_EQ(copied(u.uq1), c.airflowLow) << c.flags;
        EXPECT_EQ(copied(u.ut5), supply[0]) << c.flags;
        EXPECT_EQ(copied(u.ut6), supply[1]) << c.flags;
        EXPECT_EQ(copied(u.uw1), 0.0f) << "the other case is left alone";
    }
}

// Here the dialog is opened through the general entry point with the caller's own structures.
// After edits to the airflow, the room, the mode and the layout, Cancel must leave all three byte
// for byte as they were.
TEST_F(DsgDlgBeam, CancelThroughTheDispatcherLeavesStateAndBlock)
{
    // Dialog 201, then the two-chamber dialog 204 (its second chamber
    // without a range in the empty product record), each with and without
    // ETO mode.
    for (int run = 0; run < 4; ++run) {
        // The four runs are read as two bits: the remainder gives ETO mode and the quotient the
        // second chamber. Run 2, for example, is the two-chamber dialog without ETO mode.
        const int16_t eto = static_cast<int16_t>(run % 2);
        dsg_st.twochamber = static_cast<int16_t>(run / 2);
        dsg_st.eto_beam = eto;
        auto block = std::make_unique<ombr_methoddatatype>();
        block->room = state().room;
        block->userlimits = state().userlimits;
        dsg_valuestype values = state().values;
        dsg_layouttype layout = state().layout;
        const dsg_valuestype keptValues = values;
        const dsg_layouttype keptLayout = layout;
        // The block is kept as raw bytes, so the comparison covers the whole structure without
        // having to name its members.
        const std::vector<uint8_t> keptBlock(reinterpret_cast<const uint8_t*>(block.get()),
                                             reinterpret_cast<const uint8_t*>(block.get()) + sizeof *block);
        DialogDriver driver;
        driver.then([](DialogDriver& d) {
            // Item 301 exists only in the two-chamber dialog, so this confirms that the dispatcher
            // chose the right one before the edits begin.
            EXPECT_EQ(d.exists(301), dsg_st.twochamber != 0);
            d.set(101, L"150");
            d.set(502, L"Office");
            d.set(510, L"25");
            d.check(122);
            d.select(DSGDLG_COLUMNS_ID, 0);
            d.timer();
            d.cancel();
        });
        EXPECT_EQ(dsgdlg_open(&values, &layout, block.get()), -1) << run;
        EXPECT_EQ(std::memcmp(&keptValues, &values, sizeof values), 0) << run;
        EXPECT_EQ(std::memcmp(&keptLayout, &layout, sizeof layout), 0) << run;
        EXPECT_EQ(std::memcmp(keptBlock.data(), block.get(), sizeof *block), 0) << run;
    }
}

// Rows moved by hand keep their offsets as long as the room stays the same size. From 8.0 m, a
// change of 0.005 m counts as no change and keeps 300 and -200; a change of 0.02 m clears both
// offsets.
TEST_F(DsgDlgBeam, MoveRowsOffsetsFollowTheRoomSize)
{
    const struct {
        const wchar_t* length;
        int16_t kept;
    } cases[] = {{L"8.005", 300}, {L"8.02", 0}};
    for (const auto& c : cases) {
        // The offsets are set again for each case, since the case that clears them writes its
        // zeros to the shared layout when OK is pressed.
        state().room.rle = 8.0f;
        state().layout.ir[1] = 300;
        state().layout.ic[1] = -200;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.set(505, c.length);
            d.timer();
            EXPECT_EQ(d.status(), L"*OK*") << c.length;
            d.ok();
        });
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(copied(state().layout.ir[1]), c.kept) << c.length;
        EXPECT_EQ(copied(state().layout.ic[1]), c.kept == 0 ? 0 : -200) << c.length;
    }
}

namespace {
// The window procedure and the recalculation hook below are plain functions without a context
// argument, so what they record goes into globals that the test clears first.
std::vector<WPARAM> g_beamParentCommands;
// Records the wParam of each WM_COMMAND the parent receives and passes all messages on to the
// default handling.
LRESULT CALLBACK beamSpyParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        g_beamParentCommands.push_back(wp);
    return DefWindowProcW(wnd, msg, wp, lp);
}
int g_beamDesignRecalcs = 0;
// Stands in for the design recalculation: it counts the call and reports success without touching
// the values.
int beamDesignRecalc(const dsg_valuestype*, const ombr_methoddatatype*)
{
    ++g_beamDesignRecalcs;
    return 0;
}
} // namespace

// In ETO mode each recalculation of the design also sends the parent a command, so that it can
// show the new state; outside ETO mode neither happens.
TEST_F(DsgDlgBeam, EtoRecalculationNotifiesTheParent)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = beamSpyParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DsgDlgBeamParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowW(L"DsgDlgBeamParent", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The call table is global and outlives this test, so the hook is taken out again at the end
    // by the reset.
    dsgdlg_calls.design_recalc = beamDesignRecalc;
    g_beamDesignRecalcs = 0;
    g_beamParentCommands.clear();
    for (int16_t eto : {1, 0}) {
        dsg_st.eto_beam = eto;
        // The counter runs on through both openings, so the calls of one opening are the
        // difference from this value.
        const int before = g_beamDesignRecalcs;
        DialogDriver driver;
        driver.then([](DialogDriver& d) {
            d.set(101, L"120");
            d.timer();
            d.ok();
        });
        EXPECT_EQ(open(parent), 0);
        MSG msg;
        // Takes the messages waiting for the parent out of the queue before anything is counted.
        // Commands that were posted and not sent would otherwise be missing from the list.
        while (PeekMessageW(&msg, parent, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        if (eto)
            EXPECT_GE(g_beamDesignRecalcs - before, 2) << "the opening's and the timer's";
        else
            EXPECT_EQ(g_beamDesignRecalcs, before);
    }
    // One command for each recalculation: more would mean needless repainting of the parent, fewer
    // a parent left with old data.
    EXPECT_EQ(static_cast<int>(g_beamParentCommands.size()), g_beamDesignRecalcs);
    for (WPARAM wp : g_beamParentCommands)
        EXPECT_EQ(wp, static_cast<WPARAM>(DSGDLG_RECALC_COMMAND));
    dsgdlg_calls_reset();
    DestroyWindow(parent);
}

// The dialog's nozzle calls are the nozzle table's: a search that cannot
// succeed hands on the table's own message.
TEST(DsgDlgBeamCalls, NozzleSearchGivesTheTablesMessage)
{
    // This test has no fixture, so it puts the dialog's own calls back itself; an entry replaced
    // by an earlier test would otherwise answer in place of the nozzle table.
    dsgdlg_beam_calls_reset();
    wchar_t text[80] = L"unchanged";
    // An airflow of zero has no nozzle, so the search must return -1 and overwrite the buffer,
    // which starts with a known text to prove it was written.
    EXPECT_EQ(dsgdlg_beam_calls.nozzle_search(0.0f, 80.0f, text), -1);
    EXPECT_STRNE(text, L"unchanged");
    // The buffer holds 79 characters and the terminator, so a longer table message is cut to the
    // same length before the comparison.
    EXPECT_STREQ(text, std::wstring(nozzle_table_error_text()).substr(0, 79).c_str());
    EXPECT_NE(std::wstring(text).find(L"custom nozzle"), std::wstring::npos) << "the table's text for no nozzle found";
}

// A text's extent in a control's own font, on one line.
SIZE textExtentIn(HWND control, const wchar_t* text)
{
    // DT_CALCRECT only measures and draws nothing. The control's font has to be selected first,
    // because a fresh device context has the system font, and the old one goes back before the
    // context is released.
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {r.right, r.bottom};
}

// Radio buttons and check boxes: buttons that draw a box before their text.
bool isBoxedButton(HWND control)
{
    wchar_t cls[32] = L"";
    GetClassNameW(control, cls, 32);
    // The button kinds are numbered values and not separate bits, so the style is masked and then
    // compared with each kind that draws no box. The class name is compared as well, since the
    // same bits mean something else in other controls.
    const LONG kind = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return std::wstring(cls) == L"Button" && kind != BS_GROUPBOX && kind != BS_PUSHBUTTON &&
           kind != BS_DEFPUSHBUTTON && kind != BS_OWNERDRAW;
}

// Every radio button, check box and one-line label of the beam dialogs with
// one and two air chambers shows its whole text: none is cut at its right
// edge. (Labels two lines high may wrap.)
TEST_F(DsgDlgBeam, EveryLabelShowsItsWholeText)
{
    g_beam.hasAq = 1;
    // Both dialogs go through the same walk over their child windows; only the call that opens
    // them differs.
    for (const bool twoChambers : {false, true}) {
        dsg_st.twochamber = twoChambers ? 1 : 0;
        DialogDriver driver;
        int looked = 0;
        driver.then([&](DialogDriver& d) {
            for (HWND c = GetWindow(d.dlg(), GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
                wchar_t cls[32] = L"", text[200] = L"";
                GetClassNameW(c, cls, 32);
                GetWindowTextW(c, text, 200);
                const bool boxed = isBoxedButton(c);
                // Skips what shows no text of this sort: controls that are neither boxed buttons
                // nor labels, empty ones and hidden ones.
                if ((!boxed && std::wstring(cls) != L"Static") || text[0] == L'\0' || !IsWindowVisible(c))
                    continue;
                RECT client{};
                GetClientRect(c, &client);
                const SIZE extent = textExtentIn(c, text);
                // A label at least two text lines high may wrap, so its width says nothing about
                // whether the text is cut.
                if (client.bottom >= 2 * extent.cy)
                    continue;
                ++looked;
                // A boxed button loses the width of its box and a small gap before the text
                // starts. A label can use its whole width.
                const int needed = extent.cx + (boxed ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
                EXPECT_LE(needed, client.right) << (twoChambers ? "two chambers" : "one chamber") << ", item "
                                                << GetDlgCtrlID(c) << " \""
                                                << std::string(text, text + std::wcslen(text)) << "\"";
            }
            d.cancel();
        });
        if (twoChambers)
            dsgdlg_beam_aq_dlg_open(&state(), nullptr);
        else
            open();
        // Guards the loop itself: if the filters skipped nearly everything, no width would have
        // been compared and the test would pass for nothing.
        EXPECT_GT(looked, 20) << "the labels looked at";
    }
}

namespace {

int g_personCalls = 0;
// Takes the place of the person dialog, so that the command can be counted without a further
// window to close.
int countedPerson(HWND, dsg_persontype*, int)
{
    ++g_personCalls;
    return -1;
}

// Global because one table row creates it in its setup, reads it in its script and destroys it in
// its result check, and these are separate functions that share nothing else.
std::unique_ptr<dsgdlgtest::ManagerStandIn> g_manager;

// For the nozzle table 0 is the answer for success, so this makes the custom-nozzle mode
// available.
int nozzleTableLoaded()
{
    return 0;
}

// Here 0 has the opposite sense from the nozzle table's call: there are no chamber-pressure data,
// and radio 122 is then disabled.
int noChamberPressure()
{
    return 0;
}

// Every row of the dialog's tables applies: ETO mode with the nozzle
// table, a water coil, AQ with the minimum airflow option, an adjustable
// opening, two induction sides and a boost parameter.
void everyRowApplies()
{
    // Each line lifts one removal condition, so a table row can call this and then break a single
    // condition. The rows missing afterwards belong to that condition alone.
    dsg_st.eto_beam = 1;
    dsgdlg_beam_calls.nozzle_table = nozzleTableLoaded;
    g_beam.hasAq = 1;
    dsg_valuestype& v = dsgdlg_state.values;
    // A damper range from 0 to 10 counts as adjustable; the table later narrows it to 0.05, which
    // removes the opening's row.
    v.damper_min = 0.0f;
    v.damper_max = 10.0f;
    v.damper_pos = 5.0f;
    v.qez_sides = 2;
    v.chamber1 = 40.0f;
    std::strcpy(dsg_st.params, "BO=Y");
}

// As everyRowApplies in heating, where the near-ceiling temperature of a
// water coil may be estimated.
void everyRowAppliesHeating()
{
    // Heating is added in a setup of its own because the cooling case removes item 531, the only
    // one in the list that depends on it.
    everyRowApplies();
    dsg_st.opcase = 1;
}

} // namespace

// Dialog 201 against its removal rows, its enabling rules and its commands:
// each row opened on the case that reaches it.
TEST_F(DsgDlgBeam, RemovalRowsEnableRulesAndCommandsOfItsTables)
{
    using dsgdlgtest::present;
    using dsgdlgtest::removed;
    using dsgdlgtest::enabled;
    // Makes a setup for a given mode. The mode is captured by value, as the setup runs only when
    // the table does, after this call has returned.
    auto mode = [](uint8_t m) { return [m] { everyRowApplies(); state().values.mode1 = m; }; };
    // The items that must all be present in the fullest dialog; the removal cases below each take
    // away a group of these.
    const std::vector<int> rows = {124, 63, 240, 241, 242, 243, 245, 531, 126, 180, 218, 129, 170, 176,
                                   125, 172, 212, 75, 179, 109, 56, 115, 401, 116, 402,
                                   62, 119, 405};
    // A table row has a name, a setup that runs before the opening, a script for the open dialog
    // and a check of what open() returned. A null entry means that the row has nothing to do at
    // that step.
    std::vector<dsgdlgtest::TableRow> table = {
        // Compacting the dialog: every row kept where it applies, each
        // removed where its condition holds; the blow-angle row is kept
        // only for category 32.
        {"every row applies", everyRowAppliesHeating, present(rows), nullptr},
        {"removal: custom nozzles not available",
         [] { everyRowApplies(); dsgdlg_beam_calls.nozzle_table = dsgdlgtest::beamNozzleTable; }, removed({124}),
         nullptr},
        {"removal: not ETO mode", [] { everyRowApplies(); dsg_st.eto_beam = 0; },
         removed({124, 63, 240, 241, 242, 243, 245}), nullptr},
        {"removal: cooling case", everyRowApplies, removed({531}), nullptr},
        {"removal: no coil", [] { everyRowAppliesHeating(); g_beam.coil = 0; }, removed({531}), nullptr},
        {"removal: electric heating", [] { everyRowAppliesHeating(); g_beam.coil = 3; }, removed({531}), nullptr},
        {"removal: the rows below 531 close up",
         everyRowApplies,
         [](DialogDriver& d) {
             // Compares the top edges of two radios. The bound of one and a half rows lies midway
             // between one row and two, so rounding to pixels cannot tip the result.
             RECT radio{}, group{};
             GetWindowRect(GetDlgItem(d.dlg(), 532), &radio);
             GetWindowRect(GetDlgItem(d.dlg(), 530), &group);
             // A whole row closed up: 532 one row below 530, not two.
             EXPECT_LT(radio.top - group.top, 3 * dsgdlg_beam.row_height / 2) << "532 right below 530";
         },
         nullptr},
        {"removal: airflow off not allowed", everyRowApplies, removed({127}), nullptr},
        {"removal: airflow off allowed", [] { everyRowApplies(); dsg_st.lowflow_ok = 1; },
         [](DialogDriver& d) {
             EXPECT_TRUE(d.exists(127));
             EXPECT_FALSE(d.exists(126)) << "and the minimum-airflow option is off";
         },
         nullptr},
        {"removal: minimum-airflow option off (no AQ)", [] { everyRowApplies(); g_beam.hasAq = 0; },
         removed({126, 180, 218, 129, 170, 176, 125, 172, 212}), nullptr},
        {"removal: opening not adjustable",
         [] {
             everyRowApplies();
             state().values.damper_max = 0.05f;
         },
         removed({75, 179, 109}), nullptr},
        {"removal: no blow-angle row", everyRowApplies, removed({73, 104, 183}), nullptr},
        {"removal: induction count 0", [] { everyRowApplies(); state().values.qez_sides = 0; },
         removed({56, 115, 401, 116, 402}), nullptr},
        {"removal: no boost parameter", [] { everyRowApplies(); dsg_st.params[0] = '\0'; },
         removed({62, 119, 405}), nullptr},
        // Enabling.
        {"enable: 516 in near-ceiling mode 2", [] { state().room.rcs = 2; }, enabled({516}, {}), nullptr},
        {"enable: 516 not in near-ceiling mode 0", nullptr, enabled({}, {516}), nullptr},
        {"enable: Optimize with a cooling need", nullptr, enabled({DSGDLG_OPTIMIZE_ID}, {}), nullptr},
        {"enable: no Optimize without a cooling need", [] { state().room.rpc = 0.0f; },
         enabled({}, {DSGDLG_OPTIMIZE_ID}), nullptr},
        {"enable: no Optimize without a heating need",
         [] {
             // The need that counts follows the operating case: in heating it is rph, while the
             // cooling row before this one clears rpc.
             dsg_st.opcase = 1;
             state().room.rph = 0.0f;
         },
         enabled({}, {DSGDLG_OPTIMIZE_ID}), nullptr},
        {"enable: no Optimize with the airflow off",
         [] {
             // Both are needed: the design must permit running without air, and its stored airflow
             // must be zero, for the dialog to open with the airflow off.
             dsg_st.lowflow_ok = 1;
             state().values.qv1 = 0.0f;
         },
         enabled({}, {DSGDLG_OPTIMIZE_ID}), nullptr},
        {"enable: no Optimize in custom-nozzle mode", mode(DSGDLG_BEAM_MODE_CUSTOM),
         enabled({}, {DSGDLG_OPTIMIZE_ID, 128}), nullptr},
        {"enable: no Optimize for a passive beam with the outlet temperature given",
         [] {
             state().values.category40 = 1;
             state().values.massflow_given = 0;
         },
         enabled({}, {DSGDLG_OPTIMIZE_ID}), nullptr},
        {"enable: induction count 2", everyRowApplies, enabled({401, 402}, {}), nullptr},
        {"fill: the front plate of QON in 401 only",
         [] {
             std::strcpy(dsg_st.code, "QON/A-100-2400");
             state().values.qez_sides = 2;
         },
         [](DialogDriver& d) {
             // The count is asserted first, because the entries are then read by index.
             ASSERT_EQ(d.comboCount(401), 2);
             EXPECT_EQ(d.comboText(401, 0), L"#Normal");
             EXPECT_EQ(d.comboText(401, 1), L"#Boost");
             EXPECT_EQ(d.comboCount(402), 0);
         },
         nullptr},
        {"fill: other families OFF, MID, MAX in 401 and 402",
         [] { state().values.qez_sides = 2; },
         [](DialogDriver& d) {
             for (int id : {401, 402}) {
                 ASSERT_EQ(d.comboCount(id), 3) << id;
                 EXPECT_EQ(d.comboText(id, 1), L"#MID") << id;
             }
         },
         nullptr},
        {"enable: induction count 1", [] { state().values.qez_sides = 1; },
         [](DialogDriver& d) {
             EXPECT_TRUE(d.enabled(401));
             EXPECT_FALSE(d.exists(402));
             EXPECT_FALSE(d.exists(116));
         },
         nullptr},
        {"enable: water coil, mass flow given", nullptr, enabled({103, 321, 322, 105}, {107}), nullptr},
        {"enable: water coil, outlet temperature given", [] { state().values.massflow_given = 0; },
         enabled({103, 321, 322, 107}, {105}), nullptr},
        {"enable: outlet temperature mode unavailable", [] { state().values.twosided = 1; },
         enabled({103, 322, 105}, {321}), nullptr},
        {"enable: no coil", [] { g_beam.coil = 0; }, enabled({}, {103, 321, 322, 105, 107}), nullptr},
        {"enable: AQ, mode 0", mode(0), enabled({121, 126, 123, 101, 177, 128}, {170, 171, 180, 178}), nullptr},
        {"enable: AQ, mode 0, minimum airflow on",
         [] {
             everyRowApplies();
             state().values.aq_search = 1;
         },
         enabled({126, 180}, {}), nullptr},
        {"enable: AQ, mode 1", mode(1), enabled({170, 171, 121, 179, 109}, {126, 101, 177, 178}), nullptr},
        {"enable: AQ, mode 2", mode(2), enabled({170, 177}, {171, 101, 178}), nullptr},
        {"enable: AQ, mode 3", mode(3), enabled({101, 178, 179, 109}, {170, 171, 177}), nullptr},
        {"enable: custom nozzle", mode(DSGDLG_BEAM_MODE_CUSTOM), enabled({171, 177}, {101, 178, 128}), nullptr},
        {"enable: no AQ, mode 0", nullptr, enabled({101}, {121, 171, 177, 178, 123}), nullptr},
        {"enable: no AQ, mode 3, adjustable opening",
         [] {
             state().values.mode1 = 3;
             state().values.damper_max = 10.0f;
         },
         enabled({123, 101, 178}, {179, 109}), nullptr},
        {"enable: no chamber-pressure data", [] { dsgdlg_beam_calls.chamber_pressure = noChamberPressure; },
         enabled({}, {122}), nullptr},
        {"enable: airflow off", [] {
             // Mode 1 alone would enable the nozzle airflow 171, so this row shows that airflow
             // off has the last word over the mode.
             everyRowApplies();
             state().values.mode1 = 1;
             dsg_st.lowflow_ok = 1;
             state().values.qv1 = 0.0f;
         },
         enabled({}, {101, 171, 177, 178}), nullptr},
        {"enable: passive beam without the ceiling data",
         [] {
             // The category is held twice, in the product's state and in the design's values, and
             // the rows for a passive beam set both so that they agree.
             dsg_st.category = 40;
             state().values.category40 = 1;
         },
         enabled({}, {214}), nullptr},
        {"enable: passive beam with the ceiling data",
         [] {
             dsg_st.category = 40;
             state().values.category40 = 1;
             g_beam.ceilingData = 1;
         },
         enabled({214}, {}), nullptr},
        // Commands.
        {"command: OK refuses a field and focuses it",
         nullptr,
         [](DialogDriver& d) {
             // First a refusal and then a correction in the same opening, which shows that a
             // refused OK leaves the dialog fully usable.
             d.set(101, L"5");
             d.ok();
             EXPECT_TRUE(d.open());
             EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 101));
             d.set(101, L"120");
             d.ok();
         },
         [](int result) {
             EXPECT_EQ(result, 0);
             EXPECT_EQ(copied(state().values.qv1), 120.0f);
         }},
        {"command: Cancel", nullptr,
         [](DialogDriver& d) {
             d.set(101, L"120");
             d.cancel();
         },
         [](int result) { EXPECT_EQ(result, -1); }},
        {"command: mode radio 122", nullptr,
         [](DialogDriver& d) {
             d.check(122);
             EXPECT_EQ(state().values.mode1, 2);
             EXPECT_TRUE(d.checked(122));
             EXPECT_FALSE(d.checked(120));
             EXPECT_EQ(d.status(), L"*OK*");
             // In mode 2 the airflow is a result, so the input field is filled with it and must
             // agree with the total shown among the results.
             EXPECT_EQ(d.text(151), d.text(101)) << "the airflow the pressure gives";
         },
         nullptr},
        {"command: custom nozzle radio 124", everyRowApplies,
         [](DialogDriver& d) {
             d.check(124);
             EXPECT_EQ(state().values.mode1, DSGDLG_BEAM_MODE_CUSTOM);
             EXPECT_TRUE(d.checked(128)) << "the lock goes on";
         },
         nullptr},
        {"command: 126 minimum airflow", everyRowApplies,
         [](DialogDriver& d) {
             d.check(126);
             EXPECT_EQ(state().values.aq_search, 1);
             EXPECT_TRUE(d.enabled(180));
         },
         nullptr},
        {"command: 127 airflow off", [] { dsg_st.lowflow_ok = 1; },
         [](DialogDriver& d) {
             d.check(127);
             EXPECT_EQ(state().values.qv1, 0.0f);
             EXPECT_EQ(d.text(101), L"-");
             EXPECT_EQ(d.status(), L"*OK*");
         },
         nullptr},
        {"command: 128 lock", nullptr,
         [](DialogDriver& d) {
             d.check(128);
             // The lock is bit 0 of a byte that may hold other flags, hence the mask.
             EXPECT_EQ(state().values.device_byte & 1, 1);
         },
         nullptr},
        {"command: 173 location",
         [] {
             dsgdlgtest::useOneWayBeamSearchCode();
             state().layout.ir[1] = 300;
         },
         [](DialogDriver& d) {
             d.select(DSGDLG_PATTERN_ID, 1);
             // Offsets of moved rows belong to the old arrangement, so choosing a new pattern
             // clears them. The setup stored 300 to have something to clear.
             EXPECT_EQ(state().layout.ir[1], 0) << "the moved rows are cleared";
             EXPECT_EQ(d.status(), L"*OK*");
         },
         nullptr},
        {"command: 174 columns",
         [] {
             dsgdlgtest::useOneWayBeamSearchCode();
             state().layout.ir[1] = 300;
         },
         [](DialogDriver& d) {
             d.select(DSGDLG_COLUMNS_ID, 0);
             EXPECT_EQ(state().layout.ir[1], 0);
             // The total of 100 l/s stays and is divided by the new number of devices. The last
             // line of this script makes sure that the number did change, as the comparison would
             // hold for four devices too.
             EXPECT_EQ(d.text(160), whole(100.0 / devices())) << "the airflow per device of the new count";
             EXPECT_NE(devices(), 4);
         },
         nullptr},
        {"command: 203 Update results", nullptr,
         [](DialogDriver& d) {
             d.set(101, L"120");
             EXPECT_EQ(d.text(151), L"-");
             d.click(203);
             EXPECT_EQ(d.text(151), L"120");
         },
         nullptr},
        // A beam of category 10 without a search code has no location
        // pattern to offer: the stored counts stand, and a layout of no
        // columns has no device to calculate, with the airflow off as with
        // it on; OK keeps the dialog open. (A beam without a coil reads no
        // water field whose range the count would empty first.)
        {"command: 203 Update results refuses a layout without devices",
         [] {
             g_beam.coil = 0;
             dsg_st.lowflow_ok = 1;
             state().values.qv1 = 0.0f;
             state().layout.inc = 0;
         },
         [](DialogDriver& d) {
             // No columns means no device to divide the airflow by, so the range of the columns is
             // reported instead of a result.
             d.click(203);
             EXPECT_EQ(d.status(), L"Columns: 1 ... 6");
             d.check(127);
             EXPECT_EQ(d.status(), L"Columns: 1 ... 6") << "with the airflow on";
             d.ok();
             EXPECT_TRUE(d.open());
         },
         nullptr},
        // The dew point of 24 degC at 50 % is 12.9 degC, of 26 degC 14.8
        // degC: it follows the room air whatever other field is refused.
        {"command: 203 Update results keeps the dew point of the room air", nullptr,
         [](DialogDriver& d) {
             d.click(203);
             EXPECT_EQ(d.text(522), L"12.9");
             // 99 is refused as supply air temperature, which stops the calculation, but the dew
             // point depends on the room's temperature and humidity alone and has to stay.
             d.set(102, L"99");
             d.click(203);
             EXPECT_NE(d.status(), L"*OK*");
             EXPECT_EQ(d.text(522), L"12.9") << "a refused supply air temperature";
             d.set(510, L"26");
             d.click(203);
             EXPECT_EQ(d.text(522), L"14.8") << "the room temperature typed";
             d.set(511, L"2");
             d.click(203);
             EXPECT_EQ(d.text(522), L"-") << "a refused humidity";
         },
         nullptr},
        // A total airflow whose point cannot be solved is refused without a
        // message: the status must not keep the last pass's "*OK*".
        {"command: 203 Update results with no point for the airflow says no *OK*",
         [] {
             everyRowApplies();
             state().values.mode1 = 0;
             g_beam.hasAq = 0;
         },
         [](DialogDriver& d) {
             d.click(203);
             ASSERT_EQ(d.status(), L"*OK*");
             // The double fails only after a first successful pass, because the point is to see
             // the earlier "*OK*" replaced. Its result is put back before the status is compared.
             g_beam.pointResult = -1;
             d.click(203);
             g_beam.pointResult = 0;
             EXPECT_NE(d.status(), L"*OK*");
         },
         nullptr},
        {"command: 204 Optimize", nullptr,
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, DSGDLG_OPTIMIZE_ID), L"(none)"); }, nullptr},
        {"command: 214 Perforated ceiling",
         [] {
             dsg_st.category = 40;
             state().values.category40 = 1;
             g_beam.ceilingData = 1;
         },
         [](DialogDriver& d) {
             // The ASSERT comes first because a disabled button opens nothing, and the caption
             // would then only say "(none)" without telling why.
             ASSERT_TRUE(d.enabled(214));
             EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 214), L"(none)");
         },
         nullptr},
        {"command: 215 Person in room",
         [] {
             g_personCalls = 0;
             dsgdlg_beam_calls.person_dlg = countedPerson;
             dsg_st.category = 40;
             state().values.category40 = 1;
         },
         [](DialogDriver& d) {
             d.click(215);
             EXPECT_EQ(g_personCalls, 1);
         },
         nullptr},
        {"command: 240 Set limits", [] { dsg_st.eto_beam = 1; },
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 240), L"(none)"); }, nullptr},
        {"command: 241 Jet calc", [] { dsg_st.eto_beam = 1; },
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 241), L"(none)"); }, nullptr},
        {"command: 242 Velda",
         [] {
             dsg_st.eto_beam = 1;
             g_manager = std::make_unique<dsgdlgtest::ManagerStandIn>();
         },
         [](DialogDriver& d) {
             d.click(242);
             EXPECT_NE(g_manager->started().find("tavqtd.qtd"), std::string::npos) << "the manager on the database";
         },
         [](int) { g_manager.reset(); }},
        {"command: 243 Sea level", [] { dsg_st.eto_beam = 1; },
         [](DialogDriver& d) {
             // The script for the altitude dialog is queued from inside the running one. This has
             // to come before the click, which does not return until that dialog is closed. Item
             // 101 is here the altitude's field and not the airflow.
             d.then([](DialogDriver& altitude) {
                 altitude.set(101, L"1200");
                 altitude.ok();
             });
             d.click(243);
             EXPECT_FLOAT_EQ(state().layout.ias, 1200.0f);
         },
         nullptr},
        {"command: 245 Show v2 velocity point", [] { dsg_st.eto_beam = 1; },
         [](DialogDriver& d) {
             d.check(245);
             EXPECT_EQ(state().layout.ivf & 1, 1);
         },
         nullptr},
        {"command: 321 outlet temperature given", nullptr,
         [](DialogDriver& d) {
             // The switch takes effect at once: the outlet is filled in from the given mass flow,
             // and the two fields change places as input and result.
             d.check(321);
             EXPECT_EQ(state().values.massflow_given, 0);
             EXPECT_EQ(d.text(107), L"16.2");
             EXPECT_TRUE(d.enabled(107));
             EXPECT_FALSE(d.enabled(105));
         },
         nullptr},
        {"command: 332 side view", nullptr,
         [](DialogDriver& d) {
             d.check(332);
             EXPECT_EQ(state().layout.ivp, 1);
             EXPECT_FALSE(d.checked(331));
         },
         nullptr},
        {"command: 401 induction", everyRowApplies,
         [](DialogDriver& d) {
             // Entry 2 is the last of the three positions and is stored as 100, not as its index.
             d.select(401, 2);
             EXPECT_EQ(state().values.qez1, 100);
         },
         nullptr},
        {"command: 405 boost", everyRowApplies,
         [](DialogDriver& d) {
             // Selected in both directions, so a combo that ignores the selection fails at one of
             // the two whatever the state it started from.
             d.select(405, 0);
             EXPECT_EQ(state().values.boost, 0);
             d.select(405, 1);
             EXPECT_EQ(state().values.boost, 1);
         },
         nullptr},
        {"command: 504 Absorption", nullptr,
         [](DialogDriver& d) { EXPECT_NE(dsgdlgtest::captionOpenedBy(d, 504), L"(none)"); }, nullptr},
        {"command: 530-532 near-ceiling mode", nullptr,
         [](DialogDriver& d) {
             // Field 516 is used in near-ceiling mode 2 alone, so it follows the radios at once in
             // both directions.
             d.check(532);
             EXPECT_EQ(state().room.rcs, 2);
             EXPECT_TRUE(d.enabled(516));
             d.check(530);
             EXPECT_EQ(state().room.rcs, 0);
             EXPECT_FALSE(d.enabled(516));
         },
         nullptr},
    };
    // Enabling: the movable-rows rule, which sets the shared state.
    const std::vector<dsgdlgtest::TableRow> movable = dsgdlgtest::movableRowsRule();
    table.insert(table.end(), movable.begin(), movable.end());
    dsgdlgtest::runTable(table, [this] {
        // Gives runTable a way to start from a fresh fixture. Without it the flags, codes and
        // replaced calls of one row would still hold in the next.
        TearDown();
        SetUp();
    }, [] { return open(); });
}

namespace {

using dsgdlgtest::callsOf;
using dsgdlgtest::lastCall;

// An AQ beam at AQ position 4.0 on its slider with its opening at 5.0, its
// outer adjustment elsewhere, in a mode.
std::function<void()> aqBeamInMode(uint8_t mode)
{
    return [mode] {
        // Position 4.0, outer adjustment 9.0 and opening 5.0 are all different, so a call that was
        // given the wrong one is recognised by its number.
        g_beam.hasAq = 1;
        dsg_valuestype& v = dsgdlg_state.values;
        v.mode1 = mode;
        v.aq_split = 4.0f;
        v.outer_pos = 9.0f;
        v.damper_min = 0.0f;
        v.damper_max = 10.0f;
        v.damper_pos = 5.0f;
        v.chamber1 = 40.0f;
    };
}

// The last range was asked at the AQ position and opening of the last
// point.
void expectRangeAtThePoint(float aqpos, float opening)
{
    // Looks at the last recorded call of each kind. The range depends on position and opening, so
    // a range asked at other values than the point would accept or refuse the wrong airflows.
    const dsgdlgtest::Call point = lastCall("point"), range = lastCall("limits");
    EXPECT_FLOAT_EQ(point.aqpos, aqpos);
    EXPECT_FLOAT_EQ(range.aqpos, aqpos);
    EXPECT_FLOAT_EQ(point.opening, opening);
    EXPECT_FLOAT_EQ(range.opening, opening);
}

const wchar_t* const kOutOfOperationRange = L"#Total air flow rate is out of operation range with given inputs!";

} // namespace

// The searches of dialog 201 against the inputs they give the design core:
// the flow data with the boost state, the second flow value and the related
// code; in modes 1, 2, 3 and 6 the airflow held to the limits at the AQ
// position and opening of the point; the custom nozzle chosen and made the
// product; the nozzle-airflow ranges of mode 1 and the chamber pressure of
// a nozzle-chamber beam; the least nozzle airflow.
TEST_F(DsgDlgBeam, SearchesGiveTheDesignCoreTheInputsOfTheirMode)
{
    const std::vector<dsgdlgtest::TableRow> table = {
        {"load: the boost state and the second flow value, switched boost",
         [] {
             std::strcpy(dsg_st.params, "BO=Y");
             state().values.boost = 1;
             state().values.second_position = 3.5f;
         },
         [](DialogDriver& d) {
             // 25 l/s per device: 0.05 * 1.25 * 625 Pa with boost on.
             EXPECT_EQ(d.text(178), L"39");
             // The recorded call shows what the dialog handed over, apart from what it displays:
             // the mode, the boost state, the second flow value and the accessory code, which is
             // empty for this beam.
             dsgdlgtest::Call point = lastCall("point");
             EXPECT_EQ(point.mode, 0);
             EXPECT_EQ(point.boost, 1);
             EXPECT_FLOAT_EQ(point.extra, 3.5f);
             EXPECT_EQ(point.code, "");
             d.select(405, 0);
             EXPECT_EQ(lastCall("point").boost, 0);
             EXPECT_EQ(d.text(178), L"31") << "boost off: the drop of the point without it";
             d.check(122);
             // A pressure of 64 Pa is a drop of 80 Pa, and the root of 80 / 0.05 is 40 l/s per
             // device. Boost raises the resistance by 1.25, so the root of 80 / 0.0625 gives 35.8
             // and a total of 143.
             d.set(177, L"64");
             d.timer();
             EXPECT_EQ(d.text(101), L"160") << "80 Pa of drop: 40 l/s per device without boost";
             d.select(405, 1);
             EXPECT_EQ(d.text(101), L"143") << "with boost: 35.8 l/s per device";
         },
         nullptr},
        {"load: a beam without boost loads with none", [] { state().values.boost = 1; },
         [](DialogDriver&) {
             // -1 says that the product has no boost, which differs from 0, boost present but off.
             // The stored 1 must not be passed on.
             EXPECT_EQ(lastCall("point").boost, -1);
             for (const dsgdlgtest::Call& c : callsOf("split"))
                 EXPECT_EQ(c.boost, -1);
         },
         nullptr},
        {"load: a passive beam's supply device",
         [] {
             dsg_st.category = 40;
             state().values.category40 = 1;
             // The accessory's code has to reach the design core, as it stands for the device that
             // supplies the air of a passive beam.
             std::strcpy(dsg_st.accessory_code, "MEZ-125");
         },
         [](DialogDriver&) { EXPECT_EQ(lastCall("point").code, "MEZ-125"); }, nullptr},
        {"split: tagged with the opening, the boost state and the second flow value",
         [] {
             // aqBeamInMode only returns a setup; the second pair of parentheses runs it, so that
             // the lines after it can add to the result.
             aqBeamInMode(0)();
             std::strcpy(dsg_st.params, "BO=Y");
             state().values.boost = 1;
             state().values.second_position = 2.5f;
         },
         [](DialogDriver&) {
             const dsgdlgtest::Call split = lastCall("split");
             EXPECT_FLOAT_EQ(split.aqpos, 4.0f);
             EXPECT_FLOAT_EQ(split.opening, 5.0f);
             EXPECT_EQ(split.boost, 1);
             EXPECT_FLOAT_EQ(split.extra, 2.5f);
         },
         nullptr},
        {"range: mode 1 at the AQ position and opening, refused there", aqBeamInMode(1),
         [](DialogDriver& d) {
             // 80 l/s through the nozzles: 100 l/s in all, within the range
             // by length (40 ... 240) but not at AQ position 4 (40 ... 72).
             g_beam.limitsShare = 0.3f;
             // With a share of 0.3 the upper limit falls from 60 to 18 l/s per device, 72 in all.
             // The share is lowered inside the script, so the opening still calculated with the
             // full range.
             d.set(171, L"80");
             d.timer();
             expectRangeAtThePoint(4.0f, 5.0f);
             EXPECT_EQ(d.status(), kOutOfOperationRange);
         },
         nullptr},
        {"range: mode 2 at the AQ position and opening, refused there", aqBeamInMode(2),
         [](DialogDriver& d) {
             // 64 Pa: 40 l/s per device, 160 in all, above 4 x 30.
             g_beam.limitsShare = 0.5f;
             d.set(177, L"64");
             d.timer();
             expectRangeAtThePoint(4.0f, 5.0f);
             EXPECT_EQ(d.status(), L"#Air flow out of range in given pressure");
             // Back at the full range the same pressure is accepted, which shows that it was the
             // limit and not the pressure field that refused it. Typing the value again starts a
             // new calculation.
             g_beam.limitsShare = 1.0f;
             d.set(177, L"64");
             d.timer();
             EXPECT_EQ(d.status(), L"*OK*");
         },
         nullptr},
        {"range: mode 3 at the AQ position the solve found",
         [] {
             aqBeamInMode(3)();
             g_beam.solvedPosition = 6.0f;
         },
         [](DialogDriver& d) {
             // The solve moves the AQ position from 4.0 to 6.0, and the range has to be asked at
             // the position found. The 100 l/s typed is within 40 to 240 but above the 72 that
             // remain.
             g_beam.limitsShare = 0.3f;
             d.set(178, L"30");
             d.set(101, L"100");
             d.timer();
             expectRangeAtThePoint(6.0f, 5.0f);
             EXPECT_EQ(d.status(), L"#AQ opening can't be found for given pressure and air flow rate");
         },
         nullptr},
        {"range: moving the AQ slider moves the range", aqBeamInMode(2),
         [](DialogDriver& d) {
             // Position 70 on the slider is 7.0. No timer is fired, so the move itself must ask
             // for the new point and the new range.
             dsgdlgtest::moveSlider(d, 170, 70);
             expectRangeAtThePoint(7.0f, 5.0f);
         },
         nullptr},
        {"custom nozzle: the search's nozzle is chosen, then the airflow held to its range and calculated",
         [] {
             aqBeamInMode(DSGDLG_BEAM_MODE_CUSTOM)();
             dsg_st.eto_beam = 1;
             dsgdlg_beam_calls.nozzle_table = [] { return 0; };
             g_beam.nozzleResult = 0;
         },
         [](DialogDriver& d) {
             // Forgets the calls made while opening, so the order compared below starts with the
             // search that the typed values cause.
             dsgdlgtest::g_calls.clear();
             d.set(171, L"80");
             d.set(177, L"50");
             d.timer();
             EXPECT_EQ(d.status(), L"*OK*");
             const std::vector<std::string> order = dsgdlgtest::callOrder("nozzle_search");
             // The order matters: a nozzle must be chosen before its airflow is turned into the
             // total, held to the limits and calculated. The ASSERT makes sure that five calls
             // exist before the first five are copied.
             ASSERT_GE(order.size(), 5u);
             EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
                       (std::vector<std::string>{"nozzle_search", "nozzle_choose", "unsplit", "limits", "point"}));
             const dsgdlgtest::Call nozzle = lastCall("nozzle_search");
             // 80 l/s for the layout is 20 for each of four devices.
             EXPECT_FLOAT_EQ(nozzle.airflow, 20.0f) << "per device";
             EXPECT_FLOAT_EQ(nozzle.pressure, 50.0f);
             EXPECT_STREQ(dsg_st.code, "JEN/NOZZLE-7") << "the chosen nozzle is the product";
             EXPECT_EQ(lastCall("point").mode, DSGDLG_BEAM_MODE_CUSTOM);
         },
         nullptr},
        {"mode 1: the related devices carry no nozzle air, without them every device does",
         [] {
             dsg_st.category = 40;
             state().values.category40 = 1;
             state().values.mode1 = 1;
             std::strcpy(dsg_st.accessory_code, "MEZ-125");
         },
         [](DialogDriver& d) {
             // This beam has no AQ opening, so the nozzles carry all the air: 200 l/s over four
             // devices is 50 each, within 60. Once one device counts as an accessory, three remain
             // with 66.7 each, which is too much.
             d.set(171, L"200");
             d.timer();
             EXPECT_EQ(d.status(), L"*OK*") << "four devices of 10 ... 60 l/s";
             dsg_st.accessory_count = 1;
             d.set(171, L"200");
             d.timer();
             EXPECT_NE(d.status(), L"*OK*") << "three devices of 10 ... 60 l/s";
         },
         nullptr},
        {"mode 1: a nozzle-chamber beam's limits at its opening",
         [] {
             aqBeamInMode(1)();
             g_beam.hasAq = 0;
             state().values.class4 = 1;
             g_beam.limitsShare = 0.5f;
         },
         [](DialogDriver& d) {
             // Half the range leaves 30 l/s per device and 120 in all, so 150 must be refused. The
             // limits come from the call for nozzle chambers, which is given the opening and not
             // the AQ position.
             d.set(171, L"150");
             d.timer();
             EXPECT_NE(d.status(), L"*OK*") << "above 4 x 30 l/s";
             EXPECT_FLOAT_EQ(lastCall("chamber_limits").opening, 5.0f);
             d.ok();
             EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 171));
         },
         nullptr},
        {"mode 2: a nozzle-chamber beam's chamber pressure pair",
         [] {
             // The chamber pressure has a range of its own, here up to 50 Pa, and an airflow
             // within its limits does not excuse a pressure above it.
             state().values.class4 = 1;
             state().values.mode1 = 2;
             g_beam.chamberPairFound = 1;
             g_beam.chamberPair[1] = 50.0f;
         },
         [](DialogDriver& d) {
             // 64 Pa would give 40 l/s per device, within the airflow range.
             d.set(177, L"64");
             d.timer();
             EXPECT_NE(d.status(), L"*OK*") << "above 50 Pa";
             d.set(177, L"40");
             d.timer();
             EXPECT_EQ(d.status(), L"*OK*");
         },
         nullptr},
        {"least nozzle airflow: refused with the induction off",
         [] {
             // The AQ beam's "Qv beam" radio is enabled to take the focus.
             g_beam.hasAq = 1;
             // The lower airflow limit is reduced to 5 so that the 10 l/s per device of this
             // design pass the ordinary range, and only the nozzle minimum can refuse them.
             g_beam.lowest = 5.0f;
             g_beam.leastNozzleAirflow = 14.5f;
             state().values.qez_sides = 1;
             state().values.qez1 = 0;
             state().values.qv1 = 40.0f;
         },
         [](DialogDriver& d) {
             // The nozzles carry 8 l/s per device, less than the least 14.5, which the message
             // shows as 15.
             EXPECT_EQ(d.status(), L"Nozzle airflow must be at least 15 l/s");
             const dsgdlgtest::Call least = lastCall("nozzle_minimum");
             EXPECT_EQ(least.mode, 0) << "induction class";
             EXPECT_FLOAT_EQ(least.airflow, 8.0f) << "the nozzles' 32 of 40 l/s per device";
             d.ok();
             EXPECT_TRUE(d.open());
             EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 121));
             // Changing the induction asks for the minimum again with the new class, and the same
             // airflow is then accepted without any typing.
             d.select(401, 2);
             EXPECT_EQ(lastCall("nozzle_minimum").mode, 2);
             EXPECT_EQ(d.status(), L"*OK*") << "induction at MAX";
         },
         nullptr},
    };
    dsgdlgtest::runTable(table, [this] {
        TearDown();
        SetUp();
    }, [] { return open(); });
}

// The default room commands of dialog 201: Save stores the room page as
// the default room, Restore takes the default room back and clears the
// moved rows.
TEST_F(DsgDlgBeam, DefaultRoomCommandsSaveAndRestoreTheRoom)
{
    dsg_roomdatatype before{};
    // The default room is kept outside the dialog's state, so the one found here is saved and put
    // back at the end; otherwise the 7.0 m stored below would remain for later tests.
    qa_get_default_room(&before);
    state().layout.ir[1] = 300;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.set(505, L"9.5");
        d.click(520);
        // The box confirming the save must have been recorded before back() may be read.
        ASSERT_FALSE(d.seen().empty());
        EXPECT_EQ(d.seen().back().text, L"* Ok * ");
        dsg_roomdatatype stored{};
        qa_get_default_room(&stored);
        EXPECT_FLOAT_EQ(copied(stored.rle), 9.5f);
        // The stored room is changed behind the dialog's back. If Restore gives 7.0 and not the
        // typed 9.5, it has read the stored room and not its own fields.
        stored.rle = 7.0f;
        qa_set_default_room(&stored);
        d.click(521);
        EXPECT_FLOAT_EQ(copied(state().room.rle), 7.0f);
        EXPECT_EQ(copied(state().layout.ir[1]), 0);
        d.cancel();
    });
    open();
    qa_set_default_room(&before);
}

namespace {

// A beam of category 32 whose design blows at the given angle, -10 to 30
// degrees.
std::function<void()> blowAngleBeam(int16_t category, float blow)
{
    // The values are captured by copy, as the setup runs later. The range is set along with the
    // angle because the field is checked against it.
    return [category, blow] {
        dsg_st.category = category;
        dsgdlg_state.values.blow = blow;
        dsgdlg_state.values.blow_min = -10.0f;
        dsgdlg_state.values.blow_max = 30.0f;
    };
}

} // namespace

// The blow-angle row of dialog 201: offered for category 32 alone, its
// field enabled and showing the angle with one decimal where the design has
// one, disabled and empty where it has none.
TEST_F(DsgDlgBeam, BlowAngleRowFollowsTheCategoryAndTheDesignsAngle)
{
    using dsgdlgtest::enabled;
    using dsgdlgtest::removed;
    // Makes a check for a given field text. The label and the row's items are the same whether the
    // design has an angle or not; only the text in 104 differs.
    const auto shows = [](const wchar_t* text) {
        return [text](DialogDriver& d) {
            for (int id : {73, 104, 183})
                EXPECT_TRUE(d.exists(id)) << id;
            EXPECT_EQ(d.text(73), L"Blow angle:");
            EXPECT_EQ(d.text(104), text);
        };
    };
    const std::vector<dsgdlgtest::TableRow> table = {
        {"category 10 with an angle", blowAngleBeam(10, 12.0f), removed({73, 104, 183}), nullptr},
        {"category 40 with an angle", blowAngleBeam(40, 12.0f), removed({73, 104, 183}), nullptr},
        {"category 32 with an angle", blowAngleBeam(32, 12.0f),
         [shows](DialogDriver& d) {
             // Each helper returns a script, so it is called straight away with the driver to run
             // as one step of this larger script.
             shows(L"12.0")(d);
             enabled({104}, {})(d);
             EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
         },
         nullptr},
        {"category 32 without an angle", blowAngleBeam(32, static_cast<float>(DSG_VALUES_UNSET)),
         [shows](DialogDriver& d) {
             shows(L"")(d);
             enabled({}, {104})(d);
             // An empty field would be refused if it were read as a number, so the timer has to
             // leave the disabled field alone.
             d.timer();
             EXPECT_EQ(d.status(), L"*OK*") << "a disabled angle is no input";
         },
         nullptr},
    };
    dsgdlgtest::runTable(table, [this] {
        TearDown();
        SetUp();
    }, [] { return open(); });
}

// A typed blow angle outside the product's range is refused with the field
// and the range, and OK stays; one inside it is the design's angle, and OK
// keeps it.
TEST_F(DsgDlgBeam, TypedBlowAngleIsRangeCheckedAndKept)
{
    // The setup is run directly here, as this test has no table to do it.
    blowAngleBeam(32, 12.0f)();
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // Half a degree above the upper limit of 30.0. The design must still hold 12.0 after both
        // the timer and OK have refused it.
        d.set(104, L"30.5");
        d.timer();
        EXPECT_EQ(d.status(), L"Blow angle: -10.0 ... 30.0");
        d.ok();
        ASSERT_TRUE(d.open()) << "OK refuses the angle";
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 104));
        EXPECT_EQ(copied(state().values.blow), 12.0f) << "a refused angle is not taken";
        // A negative angle within -10.0 to 30.0 is an ordinary value. The recalculation already
        // stores it in the shared state, and OK only has to keep it.
        d.set(104, L"-7.5");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(copied(state().values.blow), -7.5f) << "the recalculation takes it";
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.blow), -7.5f);
}

// The room page's sizes and the total airflow, typed and pasted into as a
// user does, in one opened dialog: "Update results" and OK refuse what is
// no number in the field's range with its name and range, never *OK* over
// results of "-"; the design keeps the last room taken.
TEST_F(DsgDlgBeam, NumberFieldsRefuseWhatIsNoNumberInTheirRange)
{
    const std::wstring width = L"Width: 1.0 ... 100.1 m";
    const std::wstring length = L"Length: 1.0 ... 100.1 m";
    const struct {
        int field;
        std::wstring typed;
        // A reference to one of the two strings above, which therefore have to stay alive as long
        // as the table is used.
        const std::wstring& status;
    } cases[] = {
        {506, L"abc", width},
        {506, L"1e30", width},
        {506, L"-5", width},
        {506, L"", width},
        {506, std::wstring(40, L'7'), width},
        {506, L"0x10", width},
        {506, L"\x01\x02", width},
        {505, L"1,5e30", length},
        {505, L"2.5000000000000000E+02", length},
    };
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        for (const auto& c : cases) {
            const std::wstring what = std::to_wstring(c.field) + L" \"" + c.typed + L"\"";
            // A paste over the field's text, through the control's own limit.
            SendDlgItemMessageW(d.dlg(), c.field, EM_SETSEL, 0, -1);
            // EM_REPLACESEL replaces the whole selected text as a paste does, and the control's
            // own length limit still applies, so the forty digits may arrive shortened. The
            // outcome must be a refusal either way.
            SendDlgItemMessageW(d.dlg(), c.field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed.c_str()));
            d.click(203);
            EXPECT_EQ(d.status(), c.status) << what.c_str();
            d.ok();
            EXPECT_TRUE(d.open()) << what.c_str();
            EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), c.field)) << what.c_str();
            // A good value is put back before the next case, so that each refusal is due to its
            // own text and not to a field left wrong by the case before.
            d.set(c.field, L"9.0");
        }
        // The decimal comma, as a Finnish user types it.
        d.set(506, L"7,5");
        // The comma must be read as the decimal sign: 7,5 is taken as 7.5 and is what the design
        // holds after OK.
        d.click(203);
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_NE(d.text(151), L"-");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().room.rwi), 7.5f);
}
