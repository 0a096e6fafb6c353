// Numbers as text with at most a given count of decimals and no trailing
// zeros (2.50 with 2 decimals is "2.5").
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// Writes the value with the decimals (0 to 20), drops trailing zeros and a
// trailing point, and "-0" becomes "0"; cut to size - 1 characters (size in
// bytes). Nothing for a null buffer or a size below 1.
TAVAPI_CAPI void qa_smart_sprint(char* buffer, int32_t size, double value, int32_t decimals);
// The same in wide characters; size in characters.
TAVAPI_CAPI void qa_smart_sprintw(wchar_t* buffer, int32_t size, double value, int32_t decimals);
