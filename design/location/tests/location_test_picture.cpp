// A white memory picture for painting tests.
#include "location_test_picture.h"

namespace loctest {

// Gives painting tests a white 32-bit bitmap in a memory device context and reads the result back
// as pixels. The constructor selects and whitens the bitmap, tests draw through dc(), and image()
// copies the pixels for nonWhite() and comparisons. If the bitmap cannot be made, image() is
// empty.
MemoryPicture::MemoryPicture(int width, int height) : width_(width), height_(height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so pixels can be copied in order.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (bitmap_ == nullptr)
        return;
    old_ = SelectObject(dc_, bitmap_);
    RECT all = client();
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

MemoryPicture::~MemoryPicture()
{
    if (bitmap_ != nullptr) {
        // A bitmap must be deselected before it can be deleted.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
}

tavtest::Image MemoryPicture::image() const
{
    tavtest::Image image;
    if (bitmap_ == nullptr)
        return image;
    // GDI may batch drawing calls; flush before reading the bits directly.
    GdiFlush();
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<size_t>(width_) * height_);
    const uint32_t* px = static_cast<const uint32_t*>(bits_);
    for (size_t k = 0; k < image.pixels.size(); ++k)
        image.pixels[k] = px[k] & 0x00FFFFFFu;
    return image;
}

long MemoryPicture::nonWhite() const
{
    long n = 0;
    for (uint32_t p : image().pixels)
        n += p != 0x00FFFFFFu ? 1 : 0;
    return n;
}

} // namespace loctest
