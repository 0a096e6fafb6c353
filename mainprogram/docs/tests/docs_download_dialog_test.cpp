// Dialog 460 over the sample language and character-set databases,
// answered by the modal-UI harness: its lists, the language switch, the
// program's language afterwards and the folder chosen for the download.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app_language.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "app_startup.h"
#include "app_util.h"
#include "docs_attach.h"
#include "docs_download.h"
#include "docs_source.h"
#include "http_standin.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace {

// Starts the program's settings and language databases as the real start-up does, so that the
// dialog finds its texts and products, and takes everything down again after each test. The order
// matters: app_init comes before the file search, the databases open before app_set_language, and
// TearDown sets the language back while they are still open.
class DownloadDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::clearProgramBranch();
        char shared[APP_PATH_SIZE];
        ASSERT_EQ(app_init(GetModuleHandleW(nullptr), "", shared), 0);
        char ddq[MAX_PATH], qlg[MAX_PATH];
        ASSERT_EQ(app_findfile("TAVQLG.DDQ", ddq, sizeof ddq), 0);
        ASSERT_EQ(app_findfile("TAVQLG.QLG", qlg, sizeof qlg), 0);
        ASSERT_EQ(qlg_init(ddq, qlg), 0);
        ASSERT_EQ(app_set_language(), 0);
    }
    void TearDown() override
    {
        // A test may have left another language in the settings, so the English one is written
        // back before anything is released.
        app_copy_text(app_settings().language, APP_NAME_SIZE, "ENGLISH_BR");
        app_set_language();
        app_release();
        qlg_release();
        // A window class stays registered for the life of the process, and the next app_init could
        // not register the same name again.
        UnregisterClassW(L"TAVDESIGN", GetModuleHandleW(nullptr));
        app_provisional_reset();
        shelltest::clearProgramBranch();
    }
};

// Reads a combo box or a list box, depending on the messages passed: CB_GETCOUNT with
// CB_GETLBTEXT, or LB_GETCOUNT with LB_GETTEXT. When the control does not exist or answers with an
// error, the count is not positive and the result is empty.
std::vector<std::wstring> listItems(HWND dlg, int id, UINT count, UINT get)
{
    std::vector<std::wstring> items;
    const LRESULT n = SendDlgItemMessageW(dlg, id, count, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t text[200] = L"";
        SendDlgItemMessageW(dlg, id, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// LB_GETSELCOUNT works for multiple-selection lists only; a single-selection list answers -1.
int selectedCount(HWND dlg, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dlg, id, LB_GETSELCOUNT, 0, 0));
}

TEST_F(DownloadDialogTest, TheLanguageSwitchRefreshesTheProductsOnlyAndTheProgramKeepsItsLanguage)
{
    // A language other than English, so that the switch to English inside the dialog is a real
    // change and the checks at the end can tell whether the old language came back.
    app_copy_text(app_settings().language, APP_NAME_SIZE, "SUOMI");
    ASSERT_EQ(app_set_language(), 0);
    const uint16_t language = qlg_get_language_id();
    // Copied into strings, since the language state itself changes while the dialog is open.
    const std::string market = app_language_state().marketcode;
    const std::string web = app_language_state().webcode;

    std::vector<std::wstring> languages, products, groups, productsAfter, groupsAfter;
    std::wstring chosen;
    // selectedNone starts at -1 so that the expected 0 can only come from the callback.
    int selectedAll = 0, selectedNone = -1, checked = 0;
    tavtest::Image image;
    tavtest::ModalUiHarness harness({IDCANCEL});
    // docs_html_download returns only after the dialog has closed, so everything about its
    // controls has to be collected here while it is open. The checks follow afterwards on the
    // copies, and the harness then cancels the dialog.
    harness.setOnShow([&](HWND dlg) {
        languages = listItems(dlg, 101, CB_GETCOUNT, CB_GETLBTEXT);
        wchar_t text[100] = L"";
        GetDlgItemTextW(dlg, 101, text, 100);
        chosen = text;
        products = listItems(dlg, 250, LB_GETCOUNT, LB_GETTEXT);
        groups = listItems(dlg, 251, LB_GETCOUNT, LB_GETTEXT);
        // Each ticked box from 110 to 115 sets the bit of its distance from 110, so 114 alone
        // gives 1 << 4, which is 16.
        for (int id = 110; id <= 115; ++id)
            checked |= IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 << (id - 110) : 0;
        // Command 120 selects all products and 121 clears them again, each followed by a count.
        SendMessageW(dlg, WM_COMMAND, 120, 0);
        selectedAll = selectedCount(dlg, 250);
        SendMessageW(dlg, WM_COMMAND, 121, 0);
        selectedNone = selectedCount(dlg, 250);
        // Taken with nothing selected and before the language switch, so the reference picture
        // shows the dialog in exactly this state. Moving this line changes the picture.
        image = tavtest::captureClient(dlg);
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would
        // cause is sent by hand. Item 0 is English.
        SendDlgItemMessageW(dlg, 101, CB_SETCURSEL, 0, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, 101)));
        productsAfter = listItems(dlg, 250, LB_GETCOUNT, LB_GETTEXT);
        groupsAfter = listItems(dlg, 251, LB_GETCOUNT, LB_GETTEXT);
    });
    docs_html_download(nullptr);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption.compare(0, 17, L"Arvela TAV Design"), 0) << "the title, then text 6302 when the database has it";
    EXPECT_EQ(chosen, L"Suomi") << "the program's language first, by its own name";
    ASSERT_GE(languages.size(), 2u);
    EXPECT_EQ(languages[0], L"English");
    EXPECT_EQ(checked, 1 << 4) << "only the page content is on";
    EXPECT_FALSE(products.empty());
    EXPECT_EQ(selectedAll, static_cast<int>(products.size()));
    EXPECT_EQ(selectedNone, 0);
    EXPECT_FALSE(productsAfter.empty());
    EXPECT_EQ(groupsAfter, groups) << "the groups list stays";
    // Short numbers are filled with zeros on the left: 42 would be shown as "00042".
    for (const std::wstring& g : groups)
        EXPECT_EQ(g.size(), 5u) << "numbers as %5.5ld";
    EXPECT_EQ(qlg_get_language_id(), language) << "the program's language is set again";
    EXPECT_EQ(app_language_state().marketcode, market);
    EXPECT_EQ(app_language_state().webcode, web);
    ASSERT_FALSE(image.empty());
    // The comparison answers with an empty string when the picture matches and with a description
    // otherwise.
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/docs/tests/data/docs_download_dialog.png", 48, 0.02), "");
}

// The dialog's download asks for its folder in the shell's folder browser,
// which starts at the offline folder: cancelled, nothing is fetched and the
// dialog stays; accepted, the product's page is saved there and the report
// shown.
TEST_F(DownloadDialogTest, TheDownloadGoesIntoTheFolderChosenInTheBrowser)
{
    tavtest::HttpStandin web;
    ASSERT_TRUE(web.running());
    tavtest::TempDir out;
    const std::wstring wide = out.path();
    // Copies character by character, which is right only for a path of plain ASCII characters.
    const std::string folder(wide.begin(), wide.end());
    // The web host, the offline mode and folder come back however the test ends.
    struct Restore {
        // The initialisers run when restore is created, so it has to stand before the first change
        // to the settings. The destructor calls docs_set_web_service last, because that reads the
        // host and the mode restored just above it.
        std::string host = docs_web_host(), folder = app_settings().offlinefolder;
        int16_t offline = app_settings().offlinemode;
        ~Restore()
        {
            docs_set_web_host(host.c_str());
            app_settings().offlinemode = offline;
            app_copy_text(app_settings().offlinefolder, APP_PATH_SIZE, folder.c_str());
            docs_set_web_service();
        }
    } restore;
    app_copy_text(app_settings().offlinefolder, APP_PATH_SIZE, folder.c_str());
    app_settings().offlinemode = 0;
    docs_set_web_host(web.url("").c_str());
    docs_set_web_service();
    // Only page 0 of JEN in English is served, which is page 1 in the program's own counting.
    web.addFile("/wp-json/tav/v1/product/JEN/en/page/0", "<html>JEN</html>", "text/html");

    const struct {
        int browser;
        size_t boxes;
    } cases[] = {{IDCANCEL, 2}, {IDOK, 3}};
    // The cancelled run has to come first: it expects no request and no saved file, and the
    // accepted run leaves both behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.browser);
        bool pressed = false;
        tavtest::ModalUiHarness harness({c.browser, IDOK, IDCANCEL});
        harness.setOnShow([&](HWND dlg) {
            // The harness calls this for the browser and the report as well. Only the download
            // dialog has control 250, and pressed keeps the download from being started twice.
            if (pressed || !GetDlgItem(dlg, 250))
                return;
            // Set before the command is sent, since command 201 opens further modal windows within
            // SendMessageW and this callback runs again for them.
            pressed = true;
            // The search covers the whole list from the top and wants the full text, so a longer
            // name that begins with JEN does not match.
            const LRESULT jen = SendDlgItemMessageW(dlg, 250, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(L"JEN"));
            SendDlgItemMessageW(dlg, 250, LB_SETSEL, TRUE, jen);
            SendMessageW(dlg, WM_COMMAND, 201, 0);
        });
        docs_html_download(nullptr);
        const auto& seen = harness.seen();
        // Windows are listed in the order they were closed. The browser opens from inside the
        // dialog and so comes first, then the report if there is one, and the dialog itself last.
        ASSERT_EQ(seen.size(), c.boxes);
        EXPECT_NE(seen[0].text.find(L"Select download path"), std::wstring::npos) << "text 6340 in the browser";
        EXPECT_EQ(seen.back().pressed, IDCANCEL) << "the dialog stayed until closed";
        // Reading a file that does not exist gives an empty string, which is what the cancelled
        // case expects.
        const std::string page = tavtest::readFileBytes(out.file(L"JEN_1_UK.html"));
        if (c.browser == IDOK) {
            EXPECT_NE(seen[1].caption.find(L"Warning log"), std::wstring::npos);
            EXPECT_EQ(web.requests().size(), 1u);
            EXPECT_EQ(page, "<html>JEN</html>") << "saved in the folder the browser started at";
        } else {
            EXPECT_TRUE(web.requests().empty());
            EXPECT_TRUE(page.empty());
        }
    }
}

// Only "Download HELP pages" ticked, the page content unticked and nothing
// chosen in the lists: the download saves the help pages of the sample's
// help record, asks for nothing else, and its report shows.
TEST_F(DownloadDialogTest, OnlyTheHelpPagesTickedSavesTheHelpPages)
{
    tavtest::HttpStandin web;
    ASSERT_TRUE(web.running());
    tavtest::TempDir out;
    const std::wstring wide = out.path();
    const std::string folder(wide.begin(), wide.end());
    struct Restore {
        std::string host = docs_web_host(), folder = app_settings().offlinefolder;
        int16_t offline = app_settings().offlinemode;
        ~Restore()
        {
            docs_set_web_host(host.c_str());
            app_settings().offlinemode = offline;
            app_copy_text(app_settings().offlinefolder, APP_PATH_SIZE, folder.c_str());
            docs_set_web_service();
        }
    } restore;
    app_copy_text(app_settings().offlinefolder, APP_PATH_SIZE, folder.c_str());
    app_settings().offlinemode = 0;
    docs_set_web_host(web.url("").c_str());
    docs_set_web_service();
    // The service counts from 0 and the saved files from 1, so the text carries the file's number:
    // the address ending in "/page/3" answers "help 4", which belongs in HELP_4_UK.html.
    for (int page = 0; page < 16; ++page)
        web.addFile("/wp-json/tav/v1/product/HELP/en/page/" + std::to_string(page),
                    "<html>help " + std::to_string(page + 1) + "</html>", "text/html");

    bool pressed = false;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        // The folder browser: on a busy machine Wine's browser could be
        // answered before its start folder was selected, and the pages went
        // to its first folder; the folder is selected here as a user would.
        if (!GetDlgItem(dlg, 250) && FindWindowExW(dlg, nullptr, L"SysTreeView32", nullptr)) {
            // TRUE tells the browser that the last argument is a path string and not an item list.
            SendMessageW(dlg, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
            return;
        }
        if (pressed || !GetDlgItem(dlg, 250))
            return;
        pressed = true;
        CheckDlgButton(dlg, 114, BST_UNCHECKED);
        // CheckDlgButton changes the tick without notifying the dialog, so the command a click
        // would send follows each change.
        SendMessageW(dlg, WM_COMMAND, 114, 0);
        CheckDlgButton(dlg, 110, BST_CHECKED);
        SendMessageW(dlg, WM_COMMAND, 110, 0);
        SendMessageW(dlg, WM_COMMAND, 201, 0);
    });
    docs_html_download(nullptr);
    // The folder browser, the report and the dialog, in that order.
    ASSERT_EQ(harness.seen().size(), 3u);
    EXPECT_NE(harness.seen()[1].caption.find(L"Warning log"), std::wstring::npos);
    // Without this check the loop below would pass on an empty list. How many of the sixteen pages
    // are fetched depends on the sample's help record, so no exact number is expected.
    ASSERT_FALSE(web.requests().empty()) << "the help pages were asked for";
    for (const tavtest::HttpRequestSeen& r : web.requests()) {
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(r.target.rfind("/wp-json/tav/v1/product/HELP/en/page/", 0), 0u) << r.target;
        // The last part of the address plus 1 is the page in the file name: "/page/0" leads to
        // HELP_1_UK.html.
        const int page = std::stoi(r.target.substr(r.target.rfind('/') + 1)) + 1;
        const std::wstring file = out.file(L"HELP_" + std::to_wstring(page) + L"_UK.html");
        EXPECT_EQ(tavtest::readFileBytes(file), "<html>help " + std::to_string(page) + "</html>")
            << r.target << "\nthe warning log:\n"
            << std::string(harness.seen()[1].text.begin(), harness.seen()[1].text.end());
    }
}

} // namespace
