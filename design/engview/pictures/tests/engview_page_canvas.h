// A white 1500 x 1700 picture in a memory device context, as the host
// draws engineering-view pages into: for the page tests and the benchmark.
#pragma once

#include <windows.h>

#include <cstdint>

namespace engviewtest {

class PageCanvas {
public:
    PageCanvas();
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;
    HDC dc() const { return dc_; }
    // Fills the picture white again.
    void clear() const;
    // The 0x00RRGGBB pixels, top row first, once drawing is flushed.
    const uint32_t* pixels() const;

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

} // namespace engviewtest
