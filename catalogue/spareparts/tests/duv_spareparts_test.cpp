// Spare parts by country, application and product, the older notation they
// may carry, and the automatic spare parts of a configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalogue_fixture.h"
#include "config/qpcexe_setup.h"
#include "spareparts/duv_spareparts.h"
#include "tables/duv_listrelease.h"

namespace {

constexpr short kEnglish = 1512;

// Pairs the init and release functions that belong to this item type, so the tests need not call
// them.
struct SpareParts : duvtest::List<duv_spareparttype> {
    SpareParts() : List(duv_spareparts_init, duv_spareparts_release) {}
};

class SampleSpareParts : public duvtest::SampleCatalogue {};

TEST_F(SampleSpareParts, ThePartsOfAProduct)
{
    SpareParts s;
    ASSERT_EQ(duv_spareparts_read(&s.list, "FI01", "jen", 0), 0);
    EXPECT_EQ(s.keys(), "JEN-NOZZLE");
    EXPECT_STREQ(s.at(0).name, "Nozzle strip for JEN beams");
    EXPECT_STREQ(s.at(0).plantbaskets, "1110B1");
    // Reads into the same list again: had the read not emptied it, JEN-NOZZLE would appear twice.
    ASSERT_EQ(duv_spareparts_read(&s.list, "FI01", "", 0), 0);
    EXPECT_EQ(s.keys(), "JEN-NOZZLE WIZ-CLIP");
}

class OwnSpareParts : public duvtest::OwnCatalogue {};

TEST_F(OwnSpareParts, CountryApplicationAndProductFilters)
{
    // Each part leaves something open: P1 has no application letters, P2 no countries, and P3 sets
    // all three fields. The blanks in "JEN, MIJ" and "M I J" check that product IDs are found
    // regardless of them.
    ASSERT_TRUE(open(R"([R P1]
1598 = "JEN, MIJ"
1596 = "FI**"
[R P2]
1598 = "M I J"
1509 = "S"
[R P3]
1598 = "QUM"
1509 = "A"
1596 = "SE01"
)"));
    // The country "****" lets through all three parts, so those rows test the letter and product
    // alone. The letter A drops P2, whose letter is S, while B keeps it and drops P3. The code
    // "FI" is too short for the pattern FI**, which leaves only P2, the part without countries.
    const struct {
        const char* country;
        const char* product;
        int letter;
        const char* keys;
    } cases[] = {
        {"FI01", "", 0, "P1 P2"},
        {"SE01", "", 0, "P2 P3"},
        {"****", "", 'A', "P1 P3"},
        {"****", "", 'B', "P1 P2"},
        {"****", "mij", 0, "P1 P2"},
        {"****", "QUM", 'A', "P3"},
        {"FI", "", 0, "P2"},
    };
    for (const auto& c : cases) {
        SpareParts s;
        EXPECT_EQ(duv_spareparts_read(&s.list, c.country, c.product, c.letter), 0);
        EXPECT_EQ(s.keys(), c.keys) << c.country << " " << c.product << " " << c.letter;
    }
    // P3 carries the letter A alone, so it shows for A, not for S, and for 0 because that asks for
    // no application.
    SpareParts s;
    ASSERT_EQ(duv_spareparts_read(&s.list, "****", "QUM", 0), 0);
    EXPECT_EQ(duv_sparepart_visible_in_application(&s.at(0), 'A'), 1);
    EXPECT_EQ(duv_sparepart_visible_in_application(&s.at(0), 'S'), 0);
    EXPECT_EQ(duv_sparepart_visible_in_application(&s.at(0), 0), 1);
}

// OLD holds the older attributes and NEW the current one. Conversion changes the basket numbers:
// 1110B2 from 1591 becomes 1110B3, and 1110B3 from 2604 becomes 1110B6.
TEST_F(OwnSpareParts, TheOlderNotationIsConverted)
{
    ASSERT_TRUE(open(R"([R OLD]
1591 = "1110B2"
2604 = "1110B3"
1108 = 2
1110 = 4
1105 = 6
[R NEW]
2536 = "1110B2"
1108 = 2
)"));
    SpareParts s;
    // One converted part is enough for 1. The empty country excludes neither part, as they name no
    // countries, and the null product means any.
    ASSERT_EQ(duv_spareparts_read(&s.list, "", nullptr, 0), 1);
    ASSERT_EQ(s.list.count, 2);
    // Key order, not file order, puts NEW first.
    const duv_spareparttype& current = s.at(0);
    EXPECT_STREQ(current.key, "NEW");
    // NEW has the same 1108 = 2 as OLD, but its b stays 0, since only parts in the older notation
    // get their pairs filled.
    EXPECT_EQ(current.pairs[0].b, 0);
    const duv_spareparttype& old = s.at(1);
    EXPECT_STREQ(old.plantbaskets, "1110B3");
    ASSERT_EQ(old.nplanttable, 1);
    EXPECT_STREQ(old.planttable[0], "1110B6");
    EXPECT_EQ(old.pairs[0].b, 2);
    EXPECT_EQ(old.pairs[1].b, 4);
    EXPECT_EQ(old.pairs[2].b, 6);
}

TEST(SparePartLists, ListsOfAnotherItemSizeAreRefused)
{
    gwarray other;
    gwarray_init(&other, 12);
    EXPECT_EQ(duv_spareparts_read(&other, "FI01", "", 0), -1);
    gwarray_release(&other);
}

// The limit 125 lies between the two conditions: D=100 satisfies D<125, while 125 and 160 satisfy
// D>=125. ALWAYS has no condition and is listed each time; BROKEN does not parse and is never
// listed, nor does it stop the others.
TEST(AutomaticSpareParts, ThoseWhoseConditionsHold)
{
    duvtest::ProductRecord product;
    duvtest::makeProduct(&product.p, "BEAM",
                         {{"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100,125,160", L""}}}});
    const struct {
        const char* code;
        const char* condition;
    } parts[] = {{"ALWAYS", ""}, {"SMALL", "D<125"}, {"LARGE", "D>=125"}, {"BROKEN", "D>>"}};
    for (const auto& part : parts) {
        qpcpautosparetype item = {};
        std::strcpy(item.code, part.code);
        std::strcpy(item.condition, part.condition);
        ASSERT_EQ(gwarray_append(&product.p.autospareparts, &item), 0);
    }
    duvtest::Configuration c;
    // Set only after the parts are in the product record, so that the configuration has them.
    ASSERT_EQ(qpcexe_set_product(nullptr, &c.c, &product.p), 0);
    gwarray list;
    duv_autosparepart_init(&list);
    const struct {
        const char* d;
        const char* codes;
    } cases[] = {{"100", "ALWAYS SMALL"}, {"160", "ALWAYS LARGE"}, {"125", "ALWAYS LARGE"}};
    for (const auto& t : cases) {
        c.set("D", t.d);
        // The one list serves all three cases, which works because each call empties it first.
        const int n = qpcexe_get_available_autospareparts(nullptr, &c.c, &list);
        std::string codes;
        for (int i = 0; i < list.count; ++i)
            codes += (codes.empty() ? "" : " ") + std::string(static_cast<const qpcpautosparetype*>(list.items)[i].code);
        EXPECT_EQ(n, list.count);
        EXPECT_EQ(codes, t.codes) << "D=" << t.d;
    }
    gwarray other;
    gwarray_init(&other, 4);
    EXPECT_EQ(qpcexe_get_available_autospareparts(nullptr, &c.c, &other), -1);
    gwarray_release(&other);
    duv_autosparepart_release(&list);
}

} // namespace
