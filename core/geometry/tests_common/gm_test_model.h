// A node model owned by a test, with its nodes copied out of their packed records for checking.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "geometry/kernel/gm_model.h"

// A node's fields as plain members, so that test macros may take references to them.
struct NodeView {
    uint16_t type, pen;
    double x, y, z;
};

// A model released at the end of the test.
struct TestModel {
    gm_model m;
    TestModel() { gm_model_init(&m); }
    ~TestModel() { gm_model_release(&m); }
    TestModel(const TestModel&) = delete;
    TestModel& operator=(const TestModel&) = delete;

    NodeView at(int i) const
    {
        gm_node n;
        gm_model_get_node(&m, i, &n);
        return {n.type, n.pen, n.x, n.y, n.z};
    }
    uint16_t type(int i) const { return at(i).type; }
    uint16_t pen(int i) const { return at(i).pen; }
    gm_point pointAt(int i) const
    {
        NodeView n = at(i);
        return {n.x, n.y, n.z};
    }
    // The 24 data bytes of node i.
    std::string data(int i) const
    {
        gm_node n;
        gm_model_get_node(&m, i, &n);
        return std::string(reinterpret_cast<const char*>(&n) + 4, 24);
    }
};

// The number of nodes of the type in the model.
inline int countType(const TestModel& m, uint16_t type)
{
    int n = 0;
    for (int i = 0; i < m.m.count; ++i) {
        n += m.type(i) == type;
    }
    return n;
}

// A model header at the largest node block: every growth fails at once without allocating.
struct FullModel {
    static constexpr int kLimit = INT_MAX / static_cast<int>(sizeof(gm_node));
    gm_model m{nullptr, kLimit, kLimit};
};
