// A memory picture for the plug-ins' tests, as a host draws a diagram:
// 1000 by 1000 white pixels, its viewport mapping the page one to one.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "window_image.h"

namespace plgtest {

// Drawing goes into a bitmap whose pixels also lie in plain memory at bits_, so image() copies
// them without asking GDI for each one.
class MemoryPicture {
public:
    MemoryPicture()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kSize;
        // A negative height stores the rows from the top down, so the first pixel at bits_ is the
        // top left one.
        info.bmiHeader.biHeight = -kSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, kSize, kSize};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The extents below take effect in this mode; MM_TEXT ignores them.
        SetMapMode(dc_, MM_ANISOTROPIC);
        SetWindowExtEx(dc_, kSize, kSize, nullptr);
        SetViewportExtEx(dc_, kSize, kSize, nullptr);
    }
    ~MemoryPicture()
    {
        // GDI does not delete a bitmap that is still selected into a device context.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;
    HDC dc() const { return dc_; }
    tavtest::Image image() const
    {
        // GDI batches its calls, so pending drawing must reach the bitmap before its memory is
        // read.
        GdiFlush();
        tavtest::Image out;
        out.width = out.height = kSize;
        const auto* p = static_cast<const uint32_t*>(bits_);
        out.pixels.assign(p, p + kSize * kSize);
        for (uint32_t& px : out.pixels)
            px &= 0xFFFFFF;
        return out;
    }

private:
    static const int kSize = 1000;
    HDC dc_ = CreateCompatibleDC(nullptr);
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

} // namespace plgtest
