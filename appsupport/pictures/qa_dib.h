// Device-independent bitmaps: one packed global-memory block of header,
// colour table and pixel rows (bottom row first, rows padded to 4 bytes),
// read from BMP or GIF files, measured, drawn with aspect-ratio rules, and
// copied with their palette to the clipboard. The caller owns a DIB and
// frees it with qa_dib_release.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "tavapi_api.h"

// The DIB of a BMP file, or of a GIF file when the name holds ".GIF" (any
// case). Null on failure: a file that cannot be opened or does not begin
// with "BM" shows "Non compatible bitmap\r\n<name>", a header of another
// size, or whose colour table and pixels do not fit the file, "Non
// compatible bitmapheader\r\n<name>"; no memory gives null silently.
TAVAPI_CAPI void* qa_dib_read(const char* name);
// Frees the DIB; null does nothing.
TAVAPI_CAPI void qa_dib_release(void* dib);
// The pixel width and height (0 and 0 for null).
TAVAPI_CAPI void qa_dib_get_size(const void* dib, int16_t* width, int16_t* height);
// A new logical palette of the colour table; null for a core header, a DIB
// without colour table, or no memory. The caller deletes it.
TAVAPI_CAPI HPALETTE qa_dib_create_palette(const void* dib);
// Draws the DIB at (x, y): at its natural size when width is 0, stretched
// when both are given, with the height following the width when height is
// 0 (never enlarged beyond its pixels with the limit flag, centred in the
// box). The height used below y; 0 when nothing was drawn.
TAVAPI_CAPI int qa_dib_draw(HDC dc, const void* dib, int x, int y, int width, int height, int limit);
// Reads the file and draws it stretched into the rectangle. 0, or -1 when
// the file could not be read.
TAVAPI_CAPI int qa_dib_draw_file(HDC dc, const char* name, int x, int y, int width, int height, int spare);
// Places a copy of a DIB with an info header and at most 256 colours, and
// its palette, on the clipboard; other DIBs are left alone.
TAVAPI_CAPI void qa_dib_to_clipboard(HWND owner, const void* dib);

// The layout of a packed DIB, for the library's own parts.
struct qa_dib_layout {
    uint32_t headerSize;
    int16_t width;
    int16_t height;
    uint16_t bitCount;
    uint32_t colours;      // entries of the colour table
    uint32_t entrySize;    // 3 (core header) or 4 bytes
    uint32_t compression;  // 0 for the core header
    uint32_t pixelBytes;   // of the pixel rows (the stated size when run-length coded)
    uint32_t totalSize;    // header, masks, colour table and pixels
    uint32_t maskBytes;    // the three colour masks after a 40-byte header of BI_BITFIELDS, else 0
    uint32_t pixelOffset;  // of the pixel rows: header, masks and colour table
};
// The decoding of a BMP file's bytes: the DIB or null, and in message what
// the reader shows with the file name (null when all went well).
TAVAPI_INTERNAL void* qa_bmp_decode(const uint8_t* data, size_t size, const char** message);
// Works the layout out from the header; false when the header is of no
// known size, the width is negative, the bit count is not 1, 4, 8, 16, 24
// or 32, or the header says what the system would read otherwise than the
// layout: an info header's width or height beyond 16 bits, a core header's
// height beyond 15 bits, colour masks of another bit count than 16 or 32.
TAVAPI_INTERNAL bool qa_dib_layout_of(const void* dib, qa_dib_layout* layout);
