// What the picture tests share: the fixtures' paths and bytes, and a memory
// picture to draw into.
#pragma once

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tav_test_support.h"

namespace qa_picture_test {

inline std::string fixture(const std::string& name)
{
    const std::wstring path = tavtest::sourcePath(L"appsupport/pictures/tests/data/" + std::wstring(name.begin(), name.end()));
    return std::string(path.begin(), path.end());
}

inline std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A memory DIB of 400 x 300 white pixels with a device context on it.
class Canvas {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    Canvas()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        clear();
    }
    ~Canvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    void clear()
    {
        GdiFlush();
        std::fill(pixels_, pixels_ + kWidth * kHeight, 0xffffffu);
    }
    // The pixel as 0xRRGGBB.
    uint32_t pixel(int x, int y) const
    {
        GdiFlush();
        return pixels_[y * kWidth + x] & 0xffffff;
    }
    // The box of the pixels that are not white: left, top, width, height.
    std::vector<int> box() const
    {
        GdiFlush();
        int left = kWidth, top = kHeight, right = -1, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((pixels_[y * kWidth + x] & 0xffffff) != 0xffffff) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return {left, top, right - left + 1, bottom - top + 1};
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* pixels_ = nullptr;
};

} // namespace qa_picture_test
