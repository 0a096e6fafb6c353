// Picture sizes from file headers.
#include "picture_size.h"

#include <stdint.h>
#include <string.h>

namespace zorbrowser_image {

namespace {

uint32_t little16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

uint32_t little32(const unsigned char* p)
{
    // Both halves are already uint32_t, so the shift by 16 cannot reach a sign bit; the bytes 28
    // 00 00 00 give 40.
    return little16(p) | (little16(p + 2) << 16);
}

uint32_t big16(const unsigned char* p)
{
    return (p[0] << 8) | p[1];
}

uint32_t big32(const unsigned char* p)
{
    return (big16(p) << 16) | big16(p + 2);
}

// Takes long long so that an unsigned 32-bit size is checked before it is narrowed: 0x80000000 is
// refused instead of turning negative. On false, size is left untouched.
bool store(long long width, long long height, PictureSize* size)
{
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    size->width = static_cast<int>(width);
    size->height = static_cast<int>(height);
    return true;
}

// Start-of-frame markers: every C0 to CF but the Huffman (C4), arithmetic
// coding (CC) and the JPG extension (C8) markers.
bool is_frame_marker(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool jpeg_size(const unsigned char* bytes, size_t count, PictureSize* size)
{
    // Starts past the two-byte start marker that pictureSize has matched.
    size_t at = 2;
    while (at + 4 <= count) {
        if (bytes[at] != 0xFF)
            return false;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Moves by one byte only, since the next 0xFF may be the one that leads the marker.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of picture, start of scan
            return false;
        const size_t length = big16(bytes + at + 2);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2)
            return false;
        // Height comes before width here, at offsets 5 and 7 from the 0xFF, so nine bytes must be
        // present.
        if (is_frame_marker(marker))
            return at + 9 <= count && store(big16(bytes + at + 7), big16(bytes + at + 5), size);
        // A segment at 2 with length 16 puts the next marker at 20; a length running past count
        // ends the loop.
        at += 2 + length;
    }
    return false;
}

} // namespace

bool pictureSize(const unsigned char* bytes, size_t count, PictureSize* size)
{
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (count >= 24 && memcmp(bytes, png, sizeof png) == 0 && memcmp(bytes + 12, "IHDR", 4) == 0)
        return store(big32(bytes + 16), big32(bytes + 20), size);
    if (count >= 10 && (memcmp(bytes, "GIF87a", 6) == 0 || memcmp(bytes, "GIF89a", 6) == 0))
        return store(little16(bytes + 6), little16(bytes + 8), size);
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return jpeg_size(bytes, count, size);
    if (count >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        const uint32_t header = little32(bytes + 14);
        if (header == 12)  // the old core header: 16-bit sizes
            return store(little16(bytes + 18), little16(bytes + 20), size);
        if (header >= 40) {
            // A negative height is a top-down picture of that many rows.
            const long long height = static_cast<int32_t>(little32(bytes + 22));
            // Negating in long long turns -2147483648 into 2147483648, which store refuses, as it
            // does a negative width.
            return store(static_cast<int32_t>(little32(bytes + 18)), height < 0 ? -height : height, size);
        }
    }
    return false;
}

} // namespace zorbrowser_image
