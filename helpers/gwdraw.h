// Fonts and circles for modules that draw with GDI.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// A font whose characters are height units high (given to GDI as a negative
// height), of the weight (FW_ values), italic and underlined when those are
// not 0, in the default character set, with the face name cut to 31
// characters. Null when GDI refuses; the caller deletes it.
HFONT gwfont_create(int32_t height, int32_t weight, int32_t italic, int32_t underline, const char* face);
// Draws the circle of that radius around the point with the selected pen
// and brush.
void gwdraw_circle(HDC dc, int32_t x, int32_t y, int32_t radius);

#ifdef __cplusplus
}
#endif
