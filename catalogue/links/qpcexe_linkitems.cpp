// Splitting a link rule into its items.
#include "links/qpcexe_linkitems.h"

#include "common/duv_text.h"

namespace duv {

namespace {

constexpr size_t kMaxItems = 100;
constexpr size_t kMaxItem = 199;

} // namespace

std::vector<std::string> linkRuleItems(const char* rule)
{
    std::vector<std::string> items;
    if (!rule)
        return items;
    for (const std::string& field : splitFields(rule, ',')) {
        if (items.size() >= kMaxItems)
            break;
        // The cut comes before the trim, so leading blanks count toward the 199 characters. A
        // field of blanks only turns empty here and takes none of the 100 places.
        const std::string item = trimmed(field.substr(0, kMaxItem));
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

LinkItem parseLinkItem(const std::string& item)
{
    LinkItem parsed;
    const size_t equals = item.find('=');
    if (equals == std::string::npos)
        return parsed;
    parsed.valid = true;
    // Only the first "=" splits the item: "A=B=C" gives the name "A" and the source "B=C".
    parsed.name = trimmed(item.substr(0, equals));
    parsed.source = trimmed(item.substr(equals + 1));
    return parsed;
}

} // namespace duv
