// Reading and writing parameter texts.
#include "partext/partext.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "gwstr.h"

namespace {

// A key read from the text is cut to 39 characters, so a longer wanted key never matches. The item
// buffer holds a whole item, so a value is not cut before its length is checked.
constexpr int kGetKeySize = 40;
constexpr int kItemBuffer = PARTEXT_ITEM_MAX + 1;

// Accepts a null buffer or a size of 0, because callers empty their buffers before they check
// their arguments.
void empty(char* buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = 0;
}

// Copies at most size - 1 characters of text without trailing blanks.
void copyTrimmed(char* buffer, int size, std::string_view text)
{
    // size must be at least 1; otherwise size - 1 would become a huge size_t. Trimming follows the
    // cut, so blanks left at the cut go too.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    gwstr_rtrim(buffer);
}

std::string upper(std::string_view text)
{
    std::string s(text);
    gwstr_upper(s.data());
    return s;
}

// Item index of the text, or false when the text has no such item.
bool itemAt(std::string_view text, int index, std::string_view* item)
{
    // Walks past index bars. A text ending in a bar has one more, empty item, and an empty text
    // has an empty item 0.
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t bar = text.find('|', start);
        if (bar == std::string_view::npos)
            return false;
        start = bar + 1;
    }
    const size_t bar = text.find('|', start);
    *item = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    return true;
}

// The key of an item (before its first "="), without trailing blanks; false
// without "=".
bool itemKey(std::string_view item, std::string_view* key)
{
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos)
        return false;
    std::string_view k = item.substr(0, eq);
    while (!k.empty() && k.back() == ' ')
        k.remove_suffix(1);
    *key = k;
    return true;
}

} // namespace

int partext_item(const char* text, int index, char* key, int keysize, char* value, int valuesize)
{
    empty(key, keysize);
    empty(value, valuesize);
    if (!text || !key || !value || keysize < 1 || valuesize < 1 || index < 0)
        return 0;
    std::string_view item;
    // An empty item counts as the end even when more follow: in A=1||B=2 item 1 gives 0, so
    // partext_get never reaches B.
    if (!itemAt(text, index, &item) || item.empty())
        return 0;
    item = item.substr(0, PARTEXT_ITEM_MAX);
    std::string_view k;
    if (!itemKey(item, &k) || k.find_first_not_of(' ') == std::string_view::npos)
        return -1;
    std::string_view v = item.substr(item.find('=') + 1);
    // The value stops at a second "=", so A=1=2 reads as 1.
    v = v.substr(0, v.find('='));
    if (v.empty())
        return -1;
    copyTrimmed(key, keysize, k);
    gwstr_upper(key);
    copyTrimmed(value, valuesize, v);
    // A value of blanks only passes the test above but is empty once trimmed; the key is cleared
    // again so that both buffers are empty with -1.
    if (value[0] == 0) {
        empty(key, keysize);
        return -1;
    }
    return 1;
}

int partext_get(const char* text, const char* key, char* value, int size)
{
    empty(value, size);
    if (!key || !value || size < 1)
        return 0;
    const std::string wanted = upper(key);
    char k[kGetKeySize];
    char v[kItemBuffer];
    for (int i = 0; i < PARTEXT_MAX_ITEMS; ++i) {
        const int r = partext_item(text, i, k, sizeof k, v, sizeof v);
        // A malformed item ends the search with -1, so in A=1|X|B=2 A is found but B is not.
        if (r <= 0)
            return r;
        if (wanted == k) {
            // Checked before the copy, so a value that is too long leaves the buffer empty rather
            // than cut.
            if (static_cast<int>(strlen(v)) >= size)
                return -2;
            strcpy(value, v);
            return 1;
        }
    }
    return 0;
}

namespace {

// The value of the key when it is found and begins with a digit.
int numberText(const char* text, const char* key, char* value, int size)
{
    const int r = partext_get(text, key, value, size);
    if (r != 1)
        return r;
    return value[0] >= '0' && value[0] <= '9' ? 1 : -1;
}

} // namespace

int partext_get_float(const char* text, const char* key, float* out)
{
    *out = 0;
    char value[kItemBuffer];
    const int r = numberText(text, key, value, sizeof value);
    if (r != 1)
        return r;
    float f = 0;
    // Reading stops at the first character that does not belong to the number, so 1200mm gives
    // 1200.
    if (sscanf(value, "%f", &f) != 1)
        return -1;
    *out = f;
    return 1;
}

int partext_get_short(const char* text, const char* key, int16_t* out)
{
    *out = 0;
    char value[kItemBuffer];
    const int r = numberText(text, key, value, sizeof value);
    if (r != 1)
        return r;
    const long n = strtol(value, nullptr, 10);
    // The value begins with a digit and so cannot be negative, which leaves only the upper limit
    // to test. strtol returns LONG_MAX on overflow, which is refused here too.
    if (n > INT16_MAX)
        return -1;
    *out = static_cast<int16_t>(n);
    return 1;
}

int partext_set(char* text, int size, const char* key, const char* value)
{
    if (!text || size < 1 || !key || !*key || !value || strpbrk(key, "=|") || strchr(value, '|'))
        return -1;
    const std::string wanted = upper(key);
    // The key is written in the caller's case, so setting ty to B turns TY=A into ty=B.
    const std::string replacement = std::string(key) + "=" + value;
    const std::string_view old(text);
    std::string out;
    bool replaced = false;
    // The loop has no condition because the last item has no bar after it and must still be
    // handled before the break.
    for (size_t start = 0;;) {
        const size_t bar = old.find('|', start);
        const std::string_view item =
            old.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        std::string_view k;
        if (itemKey(item, &k) && upper(k) == wanted) {
            out += replacement;
            replaced = true;
        } else {
            // Empty items and items without "=" are copied as they stand and, unlike in
            // partext_get, do not end the walk.
            out += item;
        }
        if (bar == std::string_view::npos)
            break;
        out += '|';
        start = bar + 1;
    }
    if (!replaced) {
        out.assign(old);
        // An empty text gets no leading bar, which would make an empty first item and hide the new
        // one from partext_get.
        if (!out.empty())
            out += '|';
        out += replacement;
    }
    // The result is built apart from text, which old still refers to, so a refusal here leaves
    // text unchanged. The length must stay below size to leave room for the terminating zero.
    if (out.size() > PARTEXT_TEXT_MAX || static_cast<int>(out.size()) >= size)
        return -2;
    memcpy(text, out.c_str(), out.size() + 1);
    return 0;
}

int partext_set_float(char* text, int size, const char* key, double value, int decimals)
{
    char number[64];
    // With one decimal 1200.46 is stored as 1200.5; decimals of 0 leaves out the point.
    snprintf(number, sizeof number, "%0.*f", decimals, value);
    return partext_set(text, size, key, number);
}
