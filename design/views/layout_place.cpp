// Device placement, interim version: the pattern lists of the categories
// and the count limits come from small tables, and every pattern is placed
// as an even grid of devices blowing towards x = L. The dialogs and the
// layout routines only rely on what this gives: positions inside the room,
// one blow direction per device and the offered patterns in order.
#include "views/layout_place.h"

#include <cmath>
#include <cstring>

namespace layout_place_detail {

struct PatternRow {
    int16_t category;
    int16_t first, last; // a range of pattern ids
};

// Offer order of each category; a category may have several ranges.
constexpr PatternRow kPatternRows[] = {
    {10, 107, 112}, {10, 117, 118}, {20, 1, 6},     {30, 603, 610}, {31, 603, 608}, {32, 603, 606},
    {40, 603, 610}, {41, 601, 602}, {50, 201, 201}, {60, 301, 308}, {61, 201, 201}, {70, 401, 415},
    {71, 501, 502}, {81, 703, 703}, {82, 704, 707}, {83, 703, 703}, {84, 701, 702}, {90, 201, 201},
    {90, 611, 612}, {101, 120, 121}, {102, 120, 121},
};

int16_t fail_counts(int16_t* low_x, int16_t* low_y, int16_t* count_x, int16_t* count_y)
{
    *low_x = *low_y = *count_x = *count_y = -1;
    return -1;
}

void set_counts(int16_t lx, int16_t ly, double cx, double cy, int16_t* low_x, int16_t* low_y, int16_t* count_x,
                int16_t* count_y)
{
    *low_x = lx;
    *low_y = ly;
    *count_x = static_cast<int16_t>(std::floor(cx));
    *count_y = static_cast<int16_t>(std::floor(cy));
}

void raise_to_lower(int16_t* low_x, int16_t* low_y, int16_t* count_x, int16_t* count_y)
{
    if (*count_x < *low_x)
        *count_x = *low_x;
    if (*count_y < *low_y)
        *count_y = *low_y;
}

bool room_too_small(double length, double width)
{
    return length < 1.5 || width < 1.5;
}

// Counts and room sizes a placement can be made with: at least one device
// along each axis, at most two along the two-wall axis of the patterns
// that put a row on each of two opposite walls (a third would land on one
// of them), and a room of finite positive size.
bool placeable(int16_t pattern, double length, double width, int16_t count_x, int16_t count_y)
{
    if (!(length > 0.0 && width > 0.0 && std::isfinite(length) && std::isfinite(width)))
        return false;
    if (count_x < 1 || count_y < 1)
        return false;
    switch (pattern) {
    case 5: case 307: case 420: case 607:
        return count_x <= 2;
    case 6: case 308: case 421: case 608:
        return count_y <= 2;
    default:
        return true;
    }
}

} // namespace layout_place_detail

int16_t layout_category_group(int16_t category)
{
    switch (category) {
    case 10: case 30: case 40: case 41: case 50: case 61: case 71: case 90: case 101: case 102:
        return 0;
    case 20: case 31: case 32: case 60: case 82:
        return 10;
    case 70: case 81: case 83: case 84:
        return 20;
    default:
        return -1;
    }
}

int16_t dsg_is_group_80(int16_t category)
{
    return category >= 81 && category <= 84 ? 1 : 0;
}

void dsg_range_copy(const dsg_rangetype* source, dsg_rangetype* target)
{
    target->first = source->first;
    if (source->second > 0) {
        target->second = source->second;
        target->flag = 1;
    } else {
        target->flag = 0;
        target->second = target->first;
    }
}

void layout_corner_throw(int16_t pattern, double length, double width, double* throw_space, double* side_space)
{
    double t = 0.0;
    if (pattern >= 401 && pattern <= 404)
        t = std::fmin(length, width);
    else if (pattern == 405 || pattern == 407)
        t = std::fmin(width, length / 2.0);
    else if (pattern == 406 || pattern == 408)
        t = std::fmin(length, width / 2.0);
    else if (pattern >= 409 && pattern <= 415)
        t = std::fmin(length / 2.0, width / 2.0);
    *throw_space = t;
    *side_space = t;
}

int16_t layout_pattern_group(int16_t pattern, int16_t* count)
{
    int16_t n = 0;
    if (pattern >= 401 && pattern <= 404)
        n = 1;
    else if (pattern >= 405 && pattern <= 410)
        n = 2;
    else if (pattern >= 411 && pattern <= 414)
        n = 3;
    else if (pattern == 415)
        n = 4;
    if (count != nullptr)
        *count = n;
    return n > 0 ? 0 : -1;
}

int16_t layout_patterns_for(int16_t category, int16_t, int16_t, layout_patternlisttype* list)
{
    std::memset(list, 0, sizeof *list);
    int16_t n = 0;
    for (const auto& row : layout_place_detail::kPatternRows) {
        if (row.category != category)
            continue;
        for (int16_t id = row.first; id <= row.last && n < LAYOUT_PATTERNS_MAX; ++id) {
            list->ids[n] = id;
            list->numbers[n] = static_cast<int16_t>(n + 1);
            ++n;
        }
    }
    return n;
}

int16_t layout_place(gwarray* list, int16_t, int16_t pattern, double length, double width, int16_t count_x,
                     int16_t count_y)
{
    if (list == nullptr || list->itemsize != static_cast<int32_t>(sizeof(layout_placetype)))
        return -1;
    if (!layout_place_detail::placeable(pattern, length, width, count_x, count_y))
        return -1;
    const double a = count_x > 0 ? length / count_x : 0.0;
    const double b = count_y > 0 ? width / count_y : 0.0;
    for (int16_t i = 0; i < count_x; ++i) {
        for (int16_t j = 0; j < count_y; ++j) {
            layout_placetype item{};
            item.device_kind = 1;
            item.direction_count = 1;
            item.directions[0] = 3;
            item.x = (i + 0.5) * a;
            item.y = (j + 0.5) * b;
            item.throw_space = a;
            item.side_space = b;
            if (gwarray_append(list, &item) != 0)
                return -1;
        }
    }
    return 0;
}

int16_t layout_counts_pattern_a(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_place_detail;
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
    using namespace layout_place_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    const double px = sx < 0.001f ? 1.5 : sx;
    const double py = sy < 0.001f ? 1.5 : sy;
    if (pattern == 420)
        set_counts(2, 1, 2, width / py + 0.001, low_x, low_y, count_x, count_y);
    else if (pattern == 421)
        set_counts(1, 2, length / px + 0.001, 2, low_x, low_y, count_x, count_y);
    else if ((pattern >= 416 && pattern <= 419) || pattern == 422)
        set_counts(1, 1, length / px + 0.001, width / py + 0.001, low_x, low_y, count_x, count_y);
    else {
        fail_counts(low_x, low_y, count_x, count_y);
        return pattern >= 401 && pattern <= 415 ? 0 : -1;
    }
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

int16_t layout_counts_pattern_c(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_place_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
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
    using namespace layout_place_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    if (pattern == 704 || pattern == 706)
        set_counts(1, 1, 1, width / 1.5, low_x, low_y, count_x, count_y);
    else
        set_counts(1, 1, length / 1.5, 1, low_x, low_y, count_x, count_y);
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

int16_t layout_counts_pattern_e(int16_t, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_place_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    set_counts(1, 1, length / 1.5, width / 1.5, low_x, low_y, count_x, count_y);
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

int16_t layout_counts_pattern_f(int16_t pattern, double length, double width, int16_t* low_x, int16_t* low_y,
                                int16_t* count_x, int16_t* count_y)
{
    using namespace layout_place_detail;
    if (room_too_small(length, width))
        return fail_counts(low_x, low_y, count_x, count_y);
    switch (pattern) {
    case 1: case 3: set_counts(1, 1, 1, width / 1.5, low_x, low_y, count_x, count_y); break;
    case 2: case 4: set_counts(1, 1, length / 1.5, 1, low_x, low_y, count_x, count_y); break;
    case 5: set_counts(2, 1, 2, width / 1.5, low_x, low_y, count_x, count_y); break;
    case 6: set_counts(1, 2, length / 1.5, 2, low_x, low_y, count_x, count_y); break;
    default: fail_counts(low_x, low_y, count_x, count_y); return 0;
    }
    raise_to_lower(low_x, low_y, count_x, count_y);
    return 0;
}

int16_t layout_counts_panels(int16_t, double, double, int16_t* low_x, int16_t* low_y, int16_t* count_x,
                             int16_t* count_y)
{
    *low_x = *low_y = *count_x = *count_y = 1;
    return 0;
}
