// The engineer view's rows from a fixture quotation on the sample
// catalogue: beams and dampers each in their own view, sub rows of a NIQ
// damper, and the rows whose product cannot be read left out.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "../../../appsupport/designdata/tests/qa_designdata_blocks.h"
#include "designdata/qa_designdata.h"
#include "app_settings.h"
#include "engview_build.h"
#include "engview_check.h"
#include "engview_shell.h"
#include "engview_columns.h"
#include "engview_view.h"
#include "language/qlg_database.h"
#include "listwnd/qlw.h"
#include "memo/qa_findfile.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_catalog.h"
#include "room/qa_default_room.h"
#include "psel_test_support.h"
#include "tav_test_support.h"
#include "window_image.h"
#include "web_test_support.h"

namespace {

// The view reads the program's document: a fixture document stands in for
// it while this lives (its bytes; the program's own are given back).
class DocumentStandIn {
public:
    explicit DocumentStandIn(const ord_documenttype& doc) : saved_(sizeof(ord_documenttype))
    {
        std::memcpy(saved_.data(), static_cast<const void*>(ord_document()), saved_.size());
        std::memcpy(static_cast<void*>(ord_document()), &doc, saved_.size());
    }
    // Puts the bytes back without releasing anything of the fixture document, which still belongs
    // to the test. As a local of the test body this runs before TearDown calls ord_release on
    // doc_.
    ~DocumentStandIn() { std::memcpy(static_cast<void*>(ord_document()), saved_.data(), saved_.size()); }
    DocumentStandIn(const DocumentStandIn&) = delete;
    DocumentStandIn& operator=(const DocumentStandIn&) = delete;

private:
    std::vector<unsigned char> saved_;
};

// Gives each test an empty quotation, the open sample catalogue and the test binaries as program
// folder, and undoes them afterwards. Tests append rows to doc_, build the view's rows from it and
// read the stored text back with quotedText.
class EngviewBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webtest::restoreSearch();
        ASSERT_EQ(psel_catalog_open(), 0);
        psel_catalog_set_language(1512);
        ord_init(&doc_);
        // Must be read before useProgramFolder overwrites the setting, since TearDown restores it
        // from here.
        savedFolder_ = app_settings().programfolder;
        useProgramFolder(tavtest::binPath());
    }
    void TearDown() override
    {
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        ord_release(&doc_);
        psel_catalog_close();
    }
    // Appends one row under a fresh id from doc_. The code goes unchecked into the row's first
    // code slot, so it must fit there. A failing ASSERT leaves only this helper; the test that
    // called it goes on.
    void append(const char* code, int16_t kind, int16_t quantity)
    {
        ord_rowtype row;
        ord_row_init(&row);
        std::strcpy(row.code[0], code);
        row.kind = kind;
        row.quantity = quantity;
        row.id = ord_new_row_id(&doc_);
        ASSERT_EQ(ord_cur_append_row(&doc_, &row), 0);
        ord_row_release(&row);
    }
    static void useProgramFolder(const std::wstring& folder)
    {
        // Modules are freed before the folder changes, so that one loaded from the old folder is
        // not used on under the new setting.
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(folder).c_str());
    }
    // The design text stored in quotation row i. The result is empty both for a row without text
    // and for a row that cannot be read, and it is copied into the string before the row that
    // holds it is released.
    std::string quotedText(int32_t i)
    {
        ord_rowtype row;
        ord_row_init(&row);
        std::string text = ord_cur_get_row(&doc_, i, &row) == 0 && row.partext ? row.partext : "";
        ord_row_release(&row);
        return text;
    }
    ord_documenttype doc_;
    std::string savedFolder_;
};

// Of the five rows only the first and the last are beams of the quotation: the second has an
// unknown code, the third is a damper, and the fourth has a beam's code but is a free row. So
// rows[1] comes from quotation row 4, and view indexes are not quotation indexes.
TEST_F(EngviewBuildTest, RowsOfTheViewsKindOnly)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    append("NOSUCH-1", ORD_ROW_PRODUCT, 1);
    append("QUM-400-300", ORD_ROW_PRODUCT, 2);
    append("JEN/A-125-2400", ORD_ROW_FREE, 1);
    append("JEN/A-100-1200", ORD_ROW_PRODUCT, 1);

    std::vector<engview_rowtype> rows;
    EXPECT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0].code[0], "JEN/A-125-2400");
    EXPECT_EQ(rows[0].quantity, 4);
    EXPECT_STREQ(rows[1].code[0], "JEN/A-100-1200");
    EXPECT_STREQ(rows[0].block.productcode, "JEN/A-125-2400") << "the block holds the product";
    for (const engview_rowtype& r : rows) {
        EXPECT_EQ(static_cast<int>(r.subkind), 0);
        // No method data is opened with zud_init in this test, so the slot stays at -1, which
        // stands for no method.
        EXPECT_EQ(static_cast<int>(r.slot[ENGVIEW_SLOT_COOLING]), -1);
    }

    // The same vector is passed again, so this also shows that a build replaces the earlier rows:
    // two beams before, one damper after.
    EXPECT_EQ(engview_build_rows(rows, ENGVIEW_DAMPERS, &doc_), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].code[0], "QUM-400-300");
    EXPECT_EQ(static_cast<int>(rows[0].block.method), 171);
}

TEST_F(EngviewBuildTest, ARowsCustomSilencerIsFlagged)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 1);
    append("JEN/A-100-1200", ORD_ROW_PRODUCT, 1);
    // Everything but the silencer is zero, its value field too. A 1 in that field after the build
    // can therefore only have been set by the build.
    auto block = qa_designdata_test::zeroBlock();
    std::wcscpy(block->silencer.sid, L"S-1");
    block->silencer.sdw = 200;
    block->silencer.sdl = 900;
    // The writer gets the full buffer length. The text is later taken through c_str(), so it ends
    // at the first zero and the unused rest of the buffer does not count.
    std::string text(30000, '\0');
    ASSERT_EQ(qa_varbuf_write_designdata(block.get(), &text[0], 30000), 0);
    ord_rowtype row;
    ord_row_init(&row);
    // The row is read, changed and written back, so that its code, quantity and id stay as append
    // set them and only the design text is new.
    ASSERT_EQ(ord_cur_get_row(&doc_, 0, &row), 0);
    ord_row_set_partext(&row, text.c_str());
    ASSERT_EQ(ord_cur_set_row(&doc_, 0, &row), 0);
    ord_row_release(&row);

    std::vector<engview_rowtype> rows;
    ASSERT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 2);
    EXPECT_STREQ(rows[0].block.silencer.sid, L"S-1");
    EXPECT_EQ(static_cast<int>(rows[0].block.silencer.value), 1) << "the design text does not carry the flag";
    EXPECT_EQ(static_cast<int>(rows[1].block.silencer.value), 0) << "no silencer, no flag";
}

// A row's drawing data (which offer its row drawing as DXF) come into the
// block with its design, so a design stored from the view keeps them.
TEST_F(EngviewBuildTest, ARowsDrawingDataComeWithItsDesign)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 1);
    ord_rowtype row;
    ord_row_init(&row);
    ASSERT_EQ(ord_cur_get_row(&doc_, 0, &row), 0);
    // Fields are KEY=value pairs parted by bars. PPR and PDN arrive as drawing.ppr and
    // drawing.pdn; the drawing's name is not in this text, yet the block has it as the row's
    // product code.
    ord_row_set_partext(&row, "RCD=101|RLE=6.00|RWI=4.00|RHE=2.80|RTS=24.00|RTW=21.00|RRT=1|PPR=JEN|PDN=A1");
    ASSERT_EQ(ord_cur_set_row(&doc_, 0, &row), 0);
    ord_row_release(&row);

    std::vector<engview_rowtype> rows;
    ASSERT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 1);
    EXPECT_STREQ(rows[0].block.drawing.ppr, "JEN");
    EXPECT_STREQ(rows[0].block.drawing.pdn, "A1");
    EXPECT_STREQ(rows[0].block.drawing.name, "JEN/A-125-2400");
}

TEST_F(EngviewBuildTest, RowsTakeTheirProductsMethodsIntoTheSlots)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    // The sample folders must be set before qa_findfile looks for the two data files that zud_init
    // opens.
    pseltest::useSampleFolders();
    char ddq[300], zud[300];
    ASSERT_TRUE(qa_findfile(ddq, "TAVQCQ.DDQ", 0) && qa_findfile(zud, "TAV_UK.ZUD", 0));
    ASSERT_EQ(zud_init(ddq, zud), 0);
    std::vector<engview_rowtype> rows;
    const int built = engview_build_rows(rows, ENGVIEW_BEAMS, &doc_);
    // Released before the first assertion on the result, so a failing ASSERT cannot leave the
    // method data open for the next test.
    zud_release();
    ASSERT_EQ(built, 1);
    const engview_rowtype& r = rows[0];
    ASSERT_EQ(static_cast<int>(r.nmethods), 7) << "the seven methods of the product's method tab";
    struct Slot {
        int slot;
        int method;  // its number, -1 none
    } slots[] = {
        {ENGVIEW_SLOT_COOLING, 111}, {ENGVIEW_SLOT_HEATING, 211}, {ENGVIEW_SLOT_CHANGEOVER, 411},
        {ENGVIEW_SLOT_DIAGRAM, 320}, {ENGVIEW_SLOT_OPENING, 300}, {ENGVIEW_SLOT_LW, 30},
        {ENGVIEW_SLOT_ATTENUATION, 31}, {ENGVIEW_SLOT_EXHAUST_DIAGRAM, -1}, {ENGVIEW_SLOT_RADIATED_LW, -1},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.slot);
        // A slot holds an index into r.methods, not a method number. For the cooling slot,
        // methods[m].number must be 111; a negative index is compared as -1 and never used to read
        // the array.
        const int m = r.slot[s.slot];
        EXPECT_EQ(m < 0 ? -1 : static_cast<int>(r.methods[m].number), s.method);
    }
    EXPECT_GE(static_cast<int>(r.slot[ENGVIEW_SLOT_TAB]), 0) << "the method tab";
    EXPECT_EQ(static_cast<int>(r.block.method), 111) << "the cooling design method";
}

TEST_F(EngviewBuildTest, AnEmptyQuotationGivesNoRows)
{
    // Starts with two rows so that an empty result proves the build clears the vector even when it
    // finds nothing to add.
    std::vector<engview_rowtype> rows(2);
    EXPECT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 0);
    EXPECT_TRUE(rows.empty());
}

TEST_F(EngviewBuildTest, SwitchingTheKindMakesTheListsAgainWithTheirRows)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    append("QUM-400-300", ORD_ROW_PRODUCT, 2);
    // engview_create and engview_switch_kind take no document, so the fixture has to stand in for
    // the program's own while they gather their rows.
    DocumentStandIn standIn(doc_);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    qlw_registerclass(instance);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1000, 400, nullptr, nullptr, instance, nullptr);
    engview().set_kind(ENGVIEW_BEAMS);
    engview_create(parent);
    ASSERT_TRUE(engview_exists());
    EXPECT_EQ(engview().rows().size(), 1u);
    // The window handle is kept to tell lists left alone from lists made again: switching to the
    // kind already shown must leave the same handle.
    const HWND beams = engview().list(true);
    engview_switch_kind(parent, ENGVIEW_BEAMS);
    EXPECT_EQ(engview().list(true), beams) << "the same kind changes nothing";
    engview_switch_kind(parent, ENGVIEW_DAMPERS);
    EXPECT_EQ(engview().kind(), ENGVIEW_DAMPERS);
    ASSERT_TRUE(engview_exists());
    ASSERT_EQ(engview().rows().size(), 1u);
    EXPECT_STREQ(engview().rows()[0].code[0], "QUM-400-300");
    EXPECT_EQ(engview().list_call(true, nullptr, QLW_GETNCELL, 0, 0, nullptr), 26 * 2);
    // The view is one object for the whole program, so its lists, rows and kind are put back for
    // later tests. The lists are closed before their parent goes, because exists() looks only at
    // the stored handles.
    engview_close();
    engview().rows().clear();
    engview().set_kind(ENGVIEW_BEAMS);
    DestroyWindow(parent);
}

TEST_F(EngviewBuildTest, TheViewOfTheFixtureQuotationLooksAsLookedAt)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    append("NOSUCH-1", ORD_ROW_PRODUCT, 1);
    append("JEN/A-100-1200", ORD_ROW_PRODUCT, 2);
    CEngView& v = engview();
    v.set_kind(ENGVIEW_BEAMS);
    ASSERT_EQ(engview_build_rows(v.rows(), ENGVIEW_BEAMS, &doc_), 2);
    // The first beam designed as a case beam: its sub rows follow it.
    v.rows()[0].block.method = 118;
    v.rows()[0].block.room.status = 3;
    std::strcpy(v.rows()[0].block.room.rcd, "R101");
    v.rows()[0].block.room.rqr = 40.0f;
    v.rows()[0].block.beamrows[0].bq1 = 30.0f;
    // Comes after the method and the room and beam values are set, as the sub rows are made from
    // the block of row 0.
    engview_add_sub_rows(v.rows(), 0);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    qlw_registerclass(instance);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 260, nullptr, nullptr,
                                  instance, nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(v.create_lists(parent, {0, 0, 1000, 260}));
    UpdateWindow(parent);
    // Paints the parent and all its children at once. The test runs no message loop, so the lists
    // could otherwise be captured before they are drawn.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const tavtest::Image image = tavtest::captureClient(parent);
    v.close();
    v.rows().clear();
    DestroyWindow(parent);
    // The comparison answers with a text that is empty when the picture passes, so a failure
    // prints its reason. The view is already closed by then.
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/engview/tests/data/engview_beams.png", 48, 0.02), "");
}

TEST_F(EngviewBuildTest, CheckRunsTheDesignModulesEngineAndStoresTheBlocks)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    append("JEN/A-100-1200", ORD_ROW_PRODUCT, 1);
    std::vector<engview_rowtype> rows;
    ASSERT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 2);
    // Shows that the row starts without a design text, so the text found after the check must have
    // been stored by it.
    ASSERT_EQ(quotedText(0), "");
    // The first beam designed in the default room; the second has no room.
    ASSERT_EQ(qa_get_default_room(&rows[0].block.room), 0);
    rows[0].block.room.status = 1;
    rows[0].block.layout.status = 1;
    rows[0].block.method = 131;
    // Answers are ready for message boxes, yet none may be used: seen() has to stay empty.
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    const int rc = engview_check_rows(nullptr, rows, ENGVIEW_BEAMS, &doc_);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(harness.seen().empty()) << "the messages of a CHECK are dropped";
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(quotedText(0), "") << "the quotation row holds the checked design";
    EXPECT_EQ(quotedText(1), "") << "a beam without a room has nothing to store";
    EXPECT_STREQ(rows[1].block.productcode, "JEN/A-100-1200") << "each block back in its own row";
    // A second build into a new vector reads the design from the quotation, not from the blocks
    // the check left in rows.
    std::vector<engview_rowtype> again;
    ASSERT_EQ(engview_build_rows(again, ENGVIEW_BEAMS, &doc_), 2);
    EXPECT_GT(static_cast<int>(again[0].block.room.status), 0) << "the stored design reads back";
    EXPECT_FLOAT_EQ(again[0].block.room.rqr, rows[0].block.room.rqr);
}

TEST_F(EngviewBuildTest, ADesignModuleWithoutTheEngineLeavesTheRowsAsTheyWere)
{
    append("JEN/A-125-2400", ORD_ROW_PRODUCT, 4);
    std::vector<engview_rowtype> rows;
    ASSERT_EQ(engview_build_rows(rows, ENGVIEW_BEAMS, &doc_), 1);
    const std::vector<engview_rowtype> before = rows;
    tavtest::TempDir dir;
    // The stub module is copied under the design module's file name into an otherwise empty
    // folder, which then becomes the program folder, so the check loads the stub instead.
    ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_method.dll").c_str(), dir.file(L"TavDsg.DLL").c_str(),
                          FALSE));
    useProgramFolder(dir.path());
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(engview_check_rows(nullptr, rows, ENGVIEW_BEAMS, &doc_), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"Not compatible dsg module");
    }
    ASSERT_EQ(rows.size(), 1u);
    // The whole block is compared byte by byte with the copy taken before, so a partial change by
    // the failed check would show too.
    EXPECT_EQ(std::memcmp(&rows[0].block, &before[0].block, sizeof rows[0].block), 0);
    EXPECT_EQ(quotedText(0), "");
    // The stub must be unloaded here, before dir goes out of scope: Windows does not delete a DLL
    // file that is still loaded, and TearDown would run too late.
    mlib_free_all();
}

TEST_F(EngviewBuildTest, ABlockForARowNoLongerInTheQuotationIsRefused)
{
    append("QUM-400-300", ORD_ROW_PRODUCT, 2);
    std::vector<engview_rowtype> rows;
    ASSERT_EQ(engview_build_rows(rows, ENGVIEW_DAMPERS, &doc_), 1);
    // The quotation holds a single row, so the shifted identity matches none and the store has no
    // row to write to.
    rows[0].identity += 100;
    ombr_methoddatatype block = rows[0].block;
    // Only the copy handed over is changed. The method still being 171 afterwards shows that a
    // refused block does not reach the view's row either.
    block.method = 5;
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(engview_store_block(rows, 0, ENGVIEW_DAMPERS, &doc_, block, nullptr), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Illegal Tav row id!");
    EXPECT_EQ(static_cast<int>(rows[0].block.method), 171) << "the dampers view keeps its method";
}

} // namespace
