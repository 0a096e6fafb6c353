// Interpolation between two points and in tables of points.
#include "interp/qpca_interp.h"

#include <cmath>

namespace {

// The segment (i, i + 1) of an ascending table that x falls in, or -1.
int32_t segment(const float* xs, int32_t count, float x)
{
    if (count < 2)
        return -1;
    // A table of two entries has only one segment, so it is chosen for any x, and the rule
    // extrapolates from it.
    if (x <= xs[0] || count == 2)
        return 0;
    if (x >= xs[count - 1])
        return count - 2;
    // The comparison is strict, so an x equal to an inner abscissa gets the segment that starts
    // there: in {1, 2, 4, 8}, x = 2 gives 1.
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (x < xs[i + 1])
            return i;
    }
    // A NaN x fails each comparison above and ends here, which tableInterp turns into 0.
    return -1;
}

float tableInterp(float (*rule)(float, float, float, float, float), const float* xs, const float* ys,
                  int32_t count, float x)
{
    const int32_t i = segment(xs, count, x);
    if (i < 0)
        return 0.0f;
    return rule(xs[i], xs[i + 1], x, ys[i], ys[i + 1]);
}

} // namespace

float qpca_linlin_interp(float x0, float x1, float x, float y0, float y1)
{
    if (std::fabs(static_cast<double>(x1) - x0) < 1e-6)
        return y0;
    return static_cast<float>(y0 + (static_cast<double>(y1) - y0) / (static_cast<double>(x1) - x0) *
                                       (static_cast<double>(x) - x0));
}

float qpca_linlog_interp(float x0, float x1, float x, float y0, float y1)
{
    // The limit scales with x0: neighbouring floats differ by more than this fraction, so for a
    // positive x0 only equal abscissas return here. With x0 = 0 and x1 = 100 the limit is 0 and
    // the rule interpolates.
    if (std::fabs(static_cast<double>(x0) - x1) < x0 / 99999999.9)
        return y0;
    const double ly0 = std::log10(static_cast<double>(y0));
    const double ly1 = std::log10(static_cast<double>(y1));
    return static_cast<float>(
        std::pow(10.0, ly0 + (ly1 - ly0) / (static_cast<double>(x1) - x0) * (static_cast<double>(x) - x0)));
}

float qpca_loglin_interp(float x0, float x1, float x, float y0, float y1)
{
    if (std::fabs(static_cast<double>(x0) - x1) < x0 / 99999999.9)
        return y0;
    const double lx0 = std::log10(static_cast<double>(x0));
    // For (20, 30) and (40, 40) at x = 80, log10(80 / 20) is twice log10(40 / 20), so y = 30 + 2 *
    // 10 = 50.
    return static_cast<float>(y0 + (std::log10(static_cast<double>(x)) - lx0) * (static_cast<double>(y1) - y0) /
                                       (std::log10(static_cast<double>(x1)) - lx0));
}

float qpca_linlin_interp_array(const float* xs, const float* ys, int32_t count, float x)
{
    return tableInterp(qpca_linlin_interp, xs, ys, count, x);
}

float qpca_linlog_interp_array(const float* xs, const float* ys, int32_t count, float x)
{
    return tableInterp(qpca_linlog_interp, xs, ys, count, x);
}

float qpca_loglin_interp_array(const float* xs, const float* ys, int32_t count, float x)
{
    return tableInterp(qpca_loglin_interp, xs, ys, count, x);
}
