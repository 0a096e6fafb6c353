// Edge pictures drawn into an image for golden-picture tests: eye x to the right, eye y up, the
// picture fitted into the image with a margin of 10 pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/tests_common/gm_test_model.h"
#include "window_image.h"

inline void drawImageLine(tavtest::Image& img, double x0, double y0, double x1, double y1, uint32_t colour)
{
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int s = 0; s <= steps; ++s) {
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * s / steps));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * s / steps));
        if (x >= 0 && y >= 0 && x < img.width && y < img.height) {
            img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)] = colour;
        }
    }
}

// The polyline segments of the picture (arcs and circles must have been made polylines): hidden lines
// (pen 98) grey and drawn first, pen 99 not drawn, every other pen black.
inline tavtest::Image renderEdgePicture(const gm_model& picture, const gm_eyeinfo& eye, int w, int h)
{
    TestModel view;
    gm_model_append_model(&view.m, &picture);
    gm_edgepic_order_by_hidden(&view.m);
    gm_model_trans_to_cs(&view.m, &eye.system);
    gm_point lo{0, 0, 0}, hi{1, 1, 0};
    gm_model_get_bounding_box(&view.m, &lo, &hi);
    const double scale = std::min((w - 20) / (hi.x - lo.x), (h - 20) / (hi.y - lo.y));
    tavtest::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFF);
    for (int i = 0; i + 1 < view.m.count; ++i) {
        const NodeView n = view.at(i), m = view.at(i + 1);
        const bool segment = (n.type == GMNODE_PLINE_STARTPOINT || n.type == GMNODE_PLINE_MIDPOINT) &&
                             (m.type == GMNODE_PLINE_MIDPOINT || m.type == GMNODE_PLINE_ENDPOINT);
        if (segment && n.pen != 99) {
            drawImageLine(img, 10 + (n.x - lo.x) * scale, h - 10 - (n.y - lo.y) * scale, 10 + (m.x - lo.x) * scale,
                          h - 10 - (m.y - lo.y) * scale, n.pen == 98 ? 0xB0B0B0 : 0x000000);
        }
    }
    return img;
}
