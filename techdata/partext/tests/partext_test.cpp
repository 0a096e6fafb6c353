// Reading and writing parameter texts.
#include <gtest/gtest.h>

#include <string>

#include "partext/partext.h"

// Tables of cases drive the functions that read, search and change a parameter text of KEY=VALUE
// items joined by "|". Reading returns 1 when found, 0 when there is no such item and a negative
// code when it is refused; setting returns 0 on success. Outputs start with junk or 99, so a call
// that fails must be seen to clear them. Setting works in the caller's buffer and must leave the
// text as it was when it refuses.
TEST(ParameterText, ItemsByIndex)
{
    struct Case {
        const char* text;
        int index;
        int result;
        const char* key;
        const char* value;
    } cases[] = {
        {"TY=A|PM=2|L=1200", 0, 1, "TY", "A"},
        {"TY=A|PM=2|L=1200", 2, 1, "L", "1200"},
        {"TY=A|PM=2|L=1200", 3, 0, "", ""},
        {"ty =a b  |x=1", 0, 1, "TY", "a b"},
        {"\xe4\xf6=1", 0, 1, "\xc4\xd6", "1"}, // ä and ö are upper-cased too
        {"A=1=2", 0, 1, "A", "1"},             // the value ends at the next "="
        {"", 0, 0, "", ""},
        {"A=1||B=2", 1, 0, "", ""},            // an empty item ends the list
        {"=1", 0, -1, "", ""},
        {"  =1", 0, -1, "", ""},
        {"A", 0, -1, "", ""},
        {"A=", 0, -1, "", ""},
        {"A=  ", 0, -1, "", ""},
    };
    for (const Case& c : cases) {
        char key[40] = "junk";
        char value[40] = "junk";
        EXPECT_EQ(partext_item(c.text, c.index, key, sizeof key, value, sizeof value), c.result) << c.text;
        EXPECT_STREQ(key, c.key) << c.text;
        EXPECT_STREQ(value, c.value) << c.text;
    }
    // Too small a buffer cuts the text here and still returns 1: three bytes hold "LO" and the
    // terminator. Looking a value up by key refuses instead, with -2.
    char key[3];
    char value[4];
    EXPECT_EQ(partext_item("LONGKEY=LONGVALUE", 0, key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "LO");
    EXPECT_STREQ(value, "LON");
}

TEST(ParameterText, ValuesByKey)
{
    // The size is the room passed to the call, not that of the array below. In two bytes "2" fits
    // with its terminator, while "22" needs three.
    struct Case {
        const char* text;
        const char* key;
        int size;
        int result;
        const char* value;
    } cases[] = {
        {"A=1|B=2", "b", 10, 1, "2"},
        {"A=1|B=2", "B", 2, 1, "2"},
        {"A=1|B=22", "B", 2, -2, ""},
        {"A=|B=2", "B", 10, -1, ""}, // a malformed item before the key stops the search
        {"B=2|A=", "B", 10, 1, "2"},
        {"A=1|B=2", "C", 10, 0, ""},
        {"A=1|A=2", "A", 10, 1, "1"},
        {"XA=1|A=2", "A", 10, 1, "2"},
        {"", "A", 10, 0, ""},
    };
    for (const Case& c : cases) {
        char value[20] = "junk";
        EXPECT_EQ(partext_get(c.text, c.key, value, c.size), c.result) << c.text << " " << c.key;
        EXPECT_STREQ(value, c.value) << c.text << " " << c.key;
    }
}

TEST(ParameterText, SearchLooksAtFiveHundredItems)
{
    // Every item ends with "|", so Z=1 becomes item 501. K499 is item 500, the last one looked at;
    // Z gives 0, just as an absent key does.
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "K" + std::to_string(i) + "=" + std::to_string(i) + "|";
    char value[10];
    EXPECT_EQ(partext_get((text + "Z=1").c_str(), "K499", value, sizeof value), 1);
    EXPECT_EQ(partext_get((text + "Z=1").c_str(), "Z", value, sizeof value), 0);
}

TEST(ParameterText, NumbersByKey)
{
    // A number must begin with a digit, so a sign or a leading point is refused; reading stops at
    // the first character that does not belong, as in 1200mm.
    struct Case {
        const char* text;
        int result;
        float number;
    } cases[] = {
        {"X=12.5", 1, 12.5f},
        {"X=1200mm", 1, 1200.0f},
        {"X=-5", -1, 0},
        {"X=.5", -1, 0},
        {"X=+5", -1, 0},
        {"X=A", -1, 0},
        {"Y=1", 0, 0},
        {"A=|X=1", -1, 0},
    };
    for (const Case& c : cases) {
        float f = 99;
        EXPECT_EQ(partext_get_float(c.text, "X", &f), c.result) << c.text;
        EXPECT_EQ(f, c.number) << c.text;
    }
    int16_t s = 99;
    EXPECT_EQ(partext_get_short("L=1200|W=600", "W", &s), 1);
    EXPECT_EQ(s, 600);
    EXPECT_EQ(partext_get_short("L=32767", "L", &s), 1);
    EXPECT_EQ(s, 32767);
    // 40000 is no 16-bit number: refused rather than wrapped round.
    EXPECT_EQ(partext_get_short("L=40000", "L", &s), -1);
    // The variable held 32767 from the call before, so 0 shows that a refusal clears it.
    EXPECT_EQ(s, 0);
}

TEST(ParameterText, SettingMatchesWholeKeysOnly)
{
    // Keys match without regard to case, and every match is set: a=3 becomes A=7 as well as the
    // first A. A missing key is added at the end behind a new "|", even when the text already ends
    // with one.
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        const char* result;
    } cases[] = {
        {"XA=1|A=2", "A", "7", "XA=1|A=7"},
        {"A=1|B=2|a=3", "A", "7", "A=7|B=2|A=7"},
        {"", "A", "7", "A=7"},
        {"B=1", "A", "7", "B=1|A=7"},
        {"B=1|AB=2", "A", "7", "B=1|AB=2|A=7"},
        {"A =1|B=2", "A", "", "A=|B=2"},
        {"B=1|", "A", "7", "B=1||A=7"},
    };
    for (const Case& c : cases) {
        char text[100];
        strcpy(text, c.text);
        EXPECT_EQ(partext_set(text, sizeof text, c.key, c.value), 0) << c.text;
        EXPECT_STREQ(text, c.result) << c.text;
    }
}

TEST(ParameterText, SettingRefusesWhatDoesNotFit)
{
    char text[8] = "A=1";
    EXPECT_EQ(partext_set(text, sizeof text, "B", "12"), -2); // "A=1|B=12" needs 9 bytes
    EXPECT_STREQ(text, "A=1");
    // Seven characters and the terminator fill the eight bytes exactly.
    EXPECT_EQ(partext_set(text, sizeof text, "B", "1"), 0);
    EXPECT_STREQ(text, "A=1|B=1");

    // "A=" and 990 letters make 992 characters; "|B=1234567" adds 10 and gives 1002, over the
    // limit although the buffer has room.
    std::string big(990, 'x');
    std::string buffer = "A=" + big;
    // The added bytes are zeros, so the text still ends where it did.
    buffer.resize(2000);
    EXPECT_EQ(partext_set(buffer.data(), 2000, "B", "1234567"), -2); // over 999 characters
    EXPECT_EQ(std::string(buffer.c_str()), "A=" + big);

    // A separator inside a key or value would read back as other items: "1|C=2" would add a
    // parameter C.
    char bad[20] = "A=1";
    EXPECT_EQ(partext_set(bad, sizeof bad, "B|C", "1"), -1);
    EXPECT_EQ(partext_set(bad, sizeof bad, "B=C", "1"), -1);
    EXPECT_EQ(partext_set(bad, sizeof bad, "", "1"), -1);
    EXPECT_EQ(partext_set(bad, sizeof bad, "B", "1|C=2"), -1);
    EXPECT_STREQ(bad, "A=1");
}

TEST(ParameterText, SettingNumbers)
{
    char text[50] = "L=1200|H=0";
    // H is replaced where it stands and rounded to two decimals; Q is added at the end, and no
    // decimals means no point.
    EXPECT_EQ(partext_set_float(text, sizeof text, "H", 2.345, 2), 0);
    EXPECT_EQ(partext_set_float(text, sizeof text, "Q", 10, 0), 0);
    EXPECT_STREQ(text, "L=1200|H=2.35|Q=10");
}
