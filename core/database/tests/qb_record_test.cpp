// Records and attributes: the item layout, copying values out, the size cap,
// wide text through charsets and the text forms of object IDs.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "database/qb_record.h"
#include "velda_db_fixture.h"

namespace {

using veldatest::TestDb;

// Builds records in memory through a TestDb handle and checks both the results of the calls and
// the raw bytes they leave behind. A record starts as a bare header, qbinsertatt adds, replaces or
// removes items in it, and the copy calls read the values back out. Inserting takes the address of
// the record pointer, so the caller's pointer can follow the block when its size changes. No
// record is saved here, so what is checked is the block in memory.
constexpr qb_attribute_id kText = 1550;
constexpr qb_attribute_id kShort = 1150;
constexpr qb_attribute_id kDouble = 1400;

// Owns one record and frees it at scope end, also when an ASSERT leaves the test early. Inserts
// must be given &r.p itself, since a copy of the pointer could go stale and the destructor would
// then free the wrong block.
struct Rec {
    qb_record* p = nullptr;
    ~Rec() { qbreleaseatt(p); }
    int length() const { return qb_record_length(p); }
    // Read as signed because the sign of a stored attribute ID carries meaning: a negative one
    // marks an item with several values.
    int16_t i16(int at) const { return static_cast<int16_t>(qb_get_u16(p + at)); }
};

TEST(VeldaRecord, ItemsAreLaidOutByTypeAndCount)
{
    TestDb db;
    Rec r;
    r.p = qbcreaterec(db.handle(), "A", "OBJ");
    ASSERT_NE(r.p, nullptr);
    // The header is 2 bytes of length, 1 of class and 10 of blank-padded ID, so the first item
    // starts at offset 13.
    EXPECT_EQ(r.length(), 13);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.p) + 2, 11), "AOBJ       ");

    ASSERT_EQ(qbinsertatt(db.handle(), &r.p, kText, "abc", 3), 0);
    // Text takes 2 bytes of ID, 2 of count and its characters without a terminator: 13 + 4 + 3 =
    // 20.
    EXPECT_EQ(r.length(), 20);
    EXPECT_EQ(r.i16(13), kText);
    EXPECT_EQ(r.i16(15), 3);

    const int16_t one = 7;
    ASSERT_EQ(qbinsertatt(db.handle(), &r.p, kShort, &one, 1), 0);
    // A single short has no count field, only ID and value: 20 + 2 + 2 = 24.
    EXPECT_EQ(r.length(), 24);
    EXPECT_EQ(r.i16(20), kShort);

    const int16_t three[3] = {1, 2, 3};
    ASSERT_EQ(qbinsertatt(db.handle(), &r.p, kShort, three, 3), 0);
    // Several values bring in a count and a negated ID, so the item grows from 4 to 2 + 2 + 3 * 2
    // = 10 bytes, and the last value sits at 20 + 4 + 4 = 28.
    EXPECT_EQ(r.length(), 30);
    EXPECT_EQ(r.i16(20), -kShort);
    EXPECT_EQ(r.i16(22), 3);
    EXPECT_EQ(r.i16(28), 3);

    // Replacing the array by a single value shrinks the item by 6 bytes.
    ASSERT_EQ(qbinsertatt(db.handle(), &r.p, kShort, &one, 1), 0);
    EXPECT_EQ(r.length(), 24);
    EXPECT_EQ(r.i16(20), kShort);
    EXPECT_EQ(r.i16(22), 7);

    // Replacing the text in front moves the later item along.
    ASSERT_EQ(qbinsertatt(db.handle(), &r.p, kText, "longer text", 11), 0);
    int16_t got = 0;
    EXPECT_NE(qbcopyatt(db.handle(), r.p, kShort, nullptr, &got, sizeof got), nullptr);
    EXPECT_EQ(got, 7);

    // A null value with count 0 asks for removal: 0 means there was nothing to remove, 1 that an
    // item went. Null with a count above 0 is an error instead.
    EXPECT_EQ(qbinsertatt(db.handle(), &r.p, kDouble, nullptr, 0), 0);  // absent
    EXPECT_EQ(qbinsertatt(db.handle(), &r.p, kShort, nullptr, 0), 1);   // removed
    EXPECT_EQ(qbcopyatt(db.handle(), r.p, kShort, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(qbinsertatt(db.handle(), &r.p, kShort, nullptr, 2), QB_E_NULL_ATT);
    EXPECT_EQ(qbinsertatt(db.handle(), nullptr, kShort, &one, 1), QB_E_NO_RECORD);
    EXPECT_EQ(qbinsertatt(-1, &r.p, kShort, &one, 1), QB_E_FILE_HANDLE);
}

TEST(VeldaRecord, CopyingCutsToTheBuffer)
{
    TestDb db;
    Rec r;
    r.p = qbcreaterec(db.handle(), "A", "1");
    const int16_t three[3] = {10, 20, 30};
    qbinsertatt(db.handle(), &r.p, kText, "0123456789", 10);
    qbinsertatt(db.handle(), &r.p, kShort, three, 3);

    struct Case {
        qb_attribute_id id;
        short size;
        uint16_t count;
        std::string bytes;
    };
    // Text gives up one byte of the buffer to a terminator, so size 5 yields 4 characters. Shorts
    // are copied whole or not at all, so size 5 yields 2 values just as size 4 does. The explicit
    // string lengths keep the embedded zeros in the comparison.
    const Case cases[] = {
        {kText, 5, 4, std::string("0123\0", 5)},
        {kText, 20, 10, std::string("0123456789\0", 11)},
        {kShort, 4, 2, std::string("\x0a\0\x14\0", 4)},
        {kShort, 5, 2, std::string("\x0a\0\x14\0", 4)},
        {kShort, 6, 3, std::string("\x0a\0\x14\0\x1e\0", 6)},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // The filler and the count of 99 make sure that the terminator and the count seen below
        // were written by the call.
        memset(buffer, 'x', sizeof buffer);
        uint16_t count = 99;
        EXPECT_EQ(qbcopyatt(db.handle(), r.p, c.id, &count, buffer, c.size), buffer);
        EXPECT_EQ(count, c.count) << c.id << " " << c.size;
        EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes) << c.id << " " << c.size;
    }
    uint16_t count = 0;
    // With no buffer the call allocates a block large enough for the whole value, and the caller
    // has to release it.
    char* block = static_cast<char*>(qbcopyatt(db.handle(), r.p, kText, &count, nullptr, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "0123456789");
    qbreleaseatt(block);

    // A record without attributes copies nothing and clears the buffer.
    Rec empty;
    empty.p = qbcreaterec(db.handle(), "A", "2");
    char buffer[4] = "xyz";
    EXPECT_EQ(qbcopyatt(db.handle(), empty.p, kText, &count, buffer, 4), nullptr);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(count, 0);
}

TEST(VeldaRecord, WalkVisitsEveryItemOnce)
{
    TestDb db;
    Rec r;
    r.p = qbcreaterec(db.handle(), "A", "1");
    const double d = 2.5;
    const int16_t s[2] = {1, 2};
    qbinsertatt(db.handle(), &r.p, kText, "ab", 2);
    qbinsertatt(db.handle(), &r.p, kShort, s, 2);
    qbinsertatt(db.handle(), &r.p, kDouble, &d, 1);
    std::vector<int> ids, counts;
    qb_attribute_id id = 0;
    uint16_t count = 0;
    char buffer[16];
    for (void* v = qbcopyfirstatt(db.handle(), r.p, &id, &count, buffer, sizeof buffer); v;
         v = qbcopynextatt(db.handle(), r.p, &id, &count, buffer, sizeof buffer)) {
        ids.push_back(id);
        counts.push_back(count);
    }
    // Items come back in the order they were inserted, not sorted by ID, and the array is reported
    // under its positive ID although it is stored negated.
    EXPECT_EQ(ids, (std::vector<int>{kText, kShort, kDouble}));
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(qbcopynextatt(db.handle(), r.p, &id, &count, buffer, sizeof buffer), nullptr);
}

TEST(VeldaRecord, DamagedItemsEndTheSearch)
{
    TestDb db;
    Rec r;
    r.p = qbcreaterec(db.handle(), "A", "1");
    qbinsertatt(db.handle(), &r.p, kText, "abcdef", 6);
    // Offset 15 is the count of the first item. With 500 there the item would end at 13 + 4 + 500
    // = 517 in a record of 23 bytes.
    qb_put_u16(r.p + 15, 500);  // count past the record's end
    EXPECT_EQ(qbcopyatt(db.handle(), r.p, kText, nullptr, nullptr, 0), nullptr);
    const int16_t one = 1;
    // Inserting a different attribute fails too, so one bad item blocks changes to the whole
    // record, not just to itself.
    EXPECT_EQ(qbinsertatt(db.handle(), &r.p, kShort, &one, 1), QB_E_IO);
    EXPECT_EQ(qbremoveatt(db.handle(), &r.p, kText), QB_E_IO);
}

TEST(VeldaRecord, RecordsStopAt32000Bytes)
{
    TestDb db;
    Rec r;
    r.p = qbcreaterec(db.handle(), "A", "1");
    // 13 + 4 + n = 31999 fits; one more byte does not.
    std::vector<char> text(31999 - 17, 'q');
    ASSERT_EQ(qbinsertatt(db.handle(), &r.p, kText, text.data(), static_cast<uint16_t>(text.size())), 0);
    EXPECT_EQ(r.length(), 31999);
    const uint8_t b = 1;
    // A new item needs at least its 2-byte ID, which takes 31999 past 32000. The refused insert
    // leaves the record as it was.
    EXPECT_EQ(qbinsertatt(db.handle(), &r.p, 1000, &b, 1), QB_E_RECSIZE);
    EXPECT_EQ(r.length(), 31999);
    text.push_back('q');
    // This replaces the old text instead of adding to it, so the total is 13 + 4 + 31983 = 32000,
    // and the limit itself is still allowed.
    ASSERT_EQ(qbinsertatt(db.handle(), &r.p, kText, text.data(), static_cast<uint16_t>(text.size())), 0);
    EXPECT_EQ(r.length(), 32000);
}

TEST(VeldaRecord, WideTextGoesThroughTheCharset)
{
    TestDb db;
    Rec r;
    r.p = qbcreaterec(db.handle(), "A", "1");
    const wchar_t* text = L"\x00e5\x00e4\x20ac";  // a-ring, a-umlaut, euro
    ASSERT_EQ(qbinsertwsz(db.handle(), &r.p, kText, text, 1), 0);  // UTF-8
    uint16_t count = 0;
    char narrow[16];
    qbcopyatt(db.handle(), r.p, kText, &count, narrow, sizeof narrow);
    // In UTF-8 the two umlaut letters take 2 bytes each and the euro sign 3, and the count is in
    // bytes, not characters.
    EXPECT_EQ(count, 7);
    wchar_t wide[8];
    EXPECT_EQ(qbcopywsz(db.handle(), r.p, kText, wide, sizeof wide, 1), wide);
    EXPECT_STREQ(wide, text);
    wchar_t small[3];
    // The size is given in bytes: three wchar_t are 6 bytes on Windows, room for two characters
    // and the terminator.
    qbcopywsz(db.handle(), r.p, kText, small, sizeof small, 1);
    EXPECT_STREQ(small, L"\x00e5\x00e4");
    ASSERT_EQ(qbinsertwsz(db.handle(), &r.p, kText, text, 0), 0);  // 1252
    qbcopyatt(db.handle(), r.p, kText, &count, narrow, sizeof narrow);
    EXPECT_EQ(count, 3);
    wchar_t* block = qbcopywsz(db.handle(), r.p, kText, nullptr, 0, -1);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, text);
    qbreleaseatt(block);
    EXPECT_EQ(qbinsertwsz(db.handle(), &r.p, kShort, L"1", -1), QB_E_NOT_TEXT);
    EXPECT_EQ(qbcopywsz(db.handle(), r.p, kShort, wide, sizeof wide, -1), nullptr);
    EXPECT_EQ(qbinsertwsz(db.handle(), &r.p, kText, L"", -1), 1);
    // Only the bare header remains, so the item's ID and count went along with its text.
    EXPECT_EQ(r.length(), 13);
}

TEST(VeldaRecord, ObjectIdsTurnIntoTextAndBack)
{
    TestDb text;
    char id[11] = {};
    char out[16];
    ASSERT_EQ(qbobjIDfromsz(text.handle(), id, "AB"), 0);
    EXPECT_EQ(std::string(id, 10), "AB        ");
    ASSERT_EQ(qbobjIDtosz(text.handle(), id, out), 0);
    EXPECT_STREQ(out, "AB");
    EXPECT_EQ(qbgetIDtype(text.handle()), 0);

    veldatest::Layout l;
    // This key type makes the object ID a 4-byte binary integer, so the text is parsed as a
    // number: a leading blank is accepted, while a word gives QB_E_ID_TYPE.
    l.keyType = -4;
    TestDb longs(std::wstring(), l);
    EXPECT_EQ(qbgetIDtype(longs.handle()), QB_E_RECSIZE);
    ASSERT_EQ(qbobjIDfromsz(longs.handle(), id, " 42"), 0);
    int32_t v = 0;
    memcpy(&v, id, 4);
    EXPECT_EQ(v, 42);
    ASSERT_EQ(qbobjIDtosz(longs.handle(), id, out), 0);
    EXPECT_STREQ(out, "42");
    EXPECT_EQ(qbobjIDfromsz(longs.handle(), id, "none"), QB_E_ID_TYPE);

    Rec r;
    // Only the first class character is kept, and the ID ends at the control character, with
    // blanks filling the rest up to 10.
    r.p = qbcreaterec(text.handle(), "KX", "ID\x01zz");
    char cls[1], obj[10];
    ASSERT_EQ(qbgetID(text.handle(), r.p, cls, obj), 0);
    EXPECT_EQ(cls[0], 'K');
    EXPECT_EQ(std::string(obj, 10), "ID        ");
    EXPECT_EQ(qbismember(text.handle(), r.p, "K"), 1);
    EXPECT_EQ(qbismember(text.handle(), r.p, "L"), 0);
    Rec copy;
    copy.p = qbcopyrec(r.p);
    EXPECT_EQ(qbequalrecs(r.p, copy.p), 1);
    qbsetID(text.handle(), copy.p, nullptr, "OTHER");
    EXPECT_EQ(qbequalrecs(r.p, copy.p), 0);
    // A missing record is reported here as a bad file handle, unlike qbinsertatt, which answers
    // QB_E_NO_RECORD.
    EXPECT_EQ(qbgetID(text.handle(), nullptr, cls, obj), QB_E_FILE_HANDLE);
}

} // namespace
