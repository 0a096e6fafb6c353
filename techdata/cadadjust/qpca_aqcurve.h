// Flow data of a beam's AQ curve for a CAD program: the beam at its damper
// setting, seen at a few AQ openings.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Flow data of the beam code at the damper position $B of the parameter
// text: with an adjustable AQ the AQ positions 0, 12, 24 and 38 become the
// rows of a damper table (type 20), otherwise position 0 gives an
// adjustment point (type 10); 100 is added to the duct type with total set.
// Each position adds two points and its sound correction. 0, or -1 (out
// all zeros) when $B is not positive, the beam's AQ position limits do not
// take 0 and the last position, or a position's flow data cannot be found,
// has fewer than two points or gives no sound.
TAVQTD_CAPI int16_t qpca_build_aq_curve_flowdata(int16_t handle, const char* cls, const char* code,
                                                 const char* partext, int16_t total, qpca_flowdatatype* out);
