// Airflow limits per device: by length, of the second chamber, of a coil
// device, the user's, and their AQ narrowing on the sample AQ beam.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "beams/beam_flow_limits.h"
#include "beams/qpbe_airflow.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "modal_ui_harness.h"
#include "params/dsg_partext.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"
#include "tavqtd_test_support.h"

namespace {

void setPerMetre(uint8_t* rec, float lo, float hi)
{
    memcpy(rec + 10, &lo, sizeof lo);
    memcpy(rec + 14, &hi, sizeof hi);
}

class BeamFlowLimits : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sampleHandle();
        dsg_st.kind = DSG_KIND_BEAM;
        strcpy(dsg_st.tdclass, "NEJ");
        strcpy(dsg_st.code, "JEN/A-125-2400");
        strcpy(dsg_st.params, "S=A|D=125|L=2400|AQ=Y");
        dsg_tdcache_clear();
    }
    void TearDown() override
    {
        dsg_tdcache_clear();
        dsg_state_release(&dsg_st);
    }
    dsg_userlimitstype limits = {};
};

} // namespace

TEST_F(BeamFlowLimits, ByLengthTakesTheMinimumDownAndTheMaximumUp)
{
    dsg_st.beam_coil_len = 1200;
    setPerMetre(dsg_st.beamrec, 8.0f, 20.0f);
    float min = 0.0f, max = 0.0f;
    beam_flow_limits(nullptr, 0, 0.0f, &min, &max);
    EXPECT_EQ(min, 9.0f);   // 9.6 down
    EXPECT_EQ(max, 24.0f);
}

TEST_F(BeamFlowLimits, SecondChamber)
{
    dsg_st.beam_coil_len = 2250;
    dsg_st.beam_len3 = 1000;
    setPerMetre(dsg_st.beamrec2, 5.5f, 10.2f);
    float min = 0.0f, max = 0.0f;
    beam_flow_limits2(nullptr, 0, &min, &max);
    EXPECT_EQ(min, 5.0f);    // over the partial length
    EXPECT_EQ(max, 11.0f);
    dsg_st.beam_len3 = 0;
    beam_flow_limits2(nullptr, 0, &min, &max);
    EXPECT_EQ(min, 12.0f);   // 12.375 over the coil length
    EXPECT_EQ(max, 23.0f);
    dsg_st.zunt_series = 1;
    beam_flow_limits2(nullptr, 0, &min, &max);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 23.0f);
}

TEST_F(BeamFlowLimits, UserLimitsReadNoAttribute)
{
    dsg_st.kind = DSG_KIND_DIFFUSER_COIL;
    limits.uq1 = 12.5f;
    limits.uq2 = 40.0f;
    const int32_t before = dsg_recset_read_count();
    float min = 0.0f, max = 0.0f;
    beam_flow_limits(&limits, BEAM_LIMITS_USER, 3.0f, &min, &max);
    EXPECT_EQ(min, 12.5f);
    EXPECT_EQ(max, 40.0f);
    EXPECT_EQ(dsg_recset_read_count(), before);
    // Without the flag the coil device looks its k-factor attribute up.
    beam_flow_limits(&limits, 0, 3.0f, &min, &max);
    EXPECT_GT(dsg_recset_read_count(), before);
}

TEST_F(BeamFlowLimits, AqOpeningNarrowsByTheNozzleShare)
{
    dsg_st.beam_coil_len = 2250;
    setPerMetre(dsg_st.beamrec, 6.0f, 20.0f);
    float min = 0.0f, max = 0.0f;
    beam_flow_limits(nullptr, 0, 0.0f, &min, &max);
    ASSERT_EQ(min, 13.0f);
    ASSERT_EQ(max, 45.0f);

    char text[DSG_PARAMS_SIZE];
    strcpy(text, dsg_st.params);
    ASSERT_EQ(dsg_params_add_tags(text, DSG_PARAMS_SIZE, -1.0f, 0.0f, -999.0f, -1), 0);
    float qn = 0.0f, qaq = 0.0f;
    ASSERT_EQ(qpbe_get_devided_airflows(sampleHandle(), dsg_st.code, text, 50.0f, 13.0f, &qn, &qaq), 0);
    ASSERT_GT(qaq, 0.0f);
    const double r = qn / 13.0;
    beam_flow_limits_aq(nullptr, 0, 50.0f, 0.0f, &min, &max, 0);
    EXPECT_NEAR(min, 13.0 / r, 1e-4);
    const float voj = qpbe_get_voj_qv_limit(sampleHandle(), dsg_st.code, text, 50.0f);
    EXPECT_NEAR(max, voj > 0.05f ? voj : 45.0 / r, 1e-4);

    // Without AQ the limits stay by length.
    strcpy(dsg_st.params, "S=A|D=125|L=2400");
    beam_flow_limits_aq(nullptr, 0, 50.0f, 0.0f, &min, &max, 0);
    EXPECT_EQ(min, 13.0f);
    EXPECT_EQ(max, 45.0f);
}

TEST_F(BeamFlowLimits, AFailingSplitLeavesTheLimits)
{
    strcpy(dsg_st.code, "NONE/A-125-2400");
    float min = 13.0f, max = 45.0f;
    beam_aq_narrow(50.0f, 0.0f, &min, &max, 0);
    EXPECT_EQ(min, 13.0f);
    EXPECT_EQ(max, 45.0f);
}

// An AQ beam whose AQ opening has no data: its airflows cannot be split
// into nozzle and AQ parts, but its VOJ airflow limit (80 l/s from
// position 0 for D=125) is known.
const char kNoAqOpening[] = R"([NEJ NOQ/*]
3625 = {0.444, 0, 0}
3726 = {"D=125", 0.0, 80.0}
)";

class BeamAqNarrowWithoutSplit : public qtdtest::TableTest<kNoAqOpening> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kNoAqOpening>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        dsg_st.kind = DSG_KIND_BEAM;
        strcpy(dsg_st.tdclass, "NEJ");
        strcpy(dsg_st.code, "NOQ/A-125-2400");
        strcpy(dsg_st.params, "S=A|D=125|L=2400|AQ=Y");
    }
    void TearDown() override { dsg_state_release(&dsg_st); }
};

// A failed split keeps the limits' scale and goes on to the VOJ limit; a
// design dialog (interactive) says why the limits were not narrowed, a
// script or a search (not interactive) is not stopped by a box.
TEST_F(BeamAqNarrowWithoutSplit, KeepsTheScaleTakesTheVojLimitAndTellsOnlyInteractiveCalls)
{
    for (const int interactive : {1, 0}) {
        tavtest::ModalUiHarness harness({IDOK});
        float min = 13.0f, max = 45.0f;
        EXPECT_EQ(beam_aq_narrow(50.0f, 0.0f, &min, &max, interactive), -1) << interactive;
        EXPECT_EQ(min, 13.0f) << interactive;
        EXPECT_EQ(max, 80.0f) << "the VOJ limit, " << interactive;
        ASSERT_EQ(harness.seen().size(), interactive ? 1u : 0u);
        if (interactive) {
            EXPECT_EQ(harness.seen()[0].text, L"Error in calculating beam airflows");
        }
    }
}

TEST(DsgRowDeviceCount, ValuesCountOrTheInstallation)
{
    dsg_layouttype layout = {};
    layout.nsupply = 2;
    layout.nexhaust = 1;
    layout.nplain = 3;
    EXPECT_EQ(dsg_row_device_count(&layout, 4), 4);
    EXPECT_EQ(dsg_row_device_count(&layout, 0), 6);
}

TEST(DsgRatioNearOne, Table)
{
    struct Case {
        float a, b;
        int expected;
    };
    const Case cases[] = {{10, 11, 1}, {11, 10, 1}, {10, 12, 0}, {0.05f, 0.05f, 0}, {10, 10, 1}, {9, 10, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(dsg_ratio_near_one(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST_F(BeamFlowLimits, AqPositionsOfTheAirflowAndTheMinimum)
{
    dsg_st.beam_coil_len = 2250;
    setPerMetre(dsg_st.beamrec, 6.0f, 20.0f);
    float a = -1.0f, b = -1.0f;
    ASSERT_EQ(beam_aq_positions(nullptr, 0, 30.0f, 0.0f, &a, &b), 0);
    // Each position carries its airflow through the nozzles of the beam.
    float qva = 0.0f, pa = 0.0f, pb = 0.0f;
    ASSERT_EQ(qpbe_get_aq_adjustment(sampleHandle(), dsg_st.code, dsg_st.params, 30.0f, 30.0f, &pa, &qva), 0);
    ASSERT_EQ(qpbe_get_aq_adjustment(sampleHandle(), dsg_st.code, dsg_st.params, 30.0f, 13.0f, &pb, &qva), 0);
    EXPECT_EQ(a, pa);
    EXPECT_EQ(b, pb);
    // An airflow beyond the AQ range has no position.
    EXPECT_EQ(beam_aq_positions(nullptr, 0, 1000.0f, 0.0f, &a, &b), -1);
}
