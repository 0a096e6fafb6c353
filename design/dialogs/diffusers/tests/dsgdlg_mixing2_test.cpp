/*
 * Drives the second mixing dialog and the slot dialog with scripts and checks fields, status
 * texts, layout, pictures and the state left behind. A script is queued on a DialogDriver before
 * the dialog opens and runs while the opening call waits, so each script must end by closing the
 * dialog. The calculations behind the dialog are replaced through its call tables by functions
 * that share one simple curve, g_curve, which a test adjusts before or during its script. The
 * fixture rebuilds state, curve and tables for each test; two tests put the real calculations back
 * and use the sample database.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "air/air_flowbuf.h"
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
#include "env/qa_appenv.h"
#include "readers/dsg_tdcache.h"
#include "tav_test_support.h"
#include "tavqtd_test_support.h"
#include "units/qa_units.h"
#include "window_image.h"
#include "layout_check.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

// A diffuser whose total pressure drop is k q^2 and whose static pressure
// is 5 Pa lower; the loaded calculation mode says which one is given.
struct Curve {
    // At 30 l/s per device, the airflow SetUp gives, this makes 0.054 * 900 = 48.6 Pa, shown as
    // 49.
    double k = 0.054;
    int mode = -1;
    // Returned by curveLoad; a nonzero value plays a failed loading of the flow data.
    int loadResult = 0;
    int overFilter = 0;
    // The airflow range per device in l/s that curveRange reports.
    float lowest = 10.0f, highest = 48.0f;
    int rangeResult = 0;
    // The product code of the latest range request, so a test can see whether the dialog asked
    // again after changing the code.
    std::string rangeCode;
    dsgdlg_necktype neck{};
};
// The call tables hold plain function pointers without a context argument, so the curve has to be
// global for the functions below to reach it.
Curve g_curve;

// Keeps the mode for curvePoint, which is not told it and so depends on this call coming first.
int curveLoad(int16_t mode, float, float, const dsg_userlimitstype*)
{
    g_curve.mode = mode;
    return g_curve.loadResult;
}
// Turns the given quantity into an airflow first and then computes both pressures from it, so the
// three always agree. In mode 7 a static pressure of 49 Pa means 54 Pa in total and sqrt(54 /
// 0.054) = 31.6 l/s. In modes other than 4 and 7 the airflow itself is the given value.
int curvePoint(float* q, float* total, float* statik)
{
    if (g_curve.mode == 4)
        *q = static_cast<float>(std::sqrt(*total / g_curve.k));
    else if (g_curve.mode == 7)
        *q = static_cast<float>(std::sqrt((*statik + 5.0) / g_curve.k));
    *total = static_cast<float>(g_curve.k * *q * *q);
    *statik = *total - 5.0f;
    return 0;
}
// Half the airflow, rounded down, makes a sound level that is easy to foresee: 30 l/s gives 15.
int curveSound(float q, float, float* lpa)
{
    *lpa = std::floor(q / 2.0f);
    return 0;
}
int curveFilter(float)
{
    return g_curve.overFilter;
}
int curveRange(const char* code, const char*, float* lowest, float* highest)
{
    g_curve.rangeCode = code;
    *lowest = g_curve.lowest;
    *highest = g_curve.highest;
    return 0;
}
void curveNeck(dsgdlg_necktype* neck)
{
    *neck = g_curve.neck;
}
// Zero means the temperatures are within the operating range; dsgdlg_mix_check_operating_range
// warns on anything else.
int curveOperating(float, float)
{
    return g_curve.rangeResult;
}
int curveRecalc(const dsg_valuestype*, const ombr_methoddatatype*)
{
    return 0;
}

// Builds a neck description that fits the code and parameters from SetUp: item 1, counted from
// zero, is "D=100", and code part 2 is the 100 in "MIJ/S-100-300(R4)". The current size is 100
// whatever sizes are listed.
dsgdlg_necktype neckOf(std::initializer_list<const char*> sizes)
{
    dsgdlg_necktype neck{};
    std::strcpy(neck.name, "D");
    neck.code_part = 2;
    neck.param_item = 1;
    std::strcpy(neck.current, "100");
    for (const char* s : sizes)
        std::strcpy(neck.sizes[neck.count++], s);
    return neck;
}

class DsgDlgMixing2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This comes first because it initialises dsg_st and the dialog state, which would wipe
        // any setting made earlier.
        mixtest::prepareDiffuserState(dsgdlg_state);
        dsg_st.gen2 = 1;
        std::strcpy(dsg_st.code, "MIJ/S-100-300(R4)");
        std::strcpy(dsg_st.params, "S=S|D=100|W=300|J=R4");
        g_curve = Curve{};
        dsgdlg_calls = {curveRecalc, nullptr, nullptr, nullptr, curveOperating, nullptr};
        // The present air_power entry is read before the table is overwritten, so the powers are
        // still computed by the function already installed.
        dsgdlg_mix_calls = {curveLoad, curvePoint, curveSound, curveFilter, curveRange, curveNeck,
                            dsgdlg_mix_calls.air_power};
        dsgdlg_statetype& s = dsgdlg_state;
        // Thirty l/s per device lies inside the curve's 10 ... 48, so a test starts from an
        // accepted airflow. The device count comes from the layout that was prepared above.
        s.values.qv1 = static_cast<float>(30 * devices());
        s.values.damper_pos = DSG_VALUES_UNSET;
    }
    void TearDown() override
    {
        // The call tables are global; without the reset later tests would go on using the curve.
        dsgdlg_calls_reset();
        dsgdlg_mix_calls_reset();
        dsgdlg_state_release(&dsgdlg_state);
        dsg_state_release(&dsg_st);
    }
    // Returns once the dialog is closed: 0 after OK and -1 after Cancel, as the tests below
    // expect.
    static int open() { return dsgdlg_mixing2_dlg_open(&dsgdlg_state, nullptr); }
    static dsgdlg_statetype& state() { return dsgdlg_state; }
    static int devices() { return layout_count_devices(&state().layout); }
    // The position is in screen coordinates, so the tests compare differences between controls and
    // not single values.
    static int top(HWND dlg, int id)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        return r.top;
    }
};

} // namespace

TEST_F(DsgDlgMixing2, TheStaticPressureRowOnlyForItsFamilies)
{
    const struct {
        const char* code;
        // The lower case "wen-200" gets the row as well, so the family must be recognised whatever
        // the case of its letters.
        bool row;
    } cases[] = {{"MIZ-125", true}, {"MUQ/S-100", true}, {"wen-200", true}, {"MIJ/S-100-300(R4)", false}};
    for (const auto& c : cases) {
        std::strcpy(dsg_st.code, c.code);
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_EQ(d.exists(121), c.row) << c.code;
            EXPECT_EQ(d.exists(106), c.row);
            // With the static pressure row, 121 stands directly above 122; without it the row
            // above is 120. Either way the difference is one row, which shows that the gap was
            // closed.
            const int rowHeight = top(d.dlg(), 122) - (c.row ? top(d.dlg(), 121) : top(d.dlg(), 120));
            EXPECT_GT(rowHeight, 10);
            // The rows below follow: the supply temperature is the next row.
            EXPECT_EQ(top(d.dlg(), 102) - top(d.dlg(), 164), rowHeight) << c.code;
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
    }
}

TEST_F(DsgDlgMixing2, AGivenTotalPressureMustLieBetweenTheAirflowLimits)
{
    // 5.4 Pa at 10 l/s and 124.4 Pa at 48 l/s per device.
    state().values.mode1 = 4;
    const struct {
        const wchar_t* pressure;
        bool accepted;
    } cases[] = {{L"4", false}, {L"5", true}, {L"125", true}, {L"126", false}};
    for (const auto& c : cases) {
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_TRUE(d.checked(122));
            EXPECT_TRUE(d.enabled(164));
            EXPECT_FALSE(d.enabled(101));
            d.set(164, c.pressure);
            d.timer();
            if (c.accepted) {
                EXPECT_EQ(d.status(), L"*OK*") << c.pressure;
                const double q = std::sqrt(std::stod(c.pressure) / 0.054);
                // The tolerance leaves room for an airflow shown as a rounded number.
                EXPECT_NEAR(std::stod(d.text(160)), q, 0.6);
            } else {
                EXPECT_EQ(d.status(), L"#Air flow out of range in given pressure") << c.pressure;
                EXPECT_EQ(d.text(151), L"-");
            }
            d.ok();
            // A refused pressure must keep the dialog open after OK. The script then has to cancel
            // it, or open() would not return.
            EXPECT_EQ(d.open(), !c.accepted);
            if (d.open())
                d.cancel();
        });
        open();
    }
}

TEST_F(DsgDlgMixing2, UserPressureLimitsReplaceTheDefaultRange)
{
    state().values.mode1 = 4;
    // The limits 20 ... 60 Pa are filled in both rounds, but only flag 8 puts them into use.
    // Without it 10 Pa is accepted, since its 13.6 l/s lies within the curve's range.
    for (int16_t flags : {0, 8}) {
        state().userlimits.uss = flags;
        state().userlimits.uc3 = 20.0f;
        state().userlimits.uc4 = 60.0f;
        DialogDriver driver;
        driver.then([flags](DialogDriver& d) {
            d.set(164, L"10");
            d.ok();
            EXPECT_EQ(d.open(), flags != 0);
            if (flags) {
                EXPECT_EQ(d.status(), L"Total Pressure drop: 20 ... 60 Pa");
                EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 164));
                d.cancel();
            }
        });
        EXPECT_EQ(open(), flags ? -1 : 0);
    }
}

TEST_F(DsgDlgMixing2, AStaticPressureGivesTheAirflowAndTheTotalPressure)
{
    std::strcpy(dsg_st.code, "MIZ-125");
    state().values.mode1 = 7;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.checked(121));
        d.set(106, L"49");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(d.text(164), L"54");
        // The field shows the total for all devices as a whole number, while the state checked
        // after OK must hold the unrounded airflow.
        EXPECT_EQ(d.text(101), std::to_wstring(static_cast<int>(std::lround(std::sqrt(54.0 / 0.054) * devices()))));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_NEAR(copied(state().values.qv1), std::sqrt(54.0 / 0.054) * devices(), 0.01);
}

TEST_F(DsgDlgMixing2, ANeckSizeRewritesTheCodeAndTheParametersUntilCancel)
{
    g_curve.neck = neckOf({"100", "125"});
    auto block = std::make_unique<ombr_methoddatatype>();
    block->room = state().room;
    dsg_valuestype values = state().values;
    dsg_layouttype layout = state().layout;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        ASSERT_TRUE(d.exists(303));
        EXPECT_TRUE(d.enabled(303));
        // The list starts on its first entry because that equals the neck's current size, 100.
        EXPECT_EQ(d.comboSelection(303), 0);
        d.select(303, 1);
        EXPECT_STREQ(dsg_st.code, "MIJ/S-125-300(R4)");
        EXPECT_STREQ(dsg_st.params, "S=S|D=125|W=300|J=R4");
        // The airflow range depends on the product, so it must have been asked for again with the
        // new code and not the one the dialog opened with.
        EXPECT_EQ(g_curve.rangeCode, "MIJ/S-125-300(R4)");
        d.cancel();
    });
    dsgdlg_openers_reset();
    // This test goes through dsgdlg_open and not the fixture's open(), and checks that the code
    // and parameters are back to the old size after Cancel.
    EXPECT_NE(dsgdlg_open(&values, &layout, block.get()), 0);
    EXPECT_STREQ(dsg_st.code, "MIJ/S-100-300(R4)");
    EXPECT_STREQ(dsg_st.params, "S=S|D=100|W=300|J=R4");
}

TEST_F(DsgDlgMixing2, NeckRewriteKeepsTheSeparatorsAndRefusesWhatDoesNotFit)
{
    dsgdlg_necktype neck = neckOf({"100", "125"});
    // The array must hold DSG_CODE_SIZE bytes, since the rewrite copies that many in and out
    // whatever the length of the text.
    char code[31] = "MIJ/S-100-300(R4)";
    char params[600] = "S=S|D=100|W=300|J=R4";
    EXPECT_EQ(dsgdlg_neck_rewrite(code, params, &neck, "160"), 0);
    EXPECT_STREQ(code, "MIJ/S-160-300(R4)");
    EXPECT_STREQ(params, "S=S|D=160|W=300|J=R4");
    // The text has four items, so item 7 is never met and nothing is replaced.
    neck.param_item = 7;
    EXPECT_EQ(dsgdlg_neck_rewrite(code, params, &neck, "200"), -1);
    neck.param_item = 1;
    // The 25 characters would make the code 39 characters long, too much for its array, though the
    // parameters would still have room. Neither text may change, which shows that there is no
    // half-done rewrite.
    EXPECT_EQ(dsgdlg_neck_rewrite(code, params, &neck, "1234567890123456789012345"), -1);
    EXPECT_STREQ(code, "MIJ/S-160-300(R4)");
    EXPECT_STREQ(params, "S=S|D=160|W=300|J=R4");
}

// A single size leaves nothing to choose, so both 303 and 99 must be gone from the dialog.
TEST_F(DsgDlgMixing2, AOneEntryNeckListRemovesItsRow)
{
    g_curve.neck = neckOf({"100"});
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_FALSE(d.exists(303));
        EXPECT_FALSE(d.exists(99));
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgMixing2, TheFilterWarningKeepsTheResults)
{
    g_curve.overFilter = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"#Airflow is over recommended filter maximum airflow");
        // The results stay beside the warning: 15 is half of 30 l/s, and 49 is the rounded 48.6
        // Pa.
        EXPECT_EQ(d.text(165), L"15");
        EXPECT_NE(d.text(158), L"-");
        EXPECT_EQ(d.text(164), L"49");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgMixing2, SlidersAndTypedAdjustmentsFollowEachOther)
{
    state().values.damper_pos = 40.0f;
    state().values.damper_min = 0.0f;
    state().values.damper_max = 100.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        HWND slider = GetDlgItem(d.dlg(), 170);
        // The slider works in tenths: position 500 stands for 50.0.
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 500);
        d.set(103, L"70");
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 700);
        // 700 is readable but above the limit of 100, and the slider goes to the lower limit,
        // 20.0. The unreadable text typed for the damper further down sends its slider back to the
        // current 40.0 instead.
        d.set(103, L"700");
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 200) << "refused: the lower limit";
        EXPECT_EQ(d.status(), L"Adjustment: 20.0 ... 100.0");
        HWND damper = GetDlgItem(d.dlg(), 171);
        d.set(105, L"wide");
        EXPECT_EQ(SendMessageW(damper, TBM_GETPOS, 0, 0), 400) << "refused: the current setting";
        SendMessageW(slider, TBM_SETPOS, TRUE, 350);
        // Setting a trackbar's position by message does not notify its parent, so the scroll
        // message that follows a user's drag is sent by hand.
        SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(slider));
        EXPECT_EQ(d.text(103), L"35.0");
        d.set(105, L"60");
        d.ok();
    });
    // These still apply to the script above, which runs only inside open().
    dsg_st.adj_ndes = 1;
    dsg_st.damper_ndes = 1;
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.outer_pos), 35.0f);
    EXPECT_EQ(copied(state().values.damper_pos), 60.0f);
}

TEST_F(DsgDlgMixing2, MissingSettingsCompactTheDialog)
{
    // The unset value takes the first adjustment out, both its field 103 and its slider 170, while
    // the damper and the blow angle have values and keep their rows.
    state().values.outer_pos = DSG_VALUES_UNSET;
    state().values.damper_pos = 40.0f;
    state().values.damper_max = 100.0f;
    state().values.inner_pos = 30.0f;
    state().values.inner_min = 0.0f;
    state().values.inner_max = 45.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_FALSE(d.exists(103));
        EXPECT_FALSE(d.exists(170));
        // The product code from SetUp has no static pressure row, so 120 and 122 are neighbours
        // and their distance is one row.
        const int rowHeight = top(d.dlg(), 122) - top(d.dlg(), 120);
        EXPECT_EQ(top(d.dlg(), 105) - top(d.dlg(), 102), rowHeight) << "adjustment 2 takes the row";
        EXPECT_EQ(top(d.dlg(), 104) - top(d.dlg(), 105), rowHeight);
        EXPECT_EQ(d.text(104), L"30.0");
        // No ETO tools: OK sits below the status.
        EXPECT_FALSE(d.exists(244));
        RECT ok{}, status{};
        GetWindowRect(GetDlgItem(d.dlg(), IDOK), &ok);
        GetWindowRect(GetDlgItem(d.dlg(), 58), &status);
        EXPECT_LT(ok.top - status.bottom, 20);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgMixing2, SlotDialogSplitsItsSlots)
{
    // A nonzero split_total brings up the slot dialog. All five slots start at the front, so
    // choosing 3 there leaves 2 for the back and makes two sides in use.
    state().values.split_total = 5;
    state().values.split_first = 5;
    dsg_st.eto_beam = 1;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_TRUE(d.exists(240));
        EXPECT_FALSE(d.exists(303));
        d.select(301, 3);
        EXPECT_EQ(d.comboSelection(302), 2);
        EXPECT_EQ(state().search_check, 2);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.split_second), 2);
}

// The location page's labels (installation height, location, columns,
// rows, the height's unit) stand on the page's colour, in the mixing (206)
// and the slot (208) dialog.
TEST_F(DsgDlgMixing2, LabelsStandOnTheLocationPage)
{
    // Without slots the mixing dialog opens, with five the slot dialog.
    for (int16_t total : {0, 5}) {
        SCOPED_TRACE(total == 0 ? "206" : "208");
        state().values.split_total = total;
        state().values.split_first = total;
        DialogDriver driver;
        driver.then([](DialogDriver& d) {
            SetWindowPos(d.dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
            // Everything is painted at once, before the capture; otherwise the picture could be
            // taken of a window not yet drawn.
            RedrawWindow(d.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            dsgdlgtest::expectLabelsOnTheirPage(d.dlg(), tavtest::captureClient(d.dlg()));
            d.cancel();
        });
        EXPECT_EQ(open(), -1);
        // Shows that the script, and with it the check of the labels, really ran.
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

TEST_F(DsgDlgMixing2, UserLimitsShowInTheTitleAndNarrowTheAirflowSearch)
{
    dsg_st.eto_beam = 1;
    dsg_st.method_unit = 81;
    state().userlimits.uss = 2;
    state().userlimits.uq1 = 10.0f;
    state().userlimits.uq2 = 20.0f;
    // Starts at 15 l/s per device, inside the user's 10 ... 20; the 30 from SetUp would lie
    // outside.
    state().values.qv1 = static_cast<float>(15 * devices());
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        wchar_t title[200] = L"";
        GetWindowTextW(d.dlg(), title, 200);
        const std::wstring t = title;
        EXPECT_NE(t.find(L" - ETO Product - User limits in use"), std::wstring::npos) << std::string(t.begin(), t.end());
        d.click(204);
        EXPECT_EQ(d.status(), L"Optimal value not found");
        d.cancel();
    });
    // This second script serves the dialog that the click on 204 opens. It picks a variable and
    // confirms, after which the first script goes on to check the status.
    driver.then([](DialogDriver& d) {
        d.check(162);
        d.ok();
    });
    EXPECT_EQ(open(), -1);
}

TEST_F(DsgDlgMixing2, TheSampleMixingDiffuser)
{
    qtdtest::Database sample;
    ASSERT_TRUE(sample.ok());
    dsg_st.dbh = sample.handle();
    std::strcpy(dsg_st.tdclass, "MEZ");
    // The cached technical data and flow data are dropped here so the product is read from the
    // sample, and again at the end so that no later test sees the sample's data.
    dsg_tdcache_clear();
    air_flowdata_invalidate();
    // Undoes the replacement made by SetUp, so the airflow, pressure and sound come from the real
    // calculation.
    dsgdlg_mix_calls_reset();
    state().room.rrs = 50.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_NE(d.text(164), L"?");
        EXPECT_NE(d.text(165), L"?");
        EXPECT_NE(d.text(165), L"-");
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/diffusers/tests/data/mixing_dialog_206.png", 48,
                                             0.02),
                  "");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    dsg_tdcache_clear();
    air_flowdata_invalidate();
}

// The "dT+Lpa(A)" page: its frame carries the page's name, the preview
// grows into it and shows the product's diagram over the whole frame; back
// on "Location" the frame is the location's again.
TEST_F(DsgDlgMixing2, TheDiagramPageIsFramedAsItsTab)
{
    // The diagram plug-in reads the sample's technical data from the data folder.
    const std::wstring data = tavtest::binPath() + L"\\data";
    const std::string folder(data.begin(), data.end());
    qa_init_paths("TavTest", folder.c_str(), folder.c_str(), folder.c_str(), "");
    qtdtest::Database sample;
    ASSERT_TRUE(sample.ok());
    dsg_st.dbh = sample.handle();
    std::strcpy(dsg_st.tdclass, "MEZ");
    dsg_tdcache_clear();
    air_flowdata_invalidate();
    dsgdlg_mix_calls_reset();
    state().room.rrs = 50.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        // Selecting a tab by message does not send TCN_SELCHANGE, so the notification a click
        // would cause is sent by hand.
        const auto selectTab = [&d](int index) {
            HWND tab = GetDlgItem(d.dlg(), 320);
            TabCtrl_SetCurSel(tab, index);
            NMHDR header{tab, 320, static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageW(d.dlg(), WM_NOTIFY, 320, reinterpret_cast<LPARAM>(&header));
        };
        EXPECT_EQ(d.text(54), L"LOCATION");
        selectTab(1);
        EXPECT_EQ(d.text(54), L"dT+Lpa(A)");
        RECT group{}, preview{};
        GetWindowRect(GetDlgItem(d.dlg(), 54), &group);
        GetWindowRect(GetDlgItem(d.dlg(), DSGDLG_PREVIEW_ID), &preview);
        EXPECT_EQ(preview.bottom - preview.top, group.bottom - group.top - 44);
        d.timer();
        dsgdlgtest::expectPicture(d, L"design/dialogs/diffusers/tests/data/mixing_dialog_206_diagram.png");
        selectTab(0);
        EXPECT_EQ(d.text(54), L"LOCATION");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    dsg_tdcache_clear();
    air_flowdata_invalidate();
    // The paths apply to the whole program, so they are emptied again for the tests that follow.
    qa_init_paths("TavTest", "", "", "", "");
}

TEST_F(DsgDlgMixing2, FailedFlowDataStopTheReadingOrShowAQuestionMark)
{
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"*OK*");
        // The operating point of the reading fails: no results.
        g_curve.loadResult = -1;
        d.click(203);
        EXPECT_EQ(d.text(151), L"-");
        EXPECT_EQ(d.text(158), L"-");
        // OK must not close the dialog while the operating point cannot be computed. Once the
        // loading works again, the second OK closes it with the same input.
        d.ok();
        EXPECT_TRUE(d.open());
        g_curve.loadResult = 0;
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgMixing2, AProductWithoutAnAirflowRangeKeepsItsAirflowFieldOff)
{
    // Equal limits close to zero stand for a product without an airflow range. The field must stay
    // disabled after a recalculation too, and the state ends with airflow 0 in place of the value
    // from SetUp.
    g_curve.lowest = g_curve.highest = 0.005f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        dsgdlgtest::expectNoAirflowRange(d);
        d.click(203);
        EXPECT_FALSE(d.enabled(DSGDLG_AIRFLOW_ID));
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(copied(state().values.qv1), 0.0f);
}
