// The unit module grid of methods 501 and 502: the unit's width and height
// divided into modules and drawn to scale into the call block's picture.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"
#include "tools/module_division.h"

// Divides the design record's unit ("W" and "H" of its parameters) within
// the limits of its technical data and draws the grid into the block's first
// device context; 0 always (a failed division draws nothing).
int16_t module_grid_draw(ombr_methoddatatype* block);
// The module limits of the product (attribute 3645 of its record set of
// class "MUZ", else "NEK") and its attribute-1504 text (at most 9
// characters, 10 bytes); the defaults and an empty text when neither adjusts.
void module_grid_limits(int16_t handle, const char* code, const char* params, module_limitstype* limits,
                        char* text);
// Draws the division with the product code and the text as header in the
// box at (50, 50) of 1350 x 1350.
void module_grid_paint(HDC dc, const char* code, const char* text, const int16_t* widths, int32_t nwidths,
                       const int16_t* heights, int32_t nheights);
