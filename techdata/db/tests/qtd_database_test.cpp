// The technical database of the process: opening once, missing and damaged
// files, nested quick reads, closing.
#include <gtest/gtest.h>

#include "database/velda_access.h"
#include "db/qpdcore.h"
#include "db/qtd_database.h"
#include "modal_ui_harness.h"
#include "tavqtd_test_support.h"

using qtdtest::narrow;
using qtdtest::samplePath;

namespace {

class QtdDatabase : public ::testing::Test {
protected:
    // The handle belongs to the process, so one left open by another test would make
    // qtd_open_database ignore the paths given here.
    void SetUp() override { qtd_close(); }
    void TearDown() override { qtd_close(); }

    const std::string ddq = narrow(samplePath(L"TAVQTD.DDQ"));
    const std::string data = narrow(samplePath(L"TAVQTD.QTD"));
};

} // namespace

TEST_F(QtdDatabase, OpensOnceAndHandsLaterCallersTheSameHandle)
{
    const int16_t handle = qtd_open_database(ddq.c_str(), data.c_str());
    ASSERT_GE(handle, 0);
    EXPECT_EQ(qtd_gethandle(), handle);
    EXPECT_EQ(ddq, qpdcore_ddqFilename());

    tavtest::TempDir dir;
    // Nothing is written at this path, and "nowhere.qtd" is not created either. Getting the handle
    // back shows that an open database is returned before the files are looked at.
    const std::string otherDdq = narrow(dir.file(L"OTHER.DDQ"));
    EXPECT_EQ(qtd_open_database(otherDdq.c_str(), "nowhere.qtd"), handle);
    EXPECT_EQ(ddq, qpdcore_ddqFilename());

    EXPECT_EQ(qtd_close(), 0);
    EXPECT_LT(qtd_gethandle(), 0);
    EXPECT_LT(qtd_close(), 0);
}

TEST_F(QtdDatabase, MissingFileIsReportedAndNothingIsRemembered)
{
    tavtest::TempDir dir;
    const std::string missing = narrow(dir.file(L"TAVQTD.QTD"));
    const std::string missingDdq = narrow(dir.file(L"TAVQTD.DDQ"));
    // Each case pairs one sample file with one missing path, so the text of the box shows which of
    // the two was found missing.
    struct Case {
        std::string ddq, data, reported;
    } cases[] = {{missingDdq, data, missingDdq}, {ddq, missing, missing}};
    for (const Case& c : cases) {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qtd_open_database(c.ddq.c_str(), c.data.c_str()), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        const std::wstring expected = L"File not found\r\n" + std::wstring(c.reported.begin(), c.reported.end());
        EXPECT_EQ(harness.seen()[0].text, expected);
        EXPECT_EQ(qtd_gethandle(), -1);
    }
    // A later call tries again.
    EXPECT_GE(qtd_open_database(ddq.c_str(), data.c_str()), 0);
}

TEST_F(QtdDatabase, DamagedFilesGiveANegativeHandleWithoutAMessage)
{
    tavtest::TempDir dir;
    const std::wstring damagedData = dir.file(L"DAMAGED.QTD");
    const std::wstring damagedDdq = dir.file(L"DAMAGED.DDQ");
    // The damaged files do exist, so they pass the file check and the refusal comes from the
    // engine, which is why no box is expected.
    const std::string noise(8192, '\x5a');
    ASSERT_TRUE(tavtest::writeFileBytes(damagedData, noise));
    ASSERT_TRUE(tavtest::writeFileBytes(damagedDdq, noise));
    // A data file cut short after its first page.
    const std::wstring cut = dir.file(L"CUT.QTD");
    ASSERT_TRUE(tavtest::writeFileBytes(cut, tavtest::readFileBytes(samplePath(L"TAVQTD.QTD")).substr(0, 100)));
    struct Case {
        std::string ddq, data;
    } cases[] = {{ddq, narrow(damagedData)}, {narrow(damagedDdq), data}, {ddq, narrow(cut)}};
    for (const Case& c : cases) {
        tavtest::ModalUiHarness harness;
        EXPECT_LT(qtd_open_database(c.ddq.c_str(), c.data.c_str()), 0) << c.data;
        EXPECT_LT(qtd_gethandle(), 0);
        EXPECT_TRUE(harness.seen().empty());
    }
    // The refused opens left the stored handle negative, so this call goes through the whole
    // opening again.
    EXPECT_GE(qtd_open_database(ddq.c_str(), data.c_str()), 0);
}

TEST_F(QtdDatabase, ReadingBeforeOpeningIsRefused)
{
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qtd_beginread(), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Technical database not initialized!");
    // This end still lowers the nesting count, to -1; the next successful file check in
    // qtd_open_database sets it back to 0.
    EXPECT_LT(qtd_endread(), 0);
}

TEST_F(QtdDatabase, QuickReadsNestAndTheOutermostEndClosesTheFile)
{
    const int16_t handle = qtd_open_database(ddq.c_str(), data.c_str());
    ASSERT_GE(handle, 0);
    EXPECT_EQ(qtd_beginread(), handle);
    // The file is already open, so this begin only raises the count to 2. The first end lowers it
    // to 1 and returns 0 without calling the engine; the second reaches 0 and ends the quick read.
    EXPECT_EQ(qtd_beginread(), handle);
    EXPECT_TRUE(qbfileisopen(handle));
    EXPECT_EQ(qtd_endread(), 0);
    EXPECT_TRUE(qbfileisopen(handle));
    qtd_endread();
    EXPECT_FALSE(qbfileisopen(handle));
}

TEST_F(QtdDatabase, UnmatchedEndsDoNotCarryOverToTheNextRead)
{
    const int16_t handle = qtd_open_database(ddq.c_str(), data.c_str());
    ASSERT_GE(handle, 0);
    // These ends take the count to -2. Without the restart in qtd_beginread, two begins would only
    // bring it back to 0, and the first end after them would close the file.
    qtd_endread();
    qtd_endread();
    // The count starts again at 0: two begins and one end keep the file open.
    qtd_beginread();
    qtd_beginread();
    qtd_endread();
    EXPECT_TRUE(qbfileisopen(handle));
    qtd_endread();
    EXPECT_FALSE(qbfileisopen(handle));
}

TEST_F(QtdDatabase, OpensADataFileWithTheRememberedDefinition)
{
    tavtest::TempDir dir;
    const std::string fresh = narrow(dir.file(L"NEW.QTD"));
    // Called directly because qtd_open_database, which normally stores the definition path, is not
    // used in this test.
    qpdcore_init(nullptr, nullptr, ddq.c_str());
    EXPECT_EQ(qpdf_open_database(fresh.c_str(), 0), -1);
    // The create flag skips the check that the data file exists, which made the call before it
    // return -1.
    const int16_t handle = qpdf_open_database(fresh.c_str(), 1);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(qbgetnrecs(handle), 0);
    // This handle came straight from qpdf_open_database and is not the stored one, so the
    // qtd_close in TearDown would not close it.
    qbclosedatabase(handle);
    const int16_t again = qpdf_open_database(fresh.c_str(), 0);
    EXPECT_GE(again, 0);
    qbclosedatabase(again);
}

// Needs no fixture, since only the core record is touched. The path left in it does no harm to
// later tests: qtd_open_database stores its own before opening.
TEST(QpdCore, HoldsOnlyTheDefinitionFile)
{
    qpdcore_init("ignored", "ignored", "C:\\data\\TAVQTD.DDQ");
    qpdcore_set_market_area("FI");
    qpdcore_set_user_lng(3);
    EXPECT_STREQ(qpdcore_ddqFilename(), "C:\\data\\TAVQTD.DDQ");
    EXPECT_STREQ(qpdcore_marketArea(), "");
    EXPECT_EQ(qpdcore_pcodeAttId(), 0);
    EXPECT_EQ(qpdcore_pdescAttId(), 0);
}
