// Fonts and circles for modules that draw with GDI.
#include "gwdraw.h"

#include <string.h>

// Builds GDI fonts from a filled LOGFONTA and draws circles as ellipses in a square box, keeping
// nothing between calls.
HFONT gwfont_create(int32_t height, int32_t weight, int32_t italic, int32_t underline, const char* face)
{
    LOGFONTA font = {};
    font.lfHeight = -height;
    font.lfWeight = weight;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // The zeroed structure supplies the terminator when the name fills all 31 characters.
    if (face)
        strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

void gwdraw_circle(HDC dc, int32_t x, int32_t y, int32_t radius)
{
    // The box is twice the radius wide.
    Ellipse(dc, x - radius, y - radius, x + radius, y + radius);
}
