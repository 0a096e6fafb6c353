/*
 * Halves a search interval by the sign of the error: direction 0, error -1, bounds 0 and 8, q 4
 * set *hi to 4 and return 2.
 */
#include "plg_bisect.h"

float bisect_step(int16_t direction, float error, float* lo, float* hi, float q)
{
    const bool below = direction == 0 ? error < 0 : error > 0;
    if (below)
        *hi = q;
    else
        *lo = q;
    return *lo + (*hi - *lo) / 2;
}
