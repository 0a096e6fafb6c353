// The beam design dialogs on the sample beams with the design core behind
// them: JEN with its AQ opening in dialog 201, the two-chamber QOK in 204.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include <commctrl.h>

#include "air/air_flowbuf.h"
#include "capacity/dsg_design_values.h"
#include "designdata/qa_designdata.h"
#include "dialogs/dsg_accessory.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_twin.h"
#include "dialogs/dsgdlg_twincalls.h"
#include "dsg_test_packed.h"
#include "dsgdlg_beam_double.h"
#include "dsgdlg_driver.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"

namespace {

using dsgdlgtest::copied;
using dsgdlgtest::DialogDriver;

class DsgDlgBeamSample : public dsgdlgtest::BeamFixture {
protected:
    void SetUp() override
    {
        BeamFixture::SetUp();
        ASSERT_TRUE(sample_.ok());
        dsgdlg_beam_calls_reset();
        dsgdlg_twin_calls_reset();
        dsg_st.dbh = sample_.handle();
        std::strcpy(dsg_st.tdclass, "NEJ");
        dsg_st.beam_coil_len = 2250;
        // 6 to 20 l/s per metre of the first chamber, 2 to 8 of the second.
        const float perMetre[4] = {6.0f, 20.0f, 2.0f, 8.0f};
        std::memcpy(dsg_st.beamrec + 10, &perMetre[0], sizeof(float));
        std::memcpy(dsg_st.beamrec + 14, &perMetre[1], sizeof(float));
        std::memcpy(dsg_st.beamrec2 + 10, &perMetre[2], sizeof(float));
        std::memcpy(dsg_st.beamrec2 + 14, &perMetre[3], sizeof(float));
        dsg_tdcache_clear();
        air_flowdata_invalidate();
        dsg_valuestype& v = state().values;
        v.qv1 = 4 * 30.0f;
        v.chamber1 = 80.0f;
        v.supply1 = 16.0f;
        v.inlet = 14.0f;
        v.massflow = 4 * 0.05f;
        v.qez_sides = 0;
        v.outer_pos = 50.0f;
        v.inner_pos = DSG_VALUES_UNSET;
        v.aq_split = DSG_VALUES_UNSET;
    }
    void TearDown() override
    {
        dsg_tdcache_clear();
        air_flowdata_invalidate();
        dsgdlg_twin_calls_reset();
        BeamFixture::TearDown();
    }
    static int open() { return dsgdlg_beam_dlg_open(&state(), nullptr); }
    // The passive sample beam NUW (SK 100 mm) in 2 x 2 in an 8 x 5 x 3 m room.
    static void passiveNuw()
    {
        std::strcpy(dsg_st.code, "NUW-2400-600");
        std::strcpy(dsg_st.params, "L=2400|W=600|H=300|SK=100|TC=C");
        dsg_st.beam_coil_len = 2400;
        dsg_st.beam_w = 600;
        dsg_st.category = 40;
        state().values.category40 = 1;
        layout_init(&state().layout, 8.0f, 5.0f, 3.0f, 40);
        state().layout.inc = 2;
        state().layout.inr = 2;
    }
    // The sample coil device JOK, 1200 mm long, cooling.
    static void coilDeviceJok()
    {
        std::strcpy(dsg_st.code, "JOK-1200");
        std::strcpy(dsg_st.params, "L=1200|TC=C");
        std::strcpy(dsg_st.tdclass, "MEZ");
        dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
        dsg_st.beam_coil_len = 1200;
    }
    // A call block of the fixture's room and layout whose first beam row
    // is designed for cooling at the given total airflow.
    static std::unique_ptr<ombr_methoddatatype> coolingBlock(float airflow)
    {
        auto block = std::make_unique<ombr_methoddatatype>();
        block->room = state().room;
        block->layout = state().layout;
        dsg_devicetype& row = block->beamrows[0];
        row.coolflag1 = 1;
        row.bcs = 1;
        row.bq1 = airflow;
        row.bt1 = 16.0f;
        row.bt2 = 14.0f;
        row.bq2 = 4 * 0.05f;
        return block;
    }
    static bool isNumber(const std::wstring& text)
    {
        return !text.empty() && text != L"-" && text != L"?" && text.find_first_of(L"0123456789") == 0;
    }
    qtdtest::Database sample_;
};

} // namespace

// The airflow and the chamber static pressure given (30 l/s a beam at
// 50 Pa, more than its nozzles carry there): the AQ opening that passes the
// rest is found and shown on the slider.
TEST_F(DsgDlgBeamSample, JenWithAqInDialog201)
{
    std::strcpy(dsg_st.code, "JEN/A-125-2400");
    std::strcpy(dsg_st.params, "S=A|D=125|L=2400|AQ=Y");
    state().values.aq_split = 50.0f;
    state().values.chamber1 = 50.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_TRUE(d.exists(170)) << "the AQ slider";
        const double position = std::wcstod(d.text(176).c_str(), nullptr);
        EXPECT_GT(position, 0.0);
        EXPECT_NE(d.text(176), L"50.0") << "the opening the airflow and pressure need";
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 170, TBM_GETPOS, 0, 0), std::lround(10.0 * position));
        EXPECT_EQ(d.text(177), L"50");
        EXPECT_TRUE(d.enabled(101));
        for (int id : {151, 158, 160, 161, 162, 165, 178})
            EXPECT_TRUE(isNumber(d.text(id))) << id << " " << std::string(d.text(id).begin(), d.text(id).end());
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_GT(copied(state().values.oppressure1), 0.0f);
}

TEST_F(DsgDlgBeamSample, QokWithTwoChambersInDialog204)
{
    std::strcpy(dsg_st.code, "QOK/A-125-2400");
    std::strcpy(dsg_st.params, "S=A|D=125|L=2400");
    dsg_st.twochamber = 1;
    state().values.qv2 = 4 * 8.0f;
    state().values.supply2 = 18.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        for (int id : {151, 158, 160, 165, 178})
            EXPECT_TRUE(isNumber(d.text(id))) << id << " " << std::string(d.text(id).begin(), d.text(id).end());
        d.ok();
    });
    EXPECT_EQ(dsgdlg_beam_aq_dlg_open(&state(), nullptr), 0);
}

TEST_F(DsgDlgBeamSample, PassiveNuwInDialog201)
{
    passiveNuw();
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status().rfind(L"*OK*", 0), 0u) << std::string(d.status().begin(), d.status().end());
        EXPECT_TRUE(d.exists(214)) << "the perforated-ceiling command of passive beams";
        EXPECT_TRUE(d.enabled(214)) << "NUW has the ceiling data";
        for (int id : {158, 162})
            EXPECT_TRUE(isNumber(d.text(id))) << id << " " << std::string(d.text(id).begin(), d.text(id).end());
        for (int id : {161, 163, 165})
            EXPECT_EQ(d.text(id), L"-") << id;
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

TEST_F(DsgDlgBeamSample, PerforatedCeilingStaysBelowThePassiveBeam)
{
    passiveNuw();
    // The coil flag keeps the installation height the user types (else a
    // passive beam goes to its default height at every recalculation).
    state().layout.cfi = 1;
    float shownHighest = 0.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.set(DSGDLG_HEIGHT_ID, L"2.70");
        d.timer();
        EXPECT_EQ(d.status().rfind(L"*OK*", 0), 0u) << std::string(d.status().begin(), d.status().end());
        d.click(214);
        EXPECT_EQ(copied(state().values.voj_count), 1);
        EXPECT_NEAR(copied(state().values.voj[0]), 4.0f, 1e-4f);
        EXPECT_NEAR(copied(state().values.voj[1]), 2.55f, 1e-4f);
        EXPECT_NEAR(copied(state().values.voj[2]), 0.30f, 1e-4f);
        EXPECT_EQ(d.status().rfind(L"*OK*", 0), 0u) << std::string(d.status().begin(), d.status().end());
        // 2.65 m leaves the ceiling 100 mm below the beam, short of SK + 20 mm.
        d.set(DSGDLG_HEIGHT_ID, L"2.65");
        d.timer();
        EXPECT_EQ(d.status(), L"#Beam and perforated ceiling min distance is over 20 mm");
        d.set(DSGDLG_HEIGHT_ID, L"2.67");
        d.timer();
        EXPECT_EQ(d.status().rfind(L"*OK*", 0), 0u) << std::string(d.status().begin(), d.status().end());
        d.ok();
    });
    driver.then([&](DialogDriver& d) {
        EXPECT_FALSE(d.checked(121)) << "no ceiling yet";
        wchar_t text[40] = L"";
        GetDlgItemTextW(d.dlg(), 101, text, 40);
        shownHighest = static_cast<float>(std::wcstod(text, nullptr));
        d.check(121);
        d.set(101, L"2.60");
        d.set(102, L"4");
        d.set(103, L"30");
        d.ok();
        EXPECT_TRUE(d.open()) << "2.60 m is above the 2.58 m the beam allows";
        d.set(101, L"2.55");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    // Without a ceiling the dialog offers the highest height: 2.70 m less
    // the beam's SK height (100 mm) and 20 mm.
    EXPECT_NEAR(shownHighest, 2.58f, 0.005f);
    EXPECT_NEAR(copied(state().layout.iih), 2.67f, 1e-4f);
}

TEST(DsgDlgBeamCeiling, HighestCeilingKeepsTheSkHeightAndAClearance)
{
    const struct {
        const char* params;
        float install, highest;
    } cases[] = {
        {"L=2400|SK=100", 2.70f, 2.58f},
        {"L=2400|SK=0", 2.70f, 2.67f},
        {"L=2400", 3.00f, 2.97f},
    };
    for (const auto& c : cases) {
        std::strcpy(dsg_st.params, c.params);
        EXPECT_NEAR(dsgdlg_beam_ceiling_highest(c.install), c.highest, 1e-5f) << c.params;
    }
    dsg_st.params[0] = '\0';
}

TEST_F(DsgDlgBeamSample, PerforatedCeilingHandsOverTheSupplyDevice)
{
    passiveNuw();
    auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
    std::strcpy(list[0].code, "TLD-100");
    std::strcpy(list[1].code, "TLD-125");
    dsg_st.accessory_count = 2;
    // One-way passive beams: the layout offers the wall rows 603 to 610.
    dsg_st.searchcode_state = 1;
    state().search_check = 1;
    state().values.category40 = 1;
    layout_init(&state().layout, 8.0f, 5.0f, 3.0f, 40);
    state().layout.inc = 2;
    state().layout.inr = 2;
    state().values.voj_count = 1;
    state().values.voj[0] = 4.0f;
    state().values.voj[1] = 2.5f;
    state().values.voj[2] = 0.3f;
    std::strcpy(dsg_st.accessory_code, "TLD-125");
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.click(214);
        d.ok();
    });
    driver.then([&](DialogDriver& d) {
        EXPECT_TRUE(d.exists(131)) << "the dialog with the supply device";
        EXPECT_TRUE(d.checked(121));
        EXPECT_EQ(d.comboSelection(131), 2) << "the beam's supply device is chosen";
        d.set(102, L"5");
        d.select(131, 1);
        d.ok();
        EXPECT_FALSE(d.open());
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(driver.scriptsRun(), 2);
    EXPECT_STREQ(state().supply.code, "TLD-100");
    EXPECT_STREQ(dsg_st.accessory_code, "TLD-100");
    EXPECT_NEAR(copied(state().values.voj[0]), 5.0f, 1e-4f);
    dsg_st.accessory_count = 0;
}

// A passive beam's supply device (the design state's related product, its
// place beside or at the end of the beam and its distance) comes into the
// dialog, where the layout and the preview read it, and OK keeps it.
TEST_F(DsgDlgBeamSample, PassiveBeamKeepsItsSupplyDeviceThroughOk)
{
    passiveNuw();
    auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
    std::strcpy(list[0].code, "MIJ/S-100-300(R4)");
    dsg_st.accessory_count = 1;
    std::strcpy(dsg_st.accessory_code, "MIJ/S-100-300(R4)");
    dsg_st.accessory_a = 1;
    dsg_st.accessory_value = 750.0f;
    std::string shownCode;
    int16_t shownPosition = -1;
    float shownDistance = -1.0f;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        shownCode = state().supply.code;
        shownPosition = state().supply.position;
        shownDistance = state().supply.distance;
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(shownCode, "MIJ/S-100-300(R4)");
    EXPECT_EQ(shownPosition, 1);
    EXPECT_FLOAT_EQ(shownDistance, 750.0f);
    EXPECT_STREQ(dsg_st.accessory_code, "MIJ/S-100-300(R4)");
    EXPECT_EQ(dsg_st.accessory_a, 1);
    EXPECT_FLOAT_EQ(dsg_st.accessory_value, 750.0f);
    dsg_st.accessory_count = 0;
}

// The coil device JOK has no airflow per metre of length: its airflow range
// per device is that of its nozzles, whose airflow factor is 0.8 B + 1 l/s
// per square root of a pascal between 30 and 200 Pa, here at setting B 10.
// The total airflow can then be given in the dialog, as the range its
// reading asks for says.
TEST_F(DsgDlgBeamSample, CoilDeviceTakesTheAirflowRangeOfItsNozzles)
{
    coilDeviceJok();
    state().values.damper_pos = 10.0f;
    state().values.qv1 = 4 * 80.0f;
    const double factor = 0.8 * 10.0 + 1.0;
    float lowest = 0.0f, highest = 0.0f;
    dsgdlg_beam_calls.device_range(&state().values, &state().userlimits, &lowest, &highest);
    EXPECT_EQ(lowest, static_cast<float>(std::floor(factor * std::sqrt(30.0))));
    EXPECT_EQ(highest, static_cast<float>(std::ceil(factor * std::sqrt(200.0))));
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        EXPECT_TRUE(d.enabled(101));
        EXPECT_EQ(d.text(101), L"320");
        d.cancel();
    });
    open();
}

// The coil device JOK has a nozzle opening (its damper, positions 1 to 10)
// kept in its row as BAP. The design values put it where the dialog's
// opening row reads it: the row is offered with the stored opening, a typed
// opening outside the product's range is refused with the field and the
// range, one inside is used by the recalculation and goes back into BAP on
// OK, and the dialog opened again shows it.
TEST_F(DsgDlgBeamSample, NozzleOpeningIsShownCheckedUsedAndStored)
{
    coilDeviceJok();
    // 60 l/s a device lies inside the nozzles' range at the openings 5 and 8.
    auto block = coolingBlock(4 * 60.0f);
    dsg_devicetype& row = block->beamrows[0];
    row.mjaflag = 3;
    row.mja = 10.0f;
    row.bapflag = 3;
    row.bap = 5.0f;
    ASSERT_EQ(dsg_design_values_build(&state().values, block.get(), 0), 0);
    ASSERT_EQ(copied(state().values.damper_pos), 5.0f);
    std::wstring dropAt5, dropAt8;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        for (int id : {75, 179, 109})
            EXPECT_TRUE(d.exists(id)) << id;
        EXPECT_EQ(d.text(75), L"Nozzle opening:");
        EXPECT_TRUE(d.enabled(109));
        EXPECT_TRUE(d.enabled(179));
        EXPECT_EQ(d.text(109), L"5.0");
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 179, TBM_GETPOS, 0, 0), 50);
        dropAt5 = d.text(178);
        d.set(109, L"12");
        d.timer();
        EXPECT_EQ(d.status(), L"Nozzle opening: 1.0 ... 10.0");
        d.ok();
        EXPECT_TRUE(d.open()) << "OK refuses the opening outside its range";
        EXPECT_EQ(d.focus(), GetDlgItem(d.dlg(), 109));
        d.set(109, L"8");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 179, TBM_GETPOS, 0, 0), 80);
        dropAt8 = d.text(178);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    EXPECT_NE(dropAt5, dropAt8) << "the recalculation takes the typed opening";
    EXPECT_EQ(copied(state().values.damper_pos), 8.0f);
    ASSERT_EQ(dsg_design_values_store(block.get(), &state().values, 0), 0);
    EXPECT_EQ(+row.bapflag, 3);
    EXPECT_EQ(+row.bap, 8.0f);
    ASSERT_EQ(dsg_design_values_build(&state().values, block.get(), 0), 0);
    DialogDriver again;
    again.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(109), L"8.0");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

// The sample beam with turnable slots (JEN/W, -20 to 40 degrees, 10 as
// delivered) as a category-32 beam: a row without a stored angle opens at
// the product's angle; a typed angle outside the range is refused; the
// angle typed goes through OK into the row and its design-data text (BBA),
// and the dialog opened on the row again shows it.
TEST_F(DsgDlgBeamSample, BlowAngleOfTurnableSlotsIsKeptThroughOkAndReopening)
{
    std::strcpy(dsg_st.code, "JEN/W-125-2400");
    std::strcpy(dsg_st.params, "S=W|D=125|L=2400");
    dsg_st.category = 32;
    auto block = coolingBlock(4 * 15.0f);
    dsg_devicetype& row = block->beamrows[0];
    ASSERT_EQ(dsg_design_values_build(&state().values, block.get(), 0), 0);
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        EXPECT_TRUE(d.enabled(104));
        EXPECT_EQ(d.text(104), L"10.0");
        d.set(104, L"41");
        d.timer();
        EXPECT_EQ(d.status(), L"Blow angle: -20.0 ... 40.0");
        d.set(104, L"22.5");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    ASSERT_EQ(dsg_design_values_store(block.get(), &state().values, 0), 0);
    EXPECT_EQ(+row.bbaflag, 3);
    EXPECT_EQ(+row.bba, 22.5f);
    char text[2000] = "";
    ASSERT_EQ(qa_varbuf_write_beam(&row, 1, 0, text, sizeof text), 0);
    EXPECT_NE(std::strstr(text, "|BBA=22.5|"), nullptr) << text;
    ASSERT_EQ(dsg_design_values_build(&state().values, block.get(), 0), 0);
    DialogDriver again;
    again.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(104), L"22.5");
        d.cancel();
    });
    EXPECT_EQ(open(), -1);
}

// The chamber static pressure the airflow mode shows at q0 is that of the
// nozzles, (q0 / K)^2 with the nozzles' airflow factor K, and the
// chamber-pressure mode gives back the airflow of the same curve:
// q0 x sqrt(p / p0) for a pressure p. JOK at nozzle setting 6 has
// K = 0.8 x 6 + 1 = 5.8 l/s per square root of a pascal; the beam JEN/A
// K = sqrt(1 / 0.444) x 2.25 m of active length.
TEST_F(DsgDlgBeamSample, ChamberPressureAndAirflowFollowOneCurveInBothModes)
{
    struct Case {
        bool coilDevice;
        const char* code;
        const char* params;
        double perDevice, k;
    };
    const Case cases[] = {
        {false, "JEN/A-125-2400", "S=A|D=125|L=2400", 30.0, std::sqrt(1.0 / 0.444) * 2.25},
        {true, "JOK-1200", "L=1200|TC=C", 60.0, 0.8 * 6.0 + 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dsg_tdcache_clear();
        air_flowdata_invalidate();
        if (c.coilDevice) {
            coilDeviceJok();
        } else {
            std::strcpy(dsg_st.code, c.code);
            std::strcpy(dsg_st.params, c.params);
        }
        const int n = layout_count_devices(&state().layout);
        ASSERT_GT(n, 0);
        auto block = coolingBlock(static_cast<float>(n * c.perDevice));
        dsg_devicetype& row = block->beamrows[0];
        if (c.coilDevice) {
            row.bapflag = 3;
            row.bap = 6.0f;
        }
        ASSERT_EQ(dsg_design_values_build(&state().values, block.get(), 0), 0);
        double p0 = 0.0, q150 = 0.0;
        std::wstring statusAtQ0, statusAt150;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.timer();
            statusAtQ0 = d.status();
            p0 = std::wcstod(d.text(177).c_str(), nullptr);
            d.click(122);
            d.set(177, L"150");
            d.timer();
            statusAt150 = d.status();
            q150 = std::wcstod(d.text(101).c_str(), nullptr);
            d.cancel();
        });
        open();
        EXPECT_EQ(statusAtQ0, L"*OK*");
        EXPECT_EQ(statusAt150, L"*OK*");
        EXPECT_NEAR(p0, (c.perDevice / c.k) * (c.perDevice / c.k), 1.0);
        ASSERT_GT(p0, 0.0);
        EXPECT_NEAR(q150, n * c.perDevice * std::sqrt(150.0 / p0), n * 0.5);
        EXPECT_NEAR(q150, n * c.k * std::sqrt(150.0), n * 0.5);
    }
}

// The airflow range of the coil device is that of its nozzles at the
// opening it is calculated with: at setting 1 (K = 1.8) 60 l/s a device lies
// above its 30 ... 200 Pa and is refused with the range; at setting 10 it is
// inside.
TEST_F(DsgDlgBeamSample, CoilDeviceAirflowIsRefusedOutsideTheRangeOfItsOpening)
{
    coilDeviceJok();
    const int n = layout_count_devices(&state().layout);
    auto block = coolingBlock(n * 60.0f);
    dsg_devicetype& row = block->beamrows[0];
    row.bapflag = 3;
    row.bap = 1.0f;
    ASSERT_EQ(dsg_design_values_build(&state().values, block.get(), 0), 0);
    std::wstring atOne, atTen;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        atOne = d.status();
        d.set(109, L"10");
        d.timer();
        atTen = d.status();
        d.cancel();
    });
    open();
    const double k = 0.8 * 1.0 + 1.0;
    EXPECT_EQ(atOne, L"#Airflow range for devices: " + std::to_wstring(int(std::floor(n * k * std::sqrt(30.0)))) +
                         L" ... " + std::to_wstring(int(std::ceil(n * k * std::sqrt(200.0)))) + L" l/s");
    EXPECT_EQ(atTen, L"*OK*");
}
