/*
 * Exercises the value-list routines from a product record up to a combo box. The list tests fill
 * an in-memory record through Product, build a list from it and compare codes, names and data
 * index by index. The combo tests need a real window, so a fixture creates a combo box under a
 * parent for each test and lets the routines find it through the parent and the id. No state is
 * shared between tests: each one makes its own record, list or windows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "formula/qfncparams.h"
#include "product/qpcp_record.h"
#include "valuelist/calc_valuelist.h"

namespace {

// The strings are copied into the record with no length check, so each must fit its field there.
// An empty language or English text stands for a missing name.
struct Value {
    const char* condition;
    const char* text;
    const wchar_t* english;
    const wchar_t* language;
};

// A product record with the given parameters, released when it goes.
class Product {
public:
    Product() { qpcp_init(&p_); }
    ~Product() { qpcp_release(&p_); }
    // The destructor releases p_, so a copy would release the same record a second time.
    Product(const Product&) = delete;
    Product& operator=(const Product&) = delete;
    void add(const char* name, char valuetype, const std::vector<Value>& values)
    {
        qpcpartype par;
        qpcpar_init(&par);
        std::strcpy(par.name, name);
        par.valuetype = valuetype;
        for (const Value& v : values) {
            // Zeroed first, so fields of the value that the test does not set hold no stray data.
            qpcparvaluetype value{};
            std::strcpy(value.condition, v.condition);
            std::strcpy(value.text, v.text);
            std::wcscpy(value.english, v.english);
            std::wcscpy(value.language, v.language);
            gwarray_append(&par.values, &value);
        }
        // Appended last, once par.values is complete.
        gwarray_append(&p_.params, &par);
    }
    const qpcptype* get() const { return &p_; }

private:
    qpcptype p_;
};

// make_unique zeroes the struct, so count starts at 0, which the tests that append to a fresh list
// rely on. The names alone take 40 * 201 wide characters, hence the heap.
std::unique_ptr<calc_valuelisttype> newList()
{
    return std::make_unique<calc_valuelisttype>();
}

} // namespace

// The data differ by the form of the text: RANGE items carry the number itself, while comma items
// carry their position, so "600" has data 0. An empty item ends a comma list: "1,2,,3" gives 1 and
// 2 but not 3.
TEST(CalcValueList, NumbersRangesAndLists)
{
    struct Case {
        const char* text;
        std::vector<const char*> codes;
        std::vector<int32_t> data;
    } cases[] = {
        {"RANGE(100,400,100)", {"100", "200", "300", "400"}, {100, 200, 300, 400}},
        {"RANGE(400,100,100)", {}, {}},
        {"RANGE(100,400", {}, {}},     // malformed: nothing
        {"1,2,,3", {"1", "2"}, {0, 1}},
        {"600", {"600"}, {0}},
    };
    for (const Case& c : cases) {
        Product product;
        product.add("L", 'N', {{"", c.text, L"", L""}});
        auto list = newList();
        // Fatal on a mismatch, since the loop below would otherwise compare items that were never
        // filled in.
        ASSERT_EQ(calc_value_list_read(product.get(), "L", list.get()), static_cast<int16_t>(c.codes.size())) << c.text;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_STREQ(list->codes[i], c.codes[i]) << c.text;
            EXPECT_EQ(list->data[i], c.data[i]) << c.text;
        }
    }
}

TEST(CalcValueList, SymbolsConditionsAndTheFortyItemLimit)
{
    Product product;
    product.add("TY", 'S',
                {{"", "A", L"Alpha", L"Alfa"}, {"0.05", "B", L"Beta", L""}, {"", "C", L"", L""},
                 {"NOPE*2", "D", L"", L""}});   // a condition that does not evaluate
    product.add("L", 'N', {{"", "RANGE(1,100,1)", L"", L""}});
    auto list = newList();
    qfnc_paramstype params;
    qfncparams_init(&params);
    // A and C have no condition and stay. B and D drop out, as neither 0.05 nor an expression that
    // cannot be evaluated counts as holding.
    ASSERT_EQ(calc_value_list_build(product.get(), "TY", 1, &params, list.get()), 2);
    EXPECT_STREQ(list->names[0], L"Alfa");   // the language name first
    EXPECT_STREQ(list->codes[1], "C");
    EXPECT_STREQ(list->names[1], L"C");      // no name: the code
    // C is the second item of the list but the third value of the parameter, so its data is 2, not
    // 1.
    EXPECT_EQ(list->data[1], 2);             // the value's index
    ASSERT_EQ(calc_value_list_build(product.get(), "TY", 0, &params, list.get()), 4);
    EXPECT_STREQ(list->names[1], L"Beta");
    EXPECT_EQ(calc_value_list_build(product.get(), "ty", 0, &params, list.get()), 0);   // names are case-sensitive
    // The range has 100 numbers and the list stops at its 40 slots, leaving "40" in the last one.
    EXPECT_EQ(calc_value_list_build(product.get(), "L", 0, &params, list.get()), CALC_VALUELIST_MAX);
    EXPECT_STREQ(list->codes[39], "40");
    qfncparams_release(&params);
}

TEST(CalcValueList, RangeOfTheListAndRemoval)
{
    Product product;
    product.add("W", 'N', {{"", "300,200,400", L"", L""}});
    // "N" counts as 0 in a range, so X spans 0 to 5 with the step |5 - min(0, 5)| = 5.
    product.add("X", 'S', {{"", "N", L"", L""}, {"", "5", L"", L""}});
    product.add("Y", 'S', {{"", "A", L"", L""}});
    qfnc_paramstype params;
    qfncparams_init(&params);
    calc_rangetype range{};
    ASSERT_EQ(calc_value_list_range(product.get(), "W", 0, &params, &range), 0);
    EXPECT_EQ(range.from, 200);
    EXPECT_EQ(range.to, 400);
    EXPECT_EQ(range.step, 0);   // |200 - min(300, 200)|
    ASSERT_EQ(calc_value_list_range(product.get(), "X", 0, &params, &range), 0);
    EXPECT_EQ(range.from, 0);
    EXPECT_EQ(range.to, 5);
    EXPECT_EQ(range.step, 5);
    EXPECT_EQ(calc_value_list_range(product.get(), "Y", 0, &params, &range), -1);
    // There is no parameter Z, so its list is empty, which gives -1 just as the unusable code of Y
    // does.
    EXPECT_EQ(calc_value_list_range(product.get(), "Z", 0, &params, &range), -1);
    qfncparams_release(&params);

    auto list = newList();
    calc_value_list_read(product.get(), "W", list.get());
    // Of 300, 200, 400 with data 0, 1, 2 the middle one goes: 400 moves to slot 1 and is paired
    // there with data 1 instead of its former 2.
    calc_value_list_remove("200", list.get());
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->codes[0], "300");
    EXPECT_STREQ(list->codes[1], "400");
    EXPECT_STREQ(list->names[1], L"400");
    EXPECT_EQ(list->data[0], 0);
    EXPECT_EQ(list->data[1], 1);   // the data array is not moved
    calc_value_list_remove("999", list.get());
    EXPECT_EQ(list->count, 2);

    // The new item goes to index count, here 2, and sets its own data there.
    calc_value_list_add(list.get(), 0, "Other", "OT", 77);
    ASSERT_EQ(list->count, 3);
    EXPECT_STREQ(list->names[2], L"Other");
    EXPECT_EQ(list->data[2], 77);
}

// Tests both sides of each limit, 24/25 and 74/75. The values 0, 50 and 100 lie inside the classes
// they stand for, so converting back gives the same class.
TEST(CalcLevels, ClassesAndValues)
{
    EXPECT_EQ(calc_level_class(24), 0);
    EXPECT_EQ(calc_level_class(25), 1);
    EXPECT_EQ(calc_level_class(74), 1);
    EXPECT_EQ(calc_level_class(75), 2);
    EXPECT_EQ(calc_level_value(0), 0);
    EXPECT_EQ(calc_level_value(1), 50);
    EXPECT_EQ(calc_level_value(2), 100);
}

// Combo boxes of a plain window: the routines reach them by id.
class CalcCombo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // STATIC and COMBOBOX are system classes, so nothing has to be registered. Without
        // WS_VISIBLE the window stays hidden.
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        // For a child window the menu argument carries the control id. CBS_SORT is left out so
        // that items keep the order of the list: sorted, "Three" would come before "Two" and the
        // indexes below would no longer match.
        combo_ = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 200, parent_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), nullptr, nullptr);
        ASSERT_NE(combo_, nullptr);
    }
    // Destroying the parent destroys the child combo box with it.
    void TearDown() override { DestroyWindow(parent_); }
    int count() { return static_cast<int>(SendMessageW(combo_, CB_GETCOUNT, 0, 0)); }
    int selection() { return static_cast<int>(SendMessageW(combo_, CB_GETCURSEL, 0, 0)); }

    static constexpr int kId = 110;
    HWND parent_ = nullptr;
    HWND combo_ = nullptr;
};

TEST_F(CalcCombo, RangesAndShorts)
{
    calc_rangetype range{};
    calc_range_set(&range, 0, 0, 0);
    SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"kept"));
    calc_combo_fill_range(parent_, kId, &range, 1);
    EXPECT_EQ(count(), 1);   // nothing to fill: untouched
    calc_range_set(&range, 1, 4, 1);
    calc_combo_fill_range(parent_, kId, &range, 600);
    // Four items, not five: a range that has something to fill replaces the earlier "kept". The
    // entries are 1 to 4 times 600, so 1800 is at index 2.
    ASSERT_EQ(count(), 4);
    calc_combo_set_short(parent_, kId, 1800);
    EXPECT_EQ(selection(), 2);
    EXPECT_EQ(calc_combo_get_short(parent_, kId), 1800);
    EXPECT_TRUE(IsWindowEnabled(combo_));
    calc_range_set(&range, 3, 9, 0);
    calc_combo_fill_range(parent_, kId, &range, 100);
    // With step 0 only the first number is offered, 3 * 100 = 300, and a combo box with this
    // single choice ends up disabled.
    ASSERT_EQ(count(), 1);
    calc_combo_set_short(parent_, kId, 300);
    EXPECT_FALSE(IsWindowEnabled(combo_));
}

TEST_F(CalcCombo, ListsAndCodes)
{
    auto list = newList();
    calc_value_list_add(list.get(), 0, "One", "AB1", 10);
    calc_value_list_add(list.get(), 0, "Two", "AB2", 20);
    calc_value_list_add(list.get(), 0, "Three", "CD3", 30);
    calc_combo_fill_list(parent_, kId, list.get());
    ASSERT_EQ(count(), 3);
    calc_combo_select_code(parent_, kId, "CD3", list.get());
    EXPECT_EQ(selection(), 2);
    char code[CALC_VALUELIST_CODE_SIZE] = "";
    calc_combo_get_code(parent_, kId, code, list.get());
    EXPECT_STREQ(code, "CD3");
    // Only "AB" is compared, which AB1 and AB2 both match; the first one wins.
    calc_combo_select_prefix(parent_, kId, "AB9", 2, list.get());
    EXPECT_EQ(selection(), 0);
    // A code that is not in the list ends with the first item selected.
    calc_combo_select_code(parent_, kId, "XX", list.get());
    EXPECT_EQ(selection(), 0);
    EXPECT_TRUE(IsWindowEnabled(combo_));
}
