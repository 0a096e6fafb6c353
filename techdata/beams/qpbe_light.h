// Beams with a light variant: the families that have one, the light form of
// a code (an "L" after the family letters) and the light option.
#pragma once

#include <stdint.h>

#include <string>

#include "tavqtd_api.h"

// Longest LV value qpbe_has_light copies.
enum { QPBE_LIGHT_VALUE_MAX = 100 };

// 1 and the LV value (into value, QPBE_LIGHT_VALUE_MAX + 1 bytes, or null)
// when the parameter text chooses lighting (LV present and not "N" in any
// case); else 0 with value empty.
TAVQTD_CAPI int16_t qpbe_has_light(const char* partext, char* value);

// True when the code's first three characters name a family with a light
// variant (compared with case).
TAVQTD_INTERNAL bool qpbe_is_light_family(const char* code);
// True when the code is the light form: a light family whose fourth
// character is "L" or "l".
TAVQTD_INTERNAL bool qpbe_is_light_form(const char* code);
// The code under which a beam's technical records are found: with an "L"
// inserted after the family letters when the family has a light variant,
// the code is not yet the light form and the parameter text chooses
// lighting; otherwise the code itself.
TAVQTD_INTERNAL std::string qpbe_light_code(const char* code, const char* partext);
