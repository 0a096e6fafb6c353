// Pictures in tests: what the screen shows of a window, PNG files, and
// comparing two pictures with a tolerance.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows from the top
};

// What the screen shows of a window, its frame included; empty on failure.
Picture captureWindow(HWND wnd);

// Writes a PNG file; false on failure.
bool savePng(const Picture& picture, const std::wstring& path);
// Reads a PNG file; an empty picture when it cannot be read.
Picture loadPng(const std::wstring& path);

// Number of pixels where a channel differs by more than tolerance; every
// pixel when the sizes differ.
int differingPixels(const Picture& a, const Picture& b, int tolerance);

// True when TAV_UPDATE_GOLDEN is set: tests then write their golden files anew.
bool updateGolden();

} // namespace tavtest
