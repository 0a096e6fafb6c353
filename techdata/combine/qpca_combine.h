// A diffuser standing on a plenum box: the two flow-data records combined
// into one (pressures added, sound added energetically and corrected by how
// the two share the pressure), and a damper product fixed to one position.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Codes of the combination.
enum {
    QPCA_COMBINE_FAILED = -1,
    QPCA_COMBINE_DIRECTIONS_DIFFER = -7,
};

// Combines the diffuser into the plenum record (the diffuser record is
// read only). A damper diffuser is fixed at the position "$A" of the
// parameter text when one is given. 0; -7 when the two blow different ways;
// -1 when the damper position lies outside the diffuser's table or a
// combined point cannot be found (the plenum record is then undefined).
TAVQTD_CAPI int16_t qpca_add_diffuserdata(qpca_flowdatatype* plenum, const qpca_flowdatatype* diffuser,
                                          const char* partext);

// Reduces a damper record (connection types 20 and 22) to its fixed curve
// at the position pos: an adjustment point (types 10 and 11) and two
// points. 0, or -1 (record unchanged) without two damper rows, with pos
// outside the table, no usable airflow, or a sound that stays outside 0 to
// 199 dB up to the airflow max.
TAVQTD_INTERNAL int16_t qpca_fix_damper_position(qpca_flowdatatype* fd, float pos);

// The correction in dB of band (0 .. 7) of the combined sound for the ratio
// r of the diffuser's minimum static pressure to the plenum's.
TAVQTD_INTERNAL float qpca_combination_correction(float r, int band);
