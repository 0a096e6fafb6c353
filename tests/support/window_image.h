// Pictures of windows for tests: the client area of a window as shown,
// PNG files through GDI+, and a comparison with a golden picture that
// allows for small differences in font rendering.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavtest {

// A picture of 0x00RRGGBB pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The client area of a shown window, its child windows included.
Image captureClient(HWND wnd);
// What the screen shows of a window, its frame included.
Image captureWindow(HWND wnd);
// Writes the picture as a PNG file; false on failure.
bool savePng(const Image& image, const std::wstring& path);
// Reads a PNG file; empty when it cannot be read.
Image loadPng(const std::wstring& path);
// Number of pixels in which a colour channel differs by more than
// tolerance; -1 when the sizes differ.
long differingPixels(const Image& a, const Image& b, int tolerance);

// Compares the picture with the golden PNG at sourcePath(relative): equal
// when at most maxFraction of the pixels differ by more than tolerance.
// Returns an empty text when they match, else what differs (the picture is
// then written beside the test executables for a look). With
// TAV_UPDATE_GOLDEN=1 in the environment the golden file is written instead.
std::string compareWithGolden(const Image& image, const std::wstring& relative, int tolerance, double maxFraction);

} // namespace tavtest
