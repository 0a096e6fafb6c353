// The engineering-view tests set a few fields of the design state and the
// unit system; this fixture puts them back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "entry/dsg_state.h"
#include "units/qa_units.h"

namespace engviewtest {

// Lets a test change the kept dsg_st fields freely and starts it in SI. Other fields, such as
// code, dbh or pairs, are not kept, and a test that changes one must restore it. Keeping a further
// field takes a member, a line in SetUp and a line in TearDown.
class DesignStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system_ = unit_get_system();
        unit_set_system("SI");
        kind_ = dsg_st.kind;
        opcase_ = dsg_st.opcase;
        zunt_ = dsg_st.zunt_series;
        flowmode_ = dsg_st.flowmode;
        lpa_ = dsg_st.lpa_floor;
        panel_ = dsg_st.panel_value;
        std::memcpy(tdclass_, dsg_st.tdclass, sizeof tdclass_);
    }
    void TearDown() override
    {
        // Indexed by the number from unit_get_system, so the order matters; a number outside 0 to
        // 4 falls back to SI.
        static const char* const names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
        unit_set_system(names[system_ >= 0 && system_ <= 4 ? system_ : 0]);
        dsg_st.kind = kind_;
        dsg_st.opcase = opcase_;
        dsg_st.zunt_series = zunt_;
        dsg_st.flowmode = flowmode_;
        dsg_st.lpa_floor = lpa_;
        dsg_st.panel_value = panel_;
        std::memcpy(dsg_st.tdclass, tdclass_, sizeof tdclass_);
    }
    static void family(const char* code)
    {
        // Cleared first, so that the final byte stays zero even when strncpy cuts a long code.
        std::memset(dsg_st.tdclass, 0, sizeof dsg_st.tdclass);
        std::strncpy(dsg_st.tdclass, code, sizeof dsg_st.tdclass - 1);
    }

private:
    int16_t system_ = 0, kind_ = 0, opcase_ = 0, zunt_ = 0, flowmode_ = 0;
    float lpa_ = 0.0f, panel_ = 0.0f;
    char tdclass_[DSG_CLASS_SIZE] = {};
};

} // namespace engviewtest
