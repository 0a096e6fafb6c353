// Catalogue tables: footers cut into columns and lines, colours, plants and
// plant lists from text, sales organisations with wildcard keys, virtual
// products, the ztas list, and releasing the lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "modal_ui_harness.h"
#include "tables/duv_colors.h"
#include "tables/duv_footers.h"
#include "tables/duv_listrelease.h"
#include "tables/duv_plants.h"
#include "tables/duv_salesorg.h"
#include "tables/duv_virtual.h"
#include "tables/duv_ztas.h"

namespace {

// Checks the catalogue tables through their public functions. Some tests read the sample
// catalogue, one builds its own from table text, and others fill lists in memory or run with no
// catalogue open. Each List pairs an init with its release, so a list is freed even when an
// assertion ends the test early. The searches return an index or -1, and the expected indexes
// therefore depend on the order of the entries.
constexpr short kEnglish = 1512;

using duvtest::List;

// Takes only the lines that columnlines counts for column c, so whatever lies in the slots after
// them does not affect a comparison.
std::vector<std::string> columnOf(const duv_footertype& f, int c)
{
    std::vector<std::string> lines;
    for (int k = 0; k < f.columnlines[c]; ++k)
        lines.push_back(f.lines[c][k]);
    return lines;
}

class SampleTables : public duvtest::SampleCatalogue {};

TEST_F(SampleTables, TheFooterOfTheSample)
{
    duv_footertype f;
    // The key is given in lower case and found as "QU", so the search ignores case.
    ASSERT_EQ(duv_footer_find("qu", &f), 0);
    EXPECT_STREQ(f.key, "QU");
    EXPECT_EQ(f.ncolumns, 6);
    EXPECT_EQ(columnOf(f, 1), (std::vector<std::string>{"Sample Street 1", "FI-00100 Helsinki"}))
        << "a CR LF is one break";
    EXPECT_EQ(f.nlines, 2);
    // The footer's width must equal the sum of its column widths, with nothing added between
    // columns.
    int width = 0;
    for (int c = 0; c < f.ncolumns; ++c)
        width += f.columnwidth[c];
    EXPECT_EQ(f.width, width);
    // A column is as wide as its longest line: "FI-00100 Helsinki" has 17 characters, "Sample
    // Street 1" only 15.
    EXPECT_EQ(f.columnwidth[1], 17);

    // Filling the record with 0x55 shows that the zeros checked below were written by the search
    // and are not left over.
    std::memset(&f, 0x55, sizeof f);
    EXPECT_EQ(duv_footer_find("XY", &f), 0) << "a missing footer is no error";
    EXPECT_EQ(f.key[0], 0);
    EXPECT_EQ(f.ncolumns, 0);
    EXPECT_EQ(duv_footer_find("Q", &f), -1) << "one letter is not read";

    List<duv_footertype> footers(duv_footers_init, duv_footers_release);
    ASSERT_EQ(duv_footers_read(&footers.list), 0);
    ASSERT_EQ(footers.list.count, 1);
    EXPECT_EQ(footers.at(0).ncolumns, 6);
}

class OwnTables : public duvtest::OwnCatalogue {};

TEST_F(OwnTables, FooterColumnsAreCutIntoAtMostEightLines)
{
    // In a raw string \n, \t and \r\n stay as backslash sequences, so it is the table text that
    // carries them and the catalogue build that must turn them into breaks and tabs.
    ASSERT_TRUE(open(R"([F AB]
2501 = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"
2502 = "a\tb\r\n\r\nafter an empty line\r\n"
2503 = "x"
2505 = "not read: 2504 is missing"
[F CD]
2501 = "This line is longer than eighty characters and is cut at the eightieth one ..... END"
)"));
    duv_footertype f;
    ASSERT_EQ(duv_footer_find("ab", &f), 0);
    EXPECT_EQ(f.ncolumns, 3) << "columns are read while present";
    // The text has ten lines; the ninth and tenth are dropped.
    EXPECT_EQ(columnOf(f, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // The tab becomes one blank, the empty line in the middle is kept, and the break at the end
    // adds no further line.
    EXPECT_EQ(columnOf(f, 1), (std::vector<std::string>{"a b", "", "after an empty line"}));
    EXPECT_EQ(f.nlines, 8);
    // The widths are 1 for the single digits, 19 for "after an empty line" and 1 for "x", which
    // makes 21.
    EXPECT_EQ(f.width, 1 + 19 + 1);
    ASSERT_EQ(duv_footer_find("CD", &f), 0);
    // The text has 84 characters, so the cut at 80 removes exactly " END".
    EXPECT_EQ(std::strlen(f.lines[0][0]), 80u);
    EXPECT_EQ(f.width, 80);
}

TEST_F(SampleTables, ColoursPlantsAndPlantLists)
{
    List<duv_colortype> colours(duv_colors_init, duv_colors_release);
    ASSERT_EQ(duv_colors_read(&colours.list, kEnglish), 0);
    duv_colortype colour;
    EXPECT_EQ(duv_color_find(&colours.list, "ral9010", &colour), 1) << "keys in order, compared without case";
    EXPECT_EQ(std::wstring(colour.name), L"Pure white");
    EXPECT_STREQ(colour.att2536, "1110B1");
    EXPECT_EQ(duv_color_find(&colours.list, "RAL1000", &colour), -1);

    List<duv_planttype> plants(duv_plants_init, duv_plants_release);
    ASSERT_EQ(duv_plants_read(&plants.list), 0);
    ASSERT_EQ(plants.list.count, 3);
    EXPECT_STREQ(plants.at(2).name, "Export plant");
    // The same list serves all cases, so an expected empty result also shows that building empties
    // the list first.
    List<duv_planttype> picked(duv_plants_init, duv_plants_release);
    const struct {
        const char* text;
        std::vector<std::string> codes;
    } cases[] = {
        {"1110, 2110,,4110", {"1110", "2110"}},
        {"4110,9999,1110", {"4110", "1110"}},
        {" ,1110", {}},
        {"", {}},
    };
    // An empty item ends the text: "1110, 2110,,4110" never reaches 4110, and " ,1110" yields
    // nothing. An unknown code such as 9999 is only skipped, and the order of the text is kept,
    // not that of the plants.
    for (const auto& c : cases) {
        ASSERT_EQ(duv_build_plantlist(&plants.list, &picked.list, c.text), 0);
        std::vector<std::string> codes;
        for (int i = 0; i < picked.list.count; ++i)
            codes.push_back(picked.at(i).code);
        EXPECT_EQ(codes, c.codes) << c.text;
    }
}

TEST_F(SampleTables, SalesOrganisationsVirtualProductsAndZtas)
{
    List<duv_salesorgtype> orgs(duv_sales_org_init, duv_sales_org_release);
    ASSERT_EQ(duv_sales_org_read(&orgs.list), 0);
    ASSERT_EQ(orgs.list.count, 1);
    const duv_salesorgtype& org = orgs.at(0);
    EXPECT_STREQ(org.att1591, "1110B1,1110B3");
    EXPECT_STREQ(org.att1506, "Domestic sales");
    EXPECT_FLOAT_EQ(org.att1301, 1.0f);
    EXPECT_EQ(org.att1115, 10);
    EXPECT_EQ(org.att1116, 20);
    EXPECT_EQ(org.att1250.year, 2025);
    EXPECT_EQ(org.att1250.month, 6);
    EXPECT_EQ(org.att1250.day, 30);

    List<duv_virtualproducttype> virtuals(duv_virtual_products_init, duv_virtual_products_release);
    ASSERT_EQ(duv_virtual_products_read(&virtuals.list), 0);
    duv_virtualproducttype v;
    // The lower-case key finds the first entry, since virtual product keys are compared without
    // case.
    ASSERT_EQ(duv_virtual_product_find(&virtuals.list, "jen-set", &v), 0);
    EXPECT_STREQ(v.basecode, "JEN/A-125-2400");
    EXPECT_STREQ(v.ext1, "NUK-125-300(R4)");

    List<duv_ztastype> ztas(duv_ztasarray_init, duv_ztasarray_release);
    ASSERT_EQ(duv_ztas_read(&ztas.list, "SE77"), 0);
    ASSERT_EQ(ztas.list.count, 1);
    EXPECT_STREQ(ztas.at(0).key, "Z1");
    // Reads into the list that still holds Z1; a count of 0 shows both that no entry applies to
    // DK01 and that the old entry was removed.
    ASSERT_EQ(duv_ztas_read(&ztas.list, "DK01"), 0);
    EXPECT_EQ(ztas.list.count, 0);
}

TEST(SalesOrganisations, WildcardKeysOfTheCodesLength)
{
    List<duv_salesorgtype> orgs(duv_sales_org_init, duv_sales_org_release);
    // The order matters: "41**" stands before the exact "4110", so the code "4110" must give index
    // 1 and not 2. The first match wins, not the closest one.
    for (const char* key : {"411", "41**", "4110"}) {
        duv_salesorgtype org = {};
        std::strcpy(org.key, key);
        ASSERT_EQ(gwarray_append(&orgs.list, &org), 0);
    }
    duv_salesorgtype found;
    const struct {
        const char* code;
        int index;
    } cases[] = {{"4110", 1}, {"4199", 1}, {"411", 0}, {"4210", -1}, {"41", -1}, {"", -1}};
    // "41" and the empty code have no key of their length, and "4210" differs from both
    // four-character keys at the second character.
    for (const auto& c : cases)
        EXPECT_EQ(duv_sales_org_find(&orgs.list, c.code, &found), c.index) << c.code;
}

TEST(CatalogueLists, ReleaseFreesAndClears)
{
    // All these functions share one signature, so a single loop can hold each of them to the same
    // rules.
    void (*const releases[])(gwarray*) = {
        duv_colors_release, duv_footers_release, duv_plants_release, duv_sales_org_release,
        duv_virtual_products_release, duv_ztasarray_release, duv_local_trading_release,
        duv_product_baskets_release, duv_products_in_basket_release, duv_delivery_schedules_release,
        duv_transport_schedules_release, duv_spareparts_release, duv_autosparepart_release,
        duv_subproductsref_release,
    };
    for (auto release : releases) {
        gwarray list;
        // A plain 8-byte item is used instead of the record type that each function is named for.
        gwarray_init(&list, 8);
        const char item[8] = "item";
        ASSERT_EQ(gwarray_append(&list, item), 0);
        release(&list);
        EXPECT_EQ(list.items, nullptr);
        EXPECT_EQ(list.count, 0);
        // The item size is cleared as well, so a released list must be initialised again before it
        // can hold items.
        EXPECT_EQ(list.itemsize, 0);
        // A null list must be accepted without a crash.
        release(nullptr);
    }
}

TEST(CatalogueTables, WithoutCatalogueOrOfAnotherItemSize)
{
    // The harness has to exist before the first read, because reading without an open catalogue
    // shows a warning that it must receive and answer with IDOK.
    tavtest::ModalUiHarness harness({IDOK});
    List<duv_planttype> plants(duv_plants_init, duv_plants_release);
    EXPECT_EQ(duv_plants_read(&plants.list), -1);
    EXPECT_EQ(harness.seen().size(), 1u) << "the warning of the catalogue";
    List<duv_colortype> colours(duv_colors_init, duv_colors_release);
    // Colour and plant lists are swapped on purpose: a list made for another record type must be
    // refused as source, as target and in a search.
    EXPECT_EQ(duv_build_plantlist(&colours.list, &plants.list, "1110"), -1);
    EXPECT_EQ(duv_plants_read(&colours.list), -1);
    EXPECT_EQ(duv_color_find(&plants.list, "X", nullptr), -1);
}

} // namespace
