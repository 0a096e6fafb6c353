// Edge pictures drawn into device contexts: a memory DIB against a golden picture, and an enhanced
// metafile whose records show the lines, pens and dimension texts that were drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/tests_common/gm_test_model.h"
#include "model/draw/qm_edgepic_draw.h"
#include "model/draw/tests/qm_draw_test_dc.h"
#include "model/engine/qm_api.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_edgepic_draw_test_detail {

using qmdrawtest::DibCanvas;
using qmdrawtest::EmfRecorder;

// Builds small edge pictures node by node, draws them, and checks the result either as pixels or
// as metafile records. Pixel tests cover colours and the overall look, record tests cover exact
// logical coordinates, texts and the number of calls. Several pictures have an extent of 2000 or
// more, so that the fit factor is 1 and recorded positions equal picture coordinates. The last
// test takes its picture from a model instead, through an update and a self-hidden edge picture.
void pline(gm_model* m, uint16_t pen, std::vector<gm_point> pts, std::vector<uint16_t> pens = {})
{
    for (size_t i = 0; i < pts.size(); ++i) {
        const uint16_t type = i == 0 ? GMNODE_PLINE_STARTPOINT
                              : i + 1 == pts.size() ? GMNODE_PLINE_ENDPOINT
                                                    : GMNODE_PLINE_MIDPOINT;
        // Nodes beyond the end of pens fall back to the common pen.
        gm_model_append_node3(m, type, i < pens.size() ? pens[i] : pen, &pts[i]);
    }
}

// A dimension from p1 to p2, with its own text when text is given.
void dimension(gm_model* m, gm_point p1, gm_point p2, const char* text = nullptr)
{
    // The drawing recognises a dimension by a start node in this pen with an end node directly
    // after it, so both are appended without a midpoint.
    gm_model_append_node3(m, GMNODE_PLINE_STARTPOINT, 95, &p1);
    gm_model_append_node3(m, GMNODE_PLINE_ENDPOINT, 95, &p2);
    if (text) {
        gm_node n{};
        n.type = GMNODE_TXT_BUF;
        // The node starts out zeroed, so a shorter text is ended by zeros; a longer one is cut to
        // the 20 bytes that the drawing reads.
        std::memcpy(reinterpret_cast<char*>(&n) + 4, text, std::min<size_t>(std::strlen(text), 20));
        gm_model_append_node(m, &n);
    }
}

// Owns the pens it creates. CLR_INVALID leaves a null entry, which the drawing replaces by the
// stock black pen. The object has to outlive the drawing calls that use its handles.
struct Pens {
    std::vector<HPEN> pens;
    explicit Pens(std::vector<COLORREF> colours)
    {
        for (COLORREF c : colours) {
            pens.push_back(c == CLR_INVALID ? nullptr : CreatePen(PS_SOLID, 1, c));
        }
    }
    ~Pens()
    {
        for (HPEN p : pens) {
            if (p) {
                DeleteObject(p);
            }
        }
    }
};

const RECT kRect{0, 0, 200, 200};

TEST(QmEdgepicDraw, GoldenPicture)
{
    TestModel pic;
    pline(&pic.m, 1, {{0, 0, 0}, {1000, 0, 0}, {1000, 600, 0}, {0, 600, 0}, {0, 0, 0}});
    pline(&pic.m, 2, {{0, 0, 0}, {1000, 600, 0}});
    pline(&pic.m, 98, {{0, 600, 0}, {1000, 0, 0}});
    gm_point c{500, 300, 0}, n{0, 0, 1};
    gm_circle(&pic.m, 3, &c, &n, 200);
    // Without a text this one prints its own length, 1000, while the next prints H beside a
    // vertical line.
    dimension(&pic.m, {0, -150, 0}, {1000, -150, 0});
    dimension(&pic.m, {1150, 0, 0}, {1150, 600, 0}, "H");
    Pens pens({RGB(0, 0, 255), RGB(0, 160, 0)});
    DibCanvas canvas(200, 200);
    // Two pens are passed, so an ordinary pen number above 2 draws in black.
    qm_draw_edgepic_dc(canvas.dc(), &kRect, &pic.m, RGB(255, 0, 0), 60.0f, pens.pens.data(), 2);
    EXPECT_EQ(tavtest::compareWithGolden(canvas.image(), L"core/model/draw/tests/data/edgepic_golden.png", 24, 0.01),
              "");
}

TEST(QmEdgepicDraw, EmptyRectangleOrPictureLeavesTheContext)
{
    TestModel empty, line;
    pline(&line.m, 1, {{0, 0, 0}, {100, 100, 0}});
    const struct {
        const gm_model* pic;
        RECT rect;
    } cases[] = {{&empty.m, kRect}, {&line.m, {10, 10, 10, 200}}, {&line.m, {10, 50, 200, 40}}};
    // The cases are an empty picture, a rectangle without width and one whose bottom lies above
    // its top.
    for (const auto& c : cases) {
        DibCanvas canvas(200, 200);
        qm_draw_edgepic_dc(canvas.dc(), &c.rect, c.pic, RGB(255, 0, 0), 50.0f, nullptr, 0);
        // MM_TEXT and OPAQUE are the defaults of a new context, so finding them shows that the
        // drawing returned before its setup.
        EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
        EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
        EXPECT_EQ(canvas.count(0xFFFFFF), 200L * 200L);
    }
}

TEST(QmEdgepicDraw, FitScaleAndTheDefaultDimensionText)
{
    TestModel pic;
    pline(&pic.m, 1, {{0, 0, 0}, {50, 0, 0}, {50, 20, 0}});
    dimension(&pic.m, {0, -10, 0}, {50, -10, 0});
    TestModel copy;
    gm_model_append_model(&copy.m, &pic.m);
    gm_point lo, hi;
    // The dimension at y = -10 makes the box 50 by 30; the larger extent decides, and 2000 / 50 =
    // 40.
    EXPECT_DOUBLE_EQ(qm_edgepic_fit_scale(&copy.m, &lo, &hi), 40.0);
    EXPECT_NEAR(hi.x - lo.x, 2000.0, 1e-9);
    EXPECT_NEAR(copy.at(1).x, 2000.0, 1e-9);

    EmfRecorder emf;
    qm_draw_edgepic_dc(emf.dc(), &kRect, &pic.m, RGB(255, 0, 0), 2.0f, nullptr, 0);
    const auto texts = qmdrawtest::emfTexts(emf.records());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "50");
    // The dimension runs from 0 to 2000 after scaling, and a text that fits is centred at (0 +
    // 2000) / 2.
    EXPECT_EQ(texts[0].at.x, 1000);
    EXPECT_EQ(pic.at(1).x, 50.0);  // the caller's picture is not changed
}

TEST(QmEdgepicDraw, TextHeightZeroDrawsLinesButNoDimension)
{
    TestModel pic;
    pline(&pic.m, 1, {{0, 0, 0}, {3000, 0, 0}, {3000, 2000, 0}});
    dimension(&pic.m, {0, -100, 0}, {3000, -100, 0}, "X");
    EmfRecorder emf;
    qm_draw_edgepic_dc(emf.dc(), &kRect, &pic.m, RGB(255, 0, 0), 0.0f, nullptr, 0);
    const auto records = emf.records();
    EXPECT_TRUE(qmdrawtest::emfTexts(records).empty());
    // The polyline has two segments. A dimension drawn in spite of the zero height would add a
    // third line and two arrowhead polygons.
    const long lines = std::count_if(records.begin(), records.end(), [](const auto& r) { return r.type == EMR_LINETO; });
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.type == EMR_POLYGON; }), 0);
}

TEST(QmEdgepicDraw, PensOutOfRangeOrNullDrawBlack)
{
    std::vector<COLORREF> red(20, RGB(255, 0, 0));
    // Index 4 serves pen number 5, so that pen is null although its number is in range; 25 is
    // beyond the 20 entries.
    red[4] = CLR_INVALID;
    Pens pens(red);
    const struct {
        uint16_t pen;
        bool black;
    } cases[] = {{1, false}, {20, false}, {25, true}, {5, true}};
    for (const auto& c : cases) {
        TestModel pic;
        pline(&pic.m, c.pen, {{0, 0, 0}, {3000, 0, 0}, {3000, 3000, 0}});
        DibCanvas canvas(200, 200);
        qm_draw_edgepic_dc(canvas.dc(), &kRect, &pic.m, RGB(0, 0, 255), 50.0f, pens.pens.data(), 20);
        EXPECT_GT(canvas.count(c.black ? 0x000000 : 0xFF0000), 100) << c.pen;
        // The other colour must be absent altogether, which shows that both segments used the
        // expected pen.
        EXPECT_EQ(canvas.count(c.black ? 0xFF0000 : 0x000000), 0) << c.pen;
    }
}

TEST(QmEdgepicDraw, DimensionTextBeyondTheEndWhenItDoesNotFit)
{
    // Long texts on short lines: the text goes below the lower end of a vertical line, whichever
    // point comes first, and right of the right-hand end of a horizontal one.
    const struct {
        gm_point p1, p2;
        bool vertical;
    } cases[] = {{{0, 0, 0}, {0, 300, 0}, true},
                 {{0, 300, 0}, {0, 0, 0}, true},
                 {{0, 0, 0}, {300, 0, 0}, false},
                 {{300, 0, 0}, {0, 0, 0}, false}};
    for (const auto& c : cases) {
        TestModel pic;
        // The diagonal fixes the box at 2000 by 2000, so the factor is 1 and text positions can be
        // compared with the dimension's own points.
        pline(&pic.m, 1, {{-1000, -1000, 0}, {1000, 1000, 0}});
        // The arrow length is min(104, 0.6 * 50) = 30, so 16 characters count as 480 wide. With
        // the added fifth that is 576, far more than the 300 - 60 = 240 available, and the text
        // starts 45 beyond the end.
        dimension(&pic.m, c.p1, c.p2, "A LONG DIMENSION");
        EmfRecorder emf;
        qm_draw_edgepic_dc(emf.dc(), &kRect, &pic.m, RGB(255, 0, 0), 50.0f, nullptr, 0);
        const auto records = emf.records();
        const auto texts = qmdrawtest::emfTexts(records);
        ASSERT_EQ(texts.size(), 1u);
        bool leftAligned = false;
        for (const auto& r : records) {
            if (r.type == EMR_SETTEXTALIGN) {
                // Text alignment records hold a single mode like this structure. The last record
                // wins, which is the alignment set for the dimension text.
                leftAligned = (r.as<EMRSELECTCLIPPATH>().iMode & (TA_CENTER | TA_RIGHT)) == TA_LEFT;
            }
        }
        EXPECT_TRUE(leftAligned);
        if (c.vertical) {
            EXPECT_EQ(texts[0].at.x, 0);
            EXPECT_LT(texts[0].at.y, 0);
        } else {
            EXPECT_GT(texts[0].at.x, 300);
            EXPECT_EQ(texts[0].at.y, 0);
        }
    }
}

TEST(QmEdgepicDraw, PenZeroKeepsTheCurrentPosition)
{
    TestModel pic;
    // The second node's pen 0 governs the segment up to (2000, 2000), which is neither drawn nor
    // moved over. The third node's pen then draws from (2000, 0) straight to (0, 2000), so one
    // move and two lines are recorded.
    pline(&pic.m, 1, {{0, 0, 0}, {2000, 0, 0}, {2000, 2000, 0}, {0, 2000, 0}}, {1, 0, 1, 1});
    EmfRecorder emf;
    qm_draw_edgepic_dc(emf.dc(), &kRect, &pic.m, RGB(255, 0, 0), 50.0f, nullptr, 0);
    std::vector<std::pair<DWORD, POINTL>> moves;
    for (const auto& r : emf.records()) {
        if (r.type == EMR_MOVETOEX || r.type == EMR_LINETO) {
            // Move and line records have the same layout, so one structure reads the point of
            // both.
            moves.push_back({r.type, r.as<EMRLINETO>().ptl});
        }
    }
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].first, static_cast<DWORD>(EMR_MOVETOEX));
    EXPECT_EQ(moves[1].first, static_cast<DWORD>(EMR_LINETO));
    EXPECT_EQ(moves[1].second.x, 2000);
    EXPECT_EQ(moves[1].second.y, 0);
    EXPECT_EQ(moves[2].first, static_cast<DWORD>(EMR_LINETO));
    EXPECT_EQ(moves[2].second.x, 0);
    EXPECT_EQ(moves[2].second.y, 2000);
}

// The self-hidden edge picture of a model seen from above, as the preview makes it.
void edgePictureOf(qm_handle h, gm_model* out)
{
    TestModel source;
    ASSERT_EQ(qm_create_pic(h, &source.m), 0);
    gm_point d{0, 0, -1}, up;
    gm_vector_default_normal(&d, &up);
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &d, &up);
    gm_model_create_selfhided_edgepic(&source.m, &eye, out, 0, 99);
    // The drawing places nodes by x and y, so the picture has to be expressed in the eye's system
    // first.
    gm_model_trans_to_cs(out, &eye.system);
}

TEST(QmEdgepicDraw, ADimensionTextElementPrintsItsLength)
{
    // Two points 100 apart measured by a dimension text element, drawn in mode 1: its line comes
    // through the edge picture in the dimension pen, and the drawing prints the length in model units
    // although the picture is scaled up to fit.
    qmdtest::TestModel model(qmdtest::qmdHeader(2019080) +
                             "rec PO 1\nvec 1451 0 0 0\nrec PO 2\nvec 1451 100 0 0\nrec DT 3\ni32 1201 1\n"
                             "i32 1202 2\nf32 1315 30\n");
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_set_dimtext_mode(model.handle(), 1), 0);
    ASSERT_EQ(qm_update(model.handle()), 0);
    TestModel pic;
    edgePictureOf(model.handle(), &pic.m);
    // Counting start nodes in the dimension pen checks the input first, so a missing text below
    // points to the drawing and not to the model.
    int dimensionLines = 0;
    for (int i = 0; i < pic.m.count; ++i)
        dimensionLines += pic.at(i).type == GMNODE_PLINE_STARTPOINT && pic.at(i).pen == 95;
    ASSERT_EQ(dimensionLines, 1);
    EmfRecorder emf;
    qm_draw_edgepic_dc(emf.dc(), &kRect, &pic.m, RGB(255, 0, 0), 5.0f, nullptr, 0);
    const auto texts = qmdrawtest::emfTexts(emf.records());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "100");

    // In mode 0 the element draws nothing, and there is nothing to draw.
    ASSERT_EQ(qm_set_dimtext_mode(model.handle(), 0), 0);
    ASSERT_EQ(qm_update(model.handle()), 0);
    TestModel none;
    edgePictureOf(model.handle(), &none.m);
    // The first recorder's context was closed when its records were read, so a second one is
    // needed.
    EmfRecorder empty;
    qm_draw_edgepic_dc(empty.dc(), &kRect, &none.m, RGB(255, 0, 0), 5.0f, nullptr, 0);
    EXPECT_TRUE(qmdrawtest::emfTexts(empty.records()).empty());
}

} // namespace qm_edgepic_draw_test_detail
