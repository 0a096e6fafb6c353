/*
 * Holds one product's flow data in the global dpdata and answers from it the pressure range at an
 * airflow, the pressure at a damper position and the sound power levels per band.
 * dpdata_use_second_set has to run before dpdata_load, which reads its flag to pick the points. A
 * load that fails leaves notloaded set, and the queries then refuse. dpdata_lw hands over to
 * lwReference, lwDamper or lwRange by the data type; these choose two neighbouring points with
 * dpdata_pairchoice and interpolate between them. As everything shares the one global, a new load
 * changes the answers for every caller.
 */
#include "plg_dpdata.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "interp/qpca_interp.h"
#include "language/qlg_message.h"

DpData dpdata;

namespace plg_dpdata_detail {

// Pressure follows a power law through one known point: 50 at airflow 100 with exponent 2 gives
// 200 at airflow 200. The reference airflow must be above 0, which the callers check first.
float atAirflow(float pref, float qref, float q, float n)
{
    return pref * std::pow(q, n) / std::pow(qref, n);
}

bool isDamperType(int16_t type)
{
    return type == DPDATA_DAMPER || type == DPDATA_DAMPER_SIZED;
}

// Sound power levels of the duct size: whole decibels plus the size's step
// of factor dB per doubling of the area.
void correctForSize(float factor, int16_t size1, int16_t size2)
{
    const double d1 = size1 / 1000.0;
    // A second size of 0 or less means a round duct with the first size as its diameter; otherwise
    // the area is width times height.
    const double area = size2 <= 0 ? 3.14159265358979 / 4.0 * d1 * d1 : d1 * (size2 / 1000.0);
    if (area <= 1e-7)
        return;
    // Rounds to the nearest whole step. Sizes 1000 and 500 give area 0.5, one halving, so a factor
    // of 3 gives -3, and a level of 45.7 becomes 45 - 3 = 42.
    const double c = std::floor(std::log(area) / 0.693147 * factor + 0.5);
    // A step of 0 leaves the levels as they are, decimals included; they are cut to whole decibels
    // only when a step is added.
    if (c == 0)
        return;
    for (int i = 0; i < dpdata.npoints; ++i)
        for (float& band : dpdata.points[i].lw)
            band = static_cast<float>(std::trunc(band) + c);
}

void interpolateByPressure(const qpca_qvdplwpointtype& a, const qpca_qvdplwpointtype& b, float p, float out[QPCA_BANDS])
{
    for (int k = 0; k < QPCA_BANDS; ++k)
        out[k] = qpca_loglin_interp(a.dp, b.dp, p, a.lw[k], b.lw[k]);
}

// The two points are chosen by airflow, but the levels are interpolated at the pressure the
// reference curve has at q. A pressure given by the caller plays no part for these types.
int16_t lwReference(float q, float out[QPCA_BANDS])
{
    int a = 0, b = 0;
    const int16_t pair = dpdata_reference_pair(q, &a, &b);
    if (pair == 0)
        interpolateByPressure(dpdata.points[a], dpdata.points[b], dpdata_dp_min(q), out);
    return pair;
}

// The points form curves, one per damper setting, each with pressure = coef * q^n. The two curves
// beside the operating point are evaluated at pressure p, and the result is interpolated between
// them by airflow.
int16_t lwDamper(float q, float p, float out[QPCA_BANDS])
{
    float lo = 0, hi = 0;
    dpdata_dp_range(q, &lo, &hi);
    p = std::clamp(p, lo, hi);
    const float n = dpdata.n;
    // The coefficient of the curve that would run through the operating point itself.
    const float k = p / std::pow(q, n);
    int first[DPDATA_MAX_CURVES + 1] = {};
    float coef[DPDATA_MAX_CURVES] = {};
    int curves = 0;
    for (int i = 0; i < dpdata.npoints; ++i) {
        const qpca_qvdplwpointtype& pt = dpdata.points[i];
        if (pt.qv < 0.001f || pt.dp < 0.001f)
            return -22;
        // A drop in pressure starts a new curve, so pressures must not fall within one: 20, 50,
        // 100, 15, 40 gives curves starting at points 0 and 3.
        if (i == 0 || pt.dp < dpdata.points[i - 1].dp) {
            if (curves == DPDATA_MAX_CURVES)
                return -21;
            const float c = pt.dp / std::pow(pt.qv, n);
            // Coefficients must fall strictly from curve to curve, as the search for the
            // neighbours below relies on it.
            if (curves > 0 && !(c < coef[curves - 1]))
                return -24;
            first[curves] = i;
            coef[curves++] = c;
        }
    }
    // The extra entry marks the end of the last curve, so that first[c + 1] holds for it too.
    first[curves] = dpdata.npoints;
    if (curves < 2)
        return -23;
    // Takes the last curve still above k, but never the very last one, so that d + 1 exists. With
    // coefficients 8, 4, 2, 1 and k = 3 it gives d = 1, the curves 4 and 2; a k beyond either end
    // uses the two outermost curves there.
    int d = 0;
    for (int c = 1; c <= curves - 2; ++c)
        if (coef[c] > k)
            d = c;
    float bands[2][QPCA_BANDS] = {};
    float qc[2] = {};
    for (int side = 0; side < 2; ++side) {
        const int c = d + side;
        // The airflow at which this curve reaches p: with p = 100 and n = 2, coefficients 4 and 1
        // give 5 and 10.
        qc[side] = std::pow(p / coef[c], 1.0f / n);
        dpdata_pairchoice pair(qc[side]);
        for (int i = first[c]; i < first[c + 1]; ++i)
            pair.visit(dpdata.points[i].qv, i);
        if (!pair.found())
            return -25;
        interpolateByPressure(dpdata.points[pair.ia], dpdata.points[pair.ib], p, bands[side]);
    }
    for (int b = 0; b < QPCA_BANDS; ++b)
        out[b] = qpca_loglin_interp(qc[0], qc[1], q, bands[0][b], bands[1][b]);
    return 0;
}

// The tolerance is 20 % of the point's airflow, not the group's, so a group at 100 takes points
// from about 83.3 to 125.
bool inGroup(float groupq, float q)
{
    return std::fabs(groupq - q) <= 0.2f * q;
}

// Moves x into [lo, hi], returning 30 log10 of how far it had to move.
float rangeCorrection(float& x, float lo, float hi)
{
    // Negative below the range and positive above it: x = 200 with hi = 100 returns about 9 and
    // leaves x at 100.
    float h = 0;
    if (x < lo) {
        h = 30.0f * (std::log10(x) - std::log10(lo));
        x = lo;
    } else if (x > hi) {
        h = 30.0f * (std::log10(x) - std::log10(hi));
        x = hi;
    }
    return h;
}

// Gathers the points into groups of like airflow, interpolates by pressure within the two groups
// beside q, then by airflow between them. Both q and p are first moved into the data's range, and
// the correction for that is added at the end.
int16_t lwRange(float q, float p, float out[QPCA_BANDS])
{
    float lo = 0, hi = 0;
    dpdata_dp_range(q, &lo, &hi);
    float h = rangeCorrection(p, lo, hi);
    h += rangeCorrection(q, dpdata.qvmin, dpdata.qvmax);
    float groups[DPDATA_MAX_CURVES] = {};
    int count = 0;
    for (int i = 0; i < dpdata.npoints; ++i) {
        const qpca_qvdplwpointtype& pt = dpdata.points[i];
        if (pt.qv < 0.001f || pt.dp < 0.001f)
            return -32;
        // The first point that fits no earlier group gives the new group its airflow, so points of
        // one group need not stand together.
        const bool known = std::any_of(groups, groups + count, [&](float g) { return inGroup(g, pt.qv); });
        if (known)
            continue;
        if (count == DPDATA_MAX_CURVES)
            return -31;
        groups[count++] = pt.qv;
    }
    if (count < 2)
        return -33;
    // Takes the first group above q, or the last when there is none: groups 100, 200, 400 with q =
    // 250 give the pair 200 and 400. This needs the groups to appear in rising airflow.
    int u = count - 1;
    for (int g = 1; g < count; ++g)
        if (groups[g] > q) {
            u = g;
            break;
        }
    float bands[2][QPCA_BANDS] = {};
    for (int side = 0; side < 2; ++side) {
        const float g = groups[u - 1 + side];
        dpdata_pairchoice pair(p);
        // Membership is tested afresh, so a point can serve two groups: 110 lies within the
        // tolerance of both 100 and 130.
        for (int i = 0; i < dpdata.npoints; ++i)
            if (inGroup(g, dpdata.points[i].qv))
                pair.visit(dpdata.points[i].dp, i);
        if (!pair.found())
            return -34;
        interpolateByPressure(dpdata.points[pair.ia], dpdata.points[pair.ib], p, bands[side]);
        for (float& band : bands[side])
            band = std::min(band, 99.0f);
    }
    for (int b = 0; b < QPCA_BANDS; ++b)
        out[b] = qpca_loglin_interp(groups[u - 1], groups[u], q, bands[0][b], bands[1][b]) + h;
    return 0;
}

} // namespace plg_dpdata_detail

int16_t dpdata_reference_pair(float q, int* a, int* b)
{
    // dpdata_dp_min gives 0 for any failure, so this also catches data not loaded and types
    // without a pressure range.
    if (dpdata_dp_min(q) <= 1e-7f)
        return -11;
    dpdata_pairchoice pair(q);
    for (int i = 0; i < dpdata.npoints; ++i)
        pair.visit(dpdata.points[i].qv, i);
    if (!pair.found())
        return -12;
    *a = pair.ia;
    *b = pair.ib;
    return 0;
}

// Keeps two of the values seen so far, a <= b, closing in on x from both sides whatever order they
// come in. For x = 10 the values 2, 4, 20, 8 give the pairs 2-4, 2-20 and at last 8-20.
void dpdata_pairchoice::visit(float value, int index)
{
    if (count == 0) {
        a = value;
        ia = index;
    } else if (count == 1) {
        if (value >= a) {
            b = value;
            ib = index;
        } else {
            b = a;
            ib = ia;
            a = value;
            ia = index;
        }
    } else if (a <= value && value <= b) {
        // A value between the two replaces the bound on its own side of x; one equal to x becomes
        // the upper.
        if (value < x) {
            a = value;
            ia = index;
        } else {
            b = value;
            ib = index;
        }
    } else if (value > b) {
        // A value outside the pair is taken only when x lies out on that side too.
        if (x > b) {
            b = value;
            ib = index;
        }
    } else if (value < a) {
        if (x < a) {
            a = value;
            ia = index;
        }
    }
    ++count;
}

void dpdata_use_second_set(bool second)
{
    dpdata.secondset = second;
}

void dpdata_load(const qpca_flowdatatype* fd, int16_t size1, int16_t size2)
{
    // Set first and cleared only at the end, so an early return leaves data that the queries
    // refuse.
    dpdata.notloaded = true;
    dpdata.n = fd->dpexponent;
    dpdata.type = fd->conntype;
    dpdata.qvmin = fd->duct.qvmin;
    dpdata.qvmax = fd->duct.qvmax;
    dpdata.dpmin = fd->duct.dpmin;
    dpdata.dpmax = fd->duct.dpmax;
    // Written as a negated test so that a NaN limit fails as well.
    if (!(dpdata.qvmin > 0 && dpdata.dpmin > 0 && dpdata.qvmin < dpdata.qvmax && dpdata.dpmin < dpdata.dpmax))
        return;
    const int16_t npoints = dpdata.secondset ? fd->npoints2 : fd->npoints;
    // The counts come from the record and set the copy lengths below, so they are checked before
    // anything is copied.
    if (fd->ndamper < 0 || fd->ndamper > QPCA_MAX_DAMPER_ROWS || npoints < 0 || npoints > QPCA_MAX_POINTS)
        return;
    dpdata.nrows = fd->ndamper;
    dpdata.npoints = npoints;
    if (dpdata.type == DPDATA_REFERENCE || dpdata.type == DPDATA_REFERENCE_SIZED)
        std::memcpy(dpdata.ref, fd->adjpoint, sizeof dpdata.ref);
    // The record is packed: its tables are copied bytewise.
    if (plg_dpdata_detail::isDamperType(dpdata.type) && dpdata.nrows > 0)
        std::memcpy(dpdata.rows, fd->dampertable, sizeof dpdata.rows[0] * dpdata.nrows);
    if (npoints > 0)
        std::memcpy(dpdata.points, dpdata.secondset ? fd->points2 : fd->points, sizeof dpdata.points[0] * npoints);
    // Comes after the copy, as it changes the points in dpdata and leaves the caller's record
    // alone.
    if ((dpdata.type == DPDATA_REFERENCE_SIZED || dpdata.type == DPDATA_DAMPER_SIZED) && size1 > 0)
        plg_dpdata_detail::correctForSize(fd->soundslope, size1, size2);
    dpdata.notloaded = false;
}

int16_t dpdata_dp_range(float q, float* minimum, float* maximum)
{
    *minimum = 0;
    *maximum = 0;
    if (dpdata.notloaded)
        return -9;
    switch (dpdata.type) {
    case DPDATA_REFERENCE:
    case DPDATA_REFERENCE_SIZED:
        // ref holds an airflow and the pressure at it. With one curve, minimum and maximum are the
        // same.
        if (dpdata.ref[0] <= 0)
            return -3;
        if (q <= 0 || dpdata.n <= 0)
            return -7;
        *minimum = *maximum = plg_dpdata_detail::atAirflow(dpdata.ref[1], dpdata.ref[0], q, dpdata.n);
        return 0;
    case DPDATA_DAMPER:
    case DPDATA_DAMPER_SIZED: {
        if (dpdata.nrows <= 0)
            return -4;
        // A row holds position, airflow and pressure. The first row gives the maximum and the last
        // the minimum, so the table has to run from the highest pressure to the lowest.
        const float* top = dpdata.rows[0];
        const float* bottom = dpdata.rows[dpdata.nrows - 1];
        if (top[1] <= 0 || bottom[1] <= 0 || q <= 0 || dpdata.n <= 0)
            return -4;
        *maximum = plg_dpdata_detail::atAirflow(top[2], top[1], q, dpdata.n);
        *minimum = plg_dpdata_detail::atAirflow(bottom[2], bottom[1], q, dpdata.n);
        return 0;
    }
    case DPDATA_RANGE:
        *minimum = dpdata.dpmin;
        *maximum = dpdata.dpmax;
        return 0;
    default:
        return -6;
    }
}

float dpdata_dp_min(float q)
{
    float lo = 0, hi = 0;
    return dpdata_dp_range(q, &lo, &hi) == 0 ? lo : 0.0f;
}

float dpdata_dp_at_position(float q, float s)
{
    if (dpdata.notloaded) {
        qlg_qamsg_info(nullptr, 26118, "Error: DpData not initialized!");
        return 0;
    }
    const float n = dpdata.n;
    switch (dpdata.type) {
    case DPDATA_REFERENCE:
    case DPDATA_REFERENCE_SIZED:
        return dpdata.ref[0] > 0 ? plg_dpdata_detail::atAirflow(dpdata.ref[1], dpdata.ref[0], q, n) : 0.0f;
    case DPDATA_DAMPER:
    case DPDATA_DAMPER_SIZED: {
        const int rows = dpdata.nrows;
        if (rows <= 0)
            return 0;
        if (rows == 1)
            return dpdata.rows[0][1] > 0 ? plg_dpdata_detail::atAirflow(dpdata.rows[0][2], dpdata.rows[0][1], q, n) : 0.0f;
        const float firstpos = dpdata.rows[0][0];
        const float lastpos = dpdata.rows[rows - 1][0];
        int i = 0;
        // Positions may rise or fall along the table, and s is held between its ends. The 0.05
        // keeps a position on a row in the interval before it: with 0, 45, 90, s = 45 gives i = 0
        // and s = 60 gives i = 1.
        if (firstpos <= lastpos) {
            s = std::clamp(s, firstpos, lastpos);
            while (i < rows - 1 && !(s < dpdata.rows[i + 1][0] + 0.05f))
                ++i;
        } else {
            s = std::clamp(s, lastpos, firstpos);
            while (i < rows - 1 && !(dpdata.rows[i + 1][0] - 0.05f < s))
                ++i;
        }
        // The loops may stop on the last row; the cap keeps row i + 1 inside the table.
        i = std::min(i, rows - 2);
        const float* r0 = dpdata.rows[i];
        const float* r1 = dpdata.rows[i + 1];
        if (r0[1] <= 0 || r1[1] <= 0)
            return 0;
        return qpca_linlog_interp(r0[0], r1[0], s, plg_dpdata_detail::atAirflow(r0[2], r0[1], q, n),
                                  plg_dpdata_detail::atAirflow(r1[2], r1[1], q, n));
    }
    case DPDATA_RANGE:
        return dpdata.dpmin;
    default:
        return 0;
    }
}

int16_t dpdata_lw(float q, float p, float lw[QPCA_BANDS])
{
    // Cleared first, and filled only after success, so a caller sees zeros with any error code.
    std::fill(lw, lw + QPCA_BANDS, 0.0f);
    if (q < 0.001f || dpdata.notloaded)
        return -1;
    if (dpdata.npoints < 2)
        return -4;
    float out[QPCA_BANDS] = {};
    int16_t result;
    switch (dpdata.type) {
    case DPDATA_REFERENCE:
    case DPDATA_REFERENCE_SIZED:
    case DPDATA_NO_PRESSURE:
        result = plg_dpdata_detail::lwReference(q, out);
        break;
    case DPDATA_DAMPER:
    case DPDATA_DAMPER_SIZED:
        result = plg_dpdata_detail::lwDamper(q, p, out);
        break;
    case DPDATA_RANGE:
        result = plg_dpdata_detail::lwRange(q, p, out);
        break;
    default:
        return -9;
    }
    // The helpers' codes tell which one failed: -11 and -12 from the reference pair, the -20s from
    // lwDamper and the -30s from lwRange.
    if (result != 0)
        return result;
    for (int b = 0; b < QPCA_BANDS; ++b)
        lw[b] = std::clamp(out[b], 3.0f, 99.0f);
    return 0;
}
