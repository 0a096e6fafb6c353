/*
 * Checks and edits the modules of a hood group whose one or two sides are parallel module arrays,
 * side 0 being the front and side 1 the back. The checks and range functions only read the group,
 * while the setters write straight into its modules. Ranges and setters share one balance rule:
 * what a module gains in length its neighbour loses, and in an island group what one side gains in
 * width the other loses. Collar edits run from hood_collar_list through hood_collar_limits to
 * hood_collar_set_distance, with the list as shared state. A length change has to be stored before
 * collars are placed again, because hood_module_recollar reads the stored length.
 */
#include "hoods/hood_rules.h"

#include <algorithm>
#include <cstring>

#include "hoods/hood_group.h"
#include "hoods/hood_texts.h"
#include "hoods/qpho.h"

namespace hood_rules_detail {

bool closedEndsAvailable(const hood_familytype* family)
{
    return family->ends.count > 0 && !family->no_end_allowance;
}

bool tooSmall(double gap)
{
    return gap < 159.95;
}

} // namespace hood_rules_detail

// The boundaries differ: with cj a length of exactly 1350 still fails, without it exactly 1050
// passes. A width of 1200 or more passes whatever the length. Family codes are compared
// case-sensitively, the light code is not.
int hood_light_rule(int e, int w, bool cj, const char* family, const char* lf)
{
    int result = HOOD_LIGHT_OK;
    if (std::strcmp(family, "MIW") == 0) {
        if (cj && e <= 1350 && w < 1200) {
            result = HOOD_LIGHT_CJ_SHORT;
        } else if (!cj && e < 1050 && w < 1200) {
            result = HOOD_LIGHT_SHORT;
        }
    } else if (std::strcmp(family, "WOQ") == 0 && e < 1050 && w < 1200) {
        result = HOOD_LIGHT_SHORT;
    }
    // Tested last so that it replaces a length result: a narrow Z7 module that is also too short
    // reports the width, since more length would not help it.
    if (_stricmp(lf, "Z7") == 0 && w < 1200) {
        result = HOOD_LIGHT_Z7_NARROW;
    }
    return result;
}

int hood_light_check(const hood_grouptype* group, const hood_familytype* family)
{
    if ((std::strcmp(group->family, "MIW") != 0 && std::strcmp(group->family, "WOQ") != 0) || group->lf[0] == '\0' ||
        _stricmp(group->lf, "N") == 0) {
        return HOOD_LIGHT_OK;
    }
    // The count is capped at the array size before the modules are indexed.
    const int n = std::min<int>(group->nmodules, HOOD_MAX_MODULES);
    for (int side = 0; side < hood_group_sides(group); ++side) {
        const hood_moduletype* modules = hood_group_side(group, side);
        for (int j = 0; j < n; ++j) {
            const int e = hood_module_effective_length(group, family, &modules[j], j, n);
            const int r = hood_light_rule(e, modules[j].width, modules[j].cj != 0, group->family, group->lf);
            // Relies on failures being negative and HOOD_LIGHT_OK positive. The front is scanned
            // first, so its failure hides one on the back.
            if (r < 0) {
                return r;
            }
        }
    }
    return HOOD_LIGHT_OK;
}

// Any result other than the two named cases, HOOD_LIGHT_OK included, gets the 1350 mm text, so
// call it only after a failure.
const char* hood_light_message(int result, int32_t* textnumber)
{
    switch (result) {
    case HOOD_LIGHT_Z7_NARROW:
        *textnumber = 21172;
        return "ZUW7 light requires at minumum 1200 mm module width.\r\nCheck modules spacing!";
    case HOOD_LIGHT_SHORT:
        *textnumber = 21170;
        return "Light requires 1050 mm module length or 1200 mm module width\r\nCheck modules spacing!";
    default:
        *textnumber = 21168;
        return "Light requires more than 1350 mm module length or 1200 mm module width\r\nCheck modules spacing!";
    }
}

// A collar fails only when the gaps on both of its sides are too small; one free side is enough. A
// module with a single collar therefore passes.
int hood_collar_check(const hood_grouptype* group, const hood_familytype* family)
{
    if (group->exhaust_damper <= 0) {
        return 0;
    }
    using hood_rules_detail::tooSmall;
    const double r = group->exhaust_diameter / 2.0f;
    const int n = std::min<int>(group->nmodules, HOOD_MAX_MODULES);
    for (int side = 0; side < hood_group_sides(group); ++side) {
        const hood_moduletype* modules = hood_group_side(group, side);
        for (int j = 0; j < n; ++j) {
            const hood_moduletype& m = modules[j];
            const double e = hood_module_effective_length(group, family, &m, j, n);
            const int c = m.nexhaust;
            const double p1 = m.exhaust_pos[0], p2 = m.exhaust_pos[1], p3 = m.exhaust_pos[2];
            // First collar, module edge against second collar. With diameter 200, p1 = 250 and p2
            // = 600 both gaps are 150, so it fails; p2 = 620 gives 170 and passes.
            bool fails = c > 1 && tooSmall(p1 - r) && tooSmall(p2 - p1 - 2 * r);
            if (c == 2) {
                // Second of two collars: the gap to the far edge against the gap to the first.
                fails = fails || (tooSmall(e - p2 - r) && tooSmall(p2 - p1 - 2 * r));
            } else if (c >= 3) {
                // The middle collar is tested between its two neighbours, then the third between
                // the second and the far edge.
                fails = fails || (tooSmall(p3 - p2 - 2 * r) && tooSmall(p2 - p1 - 2 * r)) ||
                        (tooSmall(e - p3 - r) && tooSmall(p3 - p2 - 2 * r));
            }
            if (fails) {
                return -1;
            }
        }
    }
    return 0;
}

// Any kind other than 'e' gives the supply collars plus the CJ collar. Here j is used unchecked
// and must be a valid module index.
void hood_collar_list(const hood_grouptype* group, const hood_familytype* family, int j, int side, char kind,
                      hood_collarlist* list)
{
    std::memset(list, 0, sizeof *list);
    const hood_moduletype& m = hood_group_side(group, side)[j];
    list->mirror = static_cast<int16_t>(side == 1);
    list->length = hood_module_effective_length(group, family, &m, j, group->nmodules);
    auto add = [list](char k, int index, int stored) {
        if (list->count >= HOOD_COLLAR_ITEMS) {
            return;
        }
        // The index keeps the link to the module's array, which sorting would otherwise lose. On
        // the back side of a 2000 mm module a stored 500 becomes 1500.
        auto& item = list->items[list->count++];
        item.kind = k;
        item.index = static_cast<int16_t>(index);
        item.position = static_cast<int16_t>(list->mirror ? list->length - stored : stored);
    };
    if (kind == 'e') {
        for (int i = 0; i < m.nexhaust && i < HOOD_MAX_COLLARS; ++i) {
            add('e', i, m.exhaust_pos[i]);
        }
    } else {
        for (int i = 0; i < m.nsupply && i < HOOD_MAX_COLLARS; ++i) {
            add('s', i, m.supply_pos[i]);
        }
        if (m.cj) {
            add('c', 0, m.cj_pos[0]);
        }
    }
    // Mirroring reverses the order and the CJ collar is appended last, so sorting must come before
    // the distances. Items at equal positions keep the order in which they were added.
    std::stable_sort(list->items, list->items + list->count,
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    for (int i = 0; i < list->count; ++i) {
        list->items[i].distance =
            static_cast<int16_t>(list->items[i].position - (i == 0 ? 0 : list->items[i - 1].position));
    }
}

// Distances run between collar centres, so two neighbours need d + 50, and an edge needs d / 2 +
// 70. Without enough room upper comes out below lower; the pair is returned as it is.
void hood_collar_limits(const hood_collarlist* list, int t, int d, int16_t* lower, int16_t* upper)
{
    const int e = list->length;
    const int c = list->count;
    auto p = [list](int i) { return static_cast<int>(list->items[i].position); };
    int lo, hi;
    if (t == 0) {
        // With d = 200 and e = 2000 a lone collar may lie from 170 to 1830. A second collar at
        // 1400 lowers the upper limit to 1150.
        lo = d / 2 + 70;
        hi = c > 1 ? p(1) - d - 50 : e - d / 2 - 70;
    } else if (t < 4) {
        lo = d + 50;
        // The next collar stays where it is, so the room is the span between both neighbours less
        // d + 50. The last item is limited by the far edge instead.
        hi = c > t + 1 ? p(t + 1) - p(t - 1) - d - 50 : e - d / 2 - p(t - 1) - 70;
    } else {
        lo = d + 50;
        // Item 4 is the last the list can hold, so only the edge can follow it.
        hi = e - d / 2 - p(3) - 70;
    }
    *lower = static_cast<int16_t>(lo);
    *upper = static_cast<int16_t>(hi);
}

// Only item t changes. Later items keep their position and distance, so build the list again
// before reading the distance of item t + 1.
void hood_collar_set_distance(hood_collarlist* list, int t, int16_t distance, hood_moduletype* module)
{
    auto& item = list->items[t];
    const int moved = distance - item.distance;
    item.distance = distance;
    item.position = static_cast<int16_t>(item.position + moved);
    const int16_t stored = static_cast<int16_t>(list->mirror ? list->length - item.position : item.position);
    if (item.kind == 'e') {
        module->exhaust_pos[item.index] = stored;
    } else if (item.kind == 's') {
        module->supply_pos[item.index] = stored;
    } else {
        module->cj_pos[0] = stored;
    }
}

// The range is narrowed so that the neighbour, which absorbs the change in hood_module_set_length,
// can do so within its own limits.
calc_rangetype hood_module_length_range(const hood_grouptype* group, const hood_familytype* family, int j)
{
    const int n = group->nmodules;
    const int lmin = family->module_length.from, lmax = family->module_length.to;
    const bool ends = hood_rules_detail::closedEndsAvailable(family);
    // Counts the closed ends at module k, each worth 50 mm. A lone module can have two, a module
    // in a longer row at most one.
    auto closedAt = [&](int k) {
        return (ends && k == 0 && hoodgrp_has_left_end(group->ends, family->reversed) ? 1 : 0) +
               (ends && k == n - 1 && hoodgrp_has_right_end(group->ends, family->reversed) ? 1 : 0);
    };
    int lo = lmin;
    int hi = lmax + 50 * closedAt(j);
    const int current = group->front[j].length;
    if (n >= 2) {
        // Must pick the same neighbour as hood_module_set_length.
        const int k = j == n - 1 ? 0 : j + 1;
        const int neighbour = group->front[k].length;
        const int neighbourUpper = lmax + (closedAt(k) > 0 ? 50 : 0);
        // With lengths of 1500 and 1200 and a minimum of 1000, the neighbour can give 200, so this
        // module can reach 1700.
        hi = std::min(hi, current + (neighbour - lmin));
        lo = std::max(lo, current - (neighbourUpper - neighbour));
    }
    lo = std::max(lo, lmin + 50 * closedAt(j));
    calc_rangetype r{};
    calc_range_set(&r, static_cast<int16_t>(lo), static_cast<int16_t>(hi), family->module_length.step);
    return r;
}

// Installation "1" trades width between the sides. For limits 800 to 1600 and widths 1200 and
// 1000, this side may go from 800 to 1400, where the other reaches 1600 and 800.
calc_rangetype hood_module_width_range(const hood_grouptype* group, const hood_familytype* family, int j, int side)
{
    if (std::strcmp(group->installation, "1") != 0) {
        return std::strcmp(group->installation, "2") == 0 ? family->width2 : family->width;
    }
    const int w1 = hood_group_side(group, side)[j].width;
    const int w2 = hood_group_side(group, 1 - side)[j].width;
    const int lo = std::max<int>(family->width.from, w1 - (family->width.to - w2));
    const int hi = std::min<int>(family->width.to, w1 + (w2 - family->width.from));
    calc_rangetype r{};
    calc_range_set(&r, static_cast<int16_t>(lo), static_cast<int16_t>(hi), family->width.step);
    return r;
}

void hood_module_set_width(hood_grouptype* group, int j, int side, int16_t width)
{
    // Taken before the loop, which also changes module j. Adding the difference rather than the
    // width itself preserves existing offsets between modules.
    const int diff = width - hood_group_side(group, side)[j].width;
    if (diff == 0) {
        return;
    }
    const bool island = std::strcmp(group->installation, "1") == 0;
    for (int k = 0; k < group->nmodules && k < HOOD_MAX_MODULES; ++k) {
        hood_moduletype& m = hood_group_side(group, side)[k];
        m.width = static_cast<int16_t>(m.width + diff);
        if (island) {
            hood_moduletype& o = hood_group_side(group, 1 - side)[k];
            o.width = static_cast<int16_t>(o.width - diff);
        }
    }
    group->width = static_cast<int16_t>(island ? group->front[0].width + group->back[0].width : group->front[0].width);
}

void hood_module_recollar(const qpcptype* product, const hood_familytype* family, hood_grouptype* group, int j,
                          int side)
{
    hood_moduletype& m = hood_group_side(group, side)[j];
    calc_rangetype ecRange{}, scRange{};
    hood_module_collar_ranges(product, family, group, j, side, m.length, &ecRange, &scRange);
    const int16_t ec = ecRange.to, sc = scRange.to;
    if (m.nexhaust > ec || m.nsupply > sc) {
        // Counts are recomputed on a copy, so a count still within its maximum keeps its present
        // value when only the other one is too high.
        hood_moduletype fresh = m;
        hood_module_collar_counts(product, family, group, j, side, &fresh);
        if (m.nexhaust > ec) {
            m.nexhaust = fresh.nexhaust;
        }
        if (m.nsupply > sc) {
            m.nsupply = fresh.nsupply;
        }
    }
    // Positions are placed again even when the counts stay, so manually set distances are lost
    // here.
    hood_module_exhaust_positions(family, group, j, &m);
    hood_module_supply_positions(family, group, j, side, &m);
}

void hood_module_set_length(const qpcptype* product, const hood_familytype* family, hood_grouptype* group, int j,
                            int16_t length, bool front, bool back)
{
    const int n = group->nmodules;
    // Read before the loop overwrites it; the front length serves as the old length for both
    // sides. Going from 2000 to 2200 takes a neighbour of 1500 to 1300.
    const int16_t old = group->front[j].length;
    const int sides = hood_group_sides(group);
    const int k = j == n - 1 ? 0 : j + 1;
    for (int side = 0; side < sides; ++side) {
        hood_group_side(group, side)[j].length = length;
        if (n >= 2) {
            hood_moduletype& m = hood_group_side(group, side)[k];
            m.length = static_cast<int16_t>(m.length + (old - length));
        }
    }
    // A separate pass, so that both modules have their new lengths on every side before any collar
    // is computed. The back flag has no effect on a one-sided group.
    for (int side = 0; side < sides; ++side) {
        if (!(side == 0 ? front : back)) {
            continue;
        }
        hood_module_recollar(product, family, group, j, side);
        if (n >= 2) {
            hood_module_recollar(product, family, group, k, side);
        }
    }
}

int16_t hood_module_blind_maximum(const hood_grouptype* group, const hood_familytype* family, int j)
{
    const int e = hood_module_effective_length(group, family, &group->front[j], j, group->nmodules);
    // Integer division counts whole 500 mm steps, one of which is held back. A length of 2300
    // gives 4 steps and so 3, or 6 for installation "2", which doubles the result.
    return static_cast<int16_t>(std::strcmp(group->installation, "2") == 0 ? e / 500 * 2 - 2 : e / 500 - 1);
}

// The second array entries are read only for a two-sided group. The group length must be set and
// not zero, as every share is divided by it.
void hood_group_spread_airflows(hood_grouptype* group, const hood_familytype* family, const float exhaust[2],
                                const float supply[2])
{
    const int sides = hood_group_sides(group);
    const int n = std::min<int>(group->nmodules, HOOD_MAX_MODULES);
    group->exhaust = exhaust[0] + (sides == 2 ? exhaust[1] : 0.0f);
    group->supply = supply[0] + (sides == 2 ? supply[1] : 0.0f);
    const bool left = hoodgrp_has_left_end(group->ends, family->reversed);
    const bool right = hoodgrp_has_right_end(group->ends, family->reversed);
    for (int side = 0; side < sides; ++side) {
        hood_moduletype* modules = hood_group_side(group, side);
        int widest = 0, withCj = 0;
        for (int j = 0; j < n; ++j) {
            widest = std::max<int>(widest, modules[j].width);
            withCj += modules[j].cj ? 1 : 0;
        }
        // One capture airflow is computed per side from the full group length and its widest
        // module, then split evenly: 600 over two CJ modules gives 300 each, and the others get 0.
        const float capture = qpho_get_hood_qv_capture(group->length, widest, left, right);
        for (int j = 0; j < n; ++j) {
            // The shares add up to the side's airflow only while the module lengths sum to the
            // group length. A module of 2000 in a group of 5000 takes 0.4.
            const float f = static_cast<float>(modules[j].length) / static_cast<float>(group->length);
            modules[j].exhaust = f * exhaust[side];
            modules[j].supply = f * supply[side];
            modules[j].capture = modules[j].cj && withCj > 0 ? capture / static_cast<float>(withCj) : 0.0f;
        }
    }
}
