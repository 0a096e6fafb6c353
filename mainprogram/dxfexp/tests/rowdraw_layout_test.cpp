// Tests of a row's layout drawing: the grid filled from the sorted entries, empty cells, the column
// widths and the base picture scaled to hold the grid, with sub-model pictures that are rectangles
// around their installation point.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "geometry/kernel/gm_attribute.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/tests_common/gm_test_model.h"
#include "modal_ui_harness.h"
#include "rowdraw_layout.h"
#include "rowdraw_method.h"

namespace {

// A closed rectangle from (x0, y0) to (x1, y1) drawn as one polyline.
void rectangle(gm_model* m, double x0, double y0, double x1, double y1)
{
    const gm_point p[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (int k = 0; k < 5; ++k)
        gm_model_append_node3(m, k == 0 ? GMNODE_PLINE_STARTPOINT : (k == 4 ? GMNODE_PLINE_ENDPOINT : GMNODE_PLINE_MIDPOINT),
                              1, &p[k]);
}

// Sub-model pictures by name: "W x H" rectangles centred on their installation point at (1000, 1000).
struct Pictures {
    std::vector<std::string> made;
    int operator()(const std::string& name, gm_model* out)
    {
        made.push_back(name);
        if (name == "unreadable")
            return -1;
        double w = 0, h = 0;
        std::sscanf(name.c_str(), "%lf x %lf", &w, &h);
        rectangle(out, 1000 - w / 2, 1000 - h / 2, 1000 + w / 2, 1000 + h / 2);
        const gm_point install{1000, 1000, 0}, dir{1, 0, 0}, normal{0, 0, 1};
        gm_connection_point(out, 5, &install, &dir, &normal, 0, 0, 0, 0);
        return 0;
    }
};

// A base sheet: its frame and, when asked, the drawing-area points 1 (top left) and 2 (bottom right).
void sheet(TestModel& base, double width, double height, bool area)
{
    rectangle(&base.m, 0, 0, width, height);
    if (area) {
        const gm_point first{0, height, 0}, second{width, 0, 0}, dir{1, 0, 0}, normal{0, 0, 1};
        gm_connection_point(&base.m, 1, &first, &dir, &normal, 0, 0, 0, 0);
        gm_connection_point(&base.m, 2, &second, &dir, &normal, 0, 0, 0, 0);
    }
}

// The first two points of every polyline of the model, in model order: for a rectangle its lower
// left and lower right corners.
std::vector<std::pair<gm_point, gm_point>> polylineStarts(const TestModel& m)
{
    std::vector<std::pair<gm_point, gm_point>> out;
    for (int k = 0; k + 1 < m.m.count; ++k) {
        if (m.type(k) == GMNODE_PLINE_STARTPOINT)
            out.emplace_back(m.pointAt(k), m.pointAt(k + 1));
    }
    return out;
}

struct Layout {
    rowdraw_layout l;
    Layout() { rowdraw_layout_init(&l); }
    ~Layout() { rowdraw_layout_release(&l); }
};

} // namespace

TEST(RowdrawLayout, EntriesFillTheGridByRowAndColumn)
{
    struct Case {
        std::vector<rowdraw_entry> entries;
        std::map<std::pair<int, int>, std::string> cells; // (layout row, column) -> picture
    } cases[] = {
        {{{21, "30 x 10"}, {12, "20 x 10"}, {11, "10 x 10"}}, {{{0, 0}, "10"}, {{0, 1}, "20"}, {{1, 0}, "30"}}},
        {{{22, "20 x 10"}, {21, "10 x 10"}, {41, "30 x 10"}}, {{{1, 0}, "10"}, {{1, 1}, "20"}, {{2, 0}, "30"}}},
        {{{11, "10 x 10"}, {12, "@Empty"}, {13, "30 x 10"}}, {{{0, 0}, "10"}, {{0, 1}, "empty"}, {{0, 2}, "30"}}},
        // A sixth column and a sixth row do not fit the grid and are left out.
        {{{11, "1 x 1"}, {12, "2 x 1"}, {13, "3 x 1"}, {14, "4 x 1"}, {15, "5 x 1"}, {16, "6 x 1"}},
         {{{0, 0}, "1"}, {{0, 1}, "2"}, {{0, 2}, "3"}, {{0, 3}, "4"}, {{0, 4}, "5"}}},
        {{{21, "1 x 1"}, {31, "2 x 1"}, {41, "3 x 1"}, {51, "4 x 1"}, {61, "5 x 1"}},
         {{{1, 0}, "1"}, {{2, 0}, "2"}, {{3, 0}, "3"}, {{4, 0}, "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.front().modelName);
        Layout layout;
        Pictures pictures;
        ASSERT_EQ(0, rowdraw_layout_cells(&layout.l, c.entries, std::ref(pictures)));
        std::map<std::pair<int, int>, std::string> got;
        for (int r = 0; r < kRowdrawGrid; ++r) {
            for (int k = 0; k < kRowdrawGrid; ++k) {
                const rowdraw_cell& cell = layout.l.cells[r][k];
                if (cell.empty)
                    got[{r, k}] = "empty";
                else if (cell.width > 0)
                    got[{r, k}] = std::to_string(cell.width);
            }
        }
        EXPECT_EQ(c.cells, got);
        EXPECT_EQ(0, layout.l.missingInstallPoints);
    }
}

// Columns 500 and 300 wide make a grid 840 wide (their sum and 40): a sheet whose drawing area is
// 420 wide (and tall enough) is drawn twice as large; the cells stand side by side 10 apart, centred
// in the area.
TEST(RowdrawLayout, BaseIsScaledToHoldTheGrid)
{
    Layout layout;
    Pictures pictures;
    ASSERT_EQ(0, rowdraw_layout_cells(&layout.l, {{11, "500 x 200"}, {12, "300 x 100"}}, std::ref(pictures)));
    TestModel base, out;
    sheet(base, 420, 200, true);
    ASSERT_EQ(0, rowdraw_layout_place(&layout.l, &base.m, &out.m));
    EXPECT_EQ(500, layout.l.columnWidth[0]);
    EXPECT_EQ(300, layout.l.columnWidth[1]);
    EXPECT_EQ(0, layout.l.columnWidth[2]);
    EXPECT_EQ(200, layout.l.rowHeight[0]);
    const auto lines = polylineStarts(out);
    ASSERT_EQ(3u, lines.size());
    // The sheet's frame first, scaled by 840 / 420.
    EXPECT_EQ(840.0, lines[0].second.x);
    // Then the cells: the area (0..840, 0..400 after scaling) holds a grid of 840 x 240 centred in
    // it, so the start is at x 0 and y 400 - 80; the first row's middle lies 100 below it.
    EXPECT_EQ(0.0, lines[1].first.x);
    EXPECT_EQ(120.0, lines[1].first.y);
    EXPECT_EQ(510.0, lines[2].first.x);
    EXPECT_EQ(170.0, lines[2].first.y);
    EXPECT_EQ(810.0, lines[2].second.x);
}

TEST(RowdrawLayout, EmptyCellKeepsItsColumnsPlaceAndWidth)
{
    Layout layout;
    Pictures pictures;
    ASSERT_EQ(0, rowdraw_layout_cells(&layout.l, {{11, "100 x 50"}, {12, "@Empty"}, {13, "60 x 50"},
                                                  {21, "100 x 50"}, {22, "80 x 50"}, {23, "60 x 50"}},
                                      std::ref(pictures)));
    TestModel base, out;
    ASSERT_EQ(-1, rowdraw_layout_place(&layout.l, &base.m, &out.m));
    // Without drawing-area points the cells start at the origin. Row 0: 100, the empty column of
    // width 80, then the 60 cell: its left edge at 100 + 10 + 80 + 10.
    const auto lines = polylineStarts(out);
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(0.0, lines[0].first.x);
    EXPECT_EQ(200.0, lines[1].first.x);
    EXPECT_EQ(260.0, lines[1].second.x);
    EXPECT_EQ(110.0, lines[3].first.x);
    gm_point lo, hi;
    ASSERT_EQ(0, gm_model_get_bounding_box(&out.m, &lo, &hi));
    EXPECT_EQ(0.0, lo.x);
    EXPECT_EQ(260.0, hi.x);
}

TEST(RowdrawLayout, UnreadableModelEmptiesTheLayout)
{
    Layout layout;
    Pictures pictures;
    EXPECT_EQ(-1, rowdraw_layout_cells(&layout.l, {{11, "10 x 10"}, {12, "unreadable"}, {13, "10 x 10"}},
                                       std::ref(pictures)));
    EXPECT_EQ(0, layout.l.cells[0][0].model.count);
    EXPECT_EQ(2u, pictures.made.size());
}

TEST(RowdrawLayout, MissingInstallationPointIsCounted)
{
    Layout layout;
    ASSERT_EQ(0, rowdraw_layout_cells(&layout.l, {{11, "any"}}, [](const std::string&, gm_model* out) {
        rectangle(out, 5, 5, 25, 15);
        return 0;
    }));
    EXPECT_EQ(1, layout.l.missingInstallPoints);
    EXPECT_EQ(20, layout.l.cells[0][0].width);
    // The picture stays where it was drawn.
    gm_node first;
    ASSERT_EQ(0, gm_model_get_node(&layout.l.cells[0][0].model, 0, &first));
    const double x = first.x;
    EXPECT_EQ(5.0, x);
}

TEST(RowdrawMethod, DrawingMethodIsNotAvailable)
{
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(-1, mlib_no_drawing_method(nullptr));
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_NE(std::wstring::npos,
              harness.seen()[0].text.find(L"Product drawing method isn't available with current Tav version!"));
}
