// The control's text table, conversions, fields and inch texts.
#include "drawing/control/qd_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

// Puts the table's defaults back after a test changed texts.
class QdTexts : public ::testing::Test {
protected:
    // These three ids are the ones the tests below change, and the table outlives each test. A
    // test that changes another id must restore it here too, or DefaultTable may depend on the
    // order of the tests.
    void TearDown() override
    {
        qd_wtxt_init(11, L"Ok");
        qd_wtxt_init(21, L"Move");
        qd_wtxt_init(64, L"Cancel poly");
    }
};

TEST_F(QdTexts, DefaultTable)
{
    struct Case {
        int id;
        const wchar_t* text;
    };
    // Ids without a text, such as 13 and 0, give an empty string and not null, so a caller can use
    // the result directly.
    const Case cases[] = {{11, L"Ok"},          {12, L"Cancel"},     {21, L"Move"},         {22, L"Rotate"},
                          {23, L"Copy"},        {24, L"Delete"},     {25, L"Properties"},   {51, L"Show first point|of the polyline"},
                          {61, L"End poly"},    {62, L"Close poly"}, {63, L"Undo point"},   {64, L"Cancel poly"},
                          {71, L"End move"},    {72, L"End rotate"}, {73, L"End copy"},     {13, L""},
                          {0, L""}};
    for (const Case& c : cases)
        EXPECT_STREQ(qd_wtext_get(c.id), c.text) << c.id;
    EXPECT_STREQ(qd_text_get(25), "Properties");
    EXPECT_STREQ(qd_text_get(99), "");
}

TEST_F(QdTexts, HostTranslatesTexts)
{
    EXPECT_EQ(qd_txt_init(21, "Siirr\xe4"), 0);
    EXPECT_STREQ(qd_wtext_get(21), L"Siirr\u00e4");
    EXPECT_STREQ(qd_text_get(21), "Siirr\xe4");
    // A null text counts as success and empties the entry, whereas an id outside the table is
    // refused with -1 and stays empty.
    EXPECT_EQ(qd_wtxt_init(64, nullptr), 0);
    EXPECT_STREQ(qd_wtext_get(64), L"");
    EXPECT_EQ(qd_wtxt_init(13, L"Nothing"), -1);
    EXPECT_STREQ(qd_wtext_get(13), L"");
    // Only the first 99 of the 150 characters are kept, and the call still reports success.
    const std::wstring longText(150, L'w');
    EXPECT_EQ(qd_wtxt_init(11, longText.c_str()), 0);
    EXPECT_EQ(std::wstring(qd_wtext_get(11)), longText.substr(0, 99));
}

TEST_F(QdTexts, Conversions)
{
    char narrow[8];
    wchar_t wide[8];
    EXPECT_EQ(qd_wide_to_ansi(L"abc", narrow, 8), 3);
    EXPECT_STREQ(narrow, "abc");
    // The size includes the terminator and the result does not: a buffer of 8 takes 7 characters
    // of the 10. By the same rule a size of 1 leaves room for the terminator alone, and the result
    // is 0.
    EXPECT_EQ(qd_wide_to_ansi(L"abcdefghij", narrow, 8), 7);
    EXPECT_STREQ(narrow, "abcdefg");
    EXPECT_EQ(qd_wide_to_ansi(nullptr, narrow, 8), 0);
    EXPECT_STREQ(narrow, "");
    EXPECT_EQ(qd_ansi_to_wide("\xc4ij\xe4", wide, 8), 4);
    EXPECT_STREQ(wide, L"\u00c4ij\u00e4");
    EXPECT_EQ(qd_ansi_to_wide("xyz", wide, 1), 0);
    EXPECT_STREQ(wide, L"");
    EXPECT_EQ(qd_ansi_to_wide("", wide, 8), 0);
    EXPECT_EQ(qd_ansi_to_wide("xyz", nullptr, 8), 0);

    wchar_t buffer[6];
    // The filler shows that qd_wcopy zeroes the whole remainder, places 2 to 5 here, and not just
    // the one after the text.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    qd_wcopy(buffer, 6, L"ab");
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    qd_wcopy(buffer, 3, L"abcdef");
    EXPECT_STREQ(buffer, L"ab");
}

TEST_F(QdTexts, Fields)
{
    struct Case {
        const wchar_t* text;
        int n, size;
        int result;
        const wchar_t* field;
    };
    // Fields count from 0, and the result tells whether the field exists. The empty field between
    // two separators in "a||c" exists, but nothing after the last separator of "a|b|" does. A
    // field cut to fit, "abc" to "ab" in size 3, still gives 1.
    const Case cases[] = {
        {L"a|b|c", 0, 10, 1, L"a"},   {L"a|b|c", 1, 10, 1, L"b"}, {L"a|b|c", 2, 10, 1, L"c"},
        {L"a|b|c", 3, 10, 0, L""},    {L"a||c", 1, 10, 1, L""},   {L"a|b|", 2, 10, 0, L""},
        {L"", 0, 10, 0, L""},         {L"abc|d", 0, 3, 1, L"ab"}, {L"a|b", -1, 10, 0, L""},
        {nullptr, 0, 10, 0, L""},
    };
    for (const Case& c : cases) {
        // The junk shows that a missing field empties the output. With size 0, tested after the
        // loop, there is no room even for a terminator, so the output stays untouched.
        wchar_t out[10] = L"junk";
        EXPECT_EQ(qd_field(out, c.text, L'|', c.n, c.size), c.result) << (c.text ? c.text : L"(null)") << " " << c.n;
        EXPECT_STREQ(out, c.field);
    }
    wchar_t out[4] = L"xyz";
    EXPECT_EQ(qd_field(out, L"a|b", L'|', 0, 0), 0);
    EXPECT_STREQ(out, L"xyz");
}

TEST_F(QdTexts, Inches)
{
    struct Case {
        double inches;
        const wchar_t* text;
    };
    // The fraction is the nearest one with a denominator up to 8. For 0.3, 2/7 is 0.014 away and
    // 1/3 is 0.033 away, so 2/7 wins. For 100.94, 7/8 is 0.065 away and the next whole inch 0.06,
    // so it becomes 101. A value that rounds to zero loses its minus sign, as -0.02 does.
    const Case cases[] = {
        {0.001 / 25.4, L"0"}, {0.00005, L"0"},   {1.0, L"1"},          {1.5, L"1 1/2"},     {-0.5, L"-1/2"},
        {-0.375, L"-3/8"},    {0.375, L"3/8"},   {5.0, L"5"},          {5.01, L"5"},        {5.99, L"6"},
        {1.25, L"1 1/4"},     {-1.5, L"-1 1/2"}, {2.0 + 5.0 / 7, L"2 5/7"}, {0.3, L"2/7"},   {-0.02, L"0"},
        {12.0 + 1.0 / 3, L"12 1/3"}, {100.94, L"101"},
    };
    for (const Case& c : cases) {
        wchar_t out[32];
        // The function takes millimetres, hence the factor 25.4.
        qd_format_inches(c.inches * 25.4, out, 32);
        EXPECT_STREQ(out, c.text) << c.inches;
    }
    wchar_t shortOut[3];
    // "1 1/2" is cut to the two characters that fit before the terminator, and the result counts
    // those.
    EXPECT_EQ(qd_format_inches(1.5 * 25.4, shortOut, 3), 2);
    EXPECT_STREQ(shortOut, L"1 ");
}

// Whatever the length, the text stands for the nearest length that whole eighths to sevenths can
// show: it is never further from the length than the nearest such fraction.
TEST_F(QdTexts, InchTextIsTheNearestFraction)
{
    // The steps are 7/997 of an inch, about 0.007, over roughly -4 to 4, so values fall on both
    // sides of the fractions and of zero.
    for (int k = -4000; k <= 4000; k += 7) {
        const double inches = k / 997.0;
        wchar_t out[32];
        qd_format_inches(inches * 25.4, out, 32);
        double whole = 0;
        int num = 0, den = 1;
        const std::wstring text = out;
        // The text has three forms: a whole number, a whole number with a fraction, and a fraction
        // alone. Where no fraction is read, num and den stay 0 and 1 and add nothing.
        if (text.find(L'/') == std::wstring::npos) {
            whole = std::stod(text);
        } else if (text.find(L' ') != std::wstring::npos) {
            swscanf(out, L"%lf %d/%d", &whole, &num, &den);
        } else {
            swscanf(out, L"%d/%d", &num, &den);
        }
        const double sign = inches < 0 ? -1.0 : 1.0;
        // The minus stands only once, in front. "-1 1/2" reads as whole -1 and num 1, so the
        // fraction needs the sign to give -1.5 and not -0.5. In "-3/8" the sign is already in num,
        // so fabs removes it before it is applied again.
        const double shown = whole + sign * std::fabs(double(num) / den);
        // An independent search over the denominators 2 to 8. With n from 0 to d both neighbouring
        // whole numbers take part, so 5.99 may count as 6.
        double best = 1.0;
        for (int d = 2; d <= 8; ++d)
            for (int n = 0; n <= d; ++n)
                best = std::min(best, std::fabs(std::fabs(inches) - (std::floor(std::fabs(inches)) + double(n) / d)));
        EXPECT_LE(std::fabs(shown - inches), best + 1e-9) << inches << " shown as " << text.c_str();
        EXPECT_GE(den, 1);
        EXPECT_LE(den, 8);
    }
}

} // namespace
