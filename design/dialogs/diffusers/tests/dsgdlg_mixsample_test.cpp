// The diffuser dialogs on the sample diffusers with the design core behind
// them: MIJ (no slots, one damper), ZOM (two slots) and MIZ (two dampers,
// static pressure given or shown).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "air/air_flowbuf.h"
#include "dialogs/diffusers/dsgdlg_mixing.h"
#include "dialogs/diffusers/tests/dsgdlg_mix_fixture.h"
#include "dialogs/dsgdlg_calls.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "entry/dsg_state.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"

namespace {

using dsgdlgtest::DialogDriver;

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Opens the dialog the dispatcher chooses, then forgets the flow data read
// so that the next product or damper setting is read afresh.
int openChosen()
{
    const int result = dsgdlg_choose_opener()(&dsgdlg_state, nullptr);
    dsg_tdcache_clear();
    air_flowdata_invalidate();
    return result;
}

class DsgDlgMixSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample_.ok());
        mixtest::prepareDiffuserState(dsgdlg_state);
        dsgdlg_calls_reset();
        dsgdlg_mix_calls_reset();
        dsgdlg_openers_reset();
        dsg_st.dbh = sample_.handle();
        std::strcpy(dsg_st.tdclass, "MEZ");
        dsg_tdcache_clear();
        air_flowdata_invalidate();
        dsgdlg_statetype& s = dsgdlg_state;
        s.room.rrs = 50.0f;
        s.values.qv1 = static_cast<float>(40 * layout_count_devices(&s.layout));
        s.values.damper_pos = DSG_VALUES_UNSET;
    }
    void TearDown() override
    {
        dsg_tdcache_clear();
        air_flowdata_invalidate();
        dsgdlg_calls_reset();
        dsgdlg_mix_calls_reset();
        dsgdlg_openers_reset();
        dsgdlg_state_release(&dsgdlg_state);
        dsg_state_release(&dsg_st);
    }
    static void useMij()
    {
        std::strcpy(dsg_st.code, "MIJ/S-100-300(R4)");
        std::strcpy(dsg_st.params, "S=S|D=100|W=300|J=R4");
    }
    // Both dampers fully open: the outer one within 20 ... 100 %, the inner one 0 ... 100 %.
    static void useMiz()
    {
        std::strcpy(dsg_st.code, "MIZ-125");
        dsg_st.params[0] = '\0';
        dsg_st.twodampers = 1;
        dsg_valuestype& v = dsgdlg_state.values;
        v.outer_pos = 100.0f;
        v.damper_pos = 100.0f;
        v.damper_min = 0.0f;
        v.damper_max = 100.0f;
    }
    qtdtest::Database sample_;
};

// The total pressure the design core gives at an airflow per device, read
// from the dialog in airflow mode (shown in whole pascals).
int totalPressureAt(float perDevice)
{
    dsgdlg_state.values.mode1 = 0;
    dsgdlg_state.values.qv1 = perDevice * static_cast<float>(layout_count_devices(&dsgdlg_state.layout));
    int pressure = -1;
    DialogDriver driver;
    driver.then([&](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*") << narrow(d.status());
        pressure = std::stoi(d.text(164));
        d.cancel();
    });
    openChosen();
    return pressure;
}

} // namespace

// The dispatcher opens the slot dialog (205, or 208 of the second
// generation) for a record with slots and 202 or 206 otherwise; only the
// second generation has the mode radios.
TEST_F(DsgDlgMixSample, TheDispatcherOpensTheSlotDialogOnlyForSlots)
{
    const struct {
        bool zom;
        int16_t first, second;
        bool gen2;
    } cases[] = {{true, 1, 1, false}, {false, 0, 0, false}, {true, 1, 1, true}, {false, 0, 0, true}};
    for (const auto& c : cases) {
        if (c.zom) {
            std::strcpy(dsg_st.code, "ZOM-1200-2");
            std::strcpy(dsg_st.params, "SA=NA|OP=2");
        } else {
            useMij();
        }
        dsg_st.gen2 = c.gen2 ? 1 : 0;
        dsg_valuestype& v = dsgdlg_state.values;
        v.split_first = c.first;
        v.split_second = c.second;
        v.split_total = static_cast<int16_t>(c.first + c.second);
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.timer();
            EXPECT_EQ(d.exists(301), c.zom) << dsg_st.code;
            EXPECT_EQ(d.exists(122), c.gen2) << dsg_st.code;
            if (!c.gen2)
                EXPECT_EQ(d.exists(103), !c.zom) << dsg_st.code;
            EXPECT_EQ(d.status(), L"*OK*") << dsg_st.code << " " << narrow(d.status());
            for (int id : {151, 158, 160})
                EXPECT_NE(d.text(id).find_first_of(L"0123456789"), std::wstring::npos)
                    << dsg_st.code << " " << id << " " << narrow(d.text(id));
            if (c.zom)
                EXPECT_EQ(d.comboCount(301), 3);
            d.ok();
        });
        EXPECT_EQ(openChosen(), 0) << dsg_st.code;
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

// Only MIZ's family gives or shows a static pressure; MIJ's 206 has no such row.
TEST_F(DsgDlgMixSample, TheStaticPressureRowForMizButNotForMij)
{
    for (bool miz : {true, false}) {
        if (miz)
            useMiz();
        else
            useMij();
        dsg_st.gen2 = 1;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            d.timer();
            EXPECT_TRUE(d.exists(122)) << dsg_st.code;
            EXPECT_EQ(d.exists(121), miz) << dsg_st.code;
            EXPECT_EQ(d.exists(106), miz) << dsg_st.code;
            EXPECT_EQ(d.status(), L"*OK*") << dsg_st.code << " " << narrow(d.status());
            if (miz) {
                const double total = std::stod(d.text(164));
                const double statik = std::stod(d.text(106));
                EXPECT_GT(total, 0.0);
                EXPECT_LT(statik, total);
            }
            d.ok();
        });
        EXPECT_EQ(openChosen(), 0) << dsg_st.code;
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
}

// A given total pressure is taken only between the pressures at the lowest
// and the highest airflow, rounded outwards to whole pascals. A shown
// pressure R lies within one pascal of those bounds: R is taken, R - 2 below
// the lowest and R + 2 above the highest are not.
TEST_F(DsgDlgMixSample, MizRefusesATotalPressureOutsideItsAirflowRange)
{
    useMiz();
    dsg_st.gen2 = 1;
    float lowest = 0.0f, highest = 0.0f;
    ASSERT_EQ(dsgdlg_mix_calls.airflow_range(dsg_st.code, dsg_st.params, &lowest, &highest), 0);
    EXPECT_EQ(lowest, 25.0f);
    EXPECT_EQ(highest, 90.0f);
    const int low = totalPressureAt(lowest);
    const int high = totalPressureAt(highest);
    ASSERT_GT(low, 2);
    ASSERT_GT(high, low + 2);
    const struct {
        int pressure;
        bool accepted;
    } cases[] = {{1, false}, {low - 2, false}, {low, true}, {(low + high) / 2, true}, {high, true},
                 {high + 2, false}, {999, false}};
    const int devices = layout_count_devices(&dsgdlg_state.layout);
    for (const auto& c : cases) {
        dsgdlg_state.values.mode1 = 4;
        DialogDriver driver;
        driver.then([&](DialogDriver& d) {
            EXPECT_TRUE(d.checked(122));
            d.set(164, std::to_wstring(c.pressure).c_str());
            d.timer();
            if (c.accepted) {
                EXPECT_EQ(d.status(), L"*OK*") << c.pressure << " " << narrow(d.status());
                const double perDevice = std::stod(d.text(101)) / devices;
                EXPECT_GE(perDevice, lowest - 1.0) << c.pressure;
                EXPECT_LE(perDevice, highest + 1.0) << c.pressure;
            } else {
                EXPECT_EQ(d.status(), L"#Air flow out of range in given pressure") << c.pressure;
                EXPECT_EQ(d.text(151), L"-");
            }
            d.ok();
            EXPECT_EQ(d.open(), !c.accepted) << c.pressure;
            if (d.open())
                d.cancel();
        });
        openChosen();
    }
}

// MIZ's dialog (206) reads its supply air temperature range again after the
// room dialog: the product has no largest temperature difference, so in
// cooling the range runs from 8 degC up to the room temperature.
TEST_F(DsgDlgMixSample, MizTakesTheSupplyRangeOfTheNewRoomTemperature)
{
    useMiz();
    dsg_st.gen2 = 1;
    // The occupied zone and the heating humidity the room dialog asks for.
    dsg_roomdatatype& room = dsgdlg_state.room;
    room.rhz = 1.8f;
    room.rdz = 0.5f;
    room.rrw = 40.0f;
    DialogDriver driver;
    driver.then([](DialogDriver& d) {
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*") << narrow(d.status());
        d.click(201);
        d.set(102, L"19");
        d.timer();
        EXPECT_EQ(d.status(), L"Supply air temperature: 8.0 ... 18.0 \u00b0C") << narrow(d.status());
        d.set(102, L"18");
        d.timer();
        EXPECT_EQ(d.status(), L"*OK*") << narrow(d.status());
        d.ok();
    });
    driver.then([](DialogDriver& d) {
        EXPECT_EQ(d.text(108), L"24.0");
        d.set(108, L"18");
        d.ok();
    });
    EXPECT_EQ(openChosen(), 0);
    EXPECT_EQ(driver.scriptsRun(), 2);
    EXPECT_FLOAT_EQ(dsgdlg_state.supply_range[0], 8.0f);
    EXPECT_FLOAT_EQ(dsgdlg_state.supply_range[1], 18.0f);
}
