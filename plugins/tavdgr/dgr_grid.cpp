/*
 * Draws the grid lines, step labels and axis names of diagrams, on logarithmic or linear axes. A
 * logarithmic axis is walked decade by decade by a GridWalker, which places labels and lines
 * through the axes' page mapping. A linear grid takes steps from dgr_linear_steps and draws both
 * axes at once, thinning labels and shrinking names where the picture is small. The axes must
 * already have their ranges, frame and factors, and nothing is kept between calls.
 */
#include "dgr_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dgr_fit.h"
#include "fonts/qa_label.h"
#include "fonts/qafont.h"

namespace dgr_grid_detail {

// Every how many steps a label stands so that neighbouring labels keep
// apart: drawn small, the labels may be larger than a step.
int labelEvery(int extent, int distance)
{
    // A distance of zero would never reach the extent in the loop below. Otherwise labels 70 wide
    // on steps 30 apart give 3, since 2 * 30 is still too little.
    if (distance <= 0)
        return 1;
    int every = 1;
    while (every * distance < extent)
        ++every;
    return every;
}

std::wstring stepLabel(double value, int decimals)
{
    char s[32];
    std::snprintf(s, sizeof s, "%0.*f", decimals, value);
    return dgr_wide(s);
}

// The widest of the labels of linear steps in the named font.
int widestLabel(HDC dc, const char* font, const dgr_linearsteps& steps, int count)
{
    int widest = 0;
    for (int i = 0; i <= count; ++i)
        widest = std::max<int>(widest, dgr_text_size(dc, font, stepLabel(steps.start + i * steps.step, steps.decimals)).cx);
    return widest;
}

// The y name left of the y labels: where the page's layout puts it when it
// fits there, else right-aligned before the labels and made smaller to stay
// on the page. A name with mark-up is drawn as a label at its place.
void yName(HDC dc, const dgr_axestype& a, const char* name, int labelsWidth)
{
    const int x = a.left - a.ynamemargin, middle = (a.top + a.bottom) / 2;
    if (std::strchr(name, '@') != nullptr) {
        qa_drawlabelw(dc, x, middle, name, "DPDG_YN", "DPDG_TIX", TA_LEFT | TA_TOP);
        return;
    }
    const std::wstring text = dgr_wide(name);
    const SIZE size = dgr_text_size(dc, "DPDG_YN", text);
    // Right limit for the name, one label gap clear of the widest label. With left 200, gap 5 and
    // labels 40 wide it is 150: a name starting at 80 stays there when 60 wide, but at 90 it would
    // reach 170, so it is right-aligned to end at 150 and shrunk if the page edge is too near.
    const int right = a.left - 2 * a.ylabelgap - labelsWidth;
    if (x + size.cx <= right)
        dgr_text_fitted(dc, "DPDG_YN", x, middle, TA_LEFT | TA_TOP, text, size.cx);
    else
        dgr_text_fitted(dc, "DPDG_YN", right, middle - size.cy / 2, TA_RIGHT | TA_TOP, text,
                        right - dgr_page_area(dc).left);
}

class GridWalker {
public:
    GridWalker(HDC dc, const dgr_axestype* axes, bool xaxis, const char* font, int decimals)
        : dc_(dc), axes_(axes), x_(xaxis), font_(font), decimals_(decimals)
    {
    }

    void run()
    {
        const double minimum = x_ ? axes_->xmin : axes_->ymin;
        const double maximum = x_ ? axes_->xmax : axes_->ymax;
        // Without a range above zero the decades never meet the maximum.
        if (!(minimum > 0) || !(minimum < maximum) || !std::isfinite(maximum))
            return;
        // Finds the power of ten at or just below the minimum; the 1 percent margin lets a minimum
        // of 9.95 start at 10 rather than at 1.
        double decade = 1e7;
        while (decade > 1.01 * minimum && decade > 1e-30)
            decade /= 10;
        int first = 1;
        while (first * decade < 0.95 * minimum)
            ++first;
        // Goes one step back so that a half step before the first whole one is not lost. For
        // minimum 33 the search stops at 4 and the walk starts at 3: 30 is skipped as too low, but
        // the line at 35 is drawn.
        first = first - 1 < 1 ? 1 : first - 1;
        do {
            walkDecade(decade, first, minimum, maximum);
            first = 1;
            decade *= 10;
        } while (decade < maximum);
    }

private:
    // Draws the grid line of a value; false when it lies at the far end of
    // the axis, which ends the decade.
    bool line(double value, const char* pen)
    {
        // Lines within 3 units of the frame are not drawn, as they would run into it. At the near
        // end the walk goes on; at the far end false stops the decade. Page y grows downwards, so
        // the far end of the y axis is the top.
        const int p = position(value);
        if (x_) {
            if (p > axes_->right - 3)
                return false;
            if (p >= axes_->left + 3)
                qa_drawline(dc_, static_cast<int16_t>(p), axes_->bottom, static_cast<int16_t>(p), axes_->top, pen);
        } else {
            if (p < axes_->top + 3)
                return false;
            if (p <= axes_->bottom - 3)
                qa_drawline(dc_, axes_->left, static_cast<int16_t>(p), axes_->right, static_cast<int16_t>(p), pen);
        }
        return true;
    }

    int position(double value) const
    {
        return x_ ? dgr_x_to_page(axes_, static_cast<float>(value)) : dgr_y_to_page(axes_, static_cast<float>(value));
    }

    void label(double value)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%0.*f", decimals_, value);
        qafont_select(dc_, font_);
        const int p = position(value);
        if (x_) {
            SetTextAlign(dc_, TA_CENTER | TA_TOP);
            TextOutA(dc_, p, axes_->bottom + axes_->xlabelgap, text, static_cast<int>(std::strlen(text)));
        } else {
            SetTextAlign(dc_, TA_RIGHT | TA_TOP);
            TextOutA(dc_, axes_->left - axes_->ylabelgap, p - qafont_Hmm10(font_) / 2, text,
                     static_cast<int>(std::strlen(text)));
        }
    }

    void walkDecade(double d, int first, double minimum, double maximum)
    {
        // Step 10 is the next decade's step 1 again. It is needed when the maximum is itself a
        // power of ten: with maximum 1000 the walk ends before decade 1000, and step 10 of decade
        // 100 labels it.
        for (int i = first; i <= 10; ++i) {
            // Lines thin out upwards as the decade narrows: fifths between 1 and 2, halves from 2
            // to 5, whole steps above.
            if (i == 2 && first == 1)
                for (double f : {1.2, 1.4, 1.6, 1.8})
                    if (!line(f * d, "DPDG_P2"))
                        return;
            if (i >= 3 && i <= 5 && i > first && !line((i - 0.5) * d, "DPDG_P2"))
                return;
            const double value = i * d;
            if (value > 1.02 * maximum)
                return;
            if (value < 0.98 * minimum)
                continue;
            const bool major = i == 1 || i == 2 || i == 3 || i == 5 || i == 10;
            // The label comes before the line because the line may end the walk: a value at the
            // far end still gets its number.
            if (major)
                label(value);
            if (!line(value, major ? "DPDG_P1" : "DPDG_P2"))
                return;
        }
    }

    HDC dc_;
    const dgr_axestype* axes_;
    bool x_;
    const char* font_;
    int decimals_;
};

} // namespace dgr_grid_detail

void dgr_log_grid(HDC dc, const dgr_axestype* axes, bool xaxis, const char* font, int decimals)
{
    dgr_grid_detail::GridWalker(dc, axes, xaxis, font, decimals).run();
}

void dgr_log_grid_x(HDC dc, const char* font, const dgr_axestype* axes)
{
    dgr_log_grid(dc, axes, true, font, axes->xdecimals);
}

void dgr_log_grid_y(HDC dc, const dgr_axestype* axes)
{
    dgr_log_grid(dc, axes, false, "DPDG_YN", 0);
}

dgr_linearsteps dgr_linear_steps(double a, double b)
{
    dgr_linearsteps s;
    // An empty range falls back to a single step from a to a + 1, so that dgr_linear_grid can
    // divide by the step.
    if (dgr_nice_steps(a, b, &s.start, &s.end, &s.step, &s.decimals) != 0) {
        s.start = a;
        s.end = a + 1;
        s.step = 1;
    }
    return s;
}

int dgr_linear_xname_top(HDC dc, const dgr_axestype* axes)
{
    const int labels = dgr_text_size(dc, "DPDG_X", L"0").cy;
    // Takes the lower of the layout's row and the bottom of the labels: with row height 30, gap 5
    // and labels 40 high, the name starts 45 below the frame, not 30.
    return std::max(axes->bottom + axes->rowheight, axes->bottom + axes->xlabelgap + labels);
}

void dgr_linear_grid(HDC dc, const dgr_axestype* axes, const dgr_linearsteps& x, const dgr_linearsteps& y,
                     const char* xname, const char* yname)
{
    using namespace dgr_grid_detail;
    const dgr_axestype& a = *axes;
    qa_drawtable(dc, a.left, a.top, static_cast<int16_t>(a.right - a.left), static_cast<int16_t>(a.bottom - a.top), 1,
                 1, "DPDG_P1", "DPDG_P1");
    // Rounded, since a quotient such as 9.9999999 would otherwise lose the last step.
    const int xn = static_cast<int>(std::lround((x.end - x.start) / x.step));
    const int xDistance = xn > 0 ? std::abs(dgr_x_to_page(&a, static_cast<float>(x.start + x.step)) -
                                            dgr_x_to_page(&a, static_cast<float>(x.start)))
                                 : 0;
    const int xEvery = labelEvery(widestLabel(dc, "DPDG_X", x, xn) + 2, xDistance);
    for (int i = 0; i <= xn; ++i) {
        const float v = static_cast<float>(x.start + i * x.step);
        const int px = dgr_x_to_page(&a, v);
        // The first and last steps lie on the frame, which is already drawn.
        if (i > 0 && i < xn)
            qa_drawline(dc, static_cast<int16_t>(px), a.top, static_cast<int16_t>(px), a.bottom, "DPDG_P2");
        // Every inner step keeps its line; just the labels are thinned, counting from the start of
        // the axis, so 2 leaves steps 0, 2, 4 and so on.
        if (i % xEvery != 0)
            continue;
        const std::wstring s = stepLabel(v, x.decimals);
        qafont_select(dc, "DPDG_X");
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOutW(dc, px, a.bottom + a.xlabelgap, s.c_str(), static_cast<int>(s.size()));
    }
    const int yn = static_cast<int>(std::lround((y.end - y.start) / y.step));
    const int h = qafont_Hmm10("DPDG_Y");
    const int yDistance = yn > 0 ? std::abs(dgr_y_to_page(&a, static_cast<float>(y.start + y.step)) -
                                            dgr_y_to_page(&a, static_cast<float>(y.start)))
                                 : 0;
    const int yEvery = labelEvery(dgr_text_size(dc, "DPDG_Y", L"0").cy, yDistance);
    for (int i = 0; i <= yn; ++i) {
        const float v = static_cast<float>(y.start + i * y.step);
        const int py = dgr_y_to_page(&a, v);
        if (i > 0 && i < yn)
            qa_drawline(dc, a.left, static_cast<int16_t>(py), a.right, static_cast<int16_t>(py), "DPDG_P2");
        if (i % yEvery != 0)
            continue;
        const std::wstring s = stepLabel(v, y.decimals);
        qafont_select(dc, "DPDG_Y");
        SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextOutW(dc, a.left - a.ylabelgap, py - h / 2, s.c_str(), static_cast<int>(s.size()));
    }
    const std::wstring name = dgr_wide(xname);
    dgr_text_fitted(dc, "DPDG_XN", (a.left + a.right) / 2, dgr_linear_xname_top(dc, axes), TA_CENTER | TA_TOP, name,
                    dgr_page_area(dc).right - dgr_page_area(dc).left);
    // The width covers the labels of all steps, including those thinned out above.
    yName(dc, a, yname, widestLabel(dc, "DPDG_Y", y, yn));
}
