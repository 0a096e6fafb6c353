// The exported calculations on a hood group: height, number of filters,
// weight and the data check.
#include "hoods/hood_group.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "hoods/hood_flow.h"
#include "hoods/hood_texts.h"

namespace hood_calcs_detail {

// The first character of the "CE" item of the module's parameter texts, or 0.
char endValue(const hood_moduletype* m)
{
    // The three texts are searched in order and the first usable item wins: "L=1500,CE=R" gives
    // 'R'. strnlen keeps the read within HOOD_CODE_SIZE when a text fills its field without a
    // terminator.
    for (const char* t : {m->text1, m->text2, m->text3}) {
        const std::string text(t, strnlen(t, HOOD_CODE_SIZE));
        size_t start = 0;
        // After a trailing comma start equals the size, which substr still accepts and answers
        // with an empty item. A "CE=" without a value is passed over and the search goes on.
        while (start <= text.size()) {
            const size_t end = text.find(',', start);
            const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (item.compare(0, 3, "CE=") == 0 && item.size() > 3) {
                return item[3];
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return 0;
}

bool familyIs(const char* family, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (std::strcmp(family, n) == 0) {
            return true;
        }
    }
    return false;
}

// The ends code the modules show; the stored one when they show none.
char endsFromModules(const hood_grouptype* group, int reversed)
{
    // A module count outside the arrays leaves nothing to read, so the stored code stands.
    const int n = group->nmodules;
    if (n < 1 || n > HOOD_MAX_MODULES) {
        return group->ends;
    }
    const hood_moduletype* a = &group->front[0];
    const hood_moduletype* b = &group->front[n - 1];
    char first = reversed ? '2' : 'N';
    char last = first;
    // These families keep the default for both ends unless the first and the last module both have
    // a CE item; one alone is ignored.
    if (familyIs(group->family, {"JOZ", "ZAN", "NAJ"})) {
        if (endValue(a) && endValue(b)) {
            first = endValue(a);
            last = endValue(b);
        }
    } else if (familyIs(group->family, {"NEZ", "WEM"})) {
        if (!endValue(a) || !endValue(b)) {
            return group->ends;
        }
        first = endValue(a);
        last = endValue(b);
    } else if (familyIs(group->family, {"MIW", "WOQ"})) {
        // For these two families the end letter is the fifth character of the module code, not a
        // CE item.
        first = a->code[4];
        last = b->code[4];
    } else {
        return 0;
    }
    if (!reversed) {
        // Joins the letters of the outer modules into one code: 'L' first and 'R' last give '2',
        // 'N' first and 'R' last give 'R'. Without an 'R' on the last of several modules the first
        // letter stands.
        return n > 1 && last == 'R' ? (first == 'L' ? '2' : 'R') : first;
    }
    // The mirror case for reversed families: 'R' first and 'L' last give 'N', '2' first and 'L'
    // last give 'L'.
    return n > 1 && last == 'L' ? (first == 'R' ? 'N' : 'L') : first;
}

} // namespace hood_calcs_detail

// Turns a height code into a height. The named codes are compared before the number is read,
// because sscanf would take "5/5" as 5. Other codes give their leading number, and null or text
// without one gives 0.
int16_t WINAPI hood_group_get_height(const char* code)
{
    if (!code) {
        return 0;
    }
    if (_stricmp(code, "N") == 0 || _stricmp(code, "5/5") == 0) {
        return 555;
    }
    if (_stricmp(code, "S") == 0 || _stricmp(code, "5/4") == 0) {
        return 400;
    }
    short value = 0;
    return std::sscanf(code, "%hd", &value) == 1 ? value : 0;
}

// Counts the whole filters that fit into the effective length, times the sides, and doubles that
// for installation "2". With an effective length of 2600, filters of 500 and two sides, 5 fit per
// side, so the result is 10; the 100 left over sets partial to 2.
int16_t WINAPI hood_group_calc_nfilter(const hood_grouptype* group, const qpcptype* product, int16_t filterlength,
                                       int32_t, int16_t* partial)
{
    // Cleared before the checks, so a refused call still leaves a defined 0 here.
    if (partial) {
        *partial = 0;
    }
    if (!group || filterlength <= 0) {
        return 0;
    }
    auto family = std::make_unique<hood_familytype>();
    hood_family_build(group->family, product, family.get());
    const int length = hood_group_effective_length(group, family.get());
    const int sides = hood_group_sides(group);
    const int n = length / filterlength;
    int result = n * sides;
    if (std::strcmp(group->installation, "2") == 0) {
        result *= 2;
    }
    if (partial) {
        *partial = static_cast<int16_t>(length - n * filterlength > 0 ? sides : 0);
    }
    return static_cast<int16_t>(result);
}

// Adds up a linear estimate per module, chosen by the first three letters of the module code. A
// code that matches none of the branches adds 0.
float WINAPI hood_group_weight(const hood_grouptype* group, const qpcptype*)
{
    if (!group) {
        return 0.0f;
    }
    const int h = hood_group_get_height(group->height_code);
    const int reversed = hoodgrp_ends_reversed(group->family);
    const int n = group->nmodules;
    const bool doubleModel = std::strcmp(group->installation, "2") == 0;
    float total = 0.0f;
    for (int side = 0; side < hood_group_sides(group); ++side) {
        const hood_moduletype* modules = hood_group_side(group, side);
        for (int j = 0; j < n && j < HOOD_MAX_MODULES; ++j) {
            const hood_moduletype* m = &modules[j];
            // Length and width count in steps of 50 above 1000, so 1500 gives 10; a smaller size
            // goes negative and lowers the weight.
            const double ql = (m->length - 1000) / 50;
            const double qw = (m->width - 1000) / 50;
            // A single module is both first and last, so it can count two closed ends.
            const int closed = (j == 0 && hoodgrp_has_left_end(group->ends, reversed) ? 1 : 0) +
                               (j == n - 1 && hoodgrp_has_right_end(group->ends, reversed) ? 1 : 0);
            // Height code "S" (400) is low and "N" (555) is not; an unreadable code gives height 0
            // and so counts as low.
            const bool low = h < 500;
            double w = 0.0;
            if (std::strncmp(m->code, "MIW", 3) == 0 || std::strncmp(m->code, "WOQ", 3) == 0 ||
                std::strncmp(m->code, "ZAN", 3) == 0 || std::strncmp(m->code, "NAJ", 3) == 0) {
                // A MIW module of 2000 x 1200 with one closed end and height 555 gives 20 * 1.8 +
                // 72 + 4 * 1.45 + 5 = 118.8.
                w = ql * 1.8 + 72 + qw * 1.45 + 5 * closed - (low ? 6 : 0);
            } else if (std::strncmp(m->code, "NEZ", 3) == 0 || std::strncmp(m->code, "WEM", 3) == 0) {
                w = ql * 1.25 + 49 + qw * 1.15 - (low ? 6 : 0);
            } else if (std::strncmp(m->code, "JOZ", 3) == 0 && doubleModel) {
                w = ql * 3.1 + 28 + qw * 1.5 - (low ? 16 : 0);
            } else if (std::strncmp(m->code, "JOZ", 3) == 0) {
                w = ql * 1.55 + 36 + qw * 1.25 - (low ? 6 : 0);
            }
            total += static_cast<float>(w);
        }
    }
    return total;
}

// Brings installation and ends in line with the modules, then has the pressures of each module
// calculated. The results go straight into the caller's group, so after a -1 from a calculation
// the earlier modules already hold new values.
int WINAPI hood_group_check_data(hood_grouptype* group, const qpcptype* product)
{
    if (!group) {
        return -1;
    }
    if (_strnicmp(group->front[0].code, "JOZ/M", 5) == 0) {
        // Two bytes, so that the terminator is copied along with the digit.
        std::memcpy(group->installation, "2", 2);
    }
    auto family = std::make_unique<hood_familytype>();
    hood_family_build(group->family, product, family.get());
    // Has to come before the loop, which builds the code texts from group->ends.
    group->ends = hood_calcs_detail::endsFromModules(group, family->reversed);
    const int16_t handle = hood_flow_calls.open();
    if (handle < 0) {
        return -1;
    }
    const int n = group->nmodules < HOOD_MAX_MODULES ? int{group->nmodules} : int{HOOD_MAX_MODULES};
    for (int side = 0; side < hood_group_sides(group); ++side) {
        hood_moduletype* modules = hood_group_side(group, side);
        for (int j = 0; j < n; ++j) {
            hood_moduletype* m = &modules[j];
            // Both pressures are cleared first, so a failed calculation leaves 0 here and not the
            // value of an earlier check.
            m->dpst_exhaust = 0.0f;
            m->dpst_supply = 0.0f;
            char text[HOOD_CODETEXT_SIZE];
            hood_group_code_text(group, m, group->ends, family->reversed, j, n, side, text, sizeof text);
            float dpst = 0.0f;
            if (hood_flow_calls.dpstmin(handle, "JIZ", m->code, text, m->exhaust, &dpst) != 0) {
                return -1;
            }
            m->dpst_exhaust = dpst;
            // A module without supply collars has no per-collar airflow: its
            // supply pressure stays 0.
            if (family->supply && m->nsupply > 0) {
                // The supply airflow goes in per collar, while the exhaust call above passes the
                // airflow of the whole module.
                if (hood_flow_calls.dpstmin(handle, "QIW", m->code, text, m->supply / m->nsupply, &dpst) != 0) {
                    return -1;
                }
                m->dpst_supply = dpst;
            }
        }
    }
    return 0;
}
