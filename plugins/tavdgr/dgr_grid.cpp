#include "dgr_grid.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "fonts/qa_label.h"
#include "fonts/qafont.h"

namespace dgr_grid_detail {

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
        double decade = 1e7;
        while (decade > 1.01 * minimum && decade > 1e-30)
            decade /= 10;
        int first = 1;
        while (first * decade < 0.95 * minimum)
            ++first;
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
        for (int i = first; i <= 10; ++i) {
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
    if (dgr_nice_steps(a, b, &s.start, &s.end, &s.step, &s.decimals) != 0) {
        s.start = a;
        s.end = a + 1;
        s.step = 1;
    }
    return s;
}

void dgr_linear_grid(HDC dc, const dgr_axestype* axes, const dgr_linearsteps& x, const dgr_linearsteps& y,
                     const char* xname, const char* yname)
{
    const dgr_axestype& a = *axes;
    qa_drawtable(dc, a.left, a.top, static_cast<int16_t>(a.right - a.left), static_cast<int16_t>(a.bottom - a.top), 1,
                 1, "DPDG_P1", "DPDG_P1");
    char s[32];
    const int xn = static_cast<int>(std::lround((x.end - x.start) / x.step));
    for (int i = 0; i <= xn; ++i) {
        const float v = static_cast<float>(x.start + i * x.step);
        const int px = dgr_x_to_page(&a, v);
        if (i > 0 && i < xn)
            qa_drawline(dc, static_cast<int16_t>(px), a.top, static_cast<int16_t>(px), a.bottom, "DPDG_P2");
        std::snprintf(s, sizeof s, "%0.*f", x.decimals, v);
        qafont_select(dc, "DPDG_X");
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOutA(dc, px, a.bottom + a.xlabelgap, s, static_cast<int>(std::strlen(s)));
    }
    const int yn = static_cast<int>(std::lround((y.end - y.start) / y.step));
    const int h = qafont_Hmm10("DPDG_Y");
    for (int i = 0; i <= yn; ++i) {
        const float v = static_cast<float>(y.start + i * y.step);
        const int py = dgr_y_to_page(&a, v);
        if (i > 0 && i < yn)
            qa_drawline(dc, a.left, static_cast<int16_t>(py), a.right, static_cast<int16_t>(py), "DPDG_P2");
        std::snprintf(s, sizeof s, "%0.*f", y.decimals, v);
        qafont_select(dc, "DPDG_Y");
        SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextOutA(dc, a.left - a.ylabelgap, py - h / 2, s, static_cast<int>(std::strlen(s)));
    }
    qafont_select(dc, "DPDG_XN");
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOutA(dc, (a.left + a.right) / 2, a.bottom + a.rowheight, xname, static_cast<int>(std::strlen(xname)));
    qa_drawlabelw(dc, a.left - a.ynamemargin, (a.top + a.bottom) / 2, yname, "DPDG_YN", "DPDG_TIX", TA_LEFT | TA_TOP);
}
