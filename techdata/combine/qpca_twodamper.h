// Products with two dampers in series (an outer and an inner damper,
// connection type 24): whether a product has them, the ranges of the two
// adjustments, and the ordinary damper flow data built from the measured
// combinations of the two positions.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// 1 when the product's duct type (without the total-pressure marker) is 24,
// else 0 (also without a record or duct data).
TAVQTD_CAPI int16_t qpca_has_two_dampers(int16_t handle, const char* cls, const char* code, const char* partext);
// The range of the inner adjustment of the product: 0, or -1 (outputs
// untouched) without a damper or two-damper table. The last answer is kept:
// a call with the same class, code and parameter text does not read again.
TAVQTD_CAPI int16_t qpca_read_inner_adjustment_limits(int16_t handle, const char* cls, const char* code,
                                                      const char* partext, float* min, float* max);
// The same for the outer adjustment, with its own kept answer.
TAVQTD_CAPI int16_t qpca_read_outer_adjustment_limits(int16_t handle, const char* cls, const char* code,
                                                      const char* partext, float* min, float* max);

// The damper flow data (connection type 20) of a two-damper record the
// finder has read: from the position table 3693 and the sound table 3694
// of the set, at the outer position $F (a row per inner position) or, without
// it, at the inner position $A (a row per outer position). 0, or -1.
TAVQTD_INTERNAL int16_t qpca_build_two_dampers(int16_t handle, qpdrecsettype* set, const char* partext,
                                               qpca_flowdatatype* fd);
