// The design core's calculations as the design dialogs call them, reached
// through one record of routines so that a test can put its own answers
// behind a dialog. The defaults are the design core's routines.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

typedef struct dsgdlg_callstype {
    // Recalculates the design from a dialog's values on copies of the values
    // and the block (the dialog's layout goes into the design record) and
    // draws the previews into the block's device contexts: 0, or non-zero
    // when the design could not be recalculated or drawn.
    int (*design_recalc)(const dsg_valuestype* values, const ombr_methoddatatype* block);
    // Displacement stratification: the airflow (l/s) the supply at ts needs
    // for the load (W) at the altitude (m), searched within [lower, upper],
    // with the load the occupied zone gains; 0 when found.
    int16_t (*disp_iterate)(const dsg_roomdatatype* room, double ts, double load, double altitude, double lower,
                            double upper, double* airflow, double* gain);
    // One stratification step: the airflow the load needs when the airflow q
    // is supplied at ts.
    double (*disp_step)(const dsg_roomdatatype* room, double ts, double load, double q, double altitude);
    // Flow data of the current product loaded for the calculation mode, the
    // operating point at the airflow per device and its sound: 0 with the
    // total pressure drop (Pa) and the sound pressure level (dB(A)), or -1
    // when any of the three fails.
    int (*device_point)(int16_t mode, const dsg_userlimitstype* limits, float airflow, float* dp, float* lpa);
    // 0 when the pair of room and supply air temperature lies in the
    // product's recommended operating range for the case, else -1.
    int (*operating_range)(float room, float supply);
    // The per-device airflow range (l/s) of the current product: 0, or -1
    // (both 0) when the product has none.
    int (*airflow_range)(float* lowest, float* highest);
} dsgdlg_callstype;

extern dsgdlg_callstype dsgdlg_calls;
// Puts the design core's routines back.
void dsgdlg_calls_reset(void);
