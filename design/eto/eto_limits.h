// The user's limits on what the optimisations may choose: which limits a
// device class allows, and the case flags of a calculation.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

// Bits of the limits allowed for the design record's device: 118 for beams
// and coil devices (0 for a Zunt Pelmo beam), 74 for the diffusers of the
// method units 81 to 88, else 0.
int16_t dsg_user_limit_mask(void);
// Clears in both flag words the bits the mask does not allow.
void dsg_user_limits_mask_apply(dsg_userlimitstype* limits);
// Bit 0 for the custom nozzle mode 6, bit 1 when the current case's flag
// word has a limit set.
int16_t dsg_case_flags(int16_t mode, const dsg_userlimitstype* limits);
