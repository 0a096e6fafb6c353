// The older induction model of the nozzle beams of device class 4: their
// coil data, the induction ratio, the water side of the model and the
// warning about a too small nozzle airflow.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum {
    NOZZLE_BEAM_VALUES = 50,        // floats of 3687 and 3689
    NOZZLE_BEAM_ENTRY = 5,          // floats of one 3687 entry
    NOZZLE_BEAM_MAX_PASSES = 200,
    NOZZLE_BEAM_AT_MIN_FLOW = 2,    // the outlet given needs less water than the range's least
    NOZZLE_BEAM_AT_MAX_FLOW = 3,    // the outlet given needs more water than the range's most
};

typedef struct nozzle_beam_datatype {
    float quadratic[3];      // induction law q1 x^2 + q2 x + q3
    int16_t linear;          // 1: the older attribute gave a linear law
    float linear_law[2];     // l1 x + l2
    float k1, k2, k, e, a, b;
    float massflow_min, massflow_max;   // kg/s
} nozzle_beam_datatype;

// The coil data of the design record's product for the operating case: 3687
// (3689 in heating) when it holds more than two entries, else the older
// 3685; and the case's water mass flow range (3613 cooling, 3629 heating,
// both for changeover). The stored count of the attribute used, or -1 when
// the case's data are missing. One cache entry by code, text and case.
int nozzle_beam_coil_data(int16_t opcase, nozzle_beam_datatype* data);
// The same for a given class, code and parameter text.
int nozzle_beam_coil_data_of(int16_t handle, const char* cls, const char* code, const char* params, int16_t opcase,
                             nozzle_beam_datatype* data);
void nozzle_beam_cache_clear(void);

// The induction ratio at the outer adjustment position x and the QEZ
// position (%): the law at x times ((3 - n) k1 + k2), n the QEZ position in
// halves rounded.
double nozzle_beam_induction(const nozzle_beam_datatype* data, double x, double qez);

// The water side of one device: the coil passes conductance (W/K) to the air
// at t_air. With by_mass the mass flow (kg/s) is given and the outlet found;
// else the outlet is given and the mass flow found within the data's range.
// The water heat (W) into *power. 0; 1 when the search gave up (outlet and
// power left as they were); NOZZLE_BEAM_AT_MIN_FLOW or _AT_MAX_FLOW when the
// flow search ended at that end of the range without the balance (the
// values are the search's last, no result); -1 for unusable input.
int nozzle_beam_water(int16_t opcase, const nozzle_beam_datatype* data, double conductance, double t_air,
                      double t_device, double inlet, int by_mass, double* massflow, double* outlet, double* power);

// For device class 4 with flag 0 and an airflow (l/s) below 14.5: the
// warning with 15 l/s in the user's airflow unit into text (size bytes) and
// -1; else 0 and text untouched.
int beam_nozzle_min_airflow_msg(int flag, float airflow, char* text, size_t size);
