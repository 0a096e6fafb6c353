// One step of the bisections that look for the airflow at which a product
// reaches a sound level: the method plug-ins and the CAD export module both
// compile this source.
#pragma once

#include <stdint.h>

// Moves one bound of [*lo, *hi] to q by the sign of error and returns the
// next midpoint. Direction 0: a negative error sets *hi = q, any other sets
// *lo = q (the error falls as q grows, e.g. target - LpA); direction 1 the
// other way round.
float bisect_step(int16_t direction, float error, float* lo, float* hi, float q);
