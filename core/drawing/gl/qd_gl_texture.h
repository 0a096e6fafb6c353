// The texture table of the rendered picture: textures made from PNG or 24-bit BMP bytes, their
// checks, and loading one into OpenGL with its coordinate scales.
//
// Texture bytes come from product models: every header field is checked and every size computed
// in 64 bits against the byte count before a pixel is read.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// 0 when the bytes can be a texture (PNG, BMP with its file header, or a bare bitmap); -1 a side
// that is not a power of two from 4 to 1024 (or bytes too short for their headers), -2 not 24 bits
// per pixel, -3 a pixel block of another size than width x height x 3, -4 a PNG that cannot be read.
KESTRUM_CAPI int qd_check_texture_dib(const uint8_t* data, int size);
// The bitmap part of the check, from the bitmap header on.
KESTRUM_CAPI int qd_dib_check(const uint8_t* data, int64_t size);
// Makes texture id (0: one more than the largest id in the table) from the bytes with its mapping
// flags and tile size; replaces a texture of the same id. The id; -1 for bad input (the table
// unchanged), -2 after "Out of memory (5)".
KESTRUM_CAPI int qd_create_texture(qd_handle_type* h, uint32_t id, const uint8_t* data, int size, uint16_t mapping,
                                   double tileWidth, double tileHeight);
// Frees every texture and empties the table: 0.
KESTRUM_CAPI int qd_release_textures(qd_handle_type* h);
// The pixels of texture id (width x height x 4 bytes, red, green, blue, alpha, bottom row first as
// OpenGL reads them) and its size; null when there is none. Valid until the table changes.
KESTRUM_CAPI const uint8_t* qd_texture_pixels(qd_handle_type* h, uint32_t id, int* width, int* height);

// Texture coordinate scales of the texture for a face cell of lengths u and v.
KESTRUM_CAPI void qd_gl_texture_scale(const qd_texture* t, double u, double v, double* su, double* sv);
// Loads texture id into OpenGL and turns texturing on; an id not in the table turns it off. The
// texture, or null.
KESTRUM_CAPI const qd_texture* qd_gl_bind_texture(qd_handle_type* h, uint32_t id);
