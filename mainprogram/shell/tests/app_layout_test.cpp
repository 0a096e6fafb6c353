// The layout arithmetic of the main window without a window: the expected
// numbers of the view rectangles were worked out apart from this code from
// the layout rules (for 16-bit integer division).
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "app_layout.h"

namespace {

const int16_t kStatusHeight = 26;
const int16_t kScrollWidth = 17;

struct Rect4 {
    int x, y, cx, cy;
};

void expectRect(const app_recttype& r, const Rect4& want, const char* what)
{
    EXPECT_EQ(r.x, want.x) << what;
    EXPECT_EQ(r.y, want.y) << what;
    EXPECT_EQ(r.cx, want.cx) << what;
    EXPECT_EQ(r.cy, want.cy) << what;
}

// The inputs come first (base units, client size, view kind), then the expected results.
// searchBottom is 0 in the rows of kinds 3 and 5, whose view starts at x = 6 instead of to the
// right of the tree.
struct LayoutCase {
    int16_t baseX, baseY, right, bottom, kind;
    Rect4 view;
    int searchBottom;
    Rect4 find, tree, list;
    int dropWidth, cmdTop;
    int dotsX, dotsY;
};

// The first row worked through: the find box ends 7 pixels above the status bar, so its top is 600
// - 26 - 7 - 2 * 16 = 535. The tree stops 4 pixels higher, at 67 + 464 = 531. The list starts 8
// pixels to the right of the tree, at 7 + 207 + 8 = 222, and ends at 222 + 572 = 794, 6 pixels
// inside the client edge.
const LayoutCase kLayouts[] = {
    {8, 16, 800, 600, 2, {221, 66, 573, 417}, 487, {7, 535, 206, 32}, {7, 67, 207, 464}, {222, 67, 572, 501}, 169, 426, 179, 474},
    {8, 16, 800, 600, 3, {6, 66, 788, 356}, 0, {7, 535, 206, 32}, {7, 67, 207, 464}, {222, 67, 572, 501}, 277, 426, 287, 474},
    {8, 16, 800, 600, 5, {6, 66, 788, 502}, 0, {7, 535, 206, 32}, {7, 67, 207, 464}, {222, 67, 572, 501}, 277, 426, 287, 474},
    {8, 16, 1024, 700, 2, {296, 66, 722, 528}, 598, {7, 635, 281, 32}, {7, 67, 282, 564}, {297, 67, 721, 601}, 244, 526, 254, 574},
    {8, 16, 1024, 700, 3, {6, 66, 1012, 456}, 0, {7, 635, 281, 32}, {7, 67, 282, 564}, {297, 67, 721, 601}, 389, 526, 399, 574},
    {8, 16, 1024, 700, 5, {6, 66, 1012, 602}, 0, {7, 635, 281, 32}, {7, 67, 282, 564}, {297, 67, 721, 601}, 389, 526, 399, 574},
    {8, 16, 1500, 1000, 2, {455, 66, 1039, 766}, 836, {7, 935, 440, 32}, {7, 67, 441, 864}, {456, 67, 1038, 901}, 402, 826, 412, 874},
    {8, 16, 1500, 1000, 3, {6, 66, 1488, 756}, 0, {7, 935, 440, 32}, {7, 67, 441, 864}, {456, 67, 1038, 901}, 627, 826, 637, 874},
    {8, 16, 1500, 1000, 5, {6, 66, 1488, 902}, 0, {7, 935, 440, 32}, {7, 67, 441, 864}, {456, 67, 1038, 901}, 627, 826, 637, 874},
    {6, 13, 800, 600, 2, {233, 60, 561, 408}, 472, {7, 541, 218, 26}, {7, 61, 219, 476}, {234, 61, 560, 507}, 189, 455, 199, 494},
    {6, 13, 800, 600, 3, {6, 60, 788, 391}, 0, {7, 541, 218, 26}, {7, 61, 219, 476}, {234, 61, 560, 507}, 303, 455, 313, 494},
    {6, 13, 800, 600, 5, {6, 60, 788, 508}, 0, {7, 541, 218, 26}, {7, 61, 219, 476}, {234, 61, 560, 507}, 303, 455, 313, 494},
    {6, 13, 1024, 700, 2, {308, 60, 710, 519}, 583, {7, 641, 293, 26}, {7, 61, 294, 576}, {309, 61, 709, 607}, 264, 555, 274, 594},
    {6, 13, 1024, 700, 3, {6, 60, 1012, 491}, 0, {7, 641, 293, 26}, {7, 61, 294, 576}, {309, 61, 709, 607}, 415, 555, 425, 594},
    {6, 13, 1024, 700, 5, {6, 60, 1012, 608}, 0, {7, 641, 293, 26}, {7, 61, 294, 576}, {309, 61, 709, 607}, 415, 555, 425, 594},
    {6, 13, 1500, 1000, 2, {467, 60, 1027, 757}, 821, {7, 941, 452, 26}, {7, 61, 453, 876}, {468, 61, 1026, 907}, 422, 855, 432, 894},
    {6, 13, 1500, 1000, 3, {6, 60, 1488, 791}, 0, {7, 941, 452, 26}, {7, 61, 453, 876}, {468, 61, 1026, 907}, 653, 855, 663, 894},
    {6, 13, 1500, 1000, 5, {6, 60, 1488, 908}, 0, {7, 941, 452, 26}, {7, 61, 453, 876}, {468, 61, 1026, 907}, 653, 855, 663, 894},
};

// Starts from a zeroed record and enters the tab metrics before the rectangles are computed on
// that same record. side tells whether room is kept for the side tabs.
app_layouttype computed(int16_t bx, int16_t by, int16_t right, int16_t bottom, int16_t kind, bool side)
{
    app_layouttype l = {};
    app_tab_metrics(l, bx, by, kStatusHeight);
    app_layout_compute(l, bx, by, right, bottom, kind, side, kScrollWidth);
    return l;
}

TEST(AppLayoutTest, ViewRectanglesForClientSizesBaseUnitsAndViews)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(testing::Message() << "base " << c.baseX << "x" << c.baseY << " client " << c.right << "x"
                                        << c.bottom << " view " << c.kind);
        const app_layouttype l = computed(c.baseX, c.baseY, c.right, c.bottom, c.kind, false);
        expectRect(l.view, c.view, "view");
        EXPECT_EQ(l.searchbottom, c.searchBottom);
        expectRect(l.find, c.find, "find");
        expectRect(l.tree, c.tree, "tree");
        expectRect(l.list, c.list, "list");
        EXPECT_EQ(l.dropwidth, c.dropWidth);
        EXPECT_EQ(l.cmdtop, c.cmdTop);
        EXPECT_EQ(l.dots.x, c.dotsX);
        EXPECT_EQ(l.dots.y, c.dotsY);
        // These two follow from the base width alone, whatever the client size or view, so they
        // are computed here and have no column in the table.
        EXPECT_EQ(l.dots.cx, 3 * c.baseX);
        EXPECT_EQ(l.cmdwidth, 20 * c.baseX);
    }
}

TEST(AppLayoutTest, SideTabsNarrowTheViewToTheSideColumn)
{
    // The side column costs 18 base units and 3 pixels: 1012 - 147 = 865 with base 8, and 1012 -
    // 111 = 901 with base 6. Without side tabs the view keeps 1024 - 12 = 1012.
    EXPECT_EQ(computed(8, 16, 1024, 700, 6, true).view.cx, 865);
    EXPECT_EQ(computed(6, 13, 1024, 700, 6, true).view.cx, 901);
    EXPECT_EQ(computed(8, 16, 1024, 700, 6, false).view.cx, 1012);
}

TEST(AppLayoutTest, MinimumWidthGrowsWithTheTabs)
{
    app_layouttype l = {};
    app_tab_metrics(l, 8, 16, 0);
    // A main tab takes 15 base units and a gap of 4, which is 124 pixels with base 8, so one tab
    // fewer takes off exactly that. Seven tabs need 4 + 6 * 124 + 120 + 12 + 3 + 144 = 1027.
    EXPECT_EQ(app_min_width_of(l, 7), 1027);
    EXPECT_EQ(app_min_width_of(l, 6), 1027 - 124);
    app_tab_metrics(l, 6, 13, 0);
    EXPECT_EQ(app_min_width_of(l, 7), 781);
}

TEST(AppLayoutTest, FitWidthCentresOrPutsAtTheLeft)
{
    RECT r;
    // The window is 800 wide and needs 1027, so a new rectangle is delivered: the width grows, the
    // height of 700 stays, and the left edge becomes 253 / 2 = 126 in integer division.
    ASSERT_TRUE(app_fit_rect(800, 700, 1027, 1280, &r));
    EXPECT_EQ(r.left, (1280 - 1027) / 2);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right - r.left, 1027);
    EXPECT_EQ(r.bottom - r.top, 700);
    // Centring 1027 on a width of 1000 would put the left edge below zero, so 0 is expected
    // instead.
    ASSERT_TRUE(app_fit_rect(800, 700, 1027, 1000, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 5);
    // A window that already has the needed width gets no new rectangle; the result is false and r
    // is not read afterwards.
    EXPECT_FALSE(app_fit_rect(1027, 700, 1027, 1280, &r));
}

TEST(AppLayoutTest, TabHitsOnAndBesideTheEdges)
{
    app_layouttype l = {};
    app_tab_metrics(l, 8, 16, 0);
    app_layout_compute(l, 8, 16, 1024, 700, APP_VIEW_HELP, true, kScrollWidth);
    app_tabstatetype t = {};
    t.ntabs = 7;
    t.nsidetabs = 3;
    // hit is 0 for no tab, 1 for a main tab and 2 for a side tab. The points lie in pairs around
    // the edges: the last main tab is hit at x = 867 and missed at 868, the first side tab is hit
    // at x = 878 and missed at 877.
    struct {
        int x, y, hit, index;
    } cases[] = {
        {4, 30, 0, -1},   {5, 30, 1, 0},    {124, 30, 1, 0},  {126, 30, 0, -1}, {128, 30, 1, 1},
        {60, 2, 0, -1},   {60, 3, 1, 0},    {60, 58, 1, 0},   {60, 59, 0, -1},  {867, 30, 1, 6},
        {868, 30, 0, -1}, {878, 64, 2, 0},  {877, 64, 0, -1}, {900, 63, 0, -1}, {900, 88, 0, -1},
        {900, 100, 2, 1}, {900, 142, 2, 2}, {900, 143, 0, -1}, {1020, 100, 2, 1}, {1021, 100, 0, -1},
    };
    for (const auto& c : cases) {
        int16_t index = -1;
        EXPECT_EQ(app_tab_hit(l, t, c.x, c.y, &index), c.hit) << c.x << "," << c.y;
        // The index is compared for hits alone; the -1 in the rows without a hit is not checked.
        if (c.hit) {
            EXPECT_EQ(index, c.index) << c.x << "," << c.y;
        }
    }
    // With the last argument 1 the rectangle comes out larger than the tab: tab 1 starts at 4 +
    // 124 = 128, and 4 more pixels are expected on the left and 2 at the bottom.
    RECT r = app_tab_rect_of(l, 0, 1, 1);
    EXPECT_EQ(r.left, 128 - 4);
    EXPECT_EQ(r.bottom, 2 + 57 + 2);
    r = app_tab_rect_of(l, 1, 2, 0);
    EXPECT_EQ(r.top, 119);
    EXPECT_EQ(r.right, 877 + 144);
}

TEST(AppLayoutTest, ZoomMapsBothWays)
{
    const int commands[] = {180, 181, 182, 183, 184, 185};
    const int16_t zooms[] = {50, 75, 100, 125, 150, 200};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(app_zoom_from_command(commands[i]), zooms[i]);
        EXPECT_EQ(app_zoom_to_command(zooms[i]), commands[i]);
    }
    // Commands outside 180 to 185 mean 100 percent, and a zoom that is not in the list maps to
    // 182, the command of 100 percent.
    EXPECT_EQ(app_zoom_from_command(186), 100);
    EXPECT_EQ(app_zoom_from_command(0), 100);
    EXPECT_EQ(app_zoom_to_command(110), 182);
    EXPECT_EQ(app_zoom_to_command(0), 182);
}

// Ten pixels a character.
int fixedWidth(const wchar_t*, int len, void*)
{
    // A width that depends on the length alone makes the limits below exact: a limit of 150 holds
    // 15 characters, blanks included.
    return 10 * len;
}

TEST(AppLayoutTest, SplitTwoLinesCountsTheBlanks)
{
    // "Alpha Beta Gamma" would be 160 pixels against a limit of 150, so the first line ends after
    // "Beta". "Alpha Beta" is exactly 100 and is split at a limit of 100, so a text must be
    // narrower than the limit to stay whole. The second line may be wider than the limit, as
    // "Bbbbbbbbbb Cc Dd" with 160 shows.
    struct {
        const wchar_t* text;
        int width;
        int size;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        {L"Short text", 200, 40, L"Short text", L""},
        {L"Alpha Beta Gamma Delta", 150, 40, L"Alpha Beta", L"Gamma Delta"},
        {L"Aaaaaaaaaa Bbbbbbbbbb Cc Dd", 150, 40, L"Aaaaaaaaaa", L"Bbbbbbbbbb Cc Dd"},
        {L"Aaaaaaaaaaaaaaaaaaaa", 150, 40, L"Aaaaaaaaaaaaaaaaaaaa", L""},
        {L"A Bbbbbbbbbbbbbbbbbbb", 150, 40, L"A Bbbbbbbbbbbbbbbbbbb", L""},
        {L"Alpha Beta", 100, 40, L"Alpha", L"Beta"},
        {L"Alpha Beta Gamma Delta", 150, 5, L"Alph", L"Gamm"},
    };
    for (const auto& c : cases) {
        wchar_t first[40], second[40];
        // The size passed is the one from the table, not that of the arrays: with 5, four
        // characters and the terminator fit, hence "Alph" and "Gamm".
        app_split_two_lines_by(c.text, c.width, first, second, c.size, fixedWidth, nullptr);
        EXPECT_STREQ(first, c.first) << c.text;
        EXPECT_STREQ(second, c.second) << c.text;
    }
}

} // namespace
