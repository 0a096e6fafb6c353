// Writing and finding single items of the design-data text.
#include "varbuf/qa_varbuf.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "gwstr.h"

namespace qa_varbuf_detail {

// A key must be matchable: an "=" or "|" in it would make a text that no
// finder reads back as written.
bool usableKey(const char* key)
{
    return key && *key && !std::strpbrk(key, "=|");
}

bool isBlankChar(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The start of the number in a value: after leading blanks and a "+", which
// the readers of "%hd" and "%f" accept and from_chars does not.
const char* numberStart(const char* value)
{
    while (isBlankChar(*value))
        ++value;
    if (value[0] == '+' && value[1] != '-' && value[1] != '+')
        ++value;
    return value;
}

// Numbers are formatted and read without the C locale, so a host that sets
// another locale still gets a point as decimal separator. True when the value
// begins with a number of the type.
template <typename Number>
bool readLeading(const char* value, Number* parsed)
{
    const char* first = numberStart(value);
    return std::from_chars(first, first + std::strlen(first), *parsed).ec == std::errc();
}

bool readShort(const char* value, int16_t* number)
{
    long parsed = 0;
    if (!readLeading(value, &parsed) || parsed < INT16_MIN || parsed > INT16_MAX)
        return false;
    *number = static_cast<int16_t>(parsed);
    return true;
}

bool readFloat(const char* value, float* number)
{
    float parsed = 0;
    if (!readLeading(value, &parsed) || !std::isfinite(parsed))
        return false;
    *number = parsed;
    return true;
}

// Looks the value up with a 100-byte buffer and reads it with read; the
// number is 0 unless the result is 1.
template <typename Number>
int findNumber(const char* text, const char* key, Number* number, bool (*read)(const char*, Number*))
{
    if (!number)
        return -1;
    *number = 0;
    char value[100];
    const int found = qa_varbuf_find_sz(text, key, value, sizeof value);
    if (found != 1)
        return found;
    return read(value, number) ? 1 : -1;
}

} // namespace qa_varbuf_detail

int qa_varbuf_write_sz(char* text, const char* key, const char* value, int32_t size)
{
    if (!text || !value || size < 1 || !qa_varbuf_detail::usableKey(key))
        return -1;
    const size_t length = strnlen(text, static_cast<size_t>(size));
    if (length == static_cast<size_t>(size))
        return -1;
    if (!*value)
        return 0;
    const size_t keyLength = strnlen(key, QA_VARBUF_ITEM_MAX + 1);
    const size_t valueLength = strnlen(value, QA_VARBUF_ITEM_MAX + 1);
    const size_t itemLength = keyLength + 1 + valueLength;
    if (itemLength > QA_VARBUF_ITEM_MAX || length + itemLength + 1 >= static_cast<size_t>(size))
        return -2;
    char* p = text + length;
    if (length > 0)
        *p++ = '|';
    std::memcpy(p, key, keyLength);
    p += keyLength;
    *p++ = '=';
    for (size_t i = 0; i < valueLength; ++i)
        *p++ = value[i] == '=' || value[i] == '|' ? ' ' : value[i];
    *p = 0;
    return 0;
}

int qa_varbuf_write_sho(char* text, const char* key, int16_t number, int32_t size)
{
    char value[8] = {};
    std::to_chars(value, value + sizeof value - 1, number);
    return qa_varbuf_write_sz(text, key, value, size);
}

int qa_varbuf_write_flo(char* text, const char* key, float number, int32_t decimals, int32_t size)
{
    if (!std::isfinite(number) || decimals < 0 || decimals > 20)
        return -1;
    // Room for 39 digits of the largest float, sign, point and 20 decimals.
    char value[72] = {};
    std::to_chars(value, value + sizeof value - 1, number, std::chars_format::fixed, decimals);
    return qa_varbuf_write_sz(text, key, value, size);
}

int qa_varbuf_write_date(char* text, const char* key, const gwdate* date, int32_t size)
{
    if (!date)
        return -1;
    char value[GW_DATE_TEXT_SIZE];
    gwdate_to_str(date, value, sizeof value);
    return qa_varbuf_write_sz(text, key, value, size);
}

int qa_varbuf_write_flo_sig(char* text, const char* key, float number, int32_t decimals, int32_t size)
{
    if (!std::isfinite(number) || decimals < 0 || decimals > 20)
        return -1;
    double halfUnit = 5.0;
    for (int32_t i = 0; i <= decimals; ++i)
        halfUnit /= 10.0;
    if (halfUnit > std::fabs(static_cast<double>(number)))
        return 0;
    return qa_varbuf_write_flo(text, key, number, decimals, size);
}

int qa_varbuf_find_sz(const char* text, const char* key, char* out, int32_t max)
{
    if (!out || max < 1)
        return -1;
    out[0] = 0;
    if (!text || !qa_varbuf_detail::usableKey(key))
        return -1;
    const size_t keyLength = std::strlen(key);
    const char* item = text;
    while (std::strncmp(item, key, keyLength) != 0 || item[keyLength] != '=') {
        item = std::strchr(item, '|');
        if (!item)
            return 0;
        ++item;
    }
    char cut[QA_VARBUF_ITEM_MAX + 1];
    gwstr_field(cut, item, '|', 0, sizeof cut);
    // A key of nearly 299 characters leaves no "=" in the cut item.
    const char* equals = std::strchr(cut, '=');
    if (!equals)
        return -1;
    char value[QA_VARBUF_ITEM_MAX + 1];
    gwstr_field(value, equals + 1, '=', 0, sizeof value);
    const int length = gwstr_rtrim(value);
    if (length == 0)
        return -1;
    if (length > max - 1)
        return -2;
    std::memcpy(out, value, static_cast<size_t>(length) + 1);
    return 1;
}

int qa_varbuf_find_sho(const char* text, const char* key, int16_t* number)
{
    return qa_varbuf_detail::findNumber(text, key, number, qa_varbuf_detail::readShort);
}

int qa_varbuf_find_flo(const char* text, const char* key, float* number)
{
    return qa_varbuf_detail::findNumber(text, key, number, qa_varbuf_detail::readFloat);
}

int qa_varbuf_find_date(const char* text, const char* key, gwdate* date)
{
    if (!date)
        return -1;
    char value[12];
    const int found = qa_varbuf_find_sz(text, key, value, sizeof value);
    if (found <= 0)
        return found;
    return gwdate_from_str(value, date) == 0 ? 0 : -1;
}
