// Corrections the finder makes to flow data: the conditional corrections of
// the technical records, the pressure conversion, the corrections of a
// diffuser on a plenum and the slot pressure of linear diffusers.
#include <math.h>
#include <string.h>

#include "acoustics/qpca_flowcorr.h"
#include "base/qpca_warning.h"
#include "beams/qpbe_code.h"
#include "finder/finder_internal.h"
#include "partext/partext.h"
#include "partext/qpca_condition.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "pressure/qpca_flowkind.h"

namespace {

enum : int16_t {
    kAttPointBands = 3682,
    kAttConditionCorr = 3683,
    kAttAttenuationBands = 3684,
    kAttDpCorrection = 3725,
    kAttPlenumDpFactor = 1313,
    kAttPlenumBands = 1660,
};
// Both are array capacities: readHolding passes the size of the full item array to the read, and
// firstHolding stops at the same limit.
enum { kMaxConditionItems = 10, kMaxDpCorrectionValues = 20 };

#pragma pack(push, 1)
// These two structs are filled directly from the attribute's bytes, so field order and widths are
// the stored format: 30 characters and 8 bands of 2 bytes make 46, and 36 characters, a float and
// 8 bands make 56.
struct BandCorrItem {
    char condition[30];
    int16_t db[QPCA_BANDS];
};
struct ConditionCorrItem {
    char condition[36];
    float dpfactor;
    int16_t db[QPCA_BANDS];
};
#pragma pack(pop)
static_assert(sizeof(BandCorrItem) == 46, "band corrections are 46 bytes");
static_assert(sizeof(ConditionCorrItem) == 56, "conditional corrections are 56 bytes");

qpca_lwspectrumtype spectrumOf(const int16_t* db)
{
    qpca_lwspectrumtype lw;
    for (int b = 0; b < QPCA_BANDS; ++b)
        lw.lw[b] = db[b];
    return lw;
}

// The first item whose condition (a fixed field, perhaps without a
// terminator) holds, or null.
template <typename Item>
const Item* firstHolding(const Item* items, uint16_t count, const char* partext, int16_t prefix)
{
    // Items are tested in stored order and the first that holds wins, so an earlier condition
    // hides later ones. The second bound keeps the index inside the array whatever count was
    // reported.
    for (uint16_t i = 0; i < count && i < kMaxConditionItems; ++i) {
        // One byte longer than the field and zeroed, so a condition that fills all its characters
        // still ends in a terminator.
        char condition[sizeof items[i].condition + 1] = {};
        memcpy(condition, items[i].condition, sizeof items[i].condition);
        if (qpca_check_par_condition(condition, partext, prefix) == 1)
            return &items[i];
    }
    return nullptr;
}

// The array comes in by reference so that sizeof gives its full size. The result points into the
// caller's array and is valid only as long as that array; null means the attribute is absent or
// unreadable, or no condition holds.
template <typename Item>
const Item* readHolding(qpdrecsettype* set, int16_t handle, int16_t attribute, Item (&items)[kMaxConditionItems],
                        const char* partext, int16_t prefix)
{
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, attribute, &count, items, sizeof items) != 1)
        return nullptr;
    return firstHolding(items, count, partext, prefix);
}

// The boost state the band corrections follow: -1 without boost, else the
// $C value (0 off).
int boostValue(const char* partext)
{
    if (qpbe_is_boost_available(partext) <= 0)
        return -1;
    int16_t boost = 0;
    partext_get_short(partext, "$C", &boost);
    return boost;
}

// Returns false so that a check can report its reason and fail in one statement.
bool failWith(const char* message)
{
    qpca_msg(message);
    return false;
}

// The pressure difference correction: the record's pressures follow a new
// pressure law through one or two measured points above the minimum
// pressure.
bool dpCorrection(qpdrecsettype* set, int16_t handle, qpca_flowdatatype* fd)
{
    float values[kMaxDpCorrectionValues] = {};
    uint16_t items = 0;
    // Without the attribute there is nothing to correct, which counts as success.
    if (qpdrecset_findatt(set, handle, kAttDpCorrection, &items, values, sizeof values) != 1)
        return true;
    // The law rewrites a single adjustment point, so curves, damper tables and no-duct points are
    // refused.
    if (fd->conntype != QPCA_CONN_POINT || fd->nadjpoint < 1)
        return failWith("Error: Pressure difference correction is only available constant k-devices");
    const char* illegal = "Error: Illegal pressure point in dp-correction";
    const float qA = values[0];
    // The stored pressure is an amount above the minimum pressure at that airflow, so the minimum
    // is added first. The checks are written as negated comparisons so that a NaN is refused too.
    const float pA = values[1] + qpca_dpstmin(fd, qA);
    if (!(qA > 0.0f) || !(pA >= 0.5f))
        return failWith(illegal);
    double exponent = fd->dpexponent;
    // Two points fix the exponent as the slope of the line through them on logarithmic axes.
    // Pressures of 10 at airflow 100 and 40 at 200 give (1 - 1.602) / (2 - 2.301) = 2. Equal
    // airflows are refused above because they would divide by zero. With one point the record
    // keeps its exponent.
    if (items > 1) {
        const float qB = values[2];
        const float pB = values[3] + qpca_dpstmin(fd, qB);
        if (!(qB > 0.0f) || qB == qA || !(pB >= 0.5f))
            return failWith(illegal);
        exponent = (log10(pA) - log10(pB)) / (log10(qA) - log10(qB));
        fd->dpexponent = static_cast<float>(exponent);
    }
    // With pA = 10 at qA = 100 and exponent 2, an airflow of 150 gives 10 x 1.5 squared = 22.5.
    // The old pressures do not enter; only the airflows are kept.
    auto law = [&](float qv) { return static_cast<float>(pA * pow(qv / qA, exponent)); };
    fd->adjpoint[1] = law(fd->adjpoint[0]);
    if (!(fd->adjpoint[1] >= 0.5f))
        return failWith(illegal);
    // A point below 0.5 fails after earlier ones have been overwritten, so the caller must pass a
    // record it can throw away.
    for (int i = 0; i < fd->npoints; ++i) {
        fd->points[i].dp = law(fd->points[i].qv);
        if (!(fd->points[i].dp >= 0.5f))
            return failWith(illegal);
    }
    return true;
}

} // namespace

void qpca_flowdata_map_dp(qpca_flowdatatype* fd, const std::function<float(float, float)>& newdp)
{
    // Only the table of the current connection type is visited. Point and curve entries hold
    // airflow then pressure; in a damper row these are columns 1 and 2. Other types, two dampers
    // among them, have just their points changed.
    switch (fd->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
        if (fd->nadjpoint > 0)
            fd->adjpoint[1] = newdp(fd->adjpoint[0], fd->adjpoint[1]);
        break;
    case QPCA_CONN_CURVE:
        for (int i = 0; i < fd->nadjcurve && i < QPCA_MAX_CURVE_POINTS; ++i)
            fd->adjcurve[i][1] = newdp(fd->adjcurve[i][0], fd->adjcurve[i][1]);
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT:
        for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
            fd->dampertable[i][2] = newdp(fd->dampertable[i][1], fd->dampertable[i][2]);
        break;
    default:
        break;
    }
    for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i)
        fd->points[i].dp = newdp(fd->points[i].qv, fd->points[i].dp);
}

void qpca_flowdata_convert_dp(qpca_flowdatatype* fd, int sign)
{
    // A sign of -1 undoes an earlier +1, apart from rounding, as long as the connection area and
    // no-duct flag are unchanged between the calls.
    const float area = fd->connarea;
    const int32_t noduct = fd->noduct;
    qpca_flowdata_map_dp(fd, [&](float qv, float dp) { return dp + sign * qpca_pdyn(qv, area, noduct); });
}

int16_t qpca_flowdata_conditional_corr(qpdrecsettype* set, int16_t handle, const char* partext, int16_t prefix,
                                       qpca_flowdatatype* fd)
{
    // All changes go to this copy, since the pressure correction at the end can fail after the
    // sound data and some pressures have been altered.
    qpca_flowdatatype copy = *fd;
    const int boost = boostValue(partext);

    BandCorrItem bands[kMaxConditionItems];
    // Boost decides how the bands are added: plainly when the product has no boost,
    // logarithmically when boost is on, and not at all when it is available but off.
    if (const BandCorrItem* item = readHolding(set, handle, kAttPointBands, bands, partext, prefix)) {
        const qpca_lwspectrumtype add = spectrumOf(item->db);
        if (boost < 0)
            qpca_flowdata_add_lw(&copy, &add);
        else if (boost > 0)
            qpca_flowdata_add_log_lw(&copy, &add);
    }
    ConditionCorrItem conditions[kMaxConditionItems];
    // Each attribute is searched on its own, so one item of each kind can apply to the same
    // product.
    if (const ConditionCorrItem* item = readHolding(set, handle, kAttConditionCorr, conditions, partext, prefix)) {
        const qpca_lwspectrumtype add = spectrumOf(item->db);
        qpca_flowdata_add_lw(&copy, &add);
        qpca_flowdata_scale_dp(&copy, item->dpfactor);
    }
    BandCorrItem attenuation[kMaxConditionItems];
    if (const BandCorrItem* item = readHolding(set, handle, kAttAttenuationBands, attenuation, partext, prefix)) {
        const qpca_lwspectrumtype add = spectrumOf(item->db);
        qpca_flowdata_add_attenuation(&copy, &add);
    }
    // Comes last because it recomputes the pressures of the adjustment point and the points from
    // their airflows, replacing what the factor above gave them.
    if (!dpCorrection(set, handle, &copy))
        return -1;
    *fd = copy;
    return 0;
}

void qpca_flowdata_combination_corr(qpdrecsettype* set, int16_t handle, qpca_flowdatatype* fd)
{
    // Either correction may be absent and is then skipped. Neither has a condition text, so the
    // caller decides whether they apply.
    float factor = 0.0f;
    if (qpdrecset_findatt(set, handle, kAttPlenumDpFactor, nullptr, &factor, sizeof factor) == 1)
        qpca_flowdata_scale_dp(fd, factor);
    int16_t db[QPCA_BANDS] = {};
    if (qpdrecset_findatt(set, handle, kAttPlenumBands, nullptr, db, sizeof db) == 1) {
        const qpca_lwspectrumtype add = spectrumOf(db);
        qpca_flowdata_add_lw(fd, &add);
    }
}

int16_t qpca_flowdata_slot_corr(qpca_flowdatatype* fd)
{
    if (fd->ndamper < 2 || fd->ndamper > QPCA_MAX_DAMPER_ROWS)
        return -1;
    // Taken by value before the loop below raises this same row.
    const float last[3] = {fd->dampertable[fd->ndamper - 1][0], fd->dampertable[fd->ndamper - 1][1],
                           fd->dampertable[fd->ndamper - 1][2]};
    // Guards the division by the squared airflow and makes sure that there is a pressure to take a
    // share of.
    if (last[1] < 0.001f || last[2] < 0.001f)
        return -1;
    // The slots add 35% of the last row's pressure at its airflow, and less or more with the
    // square of the airflow. For a last row of 200 and 40, d is 0.35 x 40 / 40000 = 0.00035: that
    // row rises by 14 to 54. A pressure of 2.5 at airflow 50 becomes 3.375, rounded to 3.4.
    const double d = 0.35 * last[2] / (static_cast<double>(last[1]) * last[1]);
    auto raise = [d](float qv, float dp) {
        return static_cast<float>(floor((dp + d * qv * qv) * 10.0 + 0.5) / 10.0);
    };
    for (int i = 0; i < fd->ndamper; ++i)
        fd->dampertable[i][2] = raise(fd->dampertable[i][1], fd->dampertable[i][2]);
    for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i)
        fd->points[i].dp = raise(fd->points[i].qv, fd->points[i].dp);
    return 0;
}
