// The polygon engine, both triangulations and the point-array functions given coordinates that are not
// numbers, infinite, near the top of the double range, denormal or all equal: each answers its failure
// code (or its degenerate answer) and leaves its outputs as a failure does; none traps or throws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/classes/gm_area_convert.h"
#include "geometry/classes/gm_model_class.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/polygon/gm_poly_xy.h"
#include "geometry/polygon/gm_polymodel_xy.h"
#include "geometry/tests_common/gm_bad_input.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

using gm_bad_input::Answers;
using gm_bad_input::kAny;
using gm_bad_input::kOutputLeft;
using gm_bad_input::Points;
using gm_bad_input::Row;

// A contour owned by a test, its vertices taken as they are (no cleaning, no checks).
struct OwnedContour {
    // Value-initialised so the list of vertices starts empty; the append calls in the constructor
    // and the reset in the destructor both rely on that.
    gm_area_contour c{};
    explicit OwnedContour(const Points& p)
    {
        // Vertices are numbered from 1, so the six points of the L carry 1 to 6 and the four of
        // the square 1 to 4. Rows that pass an id counter start it above these numbers.
        for (size_t i = 0; i < p.size(); ++i) {
            gm_area_contour_append_vertex(&c, &p[i], static_cast<uint32_t>(i + 1), 0);
        }
    }
    ~OwnedContour() { gm_area_contour_reset(&c); }
    // A copy would hold the same storage, and both destructors would then reset it.
    OwnedContour(const OwnedContour&) = delete;
    OwnedContour& operator=(const OwnedContour&) = delete;
};

// Owns the contours an engine call puts in its list and releases them on every way out of a row,
// the early returns included.
struct OwnedContours {
    gm_area_contour_list l{};
    ~OwnedContours() { gm_area_contour_list_reset(&l); }
};

// The same for calls that answer with regions.
struct OwnedRegions {
    gm_area_region_list l{};
    ~OwnedRegions() { gm_area_region_list_reset(&l); }
};

// An L-shaped hexagon: concave, so the ear search has work to do.
const Points kEll = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}};
// A square overlapping the L.
const Points kOther = {{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 5, 0}};

// Reads the vector's storage as rows of three doubles, which holds only while gm_point is exactly
// three doubles with no padding.
CGmPointArray arrayOf(const Points& p)
{
    return CGmPointArray(reinterpret_cast<const double(*)[3]>(p.data()), static_cast<int>(p.size()));
}

// The point functions take their counts as int, while the vector gives size_t.
int count(const Points& p) { return static_cast<int>(p.size()); }

// The table behind the parameterised test. A row carries a name, a base shape, numbers to compare
// with and a call that boils its outcome down to one int. Where a call also fills an output, the
// lambda swaps the code for kOutputLeft if a failure left something there, so one int judges both
// the code and the output.
std::vector<Row> polygonRows()
{
    return {
        // The area engine on contours whose vertices were appended as given.
        {"gm_area_triangulate", kEll, 1,
         [](Points& p) {
             OwnedContour c(p);
             OwnedContours t;
             const int r = gm_area_triangulate(&t.l, &c.c);
             // Here 0 is the failure code, so contours in the list matter only beside a 0; a
             // success passes its own code through.
             return r == 0 && t.l.count != 0 ? kOutputLeft : r;
         },
         {0, 1, kAny, 0, 0, 0}},
        {"gm_area_split_convex", kEll, 1,
         [](Points& p) {
             OwnedContour c(p);
             OwnedContours t;
             const int r = gm_area_split_convex(&t.l, &c.c);
             return r == 0 && t.l.count != 0 ? kOutputLeft : r;
         },
         {0, 1, 0, 0, 0, 0}},
        {"gm_area_boolean", kEll, GM_AREA_DONE,
         [](Points& p) {
             // Only the first operand is built from the row's points; the square stays good, so a
             // failure comes from the one bad operand.
             OwnedContour a(p), b(kOther);
             OwnedRegions out;
             // Starts above the vertex numbers 1 to 6 that the contours already carry, so ids
             // drawn from it do not repeat them.
             uint32_t ids = 100;
             // The largest code of the three operations is the row's answer. This shows a failure
             // only because GM_AREA_DONE is not above the codes that report one.
             int worst = GM_AREA_DONE;
             for (int op : {GM_AREA_INTERSECTION, GM_AREA_UNION, GM_AREA_DIFFERENCE}) {
                 const int r = gm_area_boolean(&out.l, &a.c, &b.c, op, 0, &ids, GM_AREA_CCW_OUTLINES);
                 // One list serves all three operations. A failed one must therefore leave it
                 // empty even when the operation before it succeeded and filled it.
                 if (r != GM_AREA_DONE && out.l.count != 0) {
                     return kOutputLeft;
                 }
                 worst = std::max(worst, r);
             }
             return worst;
         },
         {GM_AREA_DEGENERATE, GM_AREA_DONE, GM_AREA_DONE, GM_AREA_DONE, GM_AREA_DONE, GM_AREA_DONE}},
        {"gm_area_make_simple", kEll, GM_AREA_DONE,
         [](Points& p) {
             OwnedContour c(p);
             OwnedRegions out;
             const int r = gm_area_make_simple(&out.l, &c.c, GM_AREA_CCW_OUTLINES);
             // The reverse of the triangulation rows: success is GM_AREA_DONE, so regions are out
             // of place beside any other code.
             return r != GM_AREA_DONE && out.l.count != 0 ? kOutputLeft : r;
         },
         {GM_AREA_DEGENERATE, GM_AREA_DONE, GM_AREA_DONE, GM_AREA_DONE, GM_AREA_DONE, GM_AREA_DONE}},
        {"gm_area_contour_from_points", kEll, GM_AREA_DONE,
         [](Points& p) {
             // A bare contour rather than an OwnedContour, because the call under test does the
             // filling. It has to be reset by hand below.
             gm_area_contour c{};
             uint32_t ids = 1;
             const CGmPointArray a = arrayOf(p);
             const int r = gm_area_contour_from_points(&c, &a, &ids, true);
             // A point without a place leaves the contour empty.
             const bool left = r != GM_AREA_DONE && !gm_bad_input::allFinite(p.data(), count(p)) && c.count != 0;
             // The reset must follow the reading of c.count above, or a contour left filled would
             // look empty.
             gm_area_contour_reset(&c);
             return left ? kOutputLeft : r;
         },
         {GM_AREA_DEGENERATE, GM_AREA_DONE, GM_AREA_DEGENERATE,
          GM_AREA_DEGENERATE, GM_AREA_DEGENERATE, GM_AREA_DEGENERATE}},
        {"gm_area_insert_crossings", kEll, 1,
         [](Points& p) {
             OwnedContour a(p), b(kOther);
             uint32_t ids = 100;
             // Only whether the call succeeds is compared; the vertices it inserts are not looked
             // at.
             return gm_area_insert_crossings(&a.c, &b.c, &ids) ? 1 : 0;
         },
         {1, 1, 1, 1, 1, 1}},
        {"gm_area_contour_point_inside", kEll, 2,
         [](Points& p) {
             OwnedContour c(p);
             // The point (1, 1) lies one unit inside both the left and the bottom edge of the L,
             // clear of its boundary, so the good shape has no borderline case.
             const gm_point q{1, 1, 0};
             return gm_area_contour_point_inside(&c.c, &q, false);
         },
         {0, 2, kAny, 2, 0, 0}},
        // The area classes over the engine.
        {"CGmPolyArea_createTriangleModel", kEll, 1,
         [](Points& p) {
             CGmPolyArea a;
             a.setBorder(arrayOf(p));
             CGmModel m;
             // The bool becomes 1 or 0 to fit the table; the model built is not examined.
             return a.createTriangleModel(m, 1, 0) ? 1 : 0;
         },
         {0, 1, 0, 0, 0, 0}},
        {"CGmPolyAreaArray_unionOf", kEll, CGmPolyAreaArray::ok,
         [](Points& p) {
             CGmPolyAreaArray out;
             const int r = out.unionOf(arrayOf(p), arrayOf(kOther), 0);
             return r != CGmPolyAreaArray::ok && out.length() != 0 ? kOutputLeft : r;
         },
         {CGmPolyAreaArray::degenerate, CGmPolyAreaArray::ok, CGmPolyAreaArray::degenerate,
          CGmPolyAreaArray::degenerate, CGmPolyAreaArray::degenerate, CGmPolyAreaArray::degenerate}},
        {"CGmPolyAreaArray_createFrom", kEll, CGmPolyAreaArray::ok,
         [](Points& p) {
             CGmPolyAreaArray out;
             const int r = out.createFrom(arrayOf(p), 0);
             return r != CGmPolyAreaArray::ok && out.length() != 0 ? kOutputLeft : r;
         },
         {CGmPolyAreaArray::degenerate, CGmPolyAreaArray::ok, CGmPolyAreaArray::degenerate,
          CGmPolyAreaArray::degenerate, CGmPolyAreaArray::degenerate, CGmPolyAreaArray::degenerate}},
        {"CGmPointArray_buildConvexPolygonModelXy", kEll, 1,
         [](Points& p) {
             CGmModel m;
             return arrayOf(p).buildConvexPolygonModelXy(m, 1, 2, true, 0) ? 1 : 0;
         },
         {0, 1, 0, 0, 0, 0}},
        // The plan-view triangulation and what is built on it.
        {"gm_pface_triangles_xy", kEll, 0,
         [](Points& p) {
             TestModel m;
             return gm_pface_triangles_xy(&m.m, p.data(), count(p), 1, 0);
         },
         {-1, 0, -3, -9, -1, -1}},
        {"gm_poly_check_area_xy", kEll, 0, [](Points& p) { return gm_poly_check_area_xy(p.data(), count(p)); },
         {-1, 0, -3, -9, -1, -1}},
        {"gm_poly_unionarea_xy", kEll, 0,
         [](Points& p) {
             const double a = gm_poly_unionarea_xy(p.data(), count(p), kOther.data(), count(kOther));
             // The function returns an area or a negative code in the same double. For the good L
             // the area is 12 + 16 - 5 = 23, which becomes 0; -3.0 becomes the code -3; a NaN or
             // positive infinity fails the first test, is not below 0 and becomes 1, which no
             // column expects.
             return a >= 0 && std::isfinite(a) ? 0 : static_cast<int>(a < 0 ? a : 1);
         },
         {-1, 0, -3, -9, -1, -1}},
        {"gm_poly_union_triangles_xy", kEll, 0,
         [](Points& p) {
             TestModel m;
             double area = 0;
             return gm_poly_union_triangles_xy(p.data(), count(p), kOther.data(), count(kOther), &m.m, 1, &area);
         },
         {-1, 0, -3, -9, -1, -1}},
        {"gm_poly_union_xy", kEll, 1,
         [](Points& p) {
             // The call is told 60 while the buffer holds 64 points, which leaves four spare.
             std::vector<gm_point> out(64);
             const int n = gm_poly_union_xy(p.data(), count(p), kOther.data(), count(kOther), out.data(), 60);
             // The number of vertices is folded to 1, while 0 and negative answers stay as they
             // are.
             return n > 0 ? 1 : n;
         },
         {0, 1, 0, 0, 0, 0}},
        {"gm_poly_overlaps_xy", kEll, 1,
         [](Points& p) { return gm_poly_overlaps_xy(p.data(), count(p), kOther.data(), count(kOther)); },
         {1, 1, 1, 0, 0, 0}},
        {"gm_poly_point_inside_xy", kEll, 2,
         [](Points& p) {
             const gm_point q{1, 1, 0};
             return gm_poly_point_inside_xy(&q, p.data(), count(p));
         },
         {0, 2, 0, 0, 0, 0}},
        {"gm_poly_orientation_xy", kEll, 0,
         [](Points& p) {
             gm_point n{};
             return gm_poly_orientation_xy(p.data(), count(p), &n);
         },
         {-1, 0, -1, 0, -1, 0}},
        {"gm_poly_lineseg_inside_xy", kEll, 1,
         [](Points& p) {
             // The segment runs along y = 1 from x = -1 to x = 5, so it starts and ends outside
             // the L and crosses it from x = 0 to x = 4. The length is asked for but not compared.
             const gm_point a{-1, 1, 0}, b{5, 1, 0};
             double length = 0;
             return gm_poly_lineseg_inside_xy(&a, &b, p.data(), count(p), &length);
         },
         {kAny, 1, 0, 0, 0, 0}},
        {"gm_polymodel_border_xy", kEll, 1,
         [](Points& p) {
             TestModel m;
             // The model is built from the good L first, so the bad coordinates meet the border
             // search itself and are not refused earlier by the triangulation.
             gm_pface_triangles_xy(&m.m, kEll.data(), count(kEll), 1, 0);
             // The triangles' nodes take the spoiled points in order.
             for (int i = 0; i < m.m.count && i < count(p); ++i) {
                 gm_node_set_point(m.m.nodes[i], p[static_cast<size_t>(i)]);
             }
             int n = 0;
             gm_point* border = gm_polymodel_border_xy(&m.m, &n, 0);
             const int r = border ? 1 : 0;
             // Without a border the count must be 0 too, or a caller trusting n would read through
             // a null pointer.
             const bool left = !border && n != 0;
             gm_free_mem(border);
             return left ? kOutputLeft : r;
         },
         {0, 1, kAny, 1, 1, 1}},
        {"gm_triangles_union_xy", kEll, 0,
         [](Points& p) {
             // Only the nodes of the first model are overwritten below; the second stays a good
             // square.
             TestModel a, b, out;
             gm_pface_triangles_xy(&a.m, kEll.data(), count(kEll), 1, 0);
             gm_pface_triangles_xy(&b.m, kOther.data(), count(kOther), 1, 0);
             for (int i = 0; i < a.m.count && i < count(p); ++i) {
                 gm_node_set_point(a.m.nodes[i], p[static_cast<size_t>(i)]);
             }
             double area = 0;
             return gm_triangles_union_xy(&a.m, &b.m, &out.m, 1, 1, &area);
         },
         {0, 0, 0, 0, 0, 0}},
        // Discretisation and measures of point arrays; scalar arguments come from the first point.
        {"gm_poly_arc", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 5,
         [](Points& p) {
             // The call is given no capacity, so the buffer has to be large enough for whatever
             // count the spoiled points lead to. For the good points, a quarter turn of 1.571 in
             // steps of at most 0.4 takes 4 steps, hence the 5 points of the row.
             std::vector<gm_point> out(4096);
             const gm_point n{0, 0, 1};
             return gm_poly_arc(&p[0], &n, &p[1], &p[2], 0.4, out.data());
         },
         {2, 2, 13, 13, 2, 2}},
        {"gm_poly_arc_3p", {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}}, 9,
         [](Points& p) {
             // Again no capacity is passed. The good points span half a turn: 3.142 / 0.4 = 7.85,
             // rounded up to 8 steps and 9 points.
             std::vector<gm_point> out(4096);
             return gm_poly_arc_3p(nullptr, &p[0], &p[1], &p[2], 0.4, out.data());
         },
         {2, 2, 2, 2, 2, 2}},
        {"gm_poly_ellipse_nmax", {{0, 0, 0}, {2, 0, 0}, {0.5, 1, 0}}, 17,
         [](Points& p) {
             std::vector<gm_point> out(64);
             const gm_point n{0, 0, 1};
             // The third point is no place here but a source of scalars: y = 1 starts a sweep of a
             // full turn and x = 0.5 is the argument after it. The turn needs 6.283 / 0.4 = 15.7,
             // so 16 steps and 17 points, well under the 64 allowed.
             return gm_poly_ellipse_nmax(&p[0], &n, &p[1], p[2].y, p[2].y + 6.283185307179586, p[2].x, 0.4,
                                         out.data(), 64);
         },
         {17, 17, 17, 0, 17, 17}},
        {"gm_poly_edgepoints_xy", kEll, 12,
         [](Points& p) {
             // Room for two points per vertex, which for the six of the L is the 12 expected in
             // each column: the count does not depend on the coordinates.
             std::vector<gm_point> out(2 * p.size());
             return gm_poly_edgepoints_xy(p.data(), count(p), 0.5, out.data());
         },
         {12, 12, 12, 12, 12, 12}},
        {"gm_poly_build_offset", kEll, 0,
         [](Points& p) {
             std::vector<gm_point> out(p.size());
             int n = 0;
             const gm_point normal{0, 0, 1}, side{1, 1, 0};
             return gm_poly_build_offset(out.data(), &n, p.data(), count(p), &normal, &side, 0.5);
         },
         {0, 0, 0, 0, 0, 0}},
        {"gm_poly_point_at_dist", kEll, 0,
         [](Points& p) {
             gm_point out{};
             return gm_poly_point_at_dist(p.data(), count(p), 5, &out);
         },
         {kAny, kAny, 0, 0, -1, -1}},
        {"gm_poly_area_remove_dummy_points_xy", kEll, 0,
         [](Points& p) {
             // Passed by address because the call may lower it; the points are edited in place.
             int n = count(p);
             return gm_poly_area_remove_dummy_points_xy(p.data(), &n);
         },
         {0, 0, 0, 0, -1, -1}},
        {"gm_poly_densify", kEll, 20,
         [](Points& p) {
             // Makes room before data() is taken, since growing may move the storage. The call
             // then gets the original count of 6, from kEll because count(p) is now 20, and a
             // capacity of 20.
             p.resize(20);
             return gm_poly_densify(p.data(), count(kEll), 20);
         },
         {20, 20, 20, 20, 20, 20}},
    };
}

class GmBadInputPolygon : public ::testing::TestWithParam<Row> {};

} // namespace

TEST_P(GmBadInputPolygon, AnswersItsCodeAndNothingEscapes)
{
    gm_bad_input::walk(GetParam());
}

// Each row becomes a test of its own, named by rowName, so the row names must stay unique in the
// table.
INSTANTIATE_TEST_SUITE_P(Rows, GmBadInputPolygon, ::testing::ValuesIn(polygonRows()), gm_bad_input::rowName);

// The contour of the report: a not-a-number vertex reached the fast triangulation's grids.
TEST(GmBadInputPolygonCase, TriangulatingAContourWithANotANumberVertexFails)
{
    const double nan = std::nan("");
    OwnedContour c({{0, 0, 0}, {nan, 1, 0}, {1, nan, 0}, {0, 1, 0}});
    OwnedContours t;
    EXPECT_EQ(0, gm_area_triangulate(&t.l, &c.c));
    // The failure code alone is not enough: triangles made before the bad vertex was met must not
    // stay in the list.
    EXPECT_EQ(0, t.l.count);
    OwnedRegions out;
    uint32_t ids = 10;
    EXPECT_EQ(GM_AREA_DEGENERATE, gm_area_make_simple(&out.l, &c.c, GM_AREA_CCW_OUTLINES));
    // The bad contour is both operands, so neither side offers a good one, and the list is the one
    // the refused call above was given.
    EXPECT_EQ(GM_AREA_DEGENERATE, gm_area_boolean(&out.l, &c.c, &c.c, GM_AREA_UNION, 0, &ids, GM_AREA_CCW_OUTLINES));
}
