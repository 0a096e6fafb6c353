// Diagram scales: layout, value mapping, clipping, and drawing of the frame,
// titles, grid and labels.
#include "diagram/qpdg_scale.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "diagram/qpdg_gdi.h"
#include "gwdraw.h"

namespace {

// Logical coordinates stay well inside the 16-bit range GDI keeps.
constexpr double kFar = 30000.0;

// A text that does not fit together with its zero is dropped whole, not cut.
void copyTitle(char* field, size_t size, const char* text)
{
    field[0] = 0;
    if (text && strlen(text) < size)
        strcpy(field, text);
}

// Both kinds of axis are linear after this step, so mapping and scaling need only one formula
// each. Values on a logarithmic axis must be above 0 to give a finite result.
double axisValue(bool logarithmic, double value)
{
    return logarithmic ? std::log10(value) : value;
}

double logicalX(const qpdg_scaletype* s, double x)
{
    // With a logarithmic range from 10 to 1000 on a plot from 1000 to 9000, xscale is 4000 per
    // decade and the value 100 lands at 1000 + 1 · 4000 = 5000.
    const double v = s->plotleft + (axisValue(s->logx, x) - axisValue(s->logx, s->xmin)) * s->xscale;
    // The logarithm of 0 is minus infinity and ends at the limit; that of a negative value is NaN
    // and is put on the plot's edge. The result therefore always fits an int.
    return std::isnan(v) ? s->plotleft : std::clamp(v, -kFar, kFar);
}

double logicalY(const qpdg_scaletype* s, double y)
{
    // Logical y grows downwards, so larger values are subtracted from the plot's lower edge.
    const double v = s->plotbottom - (axisValue(s->logy, y) - axisValue(s->logy, s->ymin)) * s->yscale;
    return std::isnan(v) ? s->plotbottom : std::clamp(v, -kFar, kFar);
}

double axisScale(bool logarithmic, double length, double min, double max)
{
    const double span = axisValue(logarithmic, max) - axisValue(logarithmic, min);
    // An empty, reversed or infinite range gives the scale 0 instead of a division by zero; finite
    // values then all fall on the axis's starting edge.
    return span > 0 && std::isfinite(span) ? length / span : 0.0;
}

// Cuts the segment p + t (q - p), t in [t0, t1], to the part where
// lo <= p + t (q - p) <= hi; false when nothing remains.
bool clipAxis(double p, double q, double lo, double hi, double* t0, double* t1)
{
    const double d = q - p;
    // A segment parallel to the limits lies wholly inside or outside, and t0 and t1 stay as they
    // are.
    if (d == 0)
        return p >= lo && p <= hi;
    // a and b are where the segment meets the two limits: from 0 to 100 with limits 20 and 60 they
    // are 0.2 and 0.6. A segment running backwards meets the upper limit first, hence the swap.
    double a = (lo - p) / d;
    double b = (hi - p) / d;
    if (a > b)
        std::swap(a, b);
    *t0 = std::max(*t0, a);
    *t1 = std::min(*t1, b);
    // The caller starts with 0 and 1 and calls once for each axis, so the second call narrows what
    // the first one left. Equal values mean that a single point remains.
    return *t0 <= *t1;
}

// Arial of the height, turned by the angle in tenths of a degree.
HFONT arial(int height, int escapement)
{
    // A turned font is made from the description of the upright one, which is deleted as soon as
    // that has been read. The caller owns the font returned, which may be null.
    HFONT upright = gwfont_create(height, FW_NORMAL, 0, 0, "Arial");
    if (!escapement || !upright)
        return upright;
    LOGFONTA lf = {};
    GetObjectA(upright, sizeof lf, &lf);
    DeleteObject(upright);
    lf.lfEscapement = escapement;
    // In GDI's compatible graphics mode the orientation has to equal the escapement.
    lf.lfOrientation = escapement;
    return CreateFontIndirectA(&lf);
}

void text(HDC dc, int x, int y, UINT align, const char* s)
{
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, s, static_cast<int>(strlen(s)));
}

void label(char* out, size_t size, double value, int decimals)
{
    // The decimals are limited to 0 to 10 and the size bounds the text: 2.37 with one decimal
    // becomes 2.4.
    snprintf(out, size, "%0.*f", std::clamp(decimals, 0, 10), value);
}

void drawTitles(const qpdg_scaletype* s, HDC dc)
{
    const int centreX = (s->plotleft + s->plotright) / 2;
    const int centreY = (s->plottop + s->plotbottom) / 2;
    {
        // Each font's owner stands before its selection, so the old font is back in the context
        // before this one is deleted. The other fonts and pens here follow the same order.
        QpdgGdiObject font(arial(s->headingfont, 0));
        QpdgSelected use(dc, font.object);
        text(dc, centreX, s->top + s->headingoffset, TA_CENTER | TA_TOP, s->heading);
    }
    QpdgGdiObject font(arial(s->titlefont, 0));
    {
        QpdgSelected use(dc, font.object);
        text(dc, centreX, s->bottom - s->xtitleoffset, TA_CENTER | TA_BOTTOM, s->xtitle);
    }
    // 900 tenths of a degree make the text run upwards.
    QpdgGdiObject turned(arial(s->titlefont, 900));
    QpdgSelected use(dc, turned.object);
    text(dc, s->left + s->ylabeloffset, centreY, TA_CENTER | TA_TOP, s->ytitle);
}

void drawGrid(qpdg_scaletype* s, HDC dc, bool xaxis, bool labels)
{
    const float min = xaxis ? s->xmin : s->ymin;
    const float max = xaxis ? s->xmax : s->ymax;
    const bool logarithmic = xaxis ? s->logx : s->logy;
    const float step = xaxis ? s->xstep : s->ystep;
    // Lines and labels use the same marks, so a label stands at its own line.
    const std::vector<qpdg_gridmark> marks =
        logarithmic ? qpdg_scale_log_marks(min, max) : qpdg_scale_linear_marks(min, max, step);
    QpdgGdiObject pen(CreatePen(PS_SOLID, 1, RGB(192, 192, 192)));
    {
        QpdgSelected use(dc, pen.object);
        for (const qpdg_gridmark& m : marks) {
            // Each line spans the whole range of the other axis. A mark slightly outside this
            // axis's range is dropped by the clipping in qpdg_scale_line.
            if (xaxis)
                qpdg_scale_line(s, dc, m.value, s->ymin, m.value, s->ymax);
            else
                qpdg_scale_line(s, dc, s->xmin, m.value, s->xmax, m.value);
        }
    }
    if (!labels)
        return;
    QpdgGdiObject font(arial(s->labelfont, xaxis ? 900 : 0));
    QpdgSelected use(dc, font.object);
    // Half the font height moves a label back so that its middle meets the grid line.
    const int half = s->labelfont / 2;
    for (const qpdg_gridmark& m : marks) {
        if (!m.label)
            continue;
        char t[40];
        if (xaxis) {
            label(t, sizeof t, m.value, s->xdecimals);
            // Written upwards: the text's end lies just under the axis.
            text(dc, qpdg_scale_x(s, m.value) - half, s->plotbottom + s->xlabeloffset, TA_RIGHT | TA_TOP, t);
        } else {
            label(t, sizeof t, m.value, s->ydecimals);
            text(dc, s->plotleft - s->ylabeloffset, qpdg_scale_y(s, m.value) - half, TA_RIGHT | TA_TOP, t);
        }
    }
}

} // namespace

qpdg_scaletype* qpdg_scale_create(bool logx, bool logy, float xmin, float ymin, float xmax, float ymax,
                                  float xstep, float ystep, int16_t xwidth, int16_t xdecimals, int16_t ywidth,
                                  int16_t ydecimals, const char* xtitle, const char* ytitle, const char* heading)
{
    // The braces zero every field, so titles and the context are empty until set.
    auto* s = new (std::nothrow) qpdg_scaletype{};
    if (!s)
        return nullptr;
    s->logx = logx ? 1 : 0;
    s->logy = logy ? 1 : 0;
    s->xmin = xmin;
    s->ymin = ymin;
    s->xmax = xmax;
    s->ymax = ymax;
    s->xstep = logx ? 0.0f : xstep;
    s->ystep = logy ? 0.0f : ystep;
    s->xwidth = xwidth;
    s->xdecimals = xdecimals;
    s->ywidth = ywidth;
    s->ydecimals = ydecimals;
    copyTitle(s->xtitle, sizeof s->xtitle, xtitle);
    copyTitle(s->ytitle, sizeof s->ytitle, ytitle);
    copyTitle(s->heading, sizeof s->heading, heading);
    // The default area is large enough never to be refused, so a new scale always has a layout.
    qpdg_scale_layout(s, 0, 0, QPDG_AREA, QPDG_AREA);
    return s;
}

bool qpdg_scale_layout(qpdg_scaletype* s, int left, int top, int right, int bottom)
{
    // Both edges count, so 0 to 10,000 is 10,001 units wide.
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    // Checked before anything is written, so that a refusal leaves the old layout whole.
    if (w < 50 || h < 50)
        return false;
    // The edges are kept in 16 bits; the area must lie within that range.
    s->left = static_cast<int16_t>(left);
    s->top = static_cast<int16_t>(top);
    s->right = static_cast<int16_t>(right);
    s->bottom = static_cast<int16_t>(bottom);
    s->linewidth = static_cast<int16_t>(w > 1500 ? w / 1000 : 1);
    s->headingfont = static_cast<int16_t>(h / 16);
    s->titlefont = static_cast<int16_t>(h / 20);
    s->labelfont = static_cast<int16_t>(h / 25);
    s->headingoffset = static_cast<int16_t>(h / 100);
    s->xtitleoffset = static_cast<int16_t>(h / 100);
    s->ylabeloffset = static_cast<int16_t>(w / 200);
    s->xlabeloffset = static_cast<int16_t>(h / 200);
    // Half the label height stands for the width of one character. With a label font of 400 and a
    // field of 5 characters, the margin is 5 + 200 · 6 = 1205 units.
    const int o = s->labelfont / 2;
    s->ylabelmargin = static_cast<int16_t>(s->ywidth + o * (s->ywidth + 1));
    s->xlabelmargin = static_cast<int16_t>(s->xwidth + o * (s->xwidth + 1));
    s->plotleft = static_cast<int16_t>(left + s->ylabelmargin + (s->titlefont / 2) * 3);
    s->plottop = static_cast<int16_t>(top + s->headingfont * 5 / 2);
    s->plotright = static_cast<int16_t>(right - o * s->xwidth);
    s->plotbottom = static_cast<int16_t>(bottom - s->xlabelmargin - (s->titlefont / 2) * 3);
    // Comes last because it needs the plot's edges; it has to be worked out again whenever these
    // or the axis ranges change.
    s->xscale = static_cast<float>(axisScale(s->logx, s->plotright - s->plotleft, s->xmin, s->xmax));
    s->yscale = static_cast<float>(axisScale(s->logy, s->plotbottom - s->plottop, s->ymin, s->ymax));
    return true;
}

void qpdg_scale_ranges(const qpdg_scaletype* s, float* xmin, float* ymin, float* xmax, float* ymax)
{
    *xmin = s->xmin;
    *ymin = s->ymin;
    *xmax = s->xmax;
    *ymax = s->ymax;
}

int qpdg_scale_x(const qpdg_scaletype* s, float x)
{
    return static_cast<int>(std::lround(logicalX(s, x)));
}

int qpdg_scale_y(const qpdg_scaletype* s, float y)
{
    return static_cast<int>(std::lround(logicalY(s, y)));
}

bool qpdg_scale_clip(const qpdg_scaletype* s, float x1, float y1, float x2, float y2, POINT* a, POINT* b)
{
    double px = logicalX(s, x1), py = logicalY(s, y1);
    double qx = logicalX(s, x2), qy = logicalY(s, y2);
    // Puts the left end first, so a is the left end of the result whatever order the caller gave.
    if (px > qx) {
        std::swap(px, qx);
        std::swap(py, qy);
    }
    double t0 = 0, t1 = 1;
    // The x limits narrow t0 and t1 first and the y limits narrow them further; a and b are
    // written only when something remains.
    if (!clipAxis(px, qx, s->plotleft, s->plotright, &t0, &t1) ||
        !clipAxis(py, qy, s->plottop, s->plotbottom, &t0, &t1))
        return false;
    a->x = std::lround(px + t0 * (qx - px));
    a->y = std::lround(py + t0 * (qy - py));
    b->x = std::lround(px + t1 * (qx - px));
    b->y = std::lround(py + t1 * (qy - py));
    return true;
}

void qpdg_scale_line(qpdg_scaletype* s, HDC dc, float x1, float y1, float x2, float y2)
{
    POINT a, b;
    if (!qpdg_scale_clip(s, x1, y1, x2, y2, &a, &b))
        return;
    MoveToEx(dc, a.x, a.y, nullptr);
    // LineTo leaves out its last pixel; the next piece of a curve starts there and fills it.
    LineTo(dc, b.x, b.y);
}

void qpdg_scale_draw(qpdg_scaletype* s, HDC dc, bool labelx, bool labely)
{
    s->dc = dc;
    drawGrid(s, dc, true, labelx);
    drawGrid(s, dc, false, labely);
    {
        QpdgGdiObject pen(CreatePen(PS_SOLID, s->linewidth, RGB(0, 0, 0)));
        QpdgSelected usePen(dc, pen.object);
        // Rectangle fills with the selected brush and would cover the grid drawn before it.
        QpdgSelected noFill(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, s->plotleft, s->plottop, s->plotright, s->plotbottom);
    }
    drawTitles(s, dc);
}

std::vector<qpdg_gridmark> qpdg_scale_log_marks(float minimum, float maximum)
{
    std::vector<qpdg_gridmark> marks;
    const double min = minimum, max = maximum;
    // Logarithmic marks need a positive minimum and a finite maximum above it; NaN fails here too.
    if (!(min > 0) || !(max > min) || !std::isfinite(max))
        return marks;
    double decade = 1e7;
    // Goes down to the first decade not more than 1 percent above the minimum: 20 starts in the
    // decade of 10, and 9.95 also starts at 10.
    while (min + min / 100 < decade && decade > 1e-12)
        decade /= 10;
    // For 20 to 200 this gives 20, 30 and so on to 100, then 150 and 200. Values up to 2 percent
    // outside the range are still taken, so that a rounded limit keeps its line.
    for (; decade <= max; decade *= 10) {
        int m = 1;
        while (m < 10 && m * decade < 0.95 * min)
            ++m;
        // The extra line at 1.5 belongs only to a decade that starts at its 1: with a minimum of
        // 20 there is none at 15, but one at 150.
        const bool fromOne = m == 1;
        for (; m <= 10; ++m) {
            const double value = m * decade;
            if (value > 1.02 * max)
                break;
            if (value < 0.98 * min)
                continue;
            // The decade's own value ends the decade before.
            if (marks.empty() || std::fabs(marks.back().value - value) > value * 1e-6)
                marks.push_back({static_cast<float>(value), m == 1 || m == 2 || m == 3 || m == 5 || m == 10});
            if (m == 1 && fromOne && 1.5 * decade <= max)
                marks.push_back({static_cast<float>(1.5 * decade), false});
        }
    }
    return marks;
}

std::vector<qpdg_gridmark> qpdg_scale_linear_marks(float minimum, float maximum, float stepf)
{
    std::vector<qpdg_gridmark> marks;
    const double step = stepf, min = minimum, max = maximum;
    // Refuses a step of 0 or less, which would never reach the maximum, and ranges of more than
    // 1000 steps.
    if (!(step > 0) || !(max >= min) || (max - min) / step > 1000)
        return marks;
    // Marks lie on multiples of the step: a minimum of 12 with step 5 rounds to 10, which is below
    // it, so the first mark is 15.
    double first = std::round(min / step) * step;
    if (first < min - step * 1e-9)
        first += step;
    // Each value is computed from its index, so rounding errors do not add up. A mark up to half a
    // step above the maximum is included: with step 5, a maximum of 23 still gives 25.
    for (int i = 0; first + i * step <= max + step / 2; ++i)
        marks.push_back({static_cast<float>(first + i * step), true});
    return marks;
}

void qpdg_scale_release(qpdg_scaletype* scale)
{
    // Null is allowed, as delete ignores it; releaseScale relies on this.
    delete scale;
}
