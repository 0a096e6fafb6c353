/*
 * Completes an operating point: the calculation mode says which of airflow, position and pressures
 * are known, and air_point_core derives the others from a flow data record. air_point_calc and
 * air_point_calc_second run it on the first and second record of air_fdb, or turn to
 * air_aq_opening_search when an AQ beam in mode 0 comes with a measuring pressure above 0.5. The
 * air_zunt_ routines split a series beam's airflow into nozzle and boost parts and find the
 * pressures that go with them. Product and flow data must be set in the shared dsg_st and air_fdb
 * beforehand; results return through the pointers that carried the inputs.
 */
#include "air/air_point.h"

#include "air/air_damper_curve.h"
#include "air/air_flowbuf.h"
#include "beams/beam_flow_limits.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_zunt.h"
#include "finder/qpca_finder.h"
#include "kfactor/qpca_kfactor.h"
#include "params/dsg_partext.h"
#include "damper/qpca_damper.h"
#include "damper/qpca_qvsearch.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace air_point_detail {

// The caller picks how far from -999 a value may lie and still count as not given: within 0.1,
// -998.95 is unset; within 0.001 it is a real value.
bool unset(float v, float within)
{
    return std::fabs(v + 999.0f) < within;
}

// The design record's parameter text with the tags of a position.
bool work_text(char* text, float position, float setting, float extra, int16_t class_flag)
{
    // The tags go into a copy, so the design record's own text stays untagged for the next call.
    // strncpy adds no terminator when the source fills the space, hence the explicit zero after
    // it.
    std::strncpy(text, dsg_st.params, DSG_PARAMS_SIZE - 1);
    text[DSG_PARAMS_SIZE - 1] = 0;
    return dsg_params_add_tags(text, DSG_PARAMS_SIZE, position, setting, extra, class_flag) == 0;
}

// The duct's own airflow range holds unless bit 2 of the limit flags is set; then uq1 and uq2
// replace both ends. The flags come from uss in operating case 0 and from usw otherwise.
void airflow_range(const qpca_flowdatatype* fd, float* lo, float* hi)
{
    *lo = fd->duct.qvmin;
    *hi = fd->duct.qvmax;
    const int16_t word = dsg_st.opcase == 0 ? air_fdb.limits.uss : air_fdb.limits.usw;
    if (word & 2) {
        *lo = air_fdb.limits.uq1;
        *hi = air_fdb.limits.uq2;
    }
}

// Without a position, or with count 0 or less, there is no damper curve to evaluate, and the least
// total pressure at this airflow is used instead.
float damper_pressure(const qpca_flowdatatype* fd, float qv, float p, int16_t count)
{
    if (!unset(p, 0.001f) && count > 0)
        return qpca_dptot_damperpos(fd, qv, p);
    return qpca_dptotmin(fd, qv);
}

// The part of the airflow that passes the nozzles of an AQ beam.
bool divided(const char* code, const char* text, int16_t has_aq, float aqpos, float qv, float* out)
{
    *out = qv;
    // Without an AQ part the nozzles carry the whole airflow, which is already in *out.
    if (!has_aq)
        return true;
    float qa = 0.0f;
    return qpbe_get_devided_airflows(dsg_st.dbh, code, text, aqpos, qv, out, &qa) == 0;
}

// The technical-data class of a code the buffers hold: an accessory's code,
// loaded in place of the product's, is looked up in the accessory class the
// buffers found it in; any other code in the design's.
const char* class_of(const char* code)
{
    if (air_fdb.explicit_code[0] && std::strcmp(code, air_fdb.explicit_code) == 0)
        return air_fdb.cls;
    return dsg_st.tdclass;
}

bool measuring(const char* code, const char* text, float qv, float* dpm)
{
    // A null dpm means the caller does not want the measuring pressure, which counts as success.
    if (!dpm)
        return true;
    return qpca_dp_m(dsg_st.dbh, class_of(code), code, text, "", qv, qv, dpm) == 0;
}

void to_static(const qpca_flowdatatype* fd, float qv, float dp, float* dpst)
{
    if (dpst)
        *dpst = qpca_dptot_to_dpst(fd, qv, dp);
}

// The measuring pressure belongs to the nozzle airflow, so an AQ beam's total is divided first.
// The division runs even when dpm is null, so a beam whose airflow cannot be divided fails the
// point either way.
int finish_measuring(const char* code, const char* text, int16_t has_aq, float aqpos, float qv, float* dpm)
{
    float part = qv;
    if (!divided(code, text, has_aq, aqpos, qv, &part) || !measuring(code, text, part, dpm))
        return -1;
    return 0;
}

// Nozzle and boost parts of a series beam's total airflow (boost may be
// null). 0 or -1.
int zunt_split(float qvtotal, float* qvnozzle, float* qvboost)
{
    // The split needs somewhere to put the boost part even when the caller passes null for it.
    float boost = 0.0f;
    const int16_t rc = qpbe_get_zunt_devided_airflows(dsg_st.dbh, air_fdb.loaded_code, air_fdb.last_params, qvtotal,
                                                      qvnozzle, &boost);
    if (qvboost)
        *qvboost = boost;
    return rc == 0 ? 0 : -1;
}

// The AQ positions between which the beam's airflow limits let the nozzles
// carry their part of qv; the search stays within them. When they cannot be
// found, or leave nothing of the range, the range stays as it is.
void narrow_by_limits(int16_t set, float qv, float setting, float* lo, float* hi)
{
    const int16_t flags = dsg_st.opcase == 0 ? air_fdb.limits.uss : air_fdb.limits.usw;
    float a = 0.0f, b = 0.0f;
    const int rc = set == 0 ? beam_aq_positions(&air_fdb.limits, flags, qv, setting, &a, &b)
                            : beam_aq_positions2(&air_fdb.limits, flags, qv, setting, &a, &b);
    if (rc != 0)
        return;
    // The two positions may come in either order. With a range of 10 to 50, positions 60 and 30
    // narrow it to 30 to 50, while 60 and 70 would give 60 to 50, which is empty, so the range is
    // kept.
    const float low = std::max(*lo, std::min(a, b)), high = std::min(*hi, std::max(a, b));
    if (low <= high) {
        *lo = low;
        *hi = high;
    }
}

} // namespace air_point_detail

// Each mode reads some of the pointers as input and overwrites others, so a caller must fill those
// its mode starts from. On a failure part of the outputs may already have been written.
int air_point_core(const char* code, const qpca_flowdatatype* fd, int16_t mode, int16_t has_aq, int16_t class_flag,
                   float* qv, float* aqpos, float* setting, float extra, float* dp, float* dpst, float* dpm)
{
    namespace pd = air_point_detail;
    if (!code || !fd || !qv || !aqpos || !setting || !dp)
        return -1;
    // Modes 7 and 8 start from the static pressure; without it the call ends here, reporting 0 and
    // leaving each value as it was.
    if ((mode == 7 || mode == 8) && !dpst)
        return 0;
    float lo, hi;
    pd::airflow_range(fd, &lo, &hi);
    char text[DSG_PARAMS_SIZE];
    if (!pd::work_text(text, -1.0f, *setting, extra, class_flag))
        return -1;
    // The damper position arrives in one of two arguments. It is taken from setting for NEJ
    // classes unless the kind is 6, and also when there is a single damper and setting is given;
    // otherwise it is aqpos. A position found below is written back through the same pointer.
    float* pref = aqpos;
    if ((std::strncmp(fd->classid, "NEJ", 3) == 0 && dsg_st.kind != 6) ||
        (!dsg_st.twodampers && !pd::unset(*setting, 0.01f)))
        pref = setting;
    const float p = *pref;

    switch (mode) {
    case 0:
    // The airflow is known here: total pressure first, then the static and measuring pressures
    // that depend on it.
    case 1:
        *dp = pd::damper_pressure(fd, *qv, p, fd->nduct);
        pd::to_static(fd, *qv, *dp, dpst);
        return pd::finish_measuring(code, text, has_aq, *aqpos, *qv, dpm);
    case 2: {
        // Here dpm is an input, so null is an error. The airflow it yields is the nozzles' part,
        // which for an AQ beam is then raised to the total before the pressures are taken at it.
        if (!dpm || qpca_qv_by_dp_m(dsg_st.dbh, dsg_st.tdclass, code, text, "", *dpm, *qv, qv) != 0)
            return -1;
        if (has_aq) {
            float total = 0.0f, qa = 0.0f;
            if (qpbe_get_aq_airflows(dsg_st.dbh, code, text, *aqpos, *qv, &total, &qa) != 0)
                return -1;
            *qv = total;
        }
        *dp = pd::damper_pressure(fd, *qv, p, fd->nduct);
        pd::to_static(fd, *qv, *dp, dpst);
        return 0;
    }
    case 3:
        // What mode 3 solves for depends on the device: a series beam gets its airflow from the
        // damper curve, an AQ beam its opening, a device without a position the airflow at which
        // dp is the least pressure, and one with a position a new damper position.
        if (dsg_st.zunt_series) {
            *qv = air_damper_qv_by_dptot(fd, *dp);
        } else if (has_aq) {
            if (qpbe_get_aq_by_qvdp(dsg_st.dbh, code, text, *qv, *dp, p, aqpos) != 0)
                return -1;
        } else if (pd::unset(p, 0.1f)) {
            *qv = qpca_qv_by_dptotmin(fd, lo, hi, *dp);
        } else {
            // The search works on a copy, so a failure leaves the caller's position unchanged.
            float pos = p;
            if (qpca_damper_pos_ptot(fd, *qv, *dp, &pos) != 0)
                return -1;
            if (fd->ndamper > 0) {
                // The damper table may run upwards or downwards, so its first and last rows are
                // sorted before clamping. With rows from 90 down to 0, a position of 95 becomes
                // 90.
                const float a = fd->dampertable[0][0], b = fd->dampertable[fd->ndamper - 1][0];
                pos = std::min(std::max(pos, std::min(a, b)), std::max(a, b));
            }
            *pref = pos;
        }
        if (pd::finish_measuring(code, text, has_aq, *aqpos, *qv, dpm) != 0)
            return -1;
        pd::to_static(fd, *qv, *dp, dpst);
        return 0;
    // The total pressure fixes the airflow, searched between lo and hi: on the least-pressure
    // curve without a position, on the damper's curve with one.
    case 4:
        *qv = pd::unset(p, 0.1f) ? qpca_qv_by_dptotmin(fd, lo, hi, *dp) : qpca_qv_by_dptot_damper(fd, lo, hi, *dp, p);
        pd::to_static(fd, *qv, *dp, dpst);
        return 0;
    case 5:
        // Airflow and total pressure are both given, so only the position is open; if none was
        // given, just the static pressure is worked out.
        if (!pd::unset(p, 0.1f)) {
            float pos = p;
            if (qpca_damper_pos_ptot(fd, *qv, *dp, &pos) != 0)
                return -1;
            *pref = pos;
        }
        pd::to_static(fd, *qv, *dp, dpst);
        return 0;
    case 6:
        *dp = pd::damper_pressure(fd, *qv, p, fd->ndamper);
        pd::to_static(fd, *qv, *dp, dpst);
        return 0;
    // The mirror of mode 4 from the static pressure. The airflow must come first, because the
    // conversion to total pressure depends on it.
    case 7:
        *qv = pd::unset(p, 0.1f) ? qpca_qv_by_dpstmin(fd, lo, hi, *dpst)
                                 : qpca_qv_by_dpst_damper(fd, lo, hi, *dpst, p);
        *dp = qpca_dpst_to_dptot(fd, *qv, *dpst);
        return 0;
    // Only a series beam has the damper curve this mode reads its airflow from.
    case 8:
        if (!dsg_st.zunt_series)
            return -1;
        *qv = air_damper_qv_by_dpst(fd, *dpst);
        if (pd::finish_measuring(code, text, has_aq, *aqpos, *qv, dpm) != 0)
            return -1;
        *dp = qpca_dpst_to_dptot(fd, *qv, *dpst);
        return 0;
    default:
        return 0;
    }
}

// Bisects the AQ position until the total airflow at measuring pressure dpm meets *qv. Each step
// reloads the flow data for the position tried and turns dpm into a nozzle airflow and that into a
// total. If a step fails, the search returns -1 with qv, aqpos and dp untouched.
int air_aq_opening_search(const char* code, int16_t set, int16_t class_flag, float* qv, float dpm, float setting,
                          float* aqpos, float extra, float* dp, int* iterations)
{
    namespace pd = air_point_detail;
    if (iterations)
        *iterations = 0;
    if (!code || !qv || !aqpos || !dp)
        return -1;
    float lo = 0.0f, hi = 0.0f;
    if (qpbe_get_aqpos_limits(dsg_st.dbh, code, dsg_st.params, &lo, &hi) != 0)
        return -1;
    pd::narrow_by_limits(set, *qv, setting, &lo, &hi);
    auto fd = std::make_unique<qpca_flowdatatype>();
    float pos = lo, qn = 0.0f, qt = 0.0f, qa = 0.0f;
    bool found = false, came_near = false;
    char text[DSG_PARAMS_SIZE];
    for (int i = 0; i < AIR_AQ_MAX_ITERATIONS; ++i) {
        if (iterations)
            *iterations = i + 1;
        if (!pd::work_text(text, pos, setting, extra, class_flag) ||
            qpca_find_flowdata(dsg_st.dbh, dsg_st.tdclass, code, dsg_st.subcode, text, dsg_st.subparams, 0,
                               dsg_st.flowmode, fd.get()) != 0 ||
            qpca_qv_by_dp_m(dsg_st.dbh, dsg_st.tdclass, code, text, "", dpm, setting, &qn) != 0 ||
            qpbe_get_aq_airflows(dsg_st.dbh, code, text, pos, qn, &qt, &qa) != 0)
            return -1;
        // The bisection assumes that the total airflow grows with the position: too little air
        // moves lo up, too much moves hi down.
        const float miss = std::fabs(qt - *qv);
        if (miss < 0.005f) {
            found = true;
            break;
        }
        // One step within 0.5 of the wanted airflow is enough for success, even if none comes
        // within 0.005; otherwise the search fails.
        came_near = came_near || miss < 0.5f;
        if (hi - lo < 0.05f)
            break;
        if (*qv > qt)
            lo = pos;
        else
            hi = pos;
        // Positions are tried in tenths. Between 25 and 50 the middle is 37.5; between 12.5 and 25
        // it is 18.75, which is rounded to 18.8.
        const float m = std::floor((lo + hi) / 2.0f / 0.1f + 0.5f) * 0.1f;
        // Once lo and hi are about a tenth apart, rounding can return the position just tried; hi
        // is taken then, so that the other end is tested too. The iteration cap ends a search that
        // can narrow no further.
        pos = (std::fabs(m - pos) < 0.05f && hi - lo < 0.15f) ? hi : m;
    }
    if (!found && !came_near)
        return -1;
    *aqpos = pos;
    *dp = pd::damper_pressure(fd.get(), *qv, setting, fd->nduct);
    // The measuring pressure asked for exceeds the total pressure found, so the airflow becomes
    // the sum of the last step's two parts and the pressure is taken again at it.
    if (dpm > *dp) {
        *qv = qa + qn;
        *dp = pd::damper_pressure(fd.get(), *qv, setting, fd->nduct);
    }
    return 0;
}

int air_point_calc(float* qv, float* aqpos, float* setting, float* dp, float* dpst, float* dpm)
{
    if (!qv || !aqpos || !setting || !dp)
        return -1;
    const char* code = air_fdb.loaded_code;
    // With a measuring pressure given, the opening is the unknown, and the core, which takes aqpos
    // as given in mode 0, is bypassed.
    if (air_fdb.has_aq && air_fdb.mode == 0 && dpm && *dpm > 0.5f)
        return air_aq_opening_search(code, 0, air_fdb.class_flag, qv, *dpm, *setting, aqpos, air_fdb.extra, dp,
                                     nullptr);
    if (air_point_core(code, &air_fdb.first, air_fdb.mode, air_fdb.has_aq, air_fdb.class_flag, qv, aqpos, setting,
                       air_fdb.extra, dp, dpst, dpm) != 0)
        return -1;
    // Mode 3 has just changed the AQ position, while the buffers hold flow data loaded before
    // that, so they are loaded again at the new one.
    if (air_fdb.has_aq && air_fdb.mode == 3) {
        // Limits and code are copied out first; otherwise the arguments would point into the
        // buffers while they are being reloaded.
        const dsg_userlimitstype limits = air_fdb.limits;
        char explicit_code[DSG_CODE_SIZE];
        std::memcpy(explicit_code, air_fdb.explicit_code, sizeof explicit_code);
        air_fdb.reloading = 1;
        air_flowdata_load(3, air_fdb.mode2, air_fdb.class_flag, explicit_code, aqpos, setting, air_fdb.extra,
                          &limits);
        air_fdb.reloading = 0;
    }
    return 0;
}

int air_point_calc_second(float* qv, float* aqpos, float* setting, float* dp, float* dpm)
{
    if (!qv || !aqpos || !setting || !dp)
        return -1;
    const char* code = air_fdb.second_code;
    if (air_fdb.has_aq && air_fdb.mode2 == 0 && dpm && *dpm > 0.5f)
        return air_aq_opening_search(code, 1, air_fdb.class_flag, qv, *dpm, *setting, aqpos, air_fdb.extra, dp,
                                     nullptr);
    // No static pressure is passed on, so modes 7 and 8 leave the second chamber's values as they
    // are.
    return air_point_core(code, &air_fdb.second, air_fdb.mode2, air_fdb.has_aq, air_fdb.class_flag, qv, aqpos,
                          setting, air_fdb.extra, dp, nullptr, dpm);
}

int air_dpm_three(float qa, float qb, float qc, float* dpma, float* dpmb, float* dpmc)
{
    if (!dpma || !dpmb || !dpmc)
        return -1;
    *dpma = *dpmb = *dpmc = 0.0f;
    // The second airflow is evaluated before the first, so a failure at qa can leave dpmb already
    // filled.
    if (qpca_dp_m(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, "", qb, qb, dpmb) != 0 ||
        qpca_dp_m(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, "", qa, qa, dpma) != 0)
        return -1;
    char second[DSG_CODE_SIZE];
    dsg_second_chamber_code(second);
    return qpca_dp_m(dsg_st.dbh, dsg_st.tdclass, second, dsg_st.params, "", qc, qc, dpmc) == 0 ? 0 : -1;
}

int air_dp_by_length(float qmin, float qnormal, float qboost, float* dpmin, float* dpnormal, float* dpboost)
{
    // The helper also fails on a null pointer, so each pointer is checked again before the values
    // are cleared.
    if (air_dpm_three(qmin, qnormal, qboost, dpmin, dpnormal, dpboost) == 0)
        return 0;
    // A later pressure may fail after an earlier one was written; the
    // dialogs show none rather than a partial set.
    if (dpmin && dpnormal && dpboost)
        *dpmin = *dpnormal = *dpboost = 0.0f;
    return -1;
}

// The least pressures of a series beam at its normal airflow per device are
// its nozzles': the normal airflow is what the nozzles carry, the boost
// path's airflow comes on top of it (the split only tells whether the two
// paths can be combined at all).
int air_zunt_dpstmin(float qvnormal, float* dpst)
{
    float qt = 0.0f, qb = 0.0f;
    if (!dpst || qpbe_get_zunt_airflows(dsg_st.dbh, air_fdb.loaded_code, air_fdb.last_params, qvnormal, &qt, &qb) != 0)
        return -1;
    *dpst = qpca_dpstmin(&air_fdb.first, qvnormal);
    return 0;
}

// The boost airflow is first turned into the nozzle airflow that goes with it; the least static
// pressure is then read at the nozzle part, as in air_zunt_dpstmin.
int air_zunt_dpstmin_by_boost(float qvboost, float* dpst)
{
    float qn = 0.0f, qt = 0.0f;
    if (!dpst || qpbe_get_zunt_airflows_by_boost(dsg_st.dbh, air_fdb.loaded_code, air_fdb.last_params, qvboost, &qn,
                                                 &qt) != 0)
        return -1;
    *dpst = qpca_dpstmin(&air_fdb.first, qn);
    return 0;
}

int air_zunt_dptotmin(float qvnormal, float* dp)
{
    float qt = 0.0f, qb = 0.0f;
    if (!dp || qpbe_get_zunt_airflows(dsg_st.dbh, air_fdb.loaded_code, air_fdb.last_params, qvnormal, &qt, &qb) != 0)
        return -1;
    *dp = qpca_dptotmin(&air_fdb.first, qvnormal);
    return 0;
}

// In modes 3 and 8 *qvtotal is an output, taken from the damper curve before the split. The static
// pressure of mode 0 is that of the nozzle part alone, while conversions between static and total
// use the sum of both parts.
int air_zunt_divided_airflows(float* qvtotal, float* dp, float* dpst, float* qvnozzle, float* qvboost)
{
    if (!qvtotal || !dp || !dpst || !qvnozzle || !qvboost)
        return -1;
    const qpca_flowdatatype* fd = &air_fdb.first;
    switch (air_fdb.mode) {
    case 0:
        if (air_point_detail::zunt_split(*qvtotal, qvnozzle, qvboost) != 0)
            return -1;
        *dpst = qpca_dpstmin(fd, *qvnozzle);
        *dp = qpca_dpst_to_dptot(fd, *qvnozzle + *qvboost, *dpst);
        return 0;
    case 3:
        *qvtotal = air_damper_qv_by_dptot(fd, *dp);
        if (air_point_detail::zunt_split(*qvtotal, qvnozzle, qvboost) != 0)
            return -1;
        *dpst = qpca_dptot_to_dpst(fd, *qvnozzle + *qvboost, *dp);
        return 0;
    case 8:
        if (air_zunt_divided_by_damper(*dpst, qvtotal, qvnozzle, qvboost) != 0)
            return -1;
        *dp = qpca_dpst_to_dptot(fd, *qvnozzle + *qvboost, *dpst);
        return 0;
    default:
        return -1;
    }
}

// Serves mode 8 above and can also be called directly, since it does not look at the buffers'
// mode.
int air_zunt_divided_by_damper(float dpst, float* qvtotal, float* qvnozzle, float* qvboost)
{
    if (!qvtotal || !qvnozzle || !qvboost)
        return -1;
    *qvtotal = air_damper_qv_by_dpst(&air_fdb.first, dpst);
    return air_point_detail::zunt_split(*qvtotal, qvnozzle, qvboost);
}
