// Panel groups of the quotation: a group's rows into the design module's
// call block and its panel modules back into rows, and the group's flow
// pattern opened in the product view on the sample radiant panel ZOK.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../../appsupport/designdata/tests/qa_designdata_blocks.h"
#include "app_statusbar.h"
#include "config/qpcexe_setup.h"
#include "designdata/qa_designdata.h"
#include "grp_glue.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_catalog.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_rowtypes.h"
#include "psel_view_fixture.h"
#include "room/qa_default_room.h"

namespace {

class PanelGroupTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        ord_new(ord_document());
    }
    void TearDown() override
    {
        mlib_free_all();
        SearchViewTest::TearDown();
    }
    // The design text of a panel ZOK-600-2400 in the panel group id: the
    // program's default room with the given room temperature, one panel, and
    // the panel row's water sections.
    static std::string panel(const char* id, float roomTemperature = 24.0f, int16_t sections = 1,
                             const char* split = "1")
    {
        auto block = qa_designdata_test::zeroBlock();
        const char* code = "ZOK-600-2400";
        std::strcpy(block->productcode, code);
        EXPECT_EQ(qa_get_default_room(&block->room), 0);
        block->room.status = 3;
        block->room.rts = roomTemperature;
        dsg_layouttype& layout = block->layout;
        std::strcpy(layout.code, code);
        layout.status = 3;
        layout.inr = layout.inc = 1;
        layout.nplain = 1;
        layout.iih = 2.7f;
        dsg_panelrowtype& row = block->panelrows[0];
        std::strcpy(row.coolcode, code);
        row.coolflag1 = row.coolflag2 = 3;
        row.pt2 = 15.0f;
        row.pt3 = 17.0f;
        row.pq2 = 0.015f;
        std::strcpy(row.pnb, id);
        row.pqd = sections;
        row.pwp = 1;
        std::strcpy(row.pws, split);
        block->nmodulerows = 1;
        std::string text(30000, '\0');
        EXPECT_EQ(qa_varbuf_write_designdata(block.get(), &text[0], 30000), 0);
        text.resize(std::strlen(text.c_str()));
        return text;
    }
    static void add(const char* code, const std::string& text)
    {
        psel_rowbuf row;
        std::strcpy(row->code[0], code);
        row->quantity = 1;
        row->id = ord_new_row_id(ord_document());
        if (!text.empty())
            ord_row_set_partext(row.get(), text.c_str());
        ord_cur_append_row(ord_document(), row.get());
    }
    static std::string groupOf(const ord_rowtype& row)
    {
        char id[41] = "";
        return grp_row_group_id(&row, id, sizeof id) == 0 ? id : "";
    }
};

TEST_F(PanelGroupTest, TheGroupsFirstRowBecomesThePanelModule)
{
    add("JEN/A-125-2400", "");
    add("ZOK-600-2400", panel("G2"));
    add("ZOK-300-1200", panel("G1"));
    add("ZOK-600-2400", panel("g1"));
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 3), 0);
    const int modules = block->nmodulerows, kind = block->designstate;  // packed fields by value
    EXPECT_EQ(modules, 1);
    EXPECT_EQ(kind, 2) << "a panel group";
    EXPECT_STREQ(block->panelrows[0].pnb, "G1") << "the first row of the group, found without case";
    EXPECT_STREQ(block->productcode, "ZOK-600-2400") << "the block is for the row asked about";
    EXPECT_GT(block->panelrows[0].nparams, 0) << "the module carries its product's parameters";

    EXPECT_EQ(grp_panel_group_to_block(block.get(), 0, 0), -1) << "a row of no group";
    EXPECT_EQ(grp_panel_group_to_block(block.get(), 0, 4), -1) << "no such row";
    EXPECT_EQ(grp_panel_group_to_block(block.get(), 3, 1), -1) << "no such position";
}

// The design module works the group with the room and the water sections of
// the group's first row: they reach the block as that row's design data hold
// them, whichever member was asked about.
TEST_F(PanelGroupTest, TheBlockCarriesTheFirstMembersRoomAndSections)
{
    add("ZOK-600-2400", panel("G1", 25.5f, 2, "1-1"));
    add("ZOK-600-2400", panel("G1", 21.0f, 1, "1"));
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 1), 0);
    const float temperature = block->room.rts, height = block->layout.iih;  // packed fields by value
    const int16_t sections = block->panelrows[0].pqd, connection = block->panelrows[0].pwp;
    const int16_t status = block->room.status;
    EXPECT_FLOAT_EQ(temperature, 25.5f) << "the first member's room";
    EXPECT_EQ(status, 3) << "a room read from the design data";
    EXPECT_FLOAT_EQ(height, 2.7f);
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(connection, 1);
    EXPECT_STREQ(block->panelrows[0].pws, "1-1");
    EXPECT_STREQ(block->panelrows[0].coolcode, "ZOK-600-2400");
}

TEST_F(PanelGroupTest, AModuleRowTakesItsCountsCodesAndDesignData)
{
    add("ZOK-600-2400", panel("G1"));
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 0), 0);
    // A second module like the first, as the design module leaves them.
    std::memcpy(&block->panelrows[1], &block->panelrows[0], sizeof block->panelrows[0]);
    const struct {
        int modules, module;
        int16_t supply, exhaust, plain;
        int32_t quantity;
    } cases[] = {
        {1, 0, 2, 3, 4, 9},  // one module: every device of the installation
        {2, 0, 2, 3, 4, 2},  // several: the first count from the module's own on
        {2, 1, 2, 3, 4, 3},
        {2, 0, 0, 0, 4, 4},
        {2, 1, 5, 0, 0, 1},  // none from its own on: 1
    };
    for (const auto& c : cases) {
        block->nmodulerows = static_cast<int16_t>(c.modules);
        block->layout.nsupply = c.supply;
        block->layout.nexhaust = c.exhaust;
        block->layout.nplain = c.plain;
        psel_rowbuf row;
        ASSERT_EQ(grp_module_to_row(block.get(), ord_document(), row.get(), c.module), 0);
        SCOPED_TRACE(testing::Message() << "module " << c.module << " of " << c.modules);
        EXPECT_EQ(row->quantity, c.quantity);
        EXPECT_EQ(std::string(row->code[0]).rfind("ZOK", 0), 0u) << row->code[0];
        EXPECT_EQ(groupOf(*row.get()), "G1") << "the module's design data";
    }
    psel_rowbuf row;
    EXPECT_EQ(grp_module_to_row(block.get(), ord_document(), row.get(), 2), -1) << "no third module";
}

TEST_F(PanelGroupTest, TheFlowPatternOpensThePanelsDesignMethod)
{
    add("ZOK-600-2400", panel("G1"));
    add("ZOK-600-2400", panel("G1"));
    const struct {
        int heating;
        int16_t number;
    } cases[] = {{0, 119}, {1, 219}};
    for (const auto& c : cases) {
        auto block = std::make_unique<ombr_methoddatatype>();
        ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 1), 0);
        block->parent = wnd_;
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        ASSERT_EQ(grp_panel_flow_pattern(wnd_, block.get(), 0, 1, c.heating), 0);
        const psel_producttype& product = psel_product();
        EXPECT_STREQ(product.id, "ZOK");
        ASSERT_GE(product.methods.index, 0);
        EXPECT_EQ(product.methods.entries[product.methods.index].number, c.number);
        EXPECT_STREQ(product.methods.entries[product.methods.index].library, "TAVDSG");
    }
}

// The group's new rows take the place of its first old row, the rows
// around it keep theirs, and the status bar names the group's row as
// updated with the group's pieces before and after.
TEST_F(PanelGroupTest, UpdatingFromTheFlowPatternPutsTheGroupsRowsWhereItsRowsStood)
{
    add("JEN/A-125-2400", "");
    add("ZOK-600-2400", panel("G1"));
    add("QOK/A-125-1200", "");
    add("ZOK-600-2400", panel("G1"));
    add("ZOK-600-2400", panel("G2"));
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 3), 0);
    block->parent = wnd_;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    ASSERT_EQ(grp_panel_flow_pattern(wnd_, block.get(), 0, 3, 0), 0);
    ASSERT_EQ(mlib_is_design_method(), 1) << "the panel's design method ran";
    EXPECT_EQ(+psel_config_state().block.designstate, 2) << "the design module marked its panel group";
    psel_add_to_project(wnd_, 1);
    ord_documenttype* doc = ord_document();
    ASSERT_EQ(doc->positions.count, 1);
    ord_positiontype* pos = ord_pos_at(doc, 0);
    ASSERT_EQ(pos->rows.count, 4) << "G1's two rows became its one module";
    const ord_rowtype* rows = ord_pos_rows(pos);
    EXPECT_STREQ(rows[0].code[0], "JEN/A-125-2400");
    EXPECT_EQ(groupOf(rows[1]), "G1") << "where G1's first row stood";
    EXPECT_EQ(std::string(rows[1].code[0]).rfind("ZOK", 0), 0u) << rows[1].code[0];
    EXPECT_STREQ(rows[2].code[0], "QOK/A-125-1200");
    EXPECT_EQ(groupOf(rows[3]), "G2");
    const std::string code = rows[1].code[0];
    std::wstring said = L"Updated in project: P1.2 " + std::wstring(code.begin(), code.end());
    if (rows[1].quantity != 2)
        said += L"; pieces changed from 2 to " + std::to_wstring(rows[1].quantity);
    EXPECT_EQ(std::wstring(sbar_part_text(app_statusbar(), 4)), said);
}

// An updated module takes the pieces its design gives, over pieces set
// apart from the design (as the row dialog sets them); the status bar tells
// the group's pieces from and to when they changed, and nothing when they
// stayed.
TEST_F(PanelGroupTest, AnUpdatedModuleTakesItsDesignsPiecesAndAChangeIsTold)
{
    add("ZOK-600-2400", panel("G1"));
    ord_pos_rows(ord_pos_at(ord_document(), 0))[0].quantity = 5;
    // The group designed again; with a count, its installation made that
    // many plain panels.
    const auto update = [&](int16_t plain) {
        auto block = std::make_unique<ombr_methoddatatype>();
        ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 0), 0);
        block->parent = wnd_;
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        ASSERT_EQ(grp_panel_flow_pattern(wnd_, block.get(), 0, 0, 0), 0);
        ombr_methoddatatype* designed = mlib_selection_method_data();
        ASSERT_NE(designed, nullptr);
        if (plain > 0) {
            designed->layout.nsupply = 0;
            designed->layout.nexhaust = 0;
            designed->layout.nplain = plain;
        }
        psel_add_to_project(wnd_, 1);
        ASSERT_EQ(ord_pos_at(ord_document(), 0)->rows.count, 1);
    };
    const auto pieces = [] { return ord_pos_rows(ord_pos_at(ord_document(), 0))[0].quantity; };
    const auto said = [] {
        const std::string code = ord_pos_rows(ord_pos_at(ord_document(), 0))[0].code[0];
        return L"Updated in project: P1.1 " + std::wstring(code.begin(), code.end());
    };
    ASSERT_NO_FATAL_FAILURE(update(0));
    EXPECT_EQ(pieces(), 1) << "the design gives one panel";
    EXPECT_EQ(std::wstring(sbar_part_text(app_statusbar(), 4)), said() + L"; pieces changed from 5 to 1");

    ASSERT_NO_FATAL_FAILURE(update(3));
    EXPECT_EQ(pieces(), 3) << "the design's new count";
    EXPECT_EQ(std::wstring(sbar_part_text(app_statusbar(), 4)), said() + L"; pieces changed from 1 to 3");

    ASSERT_NO_FATAL_FAILURE(update(3));
    EXPECT_EQ(pieces(), 3);
    EXPECT_EQ(std::wstring(sbar_part_text(app_statusbar(), 4)), said()) << "the count stayed";
}

// The group's flow pattern runs the panel's design method on the method
// page; adding then makes one new row per module of the designed group, and
// a module that cannot become a row takes back the rows added before it.
TEST_F(PanelGroupTest, AddingADesignedGroupMakesARowPerModule)
{
    add("ZOK-600-2400", panel("G1"));
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 0), 0);
    block->parent = wnd_;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    ASSERT_EQ(grp_panel_flow_pattern(wnd_, block.get(), 0, 0, 0), 0);
    EXPECT_TRUE(harness.seen().empty()) << "the method page shows no box";
    EXPECT_STREQ(mlib_last_call().library, "TAVDSG");
    EXPECT_EQ(mlib_last_call().number, 119);
    EXPECT_EQ(mlib_last_call().result, 0) << "the panel is designed";
    ASSERT_EQ(mlib_is_design_method(), 1);
    ombr_methoddatatype* designed = mlib_selection_method_data();
    ASSERT_NE(designed, nullptr);
    const int modules = designed->nmodulerows;
    ASSERT_EQ(modules, 1) << "the row's panel module";
    EXPECT_STREQ(designed->panelrows[0].pnb, "G1");
    EXPECT_EQ(+designed->designstate, 2) << "the design module marked its panel group";
    // The panel's water side was worked for the group's room (24 degC) and
    // its water of 15 and 17 degC.
    const float capacity = designed->panelrows[0].pp1, drop = designed->panelrows[0].pe3;
    EXPECT_GT(capacity, 50.0f);
    EXPECT_GT(drop, 0.0f);
    psel_add_to_project(wnd_, 0);
    ord_positiontype* pos = ord_pos_at(ord_document(), 0);
    ASSERT_EQ(pos->rows.count, 2) << "the group's row stays, its designed module is added";
    const ord_rowtype& added = ord_pos_rows(pos)[1];
    EXPECT_EQ(groupOf(added), "G1");
    EXPECT_EQ(std::string(added.code[0]).rfind("ZOK", 0), 0u) << added.code[0];
    EXPECT_NE(added.id, ord_pos_rows(pos)[0].id);

    designed->nmodulerows = 2;
    designed->panelrows[1] = designed->panelrows[0];
    psel_add_to_project(wnd_, 0);
    pos = ord_pos_at(ord_document(), 0);
    ASSERT_EQ(pos->rows.count, 4) << "two modules, two rows";
    // A second module whose product is unknown: nothing is added.
    std::strcpy(designed->panelrows[1].coolcode, "QQQ-1");
    std::strcpy(designed->panelrows[1].heatcode, "QQQ-1");
    psel_add_to_project(wnd_, 0);
    pos = ord_pos_at(ord_document(), 0);
    EXPECT_EQ(pos->rows.count, 4) << "the first module's new row was taken back";
}

// Each module's row is committed with the plenum configured in the view; a
// plenum the panel does not take is asked about at every module. Cancel at
// the second module refuses its commit: the first module's row is taken back
// as well, and the user is told so once.
TEST_F(PanelGroupTest, ALaterModuleRefusedTakesBackTheEarlierOnes)
{
    add("ZOK-600-2400", panel("G1"));
    const int32_t first = ord_pos_rows(ord_pos_at(ord_document(), 0))[0].id;
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 0), 0);
    block->parent = wnd_;
    {
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        ASSERT_EQ(grp_panel_flow_pattern(wnd_, block.get(), 0, 0, 0), 0);
    }
    ombr_methoddatatype* designed = mlib_selection_method_data();
    ASSERT_NE(designed, nullptr);
    designed->nmodulerows = 2;
    designed->panelrows[1] = designed->panelrows[0];
    psel_configstatetype& s = psel_config_state();
    ASSERT_EQ(qpcexe_read_product(nullptr, &s.sub, "NUK", psel_catalog_language()), 0);
    const struct {
        std::vector<int> answers;
        int32_t rows;
        const wchar_t* last;
    } cases[] = {
        {{IDOK, IDOK}, 3, L"Suitable plenum is not found"},
        {{IDOK, IDCANCEL, IDOK}, 3, L"Previous product adding will be also canceled"},
        {{IDCANCEL}, 3, L"Suitable plenum is not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answers.size() << " answers, the last " << c.answers.back());
        tavtest::ModalUiHarness harness(c.answers);
        psel_add_to_project(wnd_, 0);
        ASSERT_EQ(harness.seen().size(), c.answers.size());
        EXPECT_NE(harness.seen().back().text.find(c.last), std::wstring::npos) << "the last box";
        ord_positiontype* pos = ord_pos_at(ord_document(), 0);
        ASSERT_EQ(pos->rows.count, c.rows) << "only the first case adds its two modules";
        EXPECT_EQ(ord_pos_rows(pos)[0].id, first);
        EXPECT_EQ(ord_pos_rows(pos)[2].nsub, 0) << "no plenum was linked";
    }
}

TEST_F(PanelGroupTest, AGroupWithoutADesignMethodSaysSo)
{
    add("NUK-125-300(R4)", "PNB=G1");
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_panel_group_to_block(block.get(), 0, 0), -1) << "a plenum's text holds no panel module";
    std::strcpy(block->productcode, "NUK-125-300(R4)");
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(grp_panel_flow_pattern(wnd_, block.get(), 0, 0, 0), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Panel flow pattern not available with current TAV settings!"),
              std::wstring::npos);
    EXPECT_EQ(grp_panel_flow_pattern(wnd_, block.get(), 0, 5, 0), -1) << "no such row: nothing said";
    EXPECT_EQ(harness.seen().size(), 1u);
}

} // namespace
