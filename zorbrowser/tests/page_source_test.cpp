// The preparation of addresses and page texts before wx reads them.
#include <gtest/gtest.h>

#include <string>

#include "page_source.h"

namespace s = zorbrowser_source;

TEST(PageSource, LocationsOfAddresses)
{
    struct Case {
        const wchar_t* address;
        const wchar_t* location;
    };
    const Case cases[] = {
        {L"C:\\data\\pages\\jen.html", L"file:///C:/data/pages/jen.html"},
        {L"C:\\my pages\\a#1.html", L"file:///C:/my%20pages/a%231.html"},
        {L"file:///C:/data/jen.html", L"file:///C:/data/jen.html"},
        {L"http://127.0.0.1:8080/a.html", L"http://127.0.0.1:8080/a.html"},
        {L"HTTPS://example.org/", L"HTTPS://example.org/"},
        {L"\\\\server\\share\\p.html", L"file://server/share/p.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s::locationOf(c.address), c.location) << std::wstring(c.address).size();
}

TEST(PageSource, SchemesAndWhatTheControlLoads)
{
    EXPECT_EQ(s::schemeOf(L"MailTo:a@b.c"), L"mailto");
    EXPECT_EQ(s::schemeOf(L"C:\\x.html"), L"") << "a drive letter is no scheme";
    EXPECT_EQ(s::schemeOf(L"page.html"), L"");
    EXPECT_EQ(s::schemeOf(L":x"), L"");
    EXPECT_TRUE(s::loadsItself(L"file"));
    EXPECT_TRUE(s::loadsItself(L"https"));
    EXPECT_FALSE(s::loadsItself(L"mailto"));
    EXPECT_FALSE(s::loadsItself(L"javascript"));
}

TEST(PageSource, NestingBelowTheLimitIsKeptAsItIs)
{
    // Comments go: wx shows nothing of them.
    const std::wstring page = L"<html><body><table><tr><td><p>a<p>b<br>c</td></tr></table>"
                              L"<!-- <b><b><b> --><img src=x.png/></body></html>";
    EXPECT_EQ(s::limitNesting(page, 8), L"<html><body><table><tr><td><p>a<p>b<br>c</td></tr></table>"
                                        L"<img src=x.png/></body></html>");
}

TEST(PageSource, DeepNestingIsFlattenedKeepingTheText)
{
    std::wstring page;
    for (int i = 0; i < 1000; ++i)
        page += L"<div><b>";
    page += L"deep";
    for (int i = 0; i < 1000; ++i)
        page += L"</b></div>";
    page += L"<p>after</p>";
    const std::wstring out = s::limitNesting(page, 10);
    EXPECT_NE(out.find(L"deep"), std::wstring::npos);
    EXPECT_NE(out.find(L"<p>after</p>"), std::wstring::npos) << "tags after the deep part come back";
    size_t opens = 0, closes = 0;
    for (size_t at = out.find(L"<div>"); at != std::wstring::npos; at = out.find(L"<div>", at + 1))
        ++opens;
    for (size_t at = out.find(L"</div>"); at != std::wstring::npos; at = out.find(L"</div>", at + 1))
        ++closes;
    EXPECT_EQ(opens, 5u);
    EXPECT_EQ(closes, 5u) << "each kept opening tag keeps its closing tag";
}

TEST(PageSource, ParagraphsAndCellsCloseThemselves)
{
    std::wstring page = L"<body>";
    for (int i = 0; i < 500; ++i)
        page += L"<p>line";
    page += L"<b>bold</b></body>";
    const std::wstring out = s::limitNesting(page, 4);
    EXPECT_NE(out.find(L"<b>bold</b>"), std::wstring::npos) << "500 unclosed paragraphs are no nesting";
}

TEST(PageSource, ScriptsAndStyleElementsAreLeftOut)
{
    const std::wstring out = s::limitNesting(
        L"<head><style>b { color: red }</style><SCRIPT type=x>if (a < b) alert('x');</Script></head>"
        L"<body>shown<script>unclosed");
    // One without its closing tag leaves out its tag alone, as wx does.
    EXPECT_EQ(out, L"<head></head><body>shownunclosed");
}

TEST(PageSource, UnclosedTagsAndBrokenEndsDoNotLoseText)
{
    // Tags wx parses on to the end get their closing tags there; a closing
    // tag that closes nothing and a comment wx cannot end go.
    EXPECT_EQ(s::limitNesting(L"<b>bold<i>both"), L"<b>bold<i>both</i></b>");
    EXPECT_EQ(s::limitNesting(L"text <b"), L"text ") << "a tag the page ends inside shows nothing";
    EXPECT_EQ(s::limitNesting(L"text < b"), L"text &lt; b") << "text, not the start of a tag";
    EXPECT_EQ(s::limitNesting(L"a</q>b<!-- open"), L"ab open");
}

// A picture given only one side gets the other in its own proportions, as a
// browser shows it (the pictures here are 1000 x 500).
TEST(PageSource, PicturesKeepTheirProportions)
{
    std::wstring asked;
    const s::PictureSizeOf sizeOf = [&](const std::wstring& source, int* width, int* height) {
        asked = source;
        if (source == L"missing.png")
            return false;
        *width = 1000;
        *height = 500;
        return true;
    };
    struct Case {
        const wchar_t* page;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"<p><IMG SRC=\"C:\\t\\d.bmp\" width=\"600px\"><BR></p>",
         L"<p><IMG SRC=\"C:\\t\\d.bmp\" width=\"600px\" height=\"300\"><BR></p>"},
        {L"<img src='d.png' width=600 />", L"<img src='d.png' width=600  height=\"300\"/>"},
        // wx reads an unquoted value that a blank ends in upper case: one
        // that ends the tag stays last.
        {L"<img height=\"50\" src=d.png>", L"<img width=\"100\" height=\"50\" src=d.png>"},
        {L"<img/height=50 src=D.png/>", L"<img/width=\"100\" height=50 src=D.png/>"},
        {L"<img src=d.png width=3>", L"<img src=d.png width=3 height=\"2\">"},
        {L"<img src=d.png width=1>", L"<img src=d.png width=1 height=\"1\">"},
        // The tag ends after its quoted values, whatever they hold.
        {L"<img src=d.png width=600 alt=\"a>b\">", L"<img src=d.png width=600 alt=\"a>b\" height=\"300\">"},
        {L"<img alt='x>\"y' src=d.png width=600>", L"<img alt='x>\"y' src=d.png width=600 height=\"300\">"},
        {L"<img src=d.png height=999999999>", L"<img src=d.png height=999999999 width=\"32767\">"},
        // Left as they are: both sides, neither, percent, a side wx cannot
        // read, a picture whose size is not known, no picture at all.
        {L"<img src=d.png width=600 height=10>", nullptr},
        {L"<img src=d.png>", nullptr},
        {L"<img src=d.png width=50%>", nullptr},
        {L"<img src=d.png height=50px>", nullptr},
        {L"<img src=d.png width=wide>", nullptr},
        {L"<img src=missing.png width=600>", nullptr},
        {L"<img width=600>", nullptr},
        {L"<!-- <img src=d.png width=600> --><imgx src=d.png width=600><p>img width=6</p>", nullptr},
        {L"text <img src=d.png width=600", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s::withPictureProportions(c.page, sizeOf), c.shown ? c.shown : c.page)
            << std::wstring(c.page).size();
    s::withPictureProportions(L"<img src=\"a&amp;b&#x41;&#66;.png\" width=1>", sizeOf);
    EXPECT_EQ(asked, L"a&bAB.png") << "the address with its entities decoded";
}

TEST(PageSource, ErrorPageEscapesTheAddress)
{
    const std::wstring page = s::errorPage(L"C:\\x<script>.html");
    EXPECT_NE(page.find(L"This page cannot be shown."), std::wstring::npos);
    EXPECT_NE(page.find(L"C:\\x&lt;script&gt;.html"), std::wstring::npos);
}

TEST(PageSource, ErrorPageNamesThePageAskedForInsteadOfTheNotFoundAddress)
{
    struct Case {
        const wchar_t* address;
        const wchar_t* said;
    };
    const Case cases[] = {
        {L"res://ieframe.dll/http_404.htm#JEN_1_UK.html", L"The page \"JEN_1_UK.html\" was not found."},
        {L"RES://IEFRAME.DLL/HTTP_404.HTM#a<b>.html", L"The page \"a&lt;b&gt;.html\" was not found."},
        {L"res://ieframe.dll/http_404.htm", L"The page was not found."},
        {L"res://ieframe.dll/http_404.html", L"res://ieframe.dll/http_404.html"},
        {L"res://ieframe.dll/http_404.htmx#a", L"res://ieframe.dll/http_404.htmx#a"},
    };
    for (const Case& c : cases) {
        const std::wstring page = s::errorPage(c.address);
        EXPECT_NE(page.find(L"This page cannot be shown."), std::wstring::npos) << c.address;
        EXPECT_NE(page.find(c.said), std::wstring::npos) << c.address;
        if (std::wstring(c.said).find(L"res:") == std::wstring::npos)
            EXPECT_EQ(page.find(L"res:"), std::wstring::npos) << c.address;
    }
}

namespace {

// The page's text by the charset the server or the page names, UTF-8 by
// default, and a UTF-8 byte-order mark read as such, not as text.
TEST(PageSource, PagesAreReadInTheirCharset)
{
    using zorbrowser_source::decodePage;
    const std::string finnish = "<p>L\xc3\xa4mp\xc3\xb6teho</p>";
    EXPECT_EQ(decodePage(finnish, "text/html"), L"<p>L\u00e4mp\u00f6teho</p>");
    EXPECT_EQ(decodePage("\xEF\xBB\xBF" + finnish, "text/html"), L"<p>L\u00e4mp\u00f6teho</p>");
    EXPECT_EQ(decodePage("\xEF\xBB\xBF", "text/html"), L"");
    EXPECT_EQ(decodePage("<p>L\xe4mp\xf6</p>", "text/html; charset=iso-8859-1"), L"<p>L\u00e4mp\u00f6</p>");
    EXPECT_EQ(decodePage("<p>\xe4</p>", "text/html"), L"<p>\u00e4</p>") << "not UTF-8: Windows-1252";
}

} // namespace
