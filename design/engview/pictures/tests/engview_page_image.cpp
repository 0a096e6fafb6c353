/*
 * Copies the canvas's pixels into an image of the page's size, clearing each pixel's top byte, so
 * that only the three colour bytes are compared.
 */
#include "engview_page_image.h"

#include "engview/pictures/engview_values.h"

namespace engviewtest {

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
