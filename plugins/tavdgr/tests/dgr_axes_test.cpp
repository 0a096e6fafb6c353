// The diagram's axes: mapping, clipping, round linear steps, the logarithmic
// grid read back from a recorded picture, the page and the layout.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "dgr_axes.h"
#include "dgr_grid.h"
#include "dgr_opening.h"
#include "dgr_page.h"
#include "dgr_state.h"
#include "dgr_styles.h"
#include "fonts/qafont.h"
#include "recorded_picture.h"

namespace {

// Linear axes 0 to 100 on a frame from (100, 100) to (900, 700): page x =
// 100 + 8 x, page y = 700 - 6 y.
dgr_axestype linearAxes()
{
    // Value-initialised, so the logarithm flags and label gaps start at zero, and a test sets just
    // what it needs on top.
    dgr_axestype a{};
    a.left = 100;
    a.top = 100;
    a.right = 900;
    a.bottom = 700;
    dgr_axes_set_linear(&a, 0, 0, 100, 100);
    return a;
}

TEST(DiagramAxes, NiceStepsFollowTheSpanOfTheRange)
{
    // The start and end are multiples of the step and may fall inside the range given: with step
    // 5, 12 to 37 becomes 10 to 35, so 37 lies beyond the returned end.
    const struct {
        double a, b;
        double start, end, step;
        int decimals;
    } cases[] = {
        {0, 1.7, 0, 1.75, 0.25, 2},   // [1.6, 2): quarter steps, one decimal more
        {0, 100, 0, 100, 20, 0},      // [1, 1.6): fifths of the decade
        {12, 37, 10, 35, 5, 0},       // [2.5, 5): halves, ends rounded to the step
        {0, 0.17, 0, 0.175, 0.025, 3},
        {0, 17, 0, 17.5, 2.5, 1},     // a tens decade with quarter steps keeps one decimal
        {3, 10, 3, 10, 1, 1},         // [5, 10): whole units of the decade
        {0, 22, 0, 20, 4, 0},         // [2, 2.5): the end rounds to the nearest step
    };
    for (const auto& c : cases) {
        // No case expects -1, so an output the function leaves unwritten fails its check.
        double start = -1, end = -1, step = -1;
        int decimals = -1;
        ASSERT_EQ(dgr_nice_steps(c.a, c.b, &start, &end, &step, &decimals), 0) << c.a << " " << c.b;
        // Compared with a tolerance because steps such as 0.025 have no exact binary form.
        EXPECT_NEAR(step, c.step, 1e-9) << c.a << " " << c.b;
        EXPECT_NEAR(start, c.start, 1e-9) << c.a << " " << c.b;
        EXPECT_NEAR(end, c.end, 1e-9) << c.a << " " << c.b;
        EXPECT_EQ(decimals, c.decimals) << c.a << " " << c.b;
    }
    double start, end, step;
    int decimals;
    // A span near zero is refused just like an empty one. The outputs are uninitialised at this
    // point, so only the result may be checked.
    EXPECT_EQ(dgr_nice_steps(5, 5 + 1e-9, &start, &end, &step, &decimals), -1);
    EXPECT_EQ(dgr_nice_steps(5, 5, &start, &end, &step, &decimals), -1);
}

TEST(DiagramAxes, LogarithmicMappingPutsTheRangeOnTheFrame)
{
    dgr_axestype a = linearAxes();
    // The arguments run x minimum, y minimum, x maximum, y maximum. Both axes span two decades:
    // 800 units across give 400 per decade, so 100 falls on 100 + 400 = 500; 600 units down give
    // 300 per decade, so y 10 falls on 700 - 300 = 400.
    dgr_axes_set_log(&a, 10, 1, 1000, 100);
    EXPECT_EQ(dgr_x_to_page(&a, 10), 100);
    EXPECT_EQ(dgr_x_to_page(&a, 100), 500);
    EXPECT_EQ(dgr_x_to_page(&a, 1000), 900);
    EXPECT_EQ(dgr_y_to_page(&a, 1), 700);
    EXPECT_EQ(dgr_y_to_page(&a, 10), 400);
    EXPECT_EQ(dgr_y_to_page(&a, 100), 100);
    // The page value is truncated: 700 - 90.3 gives 609.
    EXPECT_EQ(dgr_y_to_page(&a, 2), static_cast<int>(700 - std::log10(2.0) * 300));
    float xmin, ymin, xmax, ymax;
    dgr_axes_get_range(&a, &xmin, &ymin, &xmax, &ymax);
    // The range comes back as the values given, not as their logarithms, and exactly.
    EXPECT_EQ(xmin, 10);
    EXPECT_EQ(ymax, 100);
    RECT frame;
    dgr_axes_get_frame(&a, &frame);
    EXPECT_EQ(frame.right, 900);
    EXPECT_EQ(frame.bottom, 700);
}

TEST(DiagramAxes, SegmentsAreClippedToTheFrame)
{
    const dgr_axestype a = linearAxes();
    // The result is -1 when nothing is left to draw, 1 when a slanted or level segment was cut,
    // and 0 otherwise. A vertical segment gives 0 even when its ends were clamped, so 0 does not
    // prove that both ends lay inside. In the last case the line meets y = 100 at x = 33.3, page
    // 366.7, truncated to 366.
    const struct {
        const char* what;
        float x1, y1, x2, y2;
        int result;
        int out[4];
    } cases[] = {
        {"wholly above", 10, 120, 50, 150, -1, {}},
        {"wholly left", -30, 10, -10, 90, -1, {}},
        {"wholly below", 10, -5, 90, -1, -1, {}},
        {"inside", 10, 10, 50, 50, 0, {180, 640, 500, 400}},
        {"vertical, clamped", 50, -20, 50, 150, 0, {500, 700, 500, 100}},
        {"cut at left and right", -50, 50, 150, 50, 1, {100, 400, 900, 400}},
        {"ordered by x, cut at the top", 50, 150, 0, 0, 1, {100, 700, 366, 100}},
    };
    for (const auto& c : cases) {
        int out[4];
        EXPECT_EQ(dgr_clip_coords(&a, c.x1, c.y1, c.x2, c.y2, out), c.result) << c.what;
        // For a rejected segment the output is not looked at, as there are no end points to
        // compare.
        if (c.result < 0)
            continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], c.out[i]) << c.what << " " << i;
    }

    plgtest::RecordedPicture picture;
    // The rejected segment must leave no trace in the recording, so exactly one line remains after
    // both calls.
    EXPECT_EQ(dgr_clip_line(&a, picture.dc(), 10, 120, 50, 150), -1);
    EXPECT_EQ(dgr_clip_line(&a, picture.dc(), -50, 50, 150, 50), 1);
    picture.finish();
    // Stops the test here if the list is empty, since the next checks index its first element.
    ASSERT_EQ(picture.lines().size(), 1u);
    EXPECT_EQ(picture.lines()[0].x1, 100);
    EXPECT_EQ(picture.lines()[0].x2, 900);
}

TEST(DiagramAxes, PolylineEndsWhereItLeavesAndStartsWhereItEnters)
{
    const RECT frame{100, 100, 900, 700};
    // In, in, out: the third point moves to the right border.
    POINT leaving[] = {{200, 400}, {500, 400}, {1100, 400}, {1200, 400}};
    // The array is changed in place and the result is the number of points still valid from its
    // start; the fourth point lies past that count and must not be drawn.
    ASSERT_EQ(dgr_clip_polyline(leaving, 4, &frame), 3);
    EXPECT_EQ(leaving[2].x, 900);
    EXPECT_EQ(leaving[2].y, 400);
    // Out, out, in, in: the first point is dropped, the second moves to the
    // top border.
    POINT entering[] = {{200, -300}, {300, 0}, {300, 200}, {400, 300}};
    // The segment from (300, 0) to (300, 200) crosses the top border at y = 100. The kept points
    // move to the front of the array, so the crossing becomes element 0.
    ASSERT_EQ(dgr_clip_polyline(entering, 4, &frame), 3);
    EXPECT_EQ(entering[0].x, 300);
    EXPECT_EQ(entering[0].y, 100);
    EXPECT_EQ(entering[2].x, 400);
    // Never inside: nothing to draw.
    POINT outside[] = {{0, 0}, {50, 50}, {90, 800}};
    // Fewer than two points make no segment, so both 0 and 1 are accepted.
    EXPECT_LE(dgr_clip_polyline(outside, 3, &frame), 1);
}

class DiagramGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The diagram state is global and outlives a test. It is cleared before the styles are set
        // up because their size depends on it: a throw table left switched on would shrink them.
        std::memset(&dgr_state, 0, sizeof dgr_state);
        dgr_styles();
    }
};

TEST_F(DiagramGrid, AirflowAxisFrom7To140GetsItsLinesAndLabels)
{
    dgr_axestype a = linearAxes();
    a.xlabelgap = 10;
    // The maximum is 20 times the minimum, so the full 800 units stand for log10(20). One decade
    // is then about 614.9 units, which puts 70 on page x 714.
    dgr_axes_set_log(&a, 7, 10, 140, 1000);
    plgtest::RecordedPicture picture;
    dgr_log_grid_x(picture.dc(), "DPDG_X", &a);
    picture.finish();

    // Where each value falls, from the mapping's formula.
    auto page = [](double v) { return 100 + static_cast<int>((std::log10(v) - std::log10(7.0)) * 800 / std::log10(20.0)); };
    std::set<int> all, thick, expectedAll, expectedThick;
    for (const auto& l : picture.lines()) {
        ASSERT_EQ(l.x1, l.x2);
        all.insert(l.x1);
        // A width of 4 marks the thick lines, which are the ones that carry a label.
        if (l.width == 4)
            thick.insert(l.x1);
    }
    // The spacing widens with the value: 1 up to 10, 2 up to 20, 5 up to 50, 10 up to 100, then
    // 20. The range's own ends, 7 and 140, get no grid line.
    for (double v : {8, 9, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 120})
        expectedAll.insert(page(v));
    // Thick lines stand at 1, 2, 3 and 5 times a power of ten, as far as these lie in the range.
    for (double v : {10, 20, 30, 50, 100})
        expectedThick.insert(page(v));
    EXPECT_EQ(all, expectedAll);
    EXPECT_EQ(thick, expectedThick);
    std::set<std::wstring> labels;
    for (const auto& t : picture.texts()) {
        labels.insert(t.text);
        EXPECT_EQ(t.y, 710);
    }
    EXPECT_EQ(labels, (std::set<std::wstring>{L"10", L"20", L"30", L"50", L"100"}));
}

TEST_F(DiagramGrid, AxisWithoutAUsableRangeDrawsNothing)
{
    // Zero and negative minimums have no logarithm, equal ends leave no span to divide by, and the
    // last case runs backwards.
    const struct {
        float minimum, maximum;
    } cases[] = {{0, 100}, {-5, 100}, {100, 100}, {200, 100}};
    for (const auto& c : cases) {
        dgr_axestype a = linearAxes();
        // The fields are written directly, so the grid functions themselves have to cope with the
        // bad range.
        a.xmin = a.ymin = c.minimum;
        a.xmax = a.ymax = c.maximum;
        a.xlog = a.ylog = 1;
        a.xfactor = a.yfactor = 1;
        plgtest::RecordedPicture picture;
        dgr_log_grid_x(picture.dc(), "DPDG_X", &a);
        dgr_log_grid_y(picture.dc(), &a);
        picture.finish();
        EXPECT_TRUE(picture.lines().empty()) << c.minimum << " " << c.maximum;
        EXPECT_TRUE(picture.texts().empty()) << c.minimum << " " << c.maximum;
    }
}

TEST_F(DiagramGrid, PressureAxisLabelsStandLeftOfTheFrame)
{
    dgr_axestype a = linearAxes();
    a.ylabelgap = 10;
    dgr_axes_set_log(&a, 10, 10, 100, 300);
    plgtest::RecordedPicture picture;
    dgr_log_grid_y(picture.dc(), &a);
    picture.finish();
    std::set<std::wstring> labels;
    for (const auto& t : picture.texts()) {
        labels.insert(t.text);
        EXPECT_EQ(t.x, 90);
    }
    // 10 lies on the frame's bottom: labelled, its line left out.
    EXPECT_EQ(labels, (std::set<std::wstring>{L"10", L"20", L"30", L"50", L"100", L"200", L"300"}));
    // The value 10 maps to page y 700, so a line drawn for it would break this limit.
    for (const auto& l : picture.lines())
        EXPECT_LT(l.y1, 697);
}

TEST(DiagramStyles, FitFontAndRotatedLabel)
{
    // An empty text gets the largest height, 50, and a text that cannot fit gets the smallest, 10,
    // rather than a failure.
    EXPECT_EQ(dgr_fit_height("", 100), 50);
    EXPECT_EQ(dgr_fit_height("A rather long product title that never fits", 5), 10);
    // The exact height depends on the measured font, so only a value strictly between the two
    // limits is required.
    const int16_t h = dgr_fit_height("QUR-160", 120);
    EXPECT_GE(h, 11);
    EXPECT_LT(h, 50);

    const RECT square{0, 0, 100, 100};
    // The line is given as x1, y1, x2, y2 with y growing downwards, so this one climbs to the
    // right. The angle is in tenths of a degree: 450 is 45 degrees.
    const int rising[4] = {0, 100, 100, 0};
    EXPECT_EQ(dgr_rotated_escapement(&square, rising), 450);
    const int flat[4] = {0, 50, 100, 50};
    EXPECT_EQ(dgr_rotated_escapement(&square, flat), 0);
    // On a page twice as tall as wide the same line is drawn at atan(1/2).
    const RECT tall{0, 0, 100, 200};
    EXPECT_EQ(dgr_rotated_escapement(&tall, rising),
              static_cast<int>(std::floor(std::atan(-100.0 / 50.0) * -572.9582790879778 + 0.5)));
    const RECT empty{0, 0, 0, 0};
    const int upright[4] = {10, 100, 10, 0};
    // Neither the empty rectangle nor the zero horizontal run may lead to a division by zero; the
    // line still reads as 90 degrees.
    EXPECT_EQ(dgr_rotated_escapement(&empty, upright), 900);
}

class DiagramPage : public DiagramGrid {
protected:
    // Created with the fixture object, before SetUp runs. The fixture owns it; the diagram state
    // only borrows the handle.
    HDC dc_ = CreateCompatibleDC(nullptr);
    void TearDown() override { DeleteDC(dc_); }
};

TEST_F(DiagramPage, BareOpeningDiagramWithANote)
{
    dgr_state.dc = dc_;
    dgr_state.bare = 1;
    dgr_state.openingdiagram = 1;
    std::wcscpy(dgr_state.productnote, L"A note");
    dgr_page();
    EXPECT_EQ(dgr_state.picwidth, 1000);
    // The note adds 60 to the full page in the next test's table, but nothing to a bare opening
    // diagram, which stays at 1080.
    EXPECT_EQ(dgr_state.picheight, 1080);
    POINT origin;
    SIZE extent;
    // The window is read back from the device context, since a bare diagram shows only a part of
    // the page: here x 80 to 840 and y 320 to 1040.
    GetWindowOrgEx(dc_, &origin);
    GetWindowExtEx(dc_, &extent);
    EXPECT_EQ(origin.x, 80);
    EXPECT_EQ(origin.y, 320);
    EXPECT_EQ(extent.cx, 760);
    EXPECT_EQ(extent.cy, 720);
    EXPECT_EQ(GetMapMode(dc_), MM_ANISOTROPIC);
}

TEST_F(DiagramPage, PageOriginsAndSizes)
{
    // The velocity scale adds 50 to the window height of a bare diagram, 640 to 690, and a throw
    // table moves the window's origin from 300 to 250.
    const struct {
        int16_t bare, opening, throwgiven;
        bool note;
        int16_t scales;
        int height, ox, oy, ey;
    } cases[] = {
        {0, 0, 0, false, 0, 1000, 0, 0, 1000},
        {0, 0, 0, true, 0, 1060, 0, 0, 1060},
        {1, 0, 0, false, 0, 1000, 80, 300, 640},
        {1, 0, 0, false, DGR_SCALE_VELOCITY, 1000, 80, 300, 690},
        {1, 1, 0, false, DGR_SCALE_VELOCITY, 1080, 80, 320, 720},
        {1, 0, 1, false, 0, 1000, 80, 250, 640},
    };
    for (const auto& c : cases) {
        // SetUp runs once per test, not per case, so the state is cleared here as well. That also
        // wipes the device context, which must be set again before the page is laid out.
        std::memset(&dgr_state, 0, sizeof dgr_state);
        dgr_state.dc = dc_;
        dgr_state.bare = c.bare;
        dgr_state.openingdiagram = c.opening;
        dgr_state.throwgiven = c.throwgiven;
        dgr_state.axes.extrascales = c.scales;
        if (c.note)
            std::wcscpy(dgr_state.productnote, L"A note");
        dgr_page();
        POINT origin;
        SIZE extent;
        GetWindowOrgEx(dc_, &origin);
        GetWindowExtEx(dc_, &extent);
        EXPECT_EQ(dgr_state.picheight, c.height);
        EXPECT_EQ(origin.x, c.ox);
        EXPECT_EQ(origin.y, c.oy);
        EXPECT_EQ(extent.cy, c.ey) << c.bare << c.opening << c.scales;
    }
}

TEST_F(DiagramPage, LayoutFromTheFontHeights)
{
    std::strcpy(dgr_state.family, "MIK");
    dgr_layout(1000, 1000, false, 0);
    // A reference into the global state, so the checks after each later layout call see the new
    // values.
    const dgr_axestype& a = dgr_state.axes;
    // Y 22, YN 25, X 22, XN 25, TBT 25; the y name "@dp@bst" is 7 long.
    EXPECT_EQ(a.extrascales, 0);
    // Integer arithmetic, cut at each division: 29 + 20 + 87 = 136.
    EXPECT_EQ(a.ynamemargin, 22 * 4 / 3 + 20 + 7 * 25 / 2);
    EXPECT_EQ(a.rowheight, 10 + 2 * 22);
    EXPECT_EQ(a.left, 250);
    EXPECT_EQ(a.right, 750);
    EXPECT_EQ(a.top, 7 * 25 + 130 + 2 * 22);
    EXPECT_EQ(a.bottom, 1000 - 54 - 25 - 10);

    // A velocity family gets the velocity scale: a single row height and
    // four rows under the frame.
    std::strcpy(dgr_state.family, "QEW");
    dgr_layout(1000, 1000, false, 0);
    // The scale comes from the family alone, as the call passes no extra scales.
    EXPECT_EQ(a.extrascales, DGR_SCALE_VELOCITY);
    EXPECT_EQ(a.bottom, 1000 - 4 * 32 - 25 - 10);
    // The LpA-over-airflow diagram has none and a narrower margin.
    dgr_layout(1000, 750, true, 0);
    EXPECT_EQ(a.extrascales, 0);
    EXPECT_EQ(a.left, 166);

    // With a throw table: the styles at 0.75, the frame 75 narrower, and
    // the throw scale's row above it.
    dgr_state.throwgiven = 1;
    // The styles read the throw flag when they are set up, so the flag has to be set first. 25
    // times 0.75 is 18.75, cut to 18; likewise 22 becomes 16.
    dgr_styles();
    EXPECT_EQ(qafont_Hmm10("DPDG_TBT"), 18);
    dgr_layout(1000, 1000, false, DGR_SCALE_THROW | DGR_SCALE_ROOM | DGR_SCALE_M3H);
    const int x = 16, row = 10 + x;
    EXPECT_EQ(a.right, 1000 - 250 - 75);
    EXPECT_EQ(a.top, 7 * 18 + 130 + 2 * x + row);
    // Five rows of 26 below the frame and one more for the throw scale: 1000 - 130 - 18 - 10 - 26
    // = 816.
    EXPECT_EQ(a.bottom, 1000 - 5 * row - 18 - 10 - row);
    EXPECT_STREQ(a.yunit, "[Pa]");
    dgr_state.throwgiven = 0;
    // Clearing the flag does not resize styles already set up, so they are built again at full
    // size for whatever runs next.
    dgr_styles();
}

} // namespace

namespace {

TEST(OpeningDiagram, PositionsAndGridStep)
{
    // One position per whole unit with both ends counted, so 20 to 45 gives 26. The count stops at
    // 101 for 0 to 500, equal ends give one position, and a reversed range gives none but still a
    // step of 1.
    const struct {
        float minimum, maximum;
        int count;
        float step;
    } cases[] = {
        {0, 100, 101, 10}, {20, 45, 26, 1}, {0, 40, 41, 5}, {0, 500, 101, 10}, {10, 10, 1, 1}, {30, 10, 0, 1},
    };
    for (const auto& c : cases) {
        float step = 0;
        EXPECT_EQ(dgr_opening_positions(c.minimum, c.maximum, &step), c.count) << c.minimum << " " << c.maximum;
        EXPECT_EQ(step, c.step) << c.minimum << " " << c.maximum;
    }
}

} // namespace
