// The operating-range check of a design: airflows within the limits of
// the user, the beam or the product's flow data, supply air temperatures
// within the product's limits.
#include <cmath>
#include <cstring>

#include "beams/beam_flow_limits.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_complete.h"
#include "readers/dsg_tdcache.h"

namespace dsg_range_check_detail {

// Decides whether a calculated design lies within its operating range, returning 0 if so and -1 if
// not. Airflow limits per device are chosen by precedence (user limits, accessory rule, beam
// limits, product flow data), multiplied by the device count and compared with the total airflow.
// The supply side then has its air temperatures checked as well. The product facts come from
// dsg_st, which must already describe the design's product.
struct Limits {
    float lo = 0.0f, hi = 0.0f;
};

// Rounds outward, so a total rounded to a whole number still fits: 3 devices at 33.4 to 50.2 give
// 100 to 151.
Limits scaled(float count, float lo, float hi)
{
    return {std::floor(count * lo), std::ceil(count * hi)};
}

// Passive beams and their like: up to 5,000 per device, or the range of
// the device's accessory.
Limits accessoryRule(float count)
{
    Limits l{0.0f, std::ceil(count * 5000.0f)};
    float lo = 0.0f, hi = 0.0f;
    if (dsg_st.accessory_code[0] && dsg_qv_range("MEZ", dsg_st.accessory_code, "", &lo, &hi) == 0) {
        // With accessories listed, one device is left out of the count: 3 devices at 20 to 80 each
        // give 40 to 160.
        if (dsg_st.accessory_count > 0 && count > 1.0f)
            count -= 1.0f;
        l = {std::ceil(count * lo), std::ceil(count * hi)};
    }
    return l;
}

// The limits themselves are allowed, and a NaN or infinite airflow counts as outside.
bool outside(float q, const Limits& l, float t)
{
    return !std::isfinite(q) || q > l.hi + t || q < l.lo - t;
}

bool tooFar(float hi, float lo, float t)
{
    return !std::isfinite(t) || hi - t <= -0.05f || t - lo <= -0.05f;
}

} // namespace dsg_range_check_detail

int16_t dsg_range_check(const dsg_valuestype* values, const ombr_methoddatatype* block, int16_t which)
{
    namespace d = dsg_range_check_detail;
    if (!values || !block)
        return -1;
    const dsg_userlimitstype& user = block->userlimits;
    const int16_t flags = dsg_st.opcase == 0 ? user.uss : user.usw;
    const float t = dsg_st.zunt_series ? 0.5f : 0.0f;
    if (dsg_st.kind == DSG_KIND_PANEL) {
        float qv_min = 0.0f;
        std::memcpy(&qv_min, dsg_st.flowsum + 6, sizeof qv_min);
        // A panel without a minimum airflow in its flow summary passes here, before its
        // temperatures are looked at.
        if (qv_min < 0.05f)
            return 0;
    } else if (which == 1) {
        return 0;
    }
    const float count = static_cast<float>(which == 0 ? block->layout.nsupply : block->layout.nexhaust);
    const float q = which == 0 ? values->qv1 : values->qv2;
    // Custom nozzles skip the airflow comparison below, but their supply temperatures are still
    // checked.
    const bool custom = values->mode1 == 6;
    const bool beam = dsg_st.kind == DSG_KIND_BEAM || dsg_st.kind == DSG_KIND_DIFFUSER_COIL;
    d::Limits first, second;
    if (flags & BEAM_LIMITS_USER) {
        first = second = d::scaled(count, user.uq1, user.uq2);
    } else if (values->category40) {
        first = second = d::accessoryRule(count);
    } else if (beam) {
        if (!custom) {
            // At the AQ position and the opening (the damper setting) the
            // design dialog holds the airflow to.
            float lo = 0.0f, hi = 0.0f;
            beam_flow_limits_aq(&user, flags, values->aq_split, values->damper_pos, &lo, &hi, 0);
            first = d::scaled(count, lo, hi);
            if (dsg_st.twochamber) {
                lo = hi = 0.0f;
                beam_flow_limits_min(&user, flags, values->aq_split, values->damper_pos, &lo, &hi, 0);
                second = d::scaled(count, lo, hi);
            }
        }
    } else {
        float lo = 0.0f, hi = 0.0f;
        if (which == 0)
            dsg_qv_range_cached(dsg_st.tdclass, dsg_st.code, dsg_st.params, &lo, &hi);
        else
            dsg_qv_range_cached_b(dsg_st.tdclass, dsg_st.code2, dsg_st.params2, &lo, &hi);
        first = d::scaled(count, lo, hi);
    }
    if (!custom) {
        // Written as !(q <= 0.5f) so that a NaN airflow is refused even where low flow is allowed.
        if (d::outside(q, first, t) && (!dsg_st.lowflow_ok || !(q <= 0.5f)))
            return -1;
        if (dsg_st.twochamber && d::outside(values->qv2, second, t))
            return -1;
    }
    if (which != 0)
        return 0;
    const float room = dsg_st.opcase == 0 ? block->room.rts : block->room.rtw;
    // Starting values for the limits call, set again before the second chamber so that the first
    // one's limits do not carry over.
    float lo = 1.0f, hi = 50.0f;
    dsg_supply_temp_limits(&user, dsg_st.code, dsg_st.tdclass, dsg_st.kind, dsg_st.opcase, room, &lo, &hi);
    if (d::tooFar(hi, lo, values->supply1))
        return -1;
    if (dsg_st.twochamber) {
        lo = 1.0f;
        hi = 50.0f;
        dsg_supply_temp_limits_alt(&user, dsg_st.code, dsg_st.tdclass, dsg_st.kind, dsg_st.opcase, room, &lo, &hi);
        if (d::tooFar(hi, lo, values->supply2))
            return -1;
    }
    return 0;
}
