// End reflection of open outlets.
#include "acoustics/qpca_endref.h"

#include <cmath>

#include "pressure/qpca_flowkind.h"

namespace {

// A = a ln S + b / S + c + d S + e S^2 + f S^3 on 0 < S < limit (S <= limit
// where the limit is included).
struct EndReflectionFit {
    double limit;
    bool limitIncluded;
    double a, b, c, d, e, f;
};

// The index is the band. At exactly 2.0 m2 band 0 still uses its fit, while band 1 already gives
// 0.
constexpr EndReflectionFit kFits[] = {
    {2.0, true, -4.180323, 0.005358645, 4.479978, -2.089967, 2.89852, -0.8244423},
    {2.0, false, -5.132286, -0.006359372, -4.883283, 9.80316, -5.098264, 1.19296},
    {0.6, false, -3.530523, 0.01298109, -5.984685, 8.345772, -2.697747, 0.3195841},
    {0.2, false, -2.109755, 0.0184693, -5.735232, 12.5837, -9.256503, 2.383516},
    {0.05, false, -0.06347646, 0.01996665, -0.5754496, 1.910558, -1.943477, 0.5582853},
};

} // namespace

float qpca_endref_A(int32_t band, float s)
{
    if (band < 0 || band >= static_cast<int32_t>(sizeof kFits / sizeof kFits[0]))
        return 0.0f;
    const EndReflectionFit& fit = kFits[band];
    const double x = s;
    // Written as a negation so that NaN is turned away too; the logarithm and the division need x
    // above 0.
    if (!(x > 0.0) || x > fit.limit || (x == fit.limit && !fit.limitIncluded))
        return 0.0f;
    const double a = fit.a * std::log(x) + fit.b / x + fit.c + fit.d * x + fit.e * x * x + fit.f * x * x * x;
    // Near 0 the b / S term rules: in band 1 at 1e-6 m2 it is about -6359, and the result becomes
    // 0 instead of a gain.
    return a < 0.0 ? 0.0f : static_cast<float>(a);
}

// The points are changed in place, so a second call subtracts the reflection again.
void qpca_check_end_reflection(qpca_flowdatatype* fd)
{
    const int n = fd->npoints;
    const float area = fd->connarea;
    if (n <= 0 || n > QPCA_MAX_POINTS || qpca_flowdata_is_class(fd, "MEZ") || qpca_flowdata_is_class(fd, "QUN") ||
        !(area >= 1e-6f))
        return;
    for (int b = 0; b < QPCA_BANDS; ++b) {
        // Rounds to the nearest whole dB: band 0 at 1 m2 gives 4.47, so 4 is taken off and a level
        // of 50 becomes 46.
        const double e = std::floor(qpca_endref_A(b, area) + 0.5);
        const float whole = static_cast<float>(e > 255.0 ? 255.0 : e);
        for (int i = 0; i < n; ++i) {
            const float level = fd->points[i].lw[b];
            fd->points[i].lw[b] = level > whole ? level - whole : 0.0f;
        }
    }
}
