// Baskets: product baskets and their erroneous keys, products in basket of
// a product ID, storage plants, the entry that fits a configuration, the
// materials of plants and baskets, and the maximum count of a family.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "baskets/duv_basketinfo.h"
#include "baskets/duv_basketproducts.h"
#include "baskets/duv_baskets.h"
#include "catalogue_fixture.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "modal_ui_harness.h"
#include "tables/duv_listrelease.h"

namespace {

using duvtest::Configuration;

// Exercises the basket functions through their C interface, on a sample catalogue and on small
// ones written as text in the test. Raw reads of the lists are checked first by their keys.
// Configurations are then given base codes and option texts, and the entry chosen for them is
// recognised by its material. Most rules are laid out as tables of cases, where "-" stands for a
// failed call. Tests that expect message boxes queue one answer for each of them.
constexpr short kEnglish = 1512;

// Hands the matching init and release functions to the list helper, so the tests that use it make
// no release call themselves.
struct Entries : duvtest::List<duv_productinbaskettype> {
    Entries() : List(duv_products_in_basket_init, duv_products_in_basket_release) {}
};

// Folds result and output into one text for comparison: the material on 0, "-" on any other
// result, when out is not looked at.
std::string material(int (*lookup)(const duv_basketinfotype*, const char*, int, char*),
                     const duv_basketinfotype& info, const char* plant, int basket)
{
    char out[DUV_MATERIAL_SIZE];
    return lookup(&info, plant, basket, out) == 0 ? out : "-";
}

class SampleBaskets : public duvtest::SampleCatalogue {};

TEST_F(SampleBaskets, MaterialsOfAConfiguredBeam)
{
    Configuration c;
    ASSERT_EQ(qpcexe_read_product(nullptr, &c.c, "JEN", kEnglish), 0);
    // TC=C is what makes the only JEN entry fit; the end of this test changes just this text.
    qpcexe_preselected(&c.c, "JEN/A-125-2400", "TC=C", "", "", "");
    duv_basketinfotype info;
    ASSERT_EQ(duv_basket_info_for_product_qb(&c.c, 0, &info), 0);
    EXPECT_STREQ(info.material, "JEN-STD");
    EXPECT_STREQ(info.material2, "JEN-OPT");
    ASSERT_EQ(info.nmtoplants, 1);
    EXPECT_STREQ(info.mtoplants[0].plant, "1110");
    EXPECT_EQ(info.mtoplants[0].basket, 3);
    ASSERT_EQ(info.nmtsplants, 1);
    EXPECT_EQ(info.mtsplants[0].basket, 1);
    EXPECT_EQ(info.nconditions, 2);

    // A plant and basket pair is matched with the entry's conditions: 1110 and 3 find the item
    // "1110B3" with JEN-MTO-0002. Without a match the entry's general materials answer, material
    // for MTO and material2 for MTS.
    const struct {
        const char* plant;
        int basket;
        const char* mto;
        const char* mts;
    } cases[] = {
        {"1110", 1, "JEN-MTO-0001", "JEN-MTS-0001"},
        {"1110", 3, "JEN-MTO-0002", "JEN-MTS-0002"},
        {"1110", 8, "JEN-STD", "JEN-OPT"},  // no condition of that basket: the materials
        {"2110", 1, "JEN-STD", "JEN-OPT"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(material(duv_MTO_material_from_basket_info, info, t.plant, t.basket), t.mto) << t.plant << t.basket;
        EXPECT_EQ(material(duv_MTS_material_from_basket_info, info, t.plant, t.basket), t.mts) << t.plant << t.basket;
    }

    char plant[DUV_PLANT_SIZE];
    char stock[DUV_MATERIAL_SIZE];
    // The plant comes from the MTS list, so the material that goes with it is material2, not
    // JEN-STD.
    ASSERT_EQ(duv_product_get_first_plant_and_material(&c.c, 0, plant, stock), 0);
    EXPECT_STREQ(plant, "1110") << "the first MTS plant";
    EXPECT_STREQ(stock, "JEN-OPT");

    qpcexe_preselected(&c.c, "JEN/A-125-2400", "TC=W", "", "", "");
    EXPECT_EQ(duv_basket_info_for_product_qb(&c.c, 0, &info), -1) << "the condition TC=\"C\" does not hold";
    EXPECT_EQ(duv_product_get_first_plant_and_material(&c.c, 0, plant, stock), -1);
    // The buffer held "1110" from the successful call above, so an empty text shows that a failure
    // clears it.
    EXPECT_STREQ(plant, "");
}

TEST_F(SampleBaskets, BasketsStorageAndPlantMaterialConditions)
{
    gwarray baskets;
    duv_product_baskets_init(&baskets);
    ASSERT_EQ(duv_product_baskets_read(&baskets), 0);
    duv_productbaskettype b;
    ASSERT_EQ(duv_product_baskets_find_info(&baskets, 3, &b), 0);
    EXPECT_STREQ(b.key, "B3");
    EXPECT_EQ(b.att1104, 20);
    EXPECT_EQ(duv_product_baskets_find_info(&baskets, 2, &b), -1);
    // b still held basket B3, so an empty key shows that a miss zeroes the output.
    EXPECT_EQ(b.key[0], 0);
    duv_product_baskets_release(&baskets);

    Entries e;
    ASSERT_EQ(duv_products_in_basket_read_product("JEN/A-125", &e.list), 0);
    ASSERT_EQ(e.keys(), "JEN_1");
    // This refers to an item inside the list. The full read at the end of the test empties that
    // list, so entry must not be used after it.
    const duv_productinbaskettype& entry = e.at(0);
    char plant[DUV_PLANT_SIZE];
    int basket = -1;
    EXPECT_EQ(duv_get_products_in_basket_storage(&entry, DUV_STORAGE_MTO, 0, plant, &basket), 0);
    EXPECT_STREQ(plant, "1110");
    EXPECT_EQ(basket, 3);
    EXPECT_EQ(duv_get_products_in_basket_storage(&entry, DUV_STORAGE_MTS_2, 0, plant, &basket), 0);
    EXPECT_EQ(basket, 1);
    duv_plantmaterialtype condition;
    // The result is an index, not a status: "1110B3" is the second condition, hence 1.
    EXPECT_EQ(duv_get_plant_material_condition(&entry, "1110B3", &condition), 1);
    EXPECT_STREQ(condition.mto, "JEN-MTO-0002");
    EXPECT_EQ(duv_get_plant_material_condition(&entry, "1110b3", &condition), -1) << "compared with case";

    ASSERT_EQ(duv_products_in_basket_read(&e.list), 0);
    EXPECT_EQ(e.keys(), "JEN_1");
}

TEST(BasketStorage, ItemsOfThePlantLists)
{
    duv_productinbaskettype entry = {};
    // The blank after the comma must not become part of the plant. The second item has no basket,
    // so it yields the plant "1110" with basket 0 and the result -1.
    std::strcpy(entry.mtoplants, "1110B8, 1110");
    // Six items, one more than the five that are used: index 4 gives 2110 and 5, while index 5
    // fails although "2110B6" is there.
    std::strcpy(entry.mtsplants, "2110B1,2110B2,2110B3,2110B4,2110B5,2110B6");
    const struct {
        int kind;
        int index;
        int result;
        const char* plant;
        int basket;
    } cases[] = {
        {DUV_STORAGE_MTO, 0, 0, "1110", 8}, {DUV_STORAGE_MTO, 1, -1, "1110", 0}, {DUV_STORAGE_MTO, 2, -1, "", 0},
        {DUV_STORAGE_MTS, 4, 0, "2110", 5}, {DUV_STORAGE_MTS, 5, -1, "", 0},    {DUV_STORAGE_MTO, -1, -1, "", 0},
        {3, 0, -1, "", 0},
    };
    for (const auto& c : cases) {
        // Both outputs start with values no case expects, so the checks prove that they are
        // written on failure too.
        char plant[DUV_PLANT_SIZE] = "x";
        int basket = -1;
        EXPECT_EQ(duv_get_products_in_basket_storage(&entry, c.kind, c.index, plant, &basket), c.result)
            << c.kind << " " << c.index;
        EXPECT_STREQ(plant, c.plant);
        EXPECT_EQ(basket, c.basket);
    }
}

class OwnBaskets : public duvtest::OwnCatalogue {};

// The entries are built so that one rule at a time decides. MIJ_1 takes only S, MIJ_2 needs D
// above 100 and MIJ_3 takes any MIJ code of three values; of these only MIJ_2 has 1126 other than
// 0. KAZ_1 has different plants and materials for MTO and MTS, which tells the two sources apart.
// OLD_1 gives its plants only in the older attributes 1588 and 1587.
const char* const kEntries = R"([J B1]
1101 = 1
[J B9]
1101 = 9
[J BX]
1101 = 0
[Q MIJX_1]
1507 = "MIJX/*"
1590 = "MX"
[Q MIJ_1]
1507 = "MIJ/S-*-*"
1126 = 0
1590 = "M1"
[Q MIJ_2]
1507 = "MIJ/*-*-*"
2541 = "D>100"
1126 = 1
1590 = "M2"
1117 = 6
1119 = 3
[Q MIJ_3]
1507 = "MIJ/*-*-*"
1126 = 0
1590 = "M3"
[Q ZWA_1]
1507 = "ZWA/*"
1126 = 0
1590 = "Z1"
[Q ZWA_2]
1507 = "ZWA/A"
1126 = 1
1590 = "Z2"
1117 = 9
[Q KAZ_1]
1507 = "KAZ/*"
2541 = "D>100"
1126 = 1
1590 = "KM"
1589 = "KM2"
2535 = "2110B8"
2534 = "4110B8"
2607 = {"2110B8", "", "KM-MTO-B8"}, {"2110", "", "KM-MTO"}
[Q OLD_1]
1507 = "OLD/*"
1588 = "1110B2"
1587 = "1110B5"
)";

TEST_F(OwnBaskets, ErroneousBasketKeysAreReportedAndTaken)
{
    ASSERT_TRUE(open(kEntries));
    gwarray baskets;
    duv_product_baskets_init(&baskets);
    // One answer for each expected warning: B9 and BX draw one, B1 does not.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    ASSERT_EQ(duv_product_baskets_read(&baskets), 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Warning: Erroneous product basket information");
    ASSERT_EQ(baskets.count, 3);
    const auto* items = static_cast<const duv_productbaskettype*>(baskets.items);
    // The items are in key order, B1, B9, BX: 9 is kept as a number although it is out of range,
    // and "X" becomes 0.
    EXPECT_EQ(items[1].basket, 9);
    EXPECT_EQ(items[2].basket, 0);
    duv_product_baskets_release(&baskets);
}

TEST_F(OwnBaskets, TheEntriesOfAProductId)
{
    ASSERT_TRUE(open(kEntries));
    Entries e;
    ASSERT_EQ(duv_products_in_basket_read_product("MIJ/S-100-300", &e.list), 0);
    EXPECT_EQ(e.keys(), "MIJ_1 MIJ_2 MIJ_3") << "MIJX is another product";
    // A product without entries is no error, but the three MIJ entries of the previous read must
    // be gone.
    ASSERT_EQ(duv_products_in_basket_read_product("NONE-1", &e.list), 0);
    EXPECT_EQ(e.list.count, 0);
    EXPECT_EQ(duv_products_in_basket_read_product("-1", &e.list), -1) << "no product ID";

    EXPECT_EQ(duv_products_in_basket_read(&e.list), 1) << "OLD_1 is in the older notation";
    // Key order is by character code, not the order in the text above: "X" sorts before "_", so
    // MIJX_1 precedes MIJ_1, and OLD_1 ends up at index 5.
    EXPECT_EQ(e.keys(), "KAZ_1 MIJX_1 MIJ_1 MIJ_2 MIJ_3 OLD_1 ZWA_1 ZWA_2");
    const duv_productinbaskettype& old = e.at(5);
    // The older notation numbers baskets differently, so the conversion changes the number and
    // keeps the plant: "1110B2" becomes "1110B3" here, and "1110B5" becomes "1110B8" in the MTS
    // list.
    EXPECT_STREQ(old.mtoplants, "1110B3");
    EXPECT_STREQ(old.mtsplants, "1110B8");
}

// A configuration of a product made in memory with its base code and
// accessory text applied.
void configure(Configuration& c, const char* id, const char* basecode, const char* accessories = "")
{
    // The separators "/", "-" and "-" make "MIJ/S-100-300" read as S=S, D=100 and W=300. ASSERT_EQ
    // requires a function returning void, and its failure ends only this helper, not the calling
    // test.
    ASSERT_EQ(c.setUp(id, {{"S", QPC_CLASS_NORMAL, QPC_TYPE_SYMBOL, '/', {{"", "S", L""}, {"", "Q", L""}}},
                           {"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100,125", L""}}},
                           {"W", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "300,600", L""}}},
                           {"AC", QPC_CLASS_ACCESSORY, QPC_TYPE_SYMBOL, 0, {{"", "V1", L""}}}}),
              0);
    qpcexe_preselected(&c.c, basecode, "", "", accessories, "");
}

TEST_F(OwnBaskets, TheEntryThatFitsAConfiguration)
{
    ASSERT_TRUE(open(kEntries));
    // With selection 0 the first fitting entry wins, so S with 100 gives M1 although MIJ_3 fits
    // too. With selection 1 and D=125, MIJ_1 is passed over and MIJ_2 holds because 125 is above
    // 100. Q with 100 fails the filter of MIJ_1 and the condition of MIJ_2, which leaves M3.
    const struct {
        const char* id;
        const char* basecode;
        int selection;
        const char* material;  // "-" none fits
    } cases[] = {
        {"MIJ", "MIJ/S-100-300", 0, "M1"},
        {"MIJ", "MIJ/S-100-300", 1, "M3"},  // 1126 = 0 passed over, D>100 fails, the last is taken
        {"MIJ", "MIJ/S-125-300", 1, "M2"},
        {"MIJ", "MIJ/Q-100-300", 0, "M3"},
        {"ZWA", "ZWA/S", 1, "Z1"},          // a ZW code ignores 1126
        {"ZWA", "ZWA/Q", 1, "Z1"},
        {"KAZ", "KAZ/S-100", 0, "-"},
        {"NUK", "NUK/S", 0, "-"},
    };
    for (const auto& t : cases) {
        Configuration c;
        configure(c, t.id, t.basecode);
        duv_basketinfotype info;
        const int rc = duv_basket_info_for_product_qb(&c.c, t.selection, &info);
        EXPECT_EQ(rc == 0 ? std::string(info.material) : "-", t.material) << t.basecode << " " << t.selection;
    }
}

TEST_F(OwnBaskets, FirstPlantAndMaterialOfAConfiguration)
{
    ASSERT_TRUE(open(kEntries));
    // In the second case plant 2110 comes from the MTO list "2110B8". Its material is that of the
    // condition for plant and basket, KM-MTO-B8, not the KM-MTO of the condition for the plant
    // alone.
    const struct {
        const char* basecode;
        const char* ext;
        const char* answer;  // "plant material", or "-"
    } cases[] = {
        {"KAZ/S-125", "", "4110 KM2"},            // the fitting entry: its MTS plant, material 2
        {"KAZ/S-125", "AC=V1", "2110 KM-MTO-B8"},  // none fits with an accessory: the last entry
        {"KAZ/S-100", "", "-"},                    // its condition fails
    };
    for (const auto& t : cases) {
        Configuration c;
        configure(c, "KAZ", t.basecode, t.ext);
        char plant[DUV_PLANT_SIZE];
        char material[DUV_MATERIAL_SIZE];
        const int rc = duv_product_get_first_plant_and_material(&c.c, 0, plant, material);
        EXPECT_EQ(rc == 0 ? std::string(plant) + " " + material : "-", t.answer) << t.basecode << " " << t.ext;
    }
}

TEST_F(OwnBaskets, MaximumCountOfAFamily)
{
    ASSERT_TRUE(open(kEntries));
    // The flag selects the attribute: MIJ_2 gives 6 from 1117 when it is set and 3 from 1119 when
    // it is 0. ZWA/A finds ZWA_2 with 9, while no filter begins with ZWA/B.
    const struct {
        const char* code;
        int flag;
        int count;
    } cases[] = {
        {"MIJ/S-100-300", 1, 6},  // the pattern MIJ/*-*-* begins the filter of MIJ_2
        {"MIJ/S-100-300", 0, 3},
        {"MIJ/S-100", 0, 3},
        {"ZWA/A", 1, 9},          // a ZW code is its own pattern
        {"ZWA/B", 1, -1},
        {"QUM-100", 1, -1},
        {"", 1, -1},
    };
    for (const auto& t : cases)
        EXPECT_EQ(duv_get_maxcount_for_B8_product_family(t.code, t.flag), t.count) << t.code << " " << t.flag;
}

TEST(BasketLists, ListsOfAnotherItemSizeAreRefused)
{
    gwarray other;
    // One byte more than duv_productbaskettype, and far from the 6080 of a product in basket, so
    // both kinds of list check refuse it. No catalogue is opened, since the size is checked before
    // anything is read.
    gwarray_init(&other, 24 + 1);
    Configuration c;
    configure(c, "MIJ", "MIJ/S-100-300");
    duv_basketinfotype info;
    duv_productbaskettype basket;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDOK});
    EXPECT_EQ(duv_product_baskets_read(&other), -1);
    EXPECT_EQ(duv_product_baskets_find_info(&other, 1, &basket), -1);
    EXPECT_EQ(duv_products_in_basket_read(&other), -1);
    EXPECT_EQ(duv_basket_info_for_product(&c.c, 0, &other, &info), -1);
    // Each of the four calls reports once: the first two with the basket text, the last two with
    // the product in basket text.
    ASSERT_EQ(harness.seen().size(), 4u);
    EXPECT_EQ(harness.seen()[0].text, L"Fatal error: Array itemsize is different than duv_productbaskettype!");
    EXPECT_EQ(harness.seen()[2].text, L"Fatal error: Array itemsize is different than product in basket!");
    gwarray_release(&other);
}

} // namespace
