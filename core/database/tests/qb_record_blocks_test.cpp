// Record copies handed out by the walks: each stays the caller's until freed,
// whichever thread frees it, and the free routine still takes blocks that
// did not come from a walk.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/ddq_dictionary.h"
#include "database/velda_access.h"
#include "tav_test_support.h"

namespace {

constexpr qb_attribute_id kBody = 1010;
constexpr int kRecords = 400;
constexpr int kThreads = 4;

// Body sizes from a few bytes to past the kept blocks' largest size.
int bodyLength(int i)
{
    static const int lengths[] = {1, 40, 100, 230, 250, 600, 1000, 1500};
    return lengths[i % 8];
}

std::vector<uint8_t> body(int file, int i)
{
    std::vector<uint8_t> b(static_cast<size_t>(bodyLength(i)));
    for (size_t k = 0; k < b.size(); ++k)
        b[k] = static_cast<uint8_t>(file * 31 + i * 7 + static_cast<int>(k));
    return b;
}

std::string keyOf(int i)
{
    char key[17];
    snprintf(key, sizeof key, "K%015d", i);
    return key;
}

struct Scan {
    qb_file_handle file = -1;
    int index = 0;
    std::vector<qb_record*> handedOver; // freed by the main thread
    int checked = 0;
    int wrong = 0;
};

bool holds(const Scan& s, const qb_record* r, int i)
{
    char cls[4] = {}, id[17] = {};
    if (qbgetID(s.file, r, cls, id) != 0 || keyOf(i) != std::string(id, 16))
        return false;
    std::vector<uint8_t> expected = body(s.index, i);
    std::vector<uint8_t> got(2000);
    uint16_t count = 0;
    qbcopyatt(s.file, r, kBody, &count, got.data(), static_cast<short>(got.size()));
    return count == expected.size() && memcmp(got.data(), expected.data(), expected.size()) == 0;
}

// Walks the whole file twice: the first walk keeps every record until the end
// and checks each one again then; the second frees as it goes, between blocks
// of the kind geometry hands back, and leaves every third record to the main thread.
DWORD WINAPI scan(void* param)
{
    Scan& s = *static_cast<Scan*>(param);
    std::vector<qb_record*> kept;
    for (qb_record* r = qbfirstrec(s.file); r; r = qbnextrec(s.file, nullptr))
        kept.push_back(r);
    for (size_t i = 0; i < kept.size(); ++i) {
        s.wrong += !holds(s, kept[i], static_cast<int>(i));
        ++s.checked;
        qbreleaseatt(kept[i]);
    }
    int i = 0;
    for (qb_record* r = qbfirstrec(s.file); r; ++i) {
        qb_record* following = qbnextrec(s.file, nullptr);
        s.wrong += !holds(s, r, i);
        ++s.checked;
        void* foreign = qb_alloc_mem(bodyLength(i) + 16);
        memset(foreign, 0x5A, static_cast<size_t>(bodyLength(i) + 16));
        if (i % 3 == 0)
            s.handedOver.push_back(r);
        else
            qbreleaseatt(r);
        gm_poly_release(foreign);
        r = following;
    }
    return 0;
}

} // namespace

TEST(VeldaRecordBlocks, WalksOnSeveralThreadsKeepEveryCopyUntilItsOwnerFreesIt)
{
    tavtest::TempDir dir;
    ddq_handle dictionary = ddq_createdatabase("*.dat", 4096, 16, 2, 1, 16, 0);
    ASSERT_GE(dictionary, 0);
    Scan scans[kThreads];
    for (int t = 0; t < kThreads; ++t) {
        std::wstring wide = dir.file(L"walk" + std::to_wstring(t) + L".dat");
        std::string path(wide.begin(), wide.end());
        scans[t].index = t;
        scans[t].file = ddq_initfile(dictionary, path.c_str(), 20, 0);
        ASSERT_GE(scans[t].file, 0);
        ASSERT_EQ(qbcreatefile(scans[t].file), 0);
        qbbeginquickupdate(scans[t].file);
        for (int i = 0; i < kRecords; ++i) {
            qb_record* r = qbcreaterec(scans[t].file, "A", keyOf(i).c_str());
            std::vector<uint8_t> b = body(t, i);
            ASSERT_EQ(qbinsertatt(scans[t].file, &r, kBody, b.data(), static_cast<uint16_t>(b.size())), 0);
            ASSERT_EQ(qbsaverec(scans[t].file, r), 0);
            qbreleaseatt(r);
        }
        qbendquick(scans[t].file);
    }
    HANDLE threads[kThreads];
    for (int t = 0; t < kThreads; ++t) {
        threads[t] = CreateThread(nullptr, 0, scan, &scans[t], 0, nullptr);
        ASSERT_NE(threads[t], nullptr);
    }
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (int t = 0; t < kThreads; ++t) {
        CloseHandle(threads[t]);
        EXPECT_EQ(scans[t].checked, 2 * kRecords) << "file " << t;
        EXPECT_EQ(scans[t].wrong, 0) << "file " << t;
        int i = 0;
        for (qb_record* r : scans[t].handedOver) {
            EXPECT_TRUE(holds(scans[t], r, i)) << "file " << t << " record " << i;
            qbreleaseatt(r);
            i += 3;
        }
        qbclosedatabase(scans[t].file);
    }
    ddq_releasedatabase(dictionary);
}

// A record read by a walk grows in place of its caller (a larger attribute),
// shrinks again, and is saved and read back whole.
TEST(VeldaRecordBlocks, ACopyFromAWalkGrowsAndShrinksLikeAnyRecord)
{
    tavtest::TempDir dir;
    std::wstring wide = dir.file(L"grow.dat");
    std::string path(wide.begin(), wide.end());
    ddq_handle dictionary = ddq_createdatabase("*.dat", 4096, 16, 2, 1, 16, 0);
    qb_file_handle file = ddq_initfile(dictionary, path.c_str(), 20, 0);
    ASSERT_GE(file, 0);
    ASSERT_EQ(qbcreatefile(file), 0);
    const uint8_t small[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    qb_record* r = qbcreaterec(file, "A", keyOf(1).c_str());
    ASSERT_EQ(qbinsertatt(file, &r, kBody, small, sizeof small), 0);
    ASSERT_EQ(qbsaverec(file, r), 0);
    qbreleaseatt(r);

    std::vector<uint8_t> large(3000);
    for (size_t k = 0; k < large.size(); ++k)
        large[k] = static_cast<uint8_t>(k * 13);
    for (const std::vector<uint8_t>& value : {large, std::vector<uint8_t>(small, small + 10)}) {
        qb_record* read = qbfirstrec(file);
        ASSERT_NE(read, nullptr);
        ASSERT_GE(qbinsertatt(file, &read, kBody, value.data(), static_cast<uint16_t>(value.size())), 0);
        ASSERT_EQ(qbsaverec(file, read), 0);
        qbreleaseatt(read);
        qb_record* back = qbfirstrec(file);
        ASSERT_NE(back, nullptr);
        std::vector<uint8_t> got(4000);
        uint16_t count = 0;
        qbcopyatt(file, back, kBody, &count, got.data(), static_cast<short>(got.size()));
        EXPECT_EQ(count, value.size());
        EXPECT_EQ(memcmp(got.data(), value.data(), value.size()), 0);
        qbreleaseatt(back);
    }
    void* grown = qb_realloc_mem(qbfirstrec(file), 5000);
    ASSERT_NE(grown, nullptr);
    memset(grown, 1, 5000);
    qb_free_mem(grown);
    qbclosedatabase(file);
    ddq_releasedatabase(dictionary);
}
