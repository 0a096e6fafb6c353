// Radiant panel data of the coil models: the frame of a panel code (cached
// by code and parameter text), its effective area and pipe length, and the
// coverage ratio of the last sectioned panel calculation.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Effective area (m2) of one panel of the code: (W - width deduction) x
// (L - length deduction) of the parameters "L" and "W" (mm) in the list,
// with the heating frame for case 1 and the cooling frame otherwise; 0 when
// the code has no frame entry or L or W is not positive.
double coil_panel_kind_area(int16_t handle, const char* code, const char* partext, const qa_propar* params,
                            int16_t count, int16_t opcase);
// Water pipe length of one panel (m): the heating frame's for case 1, the
// cooling frame's otherwise; 0 without an entry.
double coil_panel_pipe_length(int16_t handle, const char* code, const char* partext, int16_t opcase);
// The panel coverage ratio the last sectioned panel calculation stored; 0
// until one has run.
double coil_last_value(void);
// Stores the coverage ratio of a sectioned panel calculation.
void coil_last_value_store(double ratio);
