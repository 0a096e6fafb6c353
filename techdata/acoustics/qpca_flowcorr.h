// Changes of a flow-data record in place for the options of a product code:
// sound corrections, energetic additions that extend the damper curves,
// pressure and airflow factors; and the duct size the sound evaluation of a
// record is given.
#pragma once

#include <stdint.h>

#include "acoustics/qpca_soundbands.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Codes of qpca_flowdata_add_log_lw.
enum {
    QPCA_EXTEND_DONE = 0,
    QPCA_EXTEND_NO_CURVE = -1, // a damper entry without its curve of points
    QPCA_EXTEND_FULL = -2,     // the point list has no room for a new point
    QPCA_EXTEND_NO_DATA = -3,  // no usable flow data
};

// The duct size of the record's duct data: rectangular first x second size,
// or round of the first size when the second is 0. Returns 0.
TAVQTD_INTERNAL int16_t qpca_flowdata_ductsize(const qpca_flowdatatype* fd, qpca_ductsizetype* duct);
// Adds the spectrum to the record's sound correction (whole dB, 0 .. 150),
// making the correction present. Returns 0.
TAVQTD_INTERNAL int16_t qpca_flowdata_add_attenuation(qpca_flowdatatype* fd, const qpca_lwspectrumtype* add);
// Adds the spectrum to every point's sound power (0 .. 150 dB). Returns 0,
// or -1 (nothing changed) when a count of the record exceeds its table.
TAVQTD_INTERNAL int16_t qpca_flowdata_add_lw(qpca_flowdatatype* fd, const qpca_lwspectrumtype* add);
// Adds the spectrum energetically to every point's sound power, then gives
// each curve a new first point at the airflow min when it starts above it
// (one curve per damper entry, or the single curve of an adjustment point).
// On a failure code the record keeps the energetic sums without new points.
TAVQTD_INTERNAL int16_t qpca_flowdata_add_log_lw(qpca_flowdatatype* fd, const qpca_lwspectrumtype* add);
// Multiply the pressures, or the airflows, of the record's adjustment table
// and of its points. Return 0, or -1 (nothing changed) when a count of the
// record exceeds its table.
TAVQTD_INTERNAL int16_t qpca_flowdata_scale_dp(qpca_flowdatatype* fd, float factor);
TAVQTD_INTERNAL int16_t qpca_flowdata_scale_qv(qpca_flowdatatype* fd, float factor);
