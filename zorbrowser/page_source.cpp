// Address and page text preparation for the control.
#include "page_source.h"

#include <windows.h>

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <wctype.h>

#include <algorithm>
#include <vector>

#include "language_texts.h"

namespace zorbrowser_source {

namespace {

// Turns an address into something wx can open, and a page's bytes into text it can lay out, and
// builds the short texts shown around a page. An address goes through schemeOf and locationOf
// before loading. Bytes go through decodePage, and the wide text then passes through
// withPictureProportions before the bounds are applied. The functions keep no state between calls,
// so the order rests with the caller: proportions can only be added to decoded text. Text that did
// not come as markup, such as an address, is escaped here before it is put into a page.
std::wstring html_escaped(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'&': out += L"&amp;"; break;
        // The quote is escaped too because the result is also placed inside a quoted attribute, as
        // the src of a page made for a single picture.
        case L'"': out += L"&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The address a host opens for a page it could not find: Internet
// Explorer's own not-found page, with the page asked for after a "#".
const wchar_t kHostNotFoundPage[] = L"res://ieframe.dll/http_404.htm";

// The page asked for when the address is the host's not-found page (empty
// when it names none); false for any other address.
bool host_not_found(const std::wstring& address, std::wstring* asked)
{
    // The length serves three checks: the address must be at least this long, its first n
    // characters must match without regard to case, and what follows must be nothing or a "#". So
    // "http_404.html" is not taken for the host's page.
    const int n = static_cast<int>(wcslen(kHostNotFoundPage));
    if (static_cast<int>(address.size()) < n ||
        CompareStringOrdinal(address.c_str(), n, kHostNotFoundPage, n, TRUE) != CSTR_EQUAL ||
        (static_cast<int>(address.size()) > n && address[n] != L'#'))
        return false;
    *asked = address.size() > static_cast<size_t>(n) ? address.substr(n + 1) : std::wstring();
    return true;
}

} // namespace

// Blanks inside the address stay, while tabs and line ends go wherever they stand: " a b\n.htm "
// becomes "a b.htm". An address of blanks alone gives an empty string, since both loops stop where
// from meets to.
std::wstring trimmedAddress(const std::wstring& address)
{
    size_t from = 0, to = address.size();
    while (from < to && address[from] <= L' ')
        ++from;
    while (to > from && address[to - 1] <= L' ')
        --to;
    std::wstring out;
    for (size_t i = from; i < to; ++i)
        if (address[i] != L'\t' && address[i] != L'\n' && address[i] != L'\r')
            out += address[i];
    return out;
}

std::wstring schemeOf(const std::wstring& address)
{
    size_t i = 0;
    while (i < address.size() && (iswalnum(address[i]) || address[i] == L'+' || address[i] == L'-' || address[i] == L'.'))
        ++i;
    // At least two characters must stand before the colon, so the drive in "C:\page.html" (i is 1)
    // is no scheme and locationOf goes on to treat the address as a path. A name without a colon,
    // such as "page.html", runs to the end and gives an empty string as well.
    if (i < 2 || i >= address.size() || address[i] != L':' || !iswalpha(address[0]))
        return std::wstring();
    std::wstring scheme = address.substr(0, i);
    for (wchar_t& c : scheme)
        c = static_cast<wchar_t>(towlower(c));
    return scheme;
}

// The comparison is exact, so the scheme must come in lower case, as schemeOf returns it. An empty
// scheme gives false; a local path has to go through locationOf first.
bool loadsItself(const std::wstring& scheme)
{
    return scheme == L"file" || scheme == L"http" || scheme == L"https";
}

std::wstring locationOf(const std::wstring& address)
{
    if (!schemeOf(address).empty())
        return address;
    wchar_t full[MAX_PATH * 4] = L"";
    // GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too small.
    // Both cases fall back to the address as given, so a partly filled buffer is not used.
    const DWORD n = GetFullPathNameW(address.c_str(), static_cast<DWORD>(sizeof full / sizeof full[0]), full, nullptr);
    std::wstring path = n > 0 && n < sizeof full / sizeof full[0] ? full : address;
    // file:///C:/folder/page.html, with the characters URLs reserve escaped.
    std::wstring url = path.compare(0, 2, L"\\\\") == 0 ? L"file:" : L"file:///";
    for (wchar_t c : path) {
        if (c == L'\\')
            url += L'/';
        else if (c == L'%' || c == L'#' || c == L'?' || c == L' ') {
            // Room for "%", two hex digits and the closing null; the four characters escaped here
            // all have codes that fit two digits.
            wchar_t escaped[4];
            swprintf(escaped, 4, L"%%%02X", static_cast<unsigned>(c));
            url += escaped;
        } else
            url += c;
    }
    return url;
}

namespace {

// Changes only A to Z, whatever the locale, and keeps the length, so bytes of an undecoded page
// pass through unharmed.
std::string lower_ascii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The charset named after "charset=" in the text, in lower case.
std::string charset_in(const std::string& text)
{
    const std::string low = lower_ascii(text);
    const size_t at = low.find("charset=");
    if (at == std::string::npos)
        return std::string();
    // Steps over the 8 characters of "charset=" and then over an opening quote or blanks, so that
    // both charset=utf-8 and charset="UTF-8" give "utf-8".
    size_t i = at + 8;
    while (i < low.size() && (low[i] == '"' || low[i] == '\'' || low[i] == ' '))
        ++i;
    std::string name;
    while (i < low.size() && (isalnum(static_cast<unsigned char>(low[i])) || low[i] == '-' || low[i] == '_'))
        name += low[i++];
    return name;
}

// Expects the lower-case name charset_in gives. 0 means the charset is unknown or not named;
// Windows would read 0 as the ANSI code page, so the caller must test for it before converting.
UINT code_page_of(const std::string& charset)
{
    if (charset == "utf-8" || charset == "utf8")
        return CP_UTF8;
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "iso8859-1")
        return 28591;
    if (charset == "iso-8859-15")
        return 28605;
    if (charset == "windows-1252" || charset == "cp1252")
        return 1252;
    return 0;
}

bool converts(UINT codePage, const std::string& bytes, std::wstring& text)
{
    // With this flag an invalid byte sequence makes the UTF-8 conversion fail, which lets
    // decodePage use the call as a test for UTF-8. Without it bad bytes would be replaced and the
    // Windows-1252 fallback not reached.
    const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    // Empty input ends here too, since the Windows call fails for a length of zero; text is left
    // untouched in that case.
    if (n <= 0)
        return false;
    text.assign(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return true;
}

} // namespace

namespace {

struct TagAttribute {
    std::wstring name;  // lower case
    std::wstring value;
    // An unquoted value that runs on to the tag's end.
    bool toEnd = false;
};

// The attributes of a tag's text after its name, up to its closing ">".
std::vector<TagAttribute> attributes_of(const std::wstring& html, size_t from, size_t end)
{
    std::vector<TagAttribute> found;
    size_t i = from;
    while (i < end) {
        while (i < end && (iswspace(html[i]) || html[i] == L'/'))
            ++i;
        TagAttribute a;
        // A stray "=" with no name before it gives an empty name: its value is still read, so the
        // scan moves on, and the attribute is then dropped.
        while (i < end && !iswspace(html[i]) && html[i] != L'=' && html[i] != L'/')
            a.name += static_cast<wchar_t>(towlower(html[i++]));
        while (i < end && iswspace(html[i]))
            ++i;
        if (i < end && html[i] == L'=') {
            ++i;
            while (i < end && iswspace(html[i]))
                ++i;
            if (i < end && (html[i] == L'"' || html[i] == L'\'')) {
                const size_t close = html.find(html[i], i + 1);
                // A closing quote beyond the tag's end is not followed: the value is cut at end,
                // and i may then stand one past it, which is why the loops test i < end.
                const size_t stop = close == std::wstring::npos || close > end ? end : close;
                a.value = html.substr(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                // A slash belongs to an unquoted value, so src=pics/a.png stays whole.
                while (i < end && !iswspace(html[i]))
                    a.value += html[i++];
                a.toEnd = i == end && !a.value.empty();
            }
        }
        if (!a.name.empty())
            found.push_back(a);
    }
    return found;
}

// Returns the first attribute of that name when it is repeated. The name must be in lower case,
// and the pointer holds only while the vector lives unchanged.
const TagAttribute* attribute(const std::vector<TagAttribute>& attributes, const wchar_t* name)
{
    for (const TagAttribute& a : attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

// A length in pixels as wx reads it: digits, for a width also followed by
// "px"; 0 for anything else (percent among them).
long pixels_of(std::wstring value, bool allowPx)
{
    if (allowPx && value.size() > 2 && value.compare(value.size() - 2, 2, L"px") == 0)
        value.resize(value.size() - 2);
    // Nine digits at most keep the number within a 32-bit long. "120px" gives 120 where px is
    // allowed, and "50%" gives 0 at the digit test below.
    if (value.empty() || value.size() > 9)
        return 0;
    for (wchar_t c : value)
        if (c < L'0' || c > L'9')
            return 0;
    return wcstol(value.c_str(), nullptr, 10);
}

// The other side in the picture's proportions, within what a page may ask.
long proportional(long given, int ownGiven, int ownOther)
{
    // Half the divisor is added to round to the nearest pixel: 100 given for a picture 300 by 200
    // is (100 * 200 + 150) / 300 = 67. The product needs 64 bits, and ownGiven must be above 0,
    // which the caller checks.
    const long long scaled = (static_cast<long long>(given) * ownOther + ownGiven / 2) / ownGiven;
    return static_cast<long>(scaled < 1 ? 1 : scaled > kMaxPictureSide ? kMaxPictureSide : scaled);
}

} // namespace

std::wstring decodeEntities(const std::wstring& value)
{
    std::wstring out;
    for (size_t i = 0; i < value.size(); ++i) {
        const size_t semi = value[i] == L'&' ? value.find(L';', i) : std::wstring::npos;
        // A "&" with no ";" within 10 characters is plain text, so an address like "a?x=1&y=2"
        // keeps it.
        if (semi == std::wstring::npos || semi - i > 10) {
            out += value[i];
            continue;
        }
        const std::wstring name = value.substr(i + 1, semi - i - 1);
        wchar_t c = 0;
        if (name == L"amp")
            c = L'&';
        else if (name == L"lt")
            c = L'<';
        else if (name == L"gt")
            c = L'>';
        else if (name == L"quot")
            c = L'"';
        else if (name.size() > 1 && name[0] == L'#')
            c = static_cast<wchar_t>(name[1] == L'x' || name[1] == L'X' ? wcstol(name.c_str() + 2, nullptr, 16)
                                                                        : wcstol(name.c_str() + 1, nullptr, 10));
        // 0 stands for a name not known or a number that gives nothing: the "&" is kept and the
        // rest is read on as ordinary text.
        if (c == 0) {
            out += value[i];
            continue;
        }
        out += c;
        // Reading goes on after the ";", so what was decoded is not decoded again: "&amp;lt;"
        // gives "&lt;".
        i = semi;
    }
    return out;
}

// Copies the page through in pieces and adds text only inside picture tags. Up to i everything has
// been written to out, so each branch must append from i and then move i to the end of what it
// appended.
std::wstring withPictureProportions(const std::wstring& html, const PictureSizeOf& sizeOf)
{
    std::wstring out;
    out.reserve(html.size());
    size_t i = 0;
    while (i < html.size()) {
        const size_t lt = html.find(L'<', i);
        if (lt == std::wstring::npos)
            break;
        if (html.compare(lt, 4, L"<!--") == 0) {
            const size_t end = html.find(L"-->", lt + 4);
            const size_t stop = end == std::wstring::npos ? html.size() : end + 3;
            out.append(html, i, stop - i);
            i = stop;
            continue;
        }
        const size_t firstGt = html.find(L'>', lt + 1);
        // The ">" must stand at lt + 5 or later, which keeps the four characters read after it
        // inside the string. The blank or slash after the name keeps out longer names that start
        // with "img".
        const bool imageName = firstGt != std::wstring::npos && firstGt >= lt + 5 && towlower(html[lt + 1]) == L'i' &&
                               towlower(html[lt + 2]) == L'm' && towlower(html[lt + 3]) == L'g' &&
                               (iswspace(html[lt + 4]) || html[lt + 4] == L'/');
        // A tag ends after its quoted values, whatever they hold: a picture
        // inside one is no picture (a closing tag ends at its first '>').
        // A quoted value that never closes takes the rest of the page:
        // that is left as it is.
        const bool opening = lt + 1 < html.size() && iswalpha(html[lt + 1]);
        const size_t quotedEnd = opening ? tagEnd(html, lt) : std::wstring::npos;
        const size_t gt = imageName ? quotedEnd : std::wstring::npos;
        if (gt == std::wstring::npos) {
            const size_t end = opening ? quotedEnd : firstGt;
            const size_t stop = end == std::wstring::npos ? html.size() : end + 1;
            out.append(html, i, stop - i);
            i = stop;
            continue;
        }
        const std::vector<TagAttribute> attributes = attributes_of(html, lt + 4, gt);
        const TagAttribute* source = attribute(attributes, L"src");
        const TagAttribute* widthGiven = attribute(attributes, L"width");
        const TagAttribute* heightGiven = attribute(attributes, L"height");
        const long width = widthGiven ? pixels_of(widthGiven->value, true) : 0;
        const long height = heightGiven ? pixels_of(heightGiven->value, false) : 0;
        std::wstring added;
        int ownWidth = 0, ownHeight = 0;
        // Exactly one side must be a pixel length and the other attribute must be absent, not
        // merely unreadable: width="100" height="50%" stays as it is. sizeOf comes last among the
        // costly tests because it may open or fetch the picture.
        if (source && (width > 0) != (height > 0) && !(width > 0 ? heightGiven : widthGiven) &&
            sizeOf(decodeEntities(source->value), &ownWidth, &ownHeight) && ownWidth > 0 && ownHeight > 0) {
            // For a picture 300 by 200, width="100" adds height="67". The leading blank parts it
            // from the attribute before; the branch that puts the size first skips that blank.
            added = width > 0 ? L" height=\"" + std::to_wstring(proportional(width, ownWidth, ownHeight))
                              : L" width=\"" + std::to_wstring(proportional(height, ownHeight, ownWidth));
            added += L"\"";
        }
        // wx reads an unquoted value that white space ends in upper case:
        // one that runs on to the tag's end keeps it there, the size goes
        // before the attributes.
        const TagAttribute* last = attributes.empty() ? nullptr : &attributes.back();
        if (!added.empty() && last && last->toEnd &&
            std::any_of(last->value.begin(), last->value.end(), [](wchar_t c) { return towupper(c) != c; })) {
            // Copies through the character after "<img", then the size, then the old attributes:
            // <img width=100 src=Pic.png> becomes <img height="67" width=100 src=Pic.png>.
            out.append(html, i, lt + 5 - i);
            out.append(added, 1, std::wstring::npos);
            out += L' ';
            out.append(html, lt + 5, gt + 1 - (lt + 5));
            i = gt + 1;
            continue;
        }
        // The size goes before the slash of a tag ending in "/>", so that the slash stays next to
        // the ">".
        const size_t closeAt = html[gt - 1] == L'/' ? gt - 1 : gt;
        out.append(html, i, closeAt - i);
        out += added;
        out.append(html, closeAt, gt + 1 - closeAt);
        i = gt + 1;
    }
    // Text after the last tag; this is reached with something left only when no further "<" was
    // found.
    if (i < html.size())
        out.append(html, i, std::wstring::npos);
    return out;
}

std::wstring fromAnsi(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // The length is passed, so no closing null is counted or written. A failed conversion gives an
    // empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::wstring decodePage(const std::string& bytes, const std::string& mimeType)
{
    std::wstring text;
    if (bytes.empty())
        return text;
    // A UTF-8 byte-order mark (the program's own pages begin with one) says
    // how to read the rest and is no text of the page.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        // The mark outranks any charset named. Bytes after it that are not valid UTF-8 are read as
        // Windows-1252, so the page still shows.
        if (!converts(CP_UTF8, bytes.substr(3), text))
            converts(1252, bytes.substr(3), text);
        return text;
    }
    UINT codePage = code_page_of(charset_in(mimeType));
    // The MIME type is asked first; the page's own first 4096 bytes count only when it names no
    // charset known here.
    if (codePage == 0)
        codePage = code_page_of(charset_in(bytes.substr(0, 4096)));
    // A page that names UTF-8 but holds a lone byte E9 before a plain letter fails here and again
    // below, and ends up as Windows-1252, where that byte is "é".
    if (codePage != 0 && converts(codePage, bytes, text))
        return text;
    if (converts(CP_UTF8, bytes, text))
        return text;
    converts(1252, bytes, text);
    return text;
}

std::wstring escaped(const std::wstring& text)
{
    return html_escaped(text);
}

std::wstring errorPage(const std::wstring& address)
{
    // The host's not-found address is no place a user could go: the page
    // asked for is named instead.
    namespace t = zorbrowser_texts;
    std::wstring asked;
    std::wstring said = html_escaped(address);
    if (host_not_found(address, &asked)) {
        if (asked.empty()) {
            said = t::text(t::kNotFound, L"The page was not found.");
        } else {
            said = t::text(t::kNamedNotFound, L"The page \"%s\" was not found.");
            const size_t at = said.find(L"%s");
            // The name is put in by replacement, not by a format call, so percent signs in an
            // address do no harm; a translated text without "%s" is shown as it is. The address is
            // escaped first, since the result is page text.
            if (at != std::wstring::npos)
                said.replace(at, 2, html_escaped(asked));
        }
    }
    // The language texts are the program's own, written as page text.
    return L"<html><body><p><b>" + t::text(t::kCannotShow, L"This page cannot be shown.") +
           L"</b></p><p>" + said + L"</p></body></html>";
}

// Returns markup that the view puts in front of a page already bounded, so the note itself does
// not pass through the bounds.
std::wstring simplifiedNote()
{
    namespace t = zorbrowser_texts;
    return L"<p><i>" +
           html_escaped(t::text(t::kSimplifiedNote, L"This page is too large or too deeply nested to be shown as it "
                                                    L"was written; it is shown simplified.")) +
           L"</i></p>";
}

// Plain text for a message box, hence line breaks and an unescaped address.
std::wstring shellQuestion(const std::wstring& address)
{
    namespace t = zorbrowser_texts;
    return t::text(t::kShellAsks, L"The link asks another program to open this address:") + L"\n\n" + address +
           L"\n\n" + t::text(t::kShellConfirm, L"Open it with that program?");
}

} // namespace zorbrowser_source
