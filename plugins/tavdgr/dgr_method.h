// Decoding of the method number and the kind table: family, pressure kind,
// measurement kind and the diagram's LpA settings of each kind.
#pragma once

#include <stdint.h>

struct dgr_method {
    bool soundtest;
    int16_t kind;
    int16_t variant;
};

// n above 1000 is the sound test of n - 1000.
dgr_method dgr_method_decode(int16_t n);
// Pressure kind, measurement kind and the LpA-over-airflow flag of the
// variant, into the diagram state.
void dgr_apply_variant(int16_t variant);
// The LpA defaults, then the kind's settings into the diagram state; 0, -1
// (kind 150 with another letter, kind 210 without "H" or a code too long) or
// -3 (not a kind of the table).
int16_t dgr_apply_kind(int16_t kind);
