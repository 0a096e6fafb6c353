/*
 * Tests the mixing diffuser dialogs end to end: each test prepares the global dialog state, queues
 * scripts on a DialogDriver, opens the dialog and then checks what was shown and stored. Several
 * design core calls are replaced by fakes that answer from the shared g_mix, so a test steers the
 * core by changing g_mix before opening. Scripts must be queued before the window they serve
 * opens, and each has to close its dialog, by OK or Cancel, for the open call to return. Expected
 * powers, airflows and temperatures are worked out here from an independent air density formula.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/diffusers/dsgdlg_mixing.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_small.h"
#include "dialogs/tests/dsg_test_packed.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "dialogs/diffusers/tests/dsgdlg_mix_fixture.h"
#include "entry/dsg_state.h"
#include "units/qa_units.h"
#include "location/locwnd.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

// Answers of the design core, set by each test.
struct MixCore {
    // The default airflow range brackets the 100 l/s that the fixture sets, so a test has to
    // narrow or remove it to get a refusal.
    float lowest = 10.0f, highest = 250.0f;
    int loadResult = 0;
    float dp = 21.0f, lpa = 27.0f;
    int rangeResult = 0;
    // Loads and loadedAdjust are written by the fake, not by the tests; they show whether flow
    // data was asked for and with which adjustment.
    int loads = 0;
    float loadedAdjust = 0.0f;
};
MixCore g_mix;

// Records the call before returning the result, so a load that is told to fail is counted too and
// its adjustment can still be checked.
int mixLoad(int16_t, float adjust1, float, const dsg_userlimitstype*)
{
    ++g_mix.loads;
    g_mix.loadedAdjust = adjust1;
    return g_mix.loadResult;
}
// The static pressure is kept 5 below the total, 16 against 21 by default, so a dialog that showed
// the wrong one of the two would fail the check for "21".
int mixPoint(float*, float* total, float* statik)
{
    *total = g_mix.dp;
    *statik = g_mix.dp - 5.0f;
    return 0;
}
int mixSound(float, float, float* lpa)
{
    *lpa = g_mix.lpa;
    return 0;
}
int mixRange(float, float)
{
    return g_mix.rangeResult;
}
// Equal, nearly zero limits stand for a product without an airflow range; the call itself still
// succeeds.
int mixAirflowRange(float* lowest, float* highest)
{
    *lowest = g_mix.lowest;
    *highest = g_mix.highest;
    return 0;
}
int mixRecalc(const dsg_valuestype*, const ombr_methoddatatype*)
{
    return 0;
}

// Dry air of the ISO 2533 standard atmosphere as an ideal gas.
double isoDensity(double altitude, double celsius)
{
    // The barometric formula gives pressure in Pa from metres: 101325 at sea level and about 95460
    // at 500 m. Dividing by the gas constant of dry air, 287.05 J/(kg K), and the absolute
    // temperature gives about 1.221 kg/m3 at 0 m and 16 °C.
    const double p = 101325.0 * std::pow(1.0 - 2.25577e-5 * altitude, 5.25588);
    return p / (287.05 * (celsius + 273.15));
}

// Shared set-up for the tests. The dialog works on the globals dsgdlg_state and dsg_st, so tests
// must not run side by side in one process, and whatever a test changes there has to be put back
// between tests.
class DsgDlgMixing : public ::testing::Test {
protected:
    void SetUp() override
    {
        mixtest::prepareDiffuserState(dsgdlg_state);
        // A fresh MixCore drops the failures, ranges and counters left by the test before.
        g_mix = MixCore{};
        // The table is filled by position: recalculation first, then three entries left null, then
        // the range check and the airflow range. A new member in the middle of the struct would
        // shift the fakes.
        dsgdlg_calls = {mixRecalc, nullptr, nullptr, nullptr, mixRange, mixAirflowRange};
        // The reset must come before the three assignments, which it would otherwise undo; entries
        // not replaced below keep what the reset gives them.
        dsgdlg_mix_calls_reset();
        dsgdlg_mix_calls.load = mixLoad;
        dsgdlg_mix_calls.point = mixPoint;
        dsgdlg_mix_calls.sound = mixSound;
        dsgdlg_statetype& s = dsgdlg_state;
        s.values.qv1 = 100.0f;
    }
    void TearDown() override
    {
        dsgdlg_calls_reset();
        dsgdlg_mix_calls_reset();
        dsgdlg_state_release(&dsgdlg_state);
        dsg_state_release(&dsg_st);
        // The unit system is global as well, so the test that switches to US units would otherwise
        // change the texts expected by later tests.
        unit_set_system("NORDIC");
    }
    // Returns 0 when the dialog is closed by OK and -1 when it is cancelled. The call comes back
    // only after the dialog has closed, so checks of stored values belong after it.
    static int open() { return dsgdlg_mixing_dlg_open(&dsgdlg_state, nullptr); }
    static dsgdlg_statetype& state() { return dsgdlg_state; }
    static int devices() { return layout_count_devices(&state().layout); }
    // Optimize with the choice of dialog 212 (162 airflow, 163 temperature).
    static void optimizeWith(DialogDriver& driver, int choice)
    {
        // Queue this after the script of the main dialog: scripts are used in the order the
        // dialogs appear, and dialog 212 opens only when the main script clicks Optimize.
        driver.then([choice](DialogDriver& d) {
            d.check(choice);
            d.ok();
        });
    }
};

} // namespace

TEST_F(DsgDlgMixing, SlotsChooseDialog205)
{
    // No slots gives the dialog with the adjustment and angle fields, five slots the one with the
    // two slot combos. Control 103 exists only in the first and 301 only in the second.
    for (int16_t total : {0, 5}) {
        state().values.split_total = total;
        state().values.split_first = total;
        DialogDriver driver;
        driver.then([total](DialogDriver& d) {
            EXPECT_EQ(d.exists(103), total == 0);
            EXPECT_EQ(d.exists(301), total != 0);
            if (total != 0) {
                // Five slots can be split with 0 to 5 on a side, hence six entries. As split_first
                // is 5, the front combo stands at index 5 and the back combo at 0.
                EXPECT_EQ(d.comboCount(301), 6);
                EXPECT_EQ(d.comboSelection(301), 5);
                EXPECT_EQ(d.comboSelection(302), 0);
                EXPECT_EQ(d.text(74), L"Slot front:");
            } else {
                EXPECT_EQ(d.text(103), L"50.0");
                // No blow angle: its field is disabled.
                EXPECT_FALSE(d.enabled(104));
                EXPECT_EQ(d.text(183), L"\u00b0");
            }
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

TEST_F(DsgDlgMixing, SlotSplitSetsTheOtherSideAndTheBlowingSides)
{
    state().values.split_total = 5;
    state().values.split_first = 5;
    // The combo index is the number of slots on that side and the other side gets the rest of the
    // five. Choosing 1 in combo 302 leaves 4 in front, and both sides blow, so sides is 2;
    // choosing 5 empties the front and sides is 1.
    const struct {
        int combo, index;
        int16_t front, back, sides;
    } cases[] = {{301, 3, 3, 2, 2}, {301, 5, 5, 0, 1}, {302, 5, 0, 5, 1}, {302, 1, 4, 1, 2}};
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        for (const auto& c : cases) {
            d.select(c.combo, c.index);
            EXPECT_EQ(copied(state().values.split_first), c.front) << c.combo << " " << c.index;
            EXPECT_EQ(copied(state().values.split_second), c.back);
            // Looks at the combo that was not touched, which has to follow the new split.
            EXPECT_EQ(d.comboSelection(c.combo == 301 ? 302 : 301), c.combo == 301 ? c.back : c.front);
            // The number of blowing sides is kept in two places, the dialog state and the search
            // code state, and both must change with the split.
            EXPECT_EQ(state().search_check, c.sides);
            EXPECT_EQ(dsg_st.searchcode_state, c.sides);
        }
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgMixing, AirPowerFollowsTheDensityOfTheStandardAtmosphere)
{
    // Dry room air, 100 l/s per device at 8 K below the room.
    state().room.rrs = 0.0f;
    // A load of a million watts is far above anything the devices deliver, which makes the total
    // power red at each altitude.
    state().room.rpc = 1.0e6f;
    for (float altitude : {0.0f, 500.0f, 2000.0f}) {
        state().layout.ias = altitude;
        // qv1 is the airflow of all devices together, so it is scaled by their number to get 100
        // l/s for each.
        state().values.qv1 = static_cast<float>(100 * devices());
        // Density at the 16 °C supply temperature times 0.1 m3/s, 1.005 kJ/(kg K) and 8 K, with
        // 1000 turning kW into W. At sea level that is 1.221 * 804, about 981 W per device.
        const double expected = isoDensity(altitude, 16.0) * 0.1 * 1.005 * 8.0 * 1000.0;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            // The margin of 0.6 W allows for a result shown in whole watts. The total gets the
            // margin once per device, as the device errors add up.
            EXPECT_NEAR(std::stod(d.text(163)), expected, 0.6) << altitude;
            EXPECT_NEAR(std::stod(d.text(158)), expected * devices(), 0.6 * devices());
            // The required power is above the total: red.
            EXPECT_EQ(d.color(158), RGB(255, 0, 0));
            EXPECT_EQ(d.text(164), L"21");
            EXPECT_EQ(d.text(165), L"27");
            d.ok();
        });
        EXPECT_EQ(open(), 0);
    }
    // The formula itself: 1.2 kg/m3 carries 964.8 W with 100 l/s and 8 K.
    EXPECT_NEAR(1.2 * 0.1 * 1.005 * 8.0 * 1000.0, 964.8, 1e-9);
    EXPECT_LT(isoDensity(500.0, 16.0), isoDensity(0.0, 16.0));
}

TEST_F(DsgDlgMixing, ATotalPowerThatCoversTheLoadIsBlack)
{
    // Ten watts is easily covered by the airflow set up, so the total is not marked as too low.
    state().room.rpc = 10.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.color(158), RGB(0, 0, 0));
        EXPECT_EQ(d.status(), L"*OK*");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgMixing, SupplyTemperatureSearchRoundsToHalfDegrees)
{
    // dT for the load at the row's airflow with the room air's density;
    // cooling rounds the supply temperature down, heating up.
    state().room.rrs = 0.0f;
    state().room.rrw = 0.0f;
    // The limits are wide enough for both searches, so the result depends on the rounding and not
    // on the range.
    state().supply_range[0] = 5.0f;
    state().supply_range[1] = 45.0f;
    // Case 0 is cooling and case 1 heating; each has its own room temperature and load below.
    for (int16_t opcase : {0, 1}) {
        dsg_st.opcase = opcase;
        const double room = opcase == 0 ? 24.0 : 21.0;
        const double load = opcase == 0 ? 1000.0 : 600.0;
        const double total = state().values.qv1;
        // Cooling with 100 l/s: air of 24 °C weighs 1.188 kg/m3, so 1000 W needs 8.38 K. Heating
        // 600 W at 21 °C needs 4.98 K.
        const double dt = load / (isoDensity(0.0, room) * total / 1000.0 * 1.005 * 1000.0);
        // Doubling, rounding to a whole number and halving gives steps of 0.5. Cooling goes from
        // 15.62 down to 15.5 and heating from 25.98 up to 26.0, in both cases away from the room
        // temperature, so the load stays covered.
        const double expected = opcase == 0 ? std::floor((room - dt) * 2.0) / 2.0 : std::ceil((room + dt) * 2.0) / 2.0;
        DialogDriver driver;
        driver.then([](DialogDriver& d) {
            d.click(DSGDLG_OPTIMIZE_ID);
            EXPECT_EQ(d.status(), L"*OK*");
            d.ok();
        });
        optimizeWith(driver, 163);
        // The pass before stored its own result here, so the start value is set again to keep the
        // passes independent.
        state().values.supply1 = 16.0f;
        EXPECT_EQ(open(), 0) << opcase;
        EXPECT_NEAR(copied(state().values.supply1), expected, 1e-4) << opcase;
        // Twice a half-degree value is a whole number, so the remainder must be exactly zero.
        EXPECT_EQ(std::fmod(copied(state().values.supply1) * 2.0f, 1.0f), 0.0f);
    }
}

TEST_F(DsgDlgMixing, ASupplyTemperatureOutsideTheRangeIsRefusedWithIt)
{
    // The load calls for air colder than 23 °C, which is now the lower limit. The start value sits
    // on that limit, so it is accepted itself and only the search fails.
    state().supply_range[0] = 23.0f;
    state().values.supply1 = 23.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.click(DSGDLG_OPTIMIZE_ID);
        const std::wstring status = d.status();
        // Searching backwards from position 0 can match only at the start of the text, which makes
        // this a prefix test. The numbers of the range are left unchecked.
        EXPECT_EQ(status.rfind(L"Optimal value not found, (", 0), 0u) << status;
        EXPECT_EQ(status.substr(status.size() - 3), L" C)");
        EXPECT_EQ(d.text(102), L"23.0");
        d.ok();
    });
    optimizeWith(driver, 163);
    EXPECT_EQ(open(), 0);
    // A refused search must leave the stored temperature as it was, even when the dialog is then
    // closed by OK.
    EXPECT_EQ(copied(state().values.supply1), 23.0f);
}

TEST_F(DsgDlgMixing, AirflowSearchRoundsUpPerDevice)
{
    state().room.rrs = 0.0f;
    const int n = devices();
    // Airflow in l/s for 1000 W at 8 K with air of the room temperature: 1000 / 8.04 / 1.188 is
    // about 104.7.
    const double total = 1000.0 / (8.0 * 1.005) / isoDensity(0.0, 24.0);
    // Rounding up is done per device, not on the total. With two devices 104.7 gives 52.35 each,
    // so 53, and the stored total becomes 106.
    const double perDevice = std::ceil(total / n);
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.click(DSGDLG_OPTIMIZE_ID);
        EXPECT_EQ(d.status(), L"*OK*");
        d.ok();
    });
    optimizeWith(driver, 162);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), static_cast<float>(std::floor(n * perDevice + 0.5)));
}

TEST_F(DsgDlgMixing, AFailedAirflowSearchKeepsTheAirflow)
{
    // The load needs more airflow than the devices allow.
    state().room.rpc = 1.0e6f;
    // At 8 K this load takes over 100000 l/s, while the fake core allows 250 at most.
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.click(DSGDLG_OPTIMIZE_ID);
        EXPECT_EQ(d.status(), L"Optimal value not found");
        EXPECT_EQ(d.color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR);
        EXPECT_EQ(d.text(101), L"100");
        d.ok();
    });
    optimizeWith(driver, 162);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 100.0f);
}

TEST_F(DsgDlgMixing, AProductWithoutAnAirflowRange)
{
    // Both limits lie below the 0.01 that the enable checks further down use as the border for
    // having a range.
    g_mix.lowest = g_mix.highest = 0.005f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        dsgdlgtest::expectNoAirflowRange(d);
        EXPECT_EQ(d.text(164), L"-");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 0.0f);
    // Without a range the airflow is stored as 0 and the flow data must not be asked for at all.
    EXPECT_EQ(g_mix.loads, 0);
}

TEST_F(DsgDlgMixing, FailedFlowDataShowQuestionMarksAndKeepThePowers)
{
    // Load and range check both fail at first. The second function passed to the helper makes
    // loading work again but leaves the range check failing, so the two failures can be told
    // apart.
    g_mix.loadResult = -1;
    g_mix.rangeResult = -1;
    dsgdlgtest::expectFailedPointSkipsTheRangeCheck(
        open,
        [] {
            g_mix = MixCore{};
            g_mix.rangeResult = -1;
        },
        [](DialogDriver& d) {
            // The powers come from airflow, density and temperature difference, not from the flow
            // data, so they stay visible when loading fails.
            EXPECT_NE(d.text(158), L"-");
            EXPECT_NE(d.text(163), L"-");
        });
    // A fresh MixCore holds 0 here, so 50 can come only from a load that was given the dialog's
    // adjustment.
    EXPECT_EQ(g_mix.loadedAdjust, 50.0f);
}

TEST_F(DsgDlgMixing, SoundIsLpaAlsoInUsUnits)
{
    unit_set_system("US");
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // The same 27 that the fake returns: the sound level must not be converted or replaced
        // along with the units.
        EXPECT_EQ(d.text(165), L"27");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(driver.seen().size(), 1u) << "no box before the dialog";
}

TEST_F(DsgDlgMixing, RefusedFieldsShowTheirRangeAndTakeTheFocus)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // Text that is no number is refused on OK. The dialog stays open, and the script goes on
        // in the same window.
        d.set(103, L"wide");
        d.ok();
        EXPECT_TRUE(d.open());
        EXPECT_EQ(d.status(), L"Adjustment: 20.0 ... 100.0");
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 103));
        d.set(103, L"60");
        // 30 °C is a valid number but above the upper limit of 24. Here the timer brings up the
        // refusal, without OK being pressed, and the power is shown as a dash.
        d.set(102, L"30");
        d.timer();
        EXPECT_EQ(d.status(), L"Supply air temperature: 12.0 ... 24.0 \u00b0C");
        EXPECT_EQ(d.text(158), L"-");
        d.set(102, L"17");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.outer_pos), 60.0f);
    EXPECT_EQ(copied(state().values.supply1), 17.0f);
}

TEST_F(DsgDlgMixing, InstallationRadiosSwitchTheCategory)
{
    // Categories come in pairs, 61 and 60 for the ceiling, 84 and 82 for the floor. Radio 342
    // picks the wall member and 341 the other one; a click never moves a product from one pair to
    // the other.
    const struct {
        int16_t category;
        int radio;
        int16_t after;
    } cases[] = {{61, 342, 60}, {60, 341, 61}, {84, 342, 82}, {82, 341, 84}};
    for (const auto& c : cases) {
        dsg_st.category = c.category;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.click(c.radio);
            EXPECT_EQ(dsg_st.category, c.after);
            EXPECT_TRUE(d.checked(c.radio));
            EXPECT_EQ(d.text(341), c.category > 80 ? L"Floor" : L"Ceiling");
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
    }
}

TEST_F(DsgDlgMixing, NoRequiredPowerDisablesOptimize)
{
    // Below the 0.1 W from which the Optimize button is expected to be enabled.
    state().room.rpc = 0.05f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_FALSE(d.enabled(DSGDLG_OPTIMIZE_ID));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgMixing, TheDispatcherOpensThePairForFirstGenerationDiffusers)
{
    // The dispatcher gets its own copies of values, layout and room, so the check at the end shows
    // that the result is written back to the caller's values.
    auto block = std::make_unique<ombr_methoddatatype>();
    block->room = state().room;
    dsg_valuestype values = state().values;
    dsg_layouttype layout = state().layout;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.exists(103));
        d.set(DSGDLG_AIRFLOW_ID, L"150");
        d.set(102, L"18");
        d.ok();
        // The dispatcher's supply range of a product without attributes.
        if (d.open()) {
            ADD_FAILURE() << "refused: " << std::string(d.status().begin(), d.status().end());
            d.cancel();
        }
    });
    dsgdlg_openers_reset();
    EXPECT_EQ(dsgdlg_open(&values, &layout, block.get()), 0);
    EXPECT_EQ(copied(values.qv1), 150.0f);
}

TEST_F(DsgDlgMixing, ARowMovedInThePreviewRecalculates)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        HWND preview = GetDlgItem(d.dlg(), DSGDLG_PREVIEW_ID);
        EXPECT_EQ(locwnd_get_data(preview), &state());
        // The marker can disappear only if the field is written again, so it proves a
        // recalculation even when the new power equals the old one.
        SetDlgItemTextW(d.dlg(), 163, L"stale");
        EXPECT_EQ(locwnd_row_moved(preview), 1);
        EXPECT_NE(d.text(163), L"stale");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // A null window is accepted and answered with 0, meaning that nothing was recalculated.
    EXPECT_EQ(locwnd_row_moved(nullptr), 0);
}

// The opening's enable rules of the pair, one product a row: the dialog by
// the slots (adjustment and angle, or the two slot combos), each setting
// field on only with a value, the installation radios on only with the
// product's wall choice and then checked by the category, the lowest
// velocity level for a floor device only, the airflow off without an
// airflow range and Optimize off without a required power.
TEST_F(DsgDlgMixing, OpeningEnableRulesByProduct)
{
    constexpr float unset = DSG_VALUES_UNSET;
    const struct {
        const char* name;
        int16_t slots;
        float adjust, angle;
        int16_t flags;      // the product's search-code flag word
        int16_t category;
        float lowest, highest, required;
        bool adjustOn, angleOn, radiosOn, ceiling, wall;
        int velocities;
        const wchar_t* first;   // label 341
    } rows[] = {
        {"adjustment, no angle, no wall choice", 0, 50.0f, unset, 0x04, 61, 10.0f, 250.0f, 1000.0f, true, false,
         false, false, false, 5, L"Ceiling"},
        {"angle, no adjustment, ceiling", 0, unset, 30.0f, 0x05, 61, 10.0f, 250.0f, 1000.0f, false, true, true, true,
         false, 5, L"Ceiling"},
        {"wall", 0, 50.0f, 30.0f, 0x0C, 60, 10.0f, 250.0f, 1000.0f, true, true, true, false, true, 5, L"Ceiling"},
        {"floor", 0, 50.0f, unset, 0x14, 84, 10.0f, 250.0f, 1000.0f, true, false, true, true, false, 6, L"Floor"},
        {"floor against the wall", 0, 50.0f, unset, 0x06, 82, 10.0f, 250.0f, 1000.0f, true, false, true, false, true,
         6, L"Floor"},
        {"floor without wall choice", 0, 50.0f, unset, 0, 84, 10.0f, 250.0f, 1000.0f, true, false, false, false,
         false, 6, L"Floor"},
        {"slots, wall choice", 5, 50.0f, unset, 0x05, 60, 10.0f, 250.0f, 1000.0f, false, false, true, false, true, 5,
         L"Ceiling"},
        {"no airflow range", 0, 50.0f, unset, 0, 61, 0.005f, 0.005f, 1000.0f, true, false, false, false, false, 5,
         L"Ceiling"},
        {"no required power", 0, 50.0f, unset, 0, 61, 10.0f, 250.0f, 0.05f, true, false, false, false, false, 5,
         L"Ceiling"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a newly prepared state, since the dialog of the row before may have
        // changed it. Only after this may the row's own values be set.
        mixtest::prepareDiffuserState(state());
        state().values.qv1 = 100.0f;
        state().values.split_total = r.slots;
        state().values.split_first = r.slots;
        state().values.outer_pos = r.adjust;
        state().values.inner_pos = r.angle;
        // The angle needs limits around the 30 degrees used by the rows.
        state().values.inner_min = 0.0f;
        state().values.inner_max = 45.0f;
        state().room.rpc = r.required;
        dsg_st.category = r.category;
        dsg_layoutinputs.sc_read = 1;
        dsg_layoutinputs.sc_flags = r.flags;
        g_mix.lowest = r.lowest;
        g_mix.highest = r.highest;
        DialogDriver driver;
        driver.then([&r](DialogDriver& d) {
            EXPECT_EQ(d.exists(103), r.slots == 0);
            EXPECT_EQ(d.exists(104), r.slots == 0);
            EXPECT_EQ(d.exists(301), r.slots != 0);
            EXPECT_EQ(d.exists(302), r.slots != 0);
            if (r.slots == 0) {
                EXPECT_EQ(d.enabled(103), r.adjustOn);
                EXPECT_EQ(d.enabled(104), r.angleOn);
                if (r.angleOn) {
                    EXPECT_EQ(d.text(104), L"30.0");
                }
            } else {
                // One entry more than there are slots, because a side may also have none.
                EXPECT_EQ(d.comboCount(301), r.slots + 1);
                EXPECT_EQ(d.comboCount(302), r.slots + 1);
            }
            EXPECT_EQ(d.enabled(341), r.radiosOn);
            EXPECT_EQ(d.enabled(342), r.radiosOn);
            // Without a wall choice neither radio is checked, even though the category alone would
            // point to one of them.
            EXPECT_EQ(d.checked(341), r.ceiling);
            EXPECT_EQ(d.checked(342), r.wall);
            EXPECT_EQ(d.text(341), r.first);
            EXPECT_EQ(d.comboCount(DSGDLG_VELOCITY_ID), r.velocities);
            EXPECT_EQ(d.enabled(DSGDLG_AIRFLOW_ID), r.highest > 0.01f);
            EXPECT_EQ(d.enabled(DSGDLG_OPTIMIZE_ID), r.required >= 0.1f);
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

// The commands of the pair, one a row, each from a dialog showing results
// with moved rows: whether it recalculates (the device power shown is
// written again), whether it clears the moved rows, and what it stores.
TEST_F(DsgDlgMixing, CommandsRecalculateAndClearTheMovedRows)
{
    dsg_roomdatatype& room = state().room;
    room.rhz = 1.8f;
    room.rdz = 0.5f;
    room.rrs = 50.0f;
    room.rrw = 40.0f;
    dsg_layoutinputs.sc_read = 1;
    dsg_layoutinputs.sc_flags = 0x05;
    // The next entry of a combo, as a user picks another one (or picks the
    // only one again).
    auto next = [](DialogDriver& d, int id) {
        // The assertion leaves only this lambda, not the test, but it also keeps an empty combo
        // from reaching the remainder below, which would divide by zero.
        const int count = d.comboCount(id);
        ASSERT_GE(count, 1) << id;
        // Wraps from the last entry to the first. A combo with one entry gets it selected again,
        // which still counts as a command.
        d.select(id, (d.comboSelection(id) + 1) % count);
    };
    const struct {
        const char* name;
        std::function<void(DialogDriver&)> command;
        bool recalculates, clearsRows;
        std::function<void(DialogDriver&)> after;
    } rows[] = {
        {"Update results", [](DialogDriver& d) { d.click(203); }, true, false, {}},
        {"location", [&](DialogDriver& d) { next(d, DSGDLG_PATTERN_ID); }, true, true, {}},
        {"columns", [&](DialogDriver& d) { next(d, DSGDLG_COLUMNS_ID); }, true, true,
         [](DialogDriver& d) {
             EXPECT_EQ(copied(state().layout.inc), d.comboSelection(DSGDLG_COLUMNS_ID) + 1);
         }},
        {"rows", [&](DialogDriver& d) { next(d, DSGDLG_ROWS_ID); }, true, true,
         [](DialogDriver& d) { EXPECT_EQ(copied(state().layout.inr), d.comboSelection(DSGDLG_ROWS_ID) + 1); }},
        {"room, a new width",
         [](DialogDriver& d) {
             // The script for the room dialog has to be queued before the click, because the click
             // does not return until that dialog is closed.
             d.then([](DialogDriver& room) {
                 room.set(102, L"6.0");
                 room.ok();
             });
             d.click(201);
         },
         true, true, [](DialogDriver&) { EXPECT_FLOAT_EQ(copied(state().room.rwi), 6.0f); }},
        // After every command the Optimize button follows the required power.
        {"room, no heat gain",
         [](DialogDriver& d) {
             d.then([](DialogDriver& room) {
                 room.set(112, L"0");
                 room.ok();
             });
             d.click(201);
         },
         true, false,
         [](DialogDriver& d) {
             EXPECT_FALSE(d.enabled(DSGDLG_OPTIMIZE_ID));
             // The state is not prepared again between rows, so the required power is put back
             // here; otherwise the rows that follow would run without one.
             state().room.rpc = 1000.0f;
         }},
        {"room, cancelled",
         [](DialogDriver& d) {
             d.then([](DialogDriver& room) {
                 room.set(102, L"6.0");
                 room.cancel();
             });
             d.click(201);
         },
         false, false,
         [](DialogDriver& d) {
             // Two scripts run means that the room dialog really opened; without this check an
             // ignored click would pass as a cancelled change.
             EXPECT_EQ(d.scriptsRun(), 2);
             EXPECT_FLOAT_EQ(copied(state().room.rwi), 5.0f);
         }},
        {"side view", [](DialogDriver& d) { d.click(332); }, false, false,
         [](DialogDriver& d) {
             EXPECT_EQ(copied(state().layout.ivp), 1);
             EXPECT_TRUE(d.checked(332));
             EXPECT_FALSE(d.checked(331));
         }},
        {"3-D view", [](DialogDriver& d) { d.click(331); }, false, false,
         [](DialogDriver& d) {
             EXPECT_EQ(copied(state().layout.ivp), 0);
             EXPECT_TRUE(d.checked(331));
         }},
        {"wall", [](DialogDriver& d) { d.click(342); }, false, true,
         [](DialogDriver& d) {
             EXPECT_EQ(dsg_st.category, 60);
             EXPECT_TRUE(d.checked(342));
             EXPECT_FALSE(d.checked(341));
         }},
        {"ceiling", [](DialogDriver& d) { d.click(341); }, false, true,
         [](DialogDriver& d) {
             EXPECT_EQ(dsg_st.category, 61);
             EXPECT_TRUE(d.checked(341));
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        dsg_st.category = 61;
        room.rwi = 5.0f;
        // Nonzero first entries stand for rows moved by the user; a command that clears them sets
        // both to 0.
        state().layout.ir[0] = 300;
        state().layout.ic[0] = 400;
        DialogDriver driver;
        driver.then([&r](DialogDriver& d) {
            EXPECT_EQ(d.status(), L"*OK*");
            // Written after the opening has shown its results, so only the command under test can
            // replace it.
            SetDlgItemTextW(d.dlg(), 163, L"stale");
            r.command(d);
            EXPECT_EQ(d.text(163) != L"stale", r.recalculates);
            EXPECT_EQ(copied(state().layout.ir[0]) == 0 && copied(state().layout.ic[0]) == 0, r.clearsRows);
            if (r.after)
                r.after(d);
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
        // Rows that open the room dialog run a second script, hence at least one and not exactly
        // one.
        EXPECT_GE(driver.scriptsRun(), 1);
    }
}

// Typing into a field clears the results at once; the edit timer's expiry
// recalculates them.
TEST_F(DsgDlgMixing, AnEditClearsTheResultsUntilTheTimer)
{
    for (int field : {static_cast<int>(DSGDLG_AIRFLOW_ID), 102, 103, static_cast<int>(DSGDLG_HEIGHT_ID)}) {
        DialogDriver driver;
        driver.then([field](DialogDriver& d) {
            // The same text is typed again, so the value stays valid. Results must clear on the
            // edit itself, not on a changed value, and the timer can then bring them back with
            // "*OK*".
            const std::wstring typed = d.text(field);
            d.set(field, typed.c_str());
            for (int id : {151, 152, 153, 155, 158, 160, 163, 164, 165})
                EXPECT_EQ(d.text(id), L"-") << field << " " << id;
            d.timer();
            EXPECT_EQ(d.status(), L"*OK*");
            EXPECT_NE(d.text(163), L"-") << field;
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
    }
}
