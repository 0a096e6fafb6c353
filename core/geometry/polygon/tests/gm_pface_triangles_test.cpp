// The triangles of gm_pface_triangles_xy held against a recorded set: every polygon of the random
// fixture, random stars of 10 to 200 corners and shapes that reach the tolerance rules of the ear
// test (collinear runs, combs, spirals, thin spikes, outlines that touch themselves). Which ear is
// cut first decides every later triangle, so a change in the ear search shows here at once.
//
// After a reviewed change of the triangles, TAV_REGENERATE_GOLDEN=1 rewrites the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_polymodel_xy.h"
#include "geometry/polygon/tests/gm_polygon_test_random.h"
#include "geometry/tests_common/gm_fixture.h"
#include "geometry/tests_common/gm_test_model.h"
#include "tav_test_support.h"

namespace {

using gm_polygon_test::Lcg;

using Poly = std::vector<gm_point>;

constexpr double kPi = 3.14159265358979323846;
const wchar_t* const kRecord = L"core/geometry/polygon/tests/data/pface_triangles_golden.txt";
const wchar_t* const kFixture = L"core/geometry/polygon/tests/data/poly_xy_cases.txt";

struct Named {
    std::string name;
    Poly p;
};

// Corners at sorted random angles and random radii around the origin: simple and star-shaped.
Poly randomStar(Lcg& rng, int n, double rMin, double rMax)
{
    std::vector<double> steps(static_cast<size_t>(n));
    double total = 0;
    for (double& s : steps) {
        total += (s = 0.1 + rng.uniform());
    }
    Poly p;
    double a = 0;
    for (int i = 0; i < n; ++i) {
        const double r = rng.between(rMin, rMax);
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
        a += 2 * kPi * steps[static_cast<size_t>(i)] / total;
    }
    return p;
}

// Extra corners on the edges of p: runs of collinear corners.
Poly withCornersOnEdges(Lcg& rng, const Poly& p)
{
    Poly out;
    for (size_t i = 0; i < p.size(); ++i) {
        const gm_point &a = p[i], &b = p[(i + 1) % p.size()];
        out.push_back(a);
        const int extra = rng.below(3);
        for (int k = 1; k <= extra; ++k) {
            const double t = static_cast<double>(k) / (extra + 1);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0});
        }
    }
    return out;
}

// A comb of teeth of random heights on a base, corners on the integer grid.
Poly comb(Lcg& rng, int teeth)
{
    Poly p{{0, 0, 0}};
    for (int t = 0; t < teeth; ++t) {
        const double h = 2 + rng.below(4);
        p.push_back({2.0 * t, h, 0});
        p.push_back({2.0 * t + 1, h, 0});
        p.push_back({2.0 * t + 1, 1, 0});
        p.push_back({2.0 * t + 2, 1, 0});
    }
    p.push_back({2.0 * teeth, 0, 0});
    return p;
}

// A band of width 0.5 along a spiral of two turns, out along one side and back along the other.
Poly spiral(int n)
{
    const int half = n / 2;
    Poly p;
    for (int i = 0; i < half; ++i) {
        const double t = 4 * kPi * i / (half - 1), r = 1.5 + 1.5 * t / (2 * kPi);
        p.push_back({r * std::cos(t), r * std::sin(t), 0});
    }
    for (int i = half - 1; i >= 0; --i) {
        const double t = 4 * kPi * i / (half - 1), r = 1.0 + 1.5 * t / (2 * kPi);
        p.push_back({r * std::cos(t), r * std::sin(t), 0});
    }
    return p;
}

Poly regular(int n, double r)
{
    Poly p;
    for (int i = 0; i < n; ++i) {
        p.push_back({r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n), 0});
    }
    return p;
}

Poly reversed(Poly p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

std::vector<Named> polygons()
{
    std::vector<Named> out;
    std::istringstream file(tavtest::readFileBytes(tavtest::sourcePath(kFixture)));
    std::string line, id;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "case") {
            in >> id;
        } else if (tag == "A" || tag == "B") {
            out.push_back({"fixture" + id + tag, readPointsXy(in)});
        }
    }
    Lcg rng(20261214);
    for (int i = 0; i < 300; ++i) {
        out.push_back({"star" + std::to_string(i), randomStar(rng, 10 + rng.below(191), 30, 100)});
    }
    for (int i = 0; i < 60; ++i) {
        // Radii far apart give thin spikes that no ear at 30 degrees removes.
        out.push_back({"spiky" + std::to_string(i), randomStar(rng, 8 + rng.below(40), 1, 100)});
    }
    for (int i = 0; i < 60; ++i) {
        Poly p = withCornersOnEdges(rng, randomStar(rng, 5 + rng.below(20), 30, 100));
        out.push_back({"collinear" + std::to_string(i), i % 2 ? reversed(p) : p});
    }
    for (int i = 0; i < 20; ++i) {
        Poly p = comb(rng, 1 + rng.below(12));
        out.push_back({"comb" + std::to_string(i), i % 2 ? reversed(p) : p});
    }
    for (int n : {20, 60, 200}) {
        out.push_back({"spiral" + std::to_string(n), spiral(n)});
        out.push_back({"spiralcw" + std::to_string(n), reversed(spiral(n))});
    }
    for (int n : {5, 40, 150}) {
        out.push_back({"regular" + std::to_string(n), regular(n, 10)});
    }
    // Outlines that touch or run along themselves.
    out.push_back({"keyhole",
                   {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0},
                    {2, 3, 0}, {2, 4, 0}, {0, 4, 0}}});
    out.push_back({"bowtie-corner",
                   {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}}});
    out.push_back({"corner-on-edge", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0, 0}, {0, 2, 0}}});
    out.push_back({"needle", {{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {5, 1, 0}, {5, 1.00002, 0}, {0, 1, 0}}});
    return out;
}

// The corners of the triangles as indices of the polygon's points (-1 for a corner that is none).
std::vector<int> cornerIndices(const TestModel& m, const Poly& p)
{
    std::vector<int> out;
    for (int i = 0; i < m.m.count; ++i) {
        const gm_point q = m.pointAt(i);
        int k = -1;
        for (size_t j = 0; j < p.size() && k < 0; ++j) {
            if (p[j].x == q.x && p[j].y == q.y) {
                k = static_cast<int>(j);
            }
        }
        out.push_back(k);
    }
    return out;
}

uint64_t fnv1a(const std::vector<int>& v)
{
    uint64_t h = 1469598103934665603ull;
    for (int x : v) {
        for (int b = 0; b < 4; ++b) {
            h ^= static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * b));
            h *= 1099511628211ull;
        }
    }
    return h;
}

// One line per polygon: its name, the result, the number of nodes and a hash of the corner indices.
std::string recordOf(const Named& c)
{
    TestModel m;
    const int rc = gm_pface_triangles_xy(&m.m, c.p.data(), static_cast<int>(c.p.size()), 1, 0.0);
    std::ostringstream line;
    line << c.name << ' ' << rc << ' ' << m.m.count << ' ' << std::hex << fnv1a(cornerIndices(m, c.p));
    return line.str();
}

} // namespace

TEST(GmPfaceTriangles, SameTrianglesAsRecorded)
{
    const std::vector<Named> all = polygons();
    ASSERT_EQ(all.size(), 2400u + 300 + 60 + 60 + 20 + 6 + 3 + 4);
    std::string got;
    for (const Named& c : all) {
        got += recordOf(c) + '\n';
    }
    const char* regenerate = std::getenv("TAV_REGENERATE_GOLDEN");
    if (regenerate && std::string(regenerate) == "1") {
        ASSERT_TRUE(tavtest::writeFileBytes(tavtest::sourcePath(kRecord), got));
        return;
    }
    std::istringstream want(tavtest::readFileBytes(tavtest::sourcePath(kRecord))), have(got);
    std::string w, h;
    int lines = 0, differ = 0;
    while (std::getline(have, h)) {
        ++lines;
        if (!std::getline(want, w) || w != h) {
            if (++differ <= 20) {
                ADD_FAILURE() << "recorded: " << w << "\n     now: " << h;
            }
        }
    }
    EXPECT_EQ(differ, 0) << "of " << lines << " polygons";
    EXPECT_FALSE(std::getline(want, w)) << "the record holds more polygons than the test makes";
}

namespace {

// A star of long spokes (radii 1000 and 600 alternating): many edges share every cell of the
// search grid, so a crossing must be found among crowded cells.
Poly spokes(int n)
{
    Poly p = regular(n, 1000);
    for (size_t i = 1; i < p.size(); i += 2) {
        p[i].x *= 0.6;
        p[i].y *= 0.6;
    }
    return p;
}

double turn(const gm_point& a, const gm_point& b, const gm_point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Every pair of edges that do not share a corner, by the signs of the turns: whether two cross
// properly, far from touching.
bool crossesByBruteForce(const Poly& p)
{
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;
            }
            const gm_point &a = p[i], &b = p[i + 1], &c = p[j], &d = p[(j + 1) % n];
            if (turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(GmPfaceTriangles, CrossingsAmongCrowdedEdgesAreFound)
{
    struct Case {
        const char* name;
        int swapFrom, swapTo; // corners exchanged, or -1
    };
    const Case cases[] = {
        {"plain", -1, -1},
        {"two tips exchanged side by side", 10, 12},
        {"a tip moved four spokes on", 300, 308},
        {"the first and the last inner corners", 1, 599},
    };
    for (const Case& c : cases) {
        Poly p = spokes(600);
        if (c.swapFrom >= 0) {
            std::swap(p[static_cast<size_t>(c.swapFrom)], p[static_cast<size_t>(c.swapTo)]);
        }
        const bool crosses = crossesByBruteForce(p);
        EXPECT_EQ(crosses, c.swapFrom >= 0) << c.name;
        TestModel m;
        const int rc = gm_pface_triangles_xy(&m.m, p.data(), static_cast<int>(p.size()), 1, 0.0);
        EXPECT_EQ(rc, crosses ? -2 : 0) << c.name;
        if (!crosses) {
            EXPECT_EQ(m.m.count, 3 * (600 - 2)) << c.name;
        }
    }
}
