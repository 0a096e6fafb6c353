// The search-code data of the current product that the layout and the
// installation height read: the outlet kind, the flag word and the lowest-
// and highest-height offsets, taken from the product's search-code record.
#pragma once

#include <stdint.h>

// Fills the search-code part of the layout inputs for the product of the
// class, code and parameter text; without a readable record it is cleared
// (nothing read, kind and flags 0, no offsets), so nothing is left from the
// product before. The design state's height offset is cleared as well.
void dsg_layoutinputs_searchcode(int16_t handle, const char* cls, const char* code, const char* params);
