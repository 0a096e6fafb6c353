// Attribute access of the database object: each data type, the check order,
// the caps, texts in their charsets and fixed-length text items.
#include <gtest/gtest.h>

#include <string.h>

#include "base/byte_buffer.h"
#include "base/ch_buffer.h"
#include "base/num_arrays.h"
#include "base/wsz.h"
#include "base/wsz_array.h"
#include "database/cvelda.h"
#include "database/ddq_dictionary.h"
#include "database/velda_access.h"
#include "velda_db_fixture.h"

namespace {

using veldatest::TestDb;

// These are attribute ids, and the id fixes which data type an access may use. Each test gets its
// own database with record "A", "1" current; setters change that record, getters read it back, and
// the tests then check values, counts and getLastError. The error is read right after the call it
// belongs to, since later calls can change it.
constexpr short kByte = 1020;
constexpr short kShort = 1150;
constexpr short kLong = 1210;
constexpr short kDate = 1260;
constexpr short kFloat = 1310;
constexpr short kDouble = 1400;
constexpr short kPoint = 1460;
constexpr short kText = 1550;       // charset 8 (code page 1251)
constexpr short kFixedText = 1604;  // user type of 8-byte texts

class CVeldaAttributes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 8-byte user type and the charset of kText must be in the dictionary before a test
        // uses those attributes. The record created last gives the setters something to work on;
        // without a current record they fail.
        ASSERT_EQ(ddq_register_usertype(qb_dictionary_from_handle(qbgetddq(db.handle())), kFixedText, 8), 0);
        ASSERT_EQ(qb_add_charset(qb_dictionary_from_handle(qbgetddq(db.handle())), kText, 8), 0);
        ASSERT_TRUE(v.createRec("A", "1"));
    }
    // db is declared before v because v borrows its handle: it is built first and destroyed last.
    TestDb db;
    CVelda v{db.handle()};
};

TEST_F(CVeldaAttributes, EveryNumberTypeRoundTrips)
{
    // 200 lies above 127, so a byte read back as signed would show. 1.5 and 2.25 further down are
    // exact in binary, which allows plain equality.
    ASSERT_TRUE(v.setByte(kByte, 200));
    ASSERT_TRUE(v.setShort(kShort, -7));
    ASSERT_TRUE(v.setLong(kLong, 123456789L));
    const QbDataType::date day = {{1, 2, 3, 4}};
    ASSERT_TRUE(v.setDate(kDate, day));
    ASSERT_TRUE(v.setFloat(kFloat, 1.5f));
    ASSERT_TRUE(v.setDouble(kDouble, 2.25));
    const float pt[3] = {1, 2, 3};
    ASSERT_TRUE(v.setPoint(kPoint, pt));
    // Saving and fetching again makes the getters below read the stored record instead of the one
    // just edited.
    ASSERT_TRUE(v.saveRec());
    ASSERT_TRUE(v.fetchEqualRec("A", "1"));

    unsigned char b = 0;
    short s = 0;
    long l = 0;
    QbDataType::date d = {};
    float f = 0, p[3] = {};
    double x = 0;
    EXPECT_TRUE(v.getByte(kByte, b));
    EXPECT_EQ(b, 200);
    EXPECT_TRUE(v.getShort(kShort, s));
    EXPECT_EQ(s, -7);
    EXPECT_TRUE(v.getLong(kLong, l));
    EXPECT_EQ(l, 123456789L);
    EXPECT_TRUE(v.getDate(kDate, d));
    EXPECT_EQ(memcmp(d.bytes, day.bytes, 4), 0);
    EXPECT_TRUE(v.getFloat(kFloat, f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(v.getDouble(kDouble, x));
    EXPECT_EQ(x, 2.25);
    EXPECT_TRUE(v.getPoint(kPoint, p));
    EXPECT_EQ(p[2], 3.0f);

    CQbAttributeInfo info;
    ASSERT_TRUE(v.getAttributeInfo(info));
    // One attribute for each of the seven setters above, so the indexes run from 0 to 6 and
    // attIdAt(7) is already past the end.
    EXPECT_EQ(info.nmbOfAttributes(), 7);
    short id, type, size, count;
    ASSERT_TRUE(info.getAttInfoAt(info.indexOf(kPoint), id, type, size, count));
    EXPECT_EQ(type, QB_TYPE_POINT);
    // Three floats of 4 bytes form one item of 12 bytes.
    EXPECT_EQ(size, 12);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(info.attIdAt(7), -1);
}

TEST_F(CVeldaAttributes, ArraysIntoBuffersAndContainers)
{
    short shorts[10];
    double doubles[10];
    for (int i = 0; i < 10; ++i) {
        // Item 3 becomes 9 and item 9 becomes 27; among the doubles item 9 is 9 / 4 = 2.25. The
        // checks below rely on these values.
        shorts[i] = static_cast<short>(i * 3);
        doubles[i] = i / 4.0;
    }
    ASSERT_TRUE(v.setShortArray(kShort, shorts, 10));
    ASSERT_TRUE(v.setDoubleArray(kDouble, doubles, 10));
    short few[4] = {};
    int count = -1;
    // A buffer for 4 of the 10 items is no failure: it receives the first four, and count tells
    // how many were copied.
    EXPECT_TRUE(v.getShortArray(kShort, few, 4, count));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(few[3], 9);
    CInt16Array all;
    ASSERT_TRUE(v.getShortArray(kShort, all));
    EXPECT_EQ(all.length(), 10);
    EXPECT_EQ(all.valueAt(9), 27);
    CDoubleArray ds;
    ASSERT_TRUE(v.getDoubleArray(kDouble, ds));
    EXPECT_EQ(ds.valueAt(9), 2.25);
    CFloatArray none;
    // An attribute the record does not have returns false but leaves the error at 0, which tells
    // "absent" from a real error.
    EXPECT_FALSE(v.getFloatArray(kFloat, none));
    EXPECT_EQ(v.getLastError(), 0);

    // 3,990 doubles fill a record; a buffer for 5,000 receives all of them.
    std::vector<double> many(3990, 1.0), out(5000);
    ASSERT_TRUE(v.setDoubleArray(kDouble, many.data(), 3990));
    EXPECT_TRUE(v.getDoubleArray(kDouble, out.data(), 5000, count));
    EXPECT_EQ(count, 3990);
    int n = 0;
    EXPECT_TRUE(v.getNmbOfAttItems(kDouble, n));
    EXPECT_EQ(n, 3990);
    // 4100 doubles take 32,800 bytes, more than a record can hold, while the 3990 above take
    // 31,920.
    std::vector<double> tooMany(4100, 1.0);
    EXPECT_FALSE(v.setDoubleArray(kDouble, tooMany.data(), 4100));
    EXPECT_EQ(v.getLastError(), QB_E_RECSIZE);

    CByteBuffer raw;
    ASSERT_TRUE(v.getBinaryArray(kShort, raw, count));
    EXPECT_EQ(count, 10);
    // Ten shorts of 2 bytes each.
    EXPECT_EQ(raw.dataLen(), 20);
    double one = 0;
    // The size must match the item: 4 bytes for an 8-byte double is refused as a type error, not
    // cut.
    EXPECT_FALSE(v.getBinary(kDouble, &one, 4));
    EXPECT_EQ(v.getLastError(), QB_E_ID_TYPE);
    EXPECT_TRUE(v.getBinary(kDouble, &one, 8));
    EXPECT_EQ(one, 1.0);
}

TEST_F(CVeldaAttributes, ChecksComeInTheirOrder)
{
    ASSERT_TRUE(v.setLong(kLong, 5));
    // Preset to 9 so that the reset to 0 on failure is visible; the same is done again before the
    // absent attribute is read.
    short s = 9;
    EXPECT_FALSE(v.getShort(kLong, s));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v.getLastError(), QB_E_ID_TYPE);
    s = 9;
    EXPECT_FALSE(v.getShort(kShort, s));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v.getLastError(), 0);
    EXPECT_FALSE(v.setShort(kLong, 1));
    EXPECT_EQ(v.getLastError(), QB_E_ID_TYPE);

    // Without a database the error depends on the method: getByte and setBinary report the missing
    // record, getWsz and getBinaryArray the missing file.
    CVelda none;
    unsigned char b = 1;
    EXPECT_FALSE(none.getByte(kByte, b));
    EXPECT_EQ(none.getLastError(), QB_E_NO_RECORD);
    CWsz text;
    EXPECT_FALSE(none.getWsz(kText, text, -1));
    EXPECT_EQ(none.getLastError(), QB_E_FILE_NOT_INIT);
    int count = 5;
    EXPECT_FALSE(none.getBinaryArray(kShort, &s, 1, count));
    EXPECT_EQ(none.getLastError(), QB_E_FILE_NOT_INIT);
    EXPECT_FALSE(none.setBinary(kShort, &s));
    EXPECT_EQ(none.getLastError(), QB_E_NO_RECORD);
}

TEST_F(CVeldaAttributes, TextsInTheirCharset)
{
    // The three Cyrillic letters become one byte each, C4 EE EC, in the charset registered for
    // kText, although -1 names no charset here.
    ASSERT_TRUE(v.setWsz(kText, L"\x0414\x043E\x043C", -1));
    char narrow[8];
    ASSERT_TRUE(v.getSz(kText, narrow, sizeof narrow));
    EXPECT_STREQ(narrow, "\xC4\xEE\xEC");
    // Size 3 leaves room for two bytes and the terminator; a cut text still counts as success.
    EXPECT_TRUE(v.getSz(kText, narrow, 3));
    EXPECT_STREQ(narrow, "\xC4\xEE");
    CWsz wide;
    ASSERT_TRUE(v.getWsz(kText, wide, -1));
    EXPECT_STREQ(wide.wsz(), L"\x0414\x043E\x043C");
    wchar_t small[3];
    // The size is given in bytes, not characters: sizeof small covers two characters and the
    // terminator.
    ASSERT_TRUE(v.getWsz(kText, small, sizeof small, -1));
    EXPECT_STREQ(small, L"\x0414\x043E");

    CWszArray lines;
    lines.append(L"a");
    lines.append(L"b");
    ASSERT_TRUE(v.setWszArray(kText, lines, -1));
    CChBuffer stored;
    ASSERT_TRUE(v.getSz(kText, stored));
    // An array is stored in this attribute as one text with its lines joined by CR LF, and
    // getWszArray splits it there again.
    EXPECT_STREQ(stored.text(), "a\r\nb");
    CWszArray back;
    ASSERT_TRUE(v.getWszArray(kText, back, -1));
    ASSERT_EQ(back.length(), 2);
    EXPECT_STREQ(back.wszAt(1), L"b");

    // An empty text can be set, but reading it back returns false as for an absent one.
    ASSERT_TRUE(v.setWsz(kText, L"", -1));
    EXPECT_FALSE(v.getWsz(kText, wide, -1));
    EXPECT_FALSE(v.setWsz(kDouble, L"x", -1));
    EXPECT_EQ(v.getLastError(), QB_E_ID_TYPE);
}

TEST_F(CVeldaAttributes, FixedLengthTextItems)
{
    CWsz text;
    // Ten characters are cut to the 8 bytes of the user type.
    ASSERT_TRUE(v.setWsz(kFixedText, L"abcdefghij", -1));
    ASSERT_TRUE(v.getWsz(kFixedText, text, -1));
    EXPECT_STREQ(text.wsz(), L"abcdefgh");
    // The trailing blank does not survive the fixed length.
    ASSERT_TRUE(v.setWsz(kFixedText, L"ab ", -1));
    ASSERT_TRUE(v.getWsz(kFixedText, text, -1));
    EXPECT_STREQ(text.wsz(), L"ab");

    CWszArray items;
    items.append(L"one");
    items.append(L"\x0414\x043E\x043C");
    items.append(L"three");
    // Here each element is an item of its own, so the count is 3. Charset 8 is passed because
    // SetUp registers none for kFixedText, and the second item is Cyrillic.
    ASSERT_TRUE(v.setWszArray(kFixedText, items, 8));
    int n = 0;
    EXPECT_TRUE(v.getNmbOfAttItems(kFixedText, n));
    EXPECT_EQ(n, 3);
    CWszArray back;
    ASSERT_TRUE(v.getWszArray(kFixedText, back, 8));
    EXPECT_TRUE(back.isEqualTo(items));

    CQbAttributeInfo info, copy;
    ASSERT_TRUE(v.getAttributeInfo(info));
    // The details are read from the assigned copy, so this covers the assignment as well.
    copy = info;
    short id, type, size, count;
    ASSERT_TRUE(copy.getAttInfoAt(0, id, type, size, count));
    EXPECT_EQ(id, kFixedText);
    EXPECT_EQ(type, QB_TYPE_COMPOUND);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(count, 3);

    ASSERT_TRUE(v.removeAllAttributes());
    EXPECT_FALSE(v.getNmbOfAttItems(kFixedText, n));
}

} // namespace
