// The order list's position heading.
#pragma once

#include <windows.h>

#include <stdint.h>

// "P%hd: name" of the current position (numbered from 1) into out (size
// wide characters): 0; -1 with nothing written for a negative row index, an
// index past the line after the last row, or with the flag set.
int psel_pos_heading(HWND parent, int32_t rowIndex, int flag, wchar_t* out, int size);
