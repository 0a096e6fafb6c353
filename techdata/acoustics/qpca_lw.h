// Sound power of a product at an operating point (airflow and pressure),
// interpolated between the measured points of its flow data by connection
// type, with the duct-size correction.
#pragma once

#include <stdint.h>

#include "acoustics/qpca_soundbands.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Codes of the sound power evaluation.
enum {
    QPCA_LW_DONE = 0,
    QPCA_LW_QV_TOO_SMALL = -1,    // qv below 0.001
    QPCA_LW_NO_DATA = -2,         // no flow data
    QPCA_LW_FEW_POINTS = -3,      // fewer than two points
    QPCA_LW_NO_SOUND = -9,        // a connection type without sound data
    QPCA_LW_NO_PRESSURE = -11,    // minimum pressure at qv not above 1e-7
    QPCA_LW_NO_BRACKET = -12,     // no points around qv
    QPCA_LW_MANY_CURVES = -21,    // more than 20 damper curves
    QPCA_LW_CURVE_POINT = -22,    // a damper-curve point with qv or dp below 0.001
    QPCA_LW_FEW_CURVES = -23,     // fewer than two damper curves
    QPCA_LW_CURVE_ORDER = -24,    // curves not ordered by falling coefficient
    QPCA_LW_CURVE_BRACKET = -25,  // no points around the airflow on a curve
    QPCA_LW_MANY_GROUPS = -31,    // more than 20 airflow groups
    QPCA_LW_GROUP_POINT = -32,    // a range point with qv or dp below 0.001
    QPCA_LW_FEW_GROUPS = -33,     // fewer than two airflow groups
    QPCA_LW_GROUP_BRACKET = -34,  // no points around the pressure in a group
};

// Sound power spectrum at qv and dp (the record's own pressure kind) for the
// given duct size, levels kept within 3 .. 99 dB before the duct-size
// correction. The spectrum is zero unless the code is 0.
TAVQTD_CAPI int16_t qpca_lw(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* lw,
                            const qpca_ductsizetype* duct);
// As qpca_lw for a static or a total pressure.
TAVQTD_CAPI int16_t qpca_lw_pst(const qpca_flowdatatype* fd, float qv, float dpst, qpca_lwspectrumtype* lw,
                                const qpca_ductsizetype* duct);
TAVQTD_CAPI int16_t qpca_lw_ptot(const qpca_flowdatatype* fd, float qv, float dptot, qpca_lwspectrumtype* lw,
                                 const qpca_ductsizetype* duct);

// The evaluation behind qpca_lw; limits 0 leaves the interpolated levels as
// they come. A null duct size adds no duct-size correction.
TAVQTD_INTERNAL int16_t qpca_lw_eval(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* lw,
                                     const qpca_ductsizetype* duct, int16_t limits);
// Airflow at which the damper curves of the points reach the coefficient
// dp / qv^n = k; -1.0 when the record has fewer than two points.
TAVQTD_INTERNAL float qpca_qv_at_coefficient(const qpca_flowdatatype* fd, double k);

// The pair of keys around x among keys[0 .. n-1]: the tightest pair that
// encloses x, or the two nearest keys when x lies outside them all. False
// for fewer than two keys.
TAVQTD_INTERNAL bool qpca_bracket(const float* keys, int n, float x, int* low, int* high);
