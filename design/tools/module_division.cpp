// Module division of ventilation units.
#include "tools/module_division.h"

#include <utility>

#include "language/qlg_message.h"

module_limitstype module_default_limits(void)
{
    // The values are positional and must follow the order of the struct's fields. The zeros switch
    // module_group_add off in both directions.
    return module_limitstype{100, 1000, 50, 0, 0, 100, 1000, 50, 0, 0, 99.0f};
}

int module_divide_one(int32_t length, int32_t maximum, int32_t step, int32_t* count, int16_t* out,
                      int32_t* index)
{
    // Searches upward from *count + 1, so a caller that rejects a division calls again with the
    // same count to get the next one. Start with 0; out must hold MODULE_MAX_COUNT values.
    if (step < 1)
        return -1;
    for (;;) {
        const int32_t f = ++*count;
        if (f > MODULE_MAX_COUNT) {
            qlg_gwmsg_info(nullptr, 1990, "Error:Too many modules!");
            return -1;
        }
        // The equal share rounded down to the step. For 2370 with maximum 1000 and step 50, one
        // and two modules are too long; three give 790, rounded to 750.
        int32_t g = length / f / step * step;
        if (g > maximum)
            continue;
        const int32_t r = length - f * g;
        int32_t extra = 0;
        int32_t rest = 0;
        if (r != 0) {
            if (g >= maximum || r >= g)
                continue;
            // In that example 120 is left over: two whole steps (extra) and a rest of 20.
            const int32_t k = r / step;
            g += k / f * step;
            extra = k - f * (k / f);
            rest = r - k * step;
            if (!(g < maximum || (g == maximum && extra == 0)))
                continue;
        }
        for (int32_t i = 0; i < f; ++i)
            out[i] = static_cast<int16_t>(g + (i < extra ? step : 0));
        // The rest goes to the first module without an extra step, giving 800, 800, 770. index
        // then names the module after it, here 0, where module_group_add begins.
        const int32_t last = extra < f ? extra : 0;
        out[last] = static_cast<int16_t>(out[last] + rest);
        *index = rest > 0 ? (last + 1) % f : last;
        return 0;
    }
}

int module_group_add(int16_t* modules, int32_t count, int32_t index, int32_t divisor, int32_t addition,
                     int32_t maximum)
{
    if (divisor <= 0 || addition <= 0 || count < 1)
        return 0;
    // Enlarges n modules, the count divided by d, rounded up, less one. Six modules with addition
    // 100 and divisor 50 give d = 2 and n = 2, so two modules grow by 100, starting at index and
    // wrapping round.
    const int32_t d = addition / divisor;
    if (d <= 0)
        return 0;
    int32_t n = count / d;
    if (count % d == 0)
        --n;
    int result = 0;
    for (int32_t i = 0; i < n; ++i) {
        int16_t& m = modules[(index + i) % count];
        m = static_cast<int16_t>(m + addition);
        // The additions already made stay in the array; module_divide then divides again, which
        // overwrites them.
        if (m > maximum)
            result = -1;
    }
    return result;
}

void module_arrange(int16_t* values, int32_t count)
{
    // Puts the largest value in the middle and the next ones alternately left and right of it:
    // 100, 200, 300, 400, 500 becomes 100, 300, 500, 400, 200. With an even count the start is
    // left of the middle.
    int32_t left = count / 2 - (count % 2 == 0 ? 1 : 0);
    int32_t right = left + 1;
    for (bool leftTurn = true;; leftTurn = !leftTurn) {
        const int32_t slot = leftTurn ? left : right;
        if (slot < 0 || slot >= count)
            return;
        // Only the places not yet filled, 0 to left and right to the end, are searched.
        int32_t best = -1;
        for (int32_t i = 0; i <= left; ++i)
            if (best < 0 || values[i] > values[best])
                best = i;
        for (int32_t i = count - 1; i >= right; --i)
            if (best < 0 || values[i] > values[best])
                best = i;
        if (best < 0 || values[best] <= 0)
            return;
        std::swap(values[slot], values[best]);
        if (leftTurn)
            --left;
        else
            ++right;
    }
}

namespace module_division_detail {

bool areaExceeded(const int16_t* widths, int32_t nw, const int16_t* heights, int32_t nh, float maxarea)
{
    // The factors turn millimetres into metres: 1000 by 900 is 0.9. An area equal to the limit
    // passes.
    for (int32_t h = 0; h < nh; ++h)
        for (int32_t w = 0; w < nw; ++w)
            if (heights[h] * 0.001 * widths[w] * 0.001 > maxarea)
                return true;
    return false;
}

void arrangeHeights(int16_t* heights, int32_t n, int32_t step)
{
    if (n == 2 && heights[0] > heights[1])
        std::swap(heights[0], heights[1]);
    else if (n > 2)
        module_arrange(heights, n);
    // The first height that is not a multiple of the step moves to the front, whatever the order
    // reached above.
    for (int32_t i = 0; i < n; ++i) {
        if (heights[i] % step != 0) {
            std::swap(heights[0], heights[i]);
            return;
        }
    }
}

} // namespace module_division_detail

int module_divide(const module_limitstype* limits, int32_t width, int32_t height, int16_t* widths,
                  int32_t* nwidths, int16_t* heights, int32_t* nheights)
{
    const module_limitstype& l = *limits;
    if (l.wstep < 1 || l.hstep < 1)
        return -1;
    width = width < l.wmin ? l.wmin : width;
    height = height < l.hmin ? l.hmin : height;
    // The counts live outside the loop, so each further pass tries more modules in both
    // directions. If 1000 by 1000 exceeds the area limit, the next try is two by two of 500. The
    // count limit in module_divide_one ends the search.
    int32_t fh = 0;
    int32_t fw = 0;
    for (;;) {
        int32_t ih = 0;
        do {
            if (module_divide_one(height, l.hmax, l.hstep, &fh, heights, &ih) != 0)
                return -1;
        } while (module_group_add(heights, fh, ih, l.hgroup, l.hadd, l.hmax) != 0);
        int32_t iw = 0;
        do {
            if (module_divide_one(width, l.wmax, l.wstep, &fw, widths, &iw) != 0)
                return -1;
        } while (module_group_add(widths, fw, iw, l.wgroup, l.wadd, l.wmax) != 0);
        if (!module_division_detail::areaExceeded(widths, fw, heights, fh, l.maxarea))
            break;
    }
    // Arranged only after the division is accepted, because ih and iw refer to the order
    // module_divide_one wrote. The two counts are set only on success, though the arrays may have
    // been written before a failure.
    module_arrange(widths, fw);
    module_division_detail::arrangeHeights(heights, fh, l.hstep);
    *nwidths = fw;
    *nheights = fh;
    return 0;
}
