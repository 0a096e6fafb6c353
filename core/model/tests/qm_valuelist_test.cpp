// Parameter value lists: stepping, the symbol alphabet, the field reader and text lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/engine/qm_array.h"
#include "model/engine/qm_valuelist.h"

namespace qm_valuelist_test_detail {

// A description with a value list (empty: a range) and an entry holding a current value.
struct Param {
    qm_paramdesc desc;
    qfncparam_type entry;

    // Kind 1 makes a symbol parameter, any other kind a number. The entry is marked as having a
    // value because stepping starts from the current one, so a test calls set() before it steps.
    Param(int kind, int listKind)
    {
        memset(&desc, 0, sizeof desc);
        memset(&entry, 0, sizeof entry);
        desc.kind = static_cast<uint8_t>(kind);
        desc.list_kind = static_cast<uint8_t>(listKind);
        qdarray_init(&desc.values, sizeof(qm_value4));
        entry.kind = kind == 1 ? QFNC_KIND_SYMBOL : QFNC_KIND_NUMBER;
        entry.hasValue = 1;
    }
    ~Param() { qdarray_free(&desc.values); }
    void items(const std::vector<float>& values)
    {
        for (float f : values) {
            qm_value4 v = {};
            v.f = f;
            qm_array_append(&desc.values, &v);
        }
    }
    // The entry keeps its value as plain bytes, used either for a double or for a text. Copying
    // the bytes avoids reading them through a pointer of another type.
    void set(double v) { memcpy(entry.value, &v, sizeof v); }
    void set(const char* s)
    {
        // Clears what an earlier value left behind the new text.
        memset(entry.value, 0, sizeof entry.value);
        strcpy(reinterpret_cast<char*>(entry.value), s);
    }
    double number() const
    {
        double v;
        memcpy(&v, entry.value, sizeof v);
        return v;
    }
    std::string symbol() const { return reinterpret_cast<const char*>(entry.value); }
};

// One step from `current`. `expected` is the entry's value afterwards; where the result is -1 it
// equals `current`, since a refused step must not change the entry.
struct NumberStep {
    const char* what;
    int listKind;
    std::vector<float> items;
    double current;
    bool forward;
    int result;
    double expected;
};

TEST(QmValueList, NumbersStepByTheirListKind)
{
    // List kind 2 goes by position: it needs an item equal to the current value and leaves a run
    // of equal items at its far end, so 20 in 10, 20, 20, 30 leads to 30 or back to 10. List kind
    // 1 goes by size and ignores the order, so 15 in 30, 10, 20 leads up to 20 and down to 10.
    const NumberStep cases[] = {
        {"ordered: after the last equal item", 2, {10, 20, 20, 30}, 20, true, 0, 30},
        {"ordered: before the first equal item", 2, {10, 20, 20, 30}, 20, false, 0, 10},
        {"ordered: nothing after the last item", 2, {10, 20, 20, 30}, 30, true, -1, 30},
        {"ordered: no equal item", 2, {10, 20}, 15, true, -1, 15},
        {"table: the nearest item above", 1, {30, 10, 20}, 15, true, 0, 20},
        {"table: the nearest item below", 1, {30, 10, 20}, 15, false, 0, 10},
        {"table: nothing above the largest", 1, {30, 10, 20}, 30, true, -1, 30},
        {"table: an item within 0.01 is no step", 1, {20.005f}, 20, true, -1, 20},
        {"other list kinds never step", 3, {10, 20}, 10, true, -1, 10},
    };
    for (const NumberStep& c : cases) {
        Param p(0, c.listKind);
        p.items(c.items);
        p.set(c.current);
        // The step writes the new value into the entry itself, so the result code and the value
        // are checked separately.
        int rc = c.forward ? qm_param_step_next(&p.entry, &p.desc) : qm_param_step_prev(&p.entry, &p.desc);
        EXPECT_EQ(rc, c.result) << c.what;
        EXPECT_NEAR(p.number(), c.expected, 1e-4) << c.what;
    }
}

TEST(QmValueList, NumericRangesStopAtTheirLimits)
{
    // With limits 1 and 2000 and a step of 10, a step past a limit ends on it: 1995 gives 2000,
    // and 5 gives 1. A value within 0.01 of the limit counts as being there, so 1999.995 is
    // refused and is not rounded to 2000.
    struct Case {
        double current;
        bool forward;
        int result;
        double expected;
    } cases[] = {
        {1995, true, 0, 2000},  {1990, true, 0, 2000},    {1999.995, true, -1, 1999.995},
        {5, false, 0, 1},       {1.005, false, -1, 1.005}, {500, true, 0, 510},
    };
    for (const Case& c : cases) {
        // List kind 0 with no items means a range, so min, max and step decide.
        Param p(0, 0);
        p.desc.min.f = 1;
        p.desc.max.f = 2000;
        p.desc.step = 10;
        p.set(c.current);
        int rc = c.forward ? qm_param_step_next(&p.entry, &p.desc) : qm_param_step_prev(&p.entry, &p.desc);
        EXPECT_EQ(rc, c.result) << c.current;
        // The tolerance has to stay below 0.005, or 1999.995 left alone could not be told from
        // 2000.
        EXPECT_NEAR(p.number(), c.expected, 1e-3) << c.current;
    }
}

TEST(QmValueList, SymbolRangesStepThroughTheAlphabet)
{
    // Digits come before letters, so 9 is followed by A and A is preceded by 9. At a limit the
    // step is refused. Of a longer symbol the first character is stepped and the rest dropped: A9
    // gives B, not B9.
    struct Case {
        const char* min;
        const char* max;
        const char* current;
        bool forward;
        int result;
        const char* expected;
    } cases[] = {
        {"A", "C", "B", true, 0, "C"},   {"A", "C", "C", true, -1, "C"},  {"0", "Z", "9", true, 0, "A"},
        {"0", "Z", "A", false, 0, "9"},  {"A", "C", "A", false, -1, "A"}, {"0", "B", "A9", true, 0, "B"},
    };
    for (const Case& c : cases) {
        Param p(1, 0);
        strcpy(p.desc.min.s, c.min);
        strcpy(p.desc.max.s, c.max);
        p.set(c.current);
        int rc = c.forward ? qm_param_step_next(&p.entry, &p.desc) : qm_param_step_prev(&p.entry, &p.desc);
        EXPECT_EQ(rc, c.result) << c.current;
        EXPECT_EQ(p.symbol(), c.expected) << c.current;
    }
}

TEST(QmValueList, AlphabetNeighbours)
{
    // The three strings are read in parallel, one column per character. Z has no successor and 0
    // no predecessor, so they return themselves. Characters outside the alphabet go to the nearest
    // member in the direction of the step: the colon, which lies between 9 and A, gives A forwards
    // and 9 backwards, while the space gives 0 and the bracket Z both ways.
    const char* chars = " 089:AYZ[";
    const char next[] = "019AABZZZ";
    const char prev[] = "007899XYZ";
    for (int i = 0; chars[i]; ++i) {
        EXPECT_EQ(qm_symbol_next(chars[i]), next[i]) << chars[i];
        EXPECT_EQ(qm_symbol_prev(chars[i]), prev[i]) << chars[i];
    }
}

TEST(QmValueList, ValueComparison)
{
    qm_value4 a = {}, b = {};
    // The two differ by about 0.005, which is within the tolerance of 0.01, and the result is then
    // exactly 0.
    a.f = 10.005f;
    b.f = 10.0f;
    EXPECT_EQ(qm_value_compare(&a, &b, 0), 0.0);
    a.f = 12;
    // Beyond the tolerance the result is the difference itself, 12 - 10 = 2, and not just a sign.
    EXPECT_NEAR(qm_value_compare(&a, &b, 0), 2.0, 1e-6);
    strcpy(a.s, "ABD");
    strcpy(b.s, "ABC");
    // The last argument selects the comparison: 0 for numbers, 1 for texts.
    EXPECT_GT(qm_value_compare(&a, &b, 1), 0);
    strcpy(a.s, "ABC");
    EXPECT_EQ(qm_value_compare(&a, &b, 1), 0);
}

TEST(QmValueList, FieldReader)
{
    // The returned position is the start of the next field: in "a,bc,d" field 1 ends before the
    // comma at 4, so it is 5. The last field returns the end of the text, not null. An empty field
    // between separators is still found, as in "a,,c", but nothing counts as a field after a
    // trailing separator. A field that is cut to the size is still skipped in full, hence 7 for
    // "abcdef,g".
    struct Case {
        const char* text;
        int index;
        int size;
        const char* field;
        int restAt;  // offset of the returned position, -1 for null
    } cases[] = {
        {"a,bc,d", 1, 10, "bc", 5}, {"a,bc,d", 2, 10, "d", 6},    {"a,bc,d", 3, 10, "", -1},
        {"a,,c", 1, 10, "", 3},     {"a,b,", 2, 10, "", -1},      {"abcdef,g", 0, 4, "abc", 7},
        {"a", -1, 10, "", -1},      {"a", 0, 0, "", -1},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a field reported as empty must really have been written.
        char out[16] = "junk";
        const char* rest = qm_text_field(out, c.text, ',', c.index, c.size);
        // With a size of 0 there is no room even for the terminator, so the content of out is not
        // checked.
        if (c.size >= 1) {
            EXPECT_STREQ(out, c.field) << c.text << " " << c.index;
        }
        EXPECT_EQ(rest ? static_cast<int>(rest - c.text) : -1, c.restAt) << c.text << " " << c.index;
    }
    char out[4] = "x";
    EXPECT_EQ(qm_text_field(out, nullptr, ',', 0, 4), nullptr);
    EXPECT_STREQ(out, "");
}

TEST(QmValueList, TextListsStopAtAnEmptyField)
{
    qdarray list;
    qdarray_init(&list, sizeof(qm_value4));
    // The empty field ends the list, so "c" is lost although the call succeeds.
    ASSERT_EQ(qm_value_list_from_text(&list, 1, "a,b,,c"), 0);
    ASSERT_EQ(list.count, 2);
    EXPECT_STREQ(static_cast<qm_value4*>(list.items)[0].s, "a");
    EXPECT_STREQ(static_cast<qm_value4*>(list.items)[1].s, "b");
    // The list is not cleared between the calls: a new text replaces the old items, giving 3 and
    // not 5. Text that is no number becomes 0 and keeps its place.
    ASSERT_EQ(qm_value_list_from_text(&list, 0, "1.5,x,3"), 0);
    ASSERT_EQ(list.count, 3);
    const auto* v = static_cast<qm_value4*>(list.items);
    EXPECT_FLOAT_EQ(v[0].f, 1.5f);
    EXPECT_FLOAT_EQ(v[1].f, 0.0f);
    EXPECT_FLOAT_EQ(v[2].f, 3.0f);
    // A symbol item has room for three characters and the terminator, so "ABCDE" is stored as
    // "ABC".
    ASSERT_EQ(qm_value_list_from_text(&list, 1, "ABCDE,FG"), 0);
    EXPECT_STREQ(static_cast<qm_value4*>(list.items)[0].s, "ABC");
    // A null text is no error; it leaves an empty list.
    ASSERT_EQ(qm_value_list_from_text(&list, 1, nullptr), 0);
    EXPECT_EQ(list.count, 0);
    qdarray_free(&list);
}

TEST(QmValueList, TextListsStopAtFiveThousandItems)
{
    std::string text;
    // Writes 5100 numbers, each equal to its index, so the last item kept shows exactly where
    // reading stopped.
    for (int i = 0; i < 5100; ++i)
        text += std::to_string(i) + ",";
    qdarray list;
    qdarray_init(&list, sizeof(qm_value4));
    // Reaching the limit still counts as success, so a caller cannot tell from the result that
    // items were dropped.
    ASSERT_EQ(qm_value_list_from_text(&list, 0, text.c_str()), 0);
    ASSERT_EQ(list.count, 5000);
    EXPECT_FLOAT_EQ(static_cast<qm_value4*>(list.items)[4999].f, 4999.0f);
    qdarray_free(&list);
}

} // namespace qm_valuelist_test_detail
