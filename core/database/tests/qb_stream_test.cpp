// Attachments and streams: writing databases into stream files and memory
// streams, reading them back, the layout check, and damaged streams.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "database/qb_index.h"
#include "database/qb_stream.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "tav_test_support.h"
#include "velda_db_fixture.h"

namespace {

using veldatest::Layout;
using veldatest::TestDb;

constexpr qb_attribute_id kText = 1550;      // charset 7 (code page 1250)
constexpr qb_attribute_id kCyrillic = 2550;  // charset 8 (code page 1251)
constexpr qb_attribute_id kShort = 1150;
constexpr qb_attribute_id kDouble = 1400;
constexpr qb_attribute_id kUser = 1604;      // user type of 30 bytes
// Ids 0 to 499. The filter test relies on this count: 500 records with a limit of 400 leave
// exactly 100.
constexpr int kRecords = 500;

using Bytes = std::vector<uint8_t>;

// Copies n bytes into a vector of their own, so the library's buffer can be released right after.
// A null pointer or a length of 0 or less gives an empty vector, which is how a record without an
// attachment shows up in the comparisons.
Bytes block(const void* p, int n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    return p && n > 0 ? Bytes(b, b + n) : Bytes();
}

ddq_dictionary* dictionaryOf(qb_file_handle h)
{
    return qb_dictionary_from_handle(qbgetddq(h));
}

// Zero padding makes the text order of the ids equal to their numeric order: 42 becomes "00042"
// and sorts before "00100". The tests that compare records by index need this, because contents()
// walks in key order.
std::string objectId(int i)
{
    char text[16];
    snprintf(text, sizeof text, "%05d", i);
    return text;
}

// The length depends on i and runs from 1 to 3000, so an attachment made here has at least one
// byte: i = 3 gives 1 + 111 = 112 bytes, i = 83 gives 1 + 3071 % 3000 = 72. The bytes depend on i
// as well, so an attachment that ends up at the wrong record is noticed.
Bytes attachmentFor(int i)
{
    Bytes a(static_cast<size_t>(1 + i * 37 % 3000));
    for (size_t k = 0; k < a.size(); ++k)
        a[k] = static_cast<uint8_t>(i + k * 7);
    return a;
}

// Fills a database with 500 records of every kind of attribute; every tenth has an attachment.
void fill(qb_file_handle h)
{
    // The size of the user type and the two charsets go into the dictionary before any insert,
    // because the inserts below store values of these attributes.
    ASSERT_EQ(ddq_register_usertype(dictionaryOf(h), kUser, 30), 0);
    ASSERT_EQ(qb_add_charset(dictionaryOf(h), kText, 7), 0);
    ASSERT_EQ(qb_add_charset(dictionaryOf(h), kCyrillic, 8), 0);
    for (int i = 0; i < kRecords; ++i) {
        qb_record* r = qbcreaterec(h, "A", objectId(i).c_str());
        ASSERT_NE(r, nullptr);
        // The first value is the record's number. The others, -i and 7, stay below 400, so they
        // cannot make a record pass the filter test's limit.
        const int16_t shorts[3] = {static_cast<int16_t>(i), static_cast<int16_t>(-i), 7};
        const double d = i / 3.0;
        uint8_t user[30];
        memset(user, i & 0xFF, sizeof user);
        // The inserts take the address of r, so the code after them must go on with r as they
        // leave it and keep no older copy of the pointer.
        ASSERT_EQ(qbinsertwsz(h, &r, kText, L"\x010C\x0161kola", -1), 0);
        ASSERT_EQ(qbinsertwsz(h, &r, kCyrillic, L"\x0414\x043E\x043C", -1), 0);
        // Stores one, two or three of the values by turns: i = 399 stores one, i = 400 two, i =
        // 401 three. Record lengths therefore differ within the file.
        ASSERT_EQ(qbinsertatt(h, &r, kShort, shorts, static_cast<uint16_t>(1 + i % 3)), 0);
        ASSERT_EQ(qbinsertatt(h, &r, kDouble, &d, 1), 0);
        ASSERT_EQ(qbinsertatt(h, &r, kUser, user, 1), 0);
        // True for 3, 13, up to 493, which makes the 50 attachments that the file stream test
        // counts.
        if (i % 10 == 3) {
            Bytes a = attachmentFor(i);
            ASSERT_EQ(qbsaverecwithahm(h, r, a.data(), static_cast<int32_t>(a.size())), 0);
        } else {
            ASSERT_EQ(qbsaverec(h, r), 0);
        }
        qbreleaserec(r);
    }
}

struct Entry {
    Bytes record;
    Bytes attachment;
};

// Every record (and attachment) of a file in key order.
std::vector<Entry> contents(qb_file_handle h)
{
    std::vector<Entry> all;
    qbbeginquickread(h);
    for (qb_record* r = qbfirstrec(h); r;) {
        Entry e;
        // The first two bytes of a record hold its length, so this copies the whole record as raw
        // bytes, and a comparison covers every attribute at once.
        e.record = block(r, qb_get_u16(r));
        int32_t n = 0;
        void* a = qbgetahm(h, r, &n);
        e.attachment = block(a, n);
        qbreleaseahm(a);
        all.push_back(e);
        // The next record is looked up from r, so r may be released only after this call.
        qb_record* next = qbnextrec(h, r);
        qbreleaserec(r);
        r = next;
    }
    qbendquick(h);
    return all;
}

// The stream of h as a vector; the library's buffer is released here. When no buffer comes back
// the vector is empty, and the size checks or the reading that follows in the tests will fail.
Bytes memoryStream(qb_file_handle h)
{
    int32_t n = 0;
    void* p = qbcreatestreambuf(h, &n);
    Bytes s = block(p, n);
    qbreleasestreambuf(p);
    return s;
}

// Owns a handle and releases it at the end of the scope, also when an ASSERT leaves the test
// early. A negative value is the code of a failed open and is not released. Copying is disabled
// because two owners would release the same handle twice.
class Opened {
public:
    explicit Opened(qb_file_handle h) : h_(h) {}
    ~Opened()
    {
        if (h_ >= 0)
            qbreleasefile(h_);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    qb_file_handle h() const { return h_; }

private:
    qb_file_handle h_;
};

TEST(VeldaStream, FileStreamCarriesEveryRecordAttachmentAndDictionaryTable)
{
    TestDb db;
    fill(db.handle());
    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"all.stream");
    ASSERT_EQ(qbwritestreamw(db.handle(), name.c_str()), 0);
    EXPECT_EQ(qbgetfiletypew(name.c_str()), QB_FILETYPE_STREAM);

    Opened copy(qbreadstreamw(name.c_str()));
    ASSERT_GE(copy.h(), 0);
    // Both files are read in key order, so equal indices must hold equal records, byte for byte.
    const std::vector<Entry> before = contents(db.handle()), after = contents(copy.h());
    ASSERT_EQ(before.size(), static_cast<size_t>(kRecords));
    ASSERT_EQ(after.size(), before.size());
    int withAttachment = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].record, before[i].record) << i;
        EXPECT_EQ(after[i].attachment, before[i].attachment) << i;
        withAttachment += before[i].attachment.empty() ? 0 : 1;
    }
    // Guards the loop above: if no attachment had been stored, it would compare empty with empty
    // and still pass.
    EXPECT_EQ(withAttachment, 50);
    // Nothing was registered for the copy in this test, so the size of the user type and the
    // charsets can only have come from the stream.
    EXPECT_EQ(ddq_attitemsize(qbgetddq(copy.h()), kUser), 30);
    EXPECT_EQ(ddq_getcharset(qbgetddq(copy.h()), kText), 7);
    EXPECT_EQ(ddq_getcharset(qbgetddq(copy.h()), kCyrillic), 8);
    wchar_t text[16] = {};
    qb_record* r = qbfindrec(copy.h(), "A", "00042", 0);
    ASSERT_NE(r, nullptr);
    // The buffer size is given in bytes, not in characters. Getting the Cyrillic text back needs
    // the charset that came with the stream.
    qbcopywsz(copy.h(), r, kCyrillic, text, sizeof text, -1);
    EXPECT_EQ(std::wstring(text), L"\x0414\x043E\x043C");
    qbreleaserec(r);
    EXPECT_EQ(qbgetupdatevernmb(copy.h()), 0);
}

// The filter keeps the ids "00400" to "00499". It is set on the source before the stream is made,
// and the copy, which has no filter set on it, must still hold just these 100 records.
TEST(VeldaStream, FilterLimitsTheRecordsWritten)
{
    TestDb db;
    fill(db.handle());
    const int16_t limit = 400;
    ASSERT_EQ(qbsetfilter(db.handle(), kShort, ">=", &limit, sizeof limit), 0);
    Bytes s = memoryStream(db.handle());
    Opened copy(qbreadstreambuf(s.data(), static_cast<int32_t>(s.size())));
    ASSERT_GE(copy.h(), 0);
    EXPECT_EQ(qbgetnrecs(copy.h()), 100);
    const std::vector<Entry> kept = contents(copy.h());
    ASSERT_EQ(kept.size(), 100u);
    // The filter is still set on the source, so this walk is limited too and source[0] is record
    // "00400". Without that the indices of the two lists would not match.
    const std::vector<Entry> source = contents(db.handle());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].record, source[i].record);
        EXPECT_EQ(kept[i].attachment, source[i].attachment);
    }
}

TEST(VeldaStream, EmptyDatabaseGivesHeadAndTwoEndBlocks)
{
    TestDb db;
    Bytes s = memoryStream(db.handle());
    // 32 bytes of head and two empty blocks of 6 bytes, each a 16-bit type and a 32-bit length: 32
    // + 6 + 6 = 44. The blocks start at offsets 32 and 38.
    ASSERT_EQ(s.size(), 44u);
    EXPECT_EQ(std::string(s.begin(), s.begin() + 12), "VELDAOSTREAM");
    EXPECT_EQ(qb_get_u16(&s[12]), 300);
    EXPECT_EQ(qb_get_u16(&s[18]), 1024);  // page size
    EXPECT_EQ(qb_get_u16(&s[20]), 11);    // key length
    EXPECT_EQ(qb_get_u16(&s[28]), 105);   // format level
    EXPECT_EQ(qb_get_u16(&s[32]), 9999);
    EXPECT_EQ(qb_get_u32(&s[34]), 0u);
    EXPECT_EQ(qb_get_u16(&s[38]), 9998);
}

// One damaged byte: value is written at offset at of a good stream, and reading must then return
// rc.
struct Damage {
    const char* what;
    size_t at;
    uint8_t value;
    short rc;
};

// With one record in the file, its block starts at offset 32: type at 32, length at 34, the record
// itself from 38. The numbers are stored low byte first, so 0x2D at 12 turns version 300 into 301,
// and 0x80 at 35 makes the block length at least 32,768.
TEST(VeldaStream, DamagedHeadsAndCutsGiveTheirCodes)
{
    TestDb db;
    qb_record* r = qbcreaterec(db.handle(), "A", "1");
    ASSERT_EQ(qbinsertatt(db.handle(), &r, kText, "some text", 9), 0);
    ASSERT_EQ(qbsaverec(db.handle(), r), 0);
    qbreleaserec(r);
    const Bytes good = memoryStream(db.handle());
    const Damage cases[] = {
        {"magic", 3, 'x', QB_E_NOT_VELDA},
        {"version", 12, 0x2D, QB_E_FORMAT},
        {"record length above its block", 38, 0xFF, QB_E_NOT_VELDA},
        {"record block over 32,000 bytes", 35, 0x80, QB_E_NOT_VELDA},
    };
    for (const Damage& c : cases) {
        Bytes s = good;
        s[c.at] = c.value;
        EXPECT_EQ(qbreadstreambuf(s.data(), static_cast<int32_t>(s.size())), c.rc) << c.what;
    }
    // A block the reader skips may not claim more bytes than the stream has.
    Bytes skipped = good;
    // An unknown type makes the reader skip the block, and 1 in the third byte of the length adds
    // 65,536 bytes, far more than this small stream holds.
    skipped[32] = 77;
    skipped[36] = 0x01;
    EXPECT_EQ(qbreadstreambuf(skipped.data(), static_cast<int32_t>(skipped.size())), QB_E_STREAM_OVERFLOW);
    // Cut in the middle of the record block, of a head, and before the end block.
    for (size_t cut : {size_t{45}, size_t{35}, good.size() - 3, size_t{0}, size_t{13}})
        EXPECT_EQ(qbreadstreambuf(good.data(), static_cast<int32_t>(cut)), QB_E_STREAM_OVERFLOW) << cut;
    EXPECT_EQ(qbreadstreambuf(nullptr, 100), QB_E_STREAM_OVERFLOW);
}

TEST(VeldaStream, FormatLevel104EndsAtTheEndOfRecords)
{
    TestDb db;
    fill(db.handle());
    Bytes s = memoryStream(db.handle());
    ASSERT_EQ(qb_get_u16(&s[28]), 105);
    qb_put_u16(&s[28], 104);
    // Whatever follows the end of the records (charsets, end block) is not read.
    const size_t charsets = s.size() - 6 - 6 - 2 * 3;
    ASSERT_EQ(qb_get_u16(&s[charsets]), 14);
    s.resize(charsets);
    // A single stray byte is too short for a block head, so a reader that went on after the end of
    // the records would fail here.
    s.push_back(0xEE);
    Opened copy(qbreadstreambuf(s.data(), static_cast<int32_t>(s.size())));
    ASSERT_GE(copy.h(), 0);
    EXPECT_EQ(qbgetnrecs(copy.h()), kRecords);
    // 0 and not 7: the charset table lay behind the end of the records and was cut off.
    EXPECT_EQ(ddq_getcharset(qbgetddq(copy.h()), kText), 0);
}

// The two databases differ in the length of their object IDs. Reading into an existing file must
// fail and add nothing, while opening the stream by itself works, as no other layout has to match.
TEST(VeldaStream, OtherLayoutIsRefusedByAFileButOpensAlone)
{
    tavtest::TempDir dir;
    Layout other;
    other.objectIdLength = 12;
    TestDb source(std::wstring(), other);
    fill(source.handle());
    const std::wstring name = dir.file(L"other.stream");
    ASSERT_EQ(qbwritestreamw(source.handle(), name.c_str()), 0);

    TestDb target(dir.file(L"target.dat"));
    EXPECT_EQ(qbreadstreamtow(target.handle(), name.c_str()), QB_E_STRUCTURE);
    EXPECT_EQ(qbgetnrecs(target.handle()), 0);
    Opened alone(qbreadstreamw(name.c_str()));
    EXPECT_GE(alone.h(), 0);
    EXPECT_EQ(qbgetnrecs(alone.h()), kRecords);
}

TEST(VeldaStream, ReadingIntoAFileAddsAllOrNothing)
{
    // Declared before the databases, so that it is destroyed after them and the folder outlives
    // the target that has its data file there.
    tavtest::TempDir dir;
    TestDb source;
    fill(source.handle());
    const std::wstring name = dir.file(L"all.stream"), cut = dir.file(L"cut.stream");
    ASSERT_EQ(qbwritestreamw(source.handle(), name.c_str()), 0);
    const std::string whole = tavtest::readFileBytes(name);
    ASSERT_FALSE(whole.empty());
    ASSERT_TRUE(tavtest::writeFileBytes(cut, whole.substr(0, whole.size() / 2)));

    TestDb target(dir.file(L"target.dat"));
    ASSERT_EQ(ddq_register_usertype(dictionaryOf(target.handle()), kUser, 30), 0);
    // Class B sorts after class A, so this record stays last. The indices 0 to 499 then match the
    // source, and got.back() is this record.
    qb_record* own = qbcreaterec(target.handle(), "B", "mine");
    const uint8_t keep[3] = {1, 2, 3};
    ASSERT_EQ(qbsaverecwithahm(target.handle(), own, keep, 3), 0);
    qbreleaserec(own);

    // A stream cut in half adds none of its records.
    EXPECT_EQ(qbreadstreamtow(target.handle(), cut.c_str()), QB_E_IO);
    EXPECT_EQ(qbgetnrecs(target.handle()), 1);

    ASSERT_EQ(qbreadstreamtow(target.handle(), name.c_str()), 0);
    EXPECT_EQ(qbgetnrecs(target.handle()), kRecords + 1);
    std::vector<Entry> got = contents(target.handle()), want = contents(source.handle());
    ASSERT_EQ(got.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].record, want[i].record) << i;
        EXPECT_EQ(got[i].attachment, want[i].attachment) << i;
    }
    EXPECT_EQ(got.back().attachment, Bytes(keep, keep + 3));
    // A data file on disk is opened for the writing of its stream.
    const Bytes again = memoryStream(target.handle());
    Opened reread(qbreadstreambuf(again.data(), static_cast<int32_t>(again.size())));
    ASSERT_GE(reread.h(), 0);
    EXPECT_EQ(qbgetnrecs(reread.h()), kRecords + 1);
    // Writing the stream must not leave the data file open.
    EXPECT_EQ(qbfileisopen(target.handle()), 0);
    EXPECT_EQ(qbreadstreamtow(target.handle(), dir.file(L"missing").c_str()), QB_E_IO);
}

// Damaged streams may still open, for example when only a byte of an attachment changed, so a
// valid handle is accepted as well. A failure must give one of the listed codes, and the number of
// open handles must be the same at the end.
TEST(VeldaStream, RandomDamageGivesOnlyFailureCodes)
{
    TestDb db;
    fill(db.handle());
    const Bytes good = memoryStream(db.handle());
    const int handlesBefore = qbgetnqb();
    const std::set<int> allowed = {QB_E_IO, QB_E_NOMEM, QB_E_NOT_VELDA, QB_E_RECSIZE, QB_E_RECORD_ID,
                                   QB_E_FORMAT, QB_E_USER_SIZE, QB_E_STREAM_OVERFLOW, QB_E_DAMAGED};
    // The fixed seed gives the same sequence of random numbers in each run, so a failure can be
    // looked up by the i it prints.
    std::mt19937 random(6);
    for (int i = 0; i < 1000; ++i) {
        Bytes s = good;
        // Odd rounds cut the stream to a length from 0 to one byte less than the whole. Even
        // rounds change bytes at one to four positions; the XOR value runs from 1 to 255, as 0
        // would leave the byte as it was.
        if (i % 2) {
            s.resize(random() % s.size());
        } else {
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                s[random() % s.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        qb_file_handle h = qbreadstreambuf(s.data(), static_cast<int32_t>(s.size()));
        if (h >= 0)
            qbreleasefile(h);
        else
            EXPECT_TRUE(allowed.count(h)) << i << ": " << h;
    }
    EXPECT_EQ(qbgetnqb(), handlesBefore);
}

TEST(VeldaAttachment, SavingKeepingAndDeleting)
{
    TestDb db;
    const qb_file_handle h = db.handle();
    qb_record* r = qbcreaterec(h, "A", "1");
    ASSERT_EQ(qbsaverec(h, r), 0);
    EXPECT_EQ(qbgetahmlen(h, r), 0);
    // A start value that is neither a length nor 0 shows that the call itself sets n to 0.
    int32_t n = -5;
    EXPECT_EQ(qbgetahm(h, r, &n), nullptr);
    EXPECT_EQ(n, 0);

    // 5000 bytes do not fit into one page of 1024, so the attachment has to be stored in several
    // pieces.
    Bytes big(5000);
    for (size_t k = 0; k < big.size(); ++k)
        big[k] = static_cast<uint8_t>(k * 13);
    // Sets a current key that the attachment calls have no reason to touch. It is compared after
    // them, to show that their own lookups do not move the caller's position.
    ASSERT_EQ(qbseek(h, "Z", "current"), 0);
    ASSERT_EQ(qbsaverecwithahm(h, r, big.data(), static_cast<int32_t>(big.size())), 0);
    EXPECT_EQ(qbgetahmlen(h, r), 5000);
    // A length of 0 keeps the attachment.
    ASSERT_EQ(qbinsertatt(h, &r, kShort, &n, 1), 0);
    ASSERT_EQ(qbsaverecwithahm(h, r, nullptr, 0), 0);
    void* a = qbgetahm(h, r, &n);
    EXPECT_EQ(block(a, n), big);
    qbreleaseahm(a);
    // The calls leave the current key alone.
    EXPECT_EQ(memcmp(db.get()->current_key, "Zcurrent", 8), 0);
    EXPECT_EQ(db.get()->position_valid, 0);

    ASSERT_EQ(qbdeleteahm(h, r), 0);
    EXPECT_EQ(qbgetahmlen(h, r), 0);
    qb_record* stored = qbfindrec(h, "A", "1", 0);
    ASSERT_NE(stored, nullptr);
    // Deleting the attachment keeps the record in memory and the stored one equal, so the caller
    // can go on with r without reading it again.
    EXPECT_EQ(qbequalrecs(stored, r), 1);
    qbreleaserec(stored);

    qb_record* missing = qbcreaterec(h, "A", "2");
    // This record was never saved; having nothing to delete counts as success.
    EXPECT_EQ(qbdeleteahm(h, missing), 0);
    EXPECT_EQ(qbgetahmlen(h, missing), 0);
    qbreleaserec(missing);

    EXPECT_EQ(qbsaverecwithahm(-1, r, big.data(), 1), QB_E_FILE_HANDLE);
    EXPECT_EQ(qbgetahmlen(-1, r), QB_E_FILE_HANDLE);
    EXPECT_EQ(qbdeleteahm(-1, r), QB_E_FILE_HANDLE);
    EXPECT_EQ(qbgetahm(-1, r, &n), nullptr);
    // With a bad handle the pointer is null and n carries the error code, so a caller can tell a
    // failure (negative) from a missing attachment (0).
    EXPECT_EQ(n, QB_E_FILE_HANDLE);
    EXPECT_EQ(qbwritestreamw(-1, L"x"), QB_E_FILE_HANDLE);
    qbreleaserec(r);
}

} // namespace
