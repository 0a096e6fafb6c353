// The count limits of the layout patterns: per count family, the lower
// limits and the counts along the room length and width that the design
// dialogs offer.
#include "views/layout_place.h"

#include <cmath>

#include "views/layout_panel_info.h"

namespace layout_counts_detail {

// Returns -1 so that a caller can fail in one statement. Some callers use it only to set the four
// outputs and choose their own return value.
int16_t fail_counts(int16_t* low_x, int16_t* low_y, int16_t* count_x, int16_t* count_y)
{
    *low_x = *low_y = *count_x = *count_y = -1;
    return -1;
}

// The integer part of a count, held within the 16-bit range.
int16_t whole(double c)
{
    // The limit is applied before the cast, because converting a double outside the 16-bit range
    // is undefined. 2.9 gives 2 and 40000 gives 32767.
    return static_cast<int16_t>(std::fmin(std::floor(c), 32767.0));
}

// The lower limits are stored as given; only the counts are rounded down, so callers can pass
// plain quotients.
void set_counts(int16_t lx, int16_t ly, double cx, double cy, int16_t* low_x, int16_t* low_y, int16_t* count_x,
                int16_t* count_y)
{
    *low_x = lx;
    *low_y = ly;
    *count_x = whole(cx);
    *count_y = whole(cy);
}

// Keeps a count from falling below its lower limit when the spacing is larger than the room: a
// width of 1.6 at a spacing of 2 gives 0, which becomes 1.
void raise_to_lower(int16_t* low_x, int16_t* low_y, int16_t* count_x, int16_t* count_y)
{
    if (*count_x < *low_x)
        *count_x = *low_x;
    if (*count_y < *low_y)
        *count_y = *low_y;
}

// Under 1.5 m, or not a number.
bool room_too_small(double length, double width)
{
    // Written as a negation because comparisons with a NaN are false; testing for length < 1.5
    // instead would let a NaN through.
    return !(length >= 1.5 && width >= 1.5);
}

} // namespace layout_counts_detail

// Counts one per 3 m, so 7 m gives 2. Patterns 607 and 608 fix two along the length or the width
// and use that 2 as the lower limit as well.
int16_t layout_counts_pattern_a(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_counts_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    if (pattern == 607)
        set_counts(2, 1, 2, width / 3, low_x, low_y, count_x, count_y);
    else if (pattern == 608)
        set_counts(1, 2, length / 3, 2, low_x, low_y, count_x, count_y);
    else
        set_counts(1, 1, length / 3, width / 3, low_x, low_y, count_x, count_y);
    return 0;
}

int16_t layout_counts_pattern_b(int16_t pattern, double length, double width, float sx, float sy,
                                int16_t* low_x, int16_t* low_y, int16_t* count_x, int16_t* count_y)
{
    using namespace layout_counts_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    // A spacing below 0.001 counts as not given and becomes 1.5, which also prevents a division by
    // zero.
    const double px = sx < 0.001f ? 1.5 : sx;
    const double py = sy < 0.001f ? 1.5 : sy;
    // The added 0.001 makes up for the spacing being a float: 1.2f is slightly more than 1.2, so
    // 3.6 / 1.2f comes to just under 3 and would be rounded down to 2.
    if (pattern == 420)
        set_counts(2, 1, 2, width / py + 0.001, low_x, low_y, count_x, count_y);
    else if (pattern == 421)
        set_counts(1, 2, length / px + 0.001, 2, low_x, low_y, count_x, count_y);
    else if ((pattern >= 416 && pattern <= 419) || pattern == 422)
        set_counts(1, 1, length / px + 0.001, width / py + 0.001, low_x, low_y, count_x, count_y);
    else {
        // Patterns 401 to 415 are accepted but have no counts here: the outputs are -1 while the
        // result is 0. A caller must therefore look at the outputs too, not only at the result.
        fail_counts(low_x, low_y, count_x, count_y);
        return pattern >= 401 && pattern <= 415 ? 0 : -1;
    }
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

int16_t layout_counts_pattern_c(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_counts_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    // 115 and 117 give the same counts and differ only in the lower limit along the length, as 116
    // and 118 do along the width. 307 and 308 halve the spacing: 3 m gives 4 instead of 2. With
    // rooms of at least 1.5 m no count falls below its limit, so none is raised.
    switch (pattern) {
    case 115: set_counts(1, 1, 2, width / 1.5, low_x, low_y, count_x, count_y); break;
    case 116: set_counts(1, 1, length / 1.5, 2, low_x, low_y, count_x, count_y); break;
    case 117: set_counts(2, 1, 2, width / 1.5, low_x, low_y, count_x, count_y); break;
    case 118: set_counts(1, 2, length / 1.5, 2, low_x, low_y, count_x, count_y); break;
    case 307: set_counts(2, 1, 2, width / 0.75, low_x, low_y, count_x, count_y); break;
    case 308: set_counts(1, 2, length / 0.75, 2, low_x, low_y, count_x, count_y); break;
    default: set_counts(1, 1, length / 1.5, width / 1.5, low_x, low_y, count_x, count_y); break;
    }
    return 0;
}

int16_t layout_counts_pattern_d(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_counts_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    // 704 and 706 form a single line along the width; every other pattern number gets a single
    // line along the length.
    if (pattern == 704 || pattern == 706)
        set_counts(1, 1, 1, width / 1.5, low_x, low_y, count_x, count_y);
    else
        set_counts(1, 1, length / 1.5, 1, low_x, low_y, count_x, count_y);
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

// The pattern has no influence; the parameter keeps the signature in line with the other pattern
// functions. A room of 4 by 3.2 m gives 2 and 2.
int16_t layout_counts_pattern_e(int16_t, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_counts_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    set_counts(1, 1, length / 1.5, width / 1.5, low_x, low_y, count_x, count_y);
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

int16_t layout_counts_pattern_f(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_counts_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    // Odd patterns spread along the width and even ones along the length, with one line for 1 to 4
    // and two for 5 and 6.
    switch (pattern) {
    case 1: case 3: set_counts(1, 1, 1, width / 1.5, low_x, low_y, count_x, count_y); break;
    case 2: case 4: set_counts(1, 1, length / 1.5, 1, low_x, low_y, count_x, count_y); break;
    case 5: set_counts(2, 1, 2, width / 1.5, low_x, low_y, count_x, count_y); break;
    case 6: set_counts(1, 2, length / 1.5, 2, low_x, low_y, count_x, count_y); break;
    // An unknown pattern is not reported as an error: the outputs are -1 but the result is 0.
    default: fail_counts(low_x, low_y, count_x, count_y); return 0;
    }
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

// The room size is ignored, so there is no check for a small room. The arrangement fixes the
// counts, and each lower limit equals its count.
int16_t layout_counts_panels(int16_t pattern, double, double, int16_t* low_x, int16_t* low_y, int16_t* count_x,
                             int16_t* count_y)
{
    layout_panelinfotype info;
    // The result can be ignored: info is cleared first, so without parameter pairs the arrangement
    // is 0 and the last branch gives 1 by 1.
    layout_panel_info(&info);
    if (info.arrangement == 1 && pattern == 121) {
        *low_x = *count_x = 1;
        *low_y = *count_y = 2;
    } else if (info.arrangement == 1) {
        *low_x = *count_x = 2;
        *low_y = *count_y = 1;
    } else {
        *low_x = *low_y = *count_x = *count_y = 1;
    }
    return 0;
}
