// The catalogue the program keeps, on the sample catalogue of bin/data.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "app_provisional.h"
#include "app_settings.h"
#include "mlib_host.h"
#include "ord_types.h"
#include "modal_ui_harness.h"
#include "product/qpcp_record.h"
#include "psel_catalog.h"
#include "psel_test_support.h"
#include "tav_test_support.h"
#include "trading/duv_trading.h"

namespace {

// Tests change the shared catalogue, switching its language and appending rows, so each one opens
// it afresh and closes it afterwards.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folders come first because the open depends on them: with an empty folder it returns
        // -1, as the last test here shows.
        pseltest::useSampleFolders();
        ASSERT_EQ(psel_catalog_open(), 0);
    }
    void TearDown() override { psel_catalog_close(); }
};

TEST(CatalogNameAttribute, FollowsTheLanguageRanges)
{
    // The distance between the two numbers is not constant, so each range has its own cases: 1512
    // to 1517 add 1040, 1518 and 1521 add 1038, 1522 and 1530 add 1037. That is why 1521 and 1522
    // both give 2559.
    const struct {
        int16_t language, attribute;
    } cases[] = {{1512, 2552}, {1513, 2553}, {1517, 2557}, {1518, 2556}, {1521, 2559}, {1522, 2559}, {1530, 2567}};
    for (const auto& c : cases)
        EXPECT_EQ(psel_catalog_name_attribute(c.language), c.attribute) << c.language;
}

TEST_F(CatalogTest, OpensInEnglishAndReadsTheLanguageTablesOnTheSwitch)
{
    // A reference to the kept catalogue, not a copy, so the checks after the language switch see
    // the newly read tables through it.
    const psel_catalogtype& c = psel_catalog();
    EXPECT_EQ(c.language, 1512);
    EXPECT_EQ(c.nameattribute, 2552);
    EXPECT_GT(c.salesorgs.count, 0);
    EXPECT_EQ(c.groups.count, 0) << "groups come with the language";
    EXPECT_EQ(c.products.count, 0);

    psel_catalog_set_language(1517);
    EXPECT_EQ(c.language, 1517);
    EXPECT_EQ(c.nameattribute, 2557);
    EXPECT_GT(c.groups.count, 0);
    EXPECT_GT(c.tolvixgroups.count, 0);
    EXPECT_GT(c.products.count, 20);
    EXPECT_GT(c.colors.count, 0);
}

TEST_F(CatalogTest, FindsProductsByNameInEitherLanguageWithoutCase)
{
    psel_catalog_set_language(1513);
    char id[32] = "";
    EXPECT_EQ(psel_catalog_find_by_name(L"jen ACTIVE beam", id), 0);
    EXPECT_STREQ(id, "JEN");
    // Emptied so that the second search has to write the id itself; the JEN left by the first
    // would otherwise pass.
    std::strcpy(id, "");
    EXPECT_EQ(psel_catalog_find_by_name(L"JEN AKTIIVIPALKKI", id), 0);
    EXPECT_STREQ(id, "JEN");
    EXPECT_EQ(psel_catalog_find_by_name(L"", id), -1);
    EXPECT_EQ(psel_catalog_find_by_name(L"no such product", id), -1);

    wchar_t name[80] = L"";
    // A full product code is accepted in any case: the configured part after the product id does
    // not matter, whether a slash or, as in zok-300 below, a dash sets it off.
    EXPECT_EQ(psel_catalog_product_name("jen/A-125-2400", name, 80), 0);
    EXPECT_STREQ(name, L"JEN aktiivipalkki") << "the second name first";
    psel_catalog_set_language(1512);
    EXPECT_EQ(psel_catalog_product_name("JEN/A-125-2400", name, 80), 0);
    EXPECT_STREQ(name, L"JEN active beam");
    EXPECT_EQ(psel_catalog_product_name("NOSUCH-1", name, 80), -1);
    ASSERT_NE(psel_catalog_find_product("zok-300"), nullptr);
    EXPECT_STREQ(psel_catalog_find_product("zok-300")->productid, "ZOK");
}

TEST_F(CatalogTest, ReferenceNamesComeFromTheProductsListElseTheDefault)
{
    psel_catalog_set_language(1512);
    char name[32] = "x";
    EXPECT_EQ(psel_catalog_sap_name("JEN/A-125", "bim", name), 0);
    EXPECT_STREQ(name, "JEN-2WAY");
    EXPECT_EQ(psel_catalog_sap_name("JEN/A-125", "ETIM", name), 0);
    EXPECT_STREQ(name, "EC011393");
    EXPECT_EQ(psel_catalog_sap_name("NOSUCH", "BIM", name), -1);
}

TEST_F(CatalogTest, ASalesOrganisationIsReadOnceALanguage)
{
    psel_catalog_set_language(1512);
    psel_catalogtype& c = psel_catalog();
    ASSERT_EQ(psel_catalog_set_sales_org("1110"), 0);
    EXPECT_STREQ(c.salesorg, "1110");
    // A marker row shows whether the list is read (and so emptied) again.
    duv_localtradingtype marker = {};
    std::strcpy(marker.key, "MARKER");
    // With n rows read, the marker makes n + 1. A repeated call in the same language must keep n +
    // 1, while a new read empties the list and gives n again, which is rows - 1. This relies on
    // both languages listing the same number of rows.
    gwarray_append(&c.tolvixproducts, &marker);
    const int32_t rows = c.tolvixproducts.count;
    EXPECT_EQ(psel_catalog_set_sales_org("1110"), 0);
    EXPECT_EQ(c.tolvixproducts.count, rows) << "not read again";
    psel_catalog_set_language(1513);
    EXPECT_EQ(psel_catalog_set_sales_org("1110"), 0);
    EXPECT_EQ(c.tolvixproducts.count, rows - 1) << "read anew in another language";

    gwdate date = {};
    EXPECT_EQ(psel_sales_org_date("1110", &date), 0);
    EXPECT_EQ(psel_sales_org_date("9999", &date), -1);
}

TEST_F(CatalogTest, AnUnknownSalesOrganisationIsReportedAndLeavesAnEmptyList)
{
    // Set up before the call, since the failure opens a message box that needs its OK answered for
    // the test to go on.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(psel_catalog_set_sales_org("9999"), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Sales organization not found in duv!"), std::wstring::npos);
    EXPECT_STREQ(psel_catalog().salesorg, "");
    EXPECT_EQ(psel_catalog_set_sales_org(""), -1);
    EXPECT_EQ(psel_catalog().tolvixproducts.count, 0);
}

TEST_F(CatalogTest, MethodDataOfAnOrderRowReadsItsProduct)
{
    psel_catalog_set_language(1512);
    auto row = std::make_unique<ord_rowtype>();
    auto block = std::make_unique<ombr_methoddatatype>();
    app_provisional_reset();
    std::strcpy(row->code[0], "JEN/A-125-2400");
    EXPECT_EQ(mlib_product_method_data(block.get(), row.get()), 0);
    EXPECT_STREQ(block->productcode, "JEN/A-125-2400");
    EXPECT_GT(static_cast<int>(block->nparams), 0);  // a packed field, read by value
    std::strcpy(row->code[0], "NOSUCH-1");
    // Clears the code written by the successful call, so an empty productcode afterwards proves
    // that the failed call wrote nothing.
    std::memset(block.get(), 0, sizeof *block);
    EXPECT_EQ(mlib_product_method_data(block.get(), row.get()), -1);
    EXPECT_STREQ(block->productcode, "") << "the block is left alone";
    app_provisional_reset();
}

// Does without the fixture, whose SetUp demands that the open succeeds.
TEST(CatalogMissing, OpenFailsAndTheProgramRunsOnWithEmptyTables)
{
    tavtest::TempDir dir;
    pseltest::useFolder(pseltest::narrow(dir.path()));
    EXPECT_EQ(psel_catalog_open(), -1);
    // Switching the language after a failed open must be harmless and leave the tables empty.
    psel_catalog_set_language(1513);
    EXPECT_EQ(psel_catalog().groups.count, 0);
    EXPECT_EQ(psel_catalog().products.count, 0);
    char id[32];
    EXPECT_EQ(psel_catalog_find_by_name(L"JEN active beam", id), -1);
    psel_catalog_close();
    // The folder setting outlasts this test, so it is pointed back at the samples for whatever
    // runs next.
    pseltest::useSampleFolders();
}

} // namespace
