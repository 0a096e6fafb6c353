// Beam flow data built from the beam model, through the builder and through
// the flow-data finder.
#include <math.h>
#include <string.h>

#include <string>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_flowbuild.h"
#include "beams_fixture.h"
#include "finder/qpca_finder.h"
#include "pressure/qpca_dpconv.h"

namespace {

class BeamBuilder : public BeamFixture {
protected:
    // The builder on a set of its own.
    int16_t build(int16_t handle, const char* code, const char* partext, qpca_flowdatatype* out)
    {
        qtdtest::RecordSet rs;
        if (qpdrecset_read_rec(&rs.set, handle, "NEJ", code, partext) <= 0)
            return -100;
        return qpbe_build_beam_flowdata(handle, &rs.set, code, partext, out);
    }
    int16_t find(int16_t handle, const char* code, const char* partext, int16_t total, qpca_flowdatatype* out)
    {
        return qpca_find_flowdata(handle, "NEJ", code, nullptr, partext, "", total, 0, out);
    }
};

} // namespace

TEST_F(BeamBuilder, RangesAndCurveFromTwentyLitres)
{
    // P20 = 5 Pa, no airflow table: 20 .. 500 Pa, 40 .. 200 l/s and the
    // adjustment point at q100 = floor(20 sqrt(20) + 0.5) = 89 l/s.
    qpca_flowdatatype fd;
    ASSERT_EQ(build(fixture(), "BEA/A-1200", "L=1200|C=1000", &fd), 0);
    EXPECT_STREQ(fd.classid, "NEJ");
    EXPECT_STREQ(fd.id, "BEA/A-1200");
    EXPECT_STREQ(fd.name, "BEA/A-1200");
    EXPECT_EQ(+fd.nduct, 1);
    EXPECT_EQ(+fd.conntype, 10);
    EXPECT_EQ(+fd.duct.type, 10);
    EXPECT_EQ(+fd.duct.size1, 125);
    EXPECT_FLOAT_EQ(+fd.duct.dpmin, 20.0f);
    EXPECT_FLOAT_EQ(+fd.duct.dpmax, 500.0f);
    EXPECT_FLOAT_EQ(+fd.duct.qvmin, 40.0f);
    EXPECT_FLOAT_EQ(+fd.duct.qvmax, 200.0f);
    EXPECT_FLOAT_EQ(+fd.dpexponent, 2.0f);
    EXPECT_FLOAT_EQ(+fd.connarea, qpca_ductarea_m2(125, 0));
    ASSERT_EQ(+fd.nadjpoint, 1);
    EXPECT_FLOAT_EQ(+fd.adjpoint[0], 89.0f);
    EXPECT_NEAR(+fd.adjpoint[1], 89.0 * 89.0 / 80.0, 1e-3);
    ASSERT_EQ(+fd.npoints, 2);
    EXPECT_FLOAT_EQ(+fd.points[1].qv, 178.0f);
    EXPECT_NEAR(+fd.points[1].dp, 178.0 * 178.0 / 80.0, 1e-2);
    for (int k = 0; k < 8; ++k)
        EXPECT_GT(+fd.points[1].lw[k], +fd.points[0].lw[k]) << k;
    EXPECT_EQ(+fd.nsoundcorr, 1); // the first attenuation entry, all 0
}

TEST_F(BeamBuilder, StoredFlowDataAreLeftToTheReader)
{
    qpca_flowdatatype fd;
    memset(&fd, 0x5a, sizeof fd);
    EXPECT_EQ(build(fixture(), "BES/A-1200", "L=1200|C=1000", &fd), QPBE_FLOWDATA_STORED);
    EXPECT_EQ(+fd.nduct, 0x5a5a); // untouched
    ASSERT_EQ(find(fixture(), "BES/A-1200", "L=1200|C=1000", 0, &fd), 0);
    EXPECT_STREQ(fd.name, "stored beam");
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 50.0f);
}

TEST_F(BeamBuilder, DamperBeamsGetTwoPositions)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(build(sample(), JEN_CODE, JEN_TEXT "|FD=Y", &fd), 0);
    EXPECT_EQ(+fd.conntype, 20);
    ASSERT_EQ(+fd.ndamper, 2);
    ASSERT_EQ(+fd.npoints, 4);
    EXPECT_FLOAT_EQ(+fd.dampertable[0][0], 0.0f);
    EXPECT_FLOAT_EQ(+fd.dampertable[1][0], 30.0f);
    EXPECT_FLOAT_EQ(+fd.points[1].qv, 2 * +fd.points[0].qv);
    EXPECT_FLOAT_EQ(+fd.points[3].qv, 2 * +fd.points[2].qv);
    const double k0 = fd.dampertable[0][2] / pow(+fd.dampertable[0][1], 2);
    const double k1 = fd.dampertable[1][2] / pow(+fd.dampertable[1][1], 2);
    EXPECT_LT(k1, 0.99 * k0 + 1e-9); // the open damper has the smaller coefficient
}

TEST_F(BeamBuilder, OpenCurveStaysBelowTheClosedOne)
{
    // The open position's factor (1.5) would put it above the closed one.
    qpca_flowdatatype fd;
    ASSERT_EQ(build(fixture(), "BEF/A-1200", "L=1200|C=1000|FD=Y", &fd), 0);
    ASSERT_EQ(+fd.ndamper, 2);
    const double k0 = fd.dampertable[0][2] / pow(+fd.dampertable[0][1], 2);
    EXPECT_NEAR(fd.dampertable[1][2] / pow(+fd.dampertable[1][1], 2), 0.99 * k0, 1e-6);
    for (int i = 2; i < 4; ++i)
        EXPECT_NEAR(fd.points[i].dp / pow(+fd.points[i].qv, 2), 0.99 * k0, 1e-6) << i;
}

TEST_F(BeamBuilder, AttenuationByAqPosition)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(build(sample(), JEN_CODE, JEN_TEXT "|$A=50", &fd), 0);
    ASSERT_EQ(+fd.nsoundcorr, 1);
    const uint8_t expected[8] = {10, 8, 7, 6, 6, 6, 6, 6};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(+fd.soundcorr[k], expected[k]) << k;
    // The airflow limit of the AQ opening (80 l/s for D 125) caps the range.
    EXPECT_FLOAT_EQ(+fd.duct.qvmax, 80.0f);
}

TEST_F(BeamBuilder, OnlyTenAttenuationEntriesAreLookedAt)
{
    // Twelve entries fit, at 0, 10, .., 110; past the tenth (90) its values hold.
    qpca_flowdatatype fd;
    ASSERT_EQ(build(fixture(), "BEA/A-1200", "L=1200|C=1000|$A=105", &fd), 0);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(+fd.soundcorr[k], 9) << k;
    ASSERT_EQ(build(fixture(), "BEA/A-1200", "L=1200|C=1000|$A=45", &fd), 0);
    EXPECT_EQ(+fd.soundcorr[0], 4); // 4.5 truncated
}

TEST_F(BeamBuilder, AqOpeningScalesTheAirflowsAndAddsItsSound)
{
    qpca_flowdatatype plain, aq;
    ASSERT_EQ(build(sample(), JEN_CODE, JEN_TEXT "|$A=50", &plain), 0);
    ASSERT_EQ(build(sample(), JEN_CODE, JEN_TEXT "|$A=50|AQ=Y", &aq), 0);
    double ct = 0.0, cn = 0.0;
    ASSERT_EQ(qpbe_get_airflow_coeffs(sample(), JEN_CODE, JEN_TEXT "|AQ=Y", 50.0f, &ct, &cn), 0);
    const double g = sqrt(cn / ct);
    ASSERT_GT(g, 1.01);
    EXPECT_NE(strstr(aq.name, "+VOJ(50.0)"), nullptr) << aq.name;
    ASSERT_EQ(+aq.npoints, +plain.npoints);
    EXPECT_NEAR(+aq.adjpoint[0], plain.adjpoint[0] * g, 1e-3);
    EXPECT_FLOAT_EQ(+aq.adjpoint[1], +plain.adjpoint[1]);
    for (int i = 0; i < aq.npoints; ++i) {
        EXPECT_NEAR(+aq.points[i].qv, plain.points[i].qv * g, 1e-3) << i;
        for (int k = 0; k < 8; ++k)
            EXPECT_GE(+aq.points[i].lw[k], +plain.points[i].lw[k]) << i << " band " << k;
    }
    // The AQ opening's own correction adds 1 dB to the lowest four bands.
    EXPECT_GE(+aq.points[0].lw[0], plain.points[0].lw[0] + 1.0f);
}

TEST_F(BeamBuilder, FinderHandsOnTheBuiltPoints)
{
    struct Beam {
        const char* code;
        const char* partext;
    } beams[] = {
        {JEN_CODE, JEN_TEXT},
        {JEN_CODE, JEN_TEXT "|FD=Y|AQ=Y|$A=40"},
        {QOK_CODE, QOK_TEXT},
    };
    for (const Beam& b : beams) {
        qpca_flowdatatype built, st, tot;
        ASSERT_EQ(build(sample(), b.code, b.partext, &built), 0) << b.partext;
        ASSERT_EQ(find(sample(), b.code, b.partext, 0, &st), 0) << b.partext;
        ASSERT_EQ(find(sample(), b.code, b.partext, 1, &tot), 0) << b.partext;
        EXPECT_EQ(memcmp(&built, &st, sizeof built), 0) << b.partext;
        EXPECT_EQ(+tot.duct.type, st.duct.type + 100) << b.partext;
        ASSERT_EQ(+tot.npoints, +st.npoints);
        for (int i = 0; i < st.npoints; ++i)
            EXPECT_NEAR(+tot.points[i].dp, st.points[i].dp + qpca_pdyn(st.points[i].qv, st.connarea, 0), 1e-3)
                << b.partext << " point " << i;
        for (int i = 0; i + 1 < st.npoints; i += 2)
            EXPECT_GT(+st.points[i + 1].dp, +st.points[i].dp) << b.partext;
    }
}

TEST_F(BeamBuilder, MeasuredChamberPressure)
{
    // The nozzles alone set the pressure of the beam; the measured point
    // (30 l/s at 50 Pa) replaces it.
    qpca_flowdatatype fd;
    ASSERT_EQ(build(sample(), JEN_CODE, JEN_TEXT "|$Q=30|$P=50", &fd), 0);
    ASSERT_EQ(+fd.nadjpoint, 1);
    const double q = fd.adjpoint[0];
    EXPECT_NEAR(+fd.adjpoint[1], 50 * (q / 30) * (q / 30), 1e-2);
}

// The sample panels with air keep their stored flow data; their nozzle
// factor still sets the measuring point's least pressure: the supply
// panel's 20 Pa at 30 l/s stands above (30 / 6.71)^2 = 19.99, the exhaust
// panel's 24 Pa rises to (30 / 6.12)^2 = 24.03.
TEST_F(BeamBuilder, StoredPanelPointsMeetTheirNozzlePressure)
{
    struct Case {
        const char* code;
        double dp;
    } cases[] = {{"MUQ/S-600-2400", 20.0}, {"MUQ/E-600-2400", 30.0 * 30.0 / (6.12 * 6.12)}};
    for (const Case& c : cases) {
        qpca_flowdatatype fd;
        ASSERT_EQ(build(sample(), c.code, "W=600|L=2400|TY=AC", &fd), QPBE_FLOWDATA_STORED) << c.code;
        ASSERT_EQ(find(sample(), c.code, "W=600|L=2400|TY=AC", 0, &fd), 0) << c.code;
        ASSERT_EQ(+fd.nadjpoint, 1) << c.code;
        EXPECT_FLOAT_EQ(+fd.adjpoint[0], 30.0f) << c.code;
        EXPECT_NEAR(+fd.adjpoint[1], c.dp, 1e-3) << c.code;
    }
}

TEST_F(BeamBuilder, ZuntBeamsCarryTheBoostPath)
{
    qpca_flowdatatype nozzles, both, tot;
    ASSERT_EQ(build(sample(), QIK_CODE, QIK_TEXT, &nozzles), 0);
    ASSERT_EQ(find(sample(), QIK_CODE, QIK_TEXT, 0, &both), 0);
    const double g = 1 + 1.2 / (sqrt(1 / 0.444) * 2.1);
    EXPECT_NEAR(+both.adjpoint[0], nozzles.adjpoint[0] * g, 1e-2);
    EXPECT_FLOAT_EQ(+both.adjpoint[1], +nozzles.adjpoint[1]);
    for (int i = 0; i < both.npoints; ++i)
        for (int k = 0; k < 8; ++k)
            EXPECT_GE(+both.points[i].lw[k], +nozzles.points[i].lw[k]) << i;
    // In total pressures the same two paths, raised by the dynamic pressure.
    ASSERT_EQ(find(sample(), QIK_CODE, QIK_TEXT, 1, &tot), 0);
    EXPECT_EQ(+tot.duct.type, 110);
    EXPECT_FLOAT_EQ(+tot.adjpoint[0], +both.adjpoint[0]);
    EXPECT_NEAR(+tot.adjpoint[1], both.adjpoint[1] + qpca_pdyn(+both.adjpoint[0], +both.connarea, 0), 1e-3);
    // The boost code alone has no second path.
    EXPECT_EQ(find(sample(), "QIK2/A-2400", QIK_TEXT, 0, &tot), -1);
    // The WUK damper at a setting adds the pressure of the fixed dampers.
    qpca_flowdatatype wuk;
    ASSERT_EQ(find(sample(), QIK_CODE, QIK_TEXT "|$D=60", 0, &wuk), 0);
    EXPECT_EQ(+wuk.conntype, 10);
    EXPECT_GT(wuk.adjpoint[1] / (wuk.adjpoint[0] * wuk.adjpoint[0]),
              both.adjpoint[1] / (both.adjpoint[0] * both.adjpoint[0]));
}

// With the WUK damper at its minimum the boost path is shut (its record
// loses its adjustment point): the nozzles carry the airflow alone, behind
// the minimum-position opening.
TEST_F(BeamBuilder, ZuntBeamWithTheBoostShutIsTheNozzlePathAlone)
{
    qpca_flowdatatype nozzles, shut;
    ASSERT_EQ(build(sample(), QIK_CODE, QIK_TEXT, &nozzles), 0);
    ASSERT_EQ(find(sample(), QIK_CODE, QIK_TEXT "|$D=0.0|$E=-999.0", 0, &shut), 0);
    EXPECT_EQ(+shut.conntype, 10);
    EXPECT_FLOAT_EQ(+shut.adjpoint[0], +nozzles.adjpoint[0]);
    EXPECT_GT(+shut.adjpoint[1], +nozzles.adjpoint[1]);
    EXPECT_EQ(+shut.npoints, +nozzles.npoints);
}

// "$D=A" sweeps the WUK settings 50, 55, 60, 65, 70 and 100 into one damper
// record: each setting is a damper row at its boost position (the sample's
// boost limits are 0 .. 100, so position = 2 (setting - 50)) holding the
// adjustment point the beam has at that single setting, followed by that
// setting's points and sound correction.
TEST_F(BeamBuilder, ZuntBeamWukSweepHoldsEverySettingAsADamperRow)
{
    float bmin = -1.0f, bmax = -1.0f;
    qpbe_get_boost_limits(sample(), QIK_CODE, QIK_TEXT, &bmin, &bmax);
    ASSERT_FLOAT_EQ(bmin, 0.0f);
    ASSERT_FLOAT_EQ(bmax, 100.0f);
    const struct Setting {
        const char* d;
        float pos;
    } settings[] = {{"50", 0.0f}, {"55", 10.0f}, {"60", 20.0f}, {"65", 30.0f}, {"70", 40.0f}, {"100", 100.0f}};
    for (const char* a : {"A", "a"}) {
        qpca_flowdatatype sweep;
        ASSERT_EQ(find(sample(), QIK_CODE, (std::string(QIK_TEXT "|$D=") + a).c_str(), 0, &sweep), 0) << a;
        EXPECT_EQ(+sweep.conntype, 20) << a;
        EXPECT_EQ(+sweep.duct.type, 20) << a;
        EXPECT_EQ(+sweep.nadjpoint, 0) << a;
        EXPECT_EQ(+sweep.nsoundcorr, 0) << a;
        ASSERT_EQ(+sweep.ndamper, 6) << a;
        ASSERT_EQ(+sweep.npoints, 12) << a;
        ASSERT_EQ(+sweep.ncorrbyvalue, 6) << a;
        float qvmin = 1e9f, qvmax = 0.0f, dpmin = 1e9f, dpmax = 0.0f;
        double previous = 1e9;
        for (int i = 0; i < 6; ++i) {
            const Setting& st = settings[i];
            qpca_flowdatatype one;
            ASSERT_EQ(find(sample(), QIK_CODE, (std::string(QIK_TEXT "|$D=") + st.d).c_str(), 0, &one), 0) << st.d;
            ASSERT_EQ(+one.nadjpoint, 1) << st.d;
            ASSERT_EQ(+one.npoints, 2) << st.d;
            EXPECT_FLOAT_EQ(+sweep.dampertable[i][0], st.pos) << st.d;
            EXPECT_FLOAT_EQ(+sweep.dampertable[i][1], +one.adjpoint[0]) << st.d;
            EXPECT_FLOAT_EQ(+sweep.dampertable[i][2], +one.adjpoint[1]) << st.d;
            for (int j = 0; j < 2; ++j)
                EXPECT_EQ(memcmp(&sweep.points[2 * i + j], &one.points[j], sizeof one.points[j]), 0) << st.d;
            EXPECT_FLOAT_EQ(+sweep.corrbyvalue[i].key, st.pos) << st.d;
            EXPECT_EQ(memcmp(sweep.corrbyvalue[i].db, one.soundcorr, sizeof one.soundcorr), 0) << st.d;
            // The further the WUK opens, the less the beam resists.
            const double q = sweep.dampertable[i][1], k = sweep.dampertable[i][2] / (q * q);
            EXPECT_LT(k, previous) << st.d;
            previous = k;
            qvmin = fminf(qvmin, one.duct.qvmin);
            qvmax = fmaxf(qvmax, one.duct.qvmax);
            dpmin = fminf(dpmin, one.duct.dpmin);
            dpmax = fmaxf(dpmax, one.duct.dpmax);
        }
        EXPECT_FLOAT_EQ(+sweep.duct.qvmin, qvmin) << a;
        EXPECT_FLOAT_EQ(+sweep.duct.qvmax, qvmax) << a;
        EXPECT_FLOAT_EQ(+sweep.duct.dpmin, dpmin) << a;
        EXPECT_FLOAT_EQ(+sweep.duct.dpmax, dpmax) << a;
    }
    qpca_flowdatatype st, nozzles, both;
    ASSERT_EQ(find(sample(), QIK_CODE, QIK_TEXT "|$D=A", 0, &st), 0);
    // At 50 the boost path is at its minimum, shut: the nozzles alone.
    ASSERT_EQ(build(sample(), QIK_CODE, QIK_TEXT, &nozzles), 0);
    EXPECT_FLOAT_EQ(+st.dampertable[0][1], +nozzles.adjpoint[0]);
    // Even fully open the WUK damper adds to the open boost path's resistance.
    ASSERT_EQ(find(sample(), QIK_CODE, QIK_TEXT, 0, &both), 0);
    EXPECT_GT(st.dampertable[5][2] / (st.dampertable[5][1] * st.dampertable[5][1]),
              both.adjpoint[1] / (both.adjpoint[0] * both.adjpoint[0]));
    // In total pressures every row is raised by the dynamic pressure.
    qpca_flowdatatype tot;
    ASSERT_EQ(find(sample(), QIK_CODE, QIK_TEXT "|$D=A", 1, &tot), 0);
    EXPECT_EQ(+tot.duct.type, 120);
    ASSERT_EQ(+tot.ndamper, 6);
    for (int i = 0; i < 6; ++i) {
        const float q = st.dampertable[i][1];
        EXPECT_FLOAT_EQ(+tot.dampertable[i][1], q) << i;
        EXPECT_NEAR(+tot.dampertable[i][2], st.dampertable[i][2] + qpca_pdyn(q, +st.connarea, 0), 1e-3) << i;
    }
}

TEST_F(BeamBuilder, NozzleAdjustedCodesInABeamSetAreReadAsStored)
{
    qpca_flowdatatype fd;
    ASSERT_EQ(find(fixture(), "JOK-1200", "$B=5", 1, &fd), 0);
    EXPECT_EQ(+fd.duct.type, 110);
    EXPECT_FLOAT_EQ(+fd.adjpoint[1], 50.0f);
    // The sample device under its own class gets the nozzle-adjusted extras.
    ASSERT_EQ(qpca_find_flowdata(sample(), "MEZ", "JOK-2400", nullptr, "$B=5", "", 0, 0, &fd), 0);
    EXPECT_EQ(+fd.conntype, 20);
    EXPECT_EQ(+fd.ndamper, 3);
}

TEST_F(BeamBuilder, FailuresLeaveNoData)
{
    qpca_flowdatatype fd;
    memset(&fd, 0x5a, sizeof fd);
    EXPECT_EQ(find(sample(), JEN_CODE, "S=A|D=125", 0, &fd), -1); // no length
    const auto* bytes = reinterpret_cast<const unsigned char*>(&fd);
    for (size_t i = 0; i < sizeof fd; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(find(fixture(), "BEK/A-1200", "L=1200|C=1000", 0, &fd), -1); // no nozzle arrangement
    EXPECT_EQ(find(fixture(), "BEL/A-1200", "L=1200|C=1000", 0, &fd), -1); // no sound for its length
}
