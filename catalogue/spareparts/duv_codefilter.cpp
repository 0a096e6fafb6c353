// Matching a configuration against a code filter.
#include "spareparts/duv_codefilter.h"

#include <cstring>
#include <string>
#include <vector>

#include "codes/qpcp_codeitems.h"
#include "common/duv_text.h"
#include "config/qpcexe_access.h"
#include "gwstr.h"

namespace {

// Decides whether a configuration fits a filter text made of a base code pattern followed by
// name=value items, separated by commas. The entry function splits the text and tests the base
// pattern, the items and the accessories in that order, stopping at the first mismatch.
// Accessories are set aside while the items are read, because they are compared as a set of chosen
// codes and not as one value. The configuration is only read; a match gives 0, anything else -1.
constexpr size_t kLastField = 98;
constexpr size_t kMaxName = 3;
constexpr size_t kMaxValue = 39;
const char* const kNoValue = "_";
const char* const kAny = "*";

std::string rtrimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The parameter's current value as text, "_" when it has none.
std::string currentValue(const qpcexetype* c, int i)
{
    std::string value;
    // Using "_" here lets a filter ask for a parameter without value by writing name=_.
    return duv::valueText(c, i, &value) ? value : kNoValue;
}

bool baseMatches(const qpcexetype* c, const std::string& pattern, int mode)
{
    qpccodeitemstype items;
    std::memset(&items, 0, sizeof items);
    if (qpcp_parse_basecode(&c->product, pattern.c_str(), &items) != 0)
        return false;
    for (int i = 0; i < c->nbase; ++i) {
        const qpcpartype* par = duv::productParam(c, i);
        if (!par)
            return false;
        if ((mode & DUV_FILTER_NO_FUNCTIONAL) && par->parclass == QPC_CLASS_FUNCTIONAL)
            continue;
        const std::string value = currentValue(c, i);
        // A parameter that the parsed pattern does not mention passes without a test.
        for (int k = 0; k < items.count; ++k) {
            if (!duv::equalNoCase(items.items[k].name, par->name))
                continue;
            if (std::strcmp(items.items[k].value, kAny) == 0)
                break;
            if (!duv::equalNoCase(items.items[k].value, value))
                return false;
        }
    }
    return true;
}

// The items name=value after the base pattern, up to the first malformed
// one; the AC item is kept aside in accessories. False when a named
// parameter is missing or its value differs.
bool itemsMatch(const qpcexetype* c, const std::vector<std::string>& fields, bool* hasAccessories,
                std::string* accessories)
{
    for (size_t f = 1; f < fields.size() && f <= kLastField; ++f) {
        const size_t equals = fields[f].find('=');
        if (equals == std::string::npos)
            break;
        // Cut to three characters before trimming, so "D  " is looked up as "D".
        std::string name = rtrimmed(fields[f].substr(0, equals).substr(0, kMaxName));
        if (name.empty())
            break;
        gwstr_upper(&name[0]);
        const std::string value = rtrimmed(fields[f].substr(equals + 1).substr(0, kMaxValue));
        if (name == "AC") {
            *hasAccessories = true;
            *accessories = value;
            continue;
        }
        const int i = duv::paramIndex(c, name);
        if (i < 0)
            return false;
        // Even with "*" the parameter has to exist, as the lookup above has already failed
        // otherwise.
        if (value != kAny && !duv::equalNoCase(currentValue(c, i), value))
            return false;
    }
    return true;
}

int chosenAccessories(const qpcexetype* c, const qpcpartype& accessory)
{
    int n = 0;
    for (int32_t v = 0; v < accessory.values.count && v < QPC_MAX_ACCESSORIES; ++v)
        n += c->accselected[v] ? 1 : 0;
    return n;
}

bool accessoriesMatch(const qpcexetype* c, bool hasAccessories, const std::string& listed, int mode)
{
    const qpcpartype* accessory = duv::accessoryParam(c);
    // A filter without an AC item accepts only a configuration with no accessory chosen, unless
    // the mode lifts this.
    if (!hasAccessories)
        return (mode & DUV_FILTER_ANY_ACCESSORIES) || !accessory || chosenAccessories(c, *accessory) == 0;
    if (!accessory || accessory->values.count < 1)
        return false;
    const qpcparvaluetype* values = duv::valuesOf(*accessory);
    int n = 0;
    for (const std::string& code : duv::splitFields(listed, '&')) {
        if (code == kAny)
            return true;
        int32_t v = 0;
        while (v < accessory->values.count && v < QPC_MAX_ACCESSORIES && !duv::equalNoCase(values[v].text, code))
            ++v;
        if (v == accessory->values.count || v == QPC_MAX_ACCESSORIES || !c->accselected[v])
            return false;
        ++n;
    }
    // Each listed code was found chosen, so the counts show whether more is chosen than listed:
    // "AC1" against AC1 and AC2 gives 1 and 2, no match.
    return n == chosenAccessories(c, *accessory);
}

} // namespace

int duv_codefilter_cmp(const qpcexetype* c, const char* filter, int mode)
{
    if (!duv::hasProduct(c) || !filter)
        return -1;
    const std::vector<std::string> fields = duv::splitFields(filter, ',');
    if (fields.empty() || !baseMatches(c, fields[0], mode))
        return -1;
    bool hasAccessories = false;
    std::string accessories;
    if (!itemsMatch(c, fields, &hasAccessories, &accessories))
        return -1;
    return accessoriesMatch(c, hasAccessories, accessories, mode) ? 0 : -1;
}
