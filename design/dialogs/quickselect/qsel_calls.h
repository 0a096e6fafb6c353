// The technical data and air calculations the quick selection makes per
// candidate, reached through one record of routines so that a test can put
// analytic flow data behind a search. Sound, capacity, the beam's water
// data and AQ limits come through the beam dialogs' record
// (dsgdlg_beam_calls).
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"

typedef struct qsel_callstype {
    // Flow data of the design record's class for the code, the plenum code
    // (may be empty) and the parameter text: 0, or non-zero when none.
    int16_t (*find_flowdata)(const char* code, const char* plenumcode, const char* partext,
                             qpca_flowdatatype* out);
    // Loads the design record's flow data with the adjustment and damper
    // position (QSEL_NONE: none) and solves the point at the airflow: 0 with
    // total and static pressure drop, or -1.
    int (*point)(float airflow, float adjustment, float damper, float* dp, float* dpst);
    // 1 when the airflow is over the loaded flow data's filter maximum.
    int (*over_filter)(float airflow);
    // The inner and the outer adjustment range of a two-damper product:
    // 0 with the range, else non-zero.
    int (*inner_limits)(const char* code, const char* cls, const char* partext, float* lo, float* hi);
    int (*outer_limits)(const char* code, const char* cls, const char* partext, float* lo, float* hi);
    // The beam's airflow limits per device at the AQ position and opening.
    void (*beam_limits)(float adjustment, float damper, float* lo, float* hi);
    // 1 when the product of the design record's class has two dampers.
    int (*two_dampers)(const char* code, const char* partext);
    // Reads the beam record of the design record's class, code and
    // parameter text into the design record: 0, or -1.
    int (*beam_record)(void);
} qsel_callstype;

extern qsel_callstype qsel_calls;
// Puts the design core's routines back.
void qsel_calls_reset(void);
