// The record index: a model-based run against std::map, the full root, the
// search modes, chains and attachments, and damaged files.
#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "database/qb_index.h"
#include "database/velda_access.h"
#include "tav_test_support.h"
#include "velda_db_fixture.h"

namespace {

using veldatest::Layout;
using veldatest::TestDb;

constexpr qb_attribute_id kText = 1550;

// A null record becomes an empty string, so "not found" can be compared like any other result. The
// record stays with the caller.
std::string recordBytes(const uint8_t* r)
{
    return r ? std::string(reinterpret_cast<const char*>(r), qb_record_length(r)) : std::string();
}

// A record of class "A" with a text body of n characters derived from the key.
std::string makeRecord(qb_file_handle h, const std::string& id, int n)
{
    qb_record* r = qbcreaterec(h, "A", id.c_str());
    std::string text(static_cast<size_t>(n), 'x');
    // The body depends on the key and the position, so a body returned under the wrong key or
    // pieced together wrongly shows up. For "BIG" the first character is 'B' = 66, 66 % 26 = 14,
    // which gives 'o'.
    for (int i = 0; i < n; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>('a' + (id[static_cast<size_t>(i) % id.size()] + i) % 26);
    // With n = 0 the record has no text attribute at all, rather than an empty one.
    if (n > 0)
        qbinsertatt(h, &r, kText, text.data(), static_cast<uint16_t>(n));
    std::string bytes = recordBytes(r);
    qbreleaseatt(r);
    return bytes;
}

// Stores without an attachment of its own: a null pointer with length 0 leaves an attachment
// already on the record in place, which the attachment test relies on.
short store(qb_file* f, const std::string& record)
{
    return qb_store_record(f, reinterpret_cast<const qb_record*>(record.data()), nullptr, 0);
}

// Searches from the given key, not from the file's current position (the argument 1), and returns
// a copy. The located record is released here, so callers own nothing; an empty string means that
// no record was found.
std::string locate(qb_file* f, int mode, const uint8_t* key)
{
    uint8_t* r = qb_locate_record(f, mode, key, 1, 0, nullptr);
    std::string bytes = recordBytes(r);
    qbreleaseatt(r);
    return bytes;
}

std::string findId(qb_file* f, const std::string& id)
{
    uint8_t key[50];
    qb_make_key(f, key, "A", id.c_str());
    return locate(f, QB_FIND_EXACT, key);
}

// Object ID of the i-th record of the damage tests: keys spread over the file.
std::string spreadId(int i)
{
    char id[11];
    // 37 and 1000 share no factor, so the first 1000 values of i give distinct ids, while
    // neighbours in i land far apart in the key order. For i = 28, 1036 % 1000 = 36 gives "K0036".
    snprintf(id, sizeof id, "K%04d", i * 37 % 1000);
    return id;
}

// Walks the whole file forwards and backwards and finds every key.
void verify(qb_file_handle h, const std::map<std::string, std::string>& model)
{
    qb_file* f = qb_file_from_handle(h);
    char message[128];
    ASSERT_EQ(qbcheckindex(h, message, sizeof message), 0) << message;
    const uint32_t count = f->header.record_count;
    ASSERT_EQ(count, model.size());
    // The finds and walks below run between this header read and the qb_close_file further down;
    // the spans that write pass 1 instead of 0.
    ASSERT_EQ(qb_read_file_header(f, 0), 0);
    for (const auto& item : model)
        ASSERT_EQ(findId(f, item.first), item.second) << item.first;
    uint8_t key[50] = {};
    std::vector<std::string> forward, backward;
    // Each step searches anew from the key of the record just returned. The size test lets the
    // list grow to one more than the model, so a walk that repeats itself ends and then fails the
    // comparison.
    for (std::string r = locate(f, QB_FIND_FIRST, key); !r.empty() && forward.size() <= model.size();
         r = locate(f, QB_FIND_NEXT, qb_record_key(f, reinterpret_cast<const uint8_t*>(r.data()))))
        forward.push_back(r);
    // A key of 0xFE bytes sorts above the keys used here, so the first step back lands on the last
    // record.
    memset(key, 0xFE, sizeof key);
    // Inserting at the front turns the backward walk into ascending order, ready for the same
    // expected list.
    for (std::string r = locate(f, QB_FIND_PREV, key); !r.empty() && backward.size() <= model.size();
         r = locate(f, QB_FIND_PREV, qb_record_key(f, reinterpret_cast<const uint8_t*>(r.data()))))
        backward.insert(backward.begin(), r);
    // Steps from the current position follow the cached path.
    std::vector<std::string> fromPosition;
    for (qb_record* r = qbfirstrec(h); r && fromPosition.size() <= model.size();) {
        fromPosition.push_back(recordBytes(r));
        qbreleaseatt(r);
        // A null record means "from the current position", which is why r can be released before
        // the step.
        r = qbnextrec(h, nullptr);
    }
    std::vector<std::string> members;
    for (qb_record* r = qbfirstmember(h, "A"); r && members.size() <= model.size();) {
        members.push_back(recordBytes(r));
        // This step starts from r itself, so here the release has to wait until the next member is
        // fetched.
        qb_record* next = qbnextmember(h, r);
        qbreleaseatt(r);
        r = next;
    }
    qb_close_file(f);
    std::vector<std::string> expected;
    // std::map iterates in ascending key order, which makes this the sequence the four walks must
    // give.
    for (const auto& item : model)
        expected.push_back(item.second);
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(members, expected);
    EXPECT_EQ(fromPosition, expected);
}

TEST(VeldaIndex, RandomRecordsMatchAMapThroughInsertsAndDeletes)
{
    tavtest::TempDir dir;
    std::wstring name = dir.path() + L"\\model.dat";
    TestDb db(name);
    qb_file* f = db.get();
    // The fixed seed gives the same keys and body sizes on each run, so a failure can be repeated.
    std::mt19937 rng(4);
    std::map<std::string, std::string> model;
    ASSERT_EQ(qb_read_file_header(f, 1), 0);
    // The loop counts distinct keys: a random id drawn twice replaces the record in the file and
    // in the model alike, and adds nothing to the size.
    while (model.size() < 10000) {
        char id[11];
        snprintf(id, sizeof id, "%010u", static_cast<unsigned>(rng() % 1000000000u));
        int kind = static_cast<int>(rng() % 20);
        // Out of 20 draws, on average 15 give bodies of 0 to 119 characters, four give 500 to 799
        // and one gives 1500 to 4499, so short records, records that take up much of a page and
        // records too long for one mix in the same tree.
        int n = kind < 15 ? static_cast<int>(rng() % 120) : kind < 19 ? 500 + static_cast<int>(rng() % 300)
                                                                      : 1500 + static_cast<int>(rng() % 3000);
        std::string record = makeRecord(db.handle(), id, n);
        ASSERT_EQ(store(f, record), 0) << id;
        model[id] = record;
    }
    ASSERT_EQ(qb_close_file(f), 0);
    verify(db.handle(), model);
    const uint16_t pagesAtFull = f->header.page_count;

    // Delete a random half, checking the index every 500 operations.
    std::vector<std::string> ids;
    for (const auto& item : model)
        ids.push_back(item.first);
    std::shuffle(ids.begin(), ids.end(), rng);
    ids.resize(ids.size() / 2);
    // A copy of the complete model, needed because the deletes erase from model and the records
    // are put back later.
    const std::map<std::string, std::string> full = model;
    ASSERT_EQ(qb_read_file_header(f, 1), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_EQ(qb_remove_record(f, "A", ids[i].c_str()), 0) << ids[i];
        // Deleting the same key again must report 1, not found, and leave the index as it is.
        EXPECT_EQ(qb_remove_record(f, "A", ids[i].c_str()), 1);
        model.erase(ids[i]);
        // i % 500 == 499 holds after 500, 1000 and so on up to 5000 deletes, ten checks in all;
        // checking after every delete would walk the whole file each time.
        if (i % 500 == 499) {
            char message[128];
            ASSERT_EQ(qbcheckindex(db.handle(), message, sizeof message), 0) << message << " after " << i;
        }
    }
    ASSERT_EQ(qb_close_file(f), 0);
    verify(db.handle(), model);

    // Putting the deleted records back reuses the freed pages.
    ASSERT_EQ(qb_read_file_header(f, 1), 0);
    // The ids come back in shuffled order, so the tree is refilled at scattered places and not
    // from one end.
    for (const std::string& id : ids) {
        ASSERT_EQ(store(f, full.at(id)), 0);
        model[id] = full.at(id);
    }
    ASSERT_EQ(qb_close_file(f), 0);
    verify(db.handle(), model);
    // The file grew only once every freed page was in use again, and by little:
    // the tree after the deletes has another shape than the one filled in order.
    const uint16_t pages = f->header.page_count;
    const uint16_t freeHead = f->header.free_head;
    // A file that grew while pages were still on the free list would mean that freed pages were
    // passed over.
    if (pages > pagesAtFull) {
        EXPECT_EQ(freeHead, QB_NO_PAGE);
    }
    // Integer division gives the allowance of one percent: 1850 pages would allow 18 more.
    EXPECT_LE(pages, pagesAtFull + pagesAtFull / 100);
}

TEST(VeldaIndex, FullPageHandsItsFirstRecordsToThePreviousPage)
{
    Layout l;
    l.pageSize = 512;
    TestDb db(std::wstring(), l);
    qb_file* f = db.get();
    std::map<std::string, std::string> model;
    // Records of 100 bytes in ascending order: the last page fills again and
    // again while the page before it has room.
    for (int i = 1; i <= 9; ++i) {
        std::string id = std::to_string(10 * i);
        // The record adds 17 bytes around its text, so 83 characters make 100 bytes.
        model[id] = makeRecord(db.handle(), id, 100 - 17);
        ASSERT_EQ(store(f, model[id]), 0);
    }
    const uint16_t pages = f->header.page_count;
    // The nine texts alone take 9 * 83 = 747 bytes, more than one 512-byte page, so two data pages
    // are the minimum. A third would show that a split was made while the previous page still had
    // room.
    EXPECT_EQ(pages, 5);  // page 0, root, level 2 and two data pages
    char message[128];
    EXPECT_EQ(qbcheckindex(db.handle(), message, sizeof message), 0) << message;
    for (const auto& item : model)
        EXPECT_EQ(findId(f, item.first), item.second);
}

// Byte patches of a sound file, each damaging one structure the index reads.
TEST(VeldaIndex, DamagedStructuresGiveTheDamagedFileCode)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"sound.dat");
    uint16_t chainPage = 0;
    {
        TestDb db(name);
        qb_file* f = db.get();
        // "BIG" has to sort before "SMALL": it is then the first record of the data page, the one
        // the record length patch hits, and its 3000 characters need a chain.
        ASSERT_EQ(store(f, makeRecord(db.handle(), "BIG", 3000)), 0);
        ASSERT_EQ(store(f, makeRecord(db.handle(), "SMALL", 20)), 0);
        uint8_t key[50];
        int16_t path[5];
        qb_make_key(f, key, "A", "BIG");
        ASSERT_EQ(qb_read_file_header(f, 0), 0);
        ASSERT_EQ(qb_find_path(f, key, path), 0);
        // An entry starts with a 2-byte length and an 11-byte key, so for a body kept in a chain
        // the first chain page number is at offset 2 + 11 = 13.
        chainPage = qb_get_u16(qb_page_body(f, path[QB_PATH_DATA_SLOT]) + path[QB_PATH_RECORD] + 13);
        qb_close_file(f);
    }
    const std::string sound = tavtest::readFileBytes(name);
    // Each patch overwrites the two bytes at a file offset, counted as page * 1024 plus the place
    // in the page. The first one hits page 1, the root, past 3 bytes of page head and an 11-byte
    // key, where the child's page number is: 1024 + 3 + 11 = 1038.
    struct Patch {
        const char* what;
        size_t at;
        uint16_t value;
    } patches[] = {
        {"root child outside the file", 1024 + 3 + 11, 0x7777},
        {"level-2 child zero", 2 * 1024 + 3 + 11, 0},
        {"level-2 page of the wrong type", 2 * 1024, 0x0202},
        {"data page use beyond its capacity", 3 * 1024 + 1, 2000},
        {"record length below the key", 3 * 1024 + 3, 5},
        {"chain that loops onto itself", static_cast<size_t>(chainPage) * 1024 + 3, chainPage},
    };
    for (const Patch& p : patches) {
        std::string bytes = sound;
        // Numbers are stored low byte first: 2000 is 0x07D0 and is written as D0, then 07.
        bytes[p.at] = static_cast<char>(p.value & 0xFF);
        bytes[p.at + 1] = static_cast<char>(p.value >> 8);
        std::wstring bad = dir.file(L"bad.dat");
        tavtest::writeFileBytes(bad, bytes);
        qb_file_handle h = qbopendatabasew(nullptr, bad.c_str(), 0);
        // Opening must still succeed, because the damage is meant to be met by the search and not
        // by the open.
        ASSERT_GE(h, 0) << p.what;
        // Finding "BIG" leads through the root, the level-2 page, the data page and the chain, so
        // this one search meets each of the patched places.
        qb_record* r = qbfindrec(h, "A", "BIG", 0);
        EXPECT_EQ(r, nullptr) << p.what;
        qbreleaseatt(r);
        EXPECT_EQ(qbgetlasterror(h), QB_E_DAMAGED) << p.what;
        char message[128];
        EXPECT_EQ(qbcheckindex(h, message, sizeof message), QB_E_DAMAGED) << p.what;
        qb_record* other = qbcreaterec(h, "A", "BIG");
        // Saving over the same key takes the same path and must be refused too, instead of writing
        // into a damaged tree.
        EXPECT_NE(qbsaverec(h, other), 0) << p.what;
        qbreleaseatt(other);
        qbclosedatabase(h);
    }
}

TEST(VeldaIndex, FullRootRefusesTheSplitAndTheFileStillVerifies)
{
    Layout l;
    l.pageSize = 512;
    // Class and object ID together fill the longest key, 4 + 46 = 50 bytes. With pages of 512
    // bytes the root then holds few entries and runs full long before the loop ends.
    l.classIdLength = 4;
    l.objectIdLength = 46;
    TestDb db(std::wstring(), l);
    qb_file* f = db.get();
    short rc = 0;
    int stored = 0;
    for (int i = 0; i < 5000 && rc == 0; ++i) {
        char id[47];
        // 5003 is prime and does not divide 7919, so no id repeats within the loop and each
        // success is a new record. The ids arrive scattered: i = 1 gives 2916, i = 2 gives 829.
        snprintf(id, sizeof id, "%046d", i * 7919 % 5003);
        qb_record* r = qbcreaterec(db.handle(), "ABCD", id);
        rc = qb_store_record(f, r, nullptr, 0);
        qbreleaseatt(r);
        // Adds 1 only for a successful store; the refused one ends the loop and is not counted.
        stored += rc == 0;
    }
    EXPECT_EQ(rc, QB_E_FULL);
    char message[128];
    EXPECT_EQ(qbcheckindex(db.handle(), message, sizeof message), 0) << message;
    const uint32_t count = f->header.record_count;
    // The refused record must not have raised the count in the header.
    EXPECT_EQ(count, static_cast<uint32_t>(stored));
    // Keeps the test from passing on a file that reports itself full almost at once.
    EXPECT_GT(stored, 50);
}

TEST(VeldaIndex, SearchModesAndEmptyFiles)
{
    TestDb db;
    qb_file* f = db.get();
    uint8_t zero[50] = {}, high[50];
    memset(high, 0xFE, sizeof high);
    // On an empty file each mode must come back empty. The backward mode gets the high key, since
    // from the lowest key it would find nothing in any file.
    for (int mode = 0; mode <= 4; ++mode)
        EXPECT_EQ(locate(f, mode, mode == QB_FIND_PREV ? high : zero), "") << mode;
    std::map<std::string, std::string> model;
    // The ids leave gaps, so "C" lies between two records and "G" lies past the last one.
    for (const char* id : {"B", "D", "F"}) {
        model[id] = makeRecord(db.handle(), id, 3);
        ASSERT_EQ(store(f, model[id]), 0);
    }
    uint8_t key[50];
    qb_make_key(f, key, "A", "C");
    EXPECT_EQ(locate(f, QB_FIND_EXACT, key), "");
    // For a key that is not in the file, "at or after" and "next" agree; "next" from the existing
    // "D" below has to pass over "D" itself.
    EXPECT_EQ(locate(f, QB_FIND_AT_OR_AFTER, key), model["D"]);
    EXPECT_EQ(locate(f, QB_FIND_NEXT, key), model["D"]);
    EXPECT_EQ(locate(f, QB_FIND_PREV, key), model["B"]);
    qb_make_key(f, key, "A", "D");
    EXPECT_EQ(locate(f, QB_FIND_NEXT, key), model["F"]);
    qb_make_key(f, key, "A", "G");
    EXPECT_EQ(locate(f, QB_FIND_AT_OR_AFTER, key), "");
    EXPECT_EQ(locate(f, QB_FIND_PREV, high), model["F"]);
    EXPECT_EQ(locate(f, QB_FIND_FIRST, zero), model["B"]);
    EXPECT_EQ(qb_remove_record(f, "A", "C"), 1);

    // A valid position steps on from its cached path, not from a new search of
    // the current key: a changed current key does not move the step.
    qb_make_key(f, key, "A", "B");
    // Only the position matters here: the find leaves the file standing on "B", and its result is
    // released unused.
    qbreleaseatt(qb_locate_record(f, QB_FIND_EXACT, key, 1, QB_ATT_NONE, nullptr));
    // The current key now says "F", after which nothing follows. Getting "D" from the step
    // therefore proves that the cached path at "B" was used.
    qb_make_key(f, f->current_key, "A", "F");
    uint8_t* next = qb_locate_record(f, QB_FIND_NEXT, f->current_key, 0, QB_ATT_NONE, nullptr);
    EXPECT_EQ(recordBytes(next), model["D"]);
    qbreleaseatt(next);
    // Without a valid position the current key is searched.
    f->position_valid = 0;
    qb_make_key(f, f->current_key, "A", "B");
    next = qb_locate_record(f, QB_FIND_NEXT, f->current_key, 0, QB_ATT_NONE, nullptr);
    EXPECT_EQ(recordBytes(next), model["D"]);
    qbreleaseatt(next);
}

TEST(VeldaIndex, LongObjectIdsSortAsUnsignedNumbers)
{
    Layout l;
    l.keyType = -4;
    TestDb db(std::wstring(), l);
    qb_file* f = db.get();
    // As an unsigned number -2 is 4294967294, so it must come last although it is the smallest
    // signed value. Storing it first also keeps the insertion order from matching the expected
    // one.
    for (int32_t v : {-2, 2000000000, 5}) {
        qb_record* r = qbcreaterec(db.handle(), "A", reinterpret_cast<const char*>(&v));
        ASSERT_EQ(qb_store_record(f, r, nullptr, 0), 0);
        qbreleaseatt(r);
    }
    uint8_t key[50] = {};
    std::vector<int32_t> order;
    for (std::string r = locate(f, QB_FIND_FIRST, key); !r.empty() && order.size() < 5;
         r = locate(f, QB_FIND_NEXT, qb_record_key(f, reinterpret_cast<const uint8_t*>(r.data())))) {
        int32_t v = 0;
        // The ID follows 2 length bytes and the 1-byte class, hence offset 3. It is copied with
        // memcpy because that address need not be aligned for an int32_t.
        memcpy(&v, r.data() + 3, 4);
        order.push_back(v);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{5, 2000000000, -2}));
    // -1 has the end record's key: refused, the index stays sound.
    const int32_t minusOne = -1;
    qb_record* r = qbcreaterec(db.handle(), "A", reinterpret_cast<const char*>(&minusOne));
    EXPECT_EQ(qb_store_record(f, r, nullptr, 0), QB_E_ID_TYPE);
    qbreleaseatt(r);
    char message[128];
    EXPECT_EQ(qbcheckindex(db.handle(), message, sizeof message), 0) << message;
}

TEST(VeldaIndex, ChainsAndAttachmentsKeepTheirPlace)
{
    TestDb db;
    qb_file* f = db.get();
    const int h = qb_header_length(f);
    std::string big = makeRecord(db.handle(), "BIG", 3000);
    ASSERT_EQ(store(f, big), 0);
    int16_t path[5];
    uint8_t key[50];
    qb_make_key(f, key, "A", "BIG");
    ASSERT_EQ(qb_find_path(f, key, path), 0);
    // A body in a chain leaves only 4 bytes after the header in the data page, however long it is;
    // the first two are the number of the chain's first page.
    EXPECT_EQ(qb_stored_size(f, path[QB_PATH_DATA_SLOT], path[QB_PATH_RECORD]), h + 4);
    EXPECT_EQ(findId(f, "BIG"), big);

    const std::string att(2000, 'z');
    // The same key with a short body replaces the chained record, so the body has to move from the
    // chain into the data page while an attachment is added.
    std::string small = makeRecord(db.handle(), "BIG", 10);
    ASSERT_EQ(qb_store_record(f, reinterpret_cast<const qb_record*>(small.data()),
                              reinterpret_cast<const uint8_t*>(att.data()), static_cast<int32_t>(att.size())),
              0);
    ASSERT_EQ(qb_find_path(f, key, path), 0);
    // The body is 4 bytes of attribute head and 10 characters, 14 together. The 2000 bytes of the
    // attachment are stored elsewhere, and 10 bytes in the entry stand for them.
    EXPECT_EQ(qb_stored_size(f, path[QB_PATH_DATA_SLOT], path[QB_PATH_RECORD]), h + 10 + 14);
    EXPECT_EQ(findId(f, "BIG"), small);
    ASSERT_EQ(store(f, big), 0);  // attachment kept
    int32_t length = 0;
    // QB_ATT_DATA makes the locate return the attachment instead of the record, with its size in
    // length; the result is released like a record.
    uint8_t* a = qb_locate_record(f, QB_FIND_EXACT, key, 1, QB_ATT_DATA, &length);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), static_cast<size_t>(length)), att);
    qbreleaseatt(a);
    EXPECT_EQ(findId(f, "BIG"), big);
    // Length -1 removes the attachment, whereas 0 with a null pointer would keep it.
    ASSERT_EQ(qb_store_record(f, reinterpret_cast<const qb_record*>(big.data()), nullptr, -1), 0);
    // QB_ATT_LENGTH reports only the size through length and returns null, so there is nothing to
    // release.
    EXPECT_EQ(qb_locate_record(f, QB_FIND_EXACT, key, 1, QB_ATT_LENGTH, &length), nullptr);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(qb_remove_record(f, "A", "BIG"), 0);
    char message[128];
    EXPECT_EQ(qbcheckindex(db.handle(), message, sizeof message), 0) << message;
}

// Steps of a walk (stopping at 1000), freeing every record.
int walkCount(qb_file_handle h, qb_record* r, qb_record* (*step)(qb_file_handle, const qb_record*))
{
    int n = 0;
    while (r && n < 1000) {
        qb_record* next = step(h, r);
        qbreleaseatt(r);
        r = next;
        ++n;
    }
    // Releases the record still held when the limit ended the loop; after a normal end r is null.
    qbreleaseatt(r);
    return n;
}

TEST(VeldaIndex, DamagedCopiesFailWithoutCrashing)
{
    tavtest::TempDir dir;
    std::wstring name = dir.path() + L"\\good.dat";
    std::vector<std::string> ids;
    {
        TestDb db(name);
        qb_file* f = db.get();
        ASSERT_EQ(qb_read_file_header(f, 1), 0);
        for (int i = 0; i < 300; ++i) {
            ids.push_back(spreadId(i));
            // Every seventh record has a body of 900 characters, which fills most of a 1024-byte
            // page, so the file gets many data pages to damage.
            ASSERT_EQ(store(f, makeRecord(db.handle(), ids.back(), i % 7 == 0 ? 900 : 40)), 0);
        }
        ASSERT_EQ(qb_close_file(f), 0);
    }
    const std::string good = tavtest::readFileBytes(name);
    std::mt19937 rng(7);
    std::wstring bad = dir.path() + L"\\bad.dat";
    for (int round = 0; round < 40; ++round) {
        std::string copy = good;
        if (round < 10) {
            // Rounds 0 to 9 cut the file to that many tenths of its size: round 0 leaves it empty,
            // round 3 keeps 30 percent.
            copy.resize(copy.size() * static_cast<size_t>(round) / 10);
        } else {
            // Later rounds change one to four bytes. Page 0 is spared, so that the header still
            // opens, and XOR with 1 to 255 cannot leave the chosen byte as it was.
            for (int i = 0; i < 1 + round % 4; ++i)
                copy[1024 + rng() % (copy.size() - 1024)] ^= static_cast<char>(1 + rng() % 255);
        }
        tavtest::writeFileBytes(bad, copy);
        qb_file_handle h = qbopendatabasew(nullptr, bad.c_str(), 0);
        // A cut file opens while its header and root page are there.
        if (h < 0)
            continue;
        char message[128];
        short checked = qbcheckindex(h, message, sizeof message);
        if (round < 10) {
            EXPECT_EQ(checked, QB_E_DAMAGED) << round;
        }
        qbbeginquickread(h);
        EXPECT_LT(walkCount(h, qbfirstrec(h), qbnextrec), 1000) << round;
        EXPECT_LT(walkCount(h, qblastrec(h), qbprevrec), 1000) << round;
        // With a text filter set, the member walk also has to look into the attributes of damaged
        // records, which the plain walks above do not ask for.
        qbsetfilter(h, kText, "", "a", 1);
        EXPECT_LT(walkCount(h, qbfirstmember(h, "A"), qbnextmember), 1000) << round;
        qbresetfilter(h);
        qbendquick(h);
        qbbeginquickupdate(h);
        // The calls on every tenth id search, delete, change an attribute and save. Their results
        // are ignored, since damage may make any of them fail; what counts is that they return.
        for (size_t i = 0; i < ids.size(); i += 10) {
            qbreleaseatt(qbfindrec(h, "A", ids[i].c_str(), 1));
            qbdeleterec(h, "A", ids[i].c_str());
            qbsaveatt(h, "A", ids[i].c_str(), kText, "x", 1);
            std::string record = makeRecord(h, ids[i], 300);
            qbsaverec(h, reinterpret_cast<const qb_record*>(record.data()));
        }
        qbendquick(h);
        qbclosedatabase(h);
    }
}

// A file of 250 records: small and larger inline bodies, bodies in chains,
// and attachments beside inline and chained bodies; its bytes.
std::string soundFile(const std::wstring& name)
{
    TestDb db(name);
    qb_file* f = db.get();
    EXPECT_EQ(qb_read_file_header(f, 1), 0);
    for (int i = 0; i < 250; ++i) {
        // Multiples of 9 get 1400 characters, too many for a 1024-byte page, so these bodies go
        // into chains. Other multiples of 4 get 300, the rest 30.
        std::string record = makeRecord(db.handle(), spreadId(i), i % 9 == 0 ? 1400 : i % 4 == 0 ? 300 : 30);
        // Only multiples of 3 get the attachment, as the others pass length 0. Record 45 thus has
        // a chained body and 1100 attached bytes, record 3 a short body and 40.
        const std::string attachment(static_cast<size_t>(i % 5 == 0 ? 1100 : 40), static_cast<char>('a' + i % 26));
        EXPECT_EQ(qb_store_record(f, reinterpret_cast<const qb_record*>(record.data()),
                                  reinterpret_cast<const uint8_t*>(attachment.data()),
                                  i % 3 == 0 ? static_cast<int32_t>(attachment.size()) : 0),
                  0);
    }
    // Deletes leave pages on the free list.
    for (int i = 0; i < 250; i += 11)
        EXPECT_EQ(qb_remove_record(f, "A", spreadId(i).c_str()), 0);
    EXPECT_EQ(qb_close_file(f), 0);
    EXPECT_NE(f->header.free_head, QB_NO_PAGE);
    return tavtest::readFileBytes(name);
}

// Damage of a few kinds: flipped bytes, page heads and descriptors set to
// other page numbers, a page copied over another, header fields.
void damage(std::string& bytes, std::mt19937& rng)
{
    const size_t pages = bytes.size() / 1024;
    auto at = [&](size_t page, size_t offset) -> char& { return bytes[page * 1024 + offset]; };
    // Gives 1 to pages - 1, so the header page is reached only by the last kind of damage.
    auto anyPage = [&] { return 1 + rng() % (pages - 1); };
    switch (rng() % 5) {
    case 0:
        for (unsigned i = 0, n = 1 + rng() % 4; i < n; ++i)
            bytes[1024 + rng() % (bytes.size() - 1024)] ^= static_cast<char>(1 + rng() % 255);
        break;
    case 1: {
        const size_t page = anyPage(), offset = 1 + rng() % 16;
        // One time in three the value is any 16-bit number; otherwise it is 0 to pages + 1, mostly
        // a page that exists, which is harder to detect than one far outside the file. The last
        // valid number is pages - 1, so two values lie just past the end.
        const uint16_t value = static_cast<uint16_t>(rng() % 3 == 0 ? rng() : rng() % (pages + 2));
        at(page, offset) = static_cast<char>(value & 0xFF);
        at(page, offset + 1) = static_cast<char>(value >> 8);
        break;
    }
    case 2: {
        // Both may be the same page, in which case the round leaves the file as it was.
        const size_t from = anyPage(), to = anyPage();
        bytes.replace(to * 1024, 1024, bytes.substr(from * 1024, 1024));
        break;
    }
    case 3: {
        // Offsets 3 to 1002 lie behind the page head, so this hits entries and bodies rather than
        // the page type or use count.
        const size_t page = anyPage(), offset = 3 + rng() % 1000;
        const uint16_t value = static_cast<uint16_t>(rng() % (pages + 2));
        at(page, offset) = static_cast<char>(value & 0xFF);
        at(page, offset + 1) = static_cast<char>(value >> 8);
        break;
    }
    default:
        // Flips a single bit in bytes 16 to 29 of the header page.
        at(0, 16 + rng() % 14) ^= static_cast<char>(1 << (rng() % 8));
        break;
    }
}

// What the checker promises: a file it passes is walked from end to end in
// both directions and each record is found by its key.
TEST(VeldaIndex, AFileTheCheckerPassesIsWalkedWholeAndEveryKeyFound)
{
    tavtest::TempDir dir;
    const std::string sound = soundFile(dir.file(L"sound.dat"));
    const std::wstring bad = dir.file(L"bad.dat");
    std::mt19937 rng(34);
    int passed = 0, refused = 0;
    for (int round = 0; round < 1000; ++round) {
        std::string bytes = sound;
        damage(bytes, rng);
        // About half of the rounds get a second, independent damage on top of the first.
        if (rng() % 2)
            damage(bytes, rng);
        tavtest::writeFileBytes(bad, bytes);
        qb_file_handle h = qbopendatabasew(nullptr, bad.c_str(), 0);
        if (h < 0)
            continue;
        char message[128] = {};
        if (qbcheckindex(h, message, sizeof message) != 0) {
            ++refused;
            qbclosedatabase(h);
            continue;
        }
        ++passed;
        // The header's own count is the measure of a whole walk: both directions must give as many
        // records as the file claims to have.
        const int32_t count = qbgetnrecs(h);
        ASSERT_EQ(qbbeginquickread(h), 0);
        std::vector<std::string> forward, backward;
        for (qb_record* r = qbfirstrec(h); r && forward.size() < 1000; r = qbnextrec(h, nullptr)) {
            forward.push_back(recordBytes(r));
            qbreleaseatt(r);
        }
        // Reaching the end must not leave an error behind; otherwise a walk broken off by damage
        // would look like a finished one.
        EXPECT_EQ(qbgetlasterror(h), 0) << "round " << round;
        for (qb_record* r = qblastrec(h); r && backward.size() < 1000; r = qbprevrec(h, nullptr)) {
            backward.insert(backward.begin(), recordBytes(r));
            qbreleaseatt(r);
        }
        EXPECT_EQ(qbgetlasterror(h), 0) << "round " << round;
        ASSERT_EQ(forward.size(), static_cast<size_t>(count)) << "round " << round;
        EXPECT_TRUE(backward == forward) << "round " << round;
        qb_file* f = qb_file_from_handle(h);
        for (const std::string& r : forward) {
            const uint8_t* key = qb_record_key(f, reinterpret_cast<const uint8_t*>(r.data()));
            // Searching by key goes down from the root, so this also shows that the upper levels
            // lead to the records the walks passed.
            ASSERT_EQ(locate(f, QB_FIND_EXACT, key), r) << "round " << round;
        }
        qbendquick(h);
        qbclosedatabase(h);
    }
    // Both outcomes came up often: the damage was neither all fatal nor all harmless.
    EXPECT_GT(passed, 100);
    EXPECT_GT(refused, 100);
}

// The pages a find of a record reads beyond the root: its level-2 page, its
// data page and the pages of its body chain (not those of an attachment).
std::set<uint16_t> pagesOf(qb_file* f, const uint8_t* key)
{
    std::set<uint16_t> pages;
    int16_t path[5];
    if (qb_find_path(f, key, path) != 0)
        return pages;
    const int slot = path[QB_PATH_DATA_SLOT];
    // The path holds slot numbers of the page cache, not page numbers; the slot tells which page
    // it has loaded.
    pages.insert(f->slots[path[QB_PATH_L2_SLOT]].page);
    pages.insert(f->slots[slot].page);
    const uint8_t* entry = qb_page_body(f, slot) + path[QB_PATH_RECORD];
    const int h = qb_header_length(f);
    // A length that is negative as a signed 16-bit number marks a body in a chain; otherwise the
    // body is in the data page and no further page is needed.
    if (static_cast<int16_t>(qb_get_u16(entry)) >= 0)
        return pages;
    for (uint16_t page = qb_get_u16(entry + h); page != 0 && page != QB_NO_PAGE;) {
        pages.insert(page);
        short chain = qb_data_page_slot(f, page, slot);
        if (chain < 0)
            break;
        // The link to the next chain page follows directly after the page head; 0 and QB_NO_PAGE
        // both end the chain.
        page = qb_get_u16(f->slots[chain].buffer + QB_PAGE_HEAD);
    }
    return pages;
}

TEST(VeldaIndex, CutFileOpensAndTheRecordsOnItsRemainingPagesRead)
{
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"whole.dat");
    const std::string whole = soundFile(name);
    std::map<std::string, std::pair<std::string, std::set<uint16_t>>> records;  // key: record and pages
    {
        qb_file_handle h = qbopendatabasew(nullptr, name.c_str(), 0);
        ASSERT_GE(h, 0);
        ASSERT_EQ(qbbeginquickread(h), 0);
        qb_file* f = qb_file_from_handle(h);
        for (qb_record* r = qbfirstrec(h); r; r = qbnextrec(h, nullptr)) {
            std::string bytes = recordBytes(r);
            const uint8_t* key = qb_record_key(f, r);
            // The key points into r, so it is copied before the release and the copy is used from
            // then on.
            std::string k(reinterpret_cast<const char*>(key), static_cast<size_t>(f->key_length));
            qbreleaseatt(r);
            // pagesOf works with a path of its own, so the walk can go on from the file's current
            // position afterwards.
            records[k] = {bytes, pagesOf(f, reinterpret_cast<const uint8_t*>(k.data()))};
        }
        qbendquick(h);
        qbclosedatabase(h);
    }
    ASSERT_GT(records.size(), 200u);

    const std::wstring cut = dir.file(L"cut.dat");
    // The first cut leaves half of the last page, the second takes six pages and a part of the
    // seventh, and the third keeps half of the file.
    for (size_t size : {whole.size() - 512, whole.size() - 6 * 1024 - 100, whole.size() / 2}) {
        tavtest::writeFileBytes(cut, whole.substr(0, size));
        qb_file_handle h = qbopendatabasew(nullptr, cut.c_str(), 0);
        ASSERT_GE(h, 0) << size;
        char message[128] = {};
        EXPECT_EQ(qbcheckindex(h, message, sizeof message), QB_E_DAMAGED);
        EXPECT_STREQ(message, "the file ends before its last page");
        qb_file* f = qb_file_from_handle(h);
        int readable = 0;
        for (const auto& item : records) {
            const uint8_t* key = reinterpret_cast<const uint8_t*>(item.first.data());
            // The set is ordered, so its last element is the highest page the record needs. Page p
            // ends at (p + 1) * 1024: a record that reaches page 9 can be read if at least 10240
            // bytes are left.
            const bool there = (*item.second.second.rbegin() + 1) * size_t{1024} <= size;
            std::string found = locate(f, QB_FIND_EXACT, key);
            if (there) {
                EXPECT_EQ(found, item.second.first) << "cut at " << size;
                ++readable;
            } else {
                EXPECT_EQ(found, "") << "cut at " << size;
                // An empty result alone would look like a missing key; the error code has to tell
                // that a page could not be read.
                EXPECT_EQ(f->last_error, QB_E_IO) << "a page past the end, cut at " << size;
            }
        }
        // Makes sure that each cut leaves enough intact records for the comparison above to mean
        // something.
        EXPECT_GT(readable, 10) << "cut at " << size;
        qbclosedatabase(h);
    }
}

} // namespace

// Keys and class ids of every length a file may have are copied whole, and
// not a byte beyond them.
TEST(QbIndexKeys, CopiesOfEveryKeyLengthStopAtTheirEnd)
{
    uint8_t source[64];
    // The values run from 1 to 64, so they differ from one another and from the 0xAA fill; a byte
    // copied too far cannot pass for an untouched one.
    for (int i = 0; i < 64; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    // 50 is the longest key; the 64-byte target leaves at least 14 filled bytes behind it to catch
    // an overrun.
    for (int n = 0; n <= 50; ++n) {
        SCOPED_TRACE(n);
        uint8_t target[64];
        memset(target, 0xAA, sizeof target);
        qb_copy_key(target, source, n);
        EXPECT_EQ(memcmp(target, source, static_cast<size_t>(n)), 0);
        for (int i = n; i < 64; ++i)
            ASSERT_EQ(target[i], 0xAA) << i;
    }
}

// Records of every length a walk may hand out are copied whole, and not a
// byte beyond them: around the 16-byte moves, below and above the lengths
// they serve, from any alignment of the page.
TEST(QbIndexKeys, RecordCopiesOfEveryLengthStopAtTheirEnd)
{
    constexpr int kLongest = 300;
    uint8_t source[kLongest + 8];
    // Since 7 is odd, the values repeat only after 256 bytes, so a piece copied from a slightly
    // wrong place does not match.
    for (int i = 0; i < kLongest + 8; ++i)
        source[i] = static_cast<uint8_t>(i * 7 + 3);
    for (int shift = 0; shift < 3; ++shift) {
        for (int n = 0; n <= kLongest; ++n) {
            SCOPED_TRACE(testing::Message() << "length " << n << ", shift " << shift);
            // With the copy starting at index 1, the longest one still leaves 31 filled bytes
            // after it, enough to show a 16-byte move too many.
            uint8_t target[kLongest + 32];
            memset(target, 0xAA, sizeof target);
            // The odd start in the target leaves target[0] as a guard in front, and shift moves
            // the source by 0 to 2 bytes, so source and target are not always aligned alike.
            qb_copy_record(target + 1, source + shift, n);
            ASSERT_EQ(target[0], 0xAA);
            ASSERT_EQ(memcmp(target + 1, source + shift, static_cast<size_t>(n)), 0);
            for (int i = n + 1; i < kLongest + 32; ++i)
                ASSERT_EQ(target[i], 0xAA) << i;
        }
    }
}
