// The bounds of a page before wx reads it, held against an oracle that
// parses the page the slow way wx's own parser does.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/html/htmltag.h>
#include <wx/html/htmlwin.h>
#include <wx/html/winpars.h>
#include <wx/log.h>

#include <windows.h>
#include <wctype.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "page_bounds.h"
#include "page_source.h"
#include "tav_test_support.h"

namespace s = zorbrowser_source;

namespace {

// wx's parser step by step as its source reads: the tag cache that pairs a
// closing tag by searching back for the latest unpaired opening tag of its
// name, the tag tree built by recursion, and the parse that recurses into
// every paired tag and into every tag whose handler parses on, with its
// cursors over the tree and the text. depth() is the deepest recursion of
// that parse (counted up to a cap).
class WxParseOracle {
public:
    explicit WxParseOracle(const std::wstring& source) : s_(source) { readCache(); }

    int depth(int cap)
    {
        cap_ = cap;
        tags_.clear();
        pieces_.clear();
        if (!tree(0, s_.size(), 0))
            return cap + 1;
        tag_ = piece_ = 0;
        deepest_ = 0;
        parse(0, s_.size(), 0);
        return deepest_;
    }

private:
    struct CacheItem {
        size_t key;
        std::wstring name;
        int type;  // 0 paired, 1 closing, 2 unpaired
        size_t end1, end2;
    };
    struct Tag {
        std::wstring name;
        size_t begin, end1, end2;
        bool hasEnding;
    };

    bool skipComment(size_t& at) const
    {
        if (s_.compare(at, 4, L"<!--") != 0)
            return false;
        size_t p = at + 3;
        at = p;
        int dashes = 0;
        while (++p < s_.size()) {
            const wchar_t c = s_[p];
            if ((c == L' ' || c == L'\n' || c == L'\r' || c == L'\t') && dashes >= 2)
                continue;
            if (c == L'>' && dashes >= 2) {
                at = p;
                break;
            }
            dashes = c == L'-' ? dashes + 1 : 0;
        }
        return true;
    }

    void readCache()
    {
        for (size_t pos = 0; pos < s_.size(); ++pos) {
            if (s_[pos] != L'<' || skipComment(pos))
                continue;
            const size_t start = pos++;
            std::wstring name;
            for (; pos < s_.size() && name.size() < 255 && s_[pos] != L'>' && !iswspace(s_[pos]); ++pos)
                name += static_cast<wchar_t>(towupper(s_[pos]));
            while (pos < s_.size() && s_[pos] != L'>')
                ++pos;
            if (pos == s_.size())
                break;
            CacheItem item = {start, name, 2, 0, 0};
            if (start + 1 < s_.size() && s_[start + 1] == L'/') {
                item.type = 1;
                for (size_t i = cache_.size(); i-- > 0;) {
                    if (cache_[i].type == 2 && cache_[i].name == name.substr(1)) {
                        cache_[i].type = 0;
                        cache_[i].end1 = start;
                        cache_[i].end2 = pos + 1;
                        break;
                    }
                }
            }
            at_[start] = cache_.size();
            cache_.push_back(item);
        }
    }

    bool tree(size_t begin, size_t end, int depth)
    {
        if (depth > cap_)
            return false;
        size_t i = begin, text = begin;
        while (i < end) {
            if (s_[i] != L'<') {
                ++i;
                continue;
            }
            if (i > text)
                pieces_.push_back({text, i});
            if (skipComment(i)) {
                text = i = i + 1;
            } else if (i + 1 < end && s_[i + 1] != L'/') {
                const Tag t = readTag(i, end);
                tags_.push_back(t);
                if (t.hasEnding && !tree(t.begin, t.end1, depth + 1))
                    return false;
                text = i = t.hasEnding ? t.end2 : t.begin;
            } else {
                while (i < end && s_[i] != L'>')
                    ++i;
                text = i < end ? i + 1 : i;
            }
        }
        if (end > text)
            pieces_.push_back({text, end});
        return true;
    }

    Tag readTag(size_t at, size_t end) const
    {
        Tag t;
        size_t i = at + 1;
        wchar_t c = 0;
        while (i < end) {
            c = s_[i++];
            if (c == L' ' || c == L'\r' || c == L'\n' || c == L'\t' || c == L'>' || c == L'/')
                break;
            t.name += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
        }
        if (s_[i - 1] != L'>') {
            wchar_t quote = 0;
            bool inValue = false, beforeValue = false;
            while (i < end) {
                c = s_[i++];
                if (c == L'>' && !(inValue && quote))
                    break;
                if (beforeValue && c != L' ' && c != L'\r' && c != L'\n' && c != L'\t') {
                    quote = c == L'"' || c == L'\'' ? c : 0;
                    beforeValue = false;
                    inValue = true;
                } else if (inValue && ((quote && c == quote) ||
                                       (!quote && (c == L' ' || c == L'\r' || c == L'\n' || c == L'\t')))) {
                    inValue = false;
                } else if (!inValue && c == L'=') {
                    beforeValue = true;
                }
            }
        }
        t.begin = i;
        const auto found = at_.find(at);
        if (found == at_.end()) {
            t.end1 = t.end2 = s_.size();
            t.hasEnding = true;
        } else {
            const CacheItem& item = cache_[found->second];
            t.hasEnding = item.type == 0;
            t.end1 = t.hasEnding ? item.end1 : s_.size();
            t.end2 = t.hasEnding ? item.end2 : s_.size();
        }
        t.end1 = std::min(t.end1, end);
        t.end2 = std::min(t.end2, end);
        return t;
    }

    static bool parsesOn(const std::wstring& name)
    {
        static const wchar_t* const names[] = {
            L"FONT", L"U", L"STRIKE", L"DEL", L"B", L"STRONG", L"I", L"EM", L"CITE", L"ADDRESS", L"TT", L"CODE",
            L"KBD", L"SAMP", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"BIG", L"SMALL", L"CENTER", L"DIV",
            L"BLOCKQUOTE", L"SUB", L"SUP", L"A", L"OL", L"UL", L"DL", L"DT", L"DD", L"PRE", L"SPAN", L"TABLE",
            L"TD", L"TH", L"MAP"};
        return std::find_if(std::begin(names), std::end(names), [&](const wchar_t* n) { return name == n; }) !=
               std::end(names);
    }

    void parse(size_t begin, size_t end, int depth)
    {
        deepest_ = std::max(deepest_, depth);
        if (depth > cap_ || end <= begin)
            return;
        while (begin < end) {
            while (tag_ < tags_.size() && tags_[tag_].begin < begin)
                ++tag_;
            while (piece_ < pieces_.size() && pieces_[piece_].first < begin)
                ++piece_;
            if (piece_ < pieces_.size() && (tag_ == tags_.size() || pieces_[piece_].first < tags_[tag_].begin)) {
                begin = pieces_[piece_++].second;
            } else if (tag_ < tags_.size()) {
                const Tag t = tags_[tag_++];
                begin = t.hasEnding ? t.end2 : t.begin;
                if (parsesOn(t.name) || t.hasEnding)
                    parse(t.begin, t.end1, depth + 1);
                if (deepest_ > cap_)
                    return;
            } else {
                break;
            }
        }
    }

    const std::wstring& s_;
    std::vector<CacheItem> cache_;
    std::map<size_t, size_t> at_;
    std::vector<Tag> tags_;
    std::vector<std::pair<size_t, size_t>> pieces_;
    size_t tag_ = 0, piece_ = 0;
    int cap_ = 0;
    int deepest_ = 0;
};

std::wstring repeated(const std::wstring& piece, int times)
{
    std::wstring out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A page in a test's message: control characters as escapes, other
// characters beyond ASCII as '?', at most 200 characters.
std::string narrow(const std::wstring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < 200; ++i) {
        const wchar_t c = text[i];
        char escape[8];
        snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
        out += c < 0x20 ? std::string(escape) : c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string("?");
    }
    return out;
}

size_t count_of(const std::wstring& text, wchar_t c)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// wx itself in this test program (the control's own copy lives in its DLL):
// its html parser with all its tag handlers needs the library started.
bool wx_for_parse_trees()
{
    static const bool started = [] {
        // wx's tag handlers are linked in with its html window.
        const wxClassInfo* volatile window = wxCLASSINFO(wxHtmlWindow);
        if (!window)
            return false;
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(GetModuleHandleW(nullptr)))
            return false;
        wxLog::EnableLogging(false);
        return true;
    }();
    return started;
}

// wx's own parse of a page: its parser with every tag handler, noting each
// tag it takes ("<NAME" ... ">" around what the tag's handling parses) and
// each run of text ("~"), in the form BoundedPage::tree has.
class WxParseTree : public wxHtmlWinParser {
public:
    static std::wstring of(const std::wstring& html) { return parsed(html).tree; }
    // The text wx shows of the page, in the order its parse adds it.
    static std::wstring textOf(const std::wstring& html) { return parsed(html).text; }
    // The addresses wx takes from the page's tags (links, pictures,
    // backgrounds), one a line, as the control opens them.
    static std::wstring targetsOf(const std::wstring& html) { return parsed(html).targets; }
    // What wx shows of the page: its text, each run of white space one
    // blank, and the addresses of its tags.
    static std::pair<std::wstring, std::wstring> shownParts(const std::wstring& html)
    {
        const Parsed page = parsed(html);
        std::wstring shown;
        for (wchar_t c : page.text)
            if (!iswspace(c))
                shown += c;
            else if (!shown.empty() && shown.back() != L' ')
                shown += L' ';
        return {shown, page.targets};
    }
    // The same, the addresses after a '|'.
    static std::wstring shownOf(const std::wstring& html)
    {
        const std::pair<std::wstring, std::wstring> shown = shownParts(html);
        return shown.first + L'|' + shown.second;
    }

    void AddTag(const wxHtmlTag& tag) override
    {
        tree_ += L'<';
        tree_ += tag.GetName().ToStdWstring();
        for (const wchar_t* name : {L"HREF", L"SRC", L"BACKGROUND"})
            if (tag.HasParam(name))
                targets_ += s::trimmedAddress(tag.GetParam(name).ToStdWstring()) + L'\n';
        wxHtmlWinParser::AddTag(tag);
        tree_ += L'>';
    }
    void AddText(const wxString& text) override
    {
        tree_ += L'~';
        text_ += text.ToStdWstring();
        wxHtmlWinParser::AddText(text);
    }

private:
    struct Parsed {
        std::wstring tree;
        std::wstring text;
        std::wstring targets;
    };
    static Parsed parsed(const std::wstring& html)
    {
        wxBitmap bitmap(16, 16, 24);
        wxMemoryDC dc(bitmap);
        WxParseTree parser;
        parser.SetDC(&dc);
        delete parser.Parse(html);
        std::wstring tree;
        for (size_t at = parser.tree_.find(L"<BR>"); at != std::wstring::npos; at = parser.tree_.find(L"<BR>"))
            parser.tree_.erase(at, 4);
        for (wchar_t c : parser.tree_)
            if (c != L'~' || tree.empty() || tree.back() != L'~')
                tree += c;
        return {tree, parser.text_, parser.targets_};
    }

    std::wstring tree_;
    std::wstring text_;
    std::wstring targets_;
};

// What wx shows of the page written held against what it shows of the page
// itself: empty when alike, else both. Alike: the same text and the same
// addresses, but that wx takes an unquoted address that white space ends in
// upper case, where the page written keeps the case the page wrote it in.
std::string shownUnlike(const std::wstring& written, const std::wstring& page)
{
    const std::pair<std::wstring, std::wstring> w = WxParseTree::shownParts(written);
    const std::pair<std::wstring, std::wstring> p = WxParseTree::shownParts(page);
    bool alike = w.first == p.first;
    for (size_t i = 0, j = 0; alike && (i < w.second.size() || j < p.second.size());) {
        const size_t iEnd = w.second.find(L'\n', i);
        const size_t jEnd = p.second.find(L'\n', j);
        if (iEnd == std::wstring::npos || jEnd == std::wstring::npos) {
            alike = iEnd == jEnd;
            break;
        }
        std::wstring address = w.second.substr(i, iEnd - i);
        const std::wstring wxReads = p.second.substr(j, jEnd - j);
        if (address != wxReads) {
            for (wchar_t& c : address)
                c = static_cast<wchar_t>(towupper(c));
            alike = address == wxReads;
        }
        i = iEnd + 1;
        j = jEnd + 1;
    }
    return alike ? std::string() : narrow(w.first + L'|' + w.second) + " against wx's " + narrow(p.first + L'|' + p.second);
}

} // namespace

// Every spelling that nests in wx: each page nests far deeper than the bound
// by the oracle, and within it after the pass, its text (the marks) all
// there. Where wx nests only by its parsing loop running past the end of an
// element (a comment or a stray closing tag at its end), the page written
// as a tree nests no deeper: nothing needs to go.
TEST(PageBounds, EveryFormWxNestsStaysWithinTheBound)
{
    const std::wstring sample = s::decodePage(tavtest::readFileBytes(tavtest::sourcePath(
                                                  L"zorbrowser/tests/data/product_en.html")),
                                              "");
    const size_t cut = sample.find(L"<td");
    struct Case {
        std::wstring page;
        bool flattened;
    };
    const Case cases[] = {
        {L"<table><tr>" + repeated(L"<td>\u00a7", 2000), true},
        {sample.substr(0, cut) + repeated(L"<td>\u00a7", 2000) + sample.substr(cut), true},
        {repeated(L"<p>\u00a7", 2000) + repeated(L"</p>", 2000), true},
        // A line break holds nothing: its closing tags close nothing.
        {repeated(L"<br>\u00a7", 2000) + repeated(L"</br>", 2000), false},
        {repeated(L"<_>\u00a7", 2000) + repeated(L"</_>", 2000), true},
        {repeated(L"<div />\u00a7", 2000) + repeated(L"</div>", 2000), true},
        {repeated(L"<div/>\u00a7", 2000), true},
        {L"<!-- open " + repeated(L"<b>\u00a7", 2000), true},
        {repeated(L"<ol><li>\u00a7", 2000), true},
        {repeated(L"<font><q></q>\u00a7", 2000), true},
        {repeated(L"<table><tr><td>\u00a7", 1000), true},
        {repeated(L"<pre>\u00a7\n", 300), true},
        {repeated(L"<b><i>\u00a7</b>", 2000), false},
        {repeated(L"<b>\u00a7<!----></b>", 2000), false},
        {repeated(L"<b>\u00a7</q></b>", 2000), false},
    };
    s::PageBounds bounds;
    bounds.maxNesting = 24;
    bounds.maxGluedCells = 1000000;
    bounds.maxListNesting = 1000;
    for (const Case& c : cases) {
        const std::string label(c.page.begin(), c.page.begin() + std::min<size_t>(c.page.size(), 40));
        EXPECT_GT(WxParseOracle(c.page).depth(200), 200) << label << ": the page nests deeper than wx's stack";
        const s::BoundedPage bounded = s::boundPage(c.page, bounds);
        EXPECT_EQ(bounded.simplified, c.flattened) << label;
        EXPECT_LE(WxParseOracle(bounded.html).depth(200), 24) << label;
        EXPECT_EQ(count_of(bounded.html, L'\u00a7'), count_of(c.page, L'\u00a7')) << label << ": the text stays";
    }
}

// Generated pages of every kind of tag, comment, closing tag and nesting
// (fixed seeds): within the bound by the oracle, no text lost (the marks).
TEST(PageBounds, GeneratedPagesStayWithinTheBound)
{
    static const wchar_t* const pieces[] = {
        L"<b>", L"</b>", L"<i>", L"</i>", L"<font size=2>", L"</font>", L"<div>", L"</div>", L"<div/>", L"<div />",
        L"<table>", L"</table>", L"<tr>", L"</tr>", L"<td colspan=3>", L"<td>", L"</td>", L"<th rowspan=4>",
        L"<p>", L"</p>", L"<br>", L"</br>", L"<li>", L"<ol>", L"</ol>", L"<ul>", L"<pre>", L"</pre>", L"<a href=x>",
        L"</a>", L"<_>", L"</_>", L"<1>", L"<>", L"</>", L"<!-- c -->", L"<span>", L"</span>",
        L"<img src=x width=9>", L"<q title=\">\">", L"<center>", L"</center>", L"<dl><dt>", L"<h1>", L" ", L"\n"};
    std::mt19937 random(149);
    s::PageBounds bounds;
    bounds.maxNesting = 16;
    for (int round = 0; round < 150; ++round) {
        std::wstring page;
        while (page.size() < 6000) {
            std::wstring block;
            const int parts = 1 + static_cast<int>(random() % 6);
            for (int p = 0; p < parts; ++p)
                block += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            block += L"\u00a7";
            page += repeated(block, 1 + static_cast<int>(random() % 60));
        }
        const s::BoundedPage bounded = s::boundPage(page, bounds);
        ASSERT_LE(WxParseOracle(bounded.html).depth(64), 16) << "round " << round;
        ASSERT_EQ(count_of(bounded.html, L'\u00a7'), count_of(page, L'\u00a7')) << "round " << round;
    }
}

// Lists in lists keep the levels allowed; lists side by side all stay.
// Runs of tags and words with no white space between them end at the bound
// (the tags after it go, their text stays); the same run with white space,
// or broken by paragraphs, stays whole.
TEST(PageBounds, NestedListsAndGluedRunsStayWithinTheirBounds)
{
    const auto count = [](const std::wstring& text, const std::wstring& piece) {
        size_t n = 0;
        for (size_t at = text.find(piece); at != std::wstring::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    };
    const s::PageBounds bounds;
    const s::BoundedPage nested = s::boundPage(repeated(L"<ol><li>x", 100), bounds);
    EXPECT_TRUE(nested.simplified);
    EXPECT_EQ(count(nested.html, L"<ol>"), bounds.maxListNesting);
    EXPECT_EQ(count_of(nested.html, L'x'), 100u);
    const s::BoundedPage sideBySide = s::boundPage(repeated(L"<ul><li>x</ul>", 100), bounds);
    EXPECT_FALSE(sideBySide.simplified);
    EXPECT_EQ(count(sideBySide.html, L"<ul>"), 100u);

    struct Case {
        std::wstring page;
        bool cut;
    };
    const Case cases[] = {
        {repeated(L"<b>x</b>", 2000), true},
        {repeated(L"<b><i>x</b>", 2000), true},
        {repeated(L"<_>", 2000) + L"x", true},
        {repeated(L"<b>x</b> ", 2000), false},
        {repeated(L"<p><b>x</b>", 2000), false},
        {L"<table><tr>" + repeated(L"<td><b>x</b></td>", 500) + L"</tr></table>", false},
    };
    for (const Case& c : cases) {
        const std::string label(c.page.begin(), c.page.begin() + 12);
        const s::BoundedPage bounded = s::boundPage(c.page, bounds);
        EXPECT_EQ(bounded.simplified, c.cut) << label;
        EXPECT_EQ(count_of(bounded.html, L'x'), count_of(c.page, L'x')) << label << ": the text stays";
        if (c.cut) {
            EXPECT_LE(count_of(bounded.html, L'<'), bounds.maxGluedCells + 1) << label;
        } else {
            EXPECT_EQ(bounded.html, c.page) << label;
        }
    }
}

// What wx's table code allocates from the spans: rows and columns within
// the bounds, the spans written down; a cell with no room left goes (its
// text stays, outside the table).
TEST(PageBounds, TableSpansStayWithinTheirBounds)
{
    struct Case {
        const wchar_t* page;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"<table><tr><td colspan=1000000000>a</td></tr></table>",
         L"<table><tr><td colspan=1000>a</td></tr></table>"},
        {L"<table><tr><td colspan=65535 rowspan=65536>a</td><td>b</td></tr></table>",
         L"<table><tr><td colspan=1000 rowspan=250>a</td>b</tr></table>"},
        {L"<table><tr><td rowspan=\"2147483647\">a</td></tr></table>",
         L"<table><tr><td rowspan=\"1000\">a</td></tr></table>"},
        {L"<table><tr><td colspan=&#57;&#57;&#57;&#57;>a</td></tr></table>",
         L"<table><tr><td colspan=1000>a</td></tr></table>"},
        {L"<table><tr><td colspan=3 rowspan=2>a</td></tr></table>",
         L"<table><tr><td colspan=3 rowspan=2>a</td></tr></table>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s::boundPage(c.page).html, c.expected);

    // A row of 100,000 cells keeps the columns allowed; the other cells'
    // text stays.
    const std::wstring row = L"<table><tr>" + repeated(L"<td>x</td>", 100000) + L"</tr></table>";
    const std::wstring out = s::boundPage(row).html;
    size_t cells = 0;
    for (size_t at = out.find(L"<td>"); at != std::wstring::npos; at = out.find(L"<td>", at + 1))
        ++cells;
    EXPECT_EQ(cells, static_cast<size_t>(s::PageBounds().maxColumns));
    EXPECT_EQ(count_of(out, L'x'), 100000u);
}

// Picture sizes as wx reads them (WIDTH, also from a style, in pixels or
// "px"; HEIGHT) are held to the side and the area allowed on the screen, at
// the zoom given; percentages and sizes within the bounds stay as written.
TEST(PageBounds, PictureSizesStayWithinTheirBounds)
{
    struct Case {
        double scale;
        const wchar_t* page;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {1.0, L"<img src=a.png width=99999999 height=1>", L"<img src=\"a.png\" width=8192 height=1>"},
        {1.0, L"<img width=46341 height=46341>", L"<img width=1448 height=1448>"},
        {1.0, L"<img width='20000px' height=\"3\">", L"<img width='8192' height=\"3\">"},
        {1.0, L"<img style=\"width: 9999999px\" src=c>", L"<img WIDTH=\"8192\" style=\"width: 9999999px\" src=c>"},
        {1.0, L"<img width=-5 height=-7>", L"<img width=0 height=0>"},
        {4.0, L"<img width=8000 height=10>", L"<img width=2048 height=10>"},
        {1.0, L"<img width=50% height=300>", L"<img width=50% height=300>"},
        {1.0, L"<img width=640 height=480 src=\"x.png\">", L"<img width=640 height=480 src=\"x.png\">"},
        {1.0, L"<table width=99999999><tr><td>a</td></tr></table>",
         L"<table width=8192><tr><td>a</td></tr></table>"},
    };
    for (const Case& c : cases) {
        s::PageBounds bounds;
        bounds.pixelScale = c.scale;
        EXPECT_EQ(s::boundPage(c.page, bounds).html, c.expected) << std::string(c.page, c.page + wcslen(c.page));
    }
    // A quoted value ends at its closing quote, whatever it holds.
    EXPECT_EQ(s::boundPage(L"<img src=\"a>b\" width=99999999>x").html, L"<img src=\"a&gt;b\" width=8192>x");
}

// A page names at most so many pictures (each one opened, decoded and
// scaled); an address longer than any page needs is left out, and the
// element stays without it.
TEST(PageBounds, PicturesAndLongAddressesStayWithinTheirBounds)
{
    const s::PageBounds bounds;
    const s::BoundedPage pictures = s::boundPage(repeated(L"<img src=a.png>\n", 300), bounds);
    EXPECT_TRUE(pictures.simplified);
    size_t kept = 0;
    for (size_t at = pictures.html.find(L"<img"); at != std::wstring::npos; at = pictures.html.find(L"<img", at + 1))
        ++kept;
    EXPECT_EQ(kept, bounds.maxPictures);
    EXPECT_FALSE(s::boundPage(repeated(L"<img src=a.png>\n", 256), bounds).simplified);

    const std::wstring longAddress(s::kMaxAddressChars + 1, L'a');
    struct Case {
        std::wstring page;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"<img src=\"" + longAddress + L"\" alt=x>", L"<img alt=x>"},
        {L"<a href='" + longAddress + L"'>link</a>", L"<a>link</a>"},
        {L"<body background=" + longAddress + L">x", L"<body>x"},
        {L"<img src=\"" + longAddress.substr(1) + L"\">", L"<img src=\"" + longAddress.substr(1) + L"\">"},
    };
    for (const Case& c : cases) {
        const s::BoundedPage bounded = s::boundPage(c.page, bounds);
        EXPECT_EQ(bounded.html, c.expected) << c.page.size();
        EXPECT_EQ(bounded.simplified, c.page.size() > c.expected.size()) << c.page.size();
    }
}

// Pages over the word, line, tag or character budget are cut there, marked
// simplified, every tag open at the cut closed.
TEST(PageBounds, LargePagesAreCutAtTheirBudgets)
{
    s::PageBounds bounds;
    bounds.maxWords = 1000;
    bounds.maxTags = 500;
    const s::BoundedPage words = s::boundPage(L"<b>" + repeated(L"word ", 5000), bounds);
    EXPECT_TRUE(words.simplified);
    size_t count = 0;
    for (size_t at = words.html.find(L"word"); at != std::wstring::npos; at = words.html.find(L"word", at + 1))
        ++count;
    EXPECT_EQ(count, 1000u);
    EXPECT_EQ(words.html.substr(words.html.size() - 4), L"</b>");
    const s::BoundedPage lines = s::boundPage(L"<pre>" + repeated(L"x\n", 5000) + L"</pre>", bounds);
    EXPECT_TRUE(lines.simplified);
    EXPECT_EQ(count_of(lines.html, L'\n'), 500u);
    const s::BoundedPage tags = s::boundPage(repeated(L"<br>x", 5000), bounds);
    EXPECT_TRUE(tags.simplified);
    EXPECT_EQ(count_of(tags.html, L'<'), 500u);
    EXPECT_FALSE(s::boundPage(repeated(L"<br>x", 400), bounds).simplified);
    // Each tag weighs what it costs wx (in units of about three words): an
    // element twice a tag that holds nothing, one that changes the font three
    // times that, a preformatted block (parsed twice) four, a link or a
    // division five, a map (parsed twice) six.
    struct Weighed {
        const wchar_t* piece;
        size_t kept;  // of a budget of 600
    };
    const Weighed weighed[] = {
        {L"<p>x</p> ", 300}, {L"<b>x</b> ", 100}, {L"<pre>x</pre> ", 75},
        {L"<a href=y>x</a> ", 60}, {L"<div align=center>x</div> ", 60}, {L"<map name=m>x</map> ", 50},
    };
    bounds.maxTags = 600;
    for (const Weighed& w : weighed) {
        const s::BoundedPage page = s::boundPage(repeated(w.piece, 5000), bounds);
        EXPECT_TRUE(page.simplified);
        EXPECT_EQ(count_of(page.html, L'x'), w.kept) << std::string(w.piece, w.piece + wcslen(w.piece));
    }
    bounds.maxTextChars = 3000;
    const s::BoundedPage characters = s::boundPage(L"<p>" + std::wstring(10000, L'a') + L"</p>", bounds);
    EXPECT_TRUE(characters.simplified);
    EXPECT_EQ(characters.html, L"<p>" + std::wstring(3000, L'a'));
}

// The program's own pages go through unchanged.
TEST(PageBounds, OrdinaryPagesPassUnchanged)
{
    for (const wchar_t* name : {L"product_en.html", L"product_fi.html", L"second.html"}) {
        const std::wstring page =
            s::decodePage(tavtest::readFileBytes(tavtest::sourcePath(std::wstring(L"zorbrowser/tests/data/") + name)),
                          "");
        ASSERT_FALSE(page.empty());
        const s::BoundedPage bounded = s::boundPage(page);
        EXPECT_FALSE(bounded.simplified) << std::string(name, name + wcslen(name));
    }
}

// The page the pass writes is the page wx parses: on pages with every odd
// character (controls, other runtimes' white space, quotes, slashes, angle
// brackets) in every place of a tag, the tree the pass wrote is the tree
// wx's own parser builds from it, with all its tag handlers. Among them the
// pages that hung the control: a NUL or another odd character inside a tag
// name, odd characters before a closing tag's '>'.
TEST(PageBounds, WxParsesThePageAsThePassWroteIt)
{
    ASSERT_TRUE(wx_for_parse_trees());
    s::PageBounds bounds;
    bounds.keepTree = true;
    bounds.maxNesting = 24;
    const std::wstring nul(1, L'\0');
    const std::wstring pages[] = {
        repeated(L"<pre>x<pre" + nul + L"z></pre>", 8),
        repeated(L"<table>x<table" + nul + L"z></table>", 30),
        repeated(L"<pre>x</pre\f>", 50),
        repeated(L"<pre>x</pre\u00a0>", 50),
        repeated(L"<pre>x</pre\u3000>", 50),
        repeated(L"<pre>x</pre\u2028>", 50),
        repeated(L"<b>x<b\u0085y></b>", 50),
        repeated(L"<div>x<div\x1cy></div>", 50),
        repeated(L"<b>x<b\x01></b\x01>", 50),
        L"a<b>b</b >c<b/>d</b>e<br/>f</br>g<img src=x/>" + repeated(L"<b\t\n>", 4) + L"text <b",
    };
    for (const std::wstring& page : pages) {
        const s::BoundedPage bounded = s::boundPage(page, bounds);
        ASSERT_EQ(WxParseTree::of(bounded.html), bounded.tree) << std::string(page.begin(), page.begin() + 12);
    }

    static const wchar_t* const names[] = {
        L"b", L"i", L"u", L"font", L"strong", L"em", L"tt", L"code", L"h1", L"big", L"sub", L"sup", L"center",
        L"div", L"span", L"blockquote", L"a", L"ol", L"ul", L"li", L"dl", L"dt", L"dd", L"pre", L"table", L"tr",
        L"td", L"th", L"p", L"br", L"hr", L"img", L"map", L"area", L"body", L"title", L"q", L"x-y", L"_"};
    static const wchar_t odd[] = {0x00, 0x01, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1C, 0x1F, 0x20, 0x7F, 0x85,
                                  0xA0, 0x1680, 0x2000, 0x2028, 0x2029, 0x3000, 0xFEFF, L'/', L'"', L'\'', L'=',
                                  L'<', L'>', L'!', L'-', L'?', 0xE9};
    std::mt19937 random(159);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const auto oddOne = [&] { return std::wstring(1, odd[pick(sizeof odd / sizeof odd[0])]); };
    for (int round = 0; round < 400; ++round) {
        std::wstring page;
        while (page.size() < 1500) {
            std::wstring block;
            const size_t parts = 1 + pick(5);
            for (size_t p = 0; p < parts; ++p) {
                switch (pick(6)) {
                case 0:
                case 1: {
                    // An opening or closing tag, odd characters anywhere in it.
                    std::wstring tag = pick(3) == 0 ? L"</" : L"<";
                    std::wstring name = names[pick(sizeof names / sizeof names[0])];
                    if (pick(3) == 0)
                        name.insert(pick(name.size() + 1), oddOne());
                    tag += name;
                    if (pick(2) == 0)
                        tag += (pick(2) ? L" " : oddOne()) + L"width=" + (pick(2) ? L"\"9" + oddOne() + L"\"" : L"9");
                    if (pick(4) == 0) {
                        // A quoted value holding odd characters, now and then
                        // left open (the next such quote of the page closes it).
                        const std::wstring quote = pick(2) ? L"\"" : L"'";
                        tag += L" title=" + quote + oddOne() + oddOne() + (pick(3) ? quote : std::wstring());
                    }
                    if (pick(3) == 0)
                        tag += oddOne();
                    block += tag + L">";
                    break;
                }
                case 2: block += L"\u00a7" + (pick(2) ? oddOne() : std::wstring()); break;
                case 3: block += pick(4) ? L"<!-- c -->" : L"<!--"; break;
                case 4: block += oddOne(); break;
                default: block += L"\n"; break;
                }
            }
            page += repeated(block, 1 + static_cast<int>(pick(12)));
        }
        const s::BoundedPage bounded = s::boundPage(page, bounds);
        ASSERT_EQ(WxParseTree::of(bounded.html), bounded.tree) << "round " << round;
    }
}

// A quoted value ends at its closing quote whatever it holds, as wx and
// browsers read it: the page is shown whole, not simplified, as wx parses
// the page itself (but where wx's tag cache pairs a tag with one inside a
// value); a '<' or '>' of a value is written as an entity, so that
// wx's tag cache, which ends a tag at its first '>' and takes every '<' for
// a tag, reads it as browsers do.
TEST(PageBounds, QuotedValuesEndAtTheirClosingQuote)
{
    ASSERT_TRUE(wx_for_parse_trees());
    s::PageBounds bounds;
    bounds.keepTree = true;
    struct Case {
        const wchar_t* page;
        const wchar_t* kept;  // in the page written
        const wchar_t* tree;  // nullptr: the tree wx's parse of the page itself builds
        // wx's tag cache pairs an element with a closing tag inside a value:
        // wx shows what follows that tag, the page says it is simplified.
        bool simplified = false;
    };
    const Case cases[] = {
        {L"<html><body>before <img src=\"pics/p1.png\" alt=\"a>b\"> after</body></html>",
         L"<img src=\"pics/p1.png\" alt=\"a&gt;b\"> after", nullptr},
        {L"<p><a href=\"x.htm\" title=\"1>2\">link</a> after</p>", L"<a href=\"x.htm\" title=\"1&gt;2\">link</a> after",
         nullptr},
        {L"<p><a href='x>y'>link</a> after</p>", L"<a href='x&gt;y'>link</a> after", nullptr},
        {L"<p title=\"Qv > 100 l/s\">x</p>after", L"title=\"Qv &gt; 100 l/s\">x</p>after", nullptr},
        {L"<p title=\"a=b 'c' >\" align=center>x</p>after", L"title=\"a=b 'c' &gt;\" align=center>", nullptr},
        {L"<p title='say \"hi\" >'>x</p>after", L"title='say \"hi\" &gt;'>x", nullptr},
        {L"<p title=\"one\nline >\r\nend\">x</p>after", L"title=\"one line &gt;  end\">x", nullptr},
        {L"<b title=\"<i>\">x</b> <i>y</i> after", L"<b title=\"&lt;i&gt;\">x</b> <i>y</i> after", L"<B~>~<I~>~"},
        {L"<a title=\"x</a>y\" href=l.htm>link</a> after", L"<a title=\"x&lt;/a&gt;y\" href=l.htm>link</a> after",
         L"<A~>~"},
        {L"<table><tr><td title=\"</td></table>\">cell</td></tr></table>after",
         L"<td title=\"&lt;/td&gt;&lt;/table&gt;\">cell</td></tr></table>after", L"<TABLE<TR<TD~>>>~", true},
    };
    for (const Case& c : cases) {
        const std::wstring page = c.page;
        const s::BoundedPage bounded = s::boundPage(page, bounds);
        const std::string name(page.begin(), page.end());
        EXPECT_EQ(bounded.simplified, c.simplified) << name;
        EXPECT_NE(bounded.html.find(c.kept), std::wstring::npos) << name;
        EXPECT_EQ(WxParseTree::of(bounded.html), bounded.tree) << name;
        EXPECT_EQ(bounded.tree, c.tree ? std::wstring(c.tree) : WxParseTree::of(page)) << name;
    }
}

// A quoted value that never closes ends where wx ends it: wx reads it on to
// the end of the element around the tag and goes on after the tag's own
// closing tag. The pass leaves out the same part (wx shows the same text),
// keeps the tag, empty, with the attributes before that value, and says the
// page is shown simplified. (wx's own parse of such a page then adds the
// tag after the text that follows it, or not at all: the pass keeps it in
// its place.)
TEST(PageBounds, AnOpenQuoteEndsWhereWxEndsIt)
{
    ASSERT_TRUE(wx_for_parse_trees());
    s::PageBounds bounds;
    bounds.keepTree = true;
    struct Case {
        const wchar_t* page;
        const wchar_t* written;
    };
    const Case cases[] = {
        {L"<p>a <b title=\"x>y</b> c</p> d", L"<p>a <b></b> c</p> d"},
        {L"<div>a <img src=p.png alt=\"x> b</div> c", L"<div>a <img src=\"p.png\"></div> c"},
        {L"a <b id=1 title='x>y</b> c <i>d</i>", L"a <b id=1 ></b> c <i>d</i>"},
        {L"a <i title=\"x>y c <b>d</b>", L"a <i></i>"},
        {L"<ul><li>a<li title=\"x>b</ul>c", L"<ul><li>a<li></ul>c"},
    };
    for (const Case& c : cases) {
        const std::wstring page = c.page;
        const s::BoundedPage bounded = s::boundPage(page, bounds);
        const std::string name(page.begin(), page.end());
        EXPECT_TRUE(bounded.simplified) << name;
        EXPECT_EQ(bounded.html, c.written) << name;
        EXPECT_EQ(WxParseTree::of(bounded.html), bounded.tree) << name;
        EXPECT_EQ(WxParseTree::textOf(bounded.html), WxParseTree::textOf(page)) << name;
    }
}

// Pages whose quoted values hold '>', '=', the other quote and line ends,
// all closed, their elements nested plainly: the pass reads them as wx
// parses the pages themselves.
TEST(PageBounds, GeneratedQuotedValuesAreReadAsWxReadsThem)
{
    ASSERT_TRUE(wx_for_parse_trees());
    s::PageBounds bounds;
    bounds.keepTree = true;
    static const wchar_t* const elements[] = {L"b", L"i", L"font", L"span", L"div", L"u"};
    static const wchar_t* const empty[] = {L"img", L"br"};
    static const wchar_t inside[] = {L'>', L'=', L'\n', L'\r', L'\t', L' ', L'x', L'/', L'&'};
    std::mt19937 random(166);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const auto attributes = [&] {
        std::wstring text;
        for (size_t a = pick(3); a > 0; --a) {
            const wchar_t quote = pick(2) ? L'"' : L'\'';
            text += pick(2) ? L" title=" : L" alt = ";
            text += quote;
            for (size_t k = pick(6); k > 0; --k)
                text += pick(4) == 0 ? (quote == L'"' ? L'\'' : L'"') : inside[pick(sizeof inside / sizeof inside[0])];
            text += quote;
        }
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        std::wstring page;
        std::vector<std::wstring> open;
        while (page.size() < 800) {
            const size_t what = pick(4);
            if (what == 0 && open.size() < 12) {
                open.push_back(elements[pick(sizeof elements / sizeof elements[0])]);
                page += L"<" + open.back() + attributes() + L">";
            } else if (what == 1 && !open.empty()) {
                page += L"</" + open.back() + L">";
                open.pop_back();
            } else if (what == 2) {
                page += L"<" + std::wstring(empty[pick(2)]) + attributes() + L">";
            }
            page += pick(2) ? L"w " : L"w";
        }
        for (; !open.empty(); open.pop_back())
            page += L"</" + open.back() + L">";
        const s::BoundedPage bounded = s::boundPage(page, bounds);
        EXPECT_FALSE(bounded.simplified) << "round " << round;
        ASSERT_EQ(WxParseTree::of(bounded.html), bounded.tree) << "round " << round;
        ASSERT_EQ(WxParseTree::of(page), bounded.tree) << "round " << round;
    }
}

// A script or a style sheet without its closing tag leaves out only its
// tag, as wx does: its text and the rest of the page are shown, and the
// page says it is shown simplified. One closed goes whole, unnoticed.
TEST(PageBounds, AScriptWithoutItsClosingTagHidesNothingUnnoticed)
{
    struct Case {
        const wchar_t* page;
        const wchar_t* written;
        bool simplified;
    };
    const Case cases[] = {
        {L"before <script>var a;</scrip> after <b>bold</b> <a href=\"l.htm\">link</a> end",
         L"before var a; after <b>bold</b> <a href=\"l.htm\">link</a> end", true},
        {L"a <style>p { color: red }</stlye> b <i>c</i>", L"a p { color: red } b <i>c</i>", true},
        {L"a <SCRIPT type=\"x>y\">1</SCRIPT x> b <script>2 <script>3</scrip> c", L"a  b 2 3 c", true},
        {L"a <script>if (a < b) x();</script> b <style>p{}</style> c", L"a  b  c", false},
        {L"a <script>x</script\n> b", L"a  b", false},
    };
    for (const Case& c : cases) {
        const s::BoundedPage bounded = s::boundPage(c.page);
        const std::string name(c.page, c.page + wcslen(c.page));
        EXPECT_EQ(bounded.html, c.written) << name;
        EXPECT_EQ(bounded.simplified, c.simplified) << name;
    }
}


// What the page written shows (its text, the addresses of its links,
// pictures and backgrounds) is what wx shows of the page itself, or the page
// says it is shown simplified. Where the pass can, it keeps wx's reading:
// an address's line ends go, as an address is read; an address keeps the
// case the page wrote it in (wx's upper case of an unquoted one aside),
// also after a picture's size is added; a closing tag ends at its first
// '>', and one whose name a NUL ends closes that element; an address is as
// long as the address opened; a tag the page ends inside goes. Where it
// cannot (a stray open quote whose value holds the element's closing tag,
// open quotes that close each other's values, an address wx reads from a
// tag the page ends inside, a '<' the page ends with that starts no tag, a
// title that wx's parsing takes past the end of an element, or whose
// closing tag ends an element wx parses on to the end, so that wx goes on
// before the title and shows its inside), the page says so.
TEST(PageBounds, WhatThePageShowsIsWhatWxShowsOrThePageSaysSo)
{
    ASSERT_TRUE(wx_for_parse_trees());
    const s::PictureSizeOf sizeOf = [](const std::wstring&, int* width, int* height) {
        *width = 1000;
        *height = 500;
        return true;
    };
    s::PageBounds bounds;
    bounds.pictureSize = sizeOf;
    const std::wstring nul(1, L'\0');
    const std::wstring longAddress(s::kMaxAddressChars - 2, L'a');
    const std::wstring half(s::kMaxAddressChars / 2, L'b');
    struct Case {
        std::wstring page;
        bool keptAsWxReadsIt;
    };
    const Case cases[] = {
        {L"<p>a <a href=\"in\nside.htm\">link</a> b\n<img src=\"pic\r\ntures/a.png\"></p>", true},
        {L"<body background=\"back\tground.png\">\n<a href='x.htm\n#top'>top</a></body>", true},
        {L"<p><a href=w226/ >W226</a>\n<a href=w227/>W227</a> <a href=w228/ title=x>W228</a></p>", true},
        {L"<p><img src=a.png />\n<img style=\"width: 20px\" src=b.png>\n<img width=600 src=c.png></p>", true},
        {L"a </b x=\"1>2\"> b\n<b>c</b x='3>4'>d", true},
        {L"<p><a href=\"" + longAddress + L"&gt;\">long</a></p>", true},
        {L"<p><a href=\"" + half + L"\r\n" + half + L"\">long</a> <img src=' " + half + L"\t" + half + L" '></p>", true},
        {L"<html><head><title>Title</title" + nul + L"></head>\n<body>shown</body></html>", true},
        {L"<p>a <b>c<i", true},
        {L"<p>text\n<a href=\"x.htm", true},
        {L"<p>text</p\n<!DOCTYPE", true},
        {L"<p><font color=\"red>FONTIN</font> AFTERF</p>\n<p class=\"x\">END</p>", false},
        {L"<p>a <font color=\"red>in</font> after <a href=\"l.htm\">link</a> end</p>", false},
        {L"a <b title=\"1>b</b> c\n<i title=\"2>i</i> d", false},
        {L"<b>x <img alt=\"a></b>\" > y</b> z", false},
        {L"<p>text\n<a href=x.htm ", false},
        {L"<p><span>a <title>T <a href=t.htm>t</a></title>", false},
        {L"<b>x<!-- c --></b><!-- d --><title>T</title>", false},
        {L"<b><table><tr></b><title><i>i</i> T</title>", false},
        {L"<p>x</q></p><title>T</title>", false},
        {L"<b>x</b></q><title>T</title>\n<p>text</p>", true},
        {L"<html><head><style>p{}</style><title>T</title></head><body><b>b</b></body></html>", true},
        {L"<p>if a < b", false},
    };
    for (const Case& c : cases) {
        const std::string name = narrow(c.page);
        const s::BoundedPage bounded = s::boundPage(s::withPictureProportions(c.page, sizeOf), bounds);
        const std::string unlike = shownUnlike(bounded.html, c.page);
        if (c.keptAsWxReadsIt) {
            EXPECT_EQ(unlike, "") << name;
            EXPECT_FALSE(bounded.simplified) << name;
        } else {
            EXPECT_NE(unlike, "") << name << ": wx shows the page itself otherwise";
            EXPECT_TRUE(bounded.simplified) << name;
        }
    }
}

// An address opens as the page wrote it, in its own case, as a browser
// opens it (wx alone takes an unquoted value that white space ends in upper
// case); so does a link's anchor name, which the '#' part of an address is
// matched with letter for letter. Other values keep wx's reading.
TEST(PageBounds, AnAddressKeepsTheCaseThePageWroteItIn)
{
    ASSERT_TRUE(wx_for_parse_trees());
    struct Case {
        const wchar_t* page;
        const wchar_t* targets;  // as wx takes them from the page written
        const wchar_t* kept;     // in the page written
    };
    const Case cases[] = {
        {L"<p><a href=w226/ >W226</a>\n<a href=w227/>W227</a></p>", L"w226/\nw227/\n", L"<a href=\"w226/\">"},
        {L"<body background=Back.png bgcolor=white><img src=Pics/a.png alt=x>", L"Back.png\nPics/a.png\n",
         L"<img src=\"Pics/a.png\" alt=x>"},
        {L"<a name=Top >top</a> <a href=#Top title=t>up</a>", L"#Top\n", L"<a name=\"Top\">"},
        {L"<a href=say\"hi\".htm target=_top>q</a>", L"say\"hi\".htm\n", L"<a href='say\"hi\".htm' target=_top>"},
        {L"<a href=it's\"x\".htm target=_top>q</a>", L"it's\"x\".htm\n", L"<a href=\"it's&quot;x&quot;.htm\""},
        {L"<p align=center class=x><a href=\"Mixed.htm\" >m</a></p>", L"Mixed.htm\n", L"<p align=center class=x>"},
    };
    for (const Case& c : cases) {
        const s::BoundedPage bounded = s::boundPage(c.page);
        const std::string name = narrow(c.page);
        EXPECT_FALSE(bounded.simplified) << name;
        EXPECT_EQ(narrow(WxParseTree::targetsOf(bounded.html)), narrow(c.targets)) << name;
        EXPECT_NE(bounded.html.find(c.kept), std::wstring::npos) << name << ": " << narrow(bounded.html);
    }
}

// Pages made of the kinds above, stray quotes and closing tags with values
// among them, now and then ending inside a tag (fixed seed): the page
// written shows what wx shows of the page itself, or the page says it is
// shown simplified.
TEST(PageBounds, GeneratedPagesShowWhatWxShowsOrSaySo)
{
    ASSERT_TRUE(wx_for_parse_trees());
    static const std::wstring pieces[] = {
        L"<b>", L"</b>", L"<i title=\"", L"<font color=\"red>", L"</font>", L"\"", L"'", L"<a href=\"x\ny.htm\">",
        L"<a href=w/ >", L"</a>", L"<p>", L"</p>", L"<title>", L"</title\x01>", L"</title>", L"</b x=\"1>2\">",
        L"<img src=a.png />", L"<img width=60 src=b.png>", L"w ", L"\n", L">", L"<td title=\"</td>\">",
        L"<table><tr>", L"</table>", L"<!-- c -->", L"<x y='a>b'>", L"<span>", L"</span>",
        std::wstring(L"</title\0>", 9), std::wstring(L"</b\0 x>", 7), L"<a href='u\tv.htm'>", L"<a name=Top >",
        L"<a href=#Top title=t>", L"<img src=C.png alt=x>"};
    static const wchar_t* const endings[] = {L"", L"", L"", L"<i", L"<a href=\"z.htm", L"<a href=z.htm ", L"< 3",
                                             L"</b"};
    const s::PictureSizeOf sizeOf = [](const std::wstring&, int* width, int* height) {
        *width = 1000;
        *height = 500;
        return true;
    };
    s::PageBounds bounds;
    bounds.pictureSize = sizeOf;
    std::mt19937 random(175);
    for (int round = 0; round < 500; ++round) {
        std::wstring page;
        for (size_t k = 2 + random() % 10; k > 0; --k)
            page += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        page += endings[random() % (sizeof endings / sizeof endings[0])];
        const s::BoundedPage bounded = s::boundPage(s::withPictureProportions(page, sizeOf), bounds);
        if (!bounded.simplified) {
            ASSERT_EQ(shownUnlike(bounded.html, page), "") << "round " << round << ": " << narrow(page);
        }
    }
}
