// The coil curves of the sample beams and panels, evaluated as the curve
// model evaluates them: a beam's capacity rises with the water flow, the
// temperature difference, the chamber pressure and the coil length over
// each curve's range; a panel's with the water flow and the temperature
// difference; the heating air-rise iteration of a beam settles.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "sample_data_fixture.h"

namespace {

using namespace sampledata;

struct Segment {
    float xMin, xMax;
    int kind;
    float c[6];
};

using Curve = std::vector<Segment>;

Curve curveOf(const Record& r, short id)
{
    uint16_t n = 0;
    std::string b = r.bytes(id, &n);
    Curve out;
    for (uint16_t i = 0; i < n; ++i) {
        size_t at = 34u * i;
        Segment s{f32At(b, at), f32At(b, at + 4), i16At(b, at + 8), {}};
        for (int k = 0; k < 6; ++k)
            s.c[k] = f32At(b, at + 10 + 4 * k);
        out.push_back(s);
    }
    return out;
}

// The segment that holds x (an empty one holds every x); outside all of
// them the first or the last segment at its end.
double curveValue(const Curve& curve, double x)
{
    const Segment* use = nullptr;
    for (const Segment& s : curve) {
        bool empty = fabs(s.xMin) < 5e-5 && s.xMax < 5e-5;
        if (empty || (x > s.xMin - 5e-5 && x < s.xMax + 5e-5)) {
            use = &s;
            break;
        }
    }
    if (!use) {
        if (curve.empty())
            return 0;
        if (x < curve.front().xMin) {
            use = &curve.front();
            x = use->xMin;
        } else if (x > curve.back().xMax) {
            use = &curve.back();
            x = use->xMax;
        } else {
            return 0;
        }
    }
    const float* c = use->c;
    switch (use->kind) {
    case 1: return c[0];
    case 2: return c[0] * x + c[1];
    case 3: return (c[0] * x + c[1]) * x + c[2];
    case 4: return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
    case 5: return (((c[0] * x + c[1]) * x + c[2]) * x + c[3]) * x + c[4];
    case 6: return c[0] * log(x) + c[1];
    case 7: return (fabs(c[2]) > 0.0001 ? c[2] : 1.0) * pow(x, c[0]) + c[1];
    case 8: return c[3] - c[3] / (pow(x / c[2], c[1]) + c[0]);
    default: return 0;
    }
}

// The curves of one operating case of a beam.
struct BeamCurves {
    Curve qez, water, pressure, exponent, reference;

    // Capacity (W) at a QEZ setting, water flow (kg/s), temperature
    // difference (K), chamber pressure (Pa) and coil length (m).
    double power(double qezValue, double m, double dT, double p, double length) const
    {
        return pow(dT, curveValue(exponent, p)) * curveValue(water, m) * curveValue(qez, qezValue) *
               curveValue(pressure, p) * curveValue(reference, length) * length;
    }
};

// Steps of x across the range of a curve's segments.
std::vector<double> across(const Curve& c)
{
    double lo = c.front().xMin, hi = c.back().xMax;
    std::vector<double> xs;
    for (int i = 0; i <= 40; ++i)
        xs.push_back(lo + (hi - lo) * i / 40.0);
    return xs;
}

struct CoilRecord {
    const char* key;
    short first;  // 3701 cooling, 3706 heating
};

const CoilRecord kBeams[] = {{"JEN/*", 3701}, {"JEN/*", 3706}, {"JEN/B-*", 3701}, {"JEN/B-*", 3706}};

TEST(SampleCoils, BeamCapacityRisesWithWaterFlowTemperatureDifferencePressureAndLength)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    std::vector<int> kinds(9, 0);
    for (const CoilRecord& c : kBeams) {
        Record r(db, "NEJ", c.key);
        ASSERT_TRUE(r.found()) << c.key;
        BeamCurves b{curveOf(r, c.first), curveOf(r, c.first + 1), curveOf(r, c.first + 2), curveOf(r, c.first + 3),
                     curveOf(r, c.first + 4)};
        std::string name = std::string(c.key) + " from " + std::to_string(c.first);
        ASSERT_FALSE(b.qez.empty() || b.water.empty() || b.pressure.empty() || b.exponent.empty() ||
                     b.reference.empty())
            << name;
        for (const Curve* curve : {&b.qez, &b.water, &b.pressure, &b.exponent, &b.reference})
            for (const Segment& s : *curve)
                ++kinds[s.kind >= 1 && s.kind <= 8 ? s.kind : 0];
        const double qez = 15, m = 0.05, dT = 8, p = 80, length = 2.25;
        double nominal = b.power(qez, m, dT, p, length);
        EXPECT_GT(nominal / length, 20) << name << ": W per metre";
        EXPECT_LT(nominal / length, 200) << name << ": W per metre";
        double last = 0;
        for (double x : across(b.water)) {
            double w = b.power(qez, x, dT, p, length);
            EXPECT_GT(w, last) << name << " at " << x << " kg/s";
            last = w;
        }
        last = 0;
        for (double x : across(b.pressure)) {
            double w = b.power(qez, m, dT, x, length);
            EXPECT_GT(w, last) << name << " at " << x << " Pa";
            last = w;
        }
        last = 0;
        for (double x : across(b.reference)) {
            double w = b.power(qez, m, dT, p, x);
            EXPECT_GT(w, last) << name << " at " << x << " m";
            last = w;
        }
        last = 0;
        for (double x = 1; x <= 20; x += 0.5) {
            double w = b.power(qez, m, x, p, length);
            EXPECT_GT(w, last) << name << " at " << x << " K";
            last = w;
        }
    }
    EXPECT_EQ(kinds[0], 0) << "a segment of an unknown kind";
    for (int k = 1; k <= 8; ++k)
        EXPECT_GT(kinds[k], 0) << "no beam curve of kind " << k;
}

// Heating: the air warms at the coil by the heating-difference curve over
// the power per pascal; the rise is found by halving between the guess and
// the curve, which must settle well inside the hundred passes allowed.
TEST(SampleCoils, HeatingAirRiseSettles)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    Record r(db, "NEJ", "JEN/B-*");
    ASSERT_TRUE(r.found());
    BeamCurves b{curveOf(r, 3706), curveOf(r, 3707), curveOf(r, 3708), curveOf(r, 3709), curveOf(r, 3710)};
    Curve rise = curveOf(r, 3718);
    ASSERT_FALSE(rise.empty());
    for (double p : {20.0, 80.0, 200.0})
        for (double water : {35.0, 45.0, 55.0}) {
            double d = 3.0;
            int passes = 0;
            for (; passes < 100; ++passes) {
                double power = b.power(15, 0.02, water - (20 + d), p, 2.25);
                double f = curveValue(rise, power / p);
                if (fabs(d - f) <= 0.2)
                    break;
                d = (d + f) / 2;
            }
            EXPECT_LT(passes, 20) << p << " Pa, " << water << " °C";
            EXPECT_GT(d, 0);
            EXPECT_LT(d, 15);
        }
}

// Panels: capacity = dT^n x reference x water factor x area; the water
// factor rises over its range, the exponent and the reference are positive.
TEST(SampleCoils, PanelCapacityRisesWithWaterFlowAndTemperatureDifference)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    for (const char* key : {"ZOK-*", "MUQ/*"})
        for (short water : {3702, 3707}) {
            Record r(db, "NEJ", key);
            ASSERT_TRUE(r.found()) << key;
            Curve w = curveOf(r, water), n = curveOf(r, water + 2), ref = curveOf(r, water + 3);
            Curve panelN = curveOf(r, water == 3702 ? 3719 : 3720), panelRef = curveOf(r, water == 3702 ? 3721 : 3722);
            ASSERT_FALSE(w.empty() || n.empty() || ref.empty() || panelN.empty() || panelRef.empty()) << key;
            double last = 0;
            for (double x : across(w)) {
                double f = curveValue(w, x);
                EXPECT_GT(f, last) << key << " " << water << " at " << x << " kg/s";
                last = f;
            }
            for (const Curve* c : {&n, &ref, &panelN, &panelRef})
                for (double coverage : {0.3, 0.6, 0.9})
                    EXPECT_GT(curveValue(*c, coverage), 0) << key << " " << water;
        }
}

} // namespace
