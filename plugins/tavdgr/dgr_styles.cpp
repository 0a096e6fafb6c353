/*
 * Defines the diagram's named fonts and pens in two tables and registers them, scaled and coloured
 * for the current call. dgr_styles reads the throw table and bare font settings from dgr_state, so
 * these must be set before it runs. The remaining functions make fonts for a single text: one
 * fitted to a width, one turned along a line.
 */
#include "dgr_styles.h"

#include <cmath>
#include <cstring>

#include "dgr_state.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "plg_title.h"

namespace dgr_styles_detail {

struct FontStyle {
    const char* name;
    int height;
    const char* style;
    int16_t angle;
    uint8_t bkmode;
    int colour; // 0 black, 1 highlight, 2 blue
};

struct PenStyle {
    const char* name;
    int width;
    int colour; // 0 black, 1 highlight, 2 blue, 3 dark blue, 4 navy
};

const FontStyle kFonts[] = {
    {"DPDG_XN", 25, "", 0, 0, 0},   {"DPDG_YN", 25, "", 0, 0, 0},    {"DPDG_X", 22, "", 0, 0, 0},
    {"DPDG_Y", 22, "", 0, 0, 0},    {"DPDG_A", 22, "", 0, 0, 0},     {"DPDG_B", 22, "", 0, 1, 1},
    {"DPDG_TBT", 25, "", 0, 0, 0},  {"DPDG_TIX", 15, "", 0, 0, 0},   {"DPDG_VER", 20, "", 0, 0, 0},
    {"THRHORIZ", 20, "", 0, 0, 0},  {"THRVERT", 20, "", 90, 0, 0},   {"THRDP", 25, "", 0, 0, 1},
    {"THRVNMB", 22, "", 0, 0, 2},   {"THRHEADER", 40, "B", 0, 0, 0},
};

// A width of 0 stays 0 under any scale; GDI draws such a pen one pixel wide.
const PenStyle kPens[] = {
    {"DPDG_TB1", 2, 0}, {"DPDG_P2", 2, 0}, {"DPDG_A2", 2, 0}, {"DPDG_TB2", 4, 0}, {"DPDG_P1", 4, 0},
    {"DPDG_A", 4, 0},   {"DPDG_P3", 4, 3}, {"DPDG_B", 4, 1},  {"DPDG_C", 4, 2},   {"DPDG_B2", 0, 1},
    {"DPDG_OP", 4, 4},  {"THRDP", 4, 1},   {"THRCURVE", 2, 2},
};

COLORREF colourOf(int which, COLORREF highlight)
{
    switch (which) {
    case 1:
        return highlight;
    case 2:
        return RGB(0, 0, 255);
    case 3:
        return RGB(0, 0, 192);
    case 4:
        return RGB(0, 0, 128);
    default:
        return RGB(0, 0, 0);
    }
}

} // namespace dgr_styles_detail

float dgr_style_scale(void)
{
    return dgr_state.throwgiven ? 0.75f : 1.0f;
}

void dgr_styles(void)
{
    const float s = dgr_style_scale();
    // Only the fonts take the bare diagram's scale; pens follow the style scale alone. Sizes are
    // cut to whole numbers below: 25 * 0.75 = 18.75 becomes 18.
    const float fonts = s * (dgr_state.barefonts > 0.0f ? dgr_state.barefonts : 1.0f);
    const COLORREF h = dgr_state.throwgiven ? RGB(36, 153, 231) : RGB(255, 0, 0);
    for (const auto& f : dgr_styles_detail::kFonts) {
        const COLORREF c = dgr_styles_detail::colourOf(f.colour, h);
        qafont_check(f.name, "Arial", f.style, static_cast<int16_t>(f.height * fonts), f.angle, f.bkmode,
                     GetRValue(c), GetGValue(c), GetBValue(c));
    }
    for (const auto& p : dgr_styles_detail::kPens) {
        const COLORREF c = dgr_styles_detail::colourOf(p.colour, h);
        qapen_check(p.name, PS_SOLID, static_cast<int16_t>(p.width * s), GetRValue(c), GetGValue(c), GetBValue(c));
    }
}

int16_t dgr_fit_height(const char* text, int width)
{
    return plg_fit_height(text, width, 50);
}

HFONT dgr_fit_font(const char* text, int width)
{
    return qafont_create_pixelfont(dgr_fit_height(text, width), 0, "Arial", "ANSI");
}

// The horizontal extent is stretched by width over height before the angle is taken. In a 200 by
// 100 rectangle a line of 10 across and 10 down counts as 20 across, so the angle is 26.57 degrees
// and the result -266. An empty rectangle counts as square.
int dgr_rotated_escapement(const RECT* reference, const int line[4])
{
    const double w = reference->right - reference->left, v = reference->bottom - reference->top;
    const double o = w != 0 && v != 0 ? v / w : 1.0;
    const double dy = line[3] - line[1], dx = line[2] / o - line[0] / o;
    double angle = 0;
    // A vertical line has no quotient and gets 90 degrees by its direction; a line without length
    // keeps 0.
    if (dx != 0)
        angle = std::atan(dy / dx);
    else if (dy != 0)
        angle = dy > 0 ? std::acos(0.0) : -std::acos(0.0);
    // The factor turns radians into tenths of a degree. It is negative because y grows downwards
    // here while GDI counts escapement counterclockwise.
    return static_cast<int>(std::floor(angle * -572.9582790879778 + 0.5));
}

void dgr_rotated_label(HDC dc, const RECT* reference, const int line[4], const char* text, POINT at, int height,
                       UINT align)
{
    const int escapement = dgr_rotated_escapement(reference, line);
    HFONT font = CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextAlign(dc, align);
    TextOutA(dc, at.x, at.y, text, static_cast<int>(std::strlen(text)));
    // The font must be out of the device context before it is deleted. The text alignment set
    // above stays in force for later drawing.
    SelectObject(dc, old);
    DeleteObject(font);
}
