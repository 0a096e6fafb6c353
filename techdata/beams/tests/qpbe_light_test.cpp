// Light variants of beams.
#include <gtest/gtest.h>

#include "beams/qpbe_light.h"

// Two tables of cases check how the LV option is read from a parameter text and how it adds an L
// to a beam code. The key lv and the answer N count in either case.
TEST(BeamLight, LightOptionOfTheParameterText)
{
    struct Case {
        const char* partext;
        int16_t result;
        const char* value;
    } cases[] = {
        {"LV=Y", 1, "Y"},
        {"L=1200|lv=LED2", 1, "LED2"},
        {"LV=N", 0, ""},
        {"LV=n", 0, ""},
        {"L=1200", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        // The starting text makes a call that returns 0 without clearing the buffer fail the
        // comparison with "".
        char value[QPBE_LIGHT_VALUE_MAX + 1] = "junk";
        EXPECT_EQ(qpbe_has_light(c.partext, value), c.result) << c.partext;
        EXPECT_STREQ(value, c.value) << c.partext;
    }
    // A caller that only needs the answer may pass no buffer.
    EXPECT_EQ(qpbe_has_light("LV=Y", nullptr), 1);
}

TEST(BeamLight, LightCodeOfTheRecords)
{
    struct Case {
        const char* code;
        const char* partext;
        const char* light;
    } cases[] = {
        {"NUW-1200", "LV=Y", "NUWL-1200"},
        {"NUW-1200", "LV=N", "NUW-1200"},
        {"NUW-1200", "", "NUW-1200"},
        {"NUWL-1200", "LV=Y", "NUWL-1200"},
        {"NUWl-1200", "LV=Y", "NUWl-1200"},
        {"nuw-1200", "LV=Y", "nuw-1200"}, // families compare with case
        {"JEN/A-125-2400", "LV=Y", "JEN/A-125-2400"},
        {"NU", "LV=Y", "NU"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qpbe_light_code(c.code, c.partext), c.light) << c.code;
    EXPECT_TRUE(qpbe_is_light_form("WOXL"));
    EXPECT_FALSE(qpbe_is_light_form("WOX"));
    // A closing L alone is not enough for a light form.
    EXPECT_FALSE(qpbe_is_light_form("QOKL"));
}
