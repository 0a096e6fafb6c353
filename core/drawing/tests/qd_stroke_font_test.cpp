// The stroke font: its table, the given glyph shapes, advances and text widths, and a sheet of every
// glyph compared with its golden picture.
#include "qd_test_support.h"

#include "drawing/pens/qd_stroke_font.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/tests_common/gm_test_model.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The polylines of a model as point lists; circles as (centre, radius) beside them.
struct Strokes {
    // One inner list for each start node, in the order of the nodes.
    std::vector<std::vector<gm_point>> lines;
    std::vector<std::pair<gm_point, double>> circles;
};

// A start node opens a new line, and middle and end nodes extend the latest one; those that come
// before any start are skipped. A circle is read from its centre node and the node two places on,
// whose x holds the radius. The check on i + 2 keeps that read inside the model when the nodes end
// early.
Strokes strokesOf(const gm_model& m)
{
    Strokes s;
    for (int i = 0; i < m.count; ++i) {
        const gm_node& n = m.nodes[i];
        if (n.type == GMNODE_PLINE_STARTPOINT)
            s.lines.push_back({gm_node_point(n)});
        else if ((n.type == GMNODE_PLINE_MIDPOINT || n.type == GMNODE_PLINE_ENDPOINT) && !s.lines.empty())
            s.lines.back().push_back(gm_node_point(n));
        else if (n.type == GMNODE_CIRCLE_CENTER && i + 2 < m.count)
            s.circles.push_back({gm_node_point(n), gm_node_point(m.nodes[i + 2]).x});
    }
    return s;
}

// The points are copied out of the model, so the result stays valid after the local TestModel is
// gone.
Strokes glyph(wchar_t c, uint16_t pen = 7)
{
    TestModel m;
    qd_stroke_glyph(&m.m, c, pen);
    return strokesOf(m.m);
}

// Takes x and y in turn and sets z to 0. The list must have an even number of values, because the
// loop reads two at a time.
std::vector<gm_point> points(std::initializer_list<double> xy)
{
    std::vector<gm_point> out;
    for (auto it = xy.begin(); it != xy.end(); it += 2)
        out.push_back({*it, *(it + 1), 0});
    return out;
}

// Compares exactly, without a tolerance, so the glyph coordinates must arrive unchanged. The size
// check returns early, which keeps the loop from reading past a shorter line.
void expectLine(const std::vector<gm_point>& actual, const std::vector<gm_point>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(actual[k].x, expected[k].x) << k;
        EXPECT_EQ(actual[k].y, expected[k].y) << k;
        EXPECT_EQ(actual[k].z, 0.0) << k;
    }
}

} // namespace

TEST(StrokeFont, TableHoldsEightyFiveCharactersInItsOrder)
{
    // The sequence is 10 digits, 29 capitals, 29 small letters and 17 signs, 85 in all. The order
    // matters beyond this test: glyphSheet splits the table into rows at fixed positions.
    const std::wstring order = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C5\u00C4\u00D6"
                               L"abcdefghijklmnopqrstuvwxyz\u00E5\u00E4\u00F6"
                               L"-+/*=().,:;%\u2206_'\"\u00F8";
    ASSERT_EQ(order.size(), static_cast<size_t>(QD_STROKE_FONT_SIZE));
    const qd_stroke_font_entry* table = qd_stroke_font();
    for (int k = 0; k < QD_STROKE_FONT_SIZE; ++k) {
        EXPECT_EQ(table[k].character, static_cast<uint32_t>(order[static_cast<size_t>(k)])) << k;
        // Compares addresses: the search must return the entry in the table itself.
        EXPECT_EQ(qd_stroke_font_find(order[static_cast<size_t>(k)]), &table[k]);
    }
}

TEST(StrokeFont, AdvancesOfTheTable)
{
    struct Case {
        wchar_t c;
        double advance;
    };
    // The last four are not in the table. A space has its own advance of 38, and the other unknown
    // characters get 95, the same as a digit.
    const Case cases[] = {{L'0', 95},      {L'9', 95},       {L'A', 86},       {L'B', 100},  {L'I', 38},
                          {L'M', 114},     {L'\u00C5', 86},  {L'\u00D6', 104}, {L'f', 58},   {L'i', 38},
                          {L'j', 48},      {L'm', 142},      {L'\u00F6', 90},  {L'-', 120},  {L'/', 105},
                          {L'%', 114},     {L'\u2206', 96},  {L'\'', 38},      {L'"', 57},   {L'\u00F8', 90},
                          {L' ', 38},      {L'#', 95},       {L'\u00B0', 95},  {L'\u20AC', 95}};
    for (const Case& c : cases)
        EXPECT_EQ(qd_stroke_advance(c.c), c.advance) << static_cast<int>(c.c);
}

TEST(StrokeFont, TheGivenShapes)
{
    const Strokes one = glyph(L'1');
    ASSERT_EQ(one.lines.size(), 1u);
    // Coordinates have y pointing up from the base line at 0 to the top of the digits at 100. The
    // stroke starts at the foot, goes up the stem and ends at the tip of the flag.
    expectLine(one.lines[0], points({52, 0, 52, 100, 38, 86, 29, 81}));
    const Strokes four = glyph(L'4');
    ASSERT_EQ(four.lines.size(), 1u);
    expectLine(four.lines[0], points({62, 0, 62, 100, 14, 34, 86, 34}));
    const Strokes zero = glyph(L'0');
    ASSERT_EQ(zero.lines.size(), 1u);
    // A closed outline of 17 points, the last repeating the first.
    expectLine(zero.lines[0], points({54, 0,  67, 5,  76, 18,  81, 42,  81, 58,  76, 82, 67, 95, 54, 100, 42, 100,
                                      29, 95, 20, 82, 15, 58, 15, 42, 20, 18, 29, 5, 42, 0, 54, 0}));
    const Strokes stop = glyph(L'.');
    ASSERT_EQ(stop.lines.size(), 1u);
    expectLine(stop.lines[0], points({24, 0, 29, 5, 24, 10, 19, 5, 24, 0}));

    struct Ring {
        wchar_t c;
        std::vector<double> radii;
    };
    // These glyphs have round parts stored as circles and not as polylines; the percent sign has
    // two, so the number of circles is checked before their radii.
    for (const Ring& r : {Ring{L'\u00C5', {8}}, Ring{L'\u00E5', {10}}, Ring{L'j', {5}}, Ring{L'%', {16, 16}}}) {
        const Strokes s = glyph(r.c);
        ASSERT_EQ(s.circles.size(), r.radii.size()) << static_cast<int>(r.c);
        for (size_t k = 0; k < r.radii.size(); ++k)
            EXPECT_EQ(s.circles[k].second, r.radii[k]);
    }
}

// Draws each table entry into a fresh model and checks that the returned advance is the one in the
// table, that something was drawn, that all of it fits the cell and that the nodes carry the pen
// asked for.
TEST(StrokeFont, EveryGlyphStaysInItsCellAndUsesThePen)
{
    const qd_stroke_font_entry* table = qd_stroke_font();
    for (int k = 0; k < QD_STROKE_FONT_SIZE; ++k) {
        const auto c = static_cast<wchar_t>(table[k].character);
        TestModel m;
        EXPECT_EQ(qd_stroke_glyph(&m.m, c, 42), table[k].advance);
        ASSERT_GT(m.m.count, 0) << k;
        const Strokes s = strokesOf(m.m);
        // The cell runs from 0 to the glyph's own advance across, and from -33 to 125 in height,
        // which leaves room below the base line and above the digits' 100.
        auto inCell = [&](double x, double y) {
            EXPECT_GE(x, 0.0) << k;
            EXPECT_LE(x, table[k].advance) << k;
            EXPECT_GE(y, -33.0) << k;
            EXPECT_LE(y, 125.0) << k;
        };
        for (const auto& line : s.lines) {
            EXPECT_GE(line.size(), 2u);
            for (const gm_point& p : line)
                inCell(p.x, p.y);
        }
        for (const auto& circle : s.circles) {
            // Two opposite corners of the square around the circle are enough to cover its whole
            // extent.
            inCell(circle.first.x - circle.second, circle.first.y - circle.second);
            inCell(circle.first.x + circle.second, circle.first.y + circle.second);
        }
        for (int i = 0; i < m.m.count; ++i) {
            const uint16_t t = m.m.nodes[i].type;
            // Only these node types are checked for the pen; end nodes are left out.
            if (t == GMNODE_PLINE_STARTPOINT || t == GMNODE_PLINE_MIDPOINT || t == GMNODE_CIRCLE_CENTER) {
                EXPECT_EQ(m.m.nodes[i].pen, 42) << k;
            }
        }
    }
    TestModel none;
    // A character without a glyph still returns its advance but adds no nodes, so text keeps its
    // spacing where nothing is drawn.
    EXPECT_EQ(qd_stroke_glyph(&none.m, L'#', 1), 95.0);
    EXPECT_EQ(qd_stroke_glyph(&none.m, L' ', 1), 38.0);
    EXPECT_EQ(none.m.count, 0);
}

TEST(StrokeFont, TextWidths)
{
    // The width is the sum of the advances times height / 100 times 0.75: (86 + 100) * 0.1 * 0.75
    // = 13.95. A space adds 38 * 0.1 * 0.75 = 2.85.
    EXPECT_NEAR(qd_sysfont_textwidthw(L"AB", 10), 13.95, 1e-12);
    EXPECT_NEAR(qd_sysfont_textwidthw(L"A B", 10) - qd_sysfont_textwidthw(L"AB", 10), 2.85, 1e-12);
    EXPECT_NEAR(qd_sysfont_textwidthw(L"  ", 100), 57.0, 1e-12);
    EXPECT_NEAR(qd_sysfont_textwidthw(L"#", 100), 71.25, 1e-12);
    EXPECT_EQ(qd_sysfont_textwidthw(L"", 10), 0.0);
    EXPECT_EQ(qd_sysfont_textwidthw(nullptr, 10), 0.0);
    EXPECT_NEAR(qd_sysfont_textwidth("AB", 10), 13.95, 1e-12);
    EXPECT_EQ(qd_sysfont_textwidth("", 10), 0.0);
    EXPECT_EQ(qd_sysfont_textwidth(nullptr, 10), 0.0);
    // A narrow text is measured in its first 799 characters.
    const std::string longText(1000, 'I');
    // Of the 1000 letters 799 count, each with an advance of 38, which gives 22771.5 at height
    // 100.
    EXPECT_NEAR(qd_sysfont_textwidth(longText.c_str(), 100), 799 * 38 * 0.75, 1e-6);
}

namespace {

// Paints every glyph of the table with plain GDI polylines, in four rows: digits, capitals, small
// letters, signs.
tavtest::Image glyphSheet()
{
    // A cell of 60 pixels stands for 100 glyph units, so one unit is 0.6 pixels high.
    constexpr int kWidth = 1240, kHeight = 440, kCell = 60, kPad = 10;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kWidth;
    // Rows from the top down, so the bits can be copied into the image without turning it over.
    bi.bmiHeader.biHeight = -kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);

    // First table position of each row, with the table size closing the last one. These must
    // follow the order of the table, or glyphs end up in the wrong row.
    const int rowStart[] = {0, 10, 39, 68, QD_STROKE_FONT_SIZE};
    const double unit = kCell / 100.0;
    const qd_stroke_font_entry* table = qd_stroke_font();
    for (int row = 0; row < 4; ++row) {
        // Base lines fall at 88, 196, 304 and 412 pixels. A cell from -33 to 125 units is 94.8
        // pixels high, less than the 108 between rows, so the rows can't overlap, and the lowest
        // point, about 432, stays inside the 440.
        const double base = kPad + (row * 1.8 + 1.3) * kCell;
        double x0 = kPad;
        for (int k = rowStart[row]; k < rowStart[row + 1]; ++k) {
            TestModel m;
            const double advance = qd_stroke_glyph(&m.m, static_cast<wchar_t>(table[k].character), 1);
            // Subtracts y because glyphs count upwards and pixels downwards: a point at height 100
            // in the first row lands at 88 - 60 = 28. It sees x0 by reference, so it must be used
            // before x0 moves on to the next glyph.
            auto toPixel = [&](const gm_point& p) {
                return POINT{static_cast<LONG>(std::lround(x0 + p.x * unit * QD_STROKE_WIDTH_FACTOR)),
                             static_cast<LONG>(std::lround(base - p.y * unit))};
            };
            const Strokes s = strokesOf(m.m);
            for (const auto& line : s.lines) {
                std::vector<POINT> px;
                for (const gm_point& p : line)
                    px.push_back(toPixel(p));
                Polyline(dc, px.data(), static_cast<int>(px.size()));
            }
            for (const auto& circle : s.circles) {
                // Polyline does not close a figure by itself, so the 24 points of the circle are
                // followed by a copy of the first. As x is narrowed in toPixel and y is not, the
                // circle comes out as an upright oval.
                gm_point ring[25];
                const gm_point normal{0, 0, 1};
                gm_poly_circle(&circle.first, circle.second, &normal, nullptr, ring, 24);
                ring[24] = ring[0];
                std::vector<POINT> px;
                for (const gm_point& p : ring)
                    px.push_back(toPixel(p));
                Polyline(dc, px.data(), static_cast<int>(px.size()));
            }
            // The advance is narrowed by the same factor as the points, so the spacing fits the
            // drawn shapes.
            x0 += advance * unit * QD_STROKE_WIDTH_FACTOR;
        }
    }
    // Drawing still waiting in GDI's batch must be finished before the bits are copied.
    GdiFlush();
    tavtest::Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
    std::memcpy(image.pixels.data(), bits, image.pixels.size() * sizeof(uint32_t));
    // Drops the top byte, which holds no colour in a 32-bit BI_RGB bitmap, so only colours are
    // compared.
    for (uint32_t& p : image.pixels)
        p &= 0xFFFFFF;
    // The old objects are selected again before the pen and bitmap are deleted, as GDI objects
    // must not be deleted while in use by a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteObject(pen);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

} // namespace

TEST(StrokeFont, GlyphSheetMatchesItsGoldenPicture)
{
    const tavtest::Image sheet = glyphSheet();
    // The comparison returns a text, and anything but an empty one fails the test and is shown.
    // Changing the cell size, pen width or row layout in glyphSheet moves pixels too, so the
    // golden picture then has to be made anew even if the font is unchanged.
    EXPECT_EQ(tavtest::compareWithGolden(sheet, L"core/drawing/tests/data/qd_stroke_glyphs.png", 24, 0.001), "");
}
