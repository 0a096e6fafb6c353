// The kernel's point, vector, intersection, distance, coordinate-system and text functions given
// coordinates that are not numbers, infinite, near the top of the double range, denormal or all
// equal: each answers its code for what it cannot use, and none traps or throws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/tests_common/gm_bad_input.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

using gm_bad_input::allFinite;
using gm_bad_input::kAny;
using gm_bad_input::Points;
using gm_bad_input::Row;

// A distance or length as an answer: 0 finite, 1 infinite, 2 not a number.
int classOf(double d)
{
    // Gives the row a small whole number to compare, since a NaN never equals anything and a
    // length would need a tolerance. Plus and minus infinity both give 1.
    return std::isnan(d) ? 2 : std::isinf(d) ? 1 : 0;
}

// The lambdas capture nothing and reach their input only through the Points reference. A size,
// radius or angle therefore has to travel as a coordinate of an extra point if it is to be spoilt
// along with the rest.
std::vector<Row> kernelRows()
{
    return {
        {"gm_vector_normalize", {{0, 0, 0}, {3, 4, 0}}, 0,
         [](Points& p) { return gm_vector_normalize(&p[1]); },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_unitvector_build", {{0, 0, 0}, {3, 4, 0}}, 0,
         [](Points& p) {
             // The unit vector is written but not judged. The points as listed are 5 apart (3, 4,
             // 0), a finite length, so the answer is class 0.
             gm_point u{};
             return classOf(gm_unitvector_build(&p[0], &p[1], &u));
         },
         {kAny, kAny, 1, 1, 0, 0}},
        {"gm_arc_circlecenter", {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}}, 0,
         [](Points& p) {
             // The three points lie on a circle of radius 2 about the origin. Centre and normal
             // are received but not compared; the row judges the return code alone.
             gm_point c{}, n{};
             return gm_arc_circlecenter(&p[0], &p[1], &p[2], &c, &n);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_arc_center_normal", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 0,
         [](Points& p) {
             // Here the first point is the centre, the other two are both 2 away from it, and null
             // takes the place of the point in between.
             gm_point c{}, n{};
             return gm_arc_center_normal(&p[0], &p[1], nullptr, &p[2], &c, &n);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_lineseg_intersection_xy", {{0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {4, 0, 0}}, 0,
         [](Points& p) {
             // As listed, the two diagonals cross at (2, 2, 0), inside both segments.
             gm_point x{};
             return gm_lineseg_intersection_xy(&p[0], &p[1], &p[2], &p[3], &x);
         },
         {-1, 0, -1, -1, -1, -1}},
        {"gm_line_plane_intersection", {{0, 0, 5}, {0, 0, -1}, {0, 0, 0}, {0, 0, 1}}, 0,
         [](Points& p) {
             // The line starts at z = 5 and runs down -Z; the plane passes through the origin with
             // normal +Z, so they meet at the origin.
             gm_point x{};
             return gm_line_plane_intersection(&p[0], &p[1], &p[2], &p[3], &x);
         },
         {-1, kAny, 0, -1, -1, 0}},
        {"gm_line_box_intersection", {{-9, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {4, 2, 1}}, 2,
         [](Points& p) {
             // The sixth point carries the three box sizes 4, 2 and 1 rather than a position, so
             // that bad values reach the sizes too.
             gm_point x{};
             return gm_line_box_intersection(&p[0], &p[1], &p[2], &p[3], &p[4], p[5].x, p[5].y, p[5].z, &x);
         },
         {kAny, 2, kAny, -1, -1, -1}},
        {"gm_line_tube_intersection", {{-9, 0, 0}, {1, 0, 0}, {0, -5, 0}, {0, 1, 0}, {2, 0, 0}}, 0,
         [](Points& p) {
             // The radius 2 travels in p[4].x. The line runs along X and the tube's axis along Y
             // through the origin, so as listed the line first meets the tube at x = -2.
             gm_point x{};
             return gm_line_tube_intersection(&p[0], &p[1], &p[2], &p[3], p[4].x, &x);
         },
         {kAny, 0, kAny, 0, 0, -1}},
        {"gm_lineseg_p_nearest_to_lineseg", {{0, 0, 0}, {4, 0, 0}, {2, -1, 1}, {2, 1, 1}}, 0,
         [](Points& p) {
             // Seen from above, the two segments cross at (2, 0); they are 1 apart in z.
             gm_point x{};
             return gm_lineseg_p_nearest_to_lineseg(&p[0], &p[1], &p[2], &p[3], &x);
         },
         {kAny, kAny, 0, 0, -1, -1}},
        {"gm_distance_poly_p", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 2, 3}}, 0,
         [](Points& p) { return classOf(gm_distance_poly_p(p.data(), 3, &p[3])); },
         {0, 0, 0, 1, 0, 0}},
        {"gm_distance_lineseg_lineseg", {{0, 0, 0}, {4, 0, 0}, {2, -1, 1}, {2, 1, 1}}, 0,
         [](Points& p) { return classOf(gm_distance_lineseg_lineseg(&p[0], &p[1], &p[2], &p[3])); },
         {kAny, kAny, 0, 2, 0, 0}},
        {"gm_cs_inverse", {{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0,
         [](Points& p) {
             // The system has to be built before the last call, because gm_poly_trans_from_cs
             // overwrites p, which holds the origin and axes it was built from. Only the code of
             // the inversion is judged; the two transforms run to show that they return, the first
             // with one point as both source and target.
             gm_cs cs, inv;
             gm_cs_init(&cs, &p[0], &p[1], &p[2], &p[3]);
             const int r = gm_cs_inverse(&cs, &inv);
             gm_point q{1, 1, 1};
             gm_point_trans_to_cs(&q, &cs, &q);
             gm_poly_trans_from_cs(p.data(), static_cast<int>(p.size()), &cs);
             return r;
         },
         {kAny, -1, kAny, 0, -1, -1}},
        {"gm_vector_angle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0,
         [](Points& p) { return classOf(gm_vector_angle(&p[1], &p[2])); },
         {2, 2, 0, 0, 0, 0}},
        {"gm_point_rotate_by_z", {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}, 0,
         [](Points& p) {
             // The angle 0.5 travels in p[2].x. No code is taken from the rotation, so the row
             // makes its own answer: 0 when the rotated point is finite, 1 when it is not.
             gm_point_rotate_by_z(&p[1], p[2].x);
             return allFinite(&p[1], 1) ? 0 : 1;
         },
         {1, 1, 0, 0, 0, 0}},
        {"gm_text", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 0,
         [](Points& p) {
             // A new model for each call keeps the nodes of one bad input out of the next.
             TestModel m;
             const int r = gm_text(&m.m, &p[0], &p[1], 1, 0, "bad input");
             gm_point c[4]{};
             const gm_point up{0, 0, 1};
             // The box size 2 by 1 comes from p[2]. The corners are computed only to exercise the
             // function; the row answers with the code of gm_text, which is 0 in all its columns.
             gm_get_text_corners(&p[0], &p[1], &up, p[2].x, p[2].y, 0, &c[0], &c[1], &c[2], &c[3]);
             return r;
         },
         {0, 0, 0, 0, 0, 0}},
        {"gm_model_get_bounding_box", {{0, 0, 0}, {3, 1, 0}, {2, 5, 1}}, 0,
         [](Points& p) {
             TestModel m;
             // The box is taken over nodes that gm_poly has stored, so the bad coordinates pass
             // through the model first. The expected code is 0 in all columns, and lo and hi are
             // not compared.
             gm_poly(&m.m, 1, p.data(), static_cast<int>(p.size()));
             gm_point lo{}, hi{};
             return gm_model_get_bounding_box(&m.m, &lo, &hi);
         },
         {0, 0, 0, 0, 0, 0}},
    };
}

class GmBadInputKernel : public ::testing::TestWithParam<Row> {};

} // namespace

TEST_P(GmBadInputKernel, AnswersItsCodeAndNothingEscapes)
{
    gm_bad_input::walk(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, GmBadInputKernel, ::testing::ValuesIn(kernelRows()), gm_bad_input::rowName);
