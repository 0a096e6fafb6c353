// Pressure coefficients of beam nozzles and AQ openings, the airflow split
// between them, the position limits and the AQ position searches.
#include "beams/qpbe_airflow.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "beams/qpbe_code.h"
#include "beams/qpbe_codeforms.h"
#include "beams/qpbe_zunt.h"
#include "damper/qpca_damper.h"
#include "finder/qpca_finder.h"
#include "partext/partext.h"
#include "partext/qpca_condition.h"

namespace {

// Treats a beam as two parallel air paths, nozzles and AQ opening, that share one pressure. The
// nozzle coefficient comes from the beam's record set, which must be read and adjusted first; the
// AQ coefficient comes from the opening's own flow data. qpbe_get_airflow_coeffs joins the two,
// and the airflow functions need only the ratio of the results. The two position searches halve
// the opening's range and look the data up again at each step, so they cost many record reads.
// Nothing is kept between calls.
enum : int16_t { kAttNozzleFactor = 3625, kAttNozzleAdjusted = 3686, kAttAqLimits = 3726 };

// A range of 100 falls below 0.05 after 11 halvings. The cap is still needed where positions are
// rounded to 0.1, because a range of one such step may stop shrinking.
constexpr int kMaxHalvings = 50;

#pragma pack(push, 1)
// The attribute's bytes are read straight into an array of these, so packing, order and sizes must
// stay: 30 + 4 + 4 = 38.
struct AqLimitEntry {
    char condition[30];
    float position;
    float qvlimit;
};
#pragma pack(pop)
static_assert(sizeof(AqLimitEntry) == 38, "AQ airflow limits are 38 bytes");

// Lets callers pass a null parameter text; building a std::string from null is undefined.
const char* text(const char* s)
{
    return s ? s : "";
}

// Both coefficients in combination: 1 / (1/sqrt(c1) + 1/sqrt(c2))².
double parallel(double c1, double c2)
{
    // At one pressure each path carries sqrt(dp / c), so the values 1/sqrt(c) add up. Two paths of
    // 0.04 give 5 + 5 = 10 and a total of 1/100 = 0.01. Both coefficients must be above 0.
    const double s = 1.0 / sqrt(c1) + 1.0 / sqrt(c2);
    return 1.0 / (s * s);
}

// The parameter text with the AQ position as $A (one decimal).
std::string withAqPosition(const char* partext, float pos)
{
    char item[32];
    snprintf(item, sizeof item, "|$A=%0.1f", pos);
    return std::string(text(partext)) + item;
}

// Takes the first and last rows as they stand, so the results are a minimum and a maximum only for
// a table in ascending order.
int16_t dampertableLimits(const qpca_flowdatatype& fd, float* min, float* max)
{
    const int n = fd.ndamper;
    *min = n > 0 ? fd.dampertable[0][0] : 0.0f;
    *max = n > 0 ? fd.dampertable[n - 1][0] : 0.0f;
    return 0;
}

} // namespace

int16_t qpbe_read_beam_set(qpdrecsettype* set, int16_t handle, const char* code, const char* partext)
{
    const char* cls = qpbe_is_nozzle_adj_beam(code) ? "MEZ" : "NEJ";
    if (qpdrecset_read_rec(set, handle, cls, code, text(partext)) <= 0)
        return -1;
    return qpdrecset_adjust(set, handle, code, text(partext)) == 0 ? 0 : -1;
}

int16_t qpbe_nozzle_coeff(qpdrecsettype* set, int16_t handle, const char* code, const char* partext, double* c)
{
    float f[4] = {};
    if (!qpbe_is_nozzle_adj_beam(code)) {
        const int la = qpbe_active_length(code, partext);
        if (la < 50 || la > 9999 || qpdrecset_findatt(set, handle, kAttNozzleFactor, nullptr, f, 12) != 1 ||
            f[0] < 1e-6f)
            return -1;
        // k is the airflow at dp = 1. A factor of 0.04 and an active length of 2400 give 5 * 2.4 =
        // 12, so c is 1/144.
        const double k = sqrt(1.0 / f[0]) * la / 1000.0;
        *c = 1.0 / (k * k);
        return 0;
    }
    int16_t b = 0;
    if (partext_get_short(text(partext), "$B", &b) != 1 ||
        qpdrecset_findatt(set, handle, kAttNozzleAdjusted, nullptr, f, sizeof f) != 1 || f[0] < 1e-6f ||
        f[1] < 1e-6f)
        return -1;
    // Here k is linear in the nozzle setting: f = {2, 0.5} and $B = 10 give k = 7 and c = 1/49. A
    // negative setting can bring k to 0 or below, which has no coefficient.
    const double k = b * static_cast<double>(f[1]) + f[0];
    if (k <= 0.0)
        return -1;
    *c = 1.0 / (k * k);
    return 0;
}

int16_t qpbe_read_aq_opening(int16_t handle, const char* code, const char* partext, qpca_flowdatatype* out)
{
    char id[QPBE_VOJ_ID_SIZE];
    qpbe_voj_qtdId(code, id);
    return qpca_find_flowdata(handle, "MEZ", id, nullptr, text(partext), "", 0, 0, out) == 0 ? 0 : -1;
}

int16_t qpbe_read_minpos_opening(int16_t handle, const char* code, const char* partext, qpca_flowdatatype* out)
{
    const int sep = qpbe_separator_pos(code);
    // The length test keeps the copy below from reading past the end of the code.
    if (!code || sep >= 4 || strlen(code) < static_cast<size_t>(sep))
        return -1;
    const std::string id = "MIN/" + std::string(code, sep);
    return qpca_find_flowdata(handle, "MEZ", id.c_str(), nullptr, text(partext), "", 0, 0, out) == 0 ? 0 : -1;
}

int16_t qpbe_aq_opening_limits(int16_t handle, const char* code, const char* partext, float* min, float* max)
{
    qpca_flowdatatype fd;
    if (qpbe_read_aq_opening(handle, code, partext, &fd) != 0)
        return -1;
    return dampertableLimits(fd, min, max);
}

float qpbe_boost_within_limits(float x, float min, float max, bool boostform)
{
    const float d = boostform ? qpbe_zunt_pelmo_wuk_to_boost_adj(min, max, x) : 2.0f * x;
    return d < min ? min : (max < d ? max : d);
}

// The outputs are written only on success.
int16_t qpbe_get_airflow_coeffs(int16_t handle, const char* code, const char* partext, float aqpos,
                                double* ctotal, double* cnozzle)
{
    qpbe_scopedset beam;
    double cn = 0.0;
    if (qpbe_read_beam_set(&beam.set, handle, code, partext) != 0 ||
        qpbe_nozzle_coeff(&beam.set, handle, code, partext, &cn) != 0)
        return -1;
    double ct = cn;
    if (aqpos >= 0.05f && qpbe_has_aq(text(partext))) {
        qpca_flowdatatype fd;
        float min = 0.0f, max = 0.0f;
        if (qpbe_read_aq_opening(handle, code, partext, &fd) != 0)
            return -1;
        dampertableLimits(fd, &min, &max);
        // Positions outside the opening's table count as its nearest end.
        const float pos = aqpos < min ? min : (aqpos > max ? max : aqpos);
        double kaq = 0.0;
        if (qpca_opening_coefficient(&fd, pos, &kaq) != 0)
            return -1;
        ct = parallel(cn, kaq);
    }
    *ctotal = ct;
    *cnozzle = cn;
    return 0;
}

int16_t qpbe_get_aq_airflows(int16_t handle, const char* code, const char* partext, float aqpos, float qvnozzle,
                             float* qvtotal, float* qvaq)
{
    *qvtotal = qvnozzle;
    *qvaq = 0.0f;
    if (qvnozzle < 0.1f || aqpos < 0.05f || !qpbe_has_aq(text(partext)))
        return 0;
    double ct = 0.0, cn = 0.0;
    if (qpbe_get_airflow_coeffs(handle, code, partext, aqpos, &ct, &cn) != 0)
        return -1;
    // With cn = 0.04 and ct = 0.01 the root is 0.5, so 20 through the nozzles means 40 in all and
    // 20 through the opening.
    const double total = qvnozzle / sqrt(ct / cn);
    *qvtotal = static_cast<float>(total);
    *qvaq = static_cast<float>(total - qvnozzle);
    return 0;
}

int16_t qpbe_get_devided_airflows(int16_t handle, const char* code, const char* partext, float aqpos,
                                  float qvtotal, float* qvnozzle, float* qvaq)
{
    *qvnozzle = qvtotal;
    *qvaq = 0.0f;
    if (qvtotal < 0.1f || aqpos < 0.05f || !qpbe_has_aq(text(partext)))
        return 0;
    double ct = 0.0, cn = 0.0;
    if (qpbe_get_airflow_coeffs(handle, code, partext, aqpos, &ct, &cn) != 0)
        return -1;
    // The inverse of qpbe_get_aq_airflows: with the same coefficients a total of 40 splits into 20
    // and 20.
    const double nozzle = sqrt(ct / cn) * qvtotal;
    *qvnozzle = static_cast<float>(nozzle);
    *qvaq = static_cast<float>(qvtotal - nozzle);
    return 0;
}

int16_t qpbe_get_aqpos_limits(int16_t handle, const char* code, const char* partext, float* min, float* max)
{
    *min = 0.0f;
    *max = 0.0f;
    const bool zunt = hbn_is_zunt_pelmo_beam(code) != 0;
    if (!zunt && !qpbe_has_aq(text(partext)))
        return -1;
    const int16_t result = qpbe_aq_opening_limits(handle, code, partext, min, max);
    float bmin = 0.0f, bmax = 0.0f;
    // Opening limits 10 to 40 and boost limits 5 to 60 give 5 to 60. The return code stays that of
    // the AQ opening, whatever the boost lookup gives.
    if (zunt && qpbe_get_boost_limits(handle, code, partext, &bmin, &bmax) == 0) {
        *min = bmin < *min ? bmin : *min;
        *max = bmax > *max ? bmax : *max;
    }
    return result;
}

int16_t qpbe_get_boost_limits(int16_t handle, const char* code, const char* partext, float* min, float* max)
{
    *min = 0.0f;
    *max = 0.0f;
    return qpbe_aq_opening_limits(handle, qpbe_boost_code(code).c_str(), partext, min, max);
}

int16_t qpbe_get_minpos_limits(int16_t handle, const char* code, const char* partext, int16_t* flag, float* min,
                               float* max)
{
    *flag = 0;
    *min = 0.0f;
    *max = 0.0f;
    qpca_flowdatatype fd;
    if (qpbe_read_minpos_opening(handle, code, partext, &fd) == 0)
        return dampertableLimits(fd, min, max);
    // The flag is still 0 here, as it is on success with an own opening, so callers must test the
    // return code before the flag.
    if (qpbe_is_boost_form(code))
        return -1;
    *flag = 1;
    return qpbe_aq_opening_limits(handle, code, partext, min, max);
}

float qpbe_get_voj_qv_limit(int16_t handle, const char* code, const char* partext, float aqpos)
{
    qpbe_scopedset beam;
    if (qpbe_read_beam_set(&beam.set, handle, code, partext) != 0)
        return 0.0f;
    AqLimitEntry entries[10] = {};
    uint16_t count = 0;
    if (qpdrecset_findatt(&beam.set, handle, kAttAqLimits, &count, entries, sizeof entries) != 1)
        return 0.0f;
    for (int i = 0; i < count && i < 10; ++i) {
        // A condition may fill all 30 bytes without a terminator, so its length is bounded.
        const std::string condition(entries[i].condition, strnlen(entries[i].condition, sizeof entries[i].condition));
        // The stored order decides: at position 35, with both conditions true, entries for 30 and
        // then 10 give the limit of 30; in reverse order they give that of 10.
        if (entries[i].position - 0.05f <= aqpos && qpca_check_par_condition(condition.c_str(), text(partext), 0))
            return entries[i].qvlimit;
    }
    return 0.0f;
}

int16_t qpbe_get_aq_adjustment(int16_t handle, const char* code, const char* partext, float qvtotal,
                               float qvnozzle, float* aqpos, float* qvaq)
{
    float min = 0.0f, max = 0.0f;
    qpbe_scopedset beam;
    if (qpbe_aq_opening_limits(handle, code, partext, &min, &max) != 0 ||
        qpbe_read_beam_set(&beam.set, handle, code, partext) != 0)
        return -1;
    // A difference below 0.1 counts as a closed opening. The test follows the record reads, so
    // missing data gives -1 even then.
    if (fabsf(qvtotal - qvnozzle) < 0.1f) {
        *aqpos = 0.0f;
        return 0;
    }
    float tmin = 0.0f, tmax = 0.0f, aq = 0.0f;
    // With the nozzle airflow held, the two ends of the range give the smallest and largest total.
    // If these are 45 and 70, a wanted 80 is refused before the search.
    if (qpbe_get_aq_airflows(handle, code, withAqPosition(partext, min).c_str(), min, qvnozzle, &tmin, &aq) != 0 ||
        qpbe_get_aq_airflows(handle, code, withAqPosition(partext, max).c_str(), max, qvnozzle, &tmax, &aq) != 0 ||
        qvtotal < tmin || qvtotal > tmax)
        return -1;
    float low = min, high = max, pos = min, nozzle = qvtotal;
    aq = 0.0f;
    for (int i = 0; i < kMaxHalvings; ++i) {
        // Rounds to one decimal: between 10 and 12.5 the middle 11.25 becomes 11.3.
        pos = floorf((low + high) / 2.0f * 10.0f + 0.5f) / 10.0f;
        if (qpbe_get_devided_airflows(handle, code, withAqPosition(partext, pos).c_str(), pos, qvtotal, &nozzle,
                                      &aq) != 0)
            return -1;
        if (fabsf(nozzle - qvnozzle) < 0.1f || fabsf(high - low) < 0.05f)
            break;
        // A wider opening leaves less air for the nozzles, so too little nozzle airflow means the
        // position is too high.
        if (qvnozzle > nozzle)
            high = pos;
        else
            low = pos;
    }
    *aqpos = pos;
    *qvaq = aq;
    return 0;
}

int16_t qpbe_get_aq_by_qvdp(int16_t handle, const char* code, const char* partext, float qv, float dp,
                            float position, float* aqpos)
{
    float min = 0.0f, max = 0.0f;
    if (qpbe_aq_opening_limits(handle, code, partext, &min, &max) != 0)
        return -1;
    // Total pressure of the beam with the AQ opening at pos.
    auto pressureAt = [&](float pos, float* p) {
        qpca_flowdatatype fd;
        if (qpca_find_flowdata(handle, "NEJ", code, nullptr, withAqPosition(partext, pos).c_str(), "", 0, 0, &fd) !=
            0)
            return false;
        *p = qpca_dptot_damperpos(&fd, qv, position);
        return true;
    };
    float pmin = 0.0f, pmax = 0.0f;
    if (!pressureAt(min, &pmin) || !pressureAt(max, &pmax))
        return -1;
    // Pressure falls as the opening widens, so pmax, taken at the highest position, is the lower
    // bound. Whole numbers give some tolerance: 23.6 and 80.2 admit 23 to 81.
    if (dp < floorf(pmax) || dp > ceilf(pmin))
        return -1;
    float low = min, high = max, pos = min;
    for (int i = 0; i < kMaxHalvings; ++i) {
        pos = (low + high) / 2.0f;
        float p = 0.0f;
        if (!pressureAt(pos, &p))
            return -1;
        if (fabsf(dp - p) < 1.0f || fabsf(high - low) < 0.05f)
            break;
        if (dp > p)
            high = pos;
        else
            low = pos;
    }
    *aqpos = pos;
    return 0;
}
