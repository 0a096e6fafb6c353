// The view of a window-less instance: conversions, view points, fits and zoom limits, the wheel,
// zoom window and drag, pan, rotation, extents, limits and the placing of snap marks.
#include "qd_test_support.h"

#include "drawing/control/qd_objlist.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Checks the view arithmetic of instances that have no window by calling the view functions and
// then comparing fields of the handle or converted points with numbers worked out by hand. The
// tests build their own instances, so view state passes between steps of a test but not between
// tests; the list of recorded callback calls is shared and has to be cleared before it is read.
// Numbers repeat throughout because a 400 x 300 instance starts with its centre at (5000, 5000)
// and a scale of 0.024 pixels per unit, 80 % of 300 pixels over limits 10000 wide.
constexpr double kEps = 1e-9;

// The tolerance holds for each coordinate by itself, not for the distance between the points. A
// tolerance of 0 demands equal values, which the tests use to show that a refused call left a
// point untouched. A mismatch is reported and the test goes on.
void expectNear(const gm_point& a, const gm_point& b, double tolerance, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// An object of list 1 whose model and picture are the same polyline.
void addObject(qd_handle_type* h, uint32_t id, std::vector<gm_point> points)
{
    // The drawing need not hold the id yet: the tests call this on empty lists and get a new
    // object. The assertion below leaves this helper only, so a failed lookup does not stop the
    // calling test.
    qd_object* o = qd_object_lookup(h, 1, 1, id, 1);
    ASSERT_NE(o, nullptr);
    for (gm_model* m : {&o->model, &o->picture}) {
        for (size_t i = 0; i < points.size(); ++i) {
            // The position in the list decides the node type: two points give a start and an end
            // with no middle node, and a single point would give a start alone.
            const uint16_t type = i == 0 ? GMNODE_PLINE_STARTPOINT
                                  : i + 1 == points.size() ? GMNODE_PLINE_ENDPOINT
                                                           : GMNODE_PLINE_MIDPOINT;
            gm_model_append_node3(m, type, 1, &points[i]);
        }
    }
}

// Thirty views with forty points each are taken from a fixed seed, so a failure can be repeated.
// Each point goes to view coordinates and to pixels and is brought back by the inverse
// conversions.
TEST(QdView, WorldViewAndPixelRoundTrips)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> coordinate(-20000.0, 20000.0);
    for (int view = 0; view < 30; ++view) {
        // The z part lies between 0.2 and 1.2 while x and y stay within 1, so the line of sight
        // meets the drawing plane at an angle of at least about 8 degrees. A flatter view would
        // magnify rounding errors on the way back to the plane.
        gm_point vp{unit(rng), unit(rng), 0.2 + std::fabs(unit(rng))}; // looking down onto the plane
        ASSERT_EQ(qd_vpoint_set(h.get(), vp.x, vp.y, vp.z), 0);
        h->zoomCentre[0] = coordinate(rng);
        h->zoomCentre[1] = coordinate(rng);
        // Written straight into the handle, so the zoom limits play no part here. Both entries get
        // the same value, as the zoom functions leave them.
        h->scale[0] = h->scale[1] = 0.01 + std::fabs(unit(rng));
        h->elevation = coordinate(rng) / 10;
        for (int i = 0; i < 40; ++i) {
            // The point must lie at the current elevation, because the conversions onto the plane
            // can return only points of that plane.
            const gm_point p{coordinate(rng), coordinate(rng), h->elevation};
            const gm_point v = qd_world_to_view(h.get(), &p);
            expectNear(qd_view_to_world(h.get(), &v), p, 1e-7, "view and back");
            expectNear(qd_view_to_plane(h.get(), v.x, v.y), p, 1e-6, "view x, y onto the plane");
            // The plane point under a pixel lies on that pixel.
            const POINT px = qd_world_to_pixel(h.get(), &p);
            // Rounding to whole pixels loses the position inside the pixel, so the plane point
            // found here may differ from p. What has to agree is the pixel it falls on.
            const gm_point onPlane = qd_pixel_to_plane(h.get(), px.x, px.y);
            const POINT again = qd_world_to_pixel(h.get(), &onPlane);
            EXPECT_EQ(again.x, px.x);
            EXPECT_EQ(again.y, px.y);
            const gm_point exact = qd_world_to_pixel_d(h.get(), &p);
            // The integer pixel is the exact position rounded to the nearest whole number, so the
            // two are at most half a pixel apart. Cutting off the fraction instead would give
            // differences of nearly 1.
            EXPECT_LE(std::fabs(exact.x - px.x), 0.5);
            EXPECT_LE(std::fabs(exact.y - px.y), 0.5);
        }
    }
}

// Pixel y grows downwards and view y upwards, so the two axes differ in sign. The view's centre
// falls on half the width and half the height.
TEST(QdView, PlanViewPixelArithmetic)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    const gm_point centre{5000, 5000, 0};
    const POINT c = qd_world_to_pixel(h.get(), &centre);
    EXPECT_EQ(c.x, 200);
    EXPECT_EQ(c.y, 150);
    const gm_point corner{0, 10000, 0};
    const POINT topLeft = qd_world_to_pixel(h.get(), &corner);
    EXPECT_EQ(topLeft.x, 80);  // 200 - 5000 x 0.024
    EXPECT_EQ(topLeft.y, 30);  // 150 - 5000 x 0.024, y downwards
    // The length is that of 25 pixels at this scale, about 1041.67 units, while the next function
    // measures a single pixel, about 41.67 units.
    EXPECT_NEAR(qd_pixels_to_length(h.get()), 25 / 0.024, 1e-6);
    EXPECT_NEAR(qd_get_xpixel_length(h.get()), 1 / 0.024, 1e-12);
    // Without a handle there is no scale to divide by, and the length of a pixel is given as 1.
    EXPECT_EQ(qd_get_xpixel_length(nullptr), 1.0);
    double visible[4];
    qd_visible_rect(h.get(), visible);
    // Element 0 is the left edge, 5000 - 8333.3 = -3333.3, and element 3 the top edge, 5000 + 6250
    // = 11250. The view reaches beyond the limits on both sides.
    EXPECT_NEAR(visible[0], 5000 - 200 / 0.024, 1e-6);
    EXPECT_NEAR(visible[3], 5000 + 150 / 0.024, 1e-6);
    const RECT r = qd_viewport_rect(h.get());
    EXPECT_EQ(r.right - r.left, 400);
    int width = 0, height = 0;
    EXPECT_EQ(qd_get_viewport_size(h.get(), &width, &height), 0);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

// Seen from the front, the line of sight is parallel to the drawing plane and has no single point
// in common with it. The conversion then returns the world position of the view point with depth 0
// instead of dividing by zero.
TEST(QdView, SideViewTakesThePointItself)
{
    qdtest::Instance h = qdtest::windowless();
    ASSERT_EQ(qd_vpoint_set_code(h.get(), 711), 0); // from the front: the view runs along the plane
    const gm_point p = qd_view_to_plane(h.get(), 300, 400);
    const gm_point v{300, 400, 0};
    expectNear(p, qd_view_to_world(h.get(), &v), kEps);
    // In the front view the world's Z axis is the view's upward axis, so the view's y of 400 comes
    // back as a height of 400.
    EXPECT_NEAR(p.z, 400, kEps);
}

// The snap step is 50. The test goes from plain grid snapping to points constrained by a key or by
// ortho relative to a reference point, and ends with snapping along a free line.
TEST(QdView, SnappingAndConstraints)
{
    qdtest::Instance h = qdtest::windowless();
    gm_point p{124, -26, 7};
    qd_grid_snap(h.get(), &p);
    // 124 / 50 = 2.48 rounds to 2 steps and -26 / 50 = -0.52 to -1 step, so negative values go to
    // the nearest step as well, not towards zero. The z of 7 is left as it is.
    expectNear(p, {100, -50, 7}, kEps);
    h->snapOn = 0;
    p = {124, -26, 7};
    qd_grid_snap(h.get(), &p);
    expectNear(p, {124, -26, 7}, kEps);

    h->snapOn = 1;
    const gm_point ref{0, 0, 0};
    struct Case {
        gm_point in;
        int keys;
        uint16_t ortho;
        gm_point out;
    };
    // An axis key keeps that coordinate and takes the other from the reference point. Ortho
    // chooses by the larger offset: (130, 40) keeps x and (30, 140) keeps y. What is kept is still
    // snapped, so 130 becomes 150 and 40 becomes 50.
    const Case cases[] = {
        {{130, 40, 0}, 0, 0, {150, 50, 0}},     {{130, 40, 0}, QD_KEY_X, 0, {150, 0, 0}},
        {{130, 40, 0}, QD_KEY_Y, 0, {0, 50, 0}}, {{130, 40, 0}, 0, 1, {150, 0, 0}},
        {{30, 140, 0}, 0, 1, {0, 150, 0}},
    };
    for (const Case& c : cases) {
        h->ortho = c.ortho;
        gm_point q = c.in;
        qd_constrain_point(h.get(), &ref, &q, c.keys);
        expectNear(q, c.out, kEps);
    }
    h->ortho = 0;
    // Along a line: the point nearest to the view ray, in whole snap steps from the base.
    const gm_point base{10, 10, 0}, dir{1, 0, 0}, cursor{131, 90, 0};
    // The nearest point of the line is (131, 10), 121 units from the base. That is 2.42 steps,
    // rounded to 2, which gives 10 + 100 = 110. The result is off the common grid because the
    // steps are counted from the base.
    expectNear(qd_snap_along_line(h.get(), &base, &dir, &cursor), {110, 10, 0}, kEps);
}

// A view point is a direction: its length is dropped and the view axes follow from it. Straight
// above and straight below need an up vector of their own, because there the world's Z axis lies
// along the line of sight and cannot serve as up.
TEST(QdView, ViewPoints)
{
    qdtest::Instance h = qdtest::windowless();
    EXPECT_EQ(qd_vpoint_set(h.get(), 0, 0, 5), 0);
    EXPECT_EQ(h->planView, 1);
    EXPECT_EQ(h->viewIsWorld, 1);
    expectNear(h->upVector, {0, 1, 0}, kEps);
    expectNear(h->viewPoint, {0, 0, 1}, kEps);

    // From below the up vector is turned to -Y, and the view does not count as a plan view
    // although it looks along the same axis.
    EXPECT_EQ(qd_vpoint_set(h.get(), 0, 0, -1), 0);
    expectNear(h->upVector, {0, -1, 0}, kEps);
    expectNear(h->viewDirection, {0, 0, 1}, kEps);
    EXPECT_EQ(h->planView, 0);

    EXPECT_EQ(qd_vpoint_set_code(h.get(), 716), 0);
    const gm_point before = h->viewPoint;
    // 709 and 720 lie just outside the codes of the table below, and 715 is a gap inside them, so
    // a plain range check would let it through.
    for (int code : {715, 709, 720})
        EXPECT_EQ(qd_vpoint_set_code(h.get(), code), -1) << code;
    // A zero vector has no direction. Like the codes above it is refused, and the view set by 716
    // must remain exactly as it was.
    EXPECT_EQ(qd_vpoint_set(h.get(), 0, 0, 0), -1);
    expectNear(h->viewPoint, before, 0);

    struct Case {
        int code;
        gm_point point;
    };
    // The oblique points are given before normalizing. For example (0.4, -1, 0.5) has the length
    // sqrt(1.41), about 1.187, so the test normalizes its own copy before it compares.
    const Case cases[] = {{710, {0, 0, 1}},  {711, {0, -1, 0}},      {712, {0, 1, 0}},      {713, {-1, 0, 0}},
                          {714, {1, 0, 0}},  {716, {-0.4, -1, 0.5}}, {717, {0.4, -1, 0.5}}, {718, {-0.4, 1, 0.5}},
                          {719, {0.4, 1, 0.5}}};
    for (const Case& c : cases) {
        ASSERT_EQ(qd_vpoint_set_code(h.get(), c.code), 0);
        gm_point n = c.point;
        gm_vector_normalize(&n);
        expectNear(h->viewPoint, n, 1e-12, "view point");
        // The view system is right-handed and orthonormal, with its Z along the view point.
        gm_point x{}, y{}, z{};
        gm_cs_get_x(&h->viewSystem, &x);
        gm_cs_get_y(&h->viewSystem, &y);
        gm_cs_get_z(&h->viewSystem, &z);
        expectNear(z, n, 1e-12, "z");
        EXPECT_NEAR(gm_vector_dotproduct(&x, &y), 0, 1e-12);
        gm_point cross{};
        // For perpendicular unit axes, x cross y gives +z in a right-handed system and -z in a
        // mirrored one, so the comparison catches a flipped axis that the dot product would miss.
        gm_vector_crossproduct(&x, &y, &cross);
        expectNear(cross, z, 1e-12, "x cross y");
        EXPECT_GE(y.z, -1e-12) << c.code; // up never points down in these views
    }
}

// Covers the direction and up vector, then carries a complete view to a second instance in an
// array of ten numbers.
TEST(QdView, ViewDirectionAndInfo)
{
    qdtest::Instance h = qdtest::windowless();
    const gm_point dir{2, 0, 0}, up{0, 0, 1};
    EXPECT_EQ(qd_viewdir_set(h.get(), &dir, &up), 0);
    gm_point gotDir{}, gotUp{};
    EXPECT_EQ(qd_viewdir_get(h.get(), &gotDir, &gotUp), 0);
    // The direction (2, 0, 0) comes back with length 1. It points from the eye into the drawing,
    // so the stored view point is its opposite, (-1, 0, 0).
    expectNear(gotDir, {1, 0, 0}, kEps);
    expectNear(gotUp, up, kEps);
    // The call fails without a handle but still fills the output with a look straight down, so the
    // caller's earlier value is overwritten.
    EXPECT_EQ(qd_viewdir_get(nullptr, &gotDir, &gotUp), -1);
    expectNear(gotDir, {0, 0, -1}, 0);
    // An up vector along the view gives no view: refused, the view kept.
    const gm_point alongView{-3, 0, 0};
    EXPECT_EQ(qd_viewdir_set(h.get(), &dir, &alongView), -1);
    expectNear(h->viewPoint, {-1, 0, 0}, kEps);

    double info[10];
    ASSERT_EQ(qd_viewinfo_get(h.get(), info), 0);
    info[0] = 123;
    info[2] = info[3] = 0.5;
    qdtest::Instance other = qdtest::windowless();
    ASSERT_EQ(qd_viewinfo_set(other.get(), info), 0);
    double back[10];
    qd_viewinfo_get(other.get(), back);
    // The comparison is exact: numbers set and read again must not drift through being normalized
    // or recomputed.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back[i], info[i]) << i;
    EXPECT_DOUBLE_EQ(other->searchUnits, 10.0);
    const gm_point a{1, 2, 3};
    // The first instance still has its own values for the entries changed above, and yet both
    // convert the point alike. View coordinates depend on the orientation carried in the array,
    // not on the scale.
    expectNear(qd_world_to_view(h.get(), &a), qd_world_to_view(other.get(), &a), kEps);
    // Entries 4 to 6 and 7 to 9 are two vectors of the view. Made equal they span no view system,
    // and the set is refused.
    info[7] = info[4], info[8] = info[5], info[9] = info[6];
    EXPECT_EQ(qd_viewinfo_set(other.get(), info), -1);
}

// The limits follow from the drawing box and the viewport: 0.04 x 500 = 20 at the top and 0.04 /
// 500 = 0.00008 at the bottom. A zoom that would pass them is refused as a whole, not cut back to
// the limit.
TEST(QdView, ZoomLimits)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    // The drawing box (the limits, 10000 wide) fills 400 pixels at 0.04; zooms stay within 500 times that.
    EXPECT_EQ(qd_zoom_plus(h.get(), 834), -1);
    EXPECT_DOUBLE_EQ(h->scale[0], 0.024);
    EXPECT_EQ(qd_zoom_plus(h.get(), 833), 0);
    EXPECT_NEAR(h->scale[0], 19.992, 1e-9);
    EXPECT_EQ(qd_zoom_set(h.get(), 0.04 / 500 * 0.99), -1);
    EXPECT_EQ(qd_zoom_set(h.get(), 0.04 / 500 * 1.01), 0);
    EXPECT_EQ(qd_zoom_minus(h.get(), 0.5), -1);
    double scale = 0;
    EXPECT_EQ(qd_zoom_get(h.get(), &scale), 0);
    // The refused reduction left the scale that was set two calls before, 1 % above the lower
    // limit.
    EXPECT_NEAR(scale, 0.04 / 500 * 1.01, 1e-15);
    EXPECT_EQ(h->scale[1], h->scale[0]);

    qdtest::Instance narrow = qdtest::windowless(4, 300);
    // With a viewport 4 pixels wide even a slight enlargement is refused.
    EXPECT_EQ(qd_zoom_plus(narrow.get(), 1.1), -1);
}

// A fit leaves a margin of 2 % and goes by the tighter direction: 300 x 0.98 / 10000 = 0.0294,
// where the width alone would allow 0.0392.
TEST(QdView, FitOfTheLimits)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    // Moves the scale away from its first value, so that the fit has something to change.
    ASSERT_EQ(qd_zoom_plus(h.get(), 3), 0);
    EXPECT_EQ(qd_zoom_all(h.get()), 0);
    EXPECT_DOUBLE_EQ(h->scale[0], 300 * 0.98 / 10000);
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], 5000);
    // A side shorter than 10 is widened to 10 from its lower corner, so 0 to 5 becomes 0 to 10.
    // The two-dimensional call leaves the height at 10000, and the drawing box follows the new
    // limits.
    EXPECT_EQ(qd_limits_set(h.get(), 0, 0, 5, 5), 0);
    EXPECT_EQ(h->limits[1].x, 10);
    EXPECT_EQ(h->limits[1].y, 10);
    EXPECT_EQ(h->limits[1].z, 10000);
    EXPECT_EQ(h->drawingBox[1].x, 10);
    // Six equal values describe a point. Every axis is widened by 10, which puts the upper corner
    // at -5 + 10 = 5.
    EXPECT_EQ(qd_limits_set3d(h.get(), -5, -5, -5, -5, -5, -5), 0);
    expectNear(h->limits[1], {5, 5, 5}, 0);
    // 10 x 0.98 is below 10 pixels: the centre moves, the scale stays.
    qdtest::Instance tiny = qdtest::windowless(10, 10);
    tiny->zoomCentre[0] = 0;
    // The separate code -3 marks a fit that did part of its work, unlike -1, where nothing
    // changes.
    EXPECT_EQ(qd_zoom_all(tiny.get()), -3);
    EXPECT_DOUBLE_EQ(tiny->zoomCentre[0], 5000);
    EXPECT_DOUBLE_EQ(tiny->scale[0], 1.0);
}

// Extents without height, or without any size, must not divide by zero.
TEST(QdView, FitOfFlatAndPointExtents)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    // A level line has a width of 2000 and no height, so the width alone gives the scale: 400 x
    // 0.98 / 2000 = 0.196.
    addObject(h.get(), 1, {{1000, 2000, 0}, {3000, 2000, 0}});
    EXPECT_EQ(qd_zoom_extents(h.get()), 0);
    EXPECT_DOUBLE_EQ(h->scale[0], 400 * 0.98 / 2000);
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], 2000);
    EXPECT_DOUBLE_EQ(h->zoomCentre[1], 2000);

    // Empties the list, so that the next extents come from the new object alone.
    qd_objlist_delete(h.get(), 1, 0);
    addObject(h.get(), 2, {{700, 800, 0}, {700, 800, 0}});
    const double scale = h->scale[0];
    // A point has no size in either direction and so gives no scale. The old scale stays and the
    // view is only centred on the point, which still counts as success.
    EXPECT_EQ(qd_zoom_extents(h.get()), 0);
    EXPECT_EQ(h->scale[0], scale);
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], 700);
    EXPECT_DOUBLE_EQ(h->zoomCentre[1], 800);

    // A fit beyond the zoom limits changes nothing.
    qd_objlist_delete(h.get(), 1, 0);
    // A width of 0.001 would need a scale of 392 / 0.001 = 392000, far above the limit of 20. The
    // centre has to stay at 700 too.
    addObject(h.get(), 3, {{100, 100, 0}, {100.001, 100, 0}});
    EXPECT_EQ(qd_zoom_extents(h.get()), -1);
    EXPECT_EQ(h->scale[0], scale);
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], 700);
}

// A notch is 120 units and adds a tenth to the factor, so 360 gives 1.3. From ten notches on the
// factor stays at 2.0. Turning back gives the reciprocal, not 1 minus the tenths.
TEST(QdView, WheelNotches)
{
    struct Case {
        std::vector<int> deltas; // the last one gives the zoom
        double factor;
    };
    // The last two rows reach a full notch in parts. In 100, -50, 70 the running sum is 100, 50,
    // 120, so a change of direction takes away from what has been collected but does not discard
    // it.
    const Case cases[] = {
        {{-120}, 1 / 1.1}, {{360}, 1.3}, {{1200}, 2.0}, {{2400}, 2.0}, {{-360}, 1 / 1.3},
        {{60, 60}, 1.1},   {{100, -50, 70}, 1.1},
    };
    for (const Case& c : cases) {
        qdtest::Instance h = qdtest::windowless();
        double factor = 0;
        // Parts that do not complete a notch are kept and give no zoom. The final part gives one
        // and must leave nothing behind, or the next turn would start with a remainder.
        for (size_t i = 0; i + 1 < c.deltas.size(); ++i)
            EXPECT_EQ(qd_wheel_factor(h.get(), c.deltas[i], &factor), 0);
        EXPECT_EQ(qd_wheel_factor(h.get(), c.deltas.back(), &factor), 1);
        EXPECT_NEAR(factor, c.factor, 1e-12) << c.deltas.back();
        EXPECT_EQ(h->wheelAccumulator, 0);
    }
}

// Zooming about a pixel has to shift the view centre as well, so that the view point under that
// pixel stays there. The test reads this point before and after each zoom.
TEST(QdView, WheelZoomsAboutTheCursor)
{
    qdtest::Instance h = qdtest::windowless();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    qd_pixel_to_view(h.get(), 100, 80, &x0, &y0);
    qd_wheel(h.get(), 120, 100, 80);
    EXPECT_NEAR(h->scale[0], 0.024 * 1.1, 1e-15);
    qd_pixel_to_view(h.get(), 100, 80, &x1, &y1);
    EXPECT_NEAR(x1, x0, 1e-9);
    EXPECT_NEAR(y1, y0, 1e-9);
    // The pixel positions stored with the snap marks belong to the old scale, so the zoom flags
    // them for a new projection.
    EXPECT_EQ(h->marksStale, 1);

    qd_pixel_to_view(h.get(), 300, 250, &x0, &y0);
    EXPECT_EQ(qd_zoom_plus_point(h.get(), 300, 250, 2.0), 0);
    qd_pixel_to_view(h.get(), 300, 250, &x1, &y1);
    // The second factor works on the scale the wheel left: 0.024 x 1.1 x 2.
    EXPECT_NEAR(h->scale[0], 0.024 * 2.2, 1e-15);
    EXPECT_NEAR(x1, x0, 1e-9);
    EXPECT_NEAR(y1, y0, 1e-9);
}

TEST(QdView, ZoomWindowAndDrag)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    double x = 0, y = 0;
    // Pixel (200, 100) is the middle of the window chosen next. Its view point has to be read
    // before the zoom, because afterwards the same pixel shows another place.
    qd_pixel_to_view(h.get(), 200, 100, &x, &y);
    // The corners come in reverse order, lower right first, and the result is the same as for an
    // ordered pair.
    EXPECT_EQ(qd_zoom_to_window(h.get(), 300, 150, 100, 50), 0);
    EXPECT_DOUBLE_EQ(h->scale[0], 0.048); // min(400 / 200, 300 / 100)
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], x);
    EXPECT_DOUBLE_EQ(h->zoomCentre[1], y);
    // A window one pixel wide is refused, which keeps a mere click from becoming an enormous zoom.
    EXPECT_EQ(qd_zoom_to_window(h.get(), 10, 10, 11, 100), -1);
    EXPECT_DOUBLE_EQ(h->scale[0], 0.048);

    qd_zoomdrag_start(h.get(), 150);
    EXPECT_EQ(h->zoom.clientHeight, 300);
    EXPECT_EQ(qd_zoomdrag_move(h.get(), 300), 0); // down half the height
    EXPECT_DOUBLE_EQ(h->scale[0], 0.048 * 0.625);
    // Each move is measured from the start of the drag, not from the previous move. The second
    // result is therefore 3 times 0.048, not 3 times the 0.03 of the move before.
    EXPECT_EQ(qd_zoomdrag_move(h.get(), 0), 0); // up half the height
    EXPECT_DOUBLE_EQ(h->scale[0], 0.048 * 3);
}

// One view tool runs at a time: starting another ends the running one, which reports its own code.
// Here the pan reports 152, the rotation 153, and the zoom tools 151.
TEST(QdView, ToolsEndWithTheirCodes)
{
    qdtest::Instance h = qdtest::windowless();
    h->callback = qdtest::recordingCallback;
    // Returns the codes recorded since the last look and empties the list, so each check sees just
    // the calls of the step before it.
    auto codes = [] {
        std::vector<int> seen;
        for (const qdtest::Call& c : qdtest::calls())
            seen.push_back(c.code);
        qdtest::calls().clear();
        return seen;
    };
    qdtest::calls().clear();
    EXPECT_EQ(qd_zoom_window(h.get()), 0);
    EXPECT_EQ(h->zoomWindow.state, 1);
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(qd_pan(h.get()), 0);
    EXPECT_EQ(codes(), std::vector<int>{151});
    EXPECT_EQ(h->pan.state, 1);
    EXPECT_EQ(h->pan.flags, QD_PAN_LEFT);
    EXPECT_EQ(qd_zoom_plus_cursor(h.get(), 1.5), 0);
    EXPECT_EQ(codes(), std::vector<int>{152});
    EXPECT_EQ(qd_rotate(h.get(), nullptr, 1), 0);
    EXPECT_EQ(codes(), std::vector<int>{151});
    EXPECT_EQ(h->rotate.flags, QD_ROTATE_BY_DRAG);
    expectNear(h->rotate.centre, {0, 0, 0}, 0); // the picture centre of an empty drawing
    EXPECT_EQ(qd_zoom_ex(h.get(), QD_ZOOM_LEFT), 0);
    EXPECT_EQ(codes(), std::vector<int>{153});
    EXPECT_EQ(h->zoom.state, 1);
    qd_view_tools_end(h.get());
    EXPECT_EQ(codes(), std::vector<int>{151});
    // With no tool running, ending the tools reports nothing, so the call can be repeated.
    qd_view_tools_end(h.get());
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(qd_pan_ex(h.get(), QD_PAN_RIGHT | QD_TOOL_SINGLE), 0);
    EXPECT_EQ(h->pan.flags, QD_PAN_RIGHT | QD_TOOL_SINGLE);
}

// During a pan the view point first seized stays under the cursor, and the centre moves against
// the cursor to achieve this.
TEST(QdView, PanFollowsTheCursorWithinTheBox)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    qd_pan_start(h.get(), 100, 100);
    double px = 0, py = 0;
    qd_pixel_to_view(h.get(), 100, 100, &px, &py);
    qd_pan_move(h.get(), 150, 120);
    double qx = 0, qy = 0;
    qd_pixel_to_view(h.get(), 150, 120, &qx, &qy);
    EXPECT_NEAR(qx, px, 1e-9);
    EXPECT_NEAR(qy, py, 1e-9);
    // 100000 pixels would be over four million units at this scale. The centre is held at -10000
    // instead, since the box begins at 0 and is 10000 wide. Dragging right and up moves the centre
    // left and down.
    qd_pan_move(h.get(), 100000, -100000);
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], -10000); // one box width beyond the box
    EXPECT_DOUBLE_EQ(h->zoomCentre[1], -10000);
}

// The centre of rotation lies off the drawing plane and away from the view centre, so a turn that
// fails to correct the zoom centre would shift its pixel.
TEST(QdView, RotationKeepsTheCentreOnItsPixel)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    ASSERT_EQ(qd_vpoint_set_code(h.get(), 717), 0);
    h->rotate.centre = {1234, 567, 89};
    const gm_point before = qd_world_to_pixel_d(h.get(), &h->rotate.centre);
    // The twelve turns follow one another without a reset and are compared with the one position
    // taken at the start, so small shifts would add up and show.
    for (uint16_t axis : {QD_AXIS_WORLD_X, QD_AXIS_WORLD_Y, QD_AXIS_WORLD_Z, QD_AXIS_SCREEN_X}) {
        for (double angle : {0.3, -1.1, 2.5}) {
            ASSERT_EQ(qd_view_rotate(h.get(), axis, angle), 0);
            expectNear(qd_world_to_pixel_d(h.get(), &h->rotate.centre), before, 1e-6, "centre pixel");
        }
    }
    EXPECT_EQ(qd_view_rotate(h.get(), 5, 0.1), -1);
}

TEST(QdView, RotationDragChoosesItsAxis)
{
    struct Case {
        uint16_t flags;
        int dx, dy, keys;
        uint16_t axis;
    };
    // The drag must be long enough and clearly in one direction: (10, 1) turns about Z and (1,
    // -10) tilts, while (3, 3) and (2, 0) leave the axis open. A key decides at once, even against
    // the direction, as for (1, 9) with Z. Without the drag flag the axis is Z from the start.
    const Case cases[] = {
        {QD_ROTATE_BY_DRAG, 3, 3, 0, QD_AXIS_NONE},         {QD_ROTATE_BY_DRAG, 10, 1, 0, QD_AXIS_WORLD_Z},
        {QD_ROTATE_BY_DRAG, 1, -10, 0, QD_AXIS_SCREEN_X},   {QD_ROTATE_BY_DRAG, 2, 0, 0, QD_AXIS_NONE},
        {QD_ROTATE_BY_DRAG, 3, 3, QD_KEY_X, QD_AXIS_WORLD_X}, {QD_ROTATE_BY_DRAG, 3, 3, QD_KEY_Y, QD_AXIS_WORLD_Y},
        {QD_ROTATE_BY_DRAG, 1, 9, QD_KEY_Z, QD_AXIS_WORLD_Z}, {0, 1, 9, 0, QD_AXIS_WORLD_Z},
    };
    for (const Case& c : cases) {
        qdtest::Instance h = qdtest::windowless(400, 300);
        ASSERT_EQ(qd_rotate_ex(h.get(), nullptr, c.flags), 0);
        qd_rotation_start(h.get(), 100, 100);
        const gm_point viewPoint = h->viewPoint;
        const int turned = qd_rotation_move(h.get(), 100 + c.dx, 100 + c.dy, c.keys);
        EXPECT_EQ(h->rotate.axis, c.axis) << c.dx << "," << c.dy << " keys " << c.keys;
        if (c.axis == QD_AXIS_NONE) {
            EXPECT_EQ(turned, 0);
            // The last pixel stays at the starting point while the axis is open, so later moves
            // are still measured from there and several small ones can settle the direction.
            EXPECT_EQ(h->rotate.lastPixel[0], 100); // nothing happens yet
            expectNear(h->viewPoint, viewPoint, 0);
        }
    }
}

// The drag of 30 pixels is measured against the height of 300. The plan view's point (0, 0, 1)
// tilts by 45 degrees towards +Y, which makes y and z both sqrt(0.5).
TEST(QdView, RotationDragTurnsByTheClientHeight)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    h->callback = qdtest::recordingCallback;
    ASSERT_EQ(qd_rotate_ex(h.get(), nullptr, QD_ROTATE_BY_DRAG), 0);
    qd_rotation_start(h.get(), 200, 100);
    // A tenth of the height about the screen's horizontal axis: a quarter of pi.
    EXPECT_EQ(qd_rotation_move(h.get(), 200, 130, 0), 1);
    expectNear(h->viewPoint, {0, std::sqrt(0.5), std::sqrt(0.5)}, 1e-12);
    EXPECT_EQ(h->rotate.lastPixel[1], 130);
    // A sideways drag goes on about the same axis once it is chosen.
    EXPECT_EQ(qd_rotation_move(h.get(), 230, 130, 0), 1);
    EXPECT_EQ(h->rotate.axis, QD_AXIS_SCREEN_X);
    // Drops what was recorded so far, so the count below concerns the end of the rotation alone.
    qdtest::calls().clear();
    qd_rotation_end(h.get());
    EXPECT_EQ(h->rotate.state, 0);
    EXPECT_EQ(h->pictureValid, 0);
    ASSERT_EQ(qdtest::calls().size(), 1u);
    EXPECT_EQ(qdtest::calls()[0].code, 153);
}

// About world Z, a sideways drag across the picture's centre turns the view about Z.
TEST(QdView, RotationDragAboutTheWorldAxis)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    ASSERT_EQ(qd_vpoint_set_code(h.get(), 711), 0);
    const gm_point centre{5000, 5000, 0};
    ASSERT_EQ(qd_rotate_ex(h.get(), &centre, 0), 0);
    const POINT c = qd_world_to_pixel(h.get(), &centre);
    qd_rotation_start(h.get(), c.x, c.y);
    // 30 pixels to the side are a tenth of the height, the same quarter of pi as for the tilt.
    EXPECT_EQ(qd_rotation_move(h.get(), c.x + 30, c.y, 0), 1);
    EXPECT_EQ(h->rotate.axis, QD_AXIS_WORLD_Z);
    EXPECT_NEAR(h->viewPoint.z, 0, 1e-12);
    // Measured from the front view point (0, -1, 0), the arc tangent is 0 before the drag. The
    // absolute value leaves the sense of the turn open.
    EXPECT_NEAR(std::fabs(std::atan2(h->viewPoint.x, -h->viewPoint.y)), GM_PI / 4, 1e-9);
}

TEST(QdView, TurningTheViewPointAboutZ)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    // A new instance shows the plan view, and there the turn is refused. The null centre is not
    // the reason: the last call of this test passes one too and succeeds.
    EXPECT_EQ(qd_vpoint_rotate_by_z(h.get(), 90, nullptr), -1);
    ASSERT_EQ(qd_vpoint_set_code(h.get(), 717), 0);
    const gm_point before = h->viewPoint;
    const gm_point pivot{2000, 3000, 100};
    h->elevation = 7;
    EXPECT_EQ(qd_vpoint_rotate_by_z(h.get(), 90, &pivot), 0);
    // A quarter turn counter-clockwise takes (x, y) to (-y, x) and leaves the height alone. The
    // pivot is also brought to the middle of the viewport, pixel (200, 150).
    expectNear(h->viewPoint, {-before.y, before.x, before.z}, 1e-12);
    expectNear(qd_world_to_pixel_d(h.get(), &pivot), {200, 150, 0}, 1e-6);
    EXPECT_EQ(h->elevation, 7);
    // Without a centre, the ground point at the view's centre stays there.
    h->elevation = 0;
    // The ground is the plane at height 0, whatever the elevation. The elevation is set to 0 just
    // for this conversion and then back to 7, to show that the turn does not use the plane at 7.
    const gm_point onGround = qd_view_to_plane(h.get(), h->zoomCentre[0], h->zoomCentre[1]);
    h->elevation = 7;
    EXPECT_EQ(qd_vpoint_rotate_by_z(h.get(), -30, nullptr), 0);
    expectNear(qd_world_to_pixel_d(h.get(), &onGround), {200, 150, 0}, 1e-6);
}

// The limits stand in for missing objects in the bounding box, but not in the picture centre,
// which is then the origin with a radius of 1000 x sqrt(3).
TEST(QdView, ExtentsAndCentre)
{
    qdtest::Instance h = qdtest::windowless();
    gm_point min{}, max{};
    EXPECT_EQ(qd_get_bbox_vcs(h.get(), &min, &max), 0);
    expectNear(min, {0, 0, 0}, 0);
    expectNear(max, {10000, 10000, 10000}, 0);
    // Without a handle the call fails and still returns a box with the upper corner (1, 1, 1).
    EXPECT_EQ(qd_get_bbox_vcs(nullptr, &min, &max), -1);
    expectNear(max, {1, 1, 1}, 0);
    qd_centre_update(h.get());
    expectNear(h->pictureCentre, {0, 0, 0}, 0);
    EXPECT_NEAR(h->viewRadius, 1732.0508075688772, 1e-9);
    h->picMode = 1;
    qd_centre_update(h.get());
    EXPECT_EQ(h->viewRadius, 1.0);
    h->picMode = 0;

    addObject(h.get(), 1, {{-500, 200, 0}, {300, 12000, 40}});
    qd_extents_update(h.get());
    expectNear(h->objectExtents[0], {-500, 200, 0}, 0);
    expectNear(h->objectExtents[1], {300, 12000, 40}, 0);
    // The drawing box is the union of the objects and the limits: x begins at the object's -500
    // but ends at the limits' 10000, and y ends at the object's 12000.
    expectNear(h->drawingBox[0], {-500, 0, 0}, 0);
    expectNear(h->drawingBox[1], {10000, 12000, 10000}, 0);
    qd_centre_update(h.get());
    // The centre is the middle of the objects alone, (-500 + 300) / 2 = -100 and (200 + 12000) / 2
    // = 6100. The middle of the drawing box would be elsewhere.
    expectNear(h->pictureCentre, {-100, 6100, 20}, 1e-12);
}

// The distance goes to the farthest point of the curve, not to its nodes. For the circle that is
// the centre's distance plus the radius, 100 + 50 = 150.
TEST(QdView, MaxDistanceOverCirclesAndArcs)
{
    qdtest::Instance h = qdtest::windowless();
    qd_object* o = qd_object_lookup(h.get(), 1, 1, 1, 1);
    const gm_point centre{100, 0, 0}, normal{0, 0, 1};
    gm_circle(&o->picture, 1, &centre, &normal, 50);
    const gm_point origin{0, 0, 0};
    EXPECT_NEAR(qd_max_distance(h.get(), &origin), 150, 1e-9);
    const gm_point start{0, -300, 0}, end{0, 300, 0};
    gm_arc(&o->picture, 1, &origin, &normal, &start, &end); // counter-clockwise through (300, 0)
    const gm_point left{-100, 0, 0};
    // The farthest point of the arc is (300, 0), 400 units away. Its ends are just about 316 away,
    // so looking at the ends alone would fall short.
    EXPECT_NEAR(qd_max_distance(h.get(), &left), 400, 1e-9);
    gm_model_release(&o->picture);
    // With the picture emptied there is nothing to measure, and -1 cannot be mistaken for a
    // distance.
    EXPECT_EQ(qd_max_distance(h.get(), &origin), -1.0);
}

// The stacked and duplicate flags of the snap marks, against a direct comparison of every pair.
TEST(QdView, SnapMarksArePlacedAndStacked)
{
    qdtest::Instance h = qdtest::windowless(400, 300);
    std::mt19937 rng(7);
    // 600 units are about 14 pixels at the scale of 0.024, so 400 marks crowd into a small square
    // and many of them share a place.
    std::uniform_real_distribution<double> around(4000, 4600);
    for (int i = 0; i < 400; ++i) {
        qd_osnap_mark mark{};
        mark.point = {around(rng), around(rng), 0};
        // Set beforehand so that the check for 0 below shows the projection clearing it.
        mark.shown = 1;
        mark.objectId = static_cast<uint32_t>(i);
        qdarray_append(&h->osnap.marks, &mark);
    }
    h->marksStale = 1;
    qd_osnap_project(h.get());
    EXPECT_EQ(h->marksStale, 0);
    // The array is read after the last append, since a growing array may move its items.
    const auto* marks = static_cast<const qd_osnap_mark*>(h->osnap.marks.items);
    const int n = h->osnap.marks.count;
    std::vector<uint8_t> stacked(n), duplicate(n);
    for (int i = 0; i < n; ++i) {
        const POINT p = qd_world_to_pixel(h.get(), &marks[i].point);
        EXPECT_EQ(marks[i].px, p.x);
        EXPECT_EQ(marks[i].py, p.y);
        EXPECT_EQ(marks[i].shown, 0);
        // A duplicate gathers no further marks. With marks at pixels 10, 11 and 12 in a row, the
        // first claims the second, and the third stands alone although it is next to the second.
        // The outcome therefore depends on the order in the list.
        if (duplicate[i])
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (std::abs(marks[i].px - marks[j].px) < 2 && std::abs(marks[i].py - marks[j].py) < 2) {
                stacked[i] = 1;
                duplicate[j] = 1;
            }
        }
    }
    int stackedCount = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(marks[i].stacked, stacked[i]) << i;
        EXPECT_EQ(marks[i].duplicate, duplicate[i]) << i;
        stackedCount += stacked[i];
    }
    // Makes sure that the random points did overlap. Without stacked marks the comparison above
    // would prove little.
    EXPECT_GT(stackedCount, 10);
}

// Posting a regeneration only marks the picture as out of date, and the regeneration call makes it
// valid again. The second half sets the origin mark and its pen.
TEST(QdView, RegenerationRequests)
{
    qdtest::Instance h = qdtest::windowless();
    EXPECT_EQ(h->pictureValid, 1);
    EXPECT_EQ(qd_post_regen(h.get()), 0);
    EXPECT_EQ(h->pictureValid, 0);
    EXPECT_EQ(qd_regen(h.get()), 0);
    EXPECT_EQ(h->pictureValid, 1);
    EXPECT_EQ(qd_force_regen(h.get()), 0);
    EXPECT_EQ(h->pictureValid, 1);
    EXPECT_EQ(qd_invapic(h.get()), 0);
    EXPECT_EQ(qd_init_origo(h.get(), 1, 55.0f, 1, 2, 3), 0);
    EXPECT_EQ(h->originMarkOn, 1);
    EXPECT_EQ(h->originMarkSize, 55.0f);
    LOGPEN pen{};
    // Reads the colour back from the GDI pen itself, so it is not enough for the call to store the
    // new numbers in the handle.
    GetObjectW(h->fixedPens[QD_PEN_ORIGIN].gdiPen, sizeof pen, &pen);
    EXPECT_EQ(pen.lopnColor, RGB(1, 2, 3));
    // Switching the mark off ignores the size and colour passed along: the size stays 55 and the
    // red part stays 1.
    EXPECT_EQ(qd_init_origo(h.get(), 0, 9.0f, 4, 5, 6), 0);
    EXPECT_EQ(h->originMarkOn, 0);
    EXPECT_EQ(h->originMarkSize, 55.0f);
    EXPECT_EQ(h->fixedPens[QD_PEN_ORIGIN].red, 1);
}

} // namespace
