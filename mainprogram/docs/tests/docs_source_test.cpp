// The document source and the web service addresses: what TavApi is given
// (read back through its offline flag, model and thumbnail addresses) and
// the page addresses, over hosts, sources and web page languages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app_language.h"
#include "app_settings.h"
#include "docs_attach.h"
#include "docs_source.h"
#include "downloads/qa_netsettings.h"
#include "modal_ui_harness.h"
#include "window_image.h"

namespace {

// Checks that the host, the offline setting and the web page language end up in the addresses
// formed here and in those TavApi forms for itself. docs_set_web_service hands the current
// settings over, so the tests set them first, call it, and then read TavApi's side back through
// its own query functions. The dialog tests do the same by way of the radio buttons and OK. These
// settings are global, so the fixture saves them before each test and restores them after it, and
// TavApi's copy is cleared.
class DocsSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHost_ = docs_web_host();
        savedOffline_ = app_settings().offlinemode;
        savedWebcode_ = app_language_state().webcode;
    }
    void TearDown() override
    {
        docs_set_web_host(savedHost_.c_str());
        app_settings().offlinemode = savedOffline_;
        setWebcode(savedWebcode_.c_str());
        qa_set_net_download_info(0, "", "", "", "");
    }
    static void setWebcode(const char* code)
    {
        char* field = app_language_state().webcode;
        std::strncpy(field, code, APP_WEBCODE_SIZE - 1);
        // strncpy writes no terminator when the code fills the space it is given, so the last byte
        // is set here.
        field[APP_WEBCODE_SIZE - 1] = '\0';
    }
    std::string savedHost_;
    int16_t savedOffline_ = 0;
    std::string savedWebcode_;
};

// One row holds the settings, the inputs and everything expected from them. The page number counts
// from 1 while the address counts from 0, so page 3 is expected as page/2 and page 1 as page/0.
struct AddressCase {
    const char* host;
    int16_t offline;
    const char* webcode;
    const char* product;
    int page;
    const char* group;
    uint16_t tavapiOffline;
    const char* documents;
    const char* productPage;
    const char* groupPage;
    const char* thumbnail;
    const char* model;  // TavApi's address of "m.dwg"; empty: it forms none
};

const AddressCase kAddresses[] = {
    {"https://maker.example", 0, "en", "ZX-100", 3, "00012", 0, "https://maker.example/wp-json/tav/v1/document",
     "https://maker.example/wp-json/tav/v1/product/ZX-100/en/page/2",
     "https://maker.example/wp-json/tav/v1/product-group/00012/en/page",
     "https://maker.example/wp-json/tav/v1/product/ZX-100/thumbnail",
     "https://maker.example/wp-json/tav/v1/document/m.dwg"},
    // Local copies: TavApi learns the source; the addresses stay formed
    // for the pages that are looked up online regardless.
    {"https://maker.example", 1, "fi", "ZX-100", 1, "00012", 1, "https://maker.example/wp-json/tav/v1/document",
     "https://maker.example/wp-json/tav/v1/product/ZX-100/fi/page/0",
     "https://maker.example/wp-json/tav/v1/product-group/00012/fi/page",
     "https://maker.example/wp-json/tav/v1/product/ZX-100/thumbnail",
     "https://maker.example/wp-json/tav/v1/document/m.dwg"},
    {"http://127.0.0.1:8080", 0, "zh-hans", "QIK", 7, "00300", 0, "http://127.0.0.1:8080/wp-json/tav/v1/document",
     "http://127.0.0.1:8080/wp-json/tav/v1/product/QIK/zh-hans/page/6",
     "http://127.0.0.1:8080/wp-json/tav/v1/product-group/00300/zh-hans/page",
     "http://127.0.0.1:8080/wp-json/tav/v1/product/QIK/thumbnail",
     "http://127.0.0.1:8080/wp-json/tav/v1/document/m.dwg"},
    // A missing web page language code leaves its segment empty.
    {"https://maker.example", 0, "", "ZX-100", 2, "00012", 0, "https://maker.example/wp-json/tav/v1/document",
     "https://maker.example/wp-json/tav/v1/product/ZX-100//page/1",
     "https://maker.example/wp-json/tav/v1/product-group/00012//page",
     "https://maker.example/wp-json/tav/v1/product/ZX-100/thumbnail",
     "https://maker.example/wp-json/tav/v1/document/m.dwg"},
    // No host set: no address at all, online or offline.
    {"", 0, "en", "ZX-100", 3, "00012", 0, "", "", "", "", ""},
    {"", 1, "en", "ZX-100", 3, "00012", 1, "", "", "", "", ""},
};

TEST_F(DocsSourceTest, ServiceAndPageAddressesOverHostsSourcesAndLanguages)
{
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(testing::Message() << "host '" << c.host << "' offline " << c.offline << " language '"
                                        << c.webcode << "'");
        docs_set_web_host(c.host);
        app_settings().offlinemode = c.offline;
        setWebcode(c.webcode);
        // Must follow the settings above, since this call is what passes them to TavApi; the flag
        // checked next would otherwise still belong to the previous row.
        docs_set_web_service();
        EXPECT_EQ(qa_is_net_offline(), c.tavapiOffline);

        char out[DOCS_ADDRESS_SIZE];
        docs_service_address(DOCS_SERVICE_DOCUMENT, out);
        EXPECT_STREQ(out, c.documents);
        // Filling the buffer with a wrong text before each call shows that the function writes it
        // even when there is no address to form: without a host it must come back empty, not
        // untouched.
        std::strcpy(out, "stale");
        docs_product_page_url(c.product, c.page, out);
        EXPECT_STREQ(out, c.productPage);
        std::strcpy(out, "stale");
        docs_group_page_url(c.group, out);
        EXPECT_STREQ(out, c.groupPage);
        std::strcpy(out, "stale");
        docs_thumbnail_url(c.product, out);
        EXPECT_STREQ(out, c.thumbnail);

        char model[DOCS_ADDRESS_SIZE] = "";
        const int formed = qa_get_full_pyrrin_URL("m.dwg", model);
        // The call returns 0 when an address was formed and -1 when not, so the expected result
        // follows from whether the row has a model address.
        EXPECT_EQ(formed, c.model[0] ? 0 : -1);
        EXPECT_STREQ(model, c.model);
    }
}

TEST_F(DocsSourceTest, TavApiIsGivenNoCredentialsForTheServices)
{
    // Credentials are planted first for the same host, so the test proves that handing over the
    // service removes them and not just that none were there.
    qa_set_net_download_info(0, "user", "secret", "https://maker.example/old", "https://maker.example/old");
    docs_set_web_host("https://maker.example");
    app_settings().offlinemode = 0;
    docs_set_web_service();
    // The pointers start at a text so that null afterwards must have been written by the call.
    const char* user = "unset";
    const char* password = "unset";
    qa_net_credentials_for("https://maker.example/wp-json/tav/v1/product/ZX-100/thumbnail", &user, &password);
    EXPECT_EQ(user, nullptr);
    EXPECT_EQ(password, nullptr);
}

TEST_F(DocsSourceTest, AnOverlongHostGivesTavApiNoServiceRatherThanACutOne)
{
    // The host comes to 316 characters: 8 for the scheme, 300 letters and 8 for the ending. An
    // address cut to fit would point to some other host, so an empty one and a result of -1 are
    // expected.
    docs_set_web_host(("https://" + std::string(300, 'h') + ".example").c_str());
    app_settings().offlinemode = 0;
    docs_set_web_service();
    char out[DOCS_ADDRESS_SIZE] = "";
    docs_thumbnail_url("ZX-100", out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(qa_get_full_pyrrin_URL("m.dwg", out), -1);
}

// One row is one run of the dialog: the setting before it, what is clicked, how it is answered and
// what has to remain afterwards in the program's setting and in TavApi's flag.
struct SourceDialogCase {
    int16_t offlineBefore;
    int click;   // radio button clicked before answering; 0: none
    int answer;  // IDOK or IDCANCEL
    int result;
    int16_t offlineAfter;
    uint16_t tavapiOffline;  // TavApi's flag afterwards (2 before the dialog)
    int marked;              // the radio button checked when the dialog shows
};

// Button 110 stands for the online source and 111 for local copies, as the marked column follows
// offlineBefore. The third row confirms without a click and must keep the setting, and in the
// Cancel rows a click has been made that must not be stored.
const SourceDialogCase kSourceDialog[] = {
    {0, 111, IDOK, 0, 1, 1, 110},
    {1, 110, IDOK, 0, 0, 0, 111},
    {1, 0, IDOK, 0, 1, 1, 111},
    {0, 111, IDCANCEL, -1, 0, 2, 110},
    {1, 110, IDCANCEL, -1, 1, 2, 111},
};

TEST_F(DocsSourceTest, SourceDialogStoresTheChoiceOnlyOnOk)
{
    docs_set_web_host("https://maker.example");
    for (const SourceDialogCase& c : kSourceDialog) {
        SCOPED_TRACE(testing::Message() << "before " << c.offlineBefore << " click " << c.click << " answer "
                                        << c.answer);
        app_settings().offlinemode = c.offlineBefore;
        // 2 is a value the dialog does not store, so finding it again after Cancel shows that
        // TavApi was not given anything.
        qa_set_net_download_info(2, "", "", "", "");
        int marked = 0;
        tavtest::ModalUiHarness harness({c.answer});
        harness.setOnShow([&](HWND dlg) {
            // The marked button is read before the click below, so it reflects how the dialog
            // opened and not the choice made in the test.
            for (int id : {110, 111}) {
                if (IsDlgButtonChecked(dlg, id) == BST_CHECKED)
                    marked = id;
            }
            if (c.click)
                SendMessageW(GetDlgItem(dlg, c.click), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(docs_source_dialog(nullptr), c.result);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(app_settings().offlinemode, c.offlineAfter);
        EXPECT_EQ(qa_is_net_offline(), c.tavapiOffline);
        // After Cancel TavApi still has the empty addresses set above, so its thumbnail address is
        // compared only when OK has handed over the service.
        if (c.answer == IDOK) {
            char thumbnail[DOCS_ADDRESS_SIZE] = "";
            qa_web_page_thumbnail_URL("ZX-100", thumbnail);
            EXPECT_STREQ(thumbnail, "https://maker.example/wp-json/tav/v1/product/ZX-100/thumbnail");
        }
    }
}

TEST_F(DocsSourceTest, PictureOfTheSourceDialog)
{
    // The setting decides which radio button is marked and so has to be fixed for the picture to
    // match the stored one.
    app_settings().offlinemode = 1;
    tavtest::Image image;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) { image = tavtest::captureClient(dlg); });
    EXPECT_EQ(docs_source_dialog(nullptr), -1);
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/docs/tests/data/docs_source_dialog.png", 48, 0.02), "");
}

} // namespace
