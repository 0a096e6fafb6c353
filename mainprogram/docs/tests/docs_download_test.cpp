// The HTML download against a loopback stand-in of the maker's web service:
// the browser library's saving session, the pages, thumbnails and
// attachments of products from a small character-set database, group
// pages, refused identifiers and the report lines.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app_settings.h"
#include "database/cvelda.h"
#include "docs_attach.h"
#include "docs_download.h"
#include "docs_source.h"
#include "gwarray.h"
#include "http_standin.h"
#include "language/qlg_database.h"
#include "modal_ui_harness.h"
#include "psel_catalog.h"
#include "psel_test_support.h"
#include "tav_test_support.h"
#include "zorbrowser.h"

namespace {

// Reads the session's error lines into plain strings, in their order, so that a test can compare
// the whole list at once. The array is initialised before the library fills it and released after
// the copy, and the returned strings don't depend on it.
std::vector<std::string> sessionErrors()
{
    gwszarray list;
    gwptrarray_init(&list);
    WebSave_get_errors(&list);
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list.count; ++i) {
        char text[1000] = "";
        gwszarray_get(&list, i, text, sizeof text);
        lines.push_back(text);
    }
    gwszarray_release(&list);
    return lines;
}

// Runs one session through its calls in order: a refused start, then init, page and file
// downloads, the style sheets, the error list and release. The errors have to be read before
// WebSave_release, which drops them.
TEST(WebSaveTest, SavesPagesFilesAndLinkedStyleSheetsAndReportsEveryFailure)
{
    tavtest::HttpStandin web;
    ASSERT_TRUE(web.running());
    // The links vary on purpose: upper-case tag, mixed-case rel value, single quotes, no quotes,
    // href before or after rel. "main.css" has no leading slash, so it resolves against
    // /p/page.html to /p/main.css, while "/css/site.css" starts at the host's root.
    web.addFile("/p/page.html", "<html><head><LINK rel=\"StyleSheet\" href=\"/css/site.css\">"
                                "<link rel=\"icon\" href=\"/favicon.ico\"><link href='main.css' rel=stylesheet>"
                                "</head></html>", "text/html");
    web.addFile("/p/other.html", "<link rel=\"stylesheet\" href=\"/css/site.css\">", "text/html");
    web.addFile("/css/site.css", "body{}", "text/css");
    web.addFile("/p/main.css", "p{}", "text/css");
    web.addFile("/files/manual.pdf", "%PDF-1.4", "application/pdf");
    tavtest::TempDir dir;
    const std::string folder = pseltest::narrow(dir.path());

    // A failed init still leaves its message to be read, although no download is possible
    // afterwards: the next download returns -1 without a session.
    EXPECT_EQ(WebSave_init("Arvela TAV Design", (folder + "\\missing").c_str(), ""), -1);
    EXPECT_EQ(sessionErrors(), (std::vector<std::string>{"Download folder not found: " + folder + "\\missing"}));
    EXPECT_EQ(WebSave_download_file(web.url("/files/manual.pdf").c_str(), ""), -1) << "no session";
    WebSave_release();

    // The folder is given with a trailing backslash here and without one in the later tests; both
    // forms have to work.
    ASSERT_EQ(WebSave_init("Arvela TAV Design", (folder + "\\").c_str(), ""), 0);
    // The three ways to name the saved file follow: a full path, a bare name placed in the
    // session's folder, and an empty name taken from the URL. In the last case the query is
    // dropped, so "manual.pdf?v=2" is saved as manual.pdf.
    EXPECT_EQ(WebSave_download_page(web.url("/p/page.html").c_str(), (folder + "\\PRD_3_UK.html").c_str()), 0);
    EXPECT_EQ(WebSave_download_page(web.url("/p/other.html").c_str(), "other.html"), 0) << "inside the folder";
    EXPECT_EQ(WebSave_download_file(web.url("/files/manual.pdf?v=2").c_str(), ""), 0);
    EXPECT_EQ(WebSave_download_file(web.url("/files/none.pdf").c_str(), ""), -1);
    // This address is served, so the failure comes from the write. That is why its error line
    // names the target path, where a failed fetch names the URL.
    EXPECT_EQ(WebSave_download_file(web.url("/files/manual.pdf").c_str(), "Z:\\no\\such\\folder\\x.pdf"), -1);
    // Comes after both pages, so that the sheets linked from either one are covered. It returns 0
    // although two earlier downloads failed: its result doesn't carry over the session's earlier
    // errors.
    EXPECT_EQ(WebSave_download_styles(), 0);
    EXPECT_EQ(sessionErrors(), (std::vector<std::string>{
                                   "Cannot download " + web.url("/files/none.pdf") + " (HTTP 404)",
                                   "Cannot write Z:\\no\\such\\folder\\x.pdf"}));
    WebSave_release();
    EXPECT_TRUE(sessionErrors().empty()) << "the lines go with the session";

    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"PRD_3_UK.html")).substr(0, 6), "<html>");
    EXPECT_FALSE(tavtest::readFileBytes(dir.file(L"other.html")).empty());
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"manual.pdf")), "%PDF-1.4");
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"site.css")), "body{}");
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"main.css")), "p{}") << "relative to its page";
    EXPECT_EQ(GetFileAttributesW(dir.file(L"favicon.ico").c_str()), INVALID_FILE_ATTRIBUTES) << "not a style sheet";
    // Both saved pages link /css/site.css, so a count of 2 would mean that the sheet was fetched
    // once per page. Each matching comparison adds 1.
    int cssFetches = 0;
    for (const tavtest::HttpRequestSeen& r : web.requests())
        cssFetches += r.target == "/css/site.css";
    EXPECT_EQ(cssFetches, 1) << "a sheet linked twice is saved once";
}

// An answer cut short (fewer bytes than its length says), one that closes
// without a word, one without a status line and one in chunks (whose cut
// cannot be told from its end): each is a failed download with a line of
// its own, and no file is left behind (a connection lost mid-page once left
// an empty page reported as saved).
TEST(WebSaveTest, AnAnswerCutShortOrWithoutAStatusIsAFailedDownload)
{
    tavtest::HttpStandin web;
    ASSERT_TRUE(web.running());
    // States 100 bytes but sends only the 6 of "<html>", which gives the "(6 of 100 bytes)" of the
    // expected line.
    web.addRaw("/short.html", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n<html>");
    // An empty answer and one without a status line both leave no status to report, so their error
    // lines show HTTP 0.
    web.addRaw("/silent.html", "");
    web.addRaw("/bare.html", "<html>no status line</html>");
    // The 6-byte chunk is complete, but the zero-length chunk that ends a chunked body is not
    // sent. Without a Content-Length the total is unknown and shown as "?", and the received count
    // is reported as 0 although a chunk was sent.
    web.addRaw("/chunks.html", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n<html>\r\n");
    web.addFile("/whole.html", "<html>whole</html>", "text/html");
    tavtest::TempDir dir;
    const std::string folder = pseltest::narrow(dir.path());
    ASSERT_EQ(WebSave_init("Arvela TAV Design", folder.c_str(), ""), 0);
    EXPECT_EQ(WebSave_download_page(web.url("/short.html").c_str(), "short.html"), -1);
    EXPECT_EQ(WebSave_download_page(web.url("/silent.html").c_str(), "silent.html"), -1);
    // Uses the file call where the others use the page call, so that both are held to the same
    // check. The whole page after it shows that four failures don't end the session.
    EXPECT_EQ(WebSave_download_file(web.url("/bare.html").c_str(), "bare.html"), -1);
    EXPECT_EQ(WebSave_download_page(web.url("/chunks.html").c_str(), "chunks.html"), -1);
    EXPECT_EQ(WebSave_download_page(web.url("/whole.html").c_str(), "whole.html"), 0);
    EXPECT_EQ(sessionErrors(), (std::vector<std::string>{
                                   "Cannot download " + web.url("/short.html") + " (6 of 100 bytes)",
                                   "Cannot download " + web.url("/silent.html") + " (HTTP 0)",
                                   "Cannot download " + web.url("/bare.html") + " (HTTP 0)",
                                   "Cannot download " + web.url("/chunks.html") + " (0 of ? bytes)"}));
    WebSave_release();
    // Absence is tested through the file attributes, because comparing bytes could not tell a
    // missing file from an empty one left behind.
    for (const wchar_t* name : {L"short.html", L"silent.html", L"bare.html", L"chunks.html"})
        EXPECT_EQ(GetFileAttributesW(dir.file(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"whole.html")), "<html>whole</html>");
}

// A body that never ends, or one stated larger than a saved file may be, is
// refused at the saved file's limit, and the session goes on at once with
// the next file: nothing waits for what the server still sends.
TEST(WebSaveTest, ABodyThatNeverEndsOrIsTooLargeIsRefusedAndTheSessionGoesOn)
{
    tavtest::HttpStandin web;
    ASSERT_TRUE(web.running());
    web.addEndless("/endless.glb", 1 << 20, 0);
    // The stated length is 10 * 2^30, beyond 32 bits: cut to a signed 32-bit number it would turn
    // into -2147483648 and pass under the limit. Only 4 bytes follow, yet the expected line speaks
    // of the size and not of a short answer, so the stated length decides first.
    web.addRaw("/huge.pdf", "HTTP/1.1 200 OK\r\nContent-Length: 10737418240\r\nConnection: close\r\n\r\n%PDF");
    web.addFile("/whole.pdf", "%PDF-1.4", "application/pdf");
    tavtest::TempDir dir;
    ASSERT_EQ(WebSave_init("Arvela TAV Design", pseltest::narrow(dir.path()).c_str(), ""), 0);
    EXPECT_EQ(WebSave_download_file(web.url("/endless.glb").c_str(), ""), -1);
    EXPECT_EQ(WebSave_download_file(web.url("/huge.pdf").c_str(), ""), -1);
    EXPECT_EQ(WebSave_download_file(web.url("/whole.pdf").c_str(), ""), 0);
    EXPECT_EQ(sessionErrors(), (std::vector<std::string>{
                                   "Cannot download " + web.url("/endless.glb") + " (larger than 64 MB)",
                                   "Cannot download " + web.url("/huge.pdf") + " (larger than 64 MB)"}));
    WebSave_release();
    for (const wchar_t* name : {L"endless.glb", L"huge.pdf"})
        EXPECT_EQ(GetFileAttributesW(dir.file(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"whole.pdf")), "%PDF-1.4");
}

// A character-set database of its own: record "0" with the web page
// language code, products in set "D", tab records "P".
class DocsDownloadTest : public ::testing::Test {
protected:
    // Points the program at the loopback server and keeps the old host and offline mode for
    // TearDown. docs_set_web_service follows both settings, here and in TearDown; keep that order
    // when adding a setting.
    void SetUp() override
    {
        ASSERT_TRUE(web_.running());
        savedHost_ = docs_web_host();
        savedOffline_ = app_settings().offlinemode;
        app_settings().offlinemode = 0;
        docs_set_web_host(web_.url("").c_str());
        docs_set_web_service();
        // The dictionary is the build's own, while the data file lies in this test's temporary
        // folder. As the fixture is built anew for each test, records of one test don't reach
        // another.
        dict_ = pseltest::narrow(tavtest::binPath()) + "\\data\\TAVQCQ.DDQ";
        data_ = pseltest::narrow(dir_.file(L"DOWNLOAD.ZUD"));
        folder_ = pseltest::narrow(out_.path());
        ASSERT_TRUE(db_.openDatabase(dict_.c_str(), data_.c_str(), true));
    }
    // Lets go of the program's database and the fixture's handle before the members, including the
    // folder with the data file, are destroyed. The host and offline mode are process-wide, so
    // they must be put back for the tests that follow.
    void TearDown() override
    {
        zud_release();
        db_.closeDatabase();
        docs_set_web_host(savedHost_.c_str());
        app_settings().offlinemode = savedOffline_;
        docs_set_web_service();
    }
    // Creates one record, fills in the fields that apply and saves it. A null kind or a page of 0
    // leaves that field unset. The function must stay void, because the ASSERT macros return from
    // it without a value; a failure ends this helper but not the calling test.
    void record(const char* cls, const char* key, const wchar_t* kind, short page,
                const std::vector<std::wstring>& entries = {})
    {
        ASSERT_TRUE(db_.createRec(cls, key)) << key;
        if (kind) {
            ASSERT_TRUE(db_.setWsz(1510, kind, -1));
        }
        if (page) {
            ASSERT_TRUE(db_.setShort(1123, page));
        }
        // Entries go to consecutive fields from 2501 on: the two attachments of PRD_02 land in
        // 2501 and 2502.
        for (size_t i = 0; i < entries.size(); ++i) {
            ASSERT_TRUE(db_.setWsz(static_cast<short>(2501 + i), entries[i].c_str(), -1));
        }
        ASSERT_TRUE(db_.saveRec());
    }
    // A null code still saves the record but leaves field 1536 out, which is how the missing-code
    // test gets its database.
    void webCode(const char* code)
    {
        ASSERT_TRUE(db_.createRec("0", "0"));
        if (code) {
            ASSERT_TRUE(db_.setSz(1536, code));
        }
        ASSERT_TRUE(db_.saveRec());
    }
    // Closes the fixture's handle and makes the file the program's database.
    void useDatabase()
    {
        // All records have to be made before this point, as db_ is closed afterwards and record()
        // and webCode() need it open.
        db_.closeDatabase();
        ASSERT_EQ(zud_init(dict_.c_str(), data_.c_str()), 0);
    }
    // Checks the result with EXPECT rather than ASSERT, so that the report lines are returned for
    // comparison even when the result differs.
    std::vector<std::string> run(docs_downloadtype& s, int expected = 0)
    {
        std::vector<std::string> lines;
        EXPECT_EQ(docs_download_run(nullptr, &s, &lines), expected);
        return lines;
    }
    // The paths of all requests seen so far, in order. Comparing the whole list also proves that
    // nothing else was asked for, and a second run in the same test adds to it.
    std::vector<std::string> targets() const
    {
        std::vector<std::string> seen;
        for (const tavtest::HttpRequestSeen& r : web_.requests())
            seen.push_back(r.target);
        return seen;
    }
    tavtest::HttpStandin web_;
    // dir_ holds the database file and out_ receives the downloads, so the two don't mix. db_ is
    // declared after dir_ and is therefore destroyed before it.
    tavtest::TempDir dir_;
    tavtest::TempDir out_;
    CVelda db_;
    std::string dict_, data_, folder_, savedHost_;
    int16_t savedOffline_ = 0;
};

TEST_F(DocsDownloadTest, NothingChosenReportsSuccess)
{
    webCode("en");
    useDatabase();
    DocsDownloadState state;
    docs_downloadtype& s = state.get();
    std::snprintf(s.folder, sizeof s.folder, "%s", folder_.c_str());
    // The success line is the whole report when nothing failed, even if nothing was chosen. Once
    // something fails, the report holds the failure lines alone, as the next test shows.
    EXPECT_EQ(run(s), (std::vector<std::string>{"All files imported succesfully!"}));
    EXPECT_TRUE(web_.requests().empty());
}

TEST_F(DocsDownloadTest, PagesThumbnailsAttachmentsAndGroupsAreSavedAndFailuresListed)
{
    webCode("en");
    record("D", "PRD", nullptr, 0);
    // The tab's page number counts from 1 and the service's from 0: page 3 is requested as
    // .../PRD/en/page/2 and saved as PRD_3_UK.html. The address uses the database's web code "en",
    // the file name the state's filecode "UK".
    record("P", "PRD_01", L"D", 3);
    // The part before the semicolon is the path, the rest is a title. A path without a leading
    // slash is still requested from the host's root: "docs/gone.pdf" becomes /docs/gone.pdf, which
    // isn't served and gives the 404 line.
    record("P", "PRD_02", L"DO", 0, {L"[*DOC:/docs/brochure.pdf;Brochure]", L"[*DOC:docs/gone.pdf;Gone]"});
    record("P", "PRD_03", L"H", 1);
    record("P", "PRD_04", L"Q", 0, {L"[*QMD:Jen]"});
    record("P", "HELP_01", L"H", 1);
    useDatabase();
    web_.addFile("/wp-json/tav/v1/product/PRD/en/page/2", "<html>page 3</html>", "text/html");
    web_.addFile("/wp-json/tav/v1/product/PRD/en/page/0", "<html>page 1</html>", "text/html");
    web_.addFile("/wp-json/tav/v1/product/PRD/thumbnail", "JFIF", "image/jpeg");
    web_.addFile("/docs/brochure.pdf", "%PDF", "application/pdf");
    web_.addFile("/wp-json/tav/v1/document/jen.qmd", "QMD", "application/octet-stream");
    web_.addFile("/wp-json/tav/v1/product-group/00012/en/page", "<html>group</html>", "text/html");
    web_.addFile("/wp-json/tav/v1/product/HELP/en/page/0", "<html>help</html>", "text/html");

    DocsDownloadState state;
    docs_downloadtype& s = state.get();
    std::snprintf(s.folder, sizeof s.folder, "%s", folder_.c_str());
    std::snprintf(s.filecode, sizeof s.filecode, "UK");
    // The content flag isn't set here and the pages are saved all the same: the state starts with
    // it on, which is why the help-only test clears it.
    s.thumbnails = s.attachments = s.help = s.models = 1;
    gwszarray_append(&s.products, "PRD");
    gwszarray_append(&s.products, "..\\PRD");
    gwszarray_append(&s.groups, "00012");
    const std::vector<std::string> lines = run(s);

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Product identifier refused: ..\\PRD") << "no path is formed from it";
    EXPECT_EQ(lines[1], "Cannot download " + web_.url("/docs/gone.pdf") + " (HTTP 404)") << "and it went on";
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"PRD_3_UK.html")), "<html>page 3</html>");
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"PRD_1_UK.html")), "<html>page 1</html>") << "the help tab";
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"PRD_plst.JPG")), "JFIF") << "named by its content type";
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"brochure.pdf")), "%PDF");
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"jen.qmd")), "QMD") << "the model's name lower-cased";
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"00012_1_UK.html")), "<html>group</html>");
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"HELP_1_UK.html")), "<html>help</html>");
    // The refused identifier must not show up in a request either, not only in no file name.
    for (const std::string& target : targets())
        EXPECT_EQ(target.find(".."), std::string::npos) << target;
}

// The help check box alone: the help record's pages are saved though the
// product pages' content is not chosen, and nothing else of it (its model
// tab) nor of the chosen product.
TEST_F(DocsDownloadTest, TheHelpPagesAreSavedWithoutThePageContent)
{
    webCode("en");
    record("D", "PRD", nullptr, 0);
    record("P", "PRD_01", L"D", 1);
    record("P", "HELP_01", L"H", 1);
    record("P", "HELP_02", L"Q", 0, {L"[*QMD:Jen]"});
    record("P", "HELP_03", L"D", 2);
    useDatabase();
    // No address of PRD or of the help record's model is served, so a wrong request would show up
    // twice: in the list of targets and as a 404 line in place of the success line.
    web_.addFile("/wp-json/tav/v1/product/HELP/en/page/0", "<html>help</html>", "text/html");
    web_.addFile("/wp-json/tav/v1/product/HELP/en/page/1", "<html>help 2</html>", "text/html");

    DocsDownloadState state;
    docs_downloadtype& s = state.get();
    std::snprintf(s.folder, sizeof s.folder, "%s", folder_.c_str());
    std::snprintf(s.filecode, sizeof s.filecode, "UK");
    s.content = 0;
    s.help = s.models = 1;
    gwszarray_append(&s.products, "PRD");
    EXPECT_EQ(run(s), (std::vector<std::string>{"All files imported succesfully!"}));
    EXPECT_EQ(targets(), (std::vector<std::string>{"/wp-json/tav/v1/product/HELP/en/page/0",
                                                   "/wp-json/tav/v1/product/HELP/en/page/1"}));
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"HELP_1_UK.html")), "<html>help</html>");
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"HELP_2_UK.html")), "<html>help 2</html>");
    EXPECT_EQ(tavtest::readFileBytes(out_.file(L"PRD_1_UK.html")), "") << "the product's content is not chosen";
}

// A product of the sample catalogue with a model tab: its own model and, while the catalogue is
// open, the models of its linked plenums and controls, each named after the product's model.
TEST_F(DocsDownloadTest, TheModelsOfAProductsPlenumsAndControlsAreSaved)
{
    webCode("en");
    record("D", "MOZ", nullptr, 0);
    record("P", "MOZ_01", L"Q", 0, {L"[*QMD:Moz;Damper]"});
    useDatabase();
    // Each model gets its own bytes, so a file saved under the wrong name is noticed. The linked
    // models are named from the lower-cased product and the linked item: "moz" and "kaz" give
    // moz_kaz.qmd.
    for (const char* name : {"moz", "moz_kaz", "moz_kov"})
        web_.addFile(std::string("/wp-json/tav/v1/document/") + name + ".qmd", std::string("QMD ") + name,
                     "application/octet-stream");
    pseltest::useSampleFolders();
    ASSERT_EQ(psel_catalog_open(), 0);
    DocsDownloadState state;
    docs_downloadtype& s = state.get();
    std::snprintf(s.folder, sizeof s.folder, "%s", folder_.c_str());
    std::snprintf(s.filecode, sizeof s.filecode, "UK");
    s.models = 1;
    gwszarray_append(&s.products, "MOZ");
    EXPECT_EQ(run(s), (std::vector<std::string>{"All files imported succesfully!"}));
    psel_catalog_close();
    EXPECT_EQ(targets(), (std::vector<std::string>{"/wp-json/tav/v1/document/moz.qmd",
                                                   "/wp-json/tav/v1/document/moz_kaz.qmd",
                                                   "/wp-json/tav/v1/document/moz_kov.qmd"}));
    for (const wchar_t* name : {L"moz", L"moz_kaz", L"moz_kov"})
        EXPECT_EQ(tavtest::readFileBytes(out_.file(std::wstring(name) + L".qmd")),
                  "QMD " + pseltest::narrow(name))
            << pseltest::narrow(name);

    // Runs the same state again with only the folder changed. The catalogue is closed by now, so
    // one request joins the earlier three, which makes 4.
    tavtest::TempDir again;
    std::snprintf(s.folder, sizeof s.folder, "%s", pseltest::narrow(again.path()).c_str());
    EXPECT_EQ(run(s), (std::vector<std::string>{"All files imported succesfully!"}));
    EXPECT_EQ(targets().size(), 4u) << "without the catalogue the product's own model only";
    EXPECT_EQ(targets().back(), "/wp-json/tav/v1/document/moz.qmd");
}

TEST_F(DocsDownloadTest, AMissingWebCodeIsReportedOnceAndTheDownloadGoesOn)
{
    webCode(nullptr);
    useDatabase();
    DocsDownloadState state;
    docs_downloadtype& s = state.get();
    std::snprintf(s.folder, sizeof s.folder, "%s", folder_.c_str());
    std::snprintf(s.filecode, sizeof s.filecode, "UK");
    gwszarray_append(&s.groups, "00007");
    // Has to exist before the run: it answers the message box with OK, which would otherwise wait
    // for a user.
    tavtest::ModalUiHarness harness({IDOK});
    const std::vector<std::string> lines = run(s);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Web page language code couldn't be read!"), std::wstring::npos);
    // The missing code leaves an empty part in the address, hence the double slash. That address
    // isn't served, so the group page ends as a 404 line and the run itself still returns 0.
    EXPECT_EQ(targets(), (std::vector<std::string>{"/wp-json/tav/v1/product-group/00007//page"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("HTTP 404"), std::string::npos);
}

// Tells two kinds of refusal apart. Without a folder name or a database the run returns -1 and no
// lines; with a folder that doesn't exist it returns 0 and reports the library's line. A result of
// 0 therefore doesn't mean that files were saved.
TEST_F(DocsDownloadTest, WithoutFolderDatabaseOrSessionNothingIsDownloaded)
{
    webCode("en");
    record("D", "PRD", nullptr, 0);
    record("P", "PRD_01", L"D", 1);
    db_.closeDatabase();
    DocsDownloadState state;
    docs_downloadtype& s = state.get();
    gwszarray_append(&s.products, "PRD");
    s.folder[0] = '\0';
    EXPECT_TRUE(run(s, -1).empty()) << "no folder";
    std::snprintf(s.folder, sizeof s.folder, "%s", folder_.c_str());
    // The folder is valid from here on, so the missing database alone must stop the run.
    zud_release();
    EXPECT_TRUE(run(s, -1).empty()) << "no database";
    ASSERT_EQ(zud_init(dict_.c_str(), data_.c_str()), 0);
    std::snprintf(s.folder, sizeof s.folder, "%s\\missing", folder_.c_str());
    EXPECT_EQ(run(s), (std::vector<std::string>{"Download folder not found: " + folder_ + "\\missing"}))
        << "the library's lines";
    EXPECT_TRUE(web_.requests().empty());
}

// An identifier becomes part of file names and addresses, so both slashes, a colon, two dots in a
// row, control characters and an empty text are refused. A single dot, a space and a hyphen are
// allowed. "C:x" has no slash but names a file in drive C's current folder, and "tab\there"
// contains a real tab character.
TEST(DocsDownloadIds, IdentifiersThatCouldLeaveTheFolderAreRefused)
{
    const struct {
        const char* id;
        bool safe;
    } cases[] = {
        {"JEN", true}, {"QIK-A 2400", true}, {"A.B", true}, {"..\\x", false}, {"a/b", false},
        {"C:x", false}, {"a..b", false}, {"tab\there", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(docs_download_safe_id(c.id), c.safe) << c.id;
}

} // namespace
