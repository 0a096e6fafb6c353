// Finding elements, merging pages and rewriting links in the technical
// document's text.
#include "docs_merge.h"

#include <cwctype>
#include <vector>

#include "html_page.h"

namespace docs_merge_detail {

bool blank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Whether text at i holds word, without regard to case.
bool at_word(const std::wstring& text, size_t i, const wchar_t* word)
{
    for (size_t k = 0; word[k]; ++k)
        if (i + k >= text.size() || std::towlower(text[i + k]) != std::towlower(word[k]))
            return false;
    return true;
}

// Tests each position in turn; a start at or past the end gives npos, so callers may step on by
// one without checking.
size_t find_word(const std::wstring& text, size_t from, const wchar_t* word)
{
    for (size_t i = from; i < text.size(); ++i)
        if (at_word(text, i, word))
            return i;
    return std::wstring::npos;
}

// Blanks from i, then ">": the position after ">", else npos.
size_t close_after_blanks(const std::wstring& text, size_t i)
{
    while (i < text.size() && blank(text[i]))
        ++i;
    return i < text.size() && text[i] == L'>' ? i + 1 : std::wstring::npos;
}

size_t skip_blanks(const std::wstring& text, size_t i)
{
    while (i < text.size() && blank(text[i]))
        ++i;
    return i;
}

// The end of a tag that starts at '<': the position after its '>' (quoted
// values may hold '>'), or the text's end.
size_t tag_end(const std::wstring& text, size_t lt)
{
    // Holds the quote character that is open, so a ">" or the other kind of quote inside a value
    // does not end the tag.
    wchar_t quote = 0;
    for (size_t i = lt + 1; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L'>') {
            return i + 1;
        }
    }
    return text.size();
}

// The null character counts as no name character, so a caller at the end of the text can pass it
// to mean "the name ends here".
bool name_char(wchar_t c)
{
    return c && !blank(c) && c != L'=' && c != L'>' && c != L'/' && c != L'"' && c != L'\'';
}

// The spans of a tag's attributes that must go: event handlers and
// "javascript:" addresses (each span with the blanks before it).
std::vector<std::pair<size_t, size_t>> unsafe_attributes(const std::wstring& text, size_t lt, size_t end)
{
    // In <a onclick="x()" href="y"> the name "a" ends at 2, the span runs from the blank at 2 to
    // 16, just past the closing quote, and erasing it leaves <a href="y">.
    std::vector<std::pair<size_t, size_t>> spans;
    size_t i = lt + 1;
    while (i < end && name_char(text[i]))
        ++i;
    while (i < end) {
        const size_t spanStart = i;
        i = skip_blanks(text, i);
        // A stray "/", "=" or quote is stepped over one character at a time, so the loop always
        // moves forward.
        if (i >= end || !name_char(text[i])) {
            ++i;
            continue;
        }
        const size_t nameStart = i;
        while (i < end && name_char(text[i]))
            ++i;
        // The name must be longer than two characters, so an attribute called just "on" stays,
        // while any longer name that starts with it counts as a handler.
        const bool handler = i - nameStart > 2 && at_word(text, nameStart, L"on");
        // Without a value, start and end stay equal. The test against valueEnd below then fails,
        // so text that belongs to the next attribute is not taken for this one's value.
        size_t valueStart = i, valueEnd = i;
        size_t j = skip_blanks(text, i);
        if (j < end && text[j] == L'=') {
            j = skip_blanks(text, j + 1);
            if (j < end && (text[j] == L'"' || text[j] == L'\'')) {
                const wchar_t q = text[j];
                valueStart = j + 1;
                valueEnd = valueStart;
                while (valueEnd < end && text[valueEnd] != q)
                    ++valueEnd;
                i = valueEnd < end ? valueEnd + 1 : end;
            } else {
                valueStart = j;
                valueEnd = j;
                while (valueEnd < end && !blank(text[valueEnd]) && text[valueEnd] != L'>')
                    ++valueEnd;
                i = valueEnd;
            }
        }
        const bool script = at_word(text, skip_blanks(text, valueStart), L"javascript:") &&
                            skip_blanks(text, valueStart) < valueEnd;
        if (handler || script)
            spans.emplace_back(spanStart, i);
    }
    return spans;
}

} // namespace docs_merge_detail

bool docs_find_tag(const std::wstring& text, const wchar_t* tag, size_t* start, size_t* end)
{
    namespace d = docs_merge_detail;
    const std::wstring open = std::wstring(L"<") + tag;
    size_t content = std::wstring::npos;
    // Goes on to later matches when the name runs on: for "head", "<header>" also begins with
    // "<head", but the "e" that follows makes close_after_blanks refuse it.
    for (size_t at = d::find_word(text, 0, open.c_str()); at != std::wstring::npos;
         at = d::find_word(text, at + 1, open.c_str())) {
        content = d::close_after_blanks(text, at + open.size());
        if (content != std::wstring::npos)
            break;
    }
    if (content == std::wstring::npos)
        return false;
    const std::wstring close = std::wstring(L"</") + tag;
    const size_t at = d::find_word(text, content, close.c_str());
    if (at == std::wstring::npos || d::close_after_blanks(text, at + close.size()) == std::wstring::npos)
        return false;
    *start = content;
    *end = at;
    return true;
}

bool docs_merge_page(const std::wstring& page, std::wstring& document, int mode)
{
    // Replacing succeeds even when mode 2 finds no usable head; the style block is then simply
    // left out.
    if (mode > 0) {
        document = page;
        size_t start = 0, end = 0;
        if (mode == 2 && docs_find_tag(document, L"head", &start, &end)) {
            std::wstring style;
            html_style_block(style);
            // The insert position is the "<" of "</head>", so these rules come after the page's
            // own and win over those of equal weight.
            document.insert(end, style);
        }
        return true;
    }
    size_t pageStart = 0, pageEnd = 0, docStart = 0, docEnd = 0;
    if (!docs_find_tag(page, L"body", &pageStart, &pageEnd) || !docs_find_tag(document, L"body", &docStart, &docEnd))
        return false;
    std::wstring part;
    html_page_break(part);
    part.append(page, pageStart, pageEnd - pageStart);
    // Both bodies were found before anything changed, so docEnd is still right. Inserting just
    // before "</body>" keeps pages in the order they were merged.
    document.insert(docEnd, part);
    return true;
}

void docs_local_links(std::wstring& text, const std::wstring& folder)
{
    namespace d = docs_merge_detail;
    const std::wstring prefix = folder + L"\\";
    for (size_t i = 0; i + 10 < text.size(); ++i) {
        size_t j = std::wstring::npos;
        if (d::at_word(text, i, L"href"))
            j = i + 4;
        else if (d::at_word(text, i, L"src"))
            j = i + 3;
        if (j == std::wstring::npos)
            continue;
        j = d::skip_blanks(text, j);
        if (j >= text.size() || text[j] != L'=')
            continue;
        j = d::skip_blanks(text, j + 1);
        if (j >= text.size() || text[j] != L'"')
            continue;
        j = d::skip_blanks(text, j + 1);
        const size_t close = text.find(L'"', j);
        if (close == std::wstring::npos)
            continue;
        const std::wstring value = text.substr(j, close - j);
        // A value with a slash or backslash already carries a path or a web address; only a bare
        // file name such as "a.htm" gets the folder.
        if (value.find_first_of(L"/\\") != std::wstring::npos)
            continue;
        text.insert(j, prefix);
        // Goes on from the shifted closing quote, so the inserted folder is not searched itself.
        // In href="a.htm" that quote is at 11; a prefix of 8 characters moves it to 19.
        i = close + prefix.size();
    }
}

void docs_absolute_links(std::wstring& text, const std::wstring& host)
{
    namespace d = docs_merge_detail;
    size_t headEnd = d::find_word(text, 0, L"</head>");
    // Without "</head>" the loop below has nothing to do, but the logo is still handled.
    if (headEnd == std::wstring::npos)
        headEnd = 0;
    for (size_t i = 0; i < headEnd; ++i) {
        if (!d::at_word(text, i, L"href=\"/"))
            continue;
        // href=" is six characters long, so this is the first slash of the value.
        const size_t slash = i + 6;
        const std::wstring insert = d::at_word(text, slash, L"//www.") ? L"https:" : host;
        text.insert(slash, insert);
        // The end of the head moves with each insert; otherwise the last links before it would be
        // missed.
        headEnd += insert.size();
        i = slash + insert.size();
    }
    const size_t logo = text.find(L"logo_arvela.gif");
    if (logo == std::wstring::npos)
        return;
    // Walks back from the logo's file name to the quote that opens its address. Meeting "<" first
    // means the address is not quoted, and it stays as it is.
    for (size_t k = logo; k-- > 0;) {
        if (text[k] == L'<')
            return;
        if (text[k] == L'"') {
            text.insert(d::skip_blanks(text, k + 1), host);
            return;
        }
    }
}

void docs_strip_scripts(std::wstring& text)
{
    namespace d = docs_merge_detail;
    size_t i = 0;
    while ((i = text.find(L'<', i)) != std::wstring::npos) {
        // Comments stay in the text and are stepped over whole; one that is never closed ends the
        // scan.
        if (d::at_word(text, i, L"<!--")) {
            const size_t close = text.find(L"-->", i + 4);
            i = close == std::wstring::npos ? text.size() : close + 3;
            continue;
        }
        const size_t end = d::tag_end(text, i);
        // The character after the seven of "<script" must end the name, so a longer element name
        // is not taken for a script.
        if (d::at_word(text, i, L"<script") && !d::name_char(i + 7 < text.size() ? text[i + 7] : L'\0')) {
            const size_t close = d::find_word(text, end, L"</script");
            const size_t stop = close == std::wstring::npos ? text.size() : d::tag_end(text, close);
            // An element without a closing tag goes up to the end of the text. The position is not
            // advanced, because what followed the element now starts here.
            text.erase(i, stop - i);
            continue;
        }
        // The final ">" is kept out of the range, so it can never be part of an erased span.
        const auto spans = d::unsafe_attributes(text, i, end > i && text[end - 1] == L'>' ? end - 1 : end);
        // Erased from the last span to the first, so the positions of those still to go stay
        // valid.
        for (size_t k = spans.size(); k-- > 0;)
            text.erase(spans[k].first, spans[k].second - spans[k].first);
        // The erasing may have shortened the tag, so its end is looked up again.
        i = d::tag_end(text, i);
    }
}
