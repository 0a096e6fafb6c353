// The design core's nozzle-chamber (Zunt Pelmo) calculations as the beam
// design dialog 207 calls them, reached through one record of routines so
// that a test can put its own answers behind the dialog. The defaults are
// the design core's and the technical database's routines on the design
// record's product.
#pragma once

#include <stdint.h>

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"

typedef struct dsgdlg_nozzlecallstype {
    // Reads the technical records of the design record's code and
    // parameters again: 0 with the normal chamber's lowest and highest and
    // the boost chamber's highest airflow per metre of beam (l/s per m), or
    // -1 (the outputs then keep what they held).
    int (*per_metre)(float* normal_low, float* normal_high, float* boost_high);
    // Loads the product's flow data for the airflow mode (0 airflow, 8
    // static pressure) with the boost state ("$C", -1 none) and the
    // accessory code (its flow data instead when not empty) at the WUK
    // adjustment, the opening and the min opening: 0 or -1.
    int (*load)(int16_t mode, int16_t boost, const char* accessory, float wuk, float opening, float min_opening,
                const dsg_userlimitstype* limits);
    // On the loaded flow data: the static pressure (Pa) for a normal
    // airflow per device (l/s), and its boost-chamber counterpart.
    int (*dpstmin)(float airflow, float* dpst);
    int (*dpstmin_boost)(float airflow, float* dpst);
    // On the loaded flow data: the total pressure drop (Pa) for a normal
    // airflow per device.
    int (*dptotmin)(float airflow, float* dp);
    // The chamber pressures (Pa) of the min, normal and boost airflow per
    // device by the beam's length; all 0 on failure.
    int (*chamber)(float min_airflow, float normal_airflow, float boost_airflow, float* min_pressure,
                   float* normal_pressure, float* boost_pressure);
    // The normal and boost airflow per device at a static pressure.
    int (*divided)(float dpst, float* normal, float* boost);
    // With the flow-data record of the parameter text (which carries the
    // "$D" and "$E" tags of the min opening): the min airflow per device at
    // a static pressure, and the lowest static pressure of a min airflow.
    int (*min_airflow)(const char* params, float dpst, float* airflow);
    int (*min_dpstmin)(const char* params, float airflow, float* dpst);
    // Boost setting and min opening limits of the product.
    void (*limits)(float* boost_low, float* boost_high, float* minpos_low, float* minpos_high);
    // A message box owned by the design module's main window.
    void (*message)(const char* text);
} dsgdlg_nozzlecallstype;

extern dsgdlg_nozzlecallstype dsgdlg_nozzle_calls;
// Puts the default routines back.
void dsgdlg_nozzle_calls_reset(void);
