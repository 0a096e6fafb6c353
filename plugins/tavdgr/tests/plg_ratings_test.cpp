// The ratings against independent values: the A-weighting of IEC 61672-1,
// hand sums of a flat spectrum, and TavQtd's ratings of random spectra.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "acoustics/qpca_soundbands.h"
#include "interp/qpca_interp.h"
#include "plg_ratings.h"
#include "units/qa_units.h"

namespace {

class Ratings : public ::testing::Test {
protected:
    void TearDown() override { dgr_set_no_room_attenuation(false); }
};

// A(f) of IEC 61672-1 from its pole frequencies, normalised to 0 dB at 1 kHz.
double iecAWeighting(double f)
{
    const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
    const double f2sq = f * f;
    const double ra = (f4 * f4 * f2sq * f2sq) /
                      ((f2sq + f1 * f1) * std::sqrt((f2sq + f2 * f2) * (f2sq + f3 * f3)) * (f2sq + f4 * f4));
    return 20.0 * std::log10(ra) + 2.00;
}

TEST_F(Ratings, OneBandAloneIsWeightedAsTheStandardSays)
{
    for (int band = 0; band < QPCA_BANDS; ++band) {
        // The exact base-ten mid-band frequencies of the octaves.
        const double centre = 1000.0 * std::pow(10.0, 0.3 * (band - 4));
        float lw[QPCA_BANDS];
        for (float& l : lw)
            l = -300.0f;
        lw[band] = 100.0f;
        EXPECT_NEAR(dgr_lwa(lw) - 100.0f, iecAWeighting(centre), 0.06) << centre;
    }
}

TEST_F(Ratings, FlatFiftyDecibelsWithoutRoomAttenuation)
{
    dgr_set_no_room_attenuation(true);
    const float lw[QPCA_BANDS] = {50, 50, 50, 50, 50, 50, 50, 50};
    EXPECT_FLOAT_EQ(dgr_room_attenuation(), 0.0f);
    EXPECT_NEAR(dgr_lpa(lw), 57.0f, 0.05f);
    EXPECT_NEAR(dgr_lwa(lw), 57.0f, 0.05f);
    // 8 kHz sets both: 50 x 0.97 + 7.78 and 50 x 0.96 + 4.67.
    EXPECT_NEAR(dgr_nr(lw), 56.28f, 0.005f);
    EXPECT_NEAR(dgr_nc(lw), 52.67f, 0.005f);
}

TEST_F(Ratings, AllBandsRatingNegativeGiveZero)
{
    dgr_set_no_room_attenuation(true);
    const float lw[QPCA_BANDS] = {10, 10, 5, 2, -1, -4, -7, -9};
    EXPECT_EQ(dgr_nr(lw), 0.0f);
    EXPECT_EQ(dgr_nc(lw), 0.0f);
}

TEST_F(Ratings, RoomAttenuationIsTheUnitSystemsUnlessSwitchedOff)
{
    const float lw[QPCA_BANDS] = {50, 50, 50, 50, 50, 50, 50, 50};
    const float r = unit_active_room_attenuation();
    ASSERT_GT(r, 0.0f);
    EXPECT_FLOAT_EQ(dgr_room_attenuation(), r);
    EXPECT_NEAR(dgr_lwa(lw) - dgr_lpa(lw), r, 1e-4f);
}

TEST_F(Ratings, RandomSpectraRateAsTavQtdDoes)
{
    std::mt19937 random(98);
    std::uniform_real_distribution<float> level(0.0f, 95.0f);
    for (bool off : {false, true}) {
        dgr_set_no_room_attenuation(off);
        qpca_setroomdamp(dgr_room_attenuation());
        for (int i = 0; i < 1000; ++i) {
            qpca_lwspectrumtype spectrum;
            for (float& l : spectrum.lw)
                l = level(random);
            ASSERT_NEAR(dgr_lpa(spectrum.lw), qpca_LpA(&spectrum), 0.01f) << i;
            ASSERT_NEAR(dgr_nr(spectrum.lw), qpca_NR(&spectrum), 0.01f) << i;
            ASSERT_NEAR(dgr_nc(spectrum.lw), qpca_NC(&spectrum), 0.01f) << i;
        }
    }
}

// A two-point curve whose LpA rises with the pressure.
struct TwoPointCurve {
    dgr_curvepoint points[3] = {};
    TwoPointCurve()
    {
        for (int i = 0; i < 2; ++i) {
            points[i].curve = 1;
            points[i].dp = i == 0 ? 20.0f : 80.0f;
            for (float& l : points[i].lw)
                l = i == 0 ? 30.0f : 50.0f;
        }
        points[2].curve = 2;
    }
    // LpA at pressure p, interpolated here with the logarithm of the pressure.
    float lpaAt(float p) const
    {
        const double t = std::log10(p / 20.0) / std::log10(80.0 / 20.0);
        float lw[QPCA_BANDS];
        for (float& l : lw)
            l = static_cast<float>(30.0 + 20.0 * t);
        return dgr_lpa(lw);
    }
};

TEST_F(Ratings, PressureForATargetLpaLiesOnTheCurve)
{
    dgr_set_no_room_attenuation(true);
    const TwoPointCurve curve;
    const float low = curve.lpaAt(20.0f), high = curve.lpaAt(80.0f);
    for (float target : {low + 1.0f, (low + high) / 2, high - 0.5f, high + 5.0f, low - 10.0f}) {
        const float p = dgr_dp_at_lpa(3, curve.points, target, 1);
        ASSERT_GT(p, 0.0f) << target;
        EXPECT_NEAR(curve.lpaAt(p), target, 0.1f) << target;
    }
}

TEST_F(Ratings, PressureSearchGivesZeroWhenTheCurveCannotReach)
{
    dgr_set_no_room_attenuation(true);
    const TwoPointCurve curve;
    // Doubling passes 40,000 Pa before the LpA could reach 200: 160, 320,
    // ... 40,960 Pa, nine evaluations of the curve.
    dgr_lpa_search_count_reset();
    EXPECT_EQ(dgr_dp_at_lpa(3, curve.points, 200.0f, 1), 0.0f);
    const dgr_lpasearchcount widened = dgr_lpa_search_count();
    EXPECT_EQ(widened.searches, 1);
    EXPECT_EQ(widened.rounds, 9);
    // A curve of one entry, and a curve number that is not in the table.
    EXPECT_EQ(dgr_dp_at_lpa(3, curve.points, 40.0f, 2), 0.0f);
    EXPECT_EQ(dgr_dp_at_lpa(3, curve.points, 40.0f, 7), 0.0f);
    EXPECT_EQ(dgr_lpa_search_count().searches, 3);
    EXPECT_EQ(dgr_lpa_search_count().rounds, 9);
}

TEST_F(Ratings, PressureSearchInsideTheCurveHalvesToATenthOfADecibel)
{
    dgr_set_no_room_attenuation(true);
    const TwoPointCurve curve;
    // Between 20 and 80 Pa the LpA rises 20 dB over a factor 4, at most
    // 20 / (ln 4 x 20 Pa) = 0.72 dB/Pa: halving 60 Pa to a tenth of a
    // decibel takes at most ceil(log2(60 x 0.72 / 0.1)) + 1 = 10 rounds.
    const float low = curve.lpaAt(20.0f), high = curve.lpaAt(80.0f);
    dgr_lpa_search_count_reset();
    ASSERT_GT(dgr_dp_at_lpa(3, curve.points, (low + high) / 2 + 0.37f, 1), 0.0f);
    const dgr_lpasearchcount inside = dgr_lpa_search_count();
    EXPECT_EQ(inside.searches, 1);
    EXPECT_GE(inside.rounds, 1);
    EXPECT_LE(inside.rounds, 10);
}

} // namespace
