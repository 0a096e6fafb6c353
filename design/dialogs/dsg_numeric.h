// Small formulas of the jet simulation and the design core: jet throws, the
// throw factor, a weighting, a step table and the air mode index.
#pragma once

#include <stdint.h>

// Jet throw of an outlet: airflow q (l/s), outlet size s, n outlets, jet
// constant k. Both give 0 when q or s is under 0.05 or n or k is 0 or less;
// the first also when the outlet velocity term u is 0.05 or less.
float layout_jet_throw_a(float q, float s, float n, float k);
float layout_jet_throw_b(float q, float s, float n, float k);
// The throw factor at t = 15 x / y: 2.6 from t = 7 on.
float layout_jet_factor(float x, float y);
// ((d - c) a + b c) / d when c < d, else b.
float dsg_interp_weight(float a, float b, float c, float d);
// The step value of x from the displacement table; 2.5 outside it.
float dsg_table_interp(float x);
// The air mode index of a mode code: 0 gives 1, 10 gives 0, 20 gives 2,
// any other -1.
int16_t dsg_airmode_index(int16_t mode);
