// Tests of the text helpers, field splitting and display rows.
#include "gwrow.h"
#include "gwstr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks number recognition, trimming, copying, field splitting and row breaking, mostly through
// tables of input and expected result, with direct calls for null and exact buffer limits. Numbers
// are tested by two helpers: gwstr_is_number only judges the form, while gwstr_read_number also
// accepts signs and delivers a value. Row breaking goes through rows, which starts with
// gwmemorow_first and then calls gwmemorow_next with the same row buffer until null comes back.
TEST(GwStr, NumbersAreDigitRunsWithOnePoint)
{
    // Blanks may surround the number but not split it, so "7 ." fails. At least one digit is
    // needed, on either side of the point; signs, exponents and commas are refused.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12.5 ", 1}, {" 7", 1},   {"  300  ", 1}, {".5", 1},   {"5.", 1},   {"0", 1},
        {"1 2", 0},   {".", 0},    {"-3", 0},      {"+3", 0},   {"", 0},     {"   ", 0},
        {"1.2.3", 0}, {"12a", 0},  {"1e5", 0},     {"7 .", 0},  {"1,5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gwstr_is_number(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(gwstr_is_number(nullptr), 0);
}

TEST(GwStr, TypedNumbersReadWholeOrNotAtAll)
{
    // With decimal set, a comma serves as the point and exponents are read; without it only whole
    // numbers pass, so even 1e3 is refused. Values too large for the type, such as 1e999, are
    // refused, not clamped.
    const struct {
        const char* text;
        int decimal;
        int read;
        double value;
    } cases[] = {
        {"16.0", 1, 1, 16.0},   {" 16,5 ", 1, 1, 16.5},  {"-2.25\t", 1, 1, -2.25}, {"1e3", 1, 1, 1000.0},
        {"16.017.0", 1, 0, 0},  {"10.08.0", 1, 0, 0},    {"0.050.080", 1, 0, 0},   {"abc", 1, 0, 0},
        {"5 6", 1, 0, 0},       {"2,5,0", 1, 0, 0},      {"", 1, 0, 0},            {"   ", 1, 0, 0},
        {"inf", 1, 0, 0},       {"nan", 1, 0, 0},        {"1e999", 1, 0, 0},       {"7x", 1, 0, 0},
        {"42", 0, 1, 42.0},     {" -7 ", 0, 1, -7.0},    {"7.5", 0, 0, 0},         {"7,5", 0, 0, 0},
        {"1e3", 0, 0, 0},       {"99999999999999999999", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No accepted row has the value -1, so finding it afterwards shows that a refusal wrote
        // nothing.
        double value = -1;
        EXPECT_EQ(gwstr_read_number(c.text, c.decimal, &value), c.read) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(value, c.read ? c.value : -1.0) << '"' << c.text << '"' << " untouched when refused";
    }
    EXPECT_EQ(gwstr_read_number(nullptr, 1, nullptr), 0);
    EXPECT_EQ(gwstr_read_number("3", 0, nullptr), 1);
}

// A number longer than the reader takes is refused whole, never read as the
// number its first characters make.
TEST(GwStr, TypedNumbersLongerThanTheReaderTakesAreRefused)
{
    // Exactly GWSTR_NUMBER_CHARS characters long. The leading zeros keep the value at 16, so
    // length alone decides: one more zero is refused, while surrounding blanks do not count
    // towards the limit.
    const std::string longest = std::string(GWSTR_NUMBER_CHARS - 2, '0') + "16";
    const struct {
        std::string text;
        int decimal;
        int read;
        double value;
    } cases[] = {
        {longest, 0, 1, 16.0},
        {longest, 1, 1, 16.0},
        {"  " + longest + " \t", 1, 1, 16.0},
        {"0" + longest, 0, 0, 0},
        {"0" + longest, 1, 0, 0},
        {std::string(300, '9'), 1, 0, 0},
        {std::string(300, '9'), 0, 0, 0},
        {"1." + std::string(GWSTR_NUMBER_CHARS - 1, '5'), 1, 0, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(gwstr_read_number(c.text.c_str(), c.decimal, &value), c.read) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(value, c.read ? c.value : -1.0) << '"' << c.text << '"';
    }
}

TEST(GwStr, TrimmingAndBoundedCopies)
{
    // The second argument is an upper bound; the terminator ends the text earlier.
    EXPECT_EQ(gwstr_len_trimmed("QR  ", 10), 2);
    EXPECT_EQ(gwstr_len_trimmed("QRSTUV", 3), 3);
    EXPECT_EQ(gwstr_len_trimmed("QR", 0), 0);
    EXPECT_EQ(gwstr_len_trimmed("  ", 5), 0);
    EXPECT_EQ(gwstr_len_trimmedw(L"QR  ", 10), 2);

    char dest[8];
    // The filler makes each written byte visible: with n = 3, bytes 0 to 3 are written and byte 4
    // must still be x.
    std::memset(dest, 'x', sizeof dest);
    gwstr_ncpy_trim(dest, "QR   ", 3);
    EXPECT_STREQ(dest, "QR");
    EXPECT_EQ(dest[3], 0) << "n+1 bytes zeroed";
    EXPECT_EQ(dest[4], 'x') << "nothing past n+1 touched";
    // Four characters and the terminator fill this buffer exactly.
    wchar_t wdest[5];
    gwstr_ncpy_trimw(wdest, L"ABCDEF", 4);
    EXPECT_STREQ(wdest, L"ABCD");

    char text[] = " a b  ";
    EXPECT_EQ(gwstr_rtrim(text), 4);
    EXPECT_STREQ(text, " a b");
    gwstr_remove_blanks(text);
    EXPECT_STREQ(text, "ab");
    wchar_t wtext[] = L"ab ";
    EXPECT_EQ(gwstr_rtrimw(wtext), 2);
}

TEST(GwStr, BlankUpperAndLines)
{
    EXPECT_EQ(gwstr_is_blank(""), 1);
    EXPECT_EQ(gwstr_is_blank(" \t\r\n"), 1);
    EXPECT_EQ(gwstr_is_blank("  !"), 0);

    // Single-byte text: the letters e4, f6 and e5 become c4, d6 and c5, while e9 is left as it is.
    char word[] = "p\xe4iv\xe4 \xf6\xe5 \xe9";
    gwstr_upper(word);
    EXPECT_STREQ(word, "P\xc4IV\xc4 \xd6\xc5 \xe9");

    EXPECT_EQ(gwstr_max_line_len("abc\r\nabcdef\r\nab"), 6);
    // The tab adds nothing to the length, so only a and b are counted.
    EXPECT_EQ(gwstr_max_line_len("a\tb"), 2);
    EXPECT_EQ(gwstr_max_line_len(""), 0);

    // Each half is read as a signed 16-bit number: FFFE gives -2 and FFFF gives -1.
    EXPECT_EQ(gwhiword(static_cast<int32_t>(0xFFFE0003u)), -2);
    EXPECT_EQ(gwloword(static_cast<int32_t>(0x0002FFFFu)), -1);
}

TEST(GwStr, DuplicatesHaveSpareRoom)
{
    char* copy = gwstr_dup("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    std::strcat(copy, "0123456789"); // fits in the 10 spare bytes
    // The copy belongs to the caller, who releases it with free.
    std::free(copy);
    wchar_t* wcopy = gwstr_dupw(L"abc");
    ASSERT_NE(wcopy, nullptr);
    EXPECT_STREQ(wcopy, L"abc");
    std::free(wcopy);
    EXPECT_EQ(gwstr_dup(nullptr), nullptr);
}

TEST(GwStr, FieldSplitting)
{
    struct Case {
        const char* text;
        int32_t n;
        int32_t size;
        const char* field;
        const char* rest; // null when the result is null
    };
    // Fields count from 0. A last field that exists returns an empty rest, a missing one returns
    // null, and a separator at the very end starts no further field. The size includes the
    // terminator: QRSTU with size 3 is cut to QR, yet the rest still begins after the separator,
    // at V.
    const Case cases[] = {
        {"Q;R;S", 0, 10, "Q", "R;S"},
        {"Q;R;S", 1, 10, "R", "S"},
        {"Q;R;S", 2, 10, "S", ""},
        {"Q;R;S", 3, 10, "", nullptr},
        {"QRSTU;V", 0, 3, "QR", "V"},
        {"a;;b", 1, 10, "", "b"},
        {"a;", 1, 10, "", nullptr},
        {"", 0, 10, "", nullptr},
        {"abc", 0, 1, "", ""},
        {"abc", -1, 10, "", nullptr},
    };
    for (const Case& c : cases) {
        // The old contents show that the buffer is emptied even when no field is found.
        char buf[16] = "junk";
        const char* rest = gwstr_field(buf, c.text, ';', c.n, c.size);
        EXPECT_STREQ(buf, c.field) << c.text << " field " << c.n;
        if (c.rest)
            EXPECT_STREQ(rest, c.rest) << c.text << " field " << c.n;
        else
            EXPECT_EQ(rest, nullptr) << c.text << " field " << c.n;
    }
    char buf[4] = "x";
    EXPECT_EQ(gwstr_field(buf, nullptr, ';', 0, 4), nullptr);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(gwstr_field(buf, "abc", ';', 0, 0), nullptr);

    wchar_t wbuf[3];
    // The wide version takes its size in bytes: 6 bytes are three characters, so QR and the
    // terminator fit. Counted in characters, 6 would have let all of QRSTU through.
    const wchar_t* wrest = gwstr_fieldw(wbuf, L"QRSTU|V", L'|', 0, sizeof wbuf);
    EXPECT_STREQ(wbuf, L"QR");
    EXPECT_STREQ(wrest, L"V");
}

// A negative limit means the whole text up to its terminator.
std::vector<std::string> rows(const char* text, int32_t width, int32_t limit = -1)
{
    std::vector<std::string> out;
    std::vector<char> row(static_cast<size_t>(width) + 1);
    const int32_t n = limit >= 0 ? limit : static_cast<int32_t>(std::strlen(text));
    for (char* r = gwmemorow_first(text, n, row.data(), width); r; r = gwmemorow_next(row.data())) {
        out.emplace_back(r);
        // Stops a row walk that never ends, so that a failure shows as a wrong result and not as a
        // hang.
        if (out.size() > 100)
            break;
    }
    return out;
}

using Rows = std::vector<std::string>;

TEST(GwRow, RowSplitting)
{
    struct Case {
        const char* text;
        int32_t width;
        Rows expected;
    };
    // A row too long for the width breaks after its last blank, which stays on the row: "abc de
    // fg" at width 6 gives "abc " and "de fg". Without a blank it is cut at the width. A carriage
    // return ends a row, alone or with its line feed, and one that falls exactly at the width adds
    // no empty row.
    const Case cases[] = {
        {"ab cd ef", 5, {"ab ", "cd ef"}},
        {"abcdefgh", 5, {"abcde", "fgh"}},
        {"x\r\r\ry", 5, {"x", "", "", "y"}},
        {"one\r\ntwo\r\n", 10, {"one", "two"}},
        {"abc de fg", 6, {"abc ", "de fg"}},
        {"abcde\r\nf", 5, {"abcde", "f"}},
        {"  lead", 10, {"lead"}},
        {"a\tb", 10, {"a b"}},
        {"", 5, {}},
        {"text", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(c.text, c.width), c.expected) << c.text;
    EXPECT_EQ(rows("abcdef", 10, 3), Rows({"abc"})) << "the limit bounds the text";
    EXPECT_EQ(gwmemorow_next(nullptr), nullptr);
}

} // namespace
