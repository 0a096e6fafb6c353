// CWsz: the owned wide-character string of the core library.
#include "base/wsz.h"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>

#include "base/mem_block.h"

namespace {

// Holds a wide text in one heap buffer and offers assignment, appending, comparison, search,
// column and path editing and conversion on it. The text ends at the first zero character, while
// the buffer length also counts the terminator and any room behind it, so len() scans and m_bufLen
// is stored. Whole texts are mostly replaced through assignChars(), which builds a new buffer, and
// extended through appendChars(), which enlarges the old one with growTo(). Number and
// printf-style results are formatted in a stack scratch first and then take the same two routes.
// When memory runs out, assignChars() leaves an empty text and growTo() an unchanged one.
const wchar_t kEmpty[1] = {0};

// Scratch sizes of number and text formatting, terminator included.
constexpr int kNumberScratch = 80;
constexpr int kFormatScratch = 512;

int textLen(const wchar_t* text)
{
    return text ? static_cast<int>(std::wcslen(text)) : 0;
}

// Formats into a zeroed scratch of `size` characters; the result is cut at
// size - 1 characters. Returns false when it did not fit.
bool formatInto(wchar_t* scratch, int size, const wchar_t* format, va_list args)
{
    std::memset(scratch, 0, sizeof(wchar_t) * size);
    // _vsnwprintf writes no terminator when the result fills the limit or exceeds it, so the last
    // character is set by hand. A result of exactly size - 1 characters still fits: with a size of
    // 512, 511 characters return true and 512 return false.
    int n = _vsnwprintf(scratch, size - 1, format, args);
    scratch[size - 1] = 0;
    return n >= 0;
}

// Upper-cased copy in the user's locale.
std::wstring upperCopy(const wchar_t* text, int n)
{
    // The conversion works in place and keeps the length, so a position found in the copy is also
    // the position in the original text; search() relies on this.
    std::wstring copy(text, n);
    if (n > 0)
        CharUpperBuffW(&copy[0], static_cast<DWORD>(n));
    return copy;
}

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int compareLocale(const wchar_t* a, int na, const wchar_t* b, int nb)
{
    // A length of -1 makes CompareStringW stop at the terminator. Equal texts and a failed call,
    // which returns 0, both end in the default branch.
    switch (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, na, b, nb)) {
    case CSTR_LESS_THAN:
        return -1;
    case CSTR_GREATER_THAN:
        return 1;
    default:
        return 0;
    }
}

// Removes the characters that drop() selects from the ends of a text of n characters.
void strip(wchar_t* text, int n, bool leading, bool trailing, bool (*drop)(wchar_t))
{
    if (!text)
        return;
    // The trailing end goes first and lowers n, so the leading pass sees only what is left. A text
    // made up of dropped characters is then already empty and skip stays 0.
    if (trailing)
        while (n > 0 && drop(text[n - 1]))
            text[--n] = 0;
    if (leading) {
        int skip = 0;
        while (skip < n && drop(text[skip]))
            ++skip;
        // Source and target overlap, hence memmove. With n = 5 and skip = 2, three characters move
        // to the front and positions 3 and 4 become zero, which ends the shorter text.
        std::memmove(text, text + skip, sizeof(wchar_t) * (n - skip));
        std::fill(text + n - skip, text + n, L'\0');
    }
}

bool isPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/' || c == L':';
}

} // namespace

// The members are set to 0 and null first because makeEmpty() frees m_buf. The other constructors
// delegate here, so their cpy() starts from a complete object.
CWsz::CWsz() : m_bufLen(0), m_buf(nullptr)
{
    makeEmpty();
}

CWsz::CWsz(const wchar_t* text) : CWsz()
{
    cpy(text);
}

CWsz::CWsz(const CWsz& other) : CWsz()
{
    cpy(other);
}

CWsz::CWsz(const char* text, int codePage) : CWsz()
{
    cpy(text, codePage);
}

CWsz::~CWsz()
{
    std::free(m_buf);
    m_buf = nullptr;
    m_bufLen = 0;
}

// Frees the buffer and allocates a one-character empty one, trying twice.
// Returns false when the first attempt failed.
bool CWsz::makeEmpty()
{
    std::free(m_buf);
    m_bufLen = 0;
    m_buf = static_cast<wchar_t*>(kbase::allocZeroed(1, sizeof(wchar_t)));
    bool first = m_buf != nullptr;
    if (!m_buf)
        m_buf = static_cast<wchar_t*>(kbase::allocZeroed(1, sizeof(wchar_t)));
    // If both attempts failed, m_buf stays null and m_bufLen 0. The object remains usable in that
    // state: len() gives 0 and wsz() gives kEmpty.
    if (m_buf)
        m_bufLen = 1;
    return first;
}

// Replaces the text by n characters in an n + 1 buffer; empty on failure.
bool CWsz::assignChars(const wchar_t* text, int n)
{
    if (!text || n < 1) {
        makeEmpty();
        return true;
    }
    auto fresh = static_cast<wchar_t*>(kbase::allocZeroed(int64_t(n) + 1, sizeof(wchar_t)));
    if (!fresh) {
        makeEmpty();
        return false;
    }
    // The new buffer is filled before the old one is freed, so text may point into this string, as
    // when ncpy() gets a part of its own text. The extra zeroed character is the terminator.
    std::memcpy(fresh, text, sizeof(wchar_t) * n);
    std::free(m_buf);
    m_buf = fresh;
    m_bufLen = n + 1;
    return true;
}

// Makes the buffer at least n characters, keeping the text and zero-filling
// the new part. On failure the string is unchanged.
bool CWsz::growTo(int n)
{
    if (m_buf && n <= m_bufLen)
        return true;
    auto grown = static_cast<wchar_t*>(kbase::reallocBlock(m_buf, n, sizeof(wchar_t)));
    if (!grown)
        return false;
    // m_bufLen still holds the old length here, or 0 without a buffer, so exactly the added part
    // is cleared: growing from 4 to 10 clears 6 characters.
    std::memset(grown + m_bufLen, 0, sizeof(wchar_t) * (n - m_bufLen));
    m_buf = grown;
    m_bufLen = n;
    return true;
}

void CWsz::appendChars(const wchar_t* text, int n)
{
    if (!text || n < 1)
        return;
    int old = len();
    // The sum is made in 64 bits because two int lengths could overflow. If the new buffer length
    // would not fit an int, nothing is appended.
    if (int64_t(old) + n + 1 > INT32_MAX)
        return;
    // The text may lie in our own buffer, which growing can move.
    bool own = m_buf && text >= m_buf && text < m_buf + m_bufLen;
    ptrdiff_t offset = own ? text - m_buf : 0;
    if (!growTo(old + n + 1))
        return;
    // After growTo() the address in text may no longer be valid, so a source in our own buffer is
    // found again by its offset. Appending "ab" to itself copies two characters from offset 0 to
    // position 2 and puts the terminator at 4.
    std::memcpy(m_buf + old, own ? m_buf + offset : text, sizeof(wchar_t) * n);
    m_buf[old + n] = 0;
}

void CWsz::formatNumber(bool append, const wchar_t* format, ...)
{
    wchar_t scratch[kNumberScratch];
    va_list args;
    va_start(args, format);
    // The result is not checked, so a number too long for the scratch is kept as its first 79
    // characters, whereas cpyFmt() and catFmt() drop a text that does not fit.
    formatInto(scratch, kNumberScratch, format, args);
    va_end(args);
    if (append)
        appendChars(scratch, textLen(scratch));
    else
        assignChars(scratch, textLen(scratch));
}

CWsz& CWsz::cpy(const wchar_t* text)
{
    if (text != m_buf)
        assignChars(text, textLen(text));
    return *this;
}

CWsz& CWsz::cpy(const CWsz& other)
{
    if (&other != this)
        assignChars(other.m_buf, other.len());
    return *this;
}

CWsz& CWsz::cpy(const char* text, int codePage)
{
    int bytes = text ? static_cast<int>(std::strlen(text)) : 0;
    // The upper bound keeps bytes + 4, the later m_bufLen, within an int.
    if (bytes < 1 || bytes > INT32_MAX - 4) {
        makeEmpty();
        return *this;
    }
    auto fresh = static_cast<wchar_t*>(kbase::allocZeroed(int64_t(bytes) + 4, sizeof(wchar_t)));
    if (!fresh) {
        makeEmpty();
        return *this;
    }
    // A text converts to at most one UTF-16 unit per byte.
    MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, bytes, fresh, bytes);
    // The byte count passed above excludes the terminator, so the conversion writes none. The
    // zeroed rest of the buffer ends the text, and a failed conversion leaves it empty.
    std::free(m_buf);
    m_buf = fresh;
    m_bufLen = bytes + 4;
    return *this;
}

CWsz& CWsz::ncpy(const wchar_t* text, int n)
{
    int length = textLen(text);
    // A negative n passes this test too, and assignChars() turns it into the empty string. The
    // source must be terminated even when n is small, since textLen() has scanned it.
    if (n < length)
        length = n;
    assignChars(text, length);
    return *this;
}

CWsz& CWsz::ncpy(const CWsz& other, int n)
{
    return ncpy(other.m_buf, n);
}

CWsz& CWsz::operator=(const wchar_t* text)
{
    return cpy(text);
}

CWsz& CWsz::operator=(const CWsz& other)
{
    return cpy(other);
}

CWsz& CWsz::operator=(const char* text)
{
    return cpy(text, CP_ACP);
}

CWsz& CWsz::operator=(int value)
{
    formatNumber(false, L"%d", value);
    return *this;
}

CWsz& CWsz::operator=(float value)
{
    formatNumber(false, L"%0.0f", static_cast<double>(value));
    return *this;
}

CWsz& CWsz::operator=(double value)
{
    formatNumber(false, L"%0.0lf", value);
    return *this;
}

CWsz& CWsz::operator=(wchar_t c)
{
    // One character in a two-character buffer, a zero character too.
    assignChars(&c, 1);
    return *this;
}

CWsz& CWsz::cpyFmt(const wchar_t* format, ...)
{
    makeEmpty();
    if (!format)
        return *this;
    wchar_t scratch[kFormatScratch];
    va_list args;
    va_start(args, format);
    bool fits = formatInto(scratch, kFormatScratch, format, args);
    va_end(args);
    if (fits && scratch[0])
        assignChars(scratch, textLen(scratch));
    return *this;
}

void CWsz::reset()
{
    makeEmpty();
}

const wchar_t* CWsz::wsz() const
{
    // The shared empty text stands in when no buffer could be allocated, so a caller can read the
    // result without a null test.
    return m_buf ? m_buf : kEmpty;
}

CWsz::operator const wchar_t*() const
{
    return wsz();
}

wchar_t* CWsz::pBuf()
{
    return m_buf;
}

int CWsz::bufLen() const
{
    return m_bufLen;
}

int CWsz::len() const
{
    if (!m_buf)
        return 0;
    // A caller may have written over the terminator: never read past the buffer.
    int n = 0;
    while (n < m_bufLen && m_buf[n])
        ++n;
    return n;
}

wchar_t CWsz::chrAt(int i) const
{
    // The bound is the buffer, not the text, so characters behind the terminator can be read as
    // well. A position outside the buffer gives 0.
    return (m_buf && i >= 0 && i < m_bufLen) ? m_buf[i] : 0;
}

wchar_t CWsz::operator[](int i) const
{
    return chrAt(i);
}

bool CWsz::setChrAt(int i, wchar_t c)
{
    if (!m_buf || i < 0 || i >= m_bufLen)
        return false;
    m_buf[i] = c;
    return true;
}

bool CWsz::setBufLen(int n)
{
    if (n < 1)
        n = 1;
    // The zeroed buffer makes len() 0 until a caller writes into it, for example through pBuf().
    auto fresh = static_cast<wchar_t*>(kbase::allocZeroed(n, sizeof(wchar_t)));
    if (!fresh)
        return false;
    std::free(m_buf);
    m_buf = fresh;
    m_bufLen = n;
    return true;
}

bool CWsz::setLen(int n)
{
    if (n < 1)
        return makeEmpty();
    if (n > INT32_MAX - 1)
        return false;
    int old = len();
    auto fresh = static_cast<wchar_t*>(kbase::reallocBlock(m_buf, int64_t(n) + 1, sizeof(wchar_t)));
    if (!fresh)
        return false;
    // Padding starts at the end of the old text, not of the old buffer, so leftovers behind the
    // terminator are overwritten. "ab" with n = 4 gets two blanks and a buffer of 5; with n = 1
    // the loop does nothing and the terminator at 1 cuts the text.
    for (int i = old; i < n; ++i)
        fresh[i] = L' ';
    fresh[n] = 0;
    m_buf = fresh;
    m_bufLen = n + 1;
    return true;
}

CWsz& CWsz::cat(const wchar_t* text)
{
    appendChars(text, textLen(text));
    return *this;
}

CWsz& CWsz::cat(const CWsz& other)
{
    appendChars(other.m_buf, other.len());
    return *this;
}

CWsz& CWsz::cat(const char* text)
{
    int bytes = text ? static_cast<int>(std::strlen(text)) : 0;
    int old = len();
    if (bytes < 1 || int64_t(old) + bytes + 1 > INT32_MAX || !growTo(old + bytes + 1))
        return *this;
    // Converted straight behind the old text; the zero-filled rest terminates it.
    int n = MultiByteToWideChar(CP_ACP, 0, text, bytes, m_buf + old, bytes);
    // The terminator follows the converted count, because a multi-byte text can give fewer
    // characters than bytes. After a failed conversion it goes back to old, which restores the
    // previous text.
    m_buf[old + (n > 0 ? n : 0)] = 0;
    return *this;
}

CWsz& CWsz::cat(wchar_t c)
{
    appendChars(&c, c ? 1 : 0);
    return *this;
}

CWsz& CWsz::cat(int value, int width)
{
    // A width larger than the number pads with blanks on the left, a negative one on the right: 7
    // with width 4 appends three blanks and the digit.
    formatNumber(true, L"%*d", width, value);
    return *this;
}

CWsz& CWsz::cat(float value, int width, int decimals)
{
    formatNumber(true, L"%*.*f", width, decimals, static_cast<double>(value));
    return *this;
}

CWsz& CWsz::cat(double value, int width, int decimals)
{
    formatNumber(true, L"%*.*lf", width, decimals, value);
    return *this;
}

CWsz& CWsz::operator+=(const wchar_t* text)
{
    return cat(text);
}

CWsz& CWsz::operator+=(const CWsz& other)
{
    return cat(other);
}

CWsz& CWsz::operator+=(const char* text)
{
    return cat(text);
}

CWsz& CWsz::operator+=(wchar_t c)
{
    return cat(c);
}

CWsz& CWsz::operator+=(int value)
{
    formatNumber(true, L"%d", value);
    return *this;
}

CWsz& CWsz::operator+=(float value)
{
    formatNumber(true, L"%0.0f", static_cast<double>(value));
    return *this;
}

CWsz& CWsz::operator+=(double value)
{
    formatNumber(true, L"%0.0lf", value);
    return *this;
}

CWsz& CWsz::catFmt(const wchar_t* format, ...)
{
    if (!format)
        return *this;
    wchar_t scratch[kFormatScratch];
    va_list args;
    va_start(args, format);
    bool fits = formatInto(scratch, kFormatScratch, format, args);
    va_end(args);
    if (fits)
        appendChars(scratch, textLen(scratch));
    return *this;
}

int CWsz::cmp(const CWsz& other) const
{
    if (!m_buf || !other.m_buf)
        return 0;
    return cmp(other.m_buf);
}

int CWsz::cmp(const wchar_t* other) const
{
    if (!m_buf || !other)
        return 1;
    return sign(std::wcscmp(m_buf, other));
}

int CWsz::ncmp(const CWsz& other, int n) const
{
    if (!m_buf || !other.m_buf)
        return 0;
    return ncmp(other.m_buf, n);
}

int CWsz::ncmp(const wchar_t* other, int n) const
{
    if (!m_buf || !other)
        return 1;
    for (int i = 0; i < n; ++i) {
        if (m_buf[i] != other[i])
            return int(m_buf[i]) - int(other[i]);
        // Both texts are equal up to here, so a zero in this one is also the end of the other.
        // Stopping keeps a large n from reading past the terminators.
        if (!m_buf[i])
            break;
    }
    return 0;
}

int CWsz::icmp(const CWsz& other) const
{
    return icmp(other.m_buf);
}

int CWsz::icmp(const wchar_t* other) const
{
    if (!other)
        return 1;
    if (!m_buf)
        return -1;
    return compareLocale(m_buf, -1, other, -1);
}

int CWsz::incmp(const CWsz& other, int n) const
{
    return incmp(other.m_buf, n);
}

int CWsz::incmp(const wchar_t* other, int n) const
{
    if (!other)
        return 1;
    if (!m_buf)
        return -1;
    int na = len(), nb = textLen(other);
    // CompareStringW takes a negative length as "up to the terminator", so without this a negative
    // n would compare the whole texts.
    if (n < 0)
        n = 0;
    return compareLocale(m_buf, na < n ? na : n, other, nb < n ? nb : n);
}

// First occurrence of sub, on upper-cased copies when ignoreCase; pos 0 when absent.
bool CWsz::search(const wchar_t* sub, int& pos, bool ignoreCase) const
{
    // Set ahead of every return, so the find() overloads can pass an uninitialised local. An empty
    // sub counts as found at 0, with or without ignoreCase.
    pos = 0;
    if (!m_buf || !sub)
        return false;
    if (!ignoreCase) {
        const wchar_t* hit = std::wcsstr(m_buf, sub);
        pos = hit ? static_cast<int>(hit - m_buf) : 0;
        return hit != nullptr;
    }
    try {
        size_t at = upperCopy(m_buf, len()).find(upperCopy(sub, textLen(sub)));
        if (at == std::wstring::npos)
            return false;
        pos = static_cast<int>(at);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CWsz::searchChar(wchar_t c, int& pos, bool ignoreCase) const
{
    const wchar_t one[2] = {c, 0};
    pos = 0;
    // A zero character would make an empty text of one, which search() reports as found, so it is
    // refused first.
    return c && search(one, pos, ignoreCase);
}

bool CWsz::find(const wchar_t* sub, int& pos) const { return search(sub, pos, false); }
bool CWsz::find(const wchar_t* sub) const { int pos; return search(sub, pos, false); }
bool CWsz::find(const CWsz& sub) const { int pos; return search(sub.m_buf, pos, false); }
bool CWsz::find(const CWsz& sub, int& pos) const { return search(sub.m_buf, pos, false); }
bool CWsz::find(wchar_t c, int& pos) const { return searchChar(c, pos, false); }
bool CWsz::find(wchar_t c) const { int pos; return searchChar(c, pos, false); }
bool CWsz::ifind(const wchar_t* sub, int& pos) const { return search(sub, pos, true); }
bool CWsz::ifind(const wchar_t* sub) const { int pos; return search(sub, pos, true); }
bool CWsz::ifind(const CWsz& sub) const { int pos; return search(sub.m_buf, pos, true); }
bool CWsz::ifind(const CWsz& sub, int& pos) const { return search(sub.m_buf, pos, true); }
bool CWsz::ifind(wchar_t c, int& pos) const { return searchChar(c, pos, true); }
bool CWsz::ifind(wchar_t c) const { int pos; return searchChar(c, pos, true); }

bool CWsz::containsAllSubStrings(bool caseSensitive, const wchar_t* s1, const wchar_t* s2, const wchar_t* s3,
                                 const wchar_t* s4, const wchar_t* s5) const
{
    if (!m_buf)
        return false;
    try {
        // The string is upper-cased once, ahead of the loop, and each wanted text by the same
        // function, so both sides match. Null texts are skipped, so five nulls give true.
        std::wstring text = caseSensitive ? std::wstring(m_buf, len()) : upperCopy(m_buf, len());
        for (const wchar_t* sub : {s1, s2, s3, s4, s5}) {
            if (!sub)
                continue;
            std::wstring wanted = caseSensitive ? std::wstring(sub) : upperCopy(sub, textLen(sub));
            if (text.find(wanted) == std::wstring::npos)
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CWsz::trim(bool leading, bool trailing)
{
    strip(m_buf, len(), leading, trailing, [](wchar_t c) { return c <= 0x20; });
}

void CWsz::killSpaces(bool leading, bool trailing)
{
    strip(m_buf, len(), leading, trailing, [](wchar_t c) { return c == L' '; });
}

void CWsz::upr()
{
    int n = len();
    if (n > 0)
        CharUpperBuffW(m_buf, static_cast<DWORD>(n));
}

void CWsz::lwr()
{
    int n = len();
    if (n > 0)
        CharLowerBuffW(m_buf, static_cast<DWORD>(n));
}

void CWsz::replaceCharacters(wchar_t from, wchar_t to)
{
    // The length is taken once, so a zero in to still replaces every match; the text then ends at
    // the first of them.
    int n = len();
    for (int i = 0; i < n; ++i)
        if (m_buf[i] == from)
            m_buf[i] = to;
}

bool CWsz::getColumn(CWsz& out, wchar_t sep, int n) const
{
    out.reset();
    int length = len();
    if (length == 0 || n < 0)
        return false;
    int start = 0;
    for (int passed = 0; passed < n; ++passed) {
        while (start < length && m_buf[start] != sep)
            ++start;
        // A missing separator, or one that is the last character, means there is no such field:
        // "a;" with n = 1 returns false. An empty field in the middle does exist: "a;;b" with n =
        // 1 returns true and leaves out empty.
        if (start >= length - 1)
            return false;
        ++start;
    }
    int end = start;
    while (end < length && m_buf[end] != sep)
        ++end;
    out.appendChars(m_buf + start, end - start);
    return true;
}

void CWsz::updateColumn(const wchar_t* value, wchar_t sep, int n)
{
    // A text that cannot fit the buffer, or out of memory, leaves the text as it was.
    if (n < 0 || int64_t(len()) + n + textLen(value) >= kbase::kMaxBlockBytes / 2)
        return;
    try {
        std::wstring text(wsz(), len());
        std::wstring val = value ? value : L"";
        std::wstring result;
        if (text.empty()) {
            result.assign(n, sep);
            result += val;
        } else {
            size_t start = 0;
            int passed = 0;
            while (passed < n) {
                size_t at = text.find(sep, start);
                if (at == std::wstring::npos)
                    break;
                start = at + 1;
                ++passed;
            }
            if (passed < n) {
                // Too few fields: the missing separators are added before the value. "a;b" with n
                // = 3 has passed = 1, so two more separators and "X" give "a;b;;X".
                result = text + std::wstring(n - passed, sep) + val;
            } else {
                size_t next = text.find(sep, start);
                // start is the first character of the field and next the separator behind it.
                // "a;b;c" with n = 1 keeps "a;" and ";c" around the new value; the last field has
                // no separator behind it, so nothing follows the value.
                result = text.substr(0, start) + val;
                if (next != std::wstring::npos)
                    result += text.substr(next);
            }
        }
        assignChars(result.c_str(), static_cast<int>(result.size()));
    } catch (const std::exception&) {
    }
}

CWsz CWsz::subStr(int start) const
{
    CWsz out;
    int length = len();
    if (start >= 0 && start < length)
        out.assignChars(m_buf + start, length - start);
    return out;
}

CWsz CWsz::subStr(int start, int count) const
{
    CWsz out;
    int length = len();
    // Comparing count with length - start avoids the sum start + count, which could overflow for a
    // very large count.
    if (start >= 0 && start < length && count >= 1)
        out.assignChars(m_buf + start, count < length - start ? count : length - start);
    return out;
}

CWsz CWsz::dirNameFromFullPath() const
{
    CWsz out;
    // Only a backslash splits, and it is not part of the result: "C:\dir\f.txt" gives "C:\dir".
    // Position 0 is not tried, so "\name" gives the empty string.
    for (int i = len() - 1; i >= 1; --i) {
        if (m_buf[i] == L'\\') {
            out.assignChars(m_buf, i);
            break;
        }
    }
    return out;
}

CWsz CWsz::fileFirstNameFromFullPath() const
{
    CWsz out;
    int length = len();
    int start = length;
    while (start > 0 && m_buf[start - 1] != L'\\' && m_buf[start - 1] != L':')
        --start;
    int end = length;
    // The last dot ends the name, but a leading one does not, because i stays above start:
    // "b.tar.gz" gives "b.tar" and ".cfg" stays whole.
    for (int i = length - 1; i > start; --i) {
        if (m_buf[i] == L'.') {
            end = i;
            break;
        }
    }
    out.assignChars(m_buf + start, end - start);
    return out;
}

CWsz CWsz::shortPathNameFromFullPath() const
{
    int length = len();
    int nameStart = -1;
    int cut = -1;
    // Walking back, the first backslash marks the file name and each later one moves cut further
    // left, until the root stops the loop. "C:\one\two\f.txt" gets nameStart = 11 and cut = 6 and
    // becomes "C:\one\...\f.txt". With a single directory cut stays -1 and the path is returned
    // whole.
    for (int i = length - 1; i >= 0; --i) {
        wchar_t c = m_buf[i];
        if (c == L':')
            break;
        if (c != L'\\')
            continue;
        if (i == 0 || m_buf[i - 1] == L':')
            break;
        if (nameStart < 0)
            nameStart = i + 1;
        else
            cut = i;
    }
    CWsz out(*this);
    if (cut >= 0) {
        out.assignChars(m_buf, cut + 1);
        out.cat(L"...\\");
        out.appendChars(m_buf + nameStart, length - nameStart);
    }
    return out;
}

void CWsz::setFileNameExtension(const wchar_t* ext)
{
    int length = len();
    int dot = -1;
    // Only a dot in the file name itself starts its extension.
    for (int i = length - 1; i >= 0 && !isPathSeparator(m_buf[i]); --i) {
        if (m_buf[i] == L'.') {
            dot = i;
            break;
        }
    }
    try {
        // The kept part and ext are joined in a separate text, so ext may point into this string.
        // "a.b\name" with "txt" becomes "a.b\name.txt", as the scan stopped at the backslash; a
        // null ext leaves a bare dot at the end.
        std::wstring text(wsz(), dot >= 0 ? dot : length);
        text += L'.';
        if (ext)
            text += ext;
        assignChars(text.c_str(), static_cast<int>(text.size()));
    } catch (const std::exception&) {
        // Out of memory leaves the text as it was.
    }
}

void CWsz::setFileNameExtension(const CWsz& ext)
{
    setFileNameExtension(ext.wsz());
}

char* CWsz::toAnsi(char* out, int size) const
{
    return toMultiByte(out, size, CP_ACP);
}

char* CWsz::toUtf8(char* out, int size) const
{
    return toMultiByte(out, size, CP_UTF8);
}

char* CWsz::toMultiByte(char* out, int size, int codePage) const
{
    if (!out || size < 1)
        return out;
    out[0] = 0;
    int n = len();
    UINT cp = static_cast<UINT>(codePage);
    auto bytesOf = [&](int chars) { return WideCharToMultiByte(cp, 0, m_buf, chars, nullptr, 0, nullptr, nullptr); };
    if (n < 1)
        return out;
    // Longest prefix of whole characters whose bytes fit before the terminator.
    int fit = n;
    if (bytesOf(n) > size - 1) {
        int lo = 0, hi = n;
        while (lo < hi) {
            // Rounding up is needed for lo = mid to make progress: with lo = 3 and hi = 4,
            // rounding down would give 3 again and the loop would not end.
            int mid = (lo + hi + 1) / 2;
            if (bytesOf(mid) <= size - 1)
                lo = mid;
            else
                hi = mid - 1;
        }
        fit = lo;
        // A cut right behind a high surrogate would split a pair, so that half is left out too.
        if (fit > 0 && IS_HIGH_SURROGATE(m_buf[fit - 1]))
            --fit;
    }
    int written = fit > 0 ? WideCharToMultiByte(cp, 0, m_buf, fit, out, size - 1, nullptr, nullptr) : 0;
    out[written > 0 ? written : 0] = 0;
    out[size - 1] = 0;
    return out;
}

bool CWsz::toClipboard() const
{
    if (!OpenClipboard(nullptr))
        return false;
    // From here on every exit has to close the clipboard, or other programs could not open it.
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    int n = len();
    if (n < 1) {
        CloseClipboard();
        return true;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(wchar_t) * (size_t(n) + 10));
    void* locked = block ? GlobalLock(block) : nullptr;
    if (!locked) {
        if (block)
            GlobalFree(block);
        CloseClipboard();
        return false;
    }
    std::memcpy(locked, m_buf, sizeof(wchar_t) * (size_t(n) + 1));
    GlobalUnlock(block);
    // On success the system owns the block, so it is freed here only after a failure.
    bool done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (!done)
        GlobalFree(block);
    CloseClipboard();
    return done;
}
