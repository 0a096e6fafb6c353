// The items of a link rule, inside the library.
#pragma once

#include <string>
#include <vector>

namespace duv {

// One item name=source of a link rule, both parts trimmed.
struct LinkItem {
    bool valid = false;  // false: the item has no "="
    std::string name;
    std::string source;
};

// The non-empty items of a rule separated by "," (at most 100, each cut to
// 199 characters).
std::vector<std::string> linkRuleItems(const char* rule);
LinkItem parseLinkItem(const std::string& item);

} // namespace duv
