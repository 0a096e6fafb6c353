// A model read from a fixture description through the interface, released with the object.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/engine/qm_api.h"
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

// A header record of the given version.
inline std::string qmdHeader(long version)
{
    return "rec 00 0\ni32 1204 " + std::to_string(version) + "\n";
}

} // namespace qmdtest
