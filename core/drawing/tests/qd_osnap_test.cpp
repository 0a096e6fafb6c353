// Object snap: marks made from snap nodes, stacking, the searches, the settings, the highlighting as
// the cursor moves and the marks drawn over the rendered picture.
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "drawing/view/qd_view_transform.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qdhost::TestHost;

// A window-less 400 x 300 view, one unit a pixel, with object snap on for end snap nodes.
struct SnapView {
    // Declared before h, which is initialised from it: members are set up in the order of
    // declaration. It also has to live as long as h is used.
    qdtest::Instance inst = qdtest::windowless(400, 300);
    qd_handle_type* h = inst.get();
    SnapView()
    {
        TestHost::pixelView(h);
        const uint16_t types[] = {GMNODE_PSNAP_END};
        qd_osnap_set_nodetypes(h, types, 1);
        qd_osnap_enable(h, 0);
    }
    // The index has to be below the number of marks. Each line with listed nodes adds two, its
    // start and then its end.
    const qd_osnap_mark& mark(int i) const { return *static_cast<qd_osnap_mark*>(qdarray_at(&h->osnap.marks, i)); }
};

TEST(QdOsnap, EmptyTypeListGivesNoMarks)
{
    // Made without SnapView, which would list a node type.
    auto inst = qdtest::windowless(400, 300);
    qd_handle_type* h = inst.get();
    TestHost::pixelView(h);
    TestHost::addLine(h, 10, 10, 100, 10, 0, GMNODE_PSNAP_END);
    EXPECT_EQ(qd_osnap_enable(h, 0), 0);
    EXPECT_EQ(h->osnap.marks.count, 0);
    // Values other than zero show that a search without a result clears its outputs.
    gm_point found{1, 2, 3};
    uint32_t id = 7;
    const gm_point at = TestHost::worldAt(h, 10, 10);
    EXPECT_EQ(qd_osnap_find_nearest(h, &at, &found, &id), 0);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(found.x, 0.0);
}

TEST(QdOsnap, MarksOfTheListedTypesOnlyAndNotOfHiddenOrUnpickableObjects)
{
    SnapView v;
    // Four lines follow with eight ends between them, and only the two of this one qualify. The
    // others fail by node type, by QD_OBJ_NOPICK and by QD_OBJ_HIDDEN.
    const int32_t a = TestHost::addLine(v.h, 10, 10, 100, 10, 0, GMNODE_PSNAP_END);
    TestHost::addLine(v.h, 10, 50, 100, 50, 0, GMNODE_PSNAP_MID);
    TestHost::addLine(v.h, 10, 90, 100, 90, QD_OBJ_NOPICK, GMNODE_PSNAP_END);
    TestHost::addLine(v.h, 10, 130, 100, 130, QD_OBJ_HIDDEN, GMNODE_PSNAP_END);
    ASSERT_EQ(v.h->osnap.marks.count, 2);
    EXPECT_EQ(v.mark(0).objectId, static_cast<uint32_t>(a));
    EXPECT_EQ(v.mark(0).px, 10);
    EXPECT_EQ(v.mark(0).py, 10);
    EXPECT_EQ(v.mark(1).px, 100);
    // Disabling empties the marks rather than just hiding them.
    EXPECT_EQ(qd_osnap_disable(v.h), 0);
    EXPECT_EQ(v.h->osnap.marks.count, 0);
}

TEST(QdOsnap, TwoObjectsOnOnePixelGiveOneStackedMark)
{
    SnapView v;
    const int32_t first = TestHost::addLine(v.h, 50, 50, 150, 50, 0, GMNODE_PSNAP_END);
    const int32_t second = TestHost::addLine(v.h, 50, 50, 50, 150, 0, GMNODE_PSNAP_END);
    // Marks 0 and 1 belong to the first line, 2 and 3 to the second. Marks 0 and 2 share pixel
    // (50, 50).
    ASSERT_EQ(v.h->osnap.marks.count, 4);
    // The earlier mark stands for the pile and is flagged stacked; the later one is flagged
    // duplicate. No mark here carries both.
    EXPECT_TRUE(v.mark(0).stacked);
    EXPECT_FALSE(v.mark(0).duplicate);
    EXPECT_TRUE(v.mark(2).duplicate);
    EXPECT_FALSE(v.mark(2).stacked);
    // Only the first is searched and shown.
    const gm_point closeBy = TestHost::worldAt(v.h, 53, 52);
    gm_point found{};
    uint32_t id = 0;
    EXPECT_EQ(qd_osnap_find_nearest(v.h, &closeBy, &found, &id), 1);
    EXPECT_EQ(id, static_cast<uint32_t>(first));
    qd_osnap_highlight(v.h, 52, 52, 0);
    EXPECT_TRUE(v.mark(0).shown);
    EXPECT_FALSE(v.mark(2).shown);
    // The area searches report the duplicate too.
    gm_point points[8];
    uint32_t ids[8];
    // The two marks at (50, 50) are in reach, while the far ends of both lines are not.
    EXPECT_EQ(qd_osnap_in_searchdist(v.h, &closeBy, points, ids, 8), 2);
    EXPECT_EQ(ids[0], static_cast<uint32_t>(first));
    EXPECT_EQ(ids[1], static_cast<uint32_t>(second));
    // The box between pixels (40, 160) and (160, 40) holds all four ends: (50, 50) twice, (150,
    // 50) and (50, 150).
    const gm_point lo = TestHost::worldAt(v.h, 40, 160), hi = TestHost::worldAt(v.h, 160, 40);
    EXPECT_EQ(qd_osnap_in_area(v.h, &lo, &hi, points, ids, 8), 4);
    // The last argument is the room in the arrays. The result counts what was stored, so 3 of the
    // 4 are reported.
    EXPECT_EQ(qd_osnap_in_area(v.h, &lo, &hi, points, ids, 3), 3);
    EXPECT_EQ(qd_osnap_in_area(v.h, &lo, &hi, points, ids, 0), 0);
}

TEST(QdOsnap, MarksOnePixelApartStackTwoApartDoNot)
{
    SnapView v;
    // Two marks a line, so the four lines start at marks 0, 2, 4 and 6.
    TestHost::addLine(v.h, 50, 50, 150, 50, 0, GMNODE_PSNAP_END);
    // One pixel off in both x and y still stacks.
    TestHost::addLine(v.h, 51, 51, 51, 150, 0, GMNODE_PSNAP_END);
    TestHost::addLine(v.h, 200, 50, 300, 50, 0, GMNODE_PSNAP_END);
    // Two pixels off in x alone is already too far.
    TestHost::addLine(v.h, 202, 50, 202, 150, 0, GMNODE_PSNAP_END);
    EXPECT_TRUE(v.mark(0).stacked);
    EXPECT_TRUE(v.mark(2).duplicate);
    EXPECT_FALSE(v.mark(4).stacked);
    EXPECT_FALSE(v.mark(6).duplicate);
}

TEST(QdOsnap, NearestMarkWithinTheSearchDistance)
{
    SnapView v;
    TestHost::addLine(v.h, 100, 100, 130, 100, 0, GMNODE_PSNAP_END);
    qd_osnap_set_searchdist(v.h, 20);
    // The marks are at x = 100 and 130 in row 100. The limit itself is outside: 81 is 19 away and
    // found, 80 is 20 away and not. Distance is taken for each axis: (149, 119) is 19 off both
    // ways, about 27 in a straight line, and still finds mark 1. At 115 both are 15 away; at 116
    // the second is nearer, 14 against 16.
    struct Case {
        int x, y, expected;
    } cases[] = {
        {100, 100, 0}, {115, 100, 0}, // as near to both: the earlier wins
        {116, 100, 1}, {81, 100, 0},  {80, 100, -1}, {100, 120, -1}, {149, 119, 1}, {150, 100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qd_osnap_nearest_mark(v.h, c.x, c.y, 0), c.expected) << c.x << "," << c.y;
    // Only shown marks count when asked.
    EXPECT_EQ(qd_osnap_nearest_mark(v.h, 100, 100, 1), -1);
}

TEST(QdOsnap, HighlightShowsTheNearestInMode1AndAllNearInOtherModes)
{
    SnapView v;
    TestHost::addLine(v.h, 100, 100, 110, 100, 0, GMNODE_PSNAP_END);
    // The marks are 2 and 8 pixels from the cursor, so both are near enough for mode 0.
    qd_osnap_highlight(v.h, 102, 100, 0);
    EXPECT_TRUE(v.mark(0).shown);
    EXPECT_TRUE(v.mark(1).shown);
    EXPECT_EQ(v.h->osnap.markShown, 1);
    qd_osnap_enable(v.h, 1);
    // Same cursor, but mode 1 keeps only the nearest, so the second mark has to be taken away
    // again.
    qd_osnap_highlight(v.h, 102, 100, 0);
    EXPECT_TRUE(v.mark(0).shown);
    EXPECT_FALSE(v.mark(1).shown);
    // A last argument of 1 takes the marks off although the cursor has not moved.
    qd_osnap_highlight(v.h, 102, 100, 1);
    EXPECT_FALSE(v.mark(0).shown);
    EXPECT_EQ(v.h->osnap.markShown, 0);
}

TEST(QdOsnap, Settings)
{
    SnapView v;
    // The half size is the size divided by 2 and rounded down: 7 gives 3, 8 gives 4, and 1 and 0
    // both give 0.
    struct Size {
        uint16_t size;
        int half;
    } sizes[] = {{7, 3}, {8, 4}, {1, 0}, {0, 0}};
    for (const Size& s : sizes) {
        EXPECT_EQ(qd_osnap_set_size(v.h, s.size), 0);
        EXPECT_EQ(v.h->osnap.halfSize, s.half) << s.size;
    }
    // The background is set first because the colour of the mark pen is worked out from it.
    v.h->backgroundColour = RGB(255, 255, 255);
    EXPECT_EQ(qd_osnap_set_color(v.h, 0, 128, 255), 0);
    EXPECT_EQ(v.h->snapMarkColour, RGB(0, 128, 255));
    const qd_pen& pen = v.h->fixedPens[QD_PEN_SNAPMARK];
    // Marks in the line picture are drawn in XOR, so the pen holds the wanted colour XOR the
    // background: 0 with 255 is 255, 128 with 255 is 127, and 255 with 255 is 0.
    EXPECT_EQ(RGB(pen.red, pen.green, pen.blue), RGB(255, 127, 0));
    EXPECT_NE(pen.gdiPen, nullptr);
    // At most 20 node types are kept.
    uint16_t types[25];
    for (int i = 0; i < 25; ++i)
        types[i] = static_cast<uint16_t>(1101 + i);
    EXPECT_EQ(qd_osnap_set_nodetypes(v.h, types, 25), 0);
    EXPECT_EQ(v.h->osnap.nodeTypeCount, 20);
    // A null list with a count gives -3, apart from the -1 for a bad handle.
    EXPECT_EQ(qd_osnap_set_nodetypes(v.h, nullptr, 3), -3);
    // The tip keeps at most 299 characters.
    const std::wstring longText(400, L'x');
    EXPECT_EQ(qd_osnap_set_tip(v.h, longText.c_str()), 0);
    EXPECT_EQ(std::wstring(v.h->tooltipText).size(), 299u);
    // Both calls set the same text, so the later one replaces the tip.
    EXPECT_EQ(qd_set_user_tooltip(v.h, L"Corner"), 0);
    EXPECT_STREQ(v.h->tooltipText, L"Corner");
}

TEST(QdOsnap, BadHandle)
{
    qdtest::Warnings warnings;
    auto* bad = reinterpret_cast<qd_handle_type*>(0x1234);
    // Preset, to show that the outputs are cleared even when the handle is refused.
    gm_point p{}, found{5, 5, 5};
    uint32_t id = 9;
    EXPECT_EQ(qd_osnap_enable(bad, 0), -1);
    EXPECT_EQ(qd_osnap_set_size(bad, 7), -1);
    EXPECT_EQ(qd_osnap_find_nearest(bad, &p, &found, &id), -1);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(found.x, 0.0);
    EXPECT_EQ(qd_osnap_in_area(bad, &p, &p, &found, &id, 1), -1);
    EXPECT_EQ(qd_regen_osnaps(bad), -1);
}

// The marks over the rendered picture: a filled square with a black outline in the snap colour,
// grey for pen -3, and a frame 2 pixels outside a stacked mark.
TEST(QdOsnap, PaintedMarks)
{
    SnapView v;
    TestHost::addLine(v.h, 20, 20, 50, 20, 0, GMNODE_PSNAP_END);
    TestHost::addLine(v.h, 20, 20, 20, 50, 0, GMNODE_PSNAP_END);
    // The cursor is 15 pixels from both (20, 20) and (50, 20), so both show. The end at (20, 50)
    // is 30 rows away and does not.
    qd_osnap_highlight(v.h, 35, 20, 0);
    ASSERT_TRUE(v.mark(0).stacked && v.mark(0).shown && v.mark(1).shown);
    // 253 is -3 held in an unsigned byte. The cast is needed as mark() gives read-only access.
    reinterpret_cast<qd_osnap_mark*>(qdarray_at(&v.h->osnap.marks, 1))->pen = 253;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen: a new memory device context holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    qd_osnap_paint_marks(v.h, dc);
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 255, 0));
    // Three pixels left of the centre, which is the half size of the mark.
    EXPECT_EQ(GetPixel(dc, 17, 20), RGB(0, 0, 0));  // outline
    EXPECT_EQ(GetPixel(dc, 16, 20), RGB(255, 255, 255));
    // Two pixels beyond the outline at 17, with the background showing at 16 between them.
    EXPECT_EQ(GetPixel(dc, 15, 20), RGB(0, 0, 0));  // stacked frame
    EXPECT_EQ(GetPixel(dc, 50, 20), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 47, 20), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 45, 20), RGB(255, 255, 255)); // no frame around a single mark
    EXPECT_EQ(GetPixel(dc, 20, 50), RGB(255, 255, 255)); // not shown
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// In the line picture the marks are drawn in XOR into the window as the cursor comes closeBy, and
// taken away as it leaves.
TEST(QdOsnap, MarksFollowTheCursorInTheWindow)
{
    TestHost host(480, 360);
    // A real window is needed here, as the marks go straight into it.
    qd_handle_type* h = host.addControl(0, 0, 400, 300);
    ASSERT_NE(h, nullptr);
    TestHost::pixelView(h);
    const uint16_t types[] = {GMNODE_PSNAP_END};
    qd_osnap_set_nodetypes(h, types, 1);
    qd_osnap_enable(h, 1);
    TestHost::addLine(h, 100, 100, 200, 100, 0, GMNODE_PSNAP_END);
    // Pending painting is finished before the first capture, so that later differences come from
    // the mark alone.
    UpdateWindow(qd_hwnd(h));
    host.pump();
    // Two rows below the end of the line: off the line itself but within the mark.
    const uint32_t before = tavtest::captureClient(qd_hwnd(h)).at(100, 102);
    // 5 and 4 pixels from the first end, so its mark comes up.
    host.move(h, 105, 104);
    EXPECT_TRUE(static_cast<qd_osnap_mark*>(qdarray_at(&h->osnap.marks, 0))->shown);
    const uint32_t shown = tavtest::captureClient(qd_hwnd(h)).at(100, 102);
    EXPECT_NE(shown, before);
    host.move(h, 300, 250);
    EXPECT_FALSE(static_cast<qd_osnap_mark*>(qdarray_at(&h->osnap.marks, 0))->shown);
    // Drawing the same mark again in XOR gives back the exact pixel, so the comparison needs no
    // tolerance.
    EXPECT_EQ(tavtest::captureClient(qd_hwnd(h)).at(100, 102), before);
}

} // namespace
