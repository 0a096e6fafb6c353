// The BMP writer: 14-byte file header, 40-byte information header, pixel
// rows bottom-up with each row padded to 4 bytes.
#include "html_bitmap.h"

#include <stdint.h>
#include <stdio.h>

#include <new>
#include <vector>

namespace html_bitmap_detail {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace html_bitmap_detail

int html_save_bitmap(const char* path, HBITMAP bitmap, HDC dc, int width, int height)
{
    namespace d = html_bitmap_detail;
    if (!path)
        return -1;
    DeleteFileA(path);
    BITMAP info = {};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info))
        return -1;
    // A size reported larger than the bitmap would read past its pixels.
    if (width > info.bmWidth)
        width = info.bmWidth;
    if (height > info.bmHeight)
        height = info.bmHeight;
    if (width <= 0 || height <= 0)
        return -1;
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(pixelBytes);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // GetDIBits wants the bitmap out of any device context; the picture's
    // own memory context keeps it selected, so read through a copy of the
    // wanted part.
    HDC copyDc = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, width, height);
    int lines = 0;
    if (copyDc && copy) {
        HGDIOBJ old = SelectObject(copyDc, copy);
        BitBlt(copyDc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        SelectObject(copyDc, old);
        lines = GetDIBits(copyDc, copy, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
    }
    if (copy)
        DeleteObject(copy);
    if (copyDc)
        DeleteDC(copyDc);
    if (lines != height)
        return -1;
    std::vector<uint8_t> header;
    header.reserve(54);
    header.push_back('B');
    header.push_back('M');
    d::put32(header, pixelBytes + 54);
    d::put32(header, 0);
    d::put32(header, 54);
    d::put32(header, 40);
    d::put32(header, static_cast<uint32_t>(width));
    d::put32(header, static_cast<uint32_t>(height));
    d::put16(header, 1);
    d::put16(header, 24);
    for (int i = 0; i < 6; ++i)
        d::put32(header, 0);
    FILE* file = fopen(path, "wb");
    if (!file)
        return -1;
    const bool written = fwrite(header.data(), 1, header.size(), file) == header.size() &&
                         fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    fclose(file);
    return written ? 0 : -1;
}
