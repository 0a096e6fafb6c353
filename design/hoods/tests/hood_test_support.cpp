/*
 * Swaps the hood module's flow and dialog call tables for fakes, and builds the products, groups
 * and family data that the hood tests start from. The fakes are plain functions, so each reaches
 * its FlowFake or DialogFake object through a file-wide pointer that the constructor sets and the
 * destructor clears. A test therefore keeps one object of each type alive at a time and runs the
 * hood code that needs it within that lifetime.
 */
#include "hood_test_support.h"

#include <cstring>

#include "product/qpcp_record.h"

namespace hoodtest {

namespace hood_test_support_detail {

FlowFake* flowFake = nullptr;
DialogFake* dialogFake = nullptr;

int16_t fakeOpen()
{
    return flowFake->handle;
}

int fakeDpstmin(int16_t, const char* cls, const char* code, const char* text, float airflow, float* dpst)
{
    // Recorded before the failure check, so a read that fails also shows up in reads.
    flowFake->reads.push_back({cls, code, text, airflow});
    if (flowFake->failingClass == cls) {
        return -1;
    }
    *dpst = flowFake->dp ? flowFake->dp(cls, text, airflow) : 0.0f;
    return 0;
}

int fakeGroupDialog(HWND, const qpcptype*, const hood_familytype*, hood_grouptype* group)
{
    ++dialogFake->groupCalls;
    return dialogFake->group ? dialogFake->group(group) : -1;
}

int fakeModulesDialog(HWND, const qpcptype*, const hood_familytype*, hood_grouptype* group)
{
    ++dialogFake->modulesCalls;
    return dialogFake->modules ? dialogFake->modules(group) : -1;
}

duvtest::ParamSpec symbols(const char* name, char parclass, const std::vector<std::string>& codes)
{
    duvtest::ParamSpec spec{name, parclass, QPC_TYPE_SYMBOL, 0, {}};
    for (const std::string& c : codes) {
        spec.values.push_back({"", c, duvtest::wide(c)});
    }
    return spec;
}

} // namespace hood_test_support_detail

using namespace hood_test_support_detail;

std::vector<int16_t> positions(const void* array)
{
    std::vector<int16_t> out(HOOD_MAX_COLLARS);
    // Copies exactly HOOD_MAX_COLLARS values, so the array must hold at least that many, whatever
    // the module's own collar count.
    std::memcpy(out.data(), array, HOOD_MAX_COLLARS * sizeof(int16_t));
    return out;
}

Product::Product(const std::string& id, const std::vector<duvtest::ParamSpec>& params)
{
    duvtest::makeProduct(&record.p, id, params);
}

std::vector<duvtest::ParamSpec> basicParams()
{
    return {
        symbols("WE", QPC_CLASS_NORMAL, {"L", "R", "2", "N"}),
        symbols("H", QPC_CLASS_NORMAL, {"N", "5/4"}),
        symbols("S", QPC_CLASS_NORMAL, {"N", "S"}),
        {"EC", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "1,2,3", L""}}},
        {"SC", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "1,2", L""}}},
        symbols("CE", QPC_CLASS_EXTENDED, {"L", "R", "2", "N"}),
        symbols("AC", QPC_CLASS_ACCESSORY, {"ED", "SD"}),
    };
}

std::unique_ptr<hood_grouptype> newGroup(const char* family, const char* installation, char ends, int16_t length,
                                         int16_t width)
{
    auto g = std::make_unique<hood_grouptype>();
    // Everything not filled in below must be zero: tests set just the fields they need, and unset
    // module texts then read as empty strings.
    std::memset(g.get(), 0, sizeof *g);
    std::strcpy(g->family, family);
    std::strcpy(g->installation, installation);
    g->ends = ends;
    g->length = length;
    g->width = width;
    g->exhaust_diameter = 315;
    std::strcpy(g->height_code, "N");
    return g;
}

std::unique_ptr<hood_familytype> familyOf(const hood_grouptype& group, const qpcptype* product)
{
    auto f = std::make_unique<hood_familytype>();
    hood_family_build(group.family, product, f.get());
    return f;
}

FlowFake::FlowFake()
{
    // The pointer is set before the table is swapped, so no fake can run without its object.
    flowFake = this;
    hood_flow_calls = {fakeOpen, fakeDpstmin};
}

FlowFake::~FlowFake()
{
    // The default calls go back before the pointer is cleared, so the table never leads to a fake
    // that would read a null pointer.
    hood_flow_calls = hood_flow_defaults();
    flowFake = nullptr;
}

DialogFake::DialogFake()
{
    dialogFake = this;
    hood_dialog_calls = {fakeGroupDialog, fakeModulesDialog};
}

DialogFake::~DialogFake()
{
    hood_dialog_calls = hood_dialog_defaults();
    dialogFake = nullptr;
}

} // namespace hoodtest
