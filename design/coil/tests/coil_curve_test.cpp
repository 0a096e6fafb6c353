// Coil curves: every formula kind against the values of
// coil_curve_reference.py, the choice of segment and its clamping, and the
// decoding of stored curves.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <vector>

#include "coil/coil_curve.h"

namespace {

#include "coil_curve_reference.inc"

// Checks the evaluation of coil curves, the power function and the decoding of stored curves. One
// helper builds a segment in memory and the other lays segments out as stored bytes, so the
// decoder is tested on input written field by field. The evaluation tests fill curves directly and
// compare with reference values or hand-computed lines, while the decoding tests go through the
// bytes and look at the returned count and the segments. The tests share no state and can run in
// any order.
coil_curvesegtype segment(float xmin, float xmax, int16_t kind, std::initializer_list<float> c)
{
    coil_curvesegtype s = {};
    s.xmin = xmin;
    s.xmax = xmax;
    s.kind = kind;
    // Coefficients not given stay 0. The list may hold at most six values, the size of this array.
    float values[6] = {};
    int i = 0;
    for (float v : c) {
        values[i++] = v;
    }
    memcpy(s.c, values, sizeof values);
    return s;
}

// Stored bytes of segments, laid out as the curve attributes hold them.
std::vector<uint8_t> stored(std::initializer_list<coil_curvesegtype> segs)
{
    std::vector<uint8_t> out;
    for (const coil_curvesegtype& s : segs) {
        uint8_t b[COIL_SEGMENT_BYTES];
        // Ranges at 0 and 4, kind at 8 and six floats from 10 add up to the 34 bytes of a segment.
        memcpy(b, &s.xmin, 4);
        memcpy(b + 4, &s.xmax, 4);
        memcpy(b + 8, &s.kind, 2);
        memcpy(b + 10, s.c, 24);
        out.insert(out.end(), b, b + sizeof b);
    }
    return out;
}

} // namespace

TEST(CoilCurve, EveryKindMatchesTheReference)
{
    for (const CoilCurveRef& r : kCoilCurveRef) {
        coil_curvetype curve = {};
        // The wide range keeps the clamping at segment ends out of this test for x within a
        // million of zero.
        curve.seg[0] = segment(-1e6f, 1e6f, r.kind, {r.c[0], r.c[1], r.c[2], r.c[3], r.c[4], r.c[5]});
        // The tolerance is relative above 1 and absolute below: y = 500 allows 5e-7, y = 0.01
        // allows 1e-9.
        const double tolerance = 1e-9 * (fabs(r.y) > 1.0 ? fabs(r.y) : 1.0);
        EXPECT_NEAR(coil_curve_eval(&curve, 1, r.x, 0), r.y, tolerance) << "kind " << r.kind << " at " << r.x;
    }
}

TEST(CoilCurve, SegmentChoiceAndClamping)
{
    // Two lines: 0..10 (x + 100) and 10..20 (2x + 200); an unknown kind gives 0.
    coil_curvetype two = {};
    // Kind 2 is the line c[0] * x + c[1], so x = 15 in the second segment gives 2 * 15 + 200 =
    // 230.
    two.seg[0] = segment(0, 10, 2, {1, 100});
    two.seg[1] = segment(10, 20, 2, {2, 200});
    // A line over 0..10 and an empty segment that catches every other x.
    coil_curvetype caught = {};
    caught.seg[0] = segment(0, 10, 2, {1, 100});
    // Kind 1 is a constant, so an x caught by this segment gives 7 instead of the clamped end of
    // the line.
    caught.seg[1] = segment(0, 0, 1, {7});
    coil_curvetype unknown = {};
    unknown.seg[0] = segment(0, 10, 9, {1, 1});
    // With first_only 0, x = 25 is clamped to 20 and gives 2 * 20 + 200 = 240. With first_only 1
    // the first line is used beyond its range, giving 25 + 100 = 125.
    struct Case {
        const char* what;
        const coil_curvetype* curve;
        int16_t count;
        double x;
        int first_only;
        double expected;
    } cases[] = {
        {"inside the first", &two, 2, 5, 0, 105},
        {"inside the second", &two, 2, 15, 0, 230},
        {"above all: second at 20", &two, 2, 25, 0, 240},
        {"below all: first at 0", &two, 2, -1, 0, 100},
        {"on the shared edge: first", &two, 2, 10, 0, 110},
        {"first only: not clamped", &two, 2, 25, 1, 125},
        {"first only: below", &two, 2, -1, 1, 99},
        {"only one counted: clamped to its end", &two, 1, 15, 0, 110},
        {"empty segment catches above", &caught, 2, 25, 0, 7},
        {"empty segment catches below", &caught, 2, -3, 0, 7},
        {"first still first", &caught, 2, 4, 0, 104},
        {"no segments", &two, 0, 5, 0, 0},
        {"first only without segments", &two, 0, 5, 1, 0},
        {"unknown kind", &unknown, 1, 5, 0, 0},
        {"count above 8 bounded", &two, 40, 15, 0, 230},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(coil_curve_eval(c.curve, c.count, c.x, c.first_only), c.expected) << c.what;
    }
}

TEST(CoilCurve, AGapBetweenSegmentsGivesZero)
{
    coil_curvetype gap = {};
    gap.seg[0] = segment(0, 10, 2, {1, 100});
    gap.seg[1] = segment(20, 30, 2, {1, 100});
    // 15 lies above the first segment and below the second, so it is outside both but not beyond
    // the curve as a whole, and no end value is used.
    EXPECT_EQ(coil_curve_eval(&gap, 2, 15, 0), 0.0);
}

TEST(CoilCurve, ValuesThatAreNotFiniteGiveZero)
{
    coil_curvetype curve = {};
    // Kind 6 takes the logarithm of x, which is not a number at -2 and minus infinity at 0.
    curve.seg[0] = segment(-10, 10, 6, {1, 0});
    EXPECT_EQ(coil_curve_eval(&curve, 1, -2, 0), 0.0);
    EXPECT_EQ(coil_curve_eval(&curve, 1, 0, 0), 0.0);
    curve.seg[0] = segment(0, 10, 8, {1, 2, 0, 1});
    EXPECT_EQ(coil_curve_eval(&curve, 1, 0, 0), 0.0);
}

TEST(CoilCurve, WholePowersBySquaring)
{
    EXPECT_DOUBLE_EQ(coil_power_of(3.0, 5.0), 243.0);
    // A negative exponent gives the reciprocal, 1 / 8 here. An odd whole exponent keeps the sign
    // of a negative base, and 0.5 covers the case that is not whole.
    EXPECT_DOUBLE_EQ(coil_power_of(2.0, -3.0), 0.125);
    EXPECT_DOUBLE_EQ(coil_power_of(-2.0, 3.0), -8.0);
    EXPECT_DOUBLE_EQ(coil_power_of(7.0, 0.0), 1.0);
    EXPECT_NEAR(coil_power_of(9.0, 0.5), 3.0, 1e-15);
}

TEST(CoilCurve, DecodesStoredSegmentsAtTheirOffsets)
{
    std::vector<uint8_t> b = stored({segment(0.005f, 0.5f, 6, {0.1f, 1.2996f}), segment(0.5f, 1.0f, 1, {1.5f})});
    coil_curvetype curve;
    ASSERT_EQ(coil_curve_from_bytes(b.data(), static_cast<int>(b.size()), 2, &curve), 2);
    EXPECT_EQ(curve.seg[0].kind, 6);
    EXPECT_FLOAT_EQ(curve.seg[0].xmax, 0.5f);
    // The coefficients start at byte 10 of a packed segment, so they are copied into aligned
    // arrays before the comparison.
    float c0[6], c1[6];
    memcpy(c0, curve.seg[0].c, sizeof c0);
    memcpy(c1, curve.seg[1].c, sizeof c1);
    EXPECT_FLOAT_EQ(c0[1], 1.2996f);
    EXPECT_FLOAT_EQ(c1[0], 1.5f);
    // 0.1 * ln(0.05) + 1.2996 is about 1.0. The tolerance is 1e-6 because the stored coefficients
    // are floats and the expected value is computed in double.
    EXPECT_NEAR(coil_curve_eval(&curve, 2, 0.05, 0), 0.1 * log(0.05) + 1.2996, 1e-6);
}

TEST(CoilCurve, BadStoredCurvesAreMissingOrBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Nine segments exceed the eight a curve can hold, so the expected count is 8 even though all
    // the bytes are there.
    std::vector<uint8_t> nine;
    for (int i = 0; i < 9; ++i) {
        std::vector<uint8_t> one = stored({segment(float(i), float(i + 1), 1, {float(i)})});
        nine.insert(nine.end(), one.begin(), one.end());
    }
    // One bad segment discards the whole curve, including the good one before it. A count above
    // the bytes is only reduced: 34 bytes hold one segment, so 5 becomes 1.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int count;
        int16_t expected;
    } cases[] = {
        {"reversed range", stored({segment(0, 1, 1, {1}), segment(5, 2, 1, {1})}), 2, 0},
        {"coefficient not a number", stored({segment(0, 1, 3, {1, nan, 0})}), 1, 0},
        {"range not a number", stored({segment(nan, 1, 1, {1})}), 1, 0},
        {"count above the bytes", stored({segment(0, 1, 1, {1})}), 5, 1},
        {"nine segments", nine, 9, 8},
        {"negative count", stored({segment(0, 1, 1, {1})}), -2, 0},
    };
    for (Case& c : cases) {
        coil_curvetype curve;
        // The filler makes the later check on kind meaningful: a 0 there must have been written by
        // the decoder.
        memset(&curve, 0x5a, sizeof curve);
        EXPECT_EQ(coil_curve_from_bytes(c.bytes.data(), static_cast<int>(c.bytes.size()), c.count, &curve),
                  c.expected)
            << c.what;
        if (c.expected == 0) {
            EXPECT_EQ(curve.seg[0].kind, 0) << c.what;
        }
    }
}
