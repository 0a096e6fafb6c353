// The document's file commands and their save question on real ".TAV"
// files in a scratch folder; the questions and the file dialogs are
// answered by the modal harness, which types file names.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app_settings.h"
#include "modal_ui_harness.h"
#include "ord_commands.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_row.h"
#include "ord_test_files.h"
#include "psel_panel.h"
#include "tav_test_support.h"

namespace {

// The file-name field of the platform's file dialogs.
constexpr int kFileNameField = 0x47c;

using ordtest::narrowOf;
using ordtest::sampleQuotation;
using ordtest::wideOf;

// True for a folder too, since any attributes count as found.
bool fileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The program's document emptied for each test, the dictionary in the
// build's bin folder and the quotation folder a scratch folder.
class OrdCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the first change, so that TearDown can put back the settings the whole
        // process shares.
        saved_ = app_settings();
        app_settingstype& s = app_settings();
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, narrowOf(tavtest::binPath()).c_str());
        folder_ = narrowOf(dir_.path());
        app_copy_text(s.projectfolder, APP_PATH_SIZE, folder_.c_str());
        // The document is one object for the whole process: it is initialised once, and ord_new
        // then empties it for each later test. Initialising it again would drop what it holds
        // without releasing it.
        static bool initialised = false;
        if (!initialised) {
            ord_init(ord_document());
            initialised = true;
        }
        ord_new(ord_document());
    }
    void TearDown() override
    {
        // Empties the document so that no row, file name or state reaches the next test.
        ord_new(ord_document());
        app_settings() = saved_;
    }
    std::string path(const char* name) const { return folder_ + "\\" + name; }
    // A document of one position with one row, saved as A.TAV.
    void buildSavedDocument()
    {
        ord_documenttype* doc = ord_document();
        std::snprintf(doc->cur.name, sizeof doc->cur.name, "%s", "Hall");
        // Stores the name just written to cur in the position array.
        ord_pos_put(doc, doc->curpos, &doc->cur);
        ord_rowtype row;
        ord_row_init(&row);
        std::strcpy(row.code[0], "PRODUCT");
        row.quantity = 2;
        row.id = ord_new_row_id(doc);
        ord_cur_append_row(doc, &row);
        // The document has its own row by now; the local one is given back here.
        ord_row_release(&row);
        // Without answers, as saving to a new file in the scratch folder is expected to ask
        // nothing.
        tavtest::ModalUiHarness harness;
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(ord_save(nullptr, doc, path("A.TAV").c_str()), 0);
    }

    app_settingstype saved_;
    tavtest::TempDir dir_;
    std::string folder_;
};

TEST_F(OrdCommandsTest, SavePromptMatrix)
{
    // The answers are given in order, one for each box, and boxes is the number that must appear.
    // A result of 1 lets the caller go on, 0 stops it.
    struct Case {
        const char* name;
        int16_t state;
        int exiting;
        int16_t sharedlock;
        bool hasFile;
        std::vector<int> answers;
        int result;
        size_t boxes;
        int16_t stateAfter;
    };
    // Two rules combine here. The lock question comes first and only on exit; the save question
    // follows only for a modified document. For "shared lock, exit anyway, No" the first box gets
    // Yes and the second No, which makes two boxes, result 1 and state saved. With a lock but no
    // exit, the single No already answers the save question.
    const Case cases[] = {
        {"new", ORD_STATE_NEW, 0, 0, false, {}, 1, 0, ORD_STATE_NEW},
        {"saved, exiting", ORD_STATE_SAVED, 1, 0, false, {}, 1, 0, ORD_STATE_SAVED},
        {"modified, No", ORD_STATE_MODIFIED, 0, 0, false, {IDNO}, 1, 1, ORD_STATE_SAVED},
        {"modified, Cancel", ORD_STATE_MODIFIED, 1, 0, false, {IDCANCEL}, 0, 1, ORD_STATE_MODIFIED},
        {"modified, Yes saves", ORD_STATE_MODIFIED, 0, 0, true, {IDYES}, 1, 1, ORD_STATE_SAVED},
        {"modified, Yes, name cancelled", ORD_STATE_MODIFIED, 1, 0, false, {IDYES, IDCANCEL}, 0, 2,
         ORD_STATE_MODIFIED},
        {"shared lock, exit refused", ORD_STATE_NEW, 1, 1, false, {IDNO}, 0, 1, ORD_STATE_NEW},
        {"shared lock, exit anyway", ORD_STATE_NEW, 1, 1, false, {IDYES}, 1, 1, ORD_STATE_NEW},
        {"shared lock, exit anyway, No", ORD_STATE_MODIFIED, 1, 1, false, {IDYES, IDNO}, 1, 2, ORD_STATE_SAVED},
        {"shared lock without exiting", ORD_STATE_MODIFIED, 0, 1, false, {IDNO}, 1, 1, ORD_STATE_SAVED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ord_documenttype* doc = ord_document();
        ord_new(doc);
        const std::string file = path("PROMPT.TAV");
        // An earlier case may have left this file; without it each case starts from the same
        // folder.
        DeleteFileA(file.c_str());
        if (c.hasFile) {
            // The content "old" is a marker: if it is still there after Yes, nothing was written.
            ASSERT_TRUE(tavtest::writeFileBytes(wideOf(file), "old"));
            app_copy_text(doc->filename, sizeof doc->filename, file.c_str());
        }
        // Set after ord_new, which would reset the state.
        doc->state = c.state;
        doc->sharedlock = c.sharedlock;
        tavtest::ModalUiHarness harness(c.answers);
        EXPECT_EQ(ord_ask_save_changes(nullptr, c.exiting), c.result);
        EXPECT_EQ(harness.seen().size(), c.boxes);
        EXPECT_EQ(doc->state, c.stateAfter);
        // With a lock on exit the first box must be the lock question, even where the save
        // question follows it.
        if (c.sharedlock && c.exiting) {
            ASSERT_FALSE(harness.seen().empty());
            EXPECT_EQ(harness.seen()[0].text, L"Shared document is still locked\r\nExit anyway?");
        } else if (c.boxes > 0) {
            EXPECT_EQ(harness.seen()[0].text, L"Current project is modified\r\nSave it?");
        }
        if (c.hasFile)
            EXPECT_NE(tavtest::readFileBytes(wideOf(file)), "old") << "Yes wrote the document";
        // Cleared by hand so that a lock cannot reach the next case or the teardown.
        doc->sharedlock = 0;
    }
}

TEST_F(OrdCommandsTest, SaveAsProposesTheReferenceInTheQuotationFolder)
{
    struct Case {
        const char* ref1563;
        const char* ref1564;
        const char* proposed;
    };
    // With both references set, 1564 wins and gives Q123.tav; with 1564 empty, 1563 gives R9.tav;
    // with both empty no name is proposed.
    const Case cases[] = {{"R9", "Q123", "Q123.tav"}, {"R9", "", "R9.tav"}, {"", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        ord_documenttype* doc = ord_document();
        ord_new(doc);
        std::strcpy(doc->header.extref1563, c.ref1563);
        std::strcpy(doc->header.extref1564, c.ref1564);
        std::wstring shown;
        tavtest::ModalUiHarness harness({IDOK});
        // Runs while the dialog is open and before OK is given: it first reads the proposed name,
        // then replaces it with a full path, so that each case saves to the same known file.
        harness.setOnShow([&](HWND dialog) {
            wchar_t text[400] = L"";
            GetDlgItemTextW(dialog, kFileNameField, text, 400);
            shown = text;
            SetDlgItemTextA(dialog, kFileNameField, (folder_ + "\\SAVED.tav").c_str());
        });
        // The 1 asks for a name in any case; with 0 a document that has its file is saved without
        // a dialog.
        ASSERT_EQ(ord_cmd_save(nullptr, 1), 0);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].caption.find(L"Quotation File Name"), std::wstring::npos);
        // The dialog may show the name alone once it has entered the folder.
        const std::wstring expected = c.proposed[0] ? wideOf(c.proposed) : L"";
        EXPECT_TRUE(shown == expected || shown == wideOf(folder_ + "\\") + expected) << narrowOf(shown);
        // The references served for the proposal only and are gone once the document is saved
        // under a new name.
        EXPECT_STREQ(doc->header.extref1563, "");
        EXPECT_STREQ(doc->header.extref1564, "");
        EXPECT_STREQ(doc->filename, path("SAVED.tav").c_str());
        EXPECT_EQ(doc->state, ORD_STATE_SAVED);
        EXPECT_TRUE(fileExists(path("SAVED.tav")));
        // Otherwise the next case would find this file, and its existence would no longer prove a
        // new save.
        DeleteFileA(path("SAVED.tav").c_str());
    }
}

TEST_F(OrdCommandsTest, SaveAsksANameOnlyWhenTheFileIsGone)
{
    buildSavedDocument();
    ord_documenttype* doc = ord_document();
    doc->state = ORD_STATE_MODIFIED;
    {
        // No answers are supplied because no dialog may appear.
        tavtest::ModalUiHarness harness;
        EXPECT_EQ(ord_cmd_save(nullptr, 0), 0);
        EXPECT_TRUE(harness.seen().empty()) << "the document's own file is written";
        EXPECT_EQ(doc->state, ORD_STATE_SAVED);
    }
    // The document still holds the name A.TAV, but the file behind it is gone, so the same command
    // now has to ask.
    ASSERT_TRUE(DeleteFileA(path("A.TAV").c_str()));
    doc->state = ORD_STATE_MODIFIED;
    {
        tavtest::ModalUiHarness harness({IDCANCEL});
        EXPECT_EQ(ord_cmd_save(nullptr, 0), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_NE(harness.seen()[0].caption.find(L"Quotation File Name"), std::wstring::npos);
        EXPECT_FALSE(fileExists(path("A.TAV")));
        // A cancelled save must keep the modified state, or the changes could later be dropped
        // without a question.
        EXPECT_EQ(doc->state, ORD_STATE_MODIFIED);
    }
}

TEST_F(OrdCommandsTest, OpenReadsTheSampleQuotationByPathOrDialog)
{
    for (bool byDialog : {false, true}) {
        SCOPED_TRACE(byDialog ? "dialog" : "path");
        ord_new(ord_document());
        // The path case shows no dialog, so there the answer and the typed name stay unused; the
        // count of seen dialogs below checks this.
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([](HWND dialog) { SetDlgItemTextA(dialog, kFileNameField, sampleQuotation().c_str()); });
        ASSERT_EQ(ord_cmd_open(nullptr, byDialog ? nullptr : sampleQuotation().c_str()), 0);
        EXPECT_EQ(harness.seen().size(), byDialog ? 1u : 0u);
        if (byDialog)
            EXPECT_NE(harness.seen()[0].caption.find(L" - Select Quotation File"), std::wstring::npos);
        const ord_documenttype* doc = ord_document();
        EXPECT_STREQ(doc->header.identity, "SAMPLE-0001");
        EXPECT_STREQ(doc->filename, sampleQuotation().c_str());
        EXPECT_EQ(doc->state, ORD_STATE_SAVED);
        EXPECT_EQ(doc->curpos, 0);
        EXPECT_GE(doc->positions.count, 2);
    }
    // A modified document asks first; Cancel stops before any dialog.
    ord_document()->state = ORD_STATE_MODIFIED;
    tavtest::ModalUiHarness harness({IDCANCEL});
    EXPECT_EQ(ord_cmd_open(nullptr, nullptr), -1);
    // The one box is the save question; a file dialog after it would make two.
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(ord_document()->state, ORD_STATE_MODIFIED);
}

// The file dialogs start in the folder of the quotation opened or saved
// last, also when it was opened by its name (from the command line): a
// name typed alone is found there.
TEST_F(OrdCommandsTest, TheFileDialogsStartInTheFolderOfTheLastQuotation)
{
    app_settingstype& s = app_settings();
    // Starts from a folder that is neither the sample's nor the scratch folder, so that each later
    // match proves a change.
    app_copy_text(s.projectfolder, APP_PATH_SIZE, s.programfolder);
    const std::string sample = sampleQuotation();
    const std::string sampleFolder = sample.substr(0, sample.find_last_of("\\/"));
    {
        // Named relative to the current folder, as on the command line.
        char current[MAX_PATH] = "";
        ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, current), 0u);
        ASSERT_TRUE(SetCurrentDirectoryA(s.programfolder));
        tavtest::ModalUiHarness harness;
        const int opened = ord_cmd_open(nullptr, "data\\SAMPLE.TAV");
        // Put back before the result is asserted: a failed ASSERT leaves the test at once, and the
        // process would stay in the wrong folder for later tests.
        SetCurrentDirectoryA(current);
        ASSERT_EQ(opened, 0);
    }
    EXPECT_STREQ(ord_document()->filename, sample.c_str()) << "kept by its full name";
    EXPECT_STREQ(s.projectfolder, sampleFolder.c_str()) << "opened by its name";
    {
        tavtest::ModalUiHarness harness({IDOK});
        // Saves to the scratch folder by full path, which moves the remembered folder away from
        // the sample's.
        harness.setOnShow([&](HWND dialog) { SetDlgItemTextA(dialog, kFileNameField, path("COPY.TAV").c_str()); });
        ASSERT_EQ(ord_cmd_save(nullptr, 1), 0);
    }
    EXPECT_STREQ(s.projectfolder, folder_.c_str()) << "saved as";
    ord_new(ord_document());
    tavtest::ModalUiHarness harness({IDOK});
    // Only the bare name is typed. It can be found only if the dialog starts in the scratch folder
    // remembered from the save, as the current folder was restored above.
    harness.setOnShow([](HWND dialog) { SetDlgItemTextA(dialog, kFileNameField, "COPY.TAV"); });
    ASSERT_EQ(ord_cmd_open(nullptr, nullptr), 0);
    EXPECT_STREQ(ord_document()->filename, path("COPY.TAV").c_str());
}

// Bad files: the read's -1 comes back, a message names the trouble, and
// neither the open document nor the bad file changes, also when the
// document is saved afterwards.
TEST_F(OrdCommandsTest, DamagedOrMissingFilesLoseNothing)
{
    buildSavedDocument();
    std::string random(4096, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the shift takes higher bits because the low bits of such
    // a generator repeat after short periods.
    unsigned seed = 88;
    for (char& c : random)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    const std::string damaged = path("DAMAGED.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(wideOf(damaged), random));
    // A real quotation file whose middle pages are overwritten: it opens,
    // but reading it would give a part of it.
    std::string middle = tavtest::readFileBytes(wideOf(sampleQuotation()));
    ASSERT_GT(middle.size(), 3000u);
    // Overwrites the middle third and keeps both ends: of 9000 bytes, those from 3000 to 5999
    // change. The start stays readable, so the fault shows only while the content is being read.
    for (size_t i = middle.size() / 3; i < middle.size() * 2 / 3; ++i)
        middle[i] = static_cast<char>(0x3C ^ (i * 11));
    const std::string pages = path("PAGES.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(wideOf(pages), middle));
    ord_documenttype* doc = ord_document();
    // Copied, since the header's own array would change along with a document replaced by mistake.
    const std::string identity = doc->header.identity;
    for (const std::string& file : {damaged, pages, path("MISSING.TAV")}) {
        SCOPED_TRACE(file);
        {
            tavtest::ModalUiHarness harness;
            EXPECT_EQ(ord_cmd_open(nullptr, file.c_str()), -1);
            ASSERT_FALSE(harness.seen().empty());
            // The text is checked for this file only; for the other two it is enough that some
            // message appeared.
            if (file == pages)
                EXPECT_NE(harness.seen()[0].text.find(L"Erroneous datafile"), std::wstring::npos);
        }
        // From here on the document must still be the one built above: its name, identity, single
        // row and state.
        EXPECT_STREQ(doc->filename, path("A.TAV").c_str());
        EXPECT_EQ(doc->header.identity, identity);
        ASSERT_EQ(doc->cur.rows.count, 1);
        EXPECT_STREQ(ord_pos_rows(&doc->cur)[0].code[0], "PRODUCT");
        EXPECT_EQ(doc->state, ORD_STATE_SAVED);
        // Merge: the read's message only, no counts, nothing added. (The
        // open dialog itself refuses a missing file.)
        if (file != path("MISSING.TAV")) {
            tavtest::ModalUiHarness harness({IDOK});
            harness.setOnShow([&](HWND dialog) { SetDlgItemTextA(dialog, kFileNameField, file.c_str()); });
            EXPECT_EQ(ord_merge_file(nullptr), -1);
            // Looks through each box, because a success message might come after the one about the
            // read.
            for (const tavtest::ModalSeen& seen : harness.seen())
                EXPECT_EQ(seen.text.find(L"attached"), std::wstring::npos);
        }
        EXPECT_EQ(doc->positions.count, 1);
        EXPECT_EQ(doc->state, ORD_STATE_SAVED) << "not marked modified";
    }
    // Marked by hand so that there is something to save; the save must go to A.TAV and to neither
    // of the files that failed.
    doc->state = ORD_STATE_MODIFIED;
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(ord_cmd_save(nullptr, 0), 0);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_EQ(tavtest::readFileBytes(wideOf(damaged)), random) << "the damaged file is never written";
    EXPECT_EQ(tavtest::readFileBytes(wideOf(pages)), middle);
}

TEST_F(OrdCommandsTest, MergeAppendsThePositionsAndMarksTheDocumentModified)
{
    buildSavedDocument();
    // A second document, read apart from the program's own, supplies the number of positions to
    // expect. It needs ord_init before the read and ord_release afterwards.
    ord_documenttype sample;
    ord_init(&sample);
    {
        tavtest::ModalUiHarness harness;
        ASSERT_EQ(ord_read(nullptr, &sample, sampleQuotation().c_str()), 0);
    }
    const int32_t samplePositions = sample.positions.count;
    ord_release(&sample);
    ord_documenttype* doc = ord_document();
    {
        // Cancelling the file dialog must leave the single position alone.
        tavtest::ModalUiHarness harness({IDCANCEL});
        EXPECT_EQ(ord_merge_file(nullptr), -1);
        EXPECT_EQ(doc->positions.count, 1);
    }
    // One OK for the file dialog and one for the message that reports the result.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    harness.setOnShow([](HWND dialog) { SetDlgItemTextA(dialog, kFileNameField, sampleQuotation().c_str()); });
    ASSERT_EQ(ord_merge_file(nullptr), 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(harness.seen()[1].text.find(L"Document attached successfully with:"), std::wstring::npos);
    // The merged positions come after the existing one, so Hall keeps index 0.
    EXPECT_EQ(doc->positions.count, 1 + samplePositions);
    EXPECT_STREQ(ord_pos_at(doc, 0)->name, "Hall");
    EXPECT_STREQ(doc->filename, path("A.TAV").c_str()) << "still the document's own file";
    EXPECT_EQ(doc->state, ORD_STATE_MODIFIED);
}

TEST_F(OrdCommandsTest, NewAsksAboutAModifiedDocument)
{
    buildSavedDocument();
    ord_documenttype* doc = ord_document();
    doc->state = ORD_STATE_MODIFIED;
    {
        // Cancel must stop the command before the document is emptied, so the row is still there.
        tavtest::ModalUiHarness harness({IDCANCEL});
        EXPECT_EQ(ord_cmd_new(nullptr, 1), -1);
        EXPECT_EQ(doc->cur.rows.count, 1);
    }
    {
        tavtest::ModalUiHarness harness({IDNO});
        EXPECT_EQ(ord_cmd_new(nullptr, 1), 0);
        EXPECT_EQ(harness.seen().size(), 1u);
    }
    EXPECT_EQ(doc->cur.rows.count, 0);
    // An emptied document still has one position, so the current index 0 stays valid.
    EXPECT_EQ(doc->positions.count, 1);
    EXPECT_STREQ(doc->filename, "");
    EXPECT_EQ(doc->state, ORD_STATE_NEW);
    doc->state = ORD_STATE_MODIFIED;
    tavtest::ModalUiHarness harness;
    // The changes are dropped without a question here, so a caller that passes 0 has to have asked
    // already.
    EXPECT_EQ(ord_cmd_new(nullptr, 0), 0) << "without the flag nothing is asked";
    EXPECT_TRUE(harness.seen().empty());
}

// A row the product view edits belongs to its document: a new document or
// one opened in its place forgets it; a file that cannot be read leaves the
// document, and so the link, as they were.
TEST_F(OrdCommandsTest, ANewOrOpenedDocumentForgetsTheRowTheProductViewEdits)
{
    const std::string damaged = path("DAMAGED.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(wideOf(damaged), "not a quotation"));
    struct Case {
        const char* name;
        // A plain function pointer is enough as the lambdas capture nothing; the argument is the
        // damaged file's path, which only the last case uses.
        int (*command)(const std::string&);
        bool forgets;
    };
    const Case cases[] = {
        {"new", [](const std::string&) { return ord_cmd_new(nullptr, 0); }, true},
        {"open", [](const std::string&) { return ord_cmd_open(nullptr, sampleQuotation().c_str()); }, true},
        {"open a damaged file", [](const std::string& bad) { return ord_cmd_open(nullptr, bad.c_str()); }, false},
    };
    psel_configstatetype& config = psel_config_state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the link is set, so that only the command under test can clear it.
        ord_new(ord_document());
        std::strcpy(config.editproduct, "JEN");
        // Any numbers other than 0 would do, as 0 is what a forgotten link shows. The index values
        // below cannot serve for this, since 0 is a valid position and row.
        config.editrowid = 1;
        config.editpos = config.editrow = 0;
        config.subrowid = 2;
        tavtest::ModalUiHarness harness;
        // The same outcome decides all four checks: success clears the link, and a failed read
        // must keep each value as it was set.
        EXPECT_EQ(c.command(damaged), c.forgets ? 0 : -1);
        EXPECT_EQ(config.editrowid, c.forgets ? 0 : 1);
        EXPECT_EQ(config.subrowid, c.forgets ? 0 : 2);
        EXPECT_STREQ(config.editproduct, c.forgets ? "" : "JEN");
    }
    // The last case keeps its link on purpose, and this state is shared by the whole process, so
    // it is cleared for later tests.
    psel_edit_clear();
}

} // namespace
