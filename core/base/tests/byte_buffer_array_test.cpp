// CByteBufferArray: id-tagged byte blocks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/byte_buffer_array.h"

namespace {

// "id:bytes" of every entry, in order.
std::vector<std::string> entriesOf(const CByteBufferArray& a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.length(); ++i) {
        long id, length;
        const unsigned char* data = a.dataAt(i, id, length);
        out.push_back(std::to_string(id) + ":" + std::string(reinterpret_cast<const char*>(data), length));
    }
    return out;
}

using Entries = std::vector<std::string>;

} // namespace

TEST(ByteBufferArray, InsertUpdateDelete)
{
    CByteBufferArray a;
    EXPECT_TRUE(a.append("bb", 2, 2));
    // A negative index adds at the end: "cc" lands after "bb", and the next insert at 0 then puts
    // "a" in front of both.
    EXPECT_TRUE(a.insertAt(-5, "cc", 3, 2));
    EXPECT_TRUE(a.insertAt(0, "a", 1, 1));
    EXPECT_TRUE(a.insertAt(a.length(), "d", 4, 1));
    // Null data or a zero length is refused and adds no entry, as the list below shows.
    EXPECT_FALSE(a.append(nullptr, 5, 1));
    EXPECT_FALSE(a.append("x", 5, 0));
    EXPECT_EQ(entriesOf(a), (Entries{"1:a", "2:bb", "3:cc", "4:d"}));

    // An update replaces id, bytes and length together, and the new block may be longer than the
    // old one.
    EXPECT_TRUE(a.updateAt(1, "BBB", 20, 3));
    EXPECT_FALSE(a.updateAt(4, "x", 1, 1));
    EXPECT_FALSE(a.updateAt(0, "x", 1, 0));
    EXPECT_TRUE(a.deleteAt(0));
    // Three entries are left after the delete, so index 3 is one past the end.
    EXPECT_FALSE(a.deleteAt(3));
    EXPECT_EQ(entriesOf(a), (Entries{"20:BBB", "3:cc", "4:d"}));

    // Both start at 9 to prove that a failed lookup sets them to 0.
    long id = 9, length = 9;
    EXPECT_EQ(a.dataAt(3, id, length), nullptr);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(length, 0);
    const unsigned char* bytes = a.dataAt(0, id, length);
    EXPECT_EQ(bytes[3], 0) << "two zero bytes follow the data";
    EXPECT_EQ(bytes[4], 0);

    CByteBufferArray copy(a);
    // Appending an array to itself must add the three original entries once, even though the
    // source grows during the call.
    copy.append(copy);
    EXPECT_EQ(entriesOf(copy), (Entries{"20:BBB", "3:cc", "4:d", "20:BBB", "3:cc", "4:d"}));
    copy = a;
    EXPECT_EQ(entriesOf(copy), entriesOf(a));
    a.reset();
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(copy.length(), 3) << "copies are deep";
}

TEST(ByteBufferArray, FindAndSortById)
{
    CByteBufferArray a;
    a.append("p", 7, 1);
    a.append("q", -2, 1);
    a.append("r", 7, 1);
    a.append("s", 3, 1);
    a.append("t", -2, 1);
    long length = 9;
    // Id 7 is held by "p" and "r"; the search returns the earlier one.
    const unsigned char* first = a.findId(7, length);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0], 'p');
    EXPECT_EQ(length, 1);
    EXPECT_EQ(a.findId(8, length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(a.indexOf(3), 3);
    EXPECT_EQ(a.indexOf(4), -1);
    // Ids sort as signed numbers, and entries with equal ids keep their order: q before t, p
    // before r.
    a.sortById();
    EXPECT_EQ(entriesOf(a), (Entries{"-2:q", "-2:t", "3:s", "7:p", "7:r"}));
}
