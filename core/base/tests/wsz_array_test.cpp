// CWszArray: editing, search, sorting and the memo text form.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/wsz_array.h"

namespace {

// Checks CWszArray by building arrays from literals, changing them and reading the texts back into
// a vector, so arrays are compared by content. Editing calls report a bad index or a null text by
// returning false. The memo tests turn one text into lines and back: parseMemo splits and wraps,
// writeMemo joins with line breaks into a buffer whose size is given in bytes.
std::vector<std::wstring> linesOf(const CWszArray& a)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < a.length(); ++i)
        lines.push_back(a.wszAt(i));
    return lines;
}

CWszArray arrayOf(std::initializer_list<const wchar_t*> texts)
{
    CWszArray a;
    for (const wchar_t* t : texts)
        a.append(t);
    return a;
}

using Lines = std::vector<std::wstring>;

} // namespace

TEST(WszArray, InsertUpdateDelete)
{
    CWszArray a;
    EXPECT_FALSE(a.append(nullptr));
    EXPECT_TRUE(a.append(L"b"));
    // Index -1 means the end, as length() does in the next line.
    EXPECT_TRUE(a.insertAt(-1, L"c"));
    EXPECT_TRUE(a.insertAt(a.length(), L"d"));
    EXPECT_TRUE(a.insertAt(0, L"a"));
    EXPECT_EQ(linesOf(a), (Lines{L"a", L"b", L"c", L"d"}));
    EXPECT_TRUE(a.updateAt(1, L"B"));
    EXPECT_FALSE(a.updateAt(4, L"x"));
    EXPECT_FALSE(a.updateAt(0, nullptr));
    EXPECT_TRUE(a.deleteAt(0));
    EXPECT_FALSE(a.deleteAt(3));
    EXPECT_EQ(linesOf(a), (Lines{L"B", L"c", L"d"}));
    // Reading outside the array gives an empty text and not a null pointer, so the result can be
    // used directly.
    EXPECT_STREQ(a.wszAt(7), L"");
    EXPECT_STREQ(a.wszAt(-1), L"");

    CWszArray copy(a);
    // The source grows while it is being appended, so the call has to stop after the original
    // three texts.
    copy.append(copy);
    EXPECT_EQ(linesOf(copy), (Lines{L"B", L"c", L"d", L"B", L"c", L"d"}));
    copy = a;
    EXPECT_TRUE(copy.isEqualTo(a));
    // Changing the copy must leave the original alone.
    copy.updateAt(2, L"D");
    EXPECT_FALSE(copy.isEqualTo(a));
    a.reset();
    EXPECT_EQ(a.length(), 0);
}

TEST(WszArray, GetAtTakesItsSizeInBytes)
{
    CWszArray a = arrayOf({L"longer"});
    wchar_t out[8] = {L'x', L'x', L'x', L'x'};
    // Six bytes hold three wide characters: l, o and the terminator.
    EXPECT_TRUE(a.getAt(0, out, 6));
    EXPECT_STREQ(out, L"lo");
    EXPECT_TRUE(a.getAt(0, out, sizeof out));
    EXPECT_STREQ(out, L"longer");
    out[0] = L'x';
    // A failed read clears the output, so the earlier text cannot be mistaken for a result.
    EXPECT_FALSE(a.getAt(1, out, sizeof out));
    EXPECT_EQ(out[0], 0);
}

TEST(WszArray, FindWithAndWithoutCase)
{
    CWszArray a = arrayOf({L"text", L"\xE4", L"Text"});
    // Index 2 matches too; the first hit is returned.
    EXPECT_EQ(a.ifind(L"TEXT"), 0);
    EXPECT_EQ(a.find(L"TEXT"), -1);
    EXPECT_EQ(a.find(L"Text"), 2);
    EXPECT_EQ(a.ifind(L"\xC4"), -1) << "only A to Z are folded";
    EXPECT_EQ(a.find(nullptr), -1);
    EXPECT_EQ(a.ifind(nullptr), -1);
}

TEST(WszArray, SortFoldsAToZ)
{
    CWszArray few = arrayOf({L"pear", L"Apple", L"fig", L"apples", L"Banana", L""});
    few.sort();
    EXPECT_EQ(linesOf(few), (Lines{L"", L"Apple", L"apples", L"Banana", L"fig", L"pear"}));

    // More than eleven texts take the halving search.
    CWszArray many;
    std::vector<std::wstring> expected;
    for (int i = 0; i < 40; ++i) {
        wchar_t word[8];
        // 17 and 40 have no common factor, so the numbers 0 to 39 each occur once, in scattered
        // order: i = 1 gives "K17", i = 2 gives "k34".
        swprintf(word, 8, L"%c%02d", (i % 2) ? L'K' : L'k', (i * 17) % 40);
        many.append(word);
    }
    many.sort();
    for (int i = 1; i < many.length(); ++i) {
        std::wstring a = many.wszAt(i - 1), b = many.wszAt(i);
        // Dropping the first letter leaves the digits. A sort that told K from k would put one
        // group before the other and break this order.
        EXPECT_LE(a.substr(1), b.substr(1)) << "at " << i;
    }
    EXPECT_EQ(many.length(), 40);
}

TEST(WszArray, ParseMemo)
{
    // The line length includes a terminator, so 5 cuts "abcdefgh" after four characters. Wrapping
    // prefers a space or tab, which is dropped, or a comma or semicolon, which stays on its line:
    // at 10, "one two t" goes back to "one two". CR LF is one break, LF CR is two. A break at the
    // very end adds no line, yet an empty text gives one empty line.
    const struct {
        const wchar_t* text;
        int maxLineLen;
        Lines lines;
    } cases[] = {
        {L"", 80, {L""}},
        {L"a\r\nb\n\nc", 80, {L"a", L"b", L"", L"c"}},
        {L"a\rb\n\rc", 80, {L"a", L"b", L"", L"c"}},
        {L"one two three", 10, {L"one two", L"three"}},
        {L"aa,bbbb", 6, {L"aa,", L"bbbb"}},
        {L"aa;bbbb", 6, {L"aa;", L"bbbb"}},
        {L"abcdefgh", 5, {L"abcd", L"efgh"}},
        {L"abcd\r\nef", 5, {L"abcd", L"ef"}},
        {L"x\r\n", 80, {L"x"}},
        {L"a\tbcdef", 4, {L"a", L"bcd", L"ef"}},
    };
    for (const auto& c : cases) {
        CWszArray a;
        EXPECT_TRUE(a.parseMemo(c.text, c.maxLineLen)) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(linesOf(a), c.lines) << testing::PrintToString(std::wstring(c.text));
    }
    CWszArray a = arrayOf({L"old"});
    EXPECT_FALSE(a.parseMemo(nullptr, 80));
    EXPECT_EQ(a.length(), 0);
}

TEST(WszArray, ParseMemoStopsAfter10000Lines)
{
    std::wstring text;
    for (int i = 0; i < 10000; ++i)
        text += L"l\n";
    CWszArray a;
    EXPECT_TRUE(a.parseMemo(text.c_str(), 80));
    EXPECT_EQ(a.length(), 10000);
    text += L"l";
    EXPECT_FALSE(a.parseMemo(text.c_str(), 80));
    EXPECT_EQ(a.length(), 0);
    EXPECT_FALSE(a.parseMemo(L"x", 1)) << "no character fits a line";
    EXPECT_EQ(a.length(), 0);
}

TEST(WszArray, WriteMemo)
{
    // Each text needs room for itself, a two-character break and the terminator, even the first:
    // "abc" takes 3 + 2 + 1 = 6 characters, so 12 bytes pass and 10 do not. When a text does not
    // fit, the ones before it stay in the output, without a break after them.
    const struct {
        Lines texts;
        int sizeInBytes;
        bool done;
        const wchar_t* out;
    } cases[] = {
        {{L"a", L"b"}, 10, true, L"a\r\nb"},
        {{L"a", L"b"}, 8, false, L"a"},
        {{L"abc"}, 12, true, L"abc"},
        {{L"abc"}, 10, false, L""},
        {{}, 2, true, L""},
        {{L"", L"x", L""}, 20, true, L"\r\nx\r\n"},
    };
    for (const auto& c : cases) {
        CWszArray a;
        for (const auto& t : c.texts)
            a.append(t.c_str());
        wchar_t out[16] = {L'?'};
        EXPECT_EQ(a.writeMemo(out, c.sizeInBytes), c.done) << c.sizeInBytes;
        EXPECT_STREQ(out, c.out);
    }
    CWszArray back;
    // The empty line stands in the middle because at the end it would be lost: parseMemo drops a
    // final break.
    CWszArray lines = arrayOf({L"first", L"", L"third"});
    wchar_t memo[64];
    ASSERT_TRUE(lines.writeMemo(memo, sizeof memo));
    ASSERT_TRUE(back.parseMemo(memo, 80));
    EXPECT_TRUE(back.isEqualTo(lines));
}
