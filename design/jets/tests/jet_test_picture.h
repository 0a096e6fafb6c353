// A drawing of the jet tests painted into a picture.
#pragma once

#include "window_image.h"

struct qd_handle_type;

namespace jettest {

// The drawing painted on white into a picture of that size, and how many of
// its pixels are not white (an empty picture when no bitmap can be made or
// the drawing does not paint).
tavtest::Image drawnPicture(qd_handle_type* qd, int width, int height, long* drawn);

} // namespace jettest
