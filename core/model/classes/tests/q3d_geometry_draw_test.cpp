// The geometry object's drawings without a window: dimension sizes by picture size, line and
// rendered PNGs, the first fit and the kept view, the line picture's background, 2-D bitmaps, and
// what refuses to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/byte_buffer.h"
#include "drawing/control/qd_module.h"
#include "model/classes/q3d_geometry.h"
#include "model/engine/qm_bitmap_record.h"
#include "model/engine/qm_element.h"
#include "model/classes/tests/pyrrin_test_models.h"
#include "model/tests_common/qm_test_outputs.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace q3d_geometry_draw_test_detail {

using pyrrintest::header;

// Leaves the PNG where the host check reads it again, with the size it must have.
void leave(const std::wstring& name, const CByteBuffer& png, int width, int height)
{
    const std::wstring folder = qmdtest::outputFolder(L"q3d-png-out");
    qmdtest::writeFileText(folder + L"\\" + name + L".png",
                           std::string(reinterpret_cast<const char*>(png.data()), static_cast<size_t>(png.dataLen())));
    qmdtest::writeFileText(folder + L"\\" + name + L".expect",
                           "size " + std::to_string(width) + " " + std::to_string(height) + "\n");
}

tavtest::Image decode(const CByteBuffer& png)
{
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"picture.png");
    qmdtest::writeFileText(path,
                           std::string(reinterpret_cast<const char*>(png.data()), static_cast<size_t>(png.dataLen())));
    return tavtest::loadPng(path);
}

long countColour(const tavtest::Image& img, uint32_t colour)
{
    long n = 0;
    for (uint32_t px : img.pixels)
        n += (px & 0xFFFFFF) == colour;
    return n;
}

CQ3dGeometry& withModel(CQ3dGeometry& g, const std::string& description)
{
    EXPECT_TRUE(g.setPyrrin(pyrrintest::modelStream(description)));
    return g;
}

TEST(CQ3dGeometryDraw, DimensionSizesByPictureSize)
{
    struct Case {
        const char* what;
        void (*setUp)(CQ3dGeometry&);
        int width, height;
        short text;
        float arrow;
    };
    const Case cases[] = {
        {"400 x 300 by default", [](CQ3dGeometry&) {}, 400, 300, -10, -300.0f / 35},
        {"100 x 100 by default", [](CQ3dGeometry&) {}, 100, 100, -8, -4},
        {"the smaller side counts", [](CQ3dGeometry&) {}, 2000, 700, -23, -20},
        {"own values", [](CQ3dGeometry& g) {
             g.setDimtextHeight(12, true);
             g.setDimlineArrowLength(3, false);
         }, 400, 300, -12, 3},
        {"own values too small", [](CQ3dGeometry& g) {
             g.setDimtextHeight(0, true);
             g.setDimlineArrowLength(0.005f, true);
         }, 400, 300, -10, -300.0f / 35},
        {"by the model", [](CQ3dGeometry& g) {
             withModel(g, header() + "f32 1334 17.2\nf32 1335 6.5\n");
             g.useDimtextHeightByPyrrin();
             g.useDimlineArrowLengthByPyrrin();
         }, 400, 300, 18, 6.5f},
        {"by a model whose values are 0", [](CQ3dGeometry& g) {
             withModel(g, header() + "i16 1113 0\nf32 1334 0\n");
             qm_set_dimarrow_nominal_length(g.qm().qmHandle(), 0);
             g.useDimtextHeightByPyrrin();
             g.useDimlineArrowLengthByPyrrin();
         }, 100, 100, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQ3dGeometry g;
        c.setUp(g);
        EXPECT_EQ(g.activeDimTextHeight(c.width, c.height), c.text);
        EXPECT_NEAR(g.activeDimLineArrowLength(c.width, c.height), c.arrow, 1e-4);
    }
}

// A line picture with dimensions, 400 x 300, without any window.
TEST(CQ3dGeometryDraw, LinePictureAsPng)
{
    CQ3dGeometry g;
    withModel(g, pyrrintest::boxModel() + "rec PO 3\nvec 1451 -150 -160 0\nrec PO 4\nvec 1451 150 -160 0\n" +
                     "rec DT 5\ni32 1201 3\ni32 1202 4\n");
    g.setViewMode(2, true);
    g.setViewDirection(CGmVector(0, 0, -1));
    // An opaque background: the bitmap starts transparent, and the golden picture compares colours.
    g.setWireframeBkgColor(255, 255, 255);
    CByteBuffer png;
    ASSERT_TRUE(g.drawPng(png, 400, 300));
    ASSERT_GT(png.dataLen(), 8);
    EXPECT_EQ(memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    leave(L"q3d_lines", png, 400, 300);
    const tavtest::Image img = decode(png);
    ASSERT_EQ(img.width, 400);
    ASSERT_EQ(img.height, 300);
    EXPECT_EQ(tavtest::compareWithGolden(img, L"core/model/classes/tests/data/q3d_lines.png", 24, 0.01), "");
}

TEST(CQ3dGeometryDraw, TheLinePicturesBackgroundIsFilled)
{
    CQ3dGeometry g;
    withModel(g, pyrrintest::boxModel());
    g.setViewMode(1, true);
    g.setWireframeBkgColor(0, 0, 255);
    CByteBuffer png;
    ASSERT_TRUE(g.drawPng(png, 120, 90));
    const tavtest::Image img = decode(png);
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(img.at(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.at(119, 89) & 0xFFFFFF, 0x0000FFu);
    EXPECT_GT(img.pixels.size() - countColour(img, 0x0000FF), 100u);
}

// The first drawing fits the picture and keeps the view: line pictures with dimensions (modes 2
// and 3) at 0.8 of the fit, other modes at the initial zoom factor.
TEST(CQ3dGeometryDraw, TheFirstFitAndItsZoom)
{
    const auto firstScale = [](int mode, float zoom) {
        CQ3dGeometry g;
        withModel(g, pyrrintest::boxModel());
        g.setViewMode(mode, true);
        if (zoom != 1)
            g.zoom(zoom);
        CByteBuffer png;
        EXPECT_TRUE(g.drawPng(png, 200, 150));
        double state[6] = {};
        EXPECT_TRUE(g.getViewState(state));
        EXPECT_EQ(state[2], state[3]);
        return state[2];
    };
    const double plain = firstScale(1, 1);
    EXPECT_GT(plain, 0);
    EXPECT_NEAR(firstScale(2, 1) / plain, 0.8, 1e-6);
    EXPECT_NEAR(firstScale(3, 1) / plain, 0.8, 1e-6);
    EXPECT_NEAR(firstScale(4, 1) / plain, 1.0, 1e-6);
    EXPECT_NEAR(firstScale(1, 2) / plain, 2.0, 1e-6);
    EXPECT_NEAR(firstScale(2, 2) / plain, 2.0, 1e-6);
}

TEST(CQ3dGeometryDraw, ASecondDrawingKeepsTheView)
{
    CQ3dGeometry g;
    withModel(g, pyrrintest::boxModel());
    g.setViewMode(1, true);
    CByteBuffer first, second;
    ASSERT_TRUE(g.drawPng(first, 200, 150));
    double kept[6], again[6];
    ASSERT_TRUE(g.getViewState(kept));
    // A changed angle with the kept zoom centre and scale.
    g.rotateViewAngleHorizontal(30);
    ASSERT_TRUE(g.drawPng(second, 200, 150));
    ASSERT_TRUE(g.getViewState(again));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again[i], kept[i]) << i;
    EXPECT_FALSE(first.isEqualTo(second));
    // A zoom kept for the next drawing scales the kept view; one about a pixel is read back.
    g.zoom(2);
    ASSERT_TRUE(g.getViewState(again));
    EXPECT_EQ(again[2], 2 * kept[2]);
    g.setZoomPlusPoint(100, 75, 2);
    ASSERT_TRUE(g.drawPng(second, 200, 150));
    long x = 0, y = 0;
    float f = 0;
    EXPECT_FALSE(g.hasZoomPlusPoint(x, y, f));
    ASSERT_TRUE(g.getViewState(again));
    EXPECT_NEAR(again[2], 4 * kept[2], 1e-9 * kept[2]);
}

// A red 4 x 4 PNG, and a bitmap element showing it (or only the PNG signature).
std::string redPngHex()
{
    return "89504E470D0A1A0A0000000D4948445200000004000000040802000000269309290000001049444154789C63FC"
           "CF80004C0C44710033D101073A843EB80000000049454E44AE426082";
}

std::string bitmapModel(const std::string& hex)
{
    return header() + "rec BM 1\nf32 1301 400\nf32 1302 300\ni16 1133 0\nattach hex " + hex + "\n";
}

TEST(CQ3dGeometryDraw, BitmapsOfEightBytesAreNotStored)
{
    CQ3dGeometry shown, tooShort;
    withModel(shown, bitmapModel(redPngHex()));
    withModel(tooShort, bitmapModel(redPngHex()));
    // The reader keeps no picture that short, so the element is cut behind its back: the same bytes,
    // only the signature counted.
    auto* element = reinterpret_cast<qm_bitmap_elem*>(qm_elem_find(tooShort.qm().qmHandle(), 1));
    ASSERT_NE(element, nullptr);
    element->picture_len = 8;
    CQmd2dBitmap b;
    ASSERT_TRUE(tooShort.qm().get2dBitmapAt(0, b));
    ASSERT_EQ(qmdtest::val(b.length), 8);
    for (CQ3dGeometry* g : {&shown, &tooShort}) {
        g->setViewMode(1, true);
        g->setViewDirection(CGmVector(0, 0, -1));
    }
    CByteBuffer a, c;
    ASSERT_TRUE(shown.drawPng(a, 120, 90));
    ASSERT_TRUE(tooShort.drawPng(c, 120, 90));
    EXPECT_GT(countColour(decode(a), 0xFF0000), 100);
    EXPECT_EQ(countColour(decode(c), 0xFF0000), 0);
}

// A lit scene: a red box, and a white box with a yellow and green checked texture.
std::string litTexturedModel()
{
    const std::string z = "vec 1466 0 0 1\n";
    return header() + "rec QL 0\nvec 1468 0.3 0.3 0.3\n" +
           "rec QL 1\ni16 1115 1\nvec 1451 1 -1 1\nvec 1468 0.2 0.2 0.2\nvec 1469 0.8 0.8 0.8\n"
           "vec 1470 0.5 0.5 0.5\n" +
           "rec MA 1\ni16 1103 255 0 0\nrec MA 2\ni16 1103 255 255 255\nf32 1302 200\nf32 1303 200\n"
           "attach hex 89504E470D0A1A0A0000000D4948445200000004000000040802000000269309290000002249444154789C65"
           "C9B10D00200C03308747790D2E4D5724BC3A0E74C3F2480BB9DF0C998504A5C388A71D0000000049454E44AE426082\n" +
           "rec BX 1\n" + z + "i16 1116 1\nf32 1301 300\nf32 1302 200\nf32 1303 150\n" + "rec BX 2\n" + z +
           "i16 1116 2\nvec 1451 0 300 0\nf32 1301 200\nf32 1302 200\nf32 1303 200\n";
}

// The rendered picture of the lit, textured model through OpenGL.
TEST(CQ3dGeometryDraw, RenderedPictureAsPng)
{
    CQ3dGeometry g;
    withModel(g, litTexturedModel());
    EXPECT_TRUE(g.isInRenderedMode());
    CByteBuffer png;
    ASSERT_TRUE(g.drawPng(png, 320, 240));
    leave(L"q3d_rendered", png, 320, 240);
    const tavtest::Image img = decode(png);
    ASSERT_EQ(img.width, 320);
    // The background fills the corners; the model covers a good part of the middle.
    EXPECT_EQ(img.at(0, 0) & 0xFFFFFF, 0x32B4E6u);
    EXPECT_GT(static_cast<long>(img.pixels.size()) - countColour(img, 0x32B4E6), 5000);
    // The checked texture shows on the white box: both of its colours, lit.
    long green = 0, yellow = 0;
    for (uint32_t px : img.pixels) {
        const int r = (px >> 16) & 0xFF, gr = (px >> 8) & 0xFF, b = px & 0xFF;
        green += gr > 40 && r < 20 && b < 20;
        yellow += r > 60 && gr > 60 && b < 40;
    }
    EXPECT_GT(green, 300);
    EXPECT_GT(yellow, 300);
    EXPECT_EQ(tavtest::compareWithGolden(img, L"core/model/classes/tests/data/q3d_rendered.png", 24, 0.02), "");
}

TEST(CQ3dGeometryDraw, IntoACallersGraphics)
{
    ASSERT_EQ(qd_gdiplus_start(), 0);
    CQ3dGeometry g;
    withModel(g, pyrrintest::boxModel());
    g.setViewMode(1, true);
    g.setWireframeBkgColor(0, 128, 0);
    Gdiplus::Bitmap bitmap(60, 40, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&bitmap);
        EXPECT_TRUE(g.drawPicture(graphics, 60, 40));
        EXPECT_FALSE(g.drawPicture(graphics, 9, 40));
    }
    Gdiplus::Color c;
    bitmap.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFF008000u);
}

TEST(CQ3dGeometryDraw, WhatRefusesToDraw)
{
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"kept.png");
    qmdtest::writeFileText(path, "old picture");
    CQ3dGeometry g;
    withModel(g, pyrrintest::boxModel());
    CByteBuffer png;
    png.set("x", 1);
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{5, 100}, Case{100, 9}, Case{20001, 100}, Case{100, 20001}}) {
        EXPECT_FALSE(g.drawPng(png, c.width, c.height)) << c.width << " x " << c.height;
        EXPECT_EQ(png.dataLen(), 0);
        EXPECT_FALSE(g.drawPng(path.c_str(), c.width, c.height));
    }
    EXPECT_EQ(qmdtest::fileText(path), "old picture");
    EXPECT_FALSE(g.drawPng(static_cast<const wchar_t*>(nullptr), 100, 100));
    EXPECT_FALSE(g.drawPng(L"", 100, 100));
    EXPECT_FALSE(g.drawPicture(static_cast<Gdiplus::GpGraphics*>(nullptr), 100, 100));
    CQ3dGeometry empty;
    EXPECT_FALSE(empty.drawPng(png, 100, 100));
    EXPECT_FALSE(empty.drawPng(path.c_str(), 100, 100));
    EXPECT_EQ(qmdtest::fileText(path), "old picture");
    // A drawing that succeeds replaces the file.
    g.setViewMode(1, true);
    EXPECT_TRUE(g.drawPng(path.c_str(), 100, 100));
    EXPECT_EQ(qmdtest::fileText(path).substr(1, 3), "PNG");
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 1);
}

} // namespace q3d_geometry_draw_test_detail
