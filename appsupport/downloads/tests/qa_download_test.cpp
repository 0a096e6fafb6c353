// Tests of fetching URLs into memory, files and gw blocks against the
// stand-in web service, of content types, and of offline pictures.
#include "qa_download_fixture.h"

#include "downloads/qa_offline_image.h"
#include "fonts/qa_memfault.h"

#include "modal_ui_harness.h"

#include <cstring>
#include <memory>

namespace {

using qadltest::DownloadTest;
using qadltest::narrow;

std::wstring wide(const std::string& text)
{
    wchar_t buffer[600] = {};
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, buffer, 600);
    return buffer;
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(DownloadTest, FileDownloadWritesTheServedBytes)
{
    const std::string bytes("picture\0bytes\r\n\xff", 17);
    server.addFile("/pics/p.png", bytes, "image/png");
    const std::wstring target = temp.file(L"p.png");
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(qa_file_download(nullptr, server.url("/pics/p.png").c_str(), narrow(target).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(target), bytes);
    EXPECT_FALSE(exists(target + L"_tmp"));

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header("User-Agent"), "Tav Test") << "the application title names the client";
    EXPECT_TRUE(harness.seen().empty());
}

TEST_F(DownloadTest, FailedFileDownloadsKeepTheOldFile)
{
    server.addFile("/pics/new.png", "new bytes", "image/png");
    const std::wstring target = temp.file(L"old.png");
    ASSERT_TRUE(tavtest::writeFileBytes(target, "old bytes"));
    tavtest::ModalUiHarness harness;

    EXPECT_EQ(qa_file_download(nullptr, server.url("/pics/missing.png").c_str(), narrow(target).c_str()), -1);
    EXPECT_EQ(tavtest::readFileBytes(target), "old bytes") << "404";
    EXPECT_FALSE(exists(target + L"_tmp"));

    // A target that cannot be replaced: held open without sharing (Wine
    // replaces a read-only file where Windows refuses), or a folder.
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(qa_file_download(nullptr, server.url("/pics/new.png").c_str(), narrow(target).c_str()), -1);
    CloseHandle(held);
    EXPECT_EQ(tavtest::readFileBytes(target), "old bytes") << "target in use";
    EXPECT_FALSE(exists(target + L"_tmp")) << "no temporary file is left behind";
    const std::wstring folder = temp.file(L"folder.png");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(qa_file_download(nullptr, server.url("/pics/new.png").c_str(), narrow(folder).c_str()), -1);
    EXPECT_FALSE(exists(folder + L"_tmp"));

    EXPECT_EQ(qa_file_download(nullptr, "", narrow(target).c_str()), -1);
    EXPECT_EQ(qa_file_download(nullptr, nullptr, narrow(target).c_str()), -1);
    EXPECT_EQ(qa_file_download(nullptr, server.url("/pics/new.png").c_str(), ""), -1);
    EXPECT_EQ(qa_file_download(nullptr, server.url("/pics/new.png").c_str(), nullptr), -1);
    EXPECT_EQ(qa_file_download(nullptr, server.url("/pics/new.png").c_str(), std::string(600, 'a').c_str()), -1)
        << "a file name over 599 characters";
    EXPECT_EQ(tavtest::readFileBytes(target), "old bytes");
    EXPECT_TRUE(harness.seen().empty()) << "these failures show nothing";
    EXPECT_EQ(server.requests().size(), 3u) << "bad arguments send nothing";
}

TEST_F(DownloadTest, StreamDownloadsGiveAGwBlockOfTheExactLength)
{
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    server.addFile("/files/big.bin", bytes);
    server.addSlow("/files/slow.bin", 1500, "late but whole");
    int32_t length = -1;
    void* block = qa_file_stream_download(nullptr, server.url("/files/big.bin").c_str(), &length);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(length, 70000);
    EXPECT_EQ(GlobalSize(GlobalHandle(block)), 70000u);
    EXPECT_EQ(std::string(static_cast<const char*>(block), 70000), bytes);
    qa_release_file_stream(block);

    block = qa_file_stream_download(nullptr, server.url("/files/slow.bin").c_str(), &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(block), static_cast<size_t>(length)), "late but whole");
    qa_release_file_stream(block);

    tavtest::ModalUiHarness harness;
    length = -1;
    EXPECT_EQ(qa_file_stream_download(nullptr, server.url("/files/none.bin").c_str(), &length), nullptr);
    EXPECT_EQ(length, 0);
    length = -1;
    EXPECT_EQ(qa_file_stream_download(nullptr, "", &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(harness.seen().empty());
    qa_release_file_stream(nullptr);
}

TEST_F(DownloadTest, AFailedBlockAllocationIsReported)
{
    server.addFile("/files/a.bin", "abc");
    tavtest::ModalUiHarness harness;
    qa_gwmem_fail_at(1);
    int32_t length = -1;
    EXPECT_EQ(qa_file_stream_download(nullptr, server.url("/files/a.bin").c_str(), &length), nullptr);
    qa_gwmem_fail_at(0);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Tav");
    EXPECT_EQ(harness.seen()[0].text, L"File memory allocation failed!");
}

TEST_F(DownloadTest, ARefusedConnectionFailsWithoutMessage)
{
    auto stopped = std::make_unique<tavtest::HttpStandin>();
    const std::string url = stopped->url("/files/a.bin");
    stopped.reset();
    tavtest::ModalUiHarness harness;
    int32_t length = -1;
    EXPECT_EQ(qa_file_stream_download(nullptr, url.c_str(), &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(qa_file_download(nullptr, url.c_str(), narrow(temp.file(L"a.bin")).c_str()), -1);
    char type[40] = "keep";
    EXPECT_EQ(qa_file_get_content_type(nullptr, url.c_str(), type, sizeof type), -1);
    EXPECT_FALSE(exists(temp.file(L"a.bin")));
    EXPECT_TRUE(harness.seen().empty()) << "the client started; the server could not be reached";
}

TEST_F(DownloadTest, ContentTypeOfAUrl)
{
    server.addFile("/pics/a", "x", "image/jpeg; charset=binary");
    char type[80] = {};
    EXPECT_EQ(qa_file_get_content_type(nullptr, server.url("/pics/a").c_str(), type, sizeof type), 0);
    EXPECT_STREQ(type, "image/jpeg; charset=binary");
    char small[7] = "xxxxxx";
    EXPECT_EQ(qa_file_get_content_type(nullptr, server.url("/pics/a").c_str(), small, sizeof small), 0);
    EXPECT_STREQ(small, "image/") << "cut to size - 1 and terminated";

    std::strcpy(type, "keep");
    EXPECT_EQ(qa_file_get_content_type(nullptr, server.url("/pics/none").c_str(), type, sizeof type), -1);
    EXPECT_EQ(qa_file_get_content_type(nullptr, "", type, sizeof type), -1);
    EXPECT_STREQ(type, "keep");

    char name[QA_PATH_SIZE] = "photo.tmp";
    ASSERT_EQ(qa_file_get_content_type(nullptr, server.url("/pics/a").c_str(), type, sizeof type), 0);
    qa_set_image_file_extension_by_contenttype(name, type);
    EXPECT_STREQ(name, "photo.JPG");
}

TEST_F(DownloadTest, BasicAuthorisationOnlyWithAUser)
{
    server.addFile("/wp-json/tav/v1/product/fan/thumbnail", "thumb", "image/png");
    server.requireBasic("/wp-json/tav/v1/product/", "user", "password");
    char url[QA_TESTURL_SIZE] = {};
    qa_web_page_thumbnail_URL("fan", url);
    const std::wstring target = temp.file(L"fan.png");

    tavtest::ModalUiHarness harness;
    EXPECT_EQ(qa_file_download(nullptr, url, narrow(target).c_str()), -1) << "no user";
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Tav");
    EXPECT_EQ(harness.seen()[0].text, L"Password required to download file!");

    qa_set_net_download_info(0, "user", "wrong", qa_env().modelbaseurl, qa_env().webbaseurl);
    EXPECT_EQ(qa_file_download(nullptr, url, narrow(target).c_str()), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[1].text, L"Password required to download file!");
    EXPECT_FALSE(exists(target));

    qa_set_net_download_info(0, "user", "password", qa_env().modelbaseurl, qa_env().webbaseurl);
    EXPECT_EQ(qa_file_download(nullptr, url, narrow(target).c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(target), "thumb");
    char type[40] = {};
    EXPECT_EQ(qa_file_get_content_type(nullptr, url, type, sizeof type), 0);
    EXPECT_STREQ(type, "image/png");
    EXPECT_EQ(harness.seen().size(), 2u);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].hasHeader("Authorization"));
    // Expected values from Python's base64 module.
    EXPECT_EQ(seen[1].header("Authorization"), "Basic dXNlcjp3cm9uZw==");
    EXPECT_EQ(seen[2].header("Authorization"), "Basic dXNlcjpwYXNzd29yZA==");
    EXPECT_EQ(seen[3].header("Authorization"), "Basic dXNlcjpwYXNzd29yZA==");
}

TEST_F(DownloadTest, ATestUrlOnAnotherOriginGetsNoCredentials)
{
    server.addFile("/test/thumb.png", "thumb", "image/png");
    qa_set_net_download_info(0, "user", "password", qa_env().modelbaseurl, qa_env().webbaseurl);
    const std::string elsewhere = "http://localhost:" + std::to_string(server.port()) + "/test/thumb.png";
    qa_set_thumbnail_test_url(elsewhere.c_str());
    char url[QA_TESTURL_SIZE] = {};
    qa_web_page_thumbnail_URL("fan", url);
    ASSERT_EQ(std::string(url), elsewhere);
    EXPECT_EQ(qa_file_download(nullptr, url, narrow(temp.file(L"t.png")).c_str()), 0);

    qa_set_thumbnail_test_url(server.url("/test/thumb.png").c_str());
    qa_web_page_thumbnail_URL("fan", url);
    EXPECT_EQ(qa_file_download(nullptr, url, narrow(temp.file(L"t.png")).c_str()), 0);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].hasHeader("Authorization")) << "another origin";
    EXPECT_EQ(seen[1].header("Authorization"), "Basic dXNlcjpwYXNzd29yZA==") << "the service's own origin";
}

TEST_F(DownloadTest, CredentialsForAPlainHttpServiceAreNeverSent)
{
    // The service named by a host name that is not a loopback host by its
    // written form: the request is not made at all.
    qa_set_net_download_info(0, "user", "password", "http://tav.invalid/doc", "http://tav.invalid/product");
    tavtest::ModalUiHarness harness;
    int32_t length = -1;
    EXPECT_EQ(qa_file_stream_download(nullptr, "http://tav.invalid/doc/x.qmd", &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(harness.seen().empty());
}

class OfflineImageTest : public DownloadTest {};

TEST_F(OfflineImageTest, ExtensionsAreTriedInOrder)
{
    ASSERT_TRUE(tavtest::writeFileBytes(temp.file(L"offline\\fan.GIF"), "g"));
    ASSERT_TRUE(tavtest::writeFileBytes(temp.file(L"data\\fan.PNG"), "p"));
    ASSERT_TRUE(tavtest::writeFileBytes(temp.file(L"prog\\damper.JPG"), "j"));
    ASSERT_TRUE(tavtest::writeFileBytes(temp.file(L"offline\\damper.BMP"), "b"));
    char out[600] = {};
    EXPECT_EQ(qa_get_offline_image_full_filename("fan", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), narrow(temp.file(L"data\\fan.PNG")));
    wchar_t wout[600] = {};
    EXPECT_EQ(qa_get_offline_image_full_filename_wsz("fan", wout, sizeof wout), 1);
    EXPECT_EQ(std::wstring(wout), wide(out)) << "the wide form gives the same path";
    EXPECT_EQ(qa_get_offline_image_full_filename("damper", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), narrow(temp.file(L"offline\\damper.BMP"))) << ".BMP before .JPG";

    std::strcpy(out, "keep");
    EXPECT_EQ(qa_get_offline_image_full_filename("missing", out, sizeof out), 0);
    EXPECT_EQ(qa_get_offline_image_full_filename("", out, sizeof out), 0);
    EXPECT_EQ(qa_get_offline_image_full_filename("..\\prog\\fan", out, sizeof out), 0);
    EXPECT_EQ(qa_get_offline_image_full_filename(std::string(96, 'f').c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "keep");
    const size_t full = narrow(temp.file(L"data\\fan.PNG")).size();
    EXPECT_EQ(qa_get_offline_image_full_filename("fan", out, static_cast<int32_t>(full + 1)), 0)
        << "the full name must be shorter than size - 1";
    EXPECT_EQ(qa_get_offline_image_full_filename("fan", out, static_cast<int32_t>(full + 2)), 1);
    EXPECT_EQ(qa_get_offline_image_full_filename_wsz("fan", wout, static_cast<int32_t>(2 * full)), 0);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
