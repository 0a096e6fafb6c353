// Damper dimensions and per-area flow data: families that store the data of
// a whole size range once per unit of free area, and the free opening of
// one product that scales them.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// Width (W, or L without W) and height (H) of the parameter text, both
// required and read as 16-bit whole numbers, and the diameter D (0 when
// absent or unreadable). 0, or -1 with all three 0.
TAVQTD_CAPI int16_t qpdm_parse_code(const char* partext, int16_t* width, int16_t* height, int16_t* diameter);

// The free opening of the product: its dimensions less the frame allowances
// of the records (the first width and height items of 3713 and 3714 whose
// conditions hold, else the reductions of 3677; the width allowance also
// reduces a diameter). 0, or -1 when the dimensions do not read.
TAVQTD_INTERNAL int16_t qpdm_free_opening(int16_t handle, qpdrecsettype* set, const char* partext, int16_t* width,
                                          int16_t* height, int16_t* diameter);

// Free area (m²) of an opening: round of the diameter when it is above 0,
// else width x height.
TAVQTD_INTERNAL double qpdm_opening_area(int16_t width, int16_t height, int16_t diameter);

// True when the set's duct data (1650) carry the per-area marker: first and
// second size both 1.
TAVQTD_INTERNAL bool qpdm_is_per_area(qpdrecsettype* set, int16_t handle);

// Converts per-area k values of the classes "QEW", "QEJ" and "ZUV" to the
// product's opening: multiplies the single k (with single set) or the second
// value of each of the count pairs by 1000 x the free area (by 0 when the
// opening does not read). 1 converted; 0 for other classes or a set without
// the per-area marker (values unchanged).
TAVQTD_CAPI int16_t qpca_aqvdpm_kv_to_k(int16_t handle, qpdrecsettype* set, const char* cls, const char* partext,
                                        int16_t single, float* k, int16_t count, float (*pairs)[2]);

// Scales per-area flow data (connection type 22 or 11) to the product's free
// opening: the ducted types 20 and 10 with the opening as duct size,
// airflows times 1000 x the area (limits rounded to one digit), the bands
// corrected by the sound size slope, which becomes 0. 0, or -1 with the
// record unchanged when the opening does not read or has no area.
TAVQTD_INTERNAL int16_t qpdm_scale_per_area(qpdrecsettype* set, int16_t handle, const char* partext,
                                            qpca_flowdatatype* fd);
