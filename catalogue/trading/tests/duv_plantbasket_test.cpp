// Plant-and-basket items, country codes, and the older basket notation
// converted on reading: renumbered lists, split plant tables and the pairs
// they leave to fill.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "tables/duv_listrelease.h"
#include "trading/duv_country.h"
#include "trading/duv_plantbasket.h"
#include "trading/duv_trading.h"

namespace {

// Checks item parsing and country matching through their C functions, then the older notation end
// to end: a test writes a small catalogue as text, opens it and reads it back with
// duv_local_trading_read. Expected values are the converted ones, so the tests fix both the digit
// mapping and the order in which split entries appear. Two of them fill the forty-entry table to
// its limit and look at fields stored behind it.
constexpr short kEnglish = 1512;

TEST(PlantAndBasket, PlantAndBasketOfAnItem)
{
    const struct {
        const char* text;
        const char* plant;
        int basket;
    } cases[] = {
        {"1110B3", "1110", 3},  {"1110b8", "1110", 8},  {"1110", "1110", 0},
        {"1110B0", "1110", 0},  {"1110Bx", "1110", 0},  {"", "", 0},
        {"B5", "", 5},          {"123456789B2", "12345678", 2},
    };
    for (const auto& c : cases) {
        char plant[DUV_PLANT_SIZE + 4];
        // The four extra bytes carry a known value, so a write just past the plant's nine bytes
        // would show.
        std::memset(plant, 'z', sizeof plant);
        EXPECT_EQ(duv_get_plant_and_basket(c.text, plant), c.basket) << c.text;
        EXPECT_STREQ(plant, c.plant) << c.text;
        EXPECT_EQ(plant[DUV_PLANT_SIZE], 'z') << "the plant stays within its 9 bytes";
    }
}

TEST(CountryCodes, MatchByTwoLettersAndWildcards)
{
    // A * in the list stands for one character in its place: FI*1 takes FI21 but not FI22. An
    // empty list takes even an empty code, while an empty or null code fails against FI**.
    const struct {
        const char* list;
        const char* code;
        int match;
    } cases[] = {
        {"FI**,SE01", "FI12", 1}, {"FI**,SE01", "SE01", 1}, {"FI**,SE01", "SE02", 0},
        {"FI**,SE01", "FI1", 0},  {"FI**,SE01", "****", 1}, {"FI**,SE01", "fi12", 0},
        {"FI*1", "FI21", 1},      {"FI*1", "FI22", 0},      {" FI** , SE01", "SE01", 1},
        {"FI", "FI12", 0},        {"", "FI1", 1},           {"", "", 1},
        {"FI**", "", 0},          {"FI**", nullptr, 0},     {"FI**,SE01", "FI12XX", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(duv_countrycode_match(c.list, c.code), c.match) << c.list << " / " << (c.code ? c.code : "null");
}

// A list of traded products released with the object.
struct Trading : duvtest::List<duv_localtradingtype> {
    Trading() : List(duv_local_trading_init, duv_local_trading_release) {}
};

std::vector<std::string> tableOf(const duv_localtradingtype& t)
{
    std::vector<std::string> out;
    // strnlen keeps the read inside an entry that fills its 90 bytes with no terminator.
    for (int i = 0; i < t.nplanttable; ++i)
        out.emplace_back(t.planttable[i], strnlen(t.planttable[i], DUV_PLANT_TABLE_ENTRY_SIZE));
    return out;
}

class OlderNotation : public duvtest::OwnCatalogue {};

TEST_F(OlderNotation, BasketsAreRenumberedAndTablesSplit)
{
    // NEW and OLD hold the same a values and 1105, so the b values filled in OLD come from its
    // older notation. 1124 = 0 there covers a stored zero, which counts as empty.
    ASSERT_TRUE(open(R"([L NEW]
2536 = "1110B2"
2605 = "1110B3"
1108 = 5
1109 = 6
1110 = 7
1105 = 9
[L OLD]
1591 = "1110B1,1110b2,2110B3,3110B4,4110B5,5110B6"
2604 = "1110B2", "2110B3 kept as it is", "4110B1", "5110"
1108 = 5
1109 = 6
1124 = 0
1110 = 7
1105 = 9
1114 = 77
)"));
    Trading t;
    EXPECT_EQ(duv_local_trading_read("", "", kEnglish, &t.list), 1) << "a record came from the older notation";
    ASSERT_EQ(t.list.count, 2);
    const duv_localtradingtype& current = t.at(0);
    EXPECT_STREQ(current.plantbaskets, "1110B2") << "the current notation is read as it is";
    EXPECT_EQ(tableOf(current), std::vector<std::string>{"1110B3"});
    EXPECT_EQ(current.pairs[0].b, 0);
    EXPECT_EQ(current.pairs[2].b, 0);

    const duv_localtradingtype& old = t.at(1);
    EXPECT_STREQ(old.plantbaskets, "1110B1,1110B3,2110B5,3110B7,4110B8,5110B6");
    EXPECT_STREQ(old.plant, "5110");
    EXPECT_EQ(old.basket, 6);
    // Four stored entries become five: 1110B2 splits in two, 2110B3 moves to 6 and keeps its
    // remark, and the last, without a basket, passes unchanged.
    EXPECT_EQ(tableOf(old), (std::vector<std::string>{"1110B2", "1110B4", "2110B6 kept as it is", "4110B1", "5110"}));
    // Empty pair values take 1108's, 1110's and 1105's.
    EXPECT_EQ(old.pairs[0].a, 5);
    EXPECT_EQ(old.pairs[0].b, 5);
    EXPECT_EQ(old.pairs[1].b, 7);
    EXPECT_EQ(old.pairs[2].b, 9);
    EXPECT_EQ(old.att1114, 77);
}

TEST_F(OlderNotation, ASplitTableStopsAtFortyEntries)
{
    std::string entries;
    for (int i = 0; i < DUV_MAX_PLANT_TABLE; ++i)
        entries += std::string(i ? ", " : "") + "\"" + std::to_string(1000 + i) + "B2\"";
    ASSERT_TRUE(open("[L FULL]\n1591 = \"1110B2\"\n2604 = " + entries + "\n1114 = 77\n1111 = 3\n1112 = 4\n"));
    Trading t;
    EXPECT_EQ(duv_local_trading_read("", "", kEnglish, &t.list), 1);
    ASSERT_EQ(t.list.count, 1);
    const duv_localtradingtype& full = t.at(0);
    ASSERT_EQ(full.nplanttable, DUV_MAX_PLANT_TABLE) << "forty entries make eighty, of which forty are kept";
    EXPECT_EQ(tableOf(full)[0], "1000B2");
    EXPECT_EQ(tableOf(full)[1], "1000B4");
    // One stored entry makes two, so places 38 and 39 hold the halves of stored entry 19, and the
    // twenty stored entries after it are dropped.
    EXPECT_EQ(tableOf(full)[39], "1019B4");
    EXPECT_EQ(full.att1114, 77) << "the fields after the table are intact";
    EXPECT_EQ(full.att1111, 3);
    EXPECT_EQ(full.att1112, 4);
}

TEST_F(OlderNotation, AStoredTableLongerThanFortyIsCut)
{
    std::string entries;
    for (int i = 0; i < DUV_MAX_PLANT_TABLE + 5; ++i)
        entries += std::string(i ? ", " : "") + "\"" + std::to_string(1000 + i) + "B1\"";
    ASSERT_TRUE(open("[L LONG]\n2536 = \"1110B1\"\n2605 = " + entries + "\n1114 = 77\n"));
    Trading t;
    // 0, as both the list and the table are in current attributes; the cut from 45 entries to 40
    // does not change the result.
    EXPECT_EQ(duv_local_trading_read("", "", kEnglish, &t.list), 0);
    ASSERT_EQ(t.list.count, 1);
    EXPECT_EQ(t.at(0).nplanttable, DUV_MAX_PLANT_TABLE);
    EXPECT_EQ(tableOf(t.at(0))[39], "1039B1");
    EXPECT_EQ(t.at(0).att1114, 77);
}

} // namespace
