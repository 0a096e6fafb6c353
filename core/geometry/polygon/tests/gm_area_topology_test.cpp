// Touch points of a contour held against the rule itself, followed by looking at every vertex for
// every edge. Corners lie on a small integer lattice, so that many fall on other edges (several on
// one edge, repeated ones, some on the edges that copies make), and the positions are exact.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/kernel/gm_intersect.h"
#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/tests/gm_polygon_test_random.h"

namespace {

using gm_polygon_test::Lcg;

struct Corner {
    uint32_t id;
    double x, y;
};

// The first vertex, in the contour's order, strictly inside an edge goes into it after its start,
// and the edge (now ending there) is looked at again; vertices looked at one by one.
std::vector<Corner> touchedByRule(std::vector<Corner> c)
{
    for (size_t i = 0; i < c.size();) {
        const size_t j = i + 1 < c.size() ? i + 1 : 0;
        const gm_point a{c[i].x, c[i].y, 0}, b{c[j].x, c[j].y, 0};
        size_t found = c.size();
        for (size_t k = 0; k < c.size() && found == c.size(); ++k) {
            const gm_point p{c[k].x, c[k].y, 0};
            if (k != i && k != j && gm_lineseg_p_position_xy(&a, &b, &p) == 1) {
                found = k;
            }
        }
        if (found == c.size()) {
            ++i;
            continue;
        }
        const Corner copy = c[found];
        c.insert(c.begin() + static_cast<long>(i) + 1, copy);
    }
    return c;
}

TEST(GmAreaTopology, TouchPointsGoWhereLookingAtEveryVertexPutsThem)
{
    Lcg rnd(115);
    int touched = 0, many = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = 3 + rnd.below(round % 4 == 0 ? 140 : 30);
        const int side = 2 + rnd.below(8);
        std::vector<Corner> corners;
        gm_area_contour c{};
        for (int k = 0; k < n; ++k) {
            const Corner v{static_cast<uint32_t>(k + 1), static_cast<double>(rnd.below(side + 1)),
                           static_cast<double>(rnd.below(side + 1))};
            const gm_point p{v.x, v.y, 0};
            ASSERT_TRUE(gm_area_contour_append_vertex(&c, &p, v.id, GM_AREA_OUTSIDE));
            corners.push_back(v);
        }
        const std::vector<Corner> want = touchedByRule(corners);
        ASSERT_TRUE(gm_area_insert_touch_points(&c));
        ASSERT_EQ(c.count, static_cast<int>(want.size())) << "round " << round;
        for (int k = 0; k < c.count; ++k) {
            const gm_area_vertex v = c.vertices[k];
            EXPECT_TRUE(v.id == want[static_cast<size_t>(k)].id && v.x == want[static_cast<size_t>(k)].x &&
                        v.y == want[static_cast<size_t>(k)].y)
                << "round " << round << ", vertex " << k;
        }
        const bool inserted = c.count > n;
        EXPECT_EQ(c.selfTouching != 0, inserted) << "round " << round;
        touched += inserted ? 1 : 0;
        many += c.count > n + 3 ? 1 : 0;
        gm_area_contour_reset(&c);
    }
    EXPECT_GT(touched, 200);
    EXPECT_GT(many, 100);
}

} // namespace
