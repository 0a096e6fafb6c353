// The airflow at which a product reaches a pressure, found by interval
// halving between two airflows. Pressure must rise with airflow between them.
#pragma once

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// What the searches return when they cannot find the airflow: the record has
// no flow data, or the target pressure does not lie between the pressures at
// the two bounds.
#define QPCA_QV_NOT_FOUND (-1.0f)

// Airflow between qvlow and qvhigh at which the pressure at a damper position
// (total or static) is the target, within 0.1 Pa (or the last of 100 halvings);
// 0 for a target below 0.1 Pa, QPCA_QV_NOT_FOUND as above.
TAVQTD_CAPI float qpca_qv_by_dptot_damper(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dptot,
                                          float pos);
TAVQTD_CAPI float qpca_qv_by_dpst_damper(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dpst,
                                         float pos);
// The same with the minimum total or static pressure of the product.
TAVQTD_CAPI float qpca_qv_by_dptotmin(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dptot);
TAVQTD_CAPI float qpca_qv_by_dpstmin(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dpst);
