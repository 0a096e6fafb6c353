#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "beams/qpbe_zunt.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_nozzle.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "dialogs/dsgdlg_status.h"
#include "dsgdlg_dialog_fixture.h"
#include "dsgdlg_nozzle_double.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace {

using dsgdlgtest::g_nozzle;

// The product's code, parameters and text as bytes.
struct CodeSnapshot {
    char code[DSG_CODE_SIZE];
    dsg_pairstype pairs;
    char params[DSG_PARAMS_SIZE];
    static CodeSnapshot take()
    {
        CodeSnapshot s;
        std::memcpy(s.code, dsg_st.code, sizeof s.code);
        std::memcpy(&s.pairs, &dsg_st.pairs, sizeof s.pairs);
        std::memcpy(s.params, dsg_st.params, sizeof s.params);
        return s;
    }
    bool same(const CodeSnapshot& o) const
    {
        return std::memcmp(code, o.code, sizeof code) == 0 && std::memcmp(&pairs, &o.pairs, sizeof pairs) == 0 &&
               std::memcmp(params, o.params, sizeof params) == 0;
    }
};

void fillList(calc_valuelisttype* list, const char* letters)
{
    *list = calc_valuelisttype{};
    for (const char* c = letters; *c; ++c) {
        list->codes[list->count][0] = *c;
        list->codes[list->count][1] = '\0';
        ++list->count;
    }
}

std::string param(const char* key)
{
    char value[QA_PROPAR_VALUE_MAX + 1] = "";
    qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, key, value);
    return value;
}

class DsgDlgNozzleSearch : public dsgdlgtest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dsgdlgtest::useNozzleDouble();
        dsgdlg_nozzle = dsgdlg_nozzletype{};
        dsgdlg_nozzle.state = &state_;
        state_.layout.inr = 1;
        state_.layout.inc = 2;
        dsgdlgtest::useNozzleBeamCode('A');
        dsgdlg_nozzle.param_s = 2;
        dsgdlg_nozzle.param_p = 3;
        dsgdlg_nozzle.param_d = 4;
        fillList(&dsgdlg_nozzle.normal_nozzles, "ABCD");
        fillList(&dsgdlg_nozzle.boost_nozzles, "KLM");
        dsgdlg_nozzle_calls.limits(&dsgdlg_nozzle.boost_low, &dsgdlg_nozzle.boost_high, &dsgdlg_nozzle.minpos_low,
                                   &dsgdlg_nozzle.minpos_high);
        dsgdlg_nozzle.wuk_min = 3.0f;
        dsgdlg_status_ok(dlg_, &state_);
    }
    void TearDown() override
    {
        dsgdlg_nozzle_calls_reset();
        dsgdlg_nozzle = dsgdlg_nozzletype{};
        DialogTest::TearDown();
    }
    dsg_valuestype& v() { return state_.values; }
    std::wstring status() const { return text(DSGDLG_STATUS_ID); }
    // A search for the row totals at the static pressure, with the min
    // airflow.
    int search(float normal, float boost, float pressure, float minimum)
    {
        v().qv1 = normal;
        v().qv2 = boost;
        v().qv_min = minimum;
        v().oppressure1 = pressure;
        dsgdlg_nozzle.mode = DSGDLG_NOZZLE_SEARCH;
        dsgdlg_nozzle_mode_ranges();
        return dsgdlg_nozzle_search(dlg_);
    }
};

// The double's pressures worked out straight: the normal nozzle whose
// range holds x and whose pressure is nearest, the earlier on a tie.
char nearestNormal(double x, double pressure)
{
    char best = 0;
    double bestDistance = 0.0;
    for (char c = 'A'; c <= 'D'; ++c) {
        float pm[3];
        dsgdlgtest::nozzlePerMetreOf(c, 'K', pm);
        if (x < std::floor(2.4 * pm[0]) || x > std::ceil(2.4 * pm[1]))
            continue;
        const double d = std::fabs(dsgdlgtest::nozzleNormalK(c) * x * x - pressure);
        if (best == 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

TEST_F(DsgDlgNozzleSearch, TheRowHasTwoDevices)
{
    EXPECT_EQ(dsgdlg_nozzle_devices(), 2);
}

TEST_F(DsgDlgNozzleSearch, RangesPerMetreOfTheCurrentNozzlesRoundOutwards)
{
    dsgdlg_nozzle_ranges(2400, 1500);
    // Nozzle A: 2.1 and 8.3 l/s per metre; boost K: 4 l/s per metre.
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.normal_min, std::floor(2.4 * 2.1));
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.normal_max, std::ceil(2.4 * 8.3));
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.boost_min, 0.0f);
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.boost_max, std::ceil(1.5 * 4.0));
    EXPECT_TRUE(g_nozzle.messages.empty());
}

TEST_F(DsgDlgNozzleSearch, RangesOverAllNozzlesTakeTheEndsOfTheListsAndPutTheCodeBack)
{
    const CodeSnapshot before = CodeSnapshot::take();
    dsgdlg_nozzle_ranges_all(2400);
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.normal_min, std::floor(2.4 * 2.1)); // first normal nozzle A
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.normal_max, std::ceil(2.4 * 20.0)); // last normal nozzle D
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.boost_max, std::ceil(2.4 * 12.0));  // last boost nozzle M over L
    EXPECT_TRUE(CodeSnapshot::take().same(before));
    // The technical data were read again for the code put back.
    EXPECT_EQ(g_nozzle.perMetreCalls, 3);
    float pm[3];
    dsgdlgtest::nozzlePerMetreOf('A', 'K', pm);
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.per_metre[1], pm[1]);
}

TEST_F(DsgDlgNozzleSearch, FailedTechnicalDataReadsAreToldAndTheHeldValuesUsed)
{
    struct Case {
        int failing;
        const char* message;
    };
    const Case cases[] = {{1, "Error in reading first nozzle dimdata!"},
                          {2, "Error in reading last nozzle dimdata!"},
                          {3, "Error in reading dimdata!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        g_nozzle.perMetreCalls = 0;
        g_nozzle.messages.clear();
        g_nozzle.perMetreFailures = {c.failing};
        dsgdlg_nozzle.per_metre[0] = 1.0f;
        dsgdlg_nozzle.per_metre[1] = 2.0f;
        dsgdlg_nozzle.per_metre[2] = 3.0f;
        dsgdlg_nozzle_ranges_all(2400);
        ASSERT_EQ(g_nozzle.messages.size(), 1u);
        EXPECT_EQ(g_nozzle.messages[0], c.message);
        if (c.failing == 1) {
            EXPECT_FLOAT_EQ(dsgdlg_nozzle.normal_min, std::floor(2.4 * 1.0)); // the held value
        }
        if (c.failing == 2) {
            EXPECT_FLOAT_EQ(dsgdlg_nozzle.normal_max, std::ceil(2.4 * 8.3)); // still the first read's
        }
    }
}

TEST_F(DsgDlgNozzleSearch, SettingNozzlesAndLengthChangesCodePartParameterAndText)
{
    ASSERT_EQ(dsgdlg_nozzle_set_normal("C"), 0);
    ASSERT_EQ(dsgdlg_nozzle_set_boost("Mx"), 0);
    ASSERT_EQ(dsgdlg_nozzle_set_length(1700), 0);
    EXPECT_STREQ(dsg_st.code, "ZPB-18-C-M-1700");
    EXPECT_EQ(param("S"), "C");
    EXPECT_EQ(param("P"), "M");
    EXPECT_EQ(param("D"), "1700");
    EXPECT_NE(std::strstr(dsg_st.params, "S=C"), nullptr);
    EXPECT_NE(std::strstr(dsg_st.params, "D=1700"), nullptr);
    EXPECT_EQ(dsgdlg_nozzle.current.normal_letter, 'C');
    EXPECT_EQ(dsgdlg_nozzle.current.boost_letter, 'M');
    EXPECT_EQ(dsgdlg_nozzle.current.length, 1700);

    const CodeSnapshot before = CodeSnapshot::take();
    dsgdlg_nozzle.param_p = -1;
    EXPECT_EQ(dsgdlg_nozzle_set_boost("K"), -1);
    EXPECT_EQ(dsgdlg_nozzle_set_normal(""), -1);
    EXPECT_TRUE(CodeSnapshot::take().same(before));
}

TEST_F(DsgDlgNozzleSearch, SearchFindsNozzlesOpeningAndEffectiveLength)
{
    // 2 devices: 20 l/s normal and 10 l/s boost per device at 120 Pa.
    const double x = 20.0, p0 = 120.0;
    const char normal = nearestNormal(x, p0);
    ASSERT_EQ(normal, 'C');
    const double p = dsgdlgtest::nozzleNormalK(normal) * x * x;
    ASSERT_EQ(search(40.0f, 20.0f, static_cast<float>(p0), 10.0f), 0) << std::string(status().begin(), status().end());

    EXPECT_FLOAT_EQ(v().oppressure1, static_cast<float>(p));
    EXPECT_EQ(param("S"), std::string(1, normal));
    // Over 10 % away from the pressure asked for.
    // Once, though every pass finds it.
    EXPECT_EQ(status(), L"#Pressure changed over 10%");
    EXPECT_EQ(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_WARNING);
    // Min opening: 25 (5 / E)^2 = p.
    EXPECT_NEAR(v().second_position, 5.0 * std::sqrt(25.0 / p), 0.1);

    // Boost: the first nozzle whose pressure at the full length is not
    // above p, the nearest length in 100 mm steps, the next nozzle while
    // the boost airflow is out of the range of the length found.
    char boost = 0;
    int length = 0;
    for (char c = 'K'; c <= 'M' && boost == 0; ++c) {
        if (dsgdlgtest::nozzleBoostK(c) * 10.0 * 10.0 > p)
            continue;
        int best = 0;
        double bestDistance = 1e9;
        for (int le = 2400; le >= 1000; le -= 100) {
            const double d = std::fabs(dsgdlgtest::nozzleBoostK(c) * (2400.0 / le) * (2400.0 / le) * 100.0 - p);
            if (d < bestDistance) {
                best = le;
                bestDistance = d;
            }
        }
        float pm[3];
        dsgdlgtest::nozzlePerMetreOf('C', c, pm);
        if (10.0 <= std::ceil(best / 1000.0 * pm[2])) {
            boost = c;
            length = best;
        }
    }
    ASSERT_EQ(boost, 'L');
    EXPECT_EQ(length, 1500);
    EXPECT_EQ(param("P"), std::string(1, boost));
    EXPECT_EQ(param("D"), std::to_string(length));
    EXPECT_STREQ(dsg_st.code, "ZPB-18-C-L-1500");

    // Airflows again from the final pressure, by the static pressure.
    EXPECT_EQ(dsgdlgtest::nozzleCalls("load").back().mode, 8);
    EXPECT_NEAR(v().qv1, 2.0 * std::sqrt(p / 0.25), 1e-3);
    EXPECT_NEAR(v().qv2, 2.0 * std::sqrt(p / (0.4 * (2400.0 / 1500) * (2400.0 / 1500))), 1e-3);
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.saved_min_opening, v().second_position);
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.saved_wuk, v().zunt_setting);
    EXPECT_FLOAT_EQ(v().zunt_setting, dsgdlg_nozzle.boost_high);
}

TEST_F(DsgDlgNozzleSearch, EqualDistancesChooseTheEarlierNozzle)
{
    // 20 l/s per device at 75 Pa: C gives 100, D 50, both 25 Pa away.
    ASSERT_EQ(nearestNormal(20.0, 75.0), 'C');
    v().qv1 = 40.0f;
    v().oppressure1 = 75.0f;
    dsgdlg_nozzle_ranges_all(2400);
    ASSERT_EQ(dsgdlg_nozzle_find_normal(dlg_), 0);
    EXPECT_EQ(param("S"), "C");
    EXPECT_FLOAT_EQ(v().oppressure1, 100.0f);
}

TEST_F(DsgDlgNozzleSearch, ANozzleWithoutFlowDataIsNoCandidate)
{
    // C would be nearest; its flow data fail, so D (50 Pa, 70 away) beats
    // B (200 Pa, 80 away).
    g_nozzle.loadFailures = {'C'};
    v().qv1 = 40.0f;
    v().oppressure1 = 120.0f;
    ASSERT_EQ(dsgdlg_nozzle_find_normal(dlg_), 0);
    EXPECT_EQ(param("S"), "D");
    EXPECT_FLOAT_EQ(v().oppressure1, 50.0f);
}

TEST_F(DsgDlgNozzleSearch, EffectiveLengthStepsDownToNoLessThanOneMetre)
{
    // A pressure far above what the boost nozzle gives even at 1,000 mm.
    ASSERT_EQ(dsgdlg_nozzle_set_normal("A"), 0);
    ASSERT_EQ(dsgdlg_nozzle_set_boost("M"), 0);
    v().oppressure1 = 5000.0f;
    g_nozzle.loadedLengths.clear();
    EXPECT_EQ(dsgdlg_nozzle_boost_length(10.0f), 1000);
    std::vector<int> expected;
    for (int le = 2400; le >= 1000; le -= 100)
        expected.push_back(le);
    EXPECT_EQ(g_nozzle.loadedLengths, expected);

    // Stops as soon as the distance grows: 80 (2400 / Le)^2 nearest 100 Pa
    // at 2,100 mm, 2,000 mm is the first one looked at after it.
    ASSERT_EQ(dsgdlg_nozzle_set_boost("K"), 0);
    v().oppressure1 = 100.0f;
    g_nozzle.loadedLengths.clear();
    EXPECT_EQ(dsgdlg_nozzle_boost_length(10.0f), 2100);
    EXPECT_EQ(g_nozzle.loadedLengths.back(), 2000);
}

TEST_F(DsgDlgNozzleSearch, NoBoostAirflowSkipsTheBoostSearch)
{
    const CodeSnapshot before = CodeSnapshot::take();
    v().qv2 = 0.005f;
    v().zunt_setting = 7.0f;
    ASSERT_EQ(dsgdlg_nozzle_find_boost(dlg_), 0);
    EXPECT_FLOAT_EQ(v().zunt_setting, qpbe_zunt_pelmo_boost_to_wuk_adj(1.0f, 10.0f, 1.0f));
    EXPECT_TRUE(CodeSnapshot::take().same(before));
}

TEST_F(DsgDlgNozzleSearch, ASmallMinAirflowTakesTheLowestOpeningWithoutSearch)
{
    v().qv_min = 0.4f;
    v().second_position = 3.0f;
    ASSERT_EQ(dsgdlg_nozzle_find_minopening(dlg_), 0);
    EXPECT_FLOAT_EQ(v().second_position, 0.5f);
    EXPECT_EQ(g_nozzle.minCalls, 0);
    // The opening's parameter tags carry the min WUK and the opening.
    v().qv_min = 10.0f;
    v().oppressure1 = 100.0f;
    ASSERT_EQ(dsgdlg_nozzle_find_minopening(dlg_), 0);
    EXPECT_NEAR(v().second_position, 2.5, 0.1);
    EXPECT_NE(g_nozzle.lastMinParams.find("|$D=3.0|$E="), std::string::npos);
}

TEST_F(DsgDlgNozzleSearch, FailedSearchesPutCodeParametersAndTextBack)
{
    struct Case {
        const char* name;
        float normal, boost, minimum;
        bool minFails, noNozzles;
        const wchar_t* status;
    };
    const Case cases[] = {
        {"no normal nozzle", 200.0f, 20.0f, 10.0f, false, false,
         L"#Couldn't find suitable normal nozzle with given information!"},
        {"min opening", 40.0f, 20.0f, 10.0f, true, false, L"#Minimum airflow opening iteration failed!"},
        {"no boost nozzle", 40.0f, 60.0f, 10.0f, false, false,
         L"#Couldn't find suitable boost nozzle with given information!"},
        {"no parameter S", 40.0f, 20.0f, 10.0f, false, true,
         L"#Couldn't find suitable normal nozzle with given information!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g_nozzle.minFails = c.minFails;
        if (c.noNozzles) {
            dsgdlg_nozzle.param_s = -1;
            dsgdlg_nozzle.normal_nozzles = calc_valuelisttype{};
        }
        v().second_position = 2.0f;
        v().zunt_setting = 4.0f;
        const CodeSnapshot before = CodeSnapshot::take();
        EXPECT_EQ(search(c.normal, c.boost, 120.0f, c.minimum), -1);
        EXPECT_EQ(status(), c.status);
        EXPECT_TRUE(CodeSnapshot::take().same(before));
        EXPECT_FLOAT_EQ(v().oppressure1, 120.0f);
        EXPECT_FLOAT_EQ(v().second_position, 2.0f);
        EXPECT_FLOAT_EQ(v().zunt_setting, 4.0f);
    }
}

// A search whose pressure never settles says so in its box and goes on at
// the pressure asked for, with the nozzles and the opening of its last pass
// and without the boost step; the airflows follow from that pressure as the
// Design calculation loads the flow data (a beam with the boost option: with
// the values' boost state).
TEST_F(DsgDlgNozzleSearch, AnUnsettledSearchIsToldAndGoesOnWithTheLastPass)
{
    g_nozzle.drifting = true;
    dsgdlgtest::useNozzleBeamCode('A', "Y");
    // A boost nozzle whose chamber carries the boost airflow at 120 Pa.
    ASSERT_EQ(dsgdlg_nozzle_set_boost("M"), 0);
    v().second_position = 2.0f;
    v().boost = 1;
    ASSERT_EQ(search(40.0f, 20.0f, 120.0f, 10.0f), 0);
    EXPECT_EQ(g_nozzle.messages, std::vector<std::string>{"Warning: Min adjustment/pressure drop iteration failure!"});
    EXPECT_NE(color(DSGDLG_STATUS_ID), DSGDLG_COLOR_ERROR) << std::string(status().begin(), status().end());
    EXPECT_FLOAT_EQ(v().oppressure1, 120.0f);
    // The last pass's nozzle and opening; the boost nozzle and length as
    // they were, no boost searched.
    const dsgdlgtest::NozzleCall lastPass = dsgdlgtest::nozzleCalls("min_dpstmin").back();
    EXPECT_EQ(lastPass.code, dsg_st.code);
    EXPECT_EQ(param("P"), "M");
    EXPECT_EQ(param("D"), "2400");
    EXPECT_TRUE(dsgdlgtest::nozzleCalls("dpstmin_boost").empty());
    EXPECT_NEAR(v().second_position, dsgdlgtest::nozzleOpeningOf(g_nozzle.lastMinParams.c_str()), 0.05);
    EXPECT_NE(v().second_position, 2.0f);
    const dsgdlgtest::NozzleCall last = dsgdlgtest::nozzleCalls("load").back();
    EXPECT_EQ(last.mode, 8);
    EXPECT_EQ(last.boost, 1);
    EXPECT_FLOAT_EQ(last.wuk, v().zunt_setting);
    EXPECT_FLOAT_EQ(last.minOpening, v().second_position);
    EXPECT_FLOAT_EQ(dsgdlgtest::nozzleCalls("divided").back().input, 120.0f);
    const double k = dsgdlgtest::nozzleNormalK(param("S")[0]);
    EXPECT_NEAR(v().qv1, 2.0 * std::sqrt(120.0 / k), 1e-3);
    EXPECT_FLOAT_EQ(dsgdlg_nozzle.saved_min_opening, v().second_position);
}

// The airflows a search leaves are those its Design calculation checks
// again: outside the ranges of the nozzles found they are refused as
// Design refuses them, and the product is put back.
TEST_F(DsgDlgNozzleSearch, SearchedAirflowsOutsideTheRangeOfTheNozzlesFoundAreRefused)
{
    // At the pressure found the flow data give half the airflow asked for:
    // 10 l/s per device, below nozzle C's 14.
    g_nozzle.dividedShare = 0.5f;
    const CodeSnapshot before = CodeSnapshot::take();
    EXPECT_EQ(search(40.0f, 20.0f, 120.0f, 10.0f), -1);
    EXPECT_EQ(status().rfind(L"#Normal airflow range for devices:", 0), 0u)
        << std::string(status().begin(), status().end());
    EXPECT_TRUE(CodeSnapshot::take().same(before));
    EXPECT_FLOAT_EQ(v().oppressure1, 120.0f);
}

TEST_F(DsgDlgNozzleSearch, DesignByAirflowGivesPressureBoostAndMinAirflow)
{
    ASSERT_EQ(dsgdlg_nozzle_set_normal("C"), 0);
    ASSERT_EQ(dsgdlg_nozzle_set_boost("L"), 0);
    dsgdlg_nozzle_ranges(2400, 2400);
    v().mode1 = 0;
    v().qv1 = 40.0f;
    v().second_position = 2.5f;
    ASSERT_EQ(dsgdlg_nozzle_design_calc(dlg_), 0);
    EXPECT_FLOAT_EQ(v().oppressure1, 100.0f);
    EXPECT_NEAR(v().qv2, 2.0 * std::sqrt(100.0 / 0.4), 1e-3);
    // Min airflow per device: 2.5 sqrt(100 / 25) = 5.
    EXPECT_NEAR(v().qv_min, 10.0, 1e-4);
    EXPECT_EQ(dsgdlg_nozzle.min_airflow_set, 1);

    // With boost nozzle K the boost airflow is over its range.
    ASSERT_EQ(dsgdlg_nozzle_set_boost("K"), 0);
    dsgdlg_nozzle_ranges(2400, 2400);
    EXPECT_EQ(dsgdlg_nozzle_design_calc(dlg_), 171);
    EXPECT_EQ(status().rfind(L"#Boost airflow range for devices:", 0), 0u);

    // A min opening below 0.05 gives no min airflow.
    ASSERT_EQ(dsgdlg_nozzle_set_boost("L"), 0);
    dsgdlg_nozzle_ranges(2400, 2400);
    v().second_position = 0.04f;
    ASSERT_EQ(dsgdlg_nozzle_design_calc(dlg_), 0);
    EXPECT_FLOAT_EQ(v().qv_min, 0.0f);
    EXPECT_EQ(dsgdlg_nozzle.min_airflow_set, 0);
}

TEST_F(DsgDlgNozzleSearch, DesignByStaticPressureGivesBothAirflows)
{
    ASSERT_EQ(dsgdlg_nozzle_set_normal("C"), 0);
    ASSERT_EQ(dsgdlg_nozzle_set_boost("L"), 0);
    dsgdlg_nozzle_ranges(2400, 2400);
    v().mode1 = 8;
    v().oppressure1 = 64.0f;
    ASSERT_EQ(dsgdlg_nozzle_design_calc(dlg_), 0);
    EXPECT_NEAR(v().qv1, 2.0 * std::sqrt(64.0 / 0.25), 1e-3);
    EXPECT_NEAR(v().qv2, 2.0 * std::sqrt(64.0 / 0.4), 1e-3);
    // Nozzle A cannot carry 32 l/s per device.
    ASSERT_EQ(dsgdlg_nozzle_set_normal("A"), 0);
    dsgdlg_nozzle_ranges(2400, 2400);
    v().oppressure1 = 1024.0f;
    EXPECT_EQ(dsgdlg_nozzle_design_calc(dlg_), 101);
    EXPECT_EQ(status().rfind(L"#Normal airflow range for devices:", 0), 0u);
}
