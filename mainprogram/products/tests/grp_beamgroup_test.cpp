// Beam groups of a position into the method call block: one module per beam
// number, the checks of an incomplete group and of modules changed after
// modulation, and panel groups found and removed by their identifier. The
// sample beam JEN and coupling part WIZ in the running program's catalogue.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../../appsupport/designdata/tests/qa_designdata_blocks.h"
#include "designdata/qa_designdata.h"
#include "app_layout.h"
#include "app_settings.h"
#include "grp_glue.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_rowtypes.h"
#include "psel_product.h"
#include "psel_test_support.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"

namespace {

class BeamGroupTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        ord_new(ord_document());
    }
    // A beam's design text with its beam number, and what follows.
    static std::string beam(int16_t number, const char* more = "")
    {
        auto block = qa_designdata_test::fullBlock(qa_designdata_test::Device::beam);
        block->beamrows[0].bnb = number;
        std::string text(30000, '\0');
        EXPECT_EQ(qa_varbuf_write_designdata(block.get(), &text[0], 30000), 0);
        text.resize(std::strlen(text.c_str()));
        return text + more;
    }
    static void add(const char* code, const std::string& text) { add(code, text.c_str()); }
    static void add(const char* code, const char* text)
    {
        psel_rowbuf row;
        std::strcpy(row->code[0], code);
        row->quantity = 1;
        row->id = ord_new_row_id(ord_document());
        if (text[0])
            ord_row_set_partext(row.get(), text);
        ord_cur_append_row(ord_document(), row.get());
    }
    struct Outcome {
        int result;
        int modules;
        std::vector<std::wstring> messages;
    };
    static Outcome toBlock(int32_t row)
    {
        auto block = std::make_unique<ombr_methoddatatype>();
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        Outcome o;
        o.result = grp_beam_group_to_block(block.get(), 0, row);
        o.modules = block->nmodulerows;
        for (const tavtest::ModalSeen& seen : harness.seen())
            o.messages.push_back(seen.text);
        return o;
    }
};

TEST_F(BeamGroupTest, BeamNumbersOneTwoAndFourGiveThreeModules)
{
    add("JEN/A-125-2400", "");
    add("JEN/A-125-2400", beam(1));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-2400", beam(4));
    const Outcome o = toBlock(0);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.modules, 3) << "number 3 is skipped; the row without a number is none";
    EXPECT_TRUE(o.messages.empty());
}

TEST_F(BeamGroupTest, IncompleteGroupsAreRefusedAndChangedModulesReported)
{
    struct Case {
        std::vector<std::pair<const char*, std::string>> rows;
        int result;
        const wchar_t* message;
    };
    const Case cases[] = {
        {{{"JEN/A-125-2400", beam(1)}, {"WIZ/Q-200", "BNB=2"}, {"WIZ/Q-200", "BNB=3"}}, -1, L"Beam module(s) is missing"},
        {{{"WIZ/Q-200", "BNB=1"}, {"JEN/A-125-2400", beam(2)}}, -1, L"Beam module(s) is missing"},
        // Beams that carry only their numbers, first or later in the group:
        // no module can be made of them, and the command says so.
        {{{"JEN/A-125-2400", "BNB=1"}, {"WIZ/Q-200", "BNB=2"}, {"JEN/A-125-1800", "BNB=3"}}, -1,
         L"Beam module(s) is missing"},
        {{{"JEN/A-125-2400", beam(1)}, {"WIZ/Q-200", "BNB=2"}, {"JEN/A-125-1800", "BNB=3"}}, -1,
         L"Beam module(s) is missing"},
        {{{"JEN/A-125-2400", beam(1, "|MST=4")}, {"JEN/A-125-2400", beam(2)}}, 0, L"Product data have been changed"},
        {{{"JEN/A-125-2400", beam(1, "|MST=2")}}, 0, nullptr},
        {{{"JEN/A-125-2400", ""}}, -1, nullptr},
    };
    for (const Case& c : cases) {
        ord_new(ord_document());
        for (const auto& r : c.rows)
            add(r.first, r.second);
        const Outcome o = toBlock(0);
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(o.result, c.result);
        if (c.message) {
            ASSERT_EQ(o.messages.size(), 1u);
            EXPECT_NE(o.messages[0].find(c.message), std::wstring::npos);
        } else {
            EXPECT_TRUE(o.messages.empty());
        }
    }
    EXPECT_EQ(toBlock(5).result, -1) << "a row that does not exist";
}

TEST_F(BeamGroupTest, APanelGroupIsFoundByItsIdentifierAndItsRowsDeleted)
{
    add("ZOK/ST-1200", "PNB=Room 1|BNB=0");
    add("JEN/A-125-2400", "BNB=1");
    ord_positiontype second;
    ord_pos_init(&second);
    ord_pos_append(ord_document(), &second);
    ord_pos_release(&second);
    ord_pos_select(ord_document(), 1);
    add("ZOK/ST-1200", "PNB=room 1");
    add("ZOK/ST-1200", "PNB=Room 2");
    char id[41] = "";
    EXPECT_EQ(grp_row_group_id(&ord_pos_rows(&ord_document()->cur)[1], id, sizeof id), 0);
    EXPECT_STREQ(id, "Room 2");
    int32_t place = -2;
    EXPECT_EQ(grp_find_group_position(ord_document(), "ROOM 1", &place), 1);
    EXPECT_EQ(place, 0) << "the group's row was the first of its position";
    EXPECT_EQ(ord_pos_at(ord_document(), 0)->rows.count, 1);
    EXPECT_EQ(ord_pos_at(ord_document(), 1)->rows.count, 1);
    EXPECT_EQ(grp_find_group_position(ord_document(), "Room 3", &place), -1);
    EXPECT_EQ(place, -1);
    EXPECT_EQ(grp_find_group_position(ord_document(), "Room 2", nullptr), 1);
    EXPECT_EQ(grp_row_group_id(&ord_pos_rows(ord_pos_at(ord_document(), 0))[0], id, sizeof id), 1);
}

TEST_F(BeamGroupTest, TheBlockComesBackAsTheGroupsRowsAndTheOtherRowsStay)
{
    add("NAQ-160", "");
    add("JEN/A-125-2400", beam(1));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-2400", beam(3));
    add("NUK-125-300(R4)", "");
    ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
    const int32_t first = rows[0].id, last = rows[4].id;
    {
        psel_rowbuf main;
        ord_row_copy(main.get(), &rows[0]);
        ord_row_add_subproduct(main.get(), last);
        ord_update_row(ord_document(), main.get());
        psel_rowbuf sub;
        ord_row_copy(sub.get(), &ord_pos_rows(&ord_document()->cur)[4]);
        sub->parent = first;
        ord_update_row(ord_document(), sub.get());
    }
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 1), 0);
    const int modules = block->nmodulerows;  // a packed field is read by value
    ASSERT_EQ(modules, 3);
    EXPECT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    ASSERT_EQ(ord_document()->cur.rows.count, 5);
    rows = ord_pos_rows(&ord_document()->cur);
    EXPECT_EQ(rows[0].id, first);
    EXPECT_EQ(rows[4].id, last);
    ASSERT_EQ(rows[0].nsub, 1);
    EXPECT_EQ(rows[0].sub[0], last) << "the other rows keep their links";
    EXPECT_EQ(rows[4].parent, first);
    const char* expected[] = {"JEN", "WIZ", "JEN"};
    for (int i = 0; i < 3; ++i) {
        const ord_rowtype& r = rows[1 + i];
        EXPECT_EQ(std::string(r.code[0]).rfind(expected[i], 0), 0u) << r.code[0];
        int kind = 0;
        EXPECT_EQ(grp_row_beam_number(&r, &kind), i + 1) << (r.partext ? r.partext : "");
        EXPECT_EQ(r.quantity, 1);
        EXPECT_EQ(std::strlen(r.identity), 32u);
        EXPECT_GT(r.id, last);
    }
    EXPECT_STREQ(rows[2].partext, "BNB=2") << "a coupling part has no air flow";

    const int32_t positions = ord_document()->positions.count;
    const int32_t made = grp_block_to_position(nullptr, block.get(), -1);
    EXPECT_EQ(made, positions) << "a new position at the end";
    EXPECT_EQ(ord_document()->curpos, made);
    EXPECT_EQ(ord_document()->cur.rows.count, 3);
}

// The group's dialog shows its position's name and names the position the
// edited group is written into, an existing one or a new one.
TEST_F(BeamGroupTest, TheGroupCarriesItsPositionsName)
{
    add("JEN/A-125-2400", beam(1));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-2400", beam(3));
    std::strcpy(ord_document()->cur.name, "Office 3");
    std::strcpy(ord_pos_at(ord_document(), 0)->name, "Office 3");
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 0), 0);
    EXPECT_STREQ(block->posname, "Office 3");
    std::strcpy(block->posname, "Meeting room 2");
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    EXPECT_STREQ(ord_document()->cur.name, "Meeting room 2");
    EXPECT_STREQ(ord_pos_at(ord_document(), 0)->name, "Meeting room 2");
    const int32_t made = grp_block_to_position(nullptr, block.get(), -1);
    ASSERT_GT(made, 0);
    EXPECT_STREQ(ord_pos_at(ord_document(), made)->name, "Meeting room 2");
    EXPECT_STREQ(ord_pos_at(ord_document(), 0)->name, "Meeting room 2") << "the first position keeps its name";
    block->posname[0] = '\0';
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    EXPECT_STREQ(ord_pos_at(ord_document(), 0)->name, "Meeting room 2") << "a block without a name keeps the position's";
}

// A group of beams of two lengths written back: each beam's row keeps its
// installation and its design, not only the room, whatever the group's
// product (the first beam) is.
TEST_F(BeamGroupTest, EveryBeamOfTheGroupKeepsItsDesignWhenWrittenBack)
{
    const auto designed = [](int16_t number, float airflow) {
        auto block = qa_designdata_test::fullBlock(qa_designdata_test::Device::beam);
        block->beamrows[0].bnb = number;
        block->beamrows[0].bq1 = airflow;
        std::string text(30000, '\0');
        EXPECT_EQ(qa_varbuf_write_designdata(block.get(), &text[0], 30000), 0);
        text.resize(std::strlen(text.c_str()));
        return text;
    };
    add("JEN/A-125-2400", designed(1, 28.27f));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-1800", designed(3, 20.73f));
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 0), 0);
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
    const struct {
        int row;
        const char* code;
        const char* airflow;
    } beams[] = {{0, "JEN/A-125-2400", "|BQ1=28.27|"}, {2, "JEN/A-125-1800", "|BQ1=20.73|"}};
    for (const auto& b : beams) {
        SCOPED_TRACE(b.code);
        EXPECT_EQ(std::string(rows[b.row].code[0]).rfind(b.code, 0), 0u) << rows[b.row].code[0];
        const std::string text = rows[b.row].partext ? rows[b.row].partext : "";
        EXPECT_NE(text.find("|IIH="), std::string::npos) << "the installation: " << text;
        EXPECT_NE(text.find(b.airflow), std::string::npos) << "the beam's design: " << text;
        auto read = std::make_unique<ombr_methoddatatype>();
        std::strcpy(read->productcode, rows[b.row].code[0]);
        ASSERT_EQ(qa_varbuf_read_designdata(read.get(), text.c_str()), 1);
        EXPECT_GT(+read->beamrows[0].coolflag1, 0) << "the cooling design is there";
    }
}

// A coupling and a beam the editor added to the group (switched on in a slot
// the group had left empty: the beam has no number of its own) are written
// back with their numbers, so the group opens again with them.
TEST_F(BeamGroupTest, ModulesTheEditorAddedAreWrittenBackWithTheirNumbers)
{
    auto designed = qa_designdata_test::fullBlock(qa_designdata_test::Device::beam);
    designed->beamrows[0].bnb = 1;
    designed->beamrows[0].bq1 = 28.27f;
    std::string text(30000, '\0');
    ASSERT_EQ(qa_varbuf_write_designdata(designed.get(), &text[0], 30000), 0);
    text.resize(std::strlen(text.c_str()));
    add("JEN/A-125-2400", text);
    add("WIZ/Q-200", "BNB=2");
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 0), 0);
    ASSERT_EQ(+block->nmodulerows, 2);
    block->beamrows[2] = block->beamrows[0];
    block->beamrows[2].bnb = 0;
    block->nmodulerows = 3;
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    ASSERT_EQ(ord_document()->cur.rows.count, 3);
    const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
    for (int16_t r = 0; r < 3; ++r)
        EXPECT_EQ(grp_row_beam_number(&rows[r], nullptr), r + 1) << (rows[r].partext ? rows[r].partext : "");
    auto again = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(again.get(), 0, 0), 0);
    EXPECT_EQ(+again->nmodulerows, 3);
}

// The group editor of the design module (a stand-in answering
// TAV_STUB_RESULT) called on a beam group of position 0: after 0 the edited
// modules are the position's rows again, as new rows with new GUIDs; with
// position -1 they form a new position and the selected products are shown;
// another answer leaves the document as it was.
class BeamGroupCallTest : public BeamGroupTest {
protected:
    void SetUp() override
    {
        BeamGroupTest::SetUp();
        app_settingstype& s = app_settings();
        savedFolder_ = s.programfolder;
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_dsg.dll").c_str(),
                              dir_.file(L"TavDsg.DLL").c_str(), FALSE));
        mlib_free_all();
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        add("NAQ-160", "");
        add("JEN/A-125-2400", beam(1));
        add("WIZ/Q-200", "BNB=2");
        add("JEN/A-125-2400", beam(3));
        ASSERT_EQ(grp_beam_group_to_block(block_.get(), 0, 1), 0);
        block_->parent = wnd_;
    }
    void TearDown() override
    {
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        BeamGroupTest::TearDown();
    }
    int call(const char* answer, int32_t posIndex)
    {
        SetEnvironmentVariableA("TAV_STUB_RESULT", answer);
        return mlib_beam_group_call(block_.get(), posIndex);
    }
    // The group's rows from index first of the current position: JEN, WIZ,
    // JEN with their beam numbers, new GUIDs and identifiers above `above`.
    static void expectGroupRows(int32_t first, int32_t above)
    {
        const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
        const char* expected[] = {"JEN", "WIZ", "JEN"};
        std::vector<std::string> guids;
        for (int i = 0; i < 3; ++i) {
            const ord_rowtype& r = rows[first + i];
            SCOPED_TRACE(i);
            EXPECT_EQ(std::string(r.code[0]).rfind(expected[i], 0), 0u) << r.code[0];
            int kind = 0;
            EXPECT_EQ(grp_row_beam_number(&r, &kind), i + 1);
            EXPECT_EQ(std::strlen(r.identity), 32u);
            EXPECT_GT(r.id, above);
            guids.push_back(r.identity);
        }
        EXPECT_NE(guids[0], guids[2]);
    }
    static int32_t highestId()
    {
        int32_t id = 0;
        const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
        for (int32_t i = 0; i < ord_document()->cur.rows.count; ++i)
            id = std::max(id, rows[i].id);
        return id;
    }
    tavtest::TempDir dir_;
    std::string savedFolder_;
    std::unique_ptr<ombr_methoddatatype> block_ = std::make_unique<ombr_methoddatatype>();
};

TEST_F(BeamGroupCallTest, EditedGroupReplacesTheRowsOfItsPosition)
{
    const int32_t before = highestId();
    const std::string naq = ord_pos_rows(&ord_document()->cur)[0].identity;
    ASSERT_EQ(call("0", 0), 0);
    ASSERT_EQ(ord_document()->cur.rows.count, 4);
    EXPECT_EQ(ord_pos_rows(&ord_document()->cur)[0].identity, naq) << "the position's other row stays";
    expectGroupRows(1, before);
}

TEST_F(BeamGroupCallTest, EditedGroupFromTheProductPageBecomesANewPositionShownInSelectedProducts)
{
    const int32_t positions = ord_document()->positions.count;
    ASSERT_NE(app_tab_state().curtab, PSEL_SELECTED_TAB);
    ASSERT_EQ(call("0", -1), 0);
    EXPECT_EQ(ord_document()->curpos, positions) << "a new position at the end";
    ASSERT_EQ(ord_document()->cur.rows.count, 3);
    expectGroupRows(0, 0);
    EXPECT_EQ(app_tab_state().curtab, PSEL_SELECTED_TAB);
}

TEST_F(BeamGroupCallTest, CancelledEditChangesNothing)
{
    const int32_t before = highestId();
    const int32_t positions = ord_document()->positions.count;
    for (int32_t pos : {0, -1}) {
        EXPECT_EQ(call("1", pos), 1);
        EXPECT_EQ(ord_document()->positions.count, positions);
        EXPECT_EQ(ord_document()->cur.rows.count, 4);
        EXPECT_EQ(highestId(), before);
        EXPECT_NE(app_tab_state().curtab, PSEL_SELECTED_TAB);
    }
}

} // namespace
