// The picture readers' messages in the user's language. The readers name a
// fault by its English text; the box shows the language text of that
// message's number.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// The text of the reader's message english into buffer (size bytes): the
// language text of its number, english where the language has none or the
// message is no reader's.
TAVAPI_INTERNAL const char* qa_picture_message(char* buffer, int32_t size, const char* english);
