// Classification of number value texts.
#include "parameters/duv_valuelist.h"

#include <cstdio>
#include <string>

#include "common/duv_text.h"
#include "gwstr.h"

namespace {

// Sorts a value text into none, single, list or range, where the first test that applies decides.
// The text is normalised once (line breaks out, upper case, trimmed). A leading digit or "_" then
// sends it to the list check, which puts the items through isListItem, and the prefix "RANGE("
// sends it to the field check; other texts count as one value or formula. Only a complete range
// writes to the outputs.
bool isListItem(std::string item)
{
    while (!item.empty() && item.back() == ' ')
        item.pop_back();
    double number = 0;
    return item == "_" || std::sscanf(item.c_str(), "%lf", &number) == 1;
}

} // namespace

int duv_numvaluelist_type(const char* text, char* start, char* end, char* step, char* display)
{
    char* const outputs[] = {start, end, step, display};
    // Emptied before the first return, so no result but a range leaves old text in an output.
    for (char* out : outputs)
        if (out)
            out[0] = 0;
    if (!text)
        return DUV_VALUES_NONE;
    std::string value = duv::withoutNewlines(text);
    gwstr_upper(&value[0]);
    value = duv::trimmed(value);
    if (value.empty() || value == "_")
        return DUV_VALUES_NONE;

    if ((value[0] >= '0' && value[0] <= '9') || value[0] == '_') {
        std::vector<std::string> items = duv::splitFields(value, ',');
        // A closing "," still opens a field, an empty one, which no list
        // takes: "100," is no single value.
        if (value.back() == ',')
            items.emplace_back();
        if (items.size() < 2)
            return DUV_VALUES_SINGLE;
        for (const std::string& item : items)
            if (!isListItem(item))
                return DUV_VALUES_MALFORMED;
        return DUV_VALUES_LIST;
    }

    static const std::string kRange = "RANGE(";
    if (value.compare(0, kRange.size(), kRange) != 0)
        return DUV_VALUES_SINGLE;
    if (value.back() != ')')
        return DUV_VALUES_MALFORMED;
    // "RANGE(1,2,3)" has 12 characters, so 12 - 6 - 1 = 5 are taken: "1,2,3".
    const std::vector<std::string> fields =
        duv::splitFields(std::string_view(value).substr(kRange.size(), value.size() - kRange.size() - 1), ',');
    // Checks the four fields before the loop below copies one, so a malformed range leaves no
    // partial output.
    for (size_t i = 0; i < 4; ++i) {
        const std::string field = duv::trimmed(duv::fieldAt(fields, i));
        if ((i < 3 && field.empty()) || field.size() >= DUV_RANGE_FIELD_SIZE)
            return DUV_VALUES_MALFORMED;
    }
    for (size_t i = 0; i < 4; ++i)
        if (outputs[i])
            duv::copyBounded(outputs[i], DUV_RANGE_FIELD_SIZE, duv::trimmed(duv::fieldAt(fields, i)));
    return DUV_VALUES_RANGE;
}
