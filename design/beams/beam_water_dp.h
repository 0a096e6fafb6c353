// The water pressure drop of a beam or panel with its secondary element.
#pragma once

#include <stdint.h>

// The water pressure drop (Pa) at mass flow m (kg/s) over a coil length in
// mm: the product's own drop (3605, or 3606 in heating) plus that of its
// secondary element in one or two parallel groups. Missing data give 0 and a
// message: a box on interactive calls, else only the text of
// beam_water_dp_message.
double beam_water_dp(int16_t handle, const char* code, const char* params, double massflow, double length_mm,
                     int interactive);
// The message of the last call, empty when its data were found.
const char* beam_water_dp_message(void);
