// Image bytes for the texture tests.
#include "drawing/gl/tests/qd_gl_test_images.h"

#include "drawing/control/qd_module.h"
#include "drawing/gdiplus/qd_gdip_image.h"

#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace qdgltest {

namespace {

// Overwrites four bytes already in the buffer and never grows it, so at + 4 must not exceed its
// size. The copy uses the machine's byte order, which on Windows is the little-endian order BMP
// needs, and memcpy allows unaligned offsets such as 2.
void put32(Bytes& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

void put16(Bytes& b, size_t at, uint16_t v)
{
    std::memcpy(b.data() + at, &v, 2);
}

// File header (when asked) and a 40-byte info header; the pixel block follows.
Bytes headers(int width, int height, int bits, long long pixelBytes, bool fileHeader)
{
    const size_t start = fileHeader ? 14 : 0;
    Bytes b(start + 40, 0);
    if (fileHeader) {
        b[0] = 'B';
        b[1] = 'M';
        // Total file size, though only the headers are built here: a 4 x 4 picture with 48 pixel
        // bytes gives 14 + 40 + 48 = 102. The caller must append exactly pixelBytes bytes for it
        // to hold.
        put32(b, 2, static_cast<uint32_t>(start + 40 + pixelBytes));
        put32(b, 10, static_cast<uint32_t>(start + 40));
    }
    put32(b, start, 40);
    put32(b, start + 4, static_cast<uint32_t>(width));
    // The cast keeps the bits of a negative height, which marks a top-down bitmap.
    put32(b, start + 8, static_cast<uint32_t>(height));
    put16(b, start + 12, 1);
    put16(b, start + 14, static_cast<uint16_t>(bits));
    return b;
}

} // namespace

Picture quadrants(int width, int height)
{
    Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row 0 is the top. At 64 x 32 the right half starts at x = 32 and the bottom half at
            // y = 16.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            p.pixels[static_cast<size_t>(y) * width + x] =
                bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
        }
    return p;
}

Bytes bmp(int width, int height, int bits, int extra, bool fileHeader)
{
    // Widened before negating, so even the smallest int has a valid positive side.
    const long long side = height < 0 ? -static_cast<long long>(height) : height;
    const long long table = bits <= 8 ? (4LL << bits) : 0;
    // Three bytes per pixel are counted whatever bits says, after a colour table of four bytes per
    // entry (1024 bytes at 8 bits). A non-zero extra makes the block the wrong size on purpose: 4
    // x 4 at 24 bits with extra 1 gives 49 bytes instead of 48.
    const long long pixelBytes = table + static_cast<long long>(width) * side * 3 + extra;
    Bytes b = headers(width, height, bits, pixelBytes, fileHeader);
    for (long long i = 0; i < pixelBytes; ++i)
        b.push_back(static_cast<uint8_t>(i * 3));
    return b;
}

Bytes bmpCore(int width, int height)
{
    // The old 12-byte core header holds width and height in 16 bits each, and no file header
    // precedes it.
    Bytes b(12, 0);
    put32(b, 0, 12);
    put16(b, 4, static_cast<uint16_t>(width));
    put16(b, 6, static_cast<uint16_t>(height));
    put16(b, 8, 1);
    put16(b, 10, 24);
    for (int i = 0; i < width * height * 3; ++i)
        b.push_back(static_cast<uint8_t>(i));
    return b;
}

Bytes bmpOf(const Picture& picture)
{
    Bytes b = headers(picture.width, picture.height, 24, picture.width * picture.height * 3LL, true);
    // BMP stores the bottom row first and each pixel as blue, green, red. No row padding is
    // written, so the width must be a multiple of 4 to keep rows on four-byte boundaries.
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.at(x, y);
            b.push_back(static_cast<uint8_t>(c));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c >> 16));
        }
    return b;
}

Bytes png(const Picture& picture)
{
    Bytes out;
    // GDI+ must be running before any of its calls; a failure here or below returns empty bytes.
    if (qd_gdiplus_start() != 0)
        return out;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(picture.width, picture.height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok)
        return out;
    // Picture colours carry no alpha, so it is set to opaque here.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            GdipBitmapSetPixel(bitmap, x, y, 0xFF000000 | picture.at(x, y));
    CByteBuffer buffer;
    if (qd_gdip_image_to_buffer(bitmap, L"image/png", &buffer) == 0)
        out.assign(buffer.data(), buffer.data() + buffer.dataLen());
    GdipDisposeImage(bitmap);
    return out;
}

Bytes pngGarbage()
{
    // A correct PNG signature followed by bytes that form no valid chunk, so the data is
    // recognised as PNG but cannot be decoded.
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 40; ++i)
        b.push_back(static_cast<uint8_t>(i * 37));
    return b;
}

} // namespace qdgltest
