// Products characterised by one k factor: airflow q (l/s) = k sqrt(dp (Pa)),
// alone or standing on a plenum box, and whether a beam has chamber-pressure
// data.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Pressure (q / k)² of the product (or of the plenum box plenumcode of class
// "WOM" when it is given) at q, with k looked up at qvlookup. 0, or -1 when
// the product has no k factor.
TAVQTD_CAPI int16_t qpca_dp_m(int16_t handle, const char* cls, const char* code, const char* partext,
                              const char* plenumcode, float qv, float qvlookup, float* dp);
// Airflow sqrt(dp) k of the product at dp, k as above. 0 or -1.
TAVQTD_CAPI int16_t qpca_qv_by_dp_m(int16_t handle, const char* cls, const char* code, const char* partext,
                                    const char* plenumcode, float dp, float qvlookup, float* qv);
// 1 when the beam's record set (class "NEJ", "MEZ" for nozzle-adjusted
// beams) reads and adjusts and its length lies between 50 and 9,999 mm;
// else 0.
TAVQTD_CAPI int16_t qpca_has_chamber_pressure(int16_t handle, const char* code, const char* partext);

// k of a table of count {airflow, k} pairs (ascending or descending in
// airflow) at the airflow, linear in airflow and logarithmic in k, the
// airflow kept within the table; 0 for an empty table or a k below 1e-7 at
// either end of the segment.
TAVQTD_INTERNAL float qpca_k_from_table(const float (*pairs)[2], int count, float qv);
