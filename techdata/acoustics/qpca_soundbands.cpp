// Sound ratings of octave-band spectra and their energetic addition.
#include "acoustics/qpca_soundbands.h"

#include <cmath>

#include "gwmsg.h"

namespace {

// Octave-band A-weighting (IEC 61672-1), dB.
constexpr float kAWeighting[QPCA_BANDS] = {-26.2f, -16.1f, -8.6f, -3.2f, 0.0f, 1.2f, 1.0f, -1.1f};

// The library's linear fits of the rating curves: rating = (level - room
// attenuation) * slope + offset, band by band; the rating is the largest.
struct RatingFit {
    float slope[QPCA_BANDS];
    float offset[QPCA_BANDS];
};
constexpr RatingFit kNoiseRating = {{1.25f, 1.15f, 1.08f, 1.03f, 1.0f, 0.99f, 0.97f, 0.97f},
                                    {-43.75f, -25.3f, -13.0f, -4.98f, 0.0f, 3.43f, 5.96f, 7.78f}};
constexpr RatingFit kNoiseCriterion = {{1.53f, 1.23f, 1.15f, 1.08f, 1.05f, 1.02f, 0.96f, 0.96f},
                                       {-58.01f, -29.65f, -18.14f, -8.04f, -2.97f, 0.0218f, 3.72f, 4.67f}};

float gRoomDamp = 4.0f;

// Energetic sum of two levels, computed in double and kept as a float.
float energeticSum(float a, float b)
{
    const double hi = a > b ? a : b;
    const double lo = a > b ? b : a;
    return static_cast<float>(hi + 10.0 * std::log10(1.0 + std::pow(10.0, (hi - lo) / -10.0)));
}

float rating(const qpca_lwspectrumtype* lw, const RatingFit& fit)
{
    float best = -99999.0f;
    for (int b = 0; b < QPCA_BANDS; ++b) {
        const float value = (lw->lw[b] - gRoomDamp) * fit.slope[b] + fit.offset[b];
        if (value > best)
            best = value;
    }
    return best < 0.0f ? 0.0f : best;
}

} // namespace

float qpca_LpA(const qpca_lwspectrumtype* lw)
{
    float sum = lw->lw[0] + kAWeighting[0] - gRoomDamp;
    for (int b = 1; b < QPCA_BANDS; ++b)
        sum = energeticSum(sum, lw->lw[b] + kAWeighting[b] - gRoomDamp);
    return sum;
}

float qpca_NR(const qpca_lwspectrumtype* lw)
{
    return rating(lw, kNoiseRating);
}

float qpca_NC(const qpca_lwspectrumtype* lw)
{
    return rating(lw, kNoiseCriterion);
}

void qpca_add_log_lw(qpca_lwspectrumtype* target, const qpca_lwspectrumtype* second)
{
    for (int b = 0; b < QPCA_BANDS; ++b) {
        const float sum = energeticSum(target->lw[b], second->lw[b]);
        target->lw[b] = sum < 3.0f ? 3.0f : sum;
    }
}

void qpca_setroomdamp(float db)
{
    gRoomDamp = db;
}

int16_t qpca_load_flowdata(int32_t, int32_t, int32_t)
{
    gwmsg_info(nullptr, "qpca_load_flowdata() -function  is deprecated. Please update the interface");
    return 0;
}
