// The minimum length of a beam for its jet to stay attached, as the scripted
// calculation reports it.
#pragma once

#include <stdint.h>

// The minimum length (m, in steps of 0.5, at least 0.5) for the operating
// case, nozzle airflow (l/s), QEZ position (%) and active length (mm); 0
// when the beam's outlet data (3650) are missing or unusable.
double beam_minimum_length(int16_t opcase, double airflow, double qez, double length_mm);
