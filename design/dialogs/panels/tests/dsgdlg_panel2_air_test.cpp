/*
 * Checks how one side of the panel dialog turns its given airflow, total pressure or static
 * pressure into the other values, and how front and back slots share a maximum. The flow functions
 * are replaced through dsgdlg_panel2_calls by simple formulas that share g_air: airLoad records
 * the mode, and airPoint then solves for the value that mode leaves open. The tests set the design
 * values, run a side and compare its result code, the values written back and the status text. The
 * fixture resets g_air and the side record before each test, so no mode or failure carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/panels/dsgdlg_panel2_air.h"
#include "dsg_test_packed.h"
#include "dsgdlg_dialog_fixture.h"
#include "entry/dsg_state.h"

namespace {

using dsgdlgtest::copied;

// Flow data of both sides: dp = k q^2 per device, the static pressure 0.8 of
// it; the mode of the last load decides what the point is given.
struct AirCore {
    // Gives round numbers: 25 l/s per device is 0.04 * 625 = 25 Pa total and 20 Pa static.
    double k = 0.04;
    float lowest = 10.0f, highest = 50.0f;
    int16_t mode = 0;
    // What airLoad returns; a test sets it to -1 to make the load fail.
    int loadResult = 0;
    int loads = 0;
};
AirCore g_air;

void airRange(int, float* lowest, float* highest)
{
    *lowest = g_air.lowest;
    *highest = g_air.highest;
}
int airLoad(int, int16_t mode, float, float)
{
    g_air.mode = mode;
    ++g_air.loads;
    return g_air.loadResult;
}
// First finds the airflow from the pressure given, if the mode gives one, then computes both
// pressures from that airflow, so the three values agree on return. 20 Pa static is 20 / 0.8 /
// 0.04 = 625, so 25 l/s.
int airPoint(float* airflow, float* dp, float* pst)
{
    if (g_air.mode == DSGDLG_PANEL2_MODE_PRESSURE)
        *airflow = static_cast<float>(std::sqrt(*dp / g_air.k));
    else if (g_air.mode == DSGDLG_PANEL2_MODE_STATIC)
        *airflow = static_cast<float>(std::sqrt(*pst / 0.8 / g_air.k));
    *dp = static_cast<float>(g_air.k * *airflow * *airflow);
    *pst = 0.8f * *dp;
    return 0;
}

int airSound(float airflow, float, float* lpa)
{
    *lpa = airflow;
    return 0;
}

// Runs a side directly on the base fixture's dialog and state, with the flow functions replaced
// for the length of one test.
class DsgDlgPanel2Air : public dsgdlgtest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        g_air = AirCore{};
        dsgdlg_panel2_calls = {airRange, airLoad, airPoint, airSound};
        // Clearing also sets both static pressures to 0; the state pointer has to be set again
        // after it.
        dsgdlg_panel2_sides = dsgdlg_panel2sidestype{};
        dsgdlg_panel2_sides.state = &state_;
        // With 10 to 50 l/s per device the supply side covers 40 to 200 l/s and the exhaust side
        // 20 to 100 l/s.
        state_.layout.nsupply = 4;
        state_.layout.nexhaust = 2;
        state_.values.outer_pos = state_.values.outer_pos2 = -999.0f;
        state_.values.inner_pos = state_.values.inner_pos2 = -999.0f;
    }
    void TearDown() override
    {
        // Puts the real flow functions back, so that later tests do not run on the formulas above.
        dsgdlg_panel2_calls_reset();
        DialogTest::TearDown();
    }
    int side(int which, int report = 2) { return dsgdlg_panel2_side_air(dlg_, which, report); }
};

} // namespace

TEST_F(DsgDlgPanel2Air, TheSlotSplitKeepsTheMaximum)
{
    // The back gets the maximum less the front, and count is the number of places that have slots:
    // 3 of 5 leaves 2 and counts 2, 5 of 5 leaves 0 and counts 1.
    const struct {
        int front, maximum, back, count;
    } cases[] = {{3, 5, 2, 2}, {5, 5, 0, 1}, {0, 5, 5, 1}, {1, 2, 1, 2}};
    for (const auto& c : cases) {
        // No row expects -1, so a back count that was not written fails the test.
        int back = -1;
        EXPECT_EQ(dsgdlg_panel2_slot_split(c.front, c.maximum, &back), c.count) << c.front;
        EXPECT_EQ(back, c.back) << c.front;
    }
    state_.values.split_total = 5;
    EXPECT_EQ(dsgdlg_panel2_take_slots(&state_, 3, 0), 2);
    EXPECT_EQ(copied(state_.values.split_first), 3);
    EXPECT_EQ(copied(state_.values.split_second), 2);
    EXPECT_EQ(state_.search_check, 2);
    // The last argument names the place the number is for: with 1 the back takes all 5 and the
    // front drops to 0.
    EXPECT_EQ(dsgdlg_panel2_take_slots(&state_, 5, 1), 1);
    EXPECT_EQ(copied(state_.values.split_first), 0);
    EXPECT_EQ(copied(state_.values.split_second), 5);
    EXPECT_EQ(state_.search_check, 1);
    EXPECT_EQ(dsg_st.searchcode_state, 1);
}

TEST_F(DsgDlgPanel2Air, AnAirflowOutsideTheDevicesRangeIsRefused)
{
    // Four supply panels of 10 ... 50 l/s: 40 ... 200 l/s, with 0.1 % slack.
    const struct {
        // The slack moves the limits to 39.96 and 200.2 l/s, and the rows lie on both sides of
        // each. The accepted 100 l/s stands last because the pressure checks after the loop read
        // what it left behind.
        float airflow;
        int result;
    } cases[] = {{200.1f, 0}, {200.3f, 101}, {39.97f, 0}, {39.9f, 101}, {100.0f, 0}};
    for (const auto& c : cases) {
        state_.values.mode1 = DSGDLG_PANEL2_MODE_AIRFLOW;
        state_.values.qv1 = c.airflow;
        // Resets the status, so that a text found afterwards comes from this row.
        dsgdlg_status_ok(dlg_, &state_);
        EXPECT_EQ(side(DSGDLG_PANEL2_SUPPLY), c.result) << c.airflow;
        if (c.result != 0) {
            EXPECT_EQ(text(DSGDLG_STATUS_ID), L"#Supply airflow range for devices: 40 ... 200 l/s") << c.airflow;
        }
    }
    // 25 l/s per device: 25 Pa total, 20 Pa static.
    EXPECT_NEAR(copied(state_.values.oppressure1), 25.0f, 1e-3f);
    EXPECT_NEAR(dsgdlg_panel2_sides.static_dp[0], 20.0f, 1e-3f);
    // Silent without the report value.
    state_.values.qv2 = 500.0f;
    // 500 l/s is far above the 100 l/s of two exhaust panels; the field is still returned, but the
    // status must keep its text.
    dsgdlg_status_ok(dlg_, &state_);
    EXPECT_EQ(side(DSGDLG_PANEL2_EXHAUST, 0), 101);
    EXPECT_EQ(text(DSGDLG_STATUS_ID), L"*OK*");
}

TEST_F(DsgDlgPanel2Air, AGivenPressureGivesTheAirflowWithinTheSidesRange)
{
    // Per device: 4 Pa at 10 l/s, 100 Pa at 50 l/s.
    const struct {
        // Two exhaust panels double the device airflow: 25 Pa is 25 l/s each and 50 l/s in all.
        // 3.5 Pa would be about 9.4 l/s and 101.5 Pa about 50.4 l/s per device, both outside the
        // range even with the slack.
        float dp;
        int result;
        float airflow;
    } cases[] = {{25.0f, 0, 50.0f}, {4.0f, 0, 20.0f}, {3.5f, DSGDLG_PANEL2_RANGE_ERROR, 0.0f},
                 {100.0f, 0, 100.0f}, {101.5f, DSGDLG_PANEL2_RANGE_ERROR, 0.0f}};
    for (const auto& c : cases) {
        state_.values.mode2 = DSGDLG_PANEL2_MODE_PRESSURE;
        state_.values.oppressure2 = c.dp;
        dsgdlg_status_ok(dlg_, &state_);
        EXPECT_EQ(side(DSGDLG_PANEL2_EXHAUST), c.result) << c.dp;
        // The airflow column is compared for accepted rows only.
        if (c.result == 0) {
            EXPECT_NEAR(copied(state_.values.qv2), c.airflow, 1e-2f) << c.dp;
        } else {
            EXPECT_EQ(text(DSGDLG_STATUS_ID), L"#Exhaust air flow out of range in given pressure") << c.dp;
        }
    }
}

TEST_F(DsgDlgPanel2Air, ASideWithoutDevicesTakesOnlyNoPressure)
{
    state_.layout.nexhaust = 0;
    const struct {
        // Up to 0.05 Pa counts as no pressure; 0.06 Pa is refused.
        float dp;
        int result;
    } cases[] = {{0.0f, 0}, {0.05f, 0}, {0.06f, DSGDLG_PANEL2_RANGE_ERROR}};
    for (const auto& c : cases) {
        state_.values.mode2 = DSGDLG_PANEL2_MODE_PRESSURE;
        state_.values.oppressure2 = c.dp;
        // Starts above zero to show that the airflow is cleared, also in the row that is refused.
        state_.values.qv2 = 30.0f;
        dsgdlg_status_ok(dlg_, &state_);
        EXPECT_EQ(side(DSGDLG_PANEL2_EXHAUST), c.result) << c.dp;
        EXPECT_EQ(copied(state_.values.qv2), 0.0f) << c.dp;
        EXPECT_EQ(text(DSGDLG_STATUS_ID) != L"*OK*", c.result != 0) << c.dp;
    }
}

TEST_F(DsgDlgPanel2Air, AGivenStaticPressureGivesTheAirflowAndTheTotal)
{
    state_.values.mode1 = DSGDLG_PANEL2_MODE_STATIC;
    // 20 Pa static is 25 Pa total and 25 l/s per device, so 100 l/s for the four supply panels.
    dsgdlg_panel2_sides.static_dp[0] = 20.0f;
    EXPECT_EQ(side(DSGDLG_PANEL2_SUPPLY), 0);
    EXPECT_NEAR(copied(state_.values.qv1), 100.0f, 1e-2f);
    EXPECT_NEAR(copied(state_.values.oppressure1), 25.0f, 1e-3f);
    EXPECT_EQ(text(DSGDLG_AIRFLOW_ID), L"100");
    // Static pressures run 3.2 ... 80 Pa over the devices' range.
    dsgdlg_panel2_sides.static_dp[0] = 81.5f;
    // 81.5 Pa static needs about 50.5 l/s per device, beyond the 50 l/s limit and its slack.
    EXPECT_EQ(side(DSGDLG_PANEL2_SUPPLY), DSGDLG_PANEL2_RANGE_ERROR);
    // A failed load comes back as -1, whatever the pressure.
    g_air.loadResult = -1;
    EXPECT_EQ(side(DSGDLG_PANEL2_SUPPLY), -1);
}
