// Pointer-array and string-array members of the design module's gw library.
#pragma once

#include <stdint.h>

#include "gwarray.h"

// Removes item i of an array of pointers to global-memory blocks, freeing
// its block when the pointer is not null: the removal's result, -1 out of
// range.
int gwarray_delete_ptr(gwarray* a, int32_t i);
// Inserts a global-memory copy of the text before item i (appended past the
// end): 0; -1 for a null text; -2 out of memory (reported through gwerror,
// the array unchanged and nothing left allocated).
int gwszarray_insert(gwszarray* a, int32_t i, const char* text);
