// The product's technical data: the flow data of the family, product and
// parameter texts of the diagram state, copied into the state and the curve
// model.
#pragma once

#include <stdint.h>

// 0; -1 database not open, no record, no flow data or bad limits (told to
// the user); -19998 the plenum blows the other way.
int16_t dgr_load_product(void);
