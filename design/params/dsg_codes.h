// Small routines on product codes and numbers that the design dialogs,
// views and calculations share.
#pragma once

#include <stdint.h>

// The 32-bit value high x 65536 + low, low taken as an unsigned 16-bit value.
int32_t dsg_make_long(int16_t low, int16_t high);
// Replaces part index (from 0; parts separated by the product-code
// separators) of the code, a 31-byte field, by text. 0; -1 with the code
// unchanged for a negative index, an empty code or text, or a result longer
// than the 30 characters of a product code.
int dsg_code_set_part(char* code, int index, const char* text);
// 1 when the design record's code begins (any case) with MIZ, MUQ or WEN.
int dsg_code_in_family_set(void);
// 1 when the first n characters of the code equal those of one of the
// comma-separated entries of list (case-sensitive).
int dsg_code_in_list(const char* code, const char* list, int n);
// The capacity group that holds the results of an operating case.
int16_t dsg_pos_index(int16_t opcase);
