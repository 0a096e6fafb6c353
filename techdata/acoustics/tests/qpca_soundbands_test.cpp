// Sound ratings of spectra, held against the published weightings and
// rating curves and against a direct energetic sum.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "acoustics/qpca_soundbands.h"
#include "modal_ui_harness.h"
#include "tavqtd_flowdata_builder.h"

namespace {

using qtdtest::flat;

// Must equal the attenuation the library starts with: the tests that set none subtract this value,
// and the guard puts it back.
constexpr float kDefaultRoomDamp = 4.0f;

// Restores the library's default room attenuation when a test ends.
struct RoomDampGuard {
    // The attenuation is a setting shared by the whole library, so a test that changes it needs
    // the destructor to undo it even when a failed ASSERT returns early. The destructor sets the
    // default, not the value found on entry, so guards do not nest.
    explicit RoomDampGuard(float db) { qpca_setroomdamp(db); }
    ~RoomDampGuard() { qpca_setroomdamp(kDefaultRoomDamp); }
};

// Exact octave-band centre frequencies 1000 x 10^(3k/10), 63 Hz to 8 kHz.
double centreFrequency(int band)
{
    // Band 4 is the 1000 Hz reference, with exponent 0. Band 0 gives 1000 x 10^-1.2 = 63.1 Hz and
    // band 7 gives 1000 x 10^0.9 = 7943 Hz.
    return 1000.0 * std::pow(10.0, 3.0 * (band - 4) / 10.0);
}

// A-weighting of IEC 61672-1 from its pole frequencies, rounded to 0.1 dB
// as the standard tabulates it.
double aWeighting(int band)
{
    // Squared frequency, so f2 * f2 below is the fourth power in the numerator.
    const double f2 = centreFrequency(band) * centreFrequency(band);
    const double ra = 12194.0 * 12194.0 * f2 * f2 /
                      ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
                       (f2 + 12194.0 * 12194.0));
    // The 2.0 dB brings the curve to 0 at 1 kHz, where ra is about 0.794, or -2.0 dB.
    return std::round((20.0 * std::log10(ra) + 2.0) * 10.0) / 10.0;
}

double directSum(double a, double b)
{
    return 10.0 * std::log10(std::pow(10.0, a / 10.0) + std::pow(10.0, b / 10.0));
}

} // namespace

TEST(SoundSpectrum, ALevelOfOneBandIsItsLevelWithTheStandardWeighting)
{
    // Checking the formula against the table first lets the other tests rely on aWeighting() as
    // their reference.
    const double published[QPCA_BANDS] = {-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};
    for (int b = 0; b < QPCA_BANDS; ++b) {
        EXPECT_NEAR(aWeighting(b), published[b], 1e-9) << "band " << b;
        // At -200 dB the other seven bands add nothing measurable to the one at 60 dB.
        qpca_lwspectrumtype lw = flat(-200.0f);
        lw.lw[b] = 60.0f;
        EXPECT_NEAR(qpca_LpA(&lw), 60.0 + aWeighting(b) - kDefaultRoomDamp, 1e-4) << "band " << b;
    }
}

TEST(SoundSpectrum, ALevelIsTheEnergeticSumOfTheWeightedBands)
{
    std::mt19937 random(38);
    std::uniform_real_distribution<float> level(-10.0f, 110.0f);
    for (int round = 0; round < 200; ++round) {
        qpca_lwspectrumtype lw;
        double energy = 0.0;
        for (int b = 0; b < QPCA_BANDS; ++b) {
            lw.lw[b] = level(random);
            // The attenuation comes off each band before the powers are added, which equals taking
            // it off the total.
            energy += std::pow(10.0, (lw.lw[b] + aWeighting(b) - kDefaultRoomDamp) / 10.0);
        }
        EXPECT_NEAR(qpca_LpA(&lw), 10.0 * std::log10(energy), 2e-4) << "round " << round;
    }
}

TEST(SoundSpectrum, ALevelOfTheOneKilohertzBandAlone)
{
    qpca_lwspectrumtype lw = flat(-100.0f);
    lw.lw[4] = 50.0f;
    EXPECT_NEAR(qpca_LpA(&lw), 46.0f, 1e-4);
}

TEST(SoundSpectrum, RatingsOfASilentSpectrum)
{
    const qpca_lwspectrumtype zero = flat(0.0f);
    // The 8 kHz terms: (0 - 4) x 0.97 + 7.78 and (0 - 4) x 0.96 + 4.67.
    EXPECT_NEAR(qpca_NR(&zero), 3.90f, 1e-5);
    EXPECT_NEAR(qpca_NC(&zero), 0.83f, 1e-5);
    // The 8 kHz terms would now be -34 x 0.97 + 7.78 = -25.2 and -34 x 0.96 + 4.67 = -27.97, so an
    // exact 0 shows the ratings stop there.
    const qpca_lwspectrumtype quiet = flat(-30.0f);
    EXPECT_EQ(qpca_NR(&quiet), 0.0f);
    EXPECT_EQ(qpca_NC(&quiet), 0.0f);
}

TEST(SoundSpectrum, NoiseRatingFitsFollowTheStandardCurves)
{
    // NR curves (ISO R1996): the level of curve N in a band is a + b N.
    const double a[QPCA_BANDS] = {35.5, 22.0, 12.0, 4.8, 0.0, -3.5, -6.1, -8.0};
    const double b[QPCA_BANDS] = {0.790, 0.870, 0.930, 0.974, 1.000, 1.015, 1.025, 1.030};
    for (int band = 0; band < QPCA_BANDS; ++band) {
        // The library's own fit leaves the 63 Hz band further off.
        const double tolerance = band == 0 ? 1.0 : 0.5;
        for (int n = 10; n <= 90; n += 10) {
            // The highest band decides the rating, so the rest are kept far below the one tested.
            qpca_lwspectrumtype lw = flat(-100.0f);
            // The curve applies to the level left in the room, so the attenuation is added back to
            // get sound power. For 500 Hz and N = 50: 4.8 + 0.974 x 50 + 4 = 57.5 dB.
            lw.lw[band] = static_cast<float>(a[band] + b[band] * n + kDefaultRoomDamp);
            EXPECT_NEAR(qpca_NR(&lw), n, tolerance) << "band " << band << ", NR " << n;
        }
    }
}

TEST(SoundSpectrum, RoomAttenuationShiftsEveryRating)
{
    qpca_lwspectrumtype lw = flat(20.0f);
    lw.lw[3] = 70.0f; // 500 Hz rules NR (slope 1.03) and NC (slope 1.08)
    const float lpa = qpca_LpA(&lw);
    const float nr = qpca_NR(&lw);
    const float nc = qpca_NC(&lw);
    // Created after the three reference readings, which need the default. The extra 6 dB lowers
    // the A level by 6, NR by 6.18 and NC by 6.48.
    RoomDampGuard guard(kDefaultRoomDamp + 6.0f);
    EXPECT_NEAR(qpca_LpA(&lw), lpa - 6.0f, 1e-4);
    EXPECT_NEAR(qpca_NR(&lw), nr - 6.0f * 1.03f, 1e-4);
    EXPECT_NEAR(qpca_NC(&lw), nc - 6.0f * 1.08f, 1e-4);
}

TEST(SoundSpectrum, EnergeticSumsOfKnownPairs)
{
    struct Case {
        float a, b, sum;
    };
    // For 10 and 0 dB the powers are 10 and 1, and 10 log10(11) = 10.41. Two levels of -20 dB give
    // -16.99, hence the floor.
    const Case cases[] = {
        {40.0f, 40.0f, 43.0103f}, // two equal sources: +3.01 dB
        {10.0f, 0.0f, 10.4139f},
        {0.0f, 10.0f, 10.4139f},  // the order does not matter
        {0.0f, 0.0f, 3.0103f},
        {-20.0f, -20.0f, 3.0f},   // raised to the 3 dB floor
        {90.0f, 20.0f, 90.0f},
    };
    for (const Case& c : cases) {
        qpca_lwspectrumtype target = flat(c.a);
        const qpca_lwspectrumtype second = flat(c.b);
        qpca_add_log_lw(&target, &second);
        for (int b = 0; b < QPCA_BANDS; ++b)
            EXPECT_NEAR(target.lw[b], c.sum, 1e-3) << c.a << " + " << c.b << ", band " << b;
    }
}

TEST(SoundSpectrum, EnergeticSumsAgreeWithAddingPowers)
{
    std::mt19937 random(3801);
    std::uniform_real_distribution<float> level(0.0f, 140.0f);
    for (int round = 0; round < 100; ++round) {
        qpca_lwspectrumtype target;
        qpca_lwspectrumtype second;
        for (int b = 0; b < QPCA_BANDS; ++b) {
            target.lw[b] = level(random);
            second.lw[b] = level(random);
        }
        // The sum overwrites its first argument, so the original levels are kept for the expected
        // value.
        const qpca_lwspectrumtype before = target;
        qpca_add_log_lw(&target, &second);
        for (int b = 0; b < QPCA_BANDS; ++b) {
            const double expected = std::fmax(3.0, directSum(before.lw[b], second.lw[b]));
            EXPECT_NEAR(target.lw[b], expected, 1e-4) << "round " << round << ", band " << b;
        }
    }
}

TEST(SoundSpectrum, RetiredLoaderOnlySaysSo)
{
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qpca_load_flowdata(1, 2, 3), 0);
    // An ASSERT, because the lines below index the first recorded box.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"qpca_load_flowdata() -function  is deprecated. Please update the interface");
    EXPECT_EQ(harness.seen()[0].owner, nullptr);
}
