// Record sets: the full search code, the matched records and their order of
// precedence.
#include <string.h>

#include <algorithm>
#include <string>
#include <utility>

#include "beams/qpbe_light.h"
#include "recset/qpdrecset.h"
#include "recset/qpdrecset_internal.h"
#include "searchcode/qpca_searchcode.h"

namespace {

constexpr int kAdjustSearchCodeMax = 49;
constexpr size_t kFullCodeMax = QPDRECSET_ID_SIZE - 1;

bool startsWith(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// Families whose ids must match the whole code, not only a leading part of it.
bool exactMode(const qpdrecsettype* set, const char* code)
{
    for (const char* family : {"NAQ", "WAZ", "JAK", "MU4"})
        if (startsWith(code, family))
            return true;
    if (memcmp(set->cls, "WOM", 3) == 0)
        for (const char* family : {"JEZ", "QUK", "ZIQ"})
            if (startsWith(code, family))
                return true;
    return false;
}

std::string fullSearchCode(const qpdrecsettype* set, const char* code, const char* partext)
{
    std::string full;
    if (set->idformat[0]) {
        // Built as by qpca_build_searchcode_id with the set's class field
        // as class text: that runs on into the leading part, so it never
        // names the plenum class and the parameters go to slot 0.
        char built[kAdjustSearchCodeMax + 1] = {};
        qpca_build_searchcode_in_slot(QPCA_SC_SLOT_ID, set->idformat, partext, built, kAdjustSearchCodeMax);
        full = built;
    } else {
        full = code;
        if (!qpbe_is_light_form(code) && qpbe_is_light_form(set->leading))
            full = std::string(set->leading, 4) + (full.size() > 3 ? full.substr(3) : std::string());
    }
    full += set->suffix;
    full.resize(std::min(full.size(), kFullCodeMax));
    while (!full.empty() && full.back() == ' ')
        full.pop_back();
    return full;
}

} // namespace

int16_t qpdrecset_adjust(qpdrecsettype* set, int16_t, const char* code, const char* partext)
{
    set->adjusted = 0;
    if (set->leadinglen <= 0)
        return QPDRECSET_NOT_READ;
    const char* productCode = code ? code : "";
    const std::string full = fullSearchCode(set, productCode, partext);
    if (full.compare(0, static_cast<size_t>(set->leadinglen), set->leading) != 0) {
        set->fullcode[0] = 0;
        return QPDRECSET_NO_CODE;
    }
    strcpy(set->fullcode, full.c_str());
    const bool exact = exactMode(set, productCode);
    qpdrecitemtype* items = qpdrecset_items(set);
    const int32_t n = set->records.count;
    for (int32_t i = 0; i < n; ++i)
        items[i].matched = qpdrecset_id_matches(items[i].id, set->fullcode, set->wildchars, set->separators, exact);
    // Each position keeps the item that must come first among those from it on.
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (qpdrecset_compare(items[i], items[j], set->fullcode, set->wildchars, set->separators) > 0)
                std::swap(items[i], items[j]);
    set->adjusted = 1;
    return 0;
}
