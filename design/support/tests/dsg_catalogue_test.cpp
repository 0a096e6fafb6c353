// The routines that read the sample catalogue: value lists of a product's
// parameters, the panel configuration and the pairs of a configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "catalogue_fixture.h"
#include "config/qpcexe_setup.h"
#include "entry/dsg_state.h"
#include "params/dsg_partext.h"
#include "support/dsg_support.h"
#include "valuelist/calc_valuelist.h"
#include "varbuf/qa_propar.h"

namespace {

// The tests share the global dsg_st, so it is initialised afresh for each of them. The catalogue
// is set up before the state and taken down after it.
class DsgCatalogue : public duvtest::SampleCatalogue {
protected:
    void SetUp() override
    {
        duvtest::SampleCatalogue::SetUp();
        dsg_state_init(&dsg_st);
    }
    void TearDown() override
    {
        dsg_state_release(&dsg_st);
        duvtest::SampleCatalogue::TearDown();
    }
};

} // namespace

TEST_F(DsgCatalogue, ValueListsOfTheSamplePanel)
{
    qpcptype product;
    qpcp_init(&product);
    ASSERT_EQ(qpcp_read("ZOK", &product, 0), 0);
    auto list = std::make_unique<calc_valuelisttype>();
    // The count includes both ends: (4800 - 1200) / 300 + 1 = 13, so index 12 holds 4800 and index
    // 1 holds 1500.
    ASSERT_EQ(calc_value_list_read(&product, "L", list.get()), 13);   // RANGE(1200,4800,300)
    EXPECT_STREQ(list->codes[12], "4800");
    EXPECT_EQ(list->data[1], 1500);
    qfnc_paramstype params;
    // The range is asked for with an empty parameter set, so W's limits here come without other
    // values having been chosen.
    qfncparams_init(&params);
    calc_rangetype range{};
    ASSERT_EQ(calc_value_list_range(&product, "W", 0, &params, &range), 0);
    EXPECT_EQ(range.from, 300);
    EXPECT_EQ(range.to, 1200);
    EXPECT_EQ(range.step, 300);
    qfncparams_release(&params);
    qpcp_release(&product);
}

TEST_F(DsgCatalogue, PanelConfigurationFromThePairs)
{
    // The leading zero is deliberate: the configuration must hand W back as "600" in both the
    // pairs and the text. L has none to lose and is looked for in the finished code instead.
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "W", "0600");
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "L", "2400");
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "TY", "ST");
    ASSERT_EQ(dsg_panel_configure(), 0);
    char value[QA_PROPAR_VALUE_MAX + 1];
    ASSERT_EQ(qa_get_propar(dsg_st.pairs3.pairs, dsg_st.pairs3.count, "W", value), 0);
    EXPECT_STREQ(value, "600");
    EXPECT_NE(std::strstr(dsg_st.params3, "W=600"), nullptr) << dsg_st.params3;
    EXPECT_EQ(std::strncmp(dsg_st.code3, "ZOK", 3), 0) << dsg_st.code3;
    EXPECT_NE(std::strstr(dsg_st.code3, "2400"), nullptr) << dsg_st.code3;
}

TEST_F(DsgCatalogue, PairsFromAConfigurationDropAc)
{
    qpcexetype c;
    qpcexe_init(&c);
    ASSERT_EQ(qpcexe_read_product(nullptr, &c, "ZOK", 0), 0);
    // Added by hand so that the set surely holds an AC to drop; the block must then have exactly
    // one parameter fewer than the set.
    qfncparams_add_smbv(&c.params, "AC", "X1");
    auto block = std::make_unique<ombr_methoddatatype>();
    char text[DSG_PARAMS_SIZE] = "";
    dsg_params_from_qfnc(block.get(), &c, text, sizeof text);
    const int16_t n = block->nparams;   // packed: not bound to a reference
    ASSERT_EQ(n, c.params.count - 1);
    for (int i = 0; i < n; ++i) {
        char name[11] = "";
        // Comparing equal indexes works because AC, added last, stands behind the parameters that
        // are kept. Dropping one from the middle would shift those after it.
        qfncparams_get_name_at(&c.params, i, name);
        EXPECT_STREQ(block->params[i].key, name);   // the order of the set
        EXPECT_STRNE(block->params[i].key, "AC");
    }
    EXPECT_EQ(std::strstr(text, "AC="), nullptr) << text;
    EXPECT_EQ(dsg_param_in_inches(&c, 0), 0);
    EXPECT_EQ(dsg_param_in_inches(&c, 99), 0);
    qpcexe_release(&c);
}
