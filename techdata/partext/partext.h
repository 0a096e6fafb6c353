// The parameter text of a product: items of a key, "=" and a value, joined by
// "|" (TY=A|PM=2|L=1200). Keys compare without regard to case.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Limits of the reader and the writer.
enum {
    PARTEXT_ITEM_MAX = 299,  // characters of one item that are read
    PARTEXT_MAX_ITEMS = 500, // items a search looks at
    PARTEXT_TEXT_MAX = 999,  // characters of a text the writer builds
};

// Reads item index (from 0). Both buffers are emptied first. 1 with the key
// (upper-cased) and the value, each without trailing blanks and cut to its
// buffer; 0 when there is no such item or it is empty (an empty item ends
// the list); -1 when the item has no key or no value (buffers empty).
TAVQTD_INTERNAL int partext_item(const char* text, int index, char* key, int keysize, char* value, int valuesize);
// The value of the first item with the key: 1 found; 0 not found; -1 a
// malformed item before it; -2 the value does not fit in size - 1
// characters. The buffer is empty unless 1.
TAVQTD_INTERNAL int partext_get(const char* text, const char* key, char* value, int size);
// The value as a number: 1, or the result of partext_get when it is not 1;
// -1 also for a value that does not begin with a digit (a sign or a point
// included) or does not convert, and for a short outside -32768 to 32767.
// The output is 0 unless 1.
TAVQTD_INTERNAL int partext_get_float(const char* text, const char* key, float* out);
TAVQTD_INTERNAL int partext_get_short(const char* text, const char* key, int16_t* out);
// Sets the value of every item whose whole key is the key (any case) to the
// value, or appends key=value when there is none. text holds size bytes. 0;
// -2 when the result would be longer than PARTEXT_TEXT_MAX characters or not
// fit in size (text unchanged); -1 for an empty key, a key holding "=" or
// "|", or a value holding "|".
TAVQTD_INTERNAL int partext_set(char* text, int size, const char* key, const char* value);
// partext_set with the value printed with the given number of decimals.
TAVQTD_INTERNAL int partext_set_float(char* text, int size, const char* key, double value, int decimals);
