// The bounding pass over a page's text: read into tags and text, then
// written out again within the bounds and in a plain form wx's parser reads
// exactly as the pass wrote it.
#include "page_bounds.h"

#include <errno.h>
#include <stdint.h>
#include <math.h>
#include <stdlib.h>
#include <wctype.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "page_source.h"

namespace zorbrowser_source {

namespace {

// A tag's name is at most this long (the longest HTML name is 10).
constexpr size_t kMaxNameChars = 64;

enum class ItemKind : uint8_t { Comment, Drop, Tag };

// A comment, a part left out, or one tag (from a '<' to the '>' after its
// quoted values); the text between items is the page's text. Sixteen bytes
// (positions fit 32 bits: pages are far smaller) keep a page of millions of
// tags in memory.
struct Item {
    uint32_t from;
    uint32_t to;        // one past the end (a tag's '>' + 1)
    int32_t pair;       // the item of the tag paired with it, or -1
    uint16_t nameChars; // a tag's name, after its '<' or '</'
    ItemKind kind;
    bool closing : 1;
    // A quoted value of the tag is never closed: the tag ends at its first
    // '>' as wx's tag cache ends it, and wx's reading of its attributes runs
    // on to the end of the element around it.
    bool quoteLeftOpen : 1;
    // A script or a style left out.
    bool cdata : 1;
};
static_assert(sizeof(Item) == 16, "an item stays small");

// One tag of wx's tag cache: its '<' and the '<' of the tag the cache pairs
// it with (the closing tag of an opening one, the opening tag of a closing
// one).
struct WxCacheTag {
    uint32_t at;
    uint32_t pair;
};
constexpr uint32_t kNoPair = UINT32_MAX;

// The page read up to where the word and line budgets end it.
struct ReadPage {
    std::vector<Item> items;
    // The tags as wx's own tag cache reads the page, in their order.
    std::vector<WxCacheTag> wxTags;
    size_t end = 0;      // the page's text ends here
    size_t scanned = 0;  // tags are read up to here
    bool cut = false;
    // A part of the page was left out as wx leaves it out (a script or
    // style without its closing tag shown as text, an element whose quoted
    // value never closes).
    bool leftOut = false;
    // The page ends inside a tag that wx reads otherwise than the pass: an
    // address of a tag cut off, or text after a '<' that starts no tag.
    bool endsInTag = false;
};

bool is_wx_white(wchar_t c)
{
    return c == L' ' || c == L'\r' || c == L'\n' || c == L'\t';
}

// Where a comment at lt ends ('>' position) as wx ends it: at the first '>'
// after two dashes and optional white space; npos when it never does.
size_t comment_end(const std::wstring& html, size_t lt)
{
    int dashes = 0;
    for (size_t p = lt + 4; p < html.size(); ++p) {
        const wchar_t c = html[p];
        if (is_wx_white(c) && dashes >= 2)
            continue;
        if (c == L'>' && dashes >= 2)
            return p;
        dashes = c == L'-' ? dashes + 1 : 0;
    }
    return std::wstring::npos;
}

// A tag's name is made of ASCII letters and digits, '-', '_', ':' and '.',
// and ends at white space, '/' or '>'. A tag whose name holds anything else
// (a control character, a NUL, another script's space) is no tag to the
// page: wx's cache and its tag reader would each read it another way.
bool is_name_char(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'_' || c == L':' || c == L'.';
}

bool ends_name(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'/' || c == L'>';
}

wchar_t upper_ascii(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// The tag's name in upper case (the name wx's handlers go by).
void name_of(const std::wstring& html, const Item& tag, std::wstring* name)
{
    const size_t from = tag.from + (tag.closing ? 2 : 1);
    name->resize(tag.nameChars);
    for (size_t k = 0; k < tag.nameChars; ++k)
        (*name)[k] = upper_ascii(html[from + k]);
}

// Where "</name" follows by the end of a name starts at or after from, in
// any case; npos for nowhere.
size_t find_closing(const std::wstring& html, const std::wstring& upperName, size_t from)
{
    for (size_t at = html.find(L"</", from); at != std::wstring::npos; at = html.find(L"</", at + 2)) {
        size_t k = 0;
        while (k < upperName.size() && at + 2 + k < html.size() && upper_ascii(html[at + 2 + k]) == upperName[k])
            ++k;
        if (k == upperName.size() && (at + 2 + k == html.size() || !is_name_char(html[at + 2 + k])))
            return at;
    }
    return std::wstring::npos;
}

// Words (runs of other characters than white space) and line breaks of a
// text, counted on until either budget is spent; the position just after the
// last word within the budget when one is.
size_t text_within(const std::wstring& html, size_t from, size_t to, size_t* words, size_t maxWords, size_t* items,
                   size_t maxItems)
{
    bool inWord = false;
    for (size_t i = from; i < to; ++i) {
        const bool white = iswspace(html[i]) != 0;
        if (html[i] == L'\n' && ++*items > maxItems)
            return i;
        if (!white && !inWord && ++*words > maxWords)
            return i;
        inWord = !white;
    }
    return std::wstring::npos;
}

// One attribute of a tag: its name and its value's characters in the page.
struct AttributeInPage {
    std::wstring name;  // upper case, to find it by
    size_t nameFrom = 0;
    size_t nameTo = 0;
    size_t valueFrom = 0;
    size_t valueTo = 0;
    wchar_t quote = 0;  // the value's quote, 0 for none
    bool hasValue = false;
};

// Control characters and blanks: they end an unquoted value, and they and
// '/' separate attributes.
bool ends_value(wchar_t c)
{
    return c <= L' ' || (c >= 0x7F && c <= 0x9F);
}

bool separates_attributes(wchar_t c)
{
    return ends_value(c) || c == L'/';
}

// A tag's attributes, read from after its name to the '>' that ends the
// tag, as wx and browsers read them: a quoted value ends at its closing
// quote whatever it holds ('>', '<', '=', the other quote, line ends). The
// position of that '>'; npos when a quoted value or the tag does not close
// before end (found then holds the attributes before it). found may be null.
size_t tag_attributes(const std::wstring& html, size_t from, size_t end, std::vector<AttributeInPage>* found)
{
    size_t i = from;
    while (true) {
        while (i < end && separates_attributes(html[i]))
            ++i;
        if (i >= end)
            return std::wstring::npos;
        if (html[i] == L'>')
            return i;
        AttributeInPage a;
        a.nameFrom = i;
        // A name may begin with '=', as wx reads it.
        if (html[i] == L'=')
            ++i;
        while (i < end && !separates_attributes(html[i]) && html[i] != L'=' && html[i] != L'>')
            ++i;
        a.nameTo = i;
        size_t j = i;
        while (j < end && separates_attributes(html[j]))
            ++j;
        if (j < end && html[j] == L'=') {
            ++j;
            while (j < end && ends_value(html[j]))
                ++j;
            a.hasValue = true;
            if (j < end && (html[j] == L'"' || html[j] == L'\'')) {
                a.quote = html[j];
                const size_t close = html.find(a.quote, j + 1);
                if (close == std::wstring::npos || close >= end)
                    return std::wstring::npos;
                a.valueFrom = j + 1;
                a.valueTo = close;
                i = close + 1;
            } else {
                a.valueFrom = j;
                while (j < end && !ends_value(html[j]) && html[j] != L'>')
                    ++j;
                a.valueTo = j;
                i = j;
            }
        }
        if (found) {
            for (size_t k = a.nameFrom; k < a.nameTo; ++k)
                a.name += upper_ascii(html[k]);
            found->push_back(std::move(a));
        }
    }
}

// The names of the attributes that hold an address: their values are
// bounded in length and written without line ends, as addresses are read.
bool is_address(const std::wstring& upperName)
{
    return upperName == L"SRC" || upperName == L"HREF" || upperName == L"BACKGROUND" || upperName == L"USEMAP";
}

// Values that keep the case the page wrote them in: the addresses opened,
// and a link's anchor name, which an address's '#' part is matched with
// (letter for letter). wx takes an unquoted value that white space ends in
// upper case; such a value is written quoted.
bool keeps_case(const std::wstring& upperTag, const std::wstring& upperName)
{
    return upperName == L"SRC" || upperName == L"HREF" || upperName == L"BACKGROUND" ||
           (upperTag == L"A" && upperName == L"NAME");
}

// Where wx's tag cache goes on after the opening tag of a script or a style
// (upper-case name) whose '>' is at gt: its search for the closing tag, as
// its source has it (a '<' ends a try, white space is skipped, another
// character starts the name again), found: just before that tag; not found:
// gt. failed marks where searches that found nothing went by: one that comes
// there finds nothing either, so that such tags cost one search in all.
size_t wx_after_cdata(const std::wstring& html, size_t size, size_t gt, const std::wstring& name,
                      std::vector<bool>* failed)
{
    if (failed->empty())
        failed->resize(size);
    std::vector<size_t> tries;
    size_t pos = gt;
    while (pos < size && !(*failed)[pos]) {
        tries.push_back(pos);
        while (pos + 1 < size && (html[pos] != L'<' || html[pos + 1] != L'/'))
            ++pos;
        if (html[pos] == L'<')
            ++pos;
        size_t matched = 0;
        while (pos < size && matched < name.size()) {
            const wchar_t c = html[pos];
            if (c == L'>' || c == L'<')
                break;
            if (static_cast<wchar_t>(towupper(c)) == name[matched])
                ++matched;
            else if (!is_wx_white(c))
                matched = 0;
            ++pos;
        }
        if (matched == name.size())
            return pos - name.size() - 3;
        ++pos;
    }
    for (size_t at : tries)
        (*failed)[at] = true;
    return gt;
}

// wx's tag cache over the page, as its source reads it: a tag at every '<'
// outside comments, ending at the first '>' after it; its name runs to
// white space or '>' (at most 255 characters, upper case, and a NUL ends it
// as a C string); a closing tag pairs with the latest opening tag of its
// name not paired yet; after a script or a style the cache goes on at its
// closing tag.
std::vector<WxCacheTag> wx_tag_cache(const std::wstring& html, size_t size)
{
    std::vector<WxCacheTag> tags;
    std::unordered_map<std::wstring, std::vector<uint32_t>> unpaired;
    std::vector<bool> failedScript, failedStyle;
    std::wstring name;
    for (size_t pos = 0; pos < size; ++pos) {
        if (html[pos] != L'<')
            continue;
        if (html.compare(pos, 4, L"<!--") == 0) {
            const size_t end = comment_end(html, pos);
            pos = end == std::wstring::npos ? pos + 3 : end;
            continue;
        }
        const size_t start = pos++;
        name.clear();
        while (pos < size && name.size() < 255 && html[pos] != L'>' && !iswspace(html[pos]))
            name += static_cast<wchar_t>(towupper(html[pos++]));
        while (pos < size && html[pos] != L'>')
            ++pos;
        if (pos >= size)
            break;
        name.resize(std::min(name.size(), name.find(L'\0')));
        const uint32_t index = static_cast<uint32_t>(tags.size());
        tags.push_back({static_cast<uint32_t>(start), kNoPair});
        if (html[start + 1] == L'/') {
            const auto found = unpaired.find(name.substr(1));
            if (found != unpaired.end() && !found->second.empty()) {
                tags[found->second.back()].pair = static_cast<uint32_t>(start);
                tags.back().pair = tags[found->second.back()].at;
                found->second.pop_back();
            }
            continue;
        }
        unpaired[name].push_back(index);
        if (name == L"SCRIPT" || name == L"STYLE")
            pos = wx_after_cdata(html, size, pos, name, name == L"SCRIPT" ? &failedScript : &failedStyle);
    }
    return tags;
}

// The addresses wx takes from a tag: the first HREF, SRC and BACKGROUND.
struct WxAddresses {
    bool given[3] = {false, false, false};
    std::wstring value[3];  // entities not decoded

    bool operator==(const WxAddresses& other) const
    {
        for (int k = 0; k < 3; ++k)
            if (given[k] != other.given[k] ||
                (given[k] && trimmedAddress(decodeEntities(value[k])) !=
                                 trimmedAddress(decodeEntities(other.value[k]))))
                return false;
        return true;
    }
};

// wx's reading of the tag at lt, up to end, as its tag reader has it: the
// name runs to white space, '>' or '/'; then names and values, a quoted
// value running to its closing quote, an unquoted one to white space (which
// wx takes in upper case, but with pageCase, where the addresses are taken
// as the page wrote them) or '>'. Where the tag ends for wx's parser (just
// after its '>', end when none); the addresses it names when asked.
size_t wx_read_tag(const std::wstring& html, size_t lt, size_t end, WxAddresses* addresses, bool pageCase = false)
{
    size_t i = lt + 1;
    while (i < end) {
        const wchar_t c = html[i++];
        if (is_wx_white(c) || c == L'>' || c == L'/')
            break;
    }
    if (html[i - 1] == L'>')
        return i;
    enum { BeforeName, Name, BeforeEq, BeforeValue, Value } state = BeforeName;
    wchar_t quote = 0;
    size_t nameFrom = 0, nameTo = 0, valueFrom = 0;
    static const wchar_t* const names[3] = {L"HREF", L"SRC", L"BACKGROUND"};
    const auto add = [&](size_t valueTo, bool upper) {
        if (!addresses)
            return;
        for (int k = 0; k < 3; ++k) {
            const size_t n = wcslen(names[k]);
            if (addresses->given[k] || nameTo - nameFrom != n)
                continue;
            size_t c = 0;
            while (c < n && upper_ascii(html[nameFrom + c]) == names[k][c])
                ++c;
            if (c < n)
                continue;
            addresses->given[k] = true;
            addresses->value[k] = html.substr(valueFrom, valueTo - valueFrom);
            if (upper && !pageCase)
                for (wchar_t& v : addresses->value[k])
                    v = static_cast<wchar_t>(towupper(v));
        }
    };
    while (i < end) {
        const wchar_t c = html[i++];
        const bool white = is_wx_white(c);
        if (c == L'>' && !(state == Value && quote)) {
            if (state == Name || state == BeforeEq) {
                if (state == Name)
                    nameTo = i - 1;
                valueFrom = i - 1;
                add(i - 1, false);
            } else if (state == Value) {
                add(i - 1, false);
            }
            break;
        }
        switch (state) {
        case BeforeName:
            if (!white) {
                nameFrom = i - 1;
                state = Name;
            }
            break;
        case Name:
            if (white || c == L'=') {
                nameTo = i - 1;
                state = white ? BeforeEq : BeforeValue;
            }
            break;
        case BeforeEq:
            if (c == L'=') {
                state = BeforeValue;
            } else if (!white) {
                valueFrom = i - 1;
                add(i - 1, false);
                nameFrom = i - 1;
                state = Name;
            }
            break;
        case BeforeValue:
            if (!white) {
                quote = c == L'"' || c == L'\'' ? c : 0;
                valueFrom = quote ? i : i - 1;
                state = Value;
            }
            break;
        case Value:
            if ((quote && c == quote) || (!quote && white)) {
                add(i - 1, !quote);
                state = BeforeName;
            }
            break;
        }
    }
    return i;
}

ReadPage read_page(const std::wstring& html, const PageBounds& bounds)
{
    ReadPage page;
    const size_t size = std::min<size_t>(html.size(), 0xFFFFFFF0u);
    page.end = size;
    page.scanned = size;
    page.cut = size < html.size();
    page.wxTags = wx_tag_cache(html, size);
    std::unordered_map<std::wstring, std::vector<int32_t>> unpaired;
    size_t words = 0, lines = 0, characters = 0;
    bool commentLeftOpen = false;
    size_t textStart = 0;
    size_t cutTagFrom = size;  // a tag the page ends inside starts here
    // False when the budgets end the page in the text before to.
    const auto textFits = [&](size_t to) {
        const size_t length = to > textStart ? to - textStart : 0;
        size_t stop = text_within(html, textStart, to, &words, bounds.maxWords, &lines, bounds.maxTags);
        if (stop == std::wstring::npos && characters + length > bounds.maxTextChars)
            stop = textStart + (bounds.maxTextChars - characters);
        characters += length;
        if (stop == std::wstring::npos)
            return true;
        page.end = stop;
        page.cut = true;
        return false;
    };
    const auto add = [&](ItemKind kind, size_t from, size_t to) {
        page.items.push_back(
            {static_cast<uint32_t>(from), static_cast<uint32_t>(to), -1, 0, kind, false, false, false});
        textStart = to;
    };
    // Where no closing tag of a script or of a style follows (npos: not
    // known yet), so that such tags cost one search of the page in all.
    size_t noClosingScript = std::wstring::npos, noClosingStyle = std::wstring::npos;
    page.items.reserve(static_cast<size_t>(std::count(html.begin(), html.begin() + size, L'<')));
    std::wstring key;  // reused: no allocation a tag
    size_t i = 0;
    while (true) {
        const size_t lt = html.find(L'<', i);
        if (lt == std::wstring::npos || lt >= size)
            break;
        if (html.compare(lt, 4, L"<!--") == 0) {
            // A comment wx cannot end is no comment to it: it skips "<!--"
            // and reads on, after a search to the end of the page. Once one
            // is left open every later one is too: those go, to spare wx
            // the search for each.
            const size_t end = commentLeftOpen ? std::wstring::npos : comment_end(html, lt);
            if (!textFits(lt))
                return page;
            const bool kept = !commentLeftOpen;
            commentLeftOpen = end == std::wstring::npos;
            add(kept ? ItemKind::Comment : ItemKind::Drop, lt, commentLeftOpen ? lt + 4 : end + 1);
            i = textStart;
            continue;
        }
        const size_t firstGt = html.find(L'>', lt + 1);
        if (firstGt == std::wstring::npos || firstGt >= size) {
            // The page ends inside a tag. A tag cut off (a letter, a '/', a
            // '!' or a '?' after its '<') is no text to wx nor to a browser:
            // it goes, and the page says so when wx takes an address from
            // it. Anything else is text to a browser ("a < b"), though not
            // to wx.
            const wchar_t next = lt + 1 < size ? upper_ascii(html[lt + 1]) : L'\0';
            if ((next >= L'A' && next <= L'Z') || next == L'/' || next == L'!' || next == L'?') {
                WxAddresses addresses;
                wx_read_tag(html, lt, size, &addresses);
                page.endsInTag = addresses.given[0] || addresses.given[1] || addresses.given[2];
                cutTagFrom = lt;
            } else {
                page.endsInTag = true;
            }
            break;
        }
        if (!textFits(lt))
            return page;
        const bool closing = html[lt + 1] == L'/';
        const size_t nameFrom = lt + (closing ? 2 : 1);
        size_t nameEnd = nameFrom;
        while (nameEnd < firstGt && is_name_char(html[nameEnd]))
            ++nameEnd;
        // wx's tag cache reads a name as a C string: a NUL just after a
        // closing tag's name ends it, and the tag closes that element.
        const bool nameEnds = ends_name(html[nameEnd]) || (closing && html[nameEnd] == L'\0');
        if (nameEnd == nameFrom || nameEnd - nameFrom > kMaxNameChars || !nameEnds) {
            add(ItemKind::Drop, lt, firstGt + 1);
            i = textStart;
            continue;
        }
        // A closing tag ends at its first '>', as wx ends it: what follows
        // is text, whatever quotes come before.
        const size_t endGt = closing ? firstGt : tag_attributes(html, nameEnd, size, nullptr);
        const bool quoteLeftOpen = endGt == std::wstring::npos;
        const size_t gt = quoteLeftOpen ? firstGt : endGt;
        key.resize(nameEnd - nameFrom);
        for (size_t k = nameFrom; k < nameEnd; ++k)
            key[k - nameFrom] = upper_ascii(html[k]);
        if (!closing && (key == L"SCRIPT" || key == L"STYLE")) {
            // Scripts are not run and style sheets not read: their text is
            // no part of the page. One without its closing tag wx leaves
            // out alone, and reads on after it: its text and the rest of
            // the page are shown.
            size_t& noClosing = key == L"SCRIPT" ? noClosingScript : noClosingStyle;
            const size_t end = gt + 1 >= noClosing ? std::wstring::npos : find_closing(html, key, gt + 1);
            const size_t closeGt = end == std::wstring::npos ? std::wstring::npos : html.find(L'>', end);
            if (closeGt == std::wstring::npos || closeGt >= size) {
                if (end == std::wstring::npos)
                    noClosing = std::min(noClosing, gt + 1);
                page.leftOut = true;
                add(ItemKind::Drop, lt, gt + 1);
            } else {
                add(ItemKind::Drop, lt, closeGt + 1);
            }
            page.items.back().cdata = true;
            i = textStart;
            continue;
        }
        const int32_t index = static_cast<int32_t>(page.items.size());
        add(ItemKind::Tag, lt, gt + 1);
        Item& tag = page.items.back();
        tag.nameChars = static_cast<uint16_t>(nameEnd - nameFrom);
        tag.closing = closing;
        tag.quoteLeftOpen = quoteLeftOpen;
        if (closing) {
            // The latest opening tag of the name not yet paired.
            const auto found = unpaired.find(key);
            if (found != unpaired.end() && !found->second.empty()) {
                tag.pair = found->second.back();
                page.items[found->second.back()].pair = index;
                found->second.pop_back();
            }
        } else {
            unpaired[key].push_back(index);
        }
        i = textStart;
    }
    if (textFits(cutTagFrom))
        page.end = cutTagFrom;
    return page;
}

// wx handlers that parse on to the end of the enclosing element when the
// tag has no closing tag (and so nest one level for each such tag).
bool parses_on(const std::wstring& name)
{
    static const std::unordered_set<std::wstring> names = {
        L"FONT", L"U", L"STRIKE", L"DEL", L"B", L"STRONG", L"I", L"EM", L"CITE", L"ADDRESS", L"TT", L"CODE",
        L"KBD", L"SAMP", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"BIG", L"SMALL", L"CENTER", L"DIV",
        L"BLOCKQUOTE", L"SUB", L"SUP", L"A", L"OL", L"UL", L"DL", L"DT", L"DD", L"PRE", L"SPAN", L"TABLE",
        L"TD", L"TH", L"MAP"};
    return names.count(name) != 0;
}

// Elements that hold nothing: a closing tag of one closes nothing.
bool is_void(const std::wstring& name)
{
    static const std::unordered_set<std::wstring> names = {
        L"BR", L"HR", L"IMG", L"AREA", L"META", L"LINK", L"BASE", L"INPUT", L"COL", L"PARAM", L"WBR", L"EMBED",
        L"SOURCE", L"TRACK", L"KEYGEN"};
    return names.count(name) != 0;
}

// wx handlers that change the type's font (and change it back at the end).
bool changes_font(const std::wstring& name)
{
    static const std::unordered_set<std::wstring> names = {
        L"FONT", L"U", L"STRIKE", L"DEL", L"B", L"STRONG", L"I", L"EM", L"CITE", L"ADDRESS", L"TT", L"CODE",
        L"KBD", L"SAMP", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"BIG", L"SMALL", L"SUB", L"SUP", L"A"};
    return names.count(name) != 0;
}

// What a tag costs wx, in the units of the tag budget (about three words):
// an element twice as much as a tag that holds nothing; one whose handler
// makes fonts (which every later paint sets again) or lays out a list or a
// table three times that; a preformatted block (parsed twice, in three
// containers), a division, a link and a map (parsed twice) more still.
size_t tag_cost(const std::wstring& name, bool opensLevel)
{
    size_t factor = 1;
    if (name == L"MAP")
        factor = 6;
    else if (name == L"A" || name == L"DIV")
        factor = 5;
    else if (name == L"PRE")
        factor = 4;
    else if (changes_font(name) || name == L"UL" || name == L"OL" || name == L"DL" || name == L"TABLE")
        factor = 3;
    return (opensLevel ? 2 : 1) * factor;
}

// wx handlers that end the line and go on in a new container: a run of
// glued cells ends at them.
bool breaks_line(const std::wstring& name)
{
    static const std::unordered_set<std::wstring> names = {
        L"P", L"BR", L"CENTER", L"BLOCKQUOTE", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"TABLE", L"TR", L"TD",
        L"TH", L"LI", L"OL", L"UL", L"DL", L"DT", L"DD", L"PRE", L"HR", L"TITLE"};
    return names.count(name) != 0;
}

const AttributeInPage* attribute_named(const std::vector<AttributeInPage>& attributes, const wchar_t* name)
{
    for (const AttributeInPage& a : attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

std::wstring trimmed(const std::wstring& text)
{
    size_t from = 0, to = text.size();
    while (from < to && iswspace(text[from]))
        ++from;
    while (to > from && iswspace(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// The width a style attribute gives, as wx turns it into a WIDTH attribute.
bool style_width(const std::wstring& style, std::wstring* width)
{
    std::wstring rules = trimmed(style);
    if (!rules.empty() && rules[0] == L'{') {
        const size_t close = rules.find(L'}');
        rules = close == std::wstring::npos ? std::wstring() : trimmed(rules.substr(1, close - 1));
    }
    size_t from = 0;
    while (from <= rules.size()) {
        size_t to = rules.find(L';', from);
        if (to == std::wstring::npos)
            to = rules.size();
        const std::wstring rule = rules.substr(from, to - from);
        const size_t colon = rule.find(L':');
        if (colon != std::wstring::npos && colon != 0) {
            std::wstring name = trimmed(rule.substr(0, colon));
            for (wchar_t& c : name)
                c = static_cast<wchar_t>(towlower(c));
            if (name == L"width") {
                *width = trimmed(rule.substr(colon + 1));
                return true;
            }
        }
        from = to + 1;
    }
    return false;
}

// A whole number as wx reads one (wxString::ToLong in base 10).
bool wx_long(const std::wstring& text, long* value)
{
    if (text.empty())
        return false;
    errno = 0;
    wchar_t* end = nullptr;
    const long v = wcstol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || *end != L'\0')
        return false;
    *value = v;
    return true;
}

// A length as wx reads WIDTH: a number of pixels, optionally followed by
// "px", or a percentage.
bool wx_length(const std::wstring& text, long* value, bool* percent)
{
    *percent = !text.empty() && text.back() == L'%';
    if (*percent)
        return wx_long(text.substr(0, text.size() - 1), value);
    const bool px = text.size() >= 2 && text.compare(text.size() - 2, 2, L"px") == 0;
    return wx_long(px ? text.substr(0, text.size() - 2) : text, value);
}

// One attribute written anew, left out, or added at the tag's end.
struct Edit {
    int attribute;  // in the tag's attributes; -1 for one added
    std::wstring name;
    std::wstring value;
    bool drop;
};

// What one tag's attributes become: edits, or the tag dropped.
struct TagEdits {
    std::vector<Edit> edits;
    bool drop = false;
    // A value was written down to a bound (not only in its plain form).
    bool bounded = false;

    const Edit* of(int attribute) const
    {
        for (const Edit& e : edits)
            if (e.attribute == attribute)
                return &e;
        return nullptr;
    }
};

// The value a page gives an attribute, entities decoded.
std::wstring value_of(const std::wstring& html, const AttributeInPage& a)
{
    return decodeEntities(html.substr(a.valueFrom, a.valueTo - a.valueFrom));
}

// Attributes the bounds read are written in one plain form (a number, or a
// number and '%'), so that wx reads the number the pass read: an attribute
// given another way is set to that form, added when the tag only had it in
// a style, and left out when the pass cannot read it.
class AttributeEdits {
public:
    AttributeEdits(const std::wstring& html, const std::vector<AttributeInPage>& attributes, TagEdits* edits)
        : html_(html), attributes_(attributes), edits_(edits)
    {
    }

    void set(const AttributeInPage* given, const wchar_t* name, const std::wstring& value)
    {
        const int index = given ? static_cast<int>(given - attributes_.data()) : -1;
        if (given && html_.compare(given->valueFrom, given->valueTo - given->valueFrom, value) == 0 &&
            given->hasValue) {
            forget(index, name);
            return;
        }
        forget(index, name);
        edits_->edits.push_back({index, name, value, false});
    }
    void setNumber(const AttributeInPage* given, const wchar_t* name, long value, long pageValue)
    {
        set(given, name, std::to_wstring(value));
        edits_->bounded = edits_->bounded || value != pageValue;
    }
    void drop(const AttributeInPage* given)
    {
        const int index = static_cast<int>(given - attributes_.data());
        forget(index, L"");
        edits_->edits.push_back({index, std::wstring(), std::wstring(), true});
    }

private:
    void forget(int index, const wchar_t* name)
    {
        auto& e = edits_->edits;
        e.erase(std::remove_if(e.begin(), e.end(),
                               [&](const Edit& x) { return x.attribute == index && (index >= 0 || x.name == name); }),
                e.end());
    }

    const std::wstring& html_;
    const std::vector<AttributeInPage>& attributes_;
    TagEdits* edits_;
};

// The WIDTH wx reads for a tag, held to the longest side allowed (-1 when
// none in pixels).
void bound_width(const std::wstring& html, const std::vector<AttributeInPage>& attributes, long maxSide,
                 AttributeEdits* edits, long* width)
{
    const AttributeInPage* given = attribute_named(attributes, L"WIDTH");
    std::wstring text;
    if (given) {
        text = value_of(html, *given);
    } else if (const AttributeInPage* style = attribute_named(attributes, L"STYLE")) {
        // wx takes a width from a style only when the tag gives none.
        if (!style_width(value_of(html, *style), &text)) {
            edits->set(nullptr, L"WIDTH", std::wstring());
            return;
        }
    } else {
        return;
    }
    long value = 0;
    bool percent = false;
    if (!wx_length(text, &value, &percent)) {
        if (given)
            edits->drop(given);
        else
            edits->set(nullptr, L"WIDTH", std::wstring());
        return;
    }
    if (percent) {
        edits->set(given, L"WIDTH", std::to_wstring(value) + L"%");
        return;
    }
    *width = std::min(std::max(value, 0L), maxSide);
    edits->setNumber(given, L"WIDTH", *width, value);
}

struct TableState {
    long row = -1;
    long col = -1;
    long rows = 0;
    long cols = 0;
    std::vector<std::vector<char>> used;  // rows; a row's missing columns are free

    bool isUsed(long r, long c) const
    {
        return r < static_cast<long>(used.size()) && c < static_cast<long>(used[r].size()) && used[r][c];
    }
    void mark(long r, long c, long rowspan, long colspan)
    {
        if (static_cast<long>(used.size()) < r + rowspan)
            used.resize(r + rowspan);
        for (long i = r; i < r + rowspan; ++i) {
            if (static_cast<long>(used[i].size()) < c + colspan)
                used[i].resize(c + colspan, 0);
            std::fill(used[i].begin() + c, used[i].begin() + c + colspan, 1);
        }
    }
};

struct Level {
    size_t end;           // where wx's parsing of it ends
    size_t opening;       // the item of its opening tag
    long table;           // its table, for a table
    size_t preformatted;  // preformatted blocks open here, itself included
    size_t lists;         // lists open here, itself included
    bool breaksLine;      // its closing tag ends the line
    bool textOnly;        // wx reads its inside as text (a title)
    size_t maps;          // maps open here, itself included
    size_t written;       // the page written up to its opening tag's end
    // Where wx's parsing loop over its inside is after the last item it
    // took there (text, or a tag and what the tag's handling took): short
    // of the end, the loop takes the next item past the end as well.
    size_t reach;
};

// Writes the page out as a tree wx nests exactly as read here: every tag
// that opens a level in wx gets its closing tag where wx's parsing of it
// ends, and nothing else comes between text and tags. Each tag is written
// plain: its name as the page spelled it followed by a blank or '>', its
// attributes one blank apart without control characters, a closing tag with
// its opening tag's name; a '<' of the text is written as an entity. wx's parsing loop
// takes the next item after its range when its range ends in anything else
// than text or a tag (a comment, a closing tag that pairs with nothing, the
// end of an element it parsed on to the end), which chains into any depth.
class Writer {
public:
    Writer(const std::wstring& html, const PageBounds& bounds, const ReadPage& page)
        : html_(html), bounds_(bounds), page_(page)
    {
        const double scale = bounds.pixelScale > 0.01 ? bounds.pixelScale : 0.01;
        maxSide_ = std::max(1L, static_cast<long>(bounds.maxPictureSide / scale));
        maxPixels_ = static_cast<double>(bounds.maxPicturePixels) / (scale * scale);
    }

    BoundedPage write()
    {
        BoundedPage result;
        std::wstring& out = result.html;
        out.reserve(page_.end + page_.end / 8);
        size_t text = 0;  // where the text before the next item starts
        for (size_t k = 0; k < page_.items.size(); ++k) {
            const Item& item = page_.items[k];
            if (item.from < skip_)
                continue;
            text = std::max(text, skip_);
            glueText(text, item.from);
            noteText(text, item.from);
            appendText(text, item.from, out);
            if (item.from > text)
                takenByWx(item.from);
            text = item.to;
            // Comments and closing tags go: levels close where they end.
            closeLevels(item.from, out);
            if (item.kind == ItemKind::Drop && !simplified_ && !droppedAlike(item))
                simplified_ = true;
            // A part left out that is a tag to wx (not a closing tag).
            if (item.kind == ItemKind::Drop && html_[item.from + 1] != L'/')
                takenByWx(item.to);
            if (item.kind == ItemKind::Tag && !item.closing && !writeTag(k, out)) {
                text = page_.end;
                break;
            }
        }
        text = std::max(text, std::min(skip_, page_.end));
        if (text < page_.end) {
            glueText(text, page_.end);
            noteText(text, page_.end);
            appendText(text, page_.end, out);
        }
        closeLevels(std::wstring::npos, out);
        result.simplified = simplified_ || cut_ || page_.cut || page_.leftOut || page_.endsInTag;
        result.tree = std::move(tree_);
        return result;
    }

private:
    // wx's parsing loop took an item (text, or a tag) that ends at reach: a
    // loop that went on past its element's end has what it takes there.
    void takenByWx(size_t reach)
    {
        takesOnward_ = false;
        if (!levels_.empty())
            levels_.back().reach = reach;
    }

    // The run of glued cells after the text from..to: a word cell more, or
    // only the last word when the text has white space (where wx may break).
    void glueText(size_t from, size_t to)
    {
        for (size_t i = to; i > from; --i)
            if (is_wx_white(html_[i - 1])) {
                glued_ = i == to ? 0 : 1;
                return;
            }
        if (to > from)
            ++glued_;
    }

    void appendText(size_t from, size_t to, std::wstring& out) const
    {
        for (size_t lt = html_.find(L'<', from); lt < to; lt = html_.find(L'<', from)) {
            out.append(html_, from, lt - from);
            out += L"&lt;";
            from = lt + 1;
        }
        out.append(html_, from, to - from);
    }

    // The tree the page is written as (with keepTree): text runs; inside a
    // preformatted block wx makes every line end a line break, so a run of
    // line ends alone is no text there.
    void noteText(size_t from, size_t to)
    {
        if (!bounds_.keepTree || to <= from || (!levels_.empty() && levels_.back().textOnly))
            return;
        if (!levels_.empty() && levels_.back().preformatted > 0 &&
            std::all_of(html_.begin() + from, html_.begin() + to, [](wchar_t c) { return c == L'\r' || c == L'\n'; }))
            return;
        if (tree_.empty() || tree_.back() != L'~')
            tree_ += L'~';
    }
    void noteTag(const std::wstring& name, bool opensLevel)
    {
        if (!bounds_.keepTree || (name == L"BR" && !opensLevel))
            return;
        tree_ += L'<';
        tree_ += name;
        if (!opensLevel)
            tree_ += L'>';
    }

    void closeLevels(size_t at, std::wstring& out)
    {
        while (!levels_.empty() && levels_.back().end <= at) {
            const Level& level = levels_.back();
            const bool hasInside = out.size() > level.written;
            glued_ = level.breaksLine ? 0 : glued_ + 1;
            const Item& opening = page_.items[level.opening];
            out += L"</";
            out.append(html_, opening.from + 1, opening.nameChars);
            out += L'>';
            if (bounds_.keepTree)
                tree_ += L'>';
            // wx parses a map's inside twice, the second time taking the
            // item after its end too, and the element around it then takes
            // the item after that one, though outside its range: a blank, an
            // empty element and a blank follow the map, for the two to take
            // inside the map's parent.
            const bool map = level.maps > (levels_.size() > 1 ? levels_[levels_.size() - 2].maps : 0);
            if (map) {
                out += L" <wbr> ";
                if (bounds_.keepTree) {
                    if (!hasInside && tree_.back() != L'~')
                        tree_ += L'~';
                    else if (hasInside && tree_[tree_.size() - 2] != L'~')
                        tree_.insert(tree_.size() - 1, 1, L'~');
                    tree_ += L"<WBR>~";
                }
            } else if (level.maps > 0 && level.preformatted > (levels_.size() > 1 ? levels_[levels_.size() - 2].preformatted : 0)) {
                // wx parses a preformatted block's inside apart and leaves
                // its place in the page at the block's first tag, where the
                // second parse of a map around it would begin: an element
                // after the block moves it on.
                out += L"<wbr>";
                if (bounds_.keepTree)
                    tree_ += L"<WBR>";
            }
            // wx's loop over it goes on past its end when its last item
            // does not reach there (a comment, a closing tag that closes
            // nothing, an element parsed on to the end come last). Its
            // element's caller goes on after its closing tag, or after its
            // opening tag when it has none.
            if (!level.textOnly && level.reach < level.end)
                takesOnward_ = true;
            const bool closed = opening.pair >= 0 && page_.items[opening.pair].from == level.end;
            const size_t reach = closed ? page_.items[opening.pair].to : opening.pair >= 0 ? level.end : opening.to;
            levels_.pop_back();
            if (!levels_.empty())
                levels_.back().reach = reach;
        }
    }

    // False when the page ends here.
    bool writeTag(size_t index, std::wstring& out)
    {
        const Item& tag = page_.items[index];
        if (written_ >= bounds_.maxTags) {
            cut_ = true;
            return false;
        }
        // wx reads a title's inside as its text.
        if (!levels_.empty() && levels_.back().textOnly)
            return true;
        std::wstring& name = name_;
        name_of(html_, tag, &name);
        const size_t parentEnd = levels_.empty() ? std::wstring::npos : levels_.back().end;
        const bool paired = tag.pair >= 0;
        const bool opensLevel = !is_void(name) && (paired || parses_on(name));
        const bool preformatted = name == L"PRE";
        const size_t preformattedOpen = levels_.empty() ? 0 : levels_.back().preformatted;
        const bool list = name == L"OL" || name == L"UL";
        const size_t listsOpen = levels_.empty() ? 0 : levels_.back().lists;
        const bool breaksLine = breaks_line(name);
        const size_t mapsOpen = levels_.empty() ? 0 : levels_.back().maps;
        // At the nesting bound the page is flattened: no tag opens there. A
        // tag that would lengthen a run of glued cells past its bound goes
        // too.
        if (levels_.size() >= bounds_.maxNesting || (preformatted && preformattedOpen >= bounds_.maxPreformatted) ||
            (list && listsOpen >= bounds_.maxListNesting) || (!breaksLine && glued_ >= bounds_.maxGluedCells)) {
            simplified_ = true;
            return true;
        }
        const TagEdits edits = boundAttributes(name, tag);
        if (edits.drop) {
            simplified_ = true;
            return true;
        }
        const bool takenOnward = takesOnward_;
        takenByWx(tag.to);
        const size_t writtenFrom = out.size();
        writePlain(tag, name, edits, out);
        simplified_ = simplified_ || edits.bounded;
        if (!simplified_ && !tag.quoteLeftOpen && !readAlike(tag, name == L"TITLE", out, writtenFrom))
            simplified_ = true;
        if (name == L"TITLE" && paired && titleShownByWx(tag, takenOnward))
            simplified_ = true;
        written_ += tag_cost(name, opensLevel);
        glued_ = breaksLine ? 0 : glued_ + 1;
        noteTag(name, opensLevel);
        const size_t end = opensLevel && paired ? std::min<size_t>(page_.items[tag.pair].from, parentEnd) : parentEnd;
        if (tag.quoteLeftOpen) {
            // wx reads the open value on to the end of the element around
            // the tag and goes on after the tag's own closing tag: what lies
            // between is no part of the page to it.
            skip_ = end;
            simplified_ = true;
        }
        if (opensLevel) {
            long table = -1;
            if (name == L"TABLE") {
                table = static_cast<long>(tables_.size());
                tables_.emplace_back();
            }
            levels_.push_back({end, index, table, preformattedOpen + (preformatted ? 1 : 0), listsOpen + (list ? 1 : 0),
                               breaksLine, name == L"TITLE", mapsOpen + (name == L"MAP" ? 1 : 0), out.size(),
                               tag.to});
        }
        return true;
    }

    // wx reads a title's inside as its text, and goes on after its closing
    // tag. Its parsing takes that inside for page after all, where the loop
    // that goes on after the title is one that goes on before it: when the
    // title is the item a loop takes past its element's end (takenOnward),
    // or when its closing tag ends the range of an element with no closing
    // tag. wx shows the title's inside then; the page written (every element
    // closed, no comments) does not.
    bool titleShownByWx(const Item& title, bool takenOnward) const
    {
        const Item& closing = page_.items[title.pair];
        if (closing.from <= title.to)
            return false;
        if (takenOnward)
            return true;
        if (levels_.empty() || page_.items[levels_.back().opening].pair >= 0)
            return false;
        const size_t rangeEnd = std::min(levels_.back().end, html_.size());
        return closing.to >= rangeEnd && std::min<size_t>(closing.from, rangeEnd) > title.to;
    }

    // The tag in its plain form, with the edits of its attributes.
    void writePlain(const Item& tag, const std::wstring& name, const TagEdits& edits, std::wstring& out) const
    {
        out += L'<';
        out.append(html_, tag.from + 1, tag.nameChars);
        // Attributes the pass adds come first, so that the value the page
        // wrote last stays last, in the case wx reads it in (below).
        for (const Edit& e : edits.edits)
            if (e.attribute < 0) {
                out += L' ';
                out += e.name;
                out += L'=';
                writeValue(e.value, L'"', out);
            }
        bool upper = false;  // the value written last is one wx reads in upper case
        for (size_t k = 0; k < attributes_.size(); ++k) {
            const AttributeInPage& a = attributes_[k];
            const Edit* e = edits.of(static_cast<int>(k));
            if (e && e->drop)
                continue;
            upper = false;
            out += L' ';
            out.append(html_, a.nameFrom, a.nameTo - a.nameFrom);
            if (e) {
                out += L'=';
                writeValue(e->value, a.quote, out);
            } else if (a.hasValue) {
                out += L'=';
                const bool unquoted = !a.quote && a.valueTo > a.valueFrom;
                const wchar_t quote =
                    unquoted && keeps_case(name, a.name) && readsInUpperCase(a) ? quote_for(a) : a.quote;
                if (quote)
                    out += quote;
                // An address goes without its line ends, as addresses are
                // read; other values have blanks for them.
                const bool address = is_address(a.name);
                for (size_t i = a.valueFrom; i < a.valueTo; ++i) {
                    const wchar_t c = html_[i];
                    // wx's tag cache ends a tag at its first '>' and takes
                    // every '<' for a tag: in a value they are entities,
                    // which wx reads back.
                    if (c == L'\t' || c == L'\n' || c == L'\r')
                        out.append(address ? 0 : 1, L' ');
                    else if (c == L'\f')
                        out += L' ';
                    else if (c == L'<')
                        out += L"&lt;";
                    else if (c == L'>')
                        out += L"&gt;";
                    else if (quote && c == quote)
                        out += L"&quot;";
                    else if (!ends_value(c) || c == L' ')
                        out += c;
                }
                if (quote)
                    out += quote;
                else if (!unquoted)
                    out += L"\"\"";
                else
                    upper = readsInUpperCase(a);
            }
        }
        // wx takes an unquoted value that white space ends in upper case,
        // and one that the tag's '>' ends as written.
        if (upper)
            out += L' ';
        out += L'>';
    }

    // The quote an unquoted value is written in: one it does not hold (it
    // holds both only by a page's mistake: its '"' are then entities).
    wchar_t quote_for(const AttributeInPage& a) const
    {
        const auto from = html_.begin() + static_cast<ptrdiff_t>(a.valueFrom);
        const auto to = html_.begin() + static_cast<ptrdiff_t>(a.valueTo);
        return std::find(from, to, L'"') != to && std::find(from, to, L'\'') == to ? L'\'' : L'"';
    }

    // True when wx reads the unquoted value in upper case: white space, not
    // the tag's '>', ends it in the page.
    bool readsInUpperCase(const AttributeInPage& a) const
    {
        size_t i = a.valueTo;
        while (i < html_.size() && !is_wx_white(html_[i]) && html_[i] != L'>')
            ++i;
        return i < html_.size() && html_[i] != L'>';
    }

    // wx's cache tag at the '<' at; nullptr when its cache has no tag there.
    // Asked in the order of the page.
    const WxCacheTag* wxTagAt(size_t at)
    {
        const std::vector<WxCacheTag>& tags = page_.wxTags;
        while (wxTag_ < tags.size() && tags[wxTag_].at < at)
            ++wxTag_;
        return wxTag_ < tags.size() && tags[wxTag_].at == at ? &tags[wxTag_] : nullptr;
    }

    // True when wx shows of the tag written what it shows of the page's:
    // its tag reader ends both at the same '>', no tag its cache pairs lies
    // in the tag's quoted values (wx's elements would end or go on inside
    // them), an element whose inside wx does not show (a title) ends at the
    // same closing tag, and wx takes the same addresses from both (those of
    // the page in the case the page wrote them).
    bool readAlike(const Item& tag, bool insideHidden, const std::wstring& out, size_t written)
    {
        const WxCacheTag* wx = wxTagAt(tag.from);
        if (!wx || (insideHidden && wx->pair != (tag.pair >= 0 ? page_.items[tag.pair].from : kNoPair)))
            return false;
        const std::vector<WxCacheTag>& tags = page_.wxTags;
        for (size_t k = wxTag_ + 1; k < tags.size() && tags[k].at < tag.to; ++k)
            if (tags[k].pair != kNoPair)
                return false;
        WxAddresses inPage, inWritten;
        if (wx_read_tag(html_, tag.from, html_.size(), &inPage, true) != tag.to)
            return false;
        wx_read_tag(out, written, out.size(), &inWritten);
        return inPage == inWritten;
    }

    // True when wx goes on after a part the pass left out (a tag it does not
    // take for one, a script or a style) where the pass goes on: after the
    // tag, or after the closing tag wx's cache pairs a script or a style
    // with.
    bool droppedAlike(const Item& item)
    {
        if (html_[item.from + 1] == L'/' || html_.compare(item.from, 4, L"<!--") == 0)
            return true;
        const WxCacheTag* wx = wxTagAt(item.from);
        if (!wx)
            return false;
        size_t goesOn = wx_read_tag(html_, item.from, html_.size(), nullptr);
        if (item.cdata && wx->pair != kNoPair)
            goesOn = html_.find(L'>', wx->pair) + 1;
        return goesOn == item.to;
    }

    // A value the pass wrote: numbers, '%' or nothing.
    static void writeValue(const std::wstring& value, wchar_t quote, std::wstring& out)
    {
        if (value.empty() && !quote)
            quote = L'"';
        if (quote)
            out += quote;
        out += value;
        if (quote)
            out += quote;
    }

    TableState* currentTable()
    {
        for (size_t k = levels_.size(); k-- > 0;)
            if (levels_[k].table >= 0)
                return &tables_[levels_[k].table];
        return nullptr;
    }

    TagEdits boundAttributes(const std::wstring& name, const Item& tag)
    {
        TagEdits edits;
        std::vector<AttributeInPage>& attributes = attributes_;
        attributes.clear();
        // A tag whose quoted value never closes keeps the attributes before
        // that value, as wx reads them.
        tag_attributes(html_, tag.from + 1 + tag.nameChars, tag.quoteLeftOpen ? page_.scanned : tag.to, &attributes);
        AttributeEdits plain(html_, attributes, &edits);
        // An address longer than any a page needs is no address: wx would
        // take it apart, look it up and open it at a cost that grows with
        // its length. Its length is that of the address opened: entities
        // read, line ends and the blanks around it gone.
        for (const AttributeInPage& a : attributes)
            if (is_address(a.name) && a.valueTo - a.valueFrom > kMaxAddressChars &&
                trimmedAddress(value_of(html_, a)).size() > kMaxAddressChars) {
                plain.drop(&a);
                edits.bounded = true;
            }
        const AttributeInPage* source = attribute_named(attributes, L"SRC");
        if (source && edits.of(static_cast<int>(source - attributes.data())))
            source = nullptr;
        if (name == L"IMG" && source) {
            // Each picture costs wx a file opened (or fetched), decoded and
            // scaled.
            if (pictures_ >= bounds_.maxPictures) {
                edits.drop = true;
                return edits;
            }
            ++pictures_;
        }
        if (name == L"TR") {
            if (TableState* table = currentTable())
                table->col = -1;
            return edits;
        }
        const bool cell = name == L"TD" || name == L"TH";
        if (!cell && name != L"IMG" && name != L"TABLE")
            return edits;
        long width = -1;
        bound_width(html_, attributes, maxSide_, &plain, &width);
        if (name == L"IMG")
            boundPicture(attributes, source, width, &plain);
        else if (cell)
            addCell(attributes, &plain, &edits.drop);
        return edits;
    }

    // source: the picture's address, nullptr for none (or one left out).
    void boundPicture(const std::vector<AttributeInPage>& attributes, const AttributeInPage* source, long width,
                      AttributeEdits* edits)
    {
        const AttributeInPage* given = attribute_named(attributes, L"HEIGHT");
        long height = -1;
        if (given) {
            long value = 0;
            if (wx_long(value_of(html_, *given), &value)) {
                height = std::min(std::max(value, 0L), maxSide_);
                edits->setNumber(given, L"HEIGHT", height, value);
            } else {
                edits->drop(given);
                given = nullptr;
            }
        }
        int ownWidth = 0, ownHeight = 0;
        if (width < 0 && !given && source && bounds_.pictureSize &&
            bounds_.pictureSize(value_of(html_, *source), &ownWidth, &ownHeight) &&
            (ownWidth > maxSide_ || ownHeight > maxSide_ ||
             static_cast<double>(ownWidth) * ownHeight > maxPixels_)) {
            // Its own size, within the sides allowed; the area follows.
            const double f = std::min(1.0, static_cast<double>(maxSide_) / std::max(ownWidth, ownHeight));
            width = std::max(1L, static_cast<long>(ownWidth * f));
            height = std::max(1L, static_cast<long>(ownHeight * f));
            edits->setNumber(attribute_named(attributes, L"WIDTH"), L"WIDTH", width, ownWidth);
            edits->setNumber(nullptr, L"HEIGHT", height, ownHeight);
        }
        if (width <= 0 || height <= 0 || static_cast<double>(width) * height <= maxPixels_)
            return;
        // Both within the area in the picture's proportions.
        const double f = sqrt(maxPixels_ / (static_cast<double>(width) * height));
        const long w = std::max(1L, static_cast<long>(width * f));
        const long h = std::max(1L, static_cast<long>(height * f));
        edits->setNumber(attribute_named(attributes, L"WIDTH"), L"WIDTH", w, width);
        edits->setNumber(given, L"HEIGHT", h, height);
    }

    // wx's placing of a cell in its table, with the spans held so the table
    // stays within its rows, columns and cells; drop when the table has no
    // room for the cell.
    void addCell(const std::vector<AttributeInPage>& attributes, AttributeEdits* edits, bool* drop)
    {
        TableState* t = currentTable();
        const wchar_t* names[2] = {L"COLSPAN", L"ROWSPAN"};
        const AttributeInPage* given[2] = {attribute_named(attributes, names[0]),
                                           attribute_named(attributes, names[1])};
        long spans[2] = {1, 1};  // columns, rows
        for (int k = 0; k < 2; ++k) {
            if (!given[k])
                continue;
            if (!wx_long(value_of(html_, *given[k]), &spans[k])) {
                edits->drop(given[k]);
                given[k] = nullptr;
            } else if (spans[k] < 1) {
                spans[k] = 1;
            }
        }
        if (!t) {
            for (int k = 0; k < 2; ++k)
                if (given[k])
                    edits->set(given[k], names[k], std::to_wstring(spans[k]));
            return;
        }
        const long r = t->col == -1 ? t->row + 1 : t->row;
        long c = t->col == -1 ? -1 : t->col;
        do
            ++c;
        while (c < t->cols && t->isUsed(r, c));
        const long rowsNeeded = std::max(t->rows, r + 1);
        const long colsNeeded = std::max(t->cols, c + 1);
        if (rowsNeeded > bounds_.maxRows || colsNeeded > bounds_.maxColumns ||
            static_cast<long long>(rowsNeeded) * colsNeeded > bounds_.maxTableCells) {
            *drop = true;
            return;
        }
        const long allowedCols = std::min<long>(bounds_.maxColumns, bounds_.maxTableCells / rowsNeeded);
        long colspan = std::min(spans[0], allowedCols - c);
        const long cols = std::max(colsNeeded, c + colspan);
        const long allowedRows = std::min<long>(bounds_.maxRows, bounds_.maxTableCells / cols);
        long rowspan = std::min(std::min(spans[1], allowedRows - r), bounds_.maxRowSpan);
        if (colspan > 1 || rowspan > 1) {
            spannedCells_ += static_cast<unsigned long long>(colspan) * static_cast<unsigned long long>(rowspan);
            if (spannedCells_ > bounds_.maxSpannedCells)
                colspan = rowspan = 1;
        }
        const long bounded[2] = {colspan, rowspan};
        for (int k = 0; k < 2; ++k)
            if (given[k])
                edits->setNumber(given[k], names[k], bounded[k], spans[k]);
        t->row = r;
        t->col = c;
        t->rows = std::max(rowsNeeded, r + rowspan);
        t->cols = std::max(cols, c + colspan);
        t->mark(r, c, rowspan, colspan);
    }

    const std::wstring& html_;
    const PageBounds& bounds_;
    const ReadPage& page_;
    size_t written_ = 0;  // tags written, closing ones counted with their opening ones
    size_t pictures_ = 0;
    std::vector<Level> levels_;
    std::vector<TableState> tables_;
    std::vector<AttributeInPage> attributes_;
    std::wstring name_;
    long maxSide_ = 1;
    double maxPixels_ = 1;
    unsigned long long spannedCells_ = 0;
    size_t glued_ = 0;  // cells since the last place wx may break the line
    size_t skip_ = 0;   // what lies before this is left out
    size_t wxTag_ = 0;  // wx's cache tags before this one are behind the pass
    std::wstring tree_;
    bool simplified_ = false;
    bool cut_ = false;
    // The loop over an element that ended last goes on past its end: wx
    // takes the next item there in that loop.
    bool takesOnward_ = false;
};

} // namespace

BoundedPage boundPage(const std::wstring& html, const PageBounds& bounds)
{
    const ReadPage page = read_page(html, bounds);
    return Writer(html, bounds, page).write();
}

size_t tagEnd(const std::wstring& html, size_t lt)
{
    size_t nameEnd = lt + 1 < html.size() && html[lt + 1] == L'/' ? lt + 2 : lt + 1;
    while (nameEnd < html.size() && is_name_char(html[nameEnd]))
        ++nameEnd;
    return tag_attributes(html, nameEnd, html.size(), nullptr);
}

std::wstring limitNesting(const std::wstring& html, size_t maxNesting)
{
    PageBounds bounds;
    bounds.maxNesting = maxNesting;
    return boundPage(html, bounds).html;
}

} // namespace zorbrowser_source
