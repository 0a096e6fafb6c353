// Single-number ratings of an 8-band sound power spectrum (LpA, LwA, NR, NC)
// and the search for the pressure at which a sound curve reaches an LpA.
#pragma once

#include <stdint.h>

#include "records/qpca_flowdata.h"

// One point of the diagrams' curve-point tables.
struct dgr_curvepoint {
    int16_t curve;
    float coefficient; // pressure / airflow^n
    float dp;
    float lw[QPCA_BANDS];
};

// Switches the room attenuation off for LpA, NR and NC (the call's kind asks
// for ratings without it).
void dgr_set_no_room_attenuation(bool off);
// 0 when switched off, else the active unit system's room attenuation.
float dgr_room_attenuation(void);
float dgr_lpa(const float lw[QPCA_BANDS]);
float dgr_lwa(const float lw[QPCA_BANDS]);
float dgr_nr(const float lw[QPCA_BANDS]);
float dgr_nc(const float lw[QPCA_BANDS]);
// Pressure at which curve c of the table reaches target LpA; 0 when not found.
float dgr_dp_at_lpa(int16_t count, const dgr_curvepoint* table, float target, int16_t c);

// What the pressure searches for an LpA cost since the last reset: the
// searches made and the LpA evaluations of the curve they took (widening
// and halving steps), for the diagrams' benchmark.
struct dgr_lpasearchcount {
    long searches;
    long rounds;
};
dgr_lpasearchcount dgr_lpa_search_count(void);
void dgr_lpa_search_count_reset(void);
