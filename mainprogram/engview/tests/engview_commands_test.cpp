// The engineer view's calculating commands against the recording stand-in
// of the design module's engine on a fixture quotation of two case beams.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engview_check.h"
#include "engview_commands.h"
#include "engview_quote_fixture.h"
#include "engview_rows.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"

namespace {

// Two beams with design cases give six view rows: records 0 and 3 are the main rows, 1 and 4 their
// Boost rows, 2 and 5 their Min rows. The selections in the tests below are written as these
// record numbers.
class EngviewCommandsTest : public EngviewQuoteFixture {
protected:
    void SetUp() override
    {
        EngviewQuoteFixture::SetUp();
        append("JEN/A-125-2400");
        append("JEN/A-125-2400");
        buildCaseBeams();
        ASSERT_EQ(rows_.size(), 6u);  // main, Boost, Min; main, Boost, Min
    }
    int columnWithKey(int subkind, const char* key) const
    {
        // Gives the first column with this key for the given sub-row kind, as an index into the
        // whole column set, left and right together, or -1.
        for (int c = 0; c < columns_.columns; ++c)
            if (std::strcmp(columns_.column[c].key[subkind], key) == 0)
                return c;
        return -1;
    }
};

TEST_F(EngviewCommandsTest, EditColumnSendsTheKeyOfTheSelectionAndStoresWhatComesBack)
{
    const int rqr = columnWithKey(0, "RQR");
    const int adj = columnWithKey(1, "BOOST");
    const int pieces = 2;  // "Pc": no key for any row
    ASSERT_GE(rqr, 0);
    ASSERT_GE(adj, 0);
    ASSERT_STREQ(columns_.column[pieces].key[0], "");
    // This column has a key for main rows but none for Boost rows, which the table below needs for
    // a selection that ends without a call or a message.
    const int rwi = columnWithKey(0, "RWI");
    ASSERT_STREQ(columns_.column[rwi].key[1], "");
    const std::string both = "JEN/A-125-2400,JEN/A-125-2400";
    // A logged call holds the key, the long column text, the kind and the product codes. Sub rows
    // are sent as their main rows, so selecting the Boost rows logs the same two codes.
    const std::string rqrCall = "engview_calc|RQR|Required Supply air Volume|kind=0|" + both;
    const std::wstring mixed = L"Different type of product sub rows cannot be edited in same time!";
    const std::wstring notEditable = L"Selected column isn't editable!";
    struct Case {
        const char* name;
        std::vector<size_t> records;
        int column;
        const char* result;
        std::string call;  // the log line, empty: no call
        std::wstring box;  // the message shown, empty: none
        // Whether the block of main row 0 and of main row 3 should have taken the engine's value.
        bool stored0, stored3;
    } cases[] = {
        {"main rows", {0, 3}, rqr, "0", rqrCall, L"", true, true},
        {"Boost rows", {1, 4}, adj, "0", "engview_calc|BOOST|Nozzle/Damper adjustment|kind=0|" + both, L"", true, true},
        {"Min row", {2}, rqr, "0", "engview_calc|RQ3|Required Supply air Volume|kind=0|JEN/A-125-2400", L"", true,
         false},
        {"Boost rows, no Boost key", {1, 4}, rwi, "0", "", L"", false, false},
        {"main and sub rows", {0, 1}, adj, "0", "", mixed, false, false},
        {"both sub kinds", {1, 2}, adj, "0", "", mixed, false, false},
        {"no key", {0, 3}, pieces, "0", "", notEditable, false, false},
        {"partly done", {0, 3}, rqr, "-2", rqrCall, L"", true, true},
        {"not editable", {0, 3}, rqr, "-1", rqrCall, notEditable, false, false},
        {"cancelled", {0, 3}, rqr, "1", rqrCall, L"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are made anew and their values read again for each case, so that "not stored"
        // is measured against the state just before the command.
        rows_.clear();
        buildCaseBeams();
        const float before0 = rows_[0].block.room.rqr;
        const float before3 = rows_[3].block.room.rqr;
        clearCalls();
        SetEnvironmentVariableA("TAV_STUB_RESULT", c.result);
        SetEnvironmentVariableA("TAV_STUB_CALC_MARK", "70");
        // The harness must exist before the command runs, because it answers the message box with
        // OK and records its text.
        tavtest::ModalUiHarness harness({IDOK});
        engview_edit_column(target(), selection(c.records), c.column);
        EXPECT_EQ(calls(), c.call.empty() ? "" : c.call + "\n");
        if (c.box.empty()) {
            EXPECT_TRUE(harness.seen().empty());
        } else {
            ASSERT_EQ(harness.seen().size(), 1u);
            EXPECT_EQ(harness.seen()[0].text, c.box);
        }
        ASSERT_EQ(rows_.size(), 6u) << "the sub rows are made again";
        EXPECT_EQ(static_cast<float>(rows_[0].block.room.rqr), c.stored0 ? 70.0f : before0);
        // With both rows sent, row 3 is the second and gets 71; sent alone it would be the first
        // and get 70.
        EXPECT_EQ(static_cast<float>(rows_[3].block.room.rqr), c.stored3 ? (c.stored0 ? 71.0f : 70.0f) : before3);
        EXPECT_EQ(static_cast<float>(rows_[1].block.room.rqr), static_cast<float>(rows_[0].block.room.rqr)) << "a sub row shows its main row's block";
    }
}

TEST_F(EngviewCommandsTest, OptimiseRefusesRowsWithErrorMarksAndShowsTheEnginesMessages)
{
    SetEnvironmentVariableA("TAV_STUB_CALC_MARK", "40");
    SetEnvironmentVariableA("TAV_STUB_CALC_MESSAGE", "R101: cooling capacity too low");
    // One marked row is enough to refuse the whole selection, although row 0 has no error.
    std::wcscpy(rows_[3].block.result, L"BQ1=too high");
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(engview_optimise(target(), selection({0, 3}), "OPTC"), 1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"Plese set first erronous value columns before optimize!");
        EXPECT_EQ(calls(), "") << "nothing is called";
    }
    // Only the error mark is removed, so the next run shows that the mark alone caused the
    // refusal.
    rows_[3].block.result[0] = L'\0';
    {
        tavtest::ModalUiHarness harness({IDOK});
        std::wstring logged;
        harness.setOnShow([&](HWND dlg) {
            // The warning log's copy button puts its lines on the clipboard.
            SendMessageW(dlg, WM_COMMAND, 201, 0);
            // The log text is read while the dialog is still open, right after its copy button has
            // filled the clipboard. The text is copied into a string before the memory is unlocked
            // and the clipboard closed.
            if (OpenClipboard(nullptr)) {
                if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                    logged = static_cast<const wchar_t*>(GlobalLock(data));
                    GlobalUnlock(data);
                }
                CloseClipboard();
            }
        });
        EXPECT_EQ(engview_optimise(target(), selection({0, 1, 3}), "OPTH"), 0);
        EXPECT_EQ(calls(), "engview_calc|OPTH||kind=0|JEN/A-125-2400,JEN/A-125-2400\n") << "sub rows are left out";
        ASSERT_EQ(harness.seen().size(), 1u) << "the warning log";
        EXPECT_EQ(harness.seen()[0].buttonIds, (std::vector<int>{201, 2}));
        EXPECT_EQ(logged, L"R101: cooling capacity too low");
        // The mark was 40 and the sub row was not sent, so row 3 is the second row and gets 41.
        EXPECT_EQ(static_cast<float>(rows_[3].block.room.rqr), 41.0f);
    }
    // Optimise stores only on 0; lock and unlock also on -2.
    SetEnvironmentVariableA("TAV_STUB_CALC_MESSAGE", nullptr);
    // The environment settings stay until they are changed, so the message was removed first and
    // this result holds for both the optimise and the lock call below.
    SetEnvironmentVariableA("TAV_STUB_RESULT", "-2");
    SetEnvironmentVariableA("TAV_STUB_CALC_MARK", "50");
    EXPECT_EQ(engview_optimise(target(), selection({0}), "OPTC"), -2);
    // Still the 40 of the run before: the 50 that came back with -2 was not stored.
    EXPECT_EQ(static_cast<float>(rows_[0].block.room.rqr), 40.0f);
    EXPECT_EQ(engview_lock(target(), selection({0}), "BSWLC"), -2);
    EXPECT_EQ(static_cast<float>(rows_[0].block.room.rqr), 50.0f);
    // The log was not cleared, so it also holds the optimise calls and is searched instead of
    // compared as a whole.
    EXPECT_NE(calls().find("engview_calc|BSWLC||kind=0|JEN/A-125-2400\n"), std::string::npos);
}

TEST_F(EngviewCommandsTest, CheckStoresWhateverComesBackAndDropsTheMessages)
{
    SetEnvironmentVariableA("TAV_STUB_RESULT", "1");
    SetEnvironmentVariableA("TAV_STUB_CALC_MARK", "20");
    SetEnvironmentVariableA("TAV_STUB_CALC_MESSAGE", "dropped");
    tavtest::ModalUiHarness harness({IDOK});
    // The answer 1 would stop other commands from storing, but this check keeps the returned
    // blocks all the same.
    EXPECT_EQ(engview_check_rows(nullptr, rows_, ENGVIEW_BEAMS, &doc_), 1);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_EQ(calls(), "engview_calc|CHECK||kind=0|JEN/A-125-2400,JEN/A-125-2400\n");
    EXPECT_EQ(static_cast<float>(rows_[0].block.room.rqr), 20.0f);
    EXPECT_EQ(static_cast<float>(rows_[3].block.room.rqr), 21.0f);
    // One row after its design dialog keeps its block unless the answer is 0.
    EXPECT_EQ(engview_check_row(nullptr, rows_, 3, ENGVIEW_BEAMS, &doc_), 1);
    // A single row would have received 20, so the 21 left from the full check shows that nothing
    // was stored. With the answer 0 the same call then brings the 20.
    EXPECT_EQ(static_cast<float>(rows_[3].block.room.rqr), 21.0f);
    SetEnvironmentVariableA("TAV_STUB_RESULT", "0");
    EXPECT_EQ(engview_check_row(nullptr, rows_, 3, ENGVIEW_BEAMS, &doc_), 0);
    EXPECT_EQ(static_cast<float>(rows_[3].block.room.rqr), 20.0f);
}

TEST_F(EngviewCommandsTest, AChangedProductWritesItsZtCharacterIntoTheFirstZtCodePart)
{
    ord_rowtype row;
    ord_row_init(&row);
    ASSERT_EQ(ord_get_row(&doc_, rows_[0].identity, &row), 0);
    std::strcpy(row.code[1], "L=2400");
    // Two parts hold a ZT value, and here it is followed by another setting. Only its character
    // may change, and the rest of the part must stay.
    std::strcpy(row.code[2], "ZT=1;XY=2");
    std::strcpy(row.code[3], "ZT=1");
    ASSERT_EQ(ord_update_row(&doc_, &row), 0);
    // The view row keeps its own copy of the code parts, given a different text here, so the test
    // can see that it is updated as well as the row in the quotation.
    std::strcpy(rows_[0].code[3], "A ZT=1");
    ombr_methoddatatype block = rows_[0].block;
    std::strcpy(block.productcode, "JEN/B-125-2400");
    block.nparams = 1;
    std::strcpy(block.params[0].key, "ZT");
    // Only the first character of the value is used: 7X writes ZT=7.
    std::strcpy(block.params[0].value, "7X");
    ASSERT_EQ(engview_store_block(rows_, 0, ENGVIEW_BEAMS, &doc_, block, nullptr, true), 0);
    // The row is read from the quotation again, since the local copy still holds the old parts.
    ASSERT_EQ(ord_get_row(&doc_, rows_[0].identity, &row), 0);
    EXPECT_STREQ(row.code[0], "JEN/B-125-2400");
    EXPECT_STREQ(row.code[2], "ZT=7;XY=2");
    EXPECT_STREQ(row.code[3], "ZT=1") << "only the first part holding it";
    EXPECT_STREQ(rows_[0].code[0], "JEN/B-125-2400");
    EXPECT_STREQ(rows_[0].code[3], "A ZT=7");
    ord_row_release(&row);

    // Here the function is called directly. The first two parts have no ZT and are passed over.
    char parts[4][31] = {"X", "", "ZT=", ""};
    engview_write_zt(parts, 'Q');
    EXPECT_STREQ(parts[2], "ZT=Q") << "an empty value gets the character";
}

// The cooling design dialog of a row: OK (0) stores the block and marks the
// quotation modified; Cancel (999) leaves the row and the modified state as
// they were.
TEST_F(EngviewCommandsTest, ACancelledDesignDialogLeavesTheRowAndTheQuotationUnmodified)
{
    // The modified state belongs to the quotation currently shown, not to the fixture's own
    // document, so its state is saved here and put back at the end.
    ord_documenttype* shown = ord_document();
    const int16_t savedState = shown->state;
    struct Case {
        const char* result;
        bool modified;
    } cases[] = {{"999", false}, {"0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The rows are rebuilt for each result, and the method set up below has to be entered
        // again afterwards.
        rows_.clear();
        buildCaseBeams();
        // The beam's cooling design method, run by the design module.
        engview_rowtype& row = rows_[0];
        row.methods[0] = mlib_methodtype();
        row.methods[0].number = 118;
        std::strcpy(row.methods[0].library, "TavDsg");
        row.nmethods = 1;
        // The slot holds an index into the method list, so 0 points to the method just entered.
        row.slot[ENGVIEW_SLOT_COOLING] = 0;
        ombr_methoddatatype before;
        // The bytes are copied with memcpy because memcmp compares them later: a plain assignment
        // need not copy the padding between members.
        std::memcpy(&before, &rows_[0].block, sizeof before);
        shown->state = ORD_STATE_SAVED;
        clearCalls();
        SetEnvironmentVariableA("TAV_STUB_RESULT", c.result);
        EXPECT_EQ(engview_edit_design(target(), selection({0}, 0), ENGVIEW_SLOT_COOLING), std::atoi(c.result));
        // Without this the cancelled case would also pass if the dialog had never been called,
        // since nothing changes then either.
        EXPECT_NE(calls().find("ombr_entry|"), std::string::npos) << calls();
        EXPECT_EQ(shown->state, c.modified ? ORD_STATE_MODIFIED : ORD_STATE_SAVED);
        if (!c.modified)
            EXPECT_EQ(std::memcmp(&rows_[0].block, &before, sizeof before), 0) << "the row's block is as before";
    }
    shown->state = savedState;
}

TEST_F(EngviewCommandsTest, WithoutTheDesignModuleTheCalculatingCommandsOnlySaySo)
{
    // The program folder is pointed at a subfolder named none, where the design module is not to
    // be found.
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE,
                  pseltest::narrow(dir_.path() + L"\\none").c_str());
    // Libraries loaded earlier are released, so that the module has to be looked up again in the
    // new folder.
    mlib_free_all();
    // Two answers are queued, one for the message of each of the two commands.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(engview_edit_column(target(), selection({0}), 5), 1);
    EXPECT_EQ(engview_lock(target(), selection({0}), "BSWU"), 1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(harness.seen()[0].text.find(L"Cannot load methodlibrary"), std::wstring::npos);
    EXPECT_EQ(calls(), "");
    // The row commands need no design module.
    ASSERT_EQ(engview_copy(target(), selection({0})), 0);
    // Record 6 is the place after the last of the six rows, so the copy goes to the end. The
    // quotation then has three rows, and the view shows nine, three for each beam.
    ASSERT_EQ(engview_paste(target(), selection({6}, 6), 1), 0);
    EXPECT_EQ(doc_.cur.rows.count, 3);
    EXPECT_EQ(rows_.size(), 9u);
    EXPECT_EQ(harness.seen().size(), 2u) << "no further message";
}

} // namespace
