// The pixel size a picture file states in its header, read without decoding
// the picture: the control needs it to keep a picture's proportions where a
// page gives only its width or only its height.
#pragma once

#include <stddef.h>

namespace zorbrowser_image {

// How many leading bytes of a file are enough to find its size (a JPEG's
// frame header may follow long metadata segments).
constexpr size_t kSizeHeaderBytes = 256u << 10;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a BMP, PNG, GIF or JPEG file's first bytes state; false when the
// bytes are none of these, are cut off before the size, or state a width or
// height of zero.
bool pictureSize(const unsigned char* bytes, size_t count, PictureSize* size);

} // namespace zorbrowser_image
