// Splitting a free text into rows that fit a column, counted in characters
// or in pixels of the Arial estimate.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

#pragma pack(push, 1)
// State of one text being split; the caller owns it and keeps the text
// unchanged while rows are taken.
struct qat_memoinfo {
    const void* text;   // narrow or wide text
    int32_t pos;        // next character to look at
    int32_t len;        // length of the text in characters
    int16_t fontheight; // 0 or less: the row width counts characters; else Arial pixels of this height
    int16_t rowwidth;   // in characters or pixels
};
#pragma pack(pop)
static_assert(sizeof(qat_memoinfo) == sizeof(void*) + 12, "memo state is byte-packed");

// Sets the state up for a narrow text (null counts as empty); returns the row width.
TAVAPI_CAPI int16_t qat_memoinfo_init(qat_memoinfo* info, const char* text, int16_t fontHeight, int16_t rowWidth);
// Sets the state up for a wide text.
TAVAPI_CAPI void qat_memoinfo_init_wc(qat_memoinfo* info, const wchar_t* text, int16_t fontHeight,
                                      int16_t rowWidth);
// Writes the next row into row (rowSize characters); 1 when a row (possibly
// empty) was made, 0 at the end of the text with the row empty. A row buffer
// of one character (or none) only gets the empty text, and 0; a row width of
// 0 or less takes one character a row.
TAVAPI_CAPI int qat_getnextmemorow(qat_memoinfo* info, char* row, int32_t rowSize);
TAVAPI_CAPI int qat_getnextmemorow_wc(qat_memoinfo* info, wchar_t* row, int32_t rowSize);
