// k factors of products and plenum boxes, and the chamber-pressure test of
// beams.
#include "kfactor/qpca_kfactor.h"

#include <math.h>
#include <string.h>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_codeforms.h"
#include "damper/qpdm_dims.h"
#include "hoods/qpho.h"
#include "interp/qpca_interp.h"
#include "recset/qpdrecset.h"

namespace {

// Attribute numbers in a product's record: one k, or a table of {airflow, k} pairs that is read
// only when the single k is not found.
enum : int16_t { kAttK = 1301, kAttKTable = 3619 };
constexpr int kMaxKPairs = 20;

bool classIs(const char* cls, const char* name)
{
    // Only the first three characters count, so a longer class text that starts with the name
    // matches as well.
    return strncmp(cls, name, 3) == 0;
}

// k of the product, looked up at qvlookup. 0 or -1.
int16_t kFactor(int16_t handle, const char* cls, const char* code, const char* partext, const char* plenumcode,
                float qvlookup, double* k)
{
    const char* text = partext ? partext : "";
    const bool plenum = plenumcode && plenumcode[0];
    // With a plenum box the class and code of the product itself play no part: the record read and
    // the k found are those of the box.
    const char* c = plenum ? "WOM" : (cls ? cls : "");
    const char* product = plenum ? plenumcode : code;
    if (!product)
        return -1;
    qpbe_scopedset s;
    if (qpdrecset_read_rec(&s.set, handle, c, product, text) <= 0 ||
        qpdrecset_adjust(&s.set, handle, product, text) != 0)
        return -1;
    // This branch ends the search either way: a beam without a nozzle coefficient fails here and
    // never falls back to a k factor. As dp = cn q², k is sqrt(1 / cn): cn = 0.0125 gives k =
    // 8.94, and 20 l/s then gives 5 Pa.
    if (classIs(c, "NEJ") || qpbe_is_nozzle_adj_beam(product)) {
        double cn = 0.0;
        if (qpbe_nozzle_coeff(&s.set, handle, product, text, &cn) != 0)
            return -1;
        *k = sqrt(1.0 / cn);
        return 0;
    }
    const char* convtext = plenum ? "" : text;
    float single = 0.0f;
    const bool hood = classIs(c, "QIW") || classIs(c, "JIZ");
    if (hood && qpho_get_hood_qvdpm(handle, c, product, text, &single) != 0)
        return -1;
    // The hood test comes first so that the record's k is not looked up over the value the hood
    // functions have just put into single.
    if (hood || qpdrecset_findatt(&s.set, handle, kAttK, nullptr, &single, sizeof single) == 1) {
        qpca_aqvdpm_kv_to_k(handle, &s.set, c, convtext, 1, &single, 0, nullptr);
        *k = single;
        return 0;
    }
    float pairs[kMaxKPairs][2] = {};
    uint16_t count = 0;
    if (qpdrecset_findatt(&s.set, handle, kAttKTable, &count, pairs, sizeof pairs) != 1)
        return -1;
    // The count comes from the record; limiting it keeps the conversion and the lookup inside
    // pairs.
    const int16_t n = static_cast<int16_t>(count < kMaxKPairs ? count : kMaxKPairs);
    qpca_aqvdpm_kv_to_k(handle, &s.set, c, convtext, 0, nullptr, n, pairs);
    *k = qpca_k_from_table(pairs, n, qvlookup);
    return 0;
}

} // namespace

float qpca_k_from_table(const float (*pairs)[2], int count, float qv)
{
    if (count < 1)
        return 0.0f;
    if (count == 1)
        return pairs[0][1];
    const float first = pairs[0][0], last = pairs[count - 1][0];
    // The two end airflows alone decide the direction, so the table must run one way throughout.
    const bool ascending = first <= last;
    const float lo = ascending ? first : last, hi = ascending ? last : first;
    const float x = qv < lo ? lo : (qv > hi ? hi : qv);
    int i = 0;
    // Stopping at count - 2 keeps i + 1 valid. The 0.05 margin leaves an airflow at an inner point
    // in the earlier segment: in {10, 40, 100}, 40 stays in the first, as 40.05 > 40, while 70
    // moves on to the second.
    while (i < count - 2 && !(ascending ? pairs[i + 1][0] + 0.05f > x : x > pairs[i + 1][0] - 0.05f))
        ++i;
    const float k0 = pairs[i][1], k1 = pairs[i + 1][1];
    // The interpolation takes logarithms of both k values, so neither may be zero.
    if (k0 < 1e-7f || k1 < 1e-7f)
        return 0.0f;
    return qpca_linlog_interp(pairs[i][0], pairs[i + 1][0], x, k0, k1);
}

int16_t qpca_dp_m(int16_t handle, const char* cls, const char* code, const char* partext, const char* plenumcode,
                  float qv, float qvlookup, float* dp)
{
    double k = 0.0;
    // kFactor can succeed with a k of 0, which must be refused before the division; dp is then
    // left untouched.
    if (kFactor(handle, cls, code, partext, plenumcode, qvlookup, &k) != 0 || k < 1e-9)
        return -1;
    const double r = qv / k;
    *dp = static_cast<float>(r * r);
    return 0;
}

int16_t qpca_qv_by_dp_m(int16_t handle, const char* cls, const char* code, const char* partext,
                        const char* plenumcode, float dp, float qvlookup, float* qv)
{
    double k = 0.0;
    // A k of 0 is accepted here, unlike in qpca_dp_m, since it only multiplies and gives an
    // airflow of 0. A negative dp counts as 0.
    if (kFactor(handle, cls, code, partext, plenumcode, qvlookup, &k) != 0)
        return -1;
    *qv = static_cast<float>(sqrt(dp > 0.0f ? dp : 0.0f) * k);
    return 0;
}

int16_t qpca_has_chamber_pressure(int16_t handle, const char* code, const char* partext)
{
    qpbe_scopedset s;
    const char* text = partext ? partext : "";
    if (!code || qpbe_read_beam_set(&s.set, handle, code, text) != 0)
        return 0;
    // A code that cannot be parsed leaves -1, which fails the range test at the end.
    int length = -1;
    if (hbn_is_zunt_pelmo_beam(code)) {
        length = qpbe_active_length(code, text);
    } else {
        char sv[QPBE_CHAR_TEXT_SIZE];
        int16_t diameter, position, damper, l, active;
        if (qpbe_parse_code(code, text, sv, &diameter, &position, &damper, &l, &active) == 0)
            length = active;
    }
    return length >= 50 && length <= 9999 ? 1 : 0;
}
