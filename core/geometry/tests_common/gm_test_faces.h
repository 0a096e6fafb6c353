// The polyfaces of a test model, face by face, for the tests of face writers.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/tests_common/gm_test_model.h"

struct TestFace {
    std::vector<gm_point> corners;
    std::vector<uint16_t> pens; // the pen of the edge leaving each corner
};

// Every polyface (2001, 2002 ..., 2003) of the model in order; other nodes are skipped.
inline std::vector<TestFace> facesOf(const TestModel& m)
{
    std::vector<TestFace> faces;
    for (int i = 0; i < m.m.count; ++i) {
        const uint16_t t = m.type(i);
        if (t == GMNODE_PFACE_STARTPOINT) {
            faces.emplace_back();
        }
        if (!faces.empty() && (t == GMNODE_PFACE_STARTPOINT || t == GMNODE_PFACE_MIDPOINT || t == GMNODE_PFACE_ENDPOINT)) {
            faces.back().corners.push_back(m.pointAt(i));
            faces.back().pens.push_back(m.pen(i));
        }
    }
    return faces;
}
