// End reflection: the sound an open outlet reflects back into its duct,
// by octave band and outlet area.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// End-reflection attenuation in dB of an outlet of area s (m2) in band
// (0 = 63 Hz); 0 outside each band's range of areas and for bands 5 to 7.
TAVQTD_CAPI float qpca_endref_A(int32_t band, float s);
// Subtracts the end reflection of the record's connection area, in whole dB,
// from every point's sound power (levels stop at 0). Records without points,
// of class MEZ or QUN, or with an area below 1e-6 m2 stay as they are.
TAVQTD_CAPI void qpca_check_end_reflection(qpca_flowdatatype* fd);
