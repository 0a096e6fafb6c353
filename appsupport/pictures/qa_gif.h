// GIF pictures as packed 8-bit DIBs: the first image of a file with a
// global colour table and no extension blocks in front of the image.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tavapi_api.h"

// The DIB of the file's first image (freed with qa_dib_release), or null.
// A file that cannot be opened gives null silently; one that is not a GIF
// of that simple form shows why (no owner). A decoding that stops early
// still gives the DIB, its unreached rows cleared.
TAVAPI_CAPI void* qa_gif_read_dib(const char* name);

// The decoding of a GIF file's bytes, for the library's own parts and tests:
// the DIB or null, and in message what the reader shows (null when all went
// well).
TAVAPI_INTERNAL void* qa_gif_decode(const uint8_t* data, size_t size, const char** message);
