// Conditions on a product's parameters: formulas of the formula language
// tested against each parameter of a parameter text alone.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// 1 when the condition holds for some single parameter of the parameter
// text (each tested alone, its name prefixed with "Q" when prefix is set),
// or when the condition is empty; else 0. A condition "KEY=TEXT" whose text
// does not begin with a digit compares with the text: TY=A means TY="A".
// A formula that cannot be evaluated is false for that parameter.
TAVQTD_CAPI int16_t qpca_check_par_condition(const char* condition, const char* partext, int16_t prefix);
