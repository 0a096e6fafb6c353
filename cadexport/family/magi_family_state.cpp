/*
 * Holds the one family under construction and the set of record keys as function-level statics
 * that the export calls share. Clearing the family leaves the keys alone, since they must outlast
 * each family. The two text helpers touch no shared state.
 */
#include "family/magi_family_state.h"

#include <cstring>

#include "database/velda.h"

magi_family_state& magi_family(void)
{
    static magi_family_state state;
    return state;
}

void magi_family_clear(void)
{
    magi_family_state& f = magi_family();
    // Must precede the reset, which would lose the only pointer to the record.
    if (f.record)
        qbreleaseatt(f.record);
    f = magi_family_state();
}

std::unordered_set<std::string>& magi_record_keys(void)
{
    static std::unordered_set<std::string> keys;
    return keys;
}

std::string magi_record_key(const std::string& name)
{
    std::string key;
    for (char c : name) {
        if (key.size() == MAGI_KEY_SIZE || static_cast<unsigned char>(c) < 32)
            break;
        key += c;
    }
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

void magi_merge_installation(std::string& list, const char* codes, size_t max)
{
    const char* p = codes;
    while (p && *p) {
        const char* comma = std::strchr(p, ',');
        const std::string raw = comma ? std::string(p, comma) : std::string(p);
        p = comma ? comma + 1 : nullptr;
        std::string field;
        for (char c : raw.substr(0, 3))
            if (c != ' ')
                field += c;
        // With an empty list, "A B,CDEF,CD" gives "AB,CDE": "CD" is already found inside "CDE".
        if (field.empty() || list.find(field) != std::string::npos)
            continue;
        const std::string grown = list.empty() ? field : list + "," + field;
        if (grown.size() <= max)
            list = grown;
    }
}
