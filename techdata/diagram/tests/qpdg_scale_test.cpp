// Diagram scales: the layout, value mapping, grid marks and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "diagram/qpdg_scale.h"

namespace {

// Lets the smart pointer hand the scale back through qpdg_scale_release, also when an ASSERT
// leaves the test early.
struct ScaleFree {
    void operator()(qpdg_scaletype* s) const { qpdg_scale_release(s); }
};
using Scale = std::unique_ptr<qpdg_scaletype, ScaleFree>;

// Makes a scale with both axes logarithmic and fixed titles, so that a test states just the
// ranges. The returned pointer owns the scale.
Scale logScale(float xmin, float ymin, float xmax, float ymax)
{
    return Scale(qpdg_scale_create(true, true, xmin, ymin, xmax, ymax, 0, 0, 5, 0, 3, 0, "qv [l/s]", "dpt [Pa]",
                                   "MIJ-125"));
}

// Reduces the marks to their values in the order given, so a whole axis can be compared with one
// list.
std::vector<float> values(const std::vector<qpdg_gridmark>& marks, bool labelsOnly)
{
    std::vector<float> out;
    for (const qpdg_gridmark& m : marks)
        if (!labelsOnly || m.label)
            out.push_back(m.value);
    return out;
}

} // namespace

TEST(DiagramScale, LogarithmicAxisFrom20To2000)
{
    const std::vector<qpdg_gridmark> marks = qpdg_scale_log_marks(20, 2000);
    // Within a decade the marks stand at 1, 1.5, 2 and then every whole step up to 9, so 150 and
    // 1500 appear while 250 does not.
    EXPECT_EQ(values(marks, false), (std::vector<float>{20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 300, 400, 500,
                                                        600, 700, 800, 900, 1000, 1500, 2000}));
    // Labels are fewer: those at 1, 2, 3 and 5 of a decade.
    EXPECT_EQ(values(marks, true), (std::vector<float>{20, 30, 50, 100, 200, 300, 500, 1000, 2000}));
}

TEST(DiagramScale, LogarithmicAxisEdges)
{
    // The walk starts a little below the minimum and stops a little above
    // the maximum.
    EXPECT_EQ(values(qpdg_scale_log_marks(0.99f, 5.05f), false), (std::vector<float>{1, 1.5f, 2, 3, 4, 5}));
    EXPECT_EQ(values(qpdg_scale_log_marks(0.4f, 0.8f), true), (std::vector<float>{0.5f}));
    // Zero has no logarithm and an upside-down range has no marks; both must end in an empty list
    // rather than an endless walk.
    EXPECT_TRUE(qpdg_scale_log_marks(0, 100).empty());
    EXPECT_TRUE(qpdg_scale_log_marks(100, 10).empty());
}

TEST(DiagramScale, LinearAxisStartsAtTheStepNearTheMinimum)
{
    // The first multiple of 5 after 3 is 5, and 25 is too far beyond 21 to be kept.
    EXPECT_EQ(values(qpdg_scale_linear_marks(3, 21, 5), true), (std::vector<float>{5, 10, 15, 20}));
    EXPECT_EQ(values(qpdg_scale_linear_marks(0, 20, 5), true), (std::vector<float>{0, 5, 10, 15, 20}));
    // A mark a little past the end is allowed: 5 is kept for a maximum of 3.
    EXPECT_EQ(values(qpdg_scale_linear_marks(-7, 3, 5), true), (std::vector<float>{-5, 0, 5}));
    // A step of 0 would not advance, so no marks are expected.
    EXPECT_TRUE(qpdg_scale_linear_marks(0, 10, 0).empty());
}

TEST(DiagramScale, LayoutOfTheDefaultArea)
{
    Scale s = logScale(10, 5, 1000, 500);
    ASSERT_TRUE(s);
    // W = H = 10,001: label font 400, o = 200, title font 500, heading 625.
    EXPECT_EQ(s->linewidth, 10);
    EXPECT_EQ(s->labelfont, 400);
    // Half the label font is 200 per character step: the margins are 803 for y and 1205 for x.
    EXPECT_EQ(s->ylabelmargin, 3 + 200 * 4);
    EXPECT_EQ(s->xlabelmargin, 5 + 200 * 6);
    // The left edge is the label margin plus 750, which gives 1553; the bottom edge is 10000 -
    // 1205 - 750 = 8045.
    EXPECT_EQ(s->plotleft, 803 + 750);
    EXPECT_EQ(s->plottop, 1562);
    EXPECT_EQ(s->plotright, 10000 - 1000);
    EXPECT_EQ(s->plotbottom, 10000 - 1205 - 750);
    // Both ranges cover two decades, so the scale factors are units per decade: 3723.5 across and
    // 3241.5 down.
    EXPECT_FLOAT_EQ(s->xscale, (9000 - 1553) / 2.0f);
    EXPECT_FLOAT_EQ(s->yscale, (8045 - 1562) / 2.0f);
    EXPECT_EQ(qpdg_scale_x(s.get(), 10), s->plotleft);
    EXPECT_EQ(qpdg_scale_x(s.get(), 1000), s->plotright);
    // The middle is 1553 + 3723.5 = 5276.5. Integer division gives 5276, and the added 1 stands
    // for rounding up.
    EXPECT_EQ(qpdg_scale_x(s.get(), 100), (1553 + 9000) / 2 + 1);
    // Logical y grows downwards, so the minimum lies on the bottom edge and the maximum on the top
    // one.
    EXPECT_EQ(qpdg_scale_y(s.get(), 5), s->plotbottom);
    EXPECT_EQ(qpdg_scale_y(s.get(), 500), s->plottop);

    // An area this narrow is refused, and the scale must keep its former layout, as the unchanged
    // right edge shows.
    EXPECT_FALSE(qpdg_scale_layout(s.get(), 0, 0, 48, 1000));
    EXPECT_EQ(s->plotright, 9000);
    // An area of 2000 by 1000 units: the font follows the smaller side, 1000 / 25 = 40, and half
    // of it, 20, sets the right margin of 100.
    EXPECT_TRUE(qpdg_scale_layout(s.get(), 100, 200, 2099, 1199));
    EXPECT_EQ(s->linewidth, 2);
    EXPECT_EQ(s->labelfont, 40);
    EXPECT_EQ(s->plotright, 2099 - 20 * 5);
}

TEST(DiagramScale, LongTitlesAreLeftEmpty)
{
    Scale s(qpdg_scale_create(false, false, 0, 0, 10, 10, 1, 1, 3, 0, 3, 0, "1234567890123456789",
                              "12345678901234567890", std::string(80, 'h').c_str()));
    ASSERT_TRUE(s);
    // A title of 19 characters still fits, while one of 20 is dropped whole and not cut; the
    // heading of 80 characters is dropped too.
    EXPECT_STREQ(s->xtitle, "1234567890123456789");
    EXPECT_STREQ(s->ytitle, "");
    EXPECT_STREQ(s->heading, "");
    float a, b, c, d;
    qpdg_scale_ranges(s.get(), &a, &b, &c, &d);
    // The ranges come back as both minima followed by both maxima.
    EXPECT_EQ(std::vector<float>({a, b, c, d}), std::vector<float>({0, 0, 10, 10}));
}

TEST(DiagramScale, SegmentsAreClippedToThePlot)
{
    Scale s(qpdg_scale_create(false, false, 0, 0, 100, 100, 10, 10, 3, 0, 3, 0, "x", "y", "h"));
    ASSERT_TRUE(s);
    qpdg_scale_layout(s.get(), 0, 0, 10000, 10000);
    POINT a, b;
    // Wholly above, left, right or below: nothing.
    EXPECT_FALSE(qpdg_scale_clip(s.get(), 10, 120, 90, 150, &a, &b));
    EXPECT_FALSE(qpdg_scale_clip(s.get(), -10, 10, -1, 90, &a, &b));
    EXPECT_FALSE(qpdg_scale_clip(s.get(), 110, 10, 101, 90, &a, &b));
    EXPECT_FALSE(qpdg_scale_clip(s.get(), 10, -1, 90, -5, &a, &b));
    // Crossing: cut at the plot's edges, ends ordered by x.
    ASSERT_TRUE(qpdg_scale_clip(s.get(), 150, 50, -50, 50, &a, &b));
    // The segment was given from right to left, yet a must be its left end and b its right end.
    EXPECT_EQ(a.x, s->plotleft);
    EXPECT_EQ(b.x, s->plotright);
    EXPECT_EQ(a.y, qpdg_scale_y(s.get(), 50));
    ASSERT_TRUE(qpdg_scale_clip(s.get(), -50, -50, 150, 150, &a, &b));
    // The diagonal y = x from -50 to 150 enters and leaves the plot exactly at two corners.
    EXPECT_EQ(a.x, s->plotleft);
    EXPECT_EQ(a.y, s->plotbottom);
    EXPECT_EQ(b.x, s->plotright);
    EXPECT_EQ(b.y, s->plottop);
    // A line inside stays as it is.
    ASSERT_TRUE(qpdg_scale_clip(s.get(), 20, 30, 40, 60, &a, &b));
    EXPECT_EQ(a.x, qpdg_scale_x(s.get(), 20));
    EXPECT_EQ(b.y, qpdg_scale_y(s.get(), 60));
    // A corner cut: from the left edge to the top edge.
    ASSERT_TRUE(qpdg_scale_clip(s.get(), -20, 80, 20, 120, &a, &b));
    EXPECT_EQ(a.x, s->plotleft);
    // The segment rises by 1 per unit of x and so reaches y = 100 at x = 0: the cut shrinks to the
    // corner, and both ends fall together.
    EXPECT_EQ(a.y, qpdg_scale_y(s.get(), 100));
    EXPECT_EQ(b.x, s->plotleft);
    EXPECT_EQ(b.y, s->plottop);
}
