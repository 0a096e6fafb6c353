// Light variants of beams.
#include "beams/qpbe_light.h"

#include <stdint.h>
#include <string.h>

#include "partext/partext.h"

namespace {

constexpr const char* kLightFamilies[] = {"NUX", "MUW", "NEJ", "ZUM", "ZIJ", "WOZ",
                                          "JOW", "NUW", "WEQ", "JEM", "WOX", "JUV"};

} // namespace

int16_t qpbe_has_light(const char* partext, char* value)
{
    // The value is read into a local buffer first, so the caller's value stays empty when LV is
    // "N".
    char v[QPBE_LIGHT_VALUE_MAX + 1];
    if (value)
        value[0] = 0;
    if (partext_get(partext, "LV", v, sizeof v) != 1 || _stricmp(v, "N") == 0)
        return 0;
    if (value)
        strcpy(value, v);
    return 1;
}

bool qpbe_is_light_family(const char* code)
{
    if (!code || strlen(code) < 3)
        return false;
    for (const char* family : kLightFamilies)
        if (strncmp(code, family, 3) == 0)
            return true;
    return false;
}

bool qpbe_is_light_form(const char* code)
{
    // The family test has already ruled out null and codes under three characters, so code[3] is
    // at worst the terminating zero.
    return qpbe_is_light_family(code) && (code[3] == 'L' || code[3] == 'l');
}

std::string qpbe_light_code(const char* code, const char* partext)
{
    const std::string c(code ? code : "");
    // With lighting chosen, "NEJ20" becomes "NEJL20"; a code already in the light form is left
    // alone, so a second call adds no further "L".
    if (qpbe_is_light_family(code) && !qpbe_is_light_form(code) && qpbe_has_light(partext, nullptr))
        return c.substr(0, 3) + "L" + c.substr(3);
    return c;
}
