// Tests on the designed product that the capacity services answer from the
// technical data.
#pragma once

#include <stdint.h>

// The 16-bit value at byte 4 of attribute 3650 of the AQ opening's record
// (class MEZ) of the design record's product code and parameter text; 0
// when the record or the attribute is missing.
int16_t dsg_qtdid_attr3650(void);
// The same for a code and parameter text of the caller's. One cached
// answer, keyed by the opening's id and the text.
int16_t dsg_qtdid_attr3650_for(const char* code, const char* partext);
// Forgets the cached answer (the tests start each case from the database).
void dsg_qtdid_cache_clear(void);
