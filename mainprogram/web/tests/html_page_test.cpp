// The page writer: the head's style-sheet links and status, the paragraphs,
// the page end with its print footer, the bytes of a page file and the
// temporary file names. The pages are left in bin/html-out, where a host-side
// check parses them again.
#include <gtest/gtest.h>

#include <string>

#include "html_page.h"
#include "tav_test_support.h"
#include "web_test_support.h"

namespace {

// Checks the HTML writer by producing pages and reading their bytes back. For each row of
// kPageCases a fresh search folder gets the style sheets and logo the row asks for, and
// webtest::searchIn selects that folder and the online or offline mode before the page is opened.
// The status from html_open_page is handed on to html_close_page, where it decides about the print
// footer. The search setting and the web host outlive a single test, so the tests that change them
// set them back.
struct PageCase {
    const char* name;
    bool offline;
    bool mainCss;
    bool printCss;
    bool logo;
    int status;
    int links;
    bool footer;
};

// Offline, the status falls by one for each missing sheet, and the footer needs status 0 as well
// as the logo: the second row has both sheets and still no footer. The online row has no local
// files at all, yet expects both links and the footer.
const PageCase kPageCases[] = {
    {"offline_both_logo", true, true, true, true, 0, 2, true},
    {"offline_both_no_logo", true, true, true, false, 0, 2, false},
    {"offline_main_only", true, true, false, true, -1, 1, false},
    {"offline_print_only", true, false, true, true, -1, 1, false},
    {"offline_none", true, false, false, true, -2, 0, false},
    {"online", false, false, false, false, 0, 2, true},
};

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class HtmlPageTest : public ::testing::TestWithParam<PageCase> {
protected:
    // Runs even when an ASSERT leaves the test body early, so the next case does not inherit this
    // search folder.
    void TearDown() override { webtest::restoreSearch(); }
};

TEST_P(HtmlPageTest, HeadLinksStatusAndFooter)
{
    const PageCase& c = GetParam();
    tavtest::TempDir search;
    // The contents of these files play no part in the checks, only whether each file exists.
    if (c.mainCss)
        tavtest::writeFileBytes(search.file(L"main.css"), "p {}\n");
    if (c.printCss)
        tavtest::writeFileBytes(search.file(L"print.css"), "p {}\n");
    if (c.logo)
        tavtest::writeFileBytes(search.file(L"logo_arvela.gif"), "GIF89a");
    webtest::searchIn(search.path(), c.offline);

    // The file name carries the expected link count and footer, such as
    // page_offline_main_only_L1_F0.html, so the page can be judged without this table. The case
    // name is widened character by character, which is right for its plain ASCII letters.
    const std::wstring path = webtest::outputFolder() + L"\\page_" + std::wstring(c.name, c.name + strlen(c.name)) +
                              L"_L" + std::to_wstring(c.links) + L"_F" + (c.footer ? L"1" : L"0") + L".html";
    // 99 is no page status, so a status that was never set would show up below.
    int status = 99;
    html_page page = html_open_page(webtest::narrow(path).c_str(), &status);
    ASSERT_TRUE(page);
    EXPECT_EQ(status, c.status);
    html_write_image(*page, "C:\\temp\\Tav_Method_0_0.bmp");
    html_write_page_break(*page);
    html_write_error(*page, "Airflow out of operation range");
    // Gives up ownership of the page; the file has to be closed before its bytes are read back.
    html_close_page(std::move(page), status);

    const std::string bytes = tavtest::readFileBytes(path);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Each CR LF pair contains one line feed, so the two counts agree only when no line feed
    // stands alone.
    EXPECT_EQ(countOf(bytes, "\n"), countOf(bytes, "\r\n")) << "every line feed follows a carriage return";
    EXPECT_EQ(countOf(bytes, "<LINK"), c.links);
    EXPECT_EQ(countOf(bytes, "printfooter"), c.footer ? 1 : 0);
    const std::string folder = webtest::narrow(search.path());
    if (c.offline) {
        // Offline, the main sheet's link is written with HREF in capitals and the print sheet's in
        // small letters; the checks depend on that case.
        EXPECT_EQ(countOf(bytes, "HREF=\"" + folder + "\\main.css\"/>"), c.mainCss ? 1 : 0);
        EXPECT_EQ(countOf(bytes, "href=\"" + folder + "\\print.css\"/>"), c.printCss ? 1 : 0);
        if (c.footer) {
            EXPECT_NE(bytes.find("src=\"" + folder + "\\logo_arvela.gif\""), std::string::npos);
        }
    } else {
        EXPECT_EQ(countOf(bytes, "/tav/main.css\" />"), 1);
        EXPECT_EQ(countOf(bytes, "/tav/print.css\" />"), 1);
        EXPECT_NE(bytes.find(webtest::narrow(html_web_host()) + "/tav/logo_arvela.gif"), std::string::npos);
    }
    // "</HTML>" is 7 characters long.
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "</HTML>") << "the page ends without a line feed";
}

INSTANTIATE_TEST_SUITE_P(Pages, HtmlPageTest, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(HtmlPageText, OnlinePageIsExactlyTheseBytes)
{
    // Online mode links both sheets without looking for local ones, so the folder given here does
    // not affect the result.
    webtest::searchIn(tavtest::binPath(), false);
    html_set_web_host(L"https://host.test");
    tavtest::TempDir dir;
    const std::string path = webtest::narrow(dir.file(L"p.html"));
    int status = 99;
    html_page page = html_open_page(path.c_str(), &status);
    ASSERT_TRUE(page);
    html_write_image(*page, "a.bmp");
    html_write_page_break(*page);
    html_write_error(*page, "Text\r\nmore");
    html_close_page(std::move(page), status);
    // The host is shared by the whole program, so it is set back once the page has been written.
    html_set_web_host(L"https://web.tav.invalid");
    webtest::restoreSearch();

    // Only line feeds are expanded, and a carriage return already in the text stays. The CR LF in
    // the error message therefore comes out as CR CR LF, and the page break ends in the same way.
    const std::string expected =
        "\xEF\xBB\xBF"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
        "<META NAME=\"KeyWords\" CONTENT=\"TAV\">\r\n"
        "<HEAD>\r\n"
        "<TITLE>Tav method</TITLE>\r\n"
        "<LINK REL=\"stylesheet\" type=\"text/css\" href=\"https://host.test/tav/main.css\" />\r\n"
        "<LINK REL=\"stylesheet\" type=\"text/css\" media=\"print\" href=\"https://host.test/tav/print.css\" />\r\n"
        "<style type=\"text/css\">\r\n"
        ".TavCenteredImage\r\n"
        "  {text-align:center; margin-top:0px; margin-bottom:0px; padding:0px}\r\n"
        "</style>\r\n"
        "<style type=\"text/css\">\r\n"
        ".TavErrorText\r\n"
        "  {text-align:center; margin-top:100px; margin-bottom:0px; padding:0px; color:red; font-size: 20pt}\r\n"
        "</style>\r\n"
        "</HEAD>\r\n"
        "<BODY>\r\n"
        "<p class=\"TavCenteredImage\">\r\n"
        "<IMG SRC=\"a.bmp\" width=\"600px\"><BR>\r\n"
        "</p>\r\n"
        "<p style=\"page-break-after: always\">&nbsp</p>\r\r\n"
        "<p class=\"TavErrorText\">\r\n"
        "Text\r\r\nmore<BR>\r\n"
        "</p>"
        "<div class=\"printfooter\"><img class=\"imgtest\" src=\"https://host.test/tav/logo_arvela.gif\" border=\"0\"></div>\r\n"
        "</BODY>\r\n"
        "</HTML>";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"p.html")), expected);
}

TEST(HtmlPageText, NonAsciiTextIsUtf8)
{
    std::wstring text;
    html_error_par(text, "\xC4");  // the system code page's capital A with diaeresis
    // The text builders use bare line feeds; the carriage returns are added when a page file
    // writes the text.
    EXPECT_EQ(text, L"<p class=\"TavErrorText\">\n\u00C4<BR>\n</p>");
    tavtest::TempDir dir;
    {
        // The inner block ends the page's life and so closes the file before it is read. A page
        // built directly on a FILE gets no byte-order mark, as the expected bytes show.
        HtmlPageFile page(_wfopen(dir.file(L"u.html").c_str(), L"wb"));
        page.write(L"\u00C4\u20AC\n");
    }
    // The first character takes two bytes in UTF-8, C3 84, and the euro sign three, E2 82 AC.
    EXPECT_EQ(tavtest::readFileBytes(dir.file(L"u.html")), "\xC3\x84\xE2\x82\xAC\r\n");
}

TEST(HtmlPageText, PageEndHasFooterOnlyAtStatusZero)
{
    for (int status : {0, -1, -2}) {
        std::wstring text;
        html_page_end(text, status);
        EXPECT_EQ(text.find(L"printfooter") != std::wstring::npos, status == 0) << status;
        // 7 characters for each of the two tags and one line feed make 15.
        EXPECT_EQ(text.substr(text.size() - 15), L"</BODY>\n</HTML>") << status;
    }
}

TEST(HtmlPageFiles, PageThatCannotBeCreatedWritesNothing)
{
    tavtest::TempDir dir;
    int status = 99;
    // The folder "missing" does not exist, so the file cannot be created.
    const std::string path = webtest::narrow(dir.file(L"missing\\page.html"));
    EXPECT_FALSE(html_open_page(path.c_str(), &status));
    // A failed open leaves the caller's status as it was.
    EXPECT_EQ(status, 99);
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 0);
}

TEST(HtmlPageFiles, TemporaryNames)
{
    webtest::ScopedTemp temp;
    char out[HTML_PATH_SIZE] = "";
    ASSERT_EQ(html_method_file(out), 0);
    EXPECT_EQ(std::string(out), temp.folder() + "Tav_Method.html");
    ASSERT_EQ(html_bitmap_file(out, 0, 1), 0);
    EXPECT_EQ(std::string(out), temp.folder() + "Tav_Method_0_1.bmp");
    // The numbers are written without padding, the picture group first and then the picture.
    ASSERT_EQ(html_bitmap_file(out, 12, 2), 0);
    EXPECT_EQ(std::string(out), temp.folder() + "Tav_Method_12_2.bmp");
    ASSERT_EQ(html_data_sheet_file(out), 0);
    EXPECT_EQ(std::string(out), temp.folder() + "Tav_product_data_sheet.html");
}

TEST(HtmlPageFiles, NoTemporaryFolderFailsTheNames)
{
    // With true the test runs without a usable temporary folder.
    webtest::ScopedTemp temp(true);
    char out[HTML_PATH_SIZE] = "x";
    EXPECT_EQ(html_method_file(out), -1);
    EXPECT_STREQ(out, "");
    // The first call emptied the buffer, so it is filled again to show that this call clears it as
    // well.
    strcpy(out, "x");
    EXPECT_EQ(html_bitmap_file(out, 0, 0), -1);
    EXPECT_STREQ(out, "");
}

} // namespace
