// Property pairs: the 40-slot arrays of key and value that hold a product's
// parameters. Keys compare without regard to case.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "tavapi_api.h"

// Copies the value of the first of the count slots whose key equals key (any
// case) into out, which holds QA_PROPAR_VALUE_MAX + 1 bytes. 0 found; -1 not
// found, a count below 1 or a null argument (out empty). A count above
// QA_PROPAR_SLOTS is taken as QA_PROPAR_SLOTS.
TAVAPI_CAPI int qa_get_propar(const qa_propar* pairs, int16_t count, const char* key, char* out);
// Replaces the value of the first of the *count slots whose key equals key
// (any case), or puts key and value into slot *count and counts it. Nothing
// changes for a null argument, an empty key, a key longer than
// QA_PROPAR_KEY_MAX, a value longer than QA_PROPAR_VALUE_MAX, a count outside
// 0 to QA_PROPAR_SLOTS, or a new key when all slots are in use.
TAVAPI_CAPI void qa_set_propar(qa_propar* pairs, int16_t* count, const char* key, const char* value);

// Used by the library's own parts, not exported:
// 1 when two keys are equal ignoring the case of A to Z, else 0.
int qa_propar_keys_equal(const char* a, const char* b);
// Appends key and value as a new slot without looking for the key. 0; -2 when
// the slots are all in use or the key or value is too long for its slot (the
// array is unchanged); -1 for an empty key or a count outside 0 to
// QA_PROPAR_SLOTS.
int qa_append_propar(qa_propar* pairs, int16_t* count, const char* key, const char* value);
