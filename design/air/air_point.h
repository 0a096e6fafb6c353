// The operating point of a supply device on the flow data of the buffers:
// from the quantity the calculation mode fixes (airflow, measuring
// pressure, total or static pressure, damper position) the others, the AQ
// opening of an adjustable beam, and the routines of the series beams.
// Positions and settings of -999 are not given.
#pragma once

#include "records/qpca_flowdata.h"

#include <stdint.h>

enum { AIR_AQ_MAX_ITERATIONS = 99 };

int air_point_core(const char* code, const qpca_flowdatatype* fd, int16_t mode, int16_t has_aq, int16_t class_flag,
                   float* qv, float* aqpos, float* setting, float extra, float* dp, float* dpst, float* dpm);
// On the first flow data and mode of the buffers; dpst and dpm may be null.
int air_point_calc(float* qv, float* aqpos, float* setting, float* dp, float* dpst, float* dpm);
// On the second flow data and mode; dpm may be null.
int air_point_calc_second(float* qv, float* aqpos, float* setting, float* dp, float* dpm);
// The AQ position at which the beam gives the airflow at the measuring
// pressure dpm; set 0 the first, 1 the second chamber. *iterations (may be
// null) the search steps taken. 0 or -1.
int air_aq_opening_search(const char* code, int16_t set, int16_t class_flag, float* qv, float dpm, float setting,
                          float* aqpos, float extra, float* dp, int* iterations);
// Measuring pressures of airflows a and b of the current product and of c
// of its second chamber; all 0 first. 0 or -1.
int air_dpm_three(float qa, float qb, float qc, float* dpma, float* dpmb, float* dpmc);
// The chamber pressures (Pa) of the minimum and normal airflow per device
// of the current product and of the boost airflow per device of its boost
// chamber. All three are 0 after a failure. 0 or -1.
int air_dp_by_length(float qmin, float qnormal, float qboost, float* dpmin, float* dpnormal, float* dpboost);
// Series beams, on the first flow data of the buffers: the least static or
// total pressure at a normal (nozzle) airflow per device, or at a boost
// airflow per device.
int air_zunt_dpstmin(float qvnormal, float* dpst);
int air_zunt_dpstmin_by_boost(float qvboost, float* dpst);
int air_zunt_dptotmin(float qvnormal, float* dp);
// By the buffers' mode: 0 from the total airflow, 3 from dp, 8 from dpst;
// the nozzle and boost parts and the other pressure.
int air_zunt_divided_airflows(float* qvtotal, float* dp, float* dpst, float* qvnozzle, float* qvboost);
// At the damper-curve airflow of dpst.
int air_zunt_divided_by_damper(float dpst, float* qvtotal, float* qvnozzle, float* qvboost);
