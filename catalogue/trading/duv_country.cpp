// Matching country code lists against the user's country code.
#include "trading/duv_country.h"

#include <cstring>
#include <string>

#include "common/duv_text.h"

namespace {

// Decides whether a list of country codes admits a user's code. The order of the checks matters: a
// blank list admits even a null code, and "****" is accepted before any item is read.
constexpr size_t kMaxItems = 100;
constexpr size_t kMaxItemLength = 99;

bool itemMatches(const std::string& item, const char* code)
{
    if (item.size() < 4 || item[0] != code[0] || item[1] != code[1])
        return false;
    // The item "SE**" admits "SE77", but a "*" in the first two places is not a wildcard.
    for (int k = 2; k < 4; ++k)
        if (item[k] != code[k] && item[k] != '*')
            return false;
    return true;
}

} // namespace

int duv_countrycode_match(const char* list, const char* code)
{
    if (!list || duv::trimmed(list).empty())
        return 1;
    if (!code)
        return 0;
    if (std::strcmp(code, "****") == 0)
        return 1;
    // itemMatches reads four characters of the code.
    if (std::strlen(code) < 4)
        return 0;
    const std::vector<std::string> items = duv::splitFields(list, ',');
    for (size_t i = 0; i < items.size() && i < kMaxItems; ++i)
        if (itemMatches(duv::trimmed(items[i].substr(0, kMaxItemLength)), code))
            return 1;
    return 0;
}
