// Fault injection into the library's own copy of the gw memory blocks, for
// tests: a module's gwmem_fail_at reaches only that module's copy.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// The k-th allocation or resize of the library's gw blocks from now (1 the
// next one) fails as if memory had run out; 0 cancels.
TAVAPI_INTERNAL void qa_gwmem_fail_at(int32_t k);
