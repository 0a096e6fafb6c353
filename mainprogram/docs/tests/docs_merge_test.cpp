// The technical document's text work: the tag finder, the merge of web
// pages and method pages, link rewriting offline and online (against the
// loopback stand-in of the web service), and the scripts taken out of pages
// from elsewhere. The merged document is left in bin/html-out for the
// host-side check.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "docs_build.h"
#include "docs_load.h"
#include "docs_merge.h"
#include "html_page.h"
#include "http_standin.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "web_test_support.h"

namespace {

// Feeds small page texts to the functions that find a tag, merge pages, rewrite links and strip
// scripts, and then to the loader, whose result shows those steps working together. Most tests are
// tables in which a null expectation means that nothing is found or the text stays as it was. The
// merge and load tests compose the expected document from the same html_ helpers that write method
// pages, so a change in those helpers' markup moves both sides together. The loader test changes
// the search folder and the web host, and sets both again before it ends.
std::wstring bodyOf(const std::wstring& page)
{
    size_t start = 0, end = 0;
    return docs_find_tag(page, L"body", &start, &end) ? page.substr(start, end - start) : L"<none>";
}

// html_page_break appends to a string; this wrapper returns the break as a value, so that expected
// texts can be put together with +.
std::wstring breakPar()
{
    std::wstring text;
    html_page_break(text);
    return text;
}

// The rows fix how strict the finder is. Case is ignored and blanks before the closing bracket are
// allowed, but an opening tag with attributes does not count and the search goes on behind it, so
// the row with two bodies yields "b". A longer name such as bodyx is no match, and a tag that is
// not closed counts as not found.
TEST(DocsMergeTest, TheTagFinder)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* content;  // null: not found
    } cases[] = {
        {L"<html><body>abc</body></html>", L"abc"},
        {L"<BODY  >abc</BODY>", L"abc"},
        {L"<body class=x>abc</body>", nullptr},
        {L"<body>abc</body >", L"abc"},
        {L"<body>abc</bodyx>", nullptr},
        {L"<bodyx>abc</body>", nullptr},
        {L"<body class=x>a</body><body>b</body>", L"b"},
        {L"<body>abc", nullptr},
        {L"no tags", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t start = 0, end = 0;
        const bool found = docs_find_tag(c.text, L"body", &start, &end);
        EXPECT_EQ(found, c.content != nullptr);
        // Both conditions are needed: a row that is wrongly found has a null content, which must
        // not reach the string comparison.
        if (found && c.content)
            EXPECT_EQ(std::wstring(c.text).substr(start, end - start), c.content);
    }
}

TEST(DocsMergeTest, TwoWebPagesAndAMethodMakeOneDocument)
{
    const std::wstring first = L"<html><head><title>A</title></head>\n<body>\n<p>first</p>\n</body></html>\n";
    const std::wstring second = L"<html><head><title>B</title></head><body><p>second</p></body></html>";
    std::wstring method;
    // The value returned by html_page_head has to be handed to html_page_end, so the two calls
    // belong together around the page's content.
    const int status = html_page_head(method);
    html_image_par(method, "C:\\temp\\Tav_Method_0_0.bmp");
    html_page_end(method, status);

    std::wstring doc;
    // The first page becomes the document itself, and the later calls pass 0 and add only the
    // inside of their body. The return value tells whether the page was taken in.
    ASSERT_TRUE(docs_merge_page(first, doc, 2));
    ASSERT_TRUE(docs_merge_page(second, doc, 0));
    ASSERT_TRUE(docs_merge_page(method, doc, 0));
    std::wstring style;
    html_style_block(style);
    std::wstring expected = first;
    // A document started with 2 is expected to have the style block directly before its closing
    // head tag, whereas the one started with 1 further down keeps its head unchanged.
    expected.insert(expected.find(L"</head>"), style);
    // Later bodies go before the first page's closing body tag, each led by a page break. The
    // position is looked up again after the style was inserted, since that insertion moved it.
    expected.insert(expected.find(L"</body>"), breakPar() + L"<p>second</p>" + breakPar() + bodyOf(method));
    EXPECT_EQ(doc, expected);

    // A document that starts with a method keeps that page's head.
    std::wstring methodFirst;
    ASSERT_TRUE(docs_merge_page(method, methodFirst, 1));
    ASSERT_TRUE(docs_merge_page(second, methodFirst, 0));
    // Without this check a missing tag would make find return npos, and the comparison below would
    // silently cover whole documents instead of their heads.
    ASSERT_NE(method.find(L"<BODY>"), std::wstring::npos);
    EXPECT_EQ(methodFirst.substr(0, methodFirst.find(L"<BODY>")), method.substr(0, method.find(L"<BODY>")));

    // A part without a usable body adds nothing.
    const std::wstring before = doc;
    EXPECT_FALSE(docs_merge_page(L"<html><body class=x>third</body></html>", doc, 0));
    EXPECT_FALSE(docs_merge_page(L"", doc, 0));
    EXPECT_EQ(doc, before);

    char path[HTML_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s\\document_merged_B1_P2.html", webtest::narrow(webtest::outputFolder()).c_str());
    EXPECT_EQ(docs_write_sheet(nullptr, path, doc), 0);
}

// A bare file name in double quotes gets the folder and a backslash in front, and a blank after
// the opening quote stays before the folder. Addresses that already hold a path, a drive or a
// scheme are left alone, as are values in single quotes.
TEST(DocsMergeTest, OfflineLinksGetTheOfflineFolder)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"<img src=\"pic.png\"> and more text", L"<img src=\"D:\\off\\pic.png\"> and more text"},
        {L"<a HREF = \" page.html\">x</a> padding", L"<a HREF = \" D:\\off\\page.html\">x</a> padding"},
        {L"<img Src=\"img/pic.png\"> and more text", nullptr},
        {L"<img src=\"C:\\x\\pic.png\"> and more", nullptr},
        {L"<a href=\"https://x.example/\">x</a>", nullptr},
        {L"<img src='pic.png'> and more text", nullptr},
        {L"<a href=\"a.htm\"></a><img src=\"b.png\">.........", L"<a href=\"D:\\off\\a.htm\"></a><img src=\"D:\\off\\b.png\">........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::wstring text = c.text;
        docs_local_links(text, L"D:\\off");
        EXPECT_EQ(text, c.expected ? c.expected : c.text);
    }
}

// Inside the head, an href starting with two slashes gets "https:" and one starting with a single
// slash gets the host. A relative href, one with blanks around the equals sign, or one after the
// head stays as it is. The image rows show the logo picture getting the host outside the head too,
// provided its address is quoted.
TEST(DocsMergeTest, OnlineLinksInTheHeadBecomeAbsolute)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"<link href=\"//www.x.example/a.css\"></head>", L"<link href=\"https://www.x.example/a.css\"></head>"},
        {L"<link HREF=\"/css/a.css\"></head>", L"<link HREF=\"https://h.example/css/a.css\"></head>"},
        {L"<link href=\"css/a.css\"></head>", nullptr},
        {L"<link href = \"/a.css\"></head>", nullptr},
        {L"</head><a href=\"/x\">x</a>", nullptr},
        {L"<head></head><img src=\"/img/logo_arvela.gif\">", L"<head></head><img src=\"https://h.example/img/logo_arvela.gif\">"},
        {L"<img src=\" /logo_arvela.gif\">", L"<img src=\" https://h.example/logo_arvela.gif\">"},
        {L"<p>\"</p><img src=logo_arvela.gif>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::wstring text = c.text;
        docs_absolute_links(text, L"https://h.example");
        EXPECT_EQ(text, c.expected ? c.expected : c.text);
    }
}

// A script goes together with its content, and an unclosed one takes the rest of the text with it.
// An attribute is removed along with the blank before it, so no double blanks remain. The last
// rows guard against removing too much: a bracket inside quotes does not end a tag, comments are
// kept whole, and "on=1" in running text is no attribute.
TEST(DocsMergeTest, ScriptsEventHandlersAndScriptAddressesAreTakenOut)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"<p>a</p><script>alert(1)</script><p>b</p>", L"<p>a</p><p>b</p>"},
        {L"<SCRIPT type=\"x\" src=\"s.js\"></SCRIPT >b", L"b"},
        {L"<p>a<script>never closed", L"<p>a"},
        {L"<body onload=\"go()\" class=\"x\">", L"<body class=\"x\">"},
        {L"<img src=\"a.png\" ONERROR='bad()'>", L"<img src=\"a.png\">"},
        {L"<a href=\"javascript:bad()\">x</a>", L"<a>x</a>"},
        {L"<a href=\" JavaScript:bad()\" title=\"t\">x</a>", L"<a title=\"t\">x</a>"},
        {L"<a href=\"page.html\" title=\"a > b\">x</a>", nullptr},
        {L"<!-- <script>x</script> --><p>on=1</p>", nullptr},
        {L"<p>scripted text</p><scripts>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::wstring text = c.text;
        docs_strip_scripts(text);
        EXPECT_EQ(text, c.expected ? c.expected : c.text);
    }
}

TEST(DocsMergeTest, PagesLoadOfflineFromFilesAndOnlineFromTheWebService)
{
    tavtest::TempDir dir;
    // The page starts with a UTF-8 byte order mark and holds a two-byte letter, C3 A4, which must
    // arrive as the single character U+00E4. Its body tag has an onload attribute, and a body tag
    // with attributes is refused by the merge, so the handler has to be gone before the page is
    // merged.
    const std::string page = "\xEF\xBB\xBF<html><head></head><body onload=\"x()\"><p>\xC3\xA4 <img src=\"p.png\"></p>"
                             "<script>bad()</script></body></html>\r\n";
    const std::wstring file = dir.file(L"JEN_1_fi.html");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded. Binary mode keeps the line end as written.
    std::ofstream(webtest::narrow(file), std::ios::binary) << page;
    webtest::searchIn(dir.path(), true);
    std::wstring doc = L"<html><head></head><body><p>start</p></body></html>";
    EXPECT_TRUE(docs_load_page(doc, webtest::narrow(file).c_str(), 0));
    EXPECT_EQ(bodyOf(doc), L"<p>start</p>" + breakPar() + L"<p>\u00e4 <img src=\"" + dir.path() + L"\\p.png\"></p>");
    const std::wstring offline = doc;
    // A page that cannot be read must leave the document collected so far untouched, hence the
    // copy taken just before.
    EXPECT_FALSE(docs_load_page(doc, webtest::narrow(dir.file(L"missing.html")).c_str(), 0));
    EXPECT_EQ(doc, offline);
    webtest::restoreSearch();

    tavtest::HttpStandin web;
    ASSERT_TRUE(web.running());
    web.addFile("/p/JEN.html",
                "<html><head><link href=\"/css/a.css\"><link href=\"//www.x.example/b.css\"></head>"
                "<body><a href=\"/rel\">\xC3\xA4</a><img src=\"/img/logo_arvela.gif\"></body></html>",
                "text/html");
    // The page is served from the loopback address, but the expected links carry this host: the
    // rewriting follows the configured host, not the place the page came from.
    html_set_web_host(L"https://h.example");
    std::wstring online;
    EXPECT_TRUE(docs_load_page(online, web.url("/p/JEN.html").c_str(), 1));
    EXPECT_EQ(online, L"<html><head><link href=\"https://h.example/css/a.css\"><link href=\"https://www.x.example/b.css\">"
                      L"</head><body><a href=\"/rel\">\u00e4</a><img src=\"https://h.example/img/logo_arvela.gif\">"
                      L"</body></html>");
    EXPECT_FALSE(docs_load_page(online, web.url("/p/none.html").c_str(), 0)) << "404 adds nothing";
    // The host outlives this test, so another value is put in place for whatever runs next.
    html_set_web_host(L"https://web.tav.invalid");
}

TEST(DocsMergeTest, ADocumentFileThatCannotBeMadeIsReported)
{
    // The harness answers the message box with OK; without an answer the modal box would wait for
    // a user.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(docs_write_sheet(nullptr, "Z:\\no\\such\\folder\\sheet.html", L"<html></html>"), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Can't create temporary product sheet file!");
}

} // namespace
