/*
 * Draws the curves of an airflow against pressure diagram from the product data in dpdata and the
 * settings in dgr_state. dgr_draw_dp_diagram draws the header, then picks the curve routines by
 * measurement and curve type. Power laws become straight segments for dgr_clip_line; sound levels
 * go through dgr_curve_table and a search for the pressure at a given LpA, and end as circles or
 * smoothed lines. The product must be loaded and dgr_state.axes set up before the call, and pens
 * and fonts are selected by name shortly before use.
 */
#include "dgr_dpdiagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/qpdg_curve.h"
#include "dgr_axes.h"
#include "dgr_header.h"
#include "dgr_state.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "gwdraw.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "plg_dpdata.h"

namespace dgr_dpdiagram_detail {

// Decides which damper positions and k labels get the main pen and a printed number. The tolerance
// lies above the whole number: 45.0005 passes, 45.5 does not.
bool whole(float v)
{
    return v - std::floor(v) <= 0.001f;
}

void textAt(HDC dc, int x, int y, const char* s, UINT align)
{
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, s, static_cast<int>(std::strlen(s)));
}

// Extends the single reference point over the width of the axes with p * (x / q)^n: q 100, p 20
// and n 2 give 80 at airflow 200. Two end points are enough because a power law is straight on
// logarithmic axes.
void referenceCurve(HDC dc, const dgr_axestype& a)
{
    const float q = dpdata.ref[0], p = dpdata.ref[1];
    if (!(q > 0.1f))
        return;
    auto pressure = [&](float x) { return dgr_shown_pressure(x, p * std::pow(x, dpdata.n) / std::pow(q, dpdata.n)); };
    qapen_select(dc, "DPDG_A");
    dgr_clip_line(&a, dc, a.xmin, pressure(a.xmin), a.xmax, pressure(a.xmax));
}

// A line of constant coefficient from the bottom to the top of the axes,
// and where its label goes: above the frame at the top airflow, or right of
// the frame where the line leaves it.
struct LabelledLine {
    float bottomAirflow, topAirflow, rightPressure;
};

void labelLine(HDC dc, const dgr_axestype& a, const LabelledLine& l, const char* s, int gap)
{
    if (l.bottomAirflow > a.xmax)
        return;
    qafont_select(dc, "DPDG_A");
    // A line that reaches the top just short of the right corner is labelled at the right side
    // instead: with xmax 400 the switch is at 392.
    if (l.topAirflow < 0.98f * a.xmax)
        textAt(dc, dgr_x_to_page(&a, l.topAirflow), a.top - gap, s, TA_CENTER | TA_BOTTOM);
    else
        textAt(dc, a.right + gap, dgr_y_to_page(&a, l.rightPressure) - qafont_Hmm10("DPDG_A") / 2, s,
               TA_LEFT | TA_TOP);
}

void damperCurves(HDC dc, const dgr_axestype& a)
{
    const int count = dpdata.nrows;
    std::vector<int> rows;
    if (dgr_state.adjustmentcurves && count > 0)
        rows = {0, count / 2, count - 1};
    else
        for (int i = 0; i < count; ++i)
            rows.push_back(i);
    // Few rows repeat an index: one row gives 0, 0, 0 and two give 0, 1, 1. Equal indices are
    // neighbours, as unique needs.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const float n = dpdata.n;
    for (int i : rows) {
        const float position = dpdata.rows[i][0], q = dpdata.rows[i][1], p = dpdata.rows[i][2];
        if (!(q > 1e-6f))
            continue;
        // The row's point fixes k in p = k * q^n, and q = (p / k)^(1 / n) gives the crossings.
        // With q 100, p 20 and n 2, k is 0.002: pressures 5 and 500 are crossed at airflows 50 and
        // 500, and at xmax 400 the pressure is 320, so the label goes right of the frame.
        const float k = dgr_shown_pressure(q, p) / std::pow(q, n);
        if (!(k > 0))
            continue;
        const LabelledLine l{std::pow(a.ymin / k, 1 / n), std::pow(a.ymax / k, 1 / n), k * std::pow(a.xmax, n)};
        qapen_select(dc, whole(position) ? "DPDG_A" : "DPDG_A2");
        dgr_clip_line(&a, dc, l.bottomAirflow, a.ymin, l.topAirflow, a.ymax);
        if (!whole(position))
            continue;
        char s[32];
        std::snprintf(s, sizeof s, "%0.0f", position);
        labelLine(dc, a, l, s, 5);
    }
}

// Draws q = k * sqrt(p). With k 10 and pressures from 4 to 100 the line runs from airflow 20 to
// 100; at xmax 80 its pressure is (80 / 10)^2 = 64.
void kLine(HDC dc, const dgr_axestype& a, float k, const char* pen, const char* label)
{
    const bool range = a.ymin > 0 && a.ymax > 0;
    const LabelledLine l{range ? k * std::sqrt(a.ymin) : 1, range ? k * std::sqrt(a.ymax) : 1,
                         (a.xmax / k) * (a.xmax / k)};
    qapen_select(dc, pen);
    dgr_clip_line(&a, dc, l.bottomAirflow, a.ymin, l.topAirflow, a.ymax);
    if (label != nullptr)
        labelLine(dc, a, l, label, 10);
}

void kLines(HDC dc, const dgr_axestype& a)
{
    if (dgr_state.kpoints > 0) {
        for (int i = 0; i < dgr_state.kpoints && i < 20; ++i) {
            const float label = dgr_state.ktable[i][0], k = dgr_state.ktable[i][1];
            if (!(k > 0))
                continue;
            char s[32];
            std::snprintf(s, sizeof s, "%0.*f", 0, label);
            kLine(dc, a, k, whole(label) ? "DPDG_A" : "DPDG_A2", whole(label) ? s : nullptr);
        }
    } else if (dgr_state.kfactor > 0.1f) {
        kLine(dc, a, dgr_state.kfactor, "DPDG_A", nullptr);
    }
}

// The level loops add lpastep until they pass lpamax, so a step of zero or less, or an infinite
// maximum, would keep them running.
bool lpaStepUsable()
{
    return dgr_state.lpastep > 0 && std::isfinite(dgr_state.lpamax);
}

// For the reference curve types the table holds unconverted pressures, all in curve 0. The
// pressure found for a level is therefore first turned into an airflow on the reference curve, and
// dgr_shown_pressure is applied last, just for the place of the mark.
void lpaMarks(HDC dc, const dgr_axestype& a)
{
    dgr_curvepoint table[DGR_MAX_TABLE];
    int curves = 0;
    const int count = dgr_curve_table(table, &curves);
    if (count < 0 || !lpaStepUsable())
        return;
    const float n = dpdata.n, kref = dpdata.ref[1] / std::pow(dpdata.ref[0], n);
    if (!(kref > 0))
        return;
    HGDIOBJ brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    for (float l = dgr_state.lpamin; l < dgr_state.lpamax + 0.1f; l += dgr_state.lpastep) {
        // Repeated addition can land just below a whole level; adding 0.1 first makes 34.99 come
        // out as 35 instead of 34.
        const float target = std::floor(l + 0.1f);
        const float p = dgr_dp_at_lpa(static_cast<int16_t>(count), table, target, 0);
        if (p < 1e-4f)
            continue;
        const float q = std::pow(p / kref, 1 / n);
        dgr_lpa_mark(dc, &a, q, dgr_shown_pressure(q, p), target, 10);
    }
    SelectObject(dc, brush);
}

// One LpA line through its points, smoothed on logarithmic axes, clipped and
// drawn; the end points for its label. False when the smoother cannot start
// (told to the user).
struct SmoothLine {
    // Last smoothed point on the page, with its data values below; taken before clipping, which
    // rewrites the point array.
    POINT lastSmoothed{0, 0};
    float lastX = 0, lastY = 0;
    POINT lastInside{0, 0};
    bool anyInside = false;
    POINT clippedEnd{0, 0};
    int clippedCount = 0;
};

bool drawSmooth(HDC dc, const dgr_axestype& a, const std::vector<float>& xy, SmoothLine* out)
{
    if (qpdg_curve_start(static_cast<int>(xy.size() / 2), xy.data(), true, true, 2) != 0) {
        qlg_qamsg_info(dgr_state.parent, 26122, "Error creating curve-logic !");
        return false;
    }
    POINT points[DGR_SMOOTH_POINTS];
    int count = 0;
    float x, y;
    for (int more = qpdg_curve_first(&x, &y); more && count < DGR_SMOOTH_POINTS; more = qpdg_curve_next(&x, &y)) {
        points[count] = POINT{dgr_x_to_page(&a, x), dgr_y_to_page(&a, y)};
        out->lastSmoothed = points[count];
        out->lastX = x;
        out->lastY = y;
        if (x >= a.xmin && x <= a.xmax && y >= a.ymin && y <= a.ymax) {
            out->lastInside = points[count];
            out->anyInside = true;
        }
        ++count;
    }
    qpdg_curve_end();
    RECT frame;
    dgr_axes_get_frame(&a, &frame);
    // With fewer than two points left nothing is drawn and clippedEnd stays zero, so clippedCount
    // has to be checked before using it.
    out->clippedCount = dgr_clip_polyline(points, count, &frame);
    if (out->clippedCount >= 2) {
        qapen_select(dc, "DPDG_B");
        Polyline(dc, points, out->clippedCount);
        out->clippedEnd = points[out->clippedCount - 1];
    }
    return true;
}

bool insideFrame(const dgr_axestype& a, POINT p)
{
    return p.x >= a.left && p.x <= a.right && p.y >= a.top && p.y <= a.bottom;
}

// Draws one line per sound level through the points where successive curves reach it, using at
// most DGR_LINE_POINTS curves. With groups the table's coefficient is the airflow itself; without,
// the airflow is (p / coefficient)^(1 / n), so p 80, coefficient 0.002 and n 2 give 200.
void lpaLines(HDC dc, const dgr_axestype& a, bool groups)
{
    dgr_curvepoint table[DGR_MAX_TABLE];
    int curves = 0;
    const int count = dgr_curve_table(table, &curves);
    if (count < 0 || !lpaStepUsable())
        return;
    if (!groups) {
        // A single-point curve that another follows leaves the lines out.
        for (int c = 0; c + 1 < curves; ++c)
            if (std::count_if(table, table + count, [c](const dgr_curvepoint& t) { return t.curve == c; }) == 1)
                return;
    }
    const int used = std::min(curves, static_cast<int>(DGR_LINE_POINTS));
    const float n = dpdata.n;
    for (float l = dgr_state.lpamin; l < dgr_state.lpamax + 0.1f; l += dgr_state.lpastep) {
        std::vector<float> xy;
        bool complete = true;
        for (int c = 0; c < used && complete; ++c) {
            const dgr_curvepoint* first =
                std::find_if(table, table + count, [c](const dgr_curvepoint& t) { return t.curve == c; });
            const float p = dgr_dp_at_lpa(static_cast<int16_t>(count), table, l, static_cast<int16_t>(c));
            // A level that one of the curves cannot reach is left out entirely rather than joined
            // across the gap.
            if (p < (groups ? 1e-4f : 1e-7f) || first == table + count) {
                complete = false;
                break;
            }
            const float q = groups ? first->coefficient : std::pow(p / first->coefficient, 1 / n);
            xy.push_back(q);
            xy.push_back(p);
        }
        if (!complete)
            continue;
        SmoothLine line;
        // The failure has already been reported; going on could repeat the message for further
        // levels.
        if (!drawSmooth(dc, a, xy, &line))
            return;
        char label[16];
        std::snprintf(label, sizeof label, "%0.0f", l);
        qafont_select(dc, "DPDG_B");
        const float lastQ = xy[xy.size() - 2], lastP = xy.back();
        // Groups label the last table point when its pressure is on the axis, otherwise a place 35
        // units above the last smoothed point inside the ranges.
        if (groups) {
            if (lastP >= a.ymin && lastP <= a.ymax)
                textAt(dc, dgr_x_to_page(&a, lastQ) + 5, dgr_y_to_page(&a, lastP), label, TA_LEFT | TA_TOP);
            else if (line.anyInside)
                textAt(dc, line.lastInside.x + 3, line.lastInside.y - 35, label, TA_LEFT | TA_TOP);
        } else if (line.lastX < a.xmax && line.lastY >= a.ymin && line.lastY <= a.ymax) {
            textAt(dc, line.lastSmoothed.x + 3, line.lastSmoothed.y, label, TA_LEFT | TA_TOP);
        } else if (line.clippedCount >= 2 && insideFrame(a, line.clippedEnd)) {
            textAt(dc, line.clippedEnd.x + 3, line.clippedEnd.y, label, TA_LEFT | TA_TOP);
        }
    }
}

} // namespace dgr_dpdiagram_detail

void dgr_lpa_mark(HDC dc, const dgr_axestype* axes, float airflow, float pressure, float lpa, int offset)
{
    const dgr_axestype& a = *axes;
    if (airflow < a.xmin || airflow > a.xmax || pressure < a.ymin || pressure > a.ymax)
        return;
    const int x = dgr_x_to_page(&a, airflow), y = dgr_y_to_page(&a, pressure);
    qapen_select(dc, "DPDG_B2");
    gwdraw_circle(dc, x, y, 10);
    char label[16];
    std::snprintf(label, sizeof label, "%0.0f", lpa);
    qafont_select(dc, "DPDG_B");
    dgr_dpdiagram_detail::textAt(dc, x + offset, y + offset, label, TA_LEFT | TA_TOP);
}

// Adds 0.6 * v^2 for pressure kind 1 and subtracts it for the other nonzero kinds. Airflow 200
// through area 0.05 gives v = 4 and a term of 9.6, so pressure 20 is shown as 29.6 or 10.4. On a
// velocity axis the airflow argument already is v.
float dgr_shown_pressure(float airflow, float pressure)
{
    if (dgr_state.pressurekind == 0 || !dgr_state.conversion)
        return pressure;
    const float c = dgr_state.pressurekind == 1 ? 0.6f : -0.6f;
    if (dgr_state.velocityaxis)
        return c * airflow * airflow + pressure;
    if (dgr_state.outletarea < 1e-8f)
        return pressure;
    const float v = airflow / 1000 / dgr_state.outletarea;
    return c * v * v + pressure;
}

// Splits the points into curves by comparing neighbours, so their order matters. Points beyond
// DGR_MAX_TABLE are ignored, and after -1 the table is not completely filled.
int dgr_curve_table(dgr_curvepoint table[DGR_MAX_TABLE], int* curves)
{
    const int count = std::min<int>(dpdata.npoints, DGR_MAX_TABLE);
    const float n = dpdata.n;
    *curves = 0;
    for (int i = 0; i < count; ++i) {
        const qpca_qvdplwpointtype& pt = dpdata.points[i];
        if (pt.qv < 1e-6f || pt.dp < 1e-6f) {
            if (pt.qv < 1e-6f)
                qlg_qamsg_info(dgr_state.parent, 26120, "Erroneus qv value\r\nin qvdplwpoint !");
            else
                qlg_qamsg_info(dgr_state.parent, 26121, "Erroneus dp value\r\nin qvdplwpoint !");
            return -1;
        }
        dgr_curvepoint& t = table[i];
        std::memcpy(t.lw, pt.lw, sizeof t.lw);
        const float shown = dgr_shown_pressure(pt.qv, pt.dp);
        switch (dgr_state.curvetype) {
        case DPDATA_DAMPER:
        case DPDATA_DAMPER_SIZED:
            // A fall in pressure starts the next curve: 10, 20, 40, 12, 25 give curves 0, 0, 0, 1,
            // 1. At DGR_MAX_CURVES the number stops growing and later points join the last curve.
            if (i == 0 || (pt.dp < dpdata.points[i - 1].dp && *curves < DGR_MAX_CURVES))
                ++*curves;
            t.curve = static_cast<int16_t>(*curves - 1);
            t.coefficient = shown / std::pow(pt.qv, n);
            t.dp = shown;
            break;
        case DPDATA_RANGE:
            // The airflow is compared with the first one of its group, not with its neighbour, so
            // slow drift cannot stretch a group: after 100 and 100.05, the value 100.12 starts a
            // new one.
            if (i == 0 || (std::fabs(pt.qv - table[i - 1].coefficient) > 0.1f && *curves < DGR_MAX_CURVES))
                ++*curves;
            t.curve = static_cast<int16_t>(*curves - 1);
            t.coefficient = i == 0 || t.curve != table[i - 1].curve ? pt.qv : table[i - 1].coefficient;
            t.dp = shown;
            break;
        default:
            *curves = 1;
            t.curve = 0;
            // Left unconverted because lpaMarks applies dgr_shown_pressure itself once it has the
            // airflow.
            t.coefficient = pt.dp / std::pow(pt.qv, n);
            t.dp = pt.dp;
            break;
        }
    }
    return count;
}

// Other kinds and families add no words. With the fallback texts, QUN and kind 1 give "qv(dpm) E
// Head of duct".
void dgr_dpm_title(int16_t kind, int16_t size2, char* out, int size)
{
    char title[160];
    qlg_copy_def(title, 20052, sizeof title, "qv(dpm)");
    std::string s = std::string(title) + " ";
    const std::string_view family(dgr_state.family);
    auto text = [](int32_t number, const char* fallback) {
        char buffer[120];
        qlg_copy_def(buffer, number, sizeof buffer, fallback);
        return std::string(buffer);
    };
    if (family == "QUN" || family == "MEZ") {
        if (family == "QUN")
            s += "E ";
        if (kind == 1)
            s += text(20054, "Head of duct");
        else if (kind == 2)
            s += text(20056, "Bend or T-branch");
    } else if (family == "QEW" && size2 != 0) {
        if (kind == 1)
            s += text(20058, "Wall installation");
        else if (kind == 2)
            s += text(20060, "Exhaust installation");
        else if (kind == 3)
            s += text(20062, "Supply installation");
    } else if (family == "JIZ") {
        s += "E ";
    }
    std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
}

void dgr_draw_dp_diagram(HDC dc)
{
    dgr_header(dc);
    const dgr_axestype& a = dgr_state.axes;
    // A measurement diagram shows the k lines alone; the curve type is not looked at.
    if (dgr_state.measurement != 0) {
        dgr_dpdiagram_detail::kLines(dc, a);
        return;
    }
    switch (dgr_state.curvetype) {
    case DPDATA_REFERENCE:
    case DPDATA_REFERENCE_SIZED:
        if (dpdata.ref[0] > 0)
            dgr_dpdiagram_detail::referenceCurve(dc, a);
        if (dpdata.npoints > 0)
            dgr_dpdiagram_detail::lpaMarks(dc, a);
        break;
    case DPDATA_DAMPER:
    case DPDATA_DAMPER_SIZED:
        if (dpdata.nrows > 0)
            dgr_dpdiagram_detail::damperCurves(dc, a);
        dgr_dpdiagram_detail::lpaLines(dc, a, false);
        break;
    case DPDATA_RANGE:
        if (dpdata.npoints > 0)
            dgr_dpdiagram_detail::lpaLines(dc, a, true);
        break;
    default:
        break;
    }
}
