// Dialog 207's field checks on a dialog holding its airflow, pressure and
// opening fields, with the nozzle-chamber double behind the seam.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "beams/qpbe_zunt.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_nozzle.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "dialogs/dsgdlg_status.h"
#include "dsgdlg_dialog_fixture.h"
#include "dsgdlg_nozzle_double.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace {

// The capacity behind the water switch: its code, and the mass flow per
// device and outlet temperature it gives; the water input and the room and
// device air temperatures it was asked with.
struct NozzleCapacity {
    // Returned as it is by nozzleCapacity; a test sets it to play a success, a range limit or a
    // failure.
    int16_t code = 0;
    // -1 is neither of the flag's two values, so finding it after a switch proves that the
    // capacity was not asked at all.
    int askedMassflowGiven = -1;
    float askedOutlet = 0.0f, askedMassflow = 0.0f;
    double askedRoom = 0.0, askedDevice = 0.0;
};
// Global because the replaced call is a plain function with no argument that could carry the
// test's data. It is reset before each use, or the record of an earlier call would pass for a new
// one.
NozzleCapacity g_capacity;

// Records what it was asked with and then fills in the same results whatever the code is. A
// failure therefore arrives with plausible numbers, and the caller has to go by the code to reject
// them.
int16_t nozzleCapacity(int16_t, const dsg_valuestype* values, const dsg_layouttype*, double room, double device,
                       double, double, double, double, dsg_capacitytype* result)
{
    g_capacity.askedRoom = room;
    g_capacity.askedDevice = device;
    g_capacity.askedMassflowGiven = values->massflow_given;
    g_capacity.askedOutlet = values->outlet;
    g_capacity.askedMassflow = values->massflow;
    result->massflow = 0.045f;
    for (float& t : result->t_water_out)
        t = 16.23f;
    return g_capacity.code;
}

// Sets up a row of two devices with nozzle B, so the row's totals in the fields are twice the
// limits per device. The checks read dsgdlg_nozzle, which points to the fixture's state_.
class DsgDlgNozzleChecks : public dsgdlgtest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The base's dialog is replaced by one with the nozzle fields. The new handle goes into
        // the same dlg_, so text(), type() and color() work on it unchanged.
        DestroyWindow(dlg_);
        dlg_ = CreateDialogParamW(gwst.instance, MAKEINTRESOURCEW(IDD_DSGDLG_NOZZLE_TEST), nullptr,
                                  dsgdlgtest::quietDialogProc, 0);
        ASSERT_NE(dlg_, nullptr);
        // Both trackbars count in tenths: 1.0 to 10.0 for the boost opening, 0.5 to 5.0 for the
        // min opening.
        SendDlgItemMessageW(dlg_, 170, TBM_SETRANGE, TRUE, MAKELPARAM(10, 100));
        SendDlgItemMessageW(dlg_, 172, TBM_SETRANGE, TRUE, MAKELPARAM(5, 50));
        // The double has to be in place before the limits and ranges below are asked for, since
        // they come through the replaceable calls.
        dsgdlgtest::useNozzleDouble();
        dsgdlg_nozzle = dsgdlg_nozzletype{};
        // Must follow the reset in the line above, which clears the pointer.
        dsgdlg_nozzle.state = &state_;
        state_.layout.inr = 1;
        state_.layout.inc = 2;
        dsgdlgtest::useNozzleBeamCode('B');
        dsgdlg_nozzle.param_s = 2;
        dsgdlg_nozzle.param_p = 3;
        dsgdlg_nozzle.param_d = 4;
        // The order matters: the last code, D, is the nozzle that bounds the min airflow in the
        // search checks.
        const char normal[] = "ABCD";
        for (int i = 0; i < 4; ++i)
            dsgdlg_nozzle.normal_nozzles.codes[i][0] = normal[i];
        dsgdlg_nozzle.normal_nozzles.count = 4;
        dsgdlg_nozzle_calls.limits(&dsgdlg_nozzle.boost_low, &dsgdlg_nozzle.boost_high, &dsgdlg_nozzle.minpos_low,
                                   &dsgdlg_nozzle.minpos_high);
        dsgdlg_nozzle.wuk_min = 3.0f;
        // Nozzle B, boost K over 2,400 mm: 9 ... 29 and 0 ... 10 l/s per device.
        dsgdlg_nozzle_ranges(2400, 2400);
        dsgdlg_status_ok(dlg_, &state_);
    }
    // dsgdlg_nozzle outlives the test while state_ belongs to the fixture, so it is cleared here
    // and keeps no pointer to a destroyed object. The real calls come back first, then the base
    // tears down its part.
    void TearDown() override
    {
        dsgdlg_beam_calls_reset();
        dsgdlg_nozzle_calls_reset();
        dsgdlg_nozzle = dsgdlg_nozzletype{};
        DialogTest::TearDown();
    }
    dsg_valuestype& v() { return state_.values; }
    std::wstring status() const { return text(DSGDLG_STATUS_ID); }
    LRESULT trackbar(int id) const { return SendDlgItemMessageW(dlg_, id, TBM_GETPOS, 0, 0); }
    // Fills the four fields the design checks read, boost opening, min opening, normal airflow and
    // pressure, so that no text from an earlier case is left in them.
    void fields(const wchar_t* boost, const wchar_t* opening, const wchar_t* normal, const wchar_t* pressure)
    {
        type(176, boost);
        type(177, opening);
        type(101, normal);
        type(178, pressure);
    }
};

} // namespace

// The checks return 0, or the id of the field they refuse. Which of airflow and pressure is read
// depends on mode1: the tests put text that is no number in the unused one to show that it is
// ignored.
TEST_F(DsgDlgNozzleChecks, DesignChecksTakeSettingOpeningAndTheModesInput)
{
    ASSERT_DOUBLE_EQ(dsgdlg_nozzle.normal_min, 9.0);
    ASSERT_DOUBLE_EQ(dsgdlg_nozzle.normal_max, 29.0);
    v().mode1 = 0;
    // 58 is the highest total allowed, 2 devices x 29 l/s, so the upper limit itself is accepted.
    fields(L"4.3", L"2.5", L"58", L"-");
    ASSERT_EQ(dsgdlg_nozzle_design_checks(dlg_), 0);
    // The opening is not stored as typed but converted to a setting over the scale of 1 to 10. The
    // trackbar, in contrast, follows the typed number, 4.3 as 43.
    EXPECT_FLOAT_EQ(v().zunt_setting, qpbe_zunt_pelmo_boost_to_wuk_adj(1.0f, 10.0f, 4.3f));
    EXPECT_EQ(trackbar(170), 43);
    EXPECT_FLOAT_EQ(v().second_position, 2.5f);
    EXPECT_EQ(trackbar(172), 25);
    EXPECT_FLOAT_EQ(v().qv1, 58.0f);

    v().mode1 = 8;
    fields(L"4.3", L"2.5", L"text", L"150");
    ASSERT_EQ(dsgdlg_nozzle_design_checks(dlg_), 0);
    EXPECT_FLOAT_EQ(v().oppressure1, 150.0f);
}

TEST_F(DsgDlgNozzleChecks, DesignChecksRefuseAsATable)
{
    struct Case {
        int mode;
        const wchar_t *boost, *opening, *normal, *pressure;
        // The id of the refused field, which is also the return value.
        int refused;
        const wchar_t* status;   // the beginning of the status text
    };
    // The numbers lie just outside their limits: 10.1 over 10.0, 0.4 under 0.5, and 59 and 17
    // outside 2 x 29 = 58 and 2 x 9 = 18.
    const Case cases[] = {
        {0, L"10.1", L"2.5", L"40", L"", 176, L"Aq opening:"},
        {0, L"x", L"2.5", L"40", L"", 176, L"Aq opening:"},
        {0, L"4", L"0.4", L"40", L"", 177, L"Min opening:"},
        {0, L"4", L"2", L"59", L"", 101, L"#Normal airflow range for devices:"},
        {0, L"4", L"2", L"17", L"", 101, L"#Normal airflow range for devices:"},
        {8, L"4", L"2", L"", L"0.5", 178, L"Static pressure:"},
        {8, L"4", L"2", L"", L"pa", 178, L"Static pressure:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.boost) + L"/" + c.opening + L"/" + c.normal + L"/" +
                                            c.pressure));
        // The status and the two values are set afresh for each case, so neither an old error nor
        // an old 0 can make the checks below pass.
        dsgdlg_status_ok(dlg_, &state_);
        v().mode1 = static_cast<uint8_t>(c.mode);
        v().qv1 = 40.0f;
        v().oppressure1 = 100.0f;
        fields(c.boost, c.opening, c.normal, c.pressure);
        EXPECT_EQ(dsgdlg_nozzle_design_checks(dlg_), c.refused);
        // rfind with position 0 matches only at the start, so this compares the label and leaves
        // the range after it open.
        EXPECT_EQ(status().rfind(c.status, 0), 0u) << testing::PrintToString(status());
        EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
        if (c.refused == 101) {
            EXPECT_FLOAT_EQ(v().qv1, 0.0f);
        }
        if (c.refused == 178) {
            EXPECT_FLOAT_EQ(v().oppressure1, 0.0f);
        }
    }
}

// A row total worked out from a pressure is held to the range as the
// airflow field and the range's message show both: 18 ... 58 l/s for the
// two devices, whole litres.
TEST_F(DsgDlgNozzleChecks, TotalsAreHeldToTheRangeAsShown)
{
    struct Case {
        float total;
        int refused;
    };
    // The total is rounded before it is compared: 17.6 counts as 18 and 58.4 as 58, both allowed,
    // while 17.4 becomes 17 and 58.6 becomes 59, both refused.
    const Case cases[] = {{17.6f, 0}, {18.0f, 0}, {58.4f, 0}, {17.4f, 101}, {58.6f, 101}, {-1.0f, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        dsgdlg_status_ok(dlg_, &state_);
        // The limits go in per device and the total for the row, so the check itself multiplies by
        // the two devices.
        EXPECT_EQ(dsgdlg_nozzle_check_total(dlg_, c.total, dsgdlg_nozzle.normal_min, dsgdlg_nozzle.normal_max, 23844,
                                            "#Normal airflow range for devices:", 101),
                  c.refused);
        EXPECT_EQ(color(DSGDLG_STATUS_ID) == DSGDLG_COLOR_ERROR, c.refused != 0);
    }
}

TEST_F(DsgDlgNozzleChecks, SearchChecksBoundTheMinAirflowByTheLastNozzleAtTheWidestOpening)
{
    // Last nozzle D at 64 Pa: sqrt(64 / 0.125) = 22.6 l/s per device, 23
    // whole, 46 for the row; the code is put back.
    const std::string code = dsg_st.code;
    // Pressure first, then the row's normal, boost and min airflow. 46 is exactly the bound, 2 x
    // 23.
    type(178, L"64");
    type(101, L"40");
    type(171, L"10");
    type(123, L"46");
    ASSERT_EQ(dsgdlg_nozzle_search_checks(dlg_), 0) << testing::PrintToString(status());
    EXPECT_EQ(std::string(dsg_st.code), code);
    EXPECT_FLOAT_EQ(dsgdlg_nozzle_largest_min_airflow(), 23.0f);
    EXPECT_FLOAT_EQ(v().qv_min, 46.0f);
    EXPECT_EQ(dsgdlg_nozzle.min_airflow_set, 1);
    EXPECT_FLOAT_EQ(v().qv1, 40.0f);
    EXPECT_FLOAT_EQ(v().qv2, 10.0f);
    // The sum of normal and boost airflow, 40 + 10.
    EXPECT_EQ(text(153), L"50");

    type(123, L"46.5");
    // The refusal returns 101, the normal airflow's field, though the number was typed into 123;
    // the message is what names the min airflow. The stored value is cleared.
    EXPECT_EQ(dsgdlg_nozzle_search_checks(dlg_), 101);
    EXPECT_EQ(status().rfind(L"#Min airflow range for devices:", 0), 0u);
    EXPECT_FLOAT_EQ(v().qv_min, 0.0f);

    type(123, L"0.4");
    // 0.4 is no error but counts as no min airflow given, so the flag set by the 46 above goes
    // back to 0.
    ASSERT_EQ(dsgdlg_nozzle_search_checks(dlg_), 0);
    EXPECT_EQ(dsgdlg_nozzle.min_airflow_set, 0);

    // Without the last nozzle's flow data the bound is 9999.9 per device.
    dsgdlgtest::g_nozzle.loadFailures = {'D'};
    EXPECT_FLOAT_EQ(dsgdlg_nozzle_largest_min_airflow(), 9999.9f);

    // One over the boost range of 2 x 10 = 20 l/s. This refusal returns 101 as well.
    type(171, L"21");
    EXPECT_EQ(dsgdlg_nozzle_search_checks(dlg_), 101);
    EXPECT_EQ(status().rfind(L"#Boost airflow range for devices:", 0), 0u);
    EXPECT_FLOAT_EQ(v().qv2, 0.0f);

    // The boost field still holds the 21 refused above, so getting 178 shows that the pressure is
    // checked before the airflows.
    type(178, L"0");
    EXPECT_EQ(dsgdlg_nozzle_search_checks(dlg_), 178);
    EXPECT_FLOAT_EQ(v().oppressure1, 0.0f);
}

TEST_F(DsgDlgNozzleChecks, WaterSwitchConvertsWithTheCapacityAndCountsOnlyRealFailuresAsZero)
{
    dsgdlg_beam_calls.capacity = nozzleCapacity;
    // These limits are per device; for the row of two they allow 0.04 to 0.2 kg/s.
    dsgdlg_nozzle.water_min = 0.02f;
    dsgdlg_nozzle.water_max = 0.1f;
    v().airflow_case = 1;
    // A row whose air near the ceiling is warmer than the room: the results
    // take the room temperature at the device, and so does the conversion.
    state_.room.rts = 24.0f;
    state_.room.rds = 1.5f;
    struct Case {
        int16_t code;
        bool shown;
    };
    // -3 and -4 are the limits of the range and keep their values.
    const Case cases[] = {{0, true}, {-3, true}, {-4, true}, {-1, false}, {-2, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g_capacity = NozzleCapacity{};
        g_capacity.code = c.code;

        // To the mass flow: from the outlet temperature, n x per device.
        v().massflow_given = 1;
        type(107, L"17.5");
        dsgdlg_nozzle_water_mode_switch(dlg_);
        // massflow_given already holds the new mode when the switch runs. The capacity has to be
        // asked with the opposite one, because the value known so far is the outlet temperature.
        EXPECT_EQ(g_capacity.askedMassflowGiven, 0);
        EXPECT_FLOAT_EQ(g_capacity.askedOutlet, 17.5f);
        EXPECT_DOUBLE_EQ(g_capacity.askedRoom, 24.0);
        EXPECT_DOUBLE_EQ(g_capacity.askedDevice, 24.0) << "the room temperature at the device";
        // The capacity's 0.045 is per device and the field shows the row, so 0.09 is expected; a
        // real failure shows 0.
        EXPECT_NEAR(std::wcstod(text(105).c_str(), nullptr), c.shown ? 2 * 0.045 : 0.0, 1e-3);

        // To the outlet temperature: 0.05 kg/s per device lies nearer the
        // minimum, so in cooling 16.23 goes down to 16.2.
        v().massflow_given = 0;
        type(105, L"0.1");
        dsgdlg_nozzle_water_mode_switch(dlg_);
        EXPECT_EQ(g_capacity.askedMassflowGiven, 1);
        // The mass flow is handed over as the row's total, 0.1, not as the 0.05 per device.
        EXPECT_FLOAT_EQ(g_capacity.askedMassflow, 0.1f);
        EXPECT_NEAR(std::wcstod(text(107).c_str(), nullptr), c.shown ? 16.2 : 0.0, 1e-4);
    }
    // A mass flow outside n times the limits is not converted.
    g_capacity = NozzleCapacity{};
    // 0.25 is over 2 x 0.1. The mode is still the one the loop left, 0, so this is again a switch
    // to the outlet temperature, and it ends before the capacity is asked.
    type(105, L"0.25");
    dsgdlg_nozzle_water_mode_switch(dlg_);
    EXPECT_EQ(g_capacity.askedMassflowGiven, -1);
    EXPECT_NEAR(std::wcstod(text(107).c_str(), nullptr), 0.0, 1e-6);
}

namespace {

// Holds the airflow and pressure the sound was last asked with, and the result the next call is to
// return.
struct NozzleSound {
    float airflow = 0.0f, dp = 0.0f;
    int result = 0;
};
NozzleSound g_sound;

// LpA 20 + 10 log10 q, NR and NC 5 below and above it.
int nozzleSound(float airflow, float dp, float* lpa, float* nr, float* nc)
{
    g_sound.airflow = airflow;
    g_sound.dp = dp;
    *lpa = static_cast<float>(20.0 + 10.0 * std::log10(airflow));
    *nr = *lpa - 5.0f;
    *nc = *lpa + 5.0f;
    // The levels are filled in even when this reports a failure, so a "?" in the field can only
    // come from the caller looking at the result.
    return g_sound.result;
}

} // namespace

TEST_F(DsgDlgNozzleChecks, PositionsChooseWukAndTheAirflowsForPressureAndSound)
{
    dsgdlg_beam_calls.sound = nozzleSound;
    // Totals of the row; per device they are 5, 20 and 10 l/s.
    v().qv_min = 10.0f;
    v().qv1 = 40.0f;
    v().qv2 = 20.0f;
    v().zunt_setting = 6.0f;
    v().oppressure1 = 95.0f;
    struct Case {
        int16_t position;
        float wuk, pressureAirflow, soundAirflow;
        const wchar_t *chamber1, *chamber2;
    };
    // At the normal position the boost opening is at its lowest, 1.0, and converted to a setting
    // like any other opening. The min position uses wuk_min and the boost position the stored
    // setting, 6.
    const float normalWuk = qpbe_zunt_pelmo_boost_to_wuk_adj(1.0f, 10.0f, 1.0f);
    // 2 devices; chamber pressures 3 Pa per l/s of the min, normal and
    // boost airflow per device.
    const Case cases[] = {{0, 3.0f, 5.0f, 5.0f, L"15", L"-"},
                          {1, normalWuk, 20.0f, 20.0f, L"60", L"-"},
                          {2, 6.0f, 20.0f, 30.0f, L"60", L"30"}};
    // At the boost position the two airflows differ: the pressure is worked out with the normal 20
    // l/s, the sound with normal and boost together, 20 + 10 = 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        v().airflow_case = c.position;
        ASSERT_EQ(dsgdlg_nozzle_pressure_sound(dlg_), 0);
        // The double keeps a record of its calls across the passes, so the last entry is the one
        // this pass made.
        const dsgdlgtest::NozzleCall load = dsgdlgtest::nozzleCalls("load").back();
        EXPECT_FLOAT_EQ(load.wuk, c.wuk);
        EXPECT_EQ(load.mode, 0);
        EXPECT_FLOAT_EQ(dsgdlgtest::nozzleCalls("dptotmin").back().input, c.pressureAirflow);
        EXPECT_FLOAT_EQ(g_sound.airflow, c.soundAirflow);
        // Nozzle B: 1.25 x 0.5 x q^2.
        const float dp = 0.625f * c.pressureAirflow * c.pressureAirflow;
        // 15.6 Pa for 5 l/s and 250 Pa for 20 l/s. The same pressure goes to the sound and is
        // stored as oppressure2.
        EXPECT_FLOAT_EQ(g_sound.dp, dp);
        EXPECT_FLOAT_EQ(v().oppressure2, dp);
        EXPECT_EQ(text(179), c.chamber1);
        EXPECT_EQ(text(180), c.chamber2);
        EXPECT_EQ(text(183), L"95");
        // The field shows whole decibels, so it may be up to half a one off.
        EXPECT_NEAR(std::wcstod(text(165).c_str(), nullptr), 20.0 + 10.0 * std::log10(c.soundAirflow), 0.51);
    }
    // Read after the last pass, at position 2: the 15 from the first pass is still there, so the
    // other positions leave other1 alone.
    EXPECT_FLOAT_EQ(v().other1, 15.0f);
    EXPECT_FLOAT_EQ(v().chamber1, 60.0f);
    EXPECT_FLOAT_EQ(v().chamber2, 30.0f);
}

TEST_F(DsgDlgNozzleChecks, FailedChamberPressuresShowDashesAndClearTheValues)
{
    dsgdlg_beam_calls.sound = nozzleSound;
    dsgdlgtest::g_nozzle.chamberFails = true;
    v().qv_min = 10.0f;
    v().qv1 = 40.0f;
    v().qv2 = 20.0f;
    // Values other than 0, so that the zeros below prove the clearing. They are set once only; the
    // second pass shows that the values stay cleared.
    v().other1 = v().chamber1 = v().chamber2 = 5.0f;
    for (int16_t position : {0, 2}) {
        SCOPED_TRACE(position);
        v().airflow_case = position;
        ASSERT_EQ(dsgdlg_nozzle_pressure_sound(dlg_), 0) << "the sound does not need the chamber pressures";
        EXPECT_EQ(text(179), L"-");
        EXPECT_EQ(text(180), L"-");
        EXPECT_FLOAT_EQ(v().other1, 0.0f);
        EXPECT_FLOAT_EQ(v().chamber1, 0.0f);
        EXPECT_FLOAT_EQ(v().chamber2, 0.0f);
    }
}

TEST_F(DsgDlgNozzleChecks, UsUnitsShowNrAndNcAndAFailedPointAQuestionMark)
{
    dsgdlg_beam_calls.sound = nozzleSound;
    v().qv1 = 40.0f;
    v().airflow_case = 1;
    // In this unit system the field shows NR and NC with a slash between them in place of LpA. At
    // 20 l/s per device LpA is 33.0, so about 28 and 38 are expected.
    setUnitSystem(4);
    ASSERT_EQ(dsgdlg_nozzle_pressure_sound(dlg_), 0);
    const double lpa = 20.0 + 10.0 * std::log10(20.0);
    const std::wstring pair = text(165);
    ASSERT_NE(pair.find(L'/'), std::wstring::npos) << testing::PrintToString(pair);
    EXPECT_NEAR(std::wcstod(pair.c_str(), nullptr), lpa - 5.0, 0.51);
    EXPECT_NEAR(std::wcstod(pair.c_str() + pair.find(L'/') + 1, nullptr), lpa + 5.0, 0.51);

    // Back to a single level. Each of the two failures, first the pressure and then the sound, has
    // to return -1 and show "?"; the good call between them shows that the mark does not stay.
    setUnitSystem(3);
    dsgdlgtest::g_nozzle.dptotminFails = true;
    EXPECT_EQ(dsgdlg_nozzle_pressure_sound(dlg_), -1);
    EXPECT_EQ(text(165), L"?");
    dsgdlgtest::g_nozzle.dptotminFails = false;
    ASSERT_EQ(dsgdlg_nozzle_pressure_sound(dlg_), 0);
    ASSERT_NE(text(165), L"?");
    g_sound.result = -1;
    EXPECT_EQ(dsgdlg_nozzle_pressure_sound(dlg_), -1);
    EXPECT_EQ(text(165), L"?");
    // g_sound is global, and its -1 would otherwise make the sound fail in tests that run later.
    g_sound = NozzleSound{};

    // A row without devices is refused, since the airflow per device would mean a division by
    // zero.
    state_.layout.inc = 0;
    EXPECT_EQ(dsgdlg_nozzle_pressure_sound(dlg_), -1);
}
