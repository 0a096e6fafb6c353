// Closed bodies of Solids: each body capped at both ends (and the full torus and a closed sweep) is
// turned into its surface model, whose triangles enclose the volume the shape has analytically, up
// to the known effect of the tessellation; the triangles are left as STL files in bin/qm-stl-out,
// where the host checks with admesh that no edge of a closed body is left open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/tests_common/qm_test_curves.h"
#include "model/tests_common/qm_test_model.h"
#include "model/tests_common/qm_test_outputs.h"
#include "model/tests_common/qm_test_stl.h"

namespace qm_solid_body_test_detail {

using qmdtest::curvePoints;
using qmdtest::CurvePoint;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
// The Solids sample circles, and the generator turns round primitives, at 16 segments.
constexpr int kSegments = 16;

// The area of the regular n-gon in a circle of radius r.
double polygonArea(double r, int n = kSegments)
{
    return n / 2.0 * r * r * std::sin(2 * kPi / n);
}

// The share of the volume of a turn by angle that remains when the turn is made in equal chords
// (the profile's points on the arcs): sin(d) / d of the step d.
double chordFactor(double angle, int steps)
{
    const double d = angle / steps;
    return std::sin(d) / d;
}

// The volume of an elbow of the diameter turned by angle about an axis at radius: its rings stand at
// equal angles, five of them and one more for every two diameters of its tangent length.
double elbowVolume(double diameter, double radius, double angle)
{
    const double tangent = radius * std::tan(angle / 2);
    const int rings = std::max(5, static_cast<int>(std::floor(tangent / diameter * 0.5 + 5.0001)));
    return polygonArea(diameter / 2) * radius * angle * chordFactor(angle, rings - 1);
}

std::string curve(int id, const char* normal, const char* shape, const std::vector<CurvePoint>& points)
{
    return "rec CU " + std::to_string(id) + "\nvec 1466 " + normal + "\n" + shape + curvePoints(points);
}

// A closed w x h rectangle about (cx, cy) at height z in the XY plane.
std::string rectangle(int id, double w, double h, double z = 0, double cx = 0, double cy = 0)
{
    return curve(id, "0 0 1", "i16 1147 1\n",
                 {{cx - w / 2, cy - h / 2, z, 0, 0, 0},
                  {cx + w / 2, cy - h / 2, z, 0, 0, 0},
                  {cx + w / 2, cy + h / 2, z, 0, 0, 0},
                  {cx - w / 2, cy + h / 2, z, 0, 0, 0}});
}

std::string circle(int id, double r, double z = 0, const char* normal = "0 0 1", double cx = 0, double cy = 0)
{
    return curve(id, normal, "i16 1120 1\n", {{cx, cy, z, 0, static_cast<float>(r), 0}});
}

std::string solid(int kind, int flags, const std::string& profiles, const std::string& more = "")
{
    return "rec SL 5\ni16 1149 " + std::to_string(kind) + "\ni16 1105 " + std::to_string(flags) + "\ni32 1206 " +
           profiles + "\n" + more;
}

// The sweep profile: a 10 x 10 square (or a circle of radius 5) about the origin across X.
const std::string kSquareAcross = curve(4, "1 0 0", "i16 1147 1\n",
                                        {{0, -5, -5, 0, 0, 0}, {0, 5, -5, 0, 0, 0}, {0, 5, 5, 0, 0, 0}, {0, -5, 5, 0, 0, 0}});
const std::string kRoundAcross = curve(4, "1 0 0", "i16 1120 1\n", {{0, 0, 0, 0, 5, 0}});

// The L path from the origin along X by 100, then along Y by 100, its corner rounded by radius.
std::string lPath(float radius)
{
    return curve(7, "0 0 1", "", {{0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, radius, 0}, {100, 100, 0, 0, 0, 0}});
}

// The Z axis (curve 7) and a square 20 x 20 in the XZ plane from x = 50 (curve 4).
const std::string kAxis = curve(7, "1 0 0", "", {{0, 0, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0}});
const std::string kSquareBeside = curve(4, "0 1 0", "i16 1147 1\n",
                                        {{50, 0, 0, 0, 0, 0}, {70, 0, 0, 0, 0, 0}, {70, 0, 20, 0, 0, 0}, {50, 0, 20, 0, 0, 0}});
const std::string kRingBeside = circle(4, 10, 0, "0 1 0", 100);

std::string revolve(const std::string& profile, double degrees, int flags)
{
    return kAxis + profile + solid(2, flags, "4", "i32 1207 7\nf32 1310 " + std::to_string(degrees) + "\n");
}

struct Body {
    const char* name;
    std::string description;  // the model but its header; the body is Solid 5
    double volume;
    double tolerance;         // relative
    bool closed;              // false: an open body, which the host check must find open
};

std::vector<Body> bodies()
{
    const double quarter = kPi / 2;
    const double squareRevolve = 400 * 60;  // area times the centroid's radius
    const double cornerArc = 20 * quarter;  // the path's length around a rounded corner
    return {
        {"extruded_rectangle", rectangle(2, 30, 20) + solid(0, 3, "2", "f32 1303 50\n"), 30 * 20 * 50, 1e-6, true},
        {"extruded_polygon_duct", circle(2, 10) + solid(0, 3, "2", "f32 1303 50\n"), polygonArea(10) * 50, 1e-6, true},
        {"extruded_duct_cap_materials", circle(2, 10) + solid(0, 3, "2", "f32 1303 50\ni16 1151 5\ni16 1152 6\n"),
         polygonArea(10) * 50, 1e-6, true},
        {"extruded_holed", rectangle(2, 100, 60, 0, 50, 30) + circle(3, 10, 0, "0 0 1", 50, 30) + solid(0, 3, "2 3", "f32 1303 50\n"),
         (100 * 60 - polygonArea(10)) * 50, 1e-6, true},
        {"revolve_square_90", revolve(kSquareBeside, 90, 3), squareRevolve * quarter * chordFactor(quarter, 4), 1e-6, true},
        {"revolve_square_352", revolve(kSquareBeside, 352, 3),
         squareRevolve * 352 * kDegree * chordFactor(352 * kDegree, kSegments), 1e-6, true},
        {"revolve_torus", revolve(kRingBeside, 360, 3), polygonArea(10) * 100 * 2 * kPi * chordFactor(2 * kPi, kSegments), 1e-6, true},
        {"revolve_elbows_100", revolve(kRingBeside, 100, 3),
         elbowVolume(20, 100, 70 * kDegree) + elbowVolume(20, 100, 30 * kDegree), 1e-6, true},
        {"blend_squares", rectangle(2, 20, 20) + rectangle(3, 10, 10, 50) + solid(1, 3, "2 3"),
         50.0 / 3 * (400 + 100 + 200), 1e-6, true},
        {"blend_circles", circle(2, 10) + circle(3, 5, 50) + solid(1, 3, "2 3"),
         50.0 / 3 * (polygonArea(10) + polygonArea(5) + polygonArea(std::sqrt(50))), 1e-6, true},
        {"sweep_square_mitred", lPath(0) + kSquareAcross + solid(3, 3, "4", "i32 1207 7\n"), 100 * 200, 1e-6, true},
        {"sweep_square_rounded", lPath(20) + kSquareAcross + solid(3, 3, "4", "i32 1207 7\n"),
         100 * (160 + cornerArc * chordFactor(quarter, 4)), 1e-6, true},
        {"sweep_square_closed",
         curve(7, "0 0 1", "i16 1147 1\n", {{0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}, {100, 100, 0, 0, 0, 0}, {0, 100, 0, 0, 0, 0}}) +
             kSquareAcross + solid(3, 0, "4", "i32 1207 7\n"),
         100 * 400, 1e-6, true},
        {"sweep_round_mitred", lPath(0) + kRoundAcross + solid(3, 3, "4", "i32 1207 7\n"), polygonArea(5) * 200, 1e-6, true},
        {"sweep_round_rounded", lPath(20) + kRoundAcross + solid(3, 3, "4", "i32 1207 7\n"),
         polygonArea(5) * 160 + elbowVolume(10, 20, quarter), 1e-6, true},
        {"swept_blend_circles", kAxis + circle(2, 10) + circle(3, 5, 100) + solid(4, 3, "2 3", "i32 1207 7\n"),
         100.0 / 3 * (polygonArea(10) + polygonArea(5) + polygonArea(std::sqrt(50))), 1e-6, true},
        {"open_extrusion", rectangle(2, 30, 20) + solid(0, 0, "2", "f32 1303 50\n"), 0, 0, false},
    };
}

// A body's expectation beside its STL file for the host check: closed or not, and the volume with
// its relative tolerance.
void leave(const std::string& name, const std::vector<qmdtest::Triangle>& triangles, const Body& b)
{
    const std::wstring base = qmdtest::outputFolder(L"qm-stl-out") + L"\\" + std::wstring(name.begin(), name.end());
    ASSERT_TRUE(qmdtest::writeStl(base + L".stl", triangles));
    char expect[120];
    std::snprintf(expect, sizeof expect, "closed %d\nvolume %.6f\ntolerance %g\n", b.closed ? 1 : 0, b.volume,
                  b.tolerance);
    qmdtest::writeFileText(base + L".expect", expect);
}

TEST(QmSolidBody, ClosedBodiesEncloseTheirVolume)
{
    const std::string head = qmdtest::qmdHeader(2019080) + "rec MA 5\ni16 1103 10 20 30\nrec MA 6\ni16 1103 40 50 60\n";
    for (const Body& b : bodies()) {
        SCOPED_TRACE(b.name);
        qmdtest::TestModel model(head + b.description);
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        int rc = -9;
        const std::vector<gm_node> nodes = qmdtest::builtNodes(model.handle(), 5, &rc);
        ASSERT_EQ(rc, 0);
        gm_model source = {const_cast<gm_node*>(nodes.data()), static_cast<int>(nodes.size()), 0};
        const std::vector<qmdtest::Triangle> triangles = qmdtest::bodyTriangles(&source, 0, 1e-6);
        ASSERT_FALSE(triangles.empty());
        if (b.closed) {
            const double v = qmdtest::enclosedVolume(triangles);
            EXPECT_NEAR(v, b.volume, b.tolerance * b.volume);
            // Chords lie inside the arcs they replace.
            EXPECT_LE(v, b.volume * (1 + 1e-6));
        }
        leave(b.name, triangles, b);
    }
}

} // namespace qm_solid_body_test_detail
