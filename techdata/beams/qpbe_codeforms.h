// The code variants under which the technical database keeps a beam's data,
// and the name suffixes that show a beam's options.
#pragma once

#include <string>

#include "tavqtd_api.h"

// True for a Zunt Pelmo code in boost form: longer than three characters
// with "2" as its fourth.
TAVQTD_INTERNAL bool qpbe_is_boost_form(const char* code);
// The boost code of a beam: a code in boost form itself, else its family
// letters, "2" and the rest.
TAVQTD_INTERNAL std::string qpbe_boost_code(const char* code);
// The code followed by "+" and the CE value when the parameter text has CE.
TAVQTD_INTERNAL std::string qpbe_ce_code(const char* code, const char* partext);
// "+" and the CE value for the families ZUK, MIQ and MU4 (with case);
// otherwise empty.
TAVQTD_INTERNAL std::string qpbe_ce_name_suffix(const char* code, const char* partext);
// ", LV=" and the light value when lighting is chosen, then ", boost on" or
// ", boost off" by $C when boost is available.
TAVQTD_INTERNAL std::string qpbe_option_name_suffixes(const char* partext);
// Both of the above, in that order.
TAVQTD_INTERNAL std::string qpbe_name_suffixes(const char* code, const char* partext);
// Active length (mm) of a code: for a Zunt Pelmo code the D value in boost
// form, else its active length (-1 when the code does not parse); for other
// codes the active length qpbe_parse_code leaves, whatever its result.
TAVQTD_INTERNAL int qpbe_active_length(const char* code, const char* partext);
// Index of the first of "-+/x()," in the code; 3 when it has none.
TAVQTD_INTERNAL int qpbe_separator_pos(const char* code);
