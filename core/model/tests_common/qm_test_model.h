// A model read from a fixture description through the interface, released with the object.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_model.h"
#include "model/tests_common/qmd_builder.h"

namespace qmdtest {

class TestModel {
public:
    explicit TestModel(const std::string& description, HWND owner = nullptr)
    {
        QmdBuilder b;
        std::string message;
        EXPECT_TRUE(b.parse(description, &message)) << message;
        bytes_ = b.build();
        EXPECT_FALSE(bytes_.empty());
        h_ = qm_read_streambuf(owner, bytes_.data(), static_cast<int32_t>(bytes_.size()), &error_);
    }
    ~TestModel() { qm_release(h_); }
    TestModel(const TestModel&) = delete;
    TestModel& operator=(const TestModel&) = delete;

    qm_handle handle() const { return h_; }
    pyrrin_datatype* operator->() const { return h_; }
    int16_t error() const { return error_; }

private:
    Bytes bytes_;
    qm_handle h_ = nullptr;
    int16_t error_ = 99;
};

// A field of a packed record by value: gtest's assertions bind references, which a packed field
// may not give.
template <typename T>
T val(T v)
{
    return v;
}

// The nodes one element builds by itself; rc (when given) receives the build's result.
inline std::vector<gm_node> builtNodes(qm_handle h, uint32_t id, int* rc = nullptr)
{
    gm_model out;
    gm_model_init(&out);
    int result = qm_elem_build(qm_elem_find(h, id), &out, h);
    if (rc)
        *rc = result;
    std::vector<gm_node> nodes(out.nodes, out.nodes + out.count);
    gm_model_release(&out);
    return nodes;
}

// The snap points of an element.
inline std::vector<gm_point> snapPoints(const qm_elemtype* e)
{
    CGmPointArray points;
    qm_elem_get_points(e, &points);
    std::vector<gm_point> out;
    for (int i = 0; i < points.length(); ++i)
        out.push_back({points.arrayPtr()[i][0], points.arrayPtr()[i][1], points.arrayPtr()[i][2]});
    return out;
}

// Points against points, each coordinate within the tolerance.
inline void expectPoints(const std::vector<gm_point>& got, const std::vector<gm_point>& want, double tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << i;
        EXPECT_NEAR(got[i].z, want[i].z, tolerance) << i;
    }
}

// A header record of the given version.
inline std::string qmdHeader(long version)
{
    return "rec 00 0\ni32 1204 " + std::to_string(version) + "\n";
}

} // namespace qmdtest
