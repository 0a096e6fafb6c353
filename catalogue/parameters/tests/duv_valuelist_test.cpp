// Classification of number value texts: none, single values and formulas,
// lists and ranges.
#include <gtest/gtest.h>

#include <string>

#include "parameters/duv_valuelist.h"

namespace {

// Checks the classification against a table of texts with the expected kind and the four expected
// outputs, then the length limit of a range field. The kinds are written as plain numbers, so a
// changed enum value fails here. The second test works at the boundary of 299 characters, where
// one more must turn a range into a malformed text.
TEST(DuvValueList, Classification)
{
    const struct {
        const char* text;
        int kind;
        const char* start;
        const char* end;
        const char* step;
        const char* display;
    } cases[] = {
        {"RANGE(100,400,50)", 3, "100", "400", "50", ""},
        {"range(100,400,50,100)", 3, "100", "400", "50", "100"},
        {"  RANGE(D*2, D*8, D)\r\n", 3, "D*2", "D*8", "D", ""},
        {"RANGE(100,400,50,)", 3, "100", "400", "50", ""},
        {"RANGE(100,400)", -1, "", "", "", ""},
        {"RANGE(100,400,50", -1, "", "", "", ""},
        {"RANGE(,400,50)", -1, "", "", "", ""},
        {"RANGE(100, ,50)", -1, "", "", "", ""},
        {"100,_,200", 2, "", "", "", ""},
        {"100, 125 ,160", 2, "", "", "", ""},
        {"_,100", 2, "", "", "", ""},
        {"100,Q", -1, "", "", "", ""},
        {"100,,200", -1, "", "", "", ""},
        {"125", 1, "", "", "", ""},
        {"100,", -1, "", "", "", ""},
        {",100", 1, "", "", "", ""},
        {"100,200,", -1, "", "", "", ""},
        {"_,", -1, "", "", "", ""},
        {"D*2", 1, "", "", "", ""},
        {"RANGE", 1, "", "", "", ""},
        {"_", 0, "", "", "", ""},
        {"", 0, "", "", "", ""},
        {"  \r\n", 0, "", "", "", ""},
    };
    for (const auto& c : cases) {
        // The outputs start with "junk", so one that the function fails to empty shows up in the
        // comparisons below.
        char start[DUV_RANGE_FIELD_SIZE] = "junk";
        char end[DUV_RANGE_FIELD_SIZE] = "junk";
        char step[DUV_RANGE_FIELD_SIZE] = "junk";
        char display[DUV_RANGE_FIELD_SIZE] = "junk";
        EXPECT_EQ(duv_numvaluelist_type(c.text, start, end, step, display), c.kind) << '"' << c.text << '"';
        EXPECT_STREQ(start, c.start) << c.text;
        EXPECT_STREQ(end, c.end) << c.text;
        EXPECT_STREQ(step, c.step) << c.text;
        EXPECT_STREQ(display, c.display) << c.text;
    }
    // With no text and no outputs the function must still answer, touching none of the null
    // pointers.
    EXPECT_EQ(duv_numvaluelist_type(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(duv_numvaluelist_type("RANGE(1,2,3)", nullptr, nullptr, nullptr, nullptr), 3) << "outputs may be none";
}

// Goes from the longest field that fits to one that is a single character longer, using the same
// output buffer.
TEST(DuvValueList, RangeFieldsThatDoNotFitAreRefused)
{
    // 299 characters and the closing zero fill the 300 of DUV_RANGE_FIELD_SIZE exactly.
    const std::string fits(299, '1');
    char start[DUV_RANGE_FIELD_SIZE];
    EXPECT_EQ(duv_numvaluelist_type(("RANGE(" + fits + ",2,1)").c_str(), start, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(start), fits);
    EXPECT_EQ(duv_numvaluelist_type(("RANGE(" + fits + "1,2,1)").c_str(), start, nullptr, nullptr, nullptr), -1)
        << "a cut formula would be another formula";
    // The buffer still held the 299 digits of the call before, so this shows that a refused range
    // empties it.
    EXPECT_STREQ(start, "");
}

} // namespace
