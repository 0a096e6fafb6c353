// Image bytes for the texture tests: BMP files and bare bitmaps of chosen headers, PNG files of a
// picture, and an asymmetric picture whose four quadrants have four colours.
#pragma once

#include <cstdint>
#include <vector>

namespace qdgltest {

using Bytes = std::vector<uint8_t>;

// Pixels 0xRRGGBB, row 0 at the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Top left red, top right green, bottom left blue, bottom right yellow.
Picture quadrants(int width, int height);
constexpr uint32_t kTopLeft = 0xFF0000, kTopRight = 0x00FF00, kBottomLeft = 0x0000FF, kBottomRight = 0xFFFF00;

// A bitmap with a 40-byte header of that size and bit count, its pixel block grown by extra bytes
// (negative: shorter); with or without the 14-byte file header. Pixels are a grey ramp.
Bytes bmp(int width, int height, int bits, int extra, bool fileHeader);
// A bare 24-bit bitmap with the 12-byte core header.
Bytes bmpCore(int width, int height);
// The picture as a 24-bit BMP file (rows bottom first, as BMP files store them).
Bytes bmpOf(const Picture& picture);
// The picture as a PNG file, encoded by GDI+.
Bytes png(const Picture& picture);
// A PNG signature followed by bytes no decoder reads.
Bytes pngGarbage();

} // namespace qdgltest
