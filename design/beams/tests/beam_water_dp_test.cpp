// The water pressure drop of a beam with a secondary element in one or two
// parallel groups, and missing data.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "beams/beam_water_dp.h"
#include "entry/dsg_state.h"
#include "modal_ui_harness.h"
#include "tavqtd_test_support.h"

namespace {

// WDP beams: 3605 a0 400, a1 0.8, n 1.75; the secondary element SEC-1 with
// a0 50, a1 10 and n 2; the entry's formula gives its element count E.
const char kWaterDp[] = R"([NEJ WDP-*]
3605 = {400, 0.8, 1.75}
3606 = {300, 0.5, 1.75}
3690 = {"E=3", "SEC-1", "3"},
       {"E=1", "SEC-1", "1"},
       {"E=9", "NOSEC-1", "9"}
[NEJ SEC-*]
3605 = {50, 10, 2}
3606 = {50, 10, 2}
)";

// Ties the global design state to this table: tdclass NEJ must match the section names in
// kWaterDp. Each test starts from a fresh dsg_state_init, so one may change opcase without
// touching the next.
class BeamWaterDp : public qtdtest::TableTest<kWaterDp> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kWaterDp>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        strcpy(dsg_st.tdclass, "NEJ");
    }
    void TearDown() override { dsg_state_release(&dsg_st); }
    // At m = 0.05, own gives 2200 * 1000 * 0.05^1.75, about 11630, and element(0.05, 1) gives
    // 60000 * 0.0025 = 150; its 60 is a0 + a1 of SEC-1.
    static double own(double m) { return (0.8 * 2250.0 + 400.0) * 1000.0 * pow(m, 1.75); }
    static double element(double flow, double count) { return 60.0 * 1000.0 * flow * flow * count; }
};

} // namespace

TEST_F(BeamWaterDp, WithoutSecondaryElement)
{
    // E=0 matches no entry of 3690, so the beam's own drop is the whole result.
    EXPECT_NEAR(beam_water_dp(handle(), "WDP-1", "E=0", 0.05, 2250.0, 0), own(0.05), 1e-2);
    // With opcase 1 the coefficients come from 3606 instead of 3605.
    dsg_st.opcase = 1;
    EXPECT_NEAR(beam_water_dp(handle(), "WDP-1", "E=0", 0.05, 2250.0, 0),
                (0.5 * 2250.0 + 300.0) * 1000.0 * pow(0.05, 1.75), 1e-2);
    EXPECT_STREQ(beam_water_dp_message(), "");
}

TEST_F(BeamWaterDp, OneElementTakesAllTheFlow)
{
    EXPECT_NEAR(beam_water_dp(handle(), "WDP-1", "E=1", 0.05, 2250.0, 0), own(0.05) + element(0.05, 1), 1e-2);
}

TEST_F(BeamWaterDp, ThreeElementsInTwoGroupsWithTheSameDrop)
{
    const double m = 0.05;
    // Groups of two and one share a drop when 2 * f1^2 = f2^2, so f1/f2 = sqrt(0.5). Of 0.05,
    // about 0.0207 goes to the pair and 0.0293 to the single element, each giving about 51.5.
    const double l = pow(0.5, 1.0 / 2.0);
    const double first = m * l / (l + 1.0);
    const double d1 = element(first, 2);
    const double d2 = element(m - first, 1);
    EXPECT_NEAR(d1, d2, 1e-9);
    EXPECT_NEAR(beam_water_dp(handle(), "WDP-1", "E=3", m, 2250.0, 0), own(m) + sqrt(2.0) * d1, 1e-2);
}

TEST_F(BeamWaterDp, MissingDataGiveZeroAndABoxOnlyWhenInteractive)
{
    struct Case {
        const char* code;
        const char* params;
        const char* message;
    };
    const Case cases[] = {{"NONE-1", "", "BeamDpw -data not found in qtd!"},
                          {"WDP-1", "E=9", "PanelDpw -data not found in qtd!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        {
            // The inner scope ends this harness before the next one starts, so boxes of the silent
            // call and the interactive call are counted apart.
            tavtest::ModalUiHarness harness;
            EXPECT_EQ(beam_water_dp(handle(), c.code, c.params, 0.05, 2250.0, 0), 0.0);
            EXPECT_STREQ(beam_water_dp_message(), c.message);
            EXPECT_TRUE(harness.seen().empty());
        }
        tavtest::ModalUiHarness harness;
        EXPECT_EQ(beam_water_dp(handle(), c.code, c.params, 0.05, 2250.0, 1), 0.0);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].text.find(L"not found in qtd!"), std::wstring::npos);
    }
}

TEST_F(BeamWaterDp, NoFlowNoDrop)
{
    // pow of a negative flow with exponent 1.75 would be NaN, hence the exact zero expected here.
    for (double m : {0.0, -0.01})
        EXPECT_EQ(beam_water_dp(handle(), "WDP-1", "E=3", m, 2250.0, 0), 0.0);
}
