// A white memory picture for painting tests: its device context, client
// rectangle and the pixels drawn.
#pragma once

#include <windows.h>

#include "window_image.h"

namespace loctest {

class MemoryPicture {
public:
    MemoryPicture(int width, int height);
    ~MemoryPicture();
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;

    // Null when the bitmap could not be made.
    HDC dc() const { return bitmap_ != nullptr ? dc_ : nullptr; }
    RECT client() const { return {0, 0, width_, height_}; }
    tavtest::Image image() const;
    long nonWhite() const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

} // namespace loctest
