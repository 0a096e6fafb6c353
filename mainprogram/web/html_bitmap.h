// The 24-bit BMP files of drawn pictures.
#pragma once

#include <windows.h>

// Deletes an existing file of that name, then writes the bitmap (read
// through dc) as a bottom-up 24-bit BMP of width x height pixels, bounded by
// the bitmap's own size. 0; -1 with nothing written when the bitmap is null,
// the size is empty, the pixels cannot be read or the file cannot be made.
int html_save_bitmap(const char* path, HBITMAP bitmap, HDC dc, int width, int height);
