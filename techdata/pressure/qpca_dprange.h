// The pressure of a product at an airflow: the floating adjustment curve,
// the minimum and maximum pressure of every connection type, and the
// airflow range. Airflow in l/s, pressure in Pa.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Pressure of a floating-curve record (connection type 12) at qv: a power
// law through the two curve points around qv, the square law outside the
// curve. 0 for an empty curve, and 0 with a warning (qpca_msg) for a curve
// point that is not positive.
TAVQTD_CAPI float qpca_floating_dp(const qpca_flowdatatype* fd, float qv);
// Minimum and maximum total pressure at qv. 0, or with both outputs 0: -2 no
// flow data, -3 no usable adjustment point, -4 no usable damper table, -6 a
// connection type without a pressure range.
TAVQTD_CAPI int16_t qpca_minmaxdptot(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax);
// As qpca_minmaxdptot, in static pressure.
TAVQTD_CAPI int16_t qpca_minmaxdpst(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax);
// One end of the range of qpca_minmaxdptot; 0 when it fails.
TAVQTD_CAPI float qpca_dptotmin(const qpca_flowdatatype* fd, float qv);
TAVQTD_CAPI float qpca_dptotmax(const qpca_flowdatatype* fd, float qv);
// The same ends as static pressures (a failure's 0 converted like any total
// pressure).
TAVQTD_CAPI float qpca_dpstmin(const qpca_flowdatatype* fd, float qv);
TAVQTD_CAPI float qpca_dpstmax(const qpca_flowdatatype* fd, float qv);
// The airflow range of the duct data: 0, or -1 with both outputs 0 when the
// record has no flow data.
TAVQTD_CAPI int16_t qpca_qminqmax(const qpca_flowdatatype* fd, float* qvmin, float* qvmax);

// Minimum and maximum pressure at qv in the record's own pressure kind, with
// the codes of qpca_minmaxdptot.
TAVQTD_INTERNAL int16_t qpca_minmaxdpown(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax);
// The minimum pressure at qv in the record's own pressure kind.
TAVQTD_INTERNAL float qpca_dpownmin(const qpca_flowdatatype* fd, float qv);
