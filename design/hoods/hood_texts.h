// Product codes, end texts and model parameter texts of the modules of a
// kitchen hood group, and the blind filter search.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "hoods/hood_types.h"

struct qpcptype;

// End text of module j of n on a side ("L", "R", "N", "2" or the ends code).
std::string hood_module_end_text(char ends, int reversed, int j, int n, int side);
// General exhaust or supply text of module j of n from the bits of the group.
std::string hood_module_general_text(uint16_t bits, int j, int n, int side);
// Writes the module's product code into its code field.
void hood_module_code(const hood_grouptype* group, const hood_familytype* family, int j, int side,
                      hood_moduletype* module);
// The model parameter text of a module (items joined by "|").
void hood_group_code_text(const hood_grouptype* group, const hood_moduletype* module, char ends, int reversed, int j,
                          int n, int side, char* out, size_t size);
// text with the NB item set to nb and the XF and EC items the family and the
// module call for.
std::string hood_text_with_nb(const std::string& text, int16_t nb, const hood_familytype* family,
                              const hood_grouptype* group, const hood_moduletype* module);
// Module product codes and parameter texts of all modules; the group's
// total of blind filters.
void hood_group_texts_build(const qpcptype* product, hood_grouptype* group, const hood_familytype* family);
// Number of blind filters of module j on a side, -1 when the flow data
// cannot be had.
int16_t hood_module_blind_filters(const hood_familytype* family, char ends, int j, int n, int side,
                                  const hood_grouptype* group, const hood_moduletype* module);
