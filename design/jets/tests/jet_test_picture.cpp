/*
 * Paints a drawing into a 32-bit memory bitmap and copies its pixels out, counting those that are
 * not white. On failure the count stays 0 and the image empty.
 */
#include "jet_test_picture.h"

#include <windows.h>

#include <cstdint>

#include "drawing/paint/qd_paint.h"

tavtest::Image jettest::drawnPicture(qd_handle_type* qd, int width, int height, long* drawn)
{
    *drawn = 0;
    tavtest::Image image;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height makes the rows run from top to bottom.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        DeleteDC(dc);
        return image;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const bool painted = qd_draw_to_hdc(qd, dc) == 0;
    // GDI may still hold batched calls; they must be finished before the bits are read directly.
    GdiFlush();
    if (!painted) {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    for (size_t k = 0; k < image.pixels.size(); ++k) {
        image.pixels[k] = px[k] & 0x00FFFFFFu;
        *drawn += image.pixels[k] != 0x00FFFFFFu ? 1 : 0;
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}
