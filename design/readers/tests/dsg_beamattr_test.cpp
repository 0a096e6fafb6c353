/*
 * Runs the beam attribute readers against a small product table written as text in kBeams. The
 * fixture opens a record set for one product, and each test passes that set to the readers and
 * compares return values and buffers. The cases cover the older attribute form, entries chosen by
 * condition, formulas and linked products, and lists larger than the readers' buffers. The product
 * codes in the tests have to match the patterns in the table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "entry/dsg_state.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"
#include "tavqtd_test_support.h"

namespace {

// OLD: 3687 too short, so the old three-point form 3685 answers. NEW: 3687
// in full. SEC: secondary elements by condition; LNK the product they name.
// BAD: counts the buffers cannot hold and texts without their end.
constexpr char kBeams[] = R"(
[NEJ OLD-*]
3687 = {1, 2, 3, 4, 5},
       {6, 7, 8, 9, 10}
3685 = {20, 0.5},
       {30, 0.6},
       {40, 0.7}
3689 = {1, 2, 3, 4, 5}
[NEJ NEW-*]
3687 = {1, 2, 3, 4, 5},
       {6, 7, 8, 9, 10},
       {11, 12, 13, 14, 15}
3613 = {0.02, 0.2, 14, 18}
[NEJ SEC-*]
3690 = {"F=1", "LNK-1", "A-2.5"},
       {"F=2", "", "A-7.5"},
       {"F=3", "", "B*2"},
       {"", "MIS-2", "A*2"}
3696 = {"BO", 1.0, 2.0, 55, ""},
       {"st", 1.0, 2.0, 77, ""}
[NEJ LNK-*]
3692 = {1.5, 0.8}
3691 = {2.5, 0.9}
[NEJ BAD-*]
3690 = {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"F=9", "", "1"},
       {"", "", "5"}
3696 = {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJ", 1.0, 2.0, 9, ""}
)";

class BeamAttr : public qtdtest::TableTest<kBeams> {
protected:
    // Uses EXPECT because the fatal ASSERT macros need a function returning void; a failed open is
    // reported and the test carries on.
    qpdrecsettype* open(const char* code, const char* partext = "")
    {
        EXPECT_EQ(set_.open(handle(), "NEJ", code, partext), 0) << code;
        return set_.get();
    }
    // A member, so the pointer from open stays valid until the fixture is destroyed after the test
    // body.
    DsgRecordSet set_;
};

} // namespace

TEST_F(BeamAttr, OldNozzleCoilFormSpreadsItsPoints)
{
    float buf[20];
    // All bits set make every float a NaN, which equals nothing, so a slot the reader skips fails
    // the comparison.
    std::memset(buf, 0xFF, sizeof buf);
    qpdrecsettype* set = open("OLD-1");
    // The minus sign marks the old form and the 3 its points. Each pair goes to the start of a
    // five-float row, at indexes 0, 5 and 10.
    EXPECT_EQ(dsg_attr3687(handle(), set, buf, sizeof buf), -3);
    const float expected[][2] = {{20, 0.5f}, {30, 0.6f}, {40, 0.7f}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_FLOAT_EQ(buf[5 * p], expected[p][0]);
        EXPECT_FLOAT_EQ(buf[5 * p + 1], expected[p][1]);
    }
    EXPECT_EQ(dsg_attr3689(handle(), set, buf, sizeof buf), 0);   // fewer than 3 entries
    // A buffer too small for three entries takes nothing.
    float small[10] = {};
    // Three rows of five floats need 60 bytes and this buffer has 40.
    EXPECT_EQ(dsg_attr3685_as_3687(handle(), set, small, sizeof small), 0);
}

TEST_F(BeamAttr, FullFormAndFixedBuffers)
{
    float buf[20] = {};
    qpdrecsettype* set = open("NEW-1");
    EXPECT_EQ(dsg_attr3687(handle(), set, buf, sizeof buf), 3);
    // Index 10 is the start of the third row, 2 * 5.
    EXPECT_FLOAT_EQ(buf[10], 11.0f);
    float limits[4] = {};
    EXPECT_EQ(dsg_attr3613(handle(), set, limits), 1);   // one item of four values
    EXPECT_FLOAT_EQ(limits[3], 18.0f);
    float heat[6] = {};
    EXPECT_EQ(dsg_attr3629(handle(), set, heat), 0);
}

TEST_F(BeamAttr, ConditionalEntriesAndTheirFormula)
{
    qpdrecsettype* set = open("SEC-1");
    uint8_t entry[DSG_ATTR3690_ENTRY] = {};
    ASSERT_EQ(dsg_cond_entry3690(handle(), set, "F=1|A=5", entry), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(entry + 30), "LNK-1");
    // No F: the entry with the empty condition is taken.
    ASSERT_EQ(dsg_cond_entry3690(handle(), set, "A=5", entry), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(entry + 30), "MIS-2");

    char code[DSG_CODE_SIZE] = "x";
    // A-2.5 with A=5 gives 2.5; together with the -2.5 below this shows that halves round upwards,
    // not away from zero.
    EXPECT_EQ(dsg_cond_entry3690_formula(handle(), set, "F=1|A=5", code), 3);    // 2.5 rounds up
    EXPECT_STREQ(code, "LNK-1");
    EXPECT_EQ(dsg_cond_entry3690_formula(handle(), set, "F=2|A=5", nullptr), -2); // -2.5 rounds to -2
    std::strcpy(code, "kept");
    // The formula B*2 finds no B in the parameter text, so the result is 0 and the code buffer is
    // not written.
    EXPECT_EQ(dsg_cond_entry3690_formula(handle(), set, "F=3|A=5", code), 0);     // does not evaluate
    EXPECT_STREQ(code, "kept");

    float linked[2] = {};
    // The condition picks LNK-1, and the values come from that product's own 3692, not from the
    // open set.
    EXPECT_EQ(dsg_linked_attr3692(handle(), set, "F=1", linked), 1);
    EXPECT_FLOAT_EQ(linked[0], 1.5f);
    EXPECT_EQ(dsg_linked_attr3691(handle(), set, "F=1", linked), 1);
    EXPECT_FLOAT_EQ(linked[0], 2.5f);
    EXPECT_EQ(dsg_linked_attr3692(handle(), set, "A=1", linked), 0);   // MIS-2 does not exist

    uint8_t boost[DSG_ATTR3696_ENTRY] = {};
    // The entry's condition is the lower-case "st", so the match ignores case; the S below shows
    // that part of the word is not enough.
    ASSERT_EQ(dsg_cond_entry3696(handle(), set, "L=1200|ST", boost), 1);
    int16_t v = 0;
    std::memcpy(&v, boost + 38, sizeof v);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(dsg_cond_entry3696(handle(), set, "L=1200|S", boost), 0);
}

TEST_F(BeamAttr, DamagedListsAreReadWithinTheirSize)
{
    qpdrecsettype* set = open("BAD-1");
    uint8_t entry[DSG_ATTR3690_ENTRY] = {};
    // The entry with the empty condition lies beyond the 900 bytes read.
    EXPECT_EQ(dsg_cond_entry3690(handle(), set, "A=1", entry), 0);
    EXPECT_EQ(dsg_cond_entry3690_formula(handle(), set, "A=1", nullptr), 0);
    uint8_t boost[DSG_ATTR3696_ENTRY] = {};
    // The 30 characters fill the condition field up to the values behind it and leave no
    // terminator, so even the identical parameter text must not match.
    EXPECT_EQ(dsg_cond_entry3696(handle(), set, "ABCDEFGHIJABCDEFGHIJABCDEFGHIJ", boost), 0);
}
