// Beams of the Zunt Pelmo series: the airflow split between the nozzles and
// the boost path, and the conversions between the boost setting and the
// WUK opening.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Total and boost airflow of a nozzle airflow (outputs first: the nozzle
// airflow, 0). 0, or -1 when the coefficients of the two paths cannot be
// built.
TAVQTD_CAPI int16_t qpbe_get_zunt_airflows(int16_t handle, const char* code, const char* partext, float qvnozzle,
                                           float* qvtotal, float* qvboost);
// Nozzle and total airflow of a boost airflow (outputs first: 0, the boost
// airflow). 0, or -1 as above and also when the beam has no boost path.
TAVQTD_CAPI int16_t qpbe_get_zunt_airflows_by_boost(int16_t handle, const char* code, const char* partext,
                                                    float qvboost, float* qvnozzle, float* qvtotal);
// Nozzle and boost airflow of a total airflow (outputs first: the total, 0).
// 0 or -1.
TAVQTD_CAPI int16_t qpbe_get_zunt_devided_airflows(int16_t handle, const char* code, const char* partext,
                                                   float qvtotal, float* qvnozzle, float* qvboost);
// WUK setting of an operation mode: 0 for mode 0, 50 for mode 1, else value.
TAVQTD_CAPI float qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(int16_t mode, float value);
// Boost setting to WUK setting and back; the identity unless min <= 0.05.
TAVQTD_CAPI float qpbe_zunt_pelmo_boost_to_wuk_adj(float min, float max, float boost);
TAVQTD_CAPI float qpbe_zunt_pelmo_wuk_to_boost_adj(float min, float max, float wuk);
