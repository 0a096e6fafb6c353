// The rollback journal: a bracket that did not end is undone when the file is
// next opened, the journal holds each page's old image once, torn and foreign
// journals change nothing, a failed update leaves the file as it was, and a
// writer killed at random moments leaves exactly the brackets that ended.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "database/qb_index.h"
#include "database/qb_journal.h"
#include "database/velda_access.h"
#include "tav_test_support.h"
#include "velda_db_fixture.h"
#include "velda_kill_workload.h"

namespace {

using veldatest::checkedRecords;
using veldatest::Layout;
using veldatest::recordOf;
using veldatest::TestDb;
using veldatest::valuesOf;

// Page size the tests expect of files made with a default Layout. Offsets into the journal are
// computed from it, and the journal test checks it against the size stated in each batch.
constexpr size_t kPage = 1024;

// No length is passed, so the buffer must already be a whole record as recordOf builds it. Returns
// 0 on success.
short save(qb_file_handle h, const std::string& record)
{
    return qbsaverec(h, reinterpret_cast<const qb_record*>(record.data()));
}

// A file of 300 records, and the crash of a writer in the middle of a quick
// update that inserted, replaced and deleted enough to spill pages to the
// file: the writer's handle goes without a flush, as a killed process's.
class UnfinishedBracket : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = dir.file(L"crash.dat");
        journal = qb_journal_name(name.c_str());
        {
            TestDb db(name);
            ASSERT_EQ(qbbeginquickupdate(db.handle()), 0);
            for (int i = 0; i < 300; ++i) {
                std::string id = "K" + std::to_string(1000 + i * 7);
                // Every tenth record is asked for with 1500 bytes, more than one 1024-byte page,
                // so the file also has records that cannot fit in a single page.
                model[id] = recordOf(db.handle(), id, i % 10 == 0 ? 1500 : 60, 'a');
                ASSERT_EQ(save(db.handle(), model[id]), 0);
            }
            ASSERT_EQ(qbendquick(db.handle()), 0);
        }
        // Read only after the scope above has destroyed db. Every rollback below is compared with
        // these bytes.
        before = tavtest::readFileBytes(name);
        ASSERT_FALSE(qb_file_exists(journal.c_str())) << "an ended bracket leaves no journal";

        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        ASSERT_EQ(qbbeginquickupdate(h), 0);
        for (int i = 0; i < 300; ++i) {
            std::string id = "N" + std::to_string(1000 + i * 3);
            ASSERT_EQ(save(h, recordOf(h, id, i % 9 == 0 ? 2500 : 80, 'n')), 0);
        }
        // Visits 75 of the old records: the 38 with i divisible by 8 are deleted, the other 37 are
        // replaced by longer ones. None of this enters the model, which stays at the state before
        // the bracket.
        for (int i = 0; i < 300; i += 4) {
            std::string id = "K" + std::to_string(1000 + i * 7);
            ASSERT_EQ(i % 8 == 0 ? qbdeleterec(h, "A", id.c_str()) : save(h, recordOf(h, id, 900, 'r')), 0);
        }
        qb_release_file_handle(h);
        // Both files must be read before the name is opened again, because the next opening rolls
        // the file back and removes the journal.
        crashed = tavtest::readFileBytes(name);
        journalBytes = tavtest::readFileBytes(journal);
    }

    tavtest::TempDir dir;
    std::wstring name, journal;
    std::map<std::string, std::string> model;
    // The tests write these bytes back to disk, so each case can start from the same crash without
    // running the writer again.
    std::string before, crashed, journalBytes;
};

TEST_F(UnfinishedBracket, IsRolledBackWhenTheFileIsNextOpened)
{
    ASSERT_TRUE(qb_file_exists(journal.c_str()));
    ASSERT_NE(crashed, before) << "pages reached the file before the bracket ended";
    ASSERT_GT(crashed.size(), before.size());

    // A reader rolls back as well as an updater.
    for (int mode : {0, 1}) {
        // Both files are restored for each mode, since the pass before has already rolled back and
        // removed the journal.
        tavtest::writeFileBytes(name, crashed);
        tavtest::writeFileBytes(journal, journalBytes);
        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        ASSERT_EQ(qbopenfile(h, mode), 0) << mode;
        EXPECT_FALSE(qb_file_exists(journal.c_str()));
        qbendquick(h);
        EXPECT_EQ(tavtest::readFileBytes(name), before) << "byte for byte as before the bracket, mode " << mode;
        EXPECT_EQ(checkedRecords(h), valuesOf(model));
        qbclosedatabase(h);
    }
}

// Parses the journal by hand. A batch is a 32-byte header (8-byte mark, page size at 8, image
// count at 12, original file size at 16) followed by its images, each 8 bytes with the page number
// in the first 4 and then the old page. A batch of two images thus takes 32 + 2 * 1032 = 2096
// bytes.
TEST_F(UnfinishedBracket, JournalHoldsEachOldPageOnceWithItsImageFromTheBracketStart)
{
    const std::string& j = journalBytes;
    ASSERT_GE(j.size(), 32u);
    std::set<uint32_t> pages;
    int batches = 0;
    size_t at = 0;
    while (at + 32 <= j.size()) {
        ASSERT_EQ(j.substr(at, 8), "VELDAJNL");
        uint32_t pageSize = 0, count = 0;
        uint64_t original = 0;
        memcpy(&pageSize, &j[at + 8], 4);
        memcpy(&count, &j[at + 12], 4);
        memcpy(&original, &j[at + 16], 8);
        ASSERT_EQ(pageSize, kPage);
        // Each batch repeats the file size from the start of the bracket, also when the file has
        // grown since.
        EXPECT_EQ(original, before.size());
        at += 32;
        ++batches;
        for (uint32_t i = 0; i < count; ++i, at += 8 + kPage) {
            ASSERT_LE(at + 8 + kPage, j.size());
            uint32_t page = 0;
            memcpy(&page, &j[at], 4);
            // The set outlives the batch loop, so a page repeated in a later batch is caught as
            // well.
            EXPECT_TRUE(pages.insert(page).second) << "page " << page << " journaled twice";
            ASSERT_LT(page * kPage, before.size()) << "a page appended in the bracket needs no image";
            // Page 3, for example, is compared with bytes 3072 to 4095 of the file before the
            // bracket.
            EXPECT_EQ(j.substr(at + 8, kPage), before.substr(page * kPage, kPage)) << "image of page " << page;
        }
    }
    // The loop stops when fewer than 32 bytes are left, so this is what catches a trailing
    // fragment.
    EXPECT_EQ(at, j.size());
    EXPECT_EQ(pages.count(0), 1u) << "the header page";
    // Each batch is flushed once: far fewer batches than pages written.
    EXPECT_LT(batches, static_cast<int>(pages.size()));
}

TEST_F(UnfinishedBracket, TornOrForeignJournalsChangeNothingTheyShouldNot)
{
    // 8 + 1024 = 1032 bytes for one image with its prefix. The cuts below therefore fall at 548
    // (inside the first image) and 1064 (just after it).
    const size_t image = 8 + kPage;
    struct Case {
        const char* what;
        std::string data;
        std::string journal;
        std::string expected;
    };
    // Most cases pair a damaged journal with the intact file: replaying a whole image there writes
    // bytes the file already has, so only a damaged or foreign one would show. The last case
    // starts from the crashed file instead, where the complete batches must be replayed although a
    // torn one follows them.
    std::vector<Case> cases = {
        {"empty journal", before, "", before},
        {"foreign bytes", before, std::string(3000, 'x'), before},
        {"cut in the first header", before, journalBytes.substr(0, 20), before},
        {"cut in the first image", before, journalBytes.substr(0, 32 + image / 2), before},
        {"cut after the first image", before, journalBytes.substr(0, 32 + image), before},
        {"cut one byte short", before, journalBytes.substr(0, journalBytes.size() - 1), before},
        {"a later batch torn", crashed, journalBytes + journalBytes.substr(0, 32 + image / 3), before},
    };
    // A flipped byte in an image makes that image and all after it count as
    // never written, so none of them may reach the file.
    for (size_t offset : {size_t{40}, 32 + image + 100, journalBytes.size() - 7}) {
        std::string flipped = journalBytes;
        // XOR with a nonzero value changes the byte whatever it was. Offset 40 is the first page
        // byte of the first image, and the last offset lies within the last image.
        flipped[offset] = static_cast<char>(flipped[offset] ^ 0x21);
        cases.push_back({"flipped image byte", before, flipped, before});
    }
    for (const Case& c : cases) {
        tavtest::writeFileBytes(name, c.data);
        tavtest::writeFileBytes(journal, c.journal);
        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        // An opening that only reads is enough to deal with the journal, and it succeeds even when
        // the journal is unusable.
        EXPECT_EQ(qbbeginquickread(h), 0) << c.what;
        qbendquick(h);
        qbclosedatabase(h);
        EXPECT_FALSE(qb_file_exists(journal.c_str())) << c.what;
        EXPECT_EQ(tavtest::readFileBytes(name), c.expected) << c.what;
    }
}

// Works below the record calls, so that the access can be ended without a flush while its process
// lives on. The undo must then happen in qb_end_access itself, not at the next opening.
TEST_F(UnfinishedBracket, UpdateThatEndsWithoutItsFlushLeavesTheFileAsItWas)
{
    tavtest::writeFileBytes(name, crashed);
    tavtest::writeFileBytes(journal, journalBytes);
    qb_file_handle h = veldatest::setupTestFile(name, Layout());
    qb_file* f = qb_file_from_handle(h);
    // The journal left by the crash is rolled back here, so the changes below start from the old
    // file.
    ASSERT_EQ(qb_begin_access(f, 1), 0);
    // Pages appended, pages freed and the header: all written at once.
    std::vector<uint8_t> body(5000, 0x42);
    // 5000 bytes need at least five pages of 1024.
    ASSERT_GT(qb_write_chain(f, 0, body.data(), 5000, -1), 0);
    uint8_t key[50];
    int16_t path[5];
    qb_make_key(f, key, "A", "K1070");
    // K1070 is the record with i = 10, written with 1500 bytes, and the crashed bracket did not
    // touch it. It therefore has a chain to free.
    ASSERT_EQ(qb_find_path(f, key, path), 0);
    // The path gives the slot of the data page and the record's offset in that page's body. The
    // 16-bit number after the record's header is the first page of its chain.
    const uint8_t* entry = qb_page_body(f, path[QB_PATH_DATA_SLOT]) + path[QB_PATH_RECORD];
    qb_free_chain(f, qb_get_u16(entry + qb_header_length(f)), path[QB_PATH_DATA_SLOT]);
    ASSERT_EQ(f->last_error, 0);
    EXPECT_TRUE(qb_file_exists(journal.c_str()));
    qb_end_access(f, false);
    EXPECT_FALSE(qb_file_exists(journal.c_str()));
    EXPECT_EQ(tavtest::readFileBytes(name), before);
    qbclosedatabase(h);
}

TEST(VeldaJournal, EndedBracketsAndMemoryHeldFilesLeaveNoJournal)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"plain.dat");
    TestDb db(name);
    EXPECT_EQ(save(db.handle(), recordOf(db.handle(), "ONE", 20, 'o')), 0);
    ASSERT_EQ(qbbeginquickupdate(db.handle()), 0);
    EXPECT_EQ(save(db.handle(), recordOf(db.handle(), "TWO", 3000, 't')), 0);
    EXPECT_EQ(qbflush(db.handle()), 0);
    EXPECT_FALSE(qb_file_exists(qb_journal_name(name.c_str()).c_str())) << "a flush ends the bracket";
    // The bracket goes on after the flush, so this deletion has to be covered and cleaned up by
    // the bracket's end.
    EXPECT_EQ(qbdeleterec(db.handle(), "A", "ONE"), 0);
    EXPECT_EQ(qbendquick(db.handle()), 0);
    EXPECT_EQ(qbsetupdatevernmb(db.handle(), 9), 0);
    EXPECT_EQ(qbgetupdatevernmb(db.handle()), 9);
    // Counts the whole directory, so a leftover file under any name would fail here, not just the
    // journal.
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 1);

    TestDb memory;
    EXPECT_EQ(memory.get()->journal, nullptr);
    EXPECT_EQ(save(memory.handle(), recordOf(memory.handle(), "ONE", 3000, 'm')), 0);
    EXPECT_EQ(memory.get()->journal, nullptr);
}

// --- the kill test ---

class KillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = dir.file(L"kill.dat");
        side = dir.file(L"kill.count");
        // The layout comes from the constants shared with the kill workload, as the test and the
        // writer work on the same file.
        layout.pageSize = veldatest::kKillPageSize;
        layout.classIdLength = veldatest::kKillClassIdLength;
        layout.objectIdLength = veldatest::kKillObjectIdLength;
        TestDb db(name, layout);
        ASSERT_GE(db.handle(), 0);
        // The process ID keeps test processes running side by side from signalling each other's
        // event.
        std::wstring eventName = L"VeldaKillReady" + std::to_wstring(GetCurrentProcessId());
        // Auto-reset and initially unsignalled: a successful wait consumes the signal, so each run
        // waits for its own writer.
        ready = CreateEventW(nullptr, FALSE, FALSE, eventName.c_str());
        ASSERT_TRUE(ready);
        command = L"\"" + tavtest::binPath() + L"\\velda_kill_helper.exe\" \"" + name + L"\" \"" + side + L"\" " +
                  eventName;
    }
    void TearDown() override { CloseHandle(ready); }

    // Runs the writer and kills it after its start and `ms` of writing; false
    // when it ended by itself.
    bool runAndKill(DWORD ms)
    {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // CreateProcessW may modify the command line buffer, so each run passes a fresh copy.
        std::wstring line = command;
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return false;
        HANDLE waits[] = {ready, pi.hProcess};
        // Waiting on the process too means a writer that dies before its signal ends the wait at
        // once, not after 30 seconds.
        bool started = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
        if (started)
            Sleep(ms);
        TerminateProcess(pi.hProcess, kKilled);
        // TerminateProcess only starts the termination. The file may be opened again only once the
        // process is gone and its handles are closed.
        WaitForSingleObject(pi.hProcess, 30000);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(code, kKilled) << "the writer stopped by itself";
        return started && code == kKilled;
    }
    // The writer's own count, from the first four bytes of the side file. A shorter file counts as
    // 0.
    int bracketsReported() const
    {
        std::string bytes = tavtest::readFileBytes(side);
        uint32_t n = 0;
        if (bytes.size() >= sizeof n)
            memcpy(&n, bytes.data(), sizeof n);
        return static_cast<int>(n);
    }

    // Exit code given to TerminateProcess. A writer that had already ended keeps its own code,
    // which is how the two are told apart.
    static constexpr UINT kKilled = 9;
    tavtest::TempDir dir;
    std::wstring name, side, command;
    Layout layout;
    HANDLE ready = nullptr;
};

TEST_F(KillTest, WriterKilledAtRandomMomentsLeavesExactlyTheBracketsThatEnded)
{
    // A fixed seed repeats the same delays of 0 to 149 ms in every run, though where they hit the
    // writer still varies.
    std::mt19937 rng(11);
    veldatest::KillModel model;
    int modelled = 0;
    int journalsLeft = 0;
    const std::wstring journal = qb_journal_name(name.c_str());
    for (int kill = 0; kill < 30; ++kill) {
        ASSERT_TRUE(runAndKill(static_cast<DWORD>(rng() % 150))) << "kill " << kill;
        // Must come before the file is opened below, since opening it removes the journal.
        journalsLeft += qb_file_exists(journal.c_str());
        const int reported = bracketsReported();

        qb_file_handle h = veldatest::setupTestFile(name, layout);
        ASSERT_GE(h, 0);
        const int ended = veldatest::killCounterInFile(h);
        // One more than reported is allowed: the writer may die after a bracket has ended but
        // before it has reported it.
        ASSERT_TRUE(ended == reported || ended == reported + 1)
            << "kill " << kill << ": the file holds " << ended << " brackets, the writer reported " << reported;
        // Brackets are numbered from 1 and each is derived from the model left by the one before,
        // so they are applied in order. With 4 modelled and 6 ended, brackets 5 and 6 are added.
        for (; modelled < ended; ++modelled)
            veldatest::applyKillChanges(veldatest::killBracket(modelled + 1, model, h), &model);
        std::vector<std::string> records = checkedRecords(h);
        qbclosedatabase(h);
        ASSERT_EQ(records.size(), model.size()) << "kill " << kill;
        ASSERT_TRUE(records == valuesOf(model)) << "kill " << kill << ": a record differs";
        EXPECT_FALSE(qb_file_exists(journal.c_str()));
    }
    EXPECT_GT(modelled, 30) << "the writer got through brackets";
    // Without a leftover journal in at least one round, the test would not have exercised a
    // rollback.
    EXPECT_GT(journalsLeft, 0) << "some kills came while a bracket was being written";
}

} // namespace
