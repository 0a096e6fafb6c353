// Coil curve decoding and evaluation.
#include "coil/coil_curve.h"

#include <math.h>
#include <string.h>

#include <algorithm>

namespace coil_curve_detail {

// Widens both ends of a segment's range, so an x that rounding has pushed just past a boundary
// still finds its segment. Where two neighbours then both hold x, the earlier one wins through the
// search order.
const double kEdge = 0.00005;

// A segment whose range is zero matches whatever x is, so the search in coil_curve_eval stops
// there and looks at no later one. A fully zeroed segment has kind 0 and evaluates to 0.
bool empty_segment(const coil_curvesegtype& s)
{
    return fabs(s.xmin) < kEdge && s.xmax < kEdge;
}

bool holds(const coil_curvesegtype& s, double x)
{
    return x > s.xmin - kEdge && x < s.xmax + kEdge;
}

double value(const coil_curvesegtype& s, double x)
{
    // The stored segment is packed: its coefficients are copied out whole.
    float c[6];
    memcpy(c, s.c, sizeof c);
    switch (s.kind) {
    case 1:
        return c[0];
    case 2:
        return c[0] * x + c[1];
    case 3:
        return (c[0] * x + c[1]) * x + c[2];
    case 4:
        return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
    case 5:
        return (((c[0] * x + c[1]) * x + c[2]) * x + c[3]) * x + c[4];
    case 6:
        return c[0] * log(x) + c[1];
    case 7:
        // A factor c[2] of practically zero counts as 1: c = {2, 5, 0} at x = 3 gives 1 x 9 + 5 =
        // 14.
        return (fabs(c[2]) > 0.0001 ? c[2] : 1.0) * coil_power_of(x, c[0]) + c[1];
    case 8:
        // Rises towards c[3] for positive coefficients: with c = {1, 2, 10, 100}, x = 0 gives 100
        // - 100/1 = 0 and x = 10 gives 100 - 100/2 = 50.
        return c[3] - c[3] / (coil_power_of(x / c[2], c[1]) + c[0]);
    default:
        return 0.0;
    }
}

float f32_at(const uint8_t* p)
{
    // Copied bytewise because the coefficients start at offset 10 of a record, where a float need
    // not be aligned.
    float v;
    memcpy(&v, p, sizeof v);
    return v;
}

} // namespace coil_curve_detail

double coil_power_of(double x, double power)
{
    // The bound limits the loop to ten rounds and keeps the cast to long in range. Power 5, binary
    // 101, multiplies x by x^4.
    if (power == floor(power) && fabs(power) < 1024.0) {
        long n = static_cast<long>(fabs(power));
        double result = 1.0, base = x;
        while (n > 0) {
            if (n & 1) {
                result *= base;
            }
            base *= base;
            n >>= 1;
        }
        return power < 0.0 ? 1.0 / result : result;
    }
    return pow(x, power);
}

double coil_curve_eval(const coil_curvetype* curve, int16_t count, double x, int first_only)
{
    namespace d = coil_curve_detail;
    if (!curve || count < 1) {
        return 0.0;
    }
    const int n = std::min<int>(count, COIL_CURVE_SEGMENTS);
    const coil_curvesegtype* use = nullptr;
    if (first_only) {
        use = &curve->seg[0];
    } else {
        for (int i = 0; i < n && !use; ++i) {
            if (d::empty_segment(curve->seg[i]) || d::holds(curve->seg[i], x)) {
                use = &curve->seg[i];
            }
        }
        // Outside the whole range x is clamped to the nearer end. With segments 1..5 and 6..10, x
        // = 12 is evaluated at 10, while 5.5 falls in the gap and gives 0.
        if (!use) {
            if (x < curve->seg[0].xmin) {
                use = &curve->seg[0];
                x = use->xmin;
            } else if (x > curve->seg[n - 1].xmax) {
                use = &curve->seg[n - 1];
                x = use->xmax;
            } else {
                return 0.0;
            }
        }
    }
    const double v = d::value(*use, x);
    // Catches, for example, the logarithm of an x at or below 0.
    return isfinite(v) ? v : 0.0;
}

int16_t coil_curve_from_bytes(const uint8_t* bytes, int size, int count, coil_curvetype* curve)
{
    if (!curve) {
        return 0;
    }
    memset(curve, 0, sizeof *curve);
    if (!bytes || count < 1 || size < COIL_SEGMENT_BYTES) {
        return 0;
    }
    int n = count > COIL_CURVE_SEGMENTS ? COIL_CURVE_SEGMENTS : count;
    if (n > size / COIL_SEGMENT_BYTES) {
        n = size / COIL_SEGMENT_BYTES;
    }
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = bytes + i * COIL_SEGMENT_BYTES;
        coil_curvesegtype& s = curve->seg[i];
        s.xmin = coil_curve_detail::f32_at(p);
        s.xmax = coil_curve_detail::f32_at(p + 4);
        int16_t kind;
        memcpy(&kind, p + 8, sizeof kind);
        s.kind = kind;
        bool good = isfinite(s.xmin) && isfinite(s.xmax) && s.xmin <= s.xmax;
        float c[6];
        for (int k = 0; k < 6; ++k) {
            c[k] = coil_curve_detail::f32_at(p + 10 + 4 * k);
            good = good && isfinite(c[k]);
        }
        memcpy(s.c, c, sizeof c);
        // One bad segment discards those already decoded too, so a caller gets either a complete
        // curve or none.
        if (!good) {
            memset(curve, 0, sizeof *curve);
            return 0;
        }
    }
    return static_cast<int16_t>(n);
}
