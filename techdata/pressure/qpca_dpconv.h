// Duct areas, dynamic pressure and the conversion between static and total
// pressure of a flow-data record. Airflow in l/s, pressure in Pa, duct
// dimensions in mm, areas in m2.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Area of a duct: round of diameter dim1 when dim2 < 1, else dim1 x dim2.
TAVQTD_CAPI float qpca_ductarea_m2(int16_t dim1, int16_t dim2);
// Dynamic pressure 0.6 v2 of an airflow through an area; with the no-duct
// flag set, 0.6 qv2; 0 for an area below 1e-8.
TAVQTD_CAPI float qpca_pdyn(float qv, float area, int32_t noduct);
// Total pressure of a static pressure at qv (at least 0.01 Pa), or the same
// number when the record's class does not convert.
TAVQTD_CAPI float qpca_dpst_to_dptot(const qpca_flowdatatype* fd, float qv, float dpst);
// Static pressure of a total pressure at qv (at least 0.01 Pa), or the same
// number when the record's class does not convert.
TAVQTD_CAPI float qpca_dptot_to_dpst(const qpca_flowdatatype* fd, float qv, float dptot);

// A pressure of the record's own kind as a total pressure, and a total
// pressure as one of the record's own kind.
TAVQTD_INTERNAL float qpca_dpown_to_dptot(const qpca_flowdatatype* fd, float qv, float dp);
TAVQTD_INTERNAL float qpca_dptot_to_dpown(const qpca_flowdatatype* fd, float qv, float dptot);
// A static pressure as one of the record's own kind.
TAVQTD_INTERNAL float qpca_dpst_to_dpown(const qpca_flowdatatype* fd, float qv, float dpst);
