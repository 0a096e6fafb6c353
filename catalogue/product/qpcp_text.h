// Small text helpers of the catalogue: trimming, line breaks and the choice
// between a text in the user's language and its English default.
#pragma once

#include "tavduv_api.h"

// Removes bytes up to 32 from both ends of the text, in place.
TAVDUV_CAPI void qpcp_trim_ends(char* text);
// Removes every carriage return and line feed, in place.
TAVDUV_CAPI void qpcp_kill_newlines(char* text);
// The first text when it is not empty, else the second.
TAVDUV_CAPI const wchar_t* duv_lngtext(const wchar_t* text, const wchar_t* fallback);
