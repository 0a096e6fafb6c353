/*
 * Divides the total length into equal standard modules and one special module that takes the
 * remainder, then gives both sides the same lengths. The former modules are cleared first, so a
 * failure leaves count at 0.
 */
#include "hoodmod.h"

#include <cmath>
#include <cstring>

int hoodmod_split(hoodmod_statetype* s)
{
    s->count = 0;
    std::memset(s->modules, 0, sizeof s->modules);
    const int total = s->length, longest = s->longest, shortest = s->shortest;
    if (total <= 0 || longest <= 0)
        return -1;
    int n = 1;
    int standard = total, special = total;
    if (total > longest) {
        // Subtracting 1 keeps exact multiples from gaining a module: with a longest of 3000, 6000
        // gives 2 and 6001 gives 3.
        n = (total - 1) / longest + 1;
        if (n > HOODMOD_MAX_MODULES)
            return -1;
        standard = static_cast<int>(std::floor(static_cast<double>(total) / n / 500.0 + 0.5)) * 500;
        special = total - (n - 1) * standard;
        // For 8200 and a longest of 3000, three modules of standard 2500 would leave 3200, which
        // is too long, so the standard becomes 3000 and the special one 2200.
        if (standard + 500 < longest + 0.1) {
            const int wider = standard + 500, rest = total - (n - 1) * wider;
            if (special > longest ||
                (rest > shortest - 0.1 && std::abs(special - standard) > std::abs(rest - wider))) {
                standard = wider;
                special = rest;
            }
        }
    }
    // With one module it is the special one, with two the second, with more
    // the middle one.
    const int specialAt = n == 1 ? 0 : n == 2 ? 1 : static_cast<int>(std::floor(n * 0.5));
    const int sides = s->sides == 2 ? 2 : 1;
    for (int side = 0; side < sides; ++side)
        for (int j = 0; j < n; ++j) {
            hoodmod_moduletype& m = s->modules[side][j];
            m.length = static_cast<int16_t>(j == specialAt ? special : standard);
            m.width = static_cast<int16_t>(s->width / sides);
            m.height = s->height;
        }
    s->count = static_cast<int16_t>(n);
    return 0;
}
