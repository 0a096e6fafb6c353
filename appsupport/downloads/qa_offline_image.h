// Product pictures in the offline folders, found by name with the picture
// extensions tried in turn.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// Appends ".PNG", ".GIF", ".BMP" and ".JPG" in this order to the name (name
// and extension at most 99 characters) and looks in the program, data and
// offline folders without message; 1 with the first full name found that is
// shorter than size - 1 characters in out, 0 when there is none.
TAVAPI_CAPI int qa_get_offline_image_full_filename(const char* name, char* out, int32_t size);
// The same with the full name in wide text (from the ANSI code page); size
// in bytes.
TAVAPI_CAPI int qa_get_offline_image_full_filename_wsz(const char* name, wchar_t* out, int32_t size);
