// Airflow limits of the design rows and the AQ narrowing of them.
#include "beams/beam_flow_limits.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "language/qlg_message.h"
#include "params/dsg_partext.h"
#include "readers/dsg_tdcache.h"

namespace beam_flow_limits_detail {

bool userLimits(const dsg_userlimitstype* limits, int16_t flags, float* min, float* max)
{
    // Both the flag and the limits are needed. On false, min and max are untouched and the caller
    // works them out itself.
    if (!(flags & BEAM_LIMITS_USER) || !limits)
        return false;
    *min = limits->uq1;
    *max = limits->uq2;
    return true;
}

// Minimum and maximum airflow per metre of an 18-byte beam record over a
// length in mm, the minimum down and the maximum up to whole l/s.
void byLength(const uint8_t* rec, double length_mm, float* min, float* max)
{
    float lo = 0.0f, hi = 0.0f;
    // The floats lie at offsets 10 and 14, which need not be aligned, so they are copied. For 800
    // mm, 10.6 and 40.3 l/s per metre give 8.48 and 32.24, rounded to 8 and 33.
    memcpy(&lo, rec + 10, sizeof lo);
    memcpy(&hi, rec + 14, sizeof hi);
    *min = static_cast<float>(floor(length_mm / 1000.0 * lo));
    *max = static_cast<float>(ceil(length_mm / 1000.0 * hi));
}

// Shared by both chambers: limitsOf chooses whose limits are read before the opening narrows them.
int withAq(void (*limitsOf)(const dsg_userlimitstype*, int16_t, float, float*, float*),
           const dsg_userlimitstype* limits, int16_t flags, float position, float x, float* min, float* max,
           int interactive)
{
    limitsOf(limits, flags, x, min, max);
    if (qpbe_has_aq(dsg_st.params) == 1)
        return beam_aq_narrow(position, x, min, max, interactive);
    return 0;
}

// Drops the coil opening x, which beam_flow_limits2 does not take, so that both limit functions
// fit the same pointer type.
void secondOf(const dsg_userlimitstype* limits, int16_t flags, float, float* min, float* max)
{
    beam_flow_limits2(limits, flags, min, max);
}

int positions(void (*limitsOf)(const dsg_userlimitstype*, int16_t, float, float*, float*),
              const dsg_userlimitstype* limits, int16_t flags, float q, float x, float* a, float* b)
{
    float min = 0.0f, max = 0.0f, qva = 0.0f;
    limitsOf(limits, flags, x, &min, &max);
    // a belongs to the smaller of q and the maximum, b to the minimum. With limits 10 to 40, q =
    // 60 solves a for 40 and q = 25 for 25. The limits are those before any AQ narrowing.
    if (q < max)
        max = q;
    const int ra = qpbe_get_aq_adjustment(dsg_st.dbh, dsg_st.code, dsg_st.params, q, max, a, &qva);
    const int rb = qpbe_get_aq_adjustment(dsg_st.dbh, dsg_st.code, dsg_st.params, q, min, b, &qva);
    return ra == 0 && rb == 0 ? 0 : -1;
}

} // namespace beam_flow_limits_detail

int16_t dsg_row_device_count(const dsg_layouttype* layout, int16_t count)
{
    // Without a layout the count comes back as it is, even 0 or negative.
    if (count > 0 || !layout)
        return count;
    return static_cast<int16_t>(layout->nsupply + layout->nexhaust + layout->nplain);
}

void beam_flow_limits(const dsg_userlimitstype* limits, int16_t flags, float x, float* min, float* max)
{
    // The user's limits come before every other source, for coil devices too.
    if (beam_flow_limits_detail::userLimits(limits, flags, min, max))
        return;
    if (dsg_st.kind == DSG_KIND_DIFFUSER_COIL) {
        // The limits in the flow data stand unless the attribute can be read, in which case they
        // are replaced below.
        memcpy(min, dsg_st.flowsum + 6, sizeof *min);
        memcpy(max, dsg_st.flowsum + 10, sizeof *max);
        float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (dsg_attr3686(f) == 0) {
            // With f = {2, 0.5, 25, 100} and x = 4, k is 4 and the limits become 4 * 5 = 20 and 4
            // * 10 = 40. Negative values under the root count as 0.
            const float k = f[1] * x + f[0];
            *min = k * sqrtf(std::max(f[2], 0.0f));
            *max = k * sqrtf(std::max(f[3], 0.0f));
        }
        return;
    }
    beam_flow_limits_detail::byLength(dsg_st.beamrec, dsg_st.beam_coil_len, min, max);
}

void beam_flow_limits2(const dsg_userlimitstype* limits, int16_t flags, float* min, float* max)
{
    if (beam_flow_limits_detail::userLimits(limits, flags, min, max))
        return;
    // A beam_len3 of 0.5 or less counts as not given, and the coil length is used.
    const double length = dsg_st.beam_len3 > 0.5 ? dsg_st.beam_len3 : dsg_st.beam_coil_len;
    beam_flow_limits_detail::byLength(dsg_st.beamrec2, length, min, max);
    // Comes after the calculation so that 0 replaces its minimum; the user's limits have already
    // returned above and keep theirs.
    if (dsg_st.zunt_series)
        *min = 0.0f;
}

int beam_flow_limits_aq(const dsg_userlimitstype* limits, int16_t flags, float position, float x, float* min,
                        float* max, int interactive)
{
    return beam_flow_limits_detail::withAq(beam_flow_limits, limits, flags, position, x, min, max, interactive);
}

int beam_flow_limits_min(const dsg_userlimitstype* limits, int16_t flags, float position, float x, float* min,
                         float* max, int interactive)
{
    return beam_flow_limits_detail::withAq(beam_flow_limits_detail::secondOf, limits, flags, position, x, min, max,
                                           interactive);
}

int beam_aq_narrow(float position, float x, float* min, float* max, int interactive)
{
    char text[DSG_PARAMS_SIZE];
    // The tags go into a local copy, so the parameters in dsg_st stay unchanged. strncpy may leave
    // a full buffer unterminated, hence the explicit 0.
    strncpy(text, dsg_st.params, sizeof text - 1);
    text[sizeof text - 1] = 0;
    dsg_params_add_tags(text, sizeof text, -1.0f, x, -999.0f, -1);
    float p = position, lo = 0.0f, hi = 0.0f;
    // A position outside the range on either side becomes the lower limit: for 2 to 8.5, 9 turns
    // into 2. If the range cannot be read, the position is used as given.
    if (qpbe_get_aqpos_limits(dsg_st.dbh, dsg_st.code, text, &lo, &hi) == 0 && (p < lo || p > hi))
        p = lo;
    const float q1 = *min;
    float qn = 0.0f, qaq = 0.0f;
    const bool split = qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, text, p, q1, &qn, &qaq) == 0;
    if (!split && interactive)
        qlg_gwmsg_info(dsg_st.parent, 1970, "Error in calculating beam airflows");
    // Without a split (or without a minimum to split) the nozzles carry the
    // whole airflow: the limits keep their scale.
    if (split && qn > 0.0f && q1 > 0.0f) {
        // A minimum of 20 with 16 through the nozzles gives r = 0.8, so limits of 20 and 40 become
        // 25 and 50.
        const float r = qn / q1;
        *min = q1 / r;
        *max = *max / r;
    }
    // Read after the scaling because it replaces the maximum outright and must not be scaled
    // itself. Values up to 0.05 leave the maximum alone.
    const float voj = qpbe_get_voj_qv_limit(dsg_st.dbh, dsg_st.code, text, p);
    if (voj > 0.05f)
        *max = voj;
    return split ? 0 : -1;
}

int beam_aq_positions(const dsg_userlimitstype* limits, int16_t flags, float q, float x, float* a, float* b)
{
    return beam_flow_limits_detail::positions(beam_flow_limits, limits, flags, q, x, a, b);
}

int beam_aq_positions2(const dsg_userlimitstype* limits, int16_t flags, float q, float x, float* a, float* b)
{
    return beam_flow_limits_detail::positions(beam_flow_limits_detail::secondOf, limits, flags, q, x, a, b);
}

int dsg_ratio_near_one(float a, float b)
{
    if (a < 0.1f || b < 0.1f)
        return 0;
    // Smaller over larger makes the order of the arguments irrelevant: 95 and 100 give 0.95 and
    // pass, 80 and 100 give 0.8 and fail. The check above keeps the divisor at 0.1 or more.
    const float ratio = std::min(a, b) / std::max(a, b);
    return ratio >= 0.9f && ratio <= 1.1f ? 1 : 0;
}
