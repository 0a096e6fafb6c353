// A product's technical coil data from the class NEJ: coefficients, water
// and airflow limits, QEZ tables, secondary element, boost overrides and
// the curve blocks, kept in a three-slot cache by code and parameter text.
#pragma once

#include <stdint.h>

#include "coil/coil_types.h"
#include "recset/qpdrecset.h"

// Reads the coil data of the code for the design record's parameter text
// into the entry (zeroed first). 0; -1 when the record set cannot be read
// or adjusted. The code and the parameter text are copied only on success.
int coil_techdata_read(int16_t handle, const char* code, coil_techdatatype* entry);
// Fill a curve block (zeroed first) from the open record set and set its
// valid flag by the rules of the design record's device class.
void coil_curveblock_read_cooling(int16_t handle, qpdrecsettype* set, coil_curveblocktype* block);
void coil_curveblock_read_heating(int16_t handle, qpdrecsettype* set, coil_curveblocktype* block);
// The cached entry of the code and the design record's parameter text; a
// miss reads into the next slot in turn (0, 1, 2, 0 ...). Null when the read
// fails. The entry stays valid until a later miss takes its slot.
coil_techdatatype* coil_techdata_lookup(int16_t handle, const char* code);
// Empties the cache and the one-entry caches of the room geometry and water
// regime readers (the tests start each case from the database).
void coil_techdata_cache_clear(void);
