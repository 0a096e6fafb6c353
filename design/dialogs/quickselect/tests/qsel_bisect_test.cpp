// The bisections of the quick selection against the closed form of the
// analytic flow data: dp = k0 (100 / x)^2 q^2 gives the opening of a
// pressure drop as x = 100 q sqrt(k0 / dp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/tests/qsel_test_double.h"
#include "formula/qfncparams.h"

using namespace qseltest;

TEST_F(QselTest, OpeningRangeIsOrderedAndEmptyWithoutTable)
{
    float lo = 0.0f, hi = 0.0f;
    const qpca_flowdatatype falling = model_flowdata(90.0f, 5.0f);
    qsel_opening_range(&falling, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 5.0f);
    EXPECT_FLOAT_EQ(hi, 90.0f);
    qpca_flowdatatype none = falling;
    none.ndamper = 0;
    qsel_opening_range(&none, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, QSEL_NONE);
    EXPECT_FLOAT_EQ(hi, QSEL_NONE);
}

TEST_F(QselTest, RoundingIsHalfUpToTheDecimals)
{
    EXPECT_FLOAT_EQ(qsel_round_to(87.456f, 1), 87.5f);
    EXPECT_FLOAT_EQ(qsel_round_to(87.449f, 1), 87.4f);
    EXPECT_FLOAT_EQ(qsel_round_to(2.5f, 0), 3.0f);
    EXPECT_FLOAT_EQ(qsel_round_to(12.3456f, 2), 12.35f);
}

TEST_F(QselTest, WithoutCriteriaACandidateMatchesAtTheOpenEndRounded)
{
    qsel_st.adjdecimals = 1;
    const qpca_flowdatatype fd = model_flowdata(5.0f, 87.456f);
    qsel_resulttype r = candidate(40.0f);
    ASSERT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_NONE, &r), 1);
    EXPECT_FLOAT_EQ(+r.adjustment, 87.5f);
    EXPECT_FLOAT_EQ(+r.damper, QSEL_NONE);
    EXPECT_NEAR(+r.dp, model_dp(40.0, 87.456), 1e-3);
    EXPECT_NEAR(+r.lpa, 10.0 + 20.0 * std::log10(40.0), 1e-4);
    EXPECT_EQ(g_model.points, 1);
}

// Wanted pressure drop and tolerance against the interval of openings the
// closed form allows (the tolerance at least 0.5 Pa).
TEST_F(QselTest, TotalPressureMatchLiesInTheClosedFormInterval)
{
    struct Case {
        float airflow, want, tol;
        int match;
    };
    const Case cases[] = {
        {40.0f, 50.0f, 0.0f, 1},   // a tolerance of 0 works as 0.5
        {40.0f, 50.0f, 0.3f, 1},
        {40.0f, 50.0f, 5.0f, 1},
        {25.0f, 20.0f, 1.0f, 1},
        {40.0f, 0.5f, 0.1f, 0},    // more open than the range allows
        {40.0f, 9000.0f, 1.0f, 0}, // more closed than the range allows
    };
    const float lo = 5.0f, hi = 90.0f;
    for (const Case& c : cases) {
        std::memset(&qsel_st, 0, sizeof qsel_st);
        qsel_st.adjdecimals = 2;
        qsel_st.crit.dp = 1;
        qsel_st.crit.dpvalue = c.want;
        qsel_st.crit.dptol = c.tol;
        const qpca_flowdatatype fd = model_flowdata(lo, hi);
        qsel_resulttype r = candidate(c.airflow);
        ASSERT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_NONE, &r), c.match) << c.want << " " << c.tol;
        if (!c.match)
            continue;
        const double tol = std::max(0.5, static_cast<double>(c.tol));
        EXPECT_LE(std::fabs(r.dp - c.want), tol + 1e-4);
        const double xlo = model_opening_for(c.airflow, c.want + tol);
        const double xhi = model_opening_for(c.airflow, c.want - tol);
        EXPECT_GE(+r.adjustment, xlo - 0.005);
        EXPECT_LE(+r.adjustment, xhi + 0.005);
    }
}

TEST_F(QselTest, StaticPressureIsSearchedOnTheStaticDrop)
{
    qsel_st.adjdecimals = 1;
    qsel_st.crit.dpst = 1;
    qsel_st.crit.dpstvalue = 40.0f;
    qsel_st.crit.dpsttol = 1.0f;
    const qpca_flowdatatype fd = model_flowdata(5.0f, 90.0f);
    qsel_resulttype r = candidate(40.0f);
    ASSERT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_NONE, &r), 1);
    EXPECT_LE(std::fabs(r.dpst - 40.0f), 1.0f + 1e-4f);
    EXPECT_NEAR(+r.adjustment, model_opening_for(40.0, 50.0), 0.6);
}

TEST_F(QselTest, SoundOverTheMaximumNeverMatches)
{
    // LpA at 40 l/s is 10 + 20 log10 40 = 42.04 dB(A) whatever the opening.
    struct Case {
        float max;
        int match;
    };
    const Case cases[] = {{42.0f, 1}, {41.6f, 1}, {41.5f, 0}, {30.0f, 0}};
    for (const Case& c : cases) {
        qsel_st.crit.lpa = 1;
        qsel_st.crit.lpamax = c.max;
        const qpca_flowdatatype fd = model_flowdata(5.0f, 90.0f);
        qsel_resulttype r = candidate(40.0f);
        EXPECT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_NONE, &r), c.match) << c.max;
    }
}

TEST_F(QselTest, AFailingCalculationIsNoMatch)
{
    const qpca_flowdatatype fd = model_flowdata(5.0f, 90.0f);
    qsel_resulttype r = candidate(40.0f);
    g_model.pointResult = -1;
    EXPECT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_NONE, &r), 0);
    g_model.pointResult = 0;
    g_model.soundResult = -1;
    EXPECT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_NONE, &r), 0);
}

TEST_F(QselTest, OverFilterFlagComesFromTheFlowData)
{
    const qpca_flowdatatype fd = model_flowdata(5.0f, 90.0f);
    qsel_resulttype r = candidate(40.0f);
    g_model.overFilter = 1;
    ASSERT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_NONE, &r), 1);
    EXPECT_EQ(+r.overfilter, 1);
}

// A plenum's damper: the inner maximum is fixed as the adjustment and the
// damper position is searched within the plenum's outer range ("WOM").
TEST_F(QselTest, PlenumDamperIsSearchedInThePlenumRange)
{
    qsel_st.damperdecimals = 0;
    qsel_st.crit.dp = 1;
    qsel_st.crit.dpvalue = 40.0f;
    qsel_st.crit.dptol = 2.0f;
    g_model.innerResult = 0;
    g_model.innerHi = 7.0f;
    g_model.outerLo = 10.0f;
    g_model.outerHi = 100.0f;
    const qpca_flowdatatype fd = model_flowdata(1.0f, 2.0f);
    qsel_resulttype r = candidate(40.0f);
    std::strcpy(r.plenumcode, "KUN-200");
    ASSERT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_PLENUM, &r), 1);
    EXPECT_STREQ(g_model.outerCls, "WOM");
    EXPECT_FLOAT_EQ(+r.adjustment, 7.0f);
    EXPECT_FLOAT_EQ(+r.damper, std::floor(+r.damper));
    EXPECT_GE(+r.damper, model_opening_for(40.0, 42.0) - 0.5);
    EXPECT_LE(+r.damper, model_opening_for(40.0, 38.0) + 0.5);
}

// A two-damper product: the inner maximum goes to the damper position and
// the adjustment is searched in the product's outer range.
TEST_F(QselTest, TwoDampersSearchTheAdjustment)
{
    dsg_st.twodampers = 1;
    qsel_st.adjdecimals = 1;
    g_model.innerResult = 0;
    g_model.innerHi = 60.0f;
    g_model.outerLo = 10.0f;
    g_model.outerHi = 80.0f;
    const qpca_flowdatatype fd = model_flowdata(1.0f, 2.0f);
    qsel_resulttype r = candidate(40.0f);
    ASSERT_EQ(qsel_damper_search(&fd, QSEL_DAMPER_TWO, &r), 1);
    EXPECT_STREQ(g_model.outerCls, "MEZ");
    EXPECT_FLOAT_EQ(+r.damper, 60.0f);
    EXPECT_FLOAT_EQ(+r.adjustment, 80.0f);
}

// A beam without AQ search and criteria matches at the open damper when
// the airflow lies within its limits rounded outward, +-0.5 l/s.
TEST_F(QselTest, BeamWithoutCriteriaMatchesInsideItsLimits)
{
    std::strcpy(dsg_st.tdclass, "NEJ");
    struct Case {
        float airflow;
        int match;
    };
    // Limits 10.2 to 30.6 become 10 to 31.
    const Case cases[] = {{20.0f, 1}, {9.6f, 1}, {9.4f, 0}, {31.4f, 1}, {31.6f, 0}};
    for (const Case& c : cases) {
        const qpca_flowdatatype fd = model_flowdata(0.0f, 10.0f);
        qsel_resulttype r = candidate(c.airflow);
        EXPECT_EQ(qsel_beam_search(&fd, &r), c.match) << c.airflow;
        if (c.match) {
            EXPECT_FLOAT_EQ(+r.damper, 10.0f);
            EXPECT_FLOAT_EQ(+r.adjustment, QSEL_NONE);
        }
    }
}

// AQ search: the limits grow with the AQ position by 0.5 l/s per step, so
// the position found carries the airflow within its limits.
TEST_F(QselTest, BeamAqSearchFindsAPositionWhoseLimitsHoldTheAirflow)
{
    std::strcpy(dsg_st.tdclass, "NEJ");
    qsel_st.adjustable = 1;
    g_model.beamLo = 5.0f;
    g_model.beamHi = 15.0f;
    g_model.beamSlope = 0.5f;
    g_model.aqLo = 0.0f;
    g_model.aqHi = 40.0f;
    const qpca_flowdatatype fd = model_flowdata(0.0f, 10.0f);
    struct Case {
        float airflow;
        int match;
    };
    const Case cases[] = {{12.0f, 1}, {30.0f, 1}, {34.0f, 1}, {36.0f, 0}};
    for (const Case& c : cases) {
        qsel_resulttype r = candidate(c.airflow);
        ASSERT_EQ(qsel_beam_search(&fd, &r), c.match) << c.airflow;
        if (!c.match)
            continue;
        EXPECT_FLOAT_EQ(+r.damper, 10.0f);
        EXPECT_GE(+r.airflow, std::floor(5.0f + 0.5f * r.adjustment) - 0.5f);
        EXPECT_LE(+r.airflow, std::ceil(15.0f + 0.5f * r.adjustment) + 0.5f);
    }
}

TEST_F(QselTest, BeamManualOpeningIsKeptAndTheDamperSearched)
{
    std::strcpy(dsg_st.tdclass, "NEJ");
    qsel_st.adjustable = 1;
    qsel_st.crit.voj = 1;
    qsel_st.crit.vojopening = 12.5f;
    qsel_st.crit.dp = 1;
    qsel_st.crit.dpvalue = 60.0f;
    g_model.beamHi = 100.0f;
    const qpca_flowdatatype fd = model_flowdata(5.0f, 90.0f);
    qsel_resulttype r = candidate(20.0f);
    ASSERT_EQ(qsel_beam_search(&fd, &r), 1);
    EXPECT_FLOAT_EQ(+r.adjustment, 12.5f);
    EXPECT_LE(std::fabs(r.dp - 60.0f), 0.5f + 1e-4f);
}

TEST_F(QselTest, BeamCapacityCriterion)
{
    std::strcpy(dsg_st.tdclass, "NEJ");
    designdata_defaults(&qsel_st.design);
    qsel_st.crit.capacity = 1;
    const qpca_flowdatatype fd = model_flowdata(0.0f, 10.0f);
    // 30 W per l/s: 20 l/s give 600 W.
    struct Case {
        float capmin;
        int match;
    };
    const Case cases[] = {{600.0f, 1}, {600.4f, 1}, {600.6f, 0}};
    for (const Case& c : cases) {
        qsel_st.crit.capmin = c.capmin;
        qsel_resulttype r = candidate(20.0f);
        ASSERT_EQ(qsel_beam_search(&fd, &r), c.match) << c.capmin;
        if (c.match) {
            EXPECT_FLOAT_EQ(+r.design.capacity, 600.0f);
            EXPECT_FLOAT_EQ(+r.design.toutlet, 16.0f);
            EXPECT_FLOAT_EQ(+r.design.massflow, 0.05f);
            EXPECT_FLOAT_EQ(+r.design.tinlet, 14.5f);
        }
    }
}

TEST_F(QselTest, BeamCapacityRefusesWaterOutOfTheProductRanges)
{
    qsel_designdatatype d;
    designdata_defaults(&d);
    struct Case {
        uint8_t mode;
        float inlet, massflow;
        int result;
    };
    // Inlet range 12 to 17 degC, mass flow 0.01 to 0.2 kg/s.
    const Case cases[] = {
        {0, 14.5f, 0.0f, 0},    {0, 11.96f, 0.0f, 0},  {0, 11.9f, 0.0f, -1}, {0, 17.04f, 0.0f, 0},
        {0, 17.1f, 0.0f, -1},   {1, 14.5f, 0.0f, -1},  {1, 14.5f, 0.0096f, 0}, {1, 14.5f, 0.2004f, 0},
        {1, 14.5f, 0.201f, -1},
    };
    for (const Case& c : cases) {
        d.watermode = c.mode;
        d.tinlet = c.inlet;
        d.massflow = c.massflow;
        qsel_resulttype r = candidate(20.0f);
        EXPECT_EQ(qsel_beam_capacity(&d, &r), c.result) << int(c.mode) << " " << c.inlet << " " << c.massflow;
    }
    g_model.capacityResult = -2;
    d.watermode = 0;
    d.tinlet = 14.5f;
    qsel_resulttype r = candidate(20.0f);
    EXPECT_EQ(qsel_beam_capacity(&d, &r), -1);
}

// The capacity of a result is taken at its adjustment as the AQ position,
// where the airflow is split; a result without one has the AQ opening shut.
TEST_F(QselTest, BeamCapacitySplitsAtTheResultsAqPosition)
{
    qsel_designdatatype d;
    designdata_defaults(&d);
    const struct {
        float adjustment, position;
    } cases[] = {{12.5f, 12.5f}, {QSEL_NONE, 0.0f}};
    for (const auto& c : cases) {
        qsel_resulttype r = candidate(20.0f);
        r.adjustment = c.adjustment;
        g_model.capacityAqPosition = -1.0f;
        ASSERT_EQ(qsel_beam_capacity(&d, &r), 0) << c.adjustment;
        EXPECT_FLOAT_EQ(g_model.capacityAqPosition, c.position) << c.adjustment;
    }
}

// The values of the extra parameters join the result's name, each once:
// one the flow-data name already holds is not repeated, and the "+AQ" tail
// is dropped.
TEST_F(QselTest, ExtraParameterValuesJoinTheResultName)
{
    qsel_calls.two_dampers = no_two_dampers;
    std::vector<qpcexetype> holder(1);
    qpcexetype& c = holder[0];
    qpcexe_init(&c);
    qfncparams_add_smbv(&c.params, "J", "R4");
    qfncparams_add_smbv(&c.params, "AT", "N");
    qfncparams_add_smbv(&c.params, "LV", "");
    qsel_st.preset.npairs = 3;
    std::strcpy(qsel_st.preset.pairs[0].key, "J");
    std::strcpy(qsel_st.preset.pairs[1].key, "AT");
    std::strcpy(qsel_st.preset.pairs[2].key, "LV");
    for (int k = 0; k < 3; ++k)
        qsel_st.paramitem[k] = k;
    qsel_st.adjdecimals = 2;
    qsel_st.crit.airflow = 40.0f;
    qsel_st.crit.dp = 1;
    qsel_st.crit.dpvalue = 50.0f;
    qsel_st.crit.dptol = 1.0f;
    gwarray_init(&qsel_st.results, sizeof(qsel_resulttype));
    qpca_flowdatatype fd = model_flowdata(5.0f, 90.0f);
    std::strcpy(fd.name, "MIJ 100 J=R4+AQ");
    fd.duct.qvmin = 10.0f;
    fd.duct.qvmax = 100.0f;
    ASSERT_EQ(qsel_evaluate(&c, nullptr, &fd), 1);
    qsel_resulttype r;
    gwarray_get(&qsel_st.results, 0, &r);
    EXPECT_STREQ(r.name, "MIJ 100 J=R4 AT=N");
    gwarray_release(&qsel_st.results);
    qpcexe_release(&c);
}
