// Drawing the diagram: tools, the product's curve or damper lines and the
// operating point over the scale.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cmath>

#include "diagram/qpdg.h"
#include "diagram/qpdg_state.h"
#include "diagram/qpdg_gdi.h"
#include "gwdraw.h"
#include "gwstate.h"

namespace {

// Pieces of a drawn parabola between its ends.
constexpr int kCurvePieces = 64;

// The tools of one drawing when the host made none.
struct ToolsForDrawing {
    // A null black pen stands for no tools at all. The answer is kept in made, because the
    // destructor may free only tools created here, not a set the host made and goes on using.
    ToolsForDrawing() : made(!qpdg_state().tools.black)
    {
        if (made)
            qpdg_create_drawing_tools();
    }
    ~ToolsForDrawing()
    {
        if (made)
            qpdg_destroy_drawing_tools();
    }
    ToolsForDrawing(const ToolsForDrawing&) = delete;
    ToolsForDrawing& operator=(const ToolsForDrawing&) = delete;
    bool made;
};

// Draws dp = k qv² for airflows from q1 to q2 (l/s), in drawn pressures.
void drawParabola(QpdgState& s, HDC dc, double k, double q1, double q2)
{
    // The negated comparisons refuse NaN as well as 0 and negative values; the steps below divide
    // by q1.
    if (!(k > 0) || !(q1 > 0) || !(q2 > 0))
        return;
    const double xf = qpdg_xfactor(s), yf = qpdg_yfactor(s);
    double px = 0, py = 0;
    for (int i = 0; i <= kCurvePieces; ++i) {
        // Steps of equal ratio are equally long on a logarithmic axis, so the 64 pieces are spread
        // evenly: from 10 to 1000, piece 32 ends at 10 · 100^0.5 = 100.
        const double q = q1 * std::pow(q2 / q1, static_cast<double>(i) / kCurvePieces);
        const double x = q * xf;
        const double y = qpdg_drawn_pressure(s, x, k * q * q) * yf;
        if (i > 0)
            qpdg_scale_line(s.scale, dc, static_cast<float>(px), static_cast<float>(py), static_cast<float>(x),
                            static_cast<float>(y));
        px = x;
        py = y;
    }
}

void drawAdjustmentPoint(QpdgState& s, HDC dc)
{
    if (s.flow.nadjpoint < 1)
        return;
    const float qv = s.flow.adjpoint[0], dp = s.flow.adjpoint[1];
    // An airflow of 0 would divide by zero in the parabola's factor.
    if (!(qv > 0))
        return;
    const double xf = qpdg_xfactor(s);
    // The factor comes from the point itself: 50 Pa at 100 l/s gives 0.005, so the line passes 200
    // Pa at 200 l/s. The scale's limits are in the shown unit and are divided by xf to get back to
    // the unit of the flow data.
    drawParabola(s, dc, dp / (static_cast<double>(qv) * qv), s.scale->xmin / xf, s.scale->xmax / xf);
}

// The adjustment curve, its ends continued along the parabolas through its
// first and last point to the x range.
void drawAdjustmentCurve(QpdgState& s, HDC dc)
{
    // The count comes from the data, so it is limited before it serves as an index. With a single
    // point the loop below draws nothing, and the two continuations together form one parabola
    // through it.
    const int n = std::clamp<int>(s.flow.nadjcurve, 0, QPCA_MAX_CURVE_POINTS);
    if (n < 1)
        return;
    const double xf = qpdg_xfactor(s), yf = qpdg_yfactor(s);
    const double q0 = s.flow.adjcurve[0][0], p0 = s.flow.adjcurve[0][1];
    const double qn = s.flow.adjcurve[n - 1][0], pn = s.flow.adjcurve[n - 1][1];
    // Only needed where the curve starts inside the plot. The factor p0 / q0² makes the parabola
    // end exactly in the first point, so no gap shows.
    if (q0 > 0 && s.scale->xmin / xf < q0)
        drawParabola(s, dc, p0 / (q0 * q0), s.scale->xmin / xf, q0);
    for (int i = 1; i < n; ++i) {
        const double qa = s.flow.adjcurve[i - 1][0] * xf, qb = s.flow.adjcurve[i][0] * xf;
        const double pa = qpdg_drawn_pressure(s, qa, s.flow.adjcurve[i - 1][1]) * yf;
        const double pb = qpdg_drawn_pressure(s, qb, s.flow.adjcurve[i][1]) * yf;
        qpdg_scale_line(s.scale, dc, static_cast<float>(qa), static_cast<float>(pa), static_cast<float>(qb),
                        static_cast<float>(pb));
    }
    if (qn > 0 && s.scale->xmax / xf > qn)
        drawParabola(s, dc, pn / (qn * qn), qn, s.scale->xmax / xf);
}

// Writes the position above the line where it leaves through the top, or to the right of the plot
// when it reaches the right edge first. k must be above 0, which drawDamperLines has checked.
void drawDamperLabel(QpdgState& s, HDC dc, double k, double position)
{
    const double xf = qpdg_xfactor(s), yf = qpdg_yfactor(s);
    // The line's upper end, where it reaches the top of the plot.
    const double qTop = std::sqrt(s.scale->ymax / yf / k);
    char text[32];
    snprintf(text, sizeof text, "%0.0f", position);
    // A line that reaches the top in the last 2 percent before the right edge is labelled at the
    // side: with xmax 1000, an end at 975 gets its label on top, one at 985 at the right.
    if (qTop * xf < 0.98 * s.scale->xmax) {
        const double y = qpdg_drawn_pressure(s, qTop * xf, k * qTop * qTop) * yf;
        SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
        TextOutA(dc, qpdg_scale_x(s.scale, static_cast<float>(qTop * xf)),
                 qpdg_scale_y(s.scale, static_cast<float>(y)), text, static_cast<int>(strlen(text)));
        return;
    }
    const double q = s.scale->xmax / xf;
    const double y = qpdg_drawn_pressure(s, q * xf, k * q * q) * yf;
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    TextOutA(dc, qpdg_scale_x(s.scale, s.scale->xmax) + s.width / 200,
             qpdg_scale_y(s.scale, static_cast<float>(y)), text, static_cast<int>(strlen(text)));
}

// One line dp = k qv² per damper position across the pressure range; whole
// positions black and labelled, others grey.
void drawDamperLines(QpdgState& s, HDC dc)
{
    const int n = std::clamp<int>(s.flow.ndamper, 0, QPCA_MAX_DAMPER_ROWS);
    const double xf = qpdg_xfactor(s), yf = qpdg_yfactor(s);
    for (int i = 0; i < n; ++i) {
        const double position = s.flow.dampertable[i][0];
        const double qv = s.flow.dampertable[i][1], dp = s.flow.dampertable[i][2];
        // A row without a positive airflow and pressure gives no parabola and is passed over.
        if (!(qv > 0) || !(dp > 0))
            continue;
        const double k = dp / (qv * qv);
        // Positions are compared with a tolerance because the table holds rounded numbers: 44.9995
        // still counts as 45.
        const bool whole = std::fabs(position - std::round(position)) < 0.001;
        QpdgSelected pen(dc, whole ? s.tools.black : s.tools.grey);
        // The airflow limits follow from the pressure range by q = sqrt(dp / k): with k = 0.005,
        // pressures from 5 to 500 Pa give about 31.6 to 316 l/s. What lies outside the x range is
        // cut off by qpdg_scale_line.
        drawParabola(s, dc, k, std::sqrt(s.scale->ymin / yf / k), std::sqrt(s.scale->ymax / yf / k));
        POINT a, b;
        const double q1 = s.scale->xmin / xf, q2 = s.scale->xmax / xf;
        // On two logarithmic axes k q² is a straight line, so clipping one segment between the x
        // limits tells whether the line crosses the plot. Only the result counts; a and b are not
        // used further.
        const bool enters = qpdg_scale_clip(s.scale, static_cast<float>(q1 * xf), static_cast<float>(k * q1 * q1 * yf),
                                            static_cast<float>(q2 * xf), static_cast<float>(k * q2 * q2 * yf), &a, &b);
        if (whole && enters)
            drawDamperLabel(s, dc, k, position);
    }
}

void drawOperatingPoint(QpdgState& s, HDC dc)
{
    const double x = s.opqv * qpdg_xfactor(s), y = s.opdp * qpdg_yfactor(s);
    const qpdg_scaletype* scale = s.scale;
    // Written this way round, the test also refuses NaN. Outside the x range nothing is drawn.
    if (!(x >= scale->xmin && x <= scale->xmax))
        return;
    QpdgSelected pen(dc, s.tools.blue);
    // Within the pressure range the point is marked by three circles, unfilled so that the curve
    // stays visible; otherwise a vertical line shows at least its airflow.
    if (y >= scale->ymin && y <= scale->ymax) {
        QpdgSelected brush(dc, GetStockObject(NULL_BRUSH));
        const int cx = qpdg_scale_x(scale, static_cast<float>(x)), cy = qpdg_scale_y(scale, static_cast<float>(y));
        for (int divisor : {50, 100, 200})
            gwdraw_circle(dc, cx, cy, s.width / divisor);
        return;
    }
    qpdg_scale_line(s.scale, dc, static_cast<float>(x), scale->ymin, static_cast<float>(x), scale->ymax);
}

} // namespace

void qpdg_create_drawing_tools(void)
{
    QpdgState& s = qpdg_state();
    // Frees an earlier set first, so that a repeated call does not lose its handles.
    qpdg_destroy_drawing_tools();
    const int unit = s.height / 500;
    const int red = std::max(1, unit);
    // Pens grow with the drawing but never go below 1: a height of 10,000 gives 20 for red and 10
    // for the others, a height of 800 gives 1 for both.
    const int other = unit > 1 ? red / 2 : red;
    s.tools.red = CreatePen(PS_SOLID, red, RGB(255, 0, 0));
    s.tools.black = CreatePen(PS_SOLID, other, RGB(0, 0, 0));
    s.tools.grey = CreatePen(PS_SOLID, other, RGB(128, 128, 128));
    s.tools.blue = CreatePen(PS_SOLID, other, RGB(0, 0, 255));
    s.tools.font = gwfont_create(std::max(5, s.height / 25), FW_NORMAL, 0, 0, "Arial");
}

void qpdg_destroy_drawing_tools(void)
{
    QpdgTools& t = qpdg_state().tools;
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(t.red), static_cast<HGDIOBJ>(t.black), static_cast<HGDIOBJ>(t.grey),
                      static_cast<HGDIOBJ>(t.blue), static_cast<HGDIOBJ>(t.font)})
        if (o)
            DeleteObject(o);
    // Null handles keep a second call from deleting twice and tell ToolsForDrawing that there are
    // no tools.
    t = QpdgTools{};
}

// The caller passes the same flag for a run of labels: the first one carries the label text after
// its number, the later ones the number alone.
void qpdg_level_label(QpdgState& s, HDC dc, int x, int y, UINT align, double level, bool* first)
{
    char text[64];
    if (*first && s.lpalabel[0])
        snprintf(text, sizeof text, "%0.0f %s", level, s.lpalabel);
    else
        snprintf(text, sizeof text, "%0.0f", level);
    *first = false;
    const COLORREF old = SetTextColor(dc, RGB(255, 0, 0));
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, text, static_cast<int>(strlen(text)));
    SetTextColor(dc, old);
}

void qpdg_draw_diagram(HDC dc)
{
    QpdgState& s = qpdg_state();
    if (!s.scale || s.failed)
        return;
    // Declared before the selections below and so destroyed after them: pens and font are out of
    // the context before they are deleted.
    ToolsForDrawing tools;
    // The grid and frame go first, so that curves, sound and operating point lie over them.
    qpdg_scale_draw(s.scale, dc, true, true);
    QpdgSelected font(dc, s.tools.font);
    {
        QpdgSelected pen(dc, s.tools.black);
        // The connection type decides which part of the flow data is drawn; for other types the
        // scale, the sound and the operating point remain.
        switch (s.flow.conntype) {
        case 10:
        case 11:
            drawAdjustmentPoint(s, dc);
            break;
        case 12:
            drawAdjustmentCurve(s, dc);
            break;
        case 20:
        case 22:
            drawDamperLines(s, dc);
            break;
        default:
            break;
        }
    }
    qpdg_draw_sound(s, dc);
    drawOperatingPoint(s, dc);
}
