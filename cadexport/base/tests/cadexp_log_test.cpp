/*
 * Follows the export log from added lines to the file the user sees. Lines gather in process-wide
 * memory, cadexp_log_write puts them between a title and an end line at a given path, and
 * cadexp_log_show does the same in the module's folder and then opens the file. Because the lines
 * outlive a test, the fixture empties the log before and after each one. The tests of showing
 * point the module at a temporary folder and record what is opened.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/cadexp_log.h"
#include "base/cadexp_module.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

// Compared byte for byte, so wording and line ends count. The success line belongs to a log
// without errors and is absent from the text below.
const char kEmptyLog[] = "Tav MagiCad Export log file\r\n"
                         "***************************\r\n"
                         "All data exported succesfully\r\n"
                         "***************************\r\n"
                         "End of file\r\n";

// The two kinds of line differ in detail: a family error has no space after "Error:", a member
// error has one, and no comma follows the product.
const char kTwoErrors[] = "Tav Cads Export log file\r\n"
                          "***************************\r\n"
                          "QpdClass: MEZ,\tFamily: Diffusers,\tError:Pyrrin not found\r\n"
                          "QpdClass: MEZ,\tFamily: Diffusers,\tProduct: MIJ/S-100-300\tError: No flow data\r\n"
                          "***************************\r\n"
                          "End of file\r\n";

using cadexptest::ModuleFolder;
using cadexptest::OpenRecorder;

class ExportLog : public ::testing::Test {
protected:
    void SetUp() override { cadexp_log_reset(); }
    void TearDown() override { cadexp_log_reset(); }
    tavtest::TempDir dir_;
};

} // namespace

TEST_F(ExportLog, EmptyLogSaysAllWasExported)
{
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_MAGI, cadexptest::narrow(path).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), kEmptyLog);
}

TEST_F(ExportLog, FamilyAndMemberErrorsInTheirOrder)
{
    ASSERT_EQ(cadexp_log_family_error("MEZ", "Diffusers", "Pyrrin not found"), 0);
    ASSERT_EQ(cadexp_log_member_error("MEZ", "Diffusers", "MIJ/S-100-300", "No flow data"), 0);
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_CADS, cadexptest::narrow(path).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), kTwoErrors);
}

TEST_F(ExportLog, WriteReplacesAnEarlierFile)
{
    const std::wstring path = dir_.file(L"export.log");
    // The old content is longer than the new log, so a write that did not cut the file would leave
    // x characters at its end.
    ASSERT_TRUE(tavtest::writeFileBytes(path, std::string(2000, 'x')));
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_MAGI, cadexptest::narrow(path).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), kEmptyLog);
}

TEST_F(ExportLog, LongestLinesAreKeptWhole)
{
    // Class, family, product and message as long as their records allow.
    const std::string family(60, 'F'), product(60, 'P'), message(200, 'M');
    // The line comes to 362 characters: 120 for the two names, 200 for the message and 42 for the
    // class, labels and separators.
    ASSERT_EQ(cadexp_log_member_error("MEZ", family.c_str(), product.c_str(), message.c_str()), 0);
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_EQ(cadexp_log_write(CADEXP_LOG_TITLE_MAGI, cadexptest::narrow(path).c_str()), 0);
    const std::string line = "QpdClass: MEZ,\tFamily: " + family + ",\tProduct: " + product + "\tError: " + message;
    EXPECT_NE(tavtest::readFileBytes(path).find(line + "\r\n"), std::string::npos);
}

TEST_F(ExportLog, ShowOpensTheLogAndACloseWithoutCreateShowsTheSameLines)
{
    OpenRecorder recorder;
    ModuleFolder folder(dir_.path());
    ASSERT_EQ(cadexp_log_family_error("QEW", "Dampers", "Pyrrin not found"), 0);
    ASSERT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), 0);
    const std::wstring path = dir_.file(L"export.log");
    const std::string first = tavtest::readFileBytes(path);
    EXPECT_NE(first.find("QpdClass: QEW,\tFamily: Dampers,\tError:Pyrrin not found\r\n"), std::string::npos);
    const std::string opened = recorder.opened(true);
    EXPECT_NE(opened.find(cadexptest::narrow(path)), std::string::npos) << opened;

    // Showing the log does not empty it, so a second call writes the same bytes again.
    ASSERT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), first);
}

TEST_F(ExportLog, UnwritableFolderTellsThePathAndOpensNothing)
{
    OpenRecorder recorder;
    // This folder is not created, so no file can be made in it.
    const std::wstring missing = dir_.file(L"no such folder");
    ModuleFolder folder(missing);
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(missing + L"\\export.log"), std::wstring::npos);
    // The caption is the one given to the gw library when the module is attached.
    EXPECT_EQ(harness.seen()[0].caption, L"TAV - MagiCAD Export");
    EXPECT_EQ(recorder.opened(false), "");
}

TEST_F(ExportLog, LogThatCannotBeWrittenLeavesNoStaleLogBehind)
{
    // An earlier export's log, held open by another program that lets it be
    // deleted but not written: the new log cannot be created.
    OpenRecorder recorder;
    ModuleFolder folder(dir_.path());
    const std::wstring path = dir_.file(L"export.log");
    ASSERT_TRUE(tavtest::writeFileBytes(path, kEmptyLog));
    // Without write sharing the new log cannot be created over this file, while delete sharing
    // still lets the old one be removed.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_EQ(cadexp_log_family_error("MEZ", "Diffusers", "Pyrrin not found"), 0);
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(cadexp_log_show(CADEXP_LOG_TITLE_MAGI), -1);
        EXPECT_EQ(harness.seen().size(), 1u);
    }
    // Closed before the check, because a file deleted while a handle is open can keep its name
    // until the last handle is closed.
    CloseHandle(held);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // A failed write must not open anything, least of all the old log that said all was exported.
    EXPECT_EQ(recorder.opened(false), "");
}
