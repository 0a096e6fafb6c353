// The bounding pass over a page's text: read as wx's tag cache reads it,
// then written out again within the bounds.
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

// wx's tag cache keeps at most this many characters of a tag's name.
constexpr size_t kCacheNameChars = 255;

enum class ItemKind : uint8_t { Comment, Drop, Tag };

// A comment, a part left out, or one "<...>" as wx's tag cache takes it;
// the text between items is the page's text. Sixteen bytes (positions fit
// 32 bits: pages are far smaller) keep a page of millions of tags in memory.
struct Item {
    uint32_t from;
    uint32_t to;        // one past the end (a tag's '>' + 1)
    int32_t pair;       // the item of the tag the cache pairs it with, or -1
    uint16_t nameChars; // a tag's name as the cache pairs tags by it, from '<' + 1
    ItemKind kind;
    bool closing;
};
static_assert(sizeof(Item) == 16, "an item stays small");

// The page read up to where the word and line budgets end it.
struct ReadPage {
    std::vector<Item> items;
    size_t end = 0;  // the page's text ends here
    bool cut = false;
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

// The name wx's tag object gets (its handler's key): up to white space, '>'
// or '/', ASCII letters in upper case.
void handler_name(const std::wstring& html, size_t lt, size_t gt, std::wstring* name)
{
    name->clear();
    for (size_t i = lt + 1; i < gt; ++i) {
        const wchar_t c = html[i];
        if (is_wx_white(c) || c == L'/')
            break;
        *name += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    }
}

// Where "</name" starts at or after from, in any case; npos for nowhere.
size_t find_closing(const std::wstring& html, const std::wstring& upperName, size_t from)
{
    for (size_t at = html.find(L"</", from); at != std::wstring::npos; at = html.find(L"</", at + 2)) {
        size_t k = 0;
        while (k < upperName.size() && at + 2 + k < html.size() &&
               static_cast<wchar_t>(towupper(html[at + 2 + k])) == upperName[k])
            ++k;
        if (k == upperName.size())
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

ReadPage read_page(const std::wstring& html, const PageBounds& bounds)
{
    ReadPage page;
    const size_t size = std::min<size_t>(html.size(), 0xFFFFFFF0u);
    page.end = size;
    page.cut = size < html.size();
    std::unordered_map<std::wstring, std::vector<int32_t>> unpaired;
    size_t words = 0, lines = 0, characters = 0;
    bool commentLeftOpen = false;
    size_t textStart = 0;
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
        page.items.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(to), -1, 0, kind, false});
        textStart = to;
    };
    page.items.reserve(static_cast<size_t>(std::count(html.begin(), html.begin() + size, L'<')));
    std::wstring name, key;  // reused: no allocation a tag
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
        const size_t gt = html.find(L'>', lt + 1);
        if (gt == std::wstring::npos || gt >= size)
            break;
        if (!textFits(lt))
            return page;
        handler_name(html, lt, gt, &name);
        const bool closing = html[lt + 1] == L'/';
        if (!closing && (name == L"SCRIPT" || name == L"STYLE")) {
            // Scripts are not run and style sheets not read: their text is
            // no part of the page.
            const size_t end = find_closing(html, name, gt + 1);
            const size_t endGt = end == std::wstring::npos ? std::wstring::npos : html.find(L'>', end);
            add(ItemKind::Drop, lt, endGt == std::wstring::npos || endGt >= size ? size : endGt + 1);
            i = textStart;
            continue;
        }
        size_t nameEnd = lt + 1;
        while (nameEnd < gt && nameEnd - lt - 1 < kCacheNameChars && !iswspace(html[nameEnd]))
            ++nameEnd;
        key.clear();
        for (size_t k = lt + (closing ? 2 : 1); k < nameEnd; ++k)
            key += static_cast<wchar_t>(towupper(html[k]));
        const int32_t index = static_cast<int32_t>(page.items.size());
        add(ItemKind::Tag, lt, gt + 1);
        Item& tag = page.items.back();
        tag.nameChars = static_cast<uint16_t>(nameEnd - lt - 1);
        tag.closing = closing;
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
    textFits(size);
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

// wx handlers that change the type's font (and change it back at the end).
bool changes_font(const std::wstring& name)
{
    static const std::unordered_set<std::wstring> names = {
        L"FONT", L"U", L"STRIKE", L"DEL", L"B", L"STRONG", L"I", L"EM", L"CITE", L"ADDRESS", L"TT", L"CODE",
        L"KBD", L"SAMP", L"H1", L"H2", L"H3", L"H4", L"H5", L"H6", L"BIG", L"SMALL", L"SUB", L"SUP", L"A"};
    return names.count(name) != 0;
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

// One attribute as wx reads it: the value's characters in the page.
struct WxAttribute {
    std::wstring name;  // upper case
    size_t valueFrom = 0;
    size_t valueTo = 0;
};

// A tag's attributes as wx's tag reads them; false when a quoted value runs
// past the '>' the cache ends the tag at (wx would read on past it).
bool wx_attributes(const std::wstring& html, size_t lt, size_t gt, std::vector<WxAttribute>* found)
{
    size_t i = lt + 1;
    while (i < gt) {
        const wchar_t c = html[i++];
        if (is_wx_white(c) || c == L'/')
            break;
    }
    enum { BeforeName, Name, BeforeEq, BeforeValue, Value } state = BeforeName;
    wchar_t quote = 0;
    WxAttribute a;
    const auto add = [&](size_t from, size_t to) {
        a.valueFrom = from;
        a.valueTo = to;
        found->push_back(a);
        a = WxAttribute();
    };
    for (; i < gt; ++i) {
        const wchar_t c = html[i];
        switch (state) {
        case BeforeName:
            if (!is_wx_white(c)) {
                a.name.assign(1, static_cast<wchar_t>(towupper(c)));
                state = Name;
            }
            break;
        case Name:
            if (is_wx_white(c))
                state = BeforeEq;
            else if (c == L'=')
                state = BeforeValue;
            else
                a.name += static_cast<wchar_t>(towupper(c));
            break;
        case BeforeEq:
            if (c == L'=') {
                state = BeforeValue;
            } else if (!is_wx_white(c)) {
                add(i, i);
                a.name.assign(1, static_cast<wchar_t>(towupper(c)));
                state = Name;
            }
            break;
        case BeforeValue:
            if (!is_wx_white(c)) {
                quote = c == L'"' || c == L'\'' ? c : 0;
                a.valueFrom = quote ? i + 1 : i;
                state = Value;
            }
            break;
        case Value:
            if ((quote && c == quote) || (!quote && is_wx_white(c))) {
                add(a.valueFrom, i);
                state = BeforeName;
            }
            break;
        }
    }
    if (state == Name || state == BeforeEq)
        add(gt, gt);
    else if (state == Value && !quote)
        add(a.valueFrom, gt);
    return !(state == Value && quote);
}

const WxAttribute* wx_attribute(const std::vector<WxAttribute>& attributes, const wchar_t* name)
{
    for (const WxAttribute& a : attributes)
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
// "px"; false for none or a percentage (which wx keeps within 100).
bool wx_pixels(const std::wstring& text, long* value)
{
    if (text.empty() || text.back() == L'%')
        return false;
    const bool px = text.size() >= 2 && text.compare(text.size() - 2, 2, L"px") == 0;
    return wx_long(px ? text.substr(0, text.size() - 2) : text, value);
}

struct Edit {
    size_t from;
    size_t to;
    std::wstring text;
};

// What one tag's attributes become: edits, or the tag dropped.
struct TagEdits {
    std::vector<Edit> edits;
    bool drop = false;
};

// The value a page gives an attribute (entities decoded as wx decodes them).
std::wstring value_of(const std::wstring& html, const WxAttribute& a)
{
    return decodeEntities(html.substr(a.valueFrom, a.valueTo - a.valueFrom));
}

// Writes a number over an attribute's value, or adds the attribute when the
// page gave it only through a style.
void set_number(TagEdits* edits, const WxAttribute* given, const wchar_t* name, size_t gt, long value)
{
    if (given)
        edits->edits.push_back({given->valueFrom, given->valueTo, std::to_wstring(value)});
    else
        edits->edits.push_back({gt, gt, std::wstring(L" ") + name + L"=\"" + std::to_wstring(value) + L"\""});
}

// The WIDTH wx reads for a tag, held to the longest side allowed; a width
// given only in a style is given as an attribute.
void bound_width(const std::wstring& html, const std::vector<WxAttribute>& attributes, size_t gt, long maxSide,
                 TagEdits* edits, long* width)
{
    const WxAttribute* given = wx_attribute(attributes, L"WIDTH");
    std::wstring text;
    if (given) {
        text = value_of(html, *given);
    } else if (const WxAttribute* style = wx_attribute(attributes, L"STYLE")) {
        if (!style_width(value_of(html, *style), &text))
            return;
    }
    long value = 0;
    if (!wx_pixels(text, &value))
        return;
    *width = std::min(std::max(value, 0L), maxSide);
    if (*width != value)
        set_number(edits, given, L"WIDTH", gt, *width);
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
};

// Writes the page out as a tree wx nests exactly as read here: every tag
// that opens a level in wx gets its closing tag where wx's parsing of it
// ends, and nothing else comes between text and tags. wx's parsing loop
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
            glueText(text, item.from);
            out.append(html_, text, item.from - text);
            text = item.to;
            // Comments and closing tags go: levels close where they end.
            closeLevels(item.from, out);
            if (item.kind == ItemKind::Tag && !item.closing && !writeTag(k, out)) {
                text = page_.end;
                break;
            }
        }
        if (text < page_.end) {
            glueText(text, page_.end);
            out.append(html_, text, page_.end - text);
        }
        closeLevels(std::wstring::npos, out);
        result.simplified = simplified_ || cut_ || page_.cut;
        return result;
    }

private:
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

    void closeLevels(size_t at, std::wstring& out)
    {
        while (!levels_.empty() && levels_.back().end <= at) {
            glued_ = levels_.back().breaksLine ? 0 : glued_ + 1;
            const Item& opening = page_.items[levels_.back().opening];
            out += L"</";
            out.append(html_, opening.from + 1, opening.nameChars);
            out += L'>';
            levels_.pop_back();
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
        std::wstring& name = name_;
        handler_name(html_, tag.from, tag.to - 1, &name);
        const size_t parentEnd = levels_.empty() ? std::wstring::npos : levels_.back().end;
        const bool paired = tag.pair >= 0;
        const bool opensLevel = paired || parses_on(name);
        const bool preformatted = name == L"PRE";
        const size_t preformattedOpen = levels_.empty() ? 0 : levels_.back().preformatted;
        const bool list = name == L"OL" || name == L"UL";
        const size_t listsOpen = levels_.empty() ? 0 : levels_.back().lists;
        const bool breaksLine = breaks_line(name);
        // At the nesting bound the page is flattened: no tag opens there.
        // A name the cache cuts short could not be paired with its closing
        // tag. A tag that would lengthen a run of glued cells past its bound
        // goes too.
        if (levels_.size() >= bounds_.maxNesting || (preformatted && preformattedOpen >= bounds_.maxPreformatted) ||
            (list && listsOpen >= bounds_.maxListNesting) || (opensLevel && tag.nameChars >= kCacheNameChars) ||
            (!breaksLine && glued_ >= bounds_.maxGluedCells)) {
            simplified_ = true;
            return true;
        }
        const TagEdits edits = boundAttributes(name, tag);
        if (edits.drop) {
            simplified_ = true;
            return true;
        }
        size_t at = tag.from;
        for (const Edit& e : edits.edits) {
            out.append(html_, at, e.from - at);
            out += e.text;
            at = e.to;
        }
        out.append(html_, at, tag.to - at);
        simplified_ = simplified_ || !edits.edits.empty();
        // wx makes a font for each change of type, at several times the
        // cost of other tags.
        written_ += (opensLevel ? 2 : 1) * (changes_font(name) ? 2 : 1);
        glued_ = breaksLine ? 0 : glued_ + 1;
        if (opensLevel) {
            const size_t end = paired ? std::min<size_t>(page_.items[tag.pair].from, parentEnd) : parentEnd;
            long table = -1;
            if (name == L"TABLE") {
                table = static_cast<long>(tables_.size());
                tables_.emplace_back();
            }
            levels_.push_back({end, index, table, preformattedOpen + (preformatted ? 1 : 0), listsOpen + (list ? 1 : 0),
                               breaksLine});
        }
        return true;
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
        std::vector<WxAttribute>& attributes = attributes_;
        attributes.clear();
        // wx would read such a tag on past its end, over what the cache
        // took for text and tags.
        if (!wx_attributes(html_, tag.from, tag.to - 1, &attributes)) {
            edits.drop = true;
            return edits;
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
        bound_width(html_, attributes, tag.to - 1, maxSide_, &edits, &width);
        if (name == L"IMG")
            boundPicture(attributes, tag.to - 1, width, &edits);
        else if (cell)
            addCell(attributes, &edits);
        // A value written inside the name the cache pairs tags by would
        // change the pairing: such a tag goes.
        for (const Edit& e : edits.edits)
            if (e.from < tag.from + 1 + tag.nameChars)
                edits.drop = true;
        std::sort(edits.edits.begin(), edits.edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });
        return edits;
    }

    void boundPicture(const std::vector<WxAttribute>& attributes, size_t gt, long width, TagEdits* edits)
    {
        const WxAttribute* given = wx_attribute(attributes, L"HEIGHT");
        long height = -1;
        if (given && wx_long(value_of(html_, *given), &height)) {
            const long bounded = std::min(std::max(height, 0L), maxSide_);
            if (bounded != height)
                set_number(edits, given, L"HEIGHT", gt, bounded);
            height = bounded;
        }
        const WxAttribute* source = wx_attribute(attributes, L"SRC");
        int ownWidth = 0, ownHeight = 0;
        if (width < 0 && !given && source && bounds_.pictureSize &&
            bounds_.pictureSize(value_of(html_, *source), &ownWidth, &ownHeight) &&
            (ownWidth > maxSide_ || ownHeight > maxSide_ ||
             static_cast<double>(ownWidth) * ownHeight > maxPixels_)) {
            // Its own size, within the sides allowed; the area follows.
            const double f = std::min(1.0, static_cast<double>(maxSide_) / std::max(ownWidth, ownHeight));
            width = std::max(1L, static_cast<long>(ownWidth * f));
            height = std::max(1L, static_cast<long>(ownHeight * f));
            set_number(edits, nullptr, L"WIDTH", gt, width);
            set_number(edits, nullptr, L"HEIGHT", gt, height);
        }
        if (width <= 0 || height <= 0 || static_cast<double>(width) * height <= maxPixels_)
            return;
        // Both within the area in the picture's proportions.
        const double f = sqrt(maxPixels_ / (static_cast<double>(width) * height));
        const long w = std::max(1L, static_cast<long>(width * f));
        const long h = std::max(1L, static_cast<long>(height * f));
        edits->edits.clear();
        set_number(edits, wx_attribute(attributes, L"WIDTH"), L"WIDTH", gt, w);
        set_number(edits, given, L"HEIGHT", gt, h);
    }

    // wx's placing of a cell in its table, with the spans held so the table
    // stays within its rows, columns and cells.
    void addCell(const std::vector<WxAttribute>& attributes, TagEdits* edits)
    {
        TableState* t = currentTable();
        if (!t)
            return;
        const long r = t->col == -1 ? t->row + 1 : t->row;
        long c = t->col == -1 ? -1 : t->col;
        do
            ++c;
        while (c < t->cols && t->isUsed(r, c));
        const long rowsNeeded = std::max(t->rows, r + 1);
        const long colsNeeded = std::max(t->cols, c + 1);
        if (rowsNeeded > bounds_.maxRows || colsNeeded > bounds_.maxColumns ||
            static_cast<long long>(rowsNeeded) * colsNeeded > bounds_.maxTableCells) {
            edits->drop = true;
            return;
        }
        long spans[2] = {1, 1};  // columns, rows
        const wchar_t* names[2] = {L"COLSPAN", L"ROWSPAN"};
        const WxAttribute* given[2] = {wx_attribute(attributes, names[0]), wx_attribute(attributes, names[1])};
        for (int k = 0; k < 2; ++k)
            if (given[k] && wx_long(value_of(html_, *given[k]), &spans[k]) && spans[k] < 1)
                spans[k] = 1;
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
            if (bounded[k] != spans[k] && given[k])
                edits->edits.push_back({given[k]->valueFrom, given[k]->valueTo, std::to_wstring(bounded[k])});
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
    std::vector<Level> levels_;
    std::vector<TableState> tables_;
    std::vector<WxAttribute> attributes_;
    std::wstring name_;
    long maxSide_ = 1;
    double maxPixels_ = 1;
    unsigned long long spannedCells_ = 0;
    size_t glued_ = 0;  // cells since the last place wx may break the line
    bool simplified_ = false;
    bool cut_ = false;
};

} // namespace

BoundedPage boundPage(const std::wstring& html, const PageBounds& bounds)
{
    const ReadPage page = read_page(html, bounds);
    return Writer(html, bounds, page).write();
}

std::wstring limitNesting(const std::wstring& html, size_t maxNesting)
{
    PageBounds bounds;
    bounds.maxNesting = maxNesting;
    return boundPage(html, bounds).html;
}

} // namespace zorbrowser_source
