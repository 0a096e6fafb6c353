// Kitchen hoods: capture airflow, k factor and the flow data scaled to the
// hood's size.
#include "hoods/qpho.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "beams/qpbe_airflow.h"
#include "cadadjust/qpca_round.h"
#include "finder/finder_internal.h"
#include "partext/partext.h"
#include "sizes/qpca_lengthoffset.h"

namespace {

// Computes a hood's capture airflow and k factor, and scales flow data stored for one filter
// module or one metre to the whole hood. The k factor and the scaling both take the hood's
// dimensions from readParams and the calculation method from readMethod, then branch on that
// method: 1 counts filter modules, 2 goes by length. They must stay in step, because k grows in
// proportion to the filter size while filterSize changes pressures by the inverse square, which is
// the same law dp = (q / k)².
enum : int16_t { kAttMethod = 1311, kAttK = 1301 };
enum { kMaxMethodValues = 5 };

// The parameters of a hood from its parameter text (0 when absent).
struct HoodParams {
    int length = 0;
    int width = 0;
    int height = 0;
    int sides = 1; // 2 for hoods open on both sides
    int filter = 0;
    int blocked = 0;
    int extra = 0;
    int gs = 0, ge = 0, ec = 0, sc = 0;
};

int wholeNumber(const char* partext, const char* key)
{
    // Fractions are cut off, and a value that cannot be read counts as 0, like an absent one.
    float value = 0.0f;
    return partext_get_float(partext, key, &value) == 1 ? static_cast<int>(value) : 0;
}

// False for a filter choice XF that names no filter size; the values after
// it are then not read.
bool readParams(qpdrecsettype* set, int16_t handle, const char* code, const char* partext, HoodParams* p)
{
    char sides[4] = {};
    // strchr also finds the terminating zero of its string, so an empty value would match without
    // the last test.
    if (partext_get(partext, "S", sides, sizeof sides) == 1 && strchr("2BCM", sides[0]) && sides[0])
        p->sides = 2;
    // The offset lengthens the hood before modules are counted: 1900 mm with a damper that adds
    // 100 mm holds four modules of 500 mm, not three.
    p->length = wholeNumber(partext, "L") + qpca_length_offset(set, handle, partext);
    p->width = wholeNumber(partext, "W");
    p->height = wholeNumber(partext, "H");
    // The code decides how the filter size is given: directly in HF, or as a letter in XF. Other
    // codes leave it 0, which switches off the filter correction.
    if (strstr(code, "MIW") || strstr(code, "WOQ")) {
        p->filter = wholeNumber(partext, "HF");
    } else if (strstr(code, "JOZ")) {
        char xf[16] = {};
        const int found = partext_get(partext, "XF", xf, sizeof xf);
        if (found == 1 && _stricmp(xf, "A") == 0)
            p->filter = 330;
        else if (found == 1 && _stricmp(xf, "B") == 0)
            p->filter = 500;
        else if (found != 0)
            return false;
    }
    p->blocked = wholeNumber(partext, "NB");
    p->extra = wholeNumber(partext, "$S");
    p->gs = wholeNumber(partext, "GS");
    p->ge = wholeNumber(partext, "GE");
    p->ec = wholeNumber(partext, "EC");
    p->sc = wholeNumber(partext, "SC");
    return true;
}

// Entries that the record does not store stay 0, so the count must be checked before the pitch is
// used as a divisor; method 2 needs the first value only.
struct MethodTable {
    float values[kMaxMethodValues] = {};
    int count = 0;
    int method() const { return static_cast<int>(values[0]); }
    float pitch() const { return values[1]; }
    float reference() const { return values[2]; }
};

bool readMethod(qpdrecsettype* set, int16_t handle, MethodTable* t)
{
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, kAttMethod, &count, t->values, sizeof t->values) != 1 || count < 1)
        return false;
    // The record may hold more values than the array, so the count is capped to what was kept.
    t->count = std::min<int>(count, kMaxMethodValues);
    return true;
}

double moduleCount(const HoodParams& p, float pitch)
{
    // Each extra unit adds 100 mm worth of modules, which may be a fraction: with a pitch of 500,
    // five units add one module.
    const double extra = p.extra > 0 ? 100.0 / pitch * p.extra : 0.0;
    // For L=2000, a pitch of 500 and one blocked filter this gives floor(4.00002) - 1 = 3. The
    // 0.01 keeps an exact multiple from losing a module to rounding. The result can be zero or
    // negative, and the pitch must be above 0.
    return floor(p.sides * (p.length + 0.01) / pitch) + extra - p.blocked;
}

// Every airflow of the record's tables and points, and its airflow range,
// multiplied by f.
void scaleAirflows(qpca_flowdatatype* fd, double f)
{
    // Pressures are left alone, because modules side by side share the same pressure and only
    // their airflows add up.
    const float g = static_cast<float>(f);
    fd->duct.qvmin = fd->duct.qvmin * g;
    fd->duct.qvmax = fd->duct.qvmax * g;
    fd->adjpoint[0] = fd->adjpoint[0] * g;
    for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
        fd->dampertable[i][1] = fd->dampertable[i][1] * g;
    for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i)
        fd->points[i].qv = fd->points[i].qv * g;
}

float within(double value, double lo, double hi)
{
    return static_cast<float>(value < lo ? lo : (value > hi ? hi : value));
}

// A filter of another size than the reference: pressures by (reference /
// size)², and the bands read again at the airflow the reference filter
// would give.
void filterSize(qpca_flowdatatype* fd, double h)
{
    // For a 330 mm filter and a reference of 500, h is 1.515 and h² 2.296, so 100 Pa becomes about
    // 229.6 Pa.
    const float h2 = static_cast<float>(h * h);
    fd->adjpoint[1] = fd->adjpoint[1] * h2;
    for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
        fd->dampertable[i][2] = fd->dampertable[i][2] * h2;
    const int n = std::min<int>(fd->npoints, QPCA_MAX_POINTS);
    for (int i = 0; i < n; ++i)
        fd->points[i].dp = fd->points[i].dp * h2;
    // The loop overwrites bands that later points still interpolate from, so it reads from a copy.
    qpca_qvdplwpointtype copy[QPCA_MAX_POINTS];
    memcpy(copy, fd->points, sizeof copy);
    for (int i = 0; i < n; ++i) {
        const double qv = copy[i].qv * h;
        int j = 0;
        // The first point uses the first segment. Later ones take the first segment ending above
        // qv, or else the last one, extended beyond its end. This needs at least two points, in
        // order of rising airflow.
        if (i > 0) {
            j = n - 2;
            for (int k = 0; k + 1 < n; ++k)
                if (copy[k + 1].qv > qv) {
                    j = k;
                    break;
                }
        }
        const double q0 = copy[j].qv, q1 = copy[j + 1].qv;
        for (int b = 0; b < QPCA_BANDS; ++b) {
            const double l0 = copy[j].lw[b], l1 = copy[j + 1].lw[b];
            // With points at 320 and 480 l/s and bands of 37.02 and 47.02 dB, the second point is
            // read at 727 l/s: 37.02 + 10 · 407 / 160 = 62.5, stored as 62. Two equal airflows
            // would divide by zero, so the first band is taken.
            const double band = fabs(q1 - q0) < 1e-6 ? l0 : l0 + (l1 - l0) * (qv - q0) / (q1 - q0);
            fd->points[i].lw[b] = floorf(within(band, 1.0, 99.0) + 0.5f);
        }
    }
    // Pressure at a given airflow rose by h², so the range's ends keep their pressures at airflows
    // smaller by h.
    fd->duct.qvmin = static_cast<float>(fd->duct.qvmin / h);
    fd->duct.qvmax = static_cast<float>(fd->duct.qvmax / h);
}

} // namespace

float qpho_get_hood_qv_capture(int32_t length, int32_t depth, int16_t leftopen, int16_t rightopen)
{
    const int ends = (leftopen ? 1 : 0) + (rightopen ? 1 : 0);
    // A hood of 2000 by 500 mm with both ends open gives 16.66 + 2 · 2.78 = 22.22 l/s.
    return static_cast<float>(length / 1000.0 * 8.33 + ends * (depth / 1000.0 * 5.56));
}

int16_t qpho_get_hood_qvdpm(int16_t handle, const char* cls, const char* code, const char* partext, float* k)
{
    const char* text = partext ? partext : "";
    qpbe_scopedset s;
    if (!cls || !code || !k || qpdrecset_read_rec(&s.set, handle, cls, code, text) <= 0)
        return -1;
    // A hood's records are those of its family's search code, as in the finder.
    qpca_familycode family{code, std::string()};
    // The adjustment has to come before the reads below, which take their values from the adjusted
    // record set.
    if ((!s.set.idformat[0] && !qpca_family_code(cls, code, text, 0, &family)) ||
        qpdrecset_adjust(&s.set, handle, family.adjust.c_str(), text) != 0)
        return -1;
    HoodParams p;
    MethodTable t;
    float perunit = 0.0f;
    if (!readParams(&s.set, handle, code, text, &p) || !readMethod(&s.set, handle, &t) ||
        qpdrecset_findatt(&s.set, handle, kAttK, nullptr, &perunit, sizeof perunit) != 1)
        return -1;
    if (t.method() == 1 && t.count >= 3 && t.pitch() > 0.0f) {
        double value = moduleCount(p, t.pitch()) * perunit;
        // Three modules of 10 make 30; with a 330 mm filter against a reference of 500 that
        // becomes 19.8.
        if (p.filter > 0 && p.filter != static_cast<int>(t.reference()) && t.reference() > 0.0f)
            value = value * p.filter / t.reference();
        *k = static_cast<float>(value);
        return 0;
    }
    if (t.method() == 2) {
        *k = static_cast<float>(p.length / 1000.0 * perunit);
        return 0;
    }
    return -1;
}

int16_t qpho_scale_hood_flowdata(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                                 qpca_flowdatatype* fd)
{
    const char* text = partext ? partext : "";
    MethodTable t;
    HoodParams p;
    if (!readMethod(set, handle, &t) || !readParams(set, handle, code, text, &p))
        return -1;
    // An absent EC reads as 0 and must not wipe out the area.
    if (p.ec > 1)
        fd->connarea = fd->connarea * p.ec;
    if (t.method() == 1) {
        if (t.count < 3 || t.pitch() <= 0.0f)
            return -1;
        const double b = moduleCount(p, t.pitch());
        // A hood shorter than one module, such as 400 mm at a pitch of 500, is refused here, which
        // also keeps the logarithm below defined.
        if (b < 1.0)
            return -1;
        scaleAirflows(fd, b);
        // Equal sources add up by energy: three modules raise each band by 4.77 dB.
        const double add = 10.0 * log10(b);
        for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i)
            for (int k = 0; k < QPCA_BANDS; ++k)
                fd->points[i].lw[k] = within(fd->points[i].lw[k] + add, 3.0, 99.0);
        // filterSize interpolates between neighbouring points and so needs two of them; it works
        // on the airflows and bands already scaled to the whole hood.
        if (fd->npoints >= 2 && p.filter > 0 && p.filter != static_cast<int>(t.reference()))
            filterSize(fd, t.reference() / p.filter);
    } else if (t.method() == 2) {
        // Stored airflows are per metre, so 2500 mm multiplies them by 2.5; the bands keep their
        // stored values.
        scaleAirflows(fd, p.length / 1000.0);
    } else {
        return -1;
    }
    // Rounded last, and outwards, so that the range still covers the scaled one: 150 to 450
    // becomes 100 to 500.
    fd->duct.qvmin = qpca_round_down_1digit(fd->duct.qvmin);
    fd->duct.qvmax = qpca_round_up_1digit(fd->duct.qvmax);
    return 0;
}
