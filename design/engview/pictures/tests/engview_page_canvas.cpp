// The memory picture of an engineering-view page.
#include "engview_page_canvas.h"

#include "engview/pictures/engview_values.h"

namespace engviewtest {

PageCanvas::PageCanvas()
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = ENGVIEW_PAGE_WIDTH;
    // A negative height makes the bitmap top-down, so the first pixel in bits_ is the page's top
    // left one.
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
    // A bitmap cannot be deleted properly while a context holds it, so the old one goes back
    // first.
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
    // GDI may batch drawing calls; the flush completes them before the memory is read directly.
    GdiFlush();
    return static_cast<const uint32_t*>(bits_);
}

} // namespace engviewtest
