// Family rewrites of the code the finder adjusts a record set with.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cctype>
#include <initializer_list>

#include "finder/finder_internal.h"
#include "partext/partext.h"
#include "searchcode/qpca_searchcode.h"

namespace {

// The parameter's value, or false without it.
bool parameter(const char* partext, const char* key, std::string* value)
{
    char buffer[PARTEXT_ITEM_MAX + 1];
    if (partext_get(partext, key, buffer, sizeof buffer) != 1)
        return false;
    *value = buffer;
    return true;
}

// "+" and the value of each parameter that is present.
std::string present(const char* partext, std::initializer_list<const char*> keys)
{
    std::string text, value;
    for (const char* key : keys)
        if (parameter(partext, key, &value))
            text += "+" + value;
    return text;
}

std::string valueOr(const char* partext, const char* key, const char* otherwise)
{
    std::string value;
    return parameter(partext, key, &value) ? value : std::string(otherwise);
}

// An option that is its own parameter or one of the choices of AC: the
// value of key, else "Y" when AC holds the key, else "N".
std::string optionOf(const char* partext, const char* key)
{
    std::string value;
    if (parameter(partext, key, &value))
        return value;
    return parameter(partext, "AC", &value) && value.find(key) != std::string::npos ? "Y" : "N";
}

// A hood's records: family, height and the exhaust-duct option; the code
// itself for a hood of the (GE) range or without a readable height.
std::string hoodCode(const char* code, const char* partext)
{
    int16_t height = 0;
    if (strstr(code, "(GE)") || partext_get_short(partext, "H", &height) != 1)
        return code;
    char text[32];
    snprintf(text, sizeof text, "%.3s/%hd-", code, height);
    return text + optionOf(partext, "ED");
}

// The length field (the second "-" field) rounded down to a multiple of
// 500 when it is over 10 and not one already; the whole number is replaced.
std::string roundLengthField(std::string code)
{
    const size_t dash = code.find('-');
    if (dash == std::string::npos)
        return code;
    const size_t start = dash + 1;
    size_t end = start;
    while (end < code.size() && std::isdigit(static_cast<unsigned char>(code[end])))
        ++end;
    if (end == start)
        return code;
    const long length = strtol(code.c_str() + start, nullptr, 10);
    if (length > 10 && length % 500 != 0)
        code.replace(start, end - start, std::to_string(length / 500 * 500));
    return code;
}

} // namespace

bool qpca_family_code(const char* cls, const char* code, const char* partext, int16_t direction,
                      qpca_familycode* out)
{
    const std::string c(code);
    out->adjust = c;
    out->name.clear();
    if (c.size() >= 3) {
        if (qpca_code_family_is(code, {"ZOM"})) {
            out->adjust = c + "+" + valueOr(partext, "SA", "NA") + "+" + valueOr(partext, "OP", "NA");
            out->name = c + present(partext, {"HC", "SA", "OP"});
        } else if (qpca_code_family_is(code, {"WUZ", "QIZ"})) {
            out->adjust = c + "+" + valueOr(partext, "SA", "NA");
            out->name = c + present(partext, {"SA"});
        } else if (qpca_code_family_is(code, {"MEJ", "NIQ"})) {
            out->adjust = c + present(partext, {"FR"});
            if (qpca_code_family_is(code, {"NIQ"}))
                out->adjust += direction == 2 ? "+E" : "+S";
            out->name = out->adjust;
        } else if (qpca_code_family_is(code, {"QEV"})) {
            out->adjust = c + present(partext, {"MA", "ML"});
            out->name = out->adjust;
        } else if (qpca_code_family_is(code, {"MIW", "WOQ"}) && _stricmp(cls, "JIZ") == 0) {
            out->adjust = hoodCode(code, partext);
            out->name = c;
        } else if (qpca_code_family_is(code, {"NUZ", "QEM", "ZN8"})) {
            std::string adjust = c;
            if (_stricmp(cls, "QUN") == 0)
                adjust += "+" + optionOf(partext, "UV");
            out->adjust = roundLengthField(adjust);
            out->name = c;
        } else if (qpca_code_family_is(code, {"QOV"})) {
            std::string om;
            out->name = parameter(partext, "OM", &om) ? c + ",OM=" + om : c;
        } else if (qpca_code_family_is(code, {"MAQ"})) {
            out->adjust = c + present(partext, {"AT", "OM"});
            out->name = c;
        }
    }
    if (out->name.size() > QPCA_FIND_NAME_MAX)
        out->name.resize(QPCA_FIND_NAME_MAX);
    return out->adjust.size() <= QPCA_FIND_ADJUST_MAX;
}
