// The presets of methods 600 to 623 applied to the sample products: the
// values the direction removes, the preselected list entries and the
// chosen values of the extra parameters.
#include <gtest/gtest.h>

#include <string>

#include "catalogue_fixture.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/tests/qsel_test_double.h"
#include "services/dsg_dialog_services.h"

using namespace qseltest;

class QselSamplePresets : public duvtest::SampleCatalogue {
protected:
    void SetUp() override
    {
        duvtest::SampleCatalogue::SetUp();
        gwarray_release(&qsel_beams_results);
        gwarray_init(&qsel_beams_results, sizeof(qsel_resulttype));
    }
    void TearDown() override
    {
        qsel_state_end();
        duvtest::SampleCatalogue::TearDown();
    }
    // Starts a run of the method on the product and loads it.
    int load(int16_t method, const char* code, int16_t exhaust)
    {
        std::strcpy(dsg_st.code, code);
        dsg_qselpresettype preset;
        dsg_qsel_preset_fill(method, code, &preset);
        qsel_state_reset_process();
        ombr_methoddatatype block{};
        qsel_state_begin(&block, &preset);
        qsel_st.exhaust = exhaust;
        return qsel_load_product(nullptr, 1);
    }
    ModelScope scope;
};

TEST_F(QselSamplePresets, PreselectionSelectsR4OfMij)
{
    for (int16_t method : {600, 601}) {
        ASSERT_EQ(load(method, "MIJ", 0), 0) << method;
        EXPECT_EQ(qsel_st.nselected[3], 1) << method;
        EXPECT_EQ(qsel_st.selected[3][0], 1) << method;
        EXPECT_EQ(qsel_st.nselected[0] + qsel_st.nselected[1] + qsel_st.nselected[2], 0) << method;
        EXPECT_EQ(item_values(3), "R4") << method;
    }
}

TEST_F(QselSamplePresets, DirectionKeepsOrRemovesByTheFirstLetter)
{
    // 603 filters S by "E": the supply keeps "S", the exhaust drops it.
    ASSERT_EQ(load(603, "MIJ", 0), 0);
    EXPECT_EQ(item_values(0), "S");
    qsel_state_end();
    ASSERT_EQ(load(603, "MIJ", 1), 0);
    EXPECT_EQ(item_values(0), "");
}

TEST_F(QselSamplePresets, ExtraParametersTakeTheirDefaults)
{
    // 602: J (default R4) is the first value of MIJ's J; AT is not a MIJ item.
    ASSERT_EQ(load(602, "MIJ", 0), 0);
    EXPECT_EQ(qsel_st.paramchoice[0], 1);
    EXPECT_EQ(qsel_st.paramchoice[1], 0);
    qsel_state_end();
    // 620: FD without default is "All"; JEN has no LV.
    ASSERT_EQ(load(620, "JEN", 0), 0);
    EXPECT_EQ(qsel_st.paramchoice[0], 0);
    EXPECT_EQ(qsel_st.nselected[0] + qsel_st.nselected[1] + qsel_st.nselected[2] + qsel_st.nselected[3], 0);
}

TEST_F(QselSamplePresets, AProductThatCannotBeReadLeavesTheListsEmpty)
{
    EXPECT_EQ(load(600, "XXX", 0), -1);
    EXPECT_EQ(qsel_st.config.product.params.count, 0);
}

