// Checks of image bytes before they are decoded. Image bytes come from product models, which may
// be downloaded: only BMP, PNG, JPEG and GIF bytes of sane sizes are handed to the decoder. A BMP's
// headers are checked in full (header size, bit count, colour table, pixel data) against the byte
// count before anything reads them; a PNG's chunks are walked to IEND, each length within the bytes,
// each type of letters and each CRC matching, so the decoder sees no damaged chunk.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"

// Largest image accepted: pixels along either side and in all.
constexpr int64_t QD_IMAGE_MAX_SIDE = 32767;
constexpr int64_t QD_IMAGE_MAX_PIXELS = int64_t(1) << 26;

// 0 when the bytes may be decoded; -1 otherwise (unknown format, damaged or too large).
KESTRUM_CAPI int qd_image_bytes_check(const uint8_t* bytes, int64_t count);
