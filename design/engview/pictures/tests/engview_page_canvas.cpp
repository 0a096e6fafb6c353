// The memory picture of an engineering-view page.
#include "engview_page_canvas.h"

#include "engview/pictures/engview_values.h"

namespace engviewtest {

PageCanvas::PageCanvas()
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = ENGVIEW_PAGE_WIDTH;
    info.bmiHeader.biHeight = -ENGVIEW_PAGE_HEIGHT;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    SetBkMode(dc_, TRANSPARENT);
    clear();
}

PageCanvas::~PageCanvas()
{
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void PageCanvas::clear() const
{
    const RECT all = {0, 0, ENGVIEW_PAGE_WIDTH, ENGVIEW_PAGE_HEIGHT};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

const uint32_t* PageCanvas::pixels() const
{
    GdiFlush();
    return static_cast<const uint32_t*>(bits_);
}

tavtest::Image pageImage(const PageCanvas& canvas)
{
    tavtest::Image image;
    image.width = ENGVIEW_PAGE_WIDTH;
    image.height = ENGVIEW_PAGE_HEIGHT;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    const uint32_t* px = canvas.pixels();
    for (size_t k = 0; k < image.pixels.size(); ++k)
        image.pixels[k] = px[k] & 0x00FFFFFFu;
    return image;
}

} // namespace engviewtest
