// The group calculation over the design core itself, on the sample
// database's active beam with an adjustable opening: the coefficients the
// core gives must agree with the airflows it reads at a chamber pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "beamgroups/beam_group_calc.h"
#include "beamgroups/beam_group_edit.h"
#include "entry/dsg_state.h"
#include "tavqtd_test_support.h"

namespace {

class BeamGroupCore : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        beam_group_core_override = nullptr;
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sampleHandle();
        std::memset(&row, 0, sizeof row);
        beam_row_code_set(&row, "JEN/A-125-2400");
        for (const char* pair : {"S=A", "D=125", "L=2400", "AQ=Y"}) {
            const char* eq = std::strchr(pair, '=');
            beam_row_set_pair(&row, std::string(pair, eq).c_str(), eq + 1);
        }
        row.blc = 2400;
        beam_row_put(&row, 0, BEAM_OPENING, 50.0f);
    }
    void TearDown() override { dsg_state_release(&dsg_st); }
    dsg_devicetype row;
};

} // namespace

TEST_F(BeamGroupCore, CoefficientsAgreeWithTheAirflowsAtAChamberPressure)
{
    const beam_group_coretype* core = beam_group_core();
    double k1 = 0.0, k2 = 0.0;
    ASSERT_EQ(core->airflow_coeffs(&row, 0, &k1, &k2), 0);
    EXPECT_GT(k2, k1) << "the opening lets more air through than the nozzles alone";
    for (float dp : {40.0f, 80.0f, 120.0f}) {
        float total = 0.0f, opening = 0.0f;
        ASSERT_EQ(core->airflows_at(&row, 0, dp, &total, &opening), 0) << dp;
        EXPECT_NEAR(total, std::sqrt(dp / k1), 0.02 * total) << dp;
        EXPECT_GT(opening, 0.0f) << dp;
        EXPECT_LT(opening, total) << dp;
    }
    float qmin = 0.0f, qmax = 0.0f, nmin = 0.0f, nmax = 0.0f;
    ASSERT_EQ(core->flow_limits(&row, 0, &qmin, &qmax, &nmin, &nmax), 0);
    EXPECT_GT(qmin, 0.0f);
    EXPECT_GT(qmax, qmin);
    EXPECT_GT(nmax, nmin);
}

TEST_F(BeamGroupCore, TwoEqualBeamsShareTheGroupsAirflowAtItsChamberPressure)
{
    auto work = std::make_unique<beam_group_worktype>();
    std::memset(work.get(), 0, sizeof *work);
    work->slots[1] = row;
    work->slots[3] = row;
    work->mode = 0;
    work->total_airflow = 60.0f;
    const float dp = beam_group_chamber_pressure(work.get(), 0);
    ASSERT_GT(dp, 0.0f);
    float total = 0.0f, opening = 0.0f;
    ASSERT_EQ(beam_group_core()->airflows_at(&row, 0, dp, &total, &opening), 0);
    EXPECT_NEAR(total, 30.0f, 0.6f);
}
