// The length a product's options add to its nominal length (attribute 3697).
#pragma once

#include <stdint.h>

#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// The offset of the first item of 3697 whose condition holds for the
// parameter text, cut to a whole number; 0 when none holds.
TAVQTD_INTERNAL int qpca_length_offset(qpdrecsettype* set, int16_t handle, const char* partext);
