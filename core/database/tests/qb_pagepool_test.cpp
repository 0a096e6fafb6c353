// The page pool: changed pages reach the file together when a bracket ends;
// a pool too small for a bracket writes them earlier, journaled, so that a
// crash still leaves the file as it was; pages read in groups stop at the
// end of a cut file; the slots hand the pool's memory back when the bracket
// ends; the pool allocates no more buffers than its limit; an opening that
// only reads fills the memory closed pools left, and reads the rest through
// a view of the file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "database/qb_index.h"
#include "database/qb_journal.h"
#include "database/qb_pagepool.h"
#include "database/velda_access.h"
#include "tav_test_support.h"
#include "velda_db_fixture.h"

namespace {

using veldatest::Layout;
using veldatest::TestDb;

constexpr size_t kPage = 1024;
constexpr size_t kGroup = 64 * 1024 / kPage; // pages read together
using Model = std::map<std::string, std::string>;

void put(qb_file_handle h, Model* model, const std::string& id, size_t length, char fill)
{
    (*model)[id] = veldatest::recordOf(h, id, length, fill);
    ASSERT_EQ(qbsaverec(h, reinterpret_cast<const qb_record*>((*model)[id].data())), 0) << id;
}

// Bytes of a file that may be open without sharing.
int64_t sizeOf(const std::wstring& name)
{
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &a))
        return -1;
    return (static_cast<int64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// A file of 300 records; the model of its records.
Model filledFile(const std::wstring& name)
{
    Model model;
    TestDb db(name);
    EXPECT_EQ(qbbeginquickupdate(db.handle()), 0);
    for (int i = 0; i < 300; ++i)
        put(db.handle(), &model, "K" + std::to_string(1000 + i * 7), i % 10 == 0 ? 400 : 60, 'a');
    EXPECT_EQ(qbendquick(db.handle()), 0);
    return model;
}

// A file of n records with ids prefix + a number, inserted in an order that
// jumps across the keys (a walk in key order then jumps between the pages);
// the model of its records.
Model shuffledFile(const std::wstring& name, const std::string& prefix, int n)
{
    Model model;
    TestDb db(name);
    EXPECT_EQ(qbbeginquickupdate(db.handle()), 0);
    for (int i = 0; i < n; ++i)
        put(db.handle(), &model, prefix + std::to_string(100000 + (i * 7919) % n), 60, static_cast<char>('a' + i % 26));
    EXPECT_EQ(qbendquick(db.handle()), 0);
    return model;
}

// Inserts and replacements over most pages of a filled file, far more pages
// than the cache slots hold; deletions too when asked (freed pages are
// written at once).
void changeMany(qb_file_handle h, Model* model, bool deletions)
{
    for (int i = 0; i < 300; ++i)
        put(h, model, "N" + std::to_string(1000 + i * 3), 80, 'n');
    for (int i = 0; i < 300; i += 4) {
        const std::string id = "K" + std::to_string(1000 + i * 7);
        if (deletions && i % 8 == 0) {
            ASSERT_EQ(qbdeleterec(h, "A", id.c_str()), 0);
            model->erase(id);
        } else {
            put(h, model, id, 300, 'r');
        }
    }
}

TEST(VeldaPagePool, ChangedPagesReachTheFileTogetherWhenTheBracketEnds)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"pool.dat");
    const std::wstring journal = qb_journal_name(name.c_str());
    Model model = filledFile(name);
    const std::string before = tavtest::readFileBytes(name);

    qb_file_handle h = veldatest::setupTestFile(name, Layout());
    ASSERT_EQ(qbbeginquickupdate(h), 0);
    changeMany(h, &model, false);
    EXPECT_GT(qb_file_from_handle(h)->header.page_count * kPage, before.size()) << "the file grows";
    EXPECT_EQ(sizeOf(name), static_cast<int64_t>(before.size())) << "nothing written before the bracket ends";
    EXPECT_FALSE(qb_file_exists(journal.c_str())) << "no page overwritten yet";
    ASSERT_EQ(qbendquick(h), 0);

    EXPECT_FALSE(qb_file_exists(journal.c_str()));
    EXPECT_EQ(sizeOf(name), static_cast<int64_t>(qb_file_from_handle(h)->header.page_count * kPage));
    EXPECT_EQ(veldatest::checkedRecords(h), veldatest::valuesOf(model));
    qbclosedatabase(h);
}

TEST(VeldaPagePool, AFullPoolWritesWithinTheBracketAndACrashStillLeavesTheFileAsItWas)
{
    for (size_t limit : {1, 4, 12}) {
        tavtest::TempDir dir;
        const std::wstring name = dir.file(L"small.dat");
        const std::wstring journal = qb_journal_name(name.c_str());
        const Model model = filledFile(name);
        const std::string before = tavtest::readFileBytes(name);

        // A writer that dies within the bracket: its handle goes without a flush.
        Model changed = model;
        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        ASSERT_EQ(qbbeginquickupdate(h), 0);
        qb_pool_set_limit(qb_file_from_handle(h), limit);
        changeMany(h, &changed, true);
        qb_release_file_handle(h);
        EXPECT_GT(sizeOf(name), static_cast<int64_t>(before.size())) << "pages written, pool of " << limit;
        ASSERT_TRUE(qb_file_exists(journal.c_str())) << limit;

        // Each page has one image in the journal, the one of the bracket's start.
        const std::string j = tavtest::readFileBytes(journal);
        std::set<uint32_t> pages;
        for (size_t at = 0; at + 32 <= j.size();) {
            uint32_t count = 0;
            memcpy(&count, &j[at + 12], 4);
            at += 32;
            for (uint32_t i = 0; i < count && at + 8 + kPage <= j.size(); ++i, at += 8 + kPage) {
                uint32_t page = 0;
                memcpy(&page, &j[at], 4);
                EXPECT_TRUE(pages.insert(page).second) << "page " << page << " journaled twice, pool of " << limit;
                EXPECT_EQ(j.substr(at + 8, kPage), before.substr(page * kPage, kPage)) << page;
            }
        }

        h = veldatest::setupTestFile(name, Layout());
        EXPECT_EQ(veldatest::checkedRecords(h), veldatest::valuesOf(model)) << "rolled back, pool of " << limit;
        EXPECT_EQ(tavtest::readFileBytes(name), before) << limit;

        // The same bracket ended: all of it is in the file.
        changed = model;
        ASSERT_EQ(qbbeginquickupdate(h), 0);
        qb_pool_set_limit(qb_file_from_handle(h), limit);
        changeMany(h, &changed, true);
        ASSERT_EQ(qbendquick(h), 0);
        EXPECT_FALSE(qb_file_exists(journal.c_str()));
        EXPECT_EQ(veldatest::checkedRecords(h), veldatest::valuesOf(changed)) << "pool of " << limit;
        qbclosedatabase(h);
    }
}

TEST(VeldaPagePool, PagesReadInGroupsStopAtTheEndOfACutFile)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"whole.dat");
    Model model = shuffledFile(name, "R", 600);
    // The level-2 and data page of each record.
    std::map<std::string, uint16_t> lastPage;
    {
        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        ASSERT_EQ(qbbeginquickread(h), 0);
        qb_file* f = qb_file_from_handle(h);
        for (const auto& item : model) {
            uint8_t key[50];
            int16_t path[5];
            qb_make_key(f, key, "A", item.first.c_str());
            ASSERT_EQ(qb_find_path(f, key, path), 0);
            lastPage[item.first] = std::max(f->slots[path[QB_PATH_L2_SLOT]].page, f->slots[path[QB_PATH_DATA_SLOT]].page);
        }
        qbendquick(h);
        qbclosedatabase(h);
    }
    const std::string whole = tavtest::readFileBytes(name);
    ASSERT_GT(whole.size(), 40 * kPage);

    const std::wstring cut = dir.file(L"cut.dat");
    for (size_t size : {whole.size() - kPage / 2, whole.size() / 2 + 100}) {
        tavtest::writeFileBytes(cut, whole.substr(0, size));
        qb_file_handle h = veldatest::setupTestFile(cut, Layout());
        // One opening for all finds, in an order that jumps across the file.
        ASSERT_EQ(qbbeginquickread(h), 0);
        std::vector<std::string> ids;
        for (const auto& item : model)
            ids.push_back(item.first);
        std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
        int readable = 0;
        for (const std::string& id : ids) {
            qb_record* r = qbfindrec(h, "A", id.c_str(), 0);
            std::string found = r ? std::string(reinterpret_cast<const char*>(r), qb_record_length(r)) : "";
            qbreleaseatt(r);
            if ((lastPage[id] + 1) * kPage <= size) {
                EXPECT_EQ(found, model[id]) << id << ", cut at " << size;
                ++readable;
            } else {
                EXPECT_EQ(found, "") << id << ", cut at " << size;
                EXPECT_EQ(qbgetlasterror(h), QB_E_IO) << id << ", cut at " << size;
            }
        }
        EXPECT_GT(readable, 100) << "cut at " << size;
        qbendquick(h);
        qbclosedatabase(h);
    }
}

// The records of the file in key order, walked within the caller's bracket.
std::vector<std::string> walked(qb_file_handle h)
{
    std::vector<std::string> records;
    for (qb_record* r = qbfirstrec(h); r;) {
        records.emplace_back(reinterpret_cast<const char*>(r), qb_record_length(r));
        qb_record* next = qbnextrec(h, nullptr);
        qbreleaseatt(r);
        r = next;
    }
    return records;
}

TEST(VeldaPagePool, WalksRoundAFileLargerThanThePoolReadOnlyThePagesThatDoNotFit)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"large.dat");
    const Model model = shuffledFile(name, "W", 800);
    const int pages = static_cast<int>(sizeOf(name) / static_cast<int64_t>(kPage));
    ASSERT_GT(pages, 60);
    qb_file_handle h = veldatest::setupTestFile(name, Layout());
    ASSERT_EQ(qbbeginquickread(h), 0);
    qb_file* f = qb_file_from_handle(h);
    const size_t limit = static_cast<size_t>(pages / 2);
    qb_pool_set_limit(f, limit);
    // The pool's own reads, as in an opening that cannot map the file.
    qb_pool_allow_view(f, false);
    EXPECT_EQ(walked(h), veldatest::valuesOf(model));
    // Each later walk reads about the pages beyond the pool, not every page
    // (giving up the page kept longest ago would miss on each one).
    for (int round = 0; round < 2; ++round) {
        const int before = qb_pool_reads(f);
        EXPECT_EQ(walked(h), veldatest::valuesOf(model)) << round;
        EXPECT_LT(qb_pool_reads(f) - before, pages - static_cast<int>(limit) + pages / 8) << "round " << round
                                                                                           << ", " << pages << " pages";
    }
    // Finds after the walks still see every record.
    for (const auto& item : model) {
        qb_record* r = qbfindrec(h, "A", item.first.c_str(), 0);
        ASSERT_NE(r, nullptr) << item.first;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r), qb_record_length(r)), item.second);
        qbreleaseatt(r);
    }
    qbendquick(h);
    qbclosedatabase(h);
}

// The slots' buffers and their bytes.
std::map<uint8_t*, std::string> slotBuffers(const qb_file* f)
{
    std::map<uint8_t*, std::string> buffers;
    for (int i = 0; i < f->slot_count; ++i)
        buffers[f->slots[i].buffer] = std::string(reinterpret_cast<const char*>(f->slots[i].buffer), kPage);
    return buffers;
}

std::set<uint8_t*> keysOf(const std::map<uint8_t*, std::string>& buffers)
{
    std::set<uint8_t*> keys;
    for (const auto& item : buffers)
        keys.insert(item.first);
    return keys;
}

// A walk leaves buffers that are not the slots' own in them (the pool's, or
// the view's); when the bracket ends the slots hold their own again, with
// the same bytes.
void slotsGetTheirOwnBuffersBack(bool view)
{
    tavtest::TempDir dir;
    const std::wstring nameA = dir.file(L"a.dat");
    const std::wstring nameB = dir.file(L"b.dat");
    shuffledFile(nameA, "A", 800);
    const Model modelB = shuffledFile(nameB, "B", 800);
    qb_file_handle a = veldatest::setupTestFile(nameA, Layout());
    qb_file_handle b = veldatest::setupTestFile(nameB, Layout());
    qb_file* fa = qb_file_from_handle(a);

    const std::set<uint8_t*> own = keysOf(slotBuffers(fa));
    qb_pool_free_kept();
    ASSERT_EQ(qbbeginquickread(a), 0);
    qb_pool_allow_view(fa, view);
    walked(a);
    const std::map<uint8_t*, std::string> held = slotBuffers(fa);
    EXPECT_NE(keysOf(held), own) << "a walk leaves buffers of the pool or the view in the slots";
    ASSERT_EQ(qbendquick(a), 0);
    const std::map<uint8_t*, std::string> after = slotBuffers(fa);
    EXPECT_EQ(keysOf(after), own);
    std::multiset<std::string> heldBytes, afterBytes;
    for (const auto& item : held)
        heldBytes.insert(item.second);
    for (const auto& item : after)
        afterBytes.insert(item.second);
    EXPECT_EQ(afterBytes, heldBytes) << "the slots keep their pages' bytes";

    // The next pool reuses the memory the first one had; a file that writes
    // its slots while closed (as creating does) must not reach into it.
    ASSERT_EQ(qbbeginquickread(b), 0);
    qb_pool_allow_view(qb_file_from_handle(b), view);
    EXPECT_EQ(walked(b), veldatest::valuesOf(modelB));
    ASSERT_EQ(qbcreatefile(a), 0);
    EXPECT_EQ(walked(b), veldatest::valuesOf(modelB));
    EXPECT_EQ(qbgetlasterror(b), 0);
    qbendquick(b);
    EXPECT_TRUE(veldatest::checkedRecords(a).empty());
    qbclosedatabase(a);
    qbclosedatabase(b);
}

TEST(VeldaPagePool, SlotsGetTheirOwnBuffersBackWhenTheBracketEnds)
{
    // Slots hold buffers of the pool's blocks, or point into a view of the file.
    for (bool view : {false, true}) {
        SCOPED_TRACE(view ? "through a view" : "group reads");
        slotsGetTheirOwnBuffersBack(view);
    }
}

// A reading opening reads through a read-only view of the file, or through
// group reads when it cannot map it; an updating one never maps the file.
TEST(VeldaPagePool, AReadingOpeningReadsThroughAViewOfTheFileOrInGroups)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"view.dat");
    const Model model = shuffledFile(name, "V", 1500);
    ASSERT_GT(static_cast<size_t>(sizeOf(name)) / kPage, 2 * kGroup);
    for (bool view : {true, false}) {
        SCOPED_TRACE(view ? "mapped" : "mapping refused");
        qb_pool_free_kept();
        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        ASSERT_EQ(qbbeginquickread(h), 0);
        qb_file* f = qb_file_from_handle(h);
        qb_pool_allow_view(f, view);
        EXPECT_EQ(walked(h), veldatest::valuesOf(model));
        EXPECT_EQ(qb_pool_viewing(f), view);
        EXPECT_EQ(qb_pool_buffers(f) <= kGroup, view) << "a view needs buffers for the first few pages alone";
        for (const auto& item : model) {
            qb_record* r = qbfindrec(h, "A", item.first.c_str(), 0);
            ASSERT_NE(r, nullptr) << item.first;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r), qb_record_length(r)), item.second);
            qbreleaseatt(r);
        }
        EXPECT_EQ(walked(h), veldatest::valuesOf(model)) << "again in the same opening";
        EXPECT_EQ(qbendquick(h), 0);
        EXPECT_FALSE(qb_pool_viewing(f));

        ASSERT_EQ(qbbeginquickupdate(h), 0);
        EXPECT_EQ(walked(h), veldatest::valuesOf(model));
        EXPECT_FALSE(qb_pool_viewing(f)) << "an updating opening reads in groups";
        EXPECT_EQ(qbendquick(h), 0);
        qbclosedatabase(h);
    }
}

// While a reading opening holds pages of its view, the file cannot change:
// writes through the handle are refused before they touch a page, and no
// other handle can open the file for writing. Reopened for updating, the
// same handle changes and grows the file, and the next reading opening maps
// the grown file.
TEST(VeldaPagePool, AFileReadThroughAViewChangesOnlyWhenReopenedForUpdating)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"held.dat");
    Model model = shuffledFile(name, "H", 1500);
    const std::string before = tavtest::readFileBytes(name);
    qb_pool_free_kept();
    qb_file_handle h = veldatest::setupTestFile(name, Layout());
    ASSERT_EQ(qbbeginquickread(h), 0);
    qb_file* f = qb_file_from_handle(h);

    // Half a walk, so that the slots point into the view.
    qb_record* r = qbfirstrec(h);
    for (size_t i = 0; r && i < model.size() / 2; ++i) {
        qb_record* next = qbnextrec(h, nullptr);
        qbreleaseatt(r);
        r = next;
    }
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(qb_pool_viewing(f));
    const std::string held(reinterpret_cast<const char*>(r), qb_record_length(r));
    EXPECT_EQ(qbsaverec(h, reinterpret_cast<const qb_record*>(held.data())), QB_E_READ_ONLY);
    EXPECT_EQ(qbdeleterec(h, "A", model.begin()->first.c_str()), QB_E_READ_ONLY);
    qbreleaseatt(r);

    qb_retry_policy saved = qb_get_retry_policy();
    qb_set_retry_policy({2, saved.other_tries, 20});
    qb_file_handle writer = veldatest::setupTestFile(name, Layout());
    EXPECT_EQ(qbbeginquickupdate(writer), QB_E_LOCKED) << "no writer beside a reading opening";
    qb_set_retry_policy(saved);
    EXPECT_EQ(walked(h), veldatest::valuesOf(model));
    EXPECT_EQ(tavtest::readFileBytes(name), before);

    // The same handle reopened for updating, in the middle of a reading walk.
    ASSERT_NE(qbfirstrec(h), nullptr);
    ASSERT_EQ(qbbeginquickupdate(h), 0);
    EXPECT_FALSE(qb_pool_viewing(f));
    for (int i = 0; i < 600; ++i)
        put(h, &model, "G" + std::to_string(5000 + i), 120, 'g');
    EXPECT_EQ(walked(h), veldatest::valuesOf(model));
    ASSERT_EQ(qbendquick(h), 0);
    EXPECT_GT(tavtest::readFileBytes(name).size(), before.size()) << "the file grew";

    // Without the memory the updating opening left, the reading one maps the grown file.
    qb_pool_free_kept();
    ASSERT_EQ(qbbeginquickread(h), 0);
    EXPECT_EQ(walked(h), veldatest::valuesOf(model));
    EXPECT_TRUE(qb_pool_viewing(f));
    EXPECT_EQ(qbendquick(h), 0);
    EXPECT_EQ(veldatest::checkedRecords(h), veldatest::valuesOf(model));
    qbclosedatabase(h);
    qbclosedatabase(writer);
}

// The memory of a pool that closed is kept for the next ones. An opening
// that only reads copies the pages it reads into that memory while there is
// any, never taking more, and maps the file only when it runs out: with all
// the file's pages kept it never maps it, with two groups' worth (or none)
// it reads a few pages singly and then through the view.
TEST(VeldaPagePool, AReadingOpeningFillsTheMemoryOfClosedPoolsBeforeItMapsTheFile)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"kept.dat");
    const Model model = shuffledFile(name, "M", 3000);
    const size_t pages = tavtest::readFileBytes(name).size() / kPage;
    ASSERT_GT(pages, 4 * kGroup);
    qb_file_handle h = veldatest::setupTestFile(name, Layout());
    qb_file* f = qb_file_from_handle(h);
    for (size_t limit : {pages + kGroup, 2 * kGroup, size_t{0}}) {
        SCOPED_TRACE("an updating walk's pool of " + std::to_string(limit));
        qb_pool_free_kept();
        size_t kept = 0;
        if (limit) {
            ASSERT_EQ(qbbeginquickupdate(h), 0);
            qb_pool_set_limit(f, limit);
            EXPECT_EQ(walked(h), veldatest::valuesOf(model));
            kept = qb_pool_buffers(f);
            ASSERT_EQ(qbendquick(h), 0);
        }
        ASSERT_EQ(qbbeginquickread(h), 0);
        EXPECT_EQ(walked(h), veldatest::valuesOf(model));
        EXPECT_EQ(qb_pool_viewing(f), kept < pages);
        EXPECT_LE(qb_pool_buffers(f), kept) << "the pool takes no memory of its own";
        if (kept >= pages) {
            EXPECT_GE(qb_pool_buffers(f), pages / 2) << "the kept memory holds the pages read";
        }
        EXPECT_EQ(walked(h), veldatest::valuesOf(model)) << "again in the same opening";
        for (const auto& item : model) {
            qb_record* r = qbfindrec(h, "A", item.first.c_str(), 0);
            ASSERT_NE(r, nullptr) << item.first;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r), qb_record_length(r)), item.second);
            qbreleaseatt(r);
        }
        ASSERT_EQ(qbendquick(h), 0);
        EXPECT_FALSE(qb_pool_viewing(f));
    }
    qbclosedatabase(h);
}

// The object ID of a record, without its padding.
std::string idOf(qb_file_handle h, const qb_record* r)
{
    char classId[2] = {}, objectId[11] = {};
    EXPECT_EQ(qbgetID(h, r, classId, objectId), 0);
    std::string id(objectId);
    return id.substr(0, id.find(' '));
}

// Walks the file in an update bracket, changing the pages the walk holds:
// a run of records deleted (their pages freed, then taken again by new
// records), every third other one made longer (pages split and appended).
void changeWhileWalking(qb_file_handle h, Model* model)
{
    int i = 0;
    for (qb_record* r = qbfirstrec(h); r; ++i) {
        const std::string id = idOf(h, r);
        if (i >= 100 && i < 250) {
            ASSERT_EQ(qbdeleterec(h, "A", id.c_str()), 0) << id;
            model->erase(id);
        } else if (i % 3 == 0) {
            put(h, model, id, 200, 'x');
        }
        qb_record* next = qbnextrec(h, r);
        qbreleaseatt(r);
        r = next;
    }
    ASSERT_EQ(qbgetlasterror(h), 0);
    for (int k = 0; k < 150; ++k)
        put(h, model, "X" + std::to_string(1000 + k), 60, 'n');
}

TEST(VeldaPagePool, PagesChangedWhileAWalkHoldsThemReachTheFileOrRollBackWhole)
{
    for (bool crash : {false, true}) {
        tavtest::TempDir dir;
        const std::wstring name = dir.file(L"walk.dat");
        const Model model = shuffledFile(name, "W", 800);
        const std::string before = tavtest::readFileBytes(name);

        Model changed = model;
        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        ASSERT_EQ(qbbeginquickupdate(h), 0);
        changeWhileWalking(h, &changed);
        EXPECT_GT(qb_pool_reads(qb_file_from_handle(h)), 16) << "groups were read";
        EXPECT_EQ(changed.size(), model.size());
        if (crash) {
            qb_release_file_handle(h);
            h = veldatest::setupTestFile(name, Layout());
            EXPECT_EQ(veldatest::checkedRecords(h), veldatest::valuesOf(model));
            EXPECT_EQ(tavtest::readFileBytes(name), before);
        } else {
            ASSERT_EQ(qbendquick(h), 0);
            EXPECT_EQ(veldatest::checkedRecords(h), veldatest::valuesOf(changed));
        }
        qbclosedatabase(h);
    }
}

TEST(VeldaPagePool, APoolNeverAllocatesMoreBuffersThanItsLimit)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"limit.dat");
    const Model model = shuffledFile(name, "L", 3000);
    const size_t pages = static_cast<size_t>(sizeOf(name)) / kPage;
    ASSERT_GT(pages, 3 * kGroup);
    // Below, at and beyond a group, and more than the file has.
    for (size_t limit : {size_t{1}, size_t{5}, kGroup - 1, kGroup, kGroup + 1, 2 * kGroup + 7, pages + kGroup}) {
        qb_file_handle h = veldatest::setupTestFile(name, Layout());
        ASSERT_EQ(qbbeginquickread(h), 0);
        qb_file* f = qb_file_from_handle(h);
        qb_pool_set_limit(f, limit);
        qb_pool_allow_view(f, false);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(walked(h), veldatest::valuesOf(model)) << "pool of " << limit << ", round " << round;
            EXPECT_LE(qb_pool_buffers(f), limit) << round;
            EXPECT_GE(qb_pool_buffers(f), std::min(limit, pages / 2)) << "the pool is used, " << limit;
        }
        qbendquick(h);
        qbclosedatabase(h);
    }
}

} // namespace
