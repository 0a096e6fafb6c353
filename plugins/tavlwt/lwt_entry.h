// TavLwt's exported method entry.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

// Exported as "_ombr_entry@4". 0 drawn (also without rows); -1 database not
// open, method 1000 or more, kind 6, product data or its radiated sound
// missing, no curve points; -3 a kind not in the table; -19998 the plenum
// blows the other way.
extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block);
// The kind's family and flags into the state; 0, -1 (kind 6) or -3.
int16_t lwt_apply_kind(int16_t kind);
// Loads the product, builds the rows and draws them: 0, -1 or -19998.
int16_t lwt_load_product(void);
