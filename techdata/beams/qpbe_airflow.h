// Beam airflows: the pressure coefficients of the nozzles and of the AQ
// opening (dp = c qv²), the division of an airflow between the two paths,
// the position limits of the AQ opening and of boost, and the searches for
// the AQ position that gives a wanted airflow or pressure.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"
#include "recset/qpdrecset.h"
#include "tavqtd_api.h"

// A record set for one scope: initialised here, released when it goes.
struct qpbe_scopedset {
    qpbe_scopedset() { qpdrecset_init(&set); }
    ~qpbe_scopedset() { qpdrecset_release(&set); }
    qpbe_scopedset(const qpbe_scopedset&) = delete;
    qpbe_scopedset& operator=(const qpbe_scopedset&) = delete;
    qpdrecsettype set;
};

// Reads and adjusts the record set of the beam: class "MEZ" for the
// nozzle-adjusted families, else "NEJ". 0, or -1 (no record, or the
// adjustment fails).
TAVQTD_INTERNAL int16_t qpbe_read_beam_set(qpdrecsettype* set, int16_t handle, const char* code,
                                           const char* partext);
// The nozzle coefficient c (dp = c qv²) of the beam of the adjusted set:
// from the nozzle airflow factor per metre of active length (3625), or for
// nozzle-adjusted beams from 3686 and the nozzle setting $B. 0 or -1.
TAVQTD_INTERNAL int16_t qpbe_nozzle_coeff(qpdrecsettype* set, int16_t handle, const char* code, const char* partext,
                                          double* c);
// The flow data of the AQ opening of the code (class "MEZ", static
// pressures). 0, or -1 when there are none.
TAVQTD_INTERNAL int16_t qpbe_read_aq_opening(int16_t handle, const char* code, const char* partext,
                                             qpca_flowdatatype* out);
// The flow data of the minimum-position opening ("MIN/" and the family of
// the code). 0, or -1 when the code has none.
TAVQTD_INTERNAL int16_t qpbe_read_minpos_opening(int16_t handle, const char* code, const char* partext,
                                                 qpca_flowdatatype* out);
// First and last damper positions of the AQ opening of the code (0 and 0
// for an empty table). 0, or -1 without AQ opening data.
TAVQTD_INTERNAL int16_t qpbe_aq_opening_limits(int16_t handle, const char* code, const char* partext, float* min,
                                               float* max);
// Boost value within limits: 2 x when boostform is false, else the boost
// setting of the WUK setting x; kept within [min, max].
TAVQTD_INTERNAL float qpbe_boost_within_limits(float x, float min, float max, bool boostform);

// Combined coefficient c_total of nozzles and AQ opening at the AQ position
// (c_nozzle alone below 0.05 or without AQ) and the nozzle coefficient. 0 or
// -1.
TAVQTD_CAPI int16_t qpbe_get_airflow_coeffs(int16_t handle, const char* code, const char* partext, float aqpos,
                                            double* ctotal, double* cnozzle);
// Total and AQ airflow of a nozzle airflow at the AQ position; outputs first
// (nozzle airflow, 0). 0 or -1.
TAVQTD_CAPI int16_t qpbe_get_aq_airflows(int16_t handle, const char* code, const char* partext, float aqpos,
                                         float qvnozzle, float* qvtotal, float* qvaq);
// Nozzle and AQ airflow of a total airflow; outputs first (total, 0). 0 or -1.
TAVQTD_CAPI int16_t qpbe_get_devided_airflows(int16_t handle, const char* code, const char* partext, float aqpos,
                                              float qvtotal, float* qvnozzle, float* qvaq);
// AQ position limits (outputs 0 first): those of the AQ opening, widened by
// the boost limits for a Zunt Pelmo beam. -1 for a beam with neither AQ nor
// a Zunt Pelmo code, else the code of the AQ opening limits.
TAVQTD_CAPI int16_t qpbe_get_aqpos_limits(int16_t handle, const char* code, const char* partext, float* min,
                                          float* max);
// The AQ opening limits of the boost code of the beam (outputs 0 first).
TAVQTD_CAPI int16_t qpbe_get_boost_limits(int16_t handle, const char* code, const char* partext, float* min,
                                          float* max);
// Limits of the minimum-position opening (flag 0), or, without one, the AQ
// opening limits with the flag 1 (-1 for a Zunt code in boost form).
TAVQTD_CAPI int16_t qpbe_get_minpos_limits(int16_t handle, const char* code, const char* partext, int16_t* flag,
                                           float* min, float* max);
// Airflow limit of the AQ opening at the position (3726: the first entry
// whose condition holds and whose position - 0.05 is not above pos); 0 when
// none.
TAVQTD_CAPI float qpbe_get_voj_qv_limit(int16_t handle, const char* code, const char* partext, float aqpos);
// The AQ position (one decimal) at which the beam carries qvtotal in all and
// qvnozzle through its nozzles, found by halving, and its AQ airflow. 0, or
// -1 when qvtotal lies outside what the AQ range gives.
TAVQTD_CAPI int16_t qpbe_get_aq_adjustment(int16_t handle, const char* code, const char* partext, float qvtotal,
                                           float qvnozzle, float* aqpos, float* qvaq);
// The AQ position at which the AQ opening gives the total pressure dp at qv
// and the damper position, found by halving. 0, or -1 outside the range.
TAVQTD_CAPI int16_t qpbe_get_aq_by_qvdp(int16_t handle, const char* code, const char* partext, float qv, float dp,
                                        float position, float* aqpos);
