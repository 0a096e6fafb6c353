/*
 * Reduces eight bands to one number: an A-weighted energy sum for LpA and LwA, the highest of
 * eight straight-line fits for NR and NC. The pressure search interpolates the bands between two
 * table points, rates them with dgr_lpa, encloses the target and halves the interval. The
 * attenuation switch and the search counters are shared by all callers, so the switch must be set
 * before rating.
 */
#include "plg_ratings.h"

#include <algorithm>
#include <cmath>

#include "interp/qpca_interp.h"
#include "units/qa_units.h"

namespace plg_ratings_detail {

const float kAWeighting[QPCA_BANDS] = {-26.2f, -16.1f, -8.6f, -3.2f, 0.0f, 1.2f, 1.0f, -1.1f};
// Offset and slope per band: a level of 40 in the first band rates 40 * 1.25 - 43.75 = 6.25.
const float kNrFit[QPCA_BANDS][2] = {{-43.75f, 1.25f}, {-25.3f, 1.15f}, {-13.0f, 1.08f}, {-4.98f, 1.03f},
                                     {0.0f, 1.0f},     {3.43f, 0.99f},  {5.96f, 0.97f},  {7.78f, 0.97f}};
const float kNcFit[QPCA_BANDS][2] = {{-58.01f, 1.53f}, {-29.65f, 1.23f}, {-18.14f, 1.15f}, {-8.04f, 1.08f},
                                     {-2.97f, 1.05f},  {0.0218f, 1.02f}, {3.72f, 0.96f},   {4.67f, 0.96f}};

bool noRoomAttenuation = false;
dgr_lpasearchcount searchCount = {0, 0};

float weightedSum(const float lw[QPCA_BANDS], float attenuation)
{
    float total = lw[0] + kAWeighting[0] - attenuation;
    for (int i = 1; i < QPCA_BANDS; ++i) {
        const float level = lw[i] + kAWeighting[i] - attenuation;
        const float hi = std::max(total, level);
        const float lo = std::min(total, level);
        // Adds two levels as energies with the larger factored out: 40 and 40 give 43.0, 40 and 30
        // give 40.4.
        total = hi + 10.0f * std::log10(1.0f + std::pow(10.0f, (hi - lo) / -10.0f));
    }
    return total;
}

float rating(const float lw[QPCA_BANDS], const float fit[QPCA_BANDS][2])
{
    const float r = dgr_room_attenuation();
    float best = -99999.0f;
    for (int i = 0; i < QPCA_BANDS; ++i)
        best = std::max(best, (lw[i] - r) * fit[i][1] + fit[i][0]);
    return best < 0 ? 0.0f : best;
}

struct LpaCurve {
    const dgr_curvepoint& lower;
    const dgr_curvepoint& upper;
    float at(float p) const
    {
        ++searchCount.rounds;
        float bands[QPCA_BANDS];
        for (int k = 0; k < QPCA_BANDS; ++k)
            bands[k] = qpca_loglin_interp(lower.dp, upper.dp, p, lower.lw[k], upper.lw[k]);
        return dgr_lpa(bands);
    }
};

// Needs an LpA at a not above the target and at b not below it. Stops within 0.1 of the target; 0
// means the rounds ran out.
float bisect(const LpaCurve& curve, float target, float a, float b)
{
    for (int round = 0; round < 9002; ++round) {
        const float m = (a + b) / 2;
        const float lpa = curve.at(m);
        if (std::fabs(target - lpa) < 0.1f)
            return m;
        if (lpa <= target)
            a = m;
        else
            b = m;
    }
    return 0;
}

} // namespace plg_ratings_detail

void dgr_set_no_room_attenuation(bool off)
{
    plg_ratings_detail::noRoomAttenuation = off;
}

float dgr_room_attenuation(void)
{
    return plg_ratings_detail::noRoomAttenuation ? 0.0f : unit_active_room_attenuation();
}

float dgr_lpa(const float lw[QPCA_BANDS])
{
    return plg_ratings_detail::weightedSum(lw, dgr_room_attenuation());
}

float dgr_lwa(const float lw[QPCA_BANDS])
{
    return plg_ratings_detail::weightedSum(lw, 0.0f);
}

float dgr_nr(const float lw[QPCA_BANDS])
{
    return plg_ratings_detail::rating(lw, plg_ratings_detail::kNrFit);
}

float dgr_nc(const float lw[QPCA_BANDS])
{
    return plg_ratings_detail::rating(lw, plg_ratings_detail::kNcFit);
}

dgr_lpasearchcount dgr_lpa_search_count(void)
{
    return plg_ratings_detail::searchCount;
}

void dgr_lpa_search_count_reset(void)
{
    plg_ratings_detail::searchCount = {0, 0};
}

float dgr_dp_at_lpa(int16_t count, const dgr_curvepoint* table, float target, int16_t c)
{
    ++plg_ratings_detail::searchCount.searches;
    int i = 0;
    while (i < count && table[i].curve != c)
        ++i;
    // Covers an empty table, a curve that is not in it and a curve whose first point is the
    // table's last.
    if (i >= count - 1)
        return 0;
    int j = i;
    // The points of a curve must stand together, as the run ends at the first other number.
    while (j + 1 < count && table[j + 1].curve == c)
        ++j;
    if (i == j)
        return 0;
    // Moves to the segment whose upper point reaches the target, or to the curve's last one: for
    // LpA 20, 30, 40 and target 35 it stops at 30 to 40.
    while (i < j - 1 && dgr_lpa(table[i + 1].lw) < target)
        ++i;
    const plg_ratings_detail::LpaCurve curve{table[i], table[i + 1]};
    if (target <= dgr_lpa(table[i].lw)) {
        float b = table[i].dp;
        float a = b;
        // Below the first point the pressure drops tenfold per step, 50 to 5 to 0.5, while b keeps
        // the last value not under the target, so a and b enclose it.
        for (;;) {
            a *= 0.1f;
            if (curve.at(a) < target)
                return plg_ratings_detail::bisect(curve, target, a, b);
            b = a;
            if (a < 1e-8f)
                return 0;
        }
    }
    if (target <= dgr_lpa(table[i + 1].lw))
        return plg_ratings_detail::bisect(curve, target, table[i].dp, table[i + 1].dp);
    float a = table[i + 1].dp;
    float b = a;
    // Above the last point the pressure doubles instead, with a following as the lower end, until
    // it passes 40000.
    for (;;) {
        b *= 2;
        if (curve.at(b) > target)
            return plg_ratings_detail::bisect(curve, target, a, b);
        a = b;
        if (b > 40000.0f)
            return 0;
    }
}
