// New globally unique identifiers as text.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

enum { QA_GUID_SIZE = 33 }; // 32 hexadecimal digits and the terminating zero

// A new identifier as 32 upper-case hexadecimal digits without separators
// into out (QA_GUID_SIZE bytes); 0, or -1 with out empty when none could be made.
TAVAPI_CAPI int qa_create_guid(char* out);
