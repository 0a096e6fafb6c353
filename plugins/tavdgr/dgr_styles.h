// The diagram's named fonts and pens, and the fonts made for one text: the
// title fitted into its box and a label turned along a line.
#pragma once

#include <windows.h>

#include <stdint.h>

// Creates or updates the named fonts and pens; smaller and with a blue
// highlight when a throw table came with the call; a bare diagram's fonts
// scaled by its font scale.
void dgr_styles(void);
// The scale of the styles: 0.75 with a throw table, else 1.
float dgr_style_scale(void);
// An "Arial" font, owned by the caller, of the largest height from 50 down to
// 11 at which the text fits the width; 10 when none does.
HFONT dgr_fit_font(const char* text, int width);
// The height dgr_fit_font chooses.
int16_t dgr_fit_height(const char* text, int width);
// Draws the text at the point turned along the line (e, f)-(g, h) as it
// appears on a page drawn with the aspect of the reference rectangle.
void dgr_rotated_label(HDC dc, const RECT* reference, const int line[4], const char* text, POINT at, int height,
                       UINT align);
// Escapement in tenths of a degree of a line of the reference rectangle.
int dgr_rotated_escapement(const RECT* reference, const int line[4]);
