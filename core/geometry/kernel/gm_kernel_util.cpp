// Small helpers shared by the kernel's builders: pen choice, angle wrapping, flag swapping.
#include "geometry/kernel/gm_model.h"

uint16_t gm_pick_pen(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    const uint16_t pens[4] = {a, b, c, d};
    for (uint16_t pen : pens) {
        if (pen != 0 && pen != 98 && pen != 99) {
            return pen;
        }
    }
    // The first pass found no ordinary pen, so only a 98 can match here: 0, 99, 98, 0 gives 98.
    for (uint16_t pen : pens) {
        if (pen != 0 && pen != 99) {
            return pen;
        }
    }
    return 99;
}

double gm_angle_diff(double a, double b)
{
    double d = a - b;
    // One turn is enough while both angles lie in -pi..pi: 3 - (-3) = 6 becomes about -0.28.
    if (d < -GM_PI) {
        d += GM_2PI;
    } else if (d > GM_PI) {
        d -= GM_2PI;
    }
    return d;
}

double gm_angle_add(double a, double b)
{
    double sum = a + b;
    // Only the limit that b moves towards is tested: 3 + 1 = 4 becomes about -2.28.
    if (b > 0) {
        if (sum > GM_PI) {
            sum -= GM_2PI;
        }
    } else if (sum < -GM_PI) {
        sum += GM_2PI;
    }
    return sum;
}

void gm_flags_swap_bits(uint16_t* flags, uint16_t a, uint16_t b)
{
    const bool hasA = (*flags & a) != 0;
    const bool hasB = (*flags & b) != 0;
    // Flipping both bits swaps them only when they differ; equal bits need no change.
    if (hasA != hasB) {
        *flags = static_cast<uint16_t>(*flags ^ a ^ b);
    }
}

void gm_swap_u16(uint16_t* a, uint16_t* b)
{
    uint16_t t = *a;
    *a = *b;
    *b = t;
}
