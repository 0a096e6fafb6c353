// The design core's second-chamber calculations as the two-chamber beam
// dialog calls them, reached through one record of routines so that a test
// can put its own answers behind the dialog. The defaults are the design
// core's routines.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "ombr_methoddata.h"

typedef struct dsgdlg_twincallstype {
    // Loads the flow data for the key (both chambers' modes) and solves the
    // second chamber's point of one device: the mode's given quantities go
    // in, the others (airflow l/s, total pressure drop and chamber static
    // pressure, Pa) come out. 0, or -1 when the load or the point fails.
    int (*point)(const dsgdlg_flowkeytype* key, float* airflow, float* aqpos, float* opening, float* dp, float* pst);
    // Sound of one device with both chambers: 0 with LpA, NR and NC, or -1.
    int (*sound)(float airflow1, float dp1, float airflow2, float dp2, float* lpa, float* nr, float* nc);
    // The second chamber's per-device airflow range (l/s) by the beam's
    // length.
    void (*device_range)(const dsg_userlimitstype* limits, float* lowest, float* highest);
    // The second chamber's airflow range (l/s) of a row of count devices.
    void (*row_range)(const dsg_valuestype* values, int16_t count, const dsg_userlimitstype* limits, float* lowest,
                      float* highest);
    // The second chamber's per-device airflow limits at the AQ position and
    // opening; flags are the case's user-limit flags.
    void (*limits)(const dsg_userlimitstype* limits, int16_t flags, float aqpos, float opening, float* lowest,
                   float* highest);
} dsgdlg_twincallstype;

extern dsgdlg_twincallstype dsgdlg_twin_calls;
// Puts the design core's routines back.
void dsgdlg_twin_calls_reset(void);
