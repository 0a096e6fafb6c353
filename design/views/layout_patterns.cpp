// The layout patterns a category offers, the category and corner-unit
// groups, and the small range and throw helpers of the layout.
#include "views/layout_place.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "readers/dsg_searchcode.h"

namespace layout_patterns_detail {

// Collects pattern ids in the order they are added, which is the order of the finished list. Ids
// beyond LAYOUT_PATTERNS_MAX are dropped silently, so n_ never passes the end of the arrays.
class Patterns {
public:
    void add(std::initializer_list<int16_t> ids)
    {
        for (int16_t id : ids)
            if (n_ < LAYOUT_PATTERNS_MAX) {
                list_.ids[n_] = id;
                // Numbers run from 1, one above the index.
                list_.numbers[n_] = static_cast<int16_t>(n_ + 1);
                ++n_;
            }
    }
    // Both ends are included: range(603, 606) adds four ids.
    void range(int16_t first, int16_t last)
    {
        for (int16_t id = first; id <= last; ++id)
            add({id});
    }
    int16_t count() const { return n_; }
    const layout_patternlisttype& list() const { return list_; }

private:
    layout_patternlisttype list_{};
    int16_t n_ = 0;
};

// The outlet kind (first value of the outlet data) of the search-code
// record read last; 0 without outlet data.
int16_t outlet_kind(bool mez_only)
{
    // Reads the shared search-code record, so the result depends on which record was read before
    // the call. With mez_only set, a class that does not begin with "MEZ" gives 0.
    const dsg_searchcodetype& r = dsg_searchcode;
    if (r.n3650 <= 0 || (mez_only && std::strncmp(r.cls, "MEZ", 3) != 0))
        return 0;
    int16_t kind = 0;
    // Copies the first bytes of the data as they are, which makes no demand on their alignment.
    std::memcpy(&kind, r.a3650, sizeof kind);
    return kind;
}

// device_form matters only for category 70 and sc_kind only for 10, 30 and 40. Any other
// combination without a match adds nothing, which the caller sees as a count of 0.
void category_patterns(int16_t category, int16_t device_form, int16_t sc_kind, Patterns& p)
{
    switch (category) {
    case 10:
        // Tested first: outlet kind 5 decides the patterns whatever sc_kind is.
        if (outlet_kind(false) == 5)
            p.add({115, 116});
        else if (sc_kind == 1 || sc_kind == 3)
            p.add({107, 108, 109, 110, 111, 112, 117, 118});
        else if (sc_kind == 2)
            p.add({105, 106});
        else if (sc_kind == 4 || sc_kind == 5)
            p.add({113});
        break;
    case 20: p.range(1, 6); break;
    case 30: case 40:
        if (sc_kind == 1) {
            p.range(603, 606);
            // 607 to 610 are left out when the current record is a MEZ one with a positive outlet
            // kind.
            if (layout_mez_kind() <= 0)
                p.range(607, 610);
        } else if (sc_kind == 2 || sc_kind == 4) {
            p.add({601, 602});
        }
        break;
    case 31: p.range(603, 608); break;
    case 32: p.range(603, 606); break;
    case 41: p.add({601, 602}); break;
    case 50: case 61: p.add({201}); break;
    case 60: p.range(301, 308); break;
    case 70:
        if (device_form == 1 || device_form == 4)
            p.range(416, 421);
        else if (device_form == 2)
            p.add({422});
        else if (device_form == 3)
            p.range(401, 415);
        break;
    case 71: p.add({501, 502}); break;
    case 81: case 83: p.add({703}); break;
    case 82: p.range(704, 707); break;
    case 84: p.add({701, 702}); break;
    case 90: p.add({201, 611, 612}); break;
    case 101: case 102: p.add({120, 121}); break;
    default: break;
    }
}

} // namespace layout_patterns_detail

int16_t layout_mez_kind(void)
{
    return layout_patterns_detail::outlet_kind(true);
}

// Covers the same categories as category_patterns, so a new category belongs in both; without a
// group it gives -1.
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

// Cuts across layout_category_group, which puts 82 in group 10 and 81, 83 and 84 in group 20.
int16_t dsg_is_group_80(int16_t category)
{
    return category >= 81 && category <= 84 ? 1 : 0;
}

void dsg_range_copy(const dsg_rangetype* source, dsg_rangetype* target)
{
    target->first = source->first;
    // A second value of 0 or less means a single value: 5 and 0 become 5 and 5 with flag 0, while
    // 5 and 8 are copied with flag 1. The target's second value can thus be used without testing
    // the flag.
    if (source->second > 0) {
        target->second = source->second;
        target->flag = 1;
    } else {
        target->flag = 0;
        target->second = target->first;
    }
}

// Halves a side where the pattern divides it: for 405 in a room of 8 by 5 the result is min(5, 8 /
// 2) = 4. Both outputs get the same value, and patterns outside 401 to 415 give 0.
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

// Sorts patterns 401 to 415 into groups 1 to 4. Any other pattern gives a count of 0 and the
// result -1; count may be null when only the result matters.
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

int16_t layout_patterns_for(int16_t category, int16_t device_form, int16_t searchcode_kind,
                            layout_patternlisttype* list)
{
    layout_patterns_detail::Patterns p;
    layout_patterns_detail::category_patterns(category, device_form, searchcode_kind, p);
    // The caller's list is written only when there are patterns; on a result of 0 it keeps its
    // former content, so the count must be checked first.
    if (p.count() > 0)
        *list = p.list();
    return p.count();
}
