// CWsz: buffer sizes, numbers, editing, fields, paths, comparison and code pages.
#include <windows.h>

#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/wsz.h"

namespace {

// One row of the size table: make is applied to a default CWsz, then the text, its length and the
// buffer size are compared. bufLen counts the terminator, so the wide text xyz needs 4.
struct SizeCase {
    const char* what;
    std::function<void(CWsz&)> make;
    const wchar_t* text;
    int bufLen;
};

} // namespace

// Pins the exact buffer size after each operation, so a change in how CWsz allocates shows up here
// even when the text stays right. Wide text gets its length plus one. Narrow text gets its byte
// count plus 4, so the three bytes of xyz give 7, but an empty narrow text gives 1.
TEST(Wsz, BufferLengthsFollowEachOperation)
{
    // Some rows separate buffer size from text length. Appending to a buffer of 10 leaves it at
    // 10, while a buffer that is too small grows just to fit: 2 + 3 characters + terminator = 6.
    // Assigning the character 0 still gives a buffer of 2 although the text is empty, and setLen
    // pads with spaces.
    const SizeCase cases[] = {
        {"default", [](CWsz&) {}, L"", 1},
        {"narrow xyz", [](CWsz& s) { s.cpy("xyz", 0); }, L"xyz", 7},
        {"wide xyz", [](CWsz& s) { s = L"xyz"; }, L"xyz", 4},
        {"null wide", [](CWsz& s) { s.cpy(static_cast<const wchar_t*>(nullptr)); }, L"", 1},
        {"empty narrow", [](CWsz& s) { s.cpy("", 1252); }, L"", 1},
        {"ncpy 3 of 6", [](CWsz& s) { s.ncpy(L"abcdef", 3); }, L"abc", 4},
        {"ncpy 9 of 2", [](CWsz& s) { s.ncpy(L"ab", 9); }, L"ab", 3},
        {"ncpy 0", [](CWsz& s) { s.ncpy(L"ab", 0); }, L"", 1},
        {"one character", [](CWsz& s) { s = L'q'; }, L"q", 2},
        {"character 0", [](CWsz& s) { s = L'\0'; }, L"", 2},
        {"append fits", [](CWsz& s) { s.setBufLen(10); s += L"ab"; }, L"ab", 10},
        {"append grows exactly", [](CWsz& s) { s = L"ab"; s += L"cde"; }, L"abcde", 6},
        {"append nothing", [](CWsz& s) { s = L"ab"; s += L""; s.cat(L'\0'); }, L"ab", 3},
        {"append narrow", [](CWsz& s) { s = L"ab"; s += "cd"; }, L"abcd", 5},
        {"setBufLen 0", [](CWsz& s) { s = L"ab"; s.setBufLen(0); }, L"", 1},
        {"setLen pads", [](CWsz& s) { s = L"xy"; s.setLen(5); }, L"xy   ", 6},
        {"setLen cuts", [](CWsz& s) { s = L"xyz"; s.setLen(1); }, L"x", 2},
        {"setLen 0", [](CWsz& s) { s = L"xyz"; s.setLen(0); }, L"", 1},
        {"reset", [](CWsz& s) { s = L"xyz"; s.reset(); }, L"", 1},
    };
    // A fresh string for each row keeps the buffer of one row from affecting the size expected in
    // the next.
    for (const auto& c : cases) {
        CWsz s;
        c.make(s);
        EXPECT_STREQ(s.wsz(), c.text) << c.what;
        EXPECT_EQ(s.len(), static_cast<int>(wcslen(c.text))) << c.what;
        EXPECT_EQ(s.bufLen(), c.bufLen) << c.what;
    }
}

TEST(Wsz, NumbersFormatAndRound)
{
    const struct {
        std::function<void(CWsz&)> make;
        const wchar_t* text;
    } cases[] = {
        {[](CWsz& s) { s = 2.4f; }, L"2"},
        {[](CWsz& s) { s = 3.7; }, L"4"},
        {[](CWsz& s) { s = -3.7; }, L"-4"},
        {[](CWsz& s) { s = -17; }, L"-17"},
        {[](CWsz& s) { s = L"v"; s += 12; s += 0.4f; s += 9.6; }, L"v12010"},
        {[](CWsz& s) { s.cat(3.14159, 8, 2); }, L"    3.14"},
        {[](CWsz& s) { s.cat(5, 3); }, L"  5"},
        {[](CWsz& s) { s.cat(1234, 2); }, L"1234"},
        {[](CWsz& s) { s.cat(2.26f, 0, 1); }, L"2.3"},
        {[](CWsz& s) { s.cat(-0.125, 7, 3); }, L" -0.125"},
    };
    for (const auto& c : cases) {
        CWsz s;
        c.make(s);
        EXPECT_STREQ(s.wsz(), c.text);
    }
    CWsz big;
    // Written out in full, 1e100 has 101 digits, more than the number text can hold. The leading
    // digits are the ones kept, hence the check for a 1 at the front.
    big = 1e100;
    EXPECT_EQ(big.len(), 79) << "number text is cut at 79 characters";
    EXPECT_EQ(big.chrAt(0), L'1');
}

// Checks both sides of the limit, 511 and 512 characters. The two calls fail differently: cpyFmt
// leaves an empty string, while catFmt leaves the text it was to extend unchanged.
TEST(Wsz, FormattedTextHasA511CharacterLimit)
{
    std::wstring fits(511, L'a'), over(512, L'a');
    CWsz s;
    s.cpyFmt(L"%ls", fits.c_str());
    EXPECT_EQ(s.len(), 511);
    s.cpyFmt(L"%ls", over.c_str());
    EXPECT_EQ(s.len(), 0) << "too long a result leaves the string empty";
    s = L"k";
    s.catFmt(L"%ls", over.c_str());
    EXPECT_STREQ(s.wsz(), L"k");
    s.catFmt(L"-%d-%ls", 7, L"x");
    EXPECT_STREQ(s.wsz(), L"k-7-x");
    // An empty result shrinks the buffer to the terminator alone, even though the string held
    // k-7-x before.
    s.cpyFmt(L"%ls", L"");
    EXPECT_EQ(s.bufLen(), 1);
}

// For abc the buffer length is 4, so indexes 0 to 3 lie inside it and index 3 is the terminator.
// Reading outside gives 0, the same value as the terminator, so a caller can't tell the two apart.
// Writing outside returns false and changes nothing.
TEST(Wsz, CharacterAccessStaysInsideTheBuffer)
{
    CWsz s(L"abc");
    EXPECT_EQ(s.chrAt(s.len()), 0);
    EXPECT_EQ(s.chrAt(s.bufLen()), 0);
    EXPECT_EQ(s[-1], 0);
    EXPECT_EQ(s[1], L'b');
    EXPECT_FALSE(s.setChrAt(s.bufLen(), L'x'));
    EXPECT_FALSE(s.setChrAt(-1, L'x'));
    EXPECT_TRUE(s.setChrAt(1, L'X'));
    EXPECT_STREQ(s.wsz(), L"aXc");
}

// A failed request must leave both text and buffer size as they were, which means the old buffer
// can't be given up before the new one has been obtained.
TEST(Wsz, FailedGrowthKeepsTheText)
{
    CWsz s(L"keep");
    // INT_MAX - 1 characters plus the terminator is exactly INT_MAX, the largest count an int can
    // hold, so this tests a huge request without overflowing the sum.
    EXPECT_FALSE(s.setLen(INT_MAX - 1));
    EXPECT_STREQ(s.wsz(), L"keep");
    EXPECT_EQ(s.bufLen(), 5);
    EXPECT_FALSE(s.setBufLen(INT_MAX));
    EXPECT_STREQ(s.wsz(), L"keep");
    EXPECT_EQ(s.bufLen(), 5);
}

// Contrasts the two functions on the same input. trim also takes tabs, line ends and control
// characters such as \x1f, whereas killSpaces takes only blanks. It therefore leaves a text alone
// whose outermost characters are a tab and a line feed, even with blanks right behind them. Blanks
// between words stay in both cases.
TEST(Wsz, TrimAndKillSpaces)
{
    const struct {
        const wchar_t* in;
        bool trim; // else killSpaces
        bool leading, trailing;
        const wchar_t* out;
    } cases[] = {
        {L"\t x y \r\n", true, true, true, L"x y"},
        {L"\t x y \r\n", false, true, true, L"\t x y \r\n"},
        {L"  x y  ", false, true, true, L"x y"},
        {L"  x  ", false, true, false, L"x  "},
        {L"  x  ", false, false, true, L"  x"},
        {L"\x01 x\x1f", true, false, true, L"\x01 x"},
        {L" \t\n ", true, true, true, L""},
        {L"", true, true, true, L""},
    };
    for (const auto& c : cases) {
        CWsz s(c.in);
        if (c.trim)
            s.trim(c.leading, c.trailing);
        else
            s.killSpaces(c.leading, c.trailing);
        EXPECT_STREQ(s.wsz(), c.out) << "input '" << testing::PrintToString(std::wstring(c.in)) << "'";
    }
}

// Fields count from 0. An empty field between separators or before the first one is found, but a
// separator at the end opens no further field: x;y; has fields 0 and 1 only. An empty text has no
// field at all, not even field 0.
TEST(Wsz, GetColumn)
{
    const struct {
        const wchar_t* text;
        int n;
        bool found;
        const wchar_t* field;
    } cases[] = {
        {L"x;;y", 1, true, L""},     {L"x;;y", 2, true, L"y"}, {L"x;y;", 2, false, L""},
        {L"x;y;", 1, true, L"y"},    {L"x", 0, true, L"x"},    {L"x", 1, false, L""},
        {L";x", 0, true, L""},       {L"", 0, false, L""},     {L"a;b", -1, false, L""},
        {L"aa;bb;cc", 2, true, L"cc"},
    };
    for (const auto& c : cases) {
        // The old text in out shows that getColumn empties it when the field isn't found, so
        // callers never see a value from an earlier call.
        CWsz s(c.text), out(L"stale");
        EXPECT_EQ(s.getColumn(out, L';', c.n), c.found) << testing::PrintToString(std::wstring(c.text)) << " " << c.n;
        EXPECT_STREQ(out.wsz(), c.field);
    }
}

// A field beyond the end is reached by adding separators: x;y has fields 0 and 1, so writing field
// 3 adds an empty field 2 and gives x;y;;Q. Writing field 1 of x; uses the separator already
// there, although getColumn reports no such field. A negative index changes nothing.
TEST(Wsz, UpdateColumn)
{
    const struct {
        const wchar_t* text;
        int n;
        const wchar_t* result;
    } cases[] = {
        {L"x;y", 3, L"x;y;;Q"}, {L"", 3, L";;;Q"},     {L"", 0, L"Q"},       {L"x;y;z", 1, L"x;Q;z"},
        {L"x;y;z", 2, L"x;y;Q"}, {L"x;y;z", 0, L"Q;y;z"}, {L"x;y", -1, L"x;y"}, {L"x;", 1, L"x;Q"},
    };
    for (const auto& c : cases) {
        CWsz s(c.text);
        s.updateColumn(L"Q", L';', c.n);
        EXPECT_STREQ(s.wsz(), c.result) << testing::PrintToString(std::wstring(c.text)) << " " << c.n;
    }
}

// The start may equal the length, which gives an empty text, and a negative start gives an empty
// text too, not the whole string. A count past the end is cut to what is left: from 4, only 2 of
// the 10 characters exist.
TEST(Wsz, SubStr)
{
    CWsz s(L"abcdef");
    EXPECT_STREQ(s.subStr(2).wsz(), L"cdef");
    EXPECT_STREQ(s.subStr(6).wsz(), L"");
    EXPECT_STREQ(s.subStr(-1).wsz(), L"");
    EXPECT_STREQ(s.subStr(1, 2).wsz(), L"bc");
    EXPECT_STREQ(s.subStr(4, 10).wsz(), L"ef");
    EXPECT_STREQ(s.subStr(1, 0).wsz(), L"");
}

// The directory comes without its final backslash, so \x gives an empty one. Only the last
// extension is dropped from the first name, and a dot that starts the name doesn't count as one,
// even right after a drive colon. The short form keeps the first folder and the file name and puts
// dots for what lies between, so it changes nothing when there is no folder in between.
TEST(Wsz, PathForms)
{
    const struct {
        const wchar_t* path;
        const wchar_t* dir;
        const wchar_t* firstName;
        const wchar_t* shortForm;
    } cases[] = {
        {L"C:\\dir\\a.txt", L"C:\\dir", L"a", L"C:\\dir\\a.txt"},
        {L"a.txt", L"", L"a", L"a.txt"},
        {L"C:\\dir\\", L"C:\\dir", L"", L"C:\\dir\\"},
        {L"C:\\d\\name.tar.gz", L"C:\\d", L"name.tar", L"C:\\d\\name.tar.gz"},
        {L"C:.profile", L"", L".profile", L"C:.profile"},
        {L"C:\\a\\b\\c\\f.txt", L"C:\\a\\b\\c", L"f", L"C:\\a\\...\\f.txt"},
        {L"C:\\a\\f.txt", L"C:\\a", L"f", L"C:\\a\\f.txt"},
        {L"a\\b\\c", L"a\\b", L"c", L"a\\...\\c"},
        {L"\\x", L"", L"x", L"\\x"},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        CWsz s(c.path);
        std::string at = testing::PrintToString(std::wstring(c.path));
        EXPECT_STREQ(s.dirNameFromFullPath().wsz(), c.dir) << at;
        EXPECT_STREQ(s.fileFirstNameFromFullPath().wsz(), c.firstName) << at;
        EXPECT_STREQ(s.shortPathNameFromFullPath().wsz(), c.shortForm) << at;
        EXPECT_STREQ(s.wsz(), c.path) << "unchanged";
    }
}

// The extension begins at the last dot after the last separator, either slash or backslash.
// Without that limit, the dot in my.dir would be taken and C:\my.dir\file would lose its file
// name. If the name has no dot, one is added.
TEST(Wsz, SetFileNameExtensionLooksOnlyAtTheFileName)
{
    const struct {
        const wchar_t* path;
        const wchar_t* ext;
        const wchar_t* result;
    } cases[] = {
        {L"report.txt", L"pdf", L"report.pdf"},
        {L"report", L"pdf", L"report.pdf"},
        {L"C:\\my.dir\\file", L"txt", L"C:\\my.dir\\file.txt"},
        {L"C:\\my.dir\\file.old", L"txt", L"C:\\my.dir\\file.txt"},
        {L"C:/my.dir/file", L"txt", L"C:/my.dir/file.txt"},
        {L"a.b.c", L"d", L"a.b.d"},
    };
    for (const auto& c : cases) {
        CWsz s(c.path);
        s.setFileNameExtension(c.ext);
        EXPECT_STREQ(s.wsz(), c.result);
        // The overload taking a CWsz must give the same result as the one taking a plain pointer.
        CWsz t(c.path);
        t.setFileNameExtension(CWsz(c.ext));
        EXPECT_STREQ(t.wsz(), c.result);
    }
}

// cmp, icmp and incmp give -1, 0 or 1, but ncmp gives the difference of the first unequal
// characters, here z - a = 25. Callers should therefore test its sign, not compare it with 1. A
// null pointer ranks below any of the texts here.
TEST(Wsz, Comparisons)
{
    CWsz lower(L"xyz"), upper(L"XYZ");
    EXPECT_EQ(lower.icmp(upper), 0);
    EXPECT_EQ(upper.cmp(lower), -1);
    EXPECT_EQ(lower.cmp(upper), 1);
    EXPECT_EQ(lower.cmp(L"xyz"), 0);
    EXPECT_EQ(lower.cmp(static_cast<const wchar_t*>(nullptr)), 1);
    EXPECT_EQ(CWsz(L"\xE9").cmp(L"z"), 1) << "by unsigned code unit";
    EXPECT_EQ(lower.icmp(L"xyzz"), -1);
    EXPECT_EQ(lower.icmp(static_cast<const wchar_t*>(nullptr)), 1);
    EXPECT_EQ(lower.ncmp(L"xya", 2), 0);
    EXPECT_EQ(lower.ncmp(L"xya", 3), L'z' - L'a');
    EXPECT_EQ(lower.ncmp(L"", 0), 0);
    EXPECT_EQ(lower.incmp(L"XYA", 2), 0);
    EXPECT_EQ(lower.incmp(L"XYA", 3), 1);
    // The left text ends before the third character is reached, so it ranks lower although both
    // characters it has match.
    EXPECT_EQ(CWsz(L"ab").incmp(L"ABCD", 3), -1);
}

// Every search begins at the front and ignores the value pos has on entry: after a match at 3, the
// search for Xy without regard to case returns 0. An empty text is found at 0, while a null
// pointer or the character 0 is not found.
TEST(Wsz, Search)
{
    CWsz s(L"xyzXYZ");
    int pos = 99;
    EXPECT_TRUE(s.find(L"", pos));
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(s.find(L"q", pos));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(s.find(L"XY", pos));
    EXPECT_EQ(pos, 3);
    EXPECT_TRUE(s.ifind(L"Xy", pos));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(s.find(L'Z', pos));
    EXPECT_EQ(pos, 5);
    EXPECT_FALSE(s.find(L'\0', pos));
    EXPECT_TRUE(s.ifind(L'z', pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(s.find(static_cast<const wchar_t*>(nullptr)));
    EXPECT_TRUE(s.find(CWsz(L"zX")));
    // Null and empty entries are passed over, so they never make the result false. The first
    // argument selects exact case; the parts may overlap and come in any order.
    EXPECT_TRUE(s.containsAllSubStrings(true, L"xy", nullptr, L"", L"YZ"));
    EXPECT_FALSE(s.containsAllSubStrings(true, L"xy", L"yx"));
    EXPECT_TRUE(s.containsAllSubStrings(false, L"ZXY", L"yzx"));
    EXPECT_FALSE(s.containsAllSubStrings(false, L"ZXYQ"));
}

// Letters outside ASCII must change case too: \xE4 and \xC4 are the small and capital form of one
// letter. The hyphen also ends the hex escape, which would otherwise take in the following b as a
// digit.
TEST(Wsz, CaseAndReplace)
{
    CWsz s(L"a\xE4-b");
    s.upr();
    EXPECT_STREQ(s.wsz(), L"A\xC4-B");
    s.lwr();
    EXPECT_STREQ(s.wsz(), L"a\xE4-b");
    s.replaceCharacters(L'-', L'_');
    EXPECT_STREQ(s.wsz(), L"a\xE4_b");
}

// Each row is converted in and back again, so an error in either direction shows. The bytes are
// mostly above 0x7F, where the code pages differ.
TEST(Wsz, CodePagesConvertBothWays)
{
    const struct {
        int codePage;
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {1250, "\x8A\xE8", L"\x0160\x010D"},   {1251, "\xC0\xFF", L"\x0410\x044F"},
        {1252, "\x80\xE9", L"\x20AC\x00E9"},   {1253, "\xC1\xF9", L"\x0391\x03C9"},
        {1254, "\xD0\xFE", L"\x011E\x015F"},   {1255, "\xE0\xFA", L"\x05D0\x05EA"},
        {1256, "\xC7\xE1", L"\x0627\x0644"},   {1257, "\xC0\xE8", L"\x0104\x010D"},
        {CP_UTF8, "\xE2\x82\xAC\xC3\xA9\xF0\x9F\x98\x80", L"\x20AC\xE9\xD83D\xDE00"},
    };
    for (const auto& c : cases) {
        CWsz s(c.bytes, c.codePage);
        EXPECT_STREQ(s.wsz(), c.text) << "code page " << c.codePage;
        // The size follows the byte count, not the resulting text. The UTF-8 row has 9 bytes and
        // so a buffer of 13, although its text is only 4 code units, two of them a surrogate pair.
        EXPECT_EQ(s.bufLen(), static_cast<int>(strlen(c.bytes)) + 4);
        char back[32];
        EXPECT_STREQ(s.toMultiByte(back, sizeof back, c.codePage), c.bytes) << "code page " << c.codePage;
    }
    char utf8[16];
    EXPECT_STREQ(CWsz(L"\x20AC").toUtf8(utf8, sizeof utf8), "\xE2\x82\xAC");
}

// The size passed includes the terminator, so 4 leaves room for three bytes. A character that
// doesn't fit whole is left out, and the result is still terminated.
TEST(Wsz, ConversionOutIsCutAtAWholeCharacter)
{
    char out[8];
    EXPECT_STREQ(CWsz(L"abcdef").toAnsi(out, 4), "abc");
    EXPECT_STREQ(CWsz(L"a\x20AC").toUtf8(out, 4), "a") << "three UTF-8 bytes need five bytes with a";
    EXPECT_STREQ(CWsz(L"a\x20AC").toUtf8(out, 5), "a\xE2\x82\xAC");
    EXPECT_STREQ(CWsz(L"\xD83D\xDE00").toUtf8(out, 4), "") << "no half surrogate pair";
    EXPECT_STREQ(CWsz().toAnsi(out, sizeof out), "");
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    out[0] = 'k';
    CWsz(L"x").toAnsi(out, 0);
    EXPECT_EQ(out[0], 'k');
    EXPECT_EQ(CWsz(L"x").toAnsi(nullptr, 4), nullptr);
}

// Uses the real clipboard of the session, so running it replaces whatever was there, and another
// program holding the clipboard can make it fail.
TEST(Wsz, Clipboard)
{
    ASSERT_TRUE(CWsz(L"clip \x20AC").toClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard owns this handle, so it is only locked and unlocked here, never freed, and the
    // text is compared before the clipboard is closed.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(data)), L"clip \x20AC");
    GlobalUnlock(data);
    CloseClipboard();

    // Copying an empty string succeeds but leaves no text format behind; the text placed above
    // must be gone.
    ASSERT_TRUE(CWsz().toClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CloseClipboard();
}

TEST(Wsz, DamagedTextConvertsWithoutHarm)
{
    // A cut UTF-8 sequence and an unassigned cp1253 byte still give a text.
    CWsz cut("\xC3(", CP_UTF8);
    // How many replacement characters the broken sequence yields is left open. Only the bracket
    // after it must survive as the last character.
    EXPECT_GE(cut.len(), 1);
    EXPECT_EQ(cut.chrAt(cut.len() - 1), L'(');
    CWsz unassigned("x\xAA", 1253);
    EXPECT_EQ(unassigned.chrAt(0), L'x');
    EXPECT_EQ(CWsz("abc", 12345).len(), 0) << "an unknown code page gives no text";

    CWsz s(L"a;b");
    s.updateColumn(L"x", L';', INT_MAX);
    EXPECT_STREQ(s.wsz(), L"a;b") << "a field beyond any buffer changes nothing";
}

// The source pointer lies inside the string's own buffer. Growing or overwriting that buffer must
// not destroy the source before it has been copied.
TEST(Wsz, AppendingItsOwnText)
{
    CWsz s(L"abc");
    s.cat(s.wsz() + 1);
    EXPECT_STREQ(s.wsz(), L"abcbc");
    // Here the source also ends where the new text begins, so a copy that looked for the
    // terminator while writing would run on over its own output.
    s += s;
    EXPECT_STREQ(s.wsz(), L"abcbcabcbc");
    s.ncpy(s.wsz() + 2, 3);
    EXPECT_STREQ(s.wsz(), L"cbc");
}
