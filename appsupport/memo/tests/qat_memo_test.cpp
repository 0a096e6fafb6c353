// Tests of memo rows (narrow and wide forms from one table) and identifiers.
#include "memo/qa_guid.h"
#include "memo/qat_memo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One text with its limits and the rows expected from it. The narrow and wide tests both run it,
// so the two forms must split alike.
struct MemoCase {
    const char* name;
    std::string text;
    // 0 or less makes rowWidth count characters; above 0 it counts pixels at this height.
    int16_t fontHeight;
    int16_t rowWidth;
    // Size of the row buffer with its terminating zero, so 4 allows rows of three characters.
    int32_t rowSize;
    // The rows in order; an empty list means that the first call already returns 0.
    std::vector<std::string> rows;
};

const std::vector<MemoCase>& memoCases()
{
    // In the last case, "ii ii" is 6 + 3 + 6 = 15 pixels and fits in 16, but the next blank would
    // make 18. The row is then cut at the blank inside it, which leaves "ii" and moves the rest to
    // the next row.
    static const std::vector<MemoCase> cases = {
        {"CR LF gives two rows", "first\r\nsecond", 0, 20, 40, {"first", "second"}},
        {"an empty line is an empty row", "a\r\rb", 0, 20, 40, {"a", "", "b"}},
        {"a long word is split at the width", "abcdefghijkl", 0, 5, 40, {"abcde", "fghij", "kl"}},
        {"a comma stays at the end of its row", "one,two three", 0, 6, 40, {"one,", "two", "three"}},
        {"a semicolon too", "ab;cdefg", 0, 4, 40, {"ab;", "cdef", "g"}},
        {"a word as wide as the row and a blank", "abcdefghij more", 0, 10, 40, {"abcdefghij", "more"}},
        {"rows never start with blanks", "   lead   tail", 0, 5, 40, {"lead", "tail"}},
        {"control characters inside a row become blanks", "a\tb", 0, 10, 40, {"a b"}},
        {"an empty text", "", 0, 10, 40, {}},
        {"only blanks", "    ", 0, 10, 40, {}},
        {"a row width of 0 takes one character a row", "abc", 0, 0, 40, {"a", "b", "c"}},
        {"a negative row width too", "ab", -3, -1, 40, {"a", "b"}},
        {"the row buffer limits the row", "abcdefg", 0, 10, 4, {"abc", "def", "g"}},
        {"a one-character row buffer gets nothing", "abc", 0, 10, 1, {}},
        // Pixels at height 10: i is 3 wide, W 10, blank 3.
        {"pixel rows break where the estimate passes the width", "iiii iiii", 10, 12, 40, {"iiii", "iiii"}},
        {"pixel rows of wide letters", "WWW", 10, 25, 40, {"WW", "W"}},
        {"the first character is taken even when too wide", "WW", 10, 5, 40, {"W", "W"}},
        // A row that breaks at a blank still ends before the last blank inside it.
        {"pixel rows end before their last blank", "ii ii ii", 10, 16, 40, {"ii", "ii ii"}},
    };
    return cases;
}

TEST(QatMemoTest, NarrowRows)
{
    for (const MemoCase& c : memoCases()) {
        SCOPED_TRACE(c.name);
        qat_memoinfo info{};
        EXPECT_EQ(qat_memoinfo_init(&info, c.text.c_str(), c.fontHeight, c.rowWidth), c.rowWidth);
        // Four spare characters filled with "#" lie past the size given to the splitter, so a
        // write beyond the row shows up.
        std::vector<char> row(static_cast<size_t>(c.rowSize) + 4, '#');
        std::vector<std::string> rows;
        // The limit of 20 rows ends the loop if the splitter stops moving forward; the comparison
        // below then fails instead of the test hanging.
        while (qat_getnextmemorow(&info, row.data(), c.rowSize) == 1 && rows.size() < 20) {
            ASSERT_LT(std::strlen(row.data()), static_cast<size_t>(c.rowSize));
            rows.emplace_back(row.data());
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_STREQ(row.data(), "") << "the row is empty at the end";
        EXPECT_EQ(row[static_cast<size_t>(c.rowSize)], '#') << "nothing written past the row";
        // A further call must not restart the text or move past its end.
        EXPECT_EQ(qat_getnextmemorow(&info, row.data(), c.rowSize), 0) << "the end stays the end";
    }
}

TEST(QatMemoTest, WideRows)
{
    for (const MemoCase& c : memoCases()) {
        SCOPED_TRACE(c.name);
        // Widening character by character is enough because the table holds only ASCII text; the
        // same holds for turning the rows back below.
        const std::wstring text(c.text.begin(), c.text.end());
        qat_memoinfo info{};
        qat_memoinfo_init_wc(&info, text.c_str(), c.fontHeight, c.rowWidth);
        std::vector<wchar_t> row(static_cast<size_t>(c.rowSize) + 4, L'#');
        std::vector<std::string> rows;
        while (qat_getnextmemorow_wc(&info, row.data(), c.rowSize) == 1 && rows.size() < 20) {
            const std::wstring got(row.data());
            rows.emplace_back(got.begin(), got.end());
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(row[static_cast<size_t>(c.rowSize)], L'#');
    }
}

TEST(QatMemoTest, NullTextAndNullState)
{
    qat_memoinfo info{};
    // A null text gets length 0, so the first call finds the end at once and clears the row.
    qat_memoinfo_init(&info, nullptr, 0, 10);
    char row[8] = "x";
    EXPECT_EQ(qat_getnextmemorow(&info, row, sizeof row), 0);
    EXPECT_STREQ(row, "");
    // Without a state the call returns before it touches the row.
    EXPECT_EQ(qat_getnextmemorow(nullptr, row, sizeof row), 0);
}

TEST(QaGuidTest, RandomIdentifiersAsUpperHexadecimal)
{
    // The spare characters let the "#" just past QA_GUID_SIZE show that nothing is written beyond
    // the 33 bytes.
    char first[QA_GUID_SIZE + 4];
    char second[QA_GUID_SIZE + 4];
    memset(first, '#', sizeof first);
    ASSERT_EQ(qa_create_guid(first), 0);
    ASSERT_EQ(qa_create_guid(second), 0);
    for (const char* id : {first, second}) {
        ASSERT_EQ(std::strlen(id), 32u);
        EXPECT_EQ(std::strspn(id, "0123456789ABCDEF"), 32u) << id;
        // The version (4, random) and the variant (10xx) of RFC 4122.
        EXPECT_EQ(id[12], '4') << id;
        // With the separators gone, the groups of 8, 4 and 4 digits put the third group at index
        // 12 and the fourth at index 16.
        EXPECT_NE(std::strchr("89AB", id[16]), nullptr) << id;
    }
    EXPECT_STRNE(first, second);
    EXPECT_EQ(first[QA_GUID_SIZE], '#');
    EXPECT_EQ(qa_create_guid(nullptr), -1);
}

} // namespace
