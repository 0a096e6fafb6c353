// Profiles of the skin tests: squares, polylines and circles written as node groups, and a skin record
// read from a model and released by the test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/primitives/gm_skin.h"
#include "geometry/tests_common/gm_test_model.h"

constexpr double kTwoPi = 6.28318530717958;

// The polyline through the points.
inline void addPolyline(TestModel& m, const std::vector<gm_point>& points, uint16_t pen)
{
    for (size_t i = 0; i < points.size(); ++i) {
        const uint16_t t = i == 0 ? GMNODE_PLINE_STARTPOINT : i + 1 == points.size() ? GMNODE_PLINE_ENDPOINT
                                                                                     : GMNODE_PLINE_MIDPOINT;
        gm_model_append_node3(&m.m, t, i == 0 ? pen : 0, &points[i]);
    }
}

// The closed square of the side about (cx, cy) at height z: five points, counter-clockwise.
inline std::vector<gm_point> squarePoints(double cx, double cy, double z, double side)
{
    const double h = side / 2;
    return {{cx - h, cy - h, z}, {cx + h, cy - h, z}, {cx + h, cy + h, z}, {cx - h, cy + h, z}, {cx - h, cy - h, z}};
}

// The elliptic-arc node group of a circular arc about the centre in the plane of the normal.
inline void addArc(TestModel& m, const gm_point& centre, const gm_point& normal, const gm_point& major, double start,
                   double end, uint16_t pen)
{
    const gm_point params{start, end, 1.0};
    gm_model_append_node3(&m.m, GMNODE_ARC_CENTER, pen, &centre);
    gm_model_append_node3(&m.m, GMNODE_ARC_NORMAL, 0, &normal);
    gm_model_append_node3(&m.m, GMNODE_ARC_BASEAXIS, 0, &major);
    gm_model_append_node3(&m.m, GMNODE_ARC_PARAMS, 0, &params);
}

// A horizontal circle of the radius at height z.
inline void addCircle(TestModel& m, double z, double radius, uint16_t pen)
{
    addArc(m, {0, 0, z}, {0, 0, 1}, {radius, 0, 0}, 0, kTwoPi, pen);
}

// A skin record read from a model, released at the end of the test.
struct ReadSkin {
    gm_skininfo info{};
    int rc;
    int index = 0;
    ReadSkin(const TestModel& m, int segments = 16, int counting = 0)
    {
        rc = gm_skin_read(&info, &m.m, &index, segments, kTwoPi / segments, counting);
    }
    ~ReadSkin() { gm_skin_release(&info); }
    ReadSkin(const ReadSkin&) = delete;
    ReadSkin& operator=(const ReadSkin&) = delete;

    gm_skinprofile* profile(int k) const
    {
        gm_skinprofile* p = info.firstProfile;
        for (; p && k > 0; --k) {
            p = p->next;
        }
        return p;
    }
};
