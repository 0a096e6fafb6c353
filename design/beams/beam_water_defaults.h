// Default water values of a coil device and the outlet water temperatures
// a design row can reach between its water flow limits.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

// The outlet water temperature range (degC, rounded inward to 0.1) of the
// row's devices between the water mass flows a and b (kg/s per device) at
// the room conditions of the case. A failing run gives 10 (heating lower),
// 50 (cooling upper) or the values' inlet temperature for that bound.
void beam_row_capacity_rounded(const dsg_roomdatatype* room, const dsg_valuestype* values, int16_t opcase,
                               const dsg_layouttype* layout, float flow_a, float flow_b, float* out1, float* out2);
// The default inlet and outlet water temperatures and the total water mass
// flow (kg/s, all devices of the block's current row) of the product for
// the case, from its attributes within its water limits; user_flow 1 when
// the product record gave the flow. 0, or -1 for a missing argument.
int dsg_water_defaults(const char* code, const char* cls, const ombr_methoddatatype* block, int16_t opcase,
                       int16_t* user_flow, float* inlet, float* outlet, float* flow);
