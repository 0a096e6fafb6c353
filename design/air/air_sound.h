// Sound of an operating point: the sound power spectrum of the loaded flow
// data at an airflow and total pressure, and its LpA, NR and NC ratings.
#pragma once

#include "acoustics/qpca_soundbands.h"
#include "records/qpca_flowdata.h"

#include <stdint.h>

// The duct size the sound power evaluator corrects for: the flow data's
// two duct dimensions, the first repeated for a round duct.
void air_sound_duct(const qpca_flowdatatype* fd, qpca_ductsizetype* duct);
// Spectrum and ratings of fd at qv and total pressure dp; 0 or -1.
int air_sound_of(const qpca_flowdatatype* fd, float qv, float dp, float* lpa, float* nr, float* nc,
                 qpca_lwspectrumtype* lw);
// The same for the first flow data of the buffers.
int air_sound_calc(float qv, float dp, float* lpa, float* nr, float* nc, qpca_lwspectrumtype* lw);
// Both chambers of a two-chamber device, summed band by band.
int air_sound_calc_two(float qv1, float dp1, float qv2, float dp2, float* lpa, float* nr, float* nc,
                       qpca_lwspectrumtype* lw);
// From the first flow data's second point set; -1 when it has none.
int air_sound_second_set(float qv, float dp, float* lpa, float* nr, float* nc, qpca_lwspectrumtype* lw);
