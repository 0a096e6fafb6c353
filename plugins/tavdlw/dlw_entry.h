// TavDlw's exported method entry.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

// Exported as "_ombr_entry@4". 0 drawn; -1 database not open, methods 61 to
// 64, product or attenuation data missing, no picture; -3 a method number not
// in the table; -19998 the plenum blows the other way.
extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block);
// The family of a method number (kind 181 by the product code); null with
// result -3 or -1 for methods outside the table or without a family.
const char* dlw_method_family(int16_t method, const char* code, int16_t* result);
