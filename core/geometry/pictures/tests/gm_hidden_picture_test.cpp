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
#include "geometry/polygon/gm_model_box.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_picture.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace {

// Draws a small scene of boxes, a circle and a line, removes its hidden lines for an oblique eye,
// and compares the rendered picture with a stored one. Edges go into one model and faces into
// another: the first is what gets drawn, the second is what can cover it. The result is turned
// into polylines, then split by pen into visible and hidden lines and written as a DXF with a file
// giving the expected number of lines.
void box(gm_model* edges, gm_model* shadow, const gm_eyeinfo& eye, gm_point o, gm_point size)
{
    gm_point c[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of the corner number choose the side: 1 for x, 2 for y, 4 for z. Corner 5 is
        // therefore at far x, near y and far z.
        c[i] = {o.x + (i & 1 ? size.x : 0), o.y + (i & 2 ? size.y : 0), o.z + (i & 4 ? size.z : 0)};
    }
    // The two ends of an edge differ in one bit: four pairs along x, four along y, four along z.
    const int ends[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : ends) {
        gm_line(edges, 1, &c[e[0]], &c[e[1]]);
    }
    // The corners go round each face so that its normal points out of the box; 0, 2, 3, 1 runs
    // clockwise seen from above, which turns the bottom downwards.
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
    // The circle and the line have no faces: they can be hidden but hide nothing themselves.
    gm_circle(&edges.m, 3, &centre, &up, 22);
    gm_line(&edges.m, 2, &a, &b);
    gm_hide_context* ctx = gm_edgepic_hide_init(&edges.m, &eye, nullptr);
    ASSERT_NE(nullptr, ctx);
    // The faces must be prepared for this eye before they are compared with the picture.
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    ASSERT_EQ(GM_HIDE_CHANGED, gm_edgepic_hide_cmp(ctx, &shadow.m));
    ASSERT_EQ(GM_HIDE_CHANGED, gm_edgepic_hide_get_result(ctx, out));
    // The circle has to become line segments here, because segmentsOf counts polyline nodes alone.
    gm_edgepic_to_polypic(out, 5);
}

int segmentsOf(const gm_model& m)
{
    // A middle or end node closes one segment and a start node closes none, so start, middle, end
    // counts as 2.
    int n = 0;
    for (int i = 0; i < m.count; ++i) {
        n += m.nodes[i].type == GMNODE_PLINE_MIDPOINT || m.nodes[i].type == GMNODE_PLINE_ENDPOINT ? 1 : 0;
    }
    return n;
}

// The picture's lines of the given pens only.
void keepPens(gm_model* m, std::initializer_list<uint16_t> removed)
{
    // The list names the pens that are taken out; lines in other pens stay.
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
    const tavtest::Image img = renderEdgePicture(picture.m, eye, 480, 360);
    const std::string diff = tavtest::compareWithGolden(img, L"core/geometry/pictures/tests/data/hidden_boxes.png", 8, 0.002);
    EXPECT_TRUE(diff.empty()) << diff;

    TestModel visible, hidden;
    // Removal works in place, so each layer starts from its own copy of the picture.
    gm_model_append_model(&visible.m, &picture.m);
    gm_model_append_model(&hidden.m, &picture.m);
    keepPens(&visible.m, {98, 99});
    // 1, 2 and 3 are the pens that hiddenScene draws with. A new pen in the scene has to be added
    // here, or its visible lines end up on the hidden layer too.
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
    // The result is not checked because the directory may already exist; if it is really missing,
    // writing the file below fails.
    CreateDirectoryW(out.c_str(), nullptr);
    ASSERT_EQ(0, dxf.writeToFile((out + L"\\hidden_boxes.dxf").c_str()));
    // One LINE is expected per polyline segment. Pen 99 was removed from both models and is not
    // counted.
    const std::string expect = "LINE " + std::to_string(segmentsOf(visible.m) + segmentsOf(hidden.m)) + "\n";
    ASSERT_TRUE(tavtest::writeFileBytes(out + L"\\hidden_boxes.expect", expect));
}
