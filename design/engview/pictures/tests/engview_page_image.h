// An engineering-view page as a picture, to hold against a golden file
// (test support; the benchmark draws on the canvas alone).
#pragma once

#include "engview_page_canvas.h"
#include "window_image.h"

namespace engviewtest {

tavtest::Image pageImage(const PageCanvas& canvas);

} // namespace engviewtest
