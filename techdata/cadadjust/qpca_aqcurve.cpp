// Flow data of a beam's AQ curve.
#include "cadadjust/qpca_aqcurve.h"

#include <math.h>
#include <string.h>

#include <vector>

#include "acoustics/qpca_lw.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "cadadjust/qpca_round.h"
#include "damper/qpca_damper.h"
#include "finder/qpca_finder.h"
#include "partext/partext.h"
#include "pressure/qpca_flowkind.h"

namespace {

// Without an adjustable AQ only the first entry is used. The last entry in use is also the one
// that build checks against the beam's upper AQ limit.
constexpr float kAqPositions[] = {0.0f, 12.0f, 24.0f, 38.0f};
constexpr float kLimitAllowance = 0.01f;
constexpr float kRangeStep = 5.0f;

// The two points of a position record that bracket the damper position:
// those before the first point set more open than pos (the first two when
// that is point 0 or 1, the last two when there is none).
void bracketPoints(const qpca_flowdatatype& rec, float pos, int* a, int* b)
{
    // Points at positions 10, 20 and 30 with pos 20 stop the loop at i = 2 and give points 0 and
    // 1; pos 35 runs to i = 3 and gives points 1 and 2. Raising i to 2 keeps the first index from
    // going negative. The record must hold at least two points, which build checks.
    int i = 0;
    for (; i < rec.npoints; ++i) {
        float p = 0.0f;
        qpca_damper_pos(&rec, rec.points[i].qv, rec.points[i].dp, &p);
        if (p > pos)
            break;
    }
    if (i < 2)
        i = 2;
    *a = i - 2;
    *b = i - 1;
}

// The record's sound correction at the damper position: its corrections by
// value interpolated at pos, else its single correction. False when it has
// neither.
bool correctionAt(const qpca_flowdatatype& rec, float pos, uint8_t bands[QPCA_BANDS])
{
    const int n = rec.ncorrbyvalue;
    if (n == 1) {
        memset(bands, 0, QPCA_BANDS);
        return true;
    }
    if (n > 1) {
        // The search starts at 1 so that an entry below it always exists. A pos outside the keys
        // uses the nearest end pair and extrapolates: keys 10 and 20 with 4 and 8 dB give 6 at pos
        // 15 and 10 at pos 25.
        int i = 1;
        while (i < n && !(rec.corrbyvalue[i].key < pos))
            ++i;
        if (i == n)
            i = n - 1;
        const qpca_corrbyvaluetype& lo = rec.corrbyvalue[i - 1];
        const qpca_corrbyvaluetype& hi = rec.corrbyvalue[i];
        const float span = hi.key - lo.key;
        // Two equal keys would divide by zero, so the lower entry is taken as it is.
        const float t = fabsf(span) > 1e-6f ? (pos - lo.key) / span : 0.0f;
        for (int k = 0; k < QPCA_BANDS; ++k) {
            // Fractions are cut, not rounded: 5.5 becomes 5. Extrapolation can leave the range of
            // a byte, and converting such a float would be undefined, hence the clamp on the next
            // line.
            const float v = truncf(lo.db[k] + t * (static_cast<float>(hi.db[k]) - lo.db[k]));
            bands[k] = static_cast<uint8_t>(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v));
        }
        return true;
    }
    if (rec.nsoundcorr > 0) {
        memcpy(bands, rec.soundcorr, QPCA_BANDS);
        return true;
    }
    return false;
}

// Appends the position's two points and its row or adjustment point and
// sound correction. False when a sound cannot be computed.
bool addPosition(const qpca_flowdatatype& rec, float aqpos, float damperpos, bool several, qpca_flowdatatype* out)
{
    if (out->npoints + 2 > QPCA_MAX_POINTS)
        return false;
    int a = 0, b = 0;
    bracketPoints(rec, damperpos, &a, &b);
    // The airflows come from the record's own points, but the pressures are computed anew at the
    // damper position, so both new points belong to that one setting.
    const float q[2] = {rec.points[a].qv, rec.points[b].qv};
    for (float qv : q) {
        const float dp = qpca_dp_damperpos(&rec, qv, damperpos);
        qpca_lwspectrumtype lw;
        // A failure here may leave earlier points and rows in out; qpca_build_aq_curve_flowdata
        // clears them.
        if (qpca_lw(&rec, qv, dp, &lw, nullptr) != 0)
            return false;
        qpca_qvdplwpointtype& p = out->points[out->npoints++];
        p.qv = qv;
        p.dp = dp;
        for (int k = 0; k < QPCA_BANDS; ++k)
            p.lw[k] = lw.lw[k];
    }
    // The first of the two points just added also serves as the reference point of the row or
    // adjustment point.
    const qpca_qvdplwpointtype& first = out->points[out->npoints - 2];
    if (several) {
        // Element by element: the packed table gives no aligned float pointer.
        const int row = out->ndamper++;
        out->dampertable[row][0] = aqpos;
        out->dampertable[row][1] = first.qv;
        out->dampertable[row][2] = first.dp;
    } else {
        out->adjpoint[0] = first.qv;
        out->adjpoint[1] = first.dp;
        out->nadjpoint = 1;
    }
    uint8_t bands[QPCA_BANDS];
    if (correctionAt(rec, damperpos, bands)) {
        if (several) {
            // Positions without a correction add no entry, so entries are matched to rows by their
            // key, not by their index.
            qpca_corrbyvaluetype& c = out->corrbyvalue[out->ncorrbyvalue++];
            c.key = aqpos;
            memcpy(c.db, bands, QPCA_BANDS);
        } else {
            memcpy(out->soundcorr, bands, QPCA_BANDS);
            out->nsoundcorr = 1;
        }
    }
    return true;
}

// The last airflow from qvmin in 5 l/s steps whose pressure at the AQ
// position lies below the limit; fallback when none does.
float lastAirflowBelow(const qpca_flowdatatype& fd, float aqpos, float limit, float fallback)
{
    float found = fallback;
    // The small allowance keeps qvmax itself in the scan when the added steps round slightly above
    // it. The scan does not stop at the first pressure over the limit; the last airflow that
    // passes wins.
    for (float q = fd.duct.qvmin; q <= fd.duct.qvmax + 1e-3f; q += kRangeStep)
        if (qpca_dp_damperpos(&fd, q, aqpos) < limit)
            found = q;
    return found;
}

void copyText(char* to, size_t size, const char* from)
{
    // strncpy writes no terminator when the source fills the space, so the last byte is set by
    // hand. Longer text is cut.
    strncpy(to, from ? from : "", size - 1);
    to[size - 1] = '\0';
}

// Expects out to be all zeros, because addPosition counts its points and rows up from there. All
// position records are found first, then the ranges are joined, the positions added and the
// airflow limits derived from the finished table.
int16_t build(int16_t handle, const char* cls, const char* code, const char* partext, int16_t total,
              qpca_flowdatatype* out)
{
    const char* text = partext ? partext : "";
    const size_t npos = qpbe_has_aq(text) == 1 ? sizeof kAqPositions / sizeof kAqPositions[0] : 1;
    const float lastpos = kAqPositions[npos - 1];
    float damperpos = 0.0f, lmin = 0.0f, lmax = 0.0f;
    // The negated comparison also turns away a NaN. With four positions the upper limit must reach
    // 37.99, with one position -0.01.
    if (partext_get_float(text, "$B", &damperpos) != 1 || !(damperpos > 0.0f) ||
        qpbe_get_aqpos_limits(handle, code, text, &lmin, &lmax) != 0 || lmin > kLimitAllowance ||
        lmax < lastpos - kLimitAllowance)
        return -1;

    std::vector<qpca_flowdatatype> recs(npos);
    for (size_t i = 0; i < npos; ++i) {
        // Each position gets a fresh copy of the text with its own $A, so the lookup returns the
        // record for that AQ opening.
        char withpos[PARTEXT_TEXT_MAX + 1];
        copyText(withpos, sizeof withpos, text);
        if (partext_set_float(withpos, sizeof withpos, "$A", kAqPositions[i], 1) != 0 ||
            qpca_find_flowdata(handle, cls, code, nullptr, withpos, "", total, 0, &recs[i]) != 0 ||
            recs[i].npoints < 2)
            return -1;
    }

    // The record of the last position supplies the values that are not joined over the positions.
    const qpca_flowdatatype& last = recs.back();
    out->duct = last.duct;
    out->connarea = last.connarea;
    out->dpexponent = last.dpexponent;
    out->soundslope = last.soundslope;
    out->nduct = 1;
    copyText(out->classid, sizeof out->classid, cls);
    copyText(out->id, sizeof out->id, code);
    copyText(out->name, sizeof out->name, code);
    // The ranges become the union of all positions: 20 to 60 and 30 to 90 give 20 to 90.
    for (const qpca_flowdatatype& r : recs) {
        out->duct.qvmin = fminf(out->duct.qvmin, r.duct.qvmin);
        out->duct.qvmax = fmaxf(out->duct.qvmax, r.duct.qvmax);
        out->duct.dpmin = fminf(out->duct.dpmin, r.duct.dpmin);
        out->duct.dpmax = fmaxf(out->duct.dpmax, r.duct.dpmax);
    }
    const bool several = npos > 1;
    for (size_t i = 0; i < npos; ++i)
        if (!addPosition(recs[i], kAqPositions[i], damperpos, several, out))
            return -1;
    out->conntype = several ? QPCA_CONN_DAMPER : QPCA_CONN_POINT;
    out->duct.type = static_cast<int16_t>(out->conntype + (total ? 100 : 0));

    if (several) {
        // Both limits are computed before either is stored, because lastAirflowBelow scans between
        // the duct's current qvmin and qvmax. The lower one is taken at AQ position 0 against
        // dpmin, the upper one at the last position against dpmax.
        const float qvmin = lastAirflowBelow(*out, kAqPositions[0], out->duct.dpmin, out->duct.qvmin);
        const float qvmax = lastAirflowBelow(*out, lastpos, out->duct.dpmax, out->duct.qvmax);
        // Rounding widens the range outwards: 23 to 47 becomes 20 to 50.
        out->duct.qvmin = qpca_round_down_1digit(qvmin);
        out->duct.qvmax = qpca_round_up_1digit(qvmax);
    }
    return 0;
}

} // namespace

int16_t qpca_build_aq_curve_flowdata(int16_t handle, const char* cls, const char* code, const char* partext,
                                     int16_t total, qpca_flowdatatype* out)
{
    if (!out)
        return -1;
    // Clearing comes before the argument checks so that a missing class or code also leaves zeros.
    memset(out, 0, sizeof *out);
    if (!cls || !code)
        return -1;
    const int16_t r = build(handle, cls, code, partext, total, out);
    if (r != 0)
        memset(out, 0, sizeof *out);
    return r;
}
