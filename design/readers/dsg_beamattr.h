// Readers of the beam and coil attributes of a product's adjusted record
// set: each fills a fixed-size buffer and returns the attribute's type word
// (its count of values or entries), 0 when the attribute is missing. List
// entries are read at their byte offsets, so both builds read the same.
#pragma once

#include <stdint.h>

#include "recset/qpdrecset.h"

enum {
    DSG_ATTR3687_ENTRY = 20,    // five floats
    DSG_ATTR3690_ENTRY = 90,    // condition, product code at 30, formula at 60
    DSG_ATTR3690_MAX = 900,
    DSG_ATTR3696_ENTRY = 50,    // condition, 16-bit value at 38
    DSG_ATTR3696_MAX = 500,
};

int16_t dsg_attr3605(int16_t handle, qpdrecsettype* set, void* out);   // 12 bytes
int16_t dsg_attr3606(int16_t handle, qpdrecsettype* set, void* out);   // 12 bytes
int16_t dsg_attr3611(int16_t handle, qpdrecsettype* set, void* out);   // 18 bytes
int16_t dsg_attr3612(int16_t handle, qpdrecsettype* set, void* out);   // 40 bytes
int16_t dsg_attr3613(int16_t handle, qpdrecsettype* set, float* out);  // four floats
int16_t dsg_attr3628(int16_t handle, qpdrecsettype* set, void* out);   // 40 bytes
int16_t dsg_attr3629(int16_t handle, qpdrecsettype* set, float* out);  // six floats
int16_t dsg_attr3670(int16_t handle, qpdrecsettype* set, void* out, int size);
int16_t dsg_attr3671(int16_t handle, qpdrecsettype* set, void* out, int size);
// 3687 when it has at least 3 entries, else the 3685 fallback.
int16_t dsg_attr3687(int16_t handle, qpdrecsettype* set, void* out, int size);
// The old three-point form 3685 written into the 3687 layout: the negated
// count, or 0 when it has fewer than 3 points (or the buffer cannot hold
// them).
int16_t dsg_attr3685_as_3687(int16_t handle, qpdrecsettype* set, void* out, int size);
// 3689 when it has at least 3 entries, else 0.
int16_t dsg_attr3689(int16_t handle, qpdrecsettype* set, void* out, int size);

// The first 3690 entry whose condition holds for the parameter text into
// out (90 bytes): 1, else 0.
int16_t dsg_cond_entry3690(int16_t handle, qpdrecsettype* set, const char* partext, void* out);
// Attribute 3692 (3691) of the product the matching 3690 entry names, into
// out (8 bytes): 1 found, else 0.
int16_t dsg_linked_attr3692(int16_t handle, qpdrecsettype* set, const char* partext, void* out);
int16_t dsg_linked_attr3691(int16_t handle, qpdrecsettype* set, const char* partext, void* out);
// The matching 3690 entry's formula over the parameter text, rounded
// (floor of x + 0.5); its product code into code (31 bytes) when given.
// 0 without an entry or when the formula does not evaluate.
int32_t dsg_cond_entry3690_formula(int16_t handle, qpdrecsettype* set, const char* partext, char* code);
// The first 3696 entry whose text is one of the parameter text's items,
// into out (50 bytes): 1, else 0.
int16_t dsg_cond_entry3696(int16_t handle, qpdrecsettype* set, const char* partext, void* out);
