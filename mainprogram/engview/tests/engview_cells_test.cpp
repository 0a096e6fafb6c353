// The cell rules of the engineer view: design cases, the airflow tolerance
// at its edge, side positions, error items, unit values and tooltips.
#include <gtest/gtest.h>

#include <string>

#include "engview_cells.h"
#include "units/qa_units.h"

namespace {

TEST(EngviewCells, DesignCaseBoostSplitAndTwoValueForm)
{
    struct Case {
        int method;
        int subkind;
        float boost;
        int designCase;
        int split;
        bool twoValues;
    } cases[] = {
        {118, 0, 0.0f, 0, 0, false}, {118, 1, 0.0f, 1, 1, false}, {218, 2, 9.0f, 2, 2, false},
        {111, 0, 0.0f, 0, 0, false}, {111, 0, 0.5f, 0, 0, false}, {111, 0, 0.51f, 0, 1, true},
        {181, 1, 2.0f, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.subkind << " " << c.boost);
        EXPECT_EQ(engview_design_case(c.method, c.subkind), c.designCase);
        EXPECT_EQ(engview_boost_split(c.method, c.subkind, c.boost), c.split);
        EXPECT_EQ(engview_two_value_form(c.method, c.boost), c.twoValues);
    }
}

TEST(EngviewCells, AirflowIsOffOnlyBeyondTheTolerance)
{
    struct Case {
        float required;
        float shown;
        bool off;
    } cases[] = {
        {95.0f, 100.0f, false},   // exactly 5 % below the shown value
        {94.99f, 100.0f, true},   // just beyond
        {105.0f, 100.0f, false},  // exactly 5 % above
        {105.01f, 100.0f, true},
        {19.0f, 20.0f, false},
        {0.5f, 100.0f, false},    // no requirement
        {10.0f, 0.0f, true},      // nothing delivered
    };
    // The allowed difference scales with the shown value. For 20 shown it is 1, so a requirement
    // of 19 is still accepted.
    for (const Case& c : cases)
        EXPECT_EQ(engview_airflow_off(c.required, c.shown, 5.0f), c.off) << c.required << " / " << c.shown;
}

TEST(EngviewCells, SidePositionTexts)
{
    // Both edges of each range are listed: 25 is the last OFF, 26 the first MID, 75 the last MID
    // and 76 the first MAX.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"OFF"}, {25, L"OFF"}, {26, L"MID"}, {75, L"MID"}, {76, L"MAX"}, {100, L"MAX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engview_side_text(c.first, "JEN/A-125-2400"), c.second) << c.first;
    // A front plate stands Normal or Boost, as its design dialog names it.
    const struct {
        int position;
        const char* code;
        const wchar_t* text;
    } plates[] = {{0, "QON/A-125-1800", L"Normal"}, {50, "zew-1800", L"Normal"}, {100, "QON/A-125-1800", L"Boost"}};
    // The product code picks the wording, and its case does not matter, as the lower-case code
    // shows. Position 50 would be MID on a beam but is Normal on a front plate.
    for (const auto& c : plates)
        EXPECT_EQ(engview_side_text(c.position, c.code), c.text) << c.code << " " << c.position;
}

// Case is ignored and the rest of a longer key is dropped, so BOOST finds the item BOO. BQ5 must
// not find bq1, and an empty key finds nothing.
TEST(EngviewCells, ErrorItemsMatchTheKeyInItsFirstThreeCharacters)
{
    const wchar_t* errors = L"bq1=Airflow too low|BD2=Pressure too high|BOO=Boost out of range";
    struct Case {
        const char* key;
        bool found;
        const wchar_t* message;
    } cases[] = {
        {"BQ1", true, L"Airflow too low"},  {"BD2", true, L"Pressure too high"},
        {"BOOST", true, L"Boost out of range"}, {"BQ5", false, L""}, {"BD4", false, L""}, {"", false, L""},
    };
    for (const Case& c : cases) {
        std::wstring message;
        EXPECT_EQ(engview_error_message(errors, c.key, &message), c.found) << c.key;
        EXPECT_EQ(message, c.message) << c.key;
    }
    // Ten filler items, X0Z to X9Z, push BQ1 to eleventh place, where it is no longer found: the
    // search covers ten items. A null message pointer is accepted when only the answer is wanted.
    std::wstring eleven;
    for (int i = 0; i < 10; ++i)
        eleven += L"X" + std::to_wstring(i) + L"Z=m|";
    eleven += L"BQ1=past the tenth item";
    EXPECT_FALSE(engview_error_message(eleven.c_str(), "BQ1", nullptr));
}

// A dash stands for no value and is left out of the tooltip, so an editable cell without a value
// shows the pen mark alone.
TEST(EngviewCells, TooltipsMarkEditableAndChangeoverCells)
{
    EXPECT_EQ(engview_tooltip(L"-", false, false), L"");
    EXPECT_EQ(engview_tooltip(L"-", true, false), L"[PEN]");
    EXPECT_EQ(engview_tooltip(L"21.0", true, true), L"[PEN]21.0 (Heating changeover)");
    EXPECT_EQ(engview_tooltip(L"21.0", false, false), L"21.0");
}

TEST(EngviewCells, UnitValuesCarryTheLabelOnlyInTooltipsAndOnTheSecondValue)
{
    const int16_t saved = unit_get_system();
    for (const char* system : {"SI", "US"}) {
        SCOPED_TRACE(system);
        unit_set_system(system);
        wchar_t label[40] = L"";
        unit_get_label_wsz(12, label, 40);
        // An empty label would be found at position 0 of any text and make the check for its
        // absence fail, so it is ruled out first.
        ASSERT_NE(label[0], L'\0');
        const std::wstring cell = engview_unit_value(12, 100.0f, false);
        const std::wstring tip = engview_unit_value(12, 100.0f, true);
        EXPECT_EQ(cell.find(label), std::wstring::npos);
        EXPECT_EQ(tip, cell + L" " + label);
        const std::wstring second = engview_unit_value(12, 20.0f, false);
        // Without the label flag a pair is just the two values and the separator. With the flag,
        // the label follows the second value only.
        EXPECT_EQ(engview_unit_pair(L" / ", 12, 100.0f, 20.0f, false), cell + L" / " + second);
        EXPECT_EQ(engview_unit_pair(L"+", 12, 100.0f, 20.0f, true), cell + L"+" + second + L" " + label);
    }
    unit_set_system("SI");
    const std::wstring si = engview_unit_value(12, 100.0f, false);
    unit_set_system("US");
    EXPECT_NE(engview_unit_value(12, 100.0f, false), si) << "airflow is converted in US units";
    const char* names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
    unit_set_system(saved >= 0 && saved <= 4 ? names[saved] : "NORDIC");
}

} // namespace
