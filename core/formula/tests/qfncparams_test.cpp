// Parameter sets: appending, reading and writing by name and position,
// value texts, comparing, and running out of memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formula_test_support.h"

using formulatest::MessageLog;
using formulatest::Params;

namespace {

// Exercises parameter sets through their C functions: each test fills its own set with add calls,
// then checks return codes together with what was written to the output. A read returns 1 for an
// entry with a value, 0 for an entry that has none, and -1 when the entry is missing, is of the
// other kind, or its text does not fit. Name and text buffers are 11 characters, ten plus the
// terminator. The last test makes allocations fail and checks what survives.
TEST(FormulaParams, NamesAreCutAndUpperCasedAndFoundInAnyCase)
{
    Params p;
    ASSERT_EQ(qfncparams_add_nmbv(&p.set, "Length", 2), 0);
    ASSERT_EQ(qfncparams_add_nmbv(&p.set, "twelvechars", 7), 0);
    char name[11];
    EXPECT_EQ(qfncparams_get_name_at(&p.set, 0, name), 0);
    EXPECT_STREQ(name, "LENGTH");
    EXPECT_EQ(qfncparams_get_name_at(&p.set, 1, name), 0);
    EXPECT_STREQ(name, "TWELVECHAR");
    // Position 2 is one past the end; the call also empties the buffer, so the name from position
    // 1 does not linger.
    EXPECT_EQ(qfncparams_get_name_at(&p.set, 2, name), -1);
    EXPECT_STREQ(name, "");

    double v = -1;
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "length", &v), 1);
    EXPECT_EQ(v, 2);
    // A formula cuts the name the same way; a lookup by the full name does not.
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "twelvechars", &v), -1);
    // The failed lookup has overwritten the 2 from the read before it.
    EXPECT_EQ(v, 0);
    // The formula's name is cut to TWELVECHAR, which finds 7, and 7 * 2 gives 14.
    EXPECT_EQ(qfnc_calc_sz(nullptr, "twelvechars*2", &p.set, &v), 0);
    EXPECT_EQ(v, 14);
}

TEST(FormulaParams, ReadingByNameAndPosition)
{
    Params p;
    // The order of the adds fixes the positions: N is 0, E 1, T 2 and U 3, so position 4 is out of
    // range.
    qfncparams_add_nmbv(&p.set, "N", 2.6);
    qfncparams_add_nmb(&p.set, "E");
    qfncparams_add_smbv(&p.set, "T", "Steel-long-text");
    qfncparams_add_smb(&p.set, "U");

    double v = 9;
    char text[11];
    EXPECT_EQ(qfncparams_get_nmbv_at(&p.set, 0, &v), 1);
    EXPECT_EQ(v, 2.6);
    // E exists without a value: the result is 0, not -1, and the 2.6 in v is replaced by 0.
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "E", &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "T", &v), -1);
    EXPECT_EQ(qfncparams_get_nmbv_at(&p.set, 4, &v), -1);
    EXPECT_EQ(qfncparams_get_smbv(&p.set, "t", text), 1);
    EXPECT_STREQ(text, "Steel-long");   // cut to 10, case kept
    EXPECT_EQ(qfncparams_get_smbv_at(&p.set, 3, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(qfncparams_get_smbv(&p.set, "N", text), -1);
    EXPECT_EQ(qfncparams_get_smbv_at(&p.set, -1, text), -1);

    // Without a decimals argument the number is rounded to a whole one, so 2.6 reads as "3".
    EXPECT_EQ(qfncparams_get_value_sz(&p.set, "N", text), 1);
    EXPECT_STREQ(text, "3");
    EXPECT_EQ(qfncparams_get_value_sz_ndes(&p.set, "N", text, 2), 1);
    EXPECT_STREQ(text, "2.6");
    EXPECT_EQ(qfncparams_get_value_sz_ndes_at(&p.set, 0, text, 0), 1);
    EXPECT_STREQ(text, "3");
    EXPECT_EQ(qfncparams_get_value_sz_at(&p.set, 2, text), 1);
    EXPECT_STREQ(text, "Steel-long");
    EXPECT_EQ(qfncparams_get_value_sz(&p.set, "E", text), 0);
    EXPECT_EQ(qfncparams_get_value_sz(&p.set, "Q", text), -1);
}

TEST(FormulaParams, ValueTextsThatDoNotFitAreRefused)
{
    Params p;
    // BIG needs 11 digits, one more than the buffer can hold; -123456789 below takes exactly ten
    // characters with its sign.
    qfncparams_add_nmbv(&p.set, "BIG", 12345678901.0);
    qfncparams_add_nmbv(&p.set, "OK", -123456789.0);
    // Starts with text in it so that the check for "" proves that a refused read clears the
    // buffer.
    char text[11] = "junk";
    EXPECT_EQ(qfncparams_get_value_sz(&p.set, "BIG", text), -1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(qfncparams_get_value_sz(&p.set, "OK", text), 1);
    EXPECT_STREQ(text, "-123456789");
    // Written out with two decimals this would be 13 characters; it fits because zeros after the
    // point are dropped.
    EXPECT_EQ(qfncparams_get_value_sz_ndes(&p.set, "OK", text, 2), 1);
    EXPECT_EQ(qfncparams_get_value_sz_ndes(&p.set, "BIG", text, 0), -1);
}

TEST(FormulaParams, PrintNumberCutsZeros)
{
    struct NumberCase { double v; int16_t decimals; const char* text; };
    // Only zeros after the point are cut, so 100 keeps its own. -0.0004 at two decimals rounds to
    // zero and must lose its minus sign too.
    const NumberCase cases[] = {{2.5, 3, "2.5"}, {100, 0, "100"}, {100, 2, "100"}, {-0.0004, 2, "0"}, {1200.4, 3, "1200.4"}};
    for (const NumberCase& c : cases) {
        Params p;
        qfncparams_add_nmbv(&p.set, "V", c.v);
        char text[11];
        EXPECT_EQ(qfncparams_get_value_sz_ndes(&p.set, "V", text, c.decimals), 1);
        EXPECT_STREQ(text, c.text) << c.v;
    }
}

TEST(FormulaParams, WritingByNameAndPosition)
{
    Params p;
    qfncparams_add_nmbv(&p.set, "N", 1);
    qfncparams_add_smbv(&p.set, "T", "a");
    double v = 0;
    char text[11];

    EXPECT_EQ(qfncparams_set_nmbv(&p.set, "n", 1, 4.5), 0);
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "N", &v), 1);
    EXPECT_EQ(v, 4.5);
    // The third argument says whether the entry has a value: with 0 the write succeeds, the 99 is
    // not readable and N counts as empty.
    EXPECT_EQ(qfncparams_set_nmbv_at(&p.set, 0, 0, 99), 0);
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "N", &v), 0);
    EXPECT_EQ(qfncparams_set_nmbv(&p.set, "T", 1, 1), -1);
    EXPECT_EQ(qfncparams_set_nmbv_at(&p.set, 2, 1, 1), -1);

    EXPECT_EQ(qfncparams_set_smbv(&p.set, "T", 1, "Aluminium-x"), 0);
    EXPECT_EQ(qfncparams_get_smbv(&p.set, "T", text), 1);
    EXPECT_STREQ(text, "Aluminium-");
    EXPECT_EQ(qfncparams_set_smbv_at(&p.set, 1, 0, "b"), 0);
    EXPECT_EQ(qfncparams_get_smbv(&p.set, "T", text), 0);
    EXPECT_EQ(qfncparams_set_smbv(&p.set, "N", 1, "x"), -1);

    // The number at the start of the text is taken and the rest ignored, so 12.5 is stored.
    EXPECT_EQ(qfncparams_set_value_sz(&p.set, "N", 1, "12.5xyz"), 0);
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "N", &v), 1);
    EXPECT_EQ(v, 12.5);
    // Text with no leading number gives -3 and also takes away the 12.5 stored before, as the next
    // read shows.
    EXPECT_EQ(qfncparams_set_value_sz(&p.set, "N", 1, "steel"), -3);
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "N", &v), 0);
    EXPECT_EQ(qfncparams_set_value_sz_at(&p.set, 0, 1, "7"), 0);
    // Flag 0 wins over a readable text: the 7 just written is gone and the "8" is not stored as a
    // value.
    EXPECT_EQ(qfncparams_set_value_sz_at(&p.set, 0, 0, "8"), 0);
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "N", &v), 0);
    EXPECT_EQ(qfncparams_set_value_sz(&p.set, "T", 1, "steel"), 0);
    EXPECT_EQ(qfncparams_get_smbv(&p.set, "T", text), 1);
    EXPECT_STREQ(text, "steel");
    EXPECT_EQ(qfncparams_set_value_sz(&p.set, "Q", 1, "1"), -1);
    EXPECT_EQ(qfncparams_set_value_sz_at(&p.set, 5, 1, "1"), -1);
}

TEST(FormulaParams, Comparing)
{
    Params p;
    qfncparams_add_nmbv(&p.set, "A", 1);
    // Differs from A by 0.0000005, which the comparison must treat as equal.
    qfncparams_add_nmbv(&p.set, "B", 1.0000005);
    qfncparams_add_nmbv(&p.set, "C", 2);
    qfncparams_add_nmb(&p.set, "D");
    qfncparams_add_smbv(&p.set, "S1", "steel");
    qfncparams_add_smbv(&p.set, "S2", "STEEL");
    qfncparams_add_smb(&p.set, "S3");
    qfncparams_add_nmb(&p.set, "E");

    struct CmpCase { const char* a; const char* b; int result; };
    // The expected order: a missing name comes before an existing entry, an entry without a value
    // before one with a value, and a symbol before a number. Two numbers without values are equal.
    // Symbols compare by case, with "STEEL" before "steel".
    const CmpCase cases[] = {
        {"A", "B", 0}, {"A", "C", -1}, {"C", "A", 1}, {"D", "A", -1}, {"A", "D", 1}, {"D", "E", 0},
        {"S1", "A", -1}, {"A", "S1", 1}, {"S3", "S1", -1}, {"S2", "S1", -1}, {"S1", "S2", 1}, {"S1", "S1", 0},
        {"Q", "A", -1}, {"A", "Q", 1},
    };
    for (const CmpCase& c : cases)
        EXPECT_EQ(qfncparams_cmp(&p.set, c.a, &p.set, c.b), c.result) << c.a << " " << c.b;

    // The formula compares symbols without regard to case.
    double v = 0;
    EXPECT_EQ(qfnc_calc_sz(nullptr, "S1=\"STEEL\"", &p.set, &v), 0);
    EXPECT_EQ(v, 1);
}

TEST(FormulaParams, AddParCopiesAndCopyIsDeep)
{
    Params a, b;
    qfncparam_type par{};
    std::strcpy(par.name, "width");
    par.kind = QFNC_KIND_SYMBOL;
    par.hasValue = 1;
    std::strcpy(reinterpret_cast<char*>(par.value), "W1");
    ASSERT_EQ(qfncparams_add_par(&a.set, &par), 0);
    // The source lies in the array that is being extended, so its contents must survive the
    // growth. The repeated name is accepted as a second entry.
    ASSERT_EQ(qfncparams_add_par(&a.set, &a.set.entries[0]), 0);   // from inside the set
    char text[11];
    EXPECT_EQ(qfncparams_get_smbv_at(&a.set, 1, text), 1);
    EXPECT_STREQ(text, "W1");
    EXPECT_STREQ(a.set.entries[0].name, "WIDTH");

    qfncparams_copyfrom(&b.set, &a.set);
    ASSERT_EQ(b.set.count, 2);
    EXPECT_NE(b.set.entries, a.set.entries);
    qfncparams_set_smbv(&b.set, "WIDTH", 1, "W2");
    EXPECT_EQ(qfncparams_get_smbv(&a.set, "WIDTH", text), 1);
    EXPECT_STREQ(text, "W1");
}

TEST(FormulaParams, OutOfMemoryWhileAddingKeepsTheSet)
{
    Params p;
    qfncparams_add_nmbv(&p.set, "A", 1);
    qfncparams_add_smbv(&p.set, "B", "x");
    MessageLog log;
    // From here each allocation fails until the call with -1, so all three kinds of add are tested
    // against the same full set.
    qfnc_test_fail_allocations(0);
    EXPECT_EQ(qfncparams_add_nmbv(&p.set, "C", 3), -2);
    EXPECT_EQ(qfncparams_add_smb(&p.set, "D"), -2);
    EXPECT_EQ(qfncparams_add_par(&p.set, &p.set.entries[0]), -2);
    qfnc_test_fail_allocations(-1);
    EXPECT_TRUE(log.contains("Out of memory in parameter initialization"));
    ASSERT_EQ(p.set.count, 2);
    double v = 0;
    EXPECT_EQ(qfncparams_get_nmbv(&p.set, "A", &v), 1);
    EXPECT_EQ(v, 1);

    Params copy;
    // Gives the target an entry to lose: unlike a failed add, a failed copy leaves the target
    // empty instead of keeping its old contents.
    qfncparams_add_nmb(&copy.set, "OLD");
    qfnc_test_fail_allocations(0);
    qfncparams_copyfrom(&copy.set, &p.set);
    qfnc_test_fail_allocations(-1);
    EXPECT_EQ(copy.set.count, 0);
    EXPECT_TRUE(log.contains("Out of memory in parameter copy"));
}

} // namespace
