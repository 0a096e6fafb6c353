// A quick width estimate of Arial text that needs no device context.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// Advance of one ANSI (code page 1252) character in tenths of a percent of
// the font height; characters the table does not know count 500 (50 %).
TAVAPI_INTERNAL int32_t qa_arial_permille(unsigned char c);
// Estimated width of one character at that height: the ceiling of its share.
TAVAPI_INTERNAL int32_t qa_arial_char_width(unsigned char c, int32_t height);
// Sum over the characters of their estimated widths at that height, held at
// 32,767 (and -32,768) so a long text does not wrap; 0 for an empty or null text.
TAVAPI_CAPI int16_t qafont_cxpix_arial(const char* text, int16_t height);
// The text converted to ANSI with the system code page (at most 999 bytes),
// then as qafont_cxpix_arial.
TAVAPI_CAPI int16_t qafont_cxpix_arial_wc(const wchar_t* text, int16_t height);
