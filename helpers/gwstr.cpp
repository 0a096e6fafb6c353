// Text helpers on fixed-size character buffers, narrow and wide.
#include "gwstr.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Reads at most n characters, so text needs no terminator within them. Trailing spaces are trimmed
// after the cut: "ab  cd" with n 4 gives 2.
template <typename Char>
int lenTrimmed(const Char* text, int32_t n)
{
    if (!text || n < 1)
        return 0;
    if (n > 32767)
        n = 32767;
    int32_t length = 0;
    while (length < n && text[length])
        ++length;
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

template <typename Char>
int rtrim(Char* text)
{
    if (!text)
        return 0;
    size_t length = 0;
    while (text[length])
        ++length;
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = 0;
    return static_cast<int>(length);
}

// dest must hold n + 1 characters, which are all zeroed first; a null source therefore leaves an
// empty text. source must not overlap dest.
template <typename Char>
void ncpyTrim(Char* dest, const Char* source, int32_t n)
{
    if (!dest || n < 0)
        return;
    std::memset(dest, 0, (static_cast<size_t>(n) + 1) * sizeof(Char));
    const int length = lenTrimmed(source, n);
    if (length > 0)
        std::memcpy(dest, source, static_cast<size_t>(length) * sizeof(Char));
}

// The copy comes from malloc, so it is released with free. The zeroed spare bytes behind the
// terminator leave room to append a little.
template <typename Char>
Char* dup(const Char* text, size_t spareBytes)
{
    if (!text)
        return nullptr;
    size_t length = 0;
    while (text[length])
        ++length;
    const size_t bytes = (length + 1) * sizeof(Char);
    void* copy = std::malloc(bytes + spareBytes);
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, bytes);
    std::memset(static_cast<char*>(copy) + bytes, 0, spareBytes);
    return static_cast<Char*>(copy);
}

// Copies field n, counted from 0, and returns where the next one starts: for "a;b;c" and n 1, buf
// gets "b" and the result points to "c". After the last field it points to the terminator, where a
// further call with n 0 gives null, so a loop over the fields ends.
template <typename Char>
const Char* field(Char* buf, const Char* text, Char separator, int32_t n, int32_t capacity)
{
    if (!buf || capacity < 1)
        return nullptr;
    buf[0] = 0;
    if (!text || n < 0)
        return nullptr;
    const Char* p = text;
    for (int32_t passed = 0; passed < n; ++p) {
        if (!*p)
            return nullptr;
        if (*p == separator)
            ++passed;
    }
    // An empty field at the end of the text counts as missing, one between two separators does
    // not: field 1 of "a;" gives null, of "a;;b" an empty text.
    if (!*p)
        return nullptr;
    int32_t k = 0;
    while (*p && *p != separator) {
        if (k < capacity - 1)
            buf[k++] = *p;
        // Advances even when buf is full, so a cut field does not shift the start of the next.
        ++p;
    }
    buf[k] = 0;
    return *p ? p + 1 : p;
}

} // namespace

int gwstr_len_trimmed(const char* text, int32_t n)
{
    return lenTrimmed(text, n);
}

int gwstr_len_trimmedw(const wchar_t* text, int32_t n)
{
    return lenTrimmed(text, n);
}

int gwstr_rtrim(char* text)
{
    return rtrim(text);
}

int gwstr_rtrimw(wchar_t* text)
{
    return rtrim(text);
}

void gwstr_ncpy_trim(char* dest, const char* source, int32_t n)
{
    ncpyTrim(dest, source, n);
}

void gwstr_ncpy_trimw(wchar_t* dest, const wchar_t* source, int32_t n)
{
    ncpyTrim(dest, source, n);
}

void gwstr_remove_blanks(char* text)
{
    if (!text)
        return;
    // Works in place: out does not get ahead of p, so no character is overwritten before it is
    // read.
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (*p != ' ')
            *out++ = *p;
    *out = 0;
}

int gwstr_is_blank(const char* text)
{
    if (!text)
        return 1;
    // Unsigned, so that bytes from 128 on count as text, not as negative values below the space.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p > ' ')
            return 0;
    return 1;
}

int gwstr_is_number(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ')
        ++p;
    int digits = 0;
    int points = 0;
    for (; *p && *p != ' '; ++p) {
        if (*p >= '0' && *p <= '9')
            ++digits;
        else if (*p == '.' && points == 0)
            ++points;
        else
            return 0;
    }
    while (*p == ' ')
        ++p;
    // Only spaces may follow the first run, and a digit is required: "12.5 " is a number; "1 2",
    // "-1" and "." are not.
    return *p == 0 && digits > 0 ? 1 : 0;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits from p on; p is left after them.
int digitRun(const char*& p, const char* last)
{
    int n = 0;
    for (; p < last && isDigit(*p); ++p)
        ++n;
    return n;
}

// True when first..last is a number as a user writes it: a sign, digits
// with one point (a comma for it in decimal reading) and, in decimal
// reading, an exponent. strtod alone would also take "0x10", "inf" and
// "nan" in their many spellings.
bool writtenAsNumber(const char* first, const char* last, bool decimal)
{
    const char* p = first;
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    int digits = digitRun(p, last);
    if (decimal && p < last && (*p == '.' || *p == ',')) {
        ++p;
        digits += digitRun(p, last);
    }
    // Digits on either side of the point are enough: in decimal reading ".5" and "5." pass, "."
    // alone does not.
    if (digits == 0)
        return false;
    if (decimal && p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < last && (*p == '+' || *p == '-'))
            ++p;
        if (digitRun(p, last) == 0)
            return false;
    }
    // Anything left over refuses the text, such as "12a", "1.2.3" or, without decimal, "12.5".
    return p == last;
}

} // namespace

int gwstr_read_number(const char* text, int decimal, double* value)
{
    if (!text)
        return 0;
    // A longer text is no number a user typed into a field: read in part it
    // would be another number ("000...016" cut to "000...01").
    const char* first = text;
    while (*first == ' ' || *first == '\t')
        ++first;
    const char* last = first + std::strlen(first);
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
    if (last - first > GWSTR_NUMBER_CHARS || !writtenAsNumber(first, last, decimal != 0))
        return 0;
    std::string copy(first, last);
    std::replace(copy.begin(), copy.end(), ',', '.');
    // The conversions set errno on a range error but do not clear it, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double number =
        decimal ? std::strtod(copy.c_str(), nullptr) : static_cast<double>(std::strtol(copy.c_str(), nullptr, 10));
    if (errno == ERANGE || !std::isfinite(number))
        return 0;
    if (value)
        *value = number;
    return 1;
}

void gwstr_upper(char* text)
{
    if (!text)
        return;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<unsigned char>(*p - 'a' + 'A');
        else if (*p == 228 || *p == 246 || *p == 229) // ä ö å in Latin-1
            *p = static_cast<unsigned char>(*p - 32);
    }
}

char* gwstr_dup(const char* text)
{
    return dup(text, 10);
}

wchar_t* gwstr_dupw(const wchar_t* text)
{
    return dup(text, 20);
}

int gwstr_max_line_len(const char* text)
{
    if (!text)
        return 0;
    int longest = 0, current = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Only a carriage return starts a new line; a line feed is below the space and not
        // counted: "ab\r\nabcd" gives 4.
        if (*p == '\r')
            current = 0;
        else if (*p >= ' ' && ++current > longest)
            longest = current;
    }
    return longest;
}

int16_t gwhiword(int32_t value)
{
    // Shifted as unsigned, then read as signed: 0xFFFE0003 gives -2 here and 3 from gwloword.
    return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
}

int16_t gwloword(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}

const char* gwstr_field(char* buf, const char* text, char separator, int32_t n, int32_t size)
{
    return field(buf, text, separator, n, size);
}

const wchar_t* gwstr_fieldw(wchar_t* buf, const wchar_t* text, wchar_t separator, int32_t n, int32_t size)
{
    // size is in bytes here, while field counts characters of two bytes each.
    return field(buf, text, separator, n, size / 2);
}
