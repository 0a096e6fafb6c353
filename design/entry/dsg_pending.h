// The step of the entry that another part of the module provides: the unit
// module grid (tools/module_grid.cpp).
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// The unit module grid of methods 501 and 502.
int16_t dsg_unit_grid(ombr_methoddatatype* block);
