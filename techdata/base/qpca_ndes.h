// Decimals with which adjustment values and damper positions are shown.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Decimals of an adjustment value of the product: 0 for the "MIZ" and "MUQ"
// families, else 1.
TAVQTD_CAPI int16_t qpca_adj_ndes(const char* code);
// Decimals of a damper position: 1 for every product.
TAVQTD_CAPI int16_t qpca_damper_ndes(const char* code);
