// Sound power at an operating point from the measured points of flow data.
#include "acoustics/qpca_lw.h"

#include <cmath>
#include <utility>
#include <vector>

#include "interp/qpca_interp.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "pressure/qpca_flowkind.h"

namespace {

using Spectrum = qpca_lwspectrumtype;

// Turns an airflow and a pressure into an octave-band spectrum, in a way chosen by connection
// type: one fixed curve, a set of damper curves, or airflow groups. qpca_lw_eval checks the input,
// copies the points, runs one of the three interpolators and adds the duct-size gain last, after
// any level limits. The interpolators share qpca_bracket, which accepts unsorted keys; the order
// of curves and groups in the record still decides which pair is used. A separate walk over the
// same points finds the airflow that belongs to a damper coefficient.
constexpr float kHighestLevel = 99.0f;
constexpr float kLowestLevel = 3.0f;
constexpr int kMaxCurves = 20;      // damper curves, and airflow groups of range data
constexpr float kSmallest = 0.001f; // airflow and pressure of a usable point

// A measured point copied out of the packed record.
struct Point {
    float qv;
    float dp;
    Spectrum lw;
};

std::vector<Point> recordPoints(const qpca_flowdatatype* fd)
{
    // A negative count would turn into a huge size here, so both callers turn away counts below 2
    // before they copy.
    std::vector<Point> points(fd->npoints);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].qv = fd->points[i].qv;
        points[i].dp = fd->points[i].dp;
        for (int b = 0; b < QPCA_BANDS; ++b)
            points[i].lw.lw[b] = fd->points[i].lw[b];
    }
    return points;
}

float key(const Point& point, bool byAirflow)
{
    return byAirflow ? point.qv : point.dp;
}

// The spectrum at x between two points, band by band linear in dB and
// logarithmic in the key.
void interpolatePair(const Point& a, const Point& b, bool byAirflow, float x, Spectrum* out)
{
    for (int band = 0; band < QPCA_BANDS; ++band)
        out->lw[band] = qpca_loglin_interp(key(a, byAirflow), key(b, byAirflow), x, a.lw.lw[band], b.lw.lw[band]);
}

// The spectrum at x between the two members of the set around x by the key;
// false when the set has no such pair.
bool interpolateAround(const std::vector<Point>& points, const std::vector<int>& members, bool byAirflow, float x,
                       Spectrum* out)
{
    std::vector<float> keys;
    keys.reserve(members.size());
    for (const int i : members)
        keys.push_back(key(points[i], byAirflow));
    int low = 0;
    int high = 0;
    if (!qpca_bracket(keys.data(), static_cast<int>(keys.size()), x, &low, &high))
        return false;
    // The bracket returns positions within keys, which run parallel to members, so they go back
    // through members to become point indices.
    interpolatePair(points[members[low]], points[members[high]], byAirflow, x, out);
    return true;
}

void capHigh(Spectrum* lw)
{
    for (float& level : lw->lw)
        level = level > kHighestLevel ? kHighestLevel : level;
}

void clampLevels(Spectrum* lw)
{
    capHigh(lw);
    for (float& level : lw->lw)
        level = level < kLowestLevel ? kLowestLevel : level;
}

// Types 10, 11 and 12: one fixed curve through all points.
int16_t fixedCurve(const qpca_flowdatatype* fd, const std::vector<Point>& points, float qv, Spectrum* out)
{
    // The caller's dp plays no part for these types: the pressure follows from the airflow alone.
    // Type 12 also needs this pressure above the bound, although it interpolates by airflow.
    const float p0 = qpca_dpownmin(fd, qv);
    if (p0 <= 1e-7f)
        return QPCA_LW_NO_PRESSURE;
    std::vector<float> airflows;
    for (const Point& point : points)
        airflows.push_back(point.qv);
    int low = 0;
    int high = 0;
    if (!qpca_bracket(airflows.data(), static_cast<int>(airflows.size()), qv, &low, &high))
        return QPCA_LW_NO_BRACKET;
    // The points around qv; types 10 and 11 read them at the curve's
    // pressure, type 12 at the airflow.
    const bool byAirflow = fd->conntype == QPCA_CONN_CURVE;
    // With points at 50 Pa / 40 dB and 200 Pa / 50 dB, a p0 of 100 Pa lies halfway on the
    // logarithmic scale and gives 45 dB.
    interpolatePair(points[low], points[high], byAirflow, byAirflow ? qv : p0, out);
    return QPCA_LW_DONE;
}

double log30(double value, double bound)
{
    return 30.0 * (std::log10(value) - std::log10(bound));
}

// Type 30: points in airflow groups, each group a curve over pressure.
int16_t rangeData(const qpca_flowdatatype* fd, const std::vector<Point>& points, float qv, float dp, bool limits,
                  Spectrum* out)
{
    float dpmin = 0.0f;
    float dpmax = 0.0f;
    // The pressure range is read at the airflow asked for, before qv is moved to an edge below.
    // The two corrections add up: twice dpmax at half of qvmin gives 9.03 - 9.03 = 0 dB.
    qpca_minmaxdpown(fd, qv, &dpmin, &dpmax);
    // Outside its ranges the product grows 30 dB per decade of pressure and
    // of airflow from the nearest edge.
    double correction = 0.0;
    if (dp > dpmax) {
        correction = log30(dp, dpmax);
        dp = dpmax;
    } else if (dp < dpmin) {
        correction = log30(dp, dpmin);
        dp = dpmin;
    }
    const float qvmax = fd->duct.qvmax;
    const float qvmin = fd->duct.qvmin;
    if (qv > qvmax) {
        correction += log30(qv, qvmax);
        qv = qvmax;
    } else if (qv < qvmin) {
        correction += log30(qv, qvmin);
        qv = qvmin;
    }

    // The first point of a group sets its airflow, and later points less than 10 % away join it.
    // Groups keep the order in which they first appear in the record; they are not sorted.
    std::vector<float> groups;
    for (const Point& point : points) {
        if (point.qv < kSmallest || point.dp < kSmallest)
            return QPCA_LW_GROUP_POINT;
        bool member = false;
        for (const float g : groups)
            member = member || std::fabs(point.qv - g) < 0.1f * g;
        if (member)
            continue;
        if (static_cast<int>(groups.size()) == kMaxCurves)
            return QPCA_LW_MANY_GROUPS;
        groups.push_back(point.qv);
    }
    const int n = static_cast<int>(groups.size());
    if (n < 2)
        return QPCA_LW_FEW_GROUPS;
    // Takes the first group above qv and the one before it, which relies on groups of rising
    // airflow. For groups 20, 40 and 80, qv 50 gives the pair 40 and 80; qv 10 gives 20 and 40,
    // and qv 100 keeps the last pair.
    int c = n - 1;
    for (int i = 1; i < n; ++i) {
        if (groups[i] > qv) {
            c = i;
            break;
        }
    }

    Spectrum at[2];
    for (int side = 0; side < 2; ++side) {
        const float g = groups[c - 1 + side];
        std::vector<int> members;
        for (size_t i = 0; i < points.size(); ++i) {
            // Membership is worked out afresh from the group's airflow, so a point within 10 % of
            // two groups counts in both.
            if (std::fabs(points[i].qv - g) <= 0.1f * g)
                members.push_back(static_cast<int>(i));
        }
        if (!interpolateAround(points, members, false, dp, &at[side]))
            return QPCA_LW_GROUP_BRACKET;
        // Capping before the airflow step keeps a steep extrapolation in one group from lifting
        // the result: 105 and 89 dB give 94 dB halfway instead of 97. The lower limit waits until
        // the correction has been added.
        if (limits)
            capHigh(&at[side]);
    }
    for (int b = 0; b < QPCA_BANDS; ++b)
        out->lw[b] = static_cast<float>(
            qpca_loglin_interp(groups[c - 1], groups[c], qv, at[0].lw[b], at[1].lw[b]) + correction);
    if (limits)
        clampLevels(out);
    return QPCA_LW_DONE;
}

// Types 20 and 22: one curve of points per damper position, curves ordered
// from the most closed (largest coefficient dp / qv^n) to the most open.
int16_t damperCurves(const qpca_flowdatatype* fd, const std::vector<Point>& points, float qv, float dp, bool limits,
                     Spectrum* out)
{
    float dpmin = 0.0f;
    float dpmax = 0.0f;
    qpca_minmaxdpown(fd, qv, &dpmin, &dpmax);
    // Unlike range data, a pressure outside the range is moved to the edge without any growth
    // correction.
    dp = dp < dpmin ? dpmin : (dp > dpmax ? dpmax : dp);
    const double k = dp / qpca_flowdata_qvpow(fd, qv);

    struct Curve {
        std::vector<int> members;
        double coefficient;
    };
    std::vector<Curve> curves;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& point = points[i];
        if (point.qv < kSmallest || point.dp < kSmallest)
            return QPCA_LW_CURVE_POINT;
        // A fall in pressure marks the next curve, so points within a curve must not fall in
        // pressure. Pressures 400, 1600, 100, 400 make two curves of two points each.
        if (i == 0 || point.dp < points[i - 1].dp) {
            if (static_cast<int>(curves.size()) == kMaxCurves)
                return QPCA_LW_MANY_CURVES;
            const double coefficient = point.dp / qpca_flowdata_qvpow(fd, point.qv);
            // Equal coefficients are refused too, and the negated test also catches a coefficient
            // that is not a number.
            if (!curves.empty() && !(coefficient < curves.back().coefficient))
                return QPCA_LW_CURVE_ORDER;
            // The curve's coefficient comes from its first point only; the later points add sound
            // data but do not change it.
            curves.push_back({{}, coefficient});
        }
        curves.back().members.push_back(static_cast<int>(i));
    }
    const int m = static_cast<int>(curves.size());
    if (m < 2)
        return QPCA_LW_FEW_CURVES;
    // Searches from the open end for the last curve still above k, leaving room for its neighbour.
    // Coefficients 4, 2, 1, 0.5 with k = 1.5 give curves 2 and 1. A k beyond either end uses the
    // outermost pair and extrapolates.
    int c = 0;
    for (int i = m - 2; i >= 1; --i) {
        if (curves[i].coefficient > k) {
            c = i;
            break;
        }
    }

    // On each of the two curves, the airflow that gives dp and the sound there.
    float q[2];
    Spectrum at[2];
    const double n = fd->dpexponent;
    for (int side = 0; side < 2; ++side) {
        const Curve& curve = curves[c + side];
        // Solves dp = coefficient x q^n for q. At 400 Pa with n = 2, coefficients 1 and 0.25 give
        // airflows 20 and 40, so both spectra belong to the same pressure and can be blended by
        // airflow.
        q[side] = static_cast<float>(std::pow(dp / curve.coefficient, 1.0 / n));
        if (!interpolateAround(points, curve.members, true, q[side], &at[side]))
            return QPCA_LW_CURVE_BRACKET;
    }
    for (int b = 0; b < QPCA_BANDS; ++b)
        out->lw[b] = qpca_loglin_interp(q[0], q[1], qv, at[0].lw[b], at[1].lw[b]);
    if (limits)
        clampLevels(out);
    return QPCA_LW_DONE;
}

// Every band gains slope / 3 x 10 log10(A) of the duct's area A.
void ductCorrection(const qpca_flowdatatype* fd, const qpca_ductsizetype* duct, Spectrum* lw)
{
    // The negated comparisons here and on the area also skip the correction when a value is not a
    // number.
    const double slope = fd->soundslope;
    if (duct == nullptr || !(std::fabs(slope) > 0.1))
        return;
    const double d1 = duct->d1;
    // Sizes in mm give an area in m2. A 100 x 100 duct has 0.01 m2, so a slope of 3 gives -20 dB;
    // at 1 m2 the gain is 0.
    const double area = duct->shape == 0 ? d1 * d1 * 0.785398163375 / 1e6 : d1 * duct->d2 / 1e6;
    if (!(area >= 1e-7))
        return;
    const double gain = 10.0 * (slope / 3.0) * std::log10(area);
    for (float& level : lw->lw)
        level = static_cast<float>(level + gain);
}

} // namespace

// Starts with the first two keys in rising order and improves the pair in one pass. low and high
// receive indices into keys, and stay unset when the result is false.
bool qpca_bracket(const float* keys, int n, float x, int* low, int* high)
{
    if (n < 2)
        return false;
    int f = 0;
    int s = 1;
    if (keys[s] < keys[f])
        std::swap(f, s);
    for (int i = 2; i < n; ++i) {
        const float v = keys[i];
        // A key inside the pair replaces the end on its own side of x. For keys 10, 40, 20, 30 and
        // x = 25 the pair goes from 10/40 to 20/40 to 20/30.
        if (keys[f] <= v && v <= keys[s]) {
            (v < x ? f : s) = i;
        } else if (v > keys[s] && x > keys[s]) {
            // x lies above the pair: it moves up, the old high becoming low.
            f = s;
            s = i;
        } else if (v < keys[f] && x < keys[f]) {
            // The old low has to become the high before its index is overwritten. A key outside a
            // pair that already encloses x matches no branch and is skipped.
            s = f;
            f = i;
        }
    }
    *low = f;
    *high = s;
    return true;
}

int16_t qpca_lw_eval(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* lw,
                     const qpca_ductsizetype* duct, int16_t limits)
{
    *lw = {};
    // The airflow is tested before the record, so a tiny qv returns its own code even when there
    // is no usable data.
    if (qv < 0.001f)
        return QPCA_LW_QV_TOO_SMALL;
    if (!qpca_flowdata_usable(fd))
        return QPCA_LW_NO_DATA;
    if (fd->npoints < 2)
        return QPCA_LW_FEW_POINTS;
    const std::vector<Point> points = recordPoints(fd);
    // Results are built here and copied out only on success, which keeps the caller's spectrum at
    // zero after a failure.
    Spectrum result = {};
    int16_t code = QPCA_LW_NO_SOUND;
    switch (fd->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
    case QPCA_CONN_CURVE:
        code = fixedCurve(fd, points, qv, &result);
        // The other two interpolators take limits as an argument and clamp for themselves;
        // fixedCurve does not, so it is done here.
        if (code == QPCA_LW_DONE && limits)
            clampLevels(&result);
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT:
        code = damperCurves(fd, points, qv, dp, limits != 0, &result);
        break;
    case QPCA_CONN_RANGE:
        code = rangeData(fd, points, qv, dp, limits != 0, &result);
        break;
    default:
        break;
    }
    if (code != QPCA_LW_DONE)
        return code;
    ductCorrection(fd, duct, &result);
    *lw = result;
    return QPCA_LW_DONE;
}

int16_t qpca_lw(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* lw,
                const qpca_ductsizetype* duct)
{
    return qpca_lw_eval(fd, qv, dp, lw, duct, 1);
}

int16_t qpca_lw_pst(const qpca_flowdatatype* fd, float qv, float dpst, qpca_lwspectrumtype* lw,
                    const qpca_ductsizetype* duct)
{
    return qpca_lw(fd, qv, qpca_dpst_to_dpown(fd, qv, dpst), lw, duct);
}

int16_t qpca_lw_ptot(const qpca_flowdatatype* fd, float qv, float dptot, qpca_lwspectrumtype* lw,
                     const qpca_ductsizetype* duct)
{
    return qpca_lw(fd, qv, qpca_dptot_to_dpown(fd, qv, dptot), lw, duct);
}

// Expects curves of falling coefficient and interpolates between their first points. With curves
// starting at 20 l/s (coefficient 1) and 40 l/s (0.25), k = 0.5 gives 33.3 l/s.
float qpca_qv_at_coefficient(const qpca_flowdatatype* fd, double k)
{
    if (!qpca_flowdata_usable(fd) || fd->npoints < 2)
        return -1.0f;
    const std::vector<Point> points = recordPoints(fd);
    float result = -1.0f;
    double remembered = 0.0;
    double previousK = 0.0;
    float previousDp = 0.0f;
    bool first = true;
    for (const Point& point : points) {
        if (point.qv < 1e-7f || point.dp < 1e-7f)
            continue;
        const double pointK = point.dp / qpca_flowdata_qvpow(fd, point.qv);
        const bool curveStart = !first && point.dp < previousDp;
        if (k > pointK) {
            // A k above the first usable coefficient is not extrapolated; that point's airflow is
            // the answer.
            if (first)
                return point.qv;
            // k was passed between two points of one curve, whose coefficients may differ
            // slightly, so the curve's starting airflow is returned.
            if (!curveStart)
                return result;
            return qpca_linlin_interp(static_cast<float>(remembered), static_cast<float>(pointK),
                                      static_cast<float>(k), result, point.qv);
        }
        if (first) {
            result = point.qv;
            remembered = pointK;
        } else if (curveStart) {
            result = point.qv;
            remembered = previousK;
        }
        previousK = pointK;
        previousDp = point.dp;
        first = false;
    }
    // Reached when k is not above any usable point: the last curve's starting airflow, or -1 when
    // every point was skipped.
    return result;
}
