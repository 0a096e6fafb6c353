// The flow data of chilled beams, built from the beam model instead of read:
// a fixed curve (two damper positions for beams with a damper), the airflow
// and pressure range and the attenuation, then the corrections of the AQ
// opening, the WUK damper, the boost path and the measured point, and the
// corrections the finder makes after reading a beam's stored flow data.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// Result of the builders when the record set carries flow data of its own
// (the finder then reads them).
enum { QPBE_FLOWDATA_STORED = 1 };

// The builder the finder calls for a beam's set (class "NEJ"): with total
// set, the flow data in total pressures (duct type + 100); else the Zunt
// Pelmo flow data for codes of that series and the beam builder for the
// others. 0, QPBE_FLOWDATA_STORED, or -1 (out then undefined).
TAVQTD_INTERNAL int16_t qpbe_find_beam_flowdata(int16_t handle, qpdrecsettype* set, const char* code,
                                                const char* partext, int16_t total, qpca_flowdatatype* out);
// The beam builder in static pressures: 0, QPBE_FLOWDATA_STORED (out
// untouched) or -1.
TAVQTD_INTERNAL int16_t qpbe_build_beam_flowdata(int16_t handle, qpdrecsettype* set, const char* code,
                                                 const char* partext, qpca_flowdatatype* out);
// Zunt Pelmo flow data: the nozzles and the boost path together, or with
// $D = "A" the sweep over the WUK settings. 0 or -1.
TAVQTD_INTERNAL int16_t qpbe_zunt_flowdata(int16_t handle, qpdrecsettype* set, const char* code,
                                           const char* partext, qpca_flowdatatype* out);
// The AQ opening's share in a built or read beam record at the AQ position
// $A (else the smallest): airflows, sound and name. 0, or -1 (record
// unchanged).
TAVQTD_INTERNAL int16_t qpbe_aq_correction(int16_t handle, const char* code, const char* partext,
                                           qpca_flowdatatype* fd);
// What the finder does after reading a beam's stored flow data (class
// "NEJ"): the name suffixes, the raise of the adjustment point to the nozzle
// pressure (static data only), the AQ correction and the measured-point
// correction. 0, or -1 when a correction fails.
TAVQTD_INTERNAL int16_t qpbe_after_beam_read(int16_t handle, qpdrecsettype* set, const char* code,
                                             const char* partext, bool storedstatic, qpca_flowdatatype* fd);
// The extras of nozzle-adjusted beams (JOK, NOJ) after their reading: the
// damper-beam sound correction, the attenuation and, with AQ, the AQ
// correction. 0 or -1.
TAVQTD_INTERNAL int16_t qpbe_nozzle_adj_extras(int16_t handle, qpdrecsettype* set, const char* code,
                                               const char* partext, qpca_flowdatatype* fd);
