/*
 * Checks the product-code routines against fixed codes: replacing a part in place, building a
 * 32-bit value, testing families and lists, and mapping operating cases to groups. The part, list
 * and number routines get their input as arguments, while the family test reads the global design
 * record, which its test therefore sets up and releases itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "entry/dsg_state.h"
#include "params/dsg_codes.h"

TEST(DsgCodeSetPart, ReplacesOnePartOrRefuses)
{
    struct Case {
        const char* code;
        int index;
        const char* text;
        int result;
        const char* expected;
    } cases[] = {
        {"AB-12-CD", 1, "345", 0, "AB-345-CD"},
        {"AB-12-CD", 3, "345", 0, "AB-12-CD"},   // no such part: unchanged
        {"AB-12-CD", 0, "X", 0, "X-12-CD"},
        {"AB-12-CD", 2, "Q", 0, "AB-12-Q"},
        {"AB/12(CD)", 2, "EF", 0, "AB/12(EF)"},  // every code separator counts
        {"AB-12-CD", -1, "X", -1, "AB-12-CD"},
        {"AB-12-CD", 1, "", -1, "AB-12-CD"},
        {"", 0, "X", -1, ""},
        // 6 + 25 = 31 characters: longer than a product code, refused; 30 fit.
        {"AB-12-CD", 1, "1234567890123456789012345", -1, "AB-12-CD"},
        {"AB-12-CD", 1, "123456789012345678901234", 0, "AB-123456789012345678901234-CD"},
    };
    for (const Case& c : cases) {
        // Every case works on a fresh copy because the routine edits the buffer in place; refused
        // cases expect the starting code back.
        char code[DSG_CODE_SIZE];
        std::strcpy(code, c.code);
        EXPECT_EQ(dsg_code_set_part(code, c.index, c.text), c.result) << c.code << " " << c.index;
        EXPECT_STREQ(code, c.expected);
    }
}

TEST(DsgCodes, MakeLongTakesTheLowWordUnsigned)
{
    EXPECT_EQ(dsg_make_long(1, 2), 2 * 65536 + 1);
    // The low word -1 is 0xFFFF and must not disturb the high word.
    EXPECT_EQ(dsg_make_long(-1, 0), 65535);
    EXPECT_EQ(dsg_make_long(0, -1), static_cast<int32_t>(0xFFFF0000u));
}

TEST(DsgCodes, FamilySetAndCodeList)
{
    dsg_state_init(&dsg_st);
    for (const char* code : {"miz-1", "MUQ/E-2", "WEN"}) {
        std::strcpy(dsg_st.code, code);
        EXPECT_EQ(dsg_code_in_family_set(), 1) << code;
    }
    // The dash stands where MIZ has its Z, so two matching letters are not enough.
    std::strcpy(dsg_st.code, "MI-1");
    EXPECT_EQ(dsg_code_in_family_set(), 0);
    EXPECT_EQ(dsg_code_in_list("ZEK-1", "MUQ,ZEK,ZOK", 3), 1);
    EXPECT_EQ(dsg_code_in_list("zek-1", "MUQ,ZEK,ZOK", 3), 0);   // case counts
    EXPECT_EQ(dsg_code_in_list("ZEX-1", "MUQ,ZEK,ZOK", 3), 0);
    EXPECT_EQ(dsg_code_in_list("ZEX-1", "MUQ,ZEK,ZOK", 2), 1);
    dsg_state_release(&dsg_st);
}

TEST(DsgCodes, PosIndex)
{
    EXPECT_EQ(dsg_pos_index(0), 1);
    // Cases 0 and 7 both take the default branch, while 1 and 2 have groups of their own.
    EXPECT_EQ(dsg_pos_index(1), 2);
    EXPECT_EQ(dsg_pos_index(2), 0);
    EXPECT_EQ(dsg_pos_index(7), 1);
}
