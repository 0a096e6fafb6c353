// Kitchen hoods (record class "JIZ"): the capture airflow of a hood line,
// the k factor of a hood, and the scaling of a hood's stored flow data to
// its length and filter modules.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// Capture airflow (l/s) of a hood line of the length and depth (mm):
// 8.33 l/s per metre of length plus 5.56 l/s per metre of depth for each
// open end.
TAVQTD_CAPI float qpho_get_hood_qv_capture(int32_t length, int32_t depth, int16_t leftopen, int16_t rightopen);
// k factor (l/s per square root of Pa) of the hood: per module (method 1)
// or per metre of length (method 2). 0, or -1 without a record, without the
// method table or k, for another method, or for an invalid filter choice XF.
TAVQTD_CAPI int16_t qpho_get_hood_qvdpm(int16_t handle, const char* cls, const char* code, const char* partext,
                                        float* k);

// Scales the flow data of a hood read from its (adjusted) record set to
// the hood's modules and filter size (method 1) or length (method 2). 0, or
// -1 (record undefined) without the method table, for an invalid filter
// choice or a hood without modules.
TAVQTD_INTERNAL int16_t qpho_scale_hood_flowdata(int16_t handle, qpdrecsettype* set, const char* code,
                                                 const char* partext, qpca_flowdatatype* fd);
