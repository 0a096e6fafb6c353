// Pictures the tests leave in bin\tavdgr-bmp-out as a host saves them: a
// 24-bit BMP of a part of the drawn page, with an .expect file beside it
// that tells the host-side check its size, where it was cut from and the
// golden picture it shows.
#pragma once

#include <string>

#include "window_image.h"

namespace dgrtest {

// Writes name.bmp (the width x height pixels at left, top of the picture,
// bottom row first, rows padded to 4 bytes) and name.expect. False when a
// file cannot be written or the part lies outside the picture.
bool saveBmpForCheck(const tavtest::Image& picture, int left, int top, int width, int height, const std::wstring& name,
                     const std::wstring& golden);

} // namespace dgrtest
