// Code variants and name suffixes of beams.
#include "beams/qpbe_codeforms.h"

#include <string.h>

#include "beams/qpbe_code.h"
#include "beams/qpbe_light.h"
#include "partext/partext.h"

namespace {

// Derives the spellings of a beam code used for lookups, the suffixes that show options in its
// name, and its active length. The helpers read the parameter text afresh on each call and return
// new strings, so they may be called in any order. A null code is taken as empty by the string
// builders, and Zunt Pelmo codes get their own parser for the active length.
constexpr const char* kSeparators = "-+/x(),";

std::string parameter(const char* partext, const char* key)
{
    char value[PARTEXT_ITEM_MAX + 1];
    return partext_get(partext, key, value, sizeof value) == 1 ? std::string(value) : std::string();
}

} // namespace

bool qpbe_is_boost_form(const char* code)
{
    return hbn_is_zunt_pelmo_beam(code) && strlen(code) > 3 && code[3] == '2';
}

std::string qpbe_boost_code(const char* code)
{
    const std::string c(code ? code : "");
    if (qpbe_is_boost_form(code))
        return c;
    // "QIK-1200" becomes "QIK2-1200". A code shorter than three characters is kept whole in front
    // of the "2".
    return c.substr(0, 3) + "2" + (c.size() > 3 ? c.substr(3) : std::string());
}

std::string qpbe_ce_code(const char* code, const char* partext)
{
    std::string c(code ? code : "");
    char value[PARTEXT_ITEM_MAX + 1];
    if (partext_get(partext, "CE", value, sizeof value) == 1)
        c += std::string("+") + value;
    return c;
}

std::string qpbe_ce_name_suffix(const char* code, const char* partext)
{
    if (!code)
        return std::string();
    for (const char* family : {"ZUK", "MIQ", "MU4"}) {
        if (strncmp(code, family, 3) == 0) {
            const std::string ce = parameter(partext, "CE");
            return ce.empty() ? std::string() : "+" + ce;
        }
    }
    return std::string();
}

std::string qpbe_option_name_suffixes(const char* partext)
{
    std::string suffix;
    char light[QPBE_LIGHT_VALUE_MAX + 1];
    if (qpbe_has_light(partext, light))
        suffix += std::string(", LV=") + light;
    if (qpbe_is_boost_available(partext) > 0) {
        // Starting at 0 makes a $C that the reader does not set show as "boost off".
        int16_t boost = 0;
        partext_get_short(partext, "$C", &boost);
        suffix += boost != 0 ? ", boost on" : ", boost off";
    }
    return suffix;
}

std::string qpbe_name_suffixes(const char* code, const char* partext)
{
    return qpbe_ce_name_suffix(code, partext) + qpbe_option_name_suffixes(partext);
}

int qpbe_active_length(const char* code, const char* partext)
{
    if (hbn_is_zunt_pelmo_beam(code)) {
        char s[QPBE_CHAR_TEXT_SIZE], p[QPBE_CHAR_TEXT_SIZE];
        int16_t diameter, position, damper, length, active, dvalue;
        if (qpbe_parse_code_zunt(code, partext, s, p, &diameter, &position, &damper, &length, &active, &dvalue) != 0)
            return -1;
        return qpbe_is_boost_form(code) ? dvalue : active;
    }
    char s[QPBE_CHAR_TEXT_SIZE];
    int16_t diameter, position, damper, length, active;
    // The result is ignored on purpose of the contract: a malformed E, for example, leaves the
    // default active length of 1000.
    qpbe_parse_code(code, partext, s, &diameter, &position, &damper, &length, &active);
    return active;
}

int qpbe_separator_pos(const char* code)
{
    const size_t at = code ? strcspn(code, kSeparators) : 0;
    // strcspn gives the code's length when no separator occurs, so code[at] is then the terminator
    // and the fallback 3 applies.
    return code && code[at] ? static_cast<int>(at) : 3;
}
