// Coordinate systems: building, accessors, inversion, products and carrying points between systems.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/kernel/gm_cs.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// The matrix is stored row by row, four numbers to a row, so one column is spread over steps of 4.
// Columns 0 to 2 are the axes and column 3 is the origin: c = 3 reads m[3], m[7] and m[11].
gm_point column(const gm_cs& cs, int c)
{
    return {cs.m[c], cs.m[4 + c], cs.m[8 + c]};
}

// A random right-handed orthonormal system with an origin in -100..100, built by hand.
gm_cs randomSystem(std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(-1, 1), far(-100, 100);
    gm_point x{}, y{};
    double lx = 0, ly = 0;
    // The length starts at 0, so the loop runs at least once. Vectors shorter than 0.1 are drawn
    // again, because dividing by a tiny length would magnify rounding errors.
    while (lx < 0.1) {
        x = {unit(rng), unit(rng), unit(rng)};
        lx = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
    }
    x = {x.x / lx, x.y / lx, x.z / lx};
    // Takes from r its part along x, which leaves a vector perpendicular to x; this needs x to be
    // of unit length already. With x = (1, 0, 0) and r = (0.5, 0.6, 0), d is 0.5 and y becomes (0,
    // 0.6, 0). An r almost parallel to x leaves too little and is drawn again.
    while (ly < 0.1) {
        gm_point r{unit(rng), unit(rng), unit(rng)};
        double d = r.x * x.x + r.y * x.y + r.z * x.z;
        y = {r.x - d * x.x, r.y - d * x.y, r.z - d * x.z};
        ly = std::sqrt(y.x * y.x + y.y * y.y + y.z * y.z);
    }
    y = {y.x / ly, y.y / ly, y.z / ly};
    // x cross y makes the system right-handed. It needs no scaling, because x and y are
    // perpendicular unit vectors.
    gm_point z{x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x};
    gm_cs cs{};
    const gm_point axes[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        cs.m[c] = axes[c].x;
        cs.m[4 + c] = axes[c].y;
        cs.m[8 + c] = axes[c].z;
    }
    // The origin fills the fourth column. The rest of the bottom row stays 0 from the initialiser,
    // and m[15] must be 1 for the matrix to carry points.
    cs.m[3] = far(rng);
    cs.m[7] = far(rng);
    cs.m[11] = far(rng);
    cs.m[15] = 1;
    return cs;
}

// The inverse of an orthonormal system: transposed axes and the origin carried back.
gm_cs orthonormalInverse(const gm_cs& cs)
{
    gm_cs inv{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            inv.m[4 * r + c] = cs.m[4 * c + r];
        }
        // The new origin is minus the old one measured along axis r. With the world's axes and
        // origin (1, 2, 3) this gives (-1, -2, -3).
        inv.m[4 * r + 3] = -(cs.m[r] * cs.m[3] + cs.m[4 + r] * cs.m[7] + cs.m[8 + r] * cs.m[11]);
    }
    inv.m[15] = 1;
    return inv;
}

::testing::AssertionResult matrixNear(const gm_cs& a, const gm_cs& b, double tol)
{
    // A difference equal to tol still passes, so callers can give 0 to ask for identical elements.
    // The first element that differs ends the comparison and is named in the message.
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tol) {
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(GmCs, InitNormalisesAndFillsTheMissingAxis)
{
    gm_cs cs;
    gm_point o{1, 2, 3}, x{2, 0, 0}, z{0, 0, 5};
    // The lengths 2 and 5 must vanish, and the missing y comes from z cross x: (0, 0, 1) x (1, 0,
    // 0) = (0, 1, 0). The opposite order would give -Y.
    gm_cs_init(&cs, &o, &x, nullptr, &z);
    EXPECT_TRUE(pointExact(column(cs, 0), {1, 0, 0}));
    EXPECT_TRUE(pointExact(column(cs, 1), {0, 1, 0})) << "z x x";
    EXPECT_TRUE(pointExact(column(cs, 2), {0, 0, 1}));
    EXPECT_TRUE(pointExact(column(cs, 3), {1, 2, 3}));
    EXPECT_EQ(cs.m[12], 0.0);
    EXPECT_EQ(cs.m[15], 1.0);

    gm_point y{0, 3, 0};
    gm_cs_init(&cs, &o, nullptr, &y, &z);
    EXPECT_TRUE(pointExact(column(cs, 0), {1, 0, 0})) << "y x z";
    gm_cs_init(&cs, &o, &x, &y, nullptr);
    EXPECT_TRUE(pointExact(column(cs, 2), {0, 0, 1})) << "x x y";
}

// Given axes are normalised but not made perpendicular; the transpose then does not invert.
TEST(GmCs, InitDoesNotOrthogonalise)
{
    gm_cs cs;
    gm_point o{0, 0, 0}, x{1, 0, 0}, y{1, 1, 0}, z{0, 0, 1};
    gm_cs_init(&cs, &o, &x, &y, &z);
    EXPECT_TRUE(pointNear(column(cs, 1), {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-15));
    gm_point p{1, 2, 3}, world, back;
    // With y stored as (0.707, 0.707, 0), p goes out to about (2.414, 1.414, 3). Measuring that
    // along the axes gives about (2.414, 2.707, 3) and not (1, 2, 3), so a caller who needs the
    // round trip must supply perpendicular axes.
    gm_point_trans_from_cs(&p, &cs, &world);
    gm_point_trans_to_cs(&world, &cs, &back);
    EXPECT_FALSE(pointNear(back, p, 1e-3));
}

TEST(GmCs, InverseExchangesRowsAndRefusesSingularMatrices)
{
    gm_cs cs, inv, product, identity;
    gm_cs_identity(&identity);
    // X and Y are exchanged so that the first element of the matrix is 0. An elimination that took
    // its pivots in order would divide by it; the inversion has to exchange rows first. The
    // assertion on m[0] makes sure that the case really arises.
    gm_point o{5, -2, 1}, x{0, 1, 0}, y{1, 0, 0}, z{0, 0, 1};
    gm_cs_init(&cs, &o, &x, &y, &z);
    ASSERT_EQ(cs.m[0], 0.0);
    ASSERT_EQ(gm_cs_inverse(&cs, &inv), 0);
    gm_cs_multiply(&cs, &inv, &product);
    EXPECT_TRUE(matrixNear(product, identity, 1e-12));

    gm_cs singular = cs;
    // The setter stores the zero axis as it is, which makes a whole column 0, so no inverse
    // exists.
    gm_point zero{0, 0, 0};
    gm_cs_set_y(&singular, &zero);
    gm_cs untouched;
    // The target is filled with 42 beforehand to prove that a refused inversion writes nothing to
    // it.
    for (double& v : untouched.m) {
        v = 42;
    }
    EXPECT_EQ(gm_cs_inverse(&singular, &untouched), -1);
    for (double v : untouched.m) {
        EXPECT_EQ(v, 42.0);
    }

    // Source and target may be the same matrix. The tolerance 0 asks for the very result of the
    // separate call, so no element may be overwritten while it is still needed.
    gm_cs inPlace = cs;
    ASSERT_EQ(gm_cs_inverse(&inPlace, &inPlace), 0);
    EXPECT_TRUE(matrixNear(inPlace, inv, 0));
}

TEST(GmCs, AccessorsSkipNullAndStoreAxesUnchanged)
{
    gm_cs cs;
    gm_cs_identity(&cs);
    // A null argument must be neither written through nor read; the comparison with a fresh
    // identity shows that these calls changed nothing.
    gm_cs_get_origo(&cs, nullptr);
    gm_cs_set_origo(&cs, nullptr);
    gm_cs_set_x(&cs, nullptr);
    gm_cs_get_vectors(&cs, nullptr, nullptr, nullptr, nullptr);
    gm_cs identity;
    gm_cs_identity(&identity);
    EXPECT_TRUE(matrixNear(cs, identity, 0));

    // Unlike gm_cs_init, the setter keeps the length of the axis. The local point (3, 0, 0)
    // therefore lands at 3 * 2 + 1 = 7 in x, and at the origin's 1 in y and z.
    gm_point twoX{2, 0, 0}, o{1, 1, 1};
    gm_cs_set_x(&cs, &twoX);
    gm_cs_set_origo(&cs, &o);
    gm_point p{3, 0, 0}, world;
    gm_point_trans_from_cs(&p, &cs, &world);
    EXPECT_TRUE(pointExact(world, {7, 1, 1})) << "an axis of length 2 scales by 2";
    gm_point ro, rx, ry, rz;
    gm_cs_get_vectors(&cs, &ro, &rx, &ry, &rz);
    EXPECT_TRUE(pointExact(ro, o));
    EXPECT_TRUE(pointExact(rx, twoX));
    EXPECT_TRUE(pointExact(ry, {0, 1, 0}));
    EXPECT_TRUE(pointExact(rz, {0, 0, 1}));
    gm_cs copy;
    gm_cs_copy(&copy, &cs);
    EXPECT_TRUE(matrixNear(copy, cs, 0));
}

TEST(GmCs, PolyTransformsLeaveAnEmptyArrayAlone)
{
    gm_cs cs;
    gm_point o{1, 2, 3};
    // The missing x becomes y cross z = (1, 0, 0), so the axes are the world's and the system only
    // shifts by (1, 2, 3): (2, 2, 2) goes to (3, 4, 5) and back.
    gm_cs_init(&cs, &o, nullptr, gm_point_t(0, 1, 0), gm_point_t(0, 0, 1));
    gm_point pts[2] = {{1, 1, 1}, {2, 2, 2}};
    EXPECT_EQ(gm_poly_trans_from_cs(pts, 0, &cs), 0);
    EXPECT_TRUE(pointExact(pts[0], {1, 1, 1}));
    EXPECT_EQ(gm_poly_trans_from_cs(pts, 2, &cs), 0);
    EXPECT_TRUE(pointExact(pts[1], {3, 4, 5}));
    EXPECT_EQ(gm_poly_trans_to_cs(pts, 2, &cs), 0);
    EXPECT_TRUE(pointExact(pts[1], {2, 2, 2}));
}

// Carrying points in and out of random orthonormal systems, and products and inverses
// against a computation of their own.
TEST(GmCs, RandomOrthonormalSystems)
{
    // The fixed seed repeats the same draws on each run, so the system number in a failure message
    // leads back to the same case.
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> coord(-1000, 1000);
    gm_cs identity;
    gm_cs_identity(&identity);
    for (int i = 0; i < 1000; ++i) {
        gm_cs a = randomSystem(rng), b = randomSystem(rng);
        gm_cs built;
        // z is left out so that gm_cs_init has to work it out as x cross y. That can equal the
        // hand-built z only because the random system is right-handed.
        gm_point o = column(a, 3), x = column(a, 0), y = column(a, 1);
        gm_cs_init(&built, &o, &x, &y, nullptr);
        ASSERT_TRUE(matrixNear(built, a, 1e-12)) << "system " << i;

        gm_point p{coord(rng), coord(rng), coord(rng)};
        gm_point local, back;
        gm_point_trans_to_cs(&p, &a, &local);
        gm_point_trans_from_cs(&local, &a, &back);
        ASSERT_TRUE(pointNear(back, p, 1e-9)) << "system " << i;
        // The vector is its own source and target both ways, so each transform must read its three
        // inputs before writing over them.
        gm_point v = p;
        gm_vector_trans_to_cs(&v, &a, &v);
        gm_vector_trans_from_cs(&v, &a, &v);
        ASSERT_TRUE(pointNear(v, p, 1e-9)) << "vectors in place, system " << i;

        gm_cs inv;
        ASSERT_EQ(gm_cs_inverse(&a, &inv), 0);
        ASSERT_TRUE(matrixNear(inv, orthonormalInverse(a), 1e-9)) << "system " << i;
        // Carrying a point out of the inverse system must equal carrying it into the original one,
        // which ties gm_cs_inverse to gm_point_trans_to_cs.
        gm_point viaInverse;
        gm_point_trans_from_cs(&p, &inv, &viaInverse);
        ASSERT_TRUE(pointNear(viaInverse, local, 1e-9)) << "system " << i;

        gm_cs ab, check;
        gm_cs_multiply(&a, &b, &ab);
        // Fixes the order of the product: applying ab once must match applying b and then a. With
        // the factors exchanged, random systems would give another point.
        gm_point throughB, throughBoth, direct;
        gm_point_trans_from_cs(&p, &b, &throughB);
        gm_point_trans_from_cs(&throughB, &a, &throughBoth);
        gm_point_trans_from_cs(&p, &ab, &direct);
        ASSERT_TRUE(pointNear(direct, throughBoth, 1e-9)) << "b first, then a; system " << i;
        gm_cs_multiply(&a, &inv, &check);
        ASSERT_TRUE(matrixNear(check, identity, 1e-9)) << "system " << i;
    }
}
