// Steps of the design branch that other parts of the module provide: the
// design preparation (until it exists it fails with -1, so no call reports a
// design it did not make) and the unit module grid (tools/module_grid.cpp).
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Prepares the design of the block's current device for the decoded class;
// 0 or a result code of the method entry.
int16_t dsg_design_prepare(ombr_methoddatatype* block, const char* cls, int16_t mode);
// The unit module grid of methods 501 and 502.
int16_t dsg_unit_grid(ombr_methoddatatype* block);
