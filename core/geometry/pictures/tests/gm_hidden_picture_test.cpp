// A hidden-line picture of a few boxes and a circle seen from an oblique eye, drawn into a picture
// (visible lines black, hidden lines grey) and compared with its golden PNG; the drawing is also
// left in bin/dxf-out (visible and hidden lines on two layers) for the independent DXF reader.
// TAV_UPDATE_GOLDEN=1 rewrites the golden picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geometry/dxf/gm_dxf.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/pictures/tests/gm_hide_test_scene.h"
#include "geometry/tests_common/gm_test_model.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace {

void box(gm_model* edges, gm_model* shadow, const gm_eyeinfo& eye, gm_point o, gm_point size)
{
    gm_point c[8];
    for (int i = 0; i < 8; ++i) {
        c[i] = {o.x + (i & 1 ? size.x : 0), o.y + (i & 2 ? size.y : 0), o.z + (i & 4 ? size.z : 0)};
    }
    const int ends[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : ends) {
        gm_line(edges, 1, &c[e[0]], &c[e[1]]);
    }
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        gm_hideface_quad(shadow, &c[q[0]], &c[q[1]], &c[q[2]], &c[q[3]], &eye);
    }
}

// The hidden picture of the scene, arcs as polylines, in world coordinates.
void hiddenScene(const gm_eyeinfo& eye, gm_model* out)
{
    TestModel edges, shadow;
    box(&edges.m, &shadow.m, eye, {0, 0, 0}, {40, 30, 20});
    box(&edges.m, &shadow.m, eye, {60, 0, 0}, {30, 30, 50});
    box(&edges.m, &shadow.m, eye, {0, 50, 0}, {50, 20, 30});
    box(&edges.m, &shadow.m, eye, {25, 20, 30}, {20, 20, 20});
    const gm_point centre{-30, 0, 0}, up{0, 0, 1}, a{-20, 85, 0}, b{110, 85, 0};
    gm_circle(&edges.m, 3, &centre, &up, 22);
    gm_line(&edges.m, 2, &a, &b);
    gm_hide_context* ctx = gm_edgepic_hide_init(&edges.m, &eye, nullptr);
    ASSERT_NE(nullptr, ctx);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    ASSERT_EQ(GM_HIDE_CHANGED, gm_edgepic_hide_cmp(ctx, &shadow.m));
    ASSERT_EQ(GM_HIDE_CHANGED, gm_edgepic_hide_get_result(ctx, out));
    gm_edgepic_to_polypic(out, 5);
}

void drawLine(tavtest::Image& img, double x0, double y0, double x1, double y1, uint32_t colour)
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

// The picture as seen: eye x to the right, eye y up, fitted into the image; hidden lines (pen 98)
// grey and drawn first, pen 99 not drawn.
tavtest::Image render(const gm_model& picture, const gm_eyeinfo& eye, int w, int h)
{
    TestModel view;
    gm_model_append_model(&view.m, &picture);
    gm_edgepic_order_by_hidden(&view.m);
    gm_model_trans_to_cs(&view.m, &eye.system);
    gm_point lo, hi;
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
            drawLine(img, 10 + (n.x - lo.x) * scale, h - 10 - (n.y - lo.y) * scale, 10 + (m.x - lo.x) * scale,
                     h - 10 - (m.y - lo.y) * scale, n.pen == 98 ? 0xB0B0B0 : 0x000000);
        }
    }
    return img;
}

int segmentsOf(const gm_model& m)
{
    int n = 0;
    for (int i = 0; i < m.count; ++i) {
        n += m.nodes[i].type == GMNODE_PLINE_MIDPOINT || m.nodes[i].type == GMNODE_PLINE_ENDPOINT ? 1 : 0;
    }
    return n;
}

// The picture's lines of the given pens only.
void keepPens(gm_model* m, std::initializer_list<uint16_t> removed)
{
    for (uint16_t pen : removed) {
        gm_edgepic_remove_lines(m, pen);
    }
}

} // namespace

TEST(GmHiddenPicture, BoxesAndACircleMatchTheGoldenPicture)
{
    gm_eyeinfo eye;
    const gm_point dir{-1, -0.7, -0.6};
    gm_eyeinfo_init(&eye, &dir, nullptr);
    TestModel picture;
    hiddenScene(eye, &picture.m);
    const tavtest::Image img = render(picture.m, eye, 480, 360);
    const std::string diff = tavtest::compareWithGolden(img, L"core/geometry/pictures/tests/data/hidden_boxes.png", 8, 0.002);
    EXPECT_TRUE(diff.empty()) << diff;

    TestModel visible, hidden;
    gm_model_append_model(&visible.m, &picture.m);
    gm_model_append_model(&hidden.m, &picture.m);
    keepPens(&visible.m, {98, 99});
    keepPens(&hidden.m, {1, 2, 3, 99});
    ASSERT_GT(segmentsOf(hidden.m), 0);
    CGmDxf dxf;
    gm_point lo, hi;
    gm_model_get_bounding_box(&picture.m, &lo, &hi);
    const double extMin[3] = {lo.x, lo.y, lo.z}, extMax[3] = {hi.x, hi.y, hi.z};
    dxf.beginDxf();
    dxf.headerSection(extMin, extMax, 1.0);
    dxf.beginTablesSection();
    dxf.beginLayerTable();
    dxf.addLayerTableRec("VISIBLE", "CONTINUOUS", 5, 1);
    dxf.addLayerTableRec("HIDDEN", "CONTINUOUS", 8, 2);
    dxf.endLayerTable();
    dxf.endTablesSection();
    dxf.beginBlocksSection(0);
    dxf.endBlockRegistration();
    dxf.endBlocksSection();
    dxf.beginEntitiesSection();
    dxf.writeGmModel(0, "VISIBLE", 0, 0, 0, 0, &visible.m);
    dxf.writeGmModel(0, "HIDDEN", 0, 0, 0, 0, &hidden.m);
    ASSERT_EQ(0, dxf.endEntitiesSection());
    const std::wstring out = tavtest::binPath() + L"\\dxf-out";
    CreateDirectoryW(out.c_str(), nullptr);
    ASSERT_EQ(0, dxf.writeToFile((out + L"\\hidden_boxes.dxf").c_str()));
    const std::string expect = "LINE " + std::to_string(segmentsOf(visible.m) + segmentsOf(hidden.m)) + "\n";
    ASSERT_TRUE(tavtest::writeFileBytes(out + L"\\hidden_boxes.expect", expect));
}
