// The older induction model of the nozzle beams of device class 4.
#pragma once

#include <stdint.h>

typedef struct nozzle_beam_datatype {
    float quadratic[3];      // induction law q1 x^2 + q2 x + q3
    int16_t linear;          // 1: the older attribute gave a linear law
    float linear_law[2];     // l1 x + l2
    float k1, k2, k, e, a, b;
    float massflow_min, massflow_max;   // kg/s
} nozzle_beam_datatype;

// The induction ratio at the outer adjustment position x and the QEZ
// position (%): the law at x times ((3 - n) k1 + k2), n the QEZ position in
// halves rounded.
double nozzle_beam_induction(const nozzle_beam_datatype* data, double x, double qez);
