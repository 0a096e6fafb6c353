// The check every operation on a list of products in basket makes first.
// Not exported.
#pragma once

#include "gwarray.h"

namespace duv {

// True when the list holds products in basket; otherwise "Fatal error:
// Array itemsize is different than product in basket!" is shown.
bool isBasketProductList(const gwarray* list);

} // namespace duv
