// The HTTP client's byte buffer: growth keeps the data zero-terminated, items,
// Base64, and file reading and writing that never loses the old file.
#include "base/qinet.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tav_test_support.h"

namespace {

// Exercises CQiBuf through its result codes, where 0 is success and a negative number names the
// kind of failure, and through the bytes it holds. Test data goes in by pointer and length and is
// read back by dataLen, so zero bytes inside the data are compared too. The first tests stay in
// memory: growth, bounds, copies, items and Base64. The later ones read and write inside a scratch
// folder that each test makes for itself, and check both the target and its "_tmp" neighbour.
std::string bytesOf(const CQiBuf& b)
{
    return std::string(reinterpret_cast<const char*>(b.buf()), static_cast<size_t>(b.dataLen()));
}

CQiBuf bufferOf(const std::string& bytes)
{
    CQiBuf b;
    b.append(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<long>(bytes.size()));
    return b;
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(QiBuf, GrowsAndStaysZeroTerminated)
{
    CQiBuf b;
    EXPECT_EQ(b.buf(), nullptr);
    EXPECT_STREQ(b.sz(), "");
    // A null pointer with a length, a length of zero and a null text all count as nothing to add:
    // the result is success and the buffer stays empty.
    EXPECT_EQ(b.append(nullptr, 5), 0);
    EXPECT_EQ(b.append(reinterpret_cast<const unsigned char*>("x"), 0), 0);
    EXPECT_EQ(b.appendSz(nullptr), 0);
    EXPECT_EQ(b.dataLen(), 0);

    std::string expected;
    // Each round adds three bytes, 1500 in the end. The terminator is checked after each single
    // character, so a growth step that forgot room for it would show at once.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(b.appendCh(static_cast<char>('a' + i % 26)), 0);
        expected += static_cast<char>('a' + i % 26);
        ASSERT_EQ(b.buf()[b.dataLen()], 0) << "after " << i + 1 << " characters";
        ASSERT_EQ(b.appendSz("+-"), 0);
        expected += "+-";
    }
    EXPECT_EQ(b.sz(), expected);
    EXPECT_EQ(b.dataLen(), static_cast<long>(expected.size()));

    EXPECT_EQ(b.preAlloc(100), 0);
    EXPECT_EQ(bytesOf(b), expected) << "preAlloc keeps the data";
    // preAlloc adds room behind the data without counting it as data, so the new bytes start at
    // dataLen.
    for (long i = b.dataLen(); i < b.dataLen() + 100; ++i)
        ASSERT_EQ(b.buf()[i], 0) << "new room is zeroed";

    b.reset();
    EXPECT_EQ(b.buf(), nullptr);
    EXPECT_EQ(b.dataLen(), 0);
    EXPECT_EQ(b.pos(), 0);
}

TEST(QiBuf, DataLengthAndPositionStayInRange)
{
    CQiBuf b;
    EXPECT_EQ(b.setPos(0), -6) << "no data";
    EXPECT_EQ(b.setDataLen(0), -6) << "nothing allocated";
    b.appendSz("abcdef");
    EXPECT_EQ(b.setPos(-1), -6);
    // A position has to lie below the data length: with six bytes, 6 is refused and 5 is the last
    // one accepted. This is also why position 0 fails on an empty buffer.
    EXPECT_EQ(b.setPos(b.dataLen()), -6);
    EXPECT_EQ(b.setPos(b.dataLen() - 1), 0);
    EXPECT_EQ(b.pos(), 5);
    EXPECT_EQ(b.setDataLen(-1), -6);
    EXPECT_EQ(b.setDataLen(3), 0);
    EXPECT_EQ(bytesOf(b), "abc");
    // Three bytes of data and ten of new room give an allocated length of 13. A length of 12 still
    // leaves one byte for the terminator, 13 would not.
    b.preAlloc(10);
    EXPECT_EQ(b.setDataLen(12), 0);
    EXPECT_EQ(b.setDataLen(13), -6) << "not below the allocated length";
}

TEST(QiBuf, CopiesAreDeep)
{
    // The zero byte at index 1 shows up a copy that stops at the end of a string instead of going
    // by length.
    CQiBuf a = bufferOf(std::string("a\0b;c", 5));
    a.setPos(2);
    CQiBuf copy(a);
    EXPECT_EQ(bytesOf(copy), bytesOf(a));
    EXPECT_NE(copy.buf(), a.buf());
    EXPECT_EQ(copy.pos(), 0) << "a copy reads from the start";

    CQiBuf assigned;
    assigned.appendSz("old");
    assigned = a;
    EXPECT_EQ(bytesOf(assigned), bytesOf(a));
    EXPECT_EQ(assigned.pos(), 2) << "assignment takes the read position";
    // An assignment that freed its own memory before copying would lose the data here.
    assigned = assigned;
    EXPECT_EQ(bytesOf(assigned), bytesOf(a));
    // Emptying the source proves that the assigned buffer owns its bytes.
    a.reset();
    EXPECT_EQ(bytesOf(assigned), std::string("a\0b;c", 5));
}

TEST(QiBuf, SplitsItemsAtTheSeparator)
{
    struct Case {
        std::string data;
        std::vector<std::string> items;
    };
    // A separator ends an item but does not open another, so "a;" gives one item, while ";;x"
    // gives two empty ones before x. A zero byte ends the data for item reading: of the seven
    // bytes in the fifth case, only a and b come out.
    const Case cases[] = {
        {"a;b", {"a", "b"}},
        {"a;", {"a"}},
        {";;x", {"", "", "x"}},
        {"one", {"one"}},
        {std::string("a;b\0c;d", 7), {"a", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        CQiBuf b = bufferOf(c.data);
        CQiBuf item;
        item.appendSz("stale");
        std::vector<std::string> items;
        // The bound of ten keeps a reader that never reports the end from hanging the test.
        while (b.getNextItem(';', item) && items.size() < 10)
            items.push_back(item.sz());
        EXPECT_EQ(items, c.items) << c.data;
        EXPECT_EQ(item.dataLen(), 0) << "a failed read empties the item";
    }
}

TEST(QiBuf, EncodesBase64)
{
    struct Case {
        std::string bytes;
        const char* text;
    };
    // One, two and three bytes cover the padding cases. For "x", 0x78, the first six bits are 30,
    // which is e, and the other two, filled up with zeros, are 0, which is A; two signs pad the
    // group. The last case has bytes above 0x7f, which go wrong if they are treated as signed.
    const Case cases[] = {
        {"", ""},
        {"x", "eA=="},
        {"xy", "eHk="},
        {"xyz", "eHl6"},
        {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {std::string("\0\xff\xfe\x80\x7f", 5), "AP/+gH8="},
    };
    for (const auto& c : cases) {
        CQiBuf out;
        out.appendSz("stale");
        EXPECT_EQ(bufferOf(c.bytes).toBase64(out), 0);
        EXPECT_STREQ(out.sz(), c.text) << c.bytes;
    }
}

TEST(QiBuf, ReadsWholeFiles)
{
    tavtest::TempDir dir;
    CQiBuf b;
    b.appendSz("kept");
    EXPECT_EQ(b.readFromFile(nullptr), -11);
    EXPECT_EQ(b.readFromFile(L""), -11);
    // A missing file and a missing folder give the same result, apart from the -11 for no name at
    // all.
    EXPECT_EQ(b.readFromFile(dir.file(L"missing.bin").c_str()), -13);
    EXPECT_EQ(b.readFromFile(dir.file(L"nofolder\\x.bin").c_str()), -13);
    EXPECT_STREQ(b.sz(), "kept") << "a failed read keeps the data";
    EXPECT_EQ(b.readFromFile(dir.path().c_str()), -12) << "a folder is no file to read";

    // 70000 bytes do not fit a 16-bit length, and the pattern contains zero bytes, so a read that
    // is cut short or stops at a zero is noticed.
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"data.bin"), bytes));
    EXPECT_EQ(b.readFromFile(dir.file(L"data.bin").c_str()), 0);
    EXPECT_EQ(bytesOf(b), bytes);
    EXPECT_EQ(b.buf()[b.dataLen()], 0);

    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"empty.bin"), ""));
    // An empty file is read successfully and replaces the earlier 70000 bytes with none.
    EXPECT_EQ(b.readFromFile(dir.file(L"empty.bin").c_str()), 0);
    EXPECT_EQ(b.dataLen(), 0);
}

TEST(QiBuf, WritesThroughATemporaryFileWithForwardSlashes)
{
    tavtest::TempDir dir;
    std::wstring target = dir.file(L"x.bin");
    // Only the path handed to writeToFile gets forward slashes; the result is checked through the
    // original path, so both have to name the same file.
    std::wstring slashed = target;
    for (auto& c : slashed)
        if (c == L'\\')
            c = L'/';
    ASSERT_TRUE(tavtest::writeFileBytes(target, "old contents"));

    CQiBuf b = bufferOf(std::string("new\0data", 8));
    EXPECT_EQ(b.writeToFile(slashed.c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(target), std::string("new\0data", 8));
    EXPECT_FALSE(exists(target + L"_tmp")) << "the temporary file became the target";

    // A temporary file left by an interrupted write must neither block the next one nor stay
    // behind.
    ASSERT_TRUE(tavtest::writeFileBytes(target + L"_tmp", "left over"));
    EXPECT_EQ(bufferOf("again").writeToFile(target.c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(target), "again");
    EXPECT_FALSE(exists(target + L"_tmp"));
}

TEST(QiBuf, WritesNothingWithoutDataOrName)
{
    tavtest::TempDir dir;
    CQiBuf empty;
    EXPECT_EQ(bufferOf("x").writeToFile(nullptr), -11);
    EXPECT_EQ(bufferOf("x").writeToFile(L""), -11);
    // Success does not mean that a file exists: with no data, nothing is created.
    EXPECT_EQ(empty.writeToFile(dir.file(L"none.bin").c_str()), 0);
    EXPECT_FALSE(exists(dir.file(L"none.bin")));

    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"kept.bin"), "kept"));
    EXPECT_EQ(empty.writeToFile(dir.file(L"kept.bin").c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"kept.bin")), "kept") << "an empty buffer leaves the file";
}

TEST(QiBuf, FailedReplacementLosesNeitherFile)
{
    tavtest::TempDir dir;
    // A folder in the target's place cannot be replaced by a file.
    std::wstring target = dir.file(L"taken");
    // The temporary file can be written beside the folder, so the failure comes in the last step,
    // the replacement.
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    ASSERT_TRUE(tavtest::writeFileBytes(target + L"\\inside.txt", "old"));
    EXPECT_EQ(bufferOf("new").writeToFile(target.c_str()), -12);
    EXPECT_EQ(tavtest::readFileBytes(target + L"\\inside.txt"), "old");
    EXPECT_EQ(tavtest::readFileBytes(target + L"_tmp"), "new") << "the new data waits in the temporary file";

    EXPECT_EQ(bufferOf("new").writeToFile(dir.file(L"nofolder\\x.bin").c_str()), -12);
    // 276 characters exceed MAX_PATH, which is 260.
    EXPECT_EQ(bufferOf("new").writeToFile(std::wstring(276, L'a').c_str()), -12) << "too long, not cut short";
}
