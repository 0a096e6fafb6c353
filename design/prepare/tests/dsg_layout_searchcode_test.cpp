// The layout's search-code inputs from the product's search-code record,
// and the installation heights the layout rules give with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_layout_searchcode.h"
#include "tavqtd_test_support.h"

namespace {

// One product per flag word ("MEZ Fxx-*", xx the word in hex) and what the
// layout makes of it: the highest heights of category groups 0, 10 and 20,
// whether a category-10 device 0.1 m below the ceiling keeps its height,
// and the height rule.
struct FlagCase {
    int16_t flags;
    float group0, group10, group20;
    int kept0, height_rule;
};

constexpr FlagCase kFlagCases[] = {
    {0x01, 2.7f, 2.7f, 0.0f, 0, 0},
    {0x02, 2.6f, 2.7f, 0.0f, 1, 0},
    {0x03, 2.7f, 2.7f, 0.0f, 1, 0},
    {0x04, 2.7f, 2.5f, 0.0f, 0, 0},
    {0x05, 2.7f, 2.5f, 0.0f, 0, 1},
    {0x0C, 2.7f, 2.5f, 0.0f, 0, 1},
    {0x10, 2.7f, 2.7f, 0.5f, 0, 0},
    {0x14, 2.7f, 2.5f, 0.5f, 0, 1},
};

std::string flagCode(int16_t flags)
{
    char code[16];
    std::snprintf(code, sizeof code, "F%02X-1", static_cast<unsigned>(flags));
    return code;
}

std::string productsText()
{
    std::string text = R"(
[MEZ HIGH-*]
3650 = {3, 2, 4, 125.0, 0.5, 0.25, 10.0, 1.2, 0.8, 2.5, 0.15, 1}
1112 = 1500
1113 = 400
[MEZ PLAIN-*]
3650 = {3, 2, 4, 125.0, 0.5, 0.25, 10.0, 1.2, 0.8, 2.5, 0.15, 1}
[MEZ NOOUT-*]
1113 = 250
)";
    for (const FlagCase& c : kFlagCases) {
        char record[96];
        std::snprintf(record, sizeof record, "[MEZ F%02X-*]\n3650 = {1, 1, %d, 50.0, 0, 0, 0, 0, 0, 0, 0, 1}\n",
                      static_cast<unsigned>(c.flags), c.flags);
        text += record;
    }
    return text;
}

constexpr float kRoom = 2.7f;

// The search-code fields of the layout inputs a test expects.
struct SearchCodeFields {
    int16_t read, kind, flags, has_low, has_high;
};

class LayoutSearchCode : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = std::make_unique<qtdtest::Database>(productsText()); }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(db_->ok()) << db_->message();
        dsg_state_init(&dsg_st);
        dsg_layoutinputs_clear();
    }
    void TearDown() override
    {
        dsg_layoutinputs_clear();
        dsg_state_release(&dsg_st);
    }
    // Reads the product's record into the layout inputs and checks their
    // search-code fields.
    static dsg_layoutinputstype readRecord(const char* cls, const char* code, const SearchCodeFields& want)
    {
        dsg_layoutinputs_searchcode(db_->handle(), cls, code, "");
        const dsg_layoutinputstype in = dsg_layoutinputs;
        EXPECT_EQ(in.sc_read, want.read);
        EXPECT_EQ(in.sc_kind, want.kind);
        EXPECT_EQ(in.sc_flags, want.flags);
        EXPECT_EQ(in.sc_has_low, want.has_low);
        EXPECT_EQ(in.sc_has_high, want.has_high);
        return in;
    }
    static float highest(int16_t category)
    {
        const dsg_layouttype layout{};
        return layout_install_height_max(&layout, category, 6.0f, 4.0f, kRoom);
    }

    inline static std::unique_ptr<qtdtest::Database> db_;
};

} // namespace

// A highest-height offset o gives H - o whatever the flag word says; the
// lowest-height offset gives the lowest height the same way.
TEST_F(LayoutSearchCode, HeightOffsetsOfTheRecordBoundTheInstallationHeight)
{
    const dsg_layoutinputstype in = readRecord("MEZ", "HIGH-1", {1, 3, 4, 1, 1});
    EXPECT_FLOAT_EQ(in.sc_low_offset, 1.5f);
    EXPECT_FLOAT_EQ(in.sc_high_offset, 0.4f);
    EXPECT_FLOAT_EQ(highest(60), 2.3f);
    EXPECT_FLOAT_EQ(highest(10), 2.3f);
    EXPECT_FLOAT_EQ(layout_install_height_min(60, kRoom), 1.2f);
    EXPECT_FLOAT_EQ(layout_install_height_min(32, kRoom), 1.2f);

    // Without outlet data the offsets still count; kind and flags are 0.
    readRecord("MEZ", "NOOUT-1", {1, 0, 0, 0, 1});
    EXPECT_FLOAT_EQ(highest(60), 2.45f);
    EXPECT_FLOAT_EQ(layout_install_height_min(60, kRoom), 0.0f);
}

// Without offsets the category rules stand: the flag word's bit 2 lowers a
// group-10 device by 0.2 m; a product without a record reads flags 0 and
// nothing is left from the product read before it.
TEST_F(LayoutSearchCode, WithoutOffsetsTheCategoryRuleStands)
{
    readRecord("MEZ", "PLAIN-1", {1, 3, 4, 0, 0});
    EXPECT_FLOAT_EQ(highest(60), 2.5f);
    EXPECT_FLOAT_EQ(highest(10), kRoom);
    EXPECT_FLOAT_EQ(layout_install_height_min(32, kRoom), 1.5f);

    readRecord("MEZ", "HIGH-1", {1, 3, 4, 1, 1});
    readRecord("NEJ", "NONE", {0, 0, 0, 0, 0});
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
    for (const FlagCase& c : kFlagCases) {
        const std::string code = flagCode(c.flags);
        SCOPED_TRACE(code);
        readRecord("MEZ", code.c_str(), {1, 1, c.flags, 0, 0});
        EXPECT_EQ(layout_searchcode_flags(), c.flags);
        EXPECT_FLOAT_EQ(highest(10), c.group0);
        EXPECT_FLOAT_EQ(highest(60), c.group10);
        EXPECT_FLOAT_EQ(highest(83), c.group20);
        EXPECT_EQ(layout_searchcode_height_rule(0, "MEZ", code.c_str()), c.height_rule);
        // A category-10 device 0.1 m below the ceiling keeps its height
        // only when bit 1 is set.
        dsg_layouttype layout{};
        layout.iih = 2.6f;
        EXPECT_EQ(layout_install_height_invalid(&layout, 10, 6.0f, 4.0f, kRoom), c.kept0 ? 0 : 1);
    }
}
