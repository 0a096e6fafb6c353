// TavDesign started on bad data: no data folder, an empty one, a damaged
// catalogue, a damaged technical database. The program says what is wrong,
// never crashes, ends cleanly or stays usable, and writes nothing over a
// file it could not read.
#include "e2e_fixture.h"

#include <string>

#include "tav_test_support.h"

namespace {

using BadInputTest = e2e::E2eTest;

// Start-up without the language texts ends with -1 after its message.
void expectEndsForMissingData(const std::wstring& texts, int exitCode)
{
    EXPECT_NE(texts.find(L"Important datafile missing"), std::wstring::npos) << progrun::narrow(texts);
    EXPECT_EQ(exitCode, -1);
}

TEST_F(BadInputTest, MissingDataFolderEndsStartUpWithItsMessages)
{
    copy_.clearData(true);
    const std::wstring texts = answerBoxes();
    EXPECT_NE(texts.find(L"Duv initialization failed"), std::wstring::npos) << progrun::narrow(texts);
    expectEndsForMissingData(texts, program_->exitCode(e2e::kStartWait));
    EXPECT_EQ(GetFileAttributesW(copy_.file(L"data").c_str()), INVALID_FILE_ATTRIBUTES) << "no data folder is made";
}

TEST_F(BadInputTest, EmptyDataFolderEndsStartUpAndStaysEmpty)
{
    copy_.clearData(false);
    const std::wstring texts = answerBoxes();
    expectEndsForMissingData(texts, program_->exitCode(e2e::kStartWait));
    EXPECT_EQ(tavtest::entriesIn(copy_.file(L"data")), 0);
}

TEST_F(BadInputTest, DamagedCatalogueIsReportedAndTheProgramRunsOnWithoutWritingIt)
{
    // Its head overwritten: the file is no database any more.
    const std::wstring catalogue = copy_.dataFile(L"TAVQPC.DUV");
    std::string bytes = tavtest::readFileBytes(catalogue);
    ASSERT_GT(bytes.size(), 1000u);
    for (size_t i = 0; i < 64; ++i)
        bytes[i] = static_cast<char>(0x5A ^ (i * 13));
    ASSERT_TRUE(tavtest::writeFileBytes(catalogue, bytes));

    const std::wstring texts = answerBoxes();
    EXPECT_NE(texts.find(L"Duv initialization failed"), std::wstring::npos) << progrun::narrow(texts);
    ASSERT_NE(main_, nullptr) << "start-up goes on";
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    EXPECT_EQ(groupsInTree(), 0) << "no catalogue, no groups";
    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(catalogue), bytes);
}

TEST_F(BadInputTest, DamagedTechnicalDatabaseLeavesTheProgramUsableAndTheFileAsItWas)
{
    // Its middle overwritten with garbage.
    const std::wstring techdata = copy_.dataFile(L"TAVQTD.QTD");
    std::string bytes = tavtest::readFileBytes(techdata);
    ASSERT_GT(bytes.size(), 1000u);
    for (size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    ASSERT_TRUE(tavtest::writeFileBytes(techdata, bytes));

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"JEN"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"bad_techdata_product_view", L"JEN/", 3));
    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(techdata), bytes);
}

TEST_F(BadInputTest, DamagedQuotationFileIsReportedAndNeitherTakenNorWritten)
{
    // The sample quotation with its middle overwritten with garbage.
    std::string bytes = tavtest::readFileBytes(copy_.dataFile(L"SAMPLE.TAV"));
    ASSERT_GT(bytes.size(), 1000u);
    for (size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i)
        bytes[i] = static_cast<char>(0x3C ^ (i * 11));
    const std::wstring damaged = copy_.file(L"DAMAGED.TAV");
    ASSERT_TRUE(tavtest::writeFileBytes(damaged, bytes));

    ASSERT_NO_FATAL_FAILURE(startProgram());
    const std::wstring title = progrun::windowText(main_);
    ASSERT_NO_FATAL_FAILURE(openFromMenu(damaged));
    const std::wstring message = answerBox(L"damaged_tav_message");
    ASSERT_FALSE(message.empty()) << "no message about the damaged file";
    EXPECT_NE(message.find(L"DAMAGED.TAV"), std::wstring::npos) << progrun::narrow(message);
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "one message";
    EXPECT_EQ(progrun::windowText(main_), title) << "the open document stays the fresh one";

    // Still usable: the order list of the fresh quotation, then a search.
    ASSERT_NE(showOrderList(), nullptr);
    shoot(main_, L"damaged_tav_order_list");
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"JEN"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"damaged_tav_product_view", L"JEN/", 3));
    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(damaged), bytes);
}

} // namespace
