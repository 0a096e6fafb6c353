// Float models: the compact copy of a node model (16-byte nodes with single-precision coordinates)
// that holds many drawings, and the way back.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_model.h"

// Float-model options.
constexpr uint8_t GM_FLOAT_OPTIMIZE_ORDER = 0x01; // reorder a copy of the source first (gm_model_optimize_order)

// Appends a float copy of the source's nodes to target: type and pen as they are, coordinates rounded
// to float; target's capacity becomes its old count plus the source's count. An empty source returns 0
// at once. 0, or -2 after "Out of memory" with target as it was.
KESTRUM_CAPI int gm_floatmodel_from_model(gm_floatmodel* target, const gm_model* source, uint8_t options);
// Appends the float model's nodes to target with their coordinates widened to doubles. 0, or -2 with
// nothing appended when memory runs out.
KESTRUM_CAPI int gm_floatmodel_to_model(const gm_floatmodel* source, gm_model* target);
