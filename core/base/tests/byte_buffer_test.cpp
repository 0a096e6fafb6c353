// CByteBuffer and CChBuffer: growth, copies, files, hexadecimal and Base64 text.
#include <windows.h>

#include <climits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "base/byte_buffer.h"
#include "base/ch_buffer.h"
#include "tav_test_support.h"

namespace {

std::string bytesOf(const CByteBuffer& b)
{
    // An empty buffer can have a null data pointer, so the string is built from it only when there
    // are bytes.
    return b.dataLen() > 0 ? std::string(reinterpret_cast<const char*>(b.data()), b.dataLen()) : std::string();
}

} // namespace

TEST(ByteBuffer, CopiesAndItemSize)
{
    CByteBuffer four;
    four.set("abcdefgh", 8);
    // The item size changes only how the bytes are counted: 8 bytes in items of 4 make 2 items.
    four.setItemSize(4);
    EXPECT_EQ(four.nItems(), 2);

    CByteBuffer constructed(four);
    EXPECT_EQ(constructed.dataLen(), 8);
    EXPECT_EQ(constructed.nItems(), 8) << "a copy-constructed buffer has item size 1";
    CByteBuffer assigned;
    // Assignment carries the item size over, unlike the copy constructor above.
    assigned = four;
    EXPECT_EQ(assigned.nItems(), 2);
    EXPECT_TRUE(assigned.isEqualTo(four));
    // Self-assignment must not release the bytes before they are copied.
    assigned = assigned;
    EXPECT_EQ(bytesOf(assigned), "abcdefgh");

    CByteBuffer empty, alsoEmpty;
    EXPECT_TRUE(empty.isEqualTo(alsoEmpty));
    EXPECT_FALSE(empty.isEqualTo(four));
    // Assigning an empty buffer also drops the old storage, so data() goes back to null.
    assigned = empty;
    EXPECT_EQ(assigned.dataLen(), 0);
    EXPECT_EQ(assigned.data(), nullptr);
}

TEST(ByteBuffer, GrowthAsGiven)
{
    CByteBuffer b;
    ASSERT_NE(b.alloc(100, true), nullptr);
    // Marks five of the 100 zero-filled bytes as data. The append that follows sizes the buffer to
    // exactly 5 + 3 = 8, so the spare room from alloc is not kept.
    b.setDataLen(5);
    b.append("xyz", 3);
    EXPECT_EQ(b.allocLen(), 8);
    EXPECT_EQ(b.dataLen(), 8);
    EXPECT_EQ(bytesOf(b), std::string("\0\0\0\0\0xyz", 8));

    CByteBuffer unfilled;
    // alloc gives room but no data: the data length is still 0 when append runs.
    unfilled.alloc(100, true);
    unfilled.append("ab", 2);
    EXPECT_EQ(unfilled.allocLen(), 2) << "an empty buffer's append is set";
    EXPECT_EQ(bytesOf(unfilled), "ab");

    // The length cannot go past the allocated size, which is 2 here.
    unfilled.setDataLen(50);
    EXPECT_EQ(unfilled.dataLen(), 2);
    // Growing with true zero-fills the added bytes, which index 5 checks.
    EXPECT_NE(unfilled.reAlloc(6, true), nullptr);
    EXPECT_EQ(unfilled.allocLen(), 6);
    EXPECT_EQ(unfilled.data()[5], 0);
    // Shrinking cuts the data as well: "ab" becomes "a".
    EXPECT_NE(unfilled.reAlloc(1, false), nullptr);
    EXPECT_EQ(bytesOf(unfilled), "a");
    // Size 0 frees the buffer, so the null result is not a failed allocation here.
    EXPECT_EQ(unfilled.reAlloc(0, false), nullptr);
    EXPECT_EQ(unfilled.allocLen(), 0);

    // With 8 bytes the valid indexes are 0 to 7.
    EXPECT_EQ(b.dataAt(8), nullptr);
    EXPECT_EQ(b.dataAt(-1), nullptr);
    EXPECT_EQ(*b.dataAt(7), 'z');
    // A null source returns null and also empties the buffer; the old bytes do not survive, unlike
    // after the failed append in the next test.
    EXPECT_EQ(b.set(nullptr, 4), nullptr);
    EXPECT_EQ(b.dataLen(), 0);
}

TEST(ByteBuffer, FailedGrowthKeepsTheBytes)
{
    CByteBuffer b;
    b.set("keep", 4);
    // 4 + LONG_MAX does not fit a 32-bit long. The source has just one real character, so the call
    // has to fail before it copies anything.
    EXPECT_EQ(b.append("x", LONG_MAX), nullptr) << "a size past the 32-bit limit cannot be allocated";
    EXPECT_EQ(bytesOf(b), "keep");
    EXPECT_EQ(b.allocLen(), 4);
}

TEST(ByteBuffer, FileRoundTripOfAMegabyte)
{
    tavtest::TempDir dir;
    std::string random(1 << 20, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    for (auto& c : random)
        c = static_cast<char>(gen());
    CByteBuffer out, in;
    out.set(random.data(), static_cast<long>(random.size()));
    std::wstring path = dir.file(L"big.bin");
    // A file already at the path makes writeFile replace content and not just create it.
    ASSERT_TRUE(tavtest::writeFileBytes(path, "older"));
    ASSERT_TRUE(out.writeFile(path.c_str()));
    ASSERT_TRUE(in.readFile(path.c_str()));
    EXPECT_TRUE(in.isEqualTo(out));
    // readFile allocates 10 bytes more than the file holds; the data length does not include them.
    EXPECT_EQ(in.allocLen(), (1 << 20) + 10);
}

TEST(ByteBuffer, FileErrorsKeepTheOldFile)
{
    tavtest::TempDir dir;
    std::wstring path = dir.file(L"keep.bin");
    ASSERT_TRUE(tavtest::writeFileBytes(path, "old"));
    CByteBuffer empty;
    EXPECT_FALSE(empty.writeFile(path.c_str()));
    EXPECT_EQ(tavtest::readFileBytes(path), "old") << "an empty buffer does not delete the file";

    CByteBuffer b;
    b.set("new", 3);
    // The parent folder does not exist, and writeFile does not create it.
    EXPECT_FALSE(b.writeFile(dir.file(L"missing\\x.bin").c_str()));
    // A folder at the target path must make the write fail and still be there afterwards.
    std::wstring folder = dir.file(L"folder");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_FALSE(b.writeFile(folder.c_str()));
    EXPECT_NE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

    std::wstring emptyFile = dir.file(L"empty.bin");
    ASSERT_TRUE(tavtest::writeFileBytes(emptyFile, ""));
    // Reading an empty file counts as a failure, and the "new" held until now is dropped.
    EXPECT_FALSE(b.readFile(emptyFile.c_str()));
    EXPECT_EQ(b.dataLen(), 0);
    EXPECT_EQ(b.data(), nullptr);
    // Filled again so that the next failed read has something to clear.
    b.set("x", 1);
    EXPECT_FALSE(b.readFile(dir.file(L"none.bin").c_str()));
    EXPECT_EQ(b.dataLen(), 0);
}

TEST(ByteBuffer, HexText)
{
    CByteBuffer b;
    CChBuffer text;
    b.set("\x0A\xFF", 2);
    ASSERT_TRUE(b.writeHex(text));
    EXPECT_STREQ(text.text(), "0AFF");

    // A last digit without a partner makes a byte of its own: "0AF" gives 0A 0F. A pair counts up
    // to its first character that is not a hex digit, so "1G" gives 01 and "G1" gives 00. None of
    // these inputs makes readHex return false.
    const struct {
        const char* hex;
        std::string bytes;
    } cases[] = {
        {"0AFF", std::string("\x0A\xFF", 2)},
        {"0aff", std::string("\x0A\xFF", 2)},
        {"0AF", std::string("\x0A\x0F", 2)},
        {"", std::string()},
        {"G1", std::string(1, '\0')},
        {"1G", std::string("\x01", 1)},
    };
    for (const auto& c : cases) {
        CByteBuffer r;
        EXPECT_TRUE(r.readHex(c.hex)) << c.hex;
        EXPECT_EQ(bytesOf(r), c.bytes) << c.hex;
    }

    // All 256 byte values, including zero and those above 127, where a signed char could go wrong;
    // two digits each make 512 characters.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    CByteBuffer whole, back;
    whole.set(all.data(), 256);
    ASSERT_TRUE(whole.writeHex(text));
    EXPECT_EQ(text.length(), 512);
    ASSERT_TRUE(back.readHex(text.text()));
    EXPECT_TRUE(back.isEqualTo(whole));

    CByteBuffer none;
    // Old text shows whether an empty buffer really overwrites the output.
    text.setText("stale");
    EXPECT_TRUE(none.writeHex(text));
    EXPECT_STREQ(text.text(), "");
}

TEST(ByteBuffer, Base64MatchesTheRfcVectors)
{
    // The inputs cover each padding case: one byte left over gives "==", two give "=", three give
    // none. FB FF reaches the last two characters of the alphabet: its bits split into 62, 63 and
    // 60, which are '+', '/' and '8', then one '='.
    const struct {
        const char* in;
        const char* out;
    } vectors[] = {
        {"f", "Zg=="},     {"fo", "Zm8="},         {"foo", "Zm9v"},         {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& v : vectors) {
        CByteBuffer b;
        CChBuffer text;
        // strlen is enough because no vector contains a zero byte.
        b.set(v.in, static_cast<long>(strlen(v.in)));
        ASSERT_TRUE(b.writeBase64(text));
        EXPECT_STREQ(text.text(), v.out) << v.in;
    }
    CByteBuffer empty;
    CChBuffer text;
    text.setText("stale");
    EXPECT_TRUE(empty.writeBase64(text));
    EXPECT_STREQ(text.text(), "");
}

TEST(ChBuffer, OwnsItsText)
{
    CChBuffer a;
    // A new buffer already gives a valid empty string, so callers need no null check.
    EXPECT_NE(a.text(), nullptr);
    EXPECT_STREQ(a.text(), "");
    EXPECT_EQ(a.length(), 0);
    EXPECT_TRUE(a.appendText("ab"));
    EXPECT_TRUE(a.appendText("cd"));
    // Appending null succeeds and changes nothing.
    EXPECT_TRUE(a.appendText(nullptr));
    // The object itself is passed here, which checks its conversion to a C string.
    EXPECT_STREQ(a, "abcd");
    CChBuffer b(a);
    a.setText("");
    EXPECT_STREQ(a.text(), "");
    EXPECT_STREQ(b.text(), "abcd");
    b = b;
    EXPECT_STREQ(b.text(), "abcd");
    // alloc(3) leaves room for three characters plus a terminator, already set at index 3.
    char* filled = b.alloc(3);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled[3], 0);
    EXPECT_EQ(b.alloc(0), nullptr);
}

TEST(ChBuffer, MultibyteOfWideText)
{
    CChBuffer t;
    // U+20AC takes three bytes in UTF-8 and U+0410 two; code page 1251 below needs a single byte
    // for U+0410.
    ASSERT_TRUE(t.setMultibyteOf(L"\x20AC\x0410", CP_UTF8));
    EXPECT_STREQ(t.text(), "\xE2\x82\xAC\xD0\x90");
    ASSERT_TRUE(t.setMultibyteOf(L"\x0410", 1251));
    EXPECT_STREQ(t.text(), "\xC0");
    // Null wide text succeeds and replaces the earlier result with an empty string.
    EXPECT_TRUE(t.setMultibyteOf(nullptr, 1252));
    EXPECT_EQ(t.length(), 0);
}
