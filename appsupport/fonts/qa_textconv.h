// Conversions between ANSI and wide text.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// Converts with the system code page into at most size/2 characters (size in
// bytes), cut to fit and always terminated; an empty or null text gives an
// empty buffer.
TAVAPI_CAPI void qa_sz2wsz_acp(const char* text, wchar_t* buffer, int32_t size);
// Converts with the code page of the system character set (the code page of
// the language texts); returns the number of characters written, 0 for an
// empty text.
TAVAPI_CAPI int32_t qa_sz2wsz_byqlg(const char* text, wchar_t* buffer, int32_t size);
// Converts with the system code page into at most size bytes, cut to fit and
// always terminated; an empty or null text gives an empty buffer.
TAVAPI_CAPI void qa_wsz2sz_acp(const wchar_t* text, char* buffer, int32_t size);

// The library's converters behind these: cut to the buffer (size in
// characters, a double-byte character is never split) and always terminated.
// They return the number of characters written.
TAVAPI_INTERNAL int32_t qa_ansi_to_wide(uint32_t codepage, const char* text, wchar_t* buffer, int32_t size);
TAVAPI_INTERNAL int32_t qa_wide_to_ansi(uint32_t codepage, const wchar_t* text, char* buffer, int32_t size);
