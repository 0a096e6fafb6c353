// The heating element of beams whose coil state is 3: its rows by beam
// length (attribute 3678) and its capacity and outlet air temperature.
#pragma once

#include <stdint.h>

enum { BEAM_ELEMENT_ROWS = 10 };

// The 3678 row whose length range (m, 0.001 tolerance at both ends) holds
// the length, into row (four floats): 0, or -1 without one. Rows whose
// range runs backwards count as missing. One cache entry by code and text.
int beam_heating_element_row(int16_t handle, const char* cls, const char* code, const char* params, double length_m,
                             float* row);
// The element's capacity (W) and the outlet air temperature for the nozzle
// airflow of all devices (l/s) over the active length (mm): 0, or -1 for an
// airflow or length of 0 or below.
int beam_heating_element_calc(const float* row, double t_device, double nozzle_all, double length_mm,
                              float* capacity, float* t_air_out);
void beam_heating_element_cache_clear(void);
