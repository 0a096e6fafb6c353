/*
 * Draws the header, the frame and the extra scales of the pressure-drop diagram from the shared
 * dgr_state and dpdata. dgr_header runs the whole sequence: the stamp, then the title box and the
 * rows under it, whose places all come from dgr_header_geometry, and last dgr_frame. dgr_frame
 * puts the shared axes into the user's units while the grids, the extra scales and the operating
 * mark are drawn, then restores the SI range. The helpers that place a converted value on the axes
 * therefore work only inside that span.
 */
#include "dgr_header.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dgr_axes.h"
#include "dgr_dpdiagram.h"
#include "dgr_grid.h"
#include "dgr_state.h"
#include "dgr_styles.h"
#include "fonts/qa_label.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "gwdraw.h"
#include "language/qlg_texts.h"
#include "memo/qat_memo.h"
#include "plg_dpdata.h"
#include "units/qa_units.h"
#include "plg_nozzle.h"

namespace dgr_header_detail {

const int kUnitPressure = 10, kUnitAirflow = 12, kUnitVelocity = 19, kUnitFrequency = 25, kUnitLpa = 32;
const int kUnitSystemUs = 4;
// One name for each spectrum band. octaveTable walks QPCA_BANDS entries but draws a table of eight
// fixed columns, so the band count, these names and that table must change together.
const char* const kBands[QPCA_BANDS] = {"63", "125", "250", "500", "1k", "2k", "4k", "8k"};

// Besides the conversions, the US system changes the decimals of pressure and velocity, the steps
// of the velocity scale and whether lpaLabel draws at all.
bool us()
{
    return unit_get_system() == kUnitSystemUs;
}

std::string unitLabel(int property)
{
    char label[64] = "";
    unit_get_label(property, label);
    return label;
}

// Texts with mark-up go through the label drawing; plain ones are drawn
// whole.
void label(HDC dc, int x, int y, const char* text, UINT align, const char* font = "DPDG_TBT")
{
    if (std::strchr(text, '@') != nullptr) {
        qa_drawlabelw_placed(dc, x, y, text, font, "DPDG_TIX", align);
        return;
    }
    qafont_select(dc, font);
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// The estimated width of a text as label() draws it.
int labelWidth(const char* text, const char* font = "DPDG_TBT")
{
    if (std::strchr(text, '@') != nullptr)
        return qa_label_width(text, font, "DPDG_TIX");
    return qafont_cxpix_arial(text, qafont_Hmm10(font));
}

// Draws in whatever font is selected at the time, unlike label(), which is given its font by name;
// select the font before calling.
void text(HDC dc, int x, int y, const char* s, UINT align)
{
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, s, static_cast<int>(std::strlen(s)));
}

// Coordinates are narrowed to 16 bits for the drawing call, so they must lie within -32768 to
// 32767.
void line(HDC dc, int x1, int y1, int x2, int y2, const char* pen)
{
    qa_drawline(dc, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                static_cast<int16_t>(y2), pen);
}

void table(HDC dc, int x, int y, int w, int v, int rows, int columns, const char* inner, const char* frame)
{
    qa_drawtable(dc, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                 static_cast<int16_t>(v), static_cast<int16_t>(rows), static_cast<int16_t>(columns), inner, frame);
}

// Decides for the whole header whether ratings are shown. At or below the threshold, ratingRow
// prints LpA as less than the threshold and leaves Lw and NR/NC without values, and octaveTable
// leaves its cells empty.
bool aboveThreshold()
{
    return dgr_state.lpa > dgr_state.lpathreshold;
}

void valueRow(HDC dc, const dgr_headergeometry& g)
{
    const int w = 8 * g.g, y = 2 * g.k + 30;
    table(dc, g.m, 2 * g.k + 25, w / 3, g.k, 1, 3, "DPDG_TB1", "DPDG_TB2");
    char s[160];
    if (dgr_state.velocityaxis)
        std::snprintf(s, sizeof s, "%s=%0.*f %s", "v", us() ? 0 : 1, unit_trans(kUnitVelocity, dgr_state.airflow, 0),
                      unitLabel(kUnitVelocity).c_str());
    else
        std::snprintf(s, sizeof s, "%s=%0.0f %s", "qv", unit_trans(kUnitAirflow, dgr_state.airflow, 0),
                      unitLabel(kUnitAirflow).c_str());
    label(dc, g.m + 10 + (dgr_state.fromrecord ? 0 : 40), y, s, TA_LEFT | TA_TOP);

    const float shown = dgr_shown_pressure(dgr_state.airflow, dgr_state.pressure);
    std::snprintf(s, sizeof s, "%s=%0.*f %s", dgr_state.pressurekind != 0 ? "@dp@btot@@" : "@dp@bst@@", us() ? 2 : 0,
                  unit_trans(kUnitPressure, shown, 0), unitLabel(kUnitPressure).c_str());
    if (dgr_state.fromrecord) {
        label(dc, static_cast<int>(g.m + w * 0.2 + 60), y, s, TA_LEFT | TA_TOP);
        char tab[80];
        // Inverts q = k * sqrt(p): an airflow of 50 with a k factor of 10 gives a ratio of 5 and a
        // pressure of 25. Without a k factor the ratio stays 0, which avoids the division.
        const float ratio = dgr_state.kfactor > 0 ? dgr_state.airflow / dgr_state.kfactor : 0;
        std::snprintf(tab, sizeof tab, "%s=%0.0f %s", "@dp@bTAB@@", ratio * ratio, unitLabel(kUnitPressure).c_str());
        label(dc, static_cast<int>(g.m - 40 + 0.6 * w), y, tab, TA_LEFT | TA_TOP);
    } else {
        // Right-aligned at three quarters of the row when no position is
        // shown, else centred left of the middle; either way kept inside the
        // middle cell, whose lines those points would have the label cross.
        const int width = labelWidth(s);
        const bool noPosition =
            (dgr_state.damper == -999 || dgr_state.curvetype == DPDATA_RANGE) && !dgr_state.boostpictures;
        // With m = 80, w = 840 and a label 200 wide, the first case starts at 510 and is pulled
        // back to 430, the second starts at 360 and is pushed to 370. The left limit is applied
        // last, so a label wider than the cell keeps its start inside and runs out on the right.
        int left = noPosition ? static_cast<int>(g.m + 0.75 * w) - width : (g.m + w) / 2 - width / 2;
        left = std::min(left, g.m + 2 * w / 3 - 10 - width);
        left = std::max(left, g.m + w / 3 + 10);
        label(dc, left, y, s, TA_LEFT | TA_TOP);
    }

    const int right = g.m + w - (dgr_state.fromrecord ? 10 : 50);
    // The boost adjustment takes precedence over the damper position. A damper of -999 means that
    // there is no position, and then the right cell stays empty, as it does for a range curve.
    if (dgr_state.boostpictures) {
        std::snprintf(s, sizeof s, "%s=%0.0f %s", "a", dgr_state.boostadjustment, "");
        label(dc, right, y, s, TA_RIGHT | TA_TOP);
    } else if (dgr_state.damper > -998 && dgr_state.curvetype != DPDATA_RANGE) {
        std::snprintf(s, sizeof s, dgr_state.adjustmentcurves ? "%s=%0.0f %s" : "%s=%0.1f %s", "a", dgr_state.damper,
                      "");
        label(dc, right, y, s, TA_RIGHT | TA_TOP);
    }
}

void ratingRow(HDC dc, const dgr_headergeometry& g)
{
    const int w = 8 * g.g, y = 3 * g.k + 30;
    const std::string lpa = dgr_state.noroomattenuation ? "L@bw@@A" : unitLabel(kUnitLpa);
    char s[160];
    if (aboveThreshold())
        std::snprintf(s, sizeof s, "%s=%0.0f %s", lpa.c_str(), dgr_state.lpa, "dB(A)");
    else
        std::snprintf(s, sizeof s, "%s<%0.0f %s", lpa.c_str(), dgr_state.lpathreshold, "dB(A)");
    label(dc, g.m + 50, y, s, TA_LEFT | TA_TOP);
    const int lpaEnd = g.m + 50 + labelWidth(s);
    if (aboveThreshold())
        std::snprintf(s, sizeof s, "%s=%0.0f %s", "L@bw@@", dgr_state.lwa, "dB(A)");
    else
        std::snprintf(s, sizeof s, "%s=", "L@bw@@");
    // A long LpA label (the narrow header beside a throw table) would run
    // into the Lw label: that then starts a half font height after it.
    const int lwWidth = labelWidth(s);
    // With a font height of 24, an LpA label that ends at 430 keeps the Lw label from starting
    // before 442, even if centring would put it further left.
    const int lwLeft = std::max((g.m + w) / 2 - lwWidth / 2, lpaEnd + qafont_Hmm10("DPDG_TBT") / 2);
    label(dc, lwLeft, y, s, TA_LEFT | TA_TOP);
    if (aboveThreshold())
        std::snprintf(s, sizeof s, "%s=%0.0f/%0.0f %s", "NR/NC", dgr_state.nr, dgr_state.nc, "");
    else
        std::snprintf(s, sizeof s, "%s= %s", "NR/NC", "");
    label(dc, g.m + w - 50, y, s, TA_RIGHT | TA_TOP);
}

void octaveTable(HDC dc, const dgr_headergeometry& g)
{
    char s[80];
    std::snprintf(s, sizeof s, "%s %s", "L@bw@@", "dB");
    label(dc, g.m + 4 * g.g - 40, 4 * g.k + 30, s, TA_LEFT | TA_TOP);
    table(dc, g.m, 5 * g.k + 25, g.g, g.k, 2, 8, "DPDG_TB1", "DPDG_TB2");
    // The empty table is drawn before this test, so the header keeps its shape when there are no
    // levels to show.
    if (!aboveThreshold())
        return;
    const std::string hz = unitLabel(kUnitFrequency);
    qafont_select(dc, "DPDG_TBT");
    for (int b = 0; b < QPCA_BANDS; ++b) {
        // The centre of the band's cell: with m = 80 and g = 105 the first column is centred at
        // 132 and the eighth at 867.
        const int x = g.m + g.g / 2 + b * g.g;
        std::snprintf(s, sizeof s, "%s %s", kBands[b], hz.c_str());
        text(dc, x, 5 * g.k + 30, s, TA_CENTER | TA_TOP);
        std::snprintf(s, sizeof s, "%0.0f", dgr_state.spectrum[b]);
        text(dc, x, 6 * g.k + 30, s, TA_CENTER | TA_TOP);
    }
}

// Expects axes in the user's units, because airflow and pressure are converted before they are
// compared with the range. A point outside the range gets no mark at all rather than one moved to
// the edge.
void operatingMark(HDC dc, const dgr_axestype& a)
{
    if (dgr_state.measurement != 0 || dgr_state.throwentry || dpdata.npoints <= 0)
        return;
    const float q = unit_trans(dgr_state.velocityaxis ? kUnitVelocity : kUnitAirflow, dgr_state.airflow, 0);
    const float p = unit_trans(kUnitPressure, dgr_shown_pressure(dgr_state.airflow, dgr_state.pressure), 0);
    if (q < a.xmin || q > a.xmax || p < a.ymin || p > a.ymax)
        return;
    const int x = dgr_x_to_page(&a, q), y = dgr_y_to_page(&a, p);
    line(dc, a.left - 20, y, x, y, "DPDG_OP");
    line(dc, x, a.bottom + 20, x, y, "DPDG_OP");
    // The circle follows the two lines so that it lies over the point where they meet. The
    // previous brush is put back because the device context belongs to the caller.
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    gwdraw_circle(dc, x, y, 10);
    SelectObject(dc, old);
}

// Marks the nominal airflow with a vertical line and either the product note or "Nom" under it. A
// nominal below 0.1 counts as not given, and half a unit of tolerance keeps a value at the very
// edge of the axis.
void nominalLine(HDC dc, const dgr_axestype& a, int y, int h)
{
    const float nominal = dgr_state.flowdata.extra.value0;
    if (nominal < 0.1f)
        return;
    const float q = unit_trans(kUnitAirflow, nominal, 0);
    if (q < a.xmin - 0.5f || q > a.xmax + 0.5f)
        return;
    const int x = dgr_x_to_page(&a, q);
    const bool note = dgr_state.productnote[0] != L'\0';
    const float row = dgr_state.flowdata.extra.value2;
    // The note starts row font heights below y, and the line stops half a height before it: with h
    // = 20 and row = 3 the line ends at y + 50 and the text begins at y + 60.
    line(dc, x, a.top, x, note ? static_cast<int>(y + (row - 0.5f) * h) : a.bottom + 10, "DPDG_P3");
    qafont_select(dc, "DPDG_X");
    if (!note) {
        text(dc, x, y + h, "Nom", TA_CENTER | TA_TOP);
        return;
    }
    qat_memoinfo memo;
    qat_memoinfo_init_wc(&memo, dgr_state.productnote, 0, 80);
    wchar_t part[DGR_PARAMS_SIZE];
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    for (int r = 0; qat_getnextmemorow_wc(&memo, part, DGR_PARAMS_SIZE) != 0; ++r)
        TextOutW(dc, x, static_cast<int>(y + (row + r) * h), part, static_cast<int>(std::wcslen(part)));
}

void minMax(HDC dc, const dgr_axestype& a, int y, int h)
{
    // Rounds outwards in SI, then inwards to whole numbers in the user's unit. The 0.01 absorbs
    // float noise: 10.4 dm3/s becomes 10, which is 36 m3/h, and a result of 36.00001 still gives
    // 36 and not 37.
    const float low = std::ceil(unit_trans(kUnitAirflow, std::floor(dgr_state.beamqvmin), 0) - 0.01f);
    const float high = std::floor(unit_trans(kUnitAirflow, std::ceil(dgr_state.beamqvmax), 0) + 0.01f);
    qafont_select(dc, "DPDG_X");
    const struct {
        float value;
        bool shown;
        const char* name;
    } marks[] = {{low, low >= a.xmin - 0.5f, "Min"}, {high, high <= a.xmax + 0.5f, "Max"}};
    for (const auto& m : marks) {
        if (!m.shown)
            continue;
        const int x = dgr_x_to_page(&a, m.value);
        line(dc, x, a.top, x, a.bottom + 10, "DPDG_P3");
        qafont_select(dc, "DPDG_X");
        text(dc, x, y + h, m.name, TA_CENTER | TA_TOP);
    }
}

// Picks the ticks that carry a number. The comparison needs its tolerance because v is computed
// from steps: six times 0.05 is not exactly 0.3 in a double.
bool velocityLabelled(double v, bool inUs, bool withHalf)
{
    const double si[] = {0.1, 0.2, 0.3, 0.5, 1, 2, 3, 5, 10, 20, 30};
    const double fpm[] = {10, 20, 30, 50, 100, 200, 300, 500, 1000, 2000, 5000, 10000};
    if (inUs)
        return std::any_of(std::begin(fpm), std::end(fpm), [v](double f) { return std::fabs(f - v) < 1e-6; });
    if (withHalf && std::fabs(v - 1.5) < 1e-6)
        return true;
    return std::any_of(std::begin(si), std::end(si), [v](double f) { return std::fabs(f - v) < 1e-6; });
}

bool velocityLong(double v)
{
    const double unit = v < 1 - 1e-9 ? 0.1 : (v <= 10 + 1e-9 ? 1 : 10);
    const double r = v / unit;
    return std::fabs(r - std::round(r)) < 1e-6;
}

// Draws outlet velocities along the airflow axis by turning each velocity into the airflow through
// the outlet area. The scale's line lies 10 above c; ticks start 10 above that line, and only long
// ones continue below it to c, where the labels begin.
void velocityScale(HDC dc, const dgr_axestype& a, int y, int h)
{
    const int c = y + 4 * h;
    line(dc, a.left, c - 10, a.right, c - 10, "DPDG_P2");
    const float area = dgr_state.outletarea;
    const bool inUs = us();
    // The quotient is the velocity at the right end of the diagram: 200 dm3/s through 0.02 m2 is
    // 10 m/s, which still leaves 1.5 labelled. The area test comes first to avoid dividing by
    // zero.
    const bool withHalf = area > 0 && dgr_state.qvmax / (area * 1000) <= 10;
    // Steps up to each limit, in m/s or fpm; each band counts whole steps
    // from the last limit.
    const double steps[3][2] = {{0.05, 1}, {0.5, 10}, {5, 30}};
    const double stepsUs[3][2] = {{10, 100}, {100, 1000}, {1000, 10000}};
    double from = 0;
    for (int band = 0; band < 3; ++band) {
        const double step = inUs ? stepsUs[band][0] : steps[band][0];
        const double limit = inUs ? stepsUs[band][1] : steps[band][1];
        // In SI this gives 20 steps to 1, 18 to 10 and 4 to 30. Rounding matters because a
        // quotient just under a whole number would otherwise lose the band's last tick. Starting
        // at i = 1 keeps the shared limit from being drawn twice.
        const int count = static_cast<int>(std::lround((limit - from) / step));
        for (int i = 1; i <= count; ++i) {
            const double v = from + i * step;
            const double ms = inUs ? v * 0.00508 : v;
            // Velocity in m/s times area in m2 times 1000 is dm3/s: 2.5 m/s through 0.02 m2 gives
            // 50. Feet per minute were turned into m/s above.
            const float q = unit_trans(kUnitAirflow, static_cast<float>(ms * area * 1000), 0);
            if (q < a.xmin - 0.05f)
                continue;
            // Velocities rise through all bands, so nothing after this one can fall inside the
            // axis and the whole scale is finished.
            if (q > a.xmax + 0.05f)
                return;
            const int x = dgr_x_to_page(&a, q);
            const bool longTick = inUs || velocityLong(v);
            line(dc, x, c - 20, x, longTick ? c : c - 10, "DPDG_P2");
            if (!velocityLabelled(v, inUs, withHalf))
                continue;
            char s[32];
            std::snprintf(s, sizeof s, inUs ? "%0.0f" : "%0.1f", v);
            qafont_select(dc, "DPDG_X");
            text(dc, x, c, s, TA_CENTER | TA_TOP);
        }
        from = limit;
    }
}

void velocityUnit(HDC dc, const dgr_axestype& a, int y, int h)
{
    qafont_select(dc, "DPDG_X");
    text(dc, (a.left + a.right) / 2, y + 5 * h, unitLabel(kUnitVelocity).c_str(), TA_CENTER | TA_TOP);
}

void secondAirflowAxis(HDC dc, const dgr_axestype& a, int y, int h, bool m3h)
{
    // A copy, so that the diagram's own axes stay as they are. It becomes a strip 10 high below
    // the frame; its y range of 1 to 10 only completes the logarithmic setup, as just the x grid
    // is drawn. A range of 10 to 200 dm3/s reads 36 to 720 in m3/h.
    dgr_axestype second = a;
    second.top = static_cast<int16_t>(a.bottom + 65);
    second.bottom = static_cast<int16_t>(a.bottom + 75);
    const float f = m3h ? 3.6f : 1.0f;
    dgr_axes_set_log(&second, dgr_state.qvmin * f, 1, dgr_state.qvmax * f, 10);
    dgr_log_grid(dc, &second, true, "DPDG_X", 0);
    line(dc, a.left, a.bottom + 65, a.right, a.bottom + 65, "DPDG_P1");
    char name[32];
    // The first 3 of the name is then replaced by a superscript three, so both texts must contain
    // one, with no other 3 before it.
    std::snprintf(name, sizeof name, "%s", m3h ? "qv [m3/h]" : "qv [dm3/s]");
    *std::strchr(name, '3') = '\xB3';
    qafont_select(dc, "DPDG_XN");
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOutA(dc, a.right + 50, y + 4 * h + 5, name, static_cast<int>(std::strlen(name)));
}

void throwScale(HDC dc, const dgr_axestype& a)
{
    const int t = a.top - a.rowheight;
    line(dc, a.left, t, a.right, t, "DPDG_P1");
    const int pairs = dgr_state.throwpairs;
    if (pairs <= 0)
        return;
    // Over a span of more than 8 m only even metres are labelled. The test below uses the table's
    // throw rounded to half metres: 6.2 gives 12, divisible by 4, and is labelled; 7.0 gives 14
    // and is not.
    const bool evenOnly = dgr_state.throwtable[pairs - 1][1] - dgr_state.throwtable[0][1] > 8;
    for (int half = 1; half <= 100; ++half) {
        const float g = half * 0.5f;
        int nearest = -1;
        // A tick stands at the airflow of the closest table entry, without interpolation, and
        // needs one less than half a metre away. With equal distances the later entry wins.
        float distance = 0.499f;
        for (int i = 0; i < pairs; ++i) {
            const float d = std::fabs(dgr_state.throwtable[i][1] - g);
            if (d <= distance) {
                distance = d;
                nearest = i;
            }
        }
        if (nearest < 0)
            continue;
        const float q = unit_trans(kUnitAirflow, dgr_state.throwtable[nearest][0], 0);
        if (q < a.xmin || q > a.xmax)
            continue;
        const int x = dgr_x_to_page(&a, q);
        const bool whole = half % 2 == 0;
        line(dc, x, t, x, t - 10, whole ? "DPDG_P1" : "DPDG_P2");
        if (!whole || (evenOnly && std::lround(2 * dgr_state.throwtable[nearest][1]) % 4 != 0))
            continue;
        char s[16];
        std::snprintf(s, sizeof s, "%0.0f", g);
        qafont_select(dc, "DPDG_X");
        text(dc, x, t - 10, s, TA_CENTER | TA_BOTTOM);
    }
    label(dc, a.left - 90, t - 10, "L @b0.2@@ [m]", TA_LEFT | TA_BOTTOM);
}

// Writes the LpA caption along the line p = k * q^n through a reference point: the last row of
// dpdata when it has rows, else its ref pair. It gives up when airflow, exponent or k is not
// positive, as the powers below need them.
void lpaLabel(HDC dc, const dgr_axestype& a)
{
    if (us())
        return;
    float q = dpdata.ref[0], p = dpdata.ref[1];
    if (dpdata.nrows > 0) {
        q = dpdata.rows[dpdata.nrows - 1][1];
        p = dpdata.rows[dpdata.nrows - 1][2];
    }
    if (!(q > 1e-6f) || dpdata.n <= 0)
        return;
    const float k = dgr_shown_pressure(q, p) / std::pow(q, dpdata.n);
    if (!(k > 0))
        return;
    // Along the line in SI, mapped on the user's axes: on logarithmic axes
    // the page positions are the same.
    dgr_axestype si = a;
    dgr_axes_set_log(&si, dgr_state.qvmin, dgr_state.dpmin, dgr_state.qvmax, dgr_state.dpmax);
    // Solves p = k * q^n for q at the lower and upper edge. With k = 0.04 and n = 2, pressures of
    // 4 and 400 give airflows of 10 and 100. Two points are enough because the curve is straight
    // on logarithmic axes.
    const float q1 = std::pow(si.ymin / k, 1 / dpdata.n), q2 = std::pow(si.ymax / k, 1 / dpdata.n);
    int c[4];
    if (dgr_clip_coords(&si, q1, si.ymin, q2, si.ymax, c) < 0)
        return;
    RECT frame;
    dgr_axes_get_frame(&si, &frame);
    const POINT middle{(c[0] + c[2]) / 2 + 100, (c[1] + c[3]) / 2};
    qafont_select(dc, "THRDP");
    dgr_rotated_label(dc, &frame, c, "LpA [dB(A)]", middle, qafont_Hmm10("THRDP"), TA_CENTER | TA_BOTTOM);
}

void names(HDC dc, const dgr_axestype& a)
{
    qafont_select(dc, "DPDG_XN");
    if (dgr_state.throwgiven) {
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        TextOutW(dc, a.right + 50, a.bottom + 10, a.xname, static_cast<int>(std::wcslen(a.xname)));
    } else {
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOutW(dc, (a.left + a.right) / 2, a.bottom + a.rowheight, a.xname, static_cast<int>(std::wcslen(a.xname)));
    }
    const int x = a.left - a.ynamemargin, y = (a.top + a.bottom) / 2;
    label(dc, x, y, a.yname, TA_LEFT | TA_TOP, "DPDG_YN");
    label(dc, x, y + qafont_Hmm10("DPDG_YN"), a.yunit, TA_LEFT | TA_TOP, "DPDG_YN");
}

} // namespace dgr_header_detail

// A font height of 25 gives k = 40, g = 105 and m = 80, so the header is 840 wide and centred in a
// width of 1000.
dgr_headergeometry dgr_header_geometry(void)
{
    const int h = qafont_Hmm10("DPDG_TBT");
    dgr_headergeometry g;
    g.k = h + 15;
    g.g = static_cast<int>(std::floor(h * 0.6 * 7 + 0.5));
    g.m = (1000 - 8 * g.g) / 2;
    return g;
}

void dgr_eto_stamp(HDC dc, int x, int y)
{
    plg_eto_stamp(dc, x, y, -300);
}

void dgr_title_box(HDC dc)
{
    const dgr_headergeometry g = dgr_header_geometry();
    const int w = 8 * g.g;
    // The box reaches from 25 to 2k + 25, where the table of valueRow begins. The small texts are
    // aligned by their bottom to 5 above that edge.
    dgr_header_detail::table(dc, g.m, 25, w, 2 * g.k, 1, 1, "DPDG_TB2", "DPDG_TB2");
    HFONT font = dgr_fit_font(dgr_state.axes.title, w);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    dgr_header_detail::text(dc, g.m + 4 * g.g, 30, dgr_state.axes.title, TA_CENTER | TA_TOP);
    // The fitted font is owned here. It has to be deselected before it is deleted, since GDI does
    // not allow deleting an object that is still selected.
    SelectObject(dc, old);
    DeleteObject(font);
    qafont_select(dc, "DPDG_VER");
    dgr_header_detail::text(dc, g.m + 10, 2 * g.k + 20, dgr_state.sidetext, TA_LEFT | TA_BOTTOM);
    if (dgr_state.nozzletext[0] != '\0')
        dgr_header_detail::text(dc, g.m + 4 * g.g, 2 * g.k + 20, dgr_state.nozzletext, TA_CENTER | TA_BOTTOM);
    dgr_header_detail::text(dc, g.m + w - 20, 2 * g.k + 20, dgr_state.attributenote, TA_RIGHT | TA_BOTTOM);
}

// Expects the axes in the user's units and y as the top of the first row under the frame. Min/max,
// velocity and second airflow axis share that space, so only the first one set is drawn, in this
// order; room, throw and LpA are independent of them.
void dgr_extra_scales(HDC dc, int y, int16_t bits)
{
    const dgr_axestype& a = dgr_state.axes;
    const int h = qafont_Hmm10("DPDG_X");
    dgr_header_detail::nominalLine(dc, a, y, h);
    bool second = false;
    if (bits & DGR_SCALE_MINMAX) {
        dgr_header_detail::minMax(dc, a, y, h);
    } else if (bits & DGR_SCALE_VELOCITY) {
        dgr_header_detail::velocityScale(dc, a, y, h);
        dgr_header_detail::velocityUnit(dc, a, y, h);
    } else if (bits & (DGR_SCALE_M3H | DGR_SCALE_DM3S)) {
        dgr_header_detail::secondAirflowAxis(dc, a, y, h, (bits & DGR_SCALE_M3H) != 0);
        second = true;
    }
    if (bits & DGR_SCALE_ROOM) {
        char s[64];
        std::snprintf(s, sizeof s, "@dL@br@@=%0.0f [dB]", unit_active_room_attenuation());
        // The second airflow axis takes the space just below the frame, so the room text then
        // moves from 60 to 130 under it.
        qa_drawlabel(dc, a.left, a.bottom + 60 + (second ? 70 : 0), s, "DPDG_TBT", "DPDG_TIX", TA_LEFT | TA_TOP);
    }
    if (bits & DGR_SCALE_THROW)
        dgr_header_detail::throwScale(dc, a);
    if (bits & DGR_SCALE_LPA)
        dgr_header_detail::lpaLabel(dc, a);
}

void dgr_frame(HDC dc, bool scales)
{
    dgr_axestype& a = dgr_state.axes;
    const int l = a.left, t = a.top, r = a.right, b = a.bottom;
    dgr_header_detail::line(dc, l, t, r, t, "DPDG_P1");
    dgr_header_detail::line(dc, r, t, r, b, "DPDG_P1");
    dgr_header_detail::line(dc, r, b, l, b, "DPDG_P1");
    dgr_header_detail::line(dc, l, b, l, t, "DPDG_P1");
    dgr_header_detail::names(dc, a);

    float xmin, ymin, xmax, ymax;
    dgr_axes_get_range(&a, &xmin, &ymin, &xmax, &ymax);
    const int xunit = dgr_state.velocityaxis ? dgr_header_detail::kUnitVelocity : dgr_header_detail::kUnitAirflow;
    // The shared axes themselves are changed, since the grids and scales that follow read their
    // range from them. The SI range was saved just before.
    dgr_axes_set_log(&a, unit_trans(xunit, xmin, 0), unit_trans(dgr_header_detail::kUnitPressure, ymin, 0),
                     unit_trans(xunit, xmax, 0), unit_trans(dgr_header_detail::kUnitPressure, ymax, 0));
    dgr_log_grid(dc, &a, true, "DPDG_X", a.xdecimals);
    dgr_log_grid(dc, &a, false, "DPDG_Y", dgr_header_detail::us() ? 2 : 0);
    if (scales) {
        dgr_extra_scales(dc, a.bottom + 10, a.extrascales);
        dgr_header_detail::operatingMark(dc, a);
    }
    // Has to be reached on every path: code that later places SI values on these axes would
    // otherwise be off wherever the user's units differ.
    dgr_axes_set_log(&a, xmin, ymin, xmax, ymax);
}

void dgr_header(HDC dc)
{
    const dgr_headergeometry g = dgr_header_geometry();
    if (dgr_state.nozzletext[0] != '\0')
        dgr_eto_stamp(dc, 4 * g.g, (dgr_state.axes.top + dgr_state.axes.bottom) / 2);
    if (!dgr_state.bare) {
        dgr_title_box(dc);
        // Only this row depends on there being pressure points; the ratings and the octave table
        // keep their places when it is left out.
        if (dgr_state.measurement == 0 && dpdata.npoints > 0)
            dgr_header_detail::valueRow(dc, g);
        dgr_header_detail::ratingRow(dc, g);
        dgr_header_detail::octaveTable(dc, g);
    }
    dgr_frame(dc, true);
}
