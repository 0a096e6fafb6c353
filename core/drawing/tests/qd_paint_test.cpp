// Painting: text placement rules, clipping, GDI+ pens, the primitives of pictures drawn through GDI
// and GDI+ (compared with golden pictures), erasing, bitmaps in window-less views and the overlay.
#include "qd_test_support.h"

#include "drawing/control/qd_objlist.h"
#include "drawing/control/qd_pens.h"
#include "drawing/paint/qd_clip.h"
#include "drawing/paint/qd_draw_prims.h"
#include "drawing/paint/qd_picture.h"
#include "drawing/paint/qd_text_out.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A window-less view of w x h pixels showing view coordinates 0..w, 0..h at scale 1.
qdtest::Instance plainView(int w, int h)
{
    auto inst = qdtest::windowless(w, h);
    inst->scale[0] = inst->scale[1] = 1.0;
    inst->zoomCentre[0] = w / 2.0;
    inst->zoomCentre[1] = h / 2.0;
    inst->centrePixel[0] = w / 2;
    inst->centrePixel[1] = h / 2;
    return inst;
}

// The picture drawn in mode 0 through GDI (a memory device context) or GDI+ on white.
tavtest::Image render(qd_handle_type* h, const gm_model* picture, bool gdiplus, int mode = 0, int selected = 0,
                      const gm_model* first = nullptr)
{
    const int w = h->viewport[2], hh = h->viewport[3];
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -hh;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::fill(bits, bits + w * hh, 0xFFFFFFu);
    h->backgroundColour = RGB(255, 255, 255);
    qd_pens_rescale(h);
    h->fixedPens[QD_PEN_BACKGROUND].red = h->fixedPens[QD_PEN_BACKGROUND].green =
        h->fixedPens[QD_PEN_BACKGROUND].blue = 255;
    qd_pen_make(h, &h->fixedPens[QD_PEN_BACKGROUND]);
    qd_clip_rect_update(h);
    const auto draw = [&](qd_painter* p) {
        if (first)
            qd_paint_picture(p, h, 0, selected, first);
        qd_paint_picture(p, h, mode, selected, picture);
    };
    if (gdiplus) {
        qd_gdip_graphics g{nullptr, Ok};
        GdipCreateFromHDC(dc, &g.graphics);
        {
            QdScopedPainter painter(&g);
            draw(painter.get());
        }
        GdipDeleteGraphics(g.graphics);
    } else {
        QdScopedPainter painter(dc);
        draw(painter.get());
    }
    GdiFlush();
    tavtest::Image image;
    image.width = w;
    image.height = hh;
    image.pixels.assign(bits, bits + w * hh);
    for (uint32_t& px : image.pixels)
        px &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

long nonWhite(const tavtest::Image& image)
{
    long n = 0;
    for (uint32_t px : image.pixels)
        n += px != 0xFFFFFF;
    return n;
}

void line(gm_model* m, uint16_t pen, double x1, double y1, double x2, double y2)
{
    const gm_point a{x1, y1, 0}, b{x2, y2, 0};
    gm_line(m, pen, &a, &b);
}

void closedArea(gm_model* m, uint16_t pen, uint16_t flags, double x, double y, double s)
{
    const gm_point p[4] = {{x, y, 0}, {x + s, y, 0}, {x + s, y + s * 0.7, 0}, {x, y + s, 0}};
    gm_poly_startpoint(m, &p[0], pen);
    for (int k = 1; k < 4; ++k)
        gm_poly_midpoint(m, &p[k], pen);
    gm_poly_endpoint_flags(m, &p[0], flags);
}

void dimension(gm_model* m, uint16_t flags, double x1, double y1, double x2, double y2, const wchar_t* prefix,
               const wchar_t* suffix)
{
    const gm_point n{0, 0, 1}, a{x1, y1, 0}, b{x2, y2, 0};
    gm_model_append_node3(m, GMNODE_DIMTXT_NORMAL, flags, &n);
    gm_model_append_node3(m, GMNODE_PLINE_MIDPOINT, 0, &a);
    gm_model_append_node3(m, GMNODE_PLINE_MIDPOINT, 0, &b);
    if (prefix)
        gm_wtext_buf(m, prefix);
    if (suffix)
        gm_wtext_buf(m, suffix);
}

// The scene of the golden pictures: end-mark line types, filled areas, dimensions with prefix and
// suffix, and text lines with each alignment about a marked anchor. Without texts, every line is one
// pixel wide, as the background pen that erases them.
gm_model scene(qd_handle_type* h, bool withTexts = true)
{
    qd_create_pen_ex(h, 1, 0, -1, 0, 0, 0, 0);
    qd_create_pen_ex(h, 2, -2, -1, -12, 200, 0, 0);   // filled arrowheads at both ends
    qd_create_pen_ex(h, 3, -12, -1, -12, 0, 0, 200);  // the same, dotted
    qd_create_pen_ex(h, 4, -5, -1, -10, 0, 128, 0);   // two open arrows
    qd_create_pen_ex(h, 5, -8, -1, -9, 128, 0, 128);  // dots at both ends
    qd_create_pen_ex(h, 6, 0, -1, 0, 0, 160, 0);
    qd_create_pen_ex(h, 7, 0, withTexts ? -2 : -1, 0, 0, 0, 255);
    qd_create_fontf(h, 1001, withTexts ? -12.0f : 0.0f, 0, 0, 0);
    qd_set_dimline_arrow_length(h, -8.0);
    gm_model m;
    gm_model_init(&m);
    line(&m, 2, 20, 280, 160, 280);
    line(&m, 3, 20, 255, 160, 255);
    line(&m, 4, 20, 230, 160, 230);
    line(&m, 5, 20, 205, 160, 205);
    line(&m, 2, 180, 200, 230, 280);
    closedArea(&m, 6, 0x200, 250, 200, 60);            // filled, no outline
    closedArea(&m, 7, 0x600, 320, 200, 60);            // filled and outlined
    dimension(&m, 0x6000, 20, 150, 200, 150, L"L=", L" mm");
    dimension(&m, 0x1000, 230, 150, 380, 150, L"own text", nullptr);
    const uint16_t flags[6] = {0x00, 0x01, 0x02, 0x04 | 0x01, 0x08 | 0x02, 0x10};
    for (int k = 0; k < (withTexts ? 6 : 0); ++k) {
        const double x = 70 + (k % 3) * 130, y = 90 - (k / 3) * 50;
        const gm_point at{x, y, 0}, dir{1, 0, 0}, n{0, 0, 1};
        gm_wtextline_a(&m, &at, &dir, &n, 40, 14, L"Text", 0, 0, 0, L"Arial", 0, 0, 0, flags[k]);
        line(&m, 1, x - 4, y, x + 4, y);
        line(&m, 1, x, y - 4, x, y + 4);
    }
    return m;
}

} // namespace

TEST(QdTextOut, EscapementAngleAndAlignment)
{
    const struct {
        gm_point d;
        double escapement;
    } esc[] = {{{0, 1, 0}, 900}, {{-1, 0, 0}, 1800}, {{0, -1, 0}, -900}, {{1, 0, 0}, 0}, {{-1, -1, 0}, -1350}};
    for (const auto& c : esc)
        EXPECT_NEAR(qd_font_escapement(&c.d), c.escapement, 1e-9);
    const double off = 0.3 * 3.14159265358979 / 180;
    const gm_point nearX{std::cos(off), std::sin(off), 0}, diagonal{1, 1, 0}, down{0, -1, 0};
    EXPECT_EQ(qd_text_angle(&nearX), 0.0f);
    EXPECT_NEAR(qd_text_angle(&diagonal), 45.0f, 1e-4);
    EXPECT_EQ(qd_text_angle(&down), 270.0f);
    int middle = 0;
    EXPECT_EQ(qd_text_align_gdi(0x01, &middle), UINT(TA_CENTER | TA_BASELINE));
    EXPECT_EQ(qd_text_align_gdi(0x02 | 0x08, &middle), UINT(TA_RIGHT | TA_BOTTOM));
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(qd_text_align_gdi(0x10, &middle), UINT(TA_LEFT | TA_TOP));
    EXPECT_EQ(middle, 0);
    EXPECT_EQ(qd_text_flags_convert(0x00), 0x10);
    EXPECT_EQ(qd_text_flags_convert(0x04 | 0x08), 0x01);
    // A left-pointing text with 0x20 turns and swaps left and right; without it, it stays.
    gm_point left{-1, 0, 0};
    uint16_t flags = 0x20 | 0x02;
    ASSERT_TRUE(qd_text_turn(&left, &flags));
    EXPECT_EQ(left.x, 1.0);
    EXPECT_EQ(flags & 0x03, 0x00);
    gm_point stays{-1, 0, 0};
    flags = 0x02;
    qd_text_turn(&stays, &flags);
    EXPECT_EQ(stays.x, -1.0);
    EXPECT_EQ(flags, 0x02);
}

TEST(QdClip, SegmentsAndPixels)
{
    auto h = plainView(100, 80);
    qd_clip_rect_update(h.get());
    EXPECT_EQ(h->clipRect[2], 99.0);
    int x1, y1, x2, y2;
    POINT prev{-50, 40};
    EXPECT_TRUE(qd_clip_segment(h.get(), &prev, POINT{150, 40}, &x1, &y1, &x2, &y2, 1));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 99);
    EXPECT_EQ(prev.x, 150);
    prev = {-50, -10};
    EXPECT_FALSE(qd_clip_segment(h.get(), &prev, POINT{150, -5}, &x1, &y1, &x2, &y2, 0));
    EXPECT_EQ(qd_pixel_in_clip(h.get(), 99, 79), 1);
    EXPECT_EQ(qd_pixel_in_clip(h.get(), 100, 79), 0);
    // A segment of one pixel still shows.
    qd_pen pen{255, 0, 0, 0, -1, 0, nullptr};
    qd_pen_make(h.get(), &pen);
    gm_model m;
    gm_model_init(&m);
    h->userPens[0] = pen;
    const gm_point a{10.2, 10.2, 0}, b{10.3, 10.3, 0};
    gm_line(&m, 1, &a, &b);
    EXPECT_GE(nonWhite(render(h.get(), &m, false)), 1);
    gm_model_release(&m);
}

TEST(QdGdipPen, WidthAndDash)
{
    auto h = plainView(50, 50);
    qd_gdip_pen holder{nullptr, Ok};
    GdipCreatePen1(0xFF000000, 1.0f, UnitWorld, &holder.pen);
    const qd_pen thin{0, 0, 0, -9, 0.1f, 0, nullptr};
    qd_gdip_pen_setup(h.get(), &thin, &holder);
    REAL width = 0;
    GdipGetPenWidth(holder.pen, &width);
    EXPECT_EQ(width, 0.5f);
    INT count = 0;
    GdipGetPenDashCount(holder.pen, &count);
    EXPECT_EQ(count, 2);
    const qd_pen keep{0, 0, 0, 5, -3.0f, 0, nullptr};
    qd_gdip_pen_setup(h.get(), &keep, &holder);
    GdipGetPenDashCount(holder.pen, &count);
    EXPECT_EQ(count, 2);
    GdipGetPenWidth(holder.pen, &width);
    EXPECT_EQ(width, 3.0f);
    const qd_pen solid{0, 0, 0, 0, -1.0f, 0, nullptr};
    qd_gdip_pen_setup(h.get(), &solid, &holder);
    GpDashStyle style = DashStyleDash;
    GdipGetPenDashStyle(holder.pen, &style);
    EXPECT_EQ(style, DashStyleSolid);
    GdipDeletePen(holder.pen);
}

// The primitives against a golden picture through GDI. Through GDI+ the lines, arrowheads and fills
// are drawn; its texts do not show under Wine yet, so its picture is not frozen as golden.
TEST(QdPicturePaint, GoldenScenes)
{
    auto h = plainView(400, 300);
    gm_model m = scene(h.get());
    EXPECT_EQ(tavtest::compareWithGolden(render(h.get(), &m, false), L"core/drawing/tests/data/paint/scene_gdi.png",
                                         48, 0.01),
              "");
    const tavtest::Image plus = render(h.get(), &m, true);
    EXPECT_GT(nonWhite(plus), 3000);
    gm_model_release(&m);
}

// Erasing draws dimensions, end-mark lines and fills with the background pen and colour: nothing
// stays (through GDI; GDI+ smooths edges, which cannot be erased exactly).
TEST(QdPicturePaint, EraseLeavesNoRemains)
{
    auto h = plainView(400, 300);
    gm_model m = scene(h.get(), false);
    EXPECT_GT(nonWhite(render(h.get(), &m, false)), 1000);
    EXPECT_EQ(nonWhite(render(h.get(), &m, false, 1, 0, &m)), 0);
    gm_model_release(&m);
}

TEST(QdPicturePaint, PolylinePens)
{
    auto h = plainView(100, 100);
    qd_create_pen_ex(h.get(), 1, 0, -1, 0, 255, 0, 0);
    gm_model m;
    gm_model_init(&m);
    const gm_point p[3] = {{10, 50, 0}, {50, 50, 0}, {90, 50, 0}};
    gm_poly_startpoint(&m, &p[0], 99);
    gm_poly_midpoint(&m, &p[1], 1);
    gm_poly_endpoint(&m, &p[2]);
    const tavtest::Image image = render(h.get(), &m, false);
    EXPECT_EQ(image.at(30, 50), 0xFFFFFFu); // pen 99 leaves a gap
    EXPECT_EQ(image.at(70, 50), 0xFF0000u); // the next segment starts at its end
    gm_model_release(&m);
    gm_model all;
    gm_model_init(&all);
    gm_poly(&all, 99, p, 3);
    EXPECT_EQ(nonWhite(render(h.get(), &all, false)), 0);
    gm_model_release(&all);
}

// A window-less view draws a bitmap that reaches past its viewport, clipped to it.
TEST(QdPicturePaint, BitmapPartlyOutsideIsClipped)
{
    auto h = plainView(100, 100);
    std::vector<uint8_t> bmp(54 + 20 * 20 * 4, 0);
    const uint32_t size = static_cast<uint32_t>(bmp.size()), offset = 54, header = 40, side = 20;
    bmp[0] = 'B';
    bmp[1] = 'M';
    std::memcpy(&bmp[2], &size, 4);
    std::memcpy(&bmp[10], &offset, 4);
    std::memcpy(&bmp[14], &header, 4);
    std::memcpy(&bmp[18], &side, 4);
    std::memcpy(&bmp[22], &side, 4);
    bmp[26] = 1;
    bmp[28] = 32;
    for (size_t k = 54; k < bmp.size(); k += 4)
        bmp[k + 1] = 200; // green
    ASSERT_EQ(qd_add_bmp(h.get(), 5, 0, bmp.data(), static_cast<int>(bmp.size())), 5);
    gm_model m;
    gm_model_init(&m);
    gm_node id{};
    gm_node_init(&id, GMNODE_XREF_ID, 1, 0, 0, 0);
    const int32_t five = 5;
    std::memcpy(reinterpret_cast<char*>(&id) + offsetof(gm_node, x), &five, 4);
    gm_model_append_node(&m, &id);
    const gm_point corner{80, 30, 0}, vx{40, 0, 0}, vy{0, 40, 0};
    gm_model_append_node3(&m, GMNODE_XREF_POS, 0, &corner);
    gm_model_append_node3(&m, GMNODE_XREF_VX, 0, &vx);
    gm_model_append_node3(&m, GMNODE_XREF_VY, 0, &vy);
    const tavtest::Image image = render(h.get(), &m, false);
    EXPECT_EQ(image.at(90, 50), 0x00C800u);
    gm_model_release(&m);
}

// Circle marks of the rendered feedback set the mark bit, and the overlay draws them.
TEST(QdMarksOverlay, FeedbackMarksAreDrawnOverTheRenderedPicture)
{
    auto h = plainView(100, 100);
    h->picMode = 1;
    h->pointAsk.kind = 10;
    const gm_point q{50, 50, 0};
    qdarray_append(&h->polylinePoints, &q);
    qd_feedback_paint(h.get(), 1);
    qd_object* o = qd_object_lookup(h.get(), 3, 3, QD_FEEDBACK_BAND, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->selected, 1);
    EXPECT_NE(o->mark & QD_OBJ_MARK_OVERLAY, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 100, 100);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 100, 100, WHITENESS);
    qd_marks_overlay(h.get(), dc);
    EXPECT_EQ(GetPixel(dc, 50, 50) & 0xFFFFFF, RGB(255, 0, 0));
    o->mark = 0;
    PatBlt(dc, 0, 0, 100, 100, WHITENESS);
    qd_marks_overlay(h.get(), dc);
    EXPECT_EQ(GetPixel(dc, 50, 50) & 0xFFFFFF, RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A rubber band drawn twice in XOR leaves the window as it was; drawn once it shows.
TEST(QdFeedback, XorBandTwiceRestoresTheWindow)
{
    qdtest::HostWindow host(300, 300);
    HWND window = nullptr;
    qd_handle_type* h = qd_create_wnd(host.get(), &window, 0, 0, 200, 200, nullptr);
    ASSERT_NE(h, nullptr);
    UpdateWindow(window);
    qdtest::pumpMessages();
    h->pointAsk.kind = 13;
    h->pointAsk.base = qd_pixel_to_plane(h, 100, 100);
    h->pointAsk.current = qd_pixel_to_plane(h, 150, 140);
    h->pointAsk.dir1 = {1, 0, 0};
    h->pointAsk.dir2 = {0, 1, 0};
    const tavtest::Image before = tavtest::captureClient(window);
    qd_feedback_paint(h, 1);
    const tavtest::Image shown = tavtest::captureClient(window);
    qd_feedback_paint(h, 1);
    const tavtest::Image after = tavtest::captureClient(window);
    EXPECT_GT(tavtest::differingPixels(before, shown, 0), 100);
    EXPECT_EQ(tavtest::differingPixels(before, after, 0), 0);
    DestroyWindow(window);
}
