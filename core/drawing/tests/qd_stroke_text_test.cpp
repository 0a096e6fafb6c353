// Text lines turned into stroke-font lines: faces, placement, readability, pens and incomplete groups.
#include "qd_test_support.h"

#include "drawing/control/qd_pens.h"
#include "drawing/pens/qd_stroke_font.h"
#include "drawing/pens/qd_stroke_text.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/tests_common/gm_test_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using qdtest::windowless;

namespace {

constexpr double kH = 10.0;
const gm_point kPos{100, 200, 0};

// A text line of height 10 at kPos along dir, in the plane of normal.
void textline(gm_model* m, const wchar_t* text, const wchar_t* face, uint16_t flags = 0,
              const gm_point& dir = {1, 0, 0}, const gm_point& normal = {0, 0, 1}, uint16_t bold = 0)
{
    ASSERT_EQ(gm_wtextline_a(m, &kPos, &dir, &normal, 1.0, kH, text, bold, 0, 0, face, 10, 20, 30, flags), 0);
}

struct Bounds {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

Bounds boundsOf(const gm_model& m)
{
    Bounds b;
    for (int i = 0; i < m.count; ++i) {
        const uint16_t t = m.nodes[i].type;
        if (t < GMNODE_PLINE_STARTPOINT || t > GMNODE_PLINE_ENDPOINT)
            continue;
        const gm_point p = gm_node_point(m.nodes[i]);
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The first point of the strokes: the start of the first glyph's first polyline.
gm_point firstPoint(const gm_model& m)
{
    for (int i = 0; i < m.count; ++i)
        if (m.nodes[i].type == GMNODE_PLINE_STARTPOINT)
            return gm_node_point(m.nodes[i]);
    return {};
}

void expectPoint(const gm_point& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, 0.0, 1e-9);
}

constexpr double kAcross = 0.75 * kH / 100; // one glyph unit across
constexpr double kUp = kH / 100;            // one glyph unit upwards
const double kWidthAB = 13.95;              // "AB" at height 10

} // namespace

TEST(StrokeText, StrokeFaceFromThePositionWithAnExtraPenOfItsColour)
{
    auto h = windowless();
    TestModel src, out;
    textline(&src.m, L"AB", L"*");
    int index = 0;
    EXPECT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 0), 1);
    EXPECT_EQ(index, 5); // on the group's only text chunk
    // "A" starts at glyph point (6, 0).
    expectPoint(firstPoint(out.m), kPos.x + 6 * kAcross, kPos.y);
    const Bounds b = boundsOf(out.m);
    EXPECT_GE(b.x0, kPos.x);
    EXPECT_LE(b.x1, kPos.x + kWidthAB);
    EXPECT_NEAR(b.y0, kPos.y, 1e-9);
    EXPECT_NEAR(b.y1, kPos.y + kH, 1e-9);
    ASSERT_EQ(h->extraPenCount, 1);
    EXPECT_EQ(out.m.nodes[0].pen, QD_EXTRA_PEN_BASE);
    const qd_pen& pen = h->extraPens[0];
    EXPECT_EQ(pen.red, 10);
    EXPECT_EQ(pen.green, 20);
    EXPECT_EQ(pen.blue, 30);
    EXPECT_NEAR(pen.width, kH / 10, 1e-6);

    TestModel boldSrc;
    textline(&boldSrc.m, L"A", L"*", 0, {1, 0, 0}, {0, 0, 1}, 1);
    index = 0;
    EXPECT_EQ(qd_text_to_model(h.get(), &boldSrc.m, &index, &out.m, 0), 1);
    ASSERT_EQ(h->extraPenCount, 2);
    EXPECT_NEAR(h->extraPens[1].width, kH / 6, 1e-6);
}

TEST(StrokeText, CentredAndRightAlignedStrokeFaces)
{
    auto h = windowless();
    struct Case {
        const wchar_t* face;
        double shift;
    };
    for (const Case& c : {Case{L"*C", -kWidthAB / 2}, Case{L"*R", -kWidthAB}, Case{L"*L", 0.0}}) {
        TestModel src, out;
        textline(&src.m, L"AB", c.face);
        int index = 0;
        ASSERT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 0), 1);
        expectPoint(firstPoint(out.m), kPos.x + c.shift + 6 * kAcross, kPos.y);
    }
}

TEST(StrokeText, RightAlignedTextSeenFromBehindTurnsToReadable)
{
    auto h = windowless();
    TestModel src, out;
    // Normal (0, 0, -1): Y runs along -y and the plan view sees the text from behind.
    textline(&src.m, L"AB", L"*R", GM_TEXT_KEEP_READABLE, {1, 0, 0}, {0, 0, -1});
    int index = 0;
    ASSERT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 0), 1);
    // Moved by its height along Y (down in the plan), Y reversed, right-aligned on the position.
    expectPoint(firstPoint(out.m), kPos.x - kWidthAB + 6 * kAcross, kPos.y - kH);
    const Bounds b = boundsOf(out.m);
    EXPECT_NEAR(b.y0, kPos.y - kH, 1e-9);
    EXPECT_NEAR(b.y1, kPos.y, 1e-9);
    EXPECT_LE(b.x1, kPos.x + 1e-9);

    // Without the readable flag the same group is drawn as it lies: mirrored, downwards.
    TestModel raw;
    index = 0;
    src.m.nodes[4].pen = 0;
    ASSERT_EQ(qd_text_to_model(h.get(), &src.m, &index, &raw.m, 0), 1);
    expectPoint(firstPoint(raw.m), kPos.x - kWidthAB + 6 * kAcross, kPos.y);
    EXPECT_NEAR(boundsOf(raw.m).y0, kPos.y - kH, 1e-9);
}

TEST(StrokeText, UpsideDownTextIsFlipped)
{
    auto h = windowless();
    TestModel src, out;
    // Running to the left in the plan reads upside down: X is reversed, and "L" then right-aligns.
    textline(&src.m, L"AB", L"*L", GM_TEXT_KEEP_READABLE, {-1, 0, 0}, {0, 0, 1});
    int index = 0;
    ASSERT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 0), 1);
    const Bounds b = boundsOf(out.m);
    // The same place as the unturned text: left of the position and below it.
    EXPECT_GE(b.x0, kPos.x - kWidthAB - 1e-9);
    EXPECT_LE(b.x1, kPos.x + 1e-9);
    EXPECT_NEAR(b.y0, kPos.y - kH, 1e-9);
    EXPECT_NEAR(b.y1, kPos.y, 1e-9);
    expectPoint(firstPoint(out.m), kPos.x - kWidthAB + 6 * kAcross, kPos.y - kH);
}

TEST(StrokeText, OtherFacesOnlyWhenForcedPlacedByTheirFlags)
{
    auto h = windowless();
    struct Case {
        uint16_t flags;
        double dx, dy;
    };
    const Case cases[] = {{0, 0, -0.2 * kH},
                          {GM_TEXT_TOP, 0, -kH},
                          {GM_TEXT_MIDDLE | GM_TEXT_CENTRE, -kWidthAB / 2, -0.5 * kH},
                          {GM_TEXT_BOTTOM | GM_TEXT_RIGHT, -kWidthAB, 0},
                          {GM_TEXT_RIGHT | GM_TEXT_CENTRE, -kWidthAB, -0.2 * kH}};
    for (const Case& c : cases) {
        TestModel src, out;
        textline(&src.m, L"AB", L"Arial", c.flags);
        int index = 0;
        EXPECT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 0), 0);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(out.m.count, 0);
        ASSERT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 1), 1) << c.flags;
        expectPoint(firstPoint(out.m), kPos.x + c.dx + 6 * kAcross, kPos.y + c.dy);
    }
}

TEST(StrokeText, IncompleteGroupsAndEmptyTexts)
{
    auto h = windowless();
    TestModel src, out;
    textline(&src.m, L"A", L"*");
    int index = 1;
    EXPECT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 1), 0); // not on a position node
    index = -1;
    EXPECT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 1), 0);
    src.m.count = 5; // the text chunk cut off
    index = 0;
    EXPECT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 1), 0);
    EXPECT_EQ(out.m.count, 0);

    // A complete group whose chunk holds no text converts to nothing.
    src.m.count = 6;
    std::memset(&src.m.nodes[5].x, 0, 3 * sizeof(double));
    index = 0;
    EXPECT_EQ(qd_text_to_model(h.get(), &src.m, &index, &out.m, 0), 1);
    EXPECT_EQ(out.m.count, 0);
    EXPECT_EQ(index, 5);
}

TEST(StrokeText, EveryGroupOfAModelAndItsNordicLetters)
{
    auto h = windowless();
    TestModel src, out, expected;
    textline(&src.m, L"\u00D6l", L"*");
    const gm_point p{0, 0, 0};
    gm_model_append_node3(&src.m, GMNODE_PLINE_STARTPOINT, 1, &p);
    textline(&src.m, L"\u00E5", L"*C");
    EXPECT_EQ(qd_textlines_to_model(h.get(), &src.m, &out.m, 0), 0);
    // "Ö" is a ring and two dots, "l" one line, "å" a bowl, a stem and a ring.
    qd_stroke_glyph(&expected.m, L'\u00D6', 1);
    qd_stroke_glyph(&expected.m, L'l', 1);
    qd_stroke_glyph(&expected.m, L'\u00E5', 1);
    EXPECT_EQ(out.m.count, expected.m.count);
    int circles = 0;
    for (int i = 0; i < out.m.count; ++i)
        circles += out.m.nodes[i].type == GMNODE_CIRCLE_CENTER;
    EXPECT_EQ(circles, 1);
}
