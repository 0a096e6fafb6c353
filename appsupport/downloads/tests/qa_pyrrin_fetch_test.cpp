// Tests of fetching product models by name: the one-entry cache, the
// "Model not found" message, the stream form, offline models and the release
// of blocks across a change of mode.
#include "qa_download_fixture.h"

#include "model/engine/qm_api.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <string>

namespace {

using qadltest::DownloadTest;
using qadltest::modelBytes;
using qadltest::narrow;

// A null handle and a failing name query both give an empty text, so a comparison with the
// expected name ends as a plain mismatch. The buffer leaves room for 80 characters and the
// terminating zero.
std::wstring modelName(qm_handle h)
{
    wchar_t name[81] = {};
    return h && qm_get_model_namew(h, name, 81) == 0 ? name : L"";
}

// The two models differ in both name and content, so a test can tell from the handle or the bytes
// which one it was given. The paths are the request targets that requestsFor counts; the counts
// tell a download from a cache hit.
class PyrrinFetchTest : public DownloadTest {
protected:
    const std::string beamA = modelBytes("Beam A", 1200);
    const std::string beamB = modelBytes("Beam B", 2400);
    const std::string pathA = std::string(kDocuments) + "/beam_a.qmd";
    const std::string pathB = std::string(kDocuments) + "/beam_b.qmd";
};

TEST_F(PyrrinFetchTest, TheCacheHoldsTheLastModel)
{
    serveModel("beam_a.qmd", beamA);
    serveModel("beam_b.qmd", beamB);
    tavtest::ModalUiHarness harness;
    qm_handle first = qa_read_pyrrin("Beam_A.qmd", 1);
    qm_handle second = qa_read_pyrrin("Beam_A.qmd", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both handles are still held here, which gives the comparison its meaning: had the first been
    // released, the second could have been given the same address.
    EXPECT_NE(first, second) << "each call reads its own model";
    EXPECT_EQ(modelName(first), L"Beam A");
    EXPECT_EQ(modelName(second), L"Beam A");
    EXPECT_EQ(requestsFor(pathA), 1u);
    qm_release(first);
    qm_release(second);

    qm_handle upper = qa_read_pyrrin("BEAM_A.QMD", 1);
    EXPECT_EQ(modelName(upper), L"Beam A");
    EXPECT_EQ(requestsFor(pathA), 1u) << "the name is taken in lower case: a cache hit";
    qm_release(upper);

    // Reading Beam B pushes Beam A out of the single entry, so the read after it downloads again:
    // the count for beam_a.qmd goes from 1 to 2, while beam_b.qmd stays at 1.
    qm_handle b = qa_read_pyrrin("Beam_B.qmd", 1);
    EXPECT_EQ(modelName(b), L"Beam B");
    qm_release(b);
    qm_handle again = qa_read_pyrrin("beam_a.qmd", 1);
    EXPECT_EQ(modelName(again), L"Beam A");
    qm_release(again);
    EXPECT_EQ(requestsFor(pathA), 2u) << "Beam B replaced the entry";
    EXPECT_EQ(requestsFor(pathB), 1u);
    EXPECT_TRUE(harness.seen().empty());
}

TEST_F(PyrrinFetchTest, ClearingTheCacheFetchesAgain)
{
    serveModel("beam_a.qmd", beamA);
    qm_release(qa_read_pyrrin("beam_a.qmd", 1));
    // Without this call the second read would be a hit and the count would stay at 1.
    qa_download_cache_clear();
    qm_handle h = qa_read_pyrrin("beam_a.qmd", 1);
    EXPECT_EQ(modelName(h), L"Beam A");
    qm_release(h);
    EXPECT_EQ(requestsFor(pathA), 2u);
}

TEST_F(PyrrinFetchTest, ModelNotFoundIsShownOncePerNewName)
{
    serveModel("beam_b.qmd", beamB);
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(qa_read_pyrrin("Missing.qmd", 1), nullptr);
    // The last name is compared in lower case, so this spelling counts as the same name and adds
    // no second message.
    EXPECT_EQ(qa_read_pyrrin("MISSING.qmd", 1), nullptr);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Tav");
    EXPECT_EQ(harness.seen()[0].text, L"Model not found\r\nmissing.qmd");

    // A successful read also replaces the remembered name, so missing.qmd is reported afresh.
    qm_release(qa_read_pyrrin("beam_b.qmd", 1));
    EXPECT_EQ(qa_read_pyrrin("missing.qmd", 1), nullptr);
    ASSERT_EQ(harness.seen().size(), 2u) << "new again after another name";
    EXPECT_EQ(harness.seen()[1].text, L"Model not found\r\nmissing.qmd");

    EXPECT_EQ(qa_read_pyrrin("other.qmd", 0), nullptr);
    EXPECT_EQ(harness.seen().size(), 2u) << "without showMessage";
    // The three requests come from Missing, MISSING and the missing.qmd after Beam B: holding back
    // the message does not hold back the download.
    EXPECT_EQ(requestsFor(std::string(kDocuments) + "/missing.qmd"), 3u) << "failures are not cached";

    int32_t length = -1;
    EXPECT_EQ(qa_read_pyrrin_to_stream("missing.qmd", 1, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(harness.seen().size(), 3u) << "the stream form remembers its own last name";
    EXPECT_EQ(qa_read_pyrrin_to_stream("missing.qmd", 1, &length), nullptr);
    EXPECT_EQ(harness.seen().size(), 3u);
}

TEST_F(PyrrinFetchTest, TheStreamFormGivesTheServedBytes)
{
    serveModel("beam_a.qmd", beamA);
    int32_t length = -1;
    void* block = qa_read_pyrrin_to_stream("Beam_A.qmd", 1, &length);
    ASSERT_NE(block, nullptr);
    // Checked first because the next line takes beamA.size() bytes from the block and would read
    // past the end of a shorter one.
    ASSERT_EQ(static_cast<size_t>(length), beamA.size());
    EXPECT_EQ(std::string(static_cast<const char*>(block), beamA.size()), beamA);
    // Released before the second read, so the hit below shows that the cache does not depend on
    // the caller's block.
    qa_release_file_stream(block);

    qm_handle h = qa_read_pyrrin("beam_a.qmd", 1);
    EXPECT_EQ(modelName(h), L"Beam A");
    qm_release(h);
    EXPECT_EQ(requestsFor(pathA), 1u) << "both forms share the cache";
}

TEST_F(PyrrinFetchTest, TheModelTestUrlReplacesEveryModelUrl)
{
    // Only fixed.qmd is served, with Beam B in it: asking for Beam_A.qmd and getting Beam B shows
    // that the name no longer chooses the URL.
    serveModel("fixed.qmd", beamB);
    qa_set_pyrrin_test_url(document("fixed.qmd").c_str());
    qm_handle h = qa_read_pyrrin("Beam_A.qmd", 1);
    EXPECT_EQ(modelName(h), L"Beam B");
    qm_release(h);
    EXPECT_EQ(requestsFor(pathA), 0u);
    EXPECT_EQ(requestsFor(std::string(kDocuments) + "/fixed.qmd"), 1u);
}

TEST_F(PyrrinFetchTest, NamesAreEncodedIntoOneSegment)
{
    // From "A b/../c.qmd" the capital is lowered, the space becomes %20 and each slash %2F, while
    // the dots stay. With no bare slash left, the ".." is not a path step.
    serveModel("a%20b%2F..%2Fc.qmd", beamA);
    qm_handle h = qa_read_pyrrin("A b/../c.qmd", 1);
    EXPECT_EQ(modelName(h), L"Beam A");
    qm_release(h);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, std::string(kDocuments) + "/a%20b%2F..%2Fc.qmd");
}

TEST_F(PyrrinFetchTest, BadInputFailsQuietly)
{
    serveModel("junk.qmd", "this is no model file");
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(qa_read_pyrrin("junk.qmd", 1), nullptr) << "the model reader's failure";
    EXPECT_EQ(qa_read_pyrrin("", 1), nullptr);
    EXPECT_EQ(qa_read_pyrrin(nullptr, 1), nullptr);
    EXPECT_EQ(qa_read_pyrrin("..", 1), nullptr);
    EXPECT_EQ(qa_read_pyrrin(".", 1), nullptr);
    int32_t length = -1;
    EXPECT_EQ(qa_read_pyrrin_to_stream("", 1, &length), nullptr);
    EXPECT_EQ(length, 0);
    qa_set_net_download_info(0, "", "", "", qa_env().webbaseurl);
    EXPECT_EQ(qa_read_pyrrin("beam_a.qmd", 1), nullptr) << "no model base URL";
    EXPECT_TRUE(harness.seen().empty());
    // Only junk.qmd got as far as the server; the empty, null and dot names and the read without a
    // base URL ended before a request.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(PyrrinFetchTest, OfflineModelsComeFromTheSearchFolders)
{
    ASSERT_TRUE(tavtest::writeFileBytes(temp.file(L"offline\\beam_a.qmd"), beamA));
    qa_set_net_download_info(1, "", "", qa_env().modelbaseurl, qa_env().webbaseurl);
    tavtest::ModalUiHarness harness;
    qm_handle h = qa_read_pyrrin("Beam_A.qmd", 1);
    EXPECT_EQ(modelName(h), L"Beam A");
    qm_release(h);
    int32_t length = -1;
    void* block = qa_read_pyrrin_to_stream("BEAM_A.qmd", 1, &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(block), static_cast<size_t>(length)), beamA);
    qa_release_file_stream(block);

    EXPECT_EQ(qa_read_pyrrin("beam_b.qmd", 1), nullptr);
    // Taken from the offline folder this path leads back to the file written above, so null means
    // the name was refused, not that the file is missing. With showMessage 0 it adds no message to
    // the one for beam_b.qmd.
    EXPECT_EQ(qa_read_pyrrin("..\\offline\\beam_a.qmd", 0), nullptr) << "names stay inside the folders";
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Model not found\r\nbeam_b.qmd");
    EXPECT_TRUE(server.requests().empty());
}

// The sample set's models are found offline in the data folder under the
// names the air-device symbols and the model tabs ask for (any case), with
// the model they name inside.
TEST_F(PyrrinFetchTest, SampleModelsAreFoundOfflineByTheirNames)
{
    const std::string bin = narrow(tavtest::binPath());
    qa_init_paths("Tav Test", bin.c_str(), (bin + "\\data").c_str(), (bin + "\\..\\Offline").c_str(), "");
    qa_set_net_download_info(1, "", "", qa_env().modelbaseurl, qa_env().webbaseurl);
    tavtest::ModalUiHarness harness;
    const struct {
        const char* name;
        const wchar_t* model;
    } cases[] = {
        {"arvela_adevice_JEN.qmd", L"JEN active chilled beam"},
        {"arvela_adevice_MIJ_NUK.QMD", L"MIJ ceiling diffuser on NUK plenum box"},
        {"arvela_adevice_qum.qmd", L"QUM rectangular damper"},
    };
    for (const auto& c : cases) {
        qm_handle h = qa_read_pyrrin(c.name, 1);
        // A model that is not found reads as an empty name, so the loop goes on to the other rows;
        // the streamed file name tells which row failed.
        EXPECT_EQ(modelName(h), c.model) << c.name;
        qm_release(h);
    }
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PyrrinFetchTest, BlocksAreReleasedWhateverTheModeMeanwhile)
{
    serveModel("beam_a.qmd", beamA);
    ASSERT_TRUE(tavtest::writeFileBytes(temp.file(L"data\\beam_b.qmd"), beamB));
    int32_t length = 0;
    void* online = qa_read_pyrrin_to_stream("beam_a.qmd", 0, &length);
    ASSERT_NE(online, nullptr);
    void* download = qa_file_stream_download(nullptr, document("beam_a.qmd").c_str(), &length);
    ASSERT_NE(download, nullptr);
    // The two blocks made online are released while the mode is offline, and the offline block
    // after the switch back. A release that went by the current mode would treat all three the
    // wrong way.
    qa_set_net_download_info(1, "", "", qa_env().modelbaseurl, qa_env().webbaseurl);
    void* offline = qa_read_pyrrin_to_stream("beam_b.qmd", 0, &length);
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(GlobalSize(GlobalHandle(offline)), beamB.size()) << "offline bytes come in a gw block too";
    qa_release_file_stream(online);
    qa_release_file_stream(download);
    qa_set_net_download_info(0, "", "", qa_env().modelbaseurl, qa_env().webbaseurl);
    qa_release_file_stream(offline);
}

} // namespace
