// Named fonts: a process-wide cache of fonts that modules define once by name
// and select wherever they draw; the system font of the user's language and
// fonts made for the caller.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

enum {
    QAFONT_NAME_SIZE = 9,  // 8 characters and the terminating zero
    QAFONT_FACE_SIZE = 80, // 79 characters
    QAFONT_STYLE_SIZE = 4, // 3 style letters
};

#pragma pack(push, 1)
// What qafont_get_info reports of a named font.
struct qafont_infotype {
    char name[QAFONT_NAME_SIZE];
    char face[QAFONT_FACE_SIZE];
    char style[QAFONT_STYLE_SIZE];
    int16_t height;
    int16_t angle;
    uint8_t bkmode;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
#pragma pack(pop)
static_assert(sizeof(qafont_infotype) == 101, "font information record is byte-packed");

// Defines or updates a named font: name cut to 8 characters, face to 79,
// style letters ("B", "I", "U") to 3; angle in degrees counter-clockwise;
// background mode 0 transparent, else opaque. 0 when the name exists with the
// same height and colour (nothing else is compared); 1 when a font was made;
// -1 when none could be made (the entry stays, without a font), the cache
// could not grow (the cache keeps what it held) or the name is null.
TAVAPI_CAPI int qafont_check(const char* name, const char* face, const char* style, int16_t height, int16_t angle,
                             uint8_t bkmode, uint8_t red, uint8_t green, uint8_t blue);
// Selects the named font with its text colour and background mode; returns
// its height. 0, and the device context unchanged, for an unknown name or a
// font without handle.
TAVAPI_CAPI int16_t qafont_select(HDC dc, const char* name);
// Height of the named font; 0 when unknown.
TAVAPI_CAPI int16_t qafont_Hmm10(const char* name);
// Fills the record from the named font; 0. An unknown (or null) name gives
// face "Arial", height 40 and the rest zero but the name; -1.
TAVAPI_CAPI int qafont_get_info(const char* name, qafont_infotype* info);

// Deletes the old system font and empties the font cache; sets the system
// character set (and its code page) from the name and, unless that is 0,
// makes the system font. Returns qafont_get_systemfont().
TAVAPI_CAPI HFONT qafont_create_systemfont(int16_t pixelHeight, int16_t weight, const char* face,
                                           const char* charsetName);
// The system font, or the platform's default GUI font when there is none.
TAVAPI_CAPI HFONT qafont_get_systemfont(void);
// Deletes the system font, sets the system character set to 0 and empties
// the font cache.
TAVAPI_CAPI void qafont_release_systemfont(void);

// New fonts that the caller owns and deletes.
// Character height and weight in the character set of the name.
TAVAPI_CAPI HFONT qafont_create_pixelfont(int16_t pixelHeight, int16_t weight, const char* face,
                                          const char* charsetName);
// Like the default GUI font, with that cell height and weight.
TAVAPI_CAPI HFONT qafont_create_gui_font(int16_t height, int16_t weight);
// Character height and weight in the character set of the character-set
// database; face cut to 31 characters.
TAVAPI_CAPI HFONT qafont_create_zudTablefont(int16_t height, int16_t weight, const char* face);

// Deletes every named font and empties the cache (the library's detach).
TAVAPI_INTERNAL void qafont_release_all(void);
// Number of named fonts in the cache.
TAVAPI_INTERNAL int32_t qafont_count(void);
