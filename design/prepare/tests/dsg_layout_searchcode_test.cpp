// The layout's search-code inputs from the product's search-code record,
// and the installation heights the layout rules give with them.
#include <gtest/gtest.h>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_layout_searchcode.h"
#include "tavqtd_test_support.h"

namespace {

constexpr char kProducts[] = R"(
[MEZ HIGH-*]
3650 = {3, 2, 4, 125.0, 0.5, 0.25, 10.0, 1.2, 0.8, 2.5, 0.15, 1}
1112 = 1500
1113 = 400
[MEZ PLAIN-*]
3650 = {3, 2, 4, 125.0, 0.5, 0.25, 10.0, 1.2, 0.8, 2.5, 0.15, 1}
[MEZ NOOUT-*]
1113 = 250
[MEZ F01-*]
3650 = {1, 1, 1, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
[MEZ F02-*]
3650 = {1, 1, 2, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
[MEZ F03-*]
3650 = {1, 1, 3, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
[MEZ F04-*]
3650 = {1, 1, 4, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
[MEZ F05-*]
3650 = {1, 1, 5, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
[MEZ F0C-*]
3650 = {1, 1, 12, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
[MEZ F10-*]
3650 = {1, 1, 16, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
[MEZ F14-*]
3650 = {1, 1, 20, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}
)";

constexpr float kRoom = 2.7f;

class LayoutSearchCode : public qtdtest::TableTest<kProducts> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kProducts>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_layoutinputs_clear();
    }
    void TearDown() override
    {
        dsg_layoutinputs_clear();
        dsg_state_release(&dsg_st);
    }
    static float highest(int16_t category)
    {
        const dsg_layouttype layout{};
        return layout_install_height_max(&layout, category, 6.0f, 4.0f, kRoom);
    }
};

} // namespace

// A highest-height offset o gives H - o whatever the flag word says; the
// lowest-height offset gives the lowest height the same way.
TEST_F(LayoutSearchCode, HeightOffsetsOfTheRecordBoundTheInstallationHeight)
{
    dsg_layoutinputs_searchcode(handle(), "MEZ", "HIGH-1", "");
    const dsg_layoutinputstype in = dsg_layoutinputs;
    EXPECT_EQ(in.sc_read, 1);
    EXPECT_EQ(in.sc_kind, 3);
    EXPECT_EQ(in.sc_flags, 4);
    EXPECT_EQ(in.sc_has_low, 1);
    EXPECT_EQ(in.sc_has_high, 1);
    EXPECT_FLOAT_EQ(in.sc_low_offset, 1.5f);
    EXPECT_FLOAT_EQ(in.sc_high_offset, 0.4f);
    EXPECT_FLOAT_EQ(highest(60), 2.3f);
    EXPECT_FLOAT_EQ(highest(10), 2.3f);
    EXPECT_FLOAT_EQ(layout_install_height_min(60, kRoom), 1.2f);
    EXPECT_FLOAT_EQ(layout_install_height_min(32, kRoom), 1.2f);

    // Without outlet data the offsets still count; kind and flags are 0.
    dsg_layoutinputs_searchcode(handle(), "MEZ", "NOOUT-1", "");
    const dsg_layoutinputstype bare = dsg_layoutinputs;
    EXPECT_EQ(bare.sc_read, 1);
    EXPECT_EQ(bare.sc_kind, 0);
    EXPECT_EQ(bare.sc_flags, 0);
    EXPECT_EQ(bare.sc_has_low, 0);
    EXPECT_FLOAT_EQ(highest(60), 2.45f);
    EXPECT_FLOAT_EQ(layout_install_height_min(60, kRoom), 0.0f);
}

// Without offsets the category rules stand: the flag word's bit 2 lowers a
// group-10 device by 0.2 m; a product without a record reads flags 0 and
// nothing is left from the product read before it.
TEST_F(LayoutSearchCode, WithoutOffsetsTheCategoryRuleStands)
{
    dsg_layoutinputs_searchcode(handle(), "MEZ", "PLAIN-1", "");
    const dsg_layoutinputstype plain = dsg_layoutinputs;
    EXPECT_EQ(plain.sc_read, 1);
    EXPECT_EQ(plain.sc_has_high, 0);
    EXPECT_EQ(plain.sc_has_low, 0);
    EXPECT_FLOAT_EQ(highest(60), 2.5f);
    EXPECT_FLOAT_EQ(highest(10), kRoom);
    EXPECT_FLOAT_EQ(layout_install_height_min(32, kRoom), 1.5f);

    dsg_layoutinputs_searchcode(handle(), "MEZ", "HIGH-1", "");
    dsg_layoutinputs_searchcode(handle(), "NEJ", "NONE", "");
    const dsg_layoutinputstype none = dsg_layoutinputs;
    EXPECT_EQ(none.sc_read, 0);
    EXPECT_EQ(none.sc_kind, 0);
    EXPECT_EQ(none.sc_flags, 0);
    EXPECT_EQ(none.sc_has_low, 0);
    EXPECT_EQ(none.sc_has_high, 0);
    EXPECT_EQ(layout_searchcode_flags(), 0);
    EXPECT_FLOAT_EQ(highest(60), kRoom);
    EXPECT_FLOAT_EQ(layout_install_height_min(60, kRoom), 0.0f);
}

// The flag word as the layout reads it, one product per word: bit 0 and
// bit 1 for category group 0 (H - 0.1 with bit 1 alone; a height is kept
// only with bit 1), bit 2 for group 10 (H - 0.2), bit 4 for group 20 (0.5),
// and the height rule (bit 2 with one of the bits 0, 1, 3, 4).
TEST_F(LayoutSearchCode, FlagWordBits)
{
    const struct Case {
        const char* code;
        int16_t flags;
        float group0, group10, group20;
        int kept0, height_rule;
    } cases[] = {
        {"F01-1", 0x01, 2.7f, 2.7f, 0.0f, 0, 0},
        {"F02-1", 0x02, 2.6f, 2.7f, 0.0f, 1, 0},
        {"F03-1", 0x03, 2.7f, 2.7f, 0.0f, 1, 0},
        {"F04-1", 0x04, 2.7f, 2.5f, 0.0f, 0, 0},
        {"F05-1", 0x05, 2.7f, 2.5f, 0.0f, 0, 1},
        {"F0C-1", 0x0C, 2.7f, 2.5f, 0.0f, 0, 1},
        {"F10-1", 0x10, 2.7f, 2.7f, 0.5f, 0, 0},
        {"F14-1", 0x14, 2.7f, 2.5f, 0.5f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dsg_layoutinputs_searchcode(handle(), "MEZ", c.code, "");
        EXPECT_EQ(layout_searchcode_flags(), c.flags);
        EXPECT_EQ(dsg_layoutinputs.sc_kind, 1);
        EXPECT_FLOAT_EQ(highest(10), c.group0);
        EXPECT_FLOAT_EQ(highest(60), c.group10);
        EXPECT_FLOAT_EQ(highest(83), c.group20);
        EXPECT_EQ(layout_searchcode_height_rule(0, "MEZ", c.code), c.height_rule);
        // A category-10 device 0.1 m below the ceiling keeps its height
        // only when bit 1 is set.
        dsg_layouttype layout{};
        layout.iih = 2.6f;
        EXPECT_EQ(layout_install_height_invalid(&layout, 10, 6.0f, 4.0f, kRoom), c.kept0 ? 0 : 1);
    }
}
