// Character sets by name, their code pages, and the character sets of the
// system font and of the character-set database's texts.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

// Character set of a name: the first of the words GREEK, TURKISH, VIETNAMESE,
// HEBREW, ARABIC, BALTIC, RUSSIAN, THAI, EASTEUROPE and CHINESE found in the
// upper-cased name decides; anything else (also null) is 0.
TAVAPI_CAPI int16_t qafont_get_charsetID(const char* name);
// Code page of a character set, or 0 when it has none or the platform does
// not report it as valid.
TAVAPI_CAPI int32_t qafont_codepage_for_charset(int16_t charset);
// Sets and returns the character set of the character-set database's texts.
TAVAPI_CAPI int16_t qafont_init_zud_charset(const char* name);
TAVAPI_CAPI int16_t qafont_zud_charset(void);

// The system character set and its code page (0 until a system font is made).
TAVAPI_INTERNAL void qa_charset_set_system(int16_t charset);
TAVAPI_CAPI int16_t qafont_get_systemfont_cset(void);
TAVAPI_INTERNAL int32_t qa_charset_system_codepage(void);
