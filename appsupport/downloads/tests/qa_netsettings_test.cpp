// Tests of the download settings, the URLs formed from them, where
// credentials may go, and the picture extension of a content type.
#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "env/qa_appenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class QaNetSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qa_env();
        qa_set_net_download_info(0, "", "", "http://svc.test/doc", "http://svc.test/product");
        qa_set_pyrrin_test_url("");
        qa_set_thumbnail_test_url("");
    }
    void TearDown() override { qa_env() = saved_; }

    qa_appenv saved_{};
};

struct UrlCase {
    const char* name;
    int result;
    const char* url;  // out after the call ("keep": out untouched)
};

TEST_F(QaNetSettingsTest, ModelUrlsEncodeTheNameAsOnePathSegment)
{
    const UrlCase cases[] = {
        {"beam_a.qmd", 0, "http://svc.test/doc/beam_a.qmd"},
        {"two words.qmd", 0, "http://svc.test/doc/two%20words.qmd"},
        {"up/../x", 0, "http://svc.test/doc/up%2F..%2Fx"},
        {"a?b=1#c", 0, "http://svc.test/doc/a%3Fb%3D1%23c"},
        {"100%.qmd", 0, "http://svc.test/doc/100%25.qmd"},
        {"\xe4\xff.qmd", 0, "http://svc.test/doc/%E4%FF.qmd"},
        {"a\\b", 0, "http://svc.test/doc/a%5Cb"},
        {"..x", 0, "http://svc.test/doc/..x"},
        {"", -1, "keep"},
        {".", -1, "keep"},
        {"..", -1, "keep"},
        {nullptr, -1, "keep"},
    };
    for (const UrlCase& c : cases) {
        char out[QA_TESTURL_SIZE] = "keep";
        EXPECT_EQ(qa_get_full_pyrrin_URL(c.name, out), c.result) << (c.name ? c.name : "(null)");
        EXPECT_STREQ(out, c.url) << (c.name ? c.name : "(null)");
    }

    char out[QA_TESTURL_SIZE] = "keep";
    EXPECT_EQ(qa_get_full_pyrrin_URL(std::string(200, '/').c_str(), out), -1) << "600 characters encoded do not fit";
    EXPECT_STREQ(out, "keep");
    qa_set_pyrrin_test_url("http://other.test/fixed.qmd");
    EXPECT_EQ(qa_get_full_pyrrin_URL("x.qmd", out), 0) << "the test URL replaces the URL only when fetching";
    EXPECT_STREQ(out, "http://svc.test/doc/x.qmd");
    qa_set_net_download_info(0, "", "", "", "http://svc.test/product");
    std::strcpy(out, "keep");
    EXPECT_EQ(qa_get_full_pyrrin_URL("x.qmd", out), -1) << "no base URL";
    EXPECT_STREQ(out, "keep");
}

TEST_F(QaNetSettingsTest, ThumbnailUrls)
{
    const UrlCase cases[] = {
        {"fan-10", 0, "http://svc.test/product/fan-10/thumbnail"},
        {"fan 10/#?%", 0, "http://svc.test/product/fan%2010%2F%23%3F%25/thumbnail"},
        {"\xc5", 0, "http://svc.test/product/%C5/thumbnail"},
        {"", 0, "keep"},
        {"..", 0, "keep"},
    };
    for (const UrlCase& c : cases) {
        char out[QA_TESTURL_SIZE] = "keep";
        qa_web_page_thumbnail_URL(c.name, out);
        EXPECT_STREQ(out, c.url) << c.name;
    }
    qa_set_thumbnail_test_url("http://other.test/t.png");
    for (const char* page : {"fan-10", "", ".."}) {
        char out[QA_TESTURL_SIZE] = "keep";
        qa_web_page_thumbnail_URL(page, out);
        EXPECT_STREQ(out, "http://other.test/t.png") << page;
    }
    qa_set_thumbnail_test_url("");
    qa_set_net_download_info(0, "", "", "http://svc.test/doc", "");
    char out[QA_TESTURL_SIZE] = "keep";
    qa_web_page_thumbnail_URL("fan-10", out);
    EXPECT_STREQ(out, "keep") << "neither URL is set";
}

TEST_F(QaNetSettingsTest, OverlongSettingsAreNotStoredNorCut)
{
    qa_set_net_download_info(1, "ninechars", "ninechars", "http://a.test/doc", "http://a.test/p");
    EXPECT_EQ(qa_is_net_offline(), 1);
    EXPECT_STREQ(qa_env().netuser, "ninechars");
    EXPECT_STREQ(qa_env().netpassword, "ninechars");

    qa_set_net_download_info(0, "tenletters", "pw", "http://a.test/doc", "http://a.test/p");
    EXPECT_EQ(qa_is_net_offline(), 0);
    EXPECT_STREQ(qa_env().netuser, "") << "a cut user name would be another user";
    EXPECT_STREQ(qa_env().netpassword, "");
    qa_set_net_download_info(0, "user", "0123456789", "http://a.test/doc", "http://a.test/p");
    EXPECT_STREQ(qa_env().netuser, "") << "a cut password would be another password";
    EXPECT_STREQ(qa_env().netpassword, "");

    const std::string base299 = "http://a.test/" + std::string(285, 'd');
    qa_set_net_download_info(0, nullptr, nullptr, base299.c_str(), (base299 + "p").c_str());
    EXPECT_EQ(std::string(qa_env().modelbaseurl), base299);
    EXPECT_STREQ(qa_env().webbaseurl, "");

    const std::string test599 = "http://a.test/" + std::string(585, 't');
    qa_set_pyrrin_test_url(test599.c_str());
    qa_set_thumbnail_test_url(test599.c_str());
    EXPECT_EQ(std::string(qa_env().modeltesturl), test599);
    EXPECT_EQ(std::string(qa_env().thumbtesturl), test599);
    qa_set_pyrrin_test_url((test599 + "x").c_str());
    qa_set_thumbnail_test_url((test599 + "x").c_str());
    EXPECT_STREQ(qa_env().modeltesturl, "");
    EXPECT_STREQ(qa_env().thumbtesturl, "");
}

TEST_F(QaNetSettingsTest, CredentialsGoOnlyToTheServiceOrigins)
{
    qa_set_net_download_info(0, "tav", "s3cret", "https://svc.test/doc", "https://pics.test:8443/product");
    const struct {
        const char* url;
        bool sent;
    } cases[] = {
        {"https://svc.test/doc/x.qmd", true},
        {"https://SVC.test:443/elsewhere", true},
        {"https://pics.test:8443/product/p/thumbnail", true},
        {"https://pics.test/product/p/thumbnail", false},
        {"http://svc.test/doc/x.qmd", false},
        {"https://svc.test.evil.test/doc/x.qmd", false},
        {"https://other.test/doc/x.qmd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const char* user = "x";
        const char* password = "x";
        qa_net_credentials_for(c.url, &user, &password);
        if (c.sent) {
            EXPECT_STREQ(user, "tav") << c.url;
            EXPECT_STREQ(password, "s3cret") << c.url;
        } else {
            EXPECT_EQ(user, nullptr) << c.url;
            EXPECT_EQ(password, nullptr) << c.url;
        }
    }
    qa_set_net_download_info(0, "", "", "https://svc.test/doc", "");
    const char* user = "x";
    const char* password = "x";
    qa_net_credentials_for("https://svc.test/doc/x.qmd", &user, &password);
    EXPECT_EQ(user, nullptr) << "no user, no credentials";
}

TEST(QaImageExtension, ContentTypesGivePictureExtensions)
{
    const struct {
        const char* name;
        const char* type;
        const char* result;
    } cases[] = {
        {"photo.tmp", "image/jpeg; charset=binary", "photo.JPG"},
        {"c:\\pics\\photo.tmp", " Image / PNG ", "c:\\pics\\photo.PNG"},
        {"a.b.c", "IMAGE/GIF", "a.b.GIF"},
        {"photo.x", "image/bmp", "photo.BMP"},
        {"photo.tmp", "image/x-jpeg2", "photo.tmp"},
        {"photo.tmp", "text/html", "photo.tmp"},
        {"photo.tmp", "image/svg+xml", "photo.tmp"},
        {"photo.tmp", "image", "photo.tmp"},
        {"photo.tmp", "", "photo.tmp"},
        {"photo", "image/png", "photo"},
    };
    for (const auto& c : cases) {
        char name[QA_PATH_SIZE] = {};
        std::strcpy(name, c.name);
        qa_set_image_file_extension_by_contenttype(name, c.type);
        EXPECT_STREQ(name, c.result) << c.name << " " << c.type;
    }
    char name[QA_PATH_SIZE] = "photo.tmp";
    qa_set_image_file_extension_by_contenttype(name, nullptr);
    EXPECT_STREQ(name, "photo.tmp");
    qa_set_image_file_extension_by_contenttype(nullptr, "image/png");
}

} // namespace
