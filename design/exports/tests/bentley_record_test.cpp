/*
 * Checks the rules that turn class numbers into a shape for the export, without database or
 * outside module. Numbers give class codes, the codes count as supply, exhaust, both or neither,
 * and a stored choice is first fitted to the candidates at hand and then used to pick one of them.
 * Choice 1 stands for supply and 2 for exhaust throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exports/bentley_record.h"

TEST(BentleyRecord, ClassesOfTheNumbers)
{
    using V = std::vector<std::string>;
    // The bounds are tried from both sides: 999 and 11000 give nothing, 10999 still gives two
    // classes. An entry that is no number or is out of range is skipped without ending the list,
    // as 6000,x,8000 and 11000,10999 show.
    struct Case {
        const char* numbers;
        V classes;
    } const cases[] = {
        {"6000,6500", {"NEJ"}},                 // classes are not repeated
        {"12000", {}},                          // 11000 and above: none
        {"999", {}},
        {"abc", {}},                            // not a number
        {"6000,x,8000", {"NEJ", "QEW", "QEJ"}},
        {"7000,8999", {"MEZ", "QEW", "QEJ"}},
        {"1000,4000,10999", {"MEZ", "QUN", "QIW", "JIZ"}},
        {"2000, 3000", {"WUN", "WOM"}},
        {"", {}},
        {"6000,", {"NEJ"}},
        {"11000,10999", {"QIW", "JIZ"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bentley_classes(c.numbers), c.classes) << c.numbers;
    EXPECT_TRUE(bentley_classes(nullptr).empty());
}

TEST(BentleyRecord, SupplyAndExhaustClasses)
{
    struct Case {
        const char* cls;
        int supply, exhaust;
    } const cases[] = {{"QIW", 1, 0}, {"NEJ", 1, 0}, {"WOM", 1, 1}, {"WUN", 1, 1}, {"JIZ", 0, 1},
                       {"QUN", 0, 1}, {"NEK", 0, 1}, {"QEJ", 0, 0}, {"XYZ", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(bentley_is_supply_class(c.cls), c.supply) << c.cls;
        EXPECT_EQ(bentley_is_exhaust_class(c.cls), c.exhaust) << c.cls;
    }
}

TEST(BentleyRecord, StoredChoiceFitsTheCandidates)
{
    // A choice stays when a candidate of its kind exists. Otherwise it moves to the kind that is
    // there, supply goes first when 0 meets both, and 0 remains when there is neither.
    struct Case {
        int16_t choice;
        bool supply, exhaust;
        int16_t expected;
    } const cases[] = {
        {2, true, false, 1}, // an earlier exhaust choice, no exhaust candidate now
        {0, true, true, 1},  {0, false, true, 2}, {1, false, true, 2},
        {2, true, true, 2},  {0, false, false, 0}, {1, true, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bentley_adjust_choice(c.choice, c.supply, c.exhaust), c.expected)
            << c.choice << c.supply << c.exhaust;
}

TEST(BentleyRecord, ShapeOfTheChoice)
{
    auto shape = [](const char* cls) {
        bentley_shapetype s{};
        std::strcpy(s.cls, cls);
        return s;
    };
    const std::vector<bentley_shapetype> shapes = {shape("QEJ"), shape("JIZ"), shape("NEJ"), shape("QUN")};
    EXPECT_EQ(bentley_pick_shape(shapes, 0), 0);
    // The result is an index into the list. Supply passes over QEJ and JIZ to NEJ at 2; exhaust
    // stops at JIZ at 1 although QUN at 3 would match too.
    EXPECT_EQ(bentley_pick_shape(shapes, 1), 2);
    EXPECT_EQ(bentley_pick_shape(shapes, 2), 1);
    const std::vector<bentley_shapetype> noExhaust = {shape("NEJ"), shape("QEJ")};
    EXPECT_EQ(bentley_pick_shape(noExhaust, 2), 1); // none matches: the last
    EXPECT_EQ(bentley_pick_shape({}, 1), -1);
}
