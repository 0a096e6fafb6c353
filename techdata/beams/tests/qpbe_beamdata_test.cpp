// The beam data record and the beam's pressure and sound model.
#include <math.h>

#include <memory>

#include "beams/qpbe_beamdata.h"
#include "beams_fixture.h"

namespace {

// Reads beam data the way the builder does, records first and then the model. Tests must check the
// pointer before using it, as a code that fails to parse gives null.
class BeamData : public BeamFixture {
protected:
    // The beam data of the code, or null when they do not read.
    std::unique_ptr<qpbe_beamdatatype> read(int16_t handle, const char* code, const char* partext)
    {
        // The record set ends with this function while the beam data lives on in the test, so no
        // field of it may point into the set.
        qtdtest::RecordSet rs;
        auto bd = std::make_unique<qpbe_beamdatatype>();
        // The order matters: the beam data is read from the set filled by the first call, and a
        // result of 0 or less there means there is nothing to read from.
        if (qpdrecset_read_rec(&rs.set, handle, "NEJ", code, partext) <= 0 ||
            qpbe_read_beamdata(handle, &rs.set, code, partext, bd.get()) != 0)
            return nullptr;
        return bd;
    }
};

constexpr double kPi = 3.1415926535;

} // namespace

TEST_F(BeamData, RecordOfTheActiveBeam)
{
    const auto bd = read(sample(), JEN_CODE, JEN_TEXT "|FD=Y|$A=50|$L=1800");
    ASSERT_TRUE(bd);
    EXPECT_EQ(bd->diameter, 125);
    EXPECT_EQ(bd->damper, 2);
    // The length less the allowance of this family: 2400 - 150.
    EXPECT_EQ(bd->activelength, 2250);
    // $L replaces the length used for the sound and leaves the active length alone.
    EXPECT_EQ(bd->soundlength, 1800);
    EXPECT_EQ(bd->s, 'A');
    EXPECT_EQ(bd->nsounda, 1);
    EXPECT_EQ(bd->nloss, 2);
    EXPECT_EQ(bd->ndamperfactor, 3);
    EXPECT_EQ(bd->nsoundcorr, 3);
    EXPECT_EQ(bd->nnozzles, 1);
    EXPECT_EQ(bd->units, 1);
    // The nozzle K is a value per metre times the active length in metres: 1.501 x 2.25 = 3.38.
    EXPECT_NEAR(bd->nozzlek, sqrt(1 / 0.444) * 2.25, 1e-5);
    EXPECT_EQ(bd->aqflag, 1);
    EXPECT_FLOAT_EQ(bd->aqpos, 50.0f);
    EXPECT_FLOAT_EQ(bd->aqmin, 5.0f);
    EXPECT_FLOAT_EQ(bd->aqmax, 100.0f);
    EXPECT_EQ(bd->series, 0);
    // A code that does not parse (no L) has no beam data.
    EXPECT_FALSE(read(sample(), JEN_CODE, "S=A|D=125"));
}

TEST_F(BeamData, ZuntBeamsTakeTheirPressureFromTheNozzlesAlone)
{
    const auto bd = read(sample(), QIK_CODE, QIK_TEXT);
    ASSERT_TRUE(bd);
    EXPECT_EQ(bd->series, 1);
    // No loss table is kept for these beams, so the pressure is (airflow / K)² with nothing to
    // compare it against: (20 / 3.15)² = 40.3 Pa.
    EXPECT_EQ(bd->nloss, 0);
    const double k = sqrt(1 / 0.444) * 2.1;
    float dp = 0.0f;
    ASSERT_EQ(qpbe_beam_dp(bd.get(), 20.0f, &dp), 0);
    EXPECT_NEAR(dp, (20 / k) * (20 / k), 1e-3);
    // The boost form takes its length from D.
    const auto boost = read(sample(), "QIK2/A-2400", QIK_TEXT);
    ASSERT_TRUE(boost);
    EXPECT_EQ(boost->activelength, 1200);
    ASSERT_EQ(qpbe_beam_dp(boost.get(), 20.0f, &dp), 0);
    // 1,200 mm give K = 1.2, so the same 20 l/s need 278 Pa.
    EXPECT_NEAR(dp, (20 / 1.2) * (20 / 1.2), 1e-3);
}

TEST_F(BeamData, NozzlePressureCountsAboveHalfAPascal)
{
    const auto bd = read(fixture(), "BEK/A-1200", "L=1200|C=1000");
    ASSERT_TRUE(bd);
    EXPECT_NEAR(bd->nozzlek, 10.0, 1e-6);
    // Starts at -1 so that the 0 expected for the small airflow must have been written.
    float dp = -1.0f;
    ASSERT_EQ(qpbe_beam_dp(bd.get(), 40.0f, &dp), 0);
    // (40 / 10)² = 16 Pa, well above the threshold. At 5 l/s the same formula gives 0.25 Pa, which
    // is dropped.
    EXPECT_NEAR(dp, 16.0, 1e-5);
    ASSERT_EQ(qpbe_beam_dp(bd.get(), 5.0f, &dp), 0);
    EXPECT_FLOAT_EQ(dp, 0.0f); // 0.25 Pa is ignored; the loss table gives 0
    // Without the nozzle arrangement there is no sound.
    qpca_lwspectrumtype lw;
    EXPECT_EQ(qpbe_beam_dp_lw(bd.get(), 40.0f, 0.0f, &dp, &lw), -1);
}

// The damper rule and the AQ rule each multiply the nozzle pressure by a factor, and small
// openings blend the two. The rows cover the damper rule, the blend, the AQ rule and a beam
// without damper.
TEST_F(BeamData, DamperAndAqFactors)
{
    // 11.25 Pa, and 20.25 Pa with the damper at position 0. At position 10 the blend has gone 10 /
    // 13.33 = 0.75 of the way down to exp(-0.2) x 11.25 = 9.21 Pa, which gives 11.97 Pa. At 20 the
    // AQ rule alone gives 8.33 Pa.
    const double p = 30.0 * 30.0 / 80.0; // the nozzle pressure at 30 l/s
    const double closed = 1.8 * p;       // damper rule at position 0
    struct Case {
        const char* partext;
        double expected;
    } cases[] = {
        {"L=1200|C=1000|FD=Y", closed},                                // no AQ position: damper rule
        {"L=1200|C=1000|FD=Y|$A=10", closed + (exp(-0.2) * p - closed) * 10 / (100 * 0.13333334)}, // s = 1.5
        {"L=1200|C=1000|FD=Y|$A=20", exp(-0.3) * p},                   // s = 3: AQ rule
        {"L=1200|C=1000|FD=N|$A=20", p},                               // no damper: no factor
    };
    for (const Case& c : cases) {
        const auto bd = read(fixture(), "BED/A-1200", c.partext);
        ASSERT_TRUE(bd) << c.partext;
        float dp = 0.0f;
        // A null spectrum asks for the pressure alone.
        ASSERT_EQ(qpbe_beam_dp_lw(bd.get(), 30.0f, 0.0f, &dp, nullptr), 0) << c.partext;
        EXPECT_NEAR(dp, c.expected, 1e-3) << c.partext;
    }
}

TEST_F(BeamData, SoundOfTheActiveBeam)
{
    // At 35 l/s: table A over the connection velocity, table B over the
    // velocity in 142 nozzles of 6 mm, +1 dB of the correction for 2,000 to
    // 2,600 mm.
    const auto bd = read(sample(), JEN_CODE, JEN_TEXT);
    ASSERT_TRUE(bd);
    float dp = 0.0f;
    qpca_lwspectrumtype lw;
    ASSERT_EQ(qpbe_beam_dp_lw(bd.get(), 35.0f, 0.0f, &dp, &lw), 0);
    // The airflow is in m³/s here: 2.85 m/s in the 125 mm connection and 8.72 m/s in the nozzles.
    // The lowest band comes to 2.7 - 3.3 + 42.3 + 1 = 42.7 dB.
    const double vconn = 0.035 / (kPi * 0.125 * 0.125 / 4);
    const double vnoz = 0.035 / (142 * kPi * 0.006 * 0.006 / 4);
    const double b[8] = {-3.3, -4.3, -6.3, -9.3, -12.3, -16.3, -22.3, -29.3};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(lw.lw[k], 6 * log10(vconn) + b[k] + 45 * log10(vnoz) + 1, 1e-3) << k;
    const double loss = 1.5 * 0.6 * vconn * vconn;
    const double nozzle = pow(35 / (sqrt(1 / 0.444) * 2.25), 2);
    // The beam takes the larger of the two pressures, not their sum: 107 Pa at the nozzles against
    // 7.3 Pa of connection loss.
    EXPECT_NEAR(dp, nozzle > loss ? nozzle : loss, 1e-3);
}

// Searches over the airflow rely on this order. The sweep runs from 10 to 200 l/s in steps of 5
// and compares each point with the one before it, the first one with zeros.
TEST_F(BeamData, PressureAndSoundRiseWithAirflow)
{
    struct Beam {
        const char* code;
        const char* partext;
    } beams[] = {
        {JEN_CODE, JEN_TEXT},
        {JEN_CODE, JEN_TEXT "|FD=Y|$A=50"},
        {QOK_CODE, QOK_TEXT},
        {QIK_CODE, QIK_TEXT},
    };
    for (const Beam& b : beams) {
        const auto bd = read(sample(), b.code, b.partext);
        ASSERT_TRUE(bd) << b.partext;
        float lastdp = 0.0f;
        qpca_lwspectrumtype last = {};
        for (float qv = 10.0f; qv <= 200.0f; qv += 5.0f) {
            float dp = 0.0f;
            qpca_lwspectrumtype lw;
            ASSERT_EQ(qpbe_beam_dp_lw(bd.get(), qv, 10.0f, &dp, &lw), 0) << b.partext << " " << qv;
            // The pressure has to rise strictly, but a band may stay level, because quiet bands
            // are held at 1 dB.
            EXPECT_GT(dp, lastdp) << b.partext << " " << qv;
            for (int k = 0; k < 8; ++k)
                EXPECT_GE(lw.lw[k], last.lw[k]) << b.partext << " " << qv << " band " << k;
            lastdp = dp;
            last = lw;
        }
    }
}

TEST_F(BeamData, SoundLengthOutsideTheTables)
{
    float dp = 0.0f;
    qpca_lwspectrumtype lw;
    const auto without = read(fixture(), "BEL/A-1200", "L=1200|C=1000");
    ASSERT_TRUE(without);
    EXPECT_EQ(qpbe_beam_dp_lw(without.get(), 30.0f, 0.0f, &dp, &lw), -1);
    // The same beam with another sound length: $L moves it into the range of the tables, and the
    // sound can be read.
    const auto with = read(fixture(), "BEL/A-1200", "L=1200|C=1000|$L=1000");
    ASSERT_TRUE(with);
    EXPECT_EQ(qpbe_beam_dp_lw(with.get(), 30.0f, 0.0f, &dp, &lw), 0);
}

TEST_F(BeamData, QuietBeamsComeOutAtOneDecibelAndStepUpToTheLimit)
{
    const auto bd = read(fixture(), "BEZ/A-1200", "L=1200|C=1000");
    ASSERT_TRUE(bd);
    float dp = 0.0f;
    qpca_lwspectrumtype lw;
    ASSERT_EQ(qpbe_beam_dp_lw(bd.get(), 30.0f, 0.0f, &dp, &lw), 0);
    for (float band : lw.lw)
        EXPECT_FLOAT_EQ(band, 1.0f);
    float qv = 10.0f;
    // No band rises above 1 dB on the way, so the airflow runs up to the limit of 30 l/s. The
    // pressure must belong to that new airflow, 900 / 80 = 11.25 Pa, not to the 10 l/s it started
    // from.
    ASSERT_EQ(qpbe_beam_step_up(bd.get(), &qv, 30.0f, 0.0f, &dp, &lw), 0);
    EXPECT_FLOAT_EQ(qv, 30.0f);
    EXPECT_NEAR(dp, 30.0 * 30.0 / 80.0, 1e-3);
}

TEST(BeamPoint, RoundingIntoACurvePoint)
{
    const qpca_lwspectrumtype lw = {{1.5f, 1.6f, 2.5f, 40.4f, 0.2f, 30.0f, 29.0f, 10.0f}};
    qpca_qvdplwpointtype first = {}, second = {};
    // Without an earlier point the bands are rounded to whole decibels and kept at 1 or more: 0.2
    // becomes 1. A half is not treated alike everywhere: 1.5 gives 1, but 2.5 gives 3.
    qpbe_round_point(&lw, &first, nullptr);
    const float expected[8] = {1, 2, 3, 40, 1, 30, 29, 10};
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(first.lw[k], expected[k]) << k;
    const qpca_lwspectrumtype louder = {{3.0f, 2.0f, 10.0f, 40.0f, 5.0f, 31.0f, 28.0f, 12.0f}};
    // With an earlier point each band must end at least 1 dB above it. 2 over 2 becomes 3 and 28
    // over 29 becomes 30, while 31 over 30 stays.
    qpbe_round_point(&louder, &second, &first);
    const float above[8] = {3, 3, 10, 41, 5, 31, 30, 12};
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(second.lw[k], above[k]) << k;
}
