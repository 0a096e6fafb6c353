// The search-code check of a design row, the panel layout of the product
// parameters and the one-device layout test, and the dialogs' hooks that
// answer with them.
#include <gtest/gtest.h>

#include <string.h>

#include "beams/dsg_row_checks.h"
#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "tavqtd_test_support.h"
#include "views/layout_panel_info.h"

namespace {

// Outlet data: kind, count, the 16-bit value at byte 4, then the floats.
const char kOutlets[] = R"([MEZ SLT-*]
3650 = {5, 4, 4, 20.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.09, 5}
[MEZ RND-*]
3650 = {1, 4, 3, 60.0, 90, 0, 0, 1.0, 1.0, 1.0, 0.01, 1}
[MEZ BARE-*]
1501 = "no outlet data"
)";

class RowChecks : public qtdtest::TableTest<kOutlets> {
protected:
    void SetUp() override
    {
        qtdtest::TableTest<kOutlets>::SetUp();
        dsg_state_init(&dsg_st);
        dsg_st.dbh = handle();
        dsg_st.kind = DSG_KIND_DIFFUSER;
        strcpy(dsg_st.tdclass, "MEZ");
    }
    void TearDown() override
    {
        dsg_dlgcore_hooks_reset();
        dsg_state_release(&dsg_st);
    }
};

void setPairs(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    memset(&dsg_st.pairs, 0, sizeof dsg_st.pairs);
    for (const auto& p : pairs) {
        qa_propar& q = dsg_st.pairs.pairs[dsg_st.pairs.count++];
        strcpy(q.key, p.first);
        strcpy(q.value, p.second);
    }
}

} // namespace

TEST_F(RowChecks, SearchCodeByOutletKind)
{
    struct Case {
        const char* code;
        int16_t kind, a, b, result;
    };
    const Case cases[] = {
        {"SLT-1", DSG_KIND_DIFFUSER, 2, 2, 2},   // both sides make up the slot total
        {"SLT-1", DSG_KIND_DIFFUSER, 1, 3, 2},
        {"SLT-1", DSG_KIND_DIFFUSER, 4, 0, 1},   // one side only
        {"SLT-1", DSG_KIND_DIFFUSER, 2, 1, 1},   // short of the total
        {"SLT-1", DSG_KIND_DIFFUSER, -1, 5, 1},
        {"RND-1", DSG_KIND_DIFFUSER, 2, 2, 3},   // other kinds: the value itself
        {"BARE-1", DSG_KIND_DIFFUSER, 2, 2, 0},
        {"NONE-1", DSG_KIND_DIFFUSER, 2, 2, 0},
        {"NONE-1", DSG_KIND_DISPLACEMENT, 0, 0, 1},
    };
    for (const Case& c : cases) {
        dsg_st.kind = c.kind;
        EXPECT_EQ(dsg_search_code_check(handle(), "MEZ", c.code, "", c.a, c.b), c.result)
            << c.code << " " << c.a << "+" << c.b;
    }
    dsg_st.kind = DSG_KIND_DIFFUSER;
    EXPECT_EQ(dsg_search_code_check(handle(), nullptr, "SLT-1", "", 2, 2), 0);
}

TEST_F(RowChecks, PanelInfoFromTheParameters)
{
    layout_panelinfotype info;
    setPairs({{"s", "c"}, {"D", "18"}, {"DW", "6"}, {"X", "7"}});
    EXPECT_EQ(layout_panel_info(&info), 4);
    EXPECT_EQ(info.arrangement, 2);
    EXPECT_EQ(info.panel_length, 1800);
    EXPECT_EQ(info.length_count, 3);
    EXPECT_EQ(info.panel_width, 600);
    EXPECT_EQ(info.width_count, 1);
    // Later pairs win; a value that is no number changes nothing.
    setPairs({{"S", "2"}, {"L", "1200"}, {"w", "590"}, {"L", "abc"}, {"S", "Q"}});
    EXPECT_EQ(layout_panel_info(&info), 5);
    EXPECT_EQ(info.arrangement, 0);
    EXPECT_EQ(info.panel_length, 1200);
    EXPECT_EQ(info.length_count, 1);
    EXPECT_EQ(info.panel_width, 590);
    EXPECT_EQ(info.width_count, 1);
    setPairs({});
    EXPECT_EQ(layout_panel_info(&info), 0);
    EXPECT_EQ(info.length_count, 0);
    EXPECT_EQ(layout_panel_info(nullptr), 0);
}

TEST_F(RowChecks, SingleLayoutOfOnePanelModule)
{
    struct Case {
        int16_t category;
        const char* length_key;
        const char* length;
        int single;
    };
    const Case cases[] = {
        {101, "L", "1200", 1},   // one panel of its own size
        {101, "D", "6", 1},      // one 600 mm module
        {101, "D", "12", 0},     // two modules
        {102, "L", "1200", 0},   // only category 101
    };
    for (const Case& c : cases) {
        dsg_st.category = c.category;
        setPairs({{c.length_key, c.length}, {"W", "600"}});
        EXPECT_EQ(dsg_is_layout_single(), c.single) << c.category << " " << c.length_key << c.length;
    }
    dsg_st.category = 101;
    setPairs({{"L", "1200"}});   // no width: not one module
    EXPECT_EQ(dsg_is_layout_single(), 0);
}

TEST_F(RowChecks, DialogHooksAnswerWithTheseRoutines)
{
    dsg_dlgcore_hooks_reset();
    strcpy(dsg_st.code, "SLT-1");
    dsg_valuestype values = {};
    values.split_first = 3;
    values.split_second = 1;
    EXPECT_EQ(dsg_dlgcore_hooks.search_code_check(&values), 2);
    values.split_second = 0;
    EXPECT_EQ(dsg_dlgcore_hooks.search_code_check(&values), 1);
    dsg_st.category = 101;
    setPairs({{"D", "6"}, {"DW", "6"}});
    EXPECT_EQ(dsg_dlgcore_hooks.is_layout_single(), 1);
    dsg_st.category = 10;
    EXPECT_EQ(dsg_dlgcore_hooks.is_layout_single(), 0);
}
