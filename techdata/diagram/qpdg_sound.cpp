// Sound levels in the diagram: level marks on a product's curve, iso-level
// lines across damper positions or airflows.
#include "diagram/qpdg_sound.h"

#include <algorithm>
#include <cmath>

#include "acoustics/qpca_soundbands.h"
#include "diagram/qpdg_curve.h"
#include "diagram/qpdg_state.h"
#include "diagram/qpdg_gdi.h"
#include "gwdraw.h"
#include "interp/qpca_interp.h"

namespace {

// Points that would open a twenty-first group are left out together with everything stored after
// them, see qpdg_level_groups.
constexpr int kMaxGroups = 20;
constexpr int kMaxLevels = 10;
const double kMarkLevels[] = {25, 30, 35, 40};

// The points of the record, copied out of the packed record.
std::vector<qpca_qvdplwpointtype> points(const qpca_flowdatatype& flow)
{
    // The stored count is held to 0 to QPCA_MAX_POINTS, so that a wrong count in a record cannot
    // make the copy run past the array.
    const int n = std::clamp<int>(flow.npoints, 0, QPCA_MAX_POINTS);
    return std::vector<qpca_qvdplwpointtype>(flow.points, flow.points + n);
}

bool hasLevels(const std::vector<qpca_qvdplwpointtype>& pts)
{
    // One band below QPCA_NO_LEVEL is enough; a record whose bands all stand at or above that mark
    // counts as having no sound data.
    for (const qpca_qvdplwpointtype& p : pts)
        for (float band : p.lw)
            if (band < QPCA_NO_LEVEL)
                return true;
    return false;
}

// log-log interpolation (or extrapolation) of y over x between two points.
double logLog(double x0, double x1, double x, double y0, double y1)
{
    // A value of zero or less has no logarithm, and equal abscissas would divide by zero; y0 is
    // the answer then. The negated tests also catch NaN.
    if (!(x0 > 0) || !(x1 > 0) || !(y0 > 0) || !(y1 > 0) || std::fabs(std::log(x1 / x0)) < 1e-12)
        return y0;
    // Through (10, 100) and (100, 10000), x = 31.6 lies halfway in the logarithm and gives 100 *
    // exp(ln(100) / 2) = 1000.
    return y0 * std::exp(std::log(y1 / y0) * std::log(x / x0) / std::log(x1 / x0));
}

// The segment of an ascending table that holds x, or the end segment beyond.
size_t segment(const std::vector<double>& xs, double x)
{
    size_t i = 0;
    // Stops at the last but one entry, so that i + 1 exists whenever the table has two: for {10,
    // 20, 40}, 5 gives 0 while 20 and 90 both give 1. A table of one entry gives 0, and callers
    // must then not read i + 1.
    while (i + 2 < xs.size() && x >= xs[i + 1])
        ++i;
    return i;
}

bool insidePlot(const qpdg_scaletype* scale, double x, double y)
{
    return x >= scale->xmin && x <= scale->xmax && y >= scale->ymin && y <= scale->ymax;
}

void drawMark(QpdgState& s, HDC dc, double qv, double dp, double level, bool* first)
{
    const double x = qv * qpdg_xfactor(s);
    const double y = qpdg_drawn_pressure(s, x, dp) * qpdg_yfactor(s);
    // Leaving before the label is written keeps *first set, so the label text passes to the next
    // mark that does lie in the plot.
    if (!insidePlot(s.scale, x, y))
        return;
    const int cx = qpdg_scale_x(s.scale, static_cast<float>(x)), cy = qpdg_scale_y(s.scale, static_cast<float>(y));
    const int r = s.width / 100;
    {
        QpdgSelected pen(dc, s.tools.red);
        QpdgSelected brush(dc, GetStockObject(LTGRAY_BRUSH));
        gwdraw_circle(dc, cx, cy, r);
    }
    qpdg_level_label(s, dc, cx + r, cy - r, TA_LEFT | TA_BOTTOM, level, first);
}

// The pressure on the adjustment curve at an airflow, continued along the
// parabolas through its ends.
double curvePressure(const qpca_flowdatatype& flow, double qv)
{
    const int n = std::clamp<int>(flow.nadjcurve, 0, QPCA_MAX_CURVE_POINTS);
    std::vector<double> qs, ps;
    for (int i = 0; i < n; ++i) {
        qs.push_back(flow.adjcurve[i][0]);
        ps.push_back(flow.adjcurve[i][1]);
    }
    if (qs.empty() || !(qs.front() > 0))
        return 0;
    // Pressure goes with the square of airflow outside the curve: with a first point of 10 l/s and
    // 20 Pa, 5 l/s gives 20 * 0.5 * 0.5 = 5 Pa.
    if (qv <= qs.front())
        return ps.front() * (qv / qs.front()) * (qv / qs.front());
    if (qv >= qs.back())
        return ps.back() * (qv / qs.back()) * (qv / qs.back());
    // The airflow lies strictly between the ends here, so the curve has at least two points and i
    // + 1 is valid. A single point is dealt with by the two returns above.
    const size_t i = segment(qs, qv);
    return logLog(qs[i], qs[i + 1], qv, ps[i], ps[i + 1]);
}

// Level marks along the product's curve: types 10 and 11 by pressure on
// dp = k qv², type 12 by airflow along the adjustment curve.
void drawMarks(QpdgState& s, HDC dc, const std::vector<qpca_qvdplwpointtype>& pts)
{
    const bool byAirflow = s.flow.conntype == 12;
    double k = 0;
    if (!byAirflow) {
        // Without a set point of positive airflow and pressure there is no parabola to place marks
        // on.
        if (s.flow.nadjpoint < 1)
            return;
        const double q = s.flow.adjpoint[0], p = s.flow.adjpoint[1];
        if (!(q > 0) || !(p > 0))
            return;
        // A set point of 100 l/s and 50 Pa gives k = 0.005; a level reached at 200 Pa is then
        // marked at sqrt(200 / 0.005) = 200 l/s.
        k = p / (q * q);
    }
    // The abscissas must be the same quantity that level takes, as qpdg_find_level passes them
    // straight to it.
    std::vector<double> xs;
    for (const qpca_qvdplwpointtype& p : pts)
        xs.push_back(byAirflow ? p.qv : p.dp);
    const int n = static_cast<int>(pts.size());
    const auto level = [&](double x) { return qpdg_level(pts.data(), n, byAirflow, x); };
    bool first = true;
    for (double target : kMarkLevels) {
        const double x = qpdg_find_level(xs, level, target);
        // 0 means that the level is not reached, and its mark is left out. Otherwise the missing
        // coordinate comes from the parabola or from the adjustment curve.
        if (x > 0)
            drawMark(s, dc, byAirflow ? x : std::sqrt(x / k), byAirflow ? curvePressure(s.flow, x) : x, target, &first);
    }
}

// Iso-level lines: for each level the point of every group where it is
// reached, joined by a smooth red line labelled at its end.
void drawIsoLines(QpdgState& s, HDC dc, const std::vector<qpca_qvdplwpointtype>& pts)
{
    const std::vector<std::pair<int, int>> groups = qpdg_level_groups(s.flow);
    const bool damperGroups = s.flow.conntype != 30;
    if (groups.empty())
        return;
    // A damper position needs two points to give a slope, and one short group stops all the lines.
    // Airflow groups may hold a single point, whose airflow is used as it is.
    for (const auto& g : groups)
        if (damperGroups && g.second - g.first < 2)
            return;
    double low = 1e9, high = -1e9;
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        // Passing one point gives its own level without interpolation; the extremes then decide
        // which iso-levels are tried.
        const double l = qpdg_level(&pts[i], 1, false, pts[i].dp);
        low = std::min(low, l);
        high = std::max(high, l);
    }
    QpdgSelected pen(dc, s.tools.red);
    bool first = true;
    for (double target : qpdg_iso_levels(low, high)) {
        std::vector<float> line;
        for (const auto& g : groups) {
            std::vector<double> dps, qvs;
            for (int i = g.first; i < g.second; ++i) {
                dps.push_back(pts[i].dp);
                qvs.push_back(pts[i].qv);
            }
            const auto level = [&](double p) { return qpdg_level(&pts[g.first], g.second - g.first, false, p); };
            const double dp = qpdg_find_level(dps, level, target);
            // A group that does not reach the level adds no point, and the line joins the groups
            // that remain.
            if (!(dp > 0))
                continue;
            const size_t i = segment(dps, dp);
            // The airflow follows the pressure in log-log form within the group's own points;
            // segment also picks the end pair when dp was found beyond them.
            const double qv = dps.size() < 2 ? qvs[0] : logLog(dps[i], dps[i + 1], dp, qvs[i], qvs[i + 1]);
            const double x = qv * qpdg_xfactor(s);
            line.push_back(static_cast<float>(x));
            line.push_back(static_cast<float>(qpdg_drawn_pressure(s, x, dp) * qpdg_yfactor(s)));
        }
        const int n = static_cast<int>(line.size() / 2);
        // Fewer than two points make no curve. The level is then skipped with first unchanged, so
        // a later line still gets the label text.
        if (qpdg_curve_start(n, line.data(), true, true, s.resolution) != 0)
            continue;
        float px, py, x, y;
        // The first point only seeds the previous end; each further point draws one segment from
        // it.
        qpdg_curve_first(&px, &py);
        while (qpdg_curve_next(&x, &y)) {
            qpdg_scale_line(s.scale, dc, px, py, x, y);
            px = x;
            py = y;
        }
        qpdg_curve_end();
        // After the loop px and py hold the end of the curve. A line that ends outside the plot
        // stays without a label.
        if (insidePlot(s.scale, px, py))
            qpdg_level_label(s, dc, qpdg_scale_x(s.scale, px), qpdg_scale_y(s.scale, py), TA_LEFT | TA_BOTTOM,
                             target, &first);
    }
}

} // namespace

double qpdg_level(const qpca_qvdplwpointtype* points, int n, bool byAirflow, double x)
{
    const auto at = [&](int k) { return byAirflow ? points[k].qv : points[k].dp; };
    int i = 0;
    // Keeps i + 1 within the n points, so an x beyond either end is extrapolated from the nearest
    // pair.
    while (i + 2 < n && x >= at(i + 1))
        ++i;
    qpca_lwspectrumtype lw;
    for (int b = 0; b < QPCA_BANDS; ++b)
        lw.lw[b] = n > 1 ? qpca_loglin_interp(at(i), at(i + 1), static_cast<float>(x), points[i].lw[b],
                                              points[i + 1].lw[b])
                         : points[i].lw[b];
    return qpca_LpA(&lw);
}

double qpdg_find_level(const std::vector<double>& xs, const std::function<double(double)>& level, double target)
{
    if (xs.empty())
        return 0;
    double lo = 0, hi = 0;
    bool bracketed = false;
    for (size_t i = 0; i + 1 < xs.size() && !bracketed; ++i) {
        const double a = level(xs[i]) - target, b = level(xs[i + 1]) - target;
        // Taking equality on both sides accepts a point that hits the target exactly, and testing
        // both orders serves rising and falling levels. The first pair that fits wins.
        if ((a <= 0 && b >= 0) || (a >= 0 && b <= 0)) {
            lo = xs[i];
            hi = xs[i + 1];
            bracketed = true;
        }
    }
    if (!bracketed) {
        // Without a bracket the points lie all on one side of the target, so the last one tells
        // which way to search.
        if (level(xs.back()) < target) {
            hi = xs.back();
            do {
                lo = hi;
                hi *= 2;
                // The limit is tested before level is asked again, so the search ends even for a
                // level that does not change with x.
                if (hi > 20000)
                    return 0;
            } while (level(hi) < target);
        } else {
            lo = xs.front();
            do {
                hi = lo;
                lo /= 10;
                if (lo < 0.01)
                    return 0;
            } while (level(lo) > target);
        }
    }
    // Remembering the direction lets the halving below work for levels that fall with x as well as
    // for those that rise.
    const bool risingFromLo = level(lo) < target;
    for (int step = 0; step < 1000; ++step) {
        const double mid = (lo + hi) / 2;
        const double l = level(mid);
        // Closeness is judged in dB and not in x, so the step count depends on how steep the level
        // is.
        if (std::fabs(l - target) <= 0.1)
            return mid;
        if ((l < target) == risingFromLo)
            lo = mid;
        else
            hi = mid;
    }
    return 0;
}

std::vector<std::pair<int, int>> qpdg_level_groups(const qpca_flowdatatype& flow)
{
    std::vector<std::pair<int, int>> groups;
    const int type = flow.conntype;
    const bool byPosition = type == 20 || type == 22;
    if (!byPosition && type != 30)
        return groups;
    const std::vector<qpca_qvdplwpointtype> pts = points(flow);
    double key = 0;
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        const double qv = pts[i].qv;
        // The damper position shows as dp / qv²: 15 l/s at 27.5 Pa gives 0.122 and 25 l/s at 76.2
        // Pa also 0.122, while 20 l/s at 15 Pa gives 0.0375 and opens a new group.
        const double value = byPosition ? (qv > 0 ? pts[i].dp / (qv * qv) : 0) : qv;
        const bool fresh =
            groups.empty() || (byPosition ? std::fabs(value - key) > 0.1 * std::fabs(key) : std::fabs(value - key) > 0.1);
        // The key is that of the group's first point, so slow drift cannot stretch a group. Points
        // are compared in stored order, and a value that comes back later opens another group.
        if (fresh) {
            if (static_cast<int>(groups.size()) == kMaxGroups)
                break;
            // The range starts empty and is extended over point i just below, as for a point that
            // joins an existing group.
            groups.emplace_back(i, i);
            key = value;
        }
        groups.back().second = i + 1;
    }
    return groups;
}

std::vector<double> qpdg_iso_levels(double low, double high)
{
    std::vector<double> levels;
    if (!(high >= low))
        return levels;
    // Levels from 27 to 44 give 25 to 45 in steps of 5; levels from 26 to 58 span 32 and give 25,
    // 35, 45 and 55.
    const double from = std::max(25.0, std::floor(low / 5) * 5);
    const double to = std::min(60.0, std::ceil(high / 5) * 5);
    const double step = high - low > 20 ? 10 : 5;
    for (double l = from; l <= to + 1e-9 && static_cast<int>(levels.size()) < kMaxLevels; l += step)
        levels.push_back(l);
    return levels;
}

void qpdg_draw_sound(QpdgState& s, HDC dc)
{
    const std::vector<qpca_qvdplwpointtype> pts = points(s.flow);
    if (!hasLevels(pts))
        return;
    switch (s.flow.conntype) {
    case 10:
    case 11:
    case 12:
        drawMarks(s, dc, pts);
        break;
    case 20:
    case 22:
    case 30:
        drawIsoLines(s, dc, pts);
        break;
    default:
        break;
    }
}
