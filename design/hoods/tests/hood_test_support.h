// Helpers of the hood group tests: hood products made in memory, a zeroed
// group record, and fakes of the technical data and of the dialogs.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "hoods/hood_edit.h"
#include "hoods/hood_flow.h"
#include "hoods/hood_group.h"

namespace hoodtest {

// A hood product of the code's family with the given parameters.
struct Product {
    Product(const std::string& id, const std::vector<duvtest::ParamSpec>& params);
    duvtest::ProductRecord record;
    const qpcptype* get() const { return &record.p; }
};

// The parameters most tests use: ends list "WE" and "CE", heights "H" and
// "S", collar counts "EC" 1 to 3 and "SC" 1 to 2, and the accessories "ED"
// and "SD".
std::vector<duvtest::ParamSpec> basicParams();

// A zeroed group of the family with installation, ends, length and width.
std::unique_ptr<hood_grouptype> newGroup(const char* family, const char* installation, char ends, int16_t length,
                                         int16_t width);
// The family data of the group's family and the product.
std::unique_ptr<hood_familytype> familyOf(const hood_grouptype& group, const qpcptype* product);

// The four positions of a packed module array (copied: the array may lie
// at an odd address).
std::vector<int16_t> positions(const void* array);

// While it lives, the hood calculations read this instead of the technical
// database: dp gives the minimum static pressure of a class and text, and
// a negative handle or a failing class makes the read fail.
struct FlowFake {
    FlowFake();
    ~FlowFake();
    FlowFake(const FlowFake&) = delete;
    FlowFake& operator=(const FlowFake&) = delete;

    int16_t handle = 1;
    std::string failingClass;
    std::function<float(const std::string& cls, const std::string& text, float airflow)> dp;
    struct Read {
        std::string cls, code, text;
        float airflow;
    };
    std::vector<Read> reads;
};

// While it lives, the dialogs of hood_group_edit are these functions (0 OK,
// -1 cancel; a missing one cancels).
struct DialogFake {
    DialogFake();
    ~DialogFake();
    DialogFake(const DialogFake&) = delete;
    DialogFake& operator=(const DialogFake&) = delete;

    std::function<int(hood_grouptype*)> group;
    std::function<int(hood_grouptype*)> modules;
    int groupCalls = 0, modulesCalls = 0;
};

} // namespace hoodtest
