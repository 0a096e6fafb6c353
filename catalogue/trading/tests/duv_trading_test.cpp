// Locally traded and second-range products: the country filter, the plants
// the caller works with, and the names.
#include <gtest/gtest.h>

#include <string>

#include "catalogue_fixture.h"
#include "tables/duv_listrelease.h"
#include "trading/duv_trading.h"

namespace {

// Reads small catalogues written in the tests, and the sample one, and compares what the filter
// let through with a one-line summary of the list. The summary holds key, kept items, plant and
// basket in list order, so a wrong record, a wrong item or a wrong last item changes it. Names and
// the refusal of a foreign list are checked apart.
constexpr short kEnglish = 1512;

struct Trading : duvtest::List<duv_localtradingtype> {
    Trading() : List(duv_local_trading_init, duv_local_trading_release) {}
    // "key=items@plant/basket" of each record, joined by " ".
    std::string summary() const
    {
        std::string out;
        for (int i = 0; i < list.count; ++i)
            out += (out.empty() ? "" : " ") + std::string(at(i).key) + "=" + at(i).plantbaskets + "@" + at(i).plant +
                   "/" + std::to_string(at(i).basket);
        return out;
    }
};

class OwnTrading : public duvtest::OwnCatalogue {};

TEST_F(OwnTrading, CountriesAndPlantsChooseTheRecordsAndItems)
{
    // A, B and E name no countries and so pass for whatever code; C and D are tied to one country
    // each.
    ASSERT_TRUE(open(R"([L A]
2536 = "1110B1,4110B3"
[L B]
2536 = "4110B1"
[L C]
2536 = "4110B2,5110B7"
1596 = "FI**"
[L D]
2536 = "1110B1"
1596 = "SE01"
[L E]
2536 = "1110, 2110B5"
)"));
    // E shows both ways of keeping a list: without plants it stays 1110, 2110B5 with its blank,
    // with plants it is rewritten as 1110B0,2110B5. The plant list 2110B3 still finds 2110B5,
    // since its basket is ignored.
    const struct {
        const char* country;
        const char* plants;
        const char* summary;
    } cases[] = {
        {"FI12", "", "A=1110B1,4110B3@4110/3 B=4110B1@4110/1 C=4110B2,5110B7@5110/7 E=1110, 2110B5@2110/5"},
        {"SE01", "", "A=1110B1,4110B3@4110/3 B=4110B1@4110/1 D=1110B1@1110/1 E=1110, 2110B5@2110/5"},
        // B has no item of the plants; C is taken whole as its countries matched.
        {"FI12", "1110,2110", "A=1110B1@1110/1 C=4110B2,5110B7@5110/7 E=1110B0,2110B5@2110/5"},
        {"FI12", "2110B3", "C=4110B2,5110B7@5110/7 E=2110B5@2110/5"},
        {"SE01", "1110", "A=1110B1@1110/1 D=1110B1@1110/1 E=1110B0@1110/0"},
        {"DK1", "", "A=1110B1,4110B3@4110/3 B=4110B1@4110/1 E=1110, 2110B5@2110/5"},
    };
    for (const auto& c : cases) {
        Trading t;
        EXPECT_EQ(duv_local_trading_read(c.country, c.plants, kEnglish, &t.list), 0);
        EXPECT_EQ(t.summary(), c.summary) << c.country << " / " << c.plants;
    }
}

TEST_F(OwnTrading, NamesFallBackOnThePlainName)
{
    ASSERT_TRUE(open(R"([G N1]
1512 = "English"
1513 = "Suomeksi"
[G N2]
1501 = "Plain name"
)"));
    Trading t;
    ASSERT_EQ(duv_tolvix_read("", "", kEnglish, &t.list), 0);
    ASSERT_EQ(t.list.count, 2);
    EXPECT_EQ(std::wstring(t.at(0).name_lng), L"English");
    EXPECT_EQ(std::wstring(t.at(1).name), L"Plain name");
    EXPECT_EQ(std::wstring(t.at(1).name_lng), L"Plain name") << "English is the language";
    ASSERT_EQ(duv_tolvix_read("", "", 1513, &t.list), 0);
    ASSERT_EQ(t.list.count, 2) << "the list is emptied first";
    EXPECT_EQ(std::wstring(t.at(0).name_lng), L"Suomeksi");
    // N2 has no 1513, and its plain name is not used for a language other than English.
    EXPECT_EQ(std::wstring(t.at(1).name_lng), L"");
}

class SampleTrading : public duvtest::SampleCatalogue {};

TEST_F(SampleTrading, LocalAndSecondRangeProductsOfTheSample)
{
    Trading t;
    EXPECT_EQ(duv_local_trading_read("FI01", "1110", kEnglish, &t.list), 0);
    EXPECT_EQ(t.summary(), "LOC-GRILLE=1110B1@1110/1");
    EXPECT_STREQ(t.at(0).groups, "2000");
    EXPECT_EQ(std::wstring(t.at(0).name), L"Local grille");
    EXPECT_EQ(duv_local_trading_read("SE01", "", kEnglish, &t.list), 0);
    EXPECT_EQ(t.list.count, 0);
    EXPECT_EQ(duv_tolvix_read("****", "", kEnglish, &t.list), 0);
    EXPECT_EQ(t.summary(), "TOL-100=1110B1@1110/1");
}

TEST(TradingLists, ListsOfAnotherItemSizeAreRefused)
{
    gwarray other;
    // Items of 100 bytes do not match the record type, so the read has to refuse the list before
    // it adds to it.
    gwarray_init(&other, 100);
    EXPECT_EQ(duv_tolvix_read("FI01", "", kEnglish, &other), -1);
    EXPECT_EQ(other.count, 0);
    gwarray_release(&other);
}

} // namespace
