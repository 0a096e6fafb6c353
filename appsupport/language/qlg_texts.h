// Language texts by number: the choice of language, the SAP language letters
// and the fetch functions in narrow and wide form. Sizes are buffer sizes in
// bytes, also for wide buffers; every text is cut to its buffer.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "tavapi_api.h"

enum {
    QLG_COLUMNS_TEXT_SIZE = 400, // a text split into two columns
};

// Makes the first language whose name equals name (any case) the current one;
// returns the current language id (unchanged when no name matches or the
// database is not open).
TAVAPI_CAPI uint16_t qlg_set_language(const char* name);
TAVAPI_CAPI uint16_t qlg_get_language_id(void);
// Appends the names of languages 1510 to 1599 that have one, in id order.
TAVAPI_CAPI void qlg_get_all_languages(gwszarray* array);
// The language id of an SAP language code (its first letter, any case);
// 1512 for any other letter and for an empty or null code.
TAVAPI_CAPI uint16_t qlg_attId_for_sapLng(const char* code);

// The text in the current language: buffer, or null (buffer empty) when the
// database is closed or the text or its language attribute is missing.
TAVAPI_CAPI char* qlg_copy(char* buffer, int32_t number, int32_t size);
// The text, or defaultText when number is 0 or the text is missing or empty.
TAVAPI_CAPI char* qlg_copy_def(char* buffer, int32_t number, int32_t size, const char* defaultText);
// Wide forms: the text converted from its attribute's character set; the
// default from the ANSI code page.
TAVAPI_CAPI wchar_t* qlg_copy_wsz(wchar_t* buffer, int32_t number, int32_t size);
TAVAPI_CAPI wchar_t* qlg_copy_wsz_def(wchar_t* buffer, int32_t number, int32_t size, const char* defaultText);
// As qlg_copy and qlg_copy_wsz in the language of an SAP code.
TAVAPI_CAPI char* qlg_copy_saplng(char* buffer, int32_t number, int32_t size, const char* sapCode);
TAVAPI_CAPI wchar_t* qlg_copy_saplng_wsz(wchar_t* buffer, int32_t number, int32_t size, const char* sapCode);
// The text with its default (cut to 399 characters) split at "|": the part
// before the first one into first, the part after it (up to a further "|")
// into second, each cut to size - 1 characters; a missing part is empty.
TAVAPI_CAPI void qlg_copy_columns_def(char* first, char* second, int32_t number, int32_t size,
                                      const char* defaultText);
TAVAPI_CAPI void qlg_copy_columns_wsz_def(wchar_t* first, wchar_t* second, int32_t number, int32_t size,
                                          const char* defaultText);
