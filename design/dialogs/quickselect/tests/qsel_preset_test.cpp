// The preset applied to a product: exclusion and direction texts, the
// preselection with its extra entry and the extra parameters' defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/qpcexe_record.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/tests/qsel_test_double.h"

using namespace qseltest;

// Checks how preset texts act on a product built in memory with three code items: J at index 0, AT
// at 1 and C at 2. The tests pass texts to the split, filter, preselect and default lookup
// functions, then read the outcome from the values left in qsel_st.config or from the selection
// arrays of qsel_st. The order of items and values in SetUp matters, because the expected indices
// follow from it.
class QselPresetTest : public QselTest {
protected:
    void SetUp() override
    {
        QselTest::SetUp();
        qpcexe_init(&qsel_st.config);
        addItem("J", {"R4", "R2", "E1", "S4"});
        addItem("AT", {"Y", "N"});
        addItem("C", {"L-13", "L-25"});
    }
    void TearDown() override
    {
        qpcexe_release(&qsel_st.config);
        QselTest::TearDown();
    }
    void addItem(const char* name, const std::vector<const char*>& values)
    {
        qpcpartype par;
        qpcpar_init(&par);
        std::strcpy(par.name, name);
        par.parclass = 'N';
        for (const char* v : values) {
            qpcparvaluetype value;
            std::memset(&value, 0, sizeof value);
            std::strcpy(value.text, v);
            gwarray_append(&par.values, &value);
        }
        gwarray_append(&qsel_st.config.product.params, &par);
    }
};

// Keys are cut to 2 characters and values to 10, each buffer having one more for the terminator. A
// text without a key, a value or the equals sign returns 0 and leaves both outputs empty, even for
// "J=", where a key was present.
TEST_F(QselPresetTest, PairsAreSplitAndCut)
{
    struct Case {
        const char* text;
        int ok;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"J=R4", 1, "J", "R4"},     {"ABC=X", 1, "AB", "X"}, {"J=0123456789AB", 1, "J", "0123456789"},
        {"", 0, "", ""},            {"J=", 0, "", ""},       {"=R4", 0, "", ""},
        {"JR4", 0, "", ""},
    };
    for (const Case& c : cases) {
        char key[3], value[11];
        EXPECT_EQ(qsel_split_pair(c.text, key, 2, value, 10), c.ok) << c.text;
        EXPECT_STREQ(key, c.key) << c.text;
        EXPECT_STREQ(value, c.value) << c.text;
    }
}

TEST_F(QselPresetTest, ExclusionAndDirectionTexts)
{
    struct Case {
        const char* text;
        int length, flag;
        const char* left;
    };
    const Case cases[] = {
        {"J=R4", 0, 0, "R2 E1 S4"},
        {"j=r4", 0, 0, "R2 E1 S4"},     // names and values without regard to case
        {"J=E", 1, 0, "R4 R2 S4"},      // supply: values beginning with E go
        {"J=E", 1, 1, "E1"},            // exhaust: only they stay
        {"X=R4", 0, 0, "R4 R2 E1 S4"},  // no such code item
        {"J=", 0, 0, "R4 R2 E1 S4"},
    };
    for (const Case& c : cases) {
        // Filtering removes values from the product itself, so each case starts from a fresh one.
        // Only J is added back, which keeps it at index 0.
        qpcexe_release(&qsel_st.config);
        qpcexe_init(&qsel_st.config);
        addItem("J", {"R4", "R2", "E1", "S4"});
        qsel_filter_values(c.text, c.length, c.flag);
        EXPECT_EQ(item_values(0), c.left) << c.text << " " << c.flag;
    }
}

TEST_F(QselPresetTest, PreselectionSelectsListEntries)
{
    qsel_preselect(&qsel_st.config, "J=R2,AT=n", "");
    EXPECT_EQ(qsel_st.nselected[0], 1);
    // List positions are one higher than value positions because "All" takes entry 0: R2 is the
    // second value of J, hence 2. The lower case "n" still finds N.
    EXPECT_EQ(qsel_st.selected[0][0], 2);
    EXPECT_EQ(qsel_st.nselected[1], 1);
    EXPECT_EQ(qsel_st.selected[1][0], 2);
    EXPECT_EQ(qsel_st.nselected[2], 0);
}

TEST_F(QselPresetTest, PreselectionOfTheExtraEntrySelectsIt)
{
    // L-300 is not a value of C, but it equals the extra entry, regardless of case. That entry
    // stands directly after "All", so the selected index is 1.
    qsel_preselect(&qsel_st.config, "C=L-300", "c=l-300");
    EXPECT_EQ(qsel_st.nselected[0], 0);
    EXPECT_EQ(qsel_st.nselected[2], 1);
    EXPECT_EQ(qsel_st.selected[2][0], 1);
}

TEST_F(QselPresetTest, PreselectionNamesAreExactAndUnknownValuesIgnored)
{
    // The item name must match in case here, unlike in the filter texts, so "j" selects nothing. J
    // exists but has no value XX; neither miss stops the later AT pair from being applied.
    qsel_preselect(&qsel_st.config, "j=R2,J=XX,AT=Y", "");
    EXPECT_EQ(qsel_st.nselected[0], 0);
    EXPECT_EQ(qsel_st.nselected[1], 1);
    EXPECT_EQ(qsel_st.selected[1][0], 1);
}

// The index counts from 1, so S4 as the fourth value of J gives 4. A missing item, an empty value
// or no match gives 0, and values are compared with regard to case: "n" does not find N.
TEST_F(QselPresetTest, DefaultValueIndex)
{
    struct Case {
        const char* name;
        const char* value;
        int16_t index;
    };
    const Case cases[] = {{"AT", "N", 2}, {"AT", "Y", 1}, {"AT", "n", 0}, {"AT", "", 0}, {"FD", "N", 0},
                          {"J", "S4", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(qsel_param_value_index(&qsel_st.config.product, c.name, c.value), c.index) << c.name << c.value;
}

