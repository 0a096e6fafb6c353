// Small tests of a design row that the layout and the dialogs ask: how the
// product's search code answers for two lengths, and whether a panel
// product makes a one-device layout.
#pragma once

#include <stdint.h>

// 1 for displacement devices; else 0 without the product's outlet data
// (3650); for slot outlets (outlet kind 5) 2 when a and b are both above 0
// and add up to the outlet's slot total (its 16-bit value at byte 4), else
// 1; for other outlets that 16-bit value.
int16_t dsg_search_code_check(int16_t handle, const char* cls, const char* code, const char* params, int16_t a,
                              int16_t b);
// 1 for category 101 when the product parameters describe one panel module
// (one along the length and one across), else 0.
int dsg_is_layout_single(void);
