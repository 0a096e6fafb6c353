// The technical database every export opens first.
#pragma once

#include <stdint.h>

// Sets the sound calculations' room attenuation to 4.0 dB, then gives the
// technical database handle: the one TavQtd has open, else "TAVQTD.DDQ" and
// "TAVQTD.QTD" found in the program's folders ("Cannot find %s!" for a
// missing one) and opened. Negative when it cannot be had.
int16_t cadexp_techdb_handle(void);

// Rounds flow limits in place to one significant digit, the lower one down
// and the upper one up, by the technical data library's rule; a null
// pointer is passed over.
void cadexp_round_flow_limits(float* lower, float* upper);
