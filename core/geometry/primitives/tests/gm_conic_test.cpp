// Ellipses in a plane, held against closed forms and numeric derivatives computed here.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/primitives/gm_conic.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// An ellipse of semi-axes a, b about c in a tilted plane: u and v perpendicular unit vectors, turned
// within the plane by turn.
gm_conic tilted(gm_point c, double a, double b, double turn = 0)
{
    // u0 and v0 have a zero dot product and unit length, and turning them together keeps both, so
    // local() can read coordinates with plain dot products.
    const gm_point u0 = {std::cos(0.3), std::sin(0.3), 0};
    const gm_point v0 = {-std::sin(0.3) * std::cos(0.5), std::cos(0.3) * std::cos(0.5), std::sin(0.5)};
    const gm_point u = add(scale(u0, std::cos(turn)), scale(v0, std::sin(turn)));
    const gm_point v = add(scale(u0, -std::sin(turn)), scale(v0, std::cos(turn)));
    // a and b reach the conic only as the distances of pa and pb from c.
    const gm_point pa = addScaled(c, u, a), pb = addScaled(c, v, b);
    gm_conic e;
    gm_conic_init(&e, &c, &pa, &pb);
    return e;
}

// The point's coordinates in the conic's frame.
void local(const gm_conic& e, const gm_point& p, double* x, double* y)
{
    *x = dot(sub(p, e.c), e.u);
    *y = dot(sub(p, e.c), e.v);
}

// How far p lies off the rim, as the implicit form x^2/a^2 + y^2/b^2 - 1.
double offRim(const gm_conic& e, const gm_point& p)
{
    double x, y;
    local(e, p, &x, &y);
    // Zero on the rim, negative inside, positive outside, and a ratio rather than a length: (6, 2)
    // against a = 3, b = 1.5 gives 4 + 1.78 - 1 = 4.78.
    return x * x / (e.a * e.a) + y * y / (e.b * e.b) - 1;
}

// The outward unit normal at a rim point, from the gradient of the implicit form.
gm_point rimNormal(const gm_conic& e, const gm_point& p)
{
    double x, y;
    local(e, p, &x, &y);
    // This is half the gradient; the factor goes in the normalising. p must not be the centre,
    // where the sum is the zero vector.
    gm_point n = add(scale(e.u, x / (e.a * e.a)), scale(e.v, y / (e.b * e.b)));
    gm_vector_normalize(&n);
    return n;
}

} // namespace

TEST(GmConic, CurvatureRadiusMatchesTheClosedFormAndNumericDerivatives)
{
    // At the ends of the axes the closed form reduces to b^2/a = 1/2 and a^2/b = 4.
    EXPECT_NEAR(0.5, gm_ellipse_curvature_radius(2, 1, 0), 1e-12);
    EXPECT_NEAR(4, gm_ellipse_curvature_radius(2, 1, GM_PI_2), 1e-12);
    // With both axes zero the closed form would be 0/0; the result is pinned to exactly 0.
    EXPECT_EQ(0, gm_ellipse_curvature_radius(0, 0, 1));
    for (double t : {-3.0, -2.0, -1.0, -0.2, 0.4, 1.3, 2.2, 3.1}) {
        const double a = 3, b = 1.2, h = 1e-4;
        auto x = [&](double s) { return a * std::cos(s); };
        auto y = [&](double s) { return b * std::sin(s); };
        const double dx = (x(t + h) - x(t - h)) / (2 * h), dy = (y(t + h) - y(t - h)) / (2 * h);
        const double ddx = (x(t + h) - 2 * x(t) + x(t - h)) / (h * h), ddy = (y(t + h) - 2 * y(t) + y(t - h)) / (h * h);
        // For an ellipse the cross term below is a * b = 3.6 at any t, so the quotient stays
        // finite.
        const double numeric = std::pow(dx * dx + dy * dy, 1.5) / std::fabs(dx * ddy - dy * ddx);
        EXPECT_NEAR(numeric, gm_ellipse_curvature_radius(a, b, t), 1e-5) << t;
    }
}

TEST(GmConic, PointsByNormalAndPolarAngle)
{
    const gm_conic e = tilted({1, 2, 3}, 3, 1.5);
    gm_point p;
    // An angle this close to the axis must give the axis end itself; the unrounded point would lie
    // 2.25 * 0.001 / 3 = 0.00075 off it along v.
    ASSERT_EQ(0, gm_conic_point_at_normal_angle(&e, 0.001, &p));
    EXPECT_TRUE(pointExact(p, addScaled(e.c, e.u, e.a)));
    ASSERT_EQ(0, gm_conic_point_at_normal_angle(&e, -GM_PI_2, &p));
    EXPECT_TRUE(pointExact(p, addScaled(e.c, e.v, -e.b)));
    // phi is the direction of the normal, not of the point. 7.0 lies past a full turn, so cosine
    // and sine are compared instead of the angle; the pair also rules out the opposite rim point.
    for (double phi : {-2.9, -1.2, -0.4, 0.3, 1.0, 2.0, 3.0, 7.0}) {
        ASSERT_EQ(0, gm_conic_point_at_normal_angle(&e, phi, &p)) << phi;
        EXPECT_NEAR(0, offRim(e, p), 1e-12) << phi;
        const gm_point n = rimNormal(e, p);
        EXPECT_NEAR(std::cos(phi), dot(n, e.u), 1e-9) << phi;
        EXPECT_NEAR(std::sin(phi), dot(n, e.v), 1e-9) << phi;
        // The same point by its normal as a vector.
        const gm_point d = add(scale(e.u, std::cos(phi)), scale(e.v, std::sin(phi)));
        gm_point q;
        ASSERT_EQ(0, gm_conic_point_with_normal(&e, &d, &q));
        EXPECT_TRUE(pointNear(q, p, 1e-7)) << phi;
    }
    // These angles stay within (-pi, pi], the range of atan2, so they can be compared directly. At
    // plus and minus pi/2 the tangent of the angle is unbounded.
    for (double theta : {-3.0, -1.7, -GM_PI_2, -0.5, 0.0, 0.8, GM_PI_2, 2.5, 3.1}) {
        gm_conic_point_at_polar_angle(&e, theta, &p);
        EXPECT_NEAR(0, offRim(e, p), 1e-12) << theta;
        double x, y;
        local(e, p, &x, &y);
        EXPECT_NEAR(theta, std::atan2(y, x), 1e-9) << theta;
    }
    gm_conic degenerate = e;
    degenerate.a = degenerate.b = 0;
    EXPECT_EQ(-1, gm_conic_point_at_normal_angle(&degenerate, 0.7, &p));
}

TEST(GmConic, ClassifiesPointsAgainstTheRimWithAFixedMargin)
{
    const gm_conic e = tilted({0, 0, 0}, 3, 1);
    const gm_point outward = add(scale(e.u, std::cos(0.6)), scale(e.v, std::sin(0.6)));
    gm_point rim;
    gm_conic_point_at_polar_angle(&e, 0.6, &rim);
    // The steps run along the ray from the centre, which meets the rim at a slant: 0.02 along it
    // is about 0.014 square to the rim, 0.005 about 0.003. The margin has to fall between the two.
    const gm_point in = addScaled(rim, outward, -0.02), near = addScaled(rim, outward, 0.005),
                   out = addScaled(rim, outward, 0.02);
    EXPECT_EQ(2, gm_conic_classify_point(&e, &in));
    EXPECT_EQ(1, gm_conic_classify_point(&e, &near));
    EXPECT_EQ(0, gm_conic_classify_point(&e, &out));
}

TEST(GmConic, TangentFromAnOutsidePointTouchesTheRim)
{
    const gm_conic e = tilted({0, 0, 0}, 3, 1.5);
    const gm_point q = add(scale(e.u, 6), scale(e.v, 2));
    gm_point x;
    // x already holds a rim point when it goes into the tangent call. Two tangents leave q, and
    // the checks below accept either.
    ASSERT_EQ(0, gm_conic_point_at_normal_angle(&e, 1.2, &x));
    ASSERT_EQ(0, gm_conic_tangent_from_point(&e, &q, &x));
    EXPECT_NEAR(0, offRim(e, x), 1e-12);
    gm_point w = sub(x, q);
    gm_vector_normalize(&w);
    // The tangent is square to the normal at its contact point; 0.01 allows about 0.6 degrees.
    EXPECT_LT(std::fabs(dot(w, rimNormal(e, x))), 0.01);
}

TEST(GmConic, OuterTangentsTouchBothRims)
{
    // The second conic's frame may be turned against the first's, as the projected rims of differently
    // tilted circles are.
    struct Case {
        gm_point c2;
        double a2, b2, turn2;
    };
    // The centres are world points, so the second ellipse lies slightly off the first one's plane,
    // 0.25 for (5, 1, 0). Dot products with in-plane vectors do not see that offset. In the third
    // case the ellipses overlap.
    const Case cases[] = {{{5, 1, 0}, 1, 0.6, 0},       {{-4, 0, 1}, 1.5, 1.4, 0}, {{1.5, 0.5, 0}, 2.5, 1.4, 0},
                          {{5, 1, 0}, 1, 0.4, 0.9},     {{-4, 0, 1}, 1.5, 0.5, -2.2}};
    for (const Case& c : cases) {
        const gm_conic e1 = tilted({0, 0, 0}, 3, 1.5);
        const gm_conic e2 = tilted(c.c2, c.a2, c.b2, c.turn2);
        gm_point t1a, t2a, t1b, t2b;
        ASSERT_EQ(0, gm_conic_outer_tangents(&e1, &e2, &t1a, &t2a, &t1b, &t2b));
        for (const auto& [p1, p2] : {std::pair{t1a, t2a}, std::pair{t1b, t2b}}) {
            EXPECT_NEAR(0, offRim(e1, p1), 1e-9);
            EXPECT_NEAR(0, offRim(e2, p2), 1e-9);
            gm_point w = sub(p2, p1);
            gm_vector_normalize(&w);
            EXPECT_LT(std::fabs(dot(w, rimNormal(e1, p1))), 0.01);
            EXPECT_LT(std::fabs(dot(w, rimNormal(e2, p2))), 0.01);
            // An outer tangent: both normals point to the same side.
            EXPECT_GT(dot(rimNormal(e1, p1), rimNormal(e2, p2)), 0.99);
        }
        // The two contacts on the first rim must lie apart, or one tangent returned twice would
        // pass.
        EXPECT_GT(dist2(t1a, t1b), 1);
    }
    // The small ellipse lies wholly inside the big one, so they have no common tangent.
    const gm_conic big = tilted({0, 0, 0}, 3, 2), small = tilted({0, 0, 0}, 1, 0.5);
    gm_point p[4];
    EXPECT_EQ(-1, gm_conic_outer_tangents(&big, &small, &p[0], &p[1], &p[2], &p[3]));
}
