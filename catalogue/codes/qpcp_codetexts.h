// The code texts of a configured product: one comma-joined text and the
// four texts of at most 30 characters it is kept in (base code, extension
// texts 1 and 2, and the accessory text that also takes extension items
// that do not fit text 2).
#pragma once

#include <stddef.h>

#include "tavduv_api.h"

// Splits the text at "," (at most 200 fields of at most 30 characters):
// the first field is the base code; the next fields go to extension 1, then
// to extension 2 once a field would make extension 1 longer than 30
// characters, then to the accessory text once a field begins with "AC" or
// would make extension 2 too long. Empty fields are skipped. Each output
// holds QPC_CODE_SIZE bytes. 0; -1 with all four outputs empty when the
// text does not split so (a texts would exceed 30 characters).
TAVDUV_CAPI int qpcp_parse_1to4(const char* text, char* base, char* ext1, char* ext2, char* accessory);
// The base code followed by each non-empty text of extension 1, extension 2
// and the accessory text, joined by ",", into out (size bytes). 0; -1 with
// out empty when the whole does not fit.
TAVDUV_CAPI int qpcp_parse_4to1(const char* base, const char* ext1, const char* ext2, const char* accessory,
                                char* out, size_t size);
