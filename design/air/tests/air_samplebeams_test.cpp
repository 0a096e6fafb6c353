/*
 * Runs the search for the AQ opening and the airflow split of the series beam on the sample
 * database. The search is checked backwards: total_at computes the airflow at a known position,
 * and the search must find that position again from the airflow alone. The last test also sets
 * airflow limits in air_fdb and works out separately which range of positions they leave.
 */
#include "air/air_flowbuf.h"
#include "air/air_point.h"

#include "beams/qpbe_airflow.h"
#include "kfactor/qpca_kfactor.h"
#include "params/dsg_partext.h"
#include "tavqtd_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The sample database's active beam with its adjustable air quantity.
constexpr char kAqCode[] = "JEN/A-125-2400";
// The text has to agree with the code above, 125 and 2400 included, and AQ=Y is what gives the
// beam its adjustable opening.
constexpr char kAqText[] = "S=A|D=125|L=2400|AQ=Y";

class AirSampleBeams : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sampleHandle();
        std::strcpy(dsg_st.tdclass, "NEJ");
        std::strcpy(dsg_st.code, kAqCode);
        std::strcpy(dsg_st.params, kAqText);
        air_flowdata_invalidate();
    }
    void TearDown() override { dsg_state_release(&dsg_st); }
    // Total airflow of the beam at an AQ position and measuring pressure.
    static float total_at(float pos, float dpm)
    {
        // The tags are appended in place, so the constant text is copied first.
        char text[DSG_PARAMS_SIZE];
        std::strcpy(text, kAqText);
        // EXPECT and not ASSERT, because the function returns a value.
        EXPECT_EQ(dsg_params_add_tags(text, DSG_PARAMS_SIZE, pos, -999.0f, -999.0f, 0), 0);
        float qn = 0.0f, qt = 0.0f, qa = 0.0f;
        // The measuring pressure gives the nozzles' airflow, and from that and the opening follows
        // the total.
        EXPECT_EQ(qpca_qv_by_dp_m(sampleHandle(), "NEJ", kAqCode, text, "", dpm, -999.0f, &qn), 0);
        EXPECT_EQ(qpbe_get_aq_airflows(sampleHandle(), kAqCode, text, pos, qn, &qt, &qa), 0);
        return qt;
    }
};

} // namespace

TEST_F(AirSampleBeams, MeetsTheAirflowWithinBoundedSteps)
{
    for (float target_pos : {12.0f, 37.0f, 80.0f}) {
        float qv = total_at(target_pos, 60.0f);
        // The search receives qv by address, so the target is kept apart for the comparison.
        const float wanted = qv;
        float aqpos = -1.0f, dp = 0.0f;
        int iterations = 0;
        ASSERT_EQ(air_aq_opening_search(kAqCode, 0, 0, &qv, 60.0f, -999.0f, &aqpos, -999.0f, &dp, &iterations), 0)
            << target_pos;
        EXPECT_LE(iterations, AIR_AQ_MAX_ITERATIONS);
        // Checks the airflow as well as the position: the position found is put through the
        // forward calculation again.
        EXPECT_LT(std::fabs(total_at(aqpos, 60.0f) - wanted), 0.5f) << target_pos;
        EXPECT_NEAR(aqpos, target_pos, 1.0f);
        EXPECT_GT(dp, 0.0f);
    }
}

TEST_F(AirSampleBeams, AnAirflowOutOfReachFails)
{
    // Three times what the beam gives at position 100, so no opening can meet it.
    float qv = total_at(100.0f, 60.0f) * 3.0f;
    float aqpos = -1.0f, dp = 0.0f;
    int iterations = 0;
    EXPECT_EQ(air_aq_opening_search(kAqCode, 0, 0, &qv, 60.0f, -999.0f, &aqpos, -999.0f, &dp, &iterations), -1);
    EXPECT_GT(iterations, 0);
    EXPECT_LE(iterations, AIR_AQ_MAX_ITERATIONS);
    // A failed search must leave the caller's position alone, not hand back its last attempt.
    EXPECT_EQ(aqpos, -1.0f);
}

TEST_F(AirSampleBeams, SeriesBeamSplitsItsAirflow)
{
    std::strcpy(dsg_st.code, "QIK/A-2400");
    std::strcpy(dsg_st.params, "S=A|P=A|LD=L1N|L=2400|D=1200");
    // Has to be set for the series routines, which return -1 for other products.
    dsg_st.zunt_series = 1;
    ASSERT_EQ(air_flowdata_load(0, -1, 0, "", nullptr, nullptr, -999.0f, nullptr), 0);
    float qt = 40.0f, dp = 0.0f, dpst = 0.0f, qn = 0.0f, qb = 0.0f;
    ASSERT_EQ(air_zunt_divided_airflows(&qt, &dp, &dpst, &qn, &qb), 0);
    EXPECT_NEAR(qn + qb, 40.0f, 0.01f);
    EXPECT_GT(qn, 0.0f);
    // The least pressures at the nozzles' part, the normal airflow, are
    // those of the whole split.
    float min_static = 0.0f, min_total = 0.0f;
    ASSERT_EQ(air_zunt_dpstmin(qn, &min_static), 0);
    ASSERT_EQ(air_zunt_dptotmin(qn, &min_total), 0);
    EXPECT_FLOAT_EQ(min_static, dpst);
    EXPECT_GE(min_total, min_static);
}

TEST_F(AirSampleBeams, TheAirflowLimitsBoundTheSearch)
{
    // The AQ positions at which the nozzles carry the user's minimum and
    // maximum airflow of the total bound the search.
    const float wanted = total_at(37.0f, 60.0f);
    struct Case {
        float uq1, uq2;
    };
    // The nozzles' part of it at 37 %: less through them opens the AQ
    // further, more closes it.
    char text[DSG_PARAMS_SIZE];
    std::strcpy(text, kAqText);
    ASSERT_EQ(dsg_params_add_tags(text, DSG_PARAMS_SIZE, 37.0f, -999.0f, -999.0f, 0), 0);
    float qn = 0.0f, qaq = 0.0f;
    ASSERT_EQ(qpbe_get_devided_airflows(sampleHandle(), kAqCode, text, 37.0f, wanted, &qn, &qaq), 0);
    // The nozzles carry qn at 37 %. The first two cases enclose it; the third stays below, which
    // asks for a wider opening, and the fourth above, which asks for a smaller one.
    const Case cases[] = {{1.0f, wanted}, {qn * 0.9f, qn * 1.1f}, {qn * 0.6f, qn * 0.85f}, {qn * 1.1f, qn * 1.3f}};
    int outside = 0, reached = 0;
    for (const Case& c : cases) {
        std::memset(&air_fdb.limits, 0, sizeof air_fdb.limits);
        air_fdb.limits.uss = 0x02;
        air_fdb.limits.uq1 = c.uq1;
        air_fdb.limits.uq2 = c.uq2;
        float lo = 0.0f, hi = 0.0f, a = 0.0f, b = 0.0f, qa = 0.0f;
        // The beam's own range of positions, which the airflow limits can narrow but not widen.
        ASSERT_EQ(qpbe_get_aqpos_limits(sampleHandle(), kAqCode, kAqText, &lo, &hi), 0);
        // Limits out of reach for the airflow leave the range as it is.
        const bool reach =
            qpbe_get_aq_adjustment(sampleHandle(), kAqCode, kAqText, wanted, std::min(c.uq2, wanted), &a, &qa) == 0 &&
            qpbe_get_aq_adjustment(sampleHandle(), kAqCode, kAqText, wanted, c.uq1, &b, &qa) == 0;
        reached += reach ? 1 : 0;
        // More air through the nozzles means a smaller opening, so the maximum airflow gives the
        // lower position. Taking min and max makes the order of the two irrelevant.
        const float from = reach ? std::max(lo, std::min(a, b)) : lo;
        const float to = reach ? std::min(hi, std::max(a, b)) : hi;
        SCOPED_TRACE(testing::Message() << c.uq1 << " " << c.uq2 << ": " << from << " " << to);
        float qv = wanted, aqpos = -1.0f, dp = 0.0f;
        int iterations = 0;
        const int rc = air_aq_opening_search(kAqCode, 0, 0, &qv, 60.0f, -999.0f, &aqpos, -999.0f, &dp, &iterations);
        if (from <= 37.0f && 37.0f <= to) {
            ASSERT_EQ(rc, 0) << c.uq1;
            EXPECT_NEAR(aqpos, 37.0f, 1.0f);
        } else {
            ++outside;
            // Not the position the unbounded search finds.
            if (rc == 0) {
                // Outside the range the search may fail, but a position it does return has to
                // respect the bounds, with 0.05 allowed for rounding.
                EXPECT_GE(aqpos, from - 0.05f) << c.uq1;
                EXPECT_LE(aqpos, to + 0.05f) << c.uq1;
                EXPECT_GT(std::fabs(aqpos - 37.0f), 0.5f) << c.uq1;
            }
        }
    }
    // These two checks guard the test itself: without a case that shuts out 37 % and one with
    // unreachable limits, those branches would go untried unnoticed.
    EXPECT_GT(outside, 0) << "a case whose limits leave 37 % out";
    EXPECT_LT(reached, 4) << "a case whose limits are out of reach";
    // The limits sit in the global buffers and would otherwise bind the searches of later tests.
    std::memset(&air_fdb.limits, 0, sizeof air_fdb.limits);
}
