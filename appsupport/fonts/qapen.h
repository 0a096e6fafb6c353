// Named pens: a process-wide cache of pens that modules define once by name
// and select wherever they draw.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum { QAPEN_NAME_SIZE = 9 }; // 8 characters and the terminating zero

#pragma pack(push, 1)
// What qapen_get_info reports of a named pen.
struct qapen_infotype {
    char name[QAPEN_NAME_SIZE];
    int16_t style;
    int16_t width;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
#pragma pack(pop)
static_assert(sizeof(qapen_infotype) == 16, "pen information record is byte-packed");

// Defines or updates a named pen (name cut to 8 characters; style as the
// platform's PS_ values). 0 when made or when the name exists with the same
// width and colour (the style is not compared); -1 when the pen cannot be made
// (a new entry is removed again, an old one stays without a pen) or the name
// is null; -2 when the cache cannot grow (it keeps what it held).
TAVAPI_CAPI int qapen_check(const char* name, int16_t style, int16_t width, uint8_t red, uint8_t green, uint8_t blue);
// Selects the named pen and returns its width; an unknown name or a pen
// without handle selects the black stock pen and returns 0.
TAVAPI_CAPI int16_t qapen_select(HDC dc, const char* name);
// Width of the named pen; 0 when unknown or without handle.
TAVAPI_CAPI int16_t qapen_Wmm10(const char* name);
// Zero-fills the record and copies the name in; for a known pen fills style,
// width and colour and returns 0, else -1.
TAVAPI_CAPI int qapen_get_info(const char* name, qapen_infotype* info);

// Deletes every named pen and empties the cache (the library's detach).
TAVAPI_INTERNAL void qapen_release_all(void);
// Number of named pens in the cache.
TAVAPI_INTERNAL int32_t qapen_count(void);
