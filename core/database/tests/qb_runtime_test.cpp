// Engine runtime: handle tables, result-code messages, warning suppression,
// the thread check, charsets and text helpers.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "database/ddq_dictionary.h"
#include "database/qb_file.h"
#include "database/qb_runtime.h"
#include "velda_test_support.h"

namespace {

// Exercises state that the whole process shares: the file and dictionary tables indexed by handle,
// the memory of the last warning, and the thread check. Because the tables outlive a single test,
// each test that takes handles gives them back before it ends, and the table tests first assert
// that they start empty. CapturedBoxes collects the message boxes and lets a test move time
// forward by hand, so texts and delays can be checked without a user or real waiting. newFile
// takes a table slot and drops the entry pointer, leaving the handle as the only way to reach it.
qb_file_handle newFile()
{
    qb_file* f = nullptr;
    return qb_new_file_handle(&f, 7);
}

// Written by the second thread and read by the main thread only after waiting for it to end, so it
// needs no lock.
qb_file_handle gThreadFile = -1;

// Ends without releasing its handle, which leaves behind the orphan that qbcheckthreads has to
// find.
DWORD WINAPI openOnThread(void*)
{
    gThreadFile = newFile();
    return 0;
}

} // namespace

TEST(VeldaHandles, LowestFreeSlotIsReusedAndTrailingSlotsShrink)
{
    ASSERT_EQ(qb_file_table_size(), 0);
    for (short i = 0; i <= 5; ++i)
        ASSERT_EQ(newFile(), i);
    EXPECT_EQ(qbgetnqb(), 6);

    qb_release_file_handle(3);
    EXPECT_EQ(qb_file_table_size(), 6) << "a free slot in the middle stays";
    EXPECT_EQ(qbgetnqb(), 5);
    EXPECT_EQ(newFile(), 3);

    // Freeing the last slot shortens the table: 6 to 5, then 5 to 4. Slots 0 to 3 are still in
    // use, so the next handle is 4.
    qb_release_file_handle(5);
    qb_release_file_handle(4);
    EXPECT_EQ(qb_file_table_size(), 4);
    EXPECT_EQ(newFile(), 4);

    // Going upwards, slots 0 to 3 become free while 4 still holds the table open. Releasing 4 must
    // then drop all five trailing free slots at once to reach size 0.
    for (short i = 0; i <= 4; ++i)
        qb_release_file_handle(i);
    EXPECT_EQ(qb_file_table_size(), 0);
    EXPECT_EQ(qbgetnqb(), 0);
}

TEST(VeldaHandles, TableHoldsAtMost32000Handles)
{
    veldatest::CapturedBoxes boxes;
    ASSERT_EQ(qb_dictionary_table_size(), 0);
    ddq_dictionary* d = nullptr;
    for (int i = 0; i < QB_MAX_HANDLES; ++i)
        ASSERT_EQ(qb_new_dictionary_handle(&d), i);
    // At the cap the call shows a box, returns the error and sets the entry pointer to null, so
    // the entry from the last successful call is not left in d.
    EXPECT_EQ(qb_new_dictionary_handle(&d), QB_E_TOO_MANY);
    EXPECT_EQ(d, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"Too many files");

    qb_release_dictionary_handle(17);
    EXPECT_EQ(qb_new_dictionary_handle(&d), 17) << "a freed slot is taken again at the cap";
    // Releasing from the top down keeps the freed slot last each time, so the table shrinks by one
    // per step.
    for (int i = QB_MAX_HANDLES - 1; i >= 0; --i)
        qb_release_dictionary_handle(static_cast<short>(i));
    EXPECT_EQ(qb_dictionary_table_size(), 0);
}

TEST(VeldaHandles, BadHandlesAreReported)
{
    veldatest::CapturedBoxes boxes;
    EXPECT_EQ(qb_file_from_handle(-1), nullptr);
    EXPECT_EQ(qb_file_from_handle(0), nullptr);
    EXPECT_EQ(qb_dictionary_from_handle(12), nullptr);
    EXPECT_EQ(qb_file_from_handle_silent(3), nullptr);
    // Four lookups fail but only three boxes appear, because the silent variant just returns null.
    // That makes the dictionary message the last one, at index 2.
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, L"Erroneous filehandle");
    EXPECT_EQ(boxes.boxes()[2].text, L"Erroneous databasehandle");
    EXPECT_EQ(boxes.boxes()[2].caption, L"Velda");
}

TEST(VeldaMessages, EveryResultCodeHasItsText)
{
    const wchar_t* const expected[34] = {
        L"I/O error", L"Out of memory", L"File is not Velda compatible", L"Erroneous recsize",
        L"Too long filename", L"Too long record-ID", L"File not found", L"Too many files",
        L"File is logically full", L"File is not open", L"Data dictionary not initialized",
        L"User version number conflict", L"Another process has locked file", L"Erroneous record structure",
        L"File not initialized", L"Another process has locked file?", L"File is opened for read only",
        L"Datatype conflict in ID or Att", L"NULL-attribute", L"Erroneous datafile", L"Erroneous filehandle",
        L"", L"", L"Record not initialized", L"Filter syntax - error", L"Too many filter items",
        L"Erroneous databasehandle", L"Different user-record sizes", L"Incompatible file format",
        L"Different file structures", L"Fileversion requires dictionary", L"Streambuffer overflow",
        L"Erroneous fileheader", L"Operation allowed only for stringV",
    };
    veldatest::CapturedBoxes boxes;
    for (short code = 1; code <= 34; ++code) {
        // Cleared each round so that the first box belongs to the current code. Code -7, for
        // example, is compared with expected[6], "File not found".
        boxes.clear();
        EXPECT_EQ(qb_report_error(static_cast<short>(-code), nullptr), -code);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, expected[code - 1]) << "code " << -code;
    }
}

TEST(VeldaMessages, DetailFollowsTheMessageAndCodesOutsideTheTableShowOnlyIt)
{
    veldatest::CapturedBoxes boxes;
    qb_report_error(QB_E_NOT_FOUND, L"C:\\x.ddq");
    // Codes 0 and -35 lie on either side of the table of 34 texts. The message part is then empty,
    // but the line break before the detail stays.
    qb_report_error(0, L"only this");
    qb_report_error(-35, L"and this");
    qb_report_error_ansi(QB_E_USER_SIZE, "AttId = 1604");
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes()[0].text, L"File not found\r\nC:\\x.ddq");
    EXPECT_EQ(boxes.boxes()[1].text, L"\r\nonly this");
    EXPECT_EQ(boxes.boxes()[2].text, L"\r\nand this");
    EXPECT_EQ(boxes.boxes()[3].text, L"Different user-record sizes\r\nAttId = 1604");

    boxes.clear();
    std::wstring longDetail(1000, L'x');
    qb_report_error(QB_E_IO, longDetail.c_str());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The limit of 400 covers the whole text, message and line break included, so the detail gets
    // less than that.
    EXPECT_EQ(boxes.boxes()[0].text.size(), 400u);
}

TEST(VeldaMessages, WarningModeZeroShowsNothingButReturnsTheCode)
{
    veldatest::CapturedBoxes boxes;
    qbsetwarningmode(0);
    // Silencing affects only the display. The code still comes back, so callers that return the
    // result of qb_report_error keep working.
    EXPECT_EQ(qb_report_error(QB_E_DAMAGED, L"x"), QB_E_DAMAGED);
    qb_warn(QB_W_IO, "IO-error !?!");
    qb_message_box(L"hello");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(VeldaMessages, RepeatedWarningIsSuppressedInASlidingWindow)
{
    veldatest::CapturedBoxes boxes;
    // Time 0. The repeats at 1000 and 5000 ms are both held back, since a suppressed warning
    // restarts the 5 s wait as well.
    qb_warn(QB_W_DDQ_VERSION, "Dictionary version not compatible!");
    boxes.advance(1000);
    qb_warn(QB_W_DDQ_VERSION, "Dictionary version not compatible!");
    EXPECT_EQ(boxes.boxes().size(), 1u) << "the same warning within 5 s";
    boxes.advance(4000);
    qb_warn(QB_W_DDQ_VERSION, "Dictionary version not compatible!");
    EXPECT_EQ(boxes.boxes().size(), 1u) << "5 s after the first but 4 s after the second: the window slid";
    qb_warn(QB_W_IO, "IO-error !?!");
    EXPECT_EQ(boxes.boxes().size(), 2u) << "another warning shows at once";
    qb_warn(QB_W_DDQ_VERSION, "Dictionary version not compatible!");
    EXPECT_EQ(boxes.boxes().size(), 3u) << "only the last warning is remembered";
    // Exactly 5000 ms after the last showing is already enough, so the end of the window counts as
    // outside it.
    boxes.advance(5000);
    qb_warn(QB_W_DDQ_VERSION, "Dictionary version not compatible!");
    ASSERT_EQ(boxes.boxes().size(), 4u) << "5 s of quiet end the window";
    EXPECT_EQ(boxes.boxes()[3].text, L"Dictionary version not compatible!");
    EXPECT_EQ(boxes.boxes()[1].text, L"IO-error !?!");
}

TEST(VeldaThreads, CheckThreadsDropsHandlesOfEndedThreadsOnly)
{
    qbcheckthreads();  // without the thread check: nothing happens
    qb_file_handle mine = newFile();
    qbcheckthreads();
    EXPECT_EQ(qbgetnqb(), 1);
    qb_release_file_handle(mine);

    qbenablethreadcheck();
    qbenablethreadcheck();
    // Taken anew after enabling, so both handles compared below were created with the thread check
    // on.
    mine = newFile();
    HANDLE thread = CreateThread(nullptr, 0, openOnThread, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The thread must have ended before the check runs, otherwise its handle would still count as
    // owned by a live thread.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(qbgetnqb(), 2);
    qbcheckthreads();
    EXPECT_EQ(qbgetnqb(), 1);
    EXPECT_NE(qb_file_from_handle_silent(mine), nullptr);
    EXPECT_EQ(qb_file_from_handle_silent(gThreadFile), nullptr);
    qb_release_file_handle(mine);
    // Two releases match the two enabling calls above, and the check must be off again for the
    // tests that follow.
    qb_release_thread_lock();
    qb_release_thread_lock();
    EXPECT_FALSE(qb_thread_check_on());
}

TEST(VeldaText, CharsetsMapToCodePages)
{
    // A result of 0 means that the charset has no code page of its own, as for 9, -1 and 255.
    const struct { int charset; unsigned page; } cases[] = {
        {0, 1252}, {1, 65001}, {2, 1253}, {3, 1254}, {4, 1255}, {5, 1256}, {6, 1257}, {7, 1250}, {8, 1251},
        {9, 0}, {-1, 0}, {255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qb_charset_codepage(c.charset), c.page) << c.charset;
}

TEST(VeldaText, TrimmingDropsTrailingControlsAndBlanksOnly)
{
    // The second argument is an upper limit, not the length: counting stops at the terminator if
    // that comes first. With limit 3, "ABCDEF  " gives 3 because the blanks lie beyond the part
    // looked at.
    EXPECT_EQ(qb_trimmed_len("AB  \t", 10), 2);
    EXPECT_EQ(qb_trimmed_len("AB\xA0", 10), 3) << "0xA0 is not trimmed";
    EXPECT_EQ(qb_trimmed_len("ABCDEF  ", 3), 3);
    EXPECT_EQ(qb_trimmed_len("   ", 10), 0);
    EXPECT_EQ(qb_trimmed_wlen(L"xy \r\n", 10), 2);

    char dest[8];
    // Filled with a visible character so that the zeros after "abc" are known to come from the
    // copy. Limit 6 clears the rest of the field plus a terminator, 7 bytes in all.
    memset(dest, 'z', sizeof dest);
    qb_copy_trimmed(dest, "abc  ", 6);
    EXPECT_EQ(std::string(dest, 7), std::string("abc\0\0\0\0", 7));

    char text[] = " a b  c ";
    // Works in place and also takes out blanks inside the text, unlike the trimming calls, which
    // touch only the end.
    qb_remove_blanks(text);
    EXPECT_STREQ(text, "abc");

    // The extra element holds the terminator when a long path is cut to QB_MAX_PATH characters, as
    // the 400-character name below is.
    wchar_t wide[QB_MAX_PATH + 1];
    qb_ansi_to_wide("C:\\data\\x.ddq", wide);
    EXPECT_STREQ(wide, L"C:\\data\\x.ddq");
    std::string tooLong(400, 'a');
    qb_ansi_to_wide(tooLong.c_str(), wide);
    EXPECT_EQ(wcslen(wide), static_cast<size_t>(QB_MAX_PATH));
}

TEST(VeldaMemory, ReleaseFunctionsFreeEngineBlocksAndIgnoreNull)
{
    void* p = qb_alloc_mem(16);
    ASSERT_NE(p, nullptr);
    // Growing may move the block, so the old pointer must not be used or freed after this.
    p = qb_realloc_mem(p, 64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(qbreleaseatt(p), 0);
    EXPECT_EQ(qbreleaseatt(nullptr), 0);
    EXPECT_EQ(qbreleaserec(qb_alloc_mem(4)), 0);
    EXPECT_EQ(qbreleasestreambuf(qb_alloc_mem(4)), 0);
    EXPECT_EQ(qbreleaseahm(qb_alloc_mem(4)), 0);
    // Reallocating null acts as a plain allocation, and the result can be released like any other
    // engine block.
    gm_poly_release(qb_realloc_mem(nullptr, 8));
    qb_free_mem(nullptr);
}
