// Writing and finding single items of the design-data text.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "guarded_buffer.h"
#include "varbuf/qa_varbuf.h"

// The tests sit in the file's namespace with their helpers.
namespace qa_varbuf_test_detail {

using tavapi_test::GuardedBuffer;

// The text buffer is exactly size bytes, so a write past it faults.
struct WriteCase {
    const char* before;
    const char* key;
    const char* value;
    // Size of the whole buffer, terminator included. The starting text must fit in it, because
    // expectWrite copies that text in without a check.
    int size;
    // 0 for success, also when an empty value is left out; -1 for a bad argument; -2 when the item
    // or the buffer is too short for it.
    int result;
    // Equal to the starting text whenever the result is negative: a refused item leaves no part of
    // itself behind.
    const char* after;
};

void expectWrite(const WriteCase& c)
{
    GuardedBuffer text(static_cast<size_t>(c.size));
    std::strcpy(text.data(), c.before);
    EXPECT_EQ(qa_varbuf_write_sz(text.data(), c.key, c.value, c.size), c.result)
        << c.before << " + " << c.key << "=" << c.value << " in " << c.size;
    EXPECT_STREQ(text.data(), c.after) << c.key << "=" << c.value << " in " << c.size;
}

TEST(DesignDataText, WriterAppendsOneBlankedItemOrNothing)
{
    // With the 4 characters of "RNT=" this value makes an item of 299 characters, the longest
    // accepted; the next one makes 300.
    const std::string v295(295, 'v');
    const std::string v296(296, 'v');
    const std::string k3v295 = "RNT=" + v295;
    // The sizes around 13 follow from the text: "RCD=10" and "|RNM=x" take 6 characters each, and
    // the terminator makes 13, so 12 is refused. In a value, "=" and "|" become blanks, since they
    // would otherwise split the item when it is read.
    const WriteCase cases[] = {
        {"", "RNM", "Office=2|B", 100, 0, "RNM=Office 2 B"},
        {"RCD=101", "RNM", "Office", 100, 0, "RCD=101|RNM=Office"},
        {"RCD=101", "RNM", "", 100, 0, "RCD=101"},         // an empty value is not written
        {"RCD=101", "", "x", 100, -1, "RCD=101"},
        {"RCD=101", "R=M", "x", 100, -1, "RCD=101"},       // no finder could read such a key back
        {"RCD=101", "R|M", "x", 100, -1, "RCD=101"},
        {"RCD=10", "RNM", "x", 7, -2, "RCD=10"},           // the buffer is exactly full
        {"RCD=10", "RNM", "x", 12, -2, "RCD=10"},
        {"RCD=10", "RNM", "x", 13, 0, "RCD=10|RNM=x"},     // fills the buffer to its last byte
        {"", "RNM", "x", 6, -2, ""},                        // the first item keeps one byte spare
        {"", "RNM", "x", 7, 0, "RNM=x"},
        {"", "RNT", v295.c_str(), 400, 0, k3v295.c_str()}, // an item of 299 characters
        {"", "RNT", v296.c_str(), 400, -2, ""},            // one more is refused, not cut
    };
    for (const WriteCase& c : cases)
        expectWrite(c);
}

// All calls append to the same text, so the one comparison at the end checks each form and also
// the order and separators between items.
TEST(DesignDataText, NumbersAndDatesAreWrittenInTheirForms)
{
    char text[200] = "";
    // The fields are day, month and year, so this date is written as 05.03.2024 with both short
    // parts padded.
    const gwdate date = {5, 3, 2024};
    const gwdate empty = {0, 0, 0};
    EXPECT_EQ(qa_varbuf_write_sho(text, "RCS", -32768, sizeof text), 0);
    EXPECT_EQ(qa_varbuf_write_flo(text, "RLE", 10.0f, 2, sizeof text), 0);
    EXPECT_EQ(qa_varbuf_write_flo(text, "RDS", 0.0f, 2, sizeof text), 0); // a float is always written
    EXPECT_EQ(qa_varbuf_write_flo(text, "IAS", -2.26f, 1, sizeof text), 0);
    EXPECT_EQ(qa_varbuf_write_flo(text, "CFL", 1234.4f, 0, sizeof text), 0);
    // As a float 0.0125 is stored slightly above its decimal value, so three decimals round up to
    // 0.013.
    EXPECT_EQ(qa_varbuf_write_flo(text, "BQ2", 0.0125f, 3, sizeof text), 0);
    EXPECT_EQ(qa_varbuf_write_date(text, "PDA", &date, sizeof text), 0);
    EXPECT_EQ(qa_varbuf_write_date(text, "PDM", &empty, sizeof text), 0);
    EXPECT_STREQ(text, "RCS=-32768|RLE=10.00|RDS=0.00|IAS=-2.3|CFL=1234|BQ2=0.013|PDA=05.03.2024");
}

TEST(DesignDataText, FloatsThatAreNotFiniteAreNotWritten)
{
    char text[100] = "RCD=1";
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float f : bad) {
        EXPECT_EQ(qa_varbuf_write_flo(text, "RLE", f, 2, sizeof text), -1);
        EXPECT_EQ(qa_varbuf_write_flo_sig(text, "RLE", f, 2, sizeof text), -1);
    }
    // Decimals are accepted from 0 to 20; the values just outside, -1 and 21, are refused.
    EXPECT_EQ(qa_varbuf_write_flo(text, "RLE", 1.0f, -1, sizeof text), -1);
    EXPECT_EQ(qa_varbuf_write_flo(text, "RLE", 1.0f, 21, sizeof text), -1);
    EXPECT_STREQ(text, "RCD=1");
    // The largest float with the most decimals still fits an item.
    EXPECT_EQ(qa_varbuf_write_flo(text, "RLE", std::numeric_limits<float>::max(), 20, sizeof text), 0);
    // The largest float has 39 digits before the point, then come the point and 20 decimals: 60
    // characters after the 10 of "RCD=1|RLE=".
    EXPECT_EQ(std::strlen(text), std::strlen("RCD=1|RLE=") + 39 + 1 + 20);
}

// The limit is half a unit of the last decimal written. With 2 decimals that is 0.005, so 0.004 is
// left out and 0.006 is written as 0.01. The sign plays no part, and leaving a number out still
// counts as success.
TEST(DesignDataText, SignificantFloatsLeaveOutWhatRoundsAwayBelowHalfAUnit)
{
    struct Case {
        float number;
        int decimals;
        const char* text;
    } cases[] = {
        {0.004f, 2, ""},      {0.006f, 2, "X=0.01"}, {-0.004f, 2, ""}, {-0.006f, 2, "X=-0.01"},
        {0.04f, 1, ""},       {0.06f, 1, "X=0.1"},   {0.4f, 0, ""},    {0.6f, 0, "X=1"},
        {0.0f, 2, ""},        {12.5f, 1, "X=12.5"},  {0.0004f, 3, ""}, {0.0006f, 3, "X=0.001"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh text, because the writer appends to what is there.
        char text[40] = "";
        EXPECT_EQ(qa_varbuf_write_flo_sig(text, "X", c.number, c.decimals, sizeof text), 0) << c.number;
        EXPECT_STREQ(text, c.text) << c.number << " with " << c.decimals;
    }
}

// Results are 1 for a value found, 0 for a key that is not there, -1 for an empty value or a bad
// argument and -2 for a value that does not fit. "Office" needs 7 bytes with its terminator; with
// 6 the output is emptied, not cut.
TEST(DesignDataText, FinderMatchesTheKeyAtTheStartOfAnItemExactly)
{
    const std::string long400 = "RNT=" + std::string(400, 'n');
    // 299 characters less the 4 of "RNT=" leave 295. The output has 400 bytes, so the cut comes
    // from the item limit and not from the buffer.
    const std::string cut295(295, 'n');
    struct Case {
        const char* text;
        const char* key;
        int max;
        int result;
        const char* value;
    } cases[] = {
        {"XRAC=5|RAC=2", "RAC", 10, 1, "2"},
        {"rac=2", "RAC", 10, 0, ""},          // case counts
        {"RLE=   ", "RLE", 10, -1, ""},
        {"RLE=10.5   ", "RLE", 10, 1, "10.5"},
        {"RNM=  Office ", "RNM", 10, 1, "  Office"}, // leading blanks stay
        {"RNM=", "RNM", 10, -1, ""},
        {"RAC=1|RAC=2", "RAC", 10, 1, "1"},    // the first item wins
        {"RAC=|RAC=2", "RAC", 10, -1, ""},     // also when it is malformed
        {"RNM=A=B|RAC=2", "RAC", 10, 1, "2"},
        {"RNM=RAC=9|RAC=2", "RAC", 10, 1, "2"}, // the key inside a value is no match
        {"A=1=2", "A", 10, 1, "1"},            // the value ends at the next "="
        {"RACX=1", "RAC", 10, 0, ""},
        {"RAC", "RAC", 10, 0, ""},
        {"", "RAC", 10, 0, ""},
        {"RNM=Office", "RNM", 7, 1, "Office"},
        {"RNM=Office", "RNM", 6, -2, ""},
        {"RNM=x", "RNM", 1, -2, ""},
        {"RNM=x", "RNM", 0, -1, ""},
        {"RNM=x", "", 10, -1, ""},
        {"RNM=x", "R|M", 10, -1, ""},
        {long400.c_str(), "RNT", 400, 1, cut295.c_str()}, // the item is cut to 299 characters
    };
    for (const Case& c : cases) {
        GuardedBuffer text(c.text);
        // A max of 0 still gets one byte, so that the preset on the next line has somewhere to go.
        GuardedBuffer out(c.max > 0 ? static_cast<size_t>(c.max) : 1);
        // Starting from a text that is not empty shows whether the finder really clears the output
        // when it fails.
        out.data()[0] = 'j';
        EXPECT_EQ(qa_varbuf_find_sz(text.data(), c.key, out.data(), c.max), c.result) << c.text << " " << c.key;
        if (c.max > 0) {
            EXPECT_STREQ(out.data(), c.value) << c.text << " " << c.key;
        }
    }
}

// The writer reports success but adds no item, so the finder answers 0 for absent. Had "RNM=" been
// written, the answer would be -1.
TEST(DesignDataText, EmptyValueWrittenReadsBackAsAbsent)
{
    char text[50] = "";
    ASSERT_EQ(qa_varbuf_write_sz(text, "RNM", "", sizeof text), 0);
    char out[10] = "junk";
    EXPECT_EQ(qa_varbuf_find_sz(text, "RNM", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

// Leading blanks are skipped and whatever follows the number is ignored. The 16-bit finder stops
// at a point or exponent, so "1e3" gives 1 there and 1000 as a float, and ".5" is a number only
// for the float finder.
TEST(DesignDataText, NumberFindersReadTheNumberAtTheStartOfTheValue)
{
    const std::string value100 = "X=" + std::string(100, '1');
    struct Case {
        const char* text;
        int shortResult;
        int16_t shortValue;
        int floatResult;
        float floatValue;
    } cases[] = {
        {"X=none", -1, 0, -1, 0},
        {"X=7x", 1, 7, 1, 7},
        {"X=12.5 m", 1, 12, 1, 12.5f},
        {"X=  -12", 1, -12, 1, -12},
        {"X=+5", 1, 5, 1, 5},
        {"X=.5", -1, 0, 1, 0.5f},
        {"X=-", -1, 0, -1, 0},
        {"X=32767", 1, 32767, 1, 32767},
        {"X=40000", -1, 0, 1, 40000},   // out of the 16-bit range
        {"X=1e3", 1, 1, 1, 1000},
        {"X=1e39", 1, 1, -1, 0},        // out of the float range
        {"X=nan", -1, 0, -1, 0},
        {"X=inf", -1, 0, -1, 0},
        {"X=", -1, 0, -1, 0},
        {"Y=1", 0, 0, 0, 0},
        {value100.c_str(), -2, 0, -2, 0}, // longer than the 100-byte buffer
    };
    for (const Case& c : cases) {
        // Presetting 99 proves that both finders set their output to 0 when they fail or find
        // nothing, unlike the date finder, which leaves it alone.
        int16_t s = 99;
        float f = 99;
        EXPECT_EQ(qa_varbuf_find_sho(c.text, "X", &s), c.shortResult) << c.text;
        EXPECT_EQ(s, c.shortValue) << c.text;
        EXPECT_EQ(qa_varbuf_find_flo(c.text, "X", &f), c.floatResult) << c.text;
        EXPECT_FLOAT_EQ(f, c.floatValue) << c.text;
    }
    EXPECT_EQ(qa_varbuf_find_sho("X=1", "X", nullptr), -1);
}

// The date finder returns 0 both for a date read and for a missing key. A caller can tell them
// apart only by presetting the date, as the loop does with kept.
TEST(DesignDataText, DatesReadBackWithOneOrTwoDigitDayAndMonth)
{
    const gwdate kept = {9, 9, 1999};
    struct Case {
        const char* text;
        int result;
        gwdate date;
    } cases[] = {
        {"PDA=05.03.2024", 0, {5, 3, 2024}},
        {"PDA=5.3.2024", 0, {5, 3, 2024}},
        {"PDA=5.12.2024", 0, {5, 12, 2024}},
        {"PDA=31.1.2024 ", 0, {31, 1, 2024}},
        {"PDA=29.02.2023", -1, kept},     // no such day
        {"PDA=soon", -1, kept},
        {"PDA=1.1.20245", -1, kept},
        {"PDA=01.01.2024 x", -2, kept},   // longer than the 12-byte buffer
        {"PDA=", -1, kept},
        {"PDM=01.01.2024", 0, kept},     // not there
    };
    for (const Case& c : cases) {
        gwdate date = kept;
        EXPECT_EQ(qa_varbuf_find_date(c.text, "PDA", &date), c.result) << c.text;
        EXPECT_EQ(gwdate_cmp(&date, &c.date), 0) << c.text;
    }
}

// The dates cover years 1 and 9999, one-digit parts and a leap day that exists in 2024.
TEST(DesignDataText, DatesRoundTripAndTheEmptyDateIsNotWritten)
{
    const gwdate dates[] = {{1, 1, 1}, {9, 7, 2024}, {31, 12, 9999}, {29, 2, 2024}};
    for (const gwdate& d : dates) {
        char text[40] = "RCD=1";
        ASSERT_EQ(qa_varbuf_write_date(text, "PDA", &d, sizeof text), 0);
        gwdate back = {};
        EXPECT_EQ(qa_varbuf_find_date(text, "PDA", &back), 0) << text;
        EXPECT_EQ(gwdate_cmp(&back, &d), 0) << text;
    }
    char text[40] = "RCD=1";
    // An empty date is skipped and counts as success, while a null pointer is an error.
    const gwdate empty = {};
    EXPECT_EQ(qa_varbuf_write_date(text, "PDA", &empty, sizeof text), 0);
    EXPECT_STREQ(text, "RCD=1");
    EXPECT_EQ(qa_varbuf_write_date(text, "PDA", nullptr, sizeof text), -1);
}

TEST(DesignDataText, NullArgumentsFailWithoutWriting)
{
    char text[20] = "A=1";
    char out[10] = "junk";
    gwdate date = {1, 2, 2003};
    EXPECT_EQ(qa_varbuf_write_sz(nullptr, "K", "v", 20), -1);
    EXPECT_EQ(qa_varbuf_write_sz(text, nullptr, "v", 20), -1);
    EXPECT_EQ(qa_varbuf_write_sz(text, "K", nullptr, 20), -1);
    EXPECT_EQ(qa_varbuf_write_sz(text, "K", "v", 0), -1);
    EXPECT_EQ(qa_varbuf_write_sz(text, "K", "v", -5), -1);
    // "A=1" takes 4 bytes with its terminator, so none lies within the first 3.
    EXPECT_EQ(qa_varbuf_write_sz(text, "K", "v", 3), -1); // the text is not terminated within its size
    EXPECT_EQ(qa_varbuf_write_sho(text, nullptr, 1, 20), -1);
    EXPECT_STREQ(text, "A=1");
    EXPECT_EQ(qa_varbuf_find_sz(nullptr, "A", out, sizeof out), -1);
    // The output is cleared even when the text is null, so the old "junk" cannot pass for a value.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(qa_varbuf_find_sz(text, nullptr, out, sizeof out), -1);
    EXPECT_EQ(qa_varbuf_find_sz(text, "A", nullptr, 10), -1);
    EXPECT_EQ(qa_varbuf_find_date(nullptr, "A", &date), -1);
    EXPECT_EQ(qa_varbuf_find_date(text, "A", nullptr), -1);
    EXPECT_EQ(date.year, 2003);
}

TEST(DesignDataText, NumbersKeepTheirPointWhateverTheHostsLocale)
{
    // The name is copied at once, because a later setlocale call may overwrite the string it
    // returned.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    char probe[8] = "";
    if (std::setlocale(LC_ALL, "German_Germany.1252") || std::setlocale(LC_ALL, "de-DE"))
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // The probe stays empty when neither locale can be set, so that case is skipped too.
    if (std::strcmp(probe, "1,5") != 0) {
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    char text[40] = "";
    const int written = qa_varbuf_write_flo(text, "RLE", 10.5f, 2, sizeof text);
    float back = 0;
    const int read = qa_varbuf_find_flo("RLE=2.75", "RLE", &back);
    // The locale is put back before any check, so that neither failure messages nor later tests
    // run with the decimal comma.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(written, 0);
    EXPECT_STREQ(text, "RLE=10.50");
    EXPECT_EQ(read, 1);
    EXPECT_FLOAT_EQ(back, 2.75f);
}

} // namespace qa_varbuf_test_detail
