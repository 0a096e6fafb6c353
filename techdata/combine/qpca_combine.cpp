// The diffuser-on-plenum combination and the fixing of a damper at one
// position.
#include "combine/qpca_combine.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "acoustics/qpca_lw.h"
#include "cadadjust/qpca_magicad.h"
#include "damper/qpca_damper.h"
#include "partext/partext.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "pressure/qpca_flowkind.h"

namespace {

// Rounds of a bounded search before it gives up.
constexpr int kMaxTries = 10000;

// Correction rows by pressure ratio: 0.8 to 2, 0.35 to 0.8, 0.13 to 0.35,
// below 0.13.
constexpr float kCorrection[4][QPCA_BANDS] = {
    {-8, 2, 0, 6, 6, 5, -1, -9},
    {-2, 0, -1, 3, 3, 2, -1, -3},
    {4, 0, 0, 2, 3, 2, -3, -5},
    {-3, 2, 3, 7, 9, 5, 3, -1},
};

// Types from 100 up mark total pressures: 120 is a damper record with totals, 20 the same with
// static pressures.
bool holdsTotal(const qpca_flowdatatype& fd)
{
    return fd.duct.type >= 100;
}

bool isDamper(int16_t conntype)
{
    return conntype == QPCA_CONN_DAMPER || conntype == QPCA_CONN_DAMPER_NODUCT;
}

// The sign of the diffuser's dynamic pressure in the combined pressures.
int combinationSign(const qpca_flowdatatype& plenum, const qpca_flowdatatype& diffuser)
{
    // Direction 1 is exhaust; other values are taken as supply. The sign is a factor: with a
    // dynamic pressure of 3, a sign of -2 takes 6 off the combined pressure and 0 leaves it alone.
    const bool exhaust = diffuser.direction == 1;
    if (holdsTotal(plenum) == holdsTotal(diffuser))
        return -1;
    // With pressures of different kinds, the factor swaps between 0 and -2 both with the direction
    // and with which record holds the totals.
    if (holdsTotal(diffuser))
        return exhaust ? 0 : -2;
    return exhaust ? -2 : 0;
}

// Sound of the record at its own pressure, without level limits and without
// a duct-size correction; a failed evaluation gives zeros.
qpca_lwspectrumtype soundAt(const qpca_flowdatatype& fd, float qv, float dp)
{
    qpca_lwspectrumtype lw;
    // Zeros let the search go on with the other record's sound: 30 dB joined with 0 dB is still
    // 30.004 dB.
    if (qpca_lw_eval(&fd, qv, dp, &lw, nullptr, 0) != QPCA_LW_DONE)
        memset(&lw, 0, sizeof lw);
    return lw;
}

// The fixed values of one combination. Either record can be the driven one in point() and
// points(), but the area and duct kind here stay the diffuser's, since its dynamic pressure is the
// one corrected.
struct Combiner {
    int sign;
    float ratio;
    float diffuserarea;
    int32_t diffusernoduct;

    // The sign is already in the result, so callers add it and never subtract.
    float pdyn(float qv) const { return sign * qpca_pdyn(qv, diffuserarea, diffusernoduct); }

    // The point of P driven along the coefficient k with O at its minimum
    // total pressure, searched from the airflow a0 in steps of 2 l/s until
    // no band is too quiet (below 0 or not above the previous bands) or too
    // loud (above 199 dB). False when the search leaves the airflow range
    // or does not settle.
    bool point(const qpca_flowdatatype& p, const qpca_flowdatatype& o, double k, float a0, float lowest,
               const float* previous, qpca_qvdplwpointtype* out) const
    {
        float offset = 0.0f;
        for (int tries = 0; tries < kMaxTries; ++tries) {
            const float q = a0 + offset;
            if (q < lowest || q > 99999.9f)
                return false;
            // The driven record follows its square law: a point of 4 at 10 l/s gives k = 0.04, and
            // so 5.76 at 12 l/s.
            const float dpP = static_cast<float>(k * q * q);
            const float dpO = qpca_dptotmin(&o, q);
            const qpca_lwspectrumtype lwP = soundAt(p, q, dpP);
            // O's sound is taken at the minimum in its own pressure kind, while the pressure sum
            // uses its minimum total pressure.
            const qpca_lwspectrumtype lwO = soundAt(o, q, qpca_dpownmin(&o, q));
            qpca_qvdplwpointtype result = {q, dpP + dpO + pdyn(q), {}};
            bool quiet = false, loud = false;
            for (int b = 0; b < QPCA_BANDS; ++b) {
                const double hi = std::max(lwP.lw[b], lwO.lw[b]), lo = std::min(lwP.lw[b], lwO.lw[b]);
                // Energy sum of two levels plus the correction of the pressure ratio: 40 and 40 dB
                // give 43.01, 40 and 30 dB give 40.41. With a ratio of 1, band 1 then gains
                // another 2 dB.
                double band = 10.0 * log10(1.0 + pow(10.0, -(hi - lo) / 10.0)) + hi +
                              qpca_combination_correction(ratio, b);
                // The band must lie at least 1 dB above the previous point's rounded level: after
                // 30, 30.9 is too quiet and 31 passes.
                if (band < 0.0 || band < previous[b] + 1.0) {
                    quiet = true;
                    band = 0.0;
                } else if (band > 199.0) {
                    loud = true;
                    band = 199.0;
                }
                result.lw[b] = static_cast<float>(floor(band + 0.5));
            }
            // One band needs more air and another less, so no step could help both.
            if (quiet && loud)
                return false;
            if (!quiet && !loud) {
                *out = result;
                return true;
            }
            // More air for quiet bands, less for loud ones. A search that swings between the two
            // is ended by kMaxTries.
            offset += quiet ? 2.0f : -2.0f;
        }
        return false;
    }

    // Combined points along the points of the record driven; O is the other
    // record. firstStart gives the start airflow of a group's first point.
    template <typename FirstStart>
    bool points(const qpca_flowdatatype& driven, const qpca_flowdatatype& other, FirstStart firstStart,
                qpca_qvdplwpointtype* out, int16_t* count) const
    {
        const int n = std::min<int>(driven.npoints, QPCA_MAX_POINTS);
        float previous[QPCA_BANDS];
        float previousQv = 0.0f;
        for (int i = 0; i < n; ++i) {
            const qpca_qvdplwpointtype dp = driven.points[i];
            // Guards the division below; one point without airflow fails the whole list.
            if (dp.qv < 1e-6f)
                return false;
            const double k = dp.dp / (static_cast<double>(dp.qv) * dp.qv);
            // A fall in pressure starts a new group: with pressures 5, 20, 4, 16 the third point
            // opens the second group.
            const bool first = i == 0 || dp.dp < driven.points[i - 1].dp;
            float start = dp.qv, lowest = 1.0f;
            if (first) {
                start = firstStart(dp.qv);
                // At -10 the rise test cannot bind, so a group's first point only has to reach 0
                // dB.
                std::fill(previous, previous + QPCA_BANDS, -10.0f);
            } else {
                // Keeps the points of a group apart: after 10 l/s, a point at 18 starts its search
                // at 20, while one at 25 starts where it is.
                if (dp.qv <= 1.9f * previousQv)
                    start = floorf(2.0f * previousQv);
                // Searching down for loud bands must not reach the previous point: after 10 l/s
                // the lowest airflow is 11.
                lowest = floorf(previousQv + 1.1f);
            }
            if (!point(driven, other, k, start, lowest, previous, &out[i]))
                return false;
            previousQv = out[i].qv;
            for (int b = 0; b < QPCA_BANDS; ++b)
                previous[b] = out[i].lw[b];
        }
        *count = static_cast<int16_t>(n);
        return true;
    }
};

// Each band the larger of the two records' single sound corrections.
void largerCorrection(qpca_flowdatatype* plenum, const qpca_flowdatatype& diffuser)
{
    for (int b = 0; b < QPCA_BANDS; ++b)
        if (diffuser.soundcorr[b] > plenum->soundcorr[b])
            plenum->soundcorr[b] = diffuser.soundcorr[b];
    // One row is enough, as the merge is band by band; with no row on either side the count stays
    // as it is.
    if (diffuser.nsoundcorr > 0 || plenum->nsoundcorr > 0)
        plenum->nsoundcorr = 1;
}

// The route for damper diffusers: the plenum takes over the diffuser's points, adjustment data and
// type, with its own minimum total pressure added. It also serves a damper already fixed at one
// position, which arrives here as a point type.
bool byDiffuserPoints(qpca_flowdatatype* plenum, const qpca_flowdatatype& diffuser, const Combiner& c)
{
    qpca_qvdplwpointtype combined[QPCA_MAX_POINTS];
    int16_t n = 0;
    if (!c.points(diffuser, *plenum, [](float qv) { return qv; }, combined, &n))
        return false;
    // Work goes on in a copy, so the plenum changes only at the end; add() reads its pressures
    // through the pointer and relies on that.
    qpca_flowdatatype out = *plenum;
    memcpy(out.points, combined, sizeof combined);
    out.npoints = n;
    auto add = [&](float qv, float dp) { return qpca_dptotmin(plenum, qv) + dp + c.pdyn(qv); };
    out.nadjpoint = 0;
    out.ndamper = 0;
    out.nadjcurve = 0;
    if (diffuser.conntype == QPCA_CONN_POINT || diffuser.conntype == QPCA_CONN_POINT_NODUCT) {
        out.nadjpoint = diffuser.nadjpoint;
        out.adjpoint[0] = diffuser.adjpoint[0];
        out.adjpoint[1] = add(diffuser.adjpoint[0], diffuser.adjpoint[1]);
    } else {
        const int16_t rows = diffuser.ndamper;
        // Rows beyond the table's size are dropped, as the loop writes into a table of fixed size.
        out.ndamper = rows < QPCA_MAX_DAMPER_ROWS ? rows : static_cast<int16_t>(QPCA_MAX_DAMPER_ROWS);
        for (int i = 0; i < out.ndamper; ++i) {
            out.dampertable[i][0] = diffuser.dampertable[i][0];
            out.dampertable[i][1] = diffuser.dampertable[i][1];
            out.dampertable[i][2] = add(diffuser.dampertable[i][1], diffuser.dampertable[i][2]);
        }
    }
    largerCorrection(&out, diffuser);
    out.conntype = diffuser.conntype;
    out.duct.type = diffuser.duct.type;
    out.noduct = diffuser.noduct;
    *plenum = out;
    return true;
}

// The route for diffusers without a damper: the plenum keeps its type and adjustment data, and the
// diffuser's minimum total pressure is added to its pressures.
bool byPlenumPoints(qpca_flowdatatype* plenum, const qpca_flowdatatype& diffuser, const Combiner& c)
{
    qpca_flowdatatype out = *plenum;
    auto add = [&](float qv, float dp) { return dp + qpca_dptotmin(&diffuser, qv) + c.pdyn(qv); };
    // Without diffuser points there is no sound to join, so only the pressures are shifted;
    // airflows and bands stay.
    if (diffuser.npoints < 1) {
        for (int i = 0; i < out.npoints && i < QPCA_MAX_POINTS; ++i)
            out.points[i].dp = add(out.points[i].qv, out.points[i].dp);
    } else if (out.npoints > 0) {
        // Each group starts no higher than the diffuser's first point: a plenum group at 30 l/s
        // starts at 20 if the diffuser's points do.
        const float firstQv = diffuser.points[0].qv;
        qpca_qvdplwpointtype combined[QPCA_MAX_POINTS];
        int16_t n = 0;
        if (!c.points(*plenum, diffuser, [firstQv](float qv) { return std::min(qv, firstQv); }, combined, &n))
            return false;
        memcpy(out.points, combined, sizeof combined);
        out.npoints = n;
    }
    // The adjustment data get the same shift as the points, so both describe the same pressure
    // losses.
    switch (out.conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
        if (out.nadjpoint > 0)
            out.adjpoint[1] = add(out.adjpoint[0], out.adjpoint[1]);
        break;
    case QPCA_CONN_CURVE:
        for (int i = 0; i < out.nadjcurve && i < QPCA_MAX_CURVE_POINTS; ++i)
            out.adjcurve[i][1] = add(out.adjcurve[i][0], out.adjcurve[i][1]);
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT:
        for (int i = 0; i < out.ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
            out.dampertable[i][2] = add(out.dampertable[i][1], out.dampertable[i][2]);
        break;
    default:
        break;
    }
    largerCorrection(&out, diffuser);
    *plenum = out;
    return true;
}

void combineLimits(qpca_flowdatatype* plenum, const qpca_flowdatatype& diffuser)
{
    const qpca_ductdatatype p = plenum->duct, d = diffuser.duct;
    plenum->duct.qvmin = p.qvmin < d.qvmin ? p.qvmin : d.qvmin;
    plenum->duct.qvmax = p.qvmax < d.qvmax ? p.qvmax : d.qvmax;
    plenum->duct.dpmin = p.dpmin > d.dpmin ? p.dpmin : d.dpmin;
    plenum->duct.dpmax = p.dpmax > d.dpmax ? p.dpmax : d.dpmax;
}

std::string fixedText(const char* field, size_t size)
{
    // Bounded by the field size, so a name that fills its field without a terminator is not read
    // past its end.
    return std::string(field, strnlen(field, size));
}

} // namespace

float qpca_combination_correction(float r, int band)
{
    if (band < 0 || band >= QPCA_BANDS)
        return 0.0f;
    if (r > 2.5f)
        return 0.0f;
    // Fades the first row out between 2 and 2.5, so nothing jumps at either end: at 2.25, band 0
    // gets -4 instead of -8.
    if (r > 2.0f)
        return kCorrection[0][band] * (2.5f - r) / 0.5f;
    if (r >= 0.8f)
        return kCorrection[0][band];
    if (r >= 0.35f)
        return kCorrection[1][band];
    if (r >= 0.13f)
        return kCorrection[2][band];
    // A ratio of 0, which stands for a plenum with practically no static pressure, also ends up
    // here.
    return kCorrection[3][band];
}

int16_t qpca_fix_damper_position(qpca_flowdatatype* fd, float pos)
{
    if (!isDamper(fd->conntype) || fd->ndamper < 2 || fd->ndamper > QPCA_MAX_DAMPER_ROWS)
        return -1;
    // The positions may run up or down the table, hence min and max; 0.01 allows for rounding in
    // the given position.
    const float first = fd->dampertable[0][0], last = fd->dampertable[fd->ndamper - 1][0];
    if (pos < std::min(first, last) - 0.01f || pos > std::max(first, last) + 0.01f)
        return -1;
    // A trial airflow to read the position's coefficient at: the lower limit if usable, else a
    // third of the limits' sum, so 0 and 90 give 30.
    const float q0 = fd->duct.qvmin > 0.5f ? fd->duct.qvmin : (fd->duct.qvmin + fd->duct.qvmax) / 3.0f;
    if (q0 < 0.5f)
        return -1;
    const double k = qpca_dp_damperpos(fd, q0, pos) / (static_cast<double>(q0) * q0);
    float q = qpca_qv_at_coefficient(fd, k);
    // A negative airflow means none was found for the coefficient; the trial airflow serves
    // instead.
    if (q < 0.0f)
        q = q0;
    qpca_flowdatatype out = *fd;
    if (fd->npoints > 0) {
        // Fills the spectrum and tells if each band lies within 0 to 199 dB. A failed evaluation
        // leaves zeros, which pass.
        auto audible = [&](float qv, qpca_lwspectrumtype* lw) {
            const float dp = qpca_dp_damperpos(fd, qv, pos);
            if (qpca_lw_eval(fd, qv, dp, lw, nullptr, 0) != QPCA_LW_DONE)
                memset(lw, 0, sizeof *lw);
            for (float band : lw->lw)
                if (band < 0.0f || band > 199.0f)
                    return false;
            return true;
        };
        qpca_lwspectrumtype lw;
        int tries = 0;
        while (!audible(q, &lw)) {
            // Grows by about 10 % but at least 1 l/s; rounding alone would hold 4 at 4, and here
            // it goes to 5. From 50 the next try is 55.
            q = std::max(floorf(1.1f * q + 0.5f), q + 1.0f);
            if (q > fd->duct.qvmax + 0.1f || ++tries >= kMaxTries)
                return -1;
        }
        qpca_lwspectrumtype lw3;
        audible(3.0f * q, &lw3);
        const qpca_lwspectrumtype* spectra[2] = {&lw, &lw3};
        // Two points describe the fixed position, at q and at three times q, for instance 20 and
        // 60 l/s.
        for (int i = 0; i < 2; ++i) {
            const float qv = i == 0 ? q : 3.0f * q;
            qpca_qvdplwpointtype p = {qv, qpca_dp_damperpos(fd, qv, pos), {}};
            for (int b = 0; b < QPCA_BANDS; ++b)
                p.lw[b] = floorf(spectra[i]->lw[b] + 0.5f);
            out.points[i] = p;
        }
        out.npoints = 2;
    }
    out.adjpoint[0] = q;
    // Read from fd, which still has its damper table; only the copy loses it.
    out.adjpoint[1] = qpca_dp_damperpos(fd, q, pos);
    out.nadjpoint = 1;
    memset(out.dampertable, 0, sizeof out.dampertable);
    out.ndamper = 0;
    // The duct or no-duct variant and the pressure kind both survive: a damper type 120 becomes
    // 110.
    const int16_t fixed = fd->conntype == QPCA_CONN_DAMPER ? QPCA_CONN_POINT : QPCA_CONN_POINT_NODUCT;
    out.duct.type = static_cast<int16_t>(fixed + (fd->duct.type >= 100 ? 100 : 0));
    out.conntype = fixed;
    *fd = out;
    return 0;
}

int16_t qpca_add_diffuserdata(qpca_flowdatatype* plenum, const qpca_flowdatatype* diffuser, const char* partext)
{
    if (!plenum || !diffuser)
        return QPCA_COMBINE_FAILED;
    // Fixing the damper rewrites the record, so it is done on a copy and the caller's diffuser
    // stays as it is.
    qpca_flowdatatype d = *diffuser;
    if (d.direction != plenum->direction)
        return QPCA_COMBINE_DIRECTIONS_DIFFER;
    const float plenumMin = qpca_dpstmin(plenum, 20.0f);
    // The ratio compares the minimum static pressures at 20 l/s, the diffuser's over the plenum's,
    // and is taken before the damper is fixed.
    const Combiner c = {combinationSign(*plenum, d),
                        plenumMin > 0.000001f ? qpca_dpstmin(&d, 20.0f) / plenumMin : 0.0f, d.connarea, d.noduct};

    // Taken from the caller's record: fixing turns the copy into a point type, yet it must still
    // go by the diffuser's points.
    const bool damper = isDamper(diffuser->conntype);
    float pos = 0.0f;
    // A position in the part text counts only for damper diffusers; without one, the whole damper
    // table is combined.
    const bool fixed = partext && partext_get_float(partext, "$A", &pos) == 1 && damper;
    if (fixed && qpca_fix_damper_position(&d, pos) != 0)
        return QPCA_COMBINE_FAILED;
    if (!(damper ? byDiffuserPoints(plenum, d, c) : byPlenumPoints(plenum, d, c)))
        return QPCA_COMBINE_FAILED;
    // No failure can follow this line, so on an error return the plenum is unchanged.
    combineLimits(plenum, d);

    std::string name = fixedText(d.name, sizeof d.name);
    if (fixed) {
        char position[32];
        snprintf(position, sizeof position, " (%0.1f)", pos);
        name += position;
    }
    // The diffuser comes first: names D and P with position 40 give "D (40.0) + P".
    name += " + " + fixedText(plenum->name, sizeof plenum->name);
    // One byte is held back, so a long name is cut and the cleared field still ends in a zero.
    const size_t n = std::min(name.size(), sizeof plenum->name - 1);
    memset(plenum->name, 0, sizeof plenum->name);
    memcpy(plenum->name, name.data(), n);

    // Runs last, on the combined pressures, since adding the plenum's loss can bring damper rows
    // closer together; at least two rows stay.
    qpca_merge_damper_rows(plenum, 15.0f, true);
    return 0;
}
