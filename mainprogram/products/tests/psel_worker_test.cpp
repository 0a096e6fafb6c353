// The picture worker of the product list against the loopback stand-in of
// the web service, and with the offline pictures.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "downloads/qa_netsettings.h"
#include "http_standin.h"
#include "psel_state.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"

namespace {

// Group 6000 of the sample catalogue, in list order; group 1000 holds
// other products.
const char* const kBeams[] = {"JEN", "JOK", "QIK", "QOK", "QON", "WIZ"};

// Reads a picture from the Offline folder that takes the place of binPath's last component: "qok"
// gives Offline\qok_plst.png. The id is widened character by character, which suits plain ASCII
// ids.
std::string samplePicture(const char* lowerId)
{
    const std::wstring bin = tavtest::binPath();
    const std::wstring offline = bin.substr(0, bin.find_last_of(L'\\')) + L"\\Offline\\";
    return tavtest::readFileBytes(offline + std::wstring(lowerId, lowerId + std::strlen(lowerId)) + L"_plst.png");
}

class PictureWorkerTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // server or a sample picture.
        ASSERT_TRUE(server_.running());
        png_ = samplePicture("qok");
        ASSERT_FALSE(png_.empty());
        qa_set_net_download_info(0, "", "", "", server_.url("").c_str());
    }
    // Counts the rows that can be read and have their picture; a row whose read fails is not
    // counted.
    int picturesShown()
    {
        int n = 0;
        for (int i = 0; i < psel_list_count(); ++i) {
            psel_listitemtype item;
            bool picture = false;
            if (psel_list_get(i, &item, &picture) == 0 && picture)
                ++n;
        }
        return n;
    }
    int filesKept() { return tavtest::entriesIn(psel_picture_folder()); }
    // False when a worker still runs after the time limit, hence the ASSERT_TRUE around its calls:
    // the counts that follow mean little before the workers have ended.
    bool workersDone() { return pumpUntil([] { return psel_workers_running() == 0; }, 15000); }
    tavtest::HttpStandin server_;
    std::string png_;
};

TEST_F(PictureWorkerTest, TheListShowsAtOnceAndFillsInAsPicturesArrive)
{
    // JEN is the first row. Its late answer is what lets the count right after the selection be 0;
    // the next four are served without delay and WIZ is not served.
    server_.addSlow("/JEN/thumbnail", 2000, png_);
    for (const char* id : {"JOK", "QIK", "QOK", "QON"})
        server_.addFile(std::string("/") + id + "/thumbnail", png_, "image/png");
    selectGroup(6000);
    EXPECT_EQ(SendMessageW(GetDlgItem(wnd_, PSEL_LIST_ID), LB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(picturesShown(), 0) << "the first picture is still on its way";
    ASSERT_TRUE(pumpUntil([&] { return picturesShown() == 5; }, 15000));
    ASSERT_TRUE(workersDone());
    EXPECT_EQ(picturesShown(), 5) << "WIZ has none (404)";
    EXPECT_EQ(filesKept(), 5) << "one file a picture";
    psel_listitemtype item;
    bool picture = false;
    // Both the flag and the row come from this call; the flag starts as false, so a read that
    // fails shows up in the next check.
    psel_list_get(0, &item, &picture);
    EXPECT_TRUE(picture);
    const std::wstring file = item.picturefile;
    // rfind with position 0 looks at the start alone, so this is a prefix test.
    EXPECT_EQ(file.rfind(psel_picture_folder(), 0), 0u) << "in the private folder";
    EXPECT_EQ(file.substr(file.size() - 4), L".png");
    EXPECT_EQ(file.find(L"jen"), std::wstring::npos) << "a unique name, not the product's";
    psel_list_clear(0);
    EXPECT_EQ(filesKept(), 0) << "each file goes with its picture";
}

TEST_F(PictureWorkerTest, BadPicturesLeaveTheirRowsEmptyAndNoFile)
{
    // Four kinds of answer: a web page, an empty body, a picture cut in half, and a whole picture
    // under a foreign content type. QON and WIZ are not served, so QOK's is the one picture that
    // can appear.
    server_.addFile("/JEN/thumbnail", "<html><body>Not a picture</body></html>", "text/html");
    server_.addFile("/JOK/thumbnail", "", "image/png");
    server_.addFile("/QIK/thumbnail", png_.substr(0, png_.size() / 2), "image/png");
    server_.addFile("/QOK/thumbnail", png_, "application/x-evil; name=a.exe");
    selectGroup(6000);
    ASSERT_TRUE(workersDone());
    EXPECT_EQ(picturesShown(), 1);
    psel_listitemtype item;
    bool picture = false;
    // Row 3 is QOK, counting from JEN as row 0.
    psel_list_get(3, &item, &picture);
    EXPECT_TRUE(picture);
    const std::wstring file = item.picturefile;
    EXPECT_EQ(file.substr(file.size() - 4), L".png") << "the extension only from the allowed ones";
    EXPECT_EQ(filesKept(), 1);
}

TEST_F(PictureWorkerTest, SwitchingGroupMidDownloadShowsNothingOfTheOldList)
{
    for (const char* id : kBeams)
        server_.addSlow(std::string("/") + id + "/thumbnail", 400, png_);
    selectGroup(6000);
    // 50 ms is well below the server's delay of 400, so the switch comes while the first picture
    // is under way. Sleep handles no window messages, unlike pumpUntil.
    Sleep(50);
    selectGroup(1000);
    ASSERT_TRUE(workersDone());
    EXPECT_EQ(psel_get_selected_group(), 1000);
    EXPECT_EQ(picturesShown(), 0) << "group 1000's pictures are not served";
    EXPECT_EQ(filesKept(), 0) << "the old worker's picture went with its file";
}

TEST_F(PictureWorkerTest, FiftyFillAndSwitchCyclesLeaveNoFile)
{
    for (const char* id : kBeams)
        server_.addSlow(std::string("/") + id + "/thumbnail", 20, png_);
    for (const char* id : {"MIJ", "MIK", "MIZ", "ZOM"})
        server_.addFile(std::string("/") + id + "/thumbnail", png_, "image/png");
    // Even cycles choose group 6000 and odd ones 1000; the last cycle is 49, so the run ends on
    // group 1000.
    for (int cycle = 0; cycle < 50; ++cycle) {
        selectGroup(cycle % 2 ? 1000 : 6000);
        // The condition never holds, so this pumps messages for the whole time, 0 to 6 in turn.
        // That is shorter than the delay of 20, which makes switches fall into running downloads
        // at varying points.
        pumpUntil([] { return false; }, cycle % 7);
    }
    ASSERT_TRUE(workersDone());
    EXPECT_EQ(psel_get_selected_group(), 1000);
    // Compares the two counts with each other, not with a fixed number: each picture shown must
    // hold exactly one file.
    EXPECT_EQ(picturesShown(), filesKept());
    psel_list_clear(1);
    EXPECT_EQ(filesKept(), 0);
    EXPECT_EQ(psel_get_selected_group(), 0);
}

TEST_F(PictureWorkerTest, ShutDownWithADownloadInFlightLeavesNoFile)
{
    server_.addSlow("/JEN/thumbnail", 800, png_);
    selectGroup(6000);
    Sleep(100);
    // Makes sure that the download is in flight; otherwise the release below would have nothing to
    // wait for and the test would prove nothing.
    ASSERT_EQ(psel_workers_running(), 1);
    psel_release();
    EXPECT_EQ(psel_workers_running(), 0) << "the shut-down waited for it";
    EXPECT_EQ(filesKept(), 0);
    EXPECT_EQ(GetFileAttributesW(psel_picture_folder()), INVALID_FILE_ATTRIBUTES) << "the folder is gone";
    // Starts the module again after the release above, before the fixture's own clean-up runs.
    psel_init();
}

TEST_F(PictureWorkerTest, OfflinePicturesComeFromTheOfflineFolderWithoutFiles)
{
    // The 1 selects the offline pictures, where SetUp passed 0 with the server's address. The
    // server still runs, so its empty request list shows that nothing was fetched from it.
    qa_set_net_download_info(1, "", "", "", "");
    selectGroup(6000);
    ASSERT_TRUE(workersDone());
    EXPECT_EQ(picturesShown(), 6);
    EXPECT_EQ(filesKept(), 0);
    EXPECT_TRUE(server_.requests().empty());
}

} // namespace
