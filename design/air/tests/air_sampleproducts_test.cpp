// The operating point and the buffers on the sample database's damper QUM,
// diffuser MIJ, silencer NAQ and beams JEN and QIK: round trips between the
// calculation modes, the measuring pressures against the nozzle k factor
// and the silencer's insertion loss.
#include "air/air_damper_curve.h"
#include "air/air_flowbuf.h"
#include "air/air_point.h"

#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "tavqtd_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

struct AspProduct {
    const char* cls;
    const char* code;
    const char* params;
};

// The damper, stored per square metre and scaled to its 590 x 290 opening,
// and the diffuser with the damper in its neck.
const AspProduct kAspQum = {"QEW", "QUM-600-300", "W=600|H=300"};
const AspProduct kAspMij = {"MEZ", "MIJ/S-100-300(R4)", "S=S|D=100|W=300|J=R4"};
// The active beam without its adjustable opening.
const AspProduct kAspJen = {"NEJ", "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=N"};

class AirSampleProducts : public qtdtest::SampleTest {
protected:
    void SetUp() override
    {
        qtdtest::SampleTest::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = sampleHandle();
        air_flowdata_invalidate();
    }
    void TearDown() override
    {
        air_flowdata_invalidate();
        dsg_state_release(&dsg_st);
    }
    static void use(const AspProduct& p)
    {
        std::strcpy(dsg_st.tdclass, p.cls);
        std::strcpy(dsg_st.code, p.code);
        std::strcpy(dsg_st.params, p.params);
    }
    static int load(int16_t mode) { return air_flowdata_load(mode, -1, 0, "", nullptr, nullptr, -999.0f, nullptr); }

    struct Point {
        float qv = 0.0f, aqpos = -999.0f, setting = -999.0f, dp = 0.0f, dpst = 0.0f, dpm = 0.0f;
    };
    // Products without a measuring tap are asked no measuring pressure.
    static int core(int16_t mode, Point& v, bool with_dpm = false)
    {
        return air_point_core(dsg_st.code, &air_fdb.first, mode, 0, 0, &v.qv, &v.aqpos, &v.setting, -999.0f, &v.dp,
                              &v.dpst, with_dpm ? &v.dpm : nullptr);
    }
};

} // namespace

TEST_F(AirSampleProducts, DamperAndDiffuserPressureModesGiveTheAirflowBack)
{
    // The pressure searches halve until they are within 0.1 Pa, so the
    // airflow comes back within 0.1 Pa over the curve's slope (and 0.01 l/s
    // where the curve is steep).
    const struct {
        AspProduct product;
        float qvs[3];
    } cases[] = {
        {kAspQum, {150.0f, 400.0f, 800.0f}},
        {kAspMij, {15.0f, 30.0f, 45.0f}},
        {kAspJen, {20.0f, 30.0f, 40.0f}},
    };
    for (const auto& c : cases) {
        use(c.product);
        ASSERT_EQ(load(0), 0) << c.product.code;
        for (float setting : {-999.0f, 50.0f}) {
            for (float qv : c.qvs) {
                Point v, lower, upper;
                v.qv = qv;
                v.setting = lower.setting = upper.setting = setting;
                lower.qv = qv - 1.0f;
                upper.qv = qv + 1.0f;
                ASSERT_EQ(core(0, v), 0) << c.product.code;
                ASSERT_EQ(core(0, lower), 0);
                ASSERT_EQ(core(0, upper), 0);
                const double slope = (upper.dp - lower.dp) / 2.0;
                ASSERT_GT(slope, 0.0) << c.product.code << " " << qv;
                const double within = 0.01 + 0.1 / slope;
                const double slope_st = (upper.dpst - lower.dpst) / 2.0;
                ASSERT_GT(slope_st, 0.0);
                const double within_st = 0.01 + 0.1 / slope_st;
                Point by_dp = v;
                by_dp.qv = 0.0f;
                ASSERT_EQ(core(4, by_dp), 0);
                EXPECT_NEAR(by_dp.qv, qv, within) << c.product.code << " " << setting << " " << qv;
                Point by_dpst = v;
                by_dpst.qv = 0.0f;
                by_dpst.dp = 0.0f;
                ASSERT_EQ(core(7, by_dpst), 0);
                EXPECT_NEAR(by_dpst.qv, qv, within_st) << c.product.code << " " << setting << " " << qv;
                EXPECT_NEAR(by_dpst.dp, v.dp, 0.1 + 0.001 * v.dp);
                const int dampers = air_fdb.first.ndamper;
                if (setting > 0.0f && dampers > 0) {
                    // The damper position that gives this pressure is the one set.
                    Point by_pos = v;
                    by_pos.setting = 20.0f;
                    ASSERT_EQ(core(3, by_pos), 0);
                    EXPECT_NEAR(by_pos.setting, setting, 0.5f) << c.product.code << " " << qv;
                } else if (setting > 0.0f) {
                    Point by_pos = v;
                    EXPECT_EQ(core(3, by_pos), -1) << c.product.code << ": no damper table to find a position in";
                }
            }
        }
    }
}

TEST_F(AirSampleProducts, DamperPressureGrowsAsItCloses)
{
    use(kAspQum);
    ASSERT_EQ(load(0), 0);
    float last = 0.0f;
    for (float setting : {100.0f, 70.0f, 50.0f, 30.0f, 10.0f}) {
        Point v;
        v.qv = 300.0f;
        v.setting = setting;
        ASSERT_EQ(core(0, v), 0);
        EXPECT_GT(v.dp, last) << setting;
        last = v.dp;
    }
}

TEST_F(AirSampleProducts, SilencerTakesItsInsertionLossOffTheDamper)
{
    use(kAspQum);
    qpsi_silencertype none;
    std::memset(&none, 0, sizeof none);
    ASSERT_EQ(air_flowdata_load_silencer(0, 1, &none), 0);
    const qpca_flowdatatype plain = air_fdb.first;
    const int points = plain.npoints;
    ASSERT_GT(points, 0);
    // NAQ-160-600's insertion loss, as the user silencer holds it.
    const float loss[QPCA_BANDS] = {2, 4, 9, 17, 25, 22, 15, 10};
    qpsi_silencertype naq;
    std::memset(&naq, 0, sizeof naq);
    std::wcscpy(reinterpret_cast<wchar_t*>(naq.id), L"NAQ-160-600");
    std::memcpy(naq.attenuation, loss, sizeof loss);
    ASSERT_EQ(air_flowdata_load_silencer(0, 1, &naq), 0);
    const int with_points = air_fdb.first.npoints;
    ASSERT_EQ(with_points, points);
    for (int i = 0; i < points; ++i)
        for (int b = 0; b < QPCA_BANDS; ++b) {
            // Packed records: read the bands into locals before comparing.
            const float with = air_fdb.first.points[i].lw[b], without = plain.points[i].lw[b];
            EXPECT_FLOAT_EQ(with, std::fmax(without - loss[b], 3.0f)) << "no band below 3 dB: " << i << " " << b;
        }
}

TEST_F(AirSampleProducts, MeasuringPressuresFollowTheNozzleFactor)
{
    // QIK/A-2400: 2100 mm of active length with k = 1.5 l/s per sqrt(Pa)
    // and metre (3625 = 1 / 1.5^2 = 0.444); its boost path QIK2 1.0 per
    // metre over the boost length D of 1200 mm.
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "QIK/A-2400");
    std::strcpy(dsg_st.params, "S=A|P=A|LD=L1N|L=2400|D=1200");
    float a = -1.0f, b = -1.0f, c = -1.0f;
    ASSERT_EQ(air_dpm_three(30.0f, 40.0f, 10.0f, &a, &b, &c), 0);
    const double k = 2.1 / std::sqrt(0.444), k2 = 1.2 / std::sqrt(1.0);
    EXPECT_NEAR(a, std::pow(30.0 / k, 2.0), 0.001 * a);
    EXPECT_NEAR(b, std::pow(40.0 / k, 2.0), 0.001 * b);
    EXPECT_NEAR(c, std::pow(10.0 / k2, 2.0), 0.001 * c);
}

TEST_F(AirSampleProducts, ChamberPressuresByLengthOfTheBeamAndItsBoostPath)
{
    // The nozzle-chamber dialog's chamber pressures: min and normal airflow
    // through 2100 mm of k = 1.5 l/s per sqrt(Pa) and metre, boost airflow
    // through the 1200 mm boost length of QIK2 (k = 1.0 per metre).
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "QIK/A-2400");
    std::strcpy(dsg_st.params, "S=A|P=A|LD=L1N|L=2400|D=1200");
    const double k = 2.1 / std::sqrt(0.444), kb = 1.2;
    struct Case {
        float qmin, qnormal, qboost;
    };
    const Case cases[] = {{12.0f, 40.0f, 10.0f}, {5.0f, 63.0f, 24.0f}};
    for (const Case& c : cases) {
        float pmin = -1.0f, pnormal = -1.0f, pboost = -1.0f;
        ASSERT_EQ(air_dp_by_length(c.qmin, c.qnormal, c.qboost, &pmin, &pnormal, &pboost), 0) << c.qnormal;
        EXPECT_NEAR(pmin, std::pow(c.qmin / k, 2.0), 0.001 * pmin);
        EXPECT_NEAR(pnormal, std::pow(c.qnormal / k, 2.0), 0.001 * pnormal);
        EXPECT_NEAR(pboost, std::pow(c.qboost / kb, 2.0), 0.001 * pboost);
    }
}

TEST_F(AirSampleProducts, ChamberPressuresByLengthAreAllClearedWhenTheBoostPathFails)
{
    // JEN has a nozzle factor but no boost product JEN2: the measuring
    // pressures keep the two of the beam, the chamber pressures give none.
    use(kAspJen);
    float a = -1.0f, b = -1.0f, c = -1.0f;
    ASSERT_EQ(air_dpm_three(20.0f, 30.0f, 10.0f, &a, &b, &c), -1);
    ASSERT_GT(a, 0.0f) << "the fixture must fail on the boost path only";
    ASSERT_GT(b, 0.0f);
    float pmin = -1.0f, pnormal = -1.0f, pboost = -1.0f;
    EXPECT_EQ(air_dp_by_length(20.0f, 30.0f, 10.0f, &pmin, &pnormal, &pboost), -1);
    EXPECT_EQ(pmin, 0.0f);
    EXPECT_EQ(pnormal, 0.0f);
    EXPECT_EQ(pboost, 0.0f);
}

TEST_F(AirSampleProducts, MeasuringPressureModeOnTheBeam)
{
    // JEN/A-125-2400 without its adjustable opening: 2250 mm active, k 1.5
    // per metre; mode 2 takes the airflow from the measuring pressure and
    // mode 0 gives that pressure back.
    use(kAspJen);
    ASSERT_EQ(load(2), 0);
    const double k = 2.25 / std::sqrt(0.444);
    for (float dpm : {30.0f, 80.0f, 150.0f}) {
        Point v;
        v.dpm = dpm;
        ASSERT_EQ(core(2, v, true), 0) << dpm;
        EXPECT_NEAR(v.qv, k * std::sqrt(dpm), 0.001 * v.qv) << dpm;
        EXPECT_GT(v.dp, 0.0f);
        Point back;
        back.qv = v.qv;
        ASSERT_EQ(core(0, back, true), 0);
        EXPECT_NEAR(back.dpm, dpm, 0.01f) << dpm;
        EXPECT_FLOAT_EQ(back.dp, v.dp);
    }
}

TEST_F(AirSampleProducts, StaticPressureModeOfTheSeriesBeam)
{
    std::strcpy(dsg_st.tdclass, "NEJ");
    std::strcpy(dsg_st.code, "QIK/A-2400");
    std::strcpy(dsg_st.params, "S=A|P=A|LD=L1N|L=2400|D=1200");
    dsg_st.zunt_series = 1;
    ASSERT_EQ(load(8), 0);
    Point v;
    v.dpst = 60.0f;
    ASSERT_EQ(core(8, v, true), 0);
    // The airflow on the damper curve, the nozzle part's measuring pressure
    // and the total pressure of that airflow.
    const float curve = air_damper_qv_by_dpst(&air_fdb.first, 60.0f);
    ASSERT_GT(curve, 0.0f);
    EXPECT_FLOAT_EQ(v.qv, curve);
    EXPECT_FLOAT_EQ(v.dp, qpca_dpst_to_dptot(&air_fdb.first, v.qv, 60.0f));
    EXPECT_GT(v.dpm, 0.0f);
    dsg_st.zunt_series = 0;
    Point outside;
    outside.dpst = 60.0f;
    EXPECT_EQ(core(8, outside, true), -1) << "only the series beams";
}
