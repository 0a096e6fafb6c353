// CByteStream: writing across blocks, positioning, overwriting, reading and files.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "base/byte_stream.h"
#include "tav_test_support.h"

namespace {

// Bytes whose value tells their offset, so a misplaced copy shows.
std::string pattern(long n, int salt = 0)
{
    std::string s(static_cast<size_t>(n), '\0');
    // i * 7 alone repeats every 256 bytes, so a copy that is off by a whole block would look
    // right. The i / 251 term breaks this: with salt 0, offset 0 holds 0, but offset 8192 holds
    // 57344 + 32, which is 32 in the low byte.
    for (long i = 0; i < n; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((i * 7 + i / 251 + salt) & 0xFF);
    return s;
}

std::string readAll(CByteStream& s)
{
    // Reading moves the position, so a caller that checks curPos must do so before this call;
    // afterwards the stream stands at its end.
    s.setCurPos(0);
    // The 16 spare bytes would show a read that returns more than dataLen.
    std::string all(static_cast<size_t>(s.dataLen()) + 16, '\0');
    long got = s.read(&all[0], static_cast<long>(all.size()));
    // read gives -1 on an error, which must not reach resize as a huge size.
    all.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return all;
}

} // namespace

TEST(ByteStream, FillingABlockMovesToAFreshOne)
{
    CByteStream s;
    // Exactly one block, so the single byte written later has no room left in it.
    std::string block = pattern(8192);
    ASSERT_TRUE(s.write(block.data(), 8192));
    EXPECT_EQ(s.dataLen(), 8192);
    EXPECT_EQ(s.curPos(), 8192);
    char c;
    // At the end read returns 0; -1 is kept for bad arguments.
    EXPECT_EQ(s.read(&c, 1), 0) << "the position is at the end";
    ASSERT_TRUE(s.write("+", 1));
    EXPECT_EQ(readAll(s), block + "+");
}

TEST(ByteStream, WritesAcrossBlocksAndReadsInPieces)
{
    CByteStream s;
    // Three full blocks and 100 bytes, 24676 in all. The third piece covers offsets 6002 to 9002
    // and so crosses the first boundary at 8192.
    std::string data = pattern(3 * 8192 + 100);
    // Uneven pieces, so some writes straddle block boundaries.
    for (size_t at = 0; at < data.size(); at += 3001)
        ASSERT_TRUE(s.write(data.data() + at, static_cast<long>(std::min<size_t>(3001, data.size() - at))));
    EXPECT_EQ(s.dataLen(), static_cast<long>(data.size()));

    // Reading 500 bytes from 8000 crosses the boundary at 8192.
    ASSERT_TRUE(s.setCurPos(8000));
    std::string piece(500, '\0');
    EXPECT_EQ(s.read(&piece[0], 500), 500);
    EXPECT_EQ(piece, data.substr(8000, 500));
    EXPECT_EQ(s.curPos(), 8500);
    std::string rest(100000, '\0');
    // A request for more than is left returns what there is: 24676 - 8500 = 16176 bytes.
    EXPECT_EQ(s.read(&rest[0], 100000), static_cast<long>(data.size()) - 8500);
    EXPECT_EQ(rest.substr(0, data.size() - 8500), data.substr(8500));
    EXPECT_EQ(s.read(&rest[0], 10), 0);
    // A null target or a zero length is an error, even though the stream is at its end.
    EXPECT_EQ(s.read(nullptr, 10), -1);
    EXPECT_EQ(s.read(&rest[0], 0), -1);
}

TEST(ByteStream, SeekBackOverwrites)
{
    CByteStream s;
    ASSERT_TRUE(s.write("0123456789", 10));
    // Writing in the middle replaces bytes and inserts nothing: offsets 4 and 5 change and the
    // length stays 10.
    ASSERT_TRUE(s.setCurPos(4));
    ASSERT_TRUE(s.write("ab", 2));
    EXPECT_EQ(s.dataLen(), 10);
    EXPECT_EQ(s.curPos(), 6);
    // Zero-filled, so the four bytes read are followed by a terminator for the string comparison.
    char rest[8] = {};
    EXPECT_EQ(s.read(rest, 8), 4) << "reading starts at the position";
    EXPECT_STREQ(rest, "6789");
    EXPECT_EQ(readAll(s), "0123ab6789");

    // Overwriting over a block boundary, and extending past the end.
    CByteStream big;
    std::string data = pattern(9000);
    big.write(data.data(), 9000);
    // From 8190, "WX" goes into the last two bytes of the first block and "YZ" into the start of
    // the second.
    big.setCurPos(8190);
    big.write("WXYZ", 4);
    data.replace(8190, 4, "WXYZ");
    EXPECT_EQ(readAll(big), data);
    // Two of the four bytes overwrite 8998 and 8999, the other two extend the stream to 9002.
    big.setCurPos(8998);
    big.write("tail", 4);
    EXPECT_EQ(big.dataLen(), 9002);
    EXPECT_EQ(readAll(big), data.substr(0, 8998) + "tail");
}

TEST(ByteStream, Positioning)
{
    CByteStream empty;
    // In an empty stream a position past 0 is refused, while a filled one, below, moves to its end
    // instead. -1 means the end in both.
    EXPECT_FALSE(empty.setCurPos(3));
    EXPECT_TRUE(empty.setCurPos(-1));
    EXPECT_TRUE(empty.setCurPos(0));

    CByteStream s;
    s.write("abcdef", 6);
    EXPECT_TRUE(s.setCurPos(-1));
    EXPECT_EQ(s.curPos(), 6);
    EXPECT_TRUE(s.setCurPos(s.dataLen() + 5));
    EXPECT_EQ(s.curPos(), 6);
    // Shows that the corrected position can be written to: the byte follows "f" without a gap.
    s.write("g", 1);
    EXPECT_EQ(readAll(s), "abcdefg");

    CByteStream exact;
    std::string block = pattern(8192);
    exact.write(block.data(), 8192);
    // Offset 8192 is the end of a full block with no block after it; the write must start a new
    // one and must not run past the old one.
    EXPECT_TRUE(exact.setCurPos(8192));
    exact.write("!", 1);
    EXPECT_EQ(exact.dataLen(), 8193);
    EXPECT_EQ(readAll(exact), block + "!");
}

TEST(ByteStream, TextAndFormat)
{
    CByteStream s;
    // Empty or null text counts as a failure, and so does a format that produces nothing.
    EXPECT_FALSE(s.writeTxt(""));
    EXPECT_FALSE(s.writeTxt(nullptr));
    EXPECT_TRUE(s.writeTxt("0\n"));
    EXPECT_TRUE(s.writeFmt("%s=%d;%.2f\n", "LINE", 7, 1.5));
    EXPECT_FALSE(s.writeFmt("%s", ""));
    // 800 characters is the longest formatted text accepted. The longer one is refused as a whole,
    // which the final comparison proves: no 'y' reaches the stream.
    std::string exactly(800, 'x'), over(801, 'y');
    EXPECT_TRUE(s.writeFmt("%s", exactly.c_str()));
    EXPECT_FALSE(s.writeFmt("%s", over.c_str()));
    EXPECT_EQ(readAll(s), "0\nLINE=7;1.50\n" + exactly);
}

TEST(ByteStream, CopyKeepsBytesAndPosition)
{
    CByteStream s;
    std::string data = pattern(20000, 3);
    s.write(data.data(), 20000);
    // 12345 lies in the second block, at offset 4153, so the copy has to find the right block as
    // well as the offset.
    s.setCurPos(12345);
    CByteStream copy(s);
    EXPECT_EQ(copy.curPos(), 12345);
    EXPECT_EQ(copy.dataLen(), 20000);
    char c;
    ASSERT_EQ(copy.read(&c, 1), 1);
    EXPECT_EQ(c, data[12345]);
    CByteStream assigned;
    // Earlier content must be gone after the assignment, not placed before the new data.
    assigned.write("old", 3);
    assigned = s;
    EXPECT_EQ(readAll(assigned), data);
    // Self-assignment must not empty the stream before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.dataLen(), 20000);
    // Emptying the source shows that the copy shares no blocks with it.
    s.reset();
    EXPECT_EQ(s.dataLen(), 0);
    EXPECT_EQ(s.curPos(), 0);
    EXPECT_EQ(readAll(copy), data) << "copies are deep";
}

TEST(ByteStream, FileRoundTrip)
{
    tavtest::TempDir dir;
    std::wstring path = dir.file(L"stream.bin");
    // Ends 801 bytes into the fourth block, so the last block goes out only in part.
    std::string data = pattern(3 * 8192 + 801, 5);
    CByteStream out, in;
    out.write(data.data(), static_cast<long>(data.size()));
    ASSERT_TRUE(tavtest::writeFileBytes(path, "older and different"));
    ASSERT_TRUE(out.writeToFile(path.c_str()));
    // Writing starts from the beginning wherever the position was, and leaves it at 0; a write
    // straight afterwards would overwrite the first bytes.
    EXPECT_EQ(out.curPos(), 0);
    EXPECT_EQ(tavtest::readFileBytes(path), data);
    ASSERT_TRUE(in.readFromFile(path.c_str()));
    EXPECT_EQ(in.curPos(), 0);
    EXPECT_EQ(in.dataLen(), static_cast<long>(data.size()));
    EXPECT_EQ(readAll(in), data);
}

TEST(ByteStream, FileErrorsKeepTheOldFile)
{
    tavtest::TempDir dir;
    std::wstring path = dir.file(L"keep.bin");
    ASSERT_TRUE(tavtest::writeFileBytes(path, "old"));
    CByteStream empty;
    // An empty stream is refused before the target changes, so the old file stays.
    EXPECT_FALSE(empty.writeToFile(path.c_str()));
    EXPECT_EQ(tavtest::readFileBytes(path), "old");

    CByteStream s;
    s.write("x", 1);
    std::wstring folder = dir.file(L"folder");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_FALSE(s.writeToFile(folder.c_str()));

    std::wstring emptyFile = dir.file(L"empty.bin");
    ASSERT_TRUE(tavtest::writeFileBytes(emptyFile, ""));
    // An empty file counts as a failed read.
    EXPECT_FALSE(s.readFromFile(emptyFile.c_str()));
    EXPECT_EQ(s.dataLen(), 0);
    // Gives the next failed read something to clear: a failure leaves the stream empty, not with
    // its former bytes.
    s.write("x", 1);
    EXPECT_FALSE(s.readFromFile(dir.file(L"none.bin").c_str()));
    EXPECT_EQ(s.dataLen(), 0);
}

// Files of one block up to many pieces of the file writer, ending inside a block or exactly at its end.
TEST(ByteStream, LargeFilesGoOutWhole)
{
    tavtest::TempDir dir;
    std::wstring path = dir.file(L"large.bin");
    for (long n : {1L, 8192L, 8193L, 64 * 8192L, 64 * 8192L + 1, 130 * 8192L + 17, 200 * 8192L}) {
        // n % 13 gives each of these sizes a different salt (1, 2, 3, 11, 12, 4, 10), so content
        // left from the round before cannot pass for the new one.
        std::string data = pattern(n, static_cast<int>(n % 13));
        CByteStream out;
        out.write(data.data(), n);
        ASSERT_TRUE(out.writeToFile(path.c_str())) << n;
        // Compared with == inside EXPECT_TRUE so that a failure does not print more than a
        // megabyte of bytes.
        EXPECT_TRUE(tavtest::readFileBytes(path) == data) << n;
        EXPECT_EQ(out.curPos(), 0) << n;
    }
}
