// A language text followed by the values a message fills in (a file name, a
// pressure), which stay out of the text itself.
#pragma once

#include <stdarg.h>
#include <stdint.h>

#include "tavapi_api.h"

// As qlg_copy_def, followed by the details formatted printf-style; the whole
// cut to the buffer (size bytes). No details: the text alone.
TAVAPI_CAPI char* qlg_copy_def_details(char* buffer, int32_t number, int32_t size, const char* defaultText,
                                       const char* details, ...);
TAVAPI_CAPI char* qlg_copy_def_vdetails(char* buffer, int32_t number, int32_t size, const char* defaultText,
                                        const char* details, va_list args);
